#include "garvel/foundation/CutterSetting.h"

#include <sys/stat.h>

#include <mutex>
#include <string>

#include "garvel/foundation/Setting.h"
#include "platform/ProfileFile.h"
#include "platform/ProgramFolder.h"

namespace {
const wxChar IniFileName[] = wxS("Setting.ini");

// What tells one state of a file from another without reading it.
std::string FileStamp(const wxString& path)
{
    std::string stamp = path.utf8_string();
    stamp += '\0';
    struct stat st
    {
    };
    if (path.empty() || stat(path.utf8_str(), &st) != 0)
        return stamp + "none";
    const long long fields[] = {
        (long long)st.st_dev,          (long long)st.st_ino,          (long long)st.st_size,
        (long long)st.st_mtim.tv_sec, (long long)st.st_mtim.tv_nsec, (long long)st.st_ctim.tv_sec,
        (long long)st.st_ctim.tv_nsec, (long long)st.st_mode,
    };
    stamp.append(reinterpret_cast<const char*>(fields), sizeof fields);
    return stamp;
}

// Both files the settings can come from: the program folder's and the
// user's own.
std::string SettingsStamp()
{
    const wxString folder = CProfileFile::UserFolder();
    return FileStamp(CProgramFolder::File(IniFileName)) + '\0' +
           FileStamp(folder.empty() ? wxString() : folder + wxS("/") + IniFileName) + '\0' +
           std::to_string(CSetting::GetWriteCount());
}

std::mutex g_lock;
bool g_read = false;
std::string g_stamp;
CCutterSetting::Values g_values{};
unsigned long g_reads = 0;
} // namespace

CCutterSetting::Values CCutterSetting::Get()
{
    std::string stamp = SettingsStamp();
    std::lock_guard<std::mutex> lock(g_lock);
    if (g_read && stamp == g_stamp)
        return g_values;
    g_values.type = CSetting::GetCutType2();
    g_values.colour = uint32_t(CSetting::GetCutColor2());
    g_values.height = CSetting::GetCutHeight2();
    g_values.width = CSetting::GetCutWidth2();
    g_values.dist = CSetting::GetCutDist2();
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
