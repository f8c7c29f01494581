/*
 * Turns the polylines of a plot, in integer plot units at a given dpi, into pieces with outlines,
 * inner lines, grain lines and text outlines. Run calls fixed phases in order: FindOutlines closes
 * single polylines or chains several end to end, using EndGrid to find near ends;
 * DropSmallOutlines, RemoveBorder, GiveInnerLines and MergeNested then filter the outlines and
 * hand leftover polylines to them as inner lines; MakePieces converts to centimetres. The phases
 * share m_outlines and m_used, the mark that a polyline is taken, which FindOutlines resets and
 * GiveInnerLines clears at its end. Each phase checks the cancel flag and stops early, keeping
 * what it has built.
 */
#include "design/exchange/HpglExtraction.h"

#include <locale.h>
#include <stdlib.h>

#include <climits>
#include <cmath>
#include <deque>
#include <unordered_map>
#include <utility>

#include <wx/filename.h>
#include <wx/translation.h>

#include "garvel/foundation/MathOp.h"
#include "garvel/marker/PieceData.h"
#include "garvel/marker/PieceDataManage.h"
#include "garvel/piece/Piece.h"
#include "output/PolylineFArray.h"
#include "output/PolylineIArray.h"
#include "output/StringPolys.h"

// The size and material every imported piece gets; FinishPiece also draws both as text outlines.
const wxString CHpglExtraction::PieceSize = wxS("S");
const wxString CHpglExtraction::PieceMaterial = CPiece::PlotMaterial();

namespace {
// The name of an imported piece, a format of its number.
const char* const PieceNameText = wxTRANSLATE("裁片-%d");
// centimetres per inch, as the plot import has always taken it
const double CmPerInch = double(2.54f);
// 1 / 2.54, used to turn centimetre options into plot units, while ToCm uses CmPerInch, which is
// 2.54 as a float widened to double.
const double InchPerCm = 0.39370078740157477;
// A float third, used by GrainAcross for the ends of the grain line.
const float OneThird = 0.33333334f;
// The placement code of the text outlines: lower left.
const unsigned TextAlign = 17;
// A turn that reads TurnLimit degrees within the rounding of float points
// (the plot's integer units cannot give an angle exactly) is not more than
// TurnLimit.
const float TurnRounding = 1e-4f;

// The leading number of the text with the decimal point whatever the
// user's locale; 0 for a text that is no number, a negative or an endless
// one.
double ReadNonNegative(const wxString& text)
{
    // The C locale is made once and kept for the process, so a decimal point reads the same under
    // any user locale; if it cannot be made, every text reads as 0.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const wxScopedCharBuffer bytes = text.utf8_str();
    // strtod_l reads only the leading number: "2.5cm" gives 2.5 and "abc" gives 0.
    const double v = c ? strtod_l(bytes.data(), nullptr, c) : 0.0;
    // NaN, infinity, negatives and zero all become 0.
    return std::isfinite(v) && v > 0 ? v : 0.0;
}

struct Box
{
    // The bounding rectangle of a polyline in plot units; ok is false when GetBoundRect fails, and
    // Holds is then false in both directions.
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool ok = false;

    explicit Box(const CPolylineI& p) { ok = p.GetBoundRect(x1, y1, x2, y2); }
    // The other box lies within this one, sides included.
    bool Holds(const Box& o) const { return ok && o.ok && o.x1 >= x1 && o.y1 >= y1 && o.x2 <= x2 && o.y2 <= y2; }
};

void FirstLast(const CPolylineI& p, int& x0, int& y0, int& x1, int& y1)
{
    // Callers pass only polylines with at least one point; a single point is both first and last.
    p.GetPoint(0, x0, y0);
    p.GetPoint(p.GetCount() - 1, x1, y1);
}
} // namespace

// ---------------------------------------------------------------- options

int HPGLOPTIONS::ReadDpi(const wxString& text)
{
    // The trimmed text read as an integer in 1..INT_MAX; anything else, such as "0" or "abc",
    // gives 1000.
    long v = 0;
    wxString t = text;
    t.Trim(true).Trim(false);
    return t.ToCLong(&v) && v > 0 && v <= INT_MAX ? int(v) : 1000;
}

