// The search for a free place for a group of pieces: the tries that move
// the group out of the way of the placed pieces, the judgement of a place
// and the slide after a drop.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

#include "garvel/foundation/MathOp.h"
#include "garvel/marker/MarkAction.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/OneMarkDropShared.h"
#include "garvel/marker/PieceData.h"
#include "garvel/marker/PieceDataArray.h"

namespace OneMarkDropShared
{
namespace {
// Counter-clockwise by degrees about the origin.
void Turn(float& x, float& y, float degrees)
{
    const double a = double(degrees) * M_PI / 180;
    const double c = std::cos(a), s = std::sin(a);
    const double nx = x * c - y * s, ny = x * s + y * c;
    x = float(nx);
    y = float(ny);
}

// A component with 0.00001 <= |v| < floor becomes floor with its sign.
float AtLeast(float v, float floor)
{
    if (std::fabs(v) >= 0.00001f && std::fabs(v) < floor)
        return v < 0 ? -floor : floor;
    return v;
}

// Twice the signed area of a closed outline by the shoelace formula, the
// points taken relative to the first as the orientation tests take them,
// with the size of the outline: its perimeter in |dx| + |dy| and the largest
// side of its box.
struct OutlineMeasure
{
    double area = 0;
    double perimeter = 0;
    double extent = 0;

    template <typename P> void Take(size_t n, P point)
    {
        area = perimeter = extent = 0;
        if (n == 0)
            return;
        float x0, y0;
        point(0, x0, y0);
        float minx = x0, maxx = x0, miny = y0, maxy = y0;
        for (size_t i = 0; i < n; ++i)
        {
            float ax, ay, bx, by;
            point(i, ax, ay);
            point((i + 1) % n, bx, by);
            area += (double(ax) - x0) * (double(by) - y0) - (double(bx) - x0) * (double(ay) - y0);
            perimeter += std::fabs(double(bx) - ax) + std::fabs(double(by) - ay);
            minx = std::min(minx, ax);
            maxx = std::max(maxx, ax);
            miny = std::min(miny, ay);
            maxy = std::max(maxy, ay);
        }
        extent = std::max(double(maxx) - minx, double(maxy) - miny);
        area = std::fabs(area);
    }

    // Whether the sign of the area, as either orientation test computes
    // it, stays what it is while every point lies at most drift from where
    // an exact move would put it, n points in all: moving the points by
    // d changes twice the area by at most 2 drift perimeter + 2 n drift^2,
    // and the sums in double err by far less than the last term allows.
    bool Keeps(double drift, size_t n) const
    {
        const double rounding = 1e-12 * double(n) * double(n) * (extent * extent + 1);
        return std::isfinite(area) && area > 2 * drift * perimeter + 2 * double(n) * drift * drift + 2 * rounding;
    }
};

// The group of a search as it moves: each piece's cutting outline strung as
// GetPiecePoly strings it (before it is turned) and the piece's box, moved by
// the very float sums CPieceData::Offset makes. The contours built from them
// are then those GetPieceContour builds from the moved pieces, and the box
// is theirs; the moves themselves are kept and made on the pieces at the
// end. One is kept from search to search, so that a search allocates
// nothing once it has seen its largest group.
//
// The engine is built from the outlines once a search. After that the
// group's engine moves along with the outlines: its vertices take the very
// float sums the outlines take, and its boxes, circles and bound are made
// from the moved boxes as preparing would make them, so it is the engine a
// build from the moved outlines gives, to the bit, as long as that build
// would turn no contour otherwise than the first. It would only for an
// outline whose area is about as small as the rounding of the moves; the
// rounding is bounded as the group moves, and where it could matter the
// group goes back to building its engine at every try.
class DropGroup
{
public:
    void Load(CPieceDataArray& pieces)
    {
        m_count = pieces.GetCount();
        if (m_outlines.size() < m_count)
        {
            m_outlines.resize(m_count);
            m_savedOutlines.resize(m_count);
            m_boxes.resize(m_count);
            m_savedBoxes.resize(m_count);
            m_measures.resize(m_count);
        }
        for (size_t k = 0; k < m_count; ++k)
        {
            m_outlines[k].Destroy();
            COneMark::AppendOutline(&pieces[k], m_outlines[k], false);
            Box& b = m_boxes[k];
            pieces[k].GetBoundBox2(b.minx, b.miny, b.maxx, b.maxy);
        }
        m_path.clear();
        m_savedPath.clear();
        m_built = false;
        Build();
        // Moving the engine stands for building it while every outline
        // keeps its sense and its end point stays as it is.
        m_moving = true;
        m_drift = m_savedDrift = 0;
        m_openGap = FLT_MAX;
        for (size_t k = 0; k < m_count && m_moving; ++k)
        {
            const CPolylineFBase& poly = m_outlines[k];
            const int n = poly.GetCount();
            if (n == 0)
            {
                m_moving = false;
                break;
            }
            // The outline is closed or open for good: its ends are the
            // same floats, which the same moves keep the same, or they lie
            // apart by more than the closing tolerance and the drift.
            float fx, fy, lx, ly;
            poly.GetPoint(0, fx, fy);
            poly.GetPoint(n - 1, lx, ly);
            if (fx != lx || fy != ly)
                m_openGap = std::min(m_openGap, std::max(std::fabs(double(fx) - lx), std::fabs(double(fy) - ly)));
            m_measures[k].Take(size_t(n), [&](size_t i, float& x, float& y) { poly.GetPoint(int(i), x, y); });
            if (!m_measures[k].Keeps(0, size_t(n)))
                m_moving = false;
        }
        float x0, y0, x1, y1;
        if (!m_engine.GetVertexBox(x0, y0, x1, y1) || !Open())
            m_moving = false;
    }

