#pragma once

#include <wx/panel.h>

class wxDC;

// The strip of size names in the tool panel: one cell of 60 pixels per size
// of the open garment's table (never the "..." column), from the first
// shown size on, in the size's colour; the base size reads "BaseSize" and
// the size shown on the canvas carries "●". A click on a cell shows that
// size; a click on the shown size or beside the last one turns show-all
// off. The sizes are read from the garment at every paint and click.
class CSizesListPanel : public wxPanel
{
    wxDECLARE_DYNAMIC_CLASS(CSizesListPanel);
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int CellWidth = 60;

    CSizesListPanel() = default;
    CSizesListPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    // From the first size again (after a garment is closed).
    void Reset();
    bool CanScrollLeft() const { return m_first > 0; }
    // The sizes from the first shown one need more than the client width.
    bool CanScrollRight() const;
    void ScrollLeft();
    void ScrollRight();
    int GetFirstShown() const { return m_first; }

    // Paints the strip on the device context; without one, at once.
    void Draw(wxDC* dc);
    // The name of the size whose cell holds the client point; empty when
    // none does.
    wxString SizeAt(int x, int y) const;
    // What cell i shows ("BaseSize" for the base, "●" before the shown
    // size); empty for a cell without a size.
    wxString CellLabel(int i) const;

private:
    void OnEraseBackground(wxEraseEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);

    // The columns of the cells that show (cell i shows the first shown size
    // + i): as many as fit and one more, the "..." column never.
    int CellCount() const;

    // The table column in the leftmost cell.
    int m_first = 0;
};
