/*
 * Registers the grid window's class information and a constructor that creates the native window
 * immediately.
 */
#include "design/grading/SingleYardGridWnd.h"

wxIMPLEMENT_DYNAMIC_CLASS(CSingleYardGridWnd, CValueGridWnd);

CSingleYardGridWnd::CSingleYardGridWnd(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                       long style, const wxString& name)
{
    CreateWindow(parent, id, pos, size, style, name);
}
