/*
 * Measures from a point to an object in two stages. The first left release catches a point at the
 * release pixel into m_point and makes the tool busy. A later release picks a line or spline
 * between the press and release points, selects it, and opens the point-to-object dialog with the
 * point and the object id; the tool then resets. While no point is held, moves draw the catch
 * marker at the pointer; after that they draw a rubber band.
 */
#include "design/tools/ToolMeasureApeak.h"

#include "design/canvas/CatchPoint.h"
#include "design/canvas/DesignWnd.h"
#include "design/tools/MeasureApeakDlg.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolMeasureApeak, CToolMeasureBase);

namespace {
const wxString MeasureCursor = wxS("Measure.cur");
} // namespace

void CToolMeasureApeak::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    SetupTool(id, canvas, optionBar, MeasureCursor, wxTRANSLATE("Measure point to object distance tool tip"));
    m_object = -1;
}

void CToolMeasureApeak::OnLButtonDown(wxMouseEvent& event)
{
    // The press point is stored on every press, but it is used only when picking the object.
    RememberPressPoint(event);
}

void CToolMeasureApeak::OnLButtonUp(wxMouseEvent& event)
{
    if (!m_canvas)
        return;
    if (m_point.GetKind() == 0)
    {
        // The point is caught at the release pixel, not at the press pixel.
        CCatchPoint::CatchAtPixel(event.GetX(), event.GetY(), &m_point, m_canvas, nullptr, nullptr, nullptr, -1, -1,
                                  MeasureCursor);
        if (m_point.GetKind() == 0)
            return;
        m_busy = true;
        m_canvas->Render(false);
        return;
    }
    // Lines and splines only: circles are skipped.
    const int id = PickLineOrSpline(m_canvas, m_pressX, m_pressY, event.GetX(), event.GetY());
    // Any line or spline that is found is accepted, with no check against the held point.
    CDataObj* object = id >= 0 ? m_canvas->GetDM()->GetObject(id) : nullptr;
    if (!object)
    {
        // A miss only repaints, and the held point stays.
        m_canvas->Render(false);
        return;
    }
    // m_object is kept so that Reset can deselect the object afterwards.
    m_object = id;
    object->Select(true, true);
    m_canvas->Render(true);
    ShowDialog<CMeasureApeakDlg>(_("Measure point to object distance"), &m_point, m_object);
    Reset();
}

void CToolMeasureApeak::OnRButtonDown(wxMouseEvent&)
{
    ResetOnRightButton(*this);
}

void CToolMeasureApeak::OnMouseMove(wxMouseEvent& event)
{
    if (!m_canvas)
        return;
    if (m_point.GetKind() != 0)
    {
        DrawRubberBand(event);
        return;
    }
    CPtGenMethod pointer;
    CCatchPoint::CatchAtPixel(event.GetX(), event.GetY(), &pointer, m_canvas, nullptr, nullptr, nullptr, -1, -1,
                              MeasureCursor);
    CCatchPoint::DrawCatchMarker(&pointer, true, m_canvas);
}

void CToolMeasureApeak::DrawOverlay()
{
    float x = 0, y = 0;
    if (!m_canvas || !CCatchPoint::CalcPoint(&m_point, &x, &y, m_canvas))
        return;
    // Draws a dot at the held point while it resolves to a position.
    DrawGlPoint(m_canvas->GetDM()->GetColor(), x, y);
}

void CToolMeasureApeak::Reset()
{
    CToolMeasureBase::Reset();
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    // Looks the object up again by id, so a vanished object is simply not deselected.
    CDataObj* object = data && m_object >= 0 ? data->GetObject(m_object) : nullptr;
    if (object)
        object->Select(false, false);
    m_point.Free();
    m_object = -1;
    m_busy = false;
    // The render passes true only when an object was deselected.
    if (HasLiveCanvas(*this))
        m_canvas->Render(object != nullptr);
}
