/*
 * Fills pieces with grids and edits their existing grids. A left press on a piece opens the fill
 * dialog and records step 52, anchored at the point under the press when there is one. A right
 * press on a piece that has grids shows a popup, and the chosen item is sent to the canvas as a
 * command; OnEditGrid, OnDeleteGrid and OnBringGridToBack record steps 54, 53 and 55. Those
 * handlers reach the piece and canvas only through module state that is set while the popup is
 * open, so at any other time they do nothing. SetMenuChooser can replace the popup with a function
 * that returns the chosen item.
 */
#include "design/piece/ToolFillPiece.h"

#include <GL/gl.h>
#include <wx/intl.h>
#include <wx/menu.h>

#include "design/canvas/CatchPoint.h"
#include "design/canvas/DesignWnd.h"
#include "design/canvas/ToolManage.h"
#include "design/piece/PieceFillDlg.h"
#include "design/tools/StepPayload.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Grid.h"
#include "garvel/history/ActionList.h"
#include "garvel/history/StepSpacing.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PieceFill.h"
#include "garvel/piece/PieceFillGrid.h"
#include "garvel/piece/PointF.h"
#include "platform/MessageBox.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolFillPiece, CToolBase);

namespace {
constexpr int FillStep = 52;
constexpr int DeleteFillStep = 53;
constexpr int ModifyFillStep = 54;
constexpr int FillToBackStep = 55;

// The piece and canvas of the open popup; null while none is open.
CPiece* s_popupPiece = nullptr;
// These are set just before the menu is shown and cleared right after its command is processed, so
// the command handlers can reach them during that time.
CDesignWnd* s_popupCanvas = nullptr;
// This is empty unless SetMenuChooser installs a chooser; once installed, it is used instead of
// the canvas's own popup menu.
CToolFillPiece::MenuChooser s_chooser;

// The point under the pointer within the catch distance, or null.
CPointF* PointAt(CDesignWnd* canvas, float x, float y)
{
    CDataManage* store = canvas->GetDM();
    // The hit test is in model space, within the canvas's catch distance.
    return store ? store->HitPoint(canvas->IsShowBase(), x, y, CCatchPoint::GetCatchDist(canvas)) : nullptr;
}

// The fill dialog as both the new fill and the edit open it.
void CreateFillDialog(CPieceFillDlg& dialog, CDesignWnd* canvas)
{
    dialog.Create(canvas, 10059, _("Fill piece dialog"), wxDefaultPosition, wxSize(400, 300));
}

// Steps 52 and 54: the spacing table, the piece and the grid.
void RecordGrid(CDesignWnd* canvas, int type, const CGrid& table, const wxString& piece, const CPieceFillGrid& grid)
{
    CActionList* history = canvas->GetActionList();
    CMemFile file;
    // The spacing table goes first, then the piece name, then the grid. Nothing is recorded when
    // there is no history or the write failed.
    table.Save(&file);
    file.Write(piece);
    grid.Save(&file);
    if (history && !file.Failed())
        history->AddRecord(type, file.GetData(), file.GetLength());
}

void RecordName(CDesignWnd* canvas, int type, const wxString& piece)
{
    CStepPayload payload;
    payload.Text(piece);
    payload.Record(canvas, type);
}

bool PopupOpen()
{
    // Both must be set. Reset, Setup and the end of OnRButtonDown clear them together.
    return s_popupPiece && s_popupCanvas;
}
} // namespace

void CToolFillPiece::ShowOptionBar()
{
    ShowPieceGroupBar(*this);
}

void CToolFillPiece::OnUpdateUI(wxUpdateUIEvent& event)
{
    CheckPieceGroupButton(*this, event);
}

void CToolFillPiece::DrawOverlay() {}

void CToolFillPiece::ShowPieceHighlighted(CDesignWnd* canvas, CPiece* piece)
{
    // The piece is selected for one rebuild only and deselected at once, so the drawn image shows
    // the highlight without the piece staying selected.
    piece->Select(true);
    canvas->Render(true);
    piece->Select(false);
}

void CToolFillPiece::OnLButtonDown(wxMouseEvent& event)
{
    CDataManage* store = m_canvas ? m_canvas->GetDM() : nullptr;
    if (!store)
        return;
    float x = event.GetX(), y = event.GetY();
    m_canvas->ScreenToModel(x, y);
    CPiece* piece = store->HitPiece(x, y);
    // Only a press on a piece opens the dialog; a press elsewhere does nothing.
    if (!piece)
        return;
    CPointF* point = PointAt(m_canvas, x, y);
    ShowPieceHighlighted(m_canvas, piece);

    CPieceFillDlg dialog;
    CreateFillDialog(dialog, m_canvas);
    if (dialog.ShowModal() == wxID_OK)
    {
        CPieceFillGrid grid(piece);
        dialog.ReadGrid(grid);
        // With no point under the press, no position is set on the grid.
        if (point)
            grid.SetPosition(point->GetID());
        RecordGrid(m_canvas, FillStep, dialog.m_grid, piece->GetName(), grid);
    }
    // The canvas is rendered whether or not OK was pressed; since the piece is already deselected,
    // the rebuild shows it without the highlight.
    m_canvas->Render(true);
}

