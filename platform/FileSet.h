#pragma once

#include <functional>
#include <utility>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "platform/PlatformExport.h"

// Files written as one set that replaces an earlier set whole: the cut
// dialog's plot files (CPlotFileSet), the NC files of a marker.
//
// Each file is written under a hidden name beside its own (Stage). Before
// any of them takes its own name every name is checked (a folder in its
// place fails the set) and each earlier file that is to be replaced is kept
// under a hidden name too (a second link to it; where a second link cannot
// be made, it moves there just before the new file takes its name); then the
// new files take their names, file by file. Once all have taken their names
// the kept earlier files and the earlier files not written again are
// deleted, so that no file of an earlier, longer set is left beside the new
// one. A set that fails on the way is taken back: the new files are deleted
// and each earlier file gets its own name back, so that the earlier set is
// as it was. What cannot be taken back or deleted is said by Leftovers: an
// earlier file that cannot get its name back stays, whole, under its hidden
// name.
class PLATFORM_API CFileSet
{
public:
    // The calls on names that a set makes, as the C library's (0 or -1 with
    // errno set).
    struct Calls
    {
        std::function<int(const char* from, const char* to)> link;
        std::function<int(const char* from, const char* to)> rename;
        std::function<int(const char* path)> unlink;
    };
    // For tests: the calls every set makes from now on in place of the
    // system's; nullptr gives the system's back.
    static void SetCalls(const Calls* calls);

    // The files of the folder named prefix + n + suffix, n a number from 1
    // written without leading zeros, as full paths in the order of n. The
    // prefix and the suffix are matched without regard to letter case: on a
    // memory stick's file system and many shares "CUT-cloth-1.plt" is the
    // file that "cut-cloth-1.plt" names.
    static wxArrayString Numbered(const wxString& folder, const wxString& prefix, const wxString& suffix);
    // The names of the files (without their folders), one a line, the first
    // ten and, when there are more, a line that says how many ("… and 3
    // more"): what a question whether to replace them shows.
    static wxString Listed(const wxArrayString& paths);

    CFileSet() = default;
    // Deletes the files written and not published.
    virtual ~CFileSet();
    CFileSet(const CFileSet&) = delete;
    CFileSet& operator=(const CFileSet&) = delete;

    // Makes the hidden file beside the path into which its file is written
    // (CStagedFile::MakeHidden: as its folder makes any new file, or its
    // owner's alone where it replaces one), then gives it the permissions
    // of the earlier file there (CStagedFile::GiveEarlierMode): its path, or
    // empty (errno saying why, in the user's words through
    // CStagedFile::WhyNoHidden) when none can be made. The file made is kept
    // open until Publish or Discard; a writer that opens its file by name
    // writes into it through GetWriterPath, never through the hidden name,
    // which another user may take meanwhile. Publish gives the file under
    // that name its permissions through a descriptor, never through a link,
    // and refuses a link or a pipe there.
    wxString Stage(const wxString& path);
    // The name under which a writer that opens its file by name writes into
    // the file that Stage made under the hidden path and into no other
    // (CStagedFile::WriterPathOf), good until Publish or Discard; empty
    // (errno saying why: CStagedFile::NoWriterPath where the system gives no
    // such names) when there is none.
    wxString GetWriterPath(const wxString& temp) const;
    // Writes the bytes as the set's file at the path, under its hidden
    // name, through the file made for it. False when they cannot be written
    // whole: then the set is discarded and GetFailed and GetReason say which
    // file and why.
    bool Write(const wxString& path, const void* data, size_t size);
    // Gives the set up because its file at the path could not be written,
    // for the reason (the user's words; empty when not known): the files
    // written are deleted, and GetFailed, GetReason and Message say so.
    void Fail(const wxString& path, const wxString& reason);
    // Gives every file written its own name, replacing the file of that
    // name (whose permissions, and group where the user may give it, it
    // takes; a new file has those its folder gave it), then deletes
    // the files of earlier (the earlier set) not written again; an earlier
    // name that now names a file of the set (its name in other letter case
    // on a file system blind to case) is left. False when the set could not
    // be published whole: then no file of the set is left and every earlier
    // file is as it was, except those that Leftovers names.
    bool Publish(const wxArrayString& earlier);
    // The same, with GetFailed and GetReason.
    bool Publish(const wxArrayString& earlier, wxString& failed, wxString& reason);
    // Deletes the files written and not published.
    void Discard();

    // After a Publish, Write or Fail that failed: the path of the file that could
    // not be written or take its name, and why (the system's words, empty when not known).
    const wxString& GetFailed() const { return m_failed; }
    const wxString& GetReason() const { return m_reason; }
    // The files that the last Publish gave their names (none when it
    // failed).
    const wxArrayString& GetPublished() const { return m_published; }
    // The files of the set that the last Publish, failing, left under their
    // names: they could not be taken back, and hold what the set wrote.
    wxArrayString GetLeftNew() const;
    // What the last Publish left otherwise than it should, a line for the
    // user for each file: a name that does not hold its earlier file after
    // a failure (and where that file is kept), or that holds a file of the
    // new set where there was none; a file that could not be deleted (an
    // earlier file not written again, a hidden one). Empty when none.
    wxString Leftovers() const;

    // The message for the user after the last Write, Fail or Publish, from the
    // caller's texts: failed (%s: the file and why) when the set failed and
    // left every earlier file as it was; failedExcept (%s: the file and why,
    // then %s: Leftovers) when it failed and did not; written (%s:
    // Leftovers) when it was written but left files otherwise than it
    // should. Empty when all went as it should.
    wxString Message(const wxString& failed, const wxString& failedExcept, const wxString& written) const;

private:
    struct Staged
    {
        wxString temp, path;
        // The file made under the hidden name, open for writing; -1 once
        // closed.
        int fd;
    };
    struct NotBack
    {
        // kept: where the earlier file is; empty when there was none and a
        // new file is left under the name.
        wxString path, kept;
        // Whether the name holds the set's new file (else nothing).
        bool holdsNew;
    };

    // Deletes the file; one that is there and stays is noted.
    void Remove(const wxString& path);
    // Closes the files made for the staged ones that are still open.
    void CloseStaged();
    // Whether the path names a file published under a name that differs
    // from it in letter case only (one file on a file system blind to case).
    bool IsPublished(const wxString& path) const;
    // Gives the earlier file kept aside its name back; one that cannot get
    // it is noted, with whether the new file had taken the name (named).
    // kept is cleared either way.
    void Restore(wxString& kept, const wxString& path, bool named);

    std::vector<Staged> m_staged;
    wxString m_failed, m_reason;
    wxArrayString m_published, m_notDeleted;
    std::vector<NotBack> m_notBack;
};
