// A set of files published whole with no earlier set (a drawing and its
// rule file): either every file takes its name or every earlier file of
// those names stays as it was, whatever step fails.
#include "platform/FileSet.h"

#include <errno.h>
#include <string.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/FileSetRefusals.h"
#include "tests/support/MessageCatalogue.h"
#include "tests/support/NoRoom.h"
#include "tests/support/TempDir.h"

namespace {
std::set<std::string> Names(const TempDir& dir)
{
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        names.insert(e.path().filename().string());
    return names;
}
} // namespace

TEST(FileSet, EveryFileTakesItsNameOrEveryEarlierFileStays)
{
    struct Case
    {
        const char* name;
        bool earlierDrawing, earlierRules;         // the earlier files there
        std::function<void(const TempDir&)> setUp; // what stands in the way
        bool linksRefused;
        const char* refusedName; // the name the new file cannot take
        bool noRoom;
        const char* failed; // the file said to have failed; empty: none
        int error;
    };
    const auto folderAt = [](const char* name) {
        return [name](const TempDir& dir) { std::filesystem::create_directories(dir.File(name) + "/inside"); };
    };
    const auto nothing = [](const TempDir&) {};
    const Case cases[] = {
        {"both replaced", true, true, nothing, false, nullptr, false, "", 0},
        {"both new", false, false, nothing, false, nullptr, false, "", 0},
        {"both replaced without links", true, true, nothing, true, nullptr, false, "", 0},
        {"folder in the way of the second", false, true, folderAt("a.dxf"), false, nullptr, false, "a.dxf", EISDIR},
        {"folder in the way of the first", true, false, folderAt("a.RUL"), false, nullptr, false, "a.RUL", EISDIR},
        {"second cannot take its name", true, true, nothing, false, "a.dxf", false, "a.dxf", EIO},
        {"second cannot take its name, no links", true, true, nothing, true, "a.dxf", false, "a.dxf", EIO},
        {"second cannot take its name, first was new", true, false, nothing, false, "a.dxf", false, "a.dxf", EIO},
        {"no room for the new files", true, true, nothing, false, nullptr, true, "a.RUL", EFBIG},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (c.earlierRules)
            dir.Write("a.RUL", "old rules");
        if (c.earlierDrawing)
            dir.Write("a.dxf", "old drawing");
        c.setUp(dir);
        const std::set<std::string> before = Names(dir);
        const std::string rules(200, 'r'), drawing(300, 'd');
        bool added = false, replaced = false;
        wxString failed, reason;
        {
            FileSetRefusals refusals;
            refusals.noLinks = c.linksRefused;
            if (c.refusedName)
                refusals.cannotTakeName.insert(c.refusedName);
            CFileSet set;
            {
                std::unique_ptr<NoRoom> full(c.noRoom ? new NoRoom : nullptr);
                added = set.Write(dir.WxFile("a.RUL"), rules.data(), rules.size()) &&
                        set.Write(dir.WxFile("a.dxf"), drawing.data(), drawing.size());
            }
            // A set with no earlier set: only the files of its own names
            // are replaced.
            replaced = added && set.Publish(wxArrayString());
            failed = set.GetFailed();
            reason = set.GetReason();
            EXPECT_EQ(set.Leftovers(), wxString());
        }
        if (!*c.failed)
        {
            EXPECT_TRUE(replaced);
            EXPECT_EQ(dir.Read("a.RUL"), rules);
            EXPECT_EQ(dir.Read("a.dxf"), drawing);
            EXPECT_EQ(Names(dir), (std::set<std::string>{"a.RUL", "a.dxf"}));
            continue;
        }
        EXPECT_FALSE(replaced);
        EXPECT_EQ(failed, dir.WxFile(c.failed));
        EXPECT_EQ(reason, wxString(strerror(c.error)));
        // Every earlier file as it was, nothing new, nothing hidden left.
        EXPECT_EQ(Names(dir), before);
        if (c.earlierRules)
        {
            EXPECT_EQ(dir.Read("a.RUL"), "old rules");
        }
        if (c.earlierDrawing)
        {
            EXPECT_EQ(dir.Read("a.dxf"), "old drawing");
        }
    }
}

// A question about a set names its first ten files and says how many more
// there are, in the user's language.
TEST(FileSet, AListNamesTenFilesAndSaysHowManyMore)
{
    const auto files = [](int count) {
        wxArrayString paths;
        for (int n = 1; n <= count; ++n)
            paths.Add(wxString::Format(wxS("/cut/job-%d.plt"), n));
        return paths;
    };
    const wxString ten = wxS("job-1.plt\njob-2.plt\njob-3.plt\njob-4.plt\njob-5.plt\njob-6.plt\njob-7.plt\n"
                             "job-8.plt\njob-9.plt\njob-10.plt");
    const wxString more = wxString::FromUTF8("\n\u2026 and %d more");
    const struct
    {
        int count;
        wxString listed;
    } cases[] = {
        {0, wxString()},
        {2, wxS("job-1.plt\njob-2.plt")},
        {10, ten},
        {11, ten + wxString::Format(more, 1)},
        {13, ten + wxString::Format(more, 3)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(CFileSet::Listed(files(c.count)), c.listed);
    }
    ScopedTranslations chinese(wxS("vestra"), {{"\u2026 and %d more", "\u2026\u2026\u53e6\u6709 %d \u4e2a"}});
    ASSERT_TRUE(chinese.Loaded());
    EXPECT_EQ(CFileSet::Listed(files(13)), ten + wxString::FromUTF8("\n\u2026\u2026\u53e6\u6709 3 \u4e2a"));
}
