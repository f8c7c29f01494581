#pragma once

#include <cstddef>

#include <wx/string.h>

#include "shell/net/ClientSocket.h"

// The client of the print server's file channel (TCP port 3517): the net
// plot threads send their plot and cut spool files with it, each under a new
// unique name, as FILEPACKETs. It never asks the user anything, so any
// thread may use it (one at a time).
class CFileClient
{
public:
    // The longest extension (in bytes) that the packet's name field holds
    // after the 36 characters of the unique name and the dot.
    static constexpr size_t MaxExtension = 14;

    CFileClient() = default;
    ~CFileClient();
    CFileClient(const CFileClient&) = delete;
    CFileClient& operator=(const CFileClient&) = delete;

    // Connects to the server address of the settings ([Server] Address) at
    // the port, waiting at most 5 seconds; true at once when connected. False
    // without an address or when the server cannot be reached.
    bool Connect(int port);
    // Closes the connection; false when there was none.
    bool Disconnect();
    // Connected, and the server has not closed the connection since.
    bool IsConnected() const;

    // Uploads the file as "<uuid>.<its extension>": its chunks of 1024 bytes
    // in order, each packet saying how many bytes follow it, the last one 0;
    // an empty file sends no packet. True when every packet was written.
    // False, with nothing sent, when not connected, when the file is missing
    // or unreadable, larger than a packet can count (2 GB) or has an
    // extension longer than MaxExtension. False, and disconnected (so the
    // server drops the part it has), when the connection fails, the server
    // takes no byte for 30 seconds or the file cannot be read to its end.
    bool SendFile(const wxString& path);

private:
    CClientSocket m_socket;
    // Seconds that connecting may take.
    const int m_timeout = 5;
};
