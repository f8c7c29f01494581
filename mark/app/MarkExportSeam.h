#pragma once

#include <wx/string.h>

class COneMark;
class wxWindow;

// The step from the main window's export commands to the marker's cut-file
// writers, kept apart so that the writers can be wired in one place.
//
// SEAM: until the marker's TAC and NC writers are merged, both write
// nothing and return false.

// The marker as a TAC file, without hole forms.
bool ExportMarkerTAC(COneMark* marker, const wxString& path);
// The NC settings are asked (knife lift, knife diameter, knife type), then
// the marker is written as an NC file; false when cancelled.
bool ExportMarkerNC(COneMark* marker, const wxString& path, wxWindow* parent);
