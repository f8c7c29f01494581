#include <gtest/gtest.h>

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/UserTempFolder.h"
#include "tests/support/PermissionsApply.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {
std::string Mode(const std::string& path)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0)
        return "missing";
    if (S_ISLNK(st.st_mode))
        return "link";
    if (!S_ISDIR(st.st_mode))
        return "file";
    char text[8];
    snprintf(text, sizeof text, "%03o", unsigned(st.st_mode & 0777));
    return text;
}

std::string Get()
{
    return CUserTempFolder::Get().utf8_string();
}
} // namespace

TEST(UserTempFolderTest, RuntimeFolderWhenItIsPrivate)
{
    TempDir runtime, tmp;
    ScopedEnv xdg("XDG_RUNTIME_DIR", runtime.Path().c_str());
    ScopedEnv tmpdir("TMPDIR", tmp.Path().c_str());
    const std::string own = tmp.File("garmentcad-" + std::to_string(geteuid()));

    EXPECT_EQ(Get(), runtime.File("garmentcad"));
    EXPECT_EQ(Mode(runtime.File("garmentcad")), "700");

    // Not a runtime folder: open to others, a relative path, missing, empty.
    chmod(runtime.Path().c_str(), 0755);
    EXPECT_EQ(Get(), own);
    chmod(runtime.Path().c_str(), 0700);
    {
        ScopedEnv relative("XDG_RUNTIME_DIR", "run/user");
        EXPECT_EQ(Get(), own);
    }
    {
        ScopedEnv missing("XDG_RUNTIME_DIR", runtime.File("nothing").c_str());
        EXPECT_EQ(Get(), own);
    }
    {
        ScopedEnv unset("XDG_RUNTIME_DIR", nullptr);
        EXPECT_EQ(Get(), own);
    }
    EXPECT_EQ(Mode(own), "700");
}

TEST(UserTempFolderTest, SystemFolderIsMadePrivateAndChecked)
{
    TempDir tmp;
    ScopedEnv xdg("XDG_RUNTIME_DIR", nullptr);
    ScopedEnv tmpdir("TMPDIR", (tmp.Path() + "/").c_str());
    const std::string own = tmp.File("garmentcad-" + std::to_string(geteuid()));

    // Made when missing; a folder of one's own that others could enter is
    // closed to them.
    EXPECT_EQ(Get(), own);
    chmod(own.c_str(), 0777);
    EXPECT_EQ(Get(), own);
    EXPECT_EQ(Mode(own), "700");

    // Another's folder, a link or a file in its place: no folder at all,
    // and errno says why.
    rmdir(own.c_str());
    TempDir elsewhere;
    ASSERT_EQ(symlink(elsewhere.Path().c_str(), own.c_str()), 0);
    EXPECT_EQ(Get(), "");
    EXPECT_EQ(errno, ENOTDIR);
    EXPECT_EQ(Mode(own), "link");
    unlink(own.c_str());
    tmp.Write("garmentcad-" + std::to_string(geteuid()), "x");
    EXPECT_EQ(Get(), "");
    EXPECT_EQ(errno, ENOTDIR);
    unlink(own.c_str());
    if (geteuid() == 0)
    {
        ASSERT_EQ(mkdir(own.c_str(), 0700), 0);
        ASSERT_EQ(chown(own.c_str(), 65534, 65534), 0);
        EXPECT_EQ(Get(), "");
        EXPECT_EQ(errno, EACCES);
        // Nor is such a runtime folder taken.
        ScopedEnv theirs("XDG_RUNTIME_DIR", own.c_str());
        EXPECT_EQ(Get(), "");
    }
}

TEST(UserTempFolderTest, SubFoldersStayInside)
{
    TempDir runtime;
    ScopedEnv xdg("XDG_RUNTIME_DIR", runtime.Path().c_str());
    EXPECT_EQ(CUserTempFolder::SubFolder("Temp").utf8_string(), runtime.File("garmentcad/Temp"));
    EXPECT_EQ(Mode(runtime.File("garmentcad/Temp")), "700");
    EXPECT_EQ(CUserTempFolder::SubFolder("Temp").utf8_string(), runtime.File("garmentcad/Temp"));
    for (const char* name : {"", ".", "..", "../Temp", "a/b"})
        EXPECT_EQ(CUserTempFolder::SubFolder(name), "") << name;
    runtime.Write("garmentcad/Plain", "x");
    EXPECT_EQ(CUserTempFolder::SubFolder("Plain"), "");
}

// A folder that cannot be had says why through errno, and PathOf names
// where it would lie: its parent a plain file, or a folder it may not be
// made in.
TEST(UserTempFolderTest, AFolderThatCannotBeHadSaysWhy)
{
    TempDir runtime;
    ScopedEnv xdg("XDG_RUNTIME_DIR", runtime.Path().c_str());
    EXPECT_EQ(CUserTempFolder::PathOf().utf8_string(), runtime.File("garmentcad"));
    EXPECT_EQ(CUserTempFolder::PathOf("Temp").utf8_string(), runtime.File("garmentcad/Temp"));

    runtime.Write("garmentcad", "x");
    errno = 0;
    EXPECT_EQ(CUserTempFolder::SubFolder("Temp"), "");
    EXPECT_EQ(errno, ENOTDIR);
    unlink(runtime.File("garmentcad").c_str());

    ASSERT_EQ(Get(), runtime.File("garmentcad"));
    ASSERT_EQ(chmod(runtime.File("garmentcad").c_str(), 0500), 0);
    {
        PermissionsApply asUser;
        errno = 0;
        EXPECT_EQ(CUserTempFolder::SubFolder("Temp"), "");
        EXPECT_EQ(errno, EACCES);
    }
    chmod(runtime.File("garmentcad").c_str(), 0700);
    EXPECT_EQ(Mode(runtime.File("garmentcad/Temp")), "missing");
}
