#pragma once

#include <wx/dialog.h>

class COneMark;
class wxTextCtrl;

// "Auto verify": how long a marker will be before any piece is laid. The
// summed area of the pieces it is to hold, grown by its shrink, divided by
// an expected use rate and by the cloth width gives the marker's length,
// and that divided by the number of sizes the length per size. Only the
// use rate can be changed; nothing is stored.
class CAutoVerifyDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CAutoVerifyDlg);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_DIALOG = 10402,
        ID_WIDTH = 10403,
        ID_WARPWISE = 10404,
        ID_BROADWISE = 10405,
        ID_USE_RATE = 10406,
        ID_SIZES = 10407,
        ID_PIECES = 10408,
        ID_TOTAL = 10409,
        ID_PER_SIZE = 10410,
        ID_LINE = 10411,
        ID_CALCULATE = 10412
    };

    CAutoVerifyDlg() = default;
    CAutoVerifyDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxSize(400, 300), long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    ~CAutoVerifyDlg() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                long style);
    void CreateControls();

    // Shows the marker's figures and the estimate at the use rate shown.
    void SetMark(COneMark* mark);

    void OnCalculate(wxCommandEvent& event);
    void OnUpdateCalculate(wxUpdateUIEvent& event);
    void OnQuit(wxCommandEvent& event);

    wxTextCtrl* GetField(int id) const;

private:
    // The estimate at the use rate shown.
    void Calculate();

    wxTextCtrl* m_fields[8] = {};
    COneMark* m_mark = nullptr;
};
