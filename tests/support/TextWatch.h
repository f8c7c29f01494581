#pragma once

#include <wx/eventfilter.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>

// Whether a window on the screen shows the text as a label (a busy
// message, say): now, and on any event while the watch lives.
class TextWatch : public wxEventFilter
{
public:
    explicit TextWatch(const wxString& text) : m_text(text) { wxEvtHandler::AddFilter(this); }
    ~TextWatch() override { wxEvtHandler::RemoveFilter(this); }
    TextWatch(const TextWatch&) = delete;
    TextWatch& operator=(const TextWatch&) = delete;

    bool Seen() const { return m_seen; }
    bool Shown() const
    {
        for (wxWindow* top : wxTopLevelWindows)
            if (Holds(top))
                return true;
        return false;
    }

    int FilterEvent(wxEvent&) override
    {
        m_seen = m_seen || Shown();
        return Event_Skip;
    }

private:
    bool Holds(wxWindow* w) const
    {
        if (!w->IsShown())
            return false;
        if (auto* label = dynamic_cast<wxStaticText*>(w); label && label->GetLabel() == m_text)
            return true;
        for (wxWindow* child : w->GetChildren())
            if (Holds(child))
                return true;
        return false;
    }

    wxString m_text;
    bool m_seen = false;
};
