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
    // Writes the bytes into the hidden file, after what was written so far,
    // through the file as Create made it (so also where its permissions let
    // no one open it again). False when they cannot be written whole; Error
    // says why.
    bool Write(const void* data, size_t size);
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
    // Its number (errno); 0 when none.
    int ErrorCode() const { return m_errorCode; }

    // What a set of such files (CFileSet) shares with one:
    // the hidden name beside the path for the k-th attempt, ".<name>~" and
    // ".<name>~<k>" after it;
    static wxString HiddenName(const wxString& path, int attempt);
    // an empty hidden file beside the path that no one else has, its path,
    // or empty (errno saying why) when none can be made; with fd, the file
    // is left open for writing there;
    static wxString MakeHidden(const wxString& path, int* fd = nullptr);
    // the bytes written on the open file: 0, or errno saying why they could
    // not be written whole;
    static int WriteAll(int fd, const void* data, size_t size);
    // why no hidden file could be made (or linked) beside the path, for the
    // user: the system's words, except where they would say that the
    // path's own name is too long when only the hidden one is;
    static wxString WhyNoHidden(const wxString& path, int error);
    // the data of the file brought to the disk, false (errno saying why)
    // when that fails.
    static bool Sync(const wxString& path);

private:
    bool Fail(int error);
    // Brings the hidden file to the disk: through the file Create made, or
    // through the file now under its name when a writer has put another
    // one there. False (errno saying why) when that fails.
    bool SyncHidden() const;

    wxString m_target;
    wxString m_temp;
    // The hidden file as Create made it, open for writing; -1 when none.
    int m_fd = -1;
    wxString m_error;
    int m_errorCode = 0;
    bool m_hadEarlier = false;
};
