/*
 * Tests the message box layer: ShowMessageBox calls a replaceable handler, MessageBoxRecorder
 * records boxes and answers from a queue before restoring the handler it replaced, and
 * BreakLongRuns splits runs of text too wide for a line. Real boxes are measured to show the
 * longest messages fit a 1024-pixel screen with no character lost, and the program folder's
 * override is checked at the end.
 */
#include <errno.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/RealMessageBox.h"
#include "tests/support/TempDir.h"

// The recorder answers wxOK unless an answer is queued; the queued wxNO goes to the first box
// only, and the second gets wxOK.
TEST(MessageBox, RecorderSeesEveryBoxAndAnswersInTurn)
{
    MessageBoxRecorder boxes(wxOK);
    boxes.Answer(wxNO);
    EXPECT_EQ(ShowMessageBox("Overwrite?", "Information", wxYES_NO), wxNO);
    EXPECT_EQ(ShowMessageBox("Done"), wxOK);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].text, "Overwrite?");
    EXPECT_EQ(boxes.Shown()[0].style, wxYES_NO);
    EXPECT_EQ(boxes.Shown()[1].caption, "Information");
}

// The inner recorder must take the box shown while it lives and hand the next one back to the
// handler before it, so the outer handler is called once, for "outer".
TEST(MessageBox, RecorderRestoresTheHandlerBefore)
{
    int outer = 0;
    MessageBoxHandler previous = SetMessageBoxHandler([&](const wxString&, const wxString&, long, wxWindow*) {
        ++outer;
        return int(wxYES);
    });
    {
        MessageBoxRecorder inner;
        ShowMessageBox("inner");
    }
    EXPECT_EQ(ShowMessageBox("outer"), wxYES);
    EXPECT_EQ(outer, 1);
    // The handler in place before the test is put back so later tests do not see this one.
    SetMessageBoxHandler(previous);
}

namespace {
// Spaces and line ends are dropped so that text broken into lines by the real box compares equal
// to the text given.
wxString WithoutSpaces(const wxString& text)
{
    wxString out;
    for (wxUniChar c : text)
        if (c != ' ' && c != '\n')
            out += c;
    return out;
}
} // namespace

// Where a text is broken for the box, measured here ten pixels a character
// with lines of 100 pixels at most.
TEST(MessageBox, LongRunsBreakAfterASlashNearTheEndOrWhereTheyMust)
{
    // At ten pixels a character and 100 pixels a line, ten characters fill a line.
    const auto tenEach = [](const wxString& s) { return int(s.length()) * 10; };
    const struct
    {
        const char* what;
        const char* text;
        const char* shown;
    } cases[] = {
        {"a line that fits", "Fits well.", "Fits well."},
        {"words the box wraps at their spaces itself", "one two three four five six seven eight",
         "one two three four five six seven eight"},
        {"a run as wide as a line", "0123456789", "0123456789"},
        {"a run broken where it must", "abcdefghijklmnopqrstuvwxy", "abcdefghij\nklmnopqrst\nuvwxy"},
        {"a path broken after a slash in the second half", "/aaaaaaa/bbbbbbbbbbbbb", "/aaaaaaa/\nbbbbbbbbbb\nbbb"},
        {"the last slash of the line taken", "/aa/bbbbb/ccccccccc", "/aa/bbbbb/\nccccccccc"},
        {"a slash in the first half not taken", "/a/bbbbbbbbbbbbbbbb", "/a/bbbbbbb\nbbbbbbbbb"},
        {"only the run too wide broken, the words around it kept", "File /aaaaaaaaaaaaaaa is bad.",
         "File /aaaaaaaaa\naaaaaa is bad."},
        {"each line by itself", "Fits.\nabcdefghijklm\n\nlast", "Fits.\nabcdefghij\nklm\n\nlast"},
        {"Chinese, which breaks beside every character", "文件本身的名称不算太长", "文件本身的名称不算太长"},
        {"a path between Chinese characters", "文件/aaaaaaaaaaaaaa太长", "文件/aaaaaaaaa\naaaaa太长"},
    };
    // For "/aaaaaaa/bbbbbbbbbbbbb" the first ten characters end in "/b"; the slash is the ninth,
    // in the second half, so the line breaks after it and the 13 b's become ten and three. In
    // "/a/bbbbbbbbbbbbbbbb" the last slash is the third character, in the first half, so the break
    // falls after ten characters.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BreakLongRuns(wxString::FromUTF8(c.text), 100, tenEach).utf8_string(), std::string(c.shown));
    }
}

