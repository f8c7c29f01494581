/*
 * Records the line-type step for the picked objects on a right press. The mode is kept in one
 * file-scope variable that every CToolLineType shares.
 */
#include "design/tools/ToolLineType.h"

#include "design/canvas/DesignWnd.h"
#include "design/tools/StepPayload.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolLineType, CToolPickLineBase);

namespace {
// The mode is 1 until SetLineMode is called; SetLineMode checks no range.
int lineMode = 1;
} // namespace

void CToolLineType::SetLineMode(int mode)
{
    lineMode = mode;
}

int CToolLineType::GetLineMode()
{
    return lineMode;
}

void CToolLineType::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    CToolPickLineBase::Setup(id, canvas, optionBar);
    if (!canvas)
        return;
    SetToolCursor(wxS("LineType.cur"));
    SetHelpText(wxTRANSLATE("Line type tool tip"));
}

void CToolLineType::OnRButtonDown(wxMouseEvent&)
{
    if (m_canvas && !m_selection.empty())
    {
        CStepPayload payload;
        payload.Int(int32_t(lineMode));
        WriteSelection(payload);
        payload.Record(m_canvas, StepLineType);
    }
    // The tool resets even when the selection was empty and nothing was recorded.
    Reset();
}
