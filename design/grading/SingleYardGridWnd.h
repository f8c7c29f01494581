#pragma once

#include <wx/panel.h>

#include "design/grading/ValueGridWnd.h"

// The per-size table of one value as a window: one column per size (the
// base size's column primary), usually one row. The caller copies its table
// in, the user edits it, and the caller copies it back (ValueGridWnd.h).
class CSingleYardGridWnd : public CValueGridWnd
{
    wxDECLARE_DYNAMIC_CLASS(CSingleYardGridWnd);

public:
    // No window (for creation from the class information).
    CSingleYardGridWnd() = default;
    CSingleYardGridWnd(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = wxPanelNameStr);

    using CGrid::operator=;

    // The primary column's name; empty when none is primary.
    wxString GetBaseSizeName() const { return GetPrimary(false); }
};
