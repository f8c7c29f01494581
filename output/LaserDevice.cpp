/*
 * Simulates a laser link with a folder. Open loads the machine's current configuration and folder
 * from CDeviceStore. Download writes each job as the next numbered job file and remembers its
 * path, and Run appends a line naming one of those files to runs.log. Test hooks make chosen steps
 * fail through counts shared by every link of a kind.
 */
#include "output/LaserDevice.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <mutex>

#include <filesystem>

#include "platform/SafeFile.h"

namespace {
// Indexed by machine kind and step; TakeFailure decrements them atomically.
std::atomic<int> g_failures[2][3];
// Jobs of two links to one folder never take the same name.
std::mutex g_folderLock;

bool AppendLine(const wxString& path, const std::string& line)
{
    const int fd = open(path.utf8_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    bool ok = true;
    size_t done = 0;
    while (ok && done < line.size())
    {
        const ssize_t n = write(fd, line.data() + done, line.size() - done);
        // Interrupted writes are retried and partial ones continue from where they stopped; a
        // zero-byte write counts as a failure.
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += size_t(n);
    }
    // False when any write, the flush to disk or the close failed.
    ok = fsync(fd) == 0 && ok;
    return close(fd) == 0 && ok;
}
} // namespace

bool ToMicrometres(float cm, int& um)
{
    const double v = double(cm) * 10000.0;
    if (!std::isfinite(v) || v > double(INT_MAX) || v < double(INT_MIN))
        return false;
    // Rounds half away from zero: 2.5 µm becomes 3 and -2.5 becomes -3.
    um = int(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
    return true;
}

void CLaserDevice::FailNext(LaserKind kind, LaserStep step, int n)
{
    g_failures[kind][step] = n > 0 ? n : 0;
}

bool CLaserDevice::TakeFailure(LaserKind kind, LaserStep step)
{
    // On a lost race compare_exchange_weak reloads left, so each counted failure is used exactly
    // once.
    int left = g_failures[kind][step].load();
    while (left > 0)
        if (g_failures[kind][step].compare_exchange_weak(left, left - 1))
            return true;
    return false;
}

bool CLaserDevice::Open()
{
    // The jobs downloaded stay: the machine keeps them while the link is
    // closed and opened again (to run a job again after a failed run).
    m_open = false;
    if (TakeFailure(m_kind, LASER_OPEN))
        return false;
    CDeviceStore& store = CDeviceStore::Get();
    // Read on every open, so changes made in the set-up dialog apply at the next OpenLink.
    m_config = *store.CurrentLaser(m_kind);
    m_folder = store.LaserFolder(m_kind);
    if (m_folder.empty())
        return false;
    const std::string folder(m_folder.utf8_str());
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The folder must exist and be writable and searchable; a failed create is caught here.
    if (!std::filesystem::is_directory(folder, ec) || access(folder.c_str(), W_OK | X_OK) != 0)
        return false;
    m_open = true;
    return true;
}

bool CLaserDevice::Download(const std::string& job)
{
    if (!m_open || TakeFailure(m_kind, LASER_DOWNLOAD))
        return false;
    std::lock_guard<std::mutex> lock(g_folderLock);
    // The next number after the highest job in the folder.
    long next = 1;
    const std::string prefix = "job-";
    const std::string suffix = std::string(".") + m_extension;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(std::string(m_folder.utf8_str()), ec))
    {
        const std::string name = e.path().filename().string();
        if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
        // Nine digits keep stol in range. For example, job-000007.l65 and job-12.l65 give next 13,
        // so the new file is job-000013.l65.
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const long n = std::stol(digits);
        if (n >= next)
            next = n + 1;
    }
    const wxString path = wxString::Format(wxS("%s/job-%06ld.%s"), m_folder, next, m_extension);
    if (!CSafeFile::Replace(path, job.data(), job.size()))
        return false;
    // Recorded only after the write succeeded, so Run numbers count stored jobs only.
    m_jobs.push_back(path);
    return true;
}

bool CLaserDevice::Run(int job)
{
    if (!m_open || m_jobs.empty() || TakeFailure(m_kind, LASER_RUN))
        return false;
    if (job < -1 || job >= int(m_jobs.size()))
        return false;
    const wxString& path = job == -1 ? m_jobs.back() : m_jobs[size_t(job)];
    const std::string line = "run " + std::filesystem::path(std::string(path.utf8_str())).filename().string() + "\n";
    std::lock_guard<std::mutex> lock(g_folderLock);
    return AppendLine(m_folder + wxS("/runs.log"), line);
}

void CLaserDevice::Close()
{
    // m_jobs is kept for runs after the link is reopened.
    m_open = false;
}
