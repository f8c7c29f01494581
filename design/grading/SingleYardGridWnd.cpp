#include "design/grading/SingleYardGridWnd.h"

CSingleYardGridWnd::CSingleYardGridWnd(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxWindow(parent, id, pos, size)
{
}
