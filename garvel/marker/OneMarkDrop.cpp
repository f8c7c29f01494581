// Placing the pieces in hand on a marker: the drop with its search for a
// free place, the slide after it, the automatic drop of one piece, putting
// the pieces in hand back, and picking.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <vector>

#include "garvel/foundation/MathOp.h"
#include "garvel/marker/MarkAction.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceData.h"
#include "garvel/marker/PieceDataArray.h"

namespace {
std::atomic<long long> dropCollides{0};

// A drag shorter than this is a click.
constexpr float ClickLength = 0.1f;
// A group whose left edge lies this far beyond the marker's end is parked.
constexpr float ParkBeyond = 10;
// The automatic drop looks at no more places than this, about those of a
// 100 m marker 2 m wide at half-centimetre steps; a finer scan of a larger
// cloth would not end in any time a user waits.
constexpr double MostDropPlaces = 1e7;

// How many steps of the scan an extent holds, with some to spare for the
// rounding of the float sums that walk it; never more than the places looked
// at in all.
long long ScanSteps(float extent, float step)
{
    const double n = std::floor(double(extent) / double(step));
    if (!(n >= 0))
        return 2;
    return (long long)std::min(n + n / 100, MostDropPlaces) + 2;
}

struct Box
{
    float minx = 0, miny = 0, maxx = 0, maxy = 0;
};

Box GroupBox(CPieceDataArray& pieces)
{
    Box b;
    for (size_t k = 0; k < pieces.GetCount(); ++k)
    {
        float x0, y0, x1, y1;
        pieces[k].GetBoundBox2(x0, y0, x1, y1);
        if (k == 0)
            b = {x0, y0, x1, y1};
        else
            b = {std::min(b.minx, x0), std::min(b.miny, y0), std::max(b.maxx, x1), std::max(b.maxy, y1)};
    }
    return b;
}

void OffsetAll(CPieceDataArray& pieces, float dx, float dy)
{
    for (size_t k = 0; k < pieces.GetCount(); ++k)
        pieces[k].Offset(dx, dy);
}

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

// The first of the pages of length page (cm) that holds x, counted from 0;
// false without paging (no task, paging off, or a page of no length).
bool PageOf(const CMarkData* task, float x, float& left, float& right)
{
    if (!task || !task->IsAutoPage())
        return false;
    const double page = double(task->GetPageLength()) * 100;
    if (!(page > 0) || !std::isfinite(page))
        return false;
    if (x < 0)
        return false;
    const double k = std::max(0.0, std::ceil(double(x) / page) - 1);
    left = float(k * page);
    right = float((k + 1) * page);
    return true;
}

std::atomic<long long> repeatedStarts{0};

// Where the search of a place starts, bit for bit: the outline, the box and
// the stretch of the marker.
class SearchStart
{
public:
    void Take(const CPieceData& piece, float left, float right)
    {
        m_bits.clear();
        m_outline.Destroy();
        COneMark::AppendOutline(&piece, m_outline, false);
        float b[4];
        piece.GetBoundBox2(b[0], b[1], b[2], b[3]);
        for (float v : {b[0], b[1], b[2], b[3], left, right})
            Add(v);
        for (int k = 0; k < m_outline.GetCount(); ++k)
        {
            float px = 0, py = 0;
            m_outline.GetPoint(k, px, py);
            Add(px);
            Add(py);
        }
        m_taken = true;
    }

    bool Same(const SearchStart& other) const { return m_taken && other.m_taken && m_bits == other.m_bits; }

private:
    void Add(float v)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        m_bits.push_back(bits);
    }

    CPolylineFBase m_outline;
    std::vector<uint32_t> m_bits;
    bool m_taken = false;
};

// The group of a search as it moves: each piece's cutting outline strung as
// GetPiecePoly strings it (before it is turned) and the piece's box, moved by
// the very float sums CPieceData::Offset makes. The contours built from them
// are then those GetPieceContour builds from the moved pieces, and the box
// is theirs; the moves themselves are kept and made on the pieces at the
// end. One is kept from search to search, so that a search allocates
// nothing once it has seen its largest group.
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
    }

    // CPieceData::Offset on every piece.
    void Offset(float dx, float dy)
    {
        if (dx == 0 && dy == 0)
            return;
        for (size_t k = 0; k < m_count; ++k)
        {
            m_outlines[k].Offset(dx, dy);
            Box& b = m_boxes[k];
            b.minx += dx;
            b.maxx += dx;
            b.miny += dy;
            b.maxy += dy;
        }
        m_path.emplace_back(dx, dy);
    }

    void Save()
    {
        for (size_t k = 0; k < m_count; ++k)
        {
            m_savedOutlines[k] = m_outlines[k];
            m_savedBoxes[k] = m_boxes[k];
        }
        m_savedPath = m_path;
    }

    void Restore()
    {
        for (size_t k = 0; k < m_count; ++k)
        {
            m_outlines[k] = m_savedOutlines[k];
            m_boxes[k] = m_savedBoxes[k];
        }
        m_path = m_savedPath;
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

    // The engine DropEngine builds from the moved pieces: one contour a
    // piece, taken from its outline as GetPieceContour takes it, given its
    // circle and turned as AddContour does, then prepared.
    const CCollision& Engine()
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
        return m_engine;
    }

    // The moves made since Load, made on the pieces.
    void MoveAlong(CPieceDataArray& pieces) const
    {
        for (const _PointF& d : m_path)
            OffsetAll(pieces, d.x, d.y);
    }

