#pragma once

#include <wx/colour.h>
#include <wx/event.h>

#include "shell/AppEvents.h"

namespace Picker
{
// Sent by the colour picker when its colour changes: the event type
// wxEVT_COMMAND_COLOUR_CHANGED, the picker's id, the picker as its object.
class wxColourPickerEvent : public wxCommandEvent
{
public:
    wxColourPickerEvent(int id, const wxColour& colour)
        : wxCommandEvent(wxEVT_COMMAND_COLOUR_CHANGED, id), m_colour(colour)
    {
    }
    wxColourPickerEvent(const wxColourPickerEvent& other) = default;

    wxColour GetColour() const { return m_colour; }

    wxEvent* Clone() const override { return new wxColourPickerEvent(*this); }

private:
    wxColour m_colour;
};
} // namespace Picker