    // CPieceData::Offset on every piece.
    void Offset(float dx, float dy)
    {
        if (dx == 0 && dy == 0)
            return;
        for (size_t k = 0; k < m_count; ++k)
        {
            Box& b = m_boxes[k];
            b.minx += dx;
            b.maxx += dx;
            b.miny += dy;
            b.maxy += dy;
        }
        m_path.emplace_back(dx, dy);
        if (m_moving)
        {
            m_engine.OffsetPrepared(dx, dy);
            float x0, y0, x1, y1;
            bool keeps = m_engine.GetVertexBox(x0, y0, x1, y1);
            if (keeps)
            {
                // Each float sum errs by at most half a unit in the last
                // place of its result, less than |result| 2^-24.
                const double largest = std::max({std::fabs(double(x0)), std::fabs(double(x1)),
                                                  std::fabs(double(y0)), std::fabs(double(y1))});
                m_drift += largest * 0x1p-23;
                keeps = Open();
                for (size_t k = 0; k < m_count && keeps; ++k)
                    keeps = m_measures[k].Keeps(m_drift, size_t(m_outlines[k].GetCount()));
            }
            if (keeps)
                return;
            // From here on the engine is built at every try, from the
            // outlines, which stood still so far: they take the moves now.
            m_moving = false;
            m_built = false;
            for (size_t k = 0; k < m_count; ++k)
            {
                m_savedOutlines[k] = m_outlines[k];
                for (const _PointF& d : m_savedPath)
                    m_savedOutlines[k].Offset(d.x, d.y);
                for (const _PointF& d : m_path)
                    m_outlines[k].Offset(d.x, d.y);
            }
            return;
        }
        for (size_t k = 0; k < m_count; ++k)
            m_outlines[k].Offset(dx, dy);
        m_built = false;
    }

    void Save()
    {
        for (size_t k = 0; k < m_count; ++k)
            m_savedBoxes[k] = m_boxes[k];
        m_savedPath = m_path;
        if (m_moving)
        {
            m_savedEngine = m_engine;
            m_savedDrift = m_drift;
        }
        else
            for (size_t k = 0; k < m_count; ++k)
                m_savedOutlines[k] = m_outlines[k];
    }

