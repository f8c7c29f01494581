#pragma once

#include <wx/string.h>

class COneMark;
class wxWindow;

// The step from the main window's export commands to the marker's cut-file
// writers. A file that cannot be written is told to the user.

// The marker as a TAC file, without hole forms.
bool ExportMarkerTAC(COneMark* marker, const wxString& path, wxWindow* parent);
// The marker as NC files, with the knife lift, knife diameter and knife
// type of the NC settings; false when cancelled or not written.
//
// SEAM: the NC settings dialog of the output commands is not built yet;
// until it is, the export takes the settings that dialog starts from and
// keeps ([Output] Z-UP, DIAMETER and KnifeType of "Setting.ini", "10.0",
// "4.0f" and 0 when missing) without asking.
bool ExportMarkerNC(COneMark* marker, const wxString& path, wxWindow* parent);
