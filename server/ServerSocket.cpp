#include "server/ServerSocket.h"

#include <sys/socket.h>

#include <cstdint>

#include <wx/socket.h>

wxSocketServer* ListenOn(int port, wxEvtHandler& handler, int id)
{
    if (port < 0 || port > 65535)
        return nullptr;
    wxIPV4address address;
    address.AnyAddress();
    address.Service((unsigned short)port);
    wxSocketServer* server = new wxSocketServer(address, wxSOCKET_REUSEADDR);
    if (!server->IsOk())
    {
        server->Destroy();
        return nullptr;
    }
    // wxWidgets listens with a backlog of 5; clients that send at the same
    // time would see their connections refused or delayed.
    listen(server->GetSocket(), SOMAXCONN);
    server->SetEventHandler(handler, id);
    server->SetNotify(wxSOCKET_CONNECTION_FLAG);
    server->Notify(true);
    return server;
}

int ListeningPort(wxSocketServer* server)
{
    wxIPV4address local;
    if (!server || !server->GetLocal(local))
        return 0;
    return local.Service();
}

void PrepareClient(wxSocketBase* client, wxEvtHandler& handler, int id, unsigned long tag)
{
    client->SetFlags(wxSOCKET_NOWAIT);
    client->SetClientData(reinterpret_cast<void*>(uintptr_t(tag)));
    client->SetEventHandler(handler, id);
    client->SetNotify(wxSOCKET_INPUT_FLAG | wxSOCKET_LOST_FLAG);
    client->Notify(true);
}

unsigned long TagOfEvent(const void* eventClientData)
{
    return (unsigned long)uintptr_t(eventClientData);
}
