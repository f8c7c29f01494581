#pragma once

#include <memory>

#include <wx/dialog.h>

class wxGauge;
class wxTextCtrl;
class wxWindowDisabler;

// The progress of a plot file being written: the file (one marker) and the
// block being written, each with a bar and a percentage, and "&Quit". It is
// shown at once and disables every other window while it exists. The writer
// calls the progress operations between blocks on the GUI thread; each lets
// pending events run and says whether to go on. A confirmed "&Quit" (or
// close) only sets the cancelled flag: every later call returns false and
// leaves the controls as they were.
class CPlotProgressDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CPlotProgressDlg);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_DIALOG = 10029,
        ID_FILE_TEXT = 10031,
        ID_FILE_GAUGE = 10030,
        ID_FILE_PERCENT = 10033,
        ID_BLOCK_TEXT = 10032,
        ID_BLOCK_GAUGE = 10000,
        ID_BLOCK_PERCENT = 10002,
        ID_QUIT = 5006,
    };

    CPlotProgressDlg() = default;
    CPlotProgressDlg(wxWindow* parent, int id = ID_DIALOG, const wxString& caption = _("Plot progress"),
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                     long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    ~CPlotProgressDlg() override;
    bool Create(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                long style);

    bool SetFileCount(int n);
    bool SetBlockCount(int n);
    bool SetFileName(const wxString& name);
    bool SetBlockNo(int n);
    bool SetFilePos(int pos);
    bool SetBlockPos(int pos);
    bool IsCancelled() const { return m_cancelled; }

    // Hiding releases the window disabler first.
    bool Show(bool show = true) override;

    wxGauge* GetFileGauge() const { return m_fileGauge; }
    wxGauge* GetBlockGauge() const { return m_blockGauge; }
    wxTextCtrl* GetFileText() const { return m_fileText; }
    wxTextCtrl* GetBlockText() const { return m_blockText; }
    wxTextCtrl* GetFilePercent() const { return m_filePercent; }
    wxTextCtrl* GetBlockPercent() const { return m_blockPercent; }

private:
    void CreateControls();
    // Lets pending events run and repaints; true.
    bool Refresh();
    // The position as a percentage of the total, "0.000%" for no total.
    static wxString Percent(int pos, int total);

    void OnCloseWindow(wxCloseEvent& event);
    void OnQuit(wxCommandEvent& event);

    wxTextCtrl* m_fileText = nullptr;
    wxGauge* m_fileGauge = nullptr;
    wxTextCtrl* m_filePercent = nullptr;
    wxTextCtrl* m_blockText = nullptr;
    wxGauge* m_blockGauge = nullptr;
    wxTextCtrl* m_blockPercent = nullptr;
    bool m_cancelled = false;
    int m_fileTotal = 0;
    int m_blockTotal = 0;
    std::unique_ptr<wxWindowDisabler> m_disabler;
};
