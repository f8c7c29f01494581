// The cutting order of a marker, its area orderings and the TAC cut file.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "garvel/foundation/MathOp.h"
#include "garvel/marker/MarkAction.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceData.h"
#include "garvel/marker/PieceDataArray.h"
#include "output/PolylineFArray.h"
#include "platform/SafeFile.h"

namespace {
using Copies = std::vector<std::unique_ptr<CPieceData>>;

// Band width of the cutting order, cm.
constexpr double Band = 60;

// Works from the midpoint of the bound box, in double.
void BoxCentre(const CPieceData& p, double& x, double& y)
{
    float minX, minY, maxX, maxY;
    p.GetBoundBox2(minX, minY, maxX, maxY);
    x = (double(minX) + double(maxX)) / 2;
    y = (double(minY) + double(maxY)) / 2;
}

// Clearing the vector frees the instances it held once they have been added to out.
void HandOut(Copies& copies, CPieceDataArray& out)
{
    out.Alloc(out.GetCount() + copies.size());
    for (auto& p : copies)
        out.Add(*p);
    copies.clear();
}

// A TAC coordinate: tenths of a millimetre, half away from zero. Values
// beyond what an int holds are held at its ends; no number gives 0.
long long Tac(double v)
{
    if (!std::isfinite(v))
        return 0;
    // Halves round away from zero: 12.5 gives 13 and -12.5 gives -13.
    const double r = v >= 0 ? std::trunc(v + 0.5) : std::trunc(v - 0.5);
    const double top = double(std::numeric_limits<int>::max());
    return (long long)std::clamp(r, -top, top);
}

void Xy(std::string& s, float x, float y)
{
    s += 'X';
    // A coordinate is scaled by 100 before rounding: x = 1.234 becomes 123.4, which is written as
    // X123.
    s += std::to_string(Tac(double(x) * 100));
    s += 'Y';
    s += std::to_string(Tac(double(y) * 100));
}
} // namespace

// Orders uncached copies of the non-waiting instances for cutting. Box centres are grouped into
// bands 60 wide along x, and the y direction alternates from band to band. Instances whose centre
// is not a number go last. Returns the number of instances handed out.
int COneMark::GetSortMarkPieces(CPieceDataArray& out)
{
    out.Empty();
    struct Item
    {
        std::unique_ptr<CPieceData> piece;
        double x = 0, y = 0;
    };
    std::vector<Item> left, unplaceable;
    for (size_t r = 0; r < m_markInfo.GetCount(); ++r)
        for (size_t i = 0; i < m_markInfo[r]->methods.GetCount(); ++i)
        {
            std::unique_ptr<CPieceData> p(GetPieceData(int(r), int(i), false));
            if (!p)
                continue;
            p->UpdateBox();
            Item item;
            BoxCentre(*p, item.x, item.y);
            item.piece = std::move(p);
            // A centre that is no number belongs to no band.
            if (std::isfinite(item.x) && std::isfinite(item.y))
                left.push_back(std::move(item));
            else
                unplaceable.push_back(std::move(item));
        }

    Copies ordered;
    double end = 0;
    bool up = true;
    while (!left.empty())
    {
        // For example, with centres at x = 10 and x = 130, the first band ends at 60 and takes 10.
        // The next end, 120, lies below 130, so the end jumps to ceil(130 / 60) * 60 = 180. A
        // negative x falls into the first band.
        end += Band;
        // An empty band flips nothing: go straight to the band of the
        // nearest remaining centre.
        double nearest = left.front().x;
        for (const Item& item : left)
            nearest = std::min(nearest, item.x);
        if (nearest > end)
            end = std::ceil(nearest / Band) * Band;
        std::vector<Item> taken, rest;
        for (Item& item : left)
            (item.x <= end ? taken : rest).push_back(std::move(item));
        left.swap(rest);
        std::stable_sort(taken.begin(), taken.end(), [](const Item& a, const Item& b) { return a.x < b.x; });
        // The second sort is stable, so centres with equal y keep the ascending x order from the
        // first sort.
        std::stable_sort(taken.begin(), taken.end(),
                         [up](const Item& a, const Item& b) { return up ? a.y < b.y : a.y > b.y; });
        for (Item& item : taken)
            ordered.push_back(std::move(item.piece));
        if (!taken.empty())
            up = !up;
    }
    for (Item& item : unplaceable)
        ordered.push_back(std::move(item.piece));
    HandOut(ordered, out);
    return int(out.GetCount());
}

