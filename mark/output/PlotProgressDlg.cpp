/*
 * Shows the progress of a plot write as two bars, one for files and one for blocks, and lets the
 * user stop it. Create shows the window at once without a modal loop, and disables every other
 * window until it is hidden or destroyed. Each setter redraws and yields, so a click on Quit or
 * the close box is handled in the middle of the caller's work. Once the user confirms, every
 * setter returns false, which is how the caller learns of the cancel. Closing never closes the
 * window itself.
 */
#include "mark/output/PlotProgressDlg.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "shell/AppDialog.h"
#include "platform/MessageBox.h"
#include "shell/IconResource.h"

wxIMPLEMENT_DYNAMIC_CLASS(CPlotProgressDlg, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(CPlotProgressDlg, wxDialog)
    EVT_CLOSE(CPlotProgressDlg::OnCloseWindow)
    EVT_BUTTON(ID_QUIT, CPlotProgressDlg::OnQuit)
wxEND_EVENT_TABLE()
// clang-format on

CPlotProgressDlg::CPlotProgressDlg(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos,
                                   const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

CPlotProgressDlg::~CPlotProgressDlg()
{
    // Re-enables the other windows before the dialog is gone.
    m_disabler.reset();
}

bool CPlotProgressDlg::Create(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos,
                              const wxSize& size, long style)
{
    if (!CreateAppDialog(*this, parent, id, caption, pos, size, style))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    FitTitle(this);
    Centre(wxBOTH);
    SetIcon(GetIconResource(wxS("GARMENTICON")));
    // Every window but this one is disabled, so only this dialog takes input while the caller
    // works.
    m_disabler.reset(new wxWindowDisabler(this));
    wxDialog::Show(true);
    Enable(true);
    // Paints at once, since the caller's work gives the event loop a turn only through Refresh.
    Update();
    return true;
}

void CPlotProgressDlg::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    const auto caption = [&](int id, const wxString& text) {
        wxTextCtrl* line = new wxTextCtrl(this, id, text, wxDefaultPosition, wxSize(-1, 14),
                                          wxTE_READONLY | wxNO_BORDER);
        line->SetForegroundColour(wxColour(0, 0, 255));
        line->Enable(false);
        top->Add(line, 0, wxEXPAND | wxALL, 5);
        return line;
    };
    // Gauges start with a range of 100 until a count is set.
    const auto bar = [&](int gaugeId, int percentId, wxGauge*& gauge, wxTextCtrl*& percent) {
        wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
        top->Add(row, 0, wxEXPAND | wxALL, 5);
        gauge = new wxGauge(this, gaugeId, 100, wxDefaultPosition, wxSize(300, 20), wxGA_HORIZONTAL | wxGA_SMOOTH);
        row->Add(gauge, 1, wxALIGN_CENTER_VERTICAL | wxALL, 2);
        percent = new wxTextCtrl(this, percentId, wxS("0.00%"), wxDefaultPosition, wxSize(42, 14),
                                 wxTE_READONLY | wxTE_RIGHT | wxNO_BORDER);
        percent->Enable(false);
        row->Add(percent, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    };
    m_fileText = caption(ID_FILE_TEXT, _("Current file"));
    bar(ID_FILE_GAUGE, ID_FILE_PERCENT, m_fileGauge, m_filePercent);
    m_blockText = caption(ID_BLOCK_TEXT, _("Current block"));
    bar(ID_BLOCK_GAUGE, ID_BLOCK_PERCENT, m_blockGauge, m_blockPercent);
    top->Add(new wxStaticLine(this, wxID_STATIC), 0, wxEXPAND | wxALL, 5);
    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxEXPAND | wxALL, 5);
    buttons->AddStretchSpacer(1);
    buttons->Add(new wxButton(this, ID_QUIT, _("&Quit")), 0, wxALL, 2);
}

bool CPlotProgressDlg::Show(bool show)
{
    // Hiding gives input back to the other windows.
    if (!show)
        m_disabler.reset();
    return wxDialog::Show(show);
}

bool CPlotProgressDlg::Refresh()
{
    // Lets pending events, a Quit click among them, run during the caller's work. It always
    // returns true, because each setter checks for a cancel before calling it.
    wxYieldIfNeeded();
    Update();
    return true;
}

wxString CPlotProgressDlg::Percent(int pos, int total)
{
    // Shows three decimals: 1 of 3 gives 33.333%, and a total of 0 gives 0.000%.
    return wxString::Format(wxS("%.3f%%"), total != 0 ? double(pos) / total * 100.0 : 0.0);
}

bool CPlotProgressDlg::SetFileCount(int n)
{
    if (m_cancelled)
        return false;
    m_fileTotal = n;
    if (m_fileGauge)
        m_fileGauge->SetRange(n > 0 ? n : 1);
    return SetFilePos(0);
}

bool CPlotProgressDlg::SetBlockCount(int n)
{
    if (m_cancelled)
        return false;
    m_blockTotal = n;
    if (m_blockGauge)
        m_blockGauge->SetRange(n > 0 ? n : 1);
    return SetBlockPos(0);
}

bool CPlotProgressDlg::SetFileName(const wxString& name)
{
    if (m_cancelled)
        return false;
    if (m_fileText)
        m_fileText->SetValue(wxString::Format(_("Plotting file : %s"), name));
    return Refresh();
}

bool CPlotProgressDlg::SetBlockNo(int n)
{
    if (m_cancelled)
        return false;
    if (m_blockText)
        m_blockText->SetValue(wxString::Format(_("Plotting block : %d"), n));
    return Refresh();
}

bool CPlotProgressDlg::SetFilePos(int pos)
{
    if (m_cancelled)
        return false;
    // A position outside the gauge's range leaves the bar as it is, but the percentage is still
    // shown: 5 of 3 reads 166.667%.
    if (m_fileGauge && pos >= 0 && pos <= m_fileGauge->GetRange())
        m_fileGauge->SetValue(pos);
    if (m_filePercent)
        m_filePercent->SetValue(Percent(pos, m_fileTotal));
    return Refresh();
}

bool CPlotProgressDlg::SetBlockPos(int pos)
{
    if (m_cancelled)
        return false;
    if (m_blockGauge && pos >= 0 && pos <= m_blockGauge->GetRange())
        m_blockGauge->SetValue(pos);
    if (m_blockPercent)
        m_blockPercent->SetValue(Percent(pos, m_blockTotal));
    return Refresh();
}

// The close is vetoed whenever it can be, whatever the answer. Yes only marks the task cancelled,
// and the window stays until its owner destroys it.
void CPlotProgressDlg::OnCloseWindow(wxCloseEvent& event)
{
    const int answer = ShowMessageBox(_("Are you sure cancel current plot task ?"), _("Information"),
                                      wxYES_NO | wxICON_QUESTION, this);
    if (answer == wxNO)
    {
        if (event.CanVeto())
            event.Veto();
        return;
    }
    m_cancelled = true;
    if (event.CanVeto())
        event.Veto();
}

void CPlotProgressDlg::OnQuit(wxCommandEvent&)
{
    // Close(false) goes through OnCloseWindow, so Quit asks the same question.
    Close(false);
}
