#pragma once

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <wx/event.h>
#include <wx/string.h>

#include "server/ServerSocket.h"
#include "shell/net/FilePacket.h"

// Posted (a wxCommandEvent with id 0) to the application's top window for
// every file that has arrived whole in the queue folder.
wxDECLARE_EVENT(wxEVT_NET_PLOT, wxCommandEvent);

// The file channel of the print server (TCP port 3517): plot, cut and laser
// job files arrive as FILEPACKETs, one file after another on a connection,
// and each complete file joins the print queue.
//
// A file grows in the receiving folder while its packets arrive, in one open
// file for the whole transfer, and is moved into the queue folder in one
// step when its last packet has been written, so that the queue never holds
// half a file; a file of that name waiting there is replaced. Only then is
// wxEVT_NET_PLOT posted.
//
// A packet that breaks the format (a name that is not a plain file name or
// has no NUL, a chunk length outside 0 to 1024), a packet naming a file that
// another connection is receiving, or one naming another file in the middle
// of a transfer, closes its connection. A transfer that ends before its last
// packet (closed connection, refused packet, a write that fails, Stop)
// deletes its partial file.
//
// Everything runs on the GUI thread, driven by socket events (Start, Stop
// and the port are CServerSocket's); no read waits. Stop closes every
// connection, deleting the files they were receiving.
class CFileServer : public CServerSocket
{
public:
    CFileServer();
    ~CFileServer() override;

    // Stores one packet that arrived on a connection (which only names the
    // transfer here: it is not used). False when the packet is refused; the
    // connection's transfer must then be dropped.
    bool StorePacket(wxSocketBase* from, const FILEPACKET& packet);
    // Ends the connection's transfer, if one is open, and deletes its
    // partial file.
    void DropTransfer(wxSocketBase* from);

    // Told of a job that could not be stored: its name, the address of the
    // peer that sent it ("?" when unknown) and the reason, translated. Runs
    // on the GUI thread, within the socket's event; an empty one tells no
    // one.
    using StoreFailure = std::function<void(const wxString& job, const wxString& peer, const wxString& reason)>;
    void SetStoreFailure(StoreFailure handler) { m_storeFailure = std::move(handler); }

    // For tests: the next n times this step is taken for a job, it fails as
    // on a full disk; 0 ends the failures.
    enum StoreStep
    {
        STORE_CREATE,
        STORE_WRITE,
        STORE_CLOSE,
        STORE_MOVE,
    };
    static void FailNext(StoreStep step, int n);

    // Where files grow ("Temp") and where complete ones wait for the print
    // thread ("TmpPlotFiles"), in the user's private temporary folder; made
    // when missing. Empty (errno saying why) when they cannot be had.
    static wxString GetReceiveFolder();
    static wxString GetQueueFolder();
    // Where the queue folder is, without making it; empty when there is no
    // private folder.
    static wxString GetQueueFolderPath();

private:
    struct Transfer
    {
        std::string name;
        std::string path;
        FILE* file;
    };
    bool Admit(wxSocketBase*) override { return true; }
    // Notes the peer's address, for what is said of its jobs.
    void Connected(wxSocketBase* socket) override;
    void Input(wxSocketBase* socket) override;
    // What came whole before the end is kept; a trailing part packet is
    // not, nor is a file that did not arrive whole.
    void Lost(wxSocketBase* socket) override;
    void Closing(wxSocketBase* socket) override;
    // Stores every whole packet that has arrived; puts a partial one back
    // into the socket's input, to be read first with what follows it. False
    // when a packet was refused.
    bool ReadPackets(wxSocketBase* socket);
    void Close(wxSocketBase* socket);
    void Complete(Transfer& transfer, const wxString& peer);
    // Tells the handler that the job could not be stored.
    void Failed(const std::string& job, const wxString& peer, const wxString& reason) const;
    wxString PeerOf(wxSocketBase* socket) const;

    std::map<wxSocketBase*, Transfer> m_transfers;
    std::map<wxSocketBase*, wxString> m_peers;
    StoreFailure m_storeFailure;
    std::vector<char> m_readBuffer;
};
