/*
 * Hands a file path from one running instance to another of the same user over Unix stream sockets
 * in a per-user folder. Register binds a socket named from the time and process id, and starts a
 * thread that accepts connections, drops peers of another user and reads one request each. A title
 * request is answered with the current title. A path request is answered 1 once the handler has
 * run, and 0 when it is refused. Senders list the sockets in name order, ask each for its title,
 * pick one with PickByTitle and Send the path.
 */
#include "platform/HandOver.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

#include <wx/app.h>

#include "platform/UserTempFolder.h"

namespace {
// How long a reader waits for the rest of a request, and a sender for a
// title.
constexpr int RequestMillis = 5000;
constexpr int TitleMillis = 2000;
// Bounds the length field of a title answer; ParseTitle treats a larger value as Bad rather than
// waiting for that many bytes.
constexpr uint32_t MaxTitle = CHandOver::MaxRequest * 4;

using Clock = std::chrono::steady_clock;

// Little-endian, lowest byte first; for example, 300 is written as the bytes 2C 01 00 00, and
// GetInt reads them back the same way.
void PutInt(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(char((value >> (8 * i)) & 0xff));
}

uint32_t GetInt(const char* data)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= uint32_t(uint8_t(data[i])) << (8 * i);
    return value;
}

// Whether the bytes are UTF-8 as RFC 3629 has it: every sequence of the
// shortest form, no surrogate, nothing beyond U+10FFFF. The toolkit takes
// some others in and then cannot write them out again.
bool IsUtf8(const char* data, size_t size)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data);
    const unsigned char* const end = p + size;
    while (p < end)
    {
        const unsigned char c = *p++;
        if (c < 0x80)
            continue;
        size_t more = 0;
        // For E0, ED, F0 and F4 the second byte's range is narrowed. For example, E0 80 80 is
        // refused because 0x80 is below 0xA0.
        unsigned char low = 0x80, high = 0xBF; // the range of the second byte
        // C0 and C1 could only begin overlong two-byte forms, so two-byte leads start at C2. Lead
        // bytes F5..FF and bare continuation bytes reach the final else and fail.
        if (c >= 0xC2 && c <= 0xDF)
            more = 1;
        else if (c >= 0xE0 && c <= 0xEF)
        {
            more = 2;
            if (c == 0xE0)
                low = 0xA0; // overlong
            else if (c == 0xED)
                high = 0x9F; // surrogates
        }
        else if (c >= 0xF0 && c <= 0xF4)
        {
            more = 3;
            if (c == 0xF0)
                low = 0x90; // overlong
            else if (c == 0xF4)
                high = 0x8F; // beyond U+10FFFF
        }
        else
            return false;
        // p now points at the second byte. The length check comes first, so *p is read only when
        // enough bytes remain.
        if (size_t(end - p) < more || *p < low || *p > high)
            return false;
        for (size_t i = 1; i < more; ++i)
            if (p[i] < 0x80 || p[i] > 0xBF)
                return false;
        p += more;
    }
    return true;
}

// Clamps to 0 once the deadline has passed. Callers treat 0 as a timeout and so never hand poll a
// negative wait, which would block without end.
int MillisLeft(Clock::time_point until)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    return left < 0 ? 0 : int(left);
}

// Writes all bytes; false when the peer is gone or stops taking them.
bool WriteAll(int fd, const std::string& bytes, Clock::time_point until)
{
    size_t done = 0;
    while (done < bytes.size())
    {
        // MSG_NOSIGNAL turns a vanished peer into an EPIPE error instead of a SIGPIPE.
        // MSG_DONTWAIT returns EAGAIN on a full buffer, so the wait happens in poll under the
        // deadline.
        const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0)
        {
            done += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        {
            pollfd p{fd, POLLOUT, 0};
            const int left = MillisLeft(until);
            if (left == 0 || poll(&p, 1, left) <= 0)
                return false;
            continue;
        }
        // A send of 0 bytes, or any other error, ends the write as failed.
        return false;
    }
    return true;
}