private:
    size_t m_count = 0;
    std::vector<CPolylineFBase> m_outlines, m_savedOutlines;
    std::vector<Box> m_boxes, m_savedBoxes;
    std::vector<_PointF> m_path, m_savedPath;
    CCollision m_engine;
};
} // namespace

long long COneMark::GetDropCollideCount()
{
    return dropCollides.load();
}

long long COneMark::GetRepeatedStartCount()
{
    return repeatedStarts.load();
}

bool COneMark::CollideDrop(const CCollision& group)
{
    ++dropCollides;
    return m_collision.Collide(group, true);
}

bool COneMark::MakeDropShape(const CURMARKPIECE& hand, CPieceData& shape) const
{
    if (!hand.piece)
        return false;
    shape.CopyFrame(*hand.piece);
    shape.SetShrink(m_warpwise, m_broadwise);
    shape.DoMethod(m_shrinkType, hand.method);
    const_cast<COneMark*>(this)->SetPieceEdgeDelta(&shape, m_pieceSpace, false);
    shape.UpdateBox();
    return true;
}

CCollision COneMark::DropEngine(CPieceDataArray& pieces)
{
    CCollision engine;
    for (size_t k = 0; k < pieces.GetCount(); ++k)
    {
        // Grown outlines need not come back to their first point; the
        // contour keeps it as a corner then.
        CContour c = GetPieceContour(&pieces[k], 0, false);
        engine.AddContour(c);
    }
    engine.PrepareCollide();
    return engine;
}

void COneMark::PlaceDropped(CCurMarkPieces& pieces, CPieceDataArray& shapes, bool waiting)
{
    // Each piece goes where its method puts it, moved as far as its shape
    // was. Taking the growth back and reading the box would do the same for
    // outlines the growth keeps in shape, but not for every outline.
    for (size_t k = 0; k < pieces.GetCount(); ++k)
    {
        CPieceData start;
        MakeDropShape(pieces[k], start);
        float a0, b0, a1, b1, x0, y0, x1, y1;
        start.GetBoundBox2(a0, b0, a1, b1);
        shapes[k].GetBoundBox2(x0, y0, x1, y1);
        pieces[k].method.waiting = waiting;
        pieces[k].method.x += (x0 + x1) / 2 - (a0 + a1) / 2;
        pieces[k].method.y += (y0 + y1) / 2 - (b0 + b1) / 2;
    }
    AddMarkInfo(pieces);
    if (m_markData)
        m_markData->NullCurPieces();
}

bool COneMark::DropPiece(CCurMarkPieces* pieces, float x1, float y1, float x2, float y2)
{
    if (!pieces || pieces->GetCount() == 0)
        return false;
    for (size_t k = 0; k < pieces->GetCount(); ++k)
        if (!(*pieces)[k].piece)
            return false;
    // The search reads the pair records of the engine: it runs as the
    // marker keeps it, whatever a caller left it in.
    SetEngineOptions(m_collision);
    for (size_t k = 0; k < pieces->GetCount(); ++k)
        m_collision.EnableContour((*pieces)[k].method.contourId, false);
    const bool drag = CMathOp::Dist(x1, y1, x2, y2) >= ClickLength;
    const bool placed = drag ? Nest(pieces, x1, y1, x2, y2) : Nest_NoRot(pieces);
    for (size_t k = 0; k < pieces->GetCount(); ++k)
        m_collision.EnableContour((*pieces)[k].method.contourId, true);
    if (placed)
        SaveUndo();
    return placed;
}

bool COneMark::Nest_NoRot(CCurMarkPieces* pieces)
{
    return Nest(pieces, 0, 0, 0, 0);
}