HPGLOPTIONS HPGLOPTIONS::FromTexts(const wxString& dpi, const wxString& minClosed, const wxString& minArea,
                                   bool removeBorder, bool asGrid)
{
    HPGLOPTIONS o;
    o.dpi = ReadDpi(dpi);
    // The minimum closing gap goes from centimetres to plot units: 0.5 cm at 1016 dpi is 0.5 *
    // 1016 / 2.54 = 200 units. The minimum area stays as given and is compared with GetArea(dpi).
    o.gap = float(ReadNonNegative(minClosed) * o.dpi * InchPerCm);
    o.minArea = ReadNonNegative(minArea);
    o.removeBorder = removeBorder;
    o.asGrid = asGrid;
    return o;
}

// ---------------------------------------------------------------- end grid

// The first and last points of the plot polylines in square cells at least
// as wide as any gap that can be bridged, so that the polylines whose ends
// lie within a gap of a point are found among the nine cells around it.
struct CHpglExtraction::EndGrid
{
    explicit EndGrid(float gap)
    {
        // Every gap at most `gap` is a distance below floor(gap) + 1; one
        // unit more keeps float rounding of the distance inside.
        const double size = std::floor(double(gap)) + 2;
        // Example: a gap of 200 gives cells 202 wide. The cap exceeds the int range, so with a
        // huge gap all points fall into cells -1 and 0.
        cell = size > double(1LL << 33) ? (1LL << 33) : (long long)size;
    }

    long long CellOf(int v) const
    {
        const long long q = (long long)v / cell;
        // Floor division: C++ truncates toward zero, so -1 / 202 is 0 and is moved to -1, keeping
        // cells equally wide on both sides of 0.
        return (v < 0 && q * cell != v) ? q - 1 : q;
    }
    static unsigned long long Key(long long cx, long long cy)
    {
        // Both cell indices are cut to 32 bits and packed into one key; cells are at least 2 wide,
        // so the index of any int and its neighbours fit.
        return (static_cast<unsigned long long>(static_cast<uint32_t>(cx)) << 32) | static_cast<uint32_t>(cy);
    }
    void Add(int x, int y, int index) { cells[Key(CellOf(x), CellOf(y))].push_back(index); }

    template <typename Visit> void Near(int x, int y, Visit visit) const
    {
        // A point closer than one cell width differs from (x, y) by less than a cell on each axis,
        // so its cell is among the 3 x 3 around; a polyline with both ends nearby is visited
        // twice.
        const long long cx = CellOf(x), cy = CellOf(y);
        for (long long i = cx - 1; i <= cx + 1; ++i)
            for (long long j = cy - 1; j <= cy + 1; ++j)
            {
                const auto found = cells.find(Key(i, j));
                if (found != cells.end())
                    for (int index : found->second)
                        visit(index);
            }
    }

    long long cell;
    std::unordered_map<unsigned long long, std::vector<int>> cells;
};

// ---------------------------------------------------------------- phases

CHpglExtraction::CHpglExtraction(const CPolylineIArray& plot, const HPGLOPTIONS& options, const wxString& file,
                                 const std::atomic<bool>* cancel)
    : m_plot(plot),
      m_options(options),
      m_file(file),
      m_cancel(cancel),
      m_names(wxString::FromUTF8(PieceNameText)),
      m_used(size_t(plot.GetCount()), 0)
{
}

CHpglExtraction::~CHpglExtraction() = default;

// The distance is truncated toward zero, so a gap of 5.9 counts as 5 against the limit.
int64_t CHpglExtraction::Gap(int x1, int y1, int x2, int y2)
{
    // Ends of the int range apart are about 6.1e9 units: beyond an int.
    return int64_t(CMathOp::Dist(float(x1), float(y1), float(x2), float(y2)));
}

