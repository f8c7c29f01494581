// The NC cut files of a marker: G-code a page, drawn lines and knife cuts,
// runs of points on a circle written as arcs.
#include <charconv>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <wx/filefn.h>

#include "garvel/drawing/PolylineOffset.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceData.h"
#include "garvel/marker/PieceDataArray.h"
#include "output/PolylineFArray.h"
#include "platform/FileSet.h"

namespace {
constexpr double Tiny = 0.00001;
// How far an arc point may lie off its circle, cm.
constexpr double OnCircle = 0.03;

// Fixed with three decimals and a point whatever the locale.
void Num(std::string& s, double v)
{
    // What rounds to zero is written without a sign.
    if (std::fabs(v) < 0.0005)
        v = 0;
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3);
    if (r.ec == std::errc())
        s.append(buf, r.ptr);
    else
        s += "0.000";
}

struct Point
{
    double x = 0, y = 0;
};

Point At(const CPolylineFBase& p, int i)
{
    float x = 0, y = 0;
    p.GetPoint(i, x, y);
    return {x, y};
}

double Dist(const Point& a, const Point& b)
{
    const double dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// The parameter of the foot of b on the line a-c: strictly between 0 and 1
// when b projects between them.
bool ProjectsBetween(const Point& a, const Point& b, const Point& c)
{
    const double dx = c.x - a.x, dy = c.y - a.y;
    const double len2 = dx * dx + dy * dy;
    if (len2 <= 0)
        return false;
    const double t = ((b.x - a.x) * dx + (b.y - a.y) * dy) / len2;
    return t > 0 && t < 1;
}

// The circle through three points: none when the middle one lies on the
// line through the outer two or does not project between them.
bool Circle(const Point& a, const Point& b, const Point& c, Point& centre, double& radius)
{
    const double len = Dist(a, c);
    if (len <= 0)
        return false;
    const double off = std::fabs((c.x - a.x) * (b.y - a.y) - (c.y - a.y) * (b.x - a.x)) / len;
    if (off <= Tiny || !ProjectsBetween(a, b, c))
        return false;
    // Perpendicular bisectors of a-b and b-c.
    const double ax = b.x - a.x, ay = b.y - a.y, bx = c.x - b.x, by = c.y - b.y;
    const double d = 2 * (ax * by - ay * bx);
    if (d == 0)
        return false;
    const double ra = ax * (a.x + b.x) + ay * (a.y + b.y);
    const double rb = bx * (b.x + c.x) + by * (b.y + c.y);
    centre.x = (ra * by - rb * ay) / d;
    centre.y = (rb * ax - ra * bx) / d;
    radius = Dist(centre, a);
    return std::isfinite(centre.x) && std::isfinite(centre.y) && std::isfinite(radius);
}

double Turn(const Point& a, const Point& b, const Point& c)
{
    return std::fabs(CMathOp::SegSegAngle(float(b.x), float(b.y), float(c.x), float(c.y), float(a.x), float(a.y),
                                          float(b.x), float(b.y), true));
}

struct Arc
{
    int covered = 0;
    Point end, centre;
    bool ccw = true;
};

// The arc that starts at point s of the polyline; covered 0 for none.
Arc FindArc(const CPolylineFBase& poly, int s)
{
    Arc arc;
    const int n = poly.GetCount();
    Point kept[3];
    int count = 0, c = 0;
    for (int i = s; i < n && i < s + 3; ++i)
    {
        ++c;
        const Point q = At(poly, i);
        if (i > s && Dist(q, At(poly, i - 1)) < Tiny)
            continue;
        kept[count++] = q;
    }
    if (count < 3)
        return arc;
    Point centre;
    double radius = 0;
    const double d01 = Dist(kept[0], kept[1]), d12 = Dist(kept[1], kept[2]);
    if (!Circle(kept[0], kept[1], kept[2], centre, radius) || std::fabs(d01 - d12) > 0.5 ||
        Turn(kept[0], kept[1], kept[2]) > 15)
        return arc;
    const double mean = (d01 + d12) / 2;
    if (mean > 2)
        return arc;

    const Point first = At(poly, s);
    Point p0 = kept[1], p1 = kept[2];
    for (int i = s + c; i < n; ++i)
    {
        const Point q = At(poly, i);
        const double d = Dist(q, At(poly, i - 1));
        if (d < Tiny)
        {
            ++c;
            continue;
        }
        if (std::fabs(mean - d) > 0.5 || !ProjectsBetween(p0, p1, q) || Turn(p0, p1, q) > 15 ||
            std::fabs(Dist(q, centre) - radius) > OnCircle)
            break;
        ++c;
        if (Dist(q, first) < Tiny)
            break;
        Point again;
        double r2 = 0;
        bool fits = Circle(first, At(poly, s + c / 2), q, again, r2);
        for (int k = s; fits && k < s + c; ++k)
            fits = std::fabs(Dist(At(poly, k), again) - r2) <= OnCircle;
        if (!fits)
        {
            --c;
            break;
        }
        centre = again;
        radius = r2;
        p0 = p1;
        p1 = q;
    }

    const Point last = At(poly, s + c - 1);
    if (Dist(first, last) >= Tiny)
    {
        Point final;
        double r2 = 0;
        if (Circle(first, At(poly, s + c / 2), last, final, r2))
            centre = final;
    }
    arc.covered = c;
    arc.end = last;
    arc.centre = centre;
    const Point second = At(poly, s + 1);
    const double area =
        ((first.x - centre.x) * (second.y - centre.y) - (first.y - centre.y) * (second.x - centre.x)) / 2;
    arc.ccw = area > 0 || std::fabs(area) < Tiny;
    return arc;
}

class NcFile
{
public:
    NcFile(float lift, int knifeType) : m_lift(lift), m_zMoves(knifeType == 0) {}

    // "N<n> " and the words given.
    void Line(const char* words)
    {
        Start();
        m_s += words;
        End();
    }
    void Move(const char* code, const Point& p, const double* z, const Point* ij = nullptr)
    {
        Start();
        m_s += code;
        m_s += " X";
        Num(m_s, p.x * 10);
        m_s += " Y";
        Num(m_s, p.y * 10);
        if (z)
        {
            m_s += " Z";
            Num(m_s, *z);
        }
        if (ij)
        {
            m_s += " I";
            Num(m_s, ij->x * 10);
            m_s += " J";
            Num(m_s, ij->y * 10);
        }
        End();
    }
    void LiftLine()
    {
        Start();
        m_s += "G00 Z";
        Num(m_s, m_lift);
        End();
    }

    // A drawn polyline (pen) or a cut one (knife).
    void Polyline(const CPolylineFBase& poly, bool cut)
    {
        const double lift = m_lift, zero = 0;
        const double* z = cut && m_zMoves ? &zero : nullptr;
        const int n = poly.GetCount();
        for (int k = 0; k < n;)
        {
            if (k == 0)
            {
                const Point p = At(poly, 0);
                if (cut && m_zMoves)
                {
                    Move("G00", p, &lift);
                    Move("G01", p, &zero);
                }
                else
                    Move("G00", p, nullptr);
                k = 1;
                continue;
            }
            const Arc arc = FindArc(poly, k - 1);
            if (arc.covered == 0)
            {
                Move("G01", At(poly, k), cut ? &zero : nullptr);
                ++k;
                continue;
            }
            const Point start = At(poly, k - 1);
            const Point ij{arc.centre.x - start.x, arc.centre.y - start.y};
            Move(arc.ccw ? "G03" : "G02", arc.end, z, &ij);
            k = k - 1 + arc.covered;
        }
    }

    void Close()
    {
        const double lift = m_lift;
        Move("G00", Point{}, m_zMoves ? &lift : nullptr);
    }

    bool ZMoves() const { return m_zMoves; }
    const std::string& Text() const { return m_s; }

private:
    void Start()
    {
        m_s += 'N';
        m_s += std::to_string(m_n++);
        m_s += ' ';
    }
    void End() { m_s += "\r\n"; }

    float m_lift;
    bool m_zMoves;
    std::string m_s;
    long m_n = 0;
};

// The polylines of a group as one, each further one after the last point
// of the line so far.
CPolylineFBase Joined(const CPolylineFArray& lines)
{
    CPolylineFBase out;
    for (unsigned k = 0; k < lines.GetCount(); ++k)
    {
        if (k > 0 && out.GetCount() > 0)
            out.RemovePoint(out.GetCount() - 1);
        out.Append(lines[k]);
    }
    return out;
}

struct Lists
{
    std::vector<CPolylineFBase> drawn, cut;
};

Lists ListsOf(const CPieceData& p, const CMarkData& t)
{
    Lists l;
    if (t.IsShowSew() && t.IsShowFrame())
        l.drawn.push_back(Joined(*p.GetFrame()));
    auto split = [&l](const CPolylineFArray& lines) {
        for (unsigned k = 0; k < lines.GetCount(); ++k)
        {
            CPolylineFBase line = lines[k];
            if (line.IsCut())
            {
                line.SetOutline(false);
                l.cut.push_back(line);
            }
            else
                l.drawn.push_back(line);
        }
    };
    if (t.IsShowInner())
        split(*p.GetInner());
    split(*p.GetFlag());
    auto draw = [&l](bool on, const CPolylineFArray& lines) {
        if (!on)
            return;
        for (unsigned k = 0; k < lines.GetCount(); ++k)
            l.drawn.push_back(lines[k]);
    };
    draw(t.IsShowGarment(), *p.GetCharGarment());
    draw(t.IsShowMaterial(), *p.GetCharMaterial());
    draw(t.IsShowName(), *p.GetCharName());
    draw(t.IsShowSize(), *p.GetCharSize());
    draw(t.IsShowGrain(), *p.GetDirect());
    draw(t.IsShowShrink(), *p.GetCharShrink());
    // A piece without a seam line is cut along its frame: its outline is
    // never left uncut.
    const bool sew = t.IsShowSew() && p.GetSew()->GetCount() > 0;
    const bool frame = t.IsShowFrame() || (t.IsShowSew() && !sew);
    if (sew || frame)
    {
        CPolylineFBase outline = Joined(sew ? *p.GetSew() : *p.GetFrame());
        outline.SetOutline(true);
        l.cut.push_back(outline);
    }
    return l;
}

void Block(NcFile& f, const CPieceData& p, const CMarkData& t, float radius)
{
    const Lists l = ListsOf(p, t);
    f.Line("M91");
    for (const CPolylineFBase& line : l.drawn)
        if (line.GetCount() > 0)
            f.Polyline(line, false);
    f.Line("G00");
    f.Line(f.ZMoves() ? "M90" : "M92");
    for (CPolylineFBase line : l.cut)
    {
        if (line.GetCount() < 2)
            continue;
        ShrinkOutPolylineF(&line, line.IsOutline() ? radius : -radius);
        f.Polyline(line, true);
    }
    if (f.ZMoves())
        f.LiftLine();
    else
        f.Line("G00");
}

// cut.nc, cut-1.nc, cut-2.nc ...
wxString PagePath(const wxString& path, long page)
{
    if (page == 0)
        return path;
    const int slash = path.Find('/', true);
    const int dot = path.Find('.', true);
    const wxString tail = wxString::Format("-%ld", page);
    if (dot == wxNOT_FOUND || dot < slash)
        return path + tail;
    return path.Left(size_t(dot)) + tail + path.Mid(size_t(dot));
}

// The pages of an earlier export to the path: the path and the unbroken
// run of its numbered pages from 1, named as PagePath names them, as an
// export writes them. A numbered file past a gap is none of ours and stays.
// None when the path holds no file.
wxArrayString EarlierPages(const wxString& path)
{
    wxArrayString pages;
    if (!wxFileExists(path))
        return pages;
    pages.Add(path);
    for (long k = 1; wxFileExists(PagePath(path, k)); ++k)
        pages.Add(PagePath(path, k));
    return pages;
}

// The page of a copy: the one that holds its box, else the one its box
// starts on.
long PageOf(CPieceData& piece, double page)
{
    float minX, minY, maxX, maxY;
    piece.GetBoundBox2(minX, minY, maxX, maxY);
    if (!CMathOp::IsCoordinate(minX) || minX <= 0)
        return 0;
    long at = long(std::floor(double(minX) / page));
    // A box of no width on a page border lies on the page before.
    if (at > 0 && double(minX) == double(at) * page && double(maxX) <= double(at) * page)
        --at;
    return at;
}

} // namespace

