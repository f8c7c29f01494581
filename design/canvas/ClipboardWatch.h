#pragma once

#include <wx/event.h>
#include <wx/timer.h>

class wxClipboardEvent;

// Whether the clipboard holds a block of the copy tool's format, for the
// state of the Paste command. The clipboard is asked without waiting: the
// toolkit answers later with an event. It is asked when the watch starts,
// whenever the clipboard changes owner (a copy in another program or in this
// one) and after this program's own copy; until an answer comes the last
// one stands. Nothing here opens the clipboard, so the state may be read at
// any time, also while a copy or a paste waits on the clipboard.
class CClipboardWatch : public wxEvtHandler
{
public:
    CClipboardWatch();
    ~CClipboardWatch() override;
    CClipboardWatch(const CClipboardWatch&) = delete;
    CClipboardWatch& operator=(const CClipboardWatch&) = delete;

    // The last answer: the clipboard holds the format.
    bool HoldsBlock() const { return m_holds; }

    // Asks again. A question while another is under way is asked once
    // that one is answered, as that answer may be older than the change.
    void Ask();

    // Every watch asks again (after this program's own copy).
    static void AskAll();

private:
    void OnAnswer(wxClipboardEvent& event);

    bool m_holds = false;
    bool m_asking = false;
    bool m_again = false;
    // The toolkit answers one question at a time: asked again shortly
    // when it was busy with someone else's.
    wxTimer m_retry;
    // The toolkit's clipboard object and the handler of its owner change.
    void* m_clipboard = nullptr;
    unsigned long m_ownerChange = 0;
};
