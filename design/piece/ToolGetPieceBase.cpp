/*
 * Holds what the get-piece tools share: the press point and rubber band, Escape to reset, the
 * piece-group bar and button state, cursor and help text, and selecting objects by id. Subclasses
 * build a CPiece from their picks and call ConfirmAndRecord, which shows the piece information
 * dialog and, on OK, saves the piece into the history as a single step. EditPieceAt serves the
 * right button when nothing is picked.
 */
#include "design/piece/ToolGetPieceBase.h"

#include <wx/intl.h>

#include "design/canvas/DesignWnd.h"
#include "design/piece/PieceInfoDlg.h"
#include "design/tools/ToolBehaviours.h"
#include "design/tools/ToolZoom.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/Piece.h"

wxIMPLEMENT_ABSTRACT_CLASS(CToolGetPieceBase, CToolPressBase);

namespace {
constexpr int GeneratePieceStep = 16;
} // namespace

void CToolGetPieceBase::ShowOptionBar()
{
    ShowPieceGroupBar(*this);
}

void CToolGetPieceBase::OnLButtonDown(wxMouseEvent& event)
{
    RememberPressPoint(event);
}

void CToolGetPieceBase::OnMouseMove(wxMouseEvent& event)
{
    DrawRubberBand(event);
}

void CToolGetPieceBase::OnKeyDown(wxKeyEvent& event)
{
    ResetOnEscape(*this, event);
}

void CToolGetPieceBase::OnUpdateUI(wxUpdateUIEvent& event)
{
    CheckPieceGroupButton(*this, event);
}

void CToolGetPieceBase::SetupLook(const wxString& helpText)
{
    // Without a canvas the cursor and help text stay unchanged.
    if (!m_canvas)
        return;
    SetToolCursor(wxS("GetPiece.cur"));
    SetHelpText(helpText);
}

// Cancel leaves the piece as the caller built it. After OK the piece is freed, the view zoomed to
// all and the piece list refreshed, even when no record was added because there is no history or
// the save failed.
void CToolGetPieceBase::ConfirmAndRecord(CPiece& piece)
{
    if (!m_canvas)
        return;
    CPieceInfoDlg dialog(m_canvas, CPieceInfoDlg::ID_PIECEINFODLG, _("Piece information"), wxDefaultPosition,
                         wxSize(400, 300), wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxWANTS_CHARS);
    dialog.SetPiece(&piece);
    if (dialog.ShowModal() != wxID_OK)
        return;
    CActionList* history = m_canvas->GetActionList();
    CMemFile stream;
    if (history && piece.Save(&stream))
        history->AddRecord(GeneratePieceStep, stream.GetData(), stream.GetLength());
    piece.Free();
    CToolZoom::ZoomAll(m_canvas);
    m_canvas->UpdatePieceList();
}

void CToolGetPieceBase::EditPieceAt(const wxMouseEvent& event)
{
    CDataManage* store = m_canvas ? m_canvas->GetDM() : nullptr;
    if (!store)
        return;
    float x = event.GetX(), y = event.GetY();
    m_canvas->ScreenToModel(x, y);
    // A point outside every piece does nothing.
    if (CPiece* piece = store->HitPiece(x, y))
        m_canvas->EditPieceProperty(piece);
}

// Ids with no object are ignored; alternate passes through to Select as its second flag.
void CToolGetPieceBase::Pick(int id, bool selected, bool alternate)
{
    CDataManage* store = m_canvas ? m_canvas->GetDM() : nullptr;
    if (CDataObj* obj = store ? store->GetObject(id) : nullptr)
        obj->Select(selected, alternate);
}
