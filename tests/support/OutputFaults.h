// A command that writes one file, under the faults that must never cost the
// user the earlier file of that name: one table of cases that the tests of
// every such output (Write file of the plot dialogs and of the cut dialog's
// pages, the exports ...) run through their own command.
#pragma once

#include <errno.h>
#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/arrstr.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/string.h>

#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/NoRoom.h"
#include "tests/support/PermissionsApply.h"
#include "tests/support/TempDir.h"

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

// What an output tells the user when its file could not be written: the
// head of its message when the earlier file of that name is left as it was,
// and when there was none. The head is followed by the file's path on a line
// of its own and then the reason. An output that asks before it replaces an
// earlier file (a set of pages, a name completed after its file dialog)
// gives the head of its question, which names the file and is answered Yes.
struct OutputFaultTexts
{
    wxString kept;
    wxString none;
    wxString replace = wxString();
};

// Runs `write` (the output's writer on a path, true when the file took its
// name) through each fault, each in a folder of its own under `dir`, on a
// file called `name`, and checks what is left on disk and what the user is
// told: the earlier file of that name as it was, no part of the new one, and
// one message naming the file, what is left and, for a failure the system
// explains, why.
inline void CheckOutputFaults(const TempDir& dir, const std::string& name, const OutputFaultTexts& texts,
                              const std::function<bool(const wxString&)>& write)
{
    const std::string earlierBytes = "an earlier file";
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
        std::string file = folder + "/" + name;
        if (c.fault == NO_FOLDER)
        {
            dir.Write(folder + "/file", "a file");
            file = folder + "/file/" + name;
        }
        if (c.fault == FOLDER)
            std::filesystem::create_directory(dir.File(file));
        if (c.earlier)
            dir.Write(file, earlierBytes);
        const wxString path = dir.WxFile(file);

        MessageBoxRecorder boxes;
        if (!texts.replace.empty())
            boxes.Answer(wxYES);
        bool written = false;
        {
            std::unique_ptr<NoRoom> full;
            if (c.fault == FULL_DISK)
            {
                full.reset(new NoRoom(300));
                ASSERT_TRUE(full->IsSet());
            }
            written = write(path);
        }
        EXPECT_EQ(written, c.fault == NONE);
        EXPECT_TRUE(HiddenFiles(dir.File(folder)).empty());
        std::vector<MessageBoxRecorder::Box> told = boxes.Shown();
        if (!texts.replace.empty() && c.earlier)
        {
            // Asked once, naming the earlier file, before it was replaced.
            ASSERT_FALSE(told.empty());
            EXPECT_TRUE(told[0].text.StartsWith(texts.replace)) << told[0].text;
            EXPECT_NE(told[0].text.Find(wxFileName(path).GetFullName()), wxNOT_FOUND) << told[0].text;
            EXPECT_EQ(told[0].style & wxYES_NO, wxYES_NO);
            told.erase(told.begin());
        }
        if (c.fault == NONE)
        {
            EXPECT_TRUE(told.empty());
            EXPECT_GT(dir.Read(file).size(), earlierBytes.size());
            EXPECT_NE(dir.Read(file), earlierBytes);
            continue;
        }
        if (c.earlier)
            EXPECT_EQ(dir.Read(file), earlierBytes);
        else if (c.fault == FOLDER)
            EXPECT_TRUE(std::filesystem::is_directory(dir.File(file)));
        else
            EXPECT_FALSE(std::filesystem::exists(dir.File(file)));
        ASSERT_EQ(told.size(), 1u);
        const wxString text = told[0].text;
        EXPECT_EQ(told[0].caption, "Information");
        const wxString head = (c.earlier ? texts.kept : texts.none) + path + wxS("\n");
        EXPECT_TRUE(text.StartsWith(head)) << text;
        // The reason follows the path.
        EXPECT_GT(text.length(), head.length()) << text;
        if (c.error != 0)
        {
            EXPECT_TRUE(text.EndsWith(wxSysErrorMsgStr(c.error))) << text;
        }
    }
}

// The file dialogs of the commands list only folders that are there: while
// the path is chosen, a plain file that stands in the place of its folder
// (the fault "its folder a plain file") waits aside, a folder in its place;
// Restore puts it back, as does the end of the object.
class FaultAside
{
public:
    explicit FaultAside(const wxString& path)
        : m_folder(std::filesystem::path(path.utf8_string()).parent_path().string())
    {
        if (!std::filesystem::is_regular_file(m_folder))
            return;
        m_aside = m_folder + "-aside";
        std::filesystem::rename(m_folder, m_aside);
        std::filesystem::create_directory(m_folder);
    }
    ~FaultAside() { Restore(); }
    FaultAside(const FaultAside&) = delete;
    FaultAside& operator=(const FaultAside&) = delete;
    void Restore()
    {
        if (m_aside.empty())
            return;
        std::filesystem::remove_all(m_folder);
        std::filesystem::rename(m_aside, m_folder);
        m_aside.clear();
    }

private:
    std::string m_folder, m_aside;
};

