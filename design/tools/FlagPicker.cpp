#include "design/tools/FlagPicker.h"

#include "design/tools/FlagIcon.h"
#include "design/tools/FlagPanel.h"
#include "design/tools/FlagPickerEvent.h"

namespace Picker
{
wxFlagPicker::wxFlagPicker(wxWindow* parent, int id)
{
    CreateButton(parent, id, MakeBitmap(20, 20, 1, false));
    MakePanel(new wxFlagPanel(parent));
}

wxFlagPanel* wxFlagPicker::GetFlagPanel() const
{
    return static_cast<wxFlagPanel*>(GetPanel());
}

wxBitmap wxFlagPicker::MakeBitmap(int w, int h, int kind, bool disabled)
{
    return MakeListBitmap(w, h, kind, disabled, DrawFlagIcon);
}

wxBitmap wxFlagPicker::MakePicture(int w, int h, bool disabled) const
{
    return MakeBitmap(w, h, GetValue(), disabled);
}

void wxFlagPicker::SendValue()
{
    wxFlagPickerEvent event(GetId(), GetValue());
    SendChange(event);
}
} // namespace Picker
