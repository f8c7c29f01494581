// The marker canvas: the hand-mark mode (pieces in hand laid by hand) and
// the minimum-move mode (one placed piece nudged by the move step), and the
// overlap depths both show after recording pieces as they lie.
#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include <wx/intl.h>
#include <wx/utils.h>

#include "garvel/marker/Collision.h"
#include "garvel/marker/CurMarkPiece.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceData.h"
#include "mark/app/MarkGrid.h"
#include "mark/app/MarkPanel.h"
#include "mark/canvas/MarkWnd.h"

namespace {
// A press and release no farther apart than this (pixels) is a click.
constexpr float PickSlack = 3;
// The slide line shows once the mouse is this far from the anchor (pixels).
constexpr float SlideSlack = 10;
// The zoom keys' step and the least zoom they go to.
constexpr float ZoomKeyStep = 0.05f;
constexpr float LeastZoom = 0.01f;
// The height of the overlap depths, in pixels.
constexpr float DepthTextPixels = 20;
// Depths below this (cm) are not written.
constexpr float LeastDepth = 0.01f;

// The mean of the pieces' centres; false for an empty list.
bool MeanCentre(const CCurMarkPieces& pieces, float& cx, float& cy)
{
    const size_t n = pieces.GetCount();
    if (n == 0)
        return false;
    double sx = 0, sy = 0;
    for (size_t k = 0; k < n; ++k)
    {
        sx += pieces[k].method.x;
        sy += pieces[k].method.y;
    }
    cx = float(sx / double(n));
    cy = float(sy / double(n));
    return true;
}
} // namespace

// ---------------------------------------------------------------- shared steps

void CMarkWnd::GiveBackHand()
{
    CMarkData* task = GetMarkData();
    CCurMarkPieces* hand = task ? task->GetCurPieces() : nullptr;
    if (!hand || hand->GetCount() == 0)
        return;
    // Pieces taken from the grid go back to it; pieces picked from the
    // marker stay where they were placed.
    for (size_t i = 0; i < hand->GetCount(); ++i)
    {
        CURMARKPIECE& piece = hand->Item(i);
        if (piece.index < 0 && piece.piece)
            piece.piece->SetMarked(piece.piece->GetMarked() - 1);
    }
    task->NullCurPieces();
    RefreshPanel(true, true);
}

bool CMarkWnd::MouseInModel(float& x, float& y)
{
    const wxPoint at = ScreenToClient(wxGetMousePosition());
    x = float(at.x);
    y = float(at.y);
    return WindowToModel(x, y);
}

void CMarkWnd::TurnHand(float degrees)
{
    CMarkData* task = GetMarkData();
    COneMark* mark = task ? task->GetCurMark() : nullptr;
    float cx = 0, cy = 0;
    if (!mark || !MeanCentre(*task->GetCurPieces(), cx, cy))
        return;
    CCurMarkPieces& hand = *task->GetCurPieces();
    for (size_t k = 0; k < hand.GetCount(); ++k)
    {
        CURMARKPIECE& piece = hand[k];
        // A piece whose garment went away meanwhile has nothing to turn.
        if (!piece.piece)
            continue;
        CPieceData working;
        working.CopyFrame(*piece.piece);
        working.SetShrink(mark->GetWarpwise(), mark->GetBroadwise());
        working.DoMethod(mark->GetShrinkType(), piece.method);
        working.Rotate(degrees, cx, cy);
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        working.GetBoundBox(x1, y1, x2, y2);
        PIECEMARKMETHOD& m = piece.method;
        if (m.flags & PIECEMARKMETHOD::TurnFlag)
            m.angle += degrees;
        else
        {
            m.angle = degrees;
            m.flags |= PIECEMARKMETHOD::TurnFlag;
        }
        m.x = (x1 + x2) / 2;
        m.y = (y1 + y2) / 2;
    }
    Render(false);
}

