#pragma once

class wxEvtHandler;
class wxSocketBase;
class wxSocketServer;

// What the two channels of the server share about their sockets.

// A socket listening on the port of all local IPv4 addresses, telling the
// handler of incoming connections with the socket id; null when the port
// cannot be had. The address can be had again at once after a stop, even
// while connections closed by the stop linger, and connections waiting to be
// accepted are queued as deep as the system allows.
wxSocketServer* ListenOn(int port, wxEvtHandler& handler, int id);
// The port it listens on (the one chosen by the system for port 0).
int ListeningPort(wxSocketServer* server);
// Readies an accepted connection: its reads and writes never wait (the
// channels run on the GUI thread), its events go to the handler with the
// socket id, input and loss are told, and the tag comes back with each of
// its events.
void PrepareClient(wxSocketBase* client, wxEvtHandler& handler, int id, unsigned long tag);
// The tag of a socket event, as PrepareClient set it.
unsigned long TagOfEvent(const void* eventClientData);