// Reads what the parser asks for until it is satisfied, the peer closes or
// the time is up. The parser gets everything read so far.
template <class Parser>
CHandOver::ParseResult ReadUntil(int fd, Clock::time_point until, size_t limit, Parser parse)
{
    std::string bytes;
    char buffer[1024];
    for (;;)
    {
        // The parser sees all bytes read so far, including none before the first read; it decides
        // when enough has come.
        const CHandOver::ParseResult r = parse(bytes);
        if (r != CHandOver::NeedMore)
            return r;
        // The limit is checked only while the parser still needs more. For example, with limit 4
        // in Send, a reply of 4 bytes completes, and only a still-incomplete buffer over the limit
        // is Bad.
        if (bytes.size() > limit)
            return CHandOver::Bad;
        pollfd p{fd, POLLIN, 0};
        const int left = MillisLeft(until);
        // A timeout, like a peer that closes early, yields NeedMore; every caller treats anything
        // but Complete as failure.
        if (left == 0)
            return CHandOver::NeedMore;
        const int ready = poll(&p, 1, left);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return CHandOver::NeedMore;
        const ssize_t n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        // recv can still find nothing after poll reported readiness; the loop then polls again.
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return CHandOver::NeedMore; // closed: cut short
        bytes.append(buffer, size_t(n));
    }
}

bool PeerIsUs(int fd)
{
    ucred cred{};
    socklen_t length = sizeof cred;
    // SO_PEERCRED gives the uid of the process at the other end. Both the listener and the senders
    // check it, so neither side talks to a socket of another user.
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0 && cred.uid == geteuid();
}

bool FillAddress(const std::string& path, sockaddr_un& address)
{
    memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // sun_path must hold the path plus the terminating zero that memset left, hence >=. An empty
    // path is refused.
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    memcpy(address.sun_path, path.data(), path.size());
    return true;
}

// Matches the names Register makes, for example "0000000000000123-45.sock". A shorter name stops
// at its terminating zero, which no check accepts.
bool IsSocketName(const char* name)
{
    // 16 digits, '-', digits, ".sock"
    size_t i = 0;
    for (; i < 16; ++i)
        if (name[i] < '0' || name[i] > '9')
            return false;
    if (name[i++] != '-')
        return false;
    const size_t digits = i;
    while (name[i] >= '0' && name[i] <= '9')
        ++i;
    return i > digits && strcmp(name + i, ".sock") == 0;
}

enum class Connect
{
    Ok,
    Stale, // nobody listens: the socket is left over
    Failed,
};

// A connection to the socket, or -1.
int ConnectTo(const std::string& path, Connect& result)
{
    // Only a refused connect is Stale; every other failure stays Failed, so ListPeers deletes only
    // sockets nobody listens on.
    result = Connect::Failed;
    sockaddr_un address;
    if (!FillAddress(path, address))
        return -1;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    {
        // On a Unix socket, ECONNREFUSED means the file is there but no process listens on it.
        if (errno == ECONNREFUSED)
            result = Connect::Stale;
        close(fd);
        return -1;
    }
    // A socket of another user is dropped as Failed, not Stale, so it is never unlinked.
    if (!PeerIsUs(fd))
    {
        close(fd);
        return -1;
    }
    result = Connect::Ok;
    return fd;
}
} // namespace

// ---------------------------------------------------------------- wire format

CHandOver::ParseResult CHandOver::ParseRequest(const char* data, size_t size, int& op, wxString& path, size_t& used)
{
    // A request is the op, then a length n, each 4 bytes, then n bytes of payload.
    if (size < 4)
        return NeedMore;
    const uint32_t kind = GetInt(data);
    if (kind != OpTitle && kind != OpPath)
        return Bad;
    if (size < 8)
        return NeedMore;
    const uint32_t n = GetInt(data + 4);
    // A title request must carry no payload; a path request carries 1..MaxRequest bytes, counting
    // its terminating zero.
    if (kind == OpTitle ? n != 0 : (n < 1 || n > MaxRequest))
        return Bad;
    // size is at least 8 here, so the subtraction cannot wrap.
    if (size - 8 < n)
        return NeedMore;
    op = int(kind);
    used = 8 + n;
    path.clear();
    if (kind == OpTitle)
        return Complete;
    const char* text = data + 8;
    // Exactly one NUL, at the end.
    if (text[n - 1] != '\0' || memchr(text, '\0', n - 1))
        return Bad;
    if (!IsUtf8(text, n - 1))
        return Bad;
    path = wxString::FromUTF8(text, n - 1);
    // FromUTF8 returning empty for non-empty input means the conversion failed.
    if (n > 1 && path.empty())
        return Bad;
    return Complete;
}

