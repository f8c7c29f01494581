#include "platform/ProfileFile.h"

#include <errno.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/Gb18030.h"
#include "platform/ProgramFolder.h"
#include "platform/SafeFile.h"

namespace {

// Guards the read-modify-write of a key against the other threads; the
// folder lock guards it against the other programs.
std::mutex g_lock;

const char UserSubfolder[] = "garmentcad";

// Paths are UTF-8 throughout the suite.
std::string Native(const wxString& path)
{
    return std::string(path.utf8_str());
}

// A settings file that is a symbolic link is written where the link points,
// so that the link survives the replacement of the file.
std::string Resolve(const std::string& path)
{
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops)
    {
        struct stat st;
        if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        std::vector<char> target(size_t(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = readlink(current.c_str(), target.data(), target.size() - 1);
        if (n <= 0)
            return current;
        const std::string link(target.data(), size_t(n));
        current = link[0] == '/' ? link : CSafeFile::FolderOf(current) + "/" + link;
    }
    return current;
}

// 0 when the whole file was read; otherwise an errno value (ENOENT: there is
// no such file; EFBIG: longer than the limit, and nothing was read).
int ReadAll(const std::string& path, std::string& bytes, size_t limit)
{
    bytes.clear();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int result = 0;
    struct stat st;
    if (fstat(fd, &st) != 0)
        result = errno;
    else if (!S_ISREG(st.st_mode))
        result = EISDIR;
    else if (uint64_t(st.st_size) > limit)
        result = EFBIG;
    else
    {
        bytes.reserve(size_t(st.st_size));
        char chunk[65536];
        for (;;)
        {
            const ssize_t n = read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
            {
                result = errno;
                break;
            }
            if (n == 0)
                break;
            // The file may grow while it is read.
            if (bytes.size() + size_t(n) > limit)
            {
                result = EFBIG;
                break;
            }
            bytes.append(chunk, size_t(n));
        }
    }
    close(fd);
    if (result != 0)
        bytes.clear();
    return result;
}

// Held while a file of the folder is rewritten, so that two programs of the
// suite writing keys at the same moment do not lose one of the keys.
class FolderLock
{
public:
    explicit FolderLock(const std::string& folder) : m_fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (m_fd >= 0)
        {
            while (flock(m_fd, LOCK_EX) != 0 && errno == EINTR)
            {
            }
        }
    }
    ~FolderLock()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int m_fd;
};

bool MakeFolders(const std::string& folder)
{
    struct stat st;
    if (stat(folder.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    const std::string parent = CSafeFile::FolderOf(folder);
    if (parent != folder && !MakeFolders(parent))
        return false;
    // The folder holds one user's options: nobody else needs to see it.
    return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

struct Line
{
    std::string bytes; // without the line end
    std::string end;   // "\n", "\r\n", or empty for a last line without one
};

std::vector<Line> SplitLines(const std::string& data)
{
    std::vector<Line> lines;
    size_t start = 0;
    while (start < data.size())
    {
        Line line;
        const size_t newline = data.find('\n', start);
        if (newline == std::string::npos)
        {
            line.bytes = data.substr(start);
            start = data.size();
        }
        else
        {
            size_t stop = newline;
            if (stop > start && data[stop - 1] == '\r')
            {
                --stop;
                line.end = "\r\n";
            }
            else
                line.end = "\n";
            line.bytes = data.substr(start, stop - start);
            start = newline + 1;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string JoinLines(const std::vector<Line>& lines)
{
    std::string data;
    for (const Line& line : lines)
    {
        data += line.bytes;
        data += line.end;
    }
    return data;
}

bool IsBlank(wxUniChar c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

wxString Trimmed(const wxString& text)
{
    size_t first = 0;
    size_t last = text.length();
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

enum class LineKind
{
    Other,
    Section,
    Key
};

struct ParsedLine
{
    LineKind kind = LineKind::Other;
    wxString name;
    wxString value;
};

// Sections and keys are told apart by text, so a line is decoded first: in
// GB18030 the second byte of a Chinese character may be a "[" or "]" byte.
ParsedLine Parse(const std::string& bytes)
{
    ParsedLine parsed;
    const wxString text = Trimmed(CGb18030::Decode(bytes));
    if (text.empty() || text[0] == ';' || text[0] == '#')
        return parsed;
    if (text[0] == '[')
    {
        const size_t close = text.find(']', 1);
        parsed.kind = LineKind::Section;
        parsed.name = Trimmed(close == wxString::npos ? text.substr(1) : text.substr(1, close - 1));
        return parsed;
    }
    const size_t equals = text.find('=');
    if (equals == wxString::npos)
        return parsed;
    parsed.name = Trimmed(text.substr(0, equals));
    if (parsed.name.empty())
        return parsed;
    parsed.kind = LineKind::Key;
    parsed.value = Trimmed(text.substr(equals + 1));
    return parsed;
}

bool SameName(const wxString& a, const wxString& b)
{
    return a.CmpNoCase(b) == 0;
}

// Called with g_lock held.
bool Lookup(const std::string& file, const wxString& section, const wxString& key, wxString& value)
{
    std::string data;
    if (ReadAll(file, data, data.max_size()) != 0)
        return false;
    bool inSection = false;
    for (const Line& line : SplitLines(data))
    {
        const ParsedLine parsed = Parse(line.bytes);
        if (parsed.kind == LineKind::Section)
            inSection = SameName(parsed.name, section);
        else if (parsed.kind == LineKind::Key && inSection && SameName(parsed.name, key))
        {
            value = parsed.value;
            return true;
        }
    }
    return false;
}

// Called with g_lock held.
bool Write(const std::string& file, const wxString& section, const wxString& key, const wxString& value)
{
    const std::string target = Resolve(file);
    FolderLock folderLock(CSafeFile::FolderOf(target));

    std::string old;
    const int error = ReadAll(target, old, old.max_size());
    // A file that is there but cannot be read must not be replaced by one
    // holding nothing but this key.
    if (error != 0 && error != ENOENT)
        return false;
    std::vector<Line> lines = SplitLines(old);
    const std::string end = lines.empty() || lines[0].end.empty() ? std::string("\n") : lines[0].end;

    // One key is one line: a line break in the value would start another.
    wxString text = value;
    const size_t lineBreak = text.find_first_of(wxS("\r\n"));
    if (lineBreak != wxString::npos)
        text.erase(lineBreak);

    int firstSection = -1; // the first section of the name
    int insertAfter = -1;  // its last key, or its header
    int currentSection = -1;
    bool inSection = false;
    bool replaced = false;
    for (size_t i = 0; i < lines.size() && !replaced; ++i)
    {
        const ParsedLine parsed = Parse(lines[i].bytes);
        if (parsed.kind == LineKind::Section)
        {
            inSection = SameName(parsed.name, section);
            currentSection = inSection ? int(i) : -1;
            if (inSection && firstSection < 0)
                firstSection = insertAfter = int(i);
        }
        else if (parsed.kind == LineKind::Key && inSection)
        {
            if (SameName(parsed.name, key))
            {
                // The key keeps the spelling it has in the file.
                lines[i].bytes = CGb18030::Encode(parsed.name + wxS("=") + text);
                replaced = true;
            }
            else if (currentSection == firstSection)
                insertAfter = int(i);
        }
    }
    if (!replaced)
    {
        const std::string keyLine = CGb18030::Encode(key + wxS("=") + text);
        if (firstSection >= 0)
        {
            if (lines[size_t(insertAfter)].end.empty())
                lines[size_t(insertAfter)].end = end;
            lines.insert(lines.begin() + insertAfter + 1, Line{keyLine, end});
        }
        else
        {
            if (!lines.empty() && lines.back().end.empty())
                lines.back().end = end;
            lines.push_back(Line{CGb18030::Encode(wxS("[") + section + wxS("]")), end});
            lines.push_back(Line{keyLine, end});
        }
    }

    const std::string data = JoinLines(lines);
    if (error == 0 && data == old)
        return true;
    return CSafeFile::Replace(target, data);
}

bool CanWrite(const std::string& file)
{
    const std::string target = Resolve(file);
    if (faccessat(AT_FDCWD, CSafeFile::FolderOf(target).c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return false;
    if (faccessat(AT_FDCWD, target.c_str(), F_OK, AT_EACCESS) != 0)
        return errno == ENOENT;
    return faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0;
}

std::string HomeFolder()
{
    const char* home = getenv("HOME");
    if (home && *home)
        return home;
    struct passwd entry;
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return std::string();
}

// The program folder is not the folder of the running executable: a test
// gave one of its own.
bool IsTestsProgramFolder()
{
    static const std::string executable = [] {
        char path[PATH_MAX + 1];
        const ssize_t n = readlink("/proc/self/exe", path, PATH_MAX);
        if (n <= 0)
            return std::string();
        path[n] = '\0';
        return CSafeFile::FolderOf(path);
    }();
    return Native(CProgramFolder::Get()) != executable;
}

} // namespace

wxString CProfileFile::GetString(const wxString& file, const wxString& section, const wxString& key,
                                 const wxString& def)
{
    std::lock_guard<std::mutex> lock(g_lock);
    wxString value;
    return Lookup(Native(file), section, key, value) ? value : def;
}

bool CProfileFile::WriteString(const wxString& file, const wxString& section, const wxString& key,
                               const wxString& value)
{
    std::lock_guard<std::mutex> lock(g_lock);
    return Write(Native(file), section, key, value);
}

wxString CProfileFile::UserFolder()
{
    // Relative values are to be ignored, as the base-directory rules say.
    const char* config = getenv("XDG_CONFIG_HOME");
    std::string base;
    if (config && config[0] == '/')
        base = config;
    else
    {
        const std::string home = HomeFolder();
        if (home.empty())
            return wxString();
        base = home + "/.config";
    }
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return wxString::FromUTF8(base + "/" + UserSubfolder);
}

wxString CProfileFile::SettingsPath(const wxString& name)
{
    const wxString programFile = CProgramFolder::File(name);
    // The installation is shared and may be read-only: only a program
    // folder of a test's own holds the settings written.
    if (IsTestsProgramFolder() && CanWrite(Native(programFile)))
        return programFile;
    const wxString folder = UserFolder();
    if (folder.empty())
        return programFile;
    return folder + wxS("/") + name;
}

wxString CProfileFile::GetSetting(const wxString& name, const wxString& section, const wxString& key,
                                  const wxString& def)
{
    const wxString programFile = CProgramFolder::File(name);
    const wxString store = SettingsPath(name);
    std::lock_guard<std::mutex> lock(g_lock);
    wxString value;
    if (store != programFile && Lookup(Native(store), section, key, value))
        return value;
    if (Lookup(Native(programFile), section, key, value))
        return value;
    return def;
}

bool CProfileFile::WriteSetting(const wxString& name, const wxString& section, const wxString& key,
                                const wxString& value)
{
    const wxString store = SettingsPath(name);
    if (store != CProgramFolder::File(name) && !MakeFolders(CSafeFile::FolderOf(Native(store))))
        return false;
    std::lock_guard<std::mutex> lock(g_lock);
    return Write(Native(store), section, key, value);
}

bool CProfileFile::LoadSettingsFile(const wxString& name, std::string& bytes, size_t limit)
{
    const wxString programFile = CProgramFolder::File(name);
    const wxString store = SettingsPath(name);
    std::lock_guard<std::mutex> lock(g_lock);
    if (store != programFile)
    {
        const int error = ReadAll(Native(store), bytes, limit);
        if (error != ENOENT)
            return error == 0;
    }
    return ReadAll(Native(programFile), bytes, limit) == 0;
}

int CProfileFile::SeedUserFolder()
{
    static const char* const names[] = {"Setting.ini",    "Print.dat",   "DesignConfig.dat",
                                        "MarkConfig.dat", "GUIFace.ini", "Devices.ini"};
    int copied = 0;
    for (const char* n : names)
    {
        const wxString name = wxString::FromUTF8(n);
        const wxString programFile = CProgramFolder::File(name);
        const wxString store = SettingsPath(name);
        if (store == programFile)
            continue;
        std::lock_guard<std::mutex> lock(g_lock);
        std::string bytes;
        struct stat st;
        if (lstat(Native(store).c_str(), &st) == 0 || errno != ENOENT ||
            ReadAll(Native(programFile), bytes, size_t(64) << 20) != 0)
            continue;
        const std::string folder = CSafeFile::FolderOf(Native(store));
        if (!MakeFolders(folder))
            continue;
        FolderLock folderLock(folder);
        // Another program of the suite may have made it meanwhile.
        if (lstat(Native(store).c_str(), &st) != 0 && CSafeFile::Replace(Native(store), bytes))
            ++copied;
    }
    return copied;
}

bool CProfileFile::SaveSettingsFile(const wxString& name, const std::string& bytes)
{
    const wxString store = SettingsPath(name);
    if (store != CProgramFolder::File(name) && !MakeFolders(CSafeFile::FolderOf(Native(store))))
        return false;
    std::lock_guard<std::mutex> lock(g_lock);
    const std::string target = Resolve(Native(store));
    FolderLock folderLock(CSafeFile::FolderOf(target));
    return CSafeFile::Replace(target, bytes);
}
