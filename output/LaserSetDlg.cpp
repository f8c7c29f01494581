/*
 * Edits a copy of the store's laser list for one machine kind. The list box names the
 * configurations, the form shows the one at m_current, and edits reach m_list only when
 * TakeCurrent accepts them. Switching, adding and OK each take the current form first and stop if
 * it holds an invalid value. Nothing is written to the store until OK, which also checks the
 * folder and the uniqueness of the names and makes the selected configuration the default.
 */
#include "output/LaserSetDlg.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "output/Devices.h"
#include "output/SetupDlgSupport.h"
#include "platform/MessageBox.h"

CLaserSetDlg::CLaserSetDlg(wxWindow* parent, LaserKind kind)
    : wxDialog(parent, wxID_ANY, kind == LASER_6535 ? _("Setup Laser6535 machine") : _("Setup auri-laser machine"),
               wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_kind(kind)
{
    m_list = CDeviceStore::Get().Lasers(kind);
    // m_current indexes m_list.configs throughout; OnDelete keeps at least one configuration for
    // it to point at.
    m_current = m_list.defaultIndex;

    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    wxBoxSizer* left = new wxBoxSizer(wxVERTICAL);
    m_names = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(160, 160), 0, nullptr, wxLB_SINGLE,
                            wxDefaultValidator, wxS("Configs"));
    left->Add(m_names, 1, wxEXPAND | wxALL, 5);
    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    wxButton* add = new wxButton(this, wxID_ADD, _("&Add"));
    wxButton* remove = new wxButton(this, wxID_DELETE, _("&Delete"));
    buttons->Add(add, 0, wxRIGHT, 5);
    buttons->Add(remove, 0);
    left->Add(buttons, 0, wxALL, 5);
    row->Add(left, 0, wxEXPAND);
    wxStaticBoxSizer* settings = new wxStaticBoxSizer(wxVERTICAL, this, _("Configuration"));
    m_form.Build(settings->GetStaticBox(), settings, LaserFields());
    row->Add(settings, 1, wxEXPAND | wxALL, 5);
    top->Add(row, 1, wxEXPAND);

    wxBoxSizer* folder = new wxBoxSizer(wxHORIZONTAL);
    folder->Add(new wxStaticText(this, wxID_ANY, _("Job folder")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    m_folder = new wxTextCtrl(this, wxID_ANY, m_list.folder, wxDefaultPosition, wxSize(320, -1), 0,
                              wxDefaultValidator, wxS("Folder"));
    folder->Add(m_folder, 1, wxEXPAND);
    top->Add(folder, 0, wxEXPAND | wxALL, 5);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 5);
    SetSizerAndFit(top);
    CentreOnParent();

    m_names->Bind(wxEVT_LISTBOX, &CLaserSetDlg::OnSelect, this);
    add->Bind(wxEVT_BUTTON, &CLaserSetDlg::OnAdd, this);
    remove->Bind(wxEVT_BUTTON, &CLaserSetDlg::OnDelete, this);
    Bind(wxEVT_BUTTON, &CLaserSetDlg::OnOk, this, wxID_OK);
    FillList();
}

void CLaserSetDlg::FillList()
{
    wxArrayString names;
    for (const LASERCONFIG& c : m_list.configs)
        names.push_back(c.GetName());
    m_names->Set(names);
    m_names->SetSelection(m_current);
    m_form.Show(&m_list.configs[size_t(m_current)]);
}

bool CLaserSetDlg::TakeCurrent()
{
    // The form writes into a copy, so a rejected value leaves the stored record as it was.
    LASERCONFIG c = m_list.configs[size_t(m_current)];
    wxString bad;
    if (!m_form.Take(&c, bad))
    {
        ShowInvalidValue(this, bad);
        return false;
    }
    m_list.configs[size_t(m_current)] = c;
    // The list box follows a renamed configuration at once.
    m_names->SetString(unsigned(m_current), c.GetName());
    return true;
}

void CLaserSetDlg::OnSelect(wxCommandEvent& event)
{
    const int chosen = event.GetSelection();
    // Selecting the current entry again, or an index outside the list, changes nothing.
    if (chosen == m_current || chosen < 0 || size_t(chosen) >= m_list.configs.size())
        return;
    if (!TakeCurrent())
    {
        // The list box has already moved, so it is put back on the entry whose form still shows
        // the invalid value.
        m_names->SetSelection(m_current);
        return;
    }
    m_current = chosen;
    m_form.Show(&m_list.configs[size_t(m_current)]);
}

void CLaserSetDlg::OnAdd(wxCommandEvent&)
{
    if (!TakeCurrent())
        return;
    // The new configuration copies the current one, edits included, under a name made unique among
    // the existing ones, and it becomes the selection.
    LASERCONFIG c = m_list.configs[size_t(m_current)];
    std::vector<wxString> names;
    for (const LASERCONFIG& e : m_list.configs)
        names.push_back(e.GetName());
    c.SetName(UniqueName(c.GetName(), names, sizeof c.m_szName));
    m_list.configs.push_back(c);
    m_current = int(m_list.configs.size()) - 1;
    FillList();
}

void CLaserSetDlg::OnDelete(wxCommandEvent&)
{
    if (m_list.configs.size() <= 1)
        return;
    // Deleting drops the current configuration along with any unsaved edits. When it was the last
    // entry, the selection moves to the new last one: deleting index 2 of 3 selects 1.
    m_list.configs.erase(m_list.configs.begin() + m_current);
    if (size_t(m_current) >= m_list.configs.size())
        m_current = int(m_list.configs.size()) - 1;
    FillList();
}

void CLaserSetDlg::OnOk(wxCommandEvent&)
{
    if (!TakeCurrent())
        return;
    const wxString folder = m_folder->GetValue().Strip(wxString::both);
    // The folder, trimmed of spaces, must be an absolute path.
    if (!folder.StartsWith(wxS("/")))
    {
        ShowInvalidValue(this, _("Job folder"));
        return;
    }
    std::vector<wxString> names;
    for (const LASERCONFIG& c : m_list.configs)
        names.push_back(c.GetName());
    // Names must be unique before anything is saved; otherwise the dialog stays open.
    if (HasDuplicate(names))
    {
        ShowMessageBox(_("Two configurations have the same name!"), _("Information"), wxOK | wxICON_INFORMATION,
                       this);
        return;
    }
    m_list.folder = folder;
    m_list.defaultIndex = m_current;
    // A failed save is reported, but the dialog still ends with OK.
    if (!CDeviceStore::Get().SaveLasers(m_kind, m_list))
        ShowSaveFailed(this);
    EndModal(wxID_OK);
}

bool ShowLaser6535Dlg(wxWindow* parent)
{
    CLaserSetDlg dlg(parent, LASER_6535);
    return dlg.ShowModal() == wxID_OK;
}

bool ShowAuriLaserDlg(wxWindow* parent)
{
    CLaserSetDlg dlg(parent, LASER_AURI);
    return dlg.ShowModal() == wxID_OK;
}
