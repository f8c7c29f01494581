#pragma once

#include <string>

#include <wx/string.h>

// The entry that starts a program when the user logs in: a desktop entry
// "<name>.desktop" in the user's autostart folder, as the desktops of this
// system read them at log-in.
class CAutostart
{
public:
    // $XDG_CONFIG_HOME/autostart, or ~/.config/autostart when that is not
    // set to an absolute path; empty when there is no home folder either.
    static wxString Folder();
    // The bytes of the entry that starts the program (its full path) under
    // the title, with the icon file when one is given.
    static std::string EntryText(const wxString& title, const wxString& program, const wxString& icon = wxString());
    // Makes the entry "<name>.desktop" start the program, writing it (and
    // the folder) only when it does not hold exactly that already. True when
    // it holds it afterwards.
    static bool Register(const wxString& name, const wxString& title, const wxString& program,
                         const wxString& icon = wxString());
};