void CHpglExtraction::FindOutlines()
{
    // Outlines and used marks are reset, so the later phases see only this run's results.
    const int n = m_plot.GetCount();
    const float t = m_options.gap;
    m_outlines.clear();
    m_used.assign(size_t(n), 0);

    EndGrid grid(t);
    // Both ends of every non-empty polyline go into the grid under the polyline's number.
    for (int j = 0; j < n; ++j)
    {
        const CPolylineI& p = *m_plot.GetPolyline(j);
        if (p.GetCount() == 0)
            continue;
        int x0, y0, x1, y1;
        FirstLast(p, x0, y0, x1, y1);
        grid.Add(x0, y0, j);
        grid.Add(x1, y1, j);
    }

    // chainMark[j] == i + 1 while j is in the chain begun at i
    std::vector<int> chainMark(size_t(n), 0);
    // chainMark is never reset: each chain uses its own stamp i + 1, so the marks of an earlier
    // chain that failed do not block this one.
    for (int i = 0; i < n; ++i)
    {
        if (IsCancelled())
            return;
        const CPolylineI& p = *m_plot.GetPolyline(i);
        const int count = p.GetCount();
        if (!Used(i) && count > 0)
        {
            int x0, y0, x1, y1;
            FirstLast(p, x0, y0, x1, y1);
            int64_t g = Gap(x0, y0, x1, y1);
            // With t = 5, the points (0,0) (100,0) (100,100) (0,100) (0,0) (50,0) end 50 from the
            // start, but the second to last point lies on it, so the polyline closes; the outline
            // keeps all its points, the overshoot included.
            if (g > t && count > 2)
            {
                // A plot that overshoots its start by one segment still
                // closes.
                p.GetPoint(count - 2, x1, y1);
                g = Gap(x0, y0, x1, y1);
            }
            if (g <= t)
            {
                CPolygon outline;
                outline.SetPoints(p);
                outline.AddOutlineIndex(i);
                m_outlines.push_back(std::move(outline));
                m_used[size_t(i)] = 1;
            }
            else
                Chain(i, grid, chainMark);
        }
        // Progress counts the polylines looked at, used or not, from 1 to n.
        if (m_progress)
            m_progress(i + 1);
    }
}

bool CHpglExtraction::Chain(int i, EndGrid& grid, std::vector<int>& chainMark)
{
    const float t = m_options.gap;
    // The stamp marks the polylines already in this chain, so the search never adds one twice.
    const int stamp = i + 1;
    std::deque<std::pair<int, int>> chain;
    const CPolylineI& start = *m_plot.GetPolyline(i);
    for (int k = 0; k < start.GetCount(); ++k)
    {
        int x, y;
        start.GetPoint(k, x, y);
        chain.emplace_back(x, y);
    }
    std::vector<int> positions{i};
    chainMark[size_t(i)] = stamp;

    auto ends = [&chain](int& fx, int& fy, int& lx, int& ly) {
        fx = chain.front().first;
        fy = chain.front().second;
        lx = chain.back().first;
        ly = chain.back().second;
    };
    int fx, fy, lx, ly;
    ends(fx, fy, lx, ly);
    // The chain grows at either end until its first and last points are within the gap.
    while (Gap(fx, fy, lx, ly) > t)
    {
        if (IsCancelled())
            return false;
        // The polyline with the smallest gap to either end of the chain,
        // the earlier one of equal gaps. Only those within a bridgeable gap
        // can be joined, and the grid holds every one of them.
        int best = -1;
        int64_t bestGap = 0;
        auto consider = [&](int j) {
            if (Used(j) || chainMark[size_t(j)] == stamp)
                return;
            int x0, y0, x1, y1;
            FirstLast(*m_plot.GetPolyline(j), x0, y0, x1, y1);
            const int64_t g = std::min(std::min(Gap(lx, ly, x0, y0), Gap(lx, ly, x1, y1)),
                                   std::min(Gap(fx, fy, x0, y0), Gap(fx, fy, x1, y1)));
            // Equal gaps go to the lower polyline number, so the choice does not depend on the
            // order in which the grid visits cells.
            if (best < 0 || g < bestGap || (g == bestGap && j < best))
            {
                best = j;
                bestGap = g;
            }
        };
        grid.Near(lx, ly, consider);
        grid.Near(fx, fy, consider);
        // No free polyline has an end near either chain end, so the chain stays open and its
        // polylines stay free.
        if (best < 0 || bestGap > t)
            break;

        const CPolylineI& c = *m_plot.GetPolyline(best);
        const int cn = c.GetCount();
        int c0x, c0y, c1x, c1y;
        FirstLast(c, c0x, c0y, c1x, c1y);
        const int64_t d1 = Gap(lx, ly, c0x, c0y);
        const int64_t d2 = Gap(lx, ly, c1x, c1y);
        const int64_t d3 = Gap(fx, fy, c0x, c0y);
        int x, y;
        // The smallest gap decides where c joins: last to c's first appends it forward, last to
        // c's last appends it reversed, and front to c's first or front to c's last prepends it so
        // that the matching point of c lands next to the old front. Both meeting points are kept;
        // ends (0,0) and (100,0) with c from (101,0) to (101,50) append c forward.
        if (d1 == bestGap)
            for (int k = 0; k < cn; ++k)
                c.GetPoint(k, x, y), chain.emplace_back(x, y);
        else if (d2 == bestGap)
            for (int k = cn - 1; k >= 0; --k)
                c.GetPoint(k, x, y), chain.emplace_back(x, y);
        else if (d3 == bestGap)
            for (int k = 0; k < cn; ++k)
                c.GetPoint(k, x, y), chain.emplace_front(x, y);
        else
            for (int k = cn - 1; k >= 0; --k)
                c.GetPoint(k, x, y), chain.emplace_front(x, y);
        positions.push_back(best);
        chainMark[size_t(best)] = stamp;
        ends(fx, fy, lx, ly);
    }
    // Reached when the search ran out; an unclosed chain adds no outline and marks nothing used.
    if (Gap(fx, fy, lx, ly) > t)
        return false;

    CPolygon outline;
    for (const auto& q : chain)
        outline.AddPoint(q.first, q.second);
    outline.AddOutlineIndices(positions);
    m_outlines.push_back(std::move(outline));
    for (int j : positions)
        m_used[size_t(j)] = 1;
    return true;
}

