#pragma once

#include <functional>

#include <wx/dialog.h>
#include <wx/string.h>

class wxSizer;
class wxWindow;

// How the dialogs of both programs come into being: the application font,
// the extra style that keeps their command events from their parent, then
// the window itself. False when the window could not be made.
bool CreateAppDialog(wxDialog& dialog, wxWindow* parent, wxWindowID id, const wxString& caption,
                     const wxPoint& pos, const wxSize& size, long style,
                     const wxString& name = wxASCII_STR(wxDialogNameStr));

// CreateAppDialog, then the controls (createControls), the "GARMENTICON"
// icon when the main window has one, the size its sizer needs and a place
// centred on the parent. False when the window could not be made.
bool CreateToolDialog(wxDialog& dialog, wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                      const wxSize& size, long style, const std::function<void()>& createControls);

// What wxGetNumberFromUser asks, in a dialog as wide as its title needs
// (FitTitle): the number between min and max, or -1 when the user cancels.
long GetNumberFromUser(const wxString& message, const wxString& prompt, const wxString& caption, long value,
                       long min, long max, wxWindow* parent);

// The "OK" button (the default one) and the "Cancel" button of a dialog,
// in that order, at the end of the row, each with the sizer flags and
// border given.
void AddOkCancelButtons(wxWindow* dialog, wxSizer* row, int flags = wxALIGN_CENTER_VERTICAL | wxALL, int border = 5);
