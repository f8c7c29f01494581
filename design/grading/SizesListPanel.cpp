#include "design/grading/SizesListPanel.h"

CSizesListPanel::CSizesListPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                 long style)
    : wxPanel(parent, id, pos, size, style)
{
}
