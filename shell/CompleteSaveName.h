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

// The name chosen in a save dialog, completed with the extension (with or
// without its dot). The dialog asked about the name as chosen before it let
// a file of that name be replaced; when completing changes the name, the
// files that the completed name would replace are asked about here, in one
// question that names those there are. A command that writes files beside
// the one named (the rule file beside a DXF drawing: `alongside` gives them
// for the completed path) opens its dialog without its question, so that
// the user is asked once about them all: here, whether the name was
// completed or not. No gives an empty name, as a cancelled dialog does; so
// does an empty chosen name. A folder in the way is not asked about: it is
// not replaced.
wxString CompleteSaveName(const wxString& chosen, const wxString& extension, wxWindow* parent,
                          ESaveExtension how = ESaveExtension::IfNone,
                          const std::function<wxArrayString(const wxString&)>& alongside = nullptr);