bool COneMark::Nest(CCurMarkPieces* pieces, float x1, float y1, float x2, float y2)
{
    if (!pieces || pieces->GetCount() == 0)
        return false;
    CPieceDataArray shapes;
    for (size_t k = 0; k < pieces->GetCount(); ++k)
    {
        CPieceData shape;
        if (!MakeDropShape((*pieces)[k], shape))
            return false;
        shapes.Add(shape);
    }
    const Box box = GroupBox(shapes);
    const float length = m_markLength2 > 0 ? m_markLength2 * 100 : 0;
    if (box.minx > length + ParkBeyond)
    {
        PlaceDropped(*pieces, shapes, true);
        return true;
    }
    const float W = m_width * 100;
    const float R = length + (box.maxx - box.minx) + ParkBeyond;
    float left = 0, right = 0;
    GetLREdge((*pieces)[0].method.x, R, left, right);
    const bool drag = CMathOp::Dist(x1, y1, x2, y2) >= ClickLength;
    if (!FindFirstPos(W, left, right, &shapes, 50, !drag))
        return false;
    if (drag)
    {
        float vx = x2 - x1, vy = y2 - y1;
        const float d = std::hypot(vx, vy);
        if (d >= 0.00001f)
        {
            vx /= d;
            vy /= d;
        }
        AutoAdjust(&shapes, vx, vy, left + m_clothSpace, m_clothSpace, right - m_clothSpace, W - m_clothSpace,
                   false);
    }
    PlaceDropped(*pieces, shapes, false);
    return true;
}

void COneMark::GetLREdge(float x, float length, float& left, float& right)
{
    left = 0;
    right = length;
    PageOf(m_markData, x, left, right);
    const float left0 = left, right0 = right;
    const bool skipBeyond = !m_markData || m_markData->IsAutoPage();
    for (size_t k = 0; k < m_edgeLines.GetCount(); ++k)
    {
        const float e = m_edgeLines[k];
        if (e <= x && e >= left)
            left = e;
        else if (e < x)
            continue;
        else if (e > right && skipBeyond)
            continue;
        else
        {
            right = e;
            break;
        }
    }
    if (right <= left)
        right = left + (right0 - left0);
}

bool COneMark::FindFirstPos(float W, float left, float right, CPieceDataArray* pieces, int tries, bool adjust)
{
    if (!pieces || pieces->GetCount() == 0)
        return false;
    const Box start = GroupBox(*pieces);
    const float cx0 = (start.minx + start.maxx) / 2, cy0 = (start.miny + start.maxy) / 2;

    // The group is moved as a copy of its outlines and boxes, which gives
    // every try the very contours and box that moving the pieces and
    // building their engine afresh would; the pieces follow at the end.
    static thread_local DropGroup group;
    group.Load(*pieces);
    float best = 0, lastX = 0, lastY = 0, turn = 45;
    bool found = false;
    for (int t = 0;; ++t)
    {
        float dx = 0, dy = 0, depth = 0;
        const Box box = group.GetBox();
        if (JudgeDrop(group.Engine(), box.minx, box.miny, box.maxx, box.maxy, W, left, right, dx, dy, depth,
                      nullptr))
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
            Turn(lastX, lastY, turn);
            group.Offset(lastX, lastY);
            turn = -turn;
        }
    }
    group.MoveAlong(*pieces);
    if (!found)
        return false;
    if (adjust)
        SettleBack(pieces, cx0, cy0, W, left, right);
    return true;
}

void COneMark::SettleBack(CPieceDataArray* pieces, float cx0, float cy0, float W, float left, float right)
{
    const Box now = GroupBox(*pieces);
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
    const Box box = GroupBox(*pieces);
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
    const std::vector<CCollidingContours>& pairs = *m_collision.GetCollisionInfo();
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

    const Box box{minx, miny, maxx, maxy};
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
    dx = AtLeast(dx, 0.1f);
    dy = AtLeast(dy, 0.1f);
    const float dragLimit = 20.0f;
    const bool fast = m_collision.IsFastCollision();
    m_collision.EnableFastCollision(true);

    CCollision temp = DropEngine(*pieces);
    Box box = GroupBox(*pieces);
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
        Turn(ax, ay, 45 * sign);
        bool slid = !past(totalX + ax, totalY + ay) &&
                    DoMoved(temp, ax, ay, refX, refY, box.minx, box.miny, box.maxx, box.maxy, minX, minY, maxX, maxY);
        if (!slid)
        {
            ax = dx;
            ay = dy;
            Turn(ax, ay, -45 * sign);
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
            dx = AtLeast(dx / 2, 0.01f);
            dy = AtLeast(dy / 2, 0.01f);
        }
        if (std::fabs(dx) <= 0.01f && std::fabs(dy) <= 0.01f)
            break;
    }
    OffsetAll(*pieces, refX - refX0, refY - refY0);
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
            OffsetAll(*pieces, ddx, ddy);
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

