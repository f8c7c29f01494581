#pragma once

#include <wx/bmpbuttn.h>

class wxImage;

namespace Picker
{
class CPickerPanel;

// What the colour, flag-kind and line-type pickers share: a bitmap button
// that shows the current value beside an etched separator and a drop-down
// arrow, and opens its popup panel under itself when clicked. The picker
// owns the panel, which lives on the picker's parent window.
//
// Subclasses create the button in their constructor (so that the pictures
// they paint are theirs from the first size on), then make the panel.
class CPickerButton : public wxBitmapButton
{
public:
    ~CPickerButton() override;

    CPickerPanel* GetPanel() const { return m_panel; }

protected:
    CPickerButton() = default;

    // The parts of a button picture for a window of w x h: the image of
    // (w - 8) x (h - 7) pixels all in the background colour; null (no image)
    // when the window is too small for one pixel.
    static wxImage StartPicture(int w, int h, const wxColour& background);
    // The separator (from a width of 19) and the arrow (from 16), grey in the
    // disabled picture.
    static void FinishPicture(wxImage& image, int w, int h, bool disabled);
    // The picture as a bitmap of the screen's depth, the mask colour
    // transparent; an empty bitmap for a null image.
    static wxBitmap ToBitmap(wxImage& image, const wxColour& mask);

    bool CreateButton(wxWindow* parent, int id, const wxBitmap& first);
    void SetPanel(CPickerPanel* panel) { m_panel = panel; }

    // The picture of the current value for a window of w x h.
    virtual wxBitmap MakePicture(int w, int h, bool disabled) const = 0;
    // The panel is told the current value before it pops up.
    virtual void PreparePanel() = 0;
    // After every resize, once the pictures are new.
    virtual void OnResized() {}

    // The normal picture again, for the current window size.
    void RepaintNormal();
    // Sends the event of a changed value from the picker, at once.
    void SendChange(wxCommandEvent& event);
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

    void OnButtonClick(wxCommandEvent& event);

private:
    CPickerPanel* m_panel = nullptr;

    wxDECLARE_EVENT_TABLE();
};
} // namespace Picker