    void Restore()
    {
        for (size_t k = 0; k < m_count; ++k)
            m_boxes[k] = m_savedBoxes[k];
        m_path = m_savedPath;
        if (m_moving)
        {
            m_engine = m_savedEngine;
            m_drift = m_savedDrift;
        }
        else
        {
            for (size_t k = 0; k < m_count; ++k)
                m_outlines[k] = m_savedOutlines[k];
            m_built = false;
        }
    }

    // GroupBox of the moved pieces.
    Box GetBox() const
    {
        Box b = m_boxes[0];
        for (size_t k = 1; k < m_count; ++k)
        {
            const Box& o = m_boxes[k];
            b = {std::min(b.minx, o.minx), std::min(b.miny, o.miny), std::max(b.maxx, o.maxx),
                 std::max(b.maxy, o.maxy)};
        }
        return b;
    }

    // The engine DropEngine builds from the moved pieces.
    const CCollision& Engine()
    {
        if (!m_built)
            Build();
        return m_engine;
    }

    // The moves made since Load, made on the pieces.
    void MoveAlong(CPieceDataArray& pieces) const
    {
        for (const _PointF& d : m_path)
            OffsetAll(pieces, d.x, d.y);
    }

private:
    // One contour a piece, taken from its outline as GetPieceContour takes
    // it, given its circle and turned as AddContour does, then prepared.
    void Build()
    {
        std::deque<CContour>& contours = *m_engine.GetContours();
        if (contours.size() != m_count)
            contours.resize(m_count);
        for (size_t k = 0; k < m_count; ++k)
        {
            const CPolylineFBase& poly = m_outlines[k];
            CContour& c = contours[k];
            c.id = 0;
            c.noInside = false;
            c.enabled = true;
            c.circles.clear();
            c.vertices.clear();
            const int n = poly.GetCount();
            if (n == 0)
                continue;
            const bool turned = poly.Orientation() > 0;
            auto point = [&](int i) {
                float x = 0, y = 0;
                poly.GetPoint(turned ? n - 1 - i : i, x, y);
                return _PointF(x, y);
            };
            const _PointF first = point(0), last = point(n - 1);
            const bool closed = std::fabs(first.x - last.x) < 0.00001f && std::fabs(first.y - last.y) < 0.00001f;
            for (int i = closed ? 1 : 0; i < n; ++i)
                c.vertices.push_back(point(i));
        }
        m_engine.PrepareAsAdded();
        m_built = true;
    }

    // The open outlines stay open: their ends, apart by m_openGap when
    // loaded, are more than the closing tolerance apart whatever the drift.
    bool Open() const { return m_openGap - 2 * m_drift > 2e-5; }

    size_t m_count = 0;
    // While the engine moves, the outlines stay where they were loaded.
    std::vector<CPolylineFBase> m_outlines, m_savedOutlines;
    std::vector<Box> m_boxes, m_savedBoxes;
    std::vector<_PointF> m_path, m_savedPath;
    std::vector<OutlineMeasure> m_measures;
    CCollision m_engine, m_savedEngine;
    bool m_built = false;
    bool m_moving = false;
    // How far a vertex may lie from where exact moves would put it.
    double m_drift = 0, m_savedDrift = 0;
    double m_openGap = FLT_MAX;
};
} // namespace
} // namespace OneMarkDropShared

bool COneMark::CollideDrop(const CCollision& group)
{
    if (OneMarkDropShared::probing)
    {
        ++OneMarkDropShared::probing->collides;
        return m_collision.Probe(group, OneMarkDropShared::probing->probe);
    }
    ++OneMarkDropShared::dropCollides;
    return m_collision.Collide(group, true);
}

