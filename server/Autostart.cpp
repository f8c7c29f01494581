/*
 * Writes a log-in desktop entry into the user's autostart folder. EntryText builds it, and
 * CSafeFile::Replace stores it only when the file's bytes differ, so registering again on each
 * start leaves an unchanged entry untouched.
 */
#include "server/Autostart.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/DesktopEntry.h"
#include "platform/SafeFile.h"

namespace {
// An entry larger than this is not ours: it is replaced, not read.
constexpr std::streamsize MaxEntrySize = 64 * 1024;

// False when the entry cannot be opened or read, or holds more than MaxEntrySize bytes. One byte
// more is read so that a file one byte over the limit is told apart from one that fits exactly.
bool ReadEntry(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(size_t(MaxEntrySize) + 1, '\0');
    in.read(&bytes[0], MaxEntrySize + 1);
    bytes.resize(size_t(in.gcount()));
    return !in.bad() && std::streamsize(bytes.size()) <= MaxEntrySize;
}
} // namespace

wxString CAutostart::Folder()
{
    // A relative XDG_CONFIG_HOME is passed over in favour of HOME.
    const char* config = getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/')
        return wxString::FromUTF8(config) + wxS("/autostart");
    const char* home = getenv("HOME");
    if (home && home[0] == '/')
        return wxString::FromUTF8(home) + wxS("/.config/autostart");
    return wxString();
}

std::string CAutostart::EntryText(const wxString& title, const wxString& program, const wxString& icon)
{
    // Line breaks escaped, so that each value stays on its line and reads
    // back as it was.
    const auto value = [](const std::string& text) {
        return CDesktopEntry::Value(text, CDesktopEntry::LineBreaks::Escaped);
    };
    std::string text = "[Desktop Entry]\n"
                       "Type=Application\n"
                       "Name=" +
                       value(title.utf8_string()) +
                       "\n"
                       "Exec=" +
                       value(CDesktopEntry::ExecArgument(program.utf8_string())) + "\n";
    if (!icon.empty())
        text += "Icon=" + value(icon.utf8_string()) + "\n";
    // The lines come in a fixed order, so the same arguments always give the same bytes and
    // Register's comparison holds.
    return text + "Terminal=false\n";
}

bool CAutostart::Register(const wxString& name, const wxString& title, const wxString& program,
                          const wxString& icon)
{
    const wxString folder = Folder();
    // A name with a slash would name a file below another folder, so it is refused.
    if (folder.empty() || name.empty() || name.Find('/') != wxNOT_FOUND)
        return false;
    const std::string path = folder.utf8_string() + "/" + name.utf8_string() + ".desktop";
    const std::string text = EntryText(title, program, icon);
    std::string existing;
    if (ReadEntry(path, existing) && existing == text)
        return true;
    std::error_code ec;
    std::filesystem::create_directories(folder.utf8_string(), ec);
    return CSafeFile::Replace(path, text);
}
