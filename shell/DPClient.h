#pragma once

#include <wx/event.h>

// The client of the server's command channel. The program shares one,
// made when it first asks the server something.
class CDPClient : public wxEvtHandler
{
public:
    CDPClient() = default;
    ~CDPClient() override = default;
};

// Lets go of the shared client, if there is one; called when the main
// window closes.
void ReleaseServerClient();
