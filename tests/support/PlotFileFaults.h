// "Write file" of a plot file (Vurovi's output dialog, Zuro's plot dialog)
// under the faults that must never cost the user the earlier file: one table
// of cases that each program's tests run through its own dialog.
#pragma once

#include <errno.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/log.h>
#include <wx/string.h>

#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/TempDir.h"

// While it lives, a file of this process cannot grow beyond `bytes`: a write
// past it fails as on a full disk (the signal that would end the process is
// ignored).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_set = getrlimit(RLIMIT_FSIZE, &m_old) == 0;
        m_signal = signal(SIGXFSZ, SIG_IGN);
        rlimit small = m_old;
        small.rlim_cur = bytes;
        m_set = m_set && setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit()
    {
        if (m_set)
            setrlimit(RLIMIT_FSIZE, &m_old);
        signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool IsSet() const { return m_set; }

private:
    rlimit m_old{};
    void (*m_signal)(int) = nullptr;
    bool m_set = false;
};

// The hidden files (names starting with a dot) in the folder.
inline std::vector<std::string> HiddenFiles(const std::string& folder)
{
    std::vector<std::string> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    {
        const std::string name = entry.path().filename().string();
        if (!name.empty() && name[0] == '.')
            found.push_back(name);
    }
    return found;
}

// Runs "Write file" (`write`: the dialog's writer on a path, true when the
// file took its name) through each fault, each in a folder of its own under
// `dir`, and checks what is left on disk and what the user is told: the
// earlier file of that name as it was, no part of the new one, and one
// message naming the file, what is left and, for a failure the system
// explains, why.
inline void CheckPlotFileFaults(const TempDir& dir, const std::function<bool(const wxString&)>& write)
{
    const std::string earlierBytes = "an earlier plot";
    const wxString kept = wxS("The plot file could not be written; the earlier file of this name is left as it was:\n");
    const wxString none = wxS("The plot file could not be written; no file was written:\n");
    enum Fault
    {
        NONE,      // written whole
        FULL_DISK, // a write fails after 300 bytes
        FOLDER,    // a folder stands under the file's name
        NO_FOLDER, // a plain file stands where its folder should
    };
    struct Case
    {
        const char* what;
        Fault fault;
        bool earlier;
        int error; // the reason the message gives (0: any)
    };
    const Case cases[] = {
        {"whole, over an earlier file", NONE, true, 0},
        {"whole, where none was", NONE, false, 0},
        {"full disk, over an earlier file", FULL_DISK, true, 0},
        {"full disk, where none was", FULL_DISK, false, 0},
        {"a folder in the way", FOLDER, false, EISDIR},
        {"its folder a plain file", NO_FOLDER, false, ENOTDIR},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string folder = "faults" + std::to_string(++n);
        std::filesystem::create_directory(dir.File(folder));
        std::string name = folder + "/job.plt";
        if (c.fault == NO_FOLDER)
        {
            dir.Write(folder + "/file", "a file");
            name = folder + "/file/job.plt";
        }
        if (c.fault == FOLDER)
            std::filesystem::create_directory(dir.File(name));
        if (c.earlier)
            dir.Write(name, earlierBytes);
        const wxString path = dir.WxFile(name);

        MessageBoxRecorder boxes;
        bool written = false;
        {
            std::unique_ptr<FileSizeLimit> limit;
            if (c.fault == FULL_DISK)
            {
                limit.reset(new FileSizeLimit(300));
                ASSERT_TRUE(limit->IsSet());
            }
            written = write(path);
        }
        EXPECT_EQ(written, c.fault == NONE);
        EXPECT_TRUE(HiddenFiles(dir.File(folder)).empty());
        if (c.fault == NONE)
        {
            EXPECT_TRUE(boxes.Shown().empty());
            EXPECT_GT(dir.Read(name).size(), earlierBytes.size());
            EXPECT_NE(dir.Read(name), earlierBytes);
            continue;
        }
        if (c.earlier)
            EXPECT_EQ(dir.Read(name), earlierBytes);
        else if (c.fault == FOLDER)
            EXPECT_TRUE(std::filesystem::is_directory(dir.File(name)));
        else
            EXPECT_FALSE(std::filesystem::exists(dir.File(name)));
        ASSERT_EQ(boxes.Shown().size(), 1u);
        const wxString text = boxes.Shown()[0].text;
        EXPECT_EQ(boxes.Shown()[0].caption, "Information");
        const wxString head = (c.earlier ? kept : none) + path + wxS("\n");
        EXPECT_TRUE(text.StartsWith(head)) << text;
        // The reason follows the path.
        EXPECT_GT(text.length(), head.length()) << text;
        if (c.error != 0)
        {
            EXPECT_TRUE(text.EndsWith(wxSysErrorMsgStr(c.error))) << text;
        }
    }
}
