#pragma once

#include <map>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "server/ServerSocket.h"

// The command channel of the print server (TCP port 3516): the programs that
// plot and cut ask it for the plotter commands their files need.
//
// A client keeps its connection and sends one request at a time: the base64
// text of a command name, bare (no length, no end mark), read as one request
// per arrival of at most 1023 bytes. The reply is a little-endian int32 byte
// count n and n bytes of the base64 text of the value (see HandleRequest);
// n is 0 for a name the server does not serve.
//
// Everything runs on the GUI thread, driven by socket events (Start, Stop
// and the port are CServerSocket's); no read or write waits. Stop closes
// every connection without a callback. The client count is the number of
// machines connected: two connections from one address count once.
class CDPServer : public CServerSocket
{
public:
    typedef void (*Callback)(wxSocketBase* client, void* userData);

    CDPServer();
    ~CDPServer() override;

    // The machines connected (0 while stopped).
    int GetClientCount() const;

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
    // Counts the connection's machine; a connection without a peer address
    // is refused.
    bool Admit(wxSocketBase* socket) override;
    void Connected(wxSocketBase* socket) override;
    void Input(wxSocketBase* socket) override;
    void Lost(wxSocketBase* socket) override;
    void Closing(wxSocketBase* socket) override;
    void Serve(wxSocketBase* socket);
    // Takes a connection out of the lists, tells the disconnect callback and
    // closes it.
    void Lose(wxSocketBase* socket);
    // Takes the connection's machine out of the count when no other
    // connection comes from it.
    void ForgetAddress(wxSocketBase* socket);

    // The address of each connection, and the addresses without repeats.
    std::map<wxSocketBase*, wxString> m_addressOf;
    wxArrayString m_addresses;
    Callback m_connectCallback;
    Callback m_disconnectCallback;
    void* m_connectUserData;
    void* m_disconnectUserData;
};
