/*
 * Answers wxColourDialog instances while registered: Enter marks the dialog shown and queues an
 * answer, which waits for the dialog to appear, then looks up GTK's colour selection functions in
 * the running program. It records the colour first shown, sets the chosen colour and responds OK
 * or Cancel.
 */
#include "tests/support/ColourDialogAnswer.h"

#include <dlfcn.h>

#include <gtest/gtest.h>
#include <wx/colordlg.h>
#include <wx/evtloop.h>
#include <wx/timer.h>

namespace {
struct Rgba
{
    double red, green, blue, alpha;
};
using SetRgba = void (*)(void*, const Rgba*);
using GetRgba = void (*)(void*, Rgba*);
using Response = void (*)(void*, int);
// GTK's response ids for OK and Cancel.
constexpr int GtkResponseOk = -5;
constexpr int GtkResponseCancel = -6;

// Lets the dialog come up on the screen first.
void Wait(int milliseconds)
{
    // A nested loop keeps events flowing until the one-shot timer asks it to exit.
    wxEventLoop loop;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { loop.ScheduleExit(); });
    timer.StartOnce(milliseconds);
    loop.Run();
}
} // namespace

ColourDialogAnswer::ColourDialogAnswer(bool ok, const wxColour& colour) : m_ok(ok), m_colour(colour)
{
    Register();
}

ColourDialogAnswer::~ColourDialogAnswer()
{
    Unregister();
}

int ColourDialogAnswer::Enter(wxDialog* d)
{
    // Other dialogs are left alone; wxID_NONE lets each dialog run modally as usual.
    if (!dynamic_cast<wxColourDialog*>(d))
        return wxID_NONE;
    m_shown = true;
    void* widget = d->GetHandle();
    // Queued so it runs inside the dialog's own modal loop, after the dialog is up.
    d->CallAfter([this, widget] {
        Wait(200);
        auto selection =
            reinterpret_cast<void* (*)(void*)>(dlsym(RTLD_DEFAULT, "gtk_color_selection_dialog_get_color_selection"));
        auto get = reinterpret_cast<GetRgba>(dlsym(RTLD_DEFAULT, "gtk_color_selection_get_current_rgba"));
        auto set = reinterpret_cast<SetRgba>(dlsym(RTLD_DEFAULT, "gtk_color_selection_set_current_rgba"));
        auto respond = reinterpret_cast<Response>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
        ASSERT_TRUE(selection && get && set && respond);
        void* chooser = selection(widget);
        Rgba now{};
        get(chooser, &now);
        // Channels are rounded to 0..255, e.g. 0.5 * 255 + 0.5 = 128.0 gives 128.
        m_initial = wxColour((unsigned char)(now.red * 255 + 0.5), (unsigned char)(now.green * 255 + 0.5),
                             (unsigned char)(now.blue * 255 + 0.5));
        const Rgba chosen{m_colour.Red() / 255.0, m_colour.Green() / 255.0, m_colour.Blue() / 255.0, 1.0};
        set(chooser, &chosen);
        respond(widget, m_ok ? GtkResponseOk : GtkResponseCancel);
    });
    return wxID_NONE;
}
