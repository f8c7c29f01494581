/*
 * Picks a marker's instances by point or rectangle, tests whether two instances overlap, and drops
 * the pieces in hand onto the marker. A drop builds each piece's placing shape grown by the
 * spacing and parks the group when it starts beyond the marker's end. Otherwise it sets the usable
 * cloth rectangle, pushes the shapes out of overlaps, settles them back as far as they fit, and
 * writes the shapes' moves into the pieces before adding them as placements. The cloth rectangle
 * is shared state: CalcuClothRect must run before PiecesInCloth, CanDrop or CalcuMoveDir read it.
 * Lengths taken from the marker are multiplied by 100 before they are compared with shape boxes.
 */
#include "garvel/marker/MarkAction.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "garvel/foundation/MathOp.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceData.h"
#include "garvel/marker/PieceDataArray.h"

namespace {
// A group whose left edge lies this far beyond the marker's end is parked.
constexpr float ParkBeyond = 10;
// Pushes tried before a drop gives up.
constexpr int MaxPushes = 11;

// An axis-aligned bounding box, as read from a piece's cached box.
struct Box
{
    float minx = 0, miny = 0, maxx = 0, maxy = 0;
};

Box BoxOf(const CPieceData& piece)
{
    Box b;
    piece.GetBoundBox2(b.minx, b.miny, b.maxx, b.maxy);
    return b;
}

// The first shape's box seeds the union; an empty array gives an all-zero box.
Box Union(CPieceDataArray& shapes)
{
    Box u;
    for (size_t k = 0; k < shapes.GetCount(); ++k)
    {
        const Box b = BoxOf(shapes[k]);
        if (k == 0)
            u = b;
        else
            u = {std::min(u.minx, b.minx), std::min(u.miny, b.miny), std::max(u.maxx, b.maxx),
                 std::max(u.maxy, b.maxy)};
    }
    return u;
}

void OffsetAll(CPieceDataArray& shapes, float dx, float dy)
{
    for (size_t k = 0; k < shapes.GetCount(); ++k)
        shapes[k].Offset(dx, dy);
}

// The polylines of the cutting outline appended into one point list.
std::vector<_PointF> OutlinePoints(const CPieceData& piece)
{
    // The sewing outline when it has polylines, otherwise the frame.
    const CPolylineFArray& outline = piece.GetSew()->GetCount() > 0 ? *piece.GetSew() : *piece.GetFrame();
    std::vector<_PointF> points;
    // All polylines run into one list, so consecutive points, including the last of one polyline
    // and the first of the next, form the segments IsOverlapped tests.
    for (unsigned k = 0; k < outline.GetCount(); ++k)
        for (int i = 0; i < outline[k].GetCount(); ++i)
        {
            float x = 0, y = 0;
            outline[k].GetPoint(i, x, y);
            points.emplace_back(x, y);
        }
    return points;
}

CPolylineFBase AsPolyline(const std::vector<_PointF>& points)
{
    CPolylineFBase poly;
    for (const _PointF& p : points)
        poly.AddPoint(p.x, p.y);
    return poly;
}
} // namespace

CMarkAction::CMarkAction(COneMark* mark) : m_mark(mark) {}

CMarkAction::~CMarkAction() = default;

bool CMarkAction::HitTest(float x, float y, CCurMarkPieces& picked)
{
    // Emptied first, so a miss leaves no stale pick.
    picked.Empty();
    if (!m_mark)
        return false;
    for (int r = 0; r < m_mark->GetMarkInfoCount(); ++r)
    {
        const PIECEMARKINFO& info = *m_mark->GetMarkInfo(r);
        for (size_t i = 0; i < info.methods.GetCount(); ++i)
        {
            CPieceData* p = m_mark->GetPieceData(r, int(i), true);
            if (!p)
                continue;
            const Box b = BoxOf(*p);
            // The strict box test rejects points on the box edge before the costlier outline test.
            if (!(x > b.minx && x < b.maxx && y > b.miny && y < b.maxy) || !p->PtInPiece(x, y))
                continue;
            CURMARKPIECE hit;
            // The hit takes the placement's identity, then the instance's own method and index.
            static_cast<ONEPIECE&>(hit) = info;
            hit.method = info.methods[i];
            hit.index = int32_t(i);
            picked.Add(hit);
            // Stops at the first hit, so at most one instance is picked.
            return true;
        }
    }
    return false;
}

