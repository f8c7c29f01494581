/*
 * Uploads a local file over the print server's file channel as a run of fixed-size packets on one
 * CClientSocket. Connect takes the server address from the settings and waits a bounded time.
 * SendFile opens the file, checks that its size fits the packet's int32 counts and names it with a
 * fresh UUID plus its GB18030-encoded extension. For each chunk it reads from the file, fills the
 * packet and writes the packet's wire bytes. A failed read or write, or an exception, closes the
 * socket, so the server cannot take the partial stream as the start of another file.
 */
#include "shell/net/FileClient.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <uuid/uuid.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include <wx/filename.h>
#include <wx/scopeguard.h>

#include "garvel/foundation/Setting.h"
#include "platform/Gb18030.h"
#include "shell/net/FilePacket.h"

namespace {
// How long a server may take no byte before the upload is given up.
constexpr int StallSeconds = 30;

// A new UUID's text form: 36 characters, lower-case hexadecimal digits in
// the 8-4-4-4-12 grouping.
std::string NewUploadId()
{
    uuid_t id;
    uuid_generate(id);
    // uuid_unparse_lower writes 36 characters and a terminating NUL, so the buffer needs 37.
    char text[37];
    uuid_unparse_lower(id, text);
    return text;
}

// Reads exactly size bytes; false at an early end or an error.
bool ReadChunk(int fd, char* bytes, size_t size)
{
    while (size > 0)
    {
        const ssize_t n = read(fd, bytes, size);
        // A read cut short by a signal before any byte arrived is tried again rather than taken as
        // a failure.
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means the file ended before size bytes came, for instance because it shrank after
        // fstat, so the upload cannot be completed.
        if (n <= 0)
            return false;
        bytes += n;
        size -= size_t(n);
    }
    return true;
}
} // namespace

CFileClient::~CFileClient()
{
    Disconnect();
}

bool CFileClient::Connect(int port)
{
    if (IsConnected())
        return true;
    Disconnect();
    const wxString address = CSetting::GetServerAddress();
    return !address.empty() && m_socket.Connect(address, port, m_timeout);
}

bool CFileClient::Disconnect()
{
    return m_socket.Close();
}

bool CFileClient::IsConnected() const
{
    return m_socket.IsConnected();
}

bool CFileClient::SendFile(const wxString& path)
{
    if (!wxFileName::FileExists(path) || !IsConnected())
        return false;
    const std::string extension = CGb18030::Encode(wxFileName(path).GetExt());
    if (extension.size() > MaxExtension)
        return false;
    const int fd = open(path.fn_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    wxON_BLOCK_EXIT1(close, fd);
    struct stat st;
    // The remaining field is an int32: a file of exactly INT32_MAX bytes still fits, and one byte
    // more does not.
    if (fstat(fd, &st) != 0 || st.st_size > INT32_MAX)
        return false;

    try
    {
        FILEPACKET packet;
        // Zeroed so the name stays NUL-terminated inside its 52 bytes (36 + 1 + at most 14 = 51),
        // and the unused tail of a short last chunk is sent as zeros.
        std::memset(&packet, 0, sizeof packet);
        const std::string name = NewUploadId() + "." + extension;
        std::memcpy(packet.name, name.data(), name.size());
        char wire[FILEPACKET::WireSize];
        // For example, 2500 bytes go out as chunks of 1024, 1024 and 452, with remaining set to
        // 1476, 452 and 0.
        for (off_t left = st.st_size; left > 0;)
        {
            const size_t chunk = size_t(std::min<off_t>(FILEPACKET::DataSize, left));
            left -= off_t(chunk);
            packet.remaining = int32_t(left);
            packet.length = int32_t(chunk);
            if (!ReadChunk(fd, packet.data, chunk))
            {
                Disconnect();
                return false;
            }
            packet.ToBytes(wire);
            // StallSeconds rather than m_timeout: a server that is slow to drain a large file gets
            // 30 seconds for each stalled write.
            if (!m_socket.Write(wire, sizeof wire, StallSeconds))
            {
                Disconnect();
                return false;
            }
        }
        return true;
    }
    catch (...)
    {
        Disconnect();
        return false;
    }
}
