/*
 * Builds the length tool's list of picked object ids and sign markers from clicks, boxes and the
 * +/- keys, selecting each picked object with the current sign, and hands the list to the length
 * dialog on a right press. Reset deselects every listed object that still exists and returns the
 * tool to adding.
 */
#include "design/tools/ToolMeasureLength.h"

#include "design/canvas/DesignWnd.h"
#include "design/tools/MeasureLengthDlg.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolMeasureLength, CToolMeasureBase);

namespace {
const wxString AddCursor = wxS("MeasureAdd.cur");
const wxString SubtractCursor = wxS("MeasureSub.cur");
} // namespace

void CToolMeasureLength::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    SetupTool(id, canvas, optionBar, AddCursor, wxTRANSLATE("Measure length tool tip"));
    // A new set-up starts adding, to match the add cursor just set.
    m_add = true;
}

void CToolMeasureLength::OnLButtonDown(wxMouseEvent& event)
{
    RememberPressPoint(event);
}

void CToolMeasureLength::OnLButtonUp(wxMouseEvent& event)
{
    if (!m_canvas)
        return;
    // A negative id means nothing was picked.
    const int id = PickObject(m_canvas, m_pressX, m_pressY, event.GetX(), event.GetY());
    CDataObj* object = id >= 0 ? m_canvas->GetDM()->GetObject(id) : nullptr;
    // An object already selected is not listed twice; the canvas is only redrawn, with no
    // selection change.
    if (!object || object->IsSelected())
    {
        m_canvas->Render(false);
        return;
    }
    // The second selection flag carries the current sign, so subtracted objects show with it off.
    object->Select(true, m_add);
    m_list.Add(id);
    m_busy = true;
    m_canvas->Render(true);
}

void CToolMeasureLength::OnRButtonDown(wxMouseEvent&)
{
    bool names = false;
    // Markers are negative, so the dialog opens only when at least one entry is an object id; a
    // list holding only markers is dropped by Reset.
    for (int entry : m_list)
        names = names || entry >= 0;
    if (m_canvas && names)
        ShowDialog<CMeasureLengthDlg>(_("Measure length"), &m_list);
    Reset();
}

void CToolMeasureLength::OnMouseMove(wxMouseEvent& event)
{
    if (m_canvas)
        DrawRubberBand(event);
}

void CToolMeasureLength::OnKeyDown(wxKeyEvent& event)
{
    switch (event.GetKeyCode())
    {
    case '+':
    case '=': // the key that carries '+', as the key-down event names it
    case WXK_NUMPAD_ADD:
        SetSign(true);
        break;
    case '-':
    case WXK_NUMPAD_SUBTRACT:
        SetSign(false);
        break;
    default:
        CToolMeasureBase::OnKeyDown(event);
        break;
    }
}

void CToolMeasureLength::SetSign(bool add)
{
    const int marker = add ? Plus : Minus;
    // Typing + and then - leaves one marker: [5, -10] becomes [5, -20], while [5] becomes [5,
    // -10].
    if (!m_list.IsEmpty() && m_list.Last() < 0)
        m_list.Last() = marker;
    else
        m_list.Add(marker);
    m_busy = true;
    m_add = add;
    SetToolCursor(add ? AddCursor : SubtractCursor);
}

void CToolMeasureLength::Reset()
{
    CToolMeasureBase::Reset();
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    bool deselected = false;
    // Markers are skipped, and an id whose object was removed meanwhile yields no object.
    for (int entry : m_list)
        if (CDataObj* object = data && entry >= 0 ? data->GetObject(entry) : nullptr)
        {
            object->Select(false, false);
            deselected = true;
        }
    m_list.Clear();
    m_add = true;
    m_busy = false;
    // The list is cleared in any case; cursor and redraw need a canvas that is still alive.
    if (!HasLiveCanvas(*this))
        return;
    SetToolCursor(AddCursor);
    m_canvas->Render(deselected);
}
