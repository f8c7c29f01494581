#pragma once

#include <functional>

#include <wx/defs.h>
#include <wx/string.h>

#include "platform/PlatformExport.h"

class wxWindow;

// Every message box of the suite goes through ShowMessageBox, so that tests
// can answer it instead of a person. The style and the answer are those of
// wxMessageBox (wxOK, wxYES_NO, wxICON_*; wxOK, wxYES, wxNO, wxCANCEL).
using MessageBoxHandler =
    std::function<int(const wxString& text, const wxString& caption, long style, wxWindow* parent)>;

PLATFORM_API int ShowMessageBox(const wxString& text, const wxString& caption = wxS("Information"),
                                long style = wxOK | wxCENTRE, wxWindow* parent = nullptr);

// Replaces the handler (an empty one restores the real message box) and
// returns the one it replaced.
PLATFORM_API MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);
