#pragma once

#include <sys/types.h>

#include <functional>

#include <wx/string.h>

#include "platform/PlatformExport.h"

// A file written under a hidden name beside its target, ".<name>~" (or
// ".<name>~<k>" when that is taken), that takes the target's name only when
// it is whole. Until then, and when the writing fails or is given up, the
// file of that name stays as it was and nothing half written is left: what
// is not put in place is deleted.
//
// A new file is made as the system makes any new file in its folder (what
// the folder's default ACL gives, where it has one, else what the user's
// file mask leaves), and keeps that. One that replaces a file is made for
// its owner alone and then given the permissions and ACL of the file it
// replaces, before its first byte, so what is written is never open to
// more people than that file was, not even for a moment (GiveEarlierMode).
class PLATFORM_API CStagedFile
{
public:
    explicit CStagedFile(const wxString& target);
    // A file not put in place is deleted.
    ~CStagedFile();
    CStagedFile(const CStagedFile&) = delete;
    CStagedFile& operator=(const CStagedFile&) = delete;

    // Makes the hidden file, empty (MakeHidden), and gives it the
    // permissions of the earlier file of the target's name, where there is
    // one (GiveEarlierMode). False (nothing made) when it cannot be made,
    // or not kept from others who may not read the earlier file; Error
    // says why.
    bool Create();
    const wxString& GetTarget() const { return m_target; }
    // The hidden file to write into; empty before Create. A writer that
    // opens its file by name opens GetWriterPath instead: this name may be
    // taken by a link or a pipe that another user puts there.
    const wxString& GetTempPath() const { return m_temp; }
    // The name under which a writer that opens its file by name (a plotter,
    // the workbook writer, the printing system) writes into the file Create
    // made and into no other: the name of the file's open descriptor
    // (WriterPathOf), good until Commit or Discard, whatever is put under
    // the hidden name meanwhile. A message of such a writer that quotes it
    // names GetTempPath in its place for the user (NamedForUser). Empty
    // before Create, and where the system gives no such names (no "/proc"):
    // then Error says why (NoWriterPath), and the file is not to be written
    // by any name.
    wxString GetWriterPath();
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
    // replaced are kept (GiveEarlierMode), a new file has those its folder
    // gave it (MakeHidden). False when it could not (a folder in the way, the
    // disk failing, something other than a plain file put under the hidden
    // name meanwhile, such as another user's link or pipe, which never
    // takes the target's name): then the hidden file is deleted, the target
    // is as it was, and Error says why.
    bool Commit();
    // Deletes the hidden file unless it was put in place.
    void Discard();

    // The user's words for the last failure (WhyNoHidden); empty when none.
    const wxString& Error() const { return m_error; }
    // Its number (errno, or one of the reasons below); 0 when none.
    int ErrorCode() const { return m_errorCode; }

    // The reasons of a failure that are no system's error, given as errno
    // is, with numbers that no errno has: the hidden file could not be kept
    // from others who may not read the earlier file (the file system keeps
    // no permissions), or something other than a plain file stood under the
    // hidden name when it was opened by name again, or the system gives no
    // name for the open file that a writer could open (WriterPathOf).
    // WhyNoHidden says them in the user's words (the system's words for
    // them would be "Unknown error").
    enum Reason : int
    {
        ModeNotKept = 0x10000,
        HiddenReplaced,
        NoWriterPath,
    };

