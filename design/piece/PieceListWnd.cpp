#include "design/piece/PieceListWnd.h"

CPieceListWnd::CPieceListWnd(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxWindow(parent, id, pos, size, style)
{
}
