#include "design/tools/LinePicker.h"

#include "design/tools/LinePanel.h"
#include "design/tools/LinePickerEvent.h"
#include "design/tools/LineSample.h"

namespace Picker
{
wxLinePicker::wxLinePicker(wxWindow* parent, int id)
{
    CreateButton(parent, id, MakeBitmap(20, 20, 1, false));
    MakePanel(new wxLinePanel(parent));
}

wxLinePanel* wxLinePicker::GetLinePanel() const
{
    return static_cast<wxLinePanel*>(GetPanel());
}

wxBitmap wxLinePicker::MakeBitmap(int w, int h, int type, bool disabled)
{
    return MakeListBitmap(w, h, type, disabled, DrawLineSample);
}

wxBitmap wxLinePicker::MakePicture(int w, int h, bool disabled) const
{
    return MakeBitmap(w, h, GetValue(), disabled);
}

void wxLinePicker::SendValue()
{
    wxLinePickerEvent event(GetId(), GetValue());
    SendChange(event);
}
} // namespace Picker