std::string CHandOver::PathRequest(const wxString& path)
{
    const wxScopedCharBuffer utf8 = path.utf8_str();
    // A path whose UTF-8 form plus its terminating zero exceeds MaxRequest gives an empty request,
    // which Send reports as Refused without connecting.
    if (utf8.length() + 1 > MaxRequest)
        return std::string();
    std::string out;
    PutInt(out, OpPath);
    PutInt(out, uint32_t(utf8.length() + 1));
    out.append(utf8.data(), utf8.length());
    out.push_back('\0');
    return out;
}

// A title answer is a 4-byte length and then that many UTF-8 bytes, with no op and no terminating
// zero. A length of 0 is an empty title.
CHandOver::ParseResult CHandOver::ParseTitle(const char* data, size_t size, wxString& title)
{
    if (size < 4)
        return NeedMore;
    const uint32_t n = GetInt(data);
    if (n > MaxTitle)
        return Bad;
    if (size - 4 < n)
        return NeedMore;
    if (!IsUtf8(data + 4, n))
        return Bad;
    title = wxString::FromUTF8(data + 4, n);
    if (n > 0 && title.empty())
        return Bad;
    return Complete;
}

// ---------------------------------------------------------------- the listener

struct CHandOver::State
{
    // Guards title, handler, dispatch and active, which the listener thread, main-thread callbacks
    // and the owner all touch. path, listener, wake and thread are set before the thread starts
    // and are used again only by Unregister.
    std::mutex lock;
    wxString title;
    PathHandler handler;
    Dispatch dispatch = OnMainThread;
    // False once unregistered: queued paths are then refused.
    bool active = false;
    std::string path;
    int listener = -1;
    // Unregister writes a byte to wake[1]; Serve, polling wake[0] alongside the listener, then
    // returns.
    int wake[2] = {-1, -1};
    std::thread thread;

    // Sends the 4-byte answer (1 handled, 0 refused) and closes the connection; the fd belongs to
    // Answer from here on.
    static void Answer(int fd, uint32_t value)
    {
        std::string out;
        PutInt(out, value);
        WriteAll(fd, out, Clock::now() + std::chrono::milliseconds(RequestMillis));
        close(fd);
    }

    void Serve(const std::shared_ptr<State>& self);
    void Take(const std::shared_ptr<State>& self, int fd);
};

void CHandOver::State::Serve(const std::shared_ptr<State>& self)
{
    for (;;)
    {
        pollfd p[2] = {{listener, POLLIN, 0}, {wake[0], POLLIN, 0}};
        // Waits without a timeout. Only an error other than EINTR, or any event on the wake pipe,
        // ends the loop.
        const int ready = poll(p, 2, -1);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0 || p[1].revents)
            return;
        if (!(p[0].revents & POLLIN))
            continue;
        const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        if (!PeerIsUs(fd))
        {
            close(fd);
            continue;
        }
        // Requests are served one at a time on this thread, so a slow sender can hold up the next
        // for up to RequestMillis.
        Take(self, fd);
    }
}