void CHpglExtraction::DropSmallOutlines()
{
    // Compacts in place, keeping order; a dropped outline frees its polylines so that
    // GiveInnerLines can make them inner lines.
    size_t kept = 0;
    size_t k = 0;
    for (; k < m_outlines.size() && !IsCancelled(); ++k)
    {
        CPolygon& o = m_outlines[k];
        if (double(o.GetArea(m_options.dpi)) <= m_options.minArea)
        {
            for (int j : o.GetOutlineIndices())
                m_used[size_t(j)] = 0;
            continue;
        }
        if (kept != k)
            m_outlines[kept] = std::move(o);
        ++kept;
    }
    // After a cancel the outlines not yet looked at stay.
    for (; k < m_outlines.size(); ++k, ++kept)
        if (kept != k)
            m_outlines[kept] = std::move(m_outlines[k]);
    m_outlines.resize(kept);
}

void CHpglExtraction::RemoveBorder()
{
    if (!m_options.removeBorder || m_outlines.size() < 2 || IsCancelled())
        return;
    // The outline with the largest area, the first of equal areas, is the border candidate.
    size_t largest = 0;
    float largestArea = m_outlines[0].GetArea(m_options.dpi);
    for (size_t k = 1; k < m_outlines.size(); ++k)
    {
        const float a = m_outlines[k].GetArea(m_options.dpi);
        if (a > largestArea)
        {
            largest = k;
            largestArea = a;
        }
    }
    const CPolygon& border = m_outlines[largest];
    const Box box(border);
    // The border goes only if every other outline lies in its box and inside it; a single outline
    // outside keeps it.
    for (size_t k = 0; k < m_outlines.size(); ++k)
    {
        if (IsCancelled())
            return;
        if (k != largest && !(box.Holds(Box(m_outlines[k])) && border.Contains(m_outlines[k])))
            return;
    }
    // Its polylines stay used: they never become inner lines.
    m_outlines.erase(m_outlines.begin() + std::ptrdiff_t(largest));
}

void CHpglExtraction::GiveInnerLines()
{
    const int n = m_plot.GetCount();
    // One box per plot polyline, made once; an empty polyline has no box and never becomes an
    // inner line.
    std::vector<Box> boxes;
    boxes.reserve(size_t(n));
    for (int j = 0; j < n; ++j)
        boxes.emplace_back(*m_plot.GetPolyline(j));
    for (CPolygon& o : m_outlines)
    {
        const Box box(o);
        for (int j = 0; j < n; ++j)
        {
            if (IsCancelled())
                return;
            // A free polyline inside an outline goes to the first such outline in order and is
            // then marked used, so it joins only one.
            if (!Used(j) && box.Holds(boxes[size_t(j)]) && o.Contains(*m_plot.GetPolyline(j)))
            {
                o.AddInnerIndex(j);
                m_used[size_t(j)] = 1;
            }
        }
    }
    // All marks are cleared; the later phases do not read them.
    m_used.assign(m_used.size(), 0);
}

