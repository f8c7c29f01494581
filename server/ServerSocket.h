#pragma once

#include <vector>

#include <wx/event.h>
#include <wx/thread.h>

class wxSocketBase;
class wxSocketEvent;
class wxSocketServer;

// What the two channels of the server (CDPServer, CFileServer) do alike: a
// socket listening on the port of all local IPv4 addresses, the connections
// it accepted, started and stopped as one. The address can be had again at
// once after a stop, even while connections closed by the stop linger, and
// connections waiting to be accepted are queued as deep as the system
// allows.
//
// Everything runs on the GUI thread, driven by socket events: an accepted
// connection never waits in a read or write, tells its input and its loss,
// and carries a tag of its own, so that an event still queued for one that
// is gone is never taken for a later one at the same address in memory.
class CServerSocket : public wxEvtHandler
{
public:
    // Stops, then listens on the port of every local address; false (and
    // stopped) when the port cannot be had. Port 0 lets the system choose.
    bool Start(int port);
    // Closes every connection (telling the channel of each, Closing) and
    // stops listening. False when it was not listening.
    bool Stop();
    bool IsRunning() const { return m_server != nullptr; }
    // The port listened on (the one chosen by the system for port 0); 0
    // while stopped.
    int GetPort() const;

protected:
    // The socket ids the listening socket's and the connections' events
    // come with.
    CServerSocket(int serverId, int clientId);
    // A channel stops in its own destructor, while it can still be told.
    ~CServerSocket() override;

    // ---- what the channel does with its connections
    // A connection accepted; false refuses it (it is closed at once).
    virtual bool Admit(wxSocketBase* socket) = 0;
    // Once it is counted and readied.
    virtual void Connected(wxSocketBase*) {}
    virtual void Input(wxSocketBase* socket) = 0;
    virtual void Lost(wxSocketBase* socket) = 0;
    // Stop closes it; it is no longer counted.
    virtual void Closing(wxSocketBase*) {}

    // Takes the connection out of the count, without closing it; false
    // when it was not counted.
    bool Forget(wxSocketBase* socket);

    // Held while the connections are counted or forgotten.
    wxCriticalSection m_lock;

private:
    struct Client
    {
        wxSocketBase* socket;
        unsigned long tag;
    };

    void OnServerEvent(wxSocketEvent& event);
    void OnSocketEvent(wxSocketEvent& event);

    const int m_clientId;
    const int m_serverId;
    wxSocketServer* m_server = nullptr;
    std::vector<Client> m_clients;
    unsigned long m_nextTag = 1;
};