bool COneMark::ExportNC(const wxString& path, float lift, float knife, int knifeType, CFileSet* given)
{
    const CMarkData defaults;
    const CMarkData& task = m_markData ? *m_markData : defaults;
    const float radius = knife * 0.05f;
    const double page = NcPageLength();

    CPieceDataArray pieces;
    GetSortMarkPieces(pieces);
    // Each copy with its page.
    struct Item
    {
        CPieceData* piece;
        long page;
    };
    std::vector<Item> left;
    long lastPage = 0;
    for (size_t k = 0; k < pieces.GetCount(); ++k)
    {
        const long at = PageOf(pieces[k], page);
        left.push_back({&pieces[k], at});
        lastPage = std::max(lastPage, at);
    }
    CFileSet own;
    CFileSet& set = given ? *given : own;
    if (left.empty())
        return true;

    for (long k = 0; k <= lastPage; ++k)
    {
        NcFile f(lift, knifeType);
        const float start = float(double(k) * page);
        for (const Item& item : left)
        {
            if (item.page != k)
                continue;
            item.piece->Offset(-start, 0);
            Block(f, *item.piece, task, radius);
        }
        f.Close();
        // Each page is written under a hidden name beside its own; the set
        // takes its names only once every page is whole.
        const wxString name = PagePath(path, k);
        if (!set.Write(name, f.Text().data(), f.Text().size()))
            return false;
    }
    return set.Publish(EarlierPages(path));
}

void COneMark::NcFilesTouched(const wxString& path, wxArrayString& replaced, wxArrayString& deleted)
{
    replaced.clear();
    deleted.clear();
    CPieceDataArray pieces;
    GetSortMarkPieces(pieces);
    if (pieces.GetCount() == 0)
        return;
    const double page = NcPageLength();
    long lastPage = 0;
    for (size_t k = 0; k < pieces.GetCount(); ++k)
        lastPage = std::max(lastPage, PageOf(pieces[k], page));
    for (long k = 0; k <= lastPage; ++k)
        if (wxFileExists(PagePath(path, k)))
            replaced.Add(PagePath(path, k));
    const wxArrayString earlier = EarlierPages(path);
    for (size_t k = size_t(lastPage) + 1; k < earlier.size(); ++k)
        deleted.Add(earlier[k]);
}

float COneMark::NcPageLength() const
{
    // Without automatic pages (or with a page of no length) the whole
    // marker is one page.
    if (m_markData && m_markData->IsAutoPage())
    {
        const float page = m_markData->GetPageLength() * 100;
        if (std::isfinite(page) && page > 0)
            return page;
    }
    return m_markLength2 * 100 + 10000;
}
