#pragma once

#include "design/tools/ListPicker.h"

namespace Picker
{
class wxFlagPanel;

// The flag-kind picker of the notch dialog: the button shows the current
// kind's icon and name, its popup lists the 16 kinds. A change of kind sends
// a wxFlagPickerEvent (wxEVT_COMMAND_FLAG_CHANGED) with the picker's id
// before SetFlagType returns. A new picker shows kind 1.
class wxFlagPicker : public CListPicker
{
public:
    wxFlagPicker(wxWindow* parent, int id);

    // Nothing happens for the current kind; another one is shown and sent.
    void SetFlagType(int kind) { SetValue(kind); }
    int GetFlagType() const { return GetValue(); }

    wxFlagPanel* GetFlagPanel() const;

    // The button picture for a window of w x h showing the kind; an empty
    // bitmap for a window smaller than 9 x 8.
    static wxBitmap MakeBitmap(int w, int h, int kind, bool disabled);

protected:
    wxBitmap MakePicture(int w, int h, bool disabled) const override;
    void SendValue() override;
};
} // namespace Picker
