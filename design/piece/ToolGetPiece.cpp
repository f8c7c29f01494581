/*
 * Collects drawing objects with rubber bands and turns them into a piece on the right button. Each
 * band toggles, in m_picks, every object it covers, selecting or clearing that object on the
 * canvas, and m_busy stays set while picks remain. The right button hands the picks to CMakePiece,
 * copies its outline and inner lists into a piece and passes the piece to the shared
 * confirm-and-record path. Reset then clears the picks and the selection whatever the outcome.
 */
#include "design/piece/ToolGetPiece.h"

#include <wx/intl.h>

#include "design/app/DesignApp.h"
#include "design/canvas/DesignWnd.h"
#include "design/canvas/MakePiece.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/garment/Garment.h"
#include "garvel/piece/Piece.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolGetPiece, CToolGetPieceBase);

void CToolGetPiece::OnLButtonUp(wxMouseEvent& event)
{
    CDataManage* store = m_canvas ? m_canvas->GetDM() : nullptr;
    // A plain click without a band picks nothing.
    if (!store || !IsBoxPick(m_pressX, m_pressY, event.GetX(), event.GetY()))
        return;
    float x1 = m_pressX, y1 = m_pressY, x2 = event.GetX(), y2 = event.GetY();
    m_canvas->ScreenToModel(x1, y1);
    m_canvas->ScreenToModel(x2, y2);
    wxArrayInt found;
    store->Select(m_canvas->IsShowBase(), x1, y1, x2, y2, found);
    // An id already picked is deselected and removed; a new id is selected with the alternate look
    // and appended. For example, picks {3,7} and a band over {7,9} give {3,9}.
    for (int id : found)
    {
        const int at = m_picks.Index(id);
        if (at != wxNOT_FOUND)
        {
            Pick(id, false, false);
            m_picks.RemoveAt(at);
        }
        else
        {
            Pick(id, true, true);
            m_picks.Add(id);
        }
    }
    if (found.IsEmpty())
    {
        m_canvas->Render(false);
        return;
    }
    m_busy = !m_picks.IsEmpty();
    m_canvas->Render(true);
}

void CToolGetPiece::OnRButtonDown(wxMouseEvent& event)
{
    if (!m_canvas)
        return;
    if (m_picks.IsEmpty())
    {
        EditPieceAt(event);
        return;
    }
    CDesignApp* app = CDesignApp::Running();
    if (!app)
        return;
    CMakePiece maker(&app->GetGarment());
    maker.AddObjects(m_picks);
    // When no outline can be made, the picks are dropped without a message.
    if (!maker.Make(false))
    {
        Reset();
        return;
    }
    CPiece piece(m_canvas->GetDM());
    piece.GetFrame() = *maker.GetOutline();
    piece.GetInner() = *maker.GetInner();
    piece.SaveOldObj(true);
    ConfirmAndRecord(piece);
    Reset();
}

void CToolGetPiece::Reset()
{
    for (int id : m_picks)
        Pick(id, false, false);
    m_picks.Clear();
    if (m_canvas)
        m_canvas->Render(m_busy);
    m_busy = false;
}

void CToolGetPiece::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    CToolBase::Setup(id, canvas, optionBar);
    SetupLook(wxTRANSLATE("Get piece tool tip"));
}