// Orders uncached copies by ascending area. Each copy is inserted before any of equal area, so for
// two copies of area 5 the later instance comes first.
int COneMark::GetSortMarkPieces_Area(CPieceDataArray& out)
{
    out.Empty();
    Copies ordered;
    for (size_t r = 0; r < m_markInfo.GetCount(); ++r)
        for (size_t i = 0; i < m_markInfo[r]->methods.GetCount(); ++i)
        {
            std::unique_ptr<CPieceData> p(GetPieceData(int(r), int(i), false));
            if (!p)
                continue;
            const float area = p->GetArea();
            // Before the first that is not smaller: an equal area goes first.
            auto at = std::find_if(ordered.begin(), ordered.end(),
                                   [area](const std::unique_ptr<CPieceData>& q) { return !(q->GetArea() < area); });
            ordered.insert(at, std::move(p));
        }
    HandOut(ordered, out);
    return int(out.GetCount());
}

// Takes only non-waiting instances whose cached outline overlaps the rectangle. The rectangle's
// corners are put in order and it is grown by 0.1 on each side. The sort key is the area of the
// record's piece, not of the instance, and the stable sort keeps record order among equal areas.
int COneMark::GetSortMarkPieces_Area(CPieceDataArray& out, float x1, float y1, float x2, float y2)
{
    out.Empty();
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    x1 -= 0.1f;
    y1 -= 0.1f;
    x2 += 0.1f;
    y2 += 0.1f;
    struct Item
    {
        std::unique_ptr<CPieceData> piece;
        float area = 0;
    };
    std::vector<Item> picked;
    CPieceData rect = CMarkAction::RectangleShape(x1, y1, x2, y2);
    for (size_t r = 0; r < m_markInfo.GetCount(); ++r)
        for (size_t i = 0; i < m_markInfo[r]->methods.GetCount(); ++i)
        {
            if (m_markInfo[r]->methods[i].waiting)
                continue;
            CPieceData* cached = GetPieceData(int(r), int(i), true);
            if (!cached || !CMarkAction::IsOverlapped(cached, &rect))
                continue;
            Item item;
            item.piece.reset(GetPieceData(int(r), int(i), false));
            if (!item.piece)
                continue;
            item.area = m_markInfo[r]->piece->GetArea();
            picked.push_back(std::move(item));
        }
    std::stable_sort(picked.begin(), picked.end(), [](const Item& a, const Item& b) { return a.area < b.area; });
    Copies ordered;
    for (Item& item : picked)
        ordered.push_back(std::move(item.piece));
    HandOut(ordered, out);
    return int(out.GetCount());
}

// Among marks with two or more points whose first point lies within 0.01 of the segment, picks the
// one with the smallest t that PtToLineApeak reports. Its first two points are returned as base
// and end, and it is removed from marks, so no mark is used twice.
bool COneMark::InsertTacCut(float x1, float y1, float x2, float y2, float& bx, float& by, float& ex, float& ey,
                            CPolylineFArray* marks)
{
    if (!marks)
        return false;
    int best = -1;
    float bestT = 0;
    for (unsigned k = 0; k < marks->GetCount(); ++k)
    {
        const CPolylineFBase& m = (*marks)[k];
        float x = 0, y = 0;
        if (m.GetCount() < 2 || !m.GetPoint(0, x, y))
            continue;
        if (!CMathOp::PtOnSegment(x, y, x1, y1, x2, y2, 0.01f, false))
            continue;
        float fx = 0, fy = 0, t = 0;
        CMathOp::PtToLineApeak(x, y, x1, y1, x2, y2, fx, fy, &t);
        if (best < 0 || t < bestT)
        {
            best = int(k);
            bestT = t;
        }
    }
    if (best < 0)
        return false;
    const CPolylineFBase& m = (*marks)[unsigned(best)];
    m.GetPoint(0, bx, by);
    m.GetPoint(1, ex, ey);
    marks->RemoveAt(unsigned(best));
    return true;
}

