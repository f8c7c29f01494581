#pragma once

#include <string>

#include <gtest/gtest.h>

#include "garvel/garment/Garment.h"
#include "garvel/history/ActionList.h"
#include "tests/garvel/history/HistoryFixture.h"
#include "tests/support/TempDir.h"

// Garment documents for the tests of the program: made, changed and saved
// by the document itself, as the tools would.
namespace GarmentFiles
{
// Records a line from (x1, y1) to (x2, y2) in the shown size and makes
// every size again.
inline void AddLine(CGarment& g, float x1, float y1, float x2, float y2)
{
    const std::string line = Steps::Line(x1, y1, x2, y2);
    CActionList* history = g.GetActionList();
    ASSERT_TRUE(history->AddRecord(2, line.data(), int(line.size())));
    history->RefreshAllData();
}

// A new document of the sizes S, M (the base) and L in the folder, with one
// recorded line in every size; its path.
inline wxString Make(const TempDir& dir, const std::string& name)
{
    const wxString path = dir.WxFile(name);
    CGarment g;
    EXPECT_TRUE(g.New(path));
    AddLine(g, 0, 0, 30, 10);
    EXPECT_TRUE(g.Save(false, false));
    return path;
}

// Such a document locked by the password; its path.
inline wxString MakeLocked(const TempDir& dir, const std::string& name, const wxString& password)
{
    const wxString path = Make(dir, name);
    CGarment g;
    EXPECT_TRUE(g.Load(path));
    EXPECT_TRUE(g.Encrypt(password));
    EXPECT_TRUE(g.Save(false, false));
    return path;
}
} // namespace GarmentFiles