bool CMarkAction::HitTest(float x1, float y1, float x2, float y2, CCurMarkPieces& picked)
{
    picked.Empty();
    if (!m_mark)
        return false;
    // Corners are ordered so that any two opposite corners give the same rectangle.
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    CPieceData rect = RectangleShape(x1, y1, x2, y2);
    for (int r = 0; r < m_mark->GetMarkInfoCount(); ++r)
    {
        const PIECEMARKINFO& info = *m_mark->GetMarkInfo(r);
        for (size_t i = 0; i < info.methods.GetCount(); ++i)
        {
            CPieceData* p = m_mark->GetPieceData(r, int(i), true);
            if (!p)
                continue;
            const Box b = BoxOf(*p);
            // A cheap strict box test first, and only then the outline test against the rectangle
            // shape.
            if (!(x1 < b.maxx && x2 > b.minx && y1 < b.maxy && y2 > b.miny) || !IsOverlapped(p, &rect))
                continue;
            CURMARKPIECE hit;
            static_cast<ONEPIECE&>(hit) = info;
            hit.method = info.methods[i];
            hit.index = int32_t(i);
            picked.Add(hit);
        }
    }
    return picked.GetCount() > 0;
}

CPieceData CMarkAction::RectangleShape(float x1, float y1, float x2, float y2)
{
    CPieceData rect;
    CPolylineFBase outline;
    outline.AddPoint(x1, y1);
    outline.AddPoint(x2, y1);
    outline.AddPoint(x2, y2);
    outline.AddPoint(x1, y2);
    // The first corner is repeated so that the closing edge is a segment of its own for the
    // crossing test.
    outline.AddPoint(x1, y1);
    rect.GetSew()->Add(outline);
    // IsOverlapped reads the cached box, so it must be current.
    rect.UpdateBox();
    return rect;
}

bool CMarkAction::IsOverlapped(CPieceData* a, CPieceData* b)
{
    if (!a || !b)
        return false;
    const Box ba = BoxOf(*a), bb = BoxOf(*b);
    // Equal edges count as apart, so boxes that only touch never overlap.
    if (ba.minx >= bb.maxx || ba.maxx <= bb.minx || ba.miny >= bb.maxy || ba.maxy <= bb.miny)
        return false;
    const std::vector<_PointF> pa = OutlinePoints(*a), pb = OutlinePoints(*b);
    if (pa.empty() || pb.empty())
        return false;
    // Every segment of one outline is tested against every segment of the other.
    for (size_t i = 0; i + 1 < pa.size(); ++i)
        for (size_t j = 0; j + 1 < pb.size(); ++j)
            if (IsLineCrossed(pa[i].x, pa[i].y, pa[i + 1].x, pa[i + 1].y, pb[j].x, pb[j].y, pb[j + 1].x, pb[j + 1].y))
                return true;
    // With no crossing edges, the outlines overlap only when one lies wholly inside the other, so
    // one vertex of each, tested inside the other, decides it.
    return AsPolyline(pb).PtInPoly(pa[0].x, pa[0].y) || AsPolyline(pa).PtInPoly(pb[0].x, pb[0].y);
}

bool CMarkAction::IsLineCrossed(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4)
{
    // Strict comparisons: segments whose boxes only touch are rejected before the exact test.
    if (!(std::min(x1, x2) < std::max(x3, x4) && std::max(x1, x2) > std::min(x3, x4) &&
          std::min(y1, y2) < std::max(y3, y4) && std::max(y1, y2) > std::min(y3, y4)))
        return false;
    return CMathOp::IsSegCrossed(x1, y1, x2, y2, x3, y3, x4, y4);
}

float CMarkAction::MarkLength() const
{
    // No marker or a negative length gives 0.
    const float length = m_mark ? m_mark->GetMarkLength2() * 100 : 0;
    return length > 0 ? length : 0;
}