bool COneMark::AutoDropPiece(ONEPIECE& id, bool fromStart)
{
    if (!id.piece)
        return false;
    GetMarkLength();
    const float L = m_markLength2 * 100;
    const float R = L + 500;
    const float W = m_width * 100;
    // A cloth beyond any model number is damage: the scan has no end there.
    if (!(W >= 0) || !CMathOp::IsCoordinate(R) || !CMathOp::IsCoordinate(W))
        return false;
    CCurMarkPieces hands;
    CURMARKPIECE hand;
    static_cast<ONEPIECE&>(hand) = id;
    hand.NullMethod();
    hand.method.x = hand.method.y = 0;
    hand.index = -1;
    hands.Add(hand);

    CPieceData shape;
    MakeDropShape(hands[0], shape);
    float x0, y0, x1, y1;
    shape.GetBoundBox2(x0, y0, x1, y1);
    // A piece without width or height gives no step to scan with.
    if (!(x1 - x0 > 0) || !(y1 - y0 > 0))
        return false;
    const float step = std::max(std::min(x1 - x0, y1 - y0) / 2, 0.1f);
    SetEngineOptions(m_collision);

    const int tries = fromStart ? 50 : 10;
    float x = fromStart ? 0 : L - step, y = 0;
    // The places are counted against limits fixed before the scan, so that
    // it ends whatever the float sums do; they never cut short the scan of
    // a cloth the sums walk as they should.
    const long long columns = ScanSteps(R - x, step), rows = ScanSteps(W, step);
    const long long places = (long long)std::min(double(columns) * double(rows), MostDropPlaces);
    long long column = 0, row = 0;
    // Places that the cloth's edges shift onto the same spot start the
    // same search: one that failed from a spot fails from it again.
    SearchStart failed, start;
    for (long long place = 0; x <= R && column < columns && place < places; ++place)
    {
        CPieceDataArray copy;
        copy.Add(shape);
        copy[0].Move(x, y);
        Box box = GroupBox(copy);
        if (_MustInCloth(&copy, R, W, box.minx, box.miny, box.maxx, box.maxy))
        {
            float left = 0, right = 0;
            GetLREdge((box.minx + box.maxx) / 2, R, left, right);
            start.Take(copy[0], left, right);
            if (start.Same(failed))
                ++repeatedStarts;
            else if (FindFirstPos(W, left, right, &copy, tries, fromStart))
            {
                float a0, b0, a1, b1;
                copy[0].GetBoundBox2(a0, b0, a1, b1);
                hands[0].method.x = (a0 + a1) / 2 - (x0 + x1) / 2;
                hands[0].method.y = (b0 + b1) / 2 - (y0 + y1) / 2;
                hands[0].method.waiting = false;
                AddMarkInfo(hands);
                return true;
            }
            else
                std::swap(failed, start);
        }
        if (y + step > W || ++row >= rows)
        {
            x += step;
            y = 0;
            ++column;
            row = 0;
        }
        else
            y += step;
    }
    return false;
}

void COneMark::ResetCurPieces(float x, float y)
{
    if (!m_markData)
        return;
    CCurMarkPieces& hands = *m_markData->GetCurPieces();
    const size_t n = hands.GetCount();
    if (n == 0)
        return;
    if (n == 1)
    {
        hands[0].method.flags = 0;
        hands[0].method.angle = 0;
        hands[0].method.x = x;
        hands[0].method.y = y;
        return;
    }
    double sx = 0, sy = 0;
    for (size_t k = 0; k < n; ++k)
    {
        CURMARKPIECE& hand = hands[k];
        const int r = hand.index >= 0 ? FindMarkInfo(hand) : -1;
        if (r >= 0 && size_t(hand.index) < m_markInfo[size_t(r)]->methods.GetCount())
        {
            const PIECEMARKMETHOD& m = m_markInfo[size_t(r)]->methods[size_t(hand.index)];
            hand.method.waiting = m.waiting;
            hand.method.flags = m.flags;
            hand.method.angle = m.angle;
            hand.method.x = m.x;
            hand.method.y = m.y;
            hand.method.contourId = m.contourId;
            hand.method.label = m.label;
        }
        sx += hand.method.x;
        sy += hand.method.y;
    }
    const float dx = x - float(sx / double(n)), dy = y - float(sy / double(n));
    for (size_t k = 0; k < n; ++k)
    {
        hands[k].method.x += dx;
        hands[k].method.y += dy;
    }
}

bool COneMark::HitTest(float x, float y, CCurMarkPieces& out)
{
    CMarkAction action(this);
    return action.HitTest(x, y, out);
}

bool COneMark::HitTest(float x1, float y1, float x2, float y2, CCurMarkPieces& out)
{
    CMarkAction action(this);
    return action.HitTest(x1, y1, x2, y2, out);
}
