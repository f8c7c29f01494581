#pragma once

#include <wx/string.h>

#include "shell/net/ClientSocket.h"

// The client of the print server's command channel (TCP port 3516): the
// plotter command texts and the digitiser's buffer size are asked of the
// server of the workshop whenever plot or cut files are written or the
// digitiser starts. The program shares one client, made when it first asks
// (EnsureServerClient) and kept while it stays connected.
//
// A request is the base64 text of a command name, bare; the reply a
// little-endian int32 count and that many bytes of base64 text (see
// ReadServerReply). Sockets block, with every wait bounded by the 5-second
// time-out, so the GUI thread and the plot threads ask alike.
class CDPClient
{
public:
    // What a text getter gives when the server has no answer.
    static const wxString NoAnswer;

    CDPClient() = default;
    ~CDPClient();
    CDPClient(const CDPClient&) = delete;
    CDPClient& operator=(const CDPClient&) = delete;

    // Connects to the server address of the settings ([Server] Address) at
    // the port; true when connected (at once when already). On the GUI
    // thread the user is asked: for an address when none is set ("Input
    // server address"), and after a failed attempt whether to try again,
    // naming the address tried (Yes leading to the address prompt). On any
    // other thread no dialog is shown: a failed or unaddressed connect is
    // false. The address is written back to the settings only once a
    // server has answered a request on the connection: a host that takes
    // connections is not yet a print server.
    bool Connect(int port);
    // After a request left unanswered: the server counts as unreachable.
    // Asks, as after a failed connect, whether to try again (naming the
    // address that did not answer) and connects to the address given; false
    // after No, without an address or off the GUI thread.
    bool Reconnect(int port);
    // Closes the connection; false when there was none.
    bool Disconnect();
    // Connected, and the server has not closed the connection since.
    bool IsConnected() const;

    // One exchange: the command sent, the decoded reply read; empty when not
    // connected, on any failure, or for a reply without text. A reply that
    // breaks the format, or comes short or late, closes the connection, so
    // that nothing left of it is read as the next reply. Exchanges from
    // several threads take turns.
    wxString Request(const wxString& command);
    // Whether the last exchange had an answer: a reply's count arrived in
    // time (whatever it counted).
    bool Answered() const { return m_answered; }

    // The server's plotter command texts; NoAnswer when not connected or the
    // server gives no text.
    wxString GetHPGLBegin();
    wxString GetHPGLEnd();
    wxString GetHPGLMoveTo();
    wxString GetHPGLLineTo();
    wxString GetDMPLBegin();
    wxString GetDMPLEnd();
    wxString GetDMPLMoveTo();
    wxString GetDMPLLineTo();
    // The digitiser's buffer size: the reply's leading decimal integer (an
    // optional sign and digits); 0 when not connected, for no reply, for a
    // reply that starts otherwise or a number beyond the int range.
    int GetDigitalBufSize();

private:
    wxString GetText(const wxString& command);
    // Asks the user what Connect asks after a failed attempt or without an
    // address: the address to try next, empty for none.
    static wxString AskAddress(const wxString& address, bool failed);
    // Connects to the address, first asking for another when it failed or
    // is empty, until one connects or the user gives none.
    bool ConnectTo(int port, wxString address, bool failed);

    CClientSocket m_socket;
    // The address connected to, and whether a server has answered there.
    wxString m_address;
    bool m_confirmed = false;
    bool m_answered = false;
    // Seconds that connecting and each wait of an exchange may take.
    const int m_timeout = 5;
};

// Makes sure the shared client exists and is connected to port 3516; true
// when it is. A client that cannot be connected is deleted, so the next
// call starts afresh (and asks again).
bool EnsureServerClient();
// Disconnects and deletes the shared client, if there is one; called when
// the main window closes.
void ReleaseServerClient();
// The port the shared client connects to from its next connect on: the
// server's own, 3516, unless another is set here (a test cannot count on
// that port being free); 0 sets the server's again.
void SetServerCommandPort(int port);

// The server's texts and number through the shared client: each connects it
// first when needed, and gives the empty text (0) when it cannot be
// connected, otherwise what the client's getter of the same name gives. A
// request left unanswered in its time counts as a server that cannot be
// reached: on the GUI thread the user is asked whether to try again
// (CDPClient::Reconnect). Within a CServerAction whose connect failed they
// give those at once, without trying again. On the GUI thread the busy
// cursor shows while they wait for the server (not while the user is
// asked). Any thread may call them; they take turns.
wxString GetHPGLBegin();
wxString GetHPGLEnd();
wxString GetHPGLMoveTo();
wxString GetHPGLLineTo();
wxString GetDMPLBegin();
wxString GetDMPLEnd();
wxString GetDMPLMoveTo();
wxString GetDMPLLineTo();
int GetDigitalBufSize();
