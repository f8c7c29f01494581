#pragma once

#include <wx/string.h>

#include "platform/PlatformExport.h"

// The user's own folder for work files that must not outlive the session or
// be seen by other users: spool files on their way to a plotter, files being
// received from the network.
//
// It is "garmentcad" in $XDG_RUNTIME_DIR when that is an absolute path to a
// folder of the user's own that only he can enter (mode 0700), otherwise
// "garmentcad-<uid>" in the system's temporary folder ($TMPDIR or /tmp).
// The folder is made with mode 0700 when missing; one that is there must be
// a real folder (not a link) of the user's own, and loses any access others
// had to it. A folder there that belongs to someone else is never used.
class PLATFORM_API CUserTempFolder
{
public:
    // The folder, without a trailing separator; empty (errno saying why)
    // when no private folder can be had.
    static wxString Get();
    // A folder of that name inside it, made (mode 0700) when missing; empty
    // (errno saying why) when it cannot be had.
    static wxString SubFolder(const wxString& name);
    // Where the folder lies, or the folder of that name inside it, whether
    // it can be had or not: what a message names when it cannot.
    static wxString PathOf(const wxString& name = wxString());
};
