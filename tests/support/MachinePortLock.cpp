/*
 * Gives a test its turn at the print server's fixed ports across the machine and, when it cannot,
 * says who is in the way. The constructor polls an exclusive flock on a shared file until a
 * deadline, and on timeout names the holders found in /proc/locks. BusyPorts tries to serve each
 * port itself; for a port in use it finds the sockets in /proc/net/tcp and tcp6 and their
 * processes through each process's descriptors. TakeServerPorts does these two steps in that
 * order.
 */
#include "tests/support/MachinePortLock.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {
const char Unseen[] = "a process that this test cannot see";

// The holders joined with commas; Unseen when there are none.
std::string Joined(const std::set<std::string>& holders)
{
    std::string all;
    for (const std::string& h : holders)
        all += (all.empty() ? "" : ", ") + h;
    return all.empty() ? Unseen : all;
}

// "process 12 (its command line)", as far as it can be read.
std::string Process(const std::string& pid)
{
    // The arguments are separated by NUL bytes; a process that has ended or cannot be read gives
    // an empty text, and so only its number.
    std::ifstream in("/proc/" + pid + "/cmdline", std::ios::binary);
    std::string command((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!command.empty() && command.back() == '\0')
        command.pop_back();
    for (char& c : command)
        if (c == '\0' || c == '\n')
            c = ' ';
    if (command.size() > 200)
        command = command.substr(0, 200) + "...";
    return "process " + pid + (command.empty() ? std::string() : " (" + command + ")");
}

// The processes with a descriptor of the socket of that inode open.
std::vector<std::string> SocketHolders(const std::string& inode)
{
    std::vector<std::string> holders;
    // Each open descriptor in /proc/<pid>/fd is a link, and for a socket its target has this form.
    const std::string link = "socket:[" + inode + "]";
    DIR* processes = opendir("/proc");
    if (!processes)
        return holders;
    while (dirent* p = readdir(processes))
    {
        if (p->d_name[0] < '0' || p->d_name[0] > '9')
            continue;
        const std::string folder = std::string("/proc/") + p->d_name + "/fd";
        DIR* fds = opendir(folder.c_str());
        if (!fds)
            continue;
        while (dirent* f = readdir(fds))
        {
            char target[64];
            // readlink does not end the text with a NUL, so only the n bytes it returns are
            // compared; a longer target is cut at 63 bytes and cannot match.
            const ssize_t n = readlink((folder + "/" + f->d_name).c_str(), target, sizeof target - 1);
            if (n > 0 && std::string(target, size_t(n)) == link)
            {
                holders.push_back(Process(p->d_name));
                // One match names the process, so it is listed once however many descriptors of
                // the socket it has.
                break;
            }
        }
        closedir(fds);
    }
    closedir(processes);
    return holders;
}

// Who has a socket bound to the port, listening or not: the processes that
// can be seen, else the owner's user id.
std::string PortHolders(int port)
{
    std::set<std::string> holders;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"})
    {
        std::ifstream in(table);
        std::string line;
        std::getline(in, line);
        while (std::getline(in, line))
        {
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
            fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
            // The local address ends with the port in hex after the last colon, e.g. "0DBC" for
            // 3516.
            const size_t colon = local.rfind(':');
            // Listening (0A), or bound and nothing more (07).
            if (colon == std::string::npos || std::stoi(local.substr(colon + 1), nullptr, 16) != port ||
                (state != "0A" && state != "07"))
                continue;
            // The inode ties the table's socket to its processes; when none can be seen, only the
            // owner's user id from the table is known.
            const std::vector<std::string> seen = SocketHolders(inode);
            if (seen.empty())
                holders.insert("a process of user " + uid + " that this test cannot see");
            holders.insert(seen.begin(), seen.end());
        }
    }
    return Joined(holders);
}

// The processes that hold a lock on the file of the descriptor.
std::string LockHolders(int fd)
{
    struct stat st;
    if (fstat(fd, &st) != 0)
        return Unseen;
    // /proc/locks gives the file as major:minor:inode, so the end of that field is matched, e.g.
    // ":5678" ends "00:2f:5678"; the device is not compared.
    const std::string inode = ":" + std::to_string(st.st_ino);
    std::set<std::string> holders;
    std::ifstream in("/proc/locks");
    std::string line;
    while (std::getline(in, line))
    {
        // "1: FLOCK  ADVISORY  WRITE 1234 00:2f:5678 0 EOF"; "1: -> ..."
        // waits for the lock.
        std::istringstream fields(line);
        std::string id, kind, advisory, mode, pid, file;
        fields >> id >> kind;
        // A waiter's line has "->" where the kind stands, with its fields shifted, so only holders
        // are read.
        if (kind == "->")
            continue;
        fields >> advisory >> mode >> pid >> file;
        if (kind == "FLOCK" && file.size() > inode.size() &&
            file.compare(file.size() - inode.size(), inode.size(), inode) == 0)
            holders.insert(Process(pid));
    }
    return Joined(holders);
}
} // namespace

