#pragma once

#include <functional>

#include <wx/dialog.h>
#include <wx/string.h>

// How the dialogs of the drawing tools come into being: the application
// font, the extra style that keeps their command events from their parent,
// the window, the controls (createControls), the "GARMENTICON" icon when
// the main window has one, the size its sizer needs and a place centred on
// the parent. False when the window could not be made.
bool CreateToolDialog(wxDialog& dialog, wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                      const wxSize& size, long style, const std::function<void()>& createControls);

// The name of the open garment's unit (its size table's, so also while no
// garment is open); "CM" outside the program.
wxString GarmentUnitName();
