/*
 * Receives job files packet by packet on each connection, writes each into its own file in the
 * receive folder, and moves it into the queue folder once its last packet is stored. Socket events
 * drive it: Input and Lost call ReadPackets, which cuts the bytes read into whole packets and
 * hands each to StorePacket. A refused packet makes Input close the connection through Close,
 * which drops the partial transfer. m_transfers holds each connection's open file and m_peers the
 * peer address used in failure reports; Close and Closing clear both for a connection. g_failNext
 * lets tests make any storage step fail as on a full disk.
 */
#include "server/FileServer.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/socket.h>
#include <wx/window.h>

#include "platform/UserTempFolder.h"

wxDEFINE_EVENT(wxEVT_NET_PLOT, wxCommandEvent);

namespace {
enum
{
    ServerSocketId = 3,
    ClientSocketId = 4,
};

const wxChar QueueFolderName[] = wxS("TmpPlotFiles");
const wxChar ReceiveFolderName[] = wxS("Temp");

// The read buffer holds this many packets' wire bytes at once.
constexpr size_t PacketsPerRead = 32;
// A file is written in blocks of this size, not packet by packet.
constexpr size_t WriteBuffer = 64 * 1024;

// The failures tests ask for, by step.
std::atomic<int> g_failNext[CFileServer::STORE_MOVE + 1];

// Whether the step is to fail now, as on a full disk.
bool Fails(CFileServer::StoreStep step)
{
    // Each call that fails takes one off the counter; the exchange loop retries until the
    // decrement lands. For example, FailNext(STORE_WRITE, 2) makes the next two writes fail and
    // the third succeed.
    int left = g_failNext[step].load();
    while (left > 0 && !g_failNext[step].compare_exchange_weak(left, left - 1))
    {
    }
    if (left <= 0)
        return false;
    // Set so that the caller's report, which reads errno, names a full disk.
    errno = ENOSPC;
    return true;
}

wxString SystemError(int error)
{
    return wxString::FromUTF8(strerror(error));
}

// Why a file of the job could not be written.
wxString WriteFailure(const std::string& path, int error)
{
    return wxString::Format(_("Cannot write %s: %s"), wxString::FromUTF8(path), SystemError(error));
}

// Why the private folder of that name cannot be had, from the error its
// making left.
wxString FolderFailure(const wxString& name, int error)
{
    return wxString::Format(_("The folder %s cannot be made: %s"), CUserTempFolder::PathOf(name),
                            SystemError(error));
}

FILE* CreateFile(const std::string& path)
{
    if (Fails(CFileServer::STORE_CREATE))
        return nullptr;
    // O_TRUNC restarts a leftover file of the same name, and O_NOFOLLOW refuses a symbolic link at
    // the path. The mode 0666 is narrowed by the umask.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    FILE* file = fdopen(fd, "wb");
    if (!file)
    {
        // The descriptor has no FILE to own it yet, so it is closed here.
        close(fd);
        return nullptr;
    }
    // Packets carry at most 1024 bytes each, so full buffering gathers many of them into each
    // write.
    setvbuf(file, nullptr, _IOFBF, WriteBuffer);
    return file;
}

void AnnounceArrival()
{
    // A program without windows has no one to tell.
    wxAppConsole* console = wxAppConsole::GetInstance();
    if (!console || !console->IsKindOf(wxCLASSINFO(wxApp)))
        return;
    wxWindow* top = static_cast<wxApp*>(console)->GetTopWindow();
    if (!top)
        return;
    wxCommandEvent event(wxEVT_NET_PLOT, 0);
    // Queued rather than processed, so the handler runs later from the event loop and not inside
    // the socket's event.
    top->GetEventHandler()->AddPendingEvent(event);
}
} // namespace

CFileServer::CFileServer() : CServerSocket(ServerSocketId, ClientSocketId)
{
}

CFileServer::~CFileServer()
{
    // The listening side is stopped first; any transfers still open then have their files closed
    // and deleted.
    Stop();
    while (!m_transfers.empty())
        DropTransfer(m_transfers.begin()->first);
}

wxString CFileServer::GetReceiveFolder()
{
    return CUserTempFolder::SubFolder(ReceiveFolderName);
}

wxString CFileServer::GetQueueFolder()
{
    return CUserTempFolder::SubFolder(QueueFolderName);
}

wxString CFileServer::GetQueueFolderPath()
{
    const wxString base = CUserTempFolder::Get();
    return base.empty() ? wxString() : base + wxS("/") + QueueFolderName;
}

void CFileServer::FailNext(StoreStep step, int n)
{
    // A negative count is taken as 0.
    g_failNext[step] = n > 0 ? n : 0;
}

void CFileServer::Connected(wxSocketBase* socket)
{
    wxIPV4address peer;
    // "?" is used when the peer's IPv4 address cannot be had.
    m_peers[socket] = socket->GetPeer(peer) ? peer.IPAddress() : wxString(wxS("?"));
}

wxString CFileServer::PeerOf(wxSocketBase* socket) const
{
    const auto found = m_peers.find(socket);
    return found == m_peers.end() ? wxString(wxS("?")) : found->second;
}

void CFileServer::Failed(const std::string& job, const wxString& peer, const wxString& reason) const
{
    if (m_storeFailure)
        m_storeFailure(wxString::FromUTF8(job), peer, reason);
}