void CToolFillPiece::OnRButtonDown(wxMouseEvent& event)
{
    CDataManage* store = m_canvas ? m_canvas->GetDM() : nullptr;
    if (!store)
        return;
    float x = event.GetX(), y = event.GetY();
    m_canvas->ScreenToModel(x, y);
    CPiece* piece = store->HitPiece(x, y);
    // The popup only offers actions on existing grids, so a piece without grids is ignored.
    if (!piece || piece->GetFillGridCount() <= 0)
        return;
    ShowPieceHighlighted(m_canvas, piece);

    wxMenu menu;
    menu.Append(ID_MENU_EDIT_GRID, _("Edit current grid"));
    // Bringing a grid to back is offered only when the piece has at least two grids.
    if (piece->GetFillGridCount() > 1)
        menu.Append(ID_MENU_GRID_TO_BACK, _("Bring current grid to back"));
    menu.Append(ID_MENU_DELETE_GRID, _("Delete current grid"));

    CDesignWnd* canvas = m_canvas;
    s_popupPiece = piece;
    s_popupCanvas = canvas;
    m_busy = true;
    const wxPoint at = event.GetPosition();
    // An installed chooser takes the place of the real popup. Any result that is not one of the
    // three menu ids maps to no command.
    const int chosen = s_chooser ? s_chooser(menu, canvas, at) : canvas->GetPopupMenuSelectionFromUser(menu, at);
    int command = wxID_NONE;
    switch (chosen)
    {
    case ID_MENU_EDIT_GRID:
        command = ID_EDIT_GRID;
        break;
    case ID_MENU_DELETE_GRID:
        command = ID_DELETE_GRID;
        break;
    case ID_MENU_GRID_TO_BACK:
        command = ID_GRID_TO_BACK;
        break;
    default:
        break;
    }
    if (command != wxID_NONE)
    {
        wxCommandEvent menuEvent(wxEVT_MENU, command);
        menuEvent.SetEventObject(canvas);
        // The command is processed synchronously while s_popupPiece and s_popupCanvas are still
        // set, so its handler can find the piece.
        canvas->ProcessWindowEvent(menuEvent);
    }
    // The command may have replaced the tool: only the module's state and
    // the canvas are touched from here.
    s_popupPiece = nullptr;
    s_popupCanvas = nullptr;
    canvas->Render(true);
    // m_busy is cleared only when this tool is still the canvas's current tool.
    if (canvas->GetToolManage() && canvas->GetToolManage()->GetTool() == this)
        m_busy = false;
}

void CToolFillPiece::OnMouseMove(wxMouseEvent& event)
{
    if (!m_canvas || !m_canvas->GetDM())
        return;
    float x = event.GetX(), y = event.GetY();
    m_canvas->ScreenToModel(x, y);
    CPointF* point = PointAt(m_canvas, x, y);
    // Begin and end run on every move; a point is drawn between them only when one is under the
    // pointer.
    m_canvas->BeginTempDraw();
    if (point)
    {
        glBegin(GL_POINTS);
        glVertex2f(point->x() * 10.0f, point->y() * 10.0f);
        glEnd();
    }
    m_canvas->EndTempDraw();
}

void CToolFillPiece::Reset()
{
    s_popupPiece = nullptr;
    s_popupCanvas = nullptr;
    m_busy = false;
}

void CToolFillPiece::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    CToolBase::Setup(id, canvas, optionBar);
    if (canvas)
    {
        SetToolCursor(wxS("Select.cur"));
        SetHelpText(wxTRANSLATE("Fill piece tool tip"));
    }
    s_popupPiece = nullptr;
    s_popupCanvas = nullptr;
}

void CToolFillPiece::OnEditGrid(wxCommandEvent& /*event*/)
{
    if (!PopupOpen())
        return;
    CPiece* piece = s_popupPiece;
    CDesignWnd* canvas = s_popupCanvas;
    // Only the grid at index 0 is edited, and a piece without one ends the handler.
    const CPieceFillGrid* current = piece->GetFill().GetGrid(0);
    CActionList* history = canvas->GetActionList();
    if (!current)
        return;

    CPieceFillDlg dialog;
    CreateFillDialog(dialog, canvas);
    dialog.ShowGrid(*current);
    // With a history, ReadFillSpacing fills the dialog's table using the grid's gen index; without
    // one, the table is left as the dialog shows it.
    if (history)
        ReadFillSpacing(*history, current->GetGenIndex(), dialog.m_grid);
    if (dialog.ShowModal() != wxID_OK)
        return;
    CPieceFillGrid grid(piece);
    dialog.ReadGrid(grid);
    // The grid stays anchored where the current one is.
    grid.SetPosition(current->GetPosition());
    RecordGrid(canvas, ModifyFillStep, dialog.m_grid, piece->GetName(), grid);
    canvas->Render(true);
}

void CToolFillPiece::OnDeleteGrid(wxCommandEvent& /*event*/)
{
    if (!PopupOpen())
        return;
    CDesignWnd* canvas = s_popupCanvas;
    // Nothing is recorded unless the answer is Yes.
    if (ShowMessageBox(_("Are you sure to delete current filled grid ?"), _("Information"),
                       wxYES_NO | wxICON_QUESTION, canvas) != wxYES)
        return;
    // The step carries only the piece name.
    RecordName(canvas, DeleteFillStep, s_popupPiece->GetName());
    canvas->Render(true);
}

void CToolFillPiece::OnBringGridToBack(wxCommandEvent& /*event*/)
{
    if (!PopupOpen())
        return;
    RecordName(s_popupCanvas, FillToBackStep, s_popupPiece->GetName());
    s_popupCanvas->Render(true);
}

CToolFillPiece::MenuChooser CToolFillPiece::SetMenuChooser(MenuChooser chooser)
{
    // Returns the chooser it replaces so a caller can put it back; installing an empty function
    // brings back the canvas popup.
    MenuChooser old = std::move(s_chooser);
    s_chooser = std::move(chooser);
    return old;
}
