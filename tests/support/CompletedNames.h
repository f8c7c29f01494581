// A save dialog whose name the command completes with an extension after the
// dialog: the name typed without its extension, through each such command,
// where the files of the completed name are there already. The dialog asked
// only about the name as typed; the command asks about the files the
// completed name replaces, once, and No leaves them as they were. A name
// typed whole was asked about by the dialog and is not asked about again;
// a command that writes files beside the one named asks about them all
// itself, once, however the name was typed, its dialog asking nothing.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/msgdlg.h>
#include <wx/string.h>

#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/TempDir.h"

struct CompletingCommand
{
    const char* what;
    // The files the command writes for the name "x", the first the one the
    // name itself becomes ("x.dxf", then "x.RUL" beside it).
    std::vector<std::string> written;
    // Runs the command, its save dialog answered with the path; the message
    // boxes it shows are answered by the test.
    std::function<void(const wxString& typed)> run;
    // Whether the save dialog is the one that asks about a name typed
    // whole; with files written beside it, the command asks instead.
    bool dialogAsks = true;
};

inline void CheckCompletedNames(const TempDir& dir, const std::vector<CompletingCommand>& commands)
{
    const std::string earlier = "an earlier file";
    enum Answer
    {
        NO,
        YES,
        TYPED_WHOLE, // the name typed with its extension
    };
    int n = 0;
    for (const CompletingCommand& c : commands)
        for (Answer answer : {NO, YES, TYPED_WHOLE})
        {
            SCOPED_TRACE(std::string(c.what) + (answer == NO ? ", No" : answer == YES ? ", Yes" : ", typed whole"));
            const std::string folder = "named" + std::to_string(++n);
            std::filesystem::create_directory(dir.File(folder));
            wxArrayString paths;
            for (const std::string& name : c.written)
            {
                dir.Write(folder + "/" + name, earlier);
                paths.Add(dir.WxFile(folder + "/" + name));
            }
            MessageBoxRecorder boxes;
            boxes.Answer(answer == NO ? wxNO : wxYES);
            c.run(answer == TYPED_WHOLE ? paths[0] : dir.WxFile(folder + "/x"));
            // Asked once, before anything else is said, or not at all.
            std::vector<MessageBoxRecorder::Box> questions;
            for (const MessageBoxRecorder::Box& box : boxes.Shown())
                if (box.text.EndsWith(wxS(" is existed ! Will you overwrite it ?")) ||
                    box.text.StartsWith(wxS("These files exist already:")))
                    questions.push_back(box);
            if (answer == TYPED_WHOLE && c.dialogAsks)
                EXPECT_TRUE(questions.empty()) << questions[0].text;
            else
            {
                ASSERT_EQ(questions.size(), 1u);
                const wxString question =
                    paths.size() == 1
                        ? wxS("File \"") + paths[0] + wxS("\" is existed ! Will you overwrite it ?")
                        : wxS("These files exist already:\n") + wxJoin(paths, '\n', 0) +
                              wxS("\nWill you overwrite them ?");
                EXPECT_EQ(boxes.Shown()[0].text, question);
                EXPECT_EQ(boxes.Shown()[0].caption, wxS("Information"));
                EXPECT_EQ(boxes.Shown()[0].style & (wxYES_NO | wxNO_DEFAULT), wxYES_NO | wxNO_DEFAULT);
            }
            for (const std::string& name : c.written)
            {
                if (answer == NO)
                    EXPECT_EQ(dir.Read(folder + "/" + name), earlier) << name;
                else
                    EXPECT_NE(dir.Read(folder + "/" + name), earlier) << name;
            }
            // Nothing under the name as typed.
            EXPECT_FALSE(std::filesystem::exists(dir.File(folder + "/x")));
        }
}
