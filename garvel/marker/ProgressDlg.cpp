/*
 * A two-row progress dialog that a long job drives directly. Both constructors count it in s_live,
 * and Create disables the other windows through a wxWindowDisabler and shows the dialog at once.
 * Each range or value update rewrites one row and yields to the event loop so that the dialog
 * repaints. Hiding or destroying the dialog deletes the disabler, and destroying it lowers the
 * count that IsBusy reads.
 */
#include "garvel/marker/ProgressDlg.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

// Raised in both constructors and lowered in the destructor, so a two-step creation is counted
// from the default constructor on.
int CProgressDlg::s_live = 0;

wxIMPLEMENT_DYNAMIC_CLASS(CProgressDlg, wxDialog);

wxBEGIN_EVENT_TABLE(CProgressDlg, wxDialog)
    EVT_CLOSE(CProgressDlg::OnCloseWindow)
wxEND_EVENT_TABLE()

namespace {
wxString Percent(int value, int range)
{
    // Uses the unclamped value: 37 of 200 shows "18.50%", and 250 of 200 shows "125.00%" while the
    // gauge stops at 200.
    const double share = range > 0 ? double(value) / range * 100 : 0.0;
    return wxString::Format("%.2f%%", share);
}
} // namespace

CProgressDlg::CProgressDlg()
{
    ++s_live;
}

CProgressDlg::CProgressDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                           const wxSize& size, long style)
{
    ++s_live;
    Create(parent, id, caption, pos, size, style);
}

CProgressDlg::~CProgressDlg()
{
    // Already null after Show(false), so the delete then does nothing.
    delete m_disabler;
    m_disabler = nullptr;
    --s_live;
}

bool CProgressDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                          const wxSize& size, long style)
{
    // wxWS_EX_BLOCK_EVENTS keeps command events from the dialog's controls from reaching its
    // parent.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, caption, pos, size, style);
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    // Both rows start at range 100, at 0.00% and with no message.
    SetMainRange(100, wxString());
    SetSubRange(100, wxString());
    // The disabler disables every top-level window but this dialog until Show(false) or the
    // destructor deletes it.
    m_disabler = new wxWindowDisabler(this);
    // Shown, enabled and painted before Create returns, so the job's first update is visible
    // without waiting for the event loop.
    wxDialog::Show(true);
    Enable(true);
    wxDialog::Update();
    return true;
}

void CProgressDlg::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    const auto message = [this](int id) {
        auto* text = new wxTextCtrl(this, id, wxString(), wxDefaultPosition, wxSize(-1, 14),
                                    wxTE_READONLY | wxNO_BORDER);
        text->SetForegroundColour(wxColour(0, 0, 255));
        text->Enable(false);
        return text;
    };
    const auto percent = [this](int id) {
        auto* text = new wxTextCtrl(this, id, "0.00%", wxDefaultPosition, wxSize(50, 14),
                                    wxTE_READONLY | wxTE_RIGHT | wxNO_BORDER);
        text->Enable(false);
        return text;
    };
    const auto gauge = [this](int id) {
        return new wxGauge(this, id, 100, wxDefaultPosition, wxSize(300, 20),
                           wxGA_HORIZONTAL | wxGA_SMOOTH | wxSTATIC_BORDER);
    };

    auto* row1 = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row1, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
    m_mainText = message(MainTextId);
    row1->Add(m_mainText, 1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxTOP, 5);

    auto* row2 = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row2, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    m_mainGauge = gauge(MainGaugeId);
    row2->Add(m_mainGauge, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_mainPercent = percent(MainPercentId);
    row2->Add(m_mainPercent, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT | wxTOP | wxBOTTOM, 5);

    auto* row3 = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row3, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    m_subText = message(SubTextId);
    row3->Add(m_subText, 1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxTOP, 5);

    auto* row4 = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row4, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    m_subGauge = gauge(SubGaugeId);
    row4->Add(m_subGauge, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_subPercent = percent(SubPercentId);
    row4->Add(m_subPercent, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT | wxTOP | wxBOTTOM, 5);
}

void CProgressDlg::SetMainRange(int range, const wxString& message)
{
    m_mainRange = range;
    // The gauge gets 0 for a negative range, but the stored range keeps the given value, which
    // ShowProgress and Percent both treat as empty.
    if (m_mainGauge)
        m_mainGauge->SetRange(range > 0 ? range : 0);
    UpdateMain(0, message);
}

void CProgressDlg::SetSubRange(int range, const wxString& message)
{
    m_subRange = range;
    if (m_subGauge)
        m_subGauge->SetRange(range > 0 ? range : 0);
    UpdateSub(0, message);
}

void CProgressDlg::UpdateMain(int value, const wxString& message)
{
    ShowProgress(m_mainText, m_mainGauge, m_mainPercent, m_mainRange, value, message);
}

void CProgressDlg::UpdateSub(int value, const wxString& message)
{
    ShowProgress(m_subText, m_subGauge, m_subPercent, m_subRange, value, message);
}

void CProgressDlg::ShowProgress(wxTextCtrl* text, wxGauge* gauge, wxTextCtrl* percent, int range, int value,
                          const wxString& message)
{
    // Before Create has made the controls, updates do nothing.
    if (!text || !gauge || !percent)
        return;
    text->SetValue(message);
    // A gauge takes no value beyond its range.
    gauge->SetValue(range > 0 ? std::max(0, std::min(value, range)) : 0);
    percent->SetValue(Percent(value, range));
    // Lets pending events run so the dialog repaints in the middle of the job; handlers that run
    // here are what IsBusy guards against.
    wxYieldIfNeeded();
    wxDialog::Update();
}

bool CProgressDlg::Show(bool show)
{
    if (!show)
    {
        // Freeing the disabler on hide enables the other windows again while the dialog object
        // still exists.
        delete m_disabler;
        m_disabler = nullptr;
    }
    return wxDialog::Show(show);
}

// Handling the close event without passing it on keeps wxDialog's default close from running, so
// the dialog stays open.
void CProgressDlg::OnCloseWindow(wxCloseEvent& event)
{
    // The job is still running: the dialog stays.
    if (event.CanVeto())
        event.Veto(false);
}
