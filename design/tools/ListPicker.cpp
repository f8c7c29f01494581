#include "design/tools/ListPicker.h"

#include <wx/image.h>

#include "design/tools/ListPanel.h"

namespace Picker
{
CListPanel* CListPicker::GetListPanel() const
{
    return static_cast<CListPanel*>(GetPanel());
}

wxBitmap CListPicker::MakeListBitmap(int w, int h, int kind, bool disabled, DrawKind draw)
{
    const wxColour white(255, 255, 255);
    wxImage image = StartPicture(w, h, white);
    if (image.IsOk() && !disabled && w >= 23)
        draw(image, 0, 1, w - 22, h - 8, kind);
    FinishPicture(image, w, h, disabled);
    return ToBitmap(image, white);
}

void CListPicker::MakePanel(CListPanel* panel)
{
    SetPanel(panel);
    panel->BuildList(GetClientSize().x);
}

int CListPicker::SetValue(int value)
{
    if (value == m_value)
        return value;
    m_value = value;
    RepaintNormal();
    SendValue();
    return value;
}

void CListPicker::PreparePanel()
{
    GetListPanel()->SetCurrent(m_value);
}

void CListPicker::OnResized()
{
    if (CListPanel* panel = GetListPanel())
        panel->BuildList(GetClientSize().x);
}
} // namespace Picker
