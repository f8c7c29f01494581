#include "shell/CompleteSaveName.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/msgdlg.h>

#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/TempDir.h"

namespace {
class CompleteSaveNameTest : public TempFolderTest
{
};
} // namespace

// The three ways a name takes the extension, where no file stands under the
// name made: nothing is asked.
TEST_F(CompleteSaveNameTest, EachRuleMakesTheNameAndAsksNothingWhereNoFileIs)
{
    struct Case
    {
        ESaveExtension how;
        const char* extension;
        const char* typed;
        const char* made;
    };
    const ESaveExtension none = ESaveExtension::IfNone, unless = ESaveExtension::UnlessThere,
                         other = ESaveExtension::InPlaceOfOther;
    const Case cases[] = {
        {none, "dxf", "/a/shirt", "/a/shirt.dxf"},
        {none, ".zid", "/a/shirt", "/a/shirt.zid"},
        {none, "dxf", "/a/shirt.txt", "/a/shirt.txt"},
        {none, "dxf", "/a.b/shirt", "/a.b/shirt.dxf"},
        {none, "", "/a/shirt", "/a/shirt"},
        {none, "dxf", "", ""},
        {unless, "sgd", "/a/table", "/a/table.sgd"},
        {unless, "sgd", "/a/table.SGD", "/a/table.SGD"},
        {unless, "sgd", "/a/table.txt", "/a/table.txt.sgd"},
        // New: the garment's and the project's extension in place of any other.
        {other, "zid", "/a/pattern.dxf", "/a/pattern.zid"},
        {other, "zid", "/a/pattern", "/a/pattern.zid"},
        {other, "zid", "/a/PATTERN.ZID", "/a/PATTERN.ZID"},
        {other, "zid", "/a/pattern.Zid", "/a/pattern.Zid"},
        {other, "zid", "/a/x.y/pattern", "/a/x.y/pattern.zid"},
        {other, "tmk", "/d/plan.txt", "/d/plan.tmk"},
        {other, "tmk", "/d/a.b.Tmk", "/d/a.b.Tmk"},
        {other, "tmk", "/d/a.b", "/d/a.tmk"},
    };
    MessageBoxRecorder boxes;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(CompleteSaveName(wxString::FromUTF8(c.typed), wxString::FromUTF8(c.extension), nullptr, c.how),
                  wxString::FromUTF8(c.made));
    }
    EXPECT_TRUE(boxes.Shown().empty());
}

// A name made is asked about, and only about the files (not folders) it
// would replace, with the files beside it in the one question that names
// them all.
TEST_F(CompleteSaveNameTest, ANameMadeIsAskedAboutOnceForTheFilesItWouldReplace)
{
    dir.Write("drawing.dxf", "drawing");
    dir.Write("rules.RUL", "rules");
    dir.Write("both.dxf", "drawing");
    dir.Write("both.RUL", "rules");
    std::filesystem::create_directories(dir.File("folder.dxf"));
    const auto ruleFile = [](const wxString& drawing) {
        wxArrayString files;
        files.Add(drawing.BeforeLast('.') + wxS(".RUL"));
        return files;
    };
    struct Case
    {
        const char* typed;
        int answer;
        const char* asked; // the files named, one a line; null: nothing asked
        bool kept;
    };
    const Case cases[] = {
        {"drawing", wxNO, "drawing.dxf", false},
        {"drawing", wxYES, "drawing.dxf", true},
        {"rules", wxYES, "rules.RUL", true},
        {"both", wxNO, "both.dxf\nboth.RUL", false},
        {"both", wxYES, "both.dxf\nboth.RUL", true},
        {"both.dxf", wxNO, "both.dxf\nboth.RUL", false},
        {"drawing.dxf", wxYES, "drawing.dxf", true},
        {"folder", wxNO, nullptr, true},
        {"new", wxNO, nullptr, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.typed) + (c.answer == wxYES ? " Yes" : " No"));
        MessageBoxRecorder boxes;
        boxes.Answer(c.answer);
        const wxString typed = dir.WxFile(c.typed);
        const wxString made = CompleteSaveName(typed, wxS("dxf"), nullptr, ESaveExtension::IfNone, ruleFile);
        const wxString whole = typed.EndsWith(wxS(".dxf")) ? typed : typed + wxS(".dxf");
        EXPECT_EQ(made, c.kept ? whole : wxString());
        if (!c.asked)
        {
            EXPECT_TRUE(boxes.Shown().empty());
            continue;
        }
        ASSERT_EQ(boxes.Shown().size(), 1u);
        wxArrayString files = wxSplit(wxString::FromUTF8(c.asked), '\n', '\0');
        for (wxString& file : files)
            file = dir.WxFile(file.utf8_string());
        EXPECT_EQ(boxes.Shown()[0].text,
                  files.size() == 1 ? wxS("File \"") + files[0] + wxS("\" is existed ! Will you overwrite it ?")
                                    : wxS("These files exist already:\n") + wxJoin(files, '\n', 0) +
                                          wxS("\nWill you overwrite them ?"));
        EXPECT_EQ(boxes.Shown()[0].caption, wxS("Information"));
        EXPECT_EQ(boxes.Shown()[0].style & (wxYES_NO | wxNO_DEFAULT), wxYES_NO | wxNO_DEFAULT);
    }

    // Without files beside it, a name typed whole is asked about too.
    const auto question = [&](const char* name) {
        return wxS("File \"") + dir.WxFile(name) + wxS("\" is existed ! Will you overwrite it ?");
    };
    MessageBoxRecorder boxes;
    boxes.Answer(wxNO);
    EXPECT_EQ(CompleteSaveName(dir.WxFile("both.dxf"), wxS("dxf"), nullptr), wxString());
    EXPECT_EQ(boxes.Texts(), std::vector<wxString>{question("both.dxf")});
    // A name typed with another extension, both files there: only the file
    // the name becomes is asked about.
    dir.Write("plan.txt", "notes");
    dir.Write("plan.tmk", "project");
    boxes.Clear();
    boxes.Answer(wxYES);
    EXPECT_EQ(CompleteSaveName(dir.WxFile("plan.txt"), wxS("tmk"), nullptr, ESaveExtension::InPlaceOfOther),
              dir.WxFile("plan.tmk"));
    EXPECT_EQ(boxes.Texts(), std::vector<wxString>{question("plan.tmk")});
}
