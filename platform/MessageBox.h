#pragma once

#include <functional>

#include <wx/defs.h>
#include <wx/string.h>

#include "platform/PlatformExport.h"

class wxWindow;

// Every message box of the suite goes through ShowMessageBox, so that tests
// can answer it instead of a person. The style and the answer are those of
// wxMessageBox (wxOK, wxYES_NO, wxICON_*; wxOK, wxYES, wxNO, wxCANCEL).
// A handler gets the text as given; the real box shows it with its long
// runs broken (BreakLongRuns, measured in the box's own font), so that the
// box fits a screen 1024 pixels wide with every character in it.
using MessageBoxHandler =
    std::function<int(const wxString& text, const wxString& caption, long style, wxWindow* parent)>;

PLATFORM_API int ShowMessageBox(const wxString& text, const wxString& caption = wxS("Information"),
                                long style = wxOK | wxCENTRE, wxWindow* parent = nullptr);

// The text with each run wider than most pixels (as widthOf measures it)
// gone on over further lines: broken after a '/' where one lies in the
// second half of the line, else where the width ends. A run is what lies
// between spaces, line ends and Chinese characters, the places where the
// toolkit's box wraps a line itself; it never wraps inside a run. Lines no
// wider than most, and runs no wider, stay as they are; no character is
// dropped.
PLATFORM_API wxString BreakLongRuns(const wxString& text, int most, const std::function<int(const wxString&)>& widthOf);

// Replaces the handler (an empty one restores the real message box) and
// returns the one it replaced.
PLATFORM_API MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);
