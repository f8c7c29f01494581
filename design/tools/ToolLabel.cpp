/*
 * Runs the free text label tool. The first press anchors the label and may catch an existing label
 * to drag. The second press turns the anchor and the pointer's direction into a new label and
 * opens the dialog. Release, double-click, right press and hover go to the shared label helpers.
 */
#include "design/tools/ToolLabel.h"

#include "design/canvas/DesignWnd.h"
#include "design/tools/AngleSnap.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/piece/LabelFlag.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolLabel, CToolLabelBase);

void CToolLabel::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    CToolBase::Setup(id, canvas, optionBar);
    if (canvas)
    {
        SetToolCursor(wxS("LabelFlag.cur"));
        SetHelpText(wxTRANSLATE("Draw text tool tip"));
    }
    m_label = nullptr;
}

float CToolLabel::DrawAnglePreview(wxPoint start, wxPoint pointer)
{
    return TrackSnappedAngle(*this, start.x, start.y, pointer.x, pointer.y, AngleTextAt::LineEnd);
}

void CToolLabel::OnLButtonDown(wxMouseEvent& event)
{
    // Any label caught earlier is forgotten. On a first press, AnchorPress catches the label under
    // the pointer again for a possible drag.
    m_label = nullptr;
    if (!m_busy)
    {
        AnchorPress(event);
        return;
    }
    int sx = 0, sy = 0;
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    // The angle is measured in window pixels, from the anchor's pixel to this press, with the same
    // snapping the preview shows.
    if (data && AnchorPixel(sx, sy))
    {
        CLabelFlag* label = new CLabelFlag(data);
        label->SetX(GetAnchorX());
        label->SetY(GetAnchorY());
        label->SetAngle(DrawAnglePreview(wxPoint(sx, sy), event.GetPosition()));
        AddLabel(label);
    }
    // The tool resets after the second press even when no label could be made.
    Reset();
}

void CToolLabel::OnLButtonUp(wxMouseEvent& event)
{
    DropLabel(event);
}

void CToolLabel::OnLButtonDClick(wxMouseEvent& event)
{
    EditLabel(event);
}

void CToolLabel::OnRButtonDown(wxMouseEvent& event)
{
    DeleteLabelOnRightButton(event);
}

void CToolLabel::OnMouseMove(wxMouseEvent& event)
{
    PreviewLabel(event, AngleTextAt::LineEnd);
}

void CToolLabel::OnKeyDown(wxKeyEvent& event)
{
    ResetOnEscape(*this, event);
}

void CToolLabel::Reset()
{
    ResetLabelTool();
}
