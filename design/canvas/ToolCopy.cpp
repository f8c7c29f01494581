/*
 * Builds a selection of drawing objects and copies it to the clipboard. A left press stores the
 * window point, and the release passes both points to Picked, which either boxes or hit-tests.
 * Each picked id is toggled in m_selection, and the object's own selected flag follows it. A right
 * press writes the selection as a block through ToolClipboard, then Reset deselects everything;
 * the tool is busy only while the selection is not empty.
 */
#include "design/canvas/ToolCopy.h"

#include <cmath>
#include <vector>

#include <wx/app.h>

#include "design/app/DesignApp.h"
#include "design/canvas/CatchPoint.h"
#include "design/canvas/DesignWnd.h"
#include "design/canvas/ToolClipboard.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/piece/Piece.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolCopy, CToolBase);

namespace {
// Adds the ids of the piece's frame, holes and inner lines, in that order, so a piece always comes
// whole.
void AppendPiece(const CPiece* piece, wxArrayInt& ids)
{
    for (const wxArrayInt* list : {&piece->GetFrame(), &piece->GetHole(), &piece->GetInner()})
        for (int id : *list)
            ids.Add(id);
}
} // namespace

void CToolCopy::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    CToolBase::Setup(id, canvas, optionBar);
    if (!canvas)
        return;
    SetToolCursor(wxS("Select.cur"));
    SetHelpText(wxTRANSLATE("Copy tool tip"));
}

void CToolCopy::OnLButtonDown(wxMouseEvent& event)
{
    m_pressX = event.GetX();
    m_pressY = event.GetY();
}

void CToolCopy::OnMouseMove(wxMouseEvent& event)
{
    if (m_canvas && event.LeftIsDown())
        CCatchPoint::DrawSelectRect(m_pressX, m_pressY, event.GetX(), event.GetY(), m_canvas);
}

wxArrayInt CToolCopy::Picked(CDataManage* data, int x, int y)
{
    wxArrayInt ids;
    const bool all = m_canvas->IsShowBase();
    const double dx = x - m_pressX, dy = y - m_pressY;
    // A release more than 3 pixels from the press is a box: press (10,10) and release (13,12)
    // gives 3.6 and boxes, while release (12,12) gives 2.8 and counts as a click.
    if (std::sqrt(dx * dx + dy * dy) > 3)
    {
        float x1 = float(m_pressX), y1 = float(m_pressY), x2 = float(x), y2 = float(y);
        if (!m_canvas->ScreenToModel(x1, y1) || !m_canvas->ScreenToModel(x2, y2))
            return ids;
        wxArrayInt boxed;
        data->Select(all, x1, y1, x2, y2, boxed);
        std::vector<CPiece*> pieces;
        // Free objects go in as they are met. An object of a piece only notes its piece, once, so
        // a box over many segments of one outline adds that piece a single time, after the free
        // objects.
        for (int id : boxed)
        {
            CPiece* piece = nullptr;
            if (data->IsPieceObj(id, &piece) && piece)
            {
                bool known = false;
                for (CPiece* p : pieces)
                    known = known || p == piece;
                if (!known)
                    pieces.push_back(piece);
            }
            else
                ids.Add(id);
        }
        for (const CPiece* piece : pieces)
            AppendPiece(piece, ids);
        return ids;
    }
    float mx = float(x), my = float(y);
    if (!m_canvas->ScreenToModel(mx, my))
        return ids;
    CDataObj* obj = data->HitTest(all, mx, my, CCatchPoint::GetCatchDist(m_canvas));
    if (!obj)
        return ids;
    CPiece* piece = nullptr;
    if (data->IsPieceObj(obj, &piece) && piece)
        AppendPiece(piece, ids);
    else
        ids.Add(obj->GetID());
    return ids;
}

void CToolCopy::OnLButtonUp(wxMouseEvent& event)
{
    if (!m_canvas)
        return;
    CDataManage* data = m_canvas->GetDM();
    const wxArrayInt ids = data ? Picked(data, event.GetX(), event.GetY()) : wxArrayInt();
    if (ids.empty())
    {
        // Nothing picked: the redraw removes the rubber band that OnMouseMove left.
        m_canvas->Render(false);
        return;
    }
    // Each id flips: if it is already selected it is deselected and removed, otherwise it is
    // selected and appended, so clicking a selected object again drops it. Ids the store no longer
    // holds are skipped.
    for (int id : ids)
    {
        CDataObj* obj = data->GetObject(id);
        if (!obj)
            continue;
        const int at = m_selection.Index(id);
        if (at != wxNOT_FOUND)
        {
            obj->Select(false, false);
            m_selection.RemoveAt(size_t(at));
        }
        else
        {
            obj->Select(true, true);
            m_selection.Add(id);
        }
    }
    m_busy = !m_selection.empty();
    m_canvas->Render(true);
}

void CToolCopy::OnRButtonDown(wxMouseEvent&)
{
    if (m_selection.empty() || !m_canvas)
        return;
    CDesignApp* app = CDesignApp::Running();
    CMemFile block;
    // With no running app the garment passed to WriteBlock is null. Put's result is ignored and
    // Reset runs in any case, so the selection is cleared even when nothing reached the clipboard.
    if (ToolClipboard::WriteBlock(m_canvas->GetDM(), app ? &app->GetGarment() : nullptr, m_selection, block))
        ToolClipboard::Put(block);
    Reset();
}

void CToolCopy::OnKeyDown(wxKeyEvent& event)
{
    EscResets(event);
}

void CToolCopy::Reset()
{
    CToolBase::Reset();
    // Counts only the objects actually deselected, so Render gets true only when some highlight
    // was removed.
    int deselected = 0;
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    for (int id : m_selection)
        if (CDataObj* obj = data ? data->GetObject(id) : nullptr)
        {
            obj->Select(false, false);
            ++deselected;
        }
    m_selection.clear();
    // Not while the canvas is letting go of its tools.
    if (!m_canvas || !m_canvas->GetToolManage())
        return;
    m_canvas->Render(deselected > 0);
}