bool CFileServer::StorePacket(wxSocketBase* from, const FILEPACKET& packet)
{
    if (!packet.IsValid())
        return false;
    const std::string name = packet.GetName();
    auto transfer = m_transfers.find(from);
    // A connection in the middle of a file may not switch to another name.
    if (transfer != m_transfers.end() && transfer->second.name != name)
        return false;
    if (transfer == m_transfers.end())
    {
        // Two senders of one name would write into one file.
        for (const auto& other : m_transfers)
            if (other.second.name == name)
                return false;
        // GetReceiveFolder leaves errno saying why it came back empty.
        const wxString folder = GetReceiveFolder();
        if (folder.empty())
        {
            Failed(name, PeerOf(from), FolderFailure(ReceiveFolderName, errno));
            return false;
        }
        const std::string path = folder.utf8_string() + "/" + name;
        FILE* file = CreateFile(path);
        if (!file)
        {
            Failed(name, PeerOf(from), WriteFailure(path, errno));
            return false;
        }
        transfer = m_transfers.emplace(from, Transfer{name, path, file}).first;
    }
    // The test failure is checked first, so a failing step writes nothing.
    if (Fails(STORE_WRITE) ||
        fwrite(packet.data, 1, size_t(packet.length), transfer->second.file) != size_t(packet.length))
    {
        // The connection is closed and the part received deleted.
        Failed(name, PeerOf(from), WriteFailure(transfer->second.path, errno));
        return false;
    }
    // A remaining count above 0 means more packets of this file follow.
    if (packet.remaining > 0)
        return true;
    // Copied before the erase, which invalidates the iterator. Once the entry is gone, a later
    // Close or DropTransfer cannot close the file a second time.
    Transfer done = transfer->second;
    m_transfers.erase(transfer);
    Complete(done, PeerOf(from));
    return true;
}

void CFileServer::Complete(Transfer& transfer, const wxString& peer)
{
    wxString reason;
    // The last of the file reaches the disk here: a full disk may show now.
    const bool failClose = Fails(STORE_CLOSE);
    if (fclose(transfer.file) != 0 || failClose)
        reason = WriteFailure(transfer.path, errno);
    else
    {
        const wxString queue = GetQueueFolder();
        if (queue.empty())
            reason = FolderFailure(QueueFolderName, errno);
        else if (Fails(STORE_MOVE) ||
                 rename(transfer.path.c_str(), (queue.utf8_string() + "/" + transfer.name).c_str()) != 0)
            reason = wxString::Format(_("Cannot move %s into %s: %s"), wxString::FromUTF8(transfer.path), queue,
                                      SystemError(errno));
    }
    if (!reason.empty())
    {
        // Whichever step failed, the file under the receive path is removed; after a successful
        // rename there is nothing to remove.
        unlink(transfer.path.c_str());
        Failed(transfer.name, peer, reason);
        return;
    }
    AnnounceArrival();
}

void CFileServer::DropTransfer(wxSocketBase* from)
{
    const auto transfer = m_transfers.find(from);
    if (transfer == m_transfers.end())
        return;
    fclose(transfer->second.file);
    unlink(transfer->second.path.c_str());
    m_transfers.erase(transfer);
}

void CFileServer::Input(wxSocketBase* socket)
{
    // Only a refused packet closes here; a read error leaves the connection open.
    if (!ReadPackets(socket))
        Close(socket);
}

void CFileServer::Lost(wxSocketBase* socket)
{
    // What is still buffered is stored first; the result does not matter because the connection
    // closes either way.
    ReadPackets(socket);
    Close(socket);
}

void CFileServer::Closing(wxSocketBase* socket)
{
    // Cleans up the connection's state without destroying the socket.
    DropTransfer(socket);
    m_peers.erase(socket);
}

bool CFileServer::ReadPackets(wxSocketBase* socket)
{
    // Several packets a read: each read of a socket costs the event loop
    // more than the read itself.
    m_readBuffer.resize(PacketsPerRead * FILEPACKET::WireSize);
    char* bytes = m_readBuffer.data();
    for (;;)
    {
        // A packet cut short comes back first with the bytes that follow it.
        socket->Read(bytes, wxUint32(m_readBuffer.size()));
        const size_t count = socket->LastCount();
        // A read that reports an error ends this round without refusing anything.
        if (socket->Error())
            return true;
        size_t at = 0;
        // For example, with 2.5 packets read, two are stored and the half packet is put back, to
        // be read again with the rest of its bytes.
        for (; count - at >= FILEPACKET::WireSize; at += FILEPACKET::WireSize)
        {
            FILEPACKET packet;
            packet.FromBytes(bytes + at);
            if (!StorePacket(socket, packet))
                return false;
        }
        if (at < count)
            socket->Unread(bytes + at, wxUint32(count - at));
        // Only a completely full buffer can mean more bytes are waiting, so only then is the
        // socket read again.
        if (count < m_readBuffer.size())
            return true;
    }
}

void CFileServer::Close(wxSocketBase* socket)
{
    // The connection's transfer and peer entry go before the socket is destroyed, so no map keeps
    // its pointer.
    Forget(socket);
    DropTransfer(socket);
    m_peers.erase(socket);
    socket->Destroy();
}