void CMarkAction::CalcuClothRect(float x, float length, float width)
{
    const float c = m_mark ? m_mark->GetClothSpace() : 0;
    // The cloth space comes off all four sides.
    m_clothLeft = m_clothTop = c;
    m_clothRight = length - c;
    m_clothBottom = width - c;
    const CMarkData* task = m_mark ? m_mark->GetMarkData() : nullptr;
    if (!task || !task->IsAutoPage())
        return;
    // A page of no length pages nothing.
    const double page = double(task->GetPageLength()) * 100;
    if (!(page > 0) || !std::isfinite(page))
        return;
    // k is the page holding x, counted from 0. With a page of 1000 and x = 2500, ceil(2.5) - 1 =
    // 2, so the cloth runs from 2000 + c to 3000 - c; x = 0 gives -1, raised to 0.
    const double k = std::max(0.0, std::ceil(double(x) / page) - 1);
    m_clothLeft = float(k * page) + c;
    m_clothRight = float((k + 1) * page) - c;
}

bool CMarkAction::PiecesInCloth(CPieceDataArray& shapes)
{
    for (size_t k = 0; k < shapes.GetCount(); ++k)
    {
        const Box b = BoxOf(shapes[k]);
        // Strict tests: a shape touching the usable border still fits.
        if (b.minx < m_clothLeft || b.maxx > m_clothRight || b.miny < m_clothTop || b.maxy > m_clothBottom)
            return false;
    }
    return true;
}

bool CMarkAction::CanDrop(CCurMarkPieces& pieces, CPieceDataArray& shapes, CPieceDataArrayPtr* hits)
{
    if (hits)
        hits->Empty();
    bool ok = true;
    if (!PiecesInCloth(shapes))
    {
        // Without hits there is nothing to collect, so the first failure ends the test.
        if (!hits)
            return false;
        // The cloth border is recorded as a null entry, ahead of every instance hit.
        hits->Add(nullptr);
        ok = false;
    }
    if (!m_mark)
        return ok;
    for (int r = 0; r < m_mark->GetMarkInfoCount(); ++r)
    {
        const PIECEMARKINFO& info = *m_mark->GetMarkInfo(r);
        for (size_t i = 0; i < info.methods.GetCount(); ++i)
        {
            // The places the pieces in hand were picked up from are theirs.
            bool own = false;
            // A placement matches a piece in hand by identity and instance index; those places are
            // where the pieces were picked up, so they must not block them.
            for (size_t k = 0; k < pieces.GetCount() && !own; ++k)
                own = pieces[k].index == int32_t(i) && pieces[k] == info;
            if (own)
                continue;
            CPieceData* p = m_mark->GetPieceData(r, int(i), true);
            if (!p)
                continue;
            for (size_t k = 0; k < shapes.GetCount(); ++k)
            {
                if (!IsOverlapped(&shapes[k], p))
                    continue;
                if (!hits)
                    return false;
                hits->Add(p);
                ok = false;
                // One entry per instance, however many shapes overlap it.
                break;
            }
        }
    }
    return ok;
}

// Retests only the earlier hits; a null entry retests the cloth border.
bool CMarkAction::IsOverlapped(CPieceDataArray& shapes, CPieceDataArrayPtr& hits)
{
    for (size_t h = 0; h < hits.GetCount(); ++h)
    {
        if (!hits[h])
        {
            if (!PiecesInCloth(shapes))
                return true;
            continue;
        }
        for (size_t k = 0; k < shapes.GetCount(); ++k)
            if (IsOverlapped(&shapes[k], hits[h]))
                return true;
    }
    return false;
}

