#pragma once

#include "design/tools/ListPicker.h"

namespace Picker
{
class wxLinePanel;

// The line-type picker of the piece-fill dialog: the button shows a sample
// of the current type, its popup lists the 16 types. A change of type sends
// a wxLinePickerEvent (wxEVT_COMMAND_LINE_CHANGED) with the picker's id
// before SetLineType returns. A new picker holds type 1.
class wxLinePicker : public CListPicker
{
public:
    wxLinePicker(wxWindow* parent, int id);

    // Nothing happens for the current type; another one is shown and sent.
    // Gives back the type asked.
    int SetLineType(int type) { return SetValue(type); }
    int GetLineType() const { return GetValue(); }

    wxLinePanel* GetLinePanel() const;

    // The button picture for a window of w x h showing the type; an empty
    // bitmap for a window smaller than 9 x 8.
    static wxBitmap MakeBitmap(int w, int h, int type, bool disabled);

protected:
    wxBitmap MakePicture(int w, int h, bool disabled) const override;
    void SendValue() override;
};
} // namespace Picker