// "Write file" of a plot file (Vurovi's output dialog, Zuro's plot dialog).
// A plot file's path holds 255 bytes at most, and the file is written under
// a hidden name two bytes longer: a file whose own path fits but whose
// hidden one does not is said as such, not as a path too long of its own.
inline void CheckPlotFileFaults(const TempDir& dir, const std::function<bool(const wxString&)>& write)
{
    const wxString none = wxS("The plot file could not be written; no file was written:\n");
    CheckOutputFaults(
        dir, "job.plt",
        {wxS("The plot file could not be written; the earlier file of this name is left as it was:\n"), none},
        write);

    std::filesystem::create_directory(dir.File("long"));
    const std::string folder = dir.File("long/");
    ASSERT_LT(folder.size() + 10, 253u);
    for (const size_t length : {253u, 254u, 256u})
    {
        SCOPED_TRACE(length);
        const std::string path = folder + std::string(length - folder.size() - 4, 'p') + ".plt";
        ASSERT_EQ(path.size(), length);
        const std::string hidden = folder + "." + path.substr(folder.size()) + "~";
        MessageBoxRecorder boxes;
        const bool written = write(wxString::FromUTF8(path));
        EXPECT_TRUE(HiddenFiles(dir.File("long")).empty());
        if (length == 253)
        {
            EXPECT_TRUE(written);
            EXPECT_TRUE(boxes.Shown().empty());
            std::filesystem::remove(path);
            continue;
        }
        EXPECT_FALSE(written);
        EXPECT_FALSE(std::filesystem::exists(path));
        const wxString why =
            length == 254
                ? wxString::Format(wxS("The file is written under the hidden name %s beside it until it is whole, "
                                       "and that path is longer than 255 bytes; a shorter name can be written."),
                                   wxString::FromUTF8(hidden))
                : wxString::Format(wxS("The path %s is longer than 255 bytes."), wxString::FromUTF8(path));
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, none + wxString::FromUTF8(path) + wxS("\n") + why);
    }
}

// What is left in a spool folder of the jobs of the extension: the jobs
// and the hidden files they are written under (".<n>", and any hidden file
// beside one of those).
inline std::vector<std::string> SpoolJobsLeft(const std::string& folder, const std::string& ext)
{
    std::vector<std::string> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    {
        const std::string name = entry.path().filename().string();
        const size_t number = name.find_first_not_of('.');
        const bool hidden = number > 0 && number != std::string::npos && isdigit((unsigned char)name[number]);
        const bool job = name.size() > ext.size() + 1 && name.compare(name.size() - ext.size() - 1, std::string::npos,
                                                                      "." + ext) == 0;
        if (hidden || job)
            found.push_back(name);
    }
    return found;
}

// A spool job (the offline and net print of the plot dialogs, the net cut
// of the cut dialog) that cannot be written into its folder: `run` runs the
// job's command, which writes one job of the extension into the folder. The
// user is told, once, "Open file error!", on the next line the file (the
// job's name "<n>.<ext>" in the folder, or the folder itself when it cannot
// be had) and on the line after it why; no part of the job is left.
inline void CheckSpoolJobFaults(const wxString& folder, const std::string& ext, const std::function<void()>& run)
{
    enum Fault
    {
        READ_ONLY, // the folder cannot be written
        NO_FOLDER, // a plain file stands in its place
        FULL_DISK, // a write fails after 16 bytes
    };
    struct Case
    {
        const char* what;
        Fault fault;
        int error; // the system's reason, in the message's reason
    };
    const Case cases[] = {
        {"the folder read-only", READ_ONLY, EACCES},
        {"a plain file in place of the folder", NO_FOLDER, ENOTDIR},
        {"a full disk", FULL_DISK, EFBIG},
    };
    const std::string where = folder.utf8_string();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(mkdir(where.c_str(), 0700) == 0 || errno == EEXIST);
        ASSERT_TRUE(SpoolJobsLeft(where, ext).empty());
        // The folder waits aside with what else it holds (the program's
        // own files) while a plain file stands in its place.
        const std::string aside = where + "-aside";
        if (c.fault == NO_FOLDER)
        {
            std::filesystem::rename(where, aside);
            std::ofstream(where) << "in the way";
        }
        MessageBoxRecorder boxes;
        {
            // Held to the permissions also when the tests run as root.
            PermissionsApply asUser;
            std::unique_ptr<NoRoom> full;
            if (c.fault == READ_ONLY)
            {
                ASSERT_EQ(chmod(where.c_str(), 0500), 0);
            }
            if (c.fault == FULL_DISK)
            {
                full.reset(new NoRoom(16));
                ASSERT_TRUE(full->IsSet());
            }
            run();
        }
        chmod(where.c_str(), 0700);
        std::string inTheWay;
        if (c.fault == NO_FOLDER)
        {
            {
                std::ifstream file(where);
                inTheWay.assign(std::istreambuf_iterator<char>(file), {});
            }
            std::filesystem::remove(where);
            std::filesystem::rename(aside, where);
        }
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].caption, "Information");
        const wxArrayString lines = wxSplit(boxes.Shown()[0].text, '\n', 0);
        ASSERT_EQ(lines.size(), 3u) << boxes.Shown()[0].text;
        EXPECT_EQ(lines[0], "Open file error!");
        if (c.fault == NO_FOLDER)
        {
            EXPECT_EQ(lines[1], folder);
            EXPECT_EQ(lines[2], wxSysErrorMsgStr(c.error));
            EXPECT_EQ(inTheWay, "in the way");
            continue;
        }
        // The job's own name, a number.
        const wxString name = lines[1].AfterLast('/');
        EXPECT_EQ(lines[1].BeforeLast('/'), folder);
        EXPECT_TRUE(name.EndsWith("." + ext) && name.BeforeFirst('.').IsNumber()) << name;
        EXPECT_TRUE(lines[2].Contains(wxSysErrorMsgStr(c.error))) << lines[2];
        EXPECT_TRUE(SpoolJobsLeft(where, ext).empty());
    }
}
