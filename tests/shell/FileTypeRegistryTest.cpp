/*
 * Tests that registering a file extension writes, under the data home, a shared-mime-info package
 * and a hidden desktop entry that opens such files with the given program. It also checks that
 * these files are written again on every call and that the Exec value follows the desktop entry
 * quoting rules. The last test checks that a missing, unusable or blocked data home leaves things
 * as they were, with no error. ScopedEnv points XDG_DATA_HOME or HOME into a TempDir so that every
 * written file can be read back.
 */
#include "shell/FileTypeRegistry.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"
#include "tests/support/Utf8.h"

TEST(FileTypeRegistryTest, TheDesktopLearnsTheTypeAndOpensItWithTheProgram)
{
    TempDir dir;
    // Every file the registry writes lands under dir/data, so the expected paths below are
    // relative to dir.
    ScopedEnv data("XDG_DATA_HOME", dir.File("data").c_str());
    // The first string is the comment with no language. The pairs add one localized comment each,
    // in the order given, to both the package and the entry.
    const CFileTypeRegistry::Description garment(
        wxS("Pattara garment"), {{"zh_CN", U("Pattara设计数据")}, {"zh_TW", U("Pattara設計數據")}});
    CFileTypeRegistry::Register(wxS(".zid"), garment, wxS("/opt/cad/Vurovi"));

    // The comment in English, and in each language that has its own.
    EXPECT_EQ(dir.Read("data/mime/packages/zid.Document.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
              "  <mime-type type=\"application/x-zid\">\n"
              "    <comment>Pattara garment</comment>\n"
              "    <comment xml:lang=\"zh_CN\">Pattara设计数据</comment>\n"
              "    <comment xml:lang=\"zh_TW\">Pattara設計數據</comment>\n"
              "    <glob pattern=\"*.zid\"/>\n"
              "  </mime-type>\n</mime-info>\n");
    EXPECT_EQ(dir.Read("data/applications/zid.Document.desktop"),
              "[Desktop Entry]\nType=Application\nName=Vurovi\nComment=Pattara garment\n"
              "Comment[zh_CN]=Pattara设计数据\nComment[zh_TW]=Pattara設計數據\n"
              "Exec=\"/opt/cad/Vurovi\" %f\nMimeType=application/x-zid;\nNoDisplay=true\nTerminal=false\n");
    // The desktop's own tools have taken the type into their databases,
    // with the comment of each language.
    if (system("command -v update-mime-database >/dev/null") == 0)
    {
        // globs2 lines carry a weight in front of the type, so the test looks for the
        // "type:pattern" substring rather than a whole line.
        EXPECT_NE(dir.Read("data/mime/globs2").find("application/x-zid:*.zid"), std::string::npos);
        const std::string type = dir.Read("data/mime/application/x-zid.xml");
        for (const char* comment : {"<comment>Pattara garment</comment>",
                                    "<comment xml:lang=\"zh_CN\">Pattara设计数据</comment>",
                                    "<comment xml:lang=\"zh_TW\">Pattara設計數據</comment>"})
            EXPECT_NE(type.find(comment), std::string::npos) << comment << "\n" << type;
    }

    // Every start writes them again: a moved program folder is mended.
    dir.Write("data/mime/packages/zid.Document.xml", "damaged");
    // The extension has no leading dot and the program path is different. The damaged package and
    // the old Exec line must both be replaced, so the files are rewritten and not kept because
    // they exist.
    CFileTypeRegistry::Register(wxS("zid"), garment, wxS("/home/me/cad/Vurovi"));
    EXPECT_NE(dir.Read("data/mime/packages/zid.Document.xml").find("*.zid"), std::string::npos);
    EXPECT_NE(dir.Read("data/applications/zid.Document.desktop").find("Exec=\"/home/me/cad/Vurovi\" %f\n"),
              std::string::npos);
}

TEST(FileTypeRegistryTest, TheEntryShowsTheProgramsIconWhenItHasOne)
{
    // The icon path holds a newline. The entry must show it as a space ("Vurovi\n图.png" becomes
    // "Vurovi 图.png") so that no extra line is made.
    const std::string entry =
        CFileTypeRegistry::DesktopEntryText(wxS("zid"), U("Garment"), wxS("/opt/cad/Vurovi"),
                                            U("/opt/cad/XPM/Vurovi\n\u56fe.png"));
    // A line break in the path cannot break the entry.
    EXPECT_NE(entry.find("Exec=\"/opt/cad/Vurovi\" %f\nIcon=/opt/cad/XPM/Vurovi \u56fe.png\nMimeType="),
              std::string::npos)
        << entry;
    // Without an icon argument there is no Icon key at all.
    EXPECT_EQ(CFileTypeRegistry::DesktopEntryText(wxS("zid"), U("Garment"), wxS("/opt/cad/Vurovi")).find("Icon="),
              std::string::npos);
}

TEST(FileTypeRegistryTest, TheProgramPathIsQuotedForTheDesktop)
{
    struct Case
    {
        const char* path;
        const char* exec;
    };
    // The path is put in double quotes. A quote, backtick, dollar sign or backslash gets a
    // backslash, and the key-file escaping then doubles that backslash. For example, a"b becomes
    // "a\\"b" and a\b becomes "a\\\\b". A percent sign is doubled so it is not read as a field
    // code. A newline or an empty path gives an empty value.
    const std::vector<Case> cases{
        {"/opt/my cad/Vurovi", R"("/opt/my cad/Vurovi" %f)"},
        {"/opt/a\"b/Vurovi", R"("/opt/a\\"b/Vurovi" %f)"},
        {"/opt/$HOME/`x`/Vurovi", R"("/opt/\\$HOME/\\`x\\`/Vurovi" %f)"},
        {"/opt/a\\b/Vurovi", R"("/opt/a\\\\b/Vurovi" %f)"},
        {"/opt/100%/Vurovi", R"("/opt/100%%/Vurovi" %f)"},
        {"/opt/一/Vurovi", R"("/opt/一/Vurovi" %f)"},
        {"/opt/a\nb/Vurovi", ""},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(CFileTypeRegistry::ExecValue(U(c.path)), c.exec);
    }
}

TEST(FileTypeRegistryTest, NowhereToWriteIsNoError)
{
    TempDir dir;
    {
        // The data folder is a file.
        dir.Write("data", "a file");
        // A plain file stands where the data folder should be, so no folder can be made under it.
        // Register must return quietly and leave the file's contents unchanged.
        ScopedEnv data("XDG_DATA_HOME", dir.File("data").c_str());
        CFileTypeRegistry::Register(wxS(".zid"), U("d"), wxS("/opt/cad/Vurovi"));
        EXPECT_EQ(dir.Read("data"), "a file");
    }
    {
        // Neither a data folder nor a home.
        ScopedEnv data("XDG_DATA_HOME", "relative");
        ScopedEnv home("HOME", nullptr);
        // A relative XDG_DATA_HOME is not used, and with no HOME there is no fallback, so DataHome
        // is empty and Register writes nothing.
        EXPECT_TRUE(CFileTypeRegistry::DataHome().empty());
        CFileTypeRegistry::Register(wxS(".zid"), U("d"), wxS("/opt/cad/Vurovi"));
    }
    {
        // No extension, or a path no entry can hold.
        ScopedEnv data("XDG_DATA_HOME", dir.File("data2").c_str());
        CFileTypeRegistry::Register(wxString(), U("d"), wxS("/opt/cad/Vurovi"));
        CFileTypeRegistry::Register(wxS(".zid"), U("d"), wxS("/opt/a\nb"));
        // An empty extension and a path that no Exec value can hold both stop Register before it
        // creates even the data folder.
        EXPECT_FALSE(std::filesystem::exists(dir.File("data2")));
    }
    {
        // Without XDG_DATA_HOME the home's data folder.
        ScopedEnv data("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", dir.File("home").c_str());
        // With XDG_DATA_HOME unset, the data home is HOME/.local/share.
        EXPECT_EQ(CFileTypeRegistry::DataHome(), wxString::FromUTF8(dir.File("home/.local/share")));
    }
}