void CMarkWnd::MirrorHand(bool horizontal)
{
    CMarkData* task = GetMarkData();
    float cx = 0, cy = 0;
    if (!task || !MeanCentre(*task->GetCurPieces(), cx, cy))
        return;
    CCurMarkPieces& hand = *task->GetCurPieces();
    if (hand.GetCount() == 1)
    {
        if (hand[0].piece)
            hand[0].method.flags ^= horizontal ? PIECEMARKMETHOD::HorzMirrorFlag : PIECEMARKMETHOD::VertMirrorFlag;
    }
    else
    {
        // The group turns over: each centre goes across the mean's line,
        // each piece mirrors the other way and turns half round.
        for (size_t k = 0; k < hand.GetCount(); ++k)
        {
            PIECEMARKMETHOD& m = hand[k].method;
            if (!hand[k].piece)
                continue;
            // Across the line x = cx (y = cy) as such: a line through two
            // points would have none when the mean lies on an axis.
            if (horizontal)
            {
                m.x = 2 * cx - m.x;
                m.flags ^= PIECEMARKMETHOD::VertMirrorFlag;
            }
            else
            {
                m.y = 2 * cy - m.y;
                m.flags ^= PIECEMARKMETHOD::HorzMirrorFlag;
            }
            if (m.flags & PIECEMARKMETHOD::TurnFlag)
                m.angle = -m.angle;
            m.angle += 180;
            m.flags |= PIECEMARKMETHOD::TurnFlag;
        }
    }
    Render(false);
}

void CMarkWnd::ZoomStepAtMouse(float step)
{
    float x = 0, y = 0;
    if (!MouseInModel(x, y))
        return;
    ZoomAbout(x, y, std::max(m_zoom + step, LeastZoom));
    Render(false);
    TellZoomBox();
}

void CMarkWnd::DrawOverlaps(const CCurMarkPieces& pieces)
{
    COneMark* mark = GetCurMark();
    if (!mark || pieces.GetCount() == 0 || !MakeCurrent())
        return;
    // Where and how deep two contours run into each other.
    struct Depth
    {
        float x, y, depth;
    };
    std::vector<Depth> depths;
    const auto measure = [&depths](CCollision& a, const CCollision& b) {
        a.EnableFastCollision(false);
        a.EnableCalcuDepth(true);
        if (!a.Collide(b, true))
            return;
        for (const CCollidingContours& pair : *a.GetCollisionInfo())
            if (std::fabs(pair.depth) >= LeastDepth)
                depths.push_back({(pair.depthStart.x + pair.depthEnd.x) / 2, (pair.depthStart.y + pair.depthEnd.y) / 2,
                                  pair.depth});
    };
    // The listed pieces leave the marker's engine for one of their own, so
    // that each pair is measured once.
    CCollision placed = mark->GetCollision();
    std::vector<CContour> listed;
    for (size_t k = 0; k < pieces.GetCount(); ++k)
    {
        const int id = pieces[k].method.contourId;
        const std::deque<CContour>& contours = *placed.GetContours();
        const auto found =
            std::find_if(contours.begin(), contours.end(), [id](const CContour& c) { return c.id == id; });
        if (id == 0 || found == contours.end())
            continue;
        listed.push_back(*found);
        placed.EnableContour(id, false);
    }
    CCollision moved;
    for (CContour& c : listed)
        moved.AddContour(c);
    measure(placed, moved);
    // Pieces recorded together may overlap one another too.
    for (size_t k = 0; k + 1 < listed.size(); ++k)
    {
        CCollision one, rest;
        one.AddContour(listed[k]);
        for (size_t j = k + 1; j < listed.size(); ++j)
            rest.AddContour(listed[j]);
        measure(one, rest);
    }
    if (depths.empty())
        return;
    const float height = PixelsToModel(DepthTextPixels);
    RenderNoSwap();
    glColor3f(1, 1, 1);
    for (const Depth& d : depths)
        DrawTextCentred(d.x, d.y, wxString::Format(wxS("%.2f"), double(d.depth) * 10) + wxGetTranslation("MM"),
                        height);
    FlushAndSwap();
}

// ---------------------------------------------------------------- hand mark

void CMarkWnd::HandMarkLButtonDown(wxMouseEvent& event)
{
    CMarkData* task = GetMarkData();
    const bool holding = task && task->GetCurPieces()->GetCount() > 0;
    // With Shift the anchor stays where the slide was shown from.
    if (!(holding && event.ShiftDown()))
        StoreAnchor(event);
}

