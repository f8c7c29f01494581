// How Export Excel of either program ends, one table for both.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/string.h>

#include "garvel/garment/Excel.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/OutputFaults.h"
#include "tests/support/TempDir.h"

// Every workbook fails at the first cell of the given row while it lives,
// with an exception, as a workbook stopped half way would.
class WorkbookThrowsAtRow
{
public:
    explicit WorkbookThrowsAtRow(int row)
    {
        const std::function<void(int, int)> call = [row](int at, int) {
            if (at == row)
                throw std::runtime_error("the workbook failed");
        };
        CExcel::SetCellCall(&call);
    }
    ~WorkbookThrowsAtRow() { CExcel::SetCellCall(nullptr); }
    WorkbookThrowsAtRow(const WorkbookThrowsAtRow&) = delete;
    WorkbookThrowsAtRow& operator=(const WorkbookThrowsAtRow&) = delete;
};

// Export Excel of either program: `run` runs the command with its file
// dialog answered with the path (and the fault put back once it is chosen);
// an earlier file is asked about after the dialog. The endings: written
// whole, a full disk, a folder in the way, no folder (CheckOutputFaults),
// and an exception half way, at the second row of the sheet: then too the
// earlier file of the name stays byte for byte (or no file is made), no
// part of the workbook is left, and the user is told, with the exception's
// words. (A workbook that its writer never finishes is dropped as well;
// both commands finish theirs or stop on an exception, so CExcel's own test
// covers it.)
inline void CheckExcelFaults(const TempDir& dir, const std::function<void(const wxString&)>& run)
{
    const wxString kept = wxS("The excel file could not be written; the earlier file of this name is left as it "
                              "was:\n"),
                   none = wxS("The excel file could not be written; no file was written:\n");
    CheckOutputFaults(dir, "sizes.xlsx", {kept, none, wxS("File \"")}, [&](const wxString& path) {
        run(path);
        // A workbook is a zip package.
        std::ifstream file(path.utf8_string(), std::ios::binary);
        char head[2] = {};
        return file.read(head, 2) && head[0] == 'P' && head[1] == 'K';
    });

    const std::string earlierBytes = "an earlier file";
    for (const bool earlier : {true, false})
    {
        SCOPED_TRACE(earlier ? "an exception half way, over an earlier file" : "an exception half way, where none was");
        const std::string folder = earlier ? "stopped-over" : "stopped-none";
        std::filesystem::create_directory(dir.File(folder));
        const std::string file = folder + "/sizes.xlsx";
        if (earlier)
            dir.Write(file, earlierBytes);
        const wxString path = dir.WxFile(file);
        MessageBoxRecorder boxes(wxYES);
        {
            WorkbookThrowsAtRow stop(2);
            run(path);
        }
        if (earlier)
            EXPECT_TRUE(dir.Read(file) == earlierBytes) << "the earlier file is not as it was";
        else
            EXPECT_FALSE(std::filesystem::exists(dir.File(file)));
        EXPECT_TRUE(HiddenFiles(dir.File(folder)).empty());
        std::vector<MessageBoxRecorder::Box> told = boxes.Shown();
        if (earlier)
        {
            // Asked whether to replace it, before the export ran.
            ASSERT_FALSE(told.empty());
            EXPECT_TRUE(told[0].text.StartsWith(wxS("File \""))) << told[0].text;
            told.erase(told.begin());
        }
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].text,
                  (earlier ? kept : none) + path + wxS("\nThe export stopped half way: the workbook failed"));
        EXPECT_EQ(told[0].caption, wxS("Information"));
        EXPECT_TRUE(told[0].style & wxICON_ERROR);
    }
}
