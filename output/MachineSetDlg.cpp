/*
 * Edits the settings of either the cut-draw machine or the cutting machine, together with that
 * machine's port. Both machine records are copied from the store, but only the one matching
 * m_machine is shown and saved. The port comes from the matching store entry. OK reads the forms
 * into local copies and saves the settings and the port together through the store.
 */
#include "output/MachineSetDlg.h"

#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "output/DeviceStore.h"
#include "output/Devices.h"
#include "output/SetupDlgSupport.h"

CMachineSetDlg::CMachineSetDlg(wxWindow* parent, Machine machine)
    : wxDialog(parent, wxID_ANY, machine == CUT_DRAW ? _("Setup cut-draw machine") : _("Setup cut machine"),
               wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_machine(machine)
{
    CDeviceStore& store = CDeviceStore::Get();
    m_scrollCut = *store.ScrollCut();
    m_cut = *store.Cut();
    m_port = machine == CUT_DRAW ? store.ScrollCutPort() : store.CutPort();

    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    wxStaticBoxSizer* settings =
        new wxStaticBoxSizer(wxVERTICAL, this, machine == CUT_DRAW ? _("Cut-draw machine") : _("Cut machine"));
    // Each machine has its own field list, and m_config is built once for the chosen one.
    m_config.Build(settings->GetStaticBox(), settings, machine == CUT_DRAW ? ScrollCutFields() : CutFields());
    top->Add(settings, 0, wxEXPAND | wxALL, 5);
    wxStaticBoxSizer* connection = new wxStaticBoxSizer(wxVERTICAL, this, _("Connection"));
    m_portForm.Build(connection->GetStaticBox(), connection, PortFields());
    top->Add(connection, 0, wxEXPAND | wxALL, 5);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 5);
    SetSizerAndFit(top);
    CentreOnParent();

    if (machine == CUT_DRAW)
        m_config.Show(&m_scrollCut);
    else
        m_config.Show(&m_cut);
    m_portForm.Show(&m_port);
    Bind(wxEVT_BUTTON, &CMachineSetDlg::OnOk, this, wxID_OK);
}

void CMachineSetDlg::OnOk(wxCommandEvent&)
{
    SCROLLCUTCONFIG scrollCut = m_scrollCut;
    CUTCONFIG cut = m_cut;
    DEVICEPORT port = m_port;
    wxString bad;
    // The forms write into copies, so a rejected value leaves the members unchanged. The port form
    // is read only when the machine settings were valid.
    const bool ok = (m_machine == CUT_DRAW ? m_config.Take(&scrollCut, bad) : m_config.Take(&cut, bad)) &&
                    m_portForm.Take(&port, bad);
    if (!ok)
    {
        ShowInvalidValue(this, bad);
        return;
    }
    CDeviceStore& store = CDeviceStore::Get();
    // A failed save is reported, but the dialog still closes with OK.
    if (!(m_machine == CUT_DRAW ? store.SaveScrollCut(scrollCut, port) : store.SaveCut(cut, port)))
        ShowSaveFailed(this);
    EndModal(wxID_OK);
}

bool ShowScrollCutSetDlg(wxWindow* parent)
{
    CMachineSetDlg dlg(parent, CMachineSetDlg::CUT_DRAW);
    return dlg.ShowModal() == wxID_OK;
}

bool ShowCutSetDlg(wxWindow* parent)
{
    CMachineSetDlg dlg(parent, CMachineSetDlg::CUTTER);
    return dlg.ShowModal() == wxID_OK;
}
