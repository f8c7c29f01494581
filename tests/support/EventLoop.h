#pragma once

#include <functional>

#include <wx/evtloop.h>
#include <wx/time.h>
#include <wx/timer.h>

// Runs an event loop for the time, or until done says so (asked every
// 20 ms). A modal dialog shown meanwhile runs a loop inside this one, which
// then ends after the dialog.
inline void RunEventLoop(double seconds, const std::function<bool()>& done = nullptr)
{
    wxEventLoop loop;
    wxTimer timer;
    const wxLongLong until = wxGetLocalTimeMillis() + wxLongLong(long(seconds * 1000));
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (wxGetLocalTimeMillis() >= until || (done && done()))
            loop.ScheduleExit();
    });
    timer.Start(20);
    loop.Run();
}
