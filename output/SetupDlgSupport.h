#pragma once

#include <cstddef>
#include <vector>

#include <wx/string.h>

class wxWindow;

// What the set-up dialogs share.

// A name for a copy: the name with " 2", " 3" ... that no other has, cut
// to fit a field of `size` bytes.
wxString UniqueName(const wxString& base, const std::vector<wxString>& taken, size_t size);
bool HasDuplicate(const std::vector<wxString>& names);
// The configuration could not be written: the changes hold for this run.
void ShowSaveFailed(wxWindow* parent);
