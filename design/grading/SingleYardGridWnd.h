#pragma once

#include <wx/window.h>

#include "garvel/garment/Grid.h"

// The per-size table of one value as a window: the caller copies its table
// in, the user edits it, and the caller copies it back. For now it holds the
// table without showing it.
class CSingleYardGridWnd : public wxWindow, public CGrid
{
public:
    CSingleYardGridWnd(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize);

    using CGrid::operator=;
    // Fits the scroll bars to the table.
    void AdjustScrollbars() {}
};
