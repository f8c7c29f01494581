/*
 * Implements what the select-group tools share: a box release toggles objects in m_selection, and
 * any object that belongs to a piece is first widened to every frame, hole and inner object of
 * that piece. Each object's select flags are set as it joins or leaves the selection.
 * DropSelection clears the ids, the sampled outlines and the busy flag together. Step payloads
 * take the selection either as plain ids or as free ids plus piece names. The catch helpers turn
 * window positions into CPtGenMethod points, then evaluate or mark them.
 */
#include "design/tools/ToolSelectBase.h"

#include <algorithm>

#include <GL/gl.h>
#include <wx/utils.h>

#include "design/app/DesignApp.h"
#include "design/canvas/CatchPoint.h"
#include "design/canvas/DesignPanel.h"
#include "design/canvas/DesignWnd.h"
#include "design/tools/StepPayload.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PtGenMethod.h"

wxIMPLEMENT_ABSTRACT_CLASS(CToolSelectBase, CToolPressBase);

// Reads the live keyboard state, not an event's modifiers, so the answer is for the moment of the
// call.
bool IsShiftHeld()
{
    return wxGetKeyState(WXK_SHIFT);
}

bool IsCtrlHeld()
{
    return wxGetKeyState(WXK_CONTROL);
}

void CToolSelectBase::SetupTool(int id, CDesignWnd* canvas, wxToolBar* optionBar, const wxString& cursor,
                                const wxString& tip)
{
    CToolBase::Setup(id, canvas, optionBar);
    // The canvas may be null; the base set-up runs anyway, and cursor and help text are set only
    // with a canvas.
    if (canvas)
    {
        SetToolCursor(cursor);
        SetHelpText(tip);
    }
}

void CToolSelectBase::ShowMoveBar()
{
    // The panel is found from the option bar; with none, nothing is shown.
    if (CDesignPanel* panel = CDesignPanel::Of(GetOptionBar()))
        panel->ShowMoveBar();
}

void CToolSelectBase::ShowSelectBar()
{
    if (CDesignPanel* panel = CDesignPanel::Of(GetOptionBar()))
        panel->ShowSelectBar();
}

void CToolSelectBase::OnUpdateUI(wxUpdateUIEvent& event)
{
    // Every select-group tool keeps the group's button checked; any other id goes to CToolBase.
    if (event.GetId() == GroupId)
        event.Check(true);
    else
        CToolBase::OnUpdateUI(event);
}

void CToolSelectBase::TakeWholePieces(CDataManage* data, wxArrayInt& found)
{
    std::vector<CPiece*> pieces;
    wxArrayInt loose;
    // Ids outside pieces keep their found order; a piece is remembered once however many of its
    // objects the box found.
    for (int id : found)
    {
        CPiece* piece = nullptr;
        if (!data->IsPieceObj(id, &piece) || !piece)
        {
            loose.Add(id);
            continue;
        }
        if (std::find(pieces.begin(), pieces.end(), piece) == pieces.end())
            pieces.push_back(piece);
    }
    for (const CPiece* piece : pieces)
    {
        // Piece objects are appended after the free ones, piece by piece in first-found order:
        // frame, then hole, then inner. Example: found {5, 12} with 12 in a piece of frame {12,
        // 13} and hole {20} becomes {5, 12, 13, 20}.
        for (int id : piece->GetFrame())
            loose.Add(id);
        for (int id : piece->GetHole())
            loose.Add(id);
        for (int id : piece->GetInner())
            loose.Add(id);
    }
    found = loose;
}

void CToolSelectBase::Split(CDataManage* data, const wxArrayInt& selection, wxArrayInt& freeIds,
                            wxArrayString& pieces)
{
    freeIds.Clear();
    pieces.Clear();
    // A piece name is added only the first time one of its objects appears, so names follow the
    // order of each piece's first selected object.
    for (int id : selection)
    {
        CPiece* piece = nullptr;
        if (!data->IsPieceObj(id, &piece) || !piece)
            freeIds.Add(id);
        else if (pieces.Index(piece->GetName()) == wxNOT_FOUND)
            pieces.Add(piece->GetName());
    }
}

bool CToolSelectBase::SelectByBox(const wxMouseEvent& event, float* corners)
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    // A release within the box threshold counts as a click and leaves the selection and the view
    // untouched.
    if (!data || !IsBoxPick(m_pressX, m_pressY, event.GetX(), event.GetY()))
        return false;
    float x1 = float(m_pressX), y1 = float(m_pressY);
    float x2 = float(event.GetX()), y2 = float(event.GetY());
    if (!m_canvas->ScreenToModel(x1, y1) || !m_canvas->ScreenToModel(x2, y2))
        return false;
    wxArrayInt found;
    // An empty box only redraws to wipe the rubber band; the selection is kept.
    if (data->Select(m_canvas->IsShowBase(), x1, y1, x2, y2, found) <= 0 || found.IsEmpty())
    {
        m_canvas->Render(false);
        return false;
    }
    TakeWholePieces(data, found);
    // Each found id toggles, so a second box over the same piece drops it. Ids already selected
    // are deselected and removed, and the rest are selected and appended. An id whose object is
    // gone can still be removed but is never added.
    for (int id : found)
    {
        CDataObj* object = data->GetObject(id);
        const int at = m_selection.Index(id);
        if (at != wxNOT_FOUND)
        {
            if (object)
                object->Select(false, false);
            m_selection.RemoveAt(size_t(at));
        }
        else if (object)
        {
            object->Select(true, true);
            m_selection.Add(id);
        }
    }
    // The corners are model coordinates in press-then-release order, not sorted.
    if (corners)
    {
        corners[0] = x1;
        corners[1] = y1;
        corners[2] = x2;
        corners[3] = y2;
    }
    m_busy = !m_selection.IsEmpty();
    m_canvas->Render(true);
    return true;
}

