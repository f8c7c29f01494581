#pragma once

#include <vector>

#include <wx/arrstr.h>
#include <wx/event.h>
#include <wx/string.h>
#include <wx/thread.h>

class wxSocketBase;
class wxSocketEvent;
class wxSocketServer;

// The command channel of the print server (TCP port 3516): the programs that
// plot and cut ask it for the plotter commands their files need.
//
// A client keeps its connection and sends one request at a time: the base64
// text of a command name, bare (no length, no end mark), read as one request
// per arrival of at most 1023 bytes. The reply is a little-endian int32 byte
// count n and n bytes of the base64 text of the value (see HandleRequest);
// n is 0 for a name the server does not serve.
//
// Everything runs on the GUI thread, driven by socket events; no read or
// write waits. The client count is the number of machines connected: two
// connections from one address count once.
class CDPServer : public wxEvtHandler
{
public:
    typedef void (*Callback)(wxSocketBase* client, void* userData);

    CDPServer();
    ~CDPServer() override;

    // Stops, then listens on the port of every local address; false (and
    // stopped) when the port cannot be had. Port 0 lets the system choose.
    bool Start(int port);
    // Closes every connection and stops listening; no callback is called.
    // False when it was not listening.
    bool Stop();
    bool IsRunning() const { return m_server != nullptr; }
    // The machines connected (0 while stopped).
    int GetClientCount() const;
    // The port listened on; 0 while stopped.
    int GetPort() const;

    // Called after a client has been accepted, and after a lost one has been
    // taken out of the count.
    void SetConnectCallback(Callback callback, void* userData);
    void SetDisconnectCallback(Callback callback, void* userData);

    // The reply text to one request: the base64 text of the value that the
    // decoded request names, whatever the letter case of the name (nothing
    // else may differ: a trailing blank makes it unknown). The names are
    // GetHPGLBegin, GetHPGLEnd, GetHPGLMoveTo, GetHPGLLineTo, GetDMPLBegin,
    // GetDMPLEnd, GetDMPLMoveTo and GetDMPLLineTo (the commands in
    // Setting.ini) and GetDigitalBufSize ("%d"). Anything else gets the
    // empty text.
    wxString HandleRequest(const wxString& request);

private:
    struct Client
    {
        wxSocketBase* socket;
        unsigned long tag;
        wxString address;
    };

    void OnServerEvent(wxSocketEvent& event);
    void OnSocketEvent(wxSocketEvent& event);
    void Serve(wxSocketBase* socket);
    // Takes a connection out of the lists, tells the disconnect callback and
    // closes it.
    void Lose(wxSocketBase* socket);

    wxSocketServer* m_server;
    std::vector<Client> m_clients;
    wxArrayString m_addresses;
    wxCriticalSection m_lock;
    Callback m_connectCallback;
    Callback m_disconnectCallback;
    void* m_connectUserData;
    void* m_disconnectUserData;
    // Tags the connections, so that an event still queued for one that is
    // gone is never taken for a later one at the same address in memory.
    unsigned long m_nextTag;

    wxDECLARE_EVENT_TABLE();
};
