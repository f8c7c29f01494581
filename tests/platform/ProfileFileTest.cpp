/*
 * Tests CProfileFile, which reads and writes keys in sections of GB18030 profile text files and
 * picks where the settings files live. Writing keeps every other line of a file, its line ends,
 * its permissions and a link to it, and writers on many threads lose no key. Settings stay in the
 * program folder while it can be written, else they go to the per-user folder of the base
 * directory rules, which is seeded once from the defaults beside the program. The fixture makes
 * dir the program folder and points XDG_CONFIG_HOME at dir/config.
 */
#include <gtest/gtest.h>

#include <grp.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <wx/filefn.h>

#include "platform/Gb18030.h"
#include "platform/ProfileFile.h"
#include "platform/ProgramFolder.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"
#include "tests/support/Utf8.h"

namespace {
// Every test has its own program folder and its own per-user folder.
class ProfileFileTest : public TempFolderTest
{
protected:
    std::string File() const { return dir.File("Setting.ini"); }
    std::string Ini() const { return dir.Read("Setting.ini"); }
    void SetIni(const std::string& bytes) const { dir.Write("Setting.ini", bytes); }
    wxString WxFile() const { return dir.WxFile("Setting.ini"); }
    // The per-user folder the fixture's XDG_CONFIG_HOME leads to.
    std::string UserFile(const std::string& name) const { return dir.File("config/garmentcad/" + name); }

    // The default "<default>" tells a missing key from one that is there and empty.
    wxString Get(const wxString& section, const wxString& key, const wxString& def = wxS("<default>")) const
    {
        return CProfileFile::GetString(WxFile(), section, key, def);
    }

    // dir belongs to the base class, so it is built before this initializer reads it, and the
    // variable holds for the whole test.
    ScopedEnv config{"XDG_CONFIG_HOME", dir.File("config").c_str()};
};

// The second "[ cutter ]" matches Cutter, letter case and blanks aside, yet TYPE=7 there loses to
// the Type of the first section, and Dist= in the first beats Dist=4 in the third.
TEST_F(ProfileFileTest, HandWrittenFileReadsTheProfileWay)
{
    SetIni("; options of the workshop\n"
                       "top=before any section\n"
                       "[Cutter]\n"
                       "  Type = 3  \n"
                       "Color=255\n"
                       "dist=\n"
                       "# Width=9\n"
                       "Height\n"
                       "Extra = two  words \n"
                       "\t[ cutter ]\t\n"
                       "Width=2.5\n"
                       "TYPE=7\n"
                       "[Paths]\n"
                       "Last=/home/a=b.zid\n"
                       "Empty=\n"
                       "=no name\n"
                       "[Cutter]\n"
                       "Dist=4\n");
    const struct
    {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"Cutter", "Type", "3"},         // blanks around the name and value do not count
        {"CUTTER", "tYPE", "3"},         // letter case does not count; the first key wins
        {"Cutter", "Color", "255"},
        {"Cutter", "Dist", ""},          // there, and empty: not the default
        {"Cutter", "Width", "2.5"},      // in the second section of the name
        {"Cutter", "# Width", "<default>"}, // a comment
        {"Cutter", "Height", "<default>"},  // no "=": not a key
        {"Cutter", "Extra", "two  words"},
        {"Paths", "Last", "/home/a=b.zid"}, // only the first "=" divides
        {"Paths", "Empty", ""},
        {"Paths", "", "<default>"},
        {"Paths", "Type", "<default>"},
        {"Missing", "Type", "<default>"},
        {"", "top", "<default>"},        // keys before the first section belong to none
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(Get(c.section, c.key), c.value);
    }
}

TEST_F(ProfileFileTest, MissingFileGivesTheDefault)
{
    EXPECT_EQ(Get("Cutter", "Type", "7"), "7");
    EXPECT_FALSE(wxFileExists(WxFile()));
}

