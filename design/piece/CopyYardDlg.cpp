#include "design/piece/CopyYardDlg.h"

#include <wx/display.h>
#include <wx/intl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>

#include "design/tools/ToolDialog.h"

wxIMPLEMENT_DYNAMIC_CLASS(CCopyYardDlg, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(CCopyYardDlg, wxDialog)
    EVT_CLOSE(CCopyYardDlg::OnClose)
wxEND_EVENT_TABLE()
// clang-format on

namespace {
struct ModeButton
{
    int id;
    const char* label;
};

const ModeButton kModes[CCopyYardDlg::ModeCount] = {
    {CCopyYardDlg::ID_SAME, wxTRANSLATE("Just the same")},
    {CCopyYardDlg::ID_REVERSE, wxTRANSLATE("Just the reverse")},
    {CCopyYardDlg::ID_LEFT_RIGHT, wxTRANSLATE("Left-Right Symmetry")},
    {CCopyYardDlg::ID_UP_DOWN, wxTRANSLATE("Up-Down Symmetry")},
    {CCopyYardDlg::ID_ONLY_X, wxTRANSLATE("Only copy X")},
    {CCopyYardDlg::ID_ONLY_Y, wxTRANSLATE("Only copy Y")},
    {CCopyYardDlg::ID_REVERSE_X, wxTRANSLATE("Only reverse X")},
    {CCopyYardDlg::ID_REVERSE_Y, wxTRANSLATE("Only reverse Y")},
};
} // namespace

CCopyYardDlg::CCopyYardDlg() = default;

CCopyYardDlg::CCopyYardDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                           const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool CCopyYardDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                          const wxSize& size, long style)
{
    if (!CreateToolDialog(*this, parent, id, caption, pos, size, style, [this] { CreateControls(); }))
        return false;
    // Out of the way of the canvas: at the left edge of the screen, its
    // bottom one pixel above the bottom of the usable area.
    const wxRect area = wxGetClientDisplayRect();
    Move(0, area.GetTop() + area.GetHeight() - GetSize().GetHeight() - 1);
    return true;
}

void CCopyYardDlg::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    for (int i = 0; i < ModeCount; ++i)
    {
        m_buttons[i] = new wxRadioButton(this, kModes[i].id, wxGetTranslation(kModes[i].label));
        // The rows come in pairs, each pair set off from the one above.
        int sides = wxLEFT | wxRIGHT;
        if (i % 2 == 0)
            sides |= wxTOP;
        if (i == ModeCount - 1)
            sides |= wxBOTTOM;
        top->Add(m_buttons[i], 0, wxALIGN_LEFT | sides, 5);
    }
    m_buttons[0]->SetValue(true);
}

int CCopyYardDlg::GetCopyMode() const
{
    for (int i = 0; i < ModeCount; ++i)
        if (m_buttons[i] && m_buttons[i]->GetValue())
            return i + 1;
    return 1;
}

void CCopyYardDlg::OnClose(wxCloseEvent& event)
{
    // Only the tool that owns the panel ends it.
    event.SetCanVeto(false);
}