void CHpglExtraction::MergeNested()
{
    if (m_options.asGrid)
        return;
    std::vector<Box> boxes;
    boxes.reserve(m_outlines.size());
    for (const CPolygon& o : m_outlines)
        boxes.emplace_back(o);
    // k advances only when no outline holds it; after an erase, the next outline slides into
    // position k.
    for (size_t k = 0; k < m_outlines.size();)
    {
        size_t holder = k;
        for (size_t i = 0; i < m_outlines.size() && holder == k; ++i)
        {
            if (IsCancelled())
                return;
            // The first other outline that holds k takes it.
            if (i != k && boxes[i].Holds(boxes[k]) && m_outlines[i].Contains(m_outlines[k]))
                holder = i;
        }
        if (holder == k)
        {
            ++k;
            continue;
        }
        // The nested outline's polylines, its outline ones and its inner ones, become inner lines
        // of the holder, whose own shape and box stay as they are; if the holder is itself held,
        // they move on with it when it is merged.
        CPolygon& into = m_outlines[holder];
        for (int j : m_outlines[k].GetOutlineIndices())
            into.AddInnerIndex(j);
        for (int j : m_outlines[k].GetInnerIndices())
            into.AddInnerIndex(j);
        m_outlines.erase(m_outlines.begin() + std::ptrdiff_t(k));
        boxes.erase(boxes.begin() + std::ptrdiff_t(k));
    }
}

void CHpglExtraction::MakePieces(CPieceDataManage& out)
{
    const int dpi = m_options.dpi;
    int number = 0;
    for (const CPolygon& o : m_outlines)
    {
        if (IsCancelled())
            return;
        CPieceData piece;
        CPolylineFBase line;
        ToCm(o, dpi, line);
        // The outline is split where it turns sharply, and the sew line starts as a copy of the
        // resulting frame.
        CutAtTurns(line, *piece.GetFrame());
        *piece.GetSew() = *piece.GetFrame();
        for (int j : o.GetInnerIndices())
        {
            ToCm(*m_plot.GetPolyline(j), dpi, line);
            CutAtTurns(line, *piece.GetInner());
        }
        // The grain line from the box in plot units, then in centimetres.
        int x1, y1, x2, y2;
        o.GetBoundRect(x1, y1, x2, y2);
        CPolylineFBase grain;
        // The grain lies across the middle third of the outline's box; it is computed in plot
        // units and then converted point by point.
        GrainAcross(float(x1), float(y1), float(x2), float(y2), grain);
        for (int k = 0; k < grain.GetCount(); ++k)
        {
            float x = 0, y = 0;
            grain.GetPoint(k, x, y);
            grain.SetPoint(k, ToCm(x, dpi), ToCm(y, dpi));
        }
        // Pieces are numbered from 1 in outline order, using the format kept in m_names.
        FinishPiece(piece, m_file, wxString::Format(m_names, ++number), grain);
        out.AddPieceData(piece);
    }
}

void CHpglExtraction::Run(CPieceDataManage& out)
{
    // The order matters: small outlines must free their polylines before inner lines are given
    // out, and nesting is merged only after every outline has its inner lines.
    FindOutlines();
    DropSmallOutlines();
    RemoveBorder();
    GiveInnerLines();
    MergeNested();
    MakePieces(out);
}

// ---------------------------------------------------------------- helpers

float CHpglExtraction::ToCm(double units, int dpi)
{
    // Example: 1016 units at 1016 dpi is one inch, 2.54 cm.
    return float(units / dpi * CmPerInch);
}

void CHpglExtraction::ToCm(const CPolylineI& plot, int dpi, CPolylineFBase& out)
{
    // Cleared first because callers reuse the same buffer for each polyline.
    out.Destroy();
    for (int i = 0; i < plot.GetCount(); ++i)
    {
        int x = 0, y = 0;
        plot.GetPoint(i, x, y);
        out.AddPoint(ToCm(x, dpi), ToCm(y, dpi));
    }
}

void CHpglExtraction::CutAtTurns(const CPolylineFBase& line, CPolylineFArray& out)
{
    const int n = line.GetCount();
    auto emit = [&](int from, int to) {
        CPolylineFBase part;
        for (int k = from; k <= to; ++k)
        {
            float x = 0, y = 0;
            line.GetPoint(k, x, y);
            part.AddPoint(x, y);
        }
        out.Add(part);
    };
    int start = 0;
    // Each triple of neighbours is tested at its middle point; a line of fewer than three points
    // is emitted whole.
    for (int i = 0; i + 2 < n; ++i)
    {
        float ax = 0, ay = 0, bx = 0, by = 0, cx = 0, cy = 0;
        line.GetPoint(i, ax, ay);
        line.GetPoint(i + 1, bx, by);
        line.GetPoint(i + 2, cx, cy);
        // Example: A, B, C, D with a sharp turn at B gives the parts A-B and B-C-D.
        if (std::fabs(CMathOp::SegSegAngle(ax, ay, bx, by, bx, by, cx, cy, true)) > TurnLimit + TurnRounding)
        {
            // The turning point ends this part and begins the next.
            emit(start, i + 1);
            start = i + 1;
        }
    }
    // An empty line emits no part.
    if (start < n)
        emit(start, n - 1);
}