bool CMarkAction::CalcuMoveDir(CPieceDataArray& shapes, CPieceDataArrayPtr& hits, float& dist, float& dirX,
                               float& dirY)
{
    float px = 0, py = 0;
    for (size_t k = 0; k < shapes.GetCount(); ++k)
    {
        const Box s = BoxOf(shapes[k]);
        for (size_t h = 0; h < hits.GetCount(); ++h)
        {
            if (!hits[h])
            {
                // Each shape outside the border adds its overshoot back inward; pushes from all
                // shapes and hits are summed.
                if (s.minx < m_clothLeft)
                    px += m_clothLeft - s.minx;
                if (s.maxx > m_clothRight)
                    px += m_clothRight - s.maxx;
                if (s.miny < m_clothTop)
                    py += m_clothTop - s.miny;
                if (s.maxy > m_clothBottom)
                    py += m_clothBottom - s.maxy;
                continue;
            }
            if (!IsOverlapped(&shapes[k], hits[h]))
                continue;
            const Box b = BoxOf(*hits[h]);
            // Ties go to the earlier move.
            const float moves[4] = {b.minx - s.maxx, b.maxx - s.minx, b.miny - s.maxy, b.maxy - s.miny};
            int best = 0;
            for (int m = 1; m < 4; ++m)
                if (std::fabs(moves[m]) < std::fabs(moves[best]))
                    best = m;
            if (best < 2)
                px += moves[best];
            else
                py += moves[best];
        }
    }
    // The summed push becomes a length and a direction; the caller offsets by their product.
    dist = CMathOp::Dist(0.0f, 0.0f, px, py);
    CMathOp::GetVector(0.0f, 0.0f, px, py, dirX, dirY);
    // A zero push gives false, and the drop then fails.
    return dist != 0 && (dirX != 0 || dirY != 0);
}

bool CMarkAction::MakeShapes(CCurMarkPieces& pieces, CPieceDataArray& shapes)
{
    shapes.Empty();
    if (!m_mark || pieces.GetCount() == 0)
        return false;
    for (size_t k = 0; k < pieces.GetCount(); ++k)
    {
        const CURMARKPIECE& hand = pieces[k];
        // A piece with no marker-side piece fails the whole build; shapes already added stay in
        // the array.
        if (!hand.piece)
            return false;
        CPieceData shape;
        shape.CopyFrame(*hand.piece);
        // Shrink, then the placing method, then the spacing growth; the box is updated last so
        // that the tests read the final outline.
        shape.SetShrink(m_mark->GetWarpwise(), m_mark->GetBroadwise());
        shape.DoMethod(m_mark->GetShrinkType(), hand.method);
        m_mark->SetPieceEdgeDelta(&shape, m_mark->GetPieceSpace(), false);
        shape.UpdateBox();
        shapes.Add(shape);
    }
    return true;
}

void CMarkAction::TakeCentres(CCurMarkPieces& pieces, CPieceDataArray& shapes, bool waiting)
{
    // Each piece moves as far as its shape did: the growth of some outlines
    // cannot be taken back exactly, so the shape's box, growth taken back,
    // need not be centred where the piece would be.
    CPieceDataArray start;
    // Fresh shapes from the untouched pieces show where each started. A start box centred at x 100
    // and a moved one at 130 add 30 to method.x.
    MakeShapes(pieces, start);
    for (size_t k = 0; k < pieces.GetCount(); ++k)
    {
        const Box a = BoxOf(start[k]), b = BoxOf(shapes[k]);
        // waiting marks the piece as parked.
        pieces[k].method.waiting = waiting;
        pieces[k].method.x += (b.minx + b.maxx) / 2 - (a.minx + a.maxx) / 2;
        pieces[k].method.y += (b.miny + b.maxy) / 2 - (a.miny + a.maxy) / 2;
    }
}

