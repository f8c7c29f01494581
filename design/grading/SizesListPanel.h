#pragma once

#include <wx/panel.h>

// The strip of size names under the canvas. For now an empty panel with the
// operations the tool panel calls.
class CSizesListPanel : public wxPanel
{
public:
    CSizesListPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    // Forgets the sizes of a closed garment.
    void Reset() { Refresh(); }
    bool CanScrollLeft() const { return false; }
    bool CanScrollRight() const { return false; }
    void ScrollLeft() {}
    void ScrollRight() {}
};
