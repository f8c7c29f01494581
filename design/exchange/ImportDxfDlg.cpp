/*
 * A dialog that collects a DXF file, a garment path, the DXF's unit and four import options.
 * Browsing for the DXF fills an empty garment path with the same name and the .zid extension.
 * Browsing for the garment asks about an existing file and remembers the confirmed path. OK is
 * enabled only while both paths hold text, and it asks once more about an existing garment file
 * only when the path differs from the confirmed one.
 */
#include "design/exchange/ImportDxfDlg.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "shell/AppDialog.h"
#include "design/tools/ToolDialog.h"
#include "platform/MessageBox.h"
#include "shell/AnyCaseWildcard.h"
#include "shell/CompleteSaveName.h"
#include "shell/FileDialogFolder.h"
#include "shell/ShellFrame.h"

// This makes the class creatable by name, which the default constructor with a later Create relies
// on.
wxIMPLEMENT_DYNAMIC_CLASS(CImportDxfDlg, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(CImportDxfDlg, wxDialog)
    EVT_BUTTON(CImportDxfDlg::ID_DXFBROWSE, CImportDxfDlg::OnBrowseDxf)
    EVT_BUTTON(CImportDxfDlg::ID_GMTBROWSE, CImportDxfDlg::OnBrowseGarment)
    EVT_BUTTON(wxID_OK, CImportDxfDlg::OnOK)
    EVT_UPDATE_UI(wxID_OK, CImportDxfDlg::OnUpdateOK)
wxEND_EVENT_TABLE()
// clang-format on

CImportDxfDlg::CImportDxfDlg() = default;

CImportDxfDlg::CImportDxfDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                             const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool CImportDxfDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                           const wxSize& size, long style)
{
    // CreateControls is handed over as a callback to build the controls; Create fails when the
    // tool dialog cannot be made.
    if (!CreateToolDialog(*this, parent, id, caption, pos, size, style, [this] { CreateControls(); }))
        return false;
    // Validation and data transfer then reach the controls inside child windows as well.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    return true;
}

wxBitmap CImportDxfDlg::GetBitmapResource(const wxString& name)
{
    return CShellFrame::GetBitmapResource(name);
}

