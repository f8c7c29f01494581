#pragma once

#include <wx/dialog.h>

#include "output/DeviceForm.h"
#include "output/DeviceStore.h"

class wxListBox;
class wxTextCtrl;

// The named configurations of a laser cutter (add, delete, edit) and the
// folder that receives its jobs; OK writes them and makes the selected
// configuration the default.
class CLaserSetDlg : public wxDialog
{
public:
    CLaserSetDlg(wxWindow* parent, LaserKind kind);

private:
    void OnSelect(wxCommandEvent& event);
    void OnAdd(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    bool TakeCurrent();
    void FillList();

    LaserKind m_kind;
    LaserList m_list;
    int m_current = 0;
    wxListBox* m_names = nullptr;
    wxTextCtrl* m_folder = nullptr;
    CDeviceForm m_form;
};
