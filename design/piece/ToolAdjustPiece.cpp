/*
 * Turns a clicked piece so that its grain lies on an axis. TurnsHorizontal picks the axis from the
 * grain angle and the Ctrl key, and OnLButtonDown records the step with the piece's name and that
 * choice.
 */
#include "design/piece/ToolAdjustPiece.h"

#include <cmath>

#include <wx/utils.h>

#include "design/canvas/DesignWnd.h"
#include "design/tools/StepPayload.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/piece/Piece.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolAdjustPiece, CToolBase);

namespace {
// An angle of 0 or more brought below 360 (the remainder is exact, as
// taking 360 away until it is below would be, and ends for huge angles).
float ReduceTurn(float a)
{
    return std::fmod(a, 360.0f);
}
} // namespace

void CToolAdjustPiece::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    CToolBase::Setup(id, canvas, optionBar);
    if (canvas)
    {
        SetToolCursor(wxS("Select.cur"));
        SetHelpText(wxTRANSLATE("Adjust piece tool tip"));
    }
}

void CToolAdjustPiece::ShowOptionBar()
{
    ShowPieceGroupBar(*this);
}

void CToolAdjustPiece::OnUpdateUI(wxUpdateUIEvent& event)
{
    CheckPieceGroupButton(*this, event);
}

bool CToolAdjustPiece::TurnsHorizontal(float angle, bool other, bool& aligned)
{
    // Negative angles are mirrored, which keeps the sectors because they are symmetric about 0.
    // For example, 100 degrees is nearer the vertical and gives false, while with Ctrl it becomes
    // 190 and gives true.
    float a = ReduceTurn(std::fabs(angle));
    aligned = false;
    if (other)
        a = ReduceTurn(a + 90);
    else
        for (float axis : {0.0f, 90.0f, 180.0f, 270.0f})
            if (std::fabs(a - axis) <= SamePointTolerance)
                aligned = true;
    // These are the sectors within 45 degrees of 0, 180 or 360; exactly 45 and 135 count as
    // horizontal.
    return (a >= 0 && a <= 45) || (a >= 135 && a <= 225) || a >= 315;
}

void CToolAdjustPiece::OnLButtonDown(wxMouseEvent& event)
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    float x = float(event.GetX()), y = float(event.GetY());
    if (!data || !m_canvas->ScreenToModel(x, y))
        return;
    CPiece* piece = data->HitPiece(x, y);
    // A piece without a finite grain angle has nothing to line up.
    if (!piece || !std::isfinite(piece->GetGrainAngle()))
        return;
    bool aligned = false;
    const bool horizontal = TurnsHorizontal(piece->GetGrainAngle(), wxGetKeyState(WXK_CONTROL), aligned);
    if (aligned)
        return;
    CStepPayload payload;
    payload.Text(piece->GetName()).Bool(horizontal);
    payload.Record(m_canvas, AdjustStep);
    m_canvas->Render(true);
    m_canvas->UpdatePieceList();
}
