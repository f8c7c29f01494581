#pragma once

#include <wx/dialog.h>

#include "garvel/GarvelExport.h"

class wxGauge;
class wxTextCtrl;
class wxWindowDisabler;

// The two-row progress display of a long job of the model: an overall row
// and a detail row, each a message, a gauge and a percentage. It shows
// itself when made, disables every other window while it is shown, and
// lets the event loop run at each update so that it repaints; the user
// cannot close it. The job makes it on its stack and drives it.
//
// While any progress dialog exists the model is busy (IsBusy): what an
// event handler or a timer would start during the updates' yields and
// must not run in the middle of the job (saving the garment) refuses.
class GARVEL_API CProgressDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CProgressDlg);

public:
    static constexpr int MainTextId = 10030;
    static constexpr int MainGaugeId = 10031;
    static constexpr int MainPercentId = 10032;
    static constexpr int SubTextId = 10033;
    static constexpr int SubGaugeId = 10034;
    static constexpr int SubPercentId = 10035;

    CProgressDlg();
    CProgressDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE);
    ~CProgressDlg() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE);

    // A new range resets the row to 0 with the message.
    void SetMainRange(int range, const wxString& message);
    void SetSubRange(int range, const wxString& message);
    // The message, the gauge at the value and the share of the range in
    // per cent, two decimals; a range of 0 or less shows "0.00%".
    void UpdateMain(int value, const wxString& message);
    void UpdateSub(int value, const wxString& message);

    // Hiding enables the other windows again.
    bool Show(bool show = true) override;

    // A progress dialog exists somewhere in the program.
    static bool IsBusy() { return s_live > 0; }

protected:
    void CreateControls();
    void OnCloseWindow(wxCloseEvent& event);

private:
    void ShowProgress(wxTextCtrl* text, wxGauge* gauge, wxTextCtrl* percent, int range, int value,
                      const wxString& message);

    wxTextCtrl* m_mainText = nullptr;
    wxGauge* m_mainGauge = nullptr;
    wxTextCtrl* m_mainPercent = nullptr;
    wxTextCtrl* m_subText = nullptr;
    wxGauge* m_subGauge = nullptr;
    wxTextCtrl* m_subPercent = nullptr;
    int m_mainRange = 0;
    int m_subRange = 0;
    wxWindowDisabler* m_disabler = nullptr;

    static int s_live;

    wxDECLARE_EVENT_TABLE();
};
