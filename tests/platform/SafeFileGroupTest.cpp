// Files replaced together: either every file takes its name or every
// earlier file of those names stays as it was, whatever step fails.
#include "platform/SafeFileGroup.h"

#include <errno.h>
#include <string.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/NoRoom.h"
#include "tests/support/TempDir.h"

namespace {
// The file-system calls of the group, some made to fail while it lives.
class FailingCalls
{
public:
    // Saves the group's current file calls and puts them back on destruction, so whatever
    // RefuseLinks or RefuseName installs lasts only while this object lives.
    FailingCalls() : m_saved(CSafeFileGroup::FileCalls()) {}
    ~FailingCalls() { CSafeFileGroup::FileCalls() = m_saved; }
    FailingCalls(const FailingCalls&) = delete;
    FailingCalls& operator=(const FailingCalls&) = delete;

    // Second links refused, as a memory stick's file system refuses them.
    static void RefuseLinks()
    {
        // Every link fails with EPERM, so these cases must replace the files without a second link
        // to the earlier file.
        CSafeFileGroup::FileCalls().link = [](const char*, const char*) {
            errno = EPERM;
            return -1;
        };
    }
    // The new file cannot take a name ending in this suffix.
    static void RefuseName(const std::string& suffix)
    {
        Refused() = suffix;
        // Fails with EIO only for a rename whose source path contains ".tmp" and whose target ends
        // in the refused suffix; every other rename, such as putting an earlier file back, goes to
        // ::rename. With suffix ".dxf", "x.tmp" to "a.dxf" fails, while "x.tmp" to "a.RUL"
        // succeeds.
        CSafeFileGroup::FileCalls().rename = [](const char* from, const char* to) {
            const std::string target(to);
            if (std::string(from).find(".tmp") != std::string::npos && target.size() >= Refused().size() &&
                target.compare(target.size() - Refused().size(), Refused().size(), Refused()) == 0)
            {
                errno = EIO;
                return -1;
            }
            return ::rename(from, to);
        };
    }

private:
    // The lambda in RefuseName captures nothing, so it reads the suffix from this static; a later
    // RefuseName call changes it for any lambda installed earlier.
    static std::string& Refused()
    {
        static std::string suffix;
        return suffix;
    }
    CSafeFileGroup::Calls m_saved;
};

// Lists hidden entries too, so a leftover temporary or kept file makes the set differ from the one
// taken before the write.
std::set<std::string> Names(const TempDir& dir)
{
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        names.insert(e.path().filename().string());
    return names;
}
} // namespace

TEST(SafeFileGroup, EveryFileTakesItsNameOrEveryEarlierFileStays)
{
    struct Case
    {
        const char* name;
        // The earlier files are written before setUp runs, so setUp can add a folder only where
        // that name is still free.
        bool earlierDrawing, earlierRules;         // the earlier files there
        std::function<void(const TempDir&)> setUp; // what stands in the way
        bool linksRefused;
        const char* refusedName; // the name the new file cannot take
        bool noRoom;
        const char* failed; // the file said to have failed; empty: none
        int error;
    };
    // Makes a folder, with an entry inside, under the name a new file should take; the cases using
    // it expect that file to fail with EISDIR.
    const auto folderAt = [](const char* name) {
        return [name](const TempDir& dir) { std::filesystem::create_directories(dir.File(name) + "/inside"); };
    };
    const auto nothing = [](const TempDir&) {};
    // An empty failed means the case expects both files replaced; otherwise error is the errno
    // whose strerror text Reason must equal.
    const Case cases[] = {
        {"both replaced", true, true, nothing, false, nullptr, false, "", 0},
        {"both new", false, false, nothing, false, nullptr, false, "", 0},
        {"both replaced without links", true, true, nothing, true, nullptr, false, "", 0},
        {"folder in the way of the second", false, true, folderAt("a.dxf"), false, nullptr, false, "a.dxf", EISDIR},
        {"folder in the way of the first", true, false, folderAt("a.RUL"), false, nullptr, false, "a.RUL", EISDIR},
        {"second cannot take its name", true, true, nothing, false, ".dxf", false, "a.dxf", EIO},
        {"second cannot take its name, no links", true, true, nothing, true, ".dxf", false, "a.dxf", EIO},
        {"second cannot take its name, first was new", true, false, nothing, false, ".dxf", false, "a.dxf", EIO},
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
            // The group is declared after calls, so it is destroyed first and the real calls
            // return only after the group is gone; the checks below all run after both.
            FailingCalls calls;
            if (c.linksRefused)
                FailingCalls::RefuseLinks();
            if (c.refusedName)
                FailingCalls::RefuseName(c.refusedName);
            CSafeFileGroup group;
            {
                // NoRoom lives only while the files are added, not during Replace. Because &&
                // stops at the first failed Add, the no-room case tries only a.RUL and expects
                // that file named as failed.
                std::unique_ptr<NoRoom> full(c.noRoom ? new NoRoom : nullptr);
                added = group.Add(dir.WxFile("a.RUL"), rules.data(), rules.size()) &&
                        group.Add(dir.WxFile("a.dxf"), drawing.data(), drawing.size());
            }
            // Replace runs only when both Adds succeeded; otherwise replaced stays false and
            // Failed and Reason come from the failed Add.
            replaced = added && group.Replace();
            failed = group.Failed();
            reason = group.Reason();
        }
        // An empty failed string marks a case that must succeed: both files hold the new bytes and
        // no other entry is left.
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
        // Only files that existed before are read back; a name that was new must simply be absent,
        // which the names check covers.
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
