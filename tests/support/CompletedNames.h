// A save dialog whose name the command completes with an extension after the
// dialog, through each such command, where the files that the name makes are
// there already: the name typed without its extension, typed whole, and typed
// with another extension ("plan.txt", beside "plan.tmk" for New). The dialog
// asks nothing; the command asks about the files it replaces, once, before
// anything else is said, and No leaves them as they were.
#pragma once

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/string.h>

#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/TempDir.h"

struct CompletingCommand
{
    const char* what;
    // The files the command writes for the name "x" (typed with or without
    // its extension), the first the one the name itself becomes ("x.dxf",
    // then "x.RUL" beside it).
    std::vector<std::string> written;
    // Those it writes for the name "x.txt": "x.txt" where another extension
    // is kept, "x.tmk" where it is put in place of it.
    std::vector<std::string> writtenForOther;
    // Runs the command, its save dialog answered with the path; the message
    // boxes it shows are answered by the test.
    std::function<void(const wxString& typed)> run;
    // The name "x" typed whole; empty: the first file written.
    std::string whole = std::string();
    // The question about the files there (full paths, in the order written),
    // where it is not the one about a name completed.
    std::function<wxString(const wxArrayString& there)> question = nullptr;
};

// The styles of the save dialogs shown while it lives.
class SaveDialogStyles : public wxModalDialogHook
{
public:
    SaveDialogStyles() { Register(); }
    ~SaveDialogStyles() override { Unregister(); }
    SaveDialogStyles(const SaveDialogStyles&) = delete;
    SaveDialogStyles& operator=(const SaveDialogStyles&) = delete;
    const std::vector<long>& Seen() const { return m_seen; }

protected:
    int Enter(wxDialog* dialog) override
    {
        const wxFileDialog* file = dynamic_cast<wxFileDialog*>(dialog);
        if (file && (file->GetWindowStyleFlag() & wxFD_SAVE))
            m_seen.push_back(file->GetWindowStyleFlag());
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    std::vector<long> m_seen;
};

inline void CheckCompletedNames(const TempDir& dir, const std::vector<CompletingCommand>& commands)
{
    const std::string earlier = "an earlier file";
    enum Answer
    {
        NO,
        YES,
        TYPED_WHOLE,     // the name typed with its extension, Yes
        OTHER_EXTENSION, // the name typed with another extension, there too, Yes
    };
    const char* const said[] = {", No", ", Yes", ", typed whole", ", typed with another extension"};
    int n = 0;
    for (const CompletingCommand& c : commands)
        for (Answer answer : {NO, YES, TYPED_WHOLE, OTHER_EXTENSION})
        {
            SCOPED_TRACE(std::string(c.what) + said[answer]);
            // Each case on its own: a fatal failure ends only its case.
            [&] {
                const std::string folder = "named" + std::to_string(++n) + "/";
                std::filesystem::create_directory(dir.File(folder));
                const std::vector<std::string>& made = answer == OTHER_EXTENSION ? c.writtenForOther : c.written;
                std::vector<std::string> there = made;
                if (answer == OTHER_EXTENSION && std::find(there.begin(), there.end(), "x.txt") == there.end())
                    there.push_back("x.txt");
                for (const std::string& name : there)
                    dir.Write(folder + name, earlier);
                const std::string typed = answer == OTHER_EXTENSION ? "x.txt"
                                          : answer == TYPED_WHOLE   ? (c.whole.empty() ? c.written[0] : c.whole)
                                                                    : "x";

                MessageBoxRecorder boxes;
                boxes.Answer(answer == NO ? wxNO : wxYES);
                SaveDialogStyles dialogs;
                c.run(dir.WxFile(folder + typed));

                ASSERT_FALSE(dialogs.Seen().empty());
                for (long style : dialogs.Seen())
                    EXPECT_EQ(style & wxFD_OVERWRITE_PROMPT, 0);
                // Asked once, before anything else is said, about every file
                // the name replaces.
                std::vector<MessageBoxRecorder::Box> questions;
                for (const MessageBoxRecorder::Box& box : boxes.Shown())
                    if ((box.style & wxYES_NO) == wxYES_NO)
                        questions.push_back(box);
                ASSERT_EQ(questions.size(), 1u);
                wxArrayString paths;
                for (const std::string& name : made)
                    paths.Add(dir.WxFile(folder + name));
                const wxString question =
                    c.question          ? c.question(paths)
                    : paths.size() == 1 ? wxS("File \"") + paths[0] + wxS("\" is existed ! Will you overwrite it ?")
                                        : wxS("These files exist already:\n") + wxJoin(paths, '\n', 0) +
                                              wxS("\nWill you overwrite them ?");
                EXPECT_EQ(boxes.Shown()[0].text, question);
                EXPECT_EQ(boxes.Shown()[0].caption, wxS("Information"));
                EXPECT_EQ(boxes.Shown()[0].style & (wxYES_NO | wxNO_DEFAULT), wxYES_NO | wxNO_DEFAULT);
                for (const std::string& name : there)
                {
                    const bool replaced = answer != NO && std::find(made.begin(), made.end(), name) != made.end();
                    if (replaced)
                        EXPECT_NE(dir.Read(folder + name), earlier) << name;
                    else
                        EXPECT_EQ(dir.Read(folder + name), earlier) << name;
                }
                // Nothing under the name as typed without its extension.
                EXPECT_FALSE(std::filesystem::exists(dir.File(folder + "x")));
            }();
        }
}