// Writes the header with m_markLength2 times 10000. Each instance then follows in cutting order: a
// number, holes, cut inner lines, the outline with its marks, leftover marks and a closing M15. An
// M0 ends the file. The result is that of CSafeFile::Replace.
bool COneMark::ExportTAC(const wxString& path, bool holeForm)
{
    std::string s = "H1*G71*ZX";
    s += std::to_string(Tac(double(m_markLength2) * 10000));
    s += "*\r\n";

    CPieceDataArray pieces;
    GetSortMarkPieces(pieces);
    for (size_t n = 0; n < pieces.GetCount(); ++n)
    {
        CPieceData& p = pieces[n];
        s += 'N';
        s += std::to_string(n + 1);
        s += '*';

        const CPolylineFArray& holes = *p.GetHole();
        for (unsigned k = 0; k < holes.GetCount(); ++k)
        {
            float x = 0, y = 0;
            if (!holes[k].GetPoint(0, x, y))
                continue;
            // For a hole at (1, 2), holeForm gives M15*M43*X100Y200*; otherwise the output is
            // M15*X100Y200M43*.
            if (holeForm)
            {
                s += "M15*M43*";
                Xy(s, x, y);
                s += '*';
            }
            else
            {
                s += "M15*";
                Xy(s, x, y);
                s += "M43*";
            }
        }

        const CPolylineFArray& inner = *p.GetInner();
        for (unsigned k = 0; k < inner.GetCount(); ++k)
        {
            const CPolylineFBase& line = inner[k];
            if (!line.IsCut() || line.GetCount() == 0)
                continue;
            // Only inner lines flagged for cutting are written: M15 before the first point and M14
            // after it, then each later point.
            for (int i = 0; i < line.GetCount(); ++i)
            {
                float x = 0, y = 0;
                line.GetPoint(i, x, y);
                if (i == 0)
                    s += "M15*";
                Xy(s, x, y);
                s += i == 0 ? "*M14*" : "*";
            }
        }

        CPolylineFArray* marks = p.GetCutter();
        // Joints are not doubled, and the first point is appended again so the walk closes the
        // outline.
        CPolylineFBase outline = GetPiecePoly(&p, true);
        if (outline.GetCount() > 0)
        {
            float qx = 0, qy = 0;
            outline.GetPoint(0, qx, qy);
            outline.AddPoint(qx, qy);
            s += "M15*";
            Xy(s, qx, qy);
            s += "*M14*";
            for (int i = 1; i < outline.GetCount();)
            {
                float px = 0, py = 0;
                outline.GetPoint(i, px, py);
                float bx = 0, by = 0, ex = 0, ey = 0;
                // The mark's base is inserted at i, so the old point moves to i + 1. After ++i the
                // same point is the target again, now from the base. Marks are removed once used,
                // so the loop ends.
                if (InsertTacCut(qx, qy, px, py, bx, by, ex, ey, marks))
                {
                    Xy(s, bx, by);
                    s += "*M19*";
                    Xy(s, ex, ey);
                    s += "*M15*";
                    Xy(s, bx, by);
                    s += "*M14*";
                    // The base becomes a point of the outline; the rest of
                    // the segment may hold further marks.
                    outline.InsertPoint(i, bx, by);
                    qx = bx;
                    qy = by;
                    ++i;
                    continue;
                }
                Xy(s, px, py);
                s += '*';
                qx = px;
                qy = py;
                ++i;
            }
        }

        // Marks that were not met on any outline segment are cut on their own. A mark with only
        // one point is written without an end.
        for (unsigned k = 0; k < marks->GetCount(); ++k)
        {
            const CPolylineFBase& m = (*marks)[k];
            float x = 0, y = 0;
            if (!m.GetPoint(0, x, y))
                continue;
            s += "M15*";
            Xy(s, x, y);
            s += "*M19*";
            if (m.GetPoint(1, x, y))
            {
                Xy(s, x, y);
                s += '*';
            }
        }
        s += "M15*\r\n";
    }
    s += "M0*";
    // The copies go first, so that errno says why a write failed.
    pieces.Clear();
    return CSafeFile::Replace(path, s.data(), s.size());
}
