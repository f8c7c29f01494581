#pragma once

#include <wx/string.h>

class COneMark;
class wxWindow;

// The step from the main window's export commands to the marker's cut-file
// writers. A file that cannot be written is told to the user.

// The marker as a TAC file, without hole forms, under the name as given.
// One that cannot be written is told, naming the file and why and saying
// whether an earlier file of that name is left as it was.
bool ExportMarkerTAC(COneMark* marker, const wxString& path, wxWindow* parent);
// The marker as NC files, with the knife lift and knife diameter as typed
// in the NC settings (read as the C library reads a number; what is no
// number gives 0) and the knife type. Before anything is written, the user
// is asked once about every file of the folder that the export replaces or
// deletes, the file of the path among them (the file dialog asks nothing);
// No writes and deletes nothing. The pages are written as
// one set: one that cannot be written whole is told, naming the file and
// why, and leaves the earlier files as they were (or says which are not); a
// marker with nothing laid writes nothing and says so.
bool ExportMarkerNC(COneMark* marker, const wxString& path, const wxString& lift, const wxString& diameter,
                    int knifeType, wxWindow* parent);