    // What a set of such files (CFileSet) shares with one:
    // the hidden name beside the path for the k-th attempt, ".<name>~" and
    // ".<name>~<k>" after it;
    static wxString HiddenName(const wxString& path, int attempt);
    // an empty hidden file beside the path that no one else has, its path,
    // or empty (errno saying why) when none can be made. Where a file stands
    // under the path (or the system will not say whether one does) it is
    // made for its owner alone (0600) and keeps that until given other
    // permissions; where none does, it is made as any new file there (0666
    // to open, which the folder's default ACL, else the file mask, narrows)
    // and is given no other permissions. With fd, the file is left open for
    // writing there;
    static wxString MakeHidden(const wxString& path, int* fd = nullptr);
    // the hidden file at the path opened again by its name, with the flags
    // (O_RDONLY, or O_WRONLY with O_TRUNC), never through a symbolic link
    // nor waiting on a pipe, and emptied only once it is known to be the
    // user's plain file: the descriptor, or -1 (errno saying why;
    // HiddenReplaced when a link, a pipe or socket, another user's file or
    // anything but a plain file is there). O_RDONLY opens a file that its
    // owner may write but not read for writing, as good for bringing it to
    // the disk and giving it permissions;
    static int OpenHidden(const wxString& hidden, int flags);
    // the bytes written on the open file: 0, or errno saying why they could
    // not be written whole;
    static int WriteAll(int fd, const void* data, size_t size);
    // the permissions of the earlier file at the path, when there is one,
    // given to its hidden file, always through a descriptor: fd, or, when
    // fd < 0, the file under the hidden name opened again (OpenHidden).
    // The hidden file takes the earlier file's group where the user may
    // give it that group; where not, its own group may do no more than
    // others could with the earlier file (the group's permissions are
    // narrowed to the others', and no set-group-ID), so that no other
    // group reads what only the earlier file's group could. It takes the
    // earlier file's access ACL exactly, and none where that has none (not
    // the one its folder's default ACL gave it), so that the users and
    // groups named there may do what they could and no others may; where
    // the group is not given, nor is the ACL, whose named users and groups
    // may do no more than that group's permissions allow. Set-user-ID and
    // set-group-ID are not given where the earlier file had another owner.
    // While it is written (whole false) it has those permissions and its
    // owner's reading and writing, so that the writers that open it by name
    // can; once it is whole, those alone. With no earlier file it is left
    // as it is: as its folder made it (MakeHidden) or, where the earlier
    // file has gone since it was made, with that file's permissions and its
    // owner's reading and writing. A file system that keeps no permissions
    // (a memory stick's) leaves the file as it makes it, and so it is
    // written, unless others could then read it who may not read the
    // earlier file: then false, errno ModeNotKept, which WhyNoHidden says.
    // One that keeps no ACLs has none to take; where the earlier file's ACL
    // cannot be read or given, false, errno saying why;
    static bool GiveEarlierMode(const wxString& path, int fd, const wxString& hidden, bool whole);
    // why no hidden file could be made (or linked, or kept from others as
    // the earlier file is) beside the path, for the user: the system's
    // words, except where they would say that the path's own name is too
    // long when only the hidden one is, and for the reasons above;
    static wxString WhyNoHidden(const wxString& path, int error);
    // the data of the hidden file at the path (opened as OpenHidden does)
    // brought to the disk, false (errno saying why) when that fails;
    static bool Sync(const wxString& path);
    // the name under which a writer that opens its file by name writes into
    // the open file fd itself, not into what its name leads to now:
    // "/proc/self/fd/<fd>", which names the file the descriptor holds for
    // as long as it is open; empty (errno NoWriterPath) where the system
    // gives no such names (no "/proc"), so that the file is never written
    // through its name instead;
    static wxString WriterPathOf(int fd);
    // the text (a writer's message) with the writer's name of a file
    // (WriterPathOf) replaced by the path the user knows it by.
    static wxString NamedForUser(const wxString& text, const wxString& writerPath, const wxString& path);

    // The call that sets a hidden file's permissions: fchmod on fd, the
    // hidden file open; path names it (0, or -1 with errno set).
    using ModeCall = std::function<int(int fd, const char* path, mode_t mode)>;
    // For tests: the call every staged file makes from now on in place of
    // the system's (a file system that refuses permissions); nullptr gives
    // the system's back.
    static void SetModeCall(const ModeCall* call);
    // The call that gives a hidden file the earlier file's group: fchown on
    // fd, the owner unchanged; path names it (0, or -1 with errno set).
    using GroupCall = std::function<int(int fd, const char* path, gid_t group)>;
    // For tests: the same for that call (a user who may not give that
    // group); nullptr gives the system's back.
    static void SetGroupCall(const GroupCall* call);
    // For tests: the folder in which open files are named from now on, in
    // place of "/proc/self/fd" (one where they are not, as on a system
    // without "/proc"); nullptr gives it back.
    static void SetDescriptorFolder(const wxString* folder);
    // A call made with the path of each hidden file as soon as it is made
    // (Create, CFileSet::Stage, CSpoolWriter::Create), before its first
    // byte: the moment at which a writer that opened it by name would find
    // whatever another user put there.
    using MadeCall = std::function<void(const wxString& hidden)>;
    // For tests: that call from now on; nullptr for none.
    static void SetMadeCall(const MadeCall* call);
    // Makes that call, where a test set one, for the hidden file just made.
    static void Made(const wxString& hidden);

private:
    // Notes the failure, in the user's words (WhyNoHidden); false.
    bool Fail(int error);
    // The file Create made, open, while it is still the one under the hidden
    // name; -1 when a writer has put another one there.
    int HiddenFd() const;

    wxString m_target;
    wxString m_temp;
    // The hidden file as Create made it, open for writing; -1 when none.
    int m_fd = -1;
    wxString m_error;
    int m_errorCode = 0;
    bool m_hadEarlier = false;
};
