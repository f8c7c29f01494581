#include "design/piece/ToolSplitPiece.h"

#include "design/canvas/DesignWnd.h"
#include "design/tools/StepPayload.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/piece/Piece.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolSplitPiece, CToolPressBase);

void CToolSplitPiece::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    CToolPressBase::Setup(id, canvas, optionBar);
    if (canvas)
    {
        SetToolCursor(wxS("CutPiece.cur"));
        SetHelpText(wxS("Cut piece tool tip"));
    }
    m_pieceName.clear();
}

void CToolSplitPiece::ShowOptionBar()
{
    ShowPieceGroupBar(*this);
}

void CToolSplitPiece::OnLButtonDown(wxMouseEvent& event)
{
    RememberPressPoint(event);
}

void CToolSplitPiece::OnRButtonDown(wxMouseEvent&)
{
    ResetOnRightButton(*this);
}

void CToolSplitPiece::OnMouseMove(wxMouseEvent& event)
{
    if (m_busy)
        DrawRubberBand(event);
}

void CToolSplitPiece::OnKeyDown(wxKeyEvent& event)
{
    ResetOnEscape(*this, event);
}

void CToolSplitPiece::OnUpdateUI(wxUpdateUIEvent& event)
{
    CheckPieceGroupButton(*this, event);
}

CPiece* CToolSplitPiece::GetPiece() const
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    return data && !m_pieceName.empty() ? data->GetPiece(m_pieceName) : nullptr;
}

void CToolSplitPiece::OnLButtonUp(wxMouseEvent& event)
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    if (!data)
        return;
    if (m_pieceName.empty())
    {
        float x = float(event.GetX()), y = float(event.GetY());
        CPiece* piece = m_canvas->ScreenToModel(x, y) ? data->HitPiece(x, y) : nullptr;
        if (!piece)
            return;
        m_pieceName = piece->GetName();
        piece->Select(true);
        m_busy = true;
        m_canvas->Render(true);
        return;
    }
    CPiece* piece = GetPiece();
    if (!piece)
    {
        Reset();
        return;
    }
    const int cut = PickLineOrSpline(m_canvas, m_pressX, m_pressY, event.GetX(), event.GetY());
    if (cut < 0)
    {
        m_canvas->Render(false);
        return;
    }
    if (piece->CanSplit(cut))
    {
        piece->Select(false);
        const wxString name = m_pieceName;
        m_pieceName.clear();
        CStepPayload payload;
        payload.Text(name).Int(cut);
        payload.Record(m_canvas, SplitStep);
        m_canvas->Render(true);
        m_canvas->UpdatePieceList();
    }
    Reset();
}

void CToolSplitPiece::Reset()
{
    CPiece* piece = GetPiece();
    if (piece)
        piece->Select(false);
    m_pieceName.clear();
    m_busy = false;
    if (HasLiveCanvas(*this))
        m_canvas->Render(piece != nullptr);
}
