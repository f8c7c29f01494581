/*
 * Edits a working copy of the plotters held by CDeviceStore. The list box shows their names, and
 * two CDeviceForm instances show the selected device's configuration and its port. The store is
 * written only on OK. Choosing another device, adding one and OK each first take the forms back
 * into the copy through TakeCurrent, so an invalid value keeps the user on that device. m_current
 * indexes both m_devices and the list box; delete refuses to remove the last device.
 */
#include "output/PlotSetDlg.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "output/Devices.h"
#include "output/SetupDlgSupport.h"
#include "platform/MessageBox.h"

CPlotSetDlg::CPlotSetDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, _("Setup plotter"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    // ShowCurrent indexes m_devices with m_current unchecked, so the store must give at least one
    // plotter and a default index within range.
    CDeviceStore& store = CDeviceStore::Get();
    m_devices = store.Plotters();
    m_current = store.DefaultPlotter();

    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    wxBoxSizer* left = new wxBoxSizer(wxVERTICAL);
    m_list = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(160, 200), 0, nullptr, wxLB_SINGLE,
                           wxDefaultValidator, wxS("Devices"));
    left->Add(m_list, 1, wxEXPAND | wxALL, 5);
    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    wxButton* add = new wxButton(this, wxID_ADD, _("&Add"));
    wxButton* remove = new wxButton(this, wxID_DELETE, _("&Delete"));
    buttons->Add(add, 0, wxRIGHT, 5);
    buttons->Add(remove, 0);
    left->Add(buttons, 0, wxALL, 5);
    row->Add(left, 0, wxEXPAND);

    wxBoxSizer* right = new wxBoxSizer(wxVERTICAL);
    wxStaticBoxSizer* settings = new wxStaticBoxSizer(wxVERTICAL, this, _("Plotter"));
    m_config.Build(settings->GetStaticBox(), settings, PlotterFields());
    right->Add(settings, 0, wxEXPAND | wxALL, 5);
    wxStaticBoxSizer* connection = new wxStaticBoxSizer(wxVERTICAL, this, _("Connection"));
    m_port.Build(connection->GetStaticBox(), connection, PortFields());
    right->Add(connection, 0, wxEXPAND | wxALL, 5);
    row->Add(right, 1, wxEXPAND);
    top->Add(row, 1, wxEXPAND);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 5);
    SetSizerAndFit(top);
    CentreOnParent();

    m_list->Bind(wxEVT_LISTBOX, &CPlotSetDlg::OnSelect, this);
    add->Bind(wxEVT_BUTTON, &CPlotSetDlg::OnAdd, this);
    remove->Bind(wxEVT_BUTTON, &CPlotSetDlg::OnDelete, this);
    Bind(wxEVT_BUTTON, &CPlotSetDlg::OnOk, this, wxID_OK);

    // The list is filled and its selection set before the forms show the device it selects.
    FillList();
    ShowCurrent();
}

void CPlotSetDlg::FillList()
{
    wxArrayString names;
    for (const PlotterDevice& d : m_devices)
        names.push_back(d.config.GetName());
    // Set replaces every entry, so the selection is set again afterwards.
    m_list->Set(names);
    m_list->SetSelection(m_current);
}

void CPlotSetDlg::ShowCurrent()
{
    m_config.Show(&m_devices[size_t(m_current)].config);
    m_port.Show(&m_devices[size_t(m_current)].port);
}

bool CPlotSetDlg::TakeCurrent()
{
    // Works on a copy, so a value rejected halfway leaves the stored device as it was; the list
    // entry is renamed only after both forms accept their values.
    PlotterDevice d = m_devices[size_t(m_current)];
    wxString bad;
    if (!m_config.Take(&d.config, bad) || !m_port.Take(&d.port, bad))
    {
        ShowInvalidValue(this, bad);
        return false;
    }
    m_devices[size_t(m_current)] = d;
    m_list->SetString(unsigned(m_current), d.config.GetName());
    return true;
}

void CPlotSetDlg::OnSelect(wxCommandEvent& event)
{
    const int chosen = event.GetSelection();
    // Choosing the item already selected, or a position outside the copy, does nothing.
    if (chosen == m_current || chosen < 0 || size_t(chosen) >= m_devices.size())
        return;
    if (!TakeCurrent())
    {
        // A form value was not valid, so the list goes back to the device still being edited.
        m_list->SetSelection(m_current);
        return;
    }
    m_current = chosen;
    ShowCurrent();
}

void CPlotSetDlg::OnAdd(wxCommandEvent&)
{
    if (!TakeCurrent())
        return;
    // The new device copies the current one; UniqueName gets its name, all present names and the
    // size of the name field.
    PlotterDevice d = m_devices[size_t(m_current)];
    std::vector<wxString> names;
    for (const PlotterDevice& e : m_devices)
        names.push_back(e.config.GetName());
    d.config.SetName(UniqueName(d.config.GetName(), names, sizeof d.config.m_szName));
    m_devices.push_back(d);
    // The copy goes to the end of the list and becomes the selection.
    m_current = int(m_devices.size()) - 1;
    FillList();
    ShowCurrent();
}

void CPlotSetDlg::OnDelete(wxCommandEvent&)
{
    // The only remaining device cannot be deleted; edits still in the forms of a deleted device
    // are dropped without being checked.
    if (m_devices.size() <= 1)
        return;
    m_devices.erase(m_devices.begin() + m_current);
    // Deleting the last entry moves the selection to the new last one; otherwise the following
    // device takes over the freed index.
    if (size_t(m_current) >= m_devices.size())
        m_current = int(m_devices.size()) - 1;
    FillList();
    ShowCurrent();
}

void CPlotSetDlg::OnOk(wxCommandEvent&)
{
    if (!TakeCurrent())
        return;
    std::vector<wxString> names;
    for (const PlotterDevice& d : m_devices)
        names.push_back(d.config.GetName());
    // Names must differ before saving; the dialog stays open so that they can be changed.
    if (HasDuplicate(names))
    {
        ShowMessageBox(_("Two devices have the same name!"), _("Information"), wxOK | wxICON_INFORMATION, this);
        return;
    }
    // A failed save is reported, but the dialog still closes with OK.
    if (!CDeviceStore::Get().SavePlotters(m_devices, m_current))
        ShowSaveFailed(this);
    EndModal(wxID_OK);
}

bool ShowPlotSetDlg(wxWindow* parent, bool)
{
    // True whenever the dialog closes by OK, which includes a save that failed.
    CPlotSetDlg dlg(parent);
    return dlg.ShowModal() == wxID_OK;
}
