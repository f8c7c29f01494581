#include "shell/AboutDlg.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

#include "shell/AppDialog.h"
#include "platform/ProgramFolder.h"

wxIMPLEMENT_DYNAMIC_CLASS(CAboutDlg, wxDialog);

CAboutDlg::CAboutDlg() = default;

CAboutDlg::CAboutDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                     const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool CAboutDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                       const wxSize& size, long style)
{
    CreateAppDialog(*this, parent, id, caption, pos, size, style, wxS("dialog"));
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

wxString CAboutDlg::LogoFile()
{
    return CProgramFolder::Get() + wxS("/XPM/Logo.jpg");
}

void CAboutDlg::CreateControls()
{
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);

    // A missing or broken picture leaves the box empty, without a log box.
    wxBitmap logo;
    {
        wxLogNull quiet;
        wxImage image;
        if (wxFileName::FileExists(LogoFile()) && image.LoadFile(LogoFile(), wxBITMAP_TYPE_JPEG))
            logo = wxBitmap(image);
    }

    wxStaticBitmap* picture = new wxStaticBitmap(this, wxID_STATIC, logo, wxDefaultPosition, wxDefaultSize,
                                                 wxBORDER_NONE | wxWANTS_CHARS);
    sizer->Add(picture, 1, wxEXPAND, 5);

    // The picture has no window of its own on every platform; where it has
    // none, its clicks and keys reach the dialog, which closes the same way.
    for (wxWindow* w : {static_cast<wxWindow*>(picture), static_cast<wxWindow*>(this)})
    {
        w->Bind(wxEVT_LEFT_UP, &CAboutDlg::OnCloseEvent, this);
        w->Bind(wxEVT_MIDDLE_UP, &CAboutDlg::OnCloseEvent, this);
        w->Bind(wxEVT_RIGHT_UP, &CAboutDlg::OnCloseEvent, this);
        w->Bind(wxEVT_KEY_DOWN, &CAboutDlg::OnCloseEvent, this);
    }
    if (picture->AcceptsFocus())
        picture->SetFocus();
}

void CAboutDlg::OnCloseEvent(wxEvent& event)
{
    event.Skip(false);
    if (IsModal())
        EndModal(wxID_CANCEL);
}
