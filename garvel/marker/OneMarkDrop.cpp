// Placing the pieces in hand on a marker by hand: the drop at a click or
// along a drag, the stretch of cloth it may use, putting the pieces in
// hand back, and picking. The search for a free place is in
// OneMarkDropSearch.cpp, the automatic drop in OneMarkAutoDrop.cpp.
#include <algorithm>
#include <cmath>

#include "garvel/foundation/MathOp.h"
#include "garvel/marker/MarkAction.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/OneMarkDropShared.h"
#include "garvel/marker/PieceData.h"
#include "garvel/marker/PieceDataArray.h"

namespace {
// A drag shorter than this is a click.
constexpr float ClickLength = 0.1f;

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
} // namespace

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
    MoveWaitingCounts(pieces, waiting);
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
    const OneMarkDropShared::Box box = OneMarkDropShared::GroupBox(shapes);
    const float length = m_markLength2 > 0 ? m_markLength2 * 100 : 0;
    if (box.minx > length + OneMarkDropShared::ParkBeyond)
    {
        PlaceDropped(*pieces, shapes, true);
        return true;
    }
    const float W = m_width * 100;
    const float R = length + (box.maxx - box.minx) + OneMarkDropShared::ParkBeyond;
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
