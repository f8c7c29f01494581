#include "garvel/foundation/CutterSetting.h"

#include <sys/stat.h>

#include <chrono>
#include <mutex>
#include <string>

#include "garvel/foundation/Setting.h"
#include "platform/ProfileFile.h"
#include "platform/ProgramFolder.h"

namespace {
using Clock = std::chrono::steady_clock;

const wxChar IniFileName[] = wxS("Setting.ini");
// How long the files' stamps are trusted before they are looked at again:
// another program's change shows within this time. This program's own
// writes and a move of the folders show at once.
constexpr auto StampLife = std::chrono::milliseconds(100);

// Where the settings can come from: the program folder's file and the
// user's own, and how often this program has written them.
struct Source
{
    wxString programFile;
    wxString userFile;
    unsigned long writes = 0;

    bool operator==(const Source& other) const
    {
        return writes == other.writes && programFile == other.programFile && userFile == other.userFile;
    }
};

Source CurrentSource()
{
    Source source;
    source.programFile = CProgramFolder::File(IniFileName);
    const wxString folder = CProfileFile::UserFolder();
    if (!folder.empty())
        source.userFile = folder + wxS("/") + IniFileName;
    source.writes = CSetting::GetWriteCount();
    return source;
}

// What tells one state of a file from another without reading it.
std::string FileStamp(const wxString& path)
{
    struct stat st
    {
    };
    if (path.empty() || stat(path.utf8_str(), &st) != 0)
        return "none";
    const long long fields[] = {
        (long long)st.st_dev,          (long long)st.st_ino,          (long long)st.st_size,
        (long long)st.st_mtim.tv_sec, (long long)st.st_mtim.tv_nsec, (long long)st.st_ctim.tv_sec,
        (long long)st.st_ctim.tv_nsec, (long long)st.st_mode,
    };
    return std::string(reinterpret_cast<const char*>(fields), sizeof fields);
}

std::string Stamp(const Source& source)
{
    return FileStamp(source.programFile) + '\0' + FileStamp(source.userFile);
}

std::mutex g_lock;
bool g_read = false;
Source g_source;
std::string g_stamp;
Clock::time_point g_stamped;
CCutterSetting::Values g_values{};
unsigned long g_reads = 0;
} // namespace

CCutterSetting::Values CCutterSetting::Get()
{
    Source source = CurrentSource();
    std::lock_guard<std::mutex> lock(g_lock);
    const Clock::time_point now = Clock::now();
    const bool sameSource = g_read && source == g_source;
    if (sameSource && now - g_stamped < StampLife)
        return g_values;
    // The stamp is taken before the values are read: a change in between
    // shows at the next look.
    std::string stamp = Stamp(source);
    g_stamped = now;
    if (sameSource && stamp == g_stamp)
        return g_values;
    g_values.type = CSetting::GetCutType2();
    g_values.colour = uint32_t(CSetting::GetCutColor2());
    g_values.height = CSetting::GetCutHeight2();
    g_values.width = CSetting::GetCutWidth2();
    g_values.dist = CSetting::GetCutDist2();
    g_source = std::move(source);
    g_stamp = std::move(stamp);
    g_read = true;
    ++g_reads;
    return g_values;
}

unsigned long CCutterSetting::GetReadCount()
{
    std::lock_guard<std::mutex> lock(g_lock);
    return g_reads;
}
