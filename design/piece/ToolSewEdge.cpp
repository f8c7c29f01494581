/*
 * Implements the seam edge tool with two lists. m_whole holds frame edges taken whole, with one
 * width. m_directed holds edges with the end picked nearer, with a width at each end. Once a list
 * has entries, later picks only toggle within that list. The right button seeds the width dialog
 * from the first listed edge. On OK it records the whole-edge or directed-edge step with the
 * widths and ids, resetting first.
 */
#include "design/piece/ToolSewEdge.h"

#include <wx/intl.h>
#include <wx/textctrl.h>

#include "design/app/DesignApp.h"
#include "design/canvas/DesignWnd.h"
#include "design/piece/InputEdgeDlg.h"
#include "design/tools/StepPayload.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/Unit.h"
#include "garvel/piece/Piece.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolSewEdge, CToolSewPickBase);

namespace {
// Widths are shown in the dialog with two decimals.
wxString Width(float value)
{
    return wxString::Format(wxS("%.2f"), value);
}
} // namespace

bool CToolSewEdge::ToggleWhole(int id)
{
    CDataObj* object = Data()->GetObject(id);
    // Toggling a listed id removes it and returns false; the busy flag clears with the last entry.
    const int at = m_whole.Index(id);
    if (at != wxNOT_FOUND)
    {
        object->Select(false, false);
        m_whole.RemoveAt(size_t(at));
        if (m_whole.IsEmpty())
            m_busy = false;
        return false;
    }
    object->Select(true, true);
    m_whole.Add(id);
    return true;
}

bool CToolSewEdge::ToggleDirected(int id, bool nearStart)
{
    CDataObj* object = Data()->GetObject(id);
    const int at = m_directed.Find(id);
    if (at >= 0)
    {
        object->Select(false, false);
        m_directed.RemoveAt(unsigned(at));
        if (m_directed.GetCount() == 0)
            m_busy = false;
        return false;
    }
    object->Select(true, false);
    stSELOBJINFO entry;
    entry.id = id;
    entry.nearStart = nearStart;
    m_directed.Add(entry);
    return true;
}

void CToolSewEdge::PickByBox(float x1, float y1, float x2, float y2)
{
    CDataManage* data = Data();
    const CSelObjInfoArray touched = FrameEdgesTouched(x1, y1, x2, y2);
    auto toggleTouched = [&](bool whole) {
        for (unsigned i = 0; i < touched.GetCount(); ++i)
            if (whole)
                ToggleWhole(touched.Item(i).id);
            else
                ToggleDirected(touched.Item(i).id, touched.Item(i).nearStart);
    };
    // A list that already has entries fixes the mode. Directed mode takes the edges the band
    // crosses, with their ends; whole mode takes the same edges' ids.
    if (m_directed.GetCount() > 0)
        toggleTouched(false);
    else if (!m_whole.IsEmpty())
        toggleTouched(true);
    else
    {
        // Whole edges first; only a rectangle that holds no object at all
        // takes the edges it crosses.
        wxArrayInt inside;
        // Objects inside the band that are not frame edges are skipped, yet they still keep the
        // band from taking the crossed edges.
        if (data->Select2(m_canvas->IsShowBase(), x1, y1, x2, y2, inside) > 0)
        {
            for (int id : inside)
                if (FramePiece(data, data->GetObject(id)))
                    ToggleWhole(id);
        }
        else
            toggleTouched(false);
        // The mode is only now being chosen, so busy is set from whether either list gained an
        // entry.
        m_busy = !m_whole.IsEmpty() || m_directed.GetCount() > 0;
    }
    Redraw(true);
}

void CToolSewEdge::PickByClick(float x, float y)
{
    CDataObj* object = HitAt(x, y);
    if (!FramePiece(Data(), object))
    {
        Redraw(false);
        return;
    }
    if (!m_whole.IsEmpty())
        ToggleWhole(object->GetID());
    else
        ToggleDirected(object->GetID(), m_directed.Find(object->GetID()) < 0 && PickedNearStart(object, x, y));
    Redraw(true);
}

void CToolSewEdge::OnLButtonUp(wxMouseEvent& event)
{
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!ReleaseInModel(event, x1, y1, x2, y2))
        return;
    if (IsBoxPick(m_pressX, m_pressY, event.GetX(), event.GetY()))
        PickByBox(x1, y1, x2, y2);
    else
        PickByClick(x2, y2);
}

void CToolSewEdge::OnRButtonDown(wxMouseEvent& /*event*/)
{
    CDataManage* data = Data();
    // Whole mode wins whenever its list has entries.
    const bool whole = !m_whole.IsEmpty();
    if (!data || (!whole && m_directed.GetCount() == 0))
    {
        Reset();
        return;
    }
    CDataObj* first = data->GetObject(whole ? m_whole[0] : m_directed.Item(0).id);
    CPiece* piece = FramePiece(data, first);
    if (!piece)
    {
        Reset();
        return;
    }
    CDesignWnd* canvas = m_canvas;
    CInputEdgeDlg dialog(canvas, 10160, _("Edge width"), wxDefaultPosition, wxSize(399, 299),
                         wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    float start = 0, end = 0;
    // The first edge's current widths at its start and end seed both boxes.
    piece->GetSewEdge(first, start, end);
    dialog.m_edgeA->SetValue(Width(start));
    dialog.m_edgeB->SetValue(Width(end));
    if (whole)
        dialog.m_edgeB->Disable();
    if (dialog.ShowModal() != wxID_OK)
    {
        Reset();
        return;
    }
    CDesignApp* app = CDesignApp::Running();
    CStepPayload payload;
    // The payload starts with the application's mirror-corner setting, which is false when no
    // application is running.
    payload.Bool(app && app->MirrorCorner);
    payload.Float(CUnit::StringToFloat(dialog.m_edgeA->GetValue()));
    // Whole payload: mirror, width, count, ids. Directed payload: mirror, start width, end width,
    // count, then an id and an end for each edge.
    if (whole)
    {
        payload.Int(int32_t(m_whole.GetCount()));
        for (int id : m_whole)
            payload.Int(id);
    }
    else
    {
        payload.Float(CUnit::StringToFloat(dialog.m_edgeB->GetValue()));
        payload.Int(int32_t(m_directed.GetCount()));
        for (unsigned i = 0; i < m_directed.GetCount(); ++i)
            payload.Int(m_directed.Item(i).id).Bool(m_directed.Item(i).nearStart);
    }
    // Reset comes before Record; the local canvas serves the calls after it.
    Reset();
    payload.Record(canvas, whole ? WholeEdgeStep : DirectedEdgeStep);
    canvas->Render(true);
}

void CToolSewEdge::OnKeyDown(wxKeyEvent& event)
{
    ResetOnEscape(*this, event);
}

void CToolSewEdge::Reset()
{
    const bool wholeDropped = Deselect(m_whole);
    // The whole list's result is taken first, so the OR's short-circuit cannot skip either
    // Deselect.
    const bool changed = Deselect(m_directed) || wholeDropped;
    m_whole.Clear();
    m_directed.Clear();
    m_busy = false;
    Redraw(changed);
}

void CToolSewEdge::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    SetupSewTool(id, canvas, optionBar, wxS("Edge.cur"), wxTRANSLATE("Edge tool tip"));
}
