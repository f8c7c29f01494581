#pragma once

#include <wx/colour.h>

#include "design/tools/PickerButton.h"

namespace Picker
{
class wxColourPanel;

// The drop-down colour chooser of the dialogs: the button shows the colour
// as a framed swatch, its popup offers 40 named colours and the colour
// dialog. A change of colour sends a wxColourPickerEvent
// (wxEVT_COMMAND_COLOUR_CHANGED) with the picker's id before SetColour
// returns. A new picker is white.
class wxColourPicker : public CPickerButton
{
public:
    wxColourPicker(wxWindow* parent, int id);

    // Nothing happens for the current colour; another one is shown and sent.
    void SetColour(const wxColour& colour);
    wxColour GetColour() const { return m_colour; }

    wxColourPanel* GetColourPanel() const;

    // The button picture for a window of w x h showing the colour; an empty
    // bitmap for a window smaller than 9 x 8.
    static wxBitmap MakeBitmap(int w, int h, const wxColour& colour, bool disabled);

protected:
    wxBitmap MakePicture(int w, int h, bool disabled) const override;
    void PreparePanel() override;

private:
    wxColour m_colour{255, 255, 255};
};
} // namespace Picker
