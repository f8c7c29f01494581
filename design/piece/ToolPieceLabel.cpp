/*
 * Implements the piece label tool on the label base. A press while idle anchors the label. The
 * next press creates a CLabelFlag on the piece under the anchor and hands it to AddLabel. Release,
 * double-click, right button and mouse move go to the base's drag, edit, delete and preview
 * behaviours. Angles come from TrackAngle, which the preview shares.
 */
#include "design/piece/ToolPieceLabel.h"

#include "design/canvas/DesignWnd.h"
#include "design/tools/AngleSnap.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/piece/LabelFlag.h"
#include "garvel/piece/Piece.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolPieceLabel, CToolLabelBase);

void CToolPieceLabel::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    CToolBase::Setup(id, canvas, optionBar);
    if (canvas)
    {
        SetToolCursor(wxS("LabelFlag.cur"));
        SetHelpText(wxTRANSLATE("Label text tool tip"));
    }
    m_label = nullptr;
}

float CToolPieceLabel::TrackAngle(int x1, int y1, int x2, int y2)
{
    return TrackSnappedAngle(*this, x1, y1, x2, y2, AngleTextAt::Pointer);
}

void CToolPieceLabel::ShowOptionBar()
{
    ShowLabelGroupBar(*this);
}

void CToolPieceLabel::OnLButtonDown(wxMouseEvent& event)
{
    m_label = nullptr;
    if (!m_busy)
    {
        AnchorPress(event);
        return;
    }
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    const float ax = GetAnchorX(), ay = GetAnchorY();
    // The piece is looked up at the anchor, not at this press, so the second point may lie outside
    // it.
    CPiece* piece = data ? data->HitPiece(ax, ay) : nullptr;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    int sx = 0, sy = 0;
    if (piece && piece->GetBoundBox(minX, minY, maxX, maxY) && AnchorPixel(sx, sy))
    {
        const float angle = TrackAngle(sx, sy, event.GetX(), event.GetY());
        CLabelFlag* label = new CLabelFlag(data);
        label->SetPieceName(piece->GetName());
        // Offset from the box centre. A box from (0,0) to (100,40) with the anchor at (70,25)
        // stores (20,5).
        label->SetX(ax - (minX + maxX) / 2);
        label->SetY(ay - (minY + maxY) / 2);
        label->SetAngle(angle);
        AddLabel(label);
    }
    // Reset runs whether or not a label was made, so a press with no piece at the anchor also ends
    // the gesture.
    Reset();
}

void CToolPieceLabel::OnLButtonUp(wxMouseEvent& event)
{
    DropLabel(event);
}

void CToolPieceLabel::OnLButtonDClick(wxMouseEvent& event)
{
    EditLabel(event);
}

void CToolPieceLabel::OnRButtonDown(wxMouseEvent& event)
{
    DeleteLabelOnRightButton(event);
}

void CToolPieceLabel::OnMouseMove(wxMouseEvent& event)
{
    PreviewLabel(event, AngleTextAt::Pointer);
}

void CToolPieceLabel::OnKeyDown(wxKeyEvent& event)
{
    ResetOnEscape(*this, event);
}

void CToolPieceLabel::OnUpdateUI(wxUpdateUIEvent& event)
{
    CheckLabelGroupButton(*this, event);
}

void CToolPieceLabel::Reset()
{
    ResetLabelTool();
}
