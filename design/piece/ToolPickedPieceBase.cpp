/*
 * Gives the piece-group tools a picked piece held only by name. PickPiece stores the name of the
 * piece hit in model coordinates, and GetPiece resolves that name through the data manager on each
 * call. DropPiece unhighlights whatever the name still resolves to. Press, right button and rubber
 * band go to the shared press behaviours.
 */
#include "design/piece/ToolPickedPieceBase.h"

#include "design/canvas/DesignWnd.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/piece/Piece.h"

wxIMPLEMENT_ABSTRACT_CLASS(CToolPickedPieceBase, CToolPressBase);

void CToolPickedPieceBase::ShowOptionBar()
{
    ShowPieceGroupBar(*this);
}

void CToolPickedPieceBase::OnLButtonDown(wxMouseEvent& event)
{
    RememberPressPoint(event);
}

void CToolPickedPieceBase::OnRButtonDown(wxMouseEvent&)
{
    ResetOnRightButton(*this);
}

void CToolPickedPieceBase::OnMouseMove(wxMouseEvent& event)
{
    if (m_busy)
        DrawRubberBand(event);
}

void CToolPickedPieceBase::OnUpdateUI(wxUpdateUIEvent& event)
{
    CheckPieceGroupButton(*this, event);
}

CPiece* CToolPickedPieceBase::GetPiece() const
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    // An empty name means nothing is picked, and the data manager is not even asked.
    return data && !m_pieceName.empty() ? data->GetPiece(m_pieceName) : nullptr;
}

bool CToolPickedPieceBase::PickPiece(int x, int y)
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    float mx = float(x), my = float(y);
    // The window point is converted to model units first; a failed conversion counts as a miss.
    CPiece* piece = data && m_canvas->ScreenToModel(mx, my) ? data->HitPiece(mx, my) : nullptr;
    if (!piece)
        return false;
    m_pieceName = piece->GetName();
    piece->Select(true);
    m_busy = true;
    m_canvas->Render(true);
    return true;
}

bool CToolPickedPieceBase::DropPiece()
{
    CPiece* piece = GetPiece();
    if (piece)
        piece->Select(false);
    m_pieceName.clear();
    return piece != nullptr;
}
