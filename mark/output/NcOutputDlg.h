#pragma once

#include <wx/dialog.h>
#include <wx/string.h>

class wxRadioBox;

// The three settings of an NC export of the current marker: knife lift
// height and knife diameter (millimetres, as typed) and the kind of knife
// (0 milling cutter, 1 engraving knife). They are read from [Output] of
// "Setting.ini" when the dialog is built and written back on OK.
class CNcOutputDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CNcOutputDlg);

public:
    enum
    {
        ID = 10029,
        ID_LIFT = 10030,
        ID_DIAMETER = 10000,
        ID_KNIFE_TYPE = 10002
    };

    CNcOutputDlg() = default;
    CNcOutputDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE);
    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE);

    const wxString& GetDiameter() const { return m_diameter; }
    const wxString& GetLift() const { return m_lift; }
    int GetKnifeType() const { return m_knifeType; }

private:
    void CreateControls();
    void OnOK(wxCommandEvent& event);

    wxRadioBox* m_knifeTypeBox = nullptr;
    wxString m_diameter;
    wxString m_lift;
    int m_knifeType = 0;

    wxDECLARE_EVENT_TABLE();
};
