#pragma once

#include <vector>

#include <wx/dialog.h>

#include "output/DeviceForm.h"
#include "output/DeviceStore.h"

class wxListBox;

// The plotters of this machine: the list of them (add, delete), the
// settings and the connection of the one selected; OK writes them all and
// makes the selected one the default.
class CPlotSetDlg : public wxDialog
{
public:
    explicit CPlotSetDlg(wxWindow* parent);

private:
    void OnSelect(wxCommandEvent& event);
    void OnAdd(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    // The form into the selected device; false (with a message) when a
    // value is not one.
    bool TakeCurrent();
    void ShowCurrent();
    void FillList();

    std::vector<PlotterDevice> m_devices;
    int m_current = 0;
    wxListBox* m_list = nullptr;
    CDeviceForm m_config;
    CDeviceForm m_port;
};