bool COneMark::FindFirstPos(float W, float left, float right, CPieceDataArray* pieces, int tries, bool adjust)
{
    if (!pieces || pieces->GetCount() == 0)
        return false;
    const OneMarkDropShared::Box start = OneMarkDropShared::GroupBox(*pieces);
    const float cx0 = (start.minx + start.maxx) / 2, cy0 = (start.miny + start.maxy) / 2;

    // The group is moved as a copy of its outlines and boxes, which gives
    // every try the very contours and box that moving the pieces and
    // building their engine afresh would; the pieces follow at the end.
    static thread_local OneMarkDropShared::DropGroup group;
    group.Load(*pieces);
    float best = 0, lastX = 0, lastY = 0, turn = 45;
    bool found = false;
    for (int t = 0;; ++t)
    {
        if (OneMarkDropShared::calledOff && OneMarkDropShared::calledOff->load(std::memory_order_relaxed))
            break;
        float dx = 0, dy = 0, depth = 0;
        const OneMarkDropShared::Box box = group.GetBox();
        const CCollision& engine = group.Engine();
        if (OneMarkDropShared::tracing)
        {
            OneMarkDropShared::Box contours;
            if (engine.GetVertexBox(contours.minx, contours.miny, contours.maxx, contours.maxy))
                OneMarkDropShared::tracing->Add(box, contours);
            else
                OneMarkDropShared::tracing->finite = false;
            if (box.maxx > right - m_clothSpace)
                OneMarkDropShared::tracing->pastRight = true;
        }
        if (JudgeDrop(engine, box.minx, box.miny, box.maxx, box.maxy, W, left, right, dx, dy, depth, nullptr))
        {
            found = true;
            break;
        }
        if (t + 1 >= tries)
            break;
        if (t == 0 || depth < best)
        {
            best = depth;
            group.Save();
            group.Offset(dx, dy);
            lastX = dx;
            lastY = dy;
        }
        else
        {
            // The last move made things no better: back, and try it turned.
            best = 999999;
            group.Restore();
            OneMarkDropShared::Turn(lastX, lastY, turn);
            group.Offset(lastX, lastY);
            turn = -turn;
        }
    }
    // The automatic drop, which traces its searches, throws a group that
    // found no place away: only a found place is worth the moves.
    if (found || !OneMarkDropShared::tracing)
        group.MoveAlong(*pieces);
    if (!found)
        return false;
    if (adjust)
        SettleBack(pieces, cx0, cy0, W, left, right);
    return true;
}

void COneMark::SettleBack(CPieceDataArray* pieces, float cx0, float cy0, float W, float left, float right)
{
    const OneMarkDropShared::Box now = OneMarkDropShared::GroupBox(*pieces);
    float vx = 0, vy = 0;
    CMathOp::GetVector((now.minx + now.maxx) / 2, (now.miny + now.maxy) / 2, cx0, cy0, vx, vy);
    // Back towards the start, but never past it on either axis.
    const float tx = cx0 - (now.minx + now.maxx) / 2, ty = cy0 - (now.miny + now.maxy) / 2;
    const float limit = 5;
    Slide(pieces, vx, vy, left + m_clothSpace, m_clothSpace, right - m_clothSpace, W - m_clothSpace, true,
          std::min(0.0f, std::max(tx, -limit)), std::max(0.0f, std::min(tx, limit)),
          std::min(0.0f, std::max(ty, -limit)), std::max(0.0f, std::min(ty, limit)));
}

bool COneMark::CanDrop(float W, float left, float right, CPieceDataArray* pieces, float& dx, float& dy,
                       float& depth, wxArrayInt* ids)
{
    dx = dy = depth = 0;
    if (ids)
        ids->Empty();
    if (!pieces || pieces->GetCount() == 0)
        return false;
    const OneMarkDropShared::Box box = OneMarkDropShared::GroupBox(*pieces);
    return JudgeDrop(DropEngine(*pieces), box.minx, box.miny, box.maxx, box.maxy, W, left, right, dx, dy, depth,
                     ids);
}

