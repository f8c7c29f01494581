#pragma once

#include <string>
#include <vector>

#include <wx/string.h>

#include "platform/PlatformExport.h"

// Files that belong together (a drawing and the file its numbers refer to)
// replaced all or none. Each is first written whole beside its target
// (CSafeFile::WriteBeside); only when every one is written do they take
// their names, one after the other. Each earlier file of such a name is
// kept under a hidden name meanwhile: a second link to it, or, where a
// second link cannot be made, the file itself moved there just before the
// new one takes its name. When a file cannot take its name the files named
// before it get their earlier files back (or go, where there was none), so
// that every earlier file is as it was; the kept names go once all is done.
class PLATFORM_API CSafeFileGroup
{
public:
    CSafeFileGroup() = default;
    // Deletes the files written and not put in place.
    ~CSafeFileGroup();
    CSafeFileGroup(const CSafeFileGroup&) = delete;
    CSafeFileGroup& operator=(const CSafeFileGroup&) = delete;

    // Writes the bytes beside the path. False when they cannot be written
    // (Failed and Reason say so); the group is then given up.
    bool Add(const wxString& path, const void* data, size_t size);
    // Puts every file added in its place. False when one cannot take its
    // name: then no earlier file is changed and no new one is left.
    bool Replace();

    // The file that failed and why, in the system's words.
    const wxString& Failed() const { return m_failed; }
    const wxString& Reason() const { return m_reason; }

    // The file-system calls that put files in place, for a test to make one
    // fail.
    struct Calls
    {
        int (*link)(const char* from, const char* to);
        int (*rename)(const char* from, const char* to);
    };
    static Calls& FileCalls();

private:
    struct Staged
    {
        std::string temp, path;
    };

    bool Fail(const std::string& path, int error);
    void Discard();

    std::vector<Staged> m_staged;
    wxString m_failed, m_reason;
};