void CMarkWnd::HandMarkMouseMove(wxMouseEvent& event)
{
    CMarkData* task = GetMarkData();
    COneMark* mark = task ? task->GetCurMark() : nullptr;
    if (!mark)
        return;
    CCurMarkPieces& hand = *task->GetCurPieces();
    if (hand.GetCount() == 0)
    {
        if (event.LeftIsDown() && AnchorDistance(event) > PickSlack)
            DrawRubberBand(m_anchorX, m_anchorY, event.GetX(), event.GetY());
        return;
    }
    if (event.ShiftDown())
    {
        // The direction the pieces will slide in.
        float ax = float(m_anchorX), ay = float(m_anchorY), mx = float(event.GetX()), my = float(event.GetY());
        if (!WindowToModel(ax, ay) || !WindowToModel(mx, my))
            return;
        RenderNoSwap();
        SetInverseBackColour();
        glPointSize(5);
        glBegin(GL_POINTS);
        glVertex2f(ax, ay);
        glEnd();
        glPointSize(1);
        if (AnchorDistance(event) >= SlideSlack)
        {
            glBegin(GL_LINES);
            glVertex2f(ax, ay);
            glVertex2f(mx, my);
            glEnd();
        }
        FlushAndSwap();
        return;
    }
    StoreAnchor(event);
    float x = float(event.GetX()), y = float(event.GetY()), cx = 0, cy = 0;
    if (!WindowToModel(x, y) || !MeanCentre(hand, cx, cy))
        return;
    for (size_t k = 0; k < hand.GetCount(); ++k)
    {
        hand[k].method.x += x - cx;
        hand[k].method.y += y - cy;
    }
    Render(false);
}

void CMarkWnd::HandMarkLButtonUp(wxMouseEvent& event)
{
    wxBusyCursor wait;
    CMarkData* task = GetMarkData();
    COneMark* mark = task ? task->GetCurMark() : nullptr;
    if (!mark)
        return;
    float ax = float(m_anchorX), ay = float(m_anchorY), bx = float(event.GetX()), by = float(event.GetY());
    if (!WindowToModel(ax, ay) || !WindowToModel(bx, by))
        return;
    CCurMarkPieces* hand = task->GetCurPieces();
    if (hand->GetCount() == 0)
    {
        CCurMarkPieces picked;
        if (AnchorDistance(event) > PickSlack)
            mark->HitTest(ax, ay, bx, by, picked);
        else
            mark->HitTest(bx, by, picked);
        float cx = 0, cy = 0;
        if (MeanCentre(picked, cx, cy))
        {
            task->SetCurPieces(picked);
            // The pointer jumps to the middle of what it picked.
            if (ModelToWindow(cx, cy))
                WarpPointer(int(std::lround(cx)), int(std::lround(cy)));
            if (event.ShiftDown())
                StoreAnchor(event);
        }
        else if (m_relay)
        {
            CMarkPanel* panel = GetMarkPanel();
            if (panel && panel->GetMarkGrid())
                panel->GetMarkGrid()->RepeatLastPick();
        }
    }
    else
    {
        // A click lets the pieces settle where they lie; with Shift they
        // slide from the anchor towards the release point.
        if (event.ShiftDown())
            mark->DropPiece(hand, ax, ay, bx, by);
        else
            mark->DropPiece(hand, bx, by, bx, by);
        RefreshPanel(true, true);
    }
    Render(false);
}

void CMarkWnd::HandMarkRButtonDown(wxMouseEvent&)
{
    HandMarkKey(WXK_ESCAPE, true);
}

