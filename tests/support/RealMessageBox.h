#pragma once

#include <vector>

#include <wx/string.h>

// What the toolkit's own message box showed a user for a text: the box is
// shown through ShowMessageBox with no handler in the way, read from the
// screen once it stands there, and answered with OK.
struct RealMessageBox
{
    bool shown = false;
    // The window's size on the screen.
    int width = 0;
    int height = 0;
    // The texts of the labels of the message, in their order.
    std::vector<wxString> labels;
    // The labels a user cannot read whole: shortened ("…"), wider laid out
    // than their room, or reaching past the window.
    std::vector<wxString> cut;
};
RealMessageBox ShowRealMessageBox(const wxString& text, const wxString& caption, long style);
