/*
 * Runs the stretch gesture. Each box release goes through SelectByBox and then rebuilds the
 * stretch points as the selected objects' points lying inside that box. A right click passes the
 * selection and those point ids to the stretch dialog. It records a stretch step when the returned
 * offset is not zero, and always ends in Reset.
 */
#include "design/tools/ToolStretchObject.h"

#include <algorithm>
#include <cmath>

#include <wx/intl.h>

#include "design/canvas/DesignWnd.h"
#include "design/tools/StepPayload.h"
#include "design/tools/StretchObjDlg.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/piece/PointF.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolStretchObject, CToolSelectBase);

void CToolStretchObject::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    SetupTool(id, canvas, optionBar, wxS("Select.cur"), wxTRANSLATE("Stretch object tool tip"));
}

void CToolStretchObject::ShowOptionBar()
{
    ShowSelectBar();
}

void CToolStretchObject::OnLButtonDown(wxMouseEvent& event)
{
    RememberPressPoint(event);
}

void CToolStretchObject::OnLButtonUp(wxMouseEvent& event)
{
    float box[4] = {0, 0, 0, 0};
    // Clicks and empty boxes keep the stretch points of the previous box.
    if (!m_canvas || !SelectByBox(event, box))
        return;
    // Only the latest box counts: points marked by earlier boxes are dropped, even for objects
    // still selected.
    m_stretchPoints.Clear();
    CDataManage* data = m_canvas->GetDM();
    if (m_selection.IsEmpty() || !data)
        return;
    // The corners come unsorted. Example: a drag from (8, 2) to (3, 6) gives x from 3 to 8 and y
    // from 2 to 6, with the edges inclusive.
    const float x1 = std::min(box[0], box[2]), x2 = std::max(box[0], box[2]);
    const float y1 = std::min(box[1], box[3]), y2 = std::max(box[1], box[3]);
    wxArrayInt points;
    data->GetObjsPts(m_selection, &points);
    for (int id : points)
    {
        const CPointF* point = data->GetPoint(id);
        if (point && point->x() >= x1 && point->x() <= x2 && point->y() >= y1 && point->y() <= y2)
        {
            stSELOBJINFO info;
            info.nearStart = true;
            info.id = id;
            m_stretchPoints.Add(info);
        }
    }
}

void CToolStretchObject::OnRButtonDown(wxMouseEvent&)
{
    if (m_canvas && !m_selection.IsEmpty())
    {
        wxArrayInt points;
        for (unsigned i = 0; i < m_stretchPoints.GetCount(); ++i)
            points.Add(m_stretchPoints.Item(i).id);
        float dx = 0, dy = 0;
        {
            CStretchObjDlg dialog(m_canvas, DialogId, _("Stretch objects"), wxDefaultPosition, wxSize(400, 300),
                                  wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
            dialog.Init(m_canvas, &m_selection, &points);
            if (dialog.ShowModal() == wxID_OK)
            {
                dx = dialog.GetDX();
                dy = dialog.GetDY();
            }
            // The dialog puts the size back as it goes, before any step.
        }
        // An offset under 0.00001 in both axes, which includes a cancelled dialog, records
        // nothing.
        if (std::fabs(dx) >= 0.00001f || std::fabs(dy) >= 0.00001f)
        {
            CStepPayload payload;
            WriteStretch(payload, dx, dy, m_selection, points);
            payload.Record(m_canvas, StepStretch);
        }
        m_canvas->DeleteOverlayList();
    }
    // Reset runs even without a canvas or a selection, so a right click always ends the gesture.
    Reset();
}

void CToolStretchObject::OnMouseMove(wxMouseEvent& event)
{
    DrawRubberBand(event);
}

void CToolStretchObject::OnKeyDown(wxKeyEvent& event)
{
    ResetOnEscape(*this, event);
}

void CToolStretchObject::Reset()
{
    // Redraws with the flag saying whether anything was deselected.
    const bool deselected = DropSelection();
    m_stretchPoints.Clear();
    if (m_canvas)
        m_canvas->Render(deselected);
}
