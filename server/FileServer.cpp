#include "server/FileServer.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <wx/app.h>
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

constexpr size_t PacketsPerRead = 32;
// A file is written in blocks of this size, not packet by packet.
constexpr size_t WriteBuffer = 64 * 1024;

FILE* CreateFile(const std::string& path)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    FILE* file = fdopen(fd, "wb");
    if (!file)
    {
        close(fd);
        return nullptr;
    }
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
    top->GetEventHandler()->AddPendingEvent(event);
}
} // namespace

CFileServer::CFileServer() : CServerSocket(ServerSocketId, ClientSocketId)
{
}

CFileServer::~CFileServer()
{
    Stop();
    while (!m_transfers.empty())
        DropTransfer(m_transfers.begin()->first);
}

wxString CFileServer::GetReceiveFolder()
{
    return CUserTempFolder::SubFolder(wxS("Temp"));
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

bool CFileServer::StorePacket(wxSocketBase* from, const FILEPACKET& packet)
{
    if (!packet.IsValid())
        return false;
    const std::string name = packet.GetName();
    auto transfer = m_transfers.find(from);
    if (transfer != m_transfers.end() && transfer->second.name != name)
        return false;
    if (transfer == m_transfers.end())
    {
        // Two senders of one name would write into one file.
        for (const auto& other : m_transfers)
            if (other.second.name == name)
                return false;
        const wxString folder = GetReceiveFolder();
        if (folder.empty())
            return false;
        const std::string path = folder.utf8_string() + "/" + name;
        FILE* file = CreateFile(path);
        if (!file)
            return false;
        transfer = m_transfers.emplace(from, Transfer{name, path, file}).first;
    }
    if (fwrite(packet.data, 1, size_t(packet.length), transfer->second.file) != size_t(packet.length))
        return false;
    if (packet.remaining > 0)
        return true;
    Transfer done = transfer->second;
    m_transfers.erase(transfer);
    Complete(done);
    return true;
}

void CFileServer::Complete(Transfer& transfer)
{
    const int closed = fclose(transfer.file);
    const wxString queue = GetQueueFolder();
    if (closed != 0 || queue.empty() ||
        rename(transfer.path.c_str(), (queue.utf8_string() + "/" + transfer.name).c_str()) != 0)
    {
        unlink(transfer.path.c_str());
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
    if (!ReadPackets(socket))
        Close(socket);
}

void CFileServer::Lost(wxSocketBase* socket)
{
    ReadPackets(socket);
    Close(socket);
}

void CFileServer::Closing(wxSocketBase* socket)
{
    DropTransfer(socket);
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
        if (socket->Error())
            return true;
        size_t at = 0;
        for (; count - at >= FILEPACKET::WireSize; at += FILEPACKET::WireSize)
        {
            FILEPACKET packet;
            packet.FromBytes(bytes + at);
            if (!StorePacket(socket, packet))
                return false;
        }
        if (at < count)
            socket->Unread(bytes + at, wxUint32(count - at));
        if (count < m_readBuffer.size())
            return true;
    }
}

void CFileServer::Close(wxSocketBase* socket)
{
    Forget(socket);
    DropTransfer(socket);
    socket->Destroy();
}
