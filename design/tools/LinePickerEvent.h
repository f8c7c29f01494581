#pragma once

#include <wx/event.h>

#include "shell/AppEvents.h"

namespace Picker
{
// Sent by the line-type picker when its type changes: the event type
// wxEVT_COMMAND_LINE_CHANGED, the picker's id, the picker as its object.
class wxLinePickerEvent : public wxCommandEvent
{
public:
    wxLinePickerEvent(int id, int type) : wxCommandEvent(wxEVT_COMMAND_LINE_CHANGED, id), m_type(type) {}
    wxLinePickerEvent(const wxLinePickerEvent& other) = default;

    int GetLineType() const { return m_type; }

    wxEvent* Clone() const override { return new wxLinePickerEvent(*this); }

private:
    int m_type;
};
} // namespace Picker