bool CToolSelectBase::DropSelection()
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    bool deselected = false;
    // Ids whose objects no longer exist are skipped here but still cleared below.
    for (int id : m_selection)
        if (CDataObj* object = data ? data->GetObject(id) : nullptr)
        {
            object->Select(false, false);
            deselected = true;
        }
    m_selection.Clear();
    m_outlines.clear();
    m_busy = false;
    return deselected;
}

int CToolSelectBase::WriteSplit(CStepPayload& payload, int* pieceCount) const
{
    wxArrayInt freeIds;
    wxArrayString pieces;
    if (CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr)
        Split(data, m_selection, freeIds, pieces);
    // Layout: count of free ids, the ids, count of piece names, the names; without a data manager
    // both counts are 0. Example: selection {5, 12, 13} with 12 and 13 in piece Back writes 1, 5,
    // 1, Back and returns 2.
    payload.Int(int32_t(freeIds.GetCount()));
    for (int id : freeIds)
        payload.Int(id);
    payload.Int(int32_t(pieces.GetCount()));
    for (const wxString& name : pieces)
        payload.Text(name);
    if (pieceCount)
        *pieceCount = int(pieces.GetCount());
    return int(freeIds.GetCount() + pieces.GetCount());
}

void CToolSelectBase::WriteIds(CStepPayload& payload) const
{
    // Unlike WriteSplit, objects of pieces are written one by one as ids.
    payload.Int(int32_t(m_selection.GetCount()));
    for (int id : m_selection)
        payload.Int(id);
}

void CToolSelectBase::UpdatePieceList(int pieceCount) const
{
    if (pieceCount > 0 && m_canvas)
        m_canvas->UpdatePieceList();
}

CDataObj* CToolSelectBase::ObjectAt(int px, int py) const
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    float x = float(px), y = float(py);
    if (!data || !m_canvas->ScreenToModel(x, y))
        return nullptr;
    // The hit test runs in model units at the catch distance, passing the canvas's show-base flag.
    return data->HitTest(m_canvas->IsShowBase(), x, y, CCatchPoint::GetCatchDist(m_canvas));
}

void CToolSelectBase::DrawHover(const wxMouseEvent& event) const
{
    CDataObj* object = ObjectAt(event.GetX(), event.GetY());
    m_canvas->BeginTempDraw();
    if (object && m_canvas->HasContext())
    {
        const bool selected = object->IsSelected(), alternate = object->IsAlternate();
        // Both look flags are flipped for this one draw and then restored, so the object's state
        // is unchanged afterwards.
        object->Select(!selected, !alternate);
        CDesignApp* app = CDesignApp::Running();
        // Without a running application, lengths are off and the colour is 0.
        object->Draw(app && app->ShowLength, uint32_t(app ? app->ZidSlotColor : 0));
        object->Select(selected, alternate);
    }
    m_canvas->EndTempDraw();
}

bool CToolSelectBase::CatchAt(int px, int py, CPtGenMethod& method, const wxString& cursor) const
{
    CCatchPoint::CatchAtPixel(px, py, &method, m_canvas, nullptr, nullptr, nullptr, -1, -1, cursor);
    // A method kind of 0 after the catch means nothing was caught.
    return method.GetKind() != 0;
}

bool CToolSelectBase::CatchMarker(const wxMouseEvent& event, CPtGenMethod& method, const wxString& cursor) const
{
    if (!CatchAt(event.GetX(), event.GetY(), method, cursor))
        return false;
    CCatchPoint::DrawCatchMarker(&method, false, m_canvas);
    return true;
}

bool CToolSelectBase::Evaluate(const CPtGenMethod& method, float& x, float& y) const
{
    // Kind 0 is rejected before CalcPoint is asked.
    return method.GetKind() != 0 && CCatchPoint::CalcPoint(&method, &x, &y, m_canvas);
}

void CToolSelectBase::DrawPointMark(const CPtGenMethod& method) const
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    float x = 0, y = 0;
    if (!data || !Evaluate(method, x, y))
        return;
    SetGlColour(data->GetColor());
    glBegin(GL_POINTS);
    // Model coordinates are scaled by 10 for GL, the same factor the welt preview and the zoom pan
    // formulas use.
    glVertex2f(x * 10, y * 10);
    glEnd();
}

void CToolSelectBase::SampleOutlines()
{
    // Outlines are rebuilt from scratch; ids whose polyline yields no points are skipped, so
    // m_outlines can be shorter than m_selection and its indexes need not match.
    m_outlines.clear();
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    if (!data)
        return;
    m_outlines.reserve(m_selection.GetCount());
    for (int id : m_selection)
    {
        CPolylineF outline;
        if (outline.FromVector(data, id) > 0)
            m_outlines.push_back(outline);
    }
}
