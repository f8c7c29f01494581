#pragma once

#include <wx/dialog.h>

#include "output/CutConfig.h"
#include "output/DeviceForm.h"
#include "output/DevicePort.h"
#include "output/ScrollCutConfig.h"

// The set-up of one machine: the cut-draw machine or the cutting machine,
// its settings and its connection. OK writes them.
class CMachineSetDlg : public wxDialog
{
public:
    enum Machine
    {
        CUT_DRAW,
        CUTTER
    };

    CMachineSetDlg(wxWindow* parent, Machine machine);

private:
    void OnOk(wxCommandEvent& event);

    Machine m_machine;
    SCROLLCUTCONFIG m_scrollCut;
    CUTCONFIG m_cut;
    DEVICEPORT m_port;
    CDeviceForm m_config;
    CDeviceForm m_portForm;
};