// The longest messages the programs give, as their tests record them: a
// path of a whole name's length, a run with no space in it that the box
// cannot wrap, and the lists of names. Each fits a screen 1024 pixels wide
// in the real box, every character of it there to read; what a handler
// records is the text as given.
TEST(MessageBox, TheLongestMessagesFitTheScreenWhole)
{
    // The real box needs a running application with a display.
    if (!wxTheApp)
        GTEST_SKIP() << "needs a display";
    TempDir dir;
    // Names are built from the longest name the temporary folder allows, so the cases hold on any
    // file system.
    const long most = pathconf(dir.Path().c_str(), _PC_NAME_MAX);
    ASSERT_GT(most, 20);
    // A name of the length: the letter over and over between the two ends.
    const auto named = [](long length, char letter, const std::string& start, const std::string& end) {
        return start + std::string(size_t(length) - start.size() - end.size(), letter) + end;
    };
    const wxString hiddenTooLong =
        wxS("The file's own name fits, but not the longer name of the hidden file beside it (\".<name>~\") that "
            "writing it needs: the file system allows no name that long. A shorter name can be written.");
    // A name of most - 1 bytes fits, but its hidden ".name~" is most + 1 bytes; the next name is
    // itself most + 1 bytes.
    const wxString tac = dir.WxFile(named(most - 1, 'n', "", ".tac"));
    const wxString tooLongTac = dir.WxFile(named(most + 1, 'n', "", ".tac"));
    // A page's path of 254 bytes: its hidden path is two bytes longer.
    const std::string page = named(long(254 - dir.Path().size() - 1), 'M', "job-A", "-1.plt");
    const wxString pagePath = dir.WxFile(page);
    const wxString hiddenPage = dir.WxFile("." + page + "~");
    // A name of 254 bytes whose hidden name is 256 bytes long.
    const wxString longPage = dir.WxFile(named(254, 'M', "job-B", "-1.plt"));
    const struct
    {
        const char* what;
        wxString text;
    } cases[] = {
        {"Export Tac, the hidden name too long",
         wxS("The TAC file could not be written; no file was written:\n") + tac + wxS("\n") + hiddenTooLong},
        {"Export Tac, the name too long", wxS("The TAC file could not be written; no file was written:\n") +
                                              tooLongTac + wxS("\n") + wxSysErrorMsgStr(ENAMETOOLONG)},
        {"Write file, the hidden path too long",
         wxS("The plot files could not be written; no file was written:\n") + pagePath +
             wxS("\nThe file is written under the hidden name ") + hiddenPage +
             wxS(" beside it until it is whole, and that path is longer than 255 bytes; a shorter name can be "
                 "written.")},
        {"Write file, a name of 254 bytes", wxS("The plot files could not be written; no file was written:\n") +
                                                longPage + wxS("\n") + hiddenTooLong},
        {"Export NC, the pages replaced and deleted",
         wxS("The folder already holds NC files of this name. The new files replace:\ncut.nc\ncut-1.nc\nThe "
             "earlier pages that are not written again are deleted:\ncut-2.nc\ncut-3.nc\ncut-4.nc\ncut-5.nc\n"
             "cut-6.nc\ncut-7.nc\ncut-8.nc\ncut-9.nc\ncut-10.nc\ncut-11.nc\n") +
             wxString::FromUTF8("\u2026 and 3 more\nReplace and delete them?")},
        {"Export Tac in Chinese, the hidden name too long",
         wxString::FromUTF8("TAC 文件未能写出，没有写出文件：\n") + tac +
             wxString::FromUTF8("\n文件本身的名称不算太长，但写出它所需的旁边隐藏文件的名称（“.<名称>~”）更长，超出了"
                                "文件系统允许的长度。请使用较短的名称。")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        {
            // The recorder goes first, in its own block, so the handler sees the text exactly as
            // given and is gone before the real box is shown.
            MessageBoxRecorder boxes;
            ShowMessageBox(c.text, wxS("Information"), wxOK | wxCENTRE);
            ASSERT_EQ(boxes.Texts(), std::vector<wxString>{c.text});
        }
        // The real box must be narrower than the screen and cut nothing, and its labels together
        // must hold every character of the text.
        const RealMessageBox box = ShowRealMessageBox(c.text, wxS("Information"), wxOK | wxCENTRE);
        ASSERT_TRUE(box.shown);
        EXPECT_LT(box.width, 1024);
        EXPECT_TRUE(box.cut.empty());
        wxString shown;
        for (const wxString& label : box.labels)
            shown += label;
        EXPECT_EQ(WithoutSpaces(shown).utf8_string(), WithoutSpaces(c.text).utf8_string());
    }
}

class ProgramFolderTest : public TempFolderTest
{
};

TEST_F(ProgramFolderTest, OverrideNamesFilesInTheTestFolder)
{
    // Before any override the program folder is the test's folder itself, without the trailing
    // slash.
    EXPECT_EQ(CProgramFolder::Get(), dir.WxFile("").BeforeLast('/'));
    EXPECT_EQ(CProgramFolder::File("Setting.ini"), dir.WxFile("Setting.ini"));
    // The override is given with a trailing slash, and Get gives it back without one.
    CProgramFolder::SetOverride(dir.WxFile("sub/"));
    EXPECT_EQ(CProgramFolder::Get(), dir.WxFile("sub"));
}

// Clearing the override must give the folder of the running executable, so a file named
// OutputTests is expected there; the saved folder is put back afterwards.
TEST(ProgramFolder, WithoutOverrideItIsTheExecutablesFolder)
{
    const wxString saved = CProgramFolder::Get();
    CProgramFolder::SetOverride(wxString());
    const wxString folder = CProgramFolder::Get();
    CProgramFolder::SetOverride(saved);
    EXPECT_TRUE(wxFileExists(folder + "/OutputTests"));
}