void CHpglExtraction::SplitReturns(CPolylineIArray& plot)
{
    // Splits each polyline at the first inner point that returns to its start, into the loop up to
    // there and the rest from there; both share that point and the pen number. P, Q, P, R becomes
    // P, Q, P and P, R. The parts go to the end of the array, where the rest is looked at again
    // and can split further.
    for (int i = 0; i < plot.GetCount();)
    {
        const CPolylineI& p = *plot.GetPolyline(i);
        const int n = p.GetCount();
        int x0 = 0, y0 = 0;
        p.GetPoint(0, x0, y0);
        int j = 1;
        // Only points 1 to n - 2 count, so a polyline whose last point is its start is left whole.
        for (; j <= n - 2; ++j)
        {
            int x = 0, y = 0;
            p.GetPoint(j, x, y);
            if (x == x0 && y == y0)
                break;
        }
        if (j > n - 2)
        {
            ++i;
            continue;
        }
        CPolylineI loop, rest;
        loop.SetPenNo(p.GetPenNo());
        rest.SetPenNo(p.GetPenNo());
        for (int k = 0; k < n; ++k)
        {
            int x = 0, y = 0;
            p.GetPoint(k, x, y);
            if (k <= j)
                loop.AddPoint(x, y);
            if (k >= j)
                rest.AddPoint(x, y);
        }
        plot.AddPolyline(std::move(loop));
        plot.AddPolyline(std::move(rest));
        // The polyline that moves into its place is looked at next.
        plot.RemovePolyline(i);
    }
}

wxString CHpglExtraction::PieceNames()
{
    // The format as translated for the user's language; PieceName fills in the number.
    return wxGetTranslation(wxString::FromUTF8(PieceNameText));
}

wxString CHpglExtraction::PieceName(int n)
{
    return wxString::Format(PieceNames(), n);
}

void CHpglExtraction::FinishPiece(CPieceData& piece, const wxString& file, const wxString& name,
                                  const CPolylineFBase& grain)
{
    piece.SetFile(file);
    piece.SetName(name);
    piece.SetSize(PieceSize);
    piece.SetMaterial(PieceMaterial);
    piece.SetNum(1);
    piece.SetInvNum(0);
    piece.SetTotal(1);
    piece.SetColor(PieceColor);
    piece.SetShrink(0, 0);
    *piece.GetDir() = grain;
    // The grain goes into the direction line and, as one entry, into the direction array.
    piece.GetDirect()->Add(grain);
    piece.SetTextHeight(TextHeight);
    piece.SetTextAngle(0);
    const float angle = piece.GetAngle();
    // The four labels are the file name without folder and extension, the piece name, the material
    // and the size, each turned into outlines at the origin with the piece's angle.
    const std::pair<const wxString, CPolylineFArray*> texts[] = {
        {wxFileName(file).GetName(), piece.GetCharGarment()},
        {name, piece.GetCharName()},
        {PieceMaterial, piece.GetCharMaterial()},
        {PieceSize, piece.GetCharSize()},
    };
    for (const auto& text : texts)
        GetStringPolys(0, 0, text.first, *text.second, TextHeight, angle, false, TextAlign);
}

void CHpglExtraction::GrainAcross(float minX, float minY, float maxX, float maxY, CPolylineFBase& grain)
{
    // A horizontal line at mid height from one third to two thirds of the width: a box 0..300 by
    // 0..100 gives (100, 50) to (200, 50).
    const float y = (minY + maxY) / 2;
    grain.Destroy();
    grain.AddPoint(minX + (maxX - minX) * OneThird, y);
    grain.AddPoint(minX + (maxX - minX) * (2 * OneThird), y);
}

void CHpglExtraction::MakeBundle(const CPolylineIArray& plot, int dpi, CPieceData& out)
{
    // Every polyline becomes inner lines of out, cut at turns, with no outline search; inner lines
    // already in out are kept.
    CPolylineFBase line;
    for (int i = 0; i < plot.GetCount(); ++i)
    {
        ToCm(*plot.GetPolyline(i), dpi, line);
        CutAtTurns(line, *out.GetInner());
    }
}