TEST_F(ProfileFileTest, WritingChangesOnlyTheLineOfTheKey)
{
    const std::string original = "; head\n"
                                 "[A]\n"
                                 "x = 1\n"
                                 "; about y\n"
                                 "y=2\n"
                                 "\n"
                                 "[B]\n"
                                 "z=3\n";
    const struct
    {
        const char* section;
        const char* key;
        const char* value;
        const char* expected;
    } cases[] = {
        // The key keeps its spelling in the file.
        {"a", "X", "5", "; head\n[A]\nx=5\n; about y\ny=2\n\n[B]\nz=3\n"},
        // A new key follows the last key of its section.
        {"A", "w", "6", "; head\n[A]\nx = 1\n; about y\ny=2\nw=6\n\n[B]\nz=3\n"},
        {"B", "w", "6", "; head\n[A]\nx = 1\n; about y\ny=2\n\n[B]\nz=3\nw=6\n"},
        // A new section goes at the end.
        {"C", "k", "v", "; head\n[A]\nx = 1\n; about y\ny=2\n\n[B]\nz=3\n[C]\nk=v\n"},
        // The same value: nothing changes, not even the blanks.
        {"A", "x", "1", "; head\n[A]\nx=1\n; about y\ny=2\n\n[B]\nz=3\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        // Every case starts from the same text. The key's line is rewritten as name=value, in the
        // file's spelling of the name and without blanks, even when the value is the one already
        // there.
        SetIni(original);
        EXPECT_TRUE(CProfileFile::WriteString(WxFile(), c.section, c.key, c.value));
        EXPECT_EQ(Ini(), c.expected);
    }
}

// The key that is written must be the key that is read afterwards: the first match over all
// sections of the name, letter case aside. With no match, the new key goes after the last key of
// the first section of the name, not of the last one.
TEST_F(ProfileFileTest, DuplicatesWriteTheKeyThatIsRead)
{
    const struct
    {
        const char* original;
        const char* key;
        const char* expected;
    } cases[] = {
        {"[A]\nk=1\n[a]\nk=2\nk=3\n", "k", "[A]\nk=9\n[a]\nk=2\nk=3\n"},
        {"[A]\n[a]\nk=2\nk=3\n", "K", "[A]\n[a]\nk=9\nk=3\n"},
        {"[A]\nj=1\n[B]\n[A]\nl=2\n", "k", "[A]\nj=1\nk=9\n[B]\n[A]\nl=2\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.original);
        SetIni(c.original);
        EXPECT_TRUE(CProfileFile::WriteString(WxFile(), "A", c.key, "9"));
        EXPECT_EQ(Ini(), c.expected);
        EXPECT_EQ(Get("A", c.key), "9");
    }
}

// An empty file gets plain line feeds; a file using CR LF keeps it for the new lines; a last line
// without a line end gets one before the new line.
TEST_F(ProfileFileTest, LineEndsFollowTheFile)
{
    const struct
    {
        const char* original;
        const char* expected;
    } cases[] = {
        {"", "[A]\nk=v\n"},
        {"[A]\r\nx=1\r\n", "[A]\r\nx=1\r\nk=v\r\n"},
        {"[B]\r\nx=1\r\n", "[B]\r\nx=1\r\n[A]\r\nk=v\r\n"},
        {"[A]\nx=1", "[A]\nx=1\nk=v\n"}, // no line end after the last line
        {"[B]\nx=1", "[B]\nx=1\n[A]\nk=v\n"},
        {"[A]\r\nk=old\r\n", "[A]\r\nk=v\r\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.original);
        SetIni(c.original);
        EXPECT_TRUE(CProfileFile::WriteString(WxFile(), "A", "k", "v"));
        EXPECT_EQ(Ini(), c.expected);
        EXPECT_EQ(Get("A", "k"), "v");
    }
}

// A write to a file that is not there creates it, but a write into a folder that is not there
// fails and creates no folder.
TEST_F(ProfileFileTest, WritingCreatesTheFileButNoFolder)
{
    EXPECT_TRUE(CProfileFile::WriteString(WxFile(), "Server", "Address", "10.0.0.2"));
    EXPECT_EQ(Ini(), "[Server]\nAddress=10.0.0.2\n");

    const wxString nowhere = dir.WxFile("missing/Setting.ini");
    EXPECT_FALSE(CProfileFile::WriteString(nowhere, "Server", "Address", "10.0.0.2"));
    EXPECT_FALSE(wxDirExists(dir.WxFile("missing")));
}

// Only the value's first line is kept, so a value cannot add lines or sections; blanks around a
// value are dropped when it is read.
TEST_F(ProfileFileTest, ValueIsOneLine)
{
    EXPECT_TRUE(CProfileFile::WriteString(WxFile(), "A", "k", "one\ntwo\r\n[B]"));
    EXPECT_EQ(Ini(), "[A]\nk=one\n");
    EXPECT_TRUE(CProfileFile::WriteString(WxFile(), "A", "j", "  padded  "));
    EXPECT_EQ(Get("A", "j"), "padded");
}

// The "]" byte as the trail byte of a two-byte character does not end the section name, so the
// name is found only by decoding the whole bytes; the undecodable line is kept byte for byte, and
// the new key goes after it, before the next section.
TEST_F(ProfileFileTest, TextIsGb18030AndForeignBytesSurvive)
{
    // GB18030 for 名称, 键, 值; a line of bytes that are no GB18030 at all;
    // and a section whose second byte of a character is the "]" byte.
    const std::string original = "[\xC3\xFB\xB3\xC6]\n"
                                 "\xBC\xFC=\xD6\xB5\n"
                                 "junk=\xFF\x80 \xC4\n"
                                 "[A\x81\x5D"
                                 "B]\n"
                                 "k=1\n";
    SetIni(original);
    EXPECT_EQ(Get(U("名称"), U("键")), U("值"));
    EXPECT_EQ(Get(CGb18030::Decode(std::string("A\x81\x5D"
                                               "B")),
                  "k"),
              "1");

    EXPECT_TRUE(CProfileFile::WriteString(WxFile(), U("名称"), U("新"), U("模板")));
    EXPECT_EQ(Ini(), "[\xC3\xFB\xB3\xC6]\n"
                                 "\xBC\xFC=\xD6\xB5\n"
                                 "junk=\xFF\x80 \xC4\n"
                                 "\xD0\xC2=\xC4\xA3\xB0\xE5\n"
                                 "[A\x81\x5D"
                                 "B]\n"
                                 "k=1\n");
}

// The file keeps 0640 after the write, and afterwards the folder holds only Setting.ini, no other
// file of the write.
TEST_F(ProfileFileTest, FileIsReplacedWholeAndKeepsItsPermissions)
{
    SetIni("[A]\nk=1\n");
    ASSERT_EQ(chmod(File().c_str(), 0640), 0);
    EXPECT_TRUE(CProfileFile::WriteString(WxFile(), "A", "k", "2"));

    struct stat st;
    ASSERT_EQ(stat(File().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // No temporary file is left behind.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"Setting.ini"});
}

// The link is resolved from the link's own folder; after the write it is still a link and the file
// it points at holds the new value.
TEST_F(ProfileFileTest, LinkedFileIsWrittenWhereTheLinkPoints)
{
    ASSERT_EQ(mkdir(dir.File("shared").c_str(), 0755), 0);
    dir.Write("shared/common.ini", "[A]\nk=1\n");
    ASSERT_EQ(symlink("shared/common.ini", File().c_str()), 0);

    EXPECT_TRUE(CProfileFile::WriteString(WxFile(), "A", "k", "2"));
    struct stat st;
    ASSERT_EQ(lstat(File().c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(dir.Read("shared/common.ini"), "[A]\nk=2\n");
}

// Eight threads write 25 keys each to the same file, each in its own section; the return values
// are ignored and all 200 keys must read back afterwards.
TEST_F(ProfileFileTest, WritersOnManyThreadsLoseNoKey)
{
    constexpr int Threads = 8;
    constexpr int KeysEach = 25;
    std::vector<std::thread> writers;
    for (int t = 0; t < Threads; ++t)
    {
        writers.emplace_back([this, t] {
            for (int k = 0; k < KeysEach; ++k)
                CProfileFile::WriteString(WxFile(), wxString::Format("T%d", t), wxString::Format("K%d", k),
                                          wxString::Format("%d", t * 1000 + k));
        });
    }
    for (std::thread& writer : writers)
        writer.join();
    for (int t = 0; t < Threads; ++t)
    {
        for (int k = 0; k < KeysEach; ++k)
            EXPECT_EQ(Get(wxString::Format("T%d", t), wxString::Format("K%d", k)),
                      wxString::Format("%d", t * 1000 + k));
    }
}

// An absolute XDG_CONFIG_HOME is used without its trailing slash; a relative, empty or unset one
// gives HOME/.config, and garmentcad is added under either.
TEST_F(ProfileFileTest, UserFolderFollowsTheBaseDirectoryRules)
{
    const struct
    {
        const char* config;
        const char* home;
        const char* folder;
    } cases[] = {
        {"/x/conf", "/h", "/x/conf/garmentcad"},
        {"/x/conf/", "/h", "/x/conf/garmentcad"},
        {"relative/conf", "/h", "/h/.config/garmentcad"}, // only an absolute path counts
        {"", "/h", "/h/.config/garmentcad"},
        {nullptr, "/h", "/h/.config/garmentcad"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.config ? c.config : "(unset)");
        ScopedEnv config("XDG_CONFIG_HOME", c.config);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(CProfileFile::UserFolder(), c.folder);
    }
}

// While the program folder can be written, the settings live there and the per-user folder is
// never created.
TEST_F(ProfileFileTest, WritableProgramFolderHoldsTheSettings)
{
    EXPECT_EQ(CProfileFile::SettingsPath("Setting.ini"), WxFile());
    EXPECT_TRUE(CProfileFile::WriteSetting("Setting.ini", "A", "k", "1"));
    EXPECT_EQ(Ini(), "[A]\nk=1\n");
    EXPECT_EQ(CProfileFile::GetSetting("Setting.ini", "A", "k", "0"), "1");
    EXPECT_FALSE(wxDirExists(dir.WxFile("config")));
}

// The per-user folder made for the fallback must be open to its user only.
TEST_F(ProfileFileTest, ProgramFolderThatCannotBeCreatedFallsBackToTheUserFolder)
{
    // A file stands where the folder would be: no user, root included, can
    // write there.
    dir.Write("blocker", "");
    CProgramFolder::SetOverride(dir.WxFile("blocker/program"));

    EXPECT_EQ(CProfileFile::SettingsPath("Setting.ini"), wxString::FromUTF8(UserFile("Setting.ini")));
    EXPECT_TRUE(CProfileFile::WriteSetting("Setting.ini", "A", "k", "1"));
    EXPECT_EQ(dir.Read("config/garmentcad/Setting.ini"), "[A]\nk=1\n");
    EXPECT_EQ(CProfileFile::GetSetting("Setting.ini", "A", "k", "0"), "1");
    struct stat st;
    ASSERT_EQ(stat(dir.File("config/garmentcad").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    EXPECT_TRUE(CProfileFile::SaveSettingsFile("Print.dat", std::string("\0\1\2", 3)));
    std::string bytes;
    EXPECT_TRUE(CProfileFile::LoadSettingsFile("Print.dat", bytes, 100));
    EXPECT_EQ(bytes, std::string("\0\1\2", 3));
    // The limit of two bytes is below the file's three, so the load fails and leaves bytes empty.
    EXPECT_FALSE(CProfileFile::LoadSettingsFile("Print.dat", bytes, 2));
    EXPECT_TRUE(bytes.empty());
}

// The program folder and its files are the installation's; a user who may
// not change them gets his own file for what he changes.
TEST_F(ProfileFileTest, ReadOnlyProgramFolderKeepsTheUsersChangesApart)
{
    const std::string program = dir.File("program");
    ASSERT_EQ(mkdir(program.c_str(), 0755), 0);
    dir.Write("program/Setting.ini", "[S]\na=1\nb=2\n");
    dir.Write("program/Print.dat", "installed");
    ASSERT_EQ(mkdir(dir.File("config").c_str(), 0777), 0);
    ASSERT_EQ(chmod(dir.File("config").c_str(), 0777), 0);
    ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(program.c_str(), 0555), 0);
    CProgramFolder::SetOverride(wxString::FromUTF8(program));

    const std::string seen = AsOrdinaryUser([&] {
        std::string out;
        auto get = [](const char* key) {
            return std::string(CProfileFile::GetSetting("Setting.ini", "S", key, "-").utf8_str());
        };
        std::string print;
        out += CProfileFile::SettingsPath("Setting.ini") == wxString::FromUTF8(UserFile("Setting.ini")) ? "user "
                                                                                                       : "program ";
        out += get("a") + get("b") + " ";
        out += CProfileFile::WriteSetting("Setting.ini", "S", "a", "9") ? "written " : "lost ";
        out += get("a") + get("b") + " ";
        out += CProfileFile::LoadSettingsFile("Print.dat", print, 100) ? print + " " : "none ";
        out += CProfileFile::SaveSettingsFile("Print.dat", "mine") ? "saved " : "lost ";
        out += CProfileFile::LoadSettingsFile("Print.dat", print, 100) ? print : "none";
        return out;
    });
    // The program folder is opened again so the fixture can delete it; the results are checked
    // only after that.
    chmod(program.c_str(), 0755);

    EXPECT_EQ(seen, "user 12 written 92 installed saved mine");
    EXPECT_EQ(dir.Read("program/Setting.ini"), "[S]\na=1\nb=2\n");
    EXPECT_EQ(dir.Read("config/garmentcad/Setting.ini"), "[S]\na=9\n");
    EXPECT_EQ(dir.Read("program/Print.dat"), "installed");
}

// With the override cleared the program folder is the running program's, and every settings name
// must lead to the per-user folder even though that folder can be written here.
TEST_F(ProfileFileTest, InstalledProgramsKeepTheSettingsInTheUserFolder)
{
    // The folder of the running program (no test's own), though writable
    // here, is the installation's.
    CProgramFolder::SetOverride(wxString());
    for (const char* name : {"Setting.ini", "Print.dat", "DesignConfig.dat", "GUIFace.ini"})
        EXPECT_EQ(CProfileFile::SettingsPath(name), wxString::FromUTF8(UserFile(name))) << name;
    // The build ships one default, the settings that name the programs.
    EXPECT_EQ(CProfileFile::SeedUserFolder(), 1);
    EXPECT_EQ(dir.Read("config/garmentcad/Setting.ini"), "[Execute]\nVurovi=Vurovi\nZuro=Zuro\n");
    EXPECT_EQ(CProfileFile::SeedUserFolder(), 0);
}

// Only settings files missing from the user's folder are copied: Setting.ini, not the user's own
// Print.dat, not Notes.txt, and not DesignConfig.dat, which the program folder lacks. The second
// call copies nothing, so b=2 written in between stays.
TEST_F(ProfileFileTest, TheUserFolderIsSeededOnceFromTheDefaultsBesideTheProgram)
{
    const std::string program = dir.File("program");
    ASSERT_EQ(mkdir(program.c_str(), 0755), 0);
    dir.Write("program/Setting.ini", "[S]\na=1\n");
    dir.Write("program/Print.dat", "installed");
    dir.Write("program/Notes.txt", "not a setting");
    ASSERT_EQ(mkdir(dir.File("config").c_str(), 0777), 0);
    ASSERT_EQ(mkdir(dir.File("config/garmentcad").c_str(), 0777), 0);
    dir.Write("config/garmentcad/Print.dat", "mine");
    ASSERT_EQ(chmod(dir.File("config").c_str(), 0777), 0);
    ASSERT_EQ(chmod(dir.File("config/garmentcad").c_str(), 0777), 0);
    ASSERT_EQ(chmod(dir.File("config/garmentcad/Print.dat").c_str(), 0666), 0);
    ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(program.c_str(), 0555), 0);
    CProgramFolder::SetOverride(wxString::FromUTF8(program));

    const std::string seen = AsOrdinaryUser([&] {
        std::string out = std::to_string(CProfileFile::SeedUserFolder()) + " ";
        out += CProfileFile::WriteSetting("Setting.ini", "S", "b", "2") ? "written " : "lost ";
        return out + std::to_string(CProfileFile::SeedUserFolder());
    });
    chmod(program.c_str(), 0755);

    // Only what was missing is copied, and only once: the user's changes
    // stay.
    EXPECT_EQ(seen, "1 written 0");
    EXPECT_EQ(dir.Read("config/garmentcad/Setting.ini"), "[S]\na=1\nb=2\n");
    EXPECT_EQ(dir.Read("config/garmentcad/Print.dat"), "mine");
    EXPECT_FALSE(wxFileExists(wxString::FromUTF8(UserFile("Notes.txt"))));
    EXPECT_FALSE(wxFileExists(wxString::FromUTF8(UserFile("DesignConfig.dat"))));
    EXPECT_EQ(dir.Read("program/Setting.ini"), "[S]\na=1\n");
}

// A settings file the user may not write, in a folder he may, must stay as it is; the change goes
// to the user's file and is what is read back. dir is opened to all so the ordinary user can make
// the config folder in it, and closed again afterwards.
TEST_F(ProfileFileTest, ReadOnlySettingsFileIsNotOverwritten)
{
    SetIni("[S]\na=1\n");
    ASSERT_EQ(chmod(File().c_str(), 0444), 0);
    ASSERT_EQ(chmod(dir.Path().c_str(), 0777), 0);

    const std::string seen = AsOrdinaryUser([&] {
        const bool written = CProfileFile::WriteSetting("Setting.ini", "S", "a", "2");
        return std::string(written ? "written " : "lost ") +
               std::string(CProfileFile::GetSetting("Setting.ini", "S", "a", "-").utf8_str());
    });
    chmod(dir.Path().c_str(), 0700);

    EXPECT_EQ(seen, "written 2");
    EXPECT_EQ(Ini(), "[S]\na=1\n");
    EXPECT_EQ(dir.Read("config/garmentcad/Setting.ini"), "[S]\na=2\n");
}
} // namespace
