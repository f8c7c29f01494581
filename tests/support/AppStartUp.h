// What the programs' start-up tests watch: the log, the "loaded" events and
// the main loop going on after a handler throws.
#pragma once

#include <stdexcept>
#include <vector>

#include <wx/event.h>
#include <wx/log.h>
#include <wx/window.h>

#include "shell/AppEvents.h"

namespace AppStartUp {
// Counts what reaches the log: a start-up must leave no log box behind.
class CountingLog : public wxLog
{
public:
    int count = 0;

protected:
    void DoLogRecord(wxLogLevel, const wxString&, const wxLogRecordInfo&) override { ++count; }
};

// Keeps the ids of the application's "loaded" events in ids; the events go
// on to the application's own handlers.
inline void RecordLoaded(wxEvtHandler& app, std::vector<int>& ids)
{
    app.Bind(wxEVT_APP_LOADED, [&ids](wxCommandEvent& e) {
        ids.push_back(e.GetId());
        e.Skip();
    });
}

// Posts to the frame the menu command 1, whose handler throws, then 2,
// whose handler counts in after.
inline void PostThrowingThenCounting(wxWindow* frame, int& after)
{
    frame->Bind(wxEVT_MENU, [](wxCommandEvent&) { throw std::runtime_error("handler fails"); }, 1);
    frame->Bind(wxEVT_MENU, [&after](wxCommandEvent&) { ++after; }, 2);
    frame->GetEventHandler()->AddPendingEvent(wxCommandEvent(wxEVT_MENU, 1));
    frame->GetEventHandler()->AddPendingEvent(wxCommandEvent(wxEVT_MENU, 2));
}
} // namespace AppStartUp