bool COneMark::JudgeDrop(const CCollision& group, float minx, float miny, float maxx, float maxy, float W,
                         float left, float right, float& dx, float& dy, float& depth, wxArrayInt* ids)
{
    dx = dy = depth = 0;
    if (ids)
        ids->Empty();
    CollideDrop(group);
    const std::vector<CCollidingContours>& pairs = OneMarkDropShared::probing
                                                       ? OneMarkDropShared::probing->probe.GetCollisionInfo()
                                                       : *m_collision.GetCollisionInfo();
    for (const CCollidingContours& pair : pairs)
    {
        depth += pair.depth;
        if (std::fabs(pair.depth) >= 0.00001f)
        {
            dx += pair.normal.x * pair.depth;
            dy += pair.normal.y * pair.depth;
            if (ids)
                ids->Add(pair.contourA ? pair.contourA->id : 0);
        }
    }
    if (!pairs.empty() && depth == 0)
    {
        // Only pairs without depth (one inside the other): move the group's
        // contour out through the other's outline, along the line between
        // their centres.
        const CContour* a = pairs.front().contourA;
        const CContour* b = pairs.front().contourB;
        float ax = 0, ay = 0, bx = 0, by = 0;
        if (a && !a->vertices.empty())
            a->GetCenter(ax, ay);
        if (b && !b->vertices.empty())
            b->GetCenter(bx, by);
        float ux = 0, uy = 0;
        CMathOp::GetVector(ax, ay, bx, by, ux, uy);
        if (ux == 0 && uy == 0)
            ux = 1;
        float ex = ax, ey = ay;
        if (a)
        {
            CPolylineFBase outline;
            for (const _PointF& p : a->vertices)
                outline.AddPoint(p.x, p.y);
            if (!a->vertices.empty())
                outline.AddPoint(a->vertices.front().x, a->vertices.front().y);
            outline.Ray(ax, ay, ux, uy, ex, ey);
        }
        depth = CMathOp::Dist(ex, ey, bx, by);
        if (depth < 0.01f)
            depth = 0.1f;
        dx = ex - bx;
        dy = ey - by;
    }
    bool ok = depth < 0.01f;

    const OneMarkDropShared::Box box{minx, miny, maxx, maxy};
    const float s = m_clothSpace;
    float cx = 0, cy = 0;
    if (box.minx < left + s)
        cx = (left + s) - box.minx;
    if (box.maxx > right - s)
        cx += (right - s) - box.maxx;
    if (box.miny < s)
        cy = s - box.miny;
    if (box.maxy > W - s)
        cy += (W - s) - box.maxy;
    if (box.minx < left + s || box.maxx > right - s || box.miny < s || box.maxy > W - s)
        ok = false;
    if (std::fabs(cx) >= 0.00001f || std::fabs(cy) >= 0.00001f)
    {
        dx += cx;
        dy += cy;
        depth += std::hypot(dx, dy);
        if (ids)
            ids->Add(BorderId);
    }
    return ok;
}

void COneMark::AutoAdjust(CPieceDataArray* pieces, float dx, float dy, float minX, float minY, float maxX,
                          float maxY, bool nearOnly)
{
    Slide(pieces, dx, dy, minX, minY, maxX, maxY, nearOnly, -5, 5, -5, 5);
}

