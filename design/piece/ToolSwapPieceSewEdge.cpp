/*
 * Handles a click in a piece by looking for seam data on any of its frame objects and reporting
 * when there is none. Otherwise it highlights the piece, asks for confirmation and, on Yes,
 * records a step carrying the piece's name. The option bar and update UI use the shared
 * piece-group handlers.
 */
#include "design/piece/ToolSwapPieceSewEdge.h"

#include <wx/intl.h>

#include "design/canvas/DesignWnd.h"
#include "design/tools/StepPayload.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/piece/Piece.h"
#include "platform/MessageBox.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolSwapPieceSewEdge, CToolBase);

void CToolSwapPieceSewEdge::ShowOptionBar()
{
    ShowPieceGroupBar(*this);
}

void CToolSwapPieceSewEdge::OnUpdateUI(wxUpdateUIEvent& event)
{
    CheckPieceGroupButton(*this, event);
}

void CToolSwapPieceSewEdge::OnLButtonDown(wxMouseEvent& event)
{
    CDesignWnd* canvas = m_canvas;
    CDataManage* data = canvas ? canvas->GetDM() : nullptr;
    float x = float(event.GetX()), y = float(event.GetY());
    if (!data || !canvas->ScreenToModel(x, y))
        return;
    CPiece* piece = data->HitPiece(x, y);
    if (!piece)
        return;
    bool seam = false;
    // The first frame object with sew edge data is enough; start and end are not used further.
    for (int id : piece->GetFrame())
    {
        float start = 0, end = 0;
        if ((seam = piece->GetSewEdge(id, start, end)))
            break;
    }
    if (!seam)
    {
        ShowMessageBox(_("Not find sew edge !"), _("Information"), wxOK | wxICON_INFORMATION, canvas);
        return;
    }
    // The drawn list keeps the highlight until the question is answered.
    piece->Select(true);
    canvas->Render(true);
    piece->Select(false);
    // The recorded step identifies the piece by this name string.
    const wxString name = piece->GetName();
    if (ShowMessageBox(_("Be sure to swap piece edge ?"), _("Information"), wxYES_NO | wxICON_INFORMATION, canvas) ==
        wxYES)
        CStepPayload().Text(name).Record(canvas, SwapEdgeStep);
    // Redrawn after either answer so the cleared highlight shows.
    canvas->Render(true);
}

void CToolSwapPieceSewEdge::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    CToolBase::Setup(id, canvas, optionBar);
    if (!canvas)
        return;
    SetToolCursor(wxS("Select.cur"));
    SetHelpText(wxTRANSLATE("Swap piece edge tool tip"));
}