void CImportDxfDlg::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    // One row of a path: its label, the text and the browse button.
    auto pathRow = [this, top](const wxString& label, int textId, int buttonId) {
        wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
        top->Add(row, 0, wxGROW | wxALL, 5);
        row->Add(new wxStaticText(this, wxID_STATIC, label), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        wxTextCtrl* text = new wxTextCtrl(this, textId, wxEmptyString, wxDefaultPosition, wxSize(200, -1));
        row->Add(text, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        // Without its picture the button still opens the file dialog.
        wxBitmap open = GetBitmapResource(wxS("XPM/open.xpm"));
        if (!open.IsOk())
            open = wxBitmap(wxImage(16, 16));
        row->Add(new wxBitmapButton(this, buttonId, open), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        return text;
    };
    m_dxfPath = pathRow(_("Dxf file"), ID_DXFPATH, ID_DXFBROWSE);
    m_garmentPath = pathRow(_("Gmt file"), ID_GMTPATH, ID_GMTBROWSE);

    // The order of these choices gives m_unit's indices: 0 centimetre, 1 millimetre, 2 inch.
    const wxString units[] = {_("&CM"), _("&MM"), _("&Inch")};
    // With wxRA_SPECIFY_ROWS and one row, the three units sit side by side.
    m_unit = new wxRadioBox(this, ID_UNIT, _("Dxf file used unit"), wxDefaultPosition, wxDefaultSize, 3, units, 1,
                            wxRA_SPECIFY_ROWS);
    m_unit->SetSelection(0);
    top->Add(m_unit, 0, wxGROW | wxALL, 5);

    // A 2 × 2 grid whose two columns share the extra width.
    wxFlexGridSizer* options = new wxFlexGridSizer(2, 2, 0, 0);
    options->AddGrowableCol(0);
    options->AddGrowableCol(1);
    top->Add(options, 0, wxGROW | wxALL, 5);
    m_smooth = new wxCheckBox(this, ID_SMOOTH, _("Smooth spline"));
    m_autoJoin = new wxCheckBox(this, ID_AUTOJOIN, _("Auto joint lines"));
    m_autoDecrease = new wxCheckBox(this, ID_AUTODECREASE, _("Auto decreament spline points"));
    m_autoSort = new wxCheckBox(this, ID_AUTOSORT, _("&Auto Sort"));
    for (wxCheckBox* check : {m_smooth, m_autoJoin, m_autoDecrease, m_autoSort})
    {
        // Every option starts unchecked; the command sets the stored values after creation.
        check->SetValue(false);
        options->Add(check, 0, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    }

    top->Add(new wxStaticLine(this, ID_LINE, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
             wxGROW | wxALL, 5);

    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
    AddOkCancelButtons(this, buttons, wxALL);
}

void CImportDxfDlg::OnBrowseDxf(wxCommandEvent&)
{
    // The file dialog opens in the folder last remembered under "dxf".
    wxFileDialog dialog(this, _("Import dxf file"), CFileDialogFolder::Get(wxS("dxf")), wxEmptyString,
                        AnyCaseWildcard(_("DXF File (*.dxf;*.aam)|*.dxf;*.aam|All File (*.*)|*.*")),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return;
    const wxString path = dialog.GetPath();
    CFileDialogFolder::Remember(wxS("dxf"), path);
    m_dxfPath->SetValue(path);
    // A garment path that is already set is kept. Otherwise shirt.dxf gives shirt.zid in the same
    // folder.
    if (!m_garmentPath->GetValue().empty())
        return;
    wxFileName garment(path);
    garment.SetExt(wxS("zid"));
    m_garmentPath->SetValue(garment.GetFullPath());
}

void CImportDxfDlg::OnBrowseGarment(wxCommandEvent&)
{
    wxString name = m_garmentPath->GetValue();
    // An empty field offers the DXF's base name.
    if (name.empty() && !m_dxfPath->GetValue().empty())
        name = wxFileName(m_dxfPath->GetValue()).GetName();
    // A path in the field starts the dialog in its folder; a bare name in
    // the folder of the garments.
    const wxFileName offered(name);
    // A name without a folder starts the file dialog in the folder last used for garments.
    const wxString folder = offered.GetPath().empty() ? CFileDialogFolder::Get(wxS("zid")) : offered.GetPath();
    // The dialog asks nothing: the name is asked about once it is complete.
    wxFileDialog dialog(this, _("New garment file"), folder, offered.GetFullName(), _("Garment file (*.zid)|*.zid"),
                        wxFD_SAVE);
    if (dialog.ShowModal() != wxID_OK)
        return;
    CFileDialogFolder::Remember(wxS("zid"), dialog.GetPath());
    // The toolkit's dialog adds no extension of its own.
    const wxString chosen =
        CompleteSaveName(dialog.GetPath(), wxS("zid"), this, ESaveExtension::IfNone);
    // An empty result means the user declined, and the field stays as it was.
    if (chosen.empty())
        return;
    // Remembered so that OnOK does not ask again about this path.
    m_confirmedGarment = chosen;
    m_garmentPath->SetValue(m_confirmedGarment);
}

void CImportDxfDlg::OnUpdateOK(wxUpdateUIEvent& event)
{
    // The pointers are tested because update events can arrive before CreateControls has made the
    // fields.
    event.Enable(m_dxfPath && m_garmentPath && !m_dxfPath->GetValue().empty() &&
                 !m_garmentPath->GetValue().empty());
}

void CImportDxfDlg::OnOK(wxCommandEvent& event)
{
    const wxString garment = m_garmentPath->GetValue();
    // The user is asked only about an existing file at a path that was not confirmed; editing the
    // field after confirming asks again.
    if (garment != m_confirmedGarment && wxFileExists(garment))
    {
        const wxString text = wxString::Format(_("File \"%s\" is existed ! Will you overwrite it ?"), garment);
        if (ShowMessageBox(text, _("Information"), wxYES_NO | wxICON_QUESTION, this) != wxYES)
            return;
    }
    // Skip lets the default OK handling close the dialog; returning without it keeps the dialog
    // open.
    event.Skip();
}
