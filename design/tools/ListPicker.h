#pragma once

#include "design/tools/PickerButton.h"

namespace Picker
{
class CListPanel;

// A picker of one of 16 numbered kinds shown in a list popup (the flag-kind
// and the line-type pickers). The value starts at 1; the list is as wide as
// the button's client area after every resize.
class CListPicker : public CPickerButton
{
public:
    CListPanel* GetListPanel() const;

protected:
    CListPicker() = default;

    // Draws a kind into the rectangle (x, y, width, height) of an image.
    using DrawKind = void (*)(wxImage& image, int x, int y, int width, int height, int kind);
    // The button picture of a list picker: on white, the transparent
    // colour, the normal one shows the kind drawn into (0, 1, w - 22, h - 8).
    static wxBitmap MakeListBitmap(int w, int h, int kind, bool disabled, DrawKind draw);

    // Makes the list panel on the parent after the button is created.
    void MakePanel(CListPanel* panel);
    // Nothing happens for the current value; another one is stored, shown
    // and sent (SendValue) before it returns. Gives back the value asked.
    int SetValue(int value);
    int GetValue() const { return m_value; }
    virtual void SendValue() = 0;

    void PreparePanel() override;
    void OnResized() override;

    // The panel chooses through SetValue.
    friend class CListPanel;

private:
    int m_value = 1;
};
} // namespace Picker
