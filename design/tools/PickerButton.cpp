#include "design/tools/PickerButton.h"

#include <wx/image.h>
#include <wx/settings.h>
#include <wx/toplevel.h>

#include "design/tools/PickerPanel.h"

namespace Picker
{
// clang-format off
wxBEGIN_EVENT_TABLE(CPickerButton, wxBitmapButton)
    EVT_BUTTON(wxID_ANY, CPickerButton::OnButtonClick)
wxEND_EVENT_TABLE()
// clang-format on

CPickerButton::~CPickerButton()
{
    delete m_panel;
}

bool CPickerButton::CreateButton(wxWindow* parent, int id, const wxBitmap& first)
{
    return wxBitmapButton::Create(parent, id, first, wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW);
}

wxImage CPickerButton::StartPicture(int w, int h, const wxColour& background)
{
    // GTK makes a new button 0 x 0 until it is laid out.
    if (w < 9 || h < 8)
        return wxImage();
    wxImage image(w - 8, h - 7);
    image.SetRGB(wxRect(0, 0, w - 8, h - 7), background.Red(), background.Green(), background.Blue());
    return image;
}

void CPickerButton::FinishPicture(wxImage& image, int w, int h, bool disabled)
{
    if (!image.IsOk())
        return;
    auto set = [&image](int x, int y, const wxColour& c) {
        if (x >= 0 && y >= 0 && x < image.GetWidth() && y < image.GetHeight())
            image.SetRGB(x, y, c.Red(), c.Green(), c.Blue());
    };
    if (w >= 19)
    {
        const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
        const wxColour light = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT);
        for (int y = 0; y < image.GetHeight(); ++y)
        {
            set(w - 19, y, shadow);
            if (!disabled)
                set(w - 18, y, light);
        }
    }
    if (w >= 16)
    {
        const wxColour arrow = disabled ? wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT) : *wxBLACK;
        const int x0 = w - 16, y0 = (h - 11) / 2;
        for (int row = 0; row < 4; ++row)
            for (int i = 0; i < 7 - 2 * row; ++i)
                set(x0 + row + i, y0 + row, arrow);
    }
}

wxBitmap CPickerButton::ToBitmap(wxImage& image, const wxColour& mask)
{
    if (!image.IsOk())
        return wxBitmap();
    image.SetMaskColour(mask.Red(), mask.Green(), mask.Blue());
    return wxBitmap(image);
}

void CPickerButton::RepaintNormal()
{
    const wxSize size = GetSize();
    SetBitmapLabel(MakePicture(size.x, size.y, false));
}

void CPickerButton::SendChange(wxCommandEvent& event)
{
    event.SetEventObject(this);
    GetEventHandler()->ProcessEvent(event);
}

void CPickerButton::DoSetSize(int x, int y, int width, int height, int sizeFlags)
{
    wxBitmapButton::DoSetSize(x, y, width, height, sizeFlags);
    RepaintNormal();
    SetBitmapDisabled(MakePicture(GetSize().x, GetSize().y, true));
    OnResized();
}

void CPickerButton::OnButtonClick(wxCommandEvent&)
{
    if (!m_panel)
        return;
    // The panel's top-left corner under the button's bottom-left one; its
    // size stays.
    m_panel->Move(ClientToScreen(wxPoint(0, GetSize().y)));
    PreparePanel();
    m_panel->PopupFor(wxGetTopLevelParent(this), this);
}
} // namespace Picker