void COneMark::Slide(CPieceDataArray* pieces, float dx, float dy, float minX, float minY, float maxX, float maxY,
                     bool nearOnly, float loX, float hiX, float loY, float hiY)
{
    if (!pieces || pieces->GetCount() == 0)
        return;
    if (std::fabs(dx) < 0.001f && std::fabs(dy) < 0.001f)
        return;
    dx = OneMarkDropShared::AtLeast(dx, 0.1f);
    dy = OneMarkDropShared::AtLeast(dy, 0.1f);
    const float dragLimit = 20.0f;
    const bool fast = m_collision.IsFastCollision();
    m_collision.EnableFastCollision(true);

    CCollision temp = DropEngine(*pieces);
    OneMarkDropShared::Box box = OneMarkDropShared::GroupBox(*pieces);
    const float refX0 = (box.minx + box.maxx) / 2, refY0 = (box.miny + box.maxy) / 2;
    float refX = refX0, refY = refY0;
    float totalX = 0, totalY = 0;
    int diagonals = 0;
    float sign = 1;
    for (;;)
    {
        bool moved = false;
        // The settle after a click stays within its bounds on each axis,
        // diagonal steps included; the slide along a drag is limited only
        // towards greater x.
        auto past = [&](float tx, float ty) {
            constexpr float slack = 0.0001f;
            return nearOnly && (tx < loX - slack || tx > hiX + slack || ty < loY - slack || ty > hiY + slack);
        };
        const bool blockedX = nearOnly ? past(totalX + dx, 0) : totalX >= dragLimit;
        if (!blockedX && DoMoved(temp, dx, 0, refX, refY, box.minx, box.miny, box.maxx, box.maxy, minX, minY, maxX,
                                 maxY))
        {
            totalX += dx;
            moved = true;
        }
        const bool blockedY = past(0, totalY + dy);
        if (!blockedY && DoMoved(temp, 0, dy, refX, refY, box.minx, box.miny, box.maxx, box.maxy, minX, minY, maxX,
                                 maxY))
        {
            totalY += dy;
            moved = true;
        }
        if (moved)
            continue;

        float ax = dx, ay = dy;
        OneMarkDropShared::Turn(ax, ay, 45 * sign);
        bool slid = !past(totalX + ax, totalY + ay) &&
                    DoMoved(temp, ax, ay, refX, refY, box.minx, box.miny, box.maxx, box.maxy, minX, minY, maxX, maxY);
        if (!slid)
        {
            ax = dx;
            ay = dy;
            OneMarkDropShared::Turn(ax, ay, -45 * sign);
            slid = !past(totalX + ax, totalY + ay) && DoMoved(temp, ax, ay, refX, refY, box.minx, box.miny, box.maxx,
                                                              box.maxy, minX, minY, maxX, maxY);
        }
        if (slid)
        {
            sign = -sign;
            totalX += ax;
            totalY += ay;
            if (++diagonals >= 10)
                break;
        }
        else
        {
            diagonals = 0;
            dx = OneMarkDropShared::AtLeast(dx / 2, 0.01f);
            dy = OneMarkDropShared::AtLeast(dy / 2, 0.01f);
        }
        if (std::fabs(dx) <= 0.01f && std::fabs(dy) <= 0.01f)
            break;
    }
    OneMarkDropShared::OffsetAll(*pieces, refX - refX0, refY - refY0);
    m_collision.EnableFastCollision(fast);
}

bool COneMark::DoMoved(CCollision& temp, float dx, float dy, float& refX, float& refY, float& minx, float& miny,
                       float& maxx, float& maxy, float minX, float minY, float maxX, float maxY)
{
    if (std::fabs(dx) < 0.001f && std::fabs(dy) < 0.001f)
        return false;
    temp.Offset(dx, dy);
    refX += dx;
    refY += dy;
    minx += dx;
    maxx += dx;
    miny += dy;
    maxy += dy;
    if (!CollideDrop(temp) && minx >= minX && maxx <= maxX && miny >= minY && maxy <= maxY)
        return true;
    temp.Offset(-dx, -dy);
    refX -= dx;
    refY -= dy;
    minx -= dx;
    maxx -= dx;
    miny -= dy;
    maxy -= dy;
    return false;
}

bool COneMark::_MustInCloth(CPieceDataArray* pieces, float maxX, float maxY, float& minx, float& miny, float& maxx,
                            float& maxy)
{
    const float s = m_clothSpace;
    auto shift = [&](float ddx, float ddy) {
        if (pieces)
            OneMarkDropShared::OffsetAll(*pieces, ddx, ddy);
        minx += ddx;
        maxx += ddx;
        miny += ddy;
        maxy += ddy;
    };
    if (minx < s)
        shift(s - minx, 0);
    if (maxx > maxX)
        shift(maxX - maxx, 0);
    if (miny < s)
        shift(0, s - miny);
    if (maxy > maxY - s)
        shift(0, (maxY - s) - maxy);
    return minx >= s && maxx <= maxX && miny >= s && maxy <= maxY - s;
}
