/*
 * Checks the autostart desktop entries that CAutostart writes. EntryText must quote and escape the
 * program path so that a desktop reading it back gets the same path; ProgramOf does that reading
 * back. Register is tested to rewrite the file only when its text differs, which StateOf detects
 * through the inode and modification time. Folder is tested to follow XDG_CONFIG_HOME, falling
 * back to HOME.
 */
#include <fcntl.h>
#include <sys/stat.h>

#include <string>

#include <gtest/gtest.h>

#include "server/Autostart.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {
// The program of an entry's Exec line, read back as the desktops read it:
// the value's escapes first, then the quoted argument's.
std::string ProgramOf(const std::string& entry)
{
    // The leading newline makes this match only an Exec key at the start of a line.
    const size_t at = entry.find("\nExec=");
    if (at == std::string::npos)
        return "<no Exec>";
    // The offset 6 is the length of "\nExec="; the value runs to the next newline, or to the end
    // of the text if there is none.
    const std::string value = entry.substr(at + 6, entry.find('\n', at + 6) - at - 6);
    std::string unescaped;
    for (size_t i = 0; i < value.size(); ++i)
    {
        // A backslash that ends the value has nothing to escape and is kept as written.
        if (value[i] != '\\' || i + 1 == value.size())
        {
            unescaped += value[i];
            continue;
        }
        const char c = value[++i];
        // Only n, t and r have special meanings; any other escaped character stands for itself, so
        // "\\\\" yields one backslash.
        unescaped += c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
    }
    if (unescaped.size() < 2 || unescaped.front() != '"' || unescaped.back() != '"')
        return "<not quoted>";
    std::string argument;
    for (size_t i = 1; i + 1 < unescaped.size(); ++i)
    {
        const char c = unescaped[i];
        // The check on i + 2 keeps a backslash from escaping the closing quote.
        if (c == '\\' && i + 2 < unescaped.size())
            argument += unescaped[++i];
        else if (c == '%' && unescaped[i + 1] == '%')
            argument += unescaped[i++];
        else if (c == '"' || c == '`' || c == '$' || c == '%' || c == '\\')
            return "<bare special character>";
        else
            argument += c;
    }
    return argument;
}

struct FileState
{
    ino_t inode;
    time_t modified;
};

// st is zeroed, so if stat fails the state reads as inode 0 and time 0.
FileState StateOf(const std::string& path)
{
    struct stat st{};
    stat(path.c_str(), &st);
    return {st.st_ino, st.st_mtime};
}
} // namespace

TEST(Autostart, EntryStartsTheProgramWhateverItsPath)
{
    EXPECT_EQ(CAutostart::EntryText(wxS("Pattara Server"), wxS("/opt/pattara/Server")),
              "[Desktop Entry]\nType=Application\nName=Pattara Server\nExec=\"/opt/pattara/Server\"\n"
              "Terminal=false\n");
    // The program's icon, when it has one, with the entry's escapes.
    EXPECT_EQ(CAutostart::EntryText(wxS("Pattara Server"), wxS("/opt/pattara/Server"),
                                    wxS("/opt/pattara/XPM/Server\\.png")),
              "[Desktop Entry]\nType=Application\nName=Pattara Server\nExec=\"/opt/pattara/Server\"\n"
              "Icon=/opt/pattara/XPM/Server\\\\.png\nTerminal=false\n");
    // The paths hold a space, quotes, a dollar sign, backquotes, a percent sign, a backslash, an
    // embedded newline and tab, and non-ASCII text.
    const char* paths[] = {
        "/home/a b/Server",
        "/x/\"q\"/$HOME/`c`/100%/back\\slash/Server",
        "/odd\nline/tab\there/Server",
        "/服务器/Server",
    };
    for (const char* path : paths)
    {
        const std::string entry = CAutostart::EntryText(wxS("Pattara Server"), wxString::FromUTF8(path));
        EXPECT_EQ(ProgramOf(entry), path);
        // Every key on its own line.
        size_t lines = 0;
        for (char c : entry)
            lines += c == '\n';
        // Five newlines mean the header plus the Type, Name, Exec and Terminal keys; a newline in
        // the path must therefore have been escaped.
        EXPECT_EQ(lines, 5u) << entry;
    }
}

TEST(Autostart, WrittenOnlyWhenItDiffers)
{
    TempDir dir;
    ScopedEnv config("XDG_CONFIG_HOME", dir.File("config").c_str());
    const std::string entry = dir.File("config/autostart/Pattara_Server.desktop");
    const wxString title = wxS("Pattara Server");

    // Made with its folder.
    ASSERT_TRUE(CAutostart::Register(wxS("Pattara_Server"), title, wxS("/opt/a/Server")));
    EXPECT_EQ(dir.Read("config/autostart/Pattara_Server.desktop"), CAutostart::EntryText(title, wxS("/opt/a/Server")));

    // The same again: the file is left as it was.
    struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, entry.c_str(), old, 0), 0);
    const FileState before = StateOf(entry);
    EXPECT_TRUE(CAutostart::Register(wxS("Pattara_Server"), title, wxS("/opt/a/Server")));
    // An unchanged inode also rules out a replacement through a new file.
    EXPECT_EQ(StateOf(entry).inode, before.inode);
    EXPECT_EQ(StateOf(entry).modified, before.modified);

    // Moved, or changed by hand: written anew.
    EXPECT_TRUE(CAutostart::Register(wxS("Pattara_Server"), title, wxS("/opt/b/Server")));
    EXPECT_EQ(ProgramOf(dir.Read("config/autostart/Pattara_Server.desktop")), "/opt/b/Server");
    // A hand-made entry whose text differs is overwritten with the full entry.
    dir.Write("config/autostart/Pattara_Server.desktop", "[Desktop Entry]\nHidden=true\n");
    EXPECT_TRUE(CAutostart::Register(wxS("Pattara_Server"), title, wxS("/opt/b/Server")));
    EXPECT_EQ(dir.Read("config/autostart/Pattara_Server.desktop"), CAutostart::EntryText(title, wxS("/opt/b/Server")));

    // Where it cannot be written, nothing happens but a false.
    dir.Write("blocked", "a file, not a folder");
    // The settings folder is a plain file, so the autostart folder cannot be made under it.
    ScopedEnv blocked("XDG_CONFIG_HOME", dir.File("blocked").c_str());
    EXPECT_FALSE(CAutostart::Register(wxS("Pattara_Server"), title, wxS("/opt/b/Server")));
    // A name containing "../" is also answered with false.
    EXPECT_FALSE(CAutostart::Register(wxS("../escape"), title, wxS("/opt/b/Server")));
}

TEST(Autostart, FolderFollowsTheUsersSettingsFolder)
{
    {
        ScopedEnv config("XDG_CONFIG_HOME", "/cfg");
        ScopedEnv home("HOME", "/home/u");
        // XDG_CONFIG_HOME, when it is absolute, wins over HOME.
        EXPECT_EQ(CAutostart::Folder(), "/cfg/autostart");
    }
    {
        // A relative settings folder is no settings folder.
        ScopedEnv config("XDG_CONFIG_HOME", "cfg");
        ScopedEnv home("HOME", "/home/u");
        EXPECT_EQ(CAutostart::Folder(), "/home/u/.config/autostart");
    }
    {
        ScopedEnv config("XDG_CONFIG_HOME", nullptr);
        ScopedEnv home("HOME", nullptr);
        // With neither variable set there is no folder, and the result is empty.
        EXPECT_EQ(CAutostart::Folder(), "");
    }
}