void CHandOver::State::Take(const std::shared_ptr<State>& self, int fd)
{
    int op = 0;
    wxString received;
    size_t used = 0;
    // 8 + MaxRequest is the size of the largest valid request, so anything longer that is still
    // incomplete is Bad.
    const ParseResult r =
        ReadUntil(fd, Clock::now() + std::chrono::milliseconds(RequestMillis), 8 + MaxRequest,
                  [&](const std::string& bytes) { return ParseRequest(bytes.data(), bytes.size(), op, received, used); });
    if (r != Complete)
    {
        // A request that cannot be one, or one cut short: refused.
        Answer(fd, 0);
        return;
    }
    // Title requests are answered even after Unregister has cleared active, for as long as the
    // thread still runs.
    if (op == OpTitle)
    {
        wxString title;
        {
            std::lock_guard<std::mutex> guard(lock);
            title = this->title;
        }
        const wxScopedCharBuffer utf8 = title.utf8_str();
        std::string out;
        PutInt(out, uint32_t(utf8.length()));
        out.append(utf8.data(), utf8.length());
        WriteAll(fd, out, Clock::now() + std::chrono::milliseconds(RequestMillis));
        close(fd);
        return;
    }

    // The handler is copied under the lock and run outside it, so a handler that calls SetTitle
    // does not block on the mutex this thread would otherwise hold.
    PathHandler run;
    Dispatch where;
    {
        std::lock_guard<std::mutex> guard(lock);
        if (!active)
        {
            Answer(fd, 0);
            return;
        }
        run = handler;
        where = dispatch;
    }
    // The handler runs here, before the next connection is accepted; Unregister's join waits for a
    // handler already running.
    if (where == OnListenerThread)
    {
        run(received);
        Answer(fd, 1);
        return;
    }
    wxAppConsole* app = wxAppConsole::GetInstance();
    if (!app)
    {
        Answer(fd, 0);
        return;
    }
    // The handler runs when the main thread comes to it; the sender waits
    // for the answer meanwhile, and this thread goes on listening.
    app->CallAfter([self, fd, received] {
        PathHandler now;
        {
            std::lock_guard<std::mutex> guard(self->lock);
            if (self->active)
                now = self->handler;
        }
        if (!now)
        {
            Answer(fd, 0);
            return;
        }
        now(received);
        Answer(fd, 1);
    });
}

CHandOver::CHandOver() = default;

CHandOver::~CHandOver()
{
    Unregister();
}

wxString CHandOver::Folder()
{
    return CUserTempFolder::SubFolder(wxS("handover"));
}

