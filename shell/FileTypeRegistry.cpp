#include "shell/FileTypeRegistry.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <wx/filename.h>
#include <wx/log.h>

#include "platform/DesktopEntry.h"
#include "platform/SafeFile.h"

extern char** environ;

namespace {
// The extension without its dot, as given; empty for none.
wxString Bare(const wxString& extension)
{
    wxString e = extension;
    if (e.StartsWith(wxS(".")))
        e.Remove(0, 1);
    return e;
}

std::string XmlEscaped(const wxString& text)
{
    std::string out;
    for (char c : std::string(text.utf8_str()))
    {
        switch (c)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// A value of a desktop entry: no line breaks, and a backslash doubled.
std::string EntryValue(const wxString& text)
{
    return CDesktopEntry::Value(std::string(text.utf8_str()), CDesktopEntry::LineBreaks::Spaces);
}

bool HasControl(const std::string& text)
{
    for (unsigned char c : text)
    {
        if (c < 0x20 || c == 0x7F)
            return true;
    }
    return false;
}

std::string FileBytes(const wxString& path)
{
    std::ifstream in(path.utf8_str(), std::ios::binary);
    if (!in)
        return std::string();
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// Writes the file when it does not already hold the text; true when it was
// written.
bool WriteIfChanged(const wxString& path, const std::string& text)
{
    if (wxFileName::FileExists(path) && FileBytes(path) == text)
        return false;
    if (!wxFileName::Mkdir(wxFileName(path).GetPath(), 0755, wxPATH_MKDIR_FULL))
        return false;
    return CSafeFile::Replace(std::string(path.utf8_str()), text);
}

// Runs a tool of the desktop on a folder and waits for it; a tool that is
// not installed or fails changes nothing.
void RunTool(const char* tool, const wxString& folder)
{
    const std::string arg(folder.utf8_str());
    char* argv[] = {const_cast<char*>(tool), const_cast<char*>(arg.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawnp(&pid, tool, &actions, nullptr, argv, environ) == 0)
    {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
        {
        }
    }
    posix_spawn_file_actions_destroy(&actions);
}
} // namespace

wxString CFileTypeRegistry::DataHome()
{
    const char* xdg = getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/')
    {
        wxString folder = wxString::FromUTF8(xdg);
        while (folder.length() > 1 && folder.EndsWith(wxS("/")))
            folder.RemoveLast();
        return folder;
    }
    const char* home = getenv("HOME");
    if (home && home[0] == '/')
        return wxString::FromUTF8(home) + wxS("/.local/share");
    return wxString();
}

CFileTypeRegistry::Files CFileTypeRegistry::FilesFor(const wxString& extension)
{
    Files files;
    const wxString bare = Bare(extension);
    if (bare.empty())
        return files;
    files.mimeType = wxS("application/x-") + bare.Lower();
    const wxString data = DataHome();
    if (data.empty())
        return files;
    const wxString cls = bare + wxS(".Document");
    files.mimePackage = data + wxS("/mime/packages/") + cls + wxS(".xml");
    files.desktopEntry = data + wxS("/applications/") + cls + wxS(".desktop");
    return files;
}

std::string CFileTypeRegistry::MimePackageText(const wxString& extension, const Description& description)
{
    const wxString bare = Bare(extension);
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    text += "  <mime-type type=\"" + XmlEscaped(FilesFor(extension).mimeType) + "\">\n";
    text += "    <comment>" + XmlEscaped(description.text) + "</comment>\n";
    for (const auto& translation : description.translations)
        text += "    <comment xml:lang=\"" + XmlEscaped(wxString::FromUTF8(translation.first)) + "\">" +
                XmlEscaped(translation.second) + "</comment>\n";
    text += "    <glob pattern=\"*." + XmlEscaped(bare) + "\"/>\n";
    text += "  </mime-type>\n</mime-info>\n";
    return text;
}

std::string CFileTypeRegistry::ExecValue(const wxString& program)
{
    const std::string path(program.utf8_str());
    if (path.empty() || HasControl(path))
        return std::string();
    // Quoted as an argument, then written as a value (every backslash
    // doubled again).
    return CDesktopEntry::Value(CDesktopEntry::ExecArgument(path) + " %f", CDesktopEntry::LineBreaks::Spaces);
}

std::string CFileTypeRegistry::DesktopEntryText(const wxString& extension, const Description& description,
                                                const wxString& program, const wxString& icon)
{
    std::string text = "[Desktop Entry]\nType=Application\n";
    text += "Name=" + EntryValue(wxFileName(program).GetName()) + "\n";
    text += "Comment=" + EntryValue(description.text) + "\n";
    for (const auto& translation : description.translations)
        text += "Comment[" + translation.first + "]=" + EntryValue(translation.second) + "\n";
    text += "Exec=" + ExecValue(program) + "\n";
    if (!icon.empty())
        text += "Icon=" + EntryValue(icon) + "\n";
    text += "MimeType=" + EntryValue(FilesFor(extension).mimeType) + ";\n";
    text += "NoDisplay=true\nTerminal=false\n";
    return text;
}

void CFileTypeRegistry::Register(const wxString& extension, const Description& description, const wxString& program,
                                 const wxString& icon)
{
    const Files files = FilesFor(extension);
    if (files.mimePackage.empty() || ExecValue(program).empty())
        return;
    wxLogNull quiet;
    if (WriteIfChanged(files.mimePackage, MimePackageText(extension, description)))
        RunTool("update-mime-database", wxFileName(files.mimePackage).GetPath(wxPATH_GET_VOLUME).BeforeLast('/'));
    if (WriteIfChanged(files.desktopEntry, DesktopEntryText(extension, description, program, icon)))
        RunTool("update-desktop-database", wxFileName(files.desktopEntry).GetPath());
}
