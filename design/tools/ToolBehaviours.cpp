/*
 * Helpers shared by the design tools: resetting on a right click or Escape, showing a group's
 * option bar and checking its button, picking a line, spline or object by click or box, GL drawing
 * of guide lines and points, building a one-row grading grid per size, and evaluating typed values
 * for the current size. Most helpers reach the panel, data or history through the canvas and do
 * nothing, or return -1, 0 or false, when one of them is missing.
 */
#include "design/tools/ToolBehaviours.h"

#include <cmath>

#include <GL/gl.h>
#include <wx/event.h>

#include "design/app/DesignApp.h"
#include "design/canvas/CatchPoint.h"
#include "design/canvas/DesignPanel.h"
#include "design/canvas/DesignWnd.h"
#include "design/canvas/ToolBase.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/SelObjInfoArray.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/Unit.h"
#include "garvel/garment/Column.h"
#include "garvel/garment/Garment.h"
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
    // Only the group's own button is shown checked; every other id gets the base tool's handling.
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
    // false when there is no canvas, no panel or no value field.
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

void ShowTemplateGroupBar(CToolBase& tool)
{
    if (CDesignPanel* panel = PanelOf(tool))
        panel->ShowTemplateBar();
}

void ShowDartGroupBar(CToolBase& tool)
{
    if (CDesignPanel* panel = PanelOf(tool))
        panel->ShowDartBar();
}

void ShowConnectGroupBar(CToolBase& tool)
{
    if (CDesignPanel* panel = PanelOf(tool))
        panel->ShowConnectBar();
}

void ShowAlignGroupBar(CToolBase& tool)
{
    if (CDesignPanel* panel = PanelOf(tool))
        panel->ShowAlignBar();
}

void ShowMeasureGroupBar(CToolBase& tool)
{
    if (CDesignPanel* panel = PanelOf(tool))
        panel->ShowMeasureBar();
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

void CheckTemplateGroupButton(CToolBase& tool, wxUpdateUIEvent& event)
{
    CheckGroupButton(tool, event, CDesignPanel::ID_TEMPLATE_GROUP);
}

void CheckDartGroupButton(CToolBase& tool, wxUpdateUIEvent& event)
{
    CheckGroupButton(tool, event, CDesignPanel::ID_DART_GROUP);
}

void CheckConnectGroupButton(CToolBase& tool, wxUpdateUIEvent& event)
{
    CheckGroupButton(tool, event, CDesignPanel::ID_CONNECT_GROUP);
}

void CheckAlignGroupButton(CToolBase& tool, wxUpdateUIEvent& event)
{
    CheckGroupButton(tool, event, CDesignPanel::ID_ALIGN_GROUP);
}

void CheckMeasureGroupButton(CToolBase& tool, wxUpdateUIEvent& event)
{
    CheckGroupButton(tool, event, CDesignPanel::ID_MEASURE_GROUP);
}

bool IsBoxPick(int pressX, int pressY, int releaseX, int releaseY)
{
    // Only a press-to-release distance above BoxPickPixels screen pixels counts as a box; a
    // distance of exactly BoxPickPixels is still a click.
    return CMathOp::Dist(float(pressX), float(pressY), float(releaseX), float(releaseY)) > BoxPickPixels;
}

bool IsLineOrSpline(const CDataObj* object)
{
    // At least two points are required, so callers can read both Point(0) and the last point.
    return object && (object->IsLine() || object->IsSpline()) && object->NumPoints() >= 2;
}

int PickLineOrSpline(CDesignWnd* canvas, int pressX, int pressY, int releaseX, int releaseY, bool* nearStart)
{
    return PickLineOrSpline(
        canvas, pressX, pressY, releaseX, releaseY, [](CDataObj*) { return true; }, nearStart);
}

int PickLineOrSpline(CDesignWnd* canvas, int pressX, int pressY, int releaseX, int releaseY,
                     const std::function<bool(CDataObj*)>& qualifies, bool* nearStart)
{
    CDataManage* data = canvas ? canvas->GetDM() : nullptr;
    float x = float(releaseX), y = float(releaseY);
    // The release is converted to model coordinates; a failed conversion returns -1.
    if (!data || !canvas->ScreenToModel(x, y))
        return -1;
    if (IsBoxPick(pressX, pressY, releaseX, releaseY))
    {
        float x0 = float(pressX), y0 = float(pressY);
        canvas->ScreenToModel(x0, y0);
        CSelObjInfoArray touched;
        // In a box pick, the first touched line or spline that passes the test wins, in the order
        // Select returned them; nearStart is taken from that entry.
        data->Select(canvas->IsShowBase(), x0, y0, x, y, touched);
        for (unsigned i = 0; i < touched.GetCount(); ++i)
        {
            CDataObj* object = data->GetObject(touched.Item(i).id);
            if (IsLineOrSpline(object) && qualifies(object))
            {
                if (nearStart)
                    *nearStart = touched.Item(i).nearStart;
                return touched.Item(i).id;
            }
        }
        return -1;
    }
    // A click takes the object under the release within the catch distance, and the end it is
    // nearer comes from the parameter of the nearest point on it.
    CDataObj* under = data->HitTest(canvas->IsShowBase(), x, y, CCatchPoint::GetCatchDist(canvas));
    if (!IsLineOrSpline(under) || !qualifies(under))
        return -1;
    if (nearStart)
    {
        float t = 0;
        under->GetNearestPt(x, y, t);
        *nearStart = IsNearerStart(t);
    }
    return under->GetID();
}

int PickObject(CDesignWnd* canvas, int pressX, int pressY, int releaseX, int releaseY)
{
    CDataManage* data = canvas ? canvas->GetDM() : nullptr;
    float x = float(releaseX), y = float(releaseY);
    if (!data || !canvas->ScreenToModel(x, y))
        return -1;
    if (IsBoxPick(pressX, pressY, releaseX, releaseY))
    {
        float x0 = float(pressX), y0 = float(pressY);
        canvas->ScreenToModel(x0, y0);
        wxArrayInt ids;
        // Any kind of object qualifies here; a box returns the first selected id.
        return data->Select(canvas->IsShowBase(), x0, y0, x, y, ids) > 0 ? ids[0] : -1;
    }
    CDataObj* under = data->HitTest(canvas->IsShowBase(), x, y, CCatchPoint::GetCatchDist(canvas));
    return under ? under->GetID() : -1;
}

bool IsNearerStart(float t)
{
    // A parameter of exactly 0.5 counts as the start.
    return t <= 0.5f;
}

uint32_t GuideColour(uint32_t dataColour)
{
    // The RGB bits are inverted: 0x000000FF gives 0x00FFFF00. For 0x00FFFFFF the inverse is 0, so
    // the fixed fallback is used instead.
    const uint32_t inverse = ~dataColour & 0x00FFFFFF;
    return inverse ? inverse : 0x00909090;
}

void SetGlColour(uint32_t colour)
{
    // Colours are 0x00BBGGRR: the low byte is red, then green, then blue, each scaled from 0-255
    // to 0-1.
    glColor3f(float(colour & 0xFF) / 255.0f, float((colour >> 8) & 0xFF) / 255.0f,
              float((colour >> 16) & 0xFF) / 255.0f);
}

void DrawGlPoint(uint32_t colour, float x, float y)
{
    SetGlColour(colour);
    glBegin(GL_POINTS);
    // Model coordinates are scaled by 10 for GL, the same factor the tools use for their own
    // vertices.
    glVertex2f(x * 10, y * 10);
    glEnd();
}

void BeginGuideLines(uint32_t dataColour)
{
    BeginStippledLines(GuideColour(dataColour));
}

void BeginStippledLines(uint32_t colour)
{
    // Pushing the line and current-colour state lets the pop in EndGuideLines undo both the
    // stipple and the colour; each Begin must be paired with one EndGuideLines.
    glPushAttrib(GL_LINE_BIT | GL_CURRENT_BIT);
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 0xFCFC);
    SetGlColour(colour);
}

