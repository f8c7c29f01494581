/*
 * Builds a dialog around one CSingleYardGridWnd with OK and Cancel buttons. Create sets the font
 * and recursive validation, creates the native dialog, lays out the controls, and sets the grid to
 * relative display in the open garment's size unit. Both accepting and closing end any cell edit
 * that is open, so a typed value reaches the grid first.
 */
#include "design/grading/SingleYardGridDlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statline.h>

#include "design/app/DesignApp.h"
#include "design/grading/SingleYardGridWnd.h"
#include "design/piece/IconResource.h"
#include "shell/AppFont.h"

wxIMPLEMENT_DYNAMIC_CLASS(CSingleYardGridDlg, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(CSingleYardGridDlg, wxDialog)
    EVT_CLOSE(CSingleYardGridDlg::OnClose)
wxEND_EVENT_TABLE()
// clang-format on

CSingleYardGridDlg::CSingleYardGridDlg() = default;

CSingleYardGridDlg::CSingleYardGridDlg(wxWindow* parent, wxWindowID id, const wxString& caption,
                                       const wxPoint& pos, const wxSize& size, long style)
{
    // Creates the dialog at once; the default constructor leaves the Create call to the caller.
    Create(parent, id, caption, pos, size, style);
}

bool CSingleYardGridDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                const wxSize& size, long style)
{
    // The font and the extra style are set before wxDialog::Create.
    SetFont(CAppFont::Make());
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY);
    wxDialog::Create(parent, id, caption, pos, size, style);
    CreateControls();
    const wxIcon icon = GetIconResource(wxS("GARMENTICON"));
    if (icon.IsOk())
        SetIcon(icon);
    // The sizer's size hints keep the dialog from shrinking below what its controls need.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    // The grid starts in relative display; without an open garment it keeps its own unit and is
    // not redrawn.
    m_gridWnd->SetAbsolute(false);
    if (CGarment* garment = CDesignApp::GetOpenGarment())
    {
        m_gridWnd->SetUnit(garment->GetSizeGrid()->GetUnit());
        m_gridWnd->Draw(nullptr);
    }
    return true;
}

void CSingleYardGridDlg::CreateControls()
{
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);

    // The 63 pixel height is only the starting size; proportion 1 below lets the grid take all
    // extra height. wxWANTS_CHARS lets it receive keys such as Tab and Enter.
    m_gridWnd = new CSingleYardGridWnd(this, ID_GRID, wxDefaultPosition, wxSize(400, 63),
                                       wxSTATIC_BORDER | wxTAB_TRAVERSAL | wxWANTS_CHARS);
    sizer->Add(m_gridWnd, 1, wxEXPAND | wxALL, 5);

    sizer->Add(new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
               wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);

    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 5);
    // The stretching spacer pushes both buttons to the right.
    buttons->Add(5, 5, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    wxButton* ok = new wxButton(this, wxID_OK, _("&OK"));
    ok->SetDefault();
    buttons->Add(ok, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP | wxBOTTOM, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, _("&Cancel")), 0,
                 wxALIGN_CENTER_VERTICAL | wxRIGHT | wxTOP | wxBOTTOM, 5);
}

bool CSingleYardGridDlg::TransferDataFromWindow()
{
    // The open cell editor is ended first so its value is in the grid before the dialog's own
    // transfer runs.
    if (m_gridWnd)
        m_gridWnd->EndEdit();
    return wxDialog::TransferDataFromWindow();
}

void CSingleYardGridDlg::OnClose(wxCloseEvent& event)
{
    // Closing ends the edit too, and Skip lets the default close handling go on.
    if (m_gridWnd)
        m_gridWnd->EndEdit();
    event.Skip();
}