bool CHandOver::Register(const wxString& title, PathHandler handler, Dispatch dispatch)
{
    // An object owns at most one socket; registering again first removes the earlier one.
    Unregister();
    const wxString folder = Folder();
    if (folder.empty())
        return false;
    const long long micros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    char name[64];
    // Microseconds modulo 10^16 keep exactly the 16 digits IsSocketName wants. Zero-padding makes
    // name order follow registration time, except across a wrap.
    snprintf(name, sizeof name, "/%016lld-%ld.sock", micros % 10000000000000000LL, long(getpid()));
    auto state = std::make_shared<State>();
    state->path = std::string(folder.utf8_str()) + name;
    state->title = title;
    state->handler = std::move(handler);
    state->dispatch = dispatch;

    sockaddr_un address;
    if (!FillAddress(state->path, address))
        return false;
    state->listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (state->listener < 0)
        return false;
    // Only the user may connect; the folder is closed to others as well.
    const mode_t mask = umask(077);
    const bool bound = bind(state->listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    umask(mask);
    if (!bound || listen(state->listener, 16) != 0 || pipe2(state->wake, O_CLOEXEC) != 0)
    {
        // Only a path this call bound is unlinked; when bind failed, the name may belong to
        // another socket.
        if (bound)
            unlink(state->path.c_str());
        close(state->listener);
        return false;
    }
    // active is set before the thread starts, and the thread holds its own reference to state.
    state->active = true;
    state->thread = std::thread([state] { state->Serve(state); });
    m_state = state;
    return true;
}

void CHandOver::SetTitle(const wxString& title)
{
    if (!m_state)
        return;
    std::lock_guard<std::mutex> guard(m_state->lock);
    m_state->title = title;
}

void CHandOver::Unregister()
{
    if (!m_state)
        return;
    std::shared_ptr<State> state;
    // m_state is emptied first, so IsRegistered is false from here on, and a repeated call or the
    // destructor does nothing.
    state.swap(m_state);
    {
        std::lock_guard<std::mutex> guard(state->lock);
        // Cleared under the lock so that main-thread callbacks still queued refuse their paths.
        state->active = false;
    }
    const char stop = 1;
    while (write(state->wake[1], &stop, 1) < 0 && errno == EINTR)
    {
    }
    if (state->thread.joinable())
        state->thread.join();
    // Unlinked only after the join, so no connection is accepted on a socket that is going away.
    unlink(state->path.c_str());
    close(state->listener);
    close(state->wake[0]);
    close(state->wake[1]);
    std::lock_guard<std::mutex> guard(state->lock);
    // The handler is released even while queued callbacks still hold State, so whatever it holds
    // goes now.
    state->handler = nullptr;
}

bool CHandOver::IsRegistered() const
{
    return bool(m_state);
}

wxString CHandOver::GetAddress() const
{
    return m_state ? wxString::FromUTF8(m_state->path) : wxString();
}

// ---------------------------------------------------------------- senders

std::vector<CHandOver::Peer> CHandOver::ListPeers()
{
    std::vector<Peer> peers;
    const wxString folder = Folder();
    if (folder.empty())
        return peers;
    const std::string base(folder.utf8_str());
    std::vector<std::string> names;
    if (DIR* entries = opendir(base.c_str()))
    {
        while (const dirent* entry = readdir(entries))
            if (IsSocketName(entry->d_name))
                names.emplace_back(entry->d_name);
        closedir(entries);
    }
    // Sorted names put the peers in registration order, since the 16 zero-padded digits lead each
    // name.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
    {
        const std::string path = base + "/" + name;
        Connect result;
        const int fd = ConnectTo(path, result);
        if (fd < 0)
        {
            // A socket nobody listens on is left over from an instance that is gone, and is
            // deleted; one that failed otherwise is kept.
            if (result == Connect::Stale)
                unlink(path.c_str());
            continue;
        }
        std::string request;
        PutInt(request, OpTitle);
        PutInt(request, 0);
        // One deadline covers both sending the title request and reading the answer; peers that
        // miss it are left out of the list.
        const Clock::time_point until = Clock::now() + std::chrono::milliseconds(TitleMillis);
        wxString title;
        if (WriteAll(fd, request, until) &&
            ReadUntil(fd, until, 4 + MaxTitle, [&](const std::string& bytes) {
                return ParseTitle(bytes.data(), bytes.size(), title);
            }) == Complete)
            peers.push_back(Peer{wxString::FromUTF8(path), title});
        close(fd);
    }
    return peers;
}

// Returns the first title that starts with prefix and contains contains. When none contains it,
// the last title that starts with prefix is returned, and -1 when none does. For example, with
// {"App a", "App b", "Other"} and prefix "App": contains "b" gives 1, contains "z" gives 1, and an
// empty contains gives 0.
int CHandOver::PickByTitle(const std::vector<wxString>& titles, const wxString& prefix, const wxString& contains)
{
    int found = -1;
    for (size_t i = 0; i < titles.size(); ++i)
    {
        if (!titles[i].StartsWith(prefix))
            continue;
        found = int(i);
        if (contains.empty() || titles[i].Contains(contains))
            break;
    }
    return found;
}

wxString CHandOver::FindWindowByTitle(const wxString& prefix, const wxString& contains)
{
    const std::vector<Peer> peers = ListPeers();
    std::vector<wxString> titles;
    for (const Peer& p : peers)
        titles.push_back(p.title);
    const int found = PickByTitle(titles, prefix, contains);
    return found < 0 ? wxString() : peers[size_t(found)].address;
}

// seconds bounds the whole exchange, write and answer together. With OnMainThread, the answer
// comes only after the main thread has run the handler, so seconds must cover that wait.
CHandOver::SendResult CHandOver::Send(const wxString& address, const wxString& path, int seconds)
{
    const std::string request = PathRequest(path);
    if (request.empty())
        return Refused;
    Connect result;
    const int fd = ConnectTo(std::string(address.utf8_str()), result);
    // A socket that cannot be reached, or one of another user, gives NoAnswer.
    if (fd < 0)
        return NoAnswer;
    const Clock::time_point until = Clock::now() + std::chrono::seconds(seconds);
    SendResult answer = NoAnswer;
    if (WriteAll(fd, request, until))
    {
        uint32_t value = 0;
        if (ReadUntil(fd, until, 4, [&](const std::string& bytes) {
                if (bytes.size() < 4)
                    return NeedMore;
                value = GetInt(bytes.data());
                return Complete;
            }) == Complete)
            answer = value == 1 ? Handled : Refused;
    }
    close(fd);
    return answer;
}