void EndGuideLines()
{
    glPopAttrib();
}

void MakeSizeGrid(CGrid& grid, const CGrid& sizeTable)
{
    grid.Free();
    grid.SetUnit(sizeTable.GetUnit());
    // Every column of the size table except the last is copied, as a column of width 60 that keeps
    // its primary mark; a single row then holds the data.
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

namespace {
float Evaluate(CDesignWnd* canvas, const wxString& text)
{
    CDataManage* data = canvas ? canvas->GetDM() : nullptr;
    // The text is evaluated as an expression by the point manager; with no data or no manager it
    // gives 0.
    return data && data->GetPM() ? data->GetPM()->Expression(text, false) : 0.0f;
}

float SizeCell(CDesignWnd* canvas, const CGrid* grid)
{
    CActionList* history = canvas ? canvas->GetActionList() : nullptr;
    // The current size's cell in row 0 is used only when the grid has a column for that size;
    // otherwise the cell counts as 0.
    if (grid && history && grid->GetRowCount() > 0 && grid->GetColumnIndex(history->GetCurSize()) >= 0)
        return grid->GetRow(0)->GetAsFloat(history->GetCurSize());
    return 0.0f;
}
} // namespace

// A text that evaluates to 2, for a size whose cell is 0.3, gives 2.3.
float SizeValue(CDesignWnd* canvas, const wxString& text, const CGrid* grid)
{
    return Evaluate(canvas, text) + SizeCell(canvas, grid);
}

float SizeDistance(CDesignWnd* canvas, const wxString& text, const CGrid* grid)
{
    // Only the typed part is made positive; the size cell keeps its sign, so a value of -2 with a
    // cell of -0.3 gives 1.7.
    return std::fabs(Evaluate(canvas, text)) + SizeCell(canvas, grid);
}

wxString LengthLabel(float length)
{
    CGarment* garment = CDesignApp::GetOpenGarment();
    // Without an open garment, centimetres are used.
    const UNIT unit = garment ? garment->GetSizeGrid()->GetUnit() : UNIT_CM;
    return wxString::Format(wxS("%s %s"), CUnit::GetAsString(unit, length), CUnit::GetUnitName(unit));
}

void ShowBaseWithAllSizes(CDesignWnd* canvas)
{
    CActionList* history = canvas ? canvas->GetActionList() : nullptr;
    if (!history)
        return;
    bool changed = false;
    // Moving to the base size refreshes the panel at once, while the canvas renders only once at
    // the end, and only if something changed.
    if (history->GetCurSize() != history->GetBaseSize())
    {
        history->ShowSize(history->GetBaseSize());
        if (CDesignPanel* panel = canvas->GetPanel())
            panel->Refresh();
        changed = true;
    }
    if (!history->IsShowAllSize())
    {
        history->ShowAllSize(true);
        changed = true;
    }
    if (changed)
        canvas->Render(true);
}

bool HasLiveCanvas(const CToolBase& tool)
{
    // Both the canvas and the option bar must be set.
    return tool.GetCanvas() && tool.GetOptionBar();
}
