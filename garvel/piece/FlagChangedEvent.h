#pragma once

#include <wx/event.h>

#include "garvel/GarvelExport.h"

// Sent by a flag-type picker when the user chooses another notch type: a
// command event with the picker's window id and the picker as its object,
// carrying the chosen type code.
class GARVEL_API CFlagChangedEvent : public wxCommandEvent
{
public:
    CFlagChangedEvent(wxEventType type = wxEVT_NULL, int id = 0, int flagType = 0)
        : wxCommandEvent(type, id), m_flagType(flagType)
    {
    }
    CFlagChangedEvent(const CFlagChangedEvent& other) = default;

    int GetFlagType() const { return m_flagType; }
    void SetFlagType(int type) { m_flagType = type; }

    wxEvent* Clone() const override { return new CFlagChangedEvent(*this); }

private:
    int m_flagType;
};

// Registered while the library loads, so it is valid before any window.
wxDECLARE_EXPORTED_EVENT(GARVEL_API, wxEVT_COMMAND_FLAG_CHANGED, CFlagChangedEvent);

typedef void (wxEvtHandler::*CFlagChangedEventFunction)(CFlagChangedEvent&);
#define CFlagChangedEventHandler(func) wxEVENT_HANDLER_CAST(CFlagChangedEventFunction, func)
#define EVT_FLAG_CHANGED(id, func) \
    wx__DECLARE_EVT1(wxEVT_COMMAND_FLAG_CHANGED, id, CFlagChangedEventHandler(func))