bool CMarkAction::DropPiece(CCurMarkPieces& pieces)
{
    CPieceDataArray shapes;
    if (!MakeShapes(pieces, shapes))
        return false;
    const Box u = Union(shapes);
    const float length = MarkLength();
    // Parked when the group's left edge lies more than ParkBeyond past the measured length; parked
    // pieces skip every fit test.
    if (u.minx > length + ParkBeyond)
        TakeCentres(pieces, shapes, true);
    else
    {
        // The cloth is centred on the group and long enough for the marker, the group and
        // ParkBeyond: a measured length of 5000 and a group 300 wide end the rectangle at 5310
        // less the cloth space.
        CalcuClothRect((u.minx + u.maxx) / 2, length + (u.maxx - u.minx) + ParkBeyond, m_mark->GetWidth() * 100);
        // A group larger than the usable cloth can never fit.
        if (u.maxx - u.minx > m_clothRight - m_clothLeft || u.maxy - u.miny > m_clothBottom - m_clothTop)
            return false;
        CPieceDataArrayPtr hits;
        if (!CanDrop(pieces, shapes, &hits))
        {
            float dist = 0, dirX = 0, dirY = 0;
            bool fits = false;
            // Each push is computed from the hits left by the last CanDrop.
            for (int push = 0; push < MaxPushes && !fits; ++push)
            {
                if (!CalcuMoveDir(shapes, hits, dist, dirX, dirY))
                    return false;
                OffsetAll(shapes, dist * dirX, dist * dirY);
                fits = CanDrop(pieces, shapes, &hits);
            }
            if (!fits)
                return false;
            // Settle back towards where the pieces were dropped, by halving
            // steps, as far as they still fit.
            dirX = -dirX;
            dirY = -dirY;
            float step = dist / 2;
            bool done = false;
            while (!done)
            {
                // Back along the push, then along x alone, then along y alone.
                const float moves[3][2] = {{dirX, dirY}, {dirX, 0}, {0, dirY}};
                for (int m = 0; m < 3 && !done; ++m)
                {
                    const float mx = step * moves[m][0], my = step * moves[m][1];
                    // A push along one axis leaves one of the moves without
                    // length; it would fit for ever.
                    if (mx == 0 && my == 0)
                        continue;
                    // Keeps stepping while the shapes fit; the first step that does not fit is
                    // undone.
                    for (;;)
                    {
                        OffsetAll(shapes, mx, my);
                        if (!CanDrop(pieces, shapes, nullptr))
                        {
                            OffsetAll(shapes, -mx, -my);
                            break;
                        }
                        // At a step of 0.001 or less, a single step that fits ends the settle.
                        if (!(step > 0.001f))
                        {
                            done = true;
                            break;
                        }
                    }
                }
                if (done)
                    break;
                // Steps halve down to 0.0001; below that, the settle ends on a final check of
                // where the shapes stand.
                if (step > 0.0001f)
                    step /= 2;
                else if (CanDrop(pieces, shapes, nullptr))
                    done = true;
                else
                    return false;
            }
        }
        TakeCentres(pieces, shapes, false);
    }
    // Reached both when parking and when placing; the task's pieces in hand are emptied after the
    // placements are added.
    m_mark->AddMarkInfo(pieces);
    if (CMarkData* task = m_mark->GetMarkData())
        task->NullCurPieces();
    return true;
}

bool CMarkAction::DropPiece(CCurMarkPieces& pieces, float dx, float dy)
{
    CPieceDataArray shapes;
    if (!MakeShapes(pieces, shapes))
        return false;
    const Box u = Union(shapes);
    const float length = MarkLength();
    if (u.minx > length + ParkBeyond)
    {
        TakeCentres(pieces, shapes, true);
        m_mark->AddMarkInfo(pieces);
        if (CMarkData* task = m_mark->GetMarkData())
            task->NullCurPieces();
        return true;
    }
    CalcuClothRect((u.minx + u.maxx) / 2, length + (u.maxx - u.minx) + ParkBeyond, m_mark->GetWidth() * 100);
    if (u.maxx - u.minx > m_clothRight - m_clothLeft || u.maxy - u.miny > m_clothBottom - m_clothTop)
        return false;
    float vx = 0, vy = 0;
    // Only the drag's direction is used; a zero drag skips the slide.
    CMathOp::GetVector(0.0f, 0.0f, dx, dy, vx, vy);
    if (vx != 0 || vy != 0)
    {
        float step = 1.0f;
        // Slides forward by whole steps while the shapes fit; a step that does not fit is undone
        // and halved. At a step of 0.01 or less the loop ends on that step as it stands, and the
        // DropPiece below pushes the shapes out of whatever they then overlap.
        for (;;)
        {
            OffsetAll(shapes, step * vx, step * vy);
            if (CanDrop(pieces, shapes, nullptr))
                continue;
            if (!(step > 0.01f))
                break;
            OffsetAll(shapes, -step * vx, -step * vy);
            step /= 2;
        }
    }
    // The slide is written into the pieces because DropPiece rebuilds the shapes from them and
    // runs the whole fit again.
    TakeCentres(pieces, shapes, false);
    return DropPiece(pieces);
}
