/*
 * Keeps a per-instance flag saying whether the clipboard offers the copy tool's format, refreshed
 * by queries whose answers arrive later. A process-wide list of live watches lets AskAll reach
 * each one: the constructor adds the watch and the destructor removes it. The first call, GTK's
 * owner-change signal and a one-shot 200 ms retry timer all lead into Ask. The answer comes back
 * as an event to OnAnswer.
 */
#include "design/canvas/ClipboardWatch.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <vector>

#include <wx/clipbrd.h>

#include "design/canvas/ToolClipboard.h"

namespace {
std::vector<CClipboardWatch*>& Watches()
{
    // A function-local static, so the list exists before the first watch registers, whatever the
    // order of static initialisation.
    static std::vector<CClipboardWatch*> watches;
    return watches;
}

// The display tells of every new owner of the clipboard, this program too.
extern "C" void OnOwnerChange(GtkClipboard*, GdkEvent*, gpointer watch)
{
    static_cast<CClipboardWatch*>(watch)->Ask();
}

constexpr int kRetryMs = 200;
} // namespace

CClipboardWatch::CClipboardWatch()
{
    Watches().push_back(this);
    Bind(wxEVT_CLIPBOARD_CHANGED, &CClipboardWatch::OnAnswer, this);
    m_retry.SetOwner(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Ask(); });
    // The GTK signal is hooked only when a default display exists. Without one, the watch is
    // refreshed only by its own calls, retries and AskAll.
    if (gdk_display_get_default())
        if (GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD))
        {
            m_clipboard = clipboard;
            m_ownerChange = g_signal_connect(clipboard, "owner-change", G_CALLBACK(OnOwnerChange), this);
        }
    Ask();
}

CClipboardWatch::~CClipboardWatch()
{
    m_retry.Stop();
    if (m_ownerChange)
        g_signal_handler_disconnect(m_clipboard, m_ownerChange);
    std::vector<CClipboardWatch*>& watches = Watches();
    watches.erase(std::remove(watches.begin(), watches.end(), this), watches.end());
}

void CClipboardWatch::Ask()
{
    if (m_asking)
    {
        m_again = true;
        return;
    }
    m_again = false;
    // The answer comes as an event to this handler; the toolkit forgets
    // the handler when it is destroyed before.
    m_asking = wxTheClipboard->IsSupportedAsync(this);
    // When IsSupportedAsync returns false, one retry is scheduled. A timer that is already running
    // is left alone, so repeated refusals do not keep pushing the retry back.
    if (!m_asking && !m_retry.IsRunning())
        m_retry.StartOnce(kRetryMs);
}

void CClipboardWatch::AskAll()
{
    for (CClipboardWatch* watch : Watches())
        watch->Ask();
}

void CClipboardWatch::OnAnswer(wxClipboardEvent& event)
{
    // m_asking is cleared before the re-ask, so Ask sends a new query instead of only setting
    // m_again again.
    m_asking = false;
    m_holds = event.SupportsFormat(wxDataFormat(ToolClipboard::FormatName()));
    if (m_again)
        Ask();
}
