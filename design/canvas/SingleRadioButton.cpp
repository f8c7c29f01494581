#include "design/canvas/SingleRadioButton.h"

namespace {
// Made before the button, so that the button joins its group.
wxRadioButton* MakePartner(wxWindow* parent)
{
    wxRadioButton* partner = new wxRadioButton(parent, wxID_ANY, wxString(), wxDefaultPosition, wxSize(0, 0),
                                               wxRB_GROUP);
    partner->Hide();
    return partner;
}
} // namespace

CSingleRadioButton::CSingleRadioButton(wxWindow* parent, wxWindowID id, const wxString& label, bool value,
                                       const wxPoint& pos, const wxSize& size)
    : wxRadioButton(), m_partner(MakePartner(parent))
{
    Create(parent, id, label, pos, size, 0);
    SetValue(value);
}

CSingleRadioButton::~CSingleRadioButton()
{
    // While the parent goes, it takes the partner itself.
    wxWindow* parent = GetParent();
    if (m_partner && !(parent && parent->IsBeingDeleted()))
        m_partner->Destroy();
}

void CSingleRadioButton::SetValue(bool value)
{
    if (value)
        wxRadioButton::SetValue(true);
    else if (m_partner && GetValue())
        m_partner->SetValue(true);
}
