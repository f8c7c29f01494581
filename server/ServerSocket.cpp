#include "server/ServerSocket.h"

#include <sys/socket.h>

#include <algorithm>
#include <cstdint>

#include <wx/socket.h>

CServerSocket::CServerSocket(int serverId, int clientId) : m_clientId(clientId), m_serverId(serverId)
{
    Bind(wxEVT_SOCKET, &CServerSocket::OnServerEvent, this, serverId);
    Bind(wxEVT_SOCKET, &CServerSocket::OnSocketEvent, this, clientId);
}

CServerSocket::~CServerSocket()
{
    // Only a channel that did not stop leaves anything here.
    if (m_server)
        m_server->Destroy();
    for (const Client& client : m_clients)
        client.socket->Destroy();
}

bool CServerSocket::Start(int port)
{
    Stop();
    if (port < 0 || port > 65535)
        return false;
    wxIPV4address address;
    address.AnyAddress();
    address.Service((unsigned short)port);
    wxSocketServer* server = new wxSocketServer(address, wxSOCKET_REUSEADDR);
    if (!server->IsOk())
    {
        server->Destroy();
        return false;
    }
    // wxWidgets listens with a backlog of 5; clients that send at the same
    // time would see their connections refused or delayed.
    listen(server->GetSocket(), SOMAXCONN);
    server->SetEventHandler(*this, m_serverId);
    server->SetNotify(wxSOCKET_CONNECTION_FLAG);
    server->Notify(true);
    m_server = server;
    return true;
}

bool CServerSocket::Stop()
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
        Closing(client.socket);
        client.socket->Destroy();
    }
    return true;
}

int CServerSocket::GetPort() const
{
    wxIPV4address local;
    if (!m_server || !m_server->GetLocal(local))
        return 0;
    return local.Service();
}

bool CServerSocket::Forget(wxSocketBase* socket)
{
    wxCriticalSectionLocker lock(m_lock);
    const auto found =
        std::find_if(m_clients.begin(), m_clients.end(), [&](const Client& c) { return c.socket == socket; });
    if (found == m_clients.end())
        return false;
    m_clients.erase(found);
    return true;
}

void CServerSocket::OnServerEvent(wxSocketEvent& event)
{
    if (event.GetSocketEvent() != wxSOCKET_CONNECTION || !m_server)
        return;
    // Every connection waiting, not only the one this event was for.
    while (wxSocketBase* socket = m_server->Accept(false))
    {
        if (!Admit(socket))
        {
            socket->Destroy();
            continue;
        }
        const Client client{socket, m_nextTag++};
        {
            wxCriticalSectionLocker lock(m_lock);
            m_clients.push_back(client);
        }
        // The channels run on the GUI thread: no read or write waits.
        socket->SetFlags(wxSOCKET_NOWAIT);
        socket->SetClientData(reinterpret_cast<void*>(uintptr_t(client.tag)));
        socket->SetEventHandler(*this, m_clientId);
        socket->SetNotify(wxSOCKET_INPUT_FLAG | wxSOCKET_LOST_FLAG);
        socket->Notify(true);
        Connected(socket);
    }
}

void CServerSocket::OnSocketEvent(wxSocketEvent& event)
{
    // Events can still arrive for a connection that has been closed.
    const unsigned long tag = (unsigned long)uintptr_t(event.GetClientData());
    const auto found = std::find_if(m_clients.begin(), m_clients.end(), [&](const Client& c) {
        return c.socket == event.GetSocket() && c.tag == tag;
    });
    if (found == m_clients.end())
        return;
    wxSocketBase* socket = found->socket;
    switch (event.GetSocketEvent())
    {
    case wxSOCKET_INPUT:
        Input(socket);
        break;
    case wxSOCKET_LOST:
        Lost(socket);
        break;
    default:
        break;
    }
}
