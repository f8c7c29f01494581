#include "design/tools/ToolBehaviours.h"

#include <GL/gl.h>
#include <wx/event.h>

#include "design/canvas/DesignPanel.h"
#include "design/canvas/DesignWnd.h"
#include "design/canvas/ToolBase.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/garment/Column.h"
#include "garvel/garment/Grid.h"
#include "garvel/garment/Row.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/PointManage.h"

namespace {
CDesignPanel* PanelOf(const CToolBase& tool)
{
    return tool.GetCanvas() ? tool.GetCanvas()->GetPanel() : nullptr;
}

void CheckGroupButton(CToolBase& tool, wxUpdateUIEvent& event, int groupId)
{
    if (event.GetId() == groupId)
        event.Check(true);
    else
        tool.CToolBase::OnUpdateUI(event);
}
} // namespace

void ResetOnRightButton(CToolBase& tool)
{
    tool.Reset();
}

void ResetOnEscape(CToolBase& tool, wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_ESCAPE)
        tool.Reset();
}

void ResetOnEscapeOrFocusInput(CToolBase& tool, wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_ESCAPE)
        tool.Reset();
    else if (event.GetKeyCode() == WXK_F5)
        FocusFirstInput(tool.GetCanvas());
}

bool FocusFirstInput(CDesignWnd* canvas)
{
    CDesignPanel* panel = canvas ? canvas->GetPanel() : nullptr;
    wxWindow* input = panel ? panel->FindWindow(CDesignPanel::ID_VALUE1) : nullptr;
    if (!input)
        return false;
    input->SetFocus();
    return true;
}

void ShowPieceGroupBar(CToolBase& tool)
{
    if (CDesignPanel* panel = PanelOf(tool))
        panel->ShowPieceBar();
}

void ShowLabelGroupBar(CToolBase& tool)
{
    if (CDesignPanel* panel = PanelOf(tool))
        panel->ShowLabelBar();
}

void ShowExpandGroupBar(CToolBase& tool)
{
    if (CDesignPanel* panel = PanelOf(tool))
        panel->ShowExpandBar();
}

void CheckPieceGroupButton(CToolBase& tool, wxUpdateUIEvent& event)
{
    CheckGroupButton(tool, event, CDesignPanel::ID_PIECE_GROUP);
}

void CheckLabelGroupButton(CToolBase& tool, wxUpdateUIEvent& event)
{
    CheckGroupButton(tool, event, CDesignPanel::ID_LABEL_GROUP);
}

void CheckExpandGroupButton(CToolBase& tool, wxUpdateUIEvent& event)
{
    CheckGroupButton(tool, event, CDesignPanel::ID_EXPAND_GROUP);
}

void CheckOtherGroupButton(CToolBase& tool, wxUpdateUIEvent& event)
{
    CheckGroupButton(tool, event, CDesignPanel::ID_OTHER_GROUP);
}

bool IsBoxPick(int pressX, int pressY, int releaseX, int releaseY)
{
    return CMathOp::Dist(float(pressX), float(pressY), float(releaseX), float(releaseY)) > BoxPickPixels;
}

bool IsNearerStart(float t)
{
    return t <= 0.5f;
}

uint32_t GuideColour(uint32_t dataColour)
{
    const uint32_t inverse = ~dataColour & 0x00FFFFFF;
    return inverse ? inverse : 0x00909090;
}

void SetGlColour(uint32_t colour)
{
    glColor3f(float(colour & 0xFF) / 255.0f, float((colour >> 8) & 0xFF) / 255.0f,
              float((colour >> 16) & 0xFF) / 255.0f);
}

void BeginGuideLines(uint32_t dataColour)
{
    glPushAttrib(GL_LINE_BIT | GL_CURRENT_BIT);
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 0xFCFC);
    SetGlColour(GuideColour(dataColour));
}

void EndGuideLines()
{
    glPopAttrib();
}

void MakeSizeGrid(CGrid& grid, const CGrid& sizeTable)
{
    grid.Free();
    grid.SetUnit(sizeTable.GetUnit());
    for (int i = 0; i + 1 < sizeTable.GetColumnCount(); ++i)
    {
        const CColumn* size = sizeTable.GetColumn(i);
        CColumn* column = grid.AddColumn(size->GetName(), 60);
        if (size->IsPrimary())
            column->SetAsPrimary(true);
    }
    grid.AddRow(_("Yard data"), 20);
}

void FillStepRamp(CGrid& grid, float step)
{
    // Without a base size there is nothing to count from.
    const int base = grid.GetColumnIndex(grid.GetPrimary(false));
    if (base < 0 || grid.GetRowCount() < 1)
        return;
    grid.CleanData();
    for (int i = 0; i < grid.GetColumnCount(); ++i)
        grid.SetAsFloat(0, i, float(i - base) * step + 0.0f); // no -0
}

float SizeValue(CDesignWnd* canvas, const wxString& text, const CGrid* grid)
{
    CActionList* history = canvas ? canvas->GetActionList() : nullptr;
    CDataManage* data = canvas ? canvas->GetDM() : nullptr;
    float value = data && data->GetPM() ? data->GetPM()->Expression(text, false) : 0.0f;
    if (grid && history && grid->GetRowCount() > 0 && grid->GetColumnIndex(history->GetCurSize()) >= 0)
        value += grid->GetRow(0)->GetAsFloat(history->GetCurSize());
    return value;
}
