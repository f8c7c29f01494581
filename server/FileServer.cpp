#include "server/FileServer.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>

#include <wx/app.h>
#include <wx/socket.h>
#include <wx/window.h>

#include "platform/UserTempFolder.h"
#include "server/ServerSocket.h"

wxDEFINE_EVENT(wxEVT_NET_PLOT, wxCommandEvent);

namespace {
enum
{
    ServerSocketId = 3,
    ClientSocketId = 4,
};

bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0)
    {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

void AnnounceArrival()
{
    wxApp* app = wxDynamicCast(wxAppConsole::GetInstance(), wxApp);
    wxWindow* top = app ? app->GetTopWindow() : nullptr;
    if (!top)
        return;
    wxCommandEvent event(wxEVT_NET_PLOT, 0);
    top->GetEventHandler()->AddPendingEvent(event);
}
} // namespace

wxBEGIN_EVENT_TABLE(CFileServer, wxEvtHandler)
    EVT_SOCKET(ServerSocketId, CFileServer::OnServerEvent)
    EVT_SOCKET(ClientSocketId, CFileServer::OnSocketEvent)
wxEND_EVENT_TABLE()

CFileServer::CFileServer() : m_server(nullptr), m_nextTag(1)
{
}

CFileServer::~CFileServer()
{
    Stop();
    while (!m_transfers.empty())
        DropTransfer(m_transfers.begin()->first);
}

bool CFileServer::Start(int port)
{
    Stop();
    m_server = ListenOn(port, *this, ServerSocketId);
    return m_server != nullptr;
}

bool CFileServer::Stop()
{
    if (!m_server)
        return false;
    m_server->Destroy();
    m_server = nullptr;
    std::vector<Client> clients;
    {
        wxCriticalSectionLocker lock(m_lock);
        clients.swap(m_clients);
    }
    for (const Client& client : clients)
    {
        DropTransfer(client.socket);
        client.socket->Destroy();
    }
    return true;
}

int CFileServer::GetPort() const
{
    return ListeningPort(m_server);
}

wxString CFileServer::GetReceiveFolder()
{
    return CUserTempFolder::SubFolder(wxS("Temp"));
}

wxString CFileServer::GetQueueFolder()
{
    return CUserTempFolder::SubFolder(wxS("TmpPlotFiles"));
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
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0)
            return false;
        transfer = m_transfers.emplace(from, Transfer{name, path, fd}).first;
    }
    if (!WriteAll(transfer->second.fd, packet.data, size_t(packet.length)))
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
    const int closed = close(transfer.fd);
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
    close(transfer->second.fd);
    unlink(transfer->second.path.c_str());
    m_transfers.erase(transfer);
}

void CFileServer::OnServerEvent(wxSocketEvent& event)
{
    if (event.GetSocketEvent() != wxSOCKET_CONNECTION || !m_server)
        return;
    // Every connection waiting, not only the one this event was for.
    while (wxSocketBase* socket = m_server->Accept(false))
    {
        const Client client{socket, m_nextTag++};
        {
            wxCriticalSectionLocker lock(m_lock);
            m_clients.push_back(client);
        }
        PrepareClient(socket, *this, ClientSocketId, client.tag);
    }
}

void CFileServer::OnSocketEvent(wxSocketEvent& event)
{
    // Events can still arrive for a connection that has been closed.
    const unsigned long tag = TagOfEvent(event.GetClientData());
    const auto found = std::find_if(m_clients.begin(), m_clients.end(), [&](const Client& c) {
        return c.socket == event.GetSocket() && c.tag == tag;
    });
    if (found == m_clients.end())
        return;
    wxSocketBase* socket = found->socket;
    switch (event.GetSocketEvent())
    {
    case wxSOCKET_INPUT:
        if (!ReadPackets(socket))
            Close(socket);
        break;
    case wxSOCKET_LOST:
        // What came whole before the end is kept; a trailing part packet
        // is not, nor is a file that did not arrive whole.
        ReadPackets(socket);
        Close(socket);
        break;
    default:
        break;
    }
}

bool CFileServer::ReadPackets(wxSocketBase* socket)
{
    char bytes[FILEPACKET::WireSize];
    for (;;)
    {
        // A packet cut short comes back first with the bytes that follow it.
        socket->Read(bytes, FILEPACKET::WireSize);
        const size_t count = socket->LastCount();
        if (socket->Error())
            return true;
        if (count < FILEPACKET::WireSize)
        {
            if (count > 0)
                socket->Unread(bytes, wxUint32(count));
            return true;
        }
        FILEPACKET packet;
        packet.FromBytes(bytes);
        if (!StorePacket(socket, packet))
            return false;
    }
}

void CFileServer::Close(wxSocketBase* socket)
{
    {
        wxCriticalSectionLocker lock(m_lock);
        m_clients.erase(std::remove_if(m_clients.begin(), m_clients.end(),
                                       [&](const Client& c) { return c.socket == socket; }),
                        m_clients.end());
    }
    DropTransfer(socket);
    socket->Destroy();
}
