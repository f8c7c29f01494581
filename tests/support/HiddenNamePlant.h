// Another user of a shared folder at work on the hidden file that a writer
// writes under (".<name>~", a spool job's ".<n>"): the moment the file is
// made, before its first byte, which is the moment a writer that opens it
// by name later would find what was put there, the name is taken by a link
// to another file of the user's, by a link to a name where nothing is, or
// by a named pipe. Or the system names no open file (no "/proc"). The
// tests of every writer that opens its file by name (a plotter, the
// workbook writer, the printing system) run their writer through these.
#pragma once

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <wx/string.h>

#include "platform/StagedFile.h"
#include "tests/support/TempDir.h"

// The reasons a write refused for these gives.
inline wxString HiddenNameTakenReason()
{
    return wxS("Something other than the file being written was put under the name of the hidden file beside it "
               "(\".<name>~\") while it was written: it is not written.");
}

inline wxString NoWriterPathReason()
{
    return wxS("The file cannot be written safely here: the system gives no name for the file being written itself "
               "(\"/proc\" is not there), and by the name of the hidden file beside it (\".<name>~\") others could "
               "lead the writing elsewhere. It is not written.");
}

class HiddenNamePlant
{
public:
    enum Kind
    {
        NOTHING,  // the name left alone: the write goes as always
        LINK,     // a link to "other", a file of the user's
        DANGLING, // a link to "nowhere", where no file is
        PIPE,     // a named pipe, held open by the other user to read
        NO_PROC,  // no name for an open file ("/proc" not there)
    };
    static constexpr Kind Kinds[] = {NOTHING, LINK, DANGLING, PIPE, NO_PROC};

    static const char* Name(Kind kind)
    {
        switch (kind)
        {
        case NOTHING:
            return "nothing in the way";
        case LINK:
            return "a link to another file";
        case DANGLING:
            return "a link to a name where no file is";
        case PIPE:
            return "a named pipe";
        case NO_PROC:
            return "no names for open files";
        }
        return "";
    }

    // The other user's files lie in the folder: "other" (mode 0600), and
    // "nowhere", which is not there. The hidden file taken is the first one
    // made in the folder `where` (others, such as those of the settings
    // files, are left alone).
    HiddenNamePlant(const TempDir& dir, Kind kind, const wxString& where)
        : m_dir(dir), m_kind(kind), m_where(where)
    {
        dir.Write(m_otherName, m_otherBytes);
        chmod(dir.File(m_otherName).c_str(), 0600);
        std::filesystem::remove(dir.File(m_nowhereName));
        if (kind == NO_PROC)
        {
            const wxString none = dir.WxFile("no-proc");
            CStagedFile::SetDescriptorFolder(&none);
        }
        const CStagedFile::MadeCall made = [this](const wxString& hidden) { Plant(hidden); };
        CStagedFile::SetMadeCall(&made);
        // A writer that waited on the pipe would wait for ever: it ends the
        // test program instead.
        alarm(300);
    }
    ~HiddenNamePlant()
    {
        alarm(0);
        CStagedFile::SetMadeCall(nullptr);
        CStagedFile::SetDescriptorFolder(nullptr);
        if (m_pipe >= 0)
            close(m_pipe);
    }
    HiddenNamePlant(const HiddenNamePlant&) = delete;
    HiddenNamePlant& operator=(const HiddenNamePlant&) = delete;

    // The hidden file taken (the first one made in its folder while the
    // object lives); empty when none was made.
    const std::string& Taken() const { return m_taken; }
    // What a write refused for this says (empty: it is written).
    wxString Reason() const
    {
        return m_kind == NOTHING ? wxString() : m_kind == NO_PROC ? NoWriterPathReason() : HiddenNameTakenReason();
    }

    // Nothing went where the other user led it: the other file as it was
    // (its bytes and permissions), no file where the dangling link led, no
    // byte in the pipe; and a hidden file was made for the write.
    void Check() const
    {
        EXPECT_FALSE(m_taken.empty()) << "no hidden file was made";
        EXPECT_EQ(m_dir.Read(m_otherName), m_otherBytes);
        struct stat st;
        ASSERT_EQ(stat(m_dir.File(m_otherName).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_NE(lstat(m_dir.File(m_nowhereName).c_str(), &st), 0) << "the dangling link's target was made";
        if (m_kind == PIPE)
        {
            char byte;
            const ssize_t n = read(m_pipe, &byte, 1);
            const int error = errno;
            EXPECT_EQ(n, -1) << "the pipe got bytes";
            EXPECT_EQ(error, EAGAIN);
        }
    }

private:
    void Plant(const wxString& hidden)
    {
        if (!m_taken.empty() || hidden.BeforeLast('/') != m_where)
            return;
        m_taken = hidden.utf8_string();
        if (m_kind == NOTHING || m_kind == NO_PROC)
            return;
        ASSERT_EQ(unlink(m_taken.c_str()), 0);
        if (m_kind == LINK)
        {
            ASSERT_EQ(symlink(m_dir.File(m_otherName).c_str(), m_taken.c_str()), 0);
        }
        else if (m_kind == DANGLING)
        {
            ASSERT_EQ(symlink(m_dir.File(m_nowhereName).c_str(), m_taken.c_str()), 0);
        }
        else
        {
            ASSERT_EQ(mkfifo(m_taken.c_str(), 0666), 0);
            // Both ends, so that no writer's open waits for a reader, and
            // room for a whole file, so that no writer's write waits either.
            m_pipe = open(m_taken.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
            ASSERT_GE(m_pipe, 0);
            fcntl(m_pipe, F_SETPIPE_SZ, 1 << 20);
        }
    }

    const TempDir& m_dir;
    Kind m_kind;
    wxString m_where;
    const std::string m_otherName = "other", m_otherBytes = "the user's other file";
    const std::string m_nowhereName = "nowhere";
    std::string m_taken;
    int m_pipe = -1;
};
