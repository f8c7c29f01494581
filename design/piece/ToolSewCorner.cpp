/*
 * Implements the seam corner tool on the sew pick base. Releases toggle entries of m_corners, each
 * a frame edge id with one of its ends. The right button opens the corner dialog, seeded from the
 * first entry. On OK one payload lists the type, the length and every entry, and step 19 is
 * recorded. The busy flag follows the list: it is set while an entry is held and cleared when the
 * last is dropped or on Reset.
 */
#include "design/piece/ToolSewCorner.h"

#include <wx/intl.h>
#include <wx/textctrl.h>

#include "design/canvas/DesignWnd.h"
#include "design/piece/EdgeCornerDlg.h"
#include "design/tools/StepPayload.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/Unit.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolSewCorner, CToolSewPickBase);

void CToolSewCorner::Toggle(int id, bool nearStart)
{
    // A listed corner matches only on both the id and the end; the same edge with its other end is
    // a separate entry.
    for (unsigned i = 0; i < m_corners.GetCount(); ++i)
        if (m_corners.Item(i).id == id && m_corners.Item(i).nearStart == nearStart)
        {
            // Toggle only ever unhighlights; the caller highlights whatever remains after all
            // toggles.
            if (CDataObj* object = Data()->GetObject(id))
                object->Select(false, false);
            m_corners.RemoveAt(i);
            if (m_corners.GetCount() == 0)
                m_busy = false;
            return;
        }
    stSELOBJINFO entry;
    entry.id = id;
    entry.nearStart = nearStart;
    m_corners.Add(entry);
}

void CToolSewCorner::OnLButtonUp(wxMouseEvent& event)
{
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!ReleaseInModel(event, x1, y1, x2, y2))
        return;
    CDataManage* data = Data();
    if (IsBoxPick(m_pressX, m_pressY, event.GetX(), event.GetY()))
    {
        unsigned touched = 0;
        // touched tells whether the band met any frame edge at all; with none, the release ends
        // after a plain redraw.
        const CSelObjInfoArray edges = FrameEdgesTouched(x1, y1, x2, y2, &touched);
        for (unsigned i = 0; i < edges.GetCount(); ++i)
            Toggle(edges.Item(i).id, edges.Item(i).nearStart);
        if (touched == 0)
        {
            Redraw(false);
            return;
        }
    }
    else
    {
        CDataObj* object = HitAt(x2, y2);
        // A click counts only on an object that is a frame edge of a piece.
        if (!FramePiece(data, object))
        {
            Redraw(false);
            return;
        }
        Toggle(object->GetID(), PickedNearStart(object, x2, y2));
    }
    // An edge whose other end is still listed stays marked.
    for (unsigned i = 0; i < m_corners.GetCount(); ++i)
        if (CDataObj* object = data->GetObject(m_corners.Item(i).id))
            object->Select(true, false);
    if (m_corners.GetCount() > 0)
        m_busy = true;
    Redraw(true);
}

void CToolSewCorner::OnRButtonDown(wxMouseEvent& /*event*/)
{
    CDataManage* data = Data();
    if (!data || m_corners.GetCount() == 0)
    {
        Reset();
        return;
    }
    CDesignWnd* canvas = m_canvas;
    CEdgeCornerDlg dialog(canvas, 10196, _("Edge corner setup"), wxDefaultPosition, wxSize(400, 300),
                          wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    const stSELOBJINFO first = m_corners.Item(0);
    CDataObj* object = data->GetObject(first.id);
    CPiece* piece = nullptr;
    if (object && data->IsPieceObj(object, &piece) && piece && object->NumPoints() > 0)
    {
        const bool lineLike = object->IsLine() || object->IsSpline();
        // The corner point is the last point for a line or curve listed with its far end,
        // otherwise the first point. For example, a 5-point curve listed with its far end gives
        // point 4.
        const int at = lineLike && !first.nearStart ? object->NumPoints() - 1 : 0;
        unsigned long type = 1;
        int owner = -1;
        float value = 1;
        // The seam keeps a record {NoAngle, no edge, 0} at every seamed
        // corner nobody has treated yet; it shows as a corner without one.
        if (!piece->GetCornerData(object->Point(at), type, owner, value) || owner < 0)
        {
            type = CEdgeCornerDlg::NoAngle;
            value = 1;
        }
        dialog.SetCornerType(type);
        // The length is shown with two decimals, so a value of 1 reads 1.00.
        dialog.m_sewLength->SetValue(wxString::Format(wxS("%.2f"), value));
    }
    if (dialog.ShowModal() != wxID_OK)
    {
        Reset();
        return;
    }
    CStepPayload payload;
    payload.Int(int32_t(dialog.GetCornerType()));
    payload.Float(CUnit::StringToFloat(dialog.m_sewLength->GetValue()));
    // Then the count, followed by each corner's id and end in pick order.
    payload.Int(int32_t(m_corners.GetCount()));
    for (unsigned i = 0; i < m_corners.GetCount(); ++i)
        payload.Int(m_corners.Item(i).id).Bool(m_corners.Item(i).nearStart);
    // Reset comes before Record; the payload already holds every corner.
    Reset();
    payload.Record(canvas, CornerStep);
    canvas->Render(true);
}

void CToolSewCorner::OnKeyDown(wxKeyEvent& event)
{
    ResetOnEscape(*this, event);
}

void CToolSewCorner::Reset()
{
    const bool changed = Deselect(m_corners);
    m_corners.Clear();
    m_busy = false;
    Redraw(changed);
}

void CToolSewCorner::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    SetupSewTool(id, canvas, optionBar, wxS("Corner.cur"), wxTRANSLATE("Corner tool tip"));
}
