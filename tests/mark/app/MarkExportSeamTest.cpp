// What Export NC tells the user: a marker with nothing laid, a set of pages
// that cannot be written whole, an earlier page that cannot be deleted.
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
#include "tests/support/TempDir.h"

TEST(MarkExportSeamTest, ExportNcSaysWhatItDidNotWriteOrDelete)
{
    TempDir dir;
    PlacedMark m;
    m.task.EnableAutoPage(true);
    m.task.SetPageLength(1.0f);
    const wxString path = dir.WxFile("cut.nc");
    MessageBoxRecorder boxes;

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
        EXPECT_EQ(boxes.Texts(), c.told.empty() ? std::vector<wxString>() : std::vector<wxString>{c.told});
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
