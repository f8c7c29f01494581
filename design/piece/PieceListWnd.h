#pragma once

#include <functional>

#include <wx/window.h>

class CDesignWnd;
class CPiece;
class wxDC;
class wxMenu;

// The strip of piece previews on the tool panel: the pieces of the shown
// size, of one material or of all (the names in ascending, case-sensitive
// order), as square cells as wide as the window, one page at a time. A
// click shows the piece on the canvas, a double click edits its
// properties, and the right button's release opens a popup of the canvas's
// piece commands. The last cell of a page may show only partly; it holds
// the next page's first piece.
//
// While the window has no width there are no cells and no pages. The
// popup's piece is kept by name and looked up when its command runs, so a
// piece gone meanwhile is never touched.
class CPieceListWnd : public wxWindow
{
    wxDECLARE_CLASS(CPieceListWnd);

public:
    // The popup's commands.
    enum
    {
        ID_PIECE_PROPERTY = 45000,
        ID_WATER_SHRINKAGE = 45001,
        ID_DELETE_PIECE = 45002,
        ID_COPY_PIECE = 45003,
        ID_DELETE_ALL = 45004
    };
    // The menu ids of the commands: a menu item's id must stay below
    // 32767, so the popup's items carry the command less this.
    static constexpr int MenuIdShift = 20000;

    CPieceListWnd(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = wxS("CPieceListWnd"));
    ~CPieceListWnd() override;

    void SetCanvas(CDesignWnd* canvas) { m_canvas = canvas; }
    CDesignWnd* GetCanvas() const { return m_canvas; }
    // The material whose pieces are shown (empty for every material); a
    // new one starts again at the first page with nothing highlighted.
    // Pages again and repaints.
    void SetMaterial(const wxString& material);
    const wxString& GetMaterial() const { return m_material; }
    bool CanPageBack() const { return m_page > 0; }
    bool CanPageForward() const { return m_page < m_pageCount - 1; }
    void PageBack();
    void PageForward();
    int GetPage() const { return m_page; }
    int GetPageCount() const { return m_pageCount; }
    // Whole cells a page holds: height / width, at least 1; 0 without a
    // width.
    int GetCellsPerPage() const;
    // The index of the highlighted piece in the material's list; -1 none.
    int GetHighlighted() const { return m_highlighted; }

    // Paints the current page onto dc; a null dc repaints the window.
    void Draw(wxDC* dc);
    // The piece in the cell at window height y, now highlighted; null
    // (nothing highlighted) for an empty cell.
    CPiece* HitPieceAt(int y);

    wxMenu* GetPopupMenu() const { return m_menu; }
    const wxString& GetPopupPiece() const { return m_popupPiece; }
    // Runs a popup command (45000 to 45004) for the popup's piece.
    void RunCommand(int command);

    // Who picks the popup's item: gives its menu id or wxID_NONE. Empty
    // (the default): the user, through the menu shown at that window
    // position. Gives back the one replaced.
    using MenuChooser = std::function<int(wxMenu& menu, wxWindow* window, const wxPoint& at)>;
    static MenuChooser SetMenuChooser(MenuChooser chooser);

private:
    // The material's piece names in the shown size.
    wxArrayString PieceNames() const;
    bool CanPaint() const;

    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnLeftDClick(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnMenu(wxCommandEvent& event);

    CDesignWnd* m_canvas = nullptr;
    wxString m_material;
    int m_page = 0;
    int m_pageCount = 0;
    int m_highlighted = -1;
    wxMenu* m_menu = nullptr;
    wxString m_popupPiece;
};
