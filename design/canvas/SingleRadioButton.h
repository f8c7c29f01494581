#pragma once

#include <wx/radiobut.h>
#include <wx/weakref.h>

// A radio button that stands alone, as the single-button style asks, and
// can be cleared by SetValue(false). The toolkit keeps one button of every
// group set, so a lone button is made in a group with a hidden partner of
// its own, which takes the set state when the button is cleared. The
// partner goes with the button.
class CSingleRadioButton : public wxRadioButton
{
public:
    CSingleRadioButton(wxWindow* parent, wxWindowID id, const wxString& label, bool value,
                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    ~CSingleRadioButton() override;

    void SetValue(bool value) override;

private:
    wxWeakRef<wxRadioButton> m_partner;
};
