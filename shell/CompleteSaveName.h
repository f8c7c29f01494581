#pragma once

#include <functional>

#include <wx/arrstr.h>
#include <wx/string.h>

class wxWindow;

// How a name chosen in a save dialog takes the extension of the file that
// the command writes.
enum class ESaveExtension
{
    // Added to a name without extension; any other extension is kept.
    IfNone,
    // Added unless the name ends with it, letter case aside ("a.txt" gives
    // "a.txt.sgd").
    UnlessThere,
    // Kept when the name has it, letter case aside; put in place of any
    // other; added to a name without one (the New commands).
    InPlaceOfOther,
};

// The name chosen in a save dialog with the extension (with or without its
// dot), as the rule gives it; an empty name or extension leaves it as it is.
wxString SaveNameWithExtension(const wxString& chosen, const wxString& extension,
                               ESaveExtension how = ESaveExtension::IfNone);

// The name chosen in a save dialog, completed with the extension, once the
// user agreed to the files it replaces: those there are asked about in one
// question, whether completing changed the name or not. The dialog is
// therefore opened without its overwrite prompt, so that no name is asked
// about twice ("plan.txt" by the dialog, then "plan.tmk"). A command that
// writes files beside the one named (the rule file beside a DXF drawing:
// `alongside` gives them for the completed path) has them asked about in
// the same question. No gives an empty name, as a cancelled dialog does; so
// does an empty chosen name. A folder in the way is not asked about: it is
// not replaced.
wxString CompleteSaveName(const wxString& chosen, const wxString& extension, wxWindow* parent,
                          ESaveExtension how = ESaveExtension::IfNone,
                          const std::function<wxArrayString(const wxString&)>& alongside = nullptr);
