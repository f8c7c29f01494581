// What Export Tac and Export NC tell the user: a TAC file that cannot be
// written; the NC files an export replaces or deletes, a marker with nothing
// laid, a set of pages that cannot be written whole, an earlier page that
// cannot be deleted.
#include <errno.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/log.h>

#include "mark/app/MarkExportSeam.h"
#include "tests/garvel/marker/PlacedMark.h"
#include "tests/support/FileSetRefusals.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/OutputFaults.h"
#include "tests/support/TempDir.h"

TEST(MarkExportSeamTest, ExportNcSaysWhatItDidNotWriteOrDelete)
{
    TempDir dir;
    PlacedMark m;
    m.task.EnableAutoPage(true);
    m.task.SetPageLength(1.0f);
    const wxString path = dir.WxFile("cut.nc");
    MessageBoxRecorder boxes(wxYES);

    // Nothing laid: nothing written, and said.
    EXPECT_TRUE(ExportMarkerNC(&m.mark, path, wxS("5"), wxS("4"), 0, nullptr));
    EXPECT_EQ(boxes.Texts(), std::vector<wxString>{wxS("The marker has no piece laid: no NC file was written.")});
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));

    // Two lays over an earlier export of three.
    CPieceData& p = m.Piece("P", 30, 4);
    m.Place(p, 40, 10);
    m.Place(p, 135, 10);
    m.mark.GetMarkLength();
    const std::vector<std::string> earlier = {"cut.nc", "cut-1.nc", "cut-2.nc"};
    const struct
    {
        const char* what;
        const char* cannotTakeName;
        const char* cannotDelete;
        bool written;
        wxString told;
        std::vector<std::string> asBefore;
    } cases[] = {
        {"the second lay fails", "cut-1.nc", "", false,
         wxS("The NC files could not be written; the earlier files of this name are left as they were:\n") +
             dir.WxFile("cut-1.nc") + wxS("\n") + wxSysErrorMsgStr(EIO),
         {"cut.nc", "cut-1.nc", "cut-2.nc"}},
        {"the earlier third lay cannot be deleted", "", "cut-2.nc", true,
         wxS("The NC files were written, but:\n") + dir.WxFile("cut-2.nc") + wxS(" could not be deleted"),
         {"cut-2.nc"}},
        {"all goes well", "", "", true, wxString(), {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        for (const std::string& name : earlier)
            dir.Write(name, "earlier " + name);
        boxes.Clear();
        {
            FileSetRefusals refusals;
            if (*c.cannotTakeName)
                refusals.cannotTakeName = {c.cannotTakeName};
            if (*c.cannotDelete)
                refusals.cannotDelete = {c.cannotDelete};
            EXPECT_EQ(ExportMarkerNC(&m.mark, path, wxS("5"), wxS("4"), 0, nullptr), c.written);
        }
        // After the question about the earlier third lay.
        std::vector<wxString> told = {wxS("The folder already holds NC files of this name. The new files replace:\n"
                                          "cut.nc\ncut-1.nc\nThe earlier pages that are not written again are "
                                          "deleted:\ncut-2.nc\nReplace and delete them?")};
        if (!c.told.empty())
            told.push_back(c.told);
        EXPECT_EQ(boxes.Texts(), told);
        for (const std::string& name : earlier)
        {
            const bool kept = std::find(c.asBefore.begin(), c.asBefore.end(), name) != c.asBefore.end();
            EXPECT_EQ(dir.Read(name) == "earlier " + name, kept) << name;
        }
        if (c.written)
        {
            EXPECT_EQ(std::filesystem::exists(dir.File("cut-2.nc")), *c.cannotDelete != 0);
        }
        size_t hidden = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
            hidden += e.path().filename().string()[0] == '.';
        EXPECT_EQ(hidden, 0u);
    }
}

// The files an NC export replaces or deletes are asked about once, before
// anything is written, unless they are the chosen file alone (which the
// file dialog asked about); No writes and deletes nothing.
TEST(MarkExportSeamTest, ExportNcAsksOnceAboutEveryFileItReplacesOrDeletes)
{
    TempDir dir;
    PlacedMark m;
    m.task.EnableAutoPage(true);
    m.task.SetPageLength(1.0f);
    CPieceData& p = m.Piece("P", 30, 4);
    // Two lays: cut.nc and cut-1.nc.
    m.Place(p, 40, 10);
    m.Place(p, 135, 10);
    m.mark.GetMarkLength();
    const wxString replaceOnly = wxS("The folder already holds NC files of this name:\n%s\nReplace them with the new "
                                     "files?");
    const wxString replaceAndDelete = wxS("The folder already holds NC files of this name. The new files replace:\n"
                                          "%s\nThe earlier pages that are not written again are deleted:\n%s\n"
                                          "Replace and delete them?");
    // One file alone, the chosen one too: its file dialog asked nothing.
    const auto alone = [&](const char* name) {
        return wxS("File \"") + dir.WxFile(name) + wxS("\" is existed ! Will you overwrite it ?");
    };
    const wxString chosenAlone = alone("cut.nc");
    // An export of fifteen lays before.
    std::vector<std::string> longer = {"cut.nc", "cut-1.nc"}, beyond;
    for (int k = 2; k <= 14; ++k)
        beyond.push_back("cut-" + std::to_string(k) + ".nc");
    longer.insert(longer.end(), beyond.begin(), beyond.end());
    const struct
    {
        const char* what;
        std::vector<std::string> earlier;
        int answer;
        wxString asked; // empty: no question
        std::vector<std::string> deleted;
    } cases[] = {
        {"none there", {}, wxYES, wxString(), {}},
        {"the chosen file alone, refused", {"cut.nc"}, wxNO, chosenAlone, {}},
        {"the chosen file alone", {"cut.nc"}, wxYES, chosenAlone, {}},
        {"a numbered page past a gap stays", {"cut.nc", "cut-2.nc"}, wxYES, chosenAlone, {}},
        {"a numbered page without the chosen file", {"cut-1.nc"}, wxNO, alone("cut-1.nc"), {}},
        {"both pages", {"cut.nc", "cut-1.nc"}, wxYES, wxString::Format(replaceOnly, "cut.nc\ncut-1.nc"), {}},
        {"a longer export, refused", {"cut.nc", "cut-1.nc", "cut-2.nc", "cut-3.nc", "cut-5.nc"}, wxNO,
         wxString::Format(replaceAndDelete, "cut.nc\ncut-1.nc", "cut-2.nc\ncut-3.nc"), {}},
        {"a longer export", {"cut.nc", "cut-1.nc", "cut-2.nc", "cut-3.nc", "cut-5.nc"}, wxYES,
         wxString::Format(replaceAndDelete, "cut.nc\ncut-1.nc", "cut-2.nc\ncut-3.nc"), {"cut-2.nc", "cut-3.nc"}},
        {"a long run deleted: its first ten names and how many more", longer, wxYES,
         wxString::Format(replaceAndDelete, "cut.nc\ncut-1.nc",
                          "cut-2.nc\ncut-3.nc\ncut-4.nc\ncut-5.nc\ncut-6.nc\ncut-7.nc\ncut-8.nc\ncut-9.nc\n"
                          "cut-10.nc\ncut-11.nc\n" + wxString::FromUTF8("\u2026 and 3 more")),
         beyond},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
            std::filesystem::remove(e.path());
        const std::vector<std::string>& earlier = c.earlier;
        for (const std::string& name : earlier)
            dir.Write(name, "earlier " + name);

        MessageBoxRecorder boxes(c.answer);
        const bool written = ExportMarkerNC(&m.mark, dir.WxFile("cut.nc"), wxS("5"), wxS("4"), 0, nullptr);
        const bool refused = !c.asked.empty() && c.answer == wxNO;
        EXPECT_EQ(written, !refused);
        ASSERT_EQ(boxes.Shown().size(), c.asked.empty() ? 0u : 1u);
        if (!c.asked.empty())
        {
            EXPECT_EQ(boxes.Shown()[0].text, c.asked);
            EXPECT_EQ(boxes.Shown()[0].style & (wxYES_NO | wxNO_DEFAULT), wxYES_NO | wxNO_DEFAULT);
        }
        for (const std::string& name : earlier)
        {
            const bool deleted = std::find(c.deleted.begin(), c.deleted.end(), name) != c.deleted.end();
            const bool page = name == "cut.nc" || name == "cut-1.nc";
            SCOPED_TRACE(name);
            EXPECT_EQ(std::filesystem::exists(dir.File(name)), !deleted);
            if (!deleted)
            {
                EXPECT_EQ(dir.Read(name) == "earlier " + name, refused || !page);
            }
        }
        for (const char* page : {"cut.nc", "cut-1.nc"})
            EXPECT_EQ(std::filesystem::exists(dir.File(page)),
                      !refused || std::find(earlier.begin(), earlier.end(), page) != earlier.end())
                << page;
    }
}

// A TAC file that cannot be written names the file and why and says
// whether the earlier file of that name is left as it was; a new one takes
// the name as given.
TEST(MarkExportSeamTest, ExportTacSaysWhyItCouldNotWriteAndWhatIsLeft)
{
    TempDir dir;
    PlacedMark m;
    CPieceData& p = m.Piece("P", 30, 4);
    // Enough pieces that the file outgrows a full disk's room.
    for (int k = 0; k < 8; ++k)
        m.Place(p, 20 + 35 * k, 10);
    m.mark.GetMarkLength();
    CheckOutputFaults(dir, "cut",
                      {wxS("The TAC file could not be written; the earlier file of this name is left as it was:\n"),
                       wxS("The TAC file could not be written; no file was written:\n")},
                      [&](const wxString& path) { return ExportMarkerTAC(&m.mark, path, nullptr); });
}