void CMarkWnd::HandMarkKey(int key, bool pressed)
{
    CMarkData* task = GetMarkData();
    if (!pressed || !task)
        return;
    COneMark* mark = task->GetCurMark();
    CCurMarkPieces* hand = task->GetCurPieces();
    const bool holding = hand->GetCount() > 0;
    // The fine turn works in every direction; the others need the
    // double or mirror direction, the mirrors the mirror direction.
    const bool turns = holding && mark && mark->GetDirect() != 0;
    const bool mirrors = holding && mark && mark->GetDirect() == 2;
    switch (key)
    {
    case WXK_ESCAPE:
        if (holding)
        {
            GiveBackHand();
            Render(false);
        }
        break;
    case WXK_RETURN:
        if (holding && mark)
        {
            mark->MoveWaitingCounts(*hand, false);
            for (size_t k = 0; k < hand->GetCount(); ++k)
                hand->Item(k).method.waiting = false;
            mark->AddMarkInfo(*hand);
            const CCurMarkPieces kept = *hand;
            task->NullCurPieces();
            RefreshPanel(true, false);
            Render(false);
            DrawOverlaps(kept);
            mark->SaveUndo();
        }
        break;
    case WXK_DELETE:
        if (holding && mark)
        {
            CMarkPanel* panel = GetMarkPanel();
            if (panel && panel->GetMarkGrid())
                panel->GetMarkGrid()->GiveBack();
        }
        break;
    case '+':
        if (holding && mark)
            TurnHand(-mark->GetRotateDelta());
        break;
    case '-':
        if (holding && mark)
            TurnHand(mark->GetRotateDelta());
        break;
    case 'A':
    case 'a':
    case 'S':
    case 's':
    case 'Q':
    case 'q':
    case 'W':
    case 'w':
    case 'Z':
    case 'z':
    case 'X':
    case 'x':
        if (turns)
        {
            const int upper = key & ~0x20;
            TurnHand(upper == 'A'   ? -90
                     : upper == 'S' ? 90
                     : upper == 'Q' ? -45
                     : upper == 'W' ? 45
                     : upper == 'Z' ? -180
                                    : 180);
        }
        break;
    case 'H':
    case 'h':
    case 'V':
    case 'v':
        if (mirrors)
            MirrorHand((key & ~0x20) == 'H');
        break;
    case 'C':
    case 'c':
        if (holding && mark && mark->Copy(hand))
        {
            RefreshPanel(true, true);
            Render(false);
        }
        break;
    case 'R':
    case 'r':
        if (mark)
        {
            float x = 0, y = 0;
            if (MouseInModel(x, y))
                mark->ResetCurPieces(x, y);
            Render(false);
        }
        break;
    case 'F':
    case 'f':
        ZoomStepAtMouse(ZoomKeyStep);
        break;
    case 'D':
    case 'd':
        ZoomStepAtMouse(-ZoomKeyStep);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- minimum move

void CMarkWnd::MinimMoveLButtonDown(wxMouseEvent& event)
{
    CMarkData* task = GetMarkData();
    COneMark* mark = task ? task->GetCurMark() : nullptr;
    if (!mark)
        return;
    if (task->GetCurPieces()->GetCount() > 0)
        task->NullCurPieces();
    float x = float(event.GetX()), y = float(event.GetY());
    CCurMarkPieces hit;
    // Parked pieces wait beyond the end; there is nothing to nudge.
    if (WindowToModel(x, y) && mark->HitTest(x, y, hit) && hit.GetCount() > 0 && !hit[0].method.waiting)
    {
        CCurMarkPieces one;
        one.Add(hit[0]);
        task->SetCurPieces(one);
    }
    Render(false);
}

void CMarkWnd::MinimMoveRButtonDown(wxMouseEvent&)
{
    MinimMoveKey(WXK_ESCAPE, true);
}

void CMarkWnd::MinimMoveKey(int key, bool pressed)
{
    CMarkData* task = GetMarkData();
    if (!task)
        return;
    CCurMarkPieces& hand = *task->GetCurPieces();
    if (key == WXK_ESCAPE)
    {
        if (!pressed)
            return;
        if (hand.GetCount() > 0)
        {
            task->NullCurPieces();
            Render(false);
        }
        SendToPanel(ID_HAND_MARK);
        return;
    }
    if (key != WXK_LEFT && key != WXK_RIGHT && key != WXK_UP && key != WXK_DOWN)
        return;
    COneMark* mark = task->GetCurMark();
    if (!mark || hand.GetCount() == 0)
        return;
    if (pressed)
    {
        const float step = mark->GetMoveDelta();
        const float dx = key == WXK_LEFT ? -step : key == WXK_RIGHT ? step : 0;
        const float dy = key == WXK_DOWN ? -step : key == WXK_UP ? step : 0;
        for (size_t k = 0; k < hand.GetCount(); ++k)
        {
            hand[k].method.x += dx;
            hand[k].method.y += dy;
        }
        Render(false);
        return;
    }
    // The release records the piece where it lies; it stays picked.
    mark->AddMarkInfo(hand);
    RefreshPanel(true, false);
    Render(false);
    DrawOverlaps(hand);
    mark->SaveUndo();
}
