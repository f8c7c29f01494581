#pragma once

#include <functional>

#include <wx/gdicmn.h>

#include "design/canvas/ToolBase.h"

class CPiece;
class CPieceFillDlg;
class wxCommandEvent;
class wxMenu;

// Fill piece (50004): a left click in a piece opens the fill dialog and on
// OK records step 52 with a new fill grid, centred on the point under the
// click when there is one. A right click in a piece that has fill grids
// opens a popup to edit (step 54), delete (53) or send to the back (55) the
// piece's current grid, its first one. Moving the pointer marks the point
// the next click would take.
//
// The popup's commands (50100, 50102, 50103) reach the canvas as menu
// events while the popup piece and canvas are set; the handlers do nothing
// otherwise.
class CToolFillPiece : public CToolBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolFillPiece);

public:
    enum
    {
        ID_EDIT_GRID = 50100,
        ID_DELETE_GRID = 50102,
        ID_GRID_TO_BACK = 50103
    };
    // Menus take ids below 32767 only: the popup's items carry these and
    // stand for the commands above.
    enum
    {
        ID_MENU_EDIT_GRID = 30100,
        ID_MENU_DELETE_GRID = 30102,
        ID_MENU_GRID_TO_BACK = 30103
    };

    void ShowOptionBar() override;
    void OnLButtonDown(wxMouseEvent& event) override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void OnUpdateUI(wxUpdateUIEvent& event) override;
    void DrawOverlay() override;
    void Reset() override;
    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;

    // The popup commands.
    static void OnEditGrid(wxCommandEvent& event);
    static void OnDeleteGrid(wxCommandEvent& event);
    static void OnBringGridToBack(wxCommandEvent& event);

    // Who picks the popup's item: the menu on the canvas at the window
    // position; gives the item's id or wxID_NONE. Empty (the default): the
    // user, through the menu shown there. Gives back the one replaced.
    using MenuChooser = std::function<int(wxMenu& menu, CDesignWnd* canvas, const wxPoint& at)>;
    static MenuChooser SetMenuChooser(MenuChooser chooser);

private:
    // Highlights the piece while a dialog or the popup is open.
    static void ShowPieceHighlighted(CDesignWnd* canvas, CPiece* piece);
};
