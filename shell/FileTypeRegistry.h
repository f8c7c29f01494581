#pragma once

#include <string>
#include <utility>
#include <vector>

#include <wx/string.h>

// Makes the desktop open a program's documents with it: a shared-mime-info
// type for the extension and a desktop entry that opens files of that type
// with the program, both in the user's data folder ($XDG_DATA_HOME, or
// ~/.local/share). Written at every start, so moving the program folder and
// starting the program once mends the association. Nothing is reported:
// a folder that cannot be written leaves the desktop as it was.
class CFileTypeRegistry
{
public:
    // What the desktop shows for the type: the text, and the same in other
    // languages, each under its locale name ("zh_CN"), which the desktop
    // shows to users of that language.
    struct Description
    {
        Description(const wxString& text = wxString(),
                    std::vector<std::pair<std::string, wxString>> translations = {})
            : text(text), translations(std::move(translations))
        {
        }
        wxString text;
        std::vector<std::pair<std::string, wxString>> translations;
    };

    struct Files
    {
        wxString mimeType; // "application/x-zid"
        wxString mimePackage; // <data>/mime/packages/zid.Document.xml
        wxString desktopEntry; // <data>/applications/zid.Document.desktop
    };

    // extension with or without its dot; nothing happens for an empty one
    // or a program path that a desktop entry cannot hold. The entry shows
    // the icon file when one is given. The desktop's caches are brought up
    // to date when a file changed.
    static void Register(const wxString& extension, const Description& description, const wxString& program,
                         const wxString& icon = wxString());

    // Where Register writes for the extension; empty paths when there is no
    // data folder.
    static Files FilesFor(const wxString& extension);
    // The user's data folder, without a trailing separator; empty when
    // neither $XDG_DATA_HOME (absolute) nor $HOME is there.
    static wxString DataHome();

    // What the two files hold.
    static std::string MimePackageText(const wxString& extension, const Description& description);
    static std::string DesktopEntryText(const wxString& extension, const Description& description,
                                        const wxString& program, const wxString& icon = wxString());
    // The Exec value of the entry: the program quoted as the desktop entry
    // rules ask, then %f; empty when the path holds a control character.
    static std::string ExecValue(const wxString& program);
};
