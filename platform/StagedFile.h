#pragma once

#include <wx/string.h>

#include "platform/PlatformExport.h"

// A file written under a hidden name beside its target, ".<name>~" (or
// ".<name>~<k>" when that is taken), that takes the target's name only when
// it is whole. Until then, and when the writing fails or is given up, the
// file of that name stays as it was and nothing half written is left: what
// is not put in place is deleted.
class PLATFORM_API CStagedFile
{
public:
    explicit CStagedFile(const wxString& target);
    // A file not put in place is deleted.
    ~CStagedFile();
    CStagedFile(const CStagedFile&) = delete;
    CStagedFile& operator=(const CStagedFile&) = delete;

    // Makes the hidden file, empty and no one else's. False (nothing made)
    // when it cannot be made; Error says why.
    bool Create();
    const wxString& GetTarget() const { return m_target; }
    // The hidden file to write into; empty before Create.
    const wxString& GetTempPath() const { return m_temp; }
    // Whether a file (not a folder) stood under the target's name when the
    // hidden one was made.
    bool HadEarlier() const { return m_hadEarlier; }

    // Brings the written bytes to the disk and gives the hidden file the
    // target's name, replacing the file there; the permissions of a file
    // replaced are kept. False when it could not (a folder in the way, the
    // disk failing): then the hidden file is deleted, the target is as it
    // was, and Error says why.
    bool Commit();
    // Deletes the hidden file unless it was put in place.
    void Discard();

    // The system's words for the last failure; empty when none.
    const wxString& Error() const { return m_error; }

    // What a set of such files (CFileSet) shares with one:
    // the hidden name beside the path for the k-th attempt, ".<name>~" and
    // ".<name>~<k>" after it;
    static wxString HiddenName(const wxString& path, int attempt);
    // an empty hidden file beside the path that no one else has, its path,
    // or empty (errno saying why) when none can be made;
    static wxString MakeHidden(const wxString& path);
    // why no hidden file could be made (or linked) beside the path, for the
    // user: the system's words, except where they would say that the
    // path's own name is too long when only the hidden one is;
    static wxString WhyNoHidden(const wxString& path, int error);
    // the data of the file brought to the disk, false (errno saying why)
    // when that fails.
    static bool Sync(const wxString& path);

private:
    bool Fail(int error);

    wxString m_target;
    wxString m_temp;
    wxString m_error;
    bool m_hadEarlier = false;
};
