/*
 * Cuts a piece in two in two picks. The first left release picks a piece through the base class;
 * the next picks a line or spline by click or rubber band. If the piece can be split along it,
 * step 25 is recorded with the piece's name and the line's id. Every second pick ends in Reset,
 * whether or not a cut was made; Reset lets the piece go and rebuilds the display list only when a
 * piece was held.
 */
#include "design/piece/ToolSplitPiece.h"

#include "design/canvas/DesignWnd.h"
#include "design/tools/StepPayload.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/piece/Piece.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolSplitPiece, CToolPickedPieceBase);

void CToolSplitPiece::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    CToolPickedPieceBase::Setup(id, canvas, optionBar);
    if (canvas)
    {
        SetToolCursor(wxS("CutPiece.cur"));
        SetHelpText(wxTRANSLATE("Cut piece tool tip"));
    }
    DropPiece();
}

void CToolSplitPiece::OnKeyDown(wxKeyEvent& event)
{
    ResetOnEscape(*this, event);
}

void CToolSplitPiece::OnLButtonUp(wxMouseEvent& event)
{
    if (!m_canvas || !m_canvas->GetDM())
        return;
    if (!HasPickedPiece())
    {
        // The first release only picks the piece; the press point plays no part here.
        PickPiece(event.GetX(), event.GetY());
        return;
    }
    CPiece* piece = GetPiece();
    // A picked piece that no longer resolves ends the cut.
    if (!piece)
    {
        Reset();
        return;
    }
    const int cut = PickLineOrSpline(m_canvas, m_pressX, m_pressY, event.GetX(), event.GetY());
    // No line or spline found keeps the picked piece and only repaints, so the user can try again.
    if (cut < 0)
    {
        m_canvas->Render(false);
        return;
    }
    if (piece->CanSplit(cut))
    {
        // The name is read before the piece is let go, and the pick is dropped before the step,
        // which makes the two pieces.
        const wxString name = piece->GetName();
        DropPiece();
        CStepPayload payload;
        payload.Text(name).Int(cut);
        payload.Record(m_canvas, SplitStep);
        m_canvas->Render(true);
        // The piece list is refreshed because the split changes the set of pieces.
        m_canvas->UpdatePieceList();
    }
    // Reached after a cut and also after a line that cannot split the piece, which ends silently.
    Reset();
}

void CToolSplitPiece::Reset()
{
    // DropPiece reports whether a piece was held, and that decides whether the render rebuilds.
    const bool dropped = DropPiece();
    m_busy = false;
    if (HasLiveCanvas(*this))
        m_canvas->Render(dropped);
}
