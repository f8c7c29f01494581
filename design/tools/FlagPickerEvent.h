#pragma once

#include "garvel/piece/FlagChangedEvent.h"

namespace Picker
{
// Sent by the flag-kind picker when its kind changes: the library's
// wxEVT_COMMAND_FLAG_CHANGED with the picker's id and the picker as its
// object, so a handler taking either class reads the kind.
class wxFlagPickerEvent : public CFlagChangedEvent
{
public:
    wxFlagPickerEvent(int id, int kind) : CFlagChangedEvent(wxEVT_COMMAND_FLAG_CHANGED, id, kind) {}
    wxFlagPickerEvent(const wxFlagPickerEvent& other) = default;

    wxEvent* Clone() const override { return new wxFlagPickerEvent(*this); }
};
} // namespace Picker