MachinePortLock::MachinePortLock(std::chrono::milliseconds wait, const std::string& path)
{
    // O_CREAT lets the first run on the machine make the file; O_CLOEXEC keeps programs the test
    // executes from keeping the descriptor, and with it the lock, open.
    const int fd = open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
    {
        m_failure = "cannot open the lock of the server's ports " + path + ": " + std::strerror(errno);
        return;
    }
    // Asked again and again rather than waited for in the call, so that the
    // wait can end.
    const auto until = std::chrono::steady_clock::now() + wait;
    for (;;)
    {
        // LOCK_NB returns at once with EWOULDBLOCK while another holds the lock; that and an
        // interrupted call are retried every 10 ms until the deadline.
        if (flock(fd, LOCK_EX | LOCK_NB) == 0)
        {
            m_fd = fd;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR)
        {
            m_failure = "cannot take the lock of the server's ports " + path + ": " + std::strerror(errno);
            close(fd);
            return;
        }
        if (std::chrono::steady_clock::now() >= until)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // LockHolders is called before close because it needs fd to find the file's inode; the wait is
    // truncated to whole seconds, e.g. 1500 ms reads "1 s".
    m_failure = "the lock of the server's ports " + path + " was still held after " +
                std::to_string(std::chrono::duration_cast<std::chrono::seconds>(wait).count()) + " s, by " +
                LockHolders(fd);
    close(fd);
}

MachinePortLock::~MachinePortLock()
{
    if (m_fd >= 0)
        close(m_fd);
}

std::string BusyPorts(std::initializer_list<int> ports)
{
    std::string busy;
    for (int port : ports)
    {
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return std::string("no socket to try the ports with: ") + std::strerror(errno);
        const int one = 1;
        // Set as the print server sets it, so a port that server could bind here counts as free.
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_ANY);
        at.sin_port = htons(uint16_t(port));
        const bool free = bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0 && listen(fd, 1) == 0;
        // errno is saved before close, which may change it.
        const int error = errno;
        close(fd);
        if (free)
            continue;
        if (error == EADDRINUSE)
            busy += "port " + std::to_string(port) + " is busy: held by " + PortHolders(port) + "\n";
        else
            busy += "port " + std::to_string(port) + " cannot be served: " + std::strerror(error) + "\n";
    }
    return busy;
}

void TakeServerPorts(std::unique_ptr<MachinePortLock>& lock, std::initializer_list<int> ports)
{
    // The lock comes first so the ports are checked only when no other run of these tests can be
    // using them; FAIL returns from here, skipping the port check.
    lock = std::make_unique<MachinePortLock>();
    if (!lock->Held())
        FAIL() << lock->Failure();
    const std::string busy = BusyPorts(ports);
    if (!busy.empty())
        FAIL() << "another program holds a port of the print server that this test serves or asks:\n" << busy;
}
