/*
 * Estimates the marker length needed for a marker's pieces before they are laid. The Rows table
 * drives CreateControls, which makes one labelled field per row into m_fields in table order; the
 * Field enum indexes m_fields, so it must follow the same order as Rows. SetMark copies the
 * marker's width, shrinks and size and piece counts into the fields, then runs Calculate. The
 * Calculate button reruns the estimate after the user edits the use rate, and its update handler
 * keeps the button disabled until width, size count, piece count and use rate are all positive.
 */
#include "mark/canvas/AutoVerifyDlg.h"

#include <cstdlib>

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "shell/AppDialog.h"
#include "garvel/foundation/Unit.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceData.h"
#include "garvel/marker/PieceNum.h"

wxIMPLEMENT_DYNAMIC_CLASS(CAutoVerifyDlg, wxDialog);

wxBEGIN_EVENT_TABLE(CAutoVerifyDlg, wxDialog)
    EVT_BUTTON(CAutoVerifyDlg::ID_CALCULATE, CAutoVerifyDlg::OnCalculate)
    EVT_UPDATE_UI(CAutoVerifyDlg::ID_CALCULATE, CAutoVerifyDlg::OnUpdateCalculate)
    EVT_BUTTON(wxID_EXIT, CAutoVerifyDlg::OnQuit)
wxEND_EVENT_TABLE()

namespace {
// Describes one row of the dialog: its label, control id, initial text, field width in pixels,
// whether the user may type in it, and an optional unit label (null for none).
struct Row
{
    const char* label;
    int id;
    const char* value;
    int width;
    bool editable;
    const char* unit;
};
// The labels keep their blanks: they line the fields up in the old font.
const Row Rows[8] = {
    {wxTRANSLATE("Current material width:    "), CAutoVerifyDlg::ID_WIDTH, "165.00", 60, false, wxTRANSLATE("CM")},
    {wxTRANSLATE("Current material warpwise: "), CAutoVerifyDlg::ID_WARPWISE, "0", 60, false, "%"},
    {wxTRANSLATE("Current material broadwise:"), CAutoVerifyDlg::ID_BROADWISE, "0", 60, false, "%"},
    {wxTRANSLATE("Estimate material use rate:"), CAutoVerifyDlg::ID_USE_RATE, "80.00", 60, true, "%"},
    {wxTRANSLATE("Used size number:          "), CAutoVerifyDlg::ID_SIZES, "0", 60, false, nullptr},
    {wxTRANSLATE("Used piece number:         "), CAutoVerifyDlg::ID_PIECES, "0", 60, false, nullptr},
    {wxTRANSLATE("Estimate total mark length:"), CAutoVerifyDlg::ID_TOTAL, "0.00", 70, false, wxTRANSLATE("CM")},
    {wxTRANSLATE("Estimate one size length:  "), CAutoVerifyDlg::ID_PER_SIZE, "0.00", 70, false, wxTRANSLATE("CM")},
};
// Indexes into Rows and m_fields, so it must follow the row order above.
enum Field
{
    Width,
    Warpwise,
    Broadwise,
    UseRate,
    Sizes,
    Pieces,
    Total,
    PerSize
};
} // namespace

CAutoVerifyDlg::CAutoVerifyDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                               const wxSize& size, long style)
{
    // The dialog is created at once; the default constructor leaves this to a later Create call.
    Create(parent, id, caption, pos, size, style);
}

CAutoVerifyDlg::~CAutoVerifyDlg() = default;

bool CAutoVerifyDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                            const wxSize& size, long style)
{
    return CreateToolDialog(*this, parent, id, caption, pos, size, style, [this] { CreateControls(); });
}

void CAutoVerifyDlg::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    // The bound of 8 matches the sizes of both Rows and m_fields.
    for (int i = 0; i < 8; ++i)
    {
        const Row& r = Rows[i];
        wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
        top->Add(row, 0, wxEXPAND);
        row->Add(new wxStaticText(this, wxID_STATIC, _(r.label)), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        m_fields[i] = new wxTextCtrl(this, r.id, _(r.value), wxDefaultPosition, wxSize(r.width, -1),
                                     r.editable ? 0 : wxTE_READONLY);
        // Non-editable fields are disabled as well as read-only, so only the use rate can be typed
        // into.
        m_fields[i]->Enable(r.editable);
        row->Add(m_fields[i], 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        if (r.unit)
            row->Add(new wxStaticText(this, wxID_STATIC, _(r.unit)), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    }
    top->Add(new wxStaticLine(this, ID_LINE, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
             wxEXPAND | wxALL, 5);
    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxEXPAND);
    wxButton* calculate = new wxButton(this, ID_CALCULATE, _("&Calculate"));
    // As the default button, it runs the calculation when Enter is pressed in the use-rate field.
    calculate->SetDefault();
    buttons->Add(calculate, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_EXIT, _("&Quit")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

// Looks a field up by control id rather than by row; an id that is not in Rows, such as ID_LINE,
// gives null.
wxTextCtrl* CAutoVerifyDlg::GetField(int id) const
{
    for (int i = 0; i < 8; ++i)
        if (Rows[i].id == id)
            return m_fields[i];
    return nullptr;
}

void CAutoVerifyDlg::SetMark(COneMark* mark)
{
    m_mark = mark;
    // A null marker is stored and the fields are left as they were; Calculate then does nothing
    // until another marker is set.
    if (!mark)
        return;
    m_fields[Width]->SetValue(wxString::Format(wxS("%.2f"), mark->GetWidth() * 100));
    m_fields[Warpwise]->SetValue(wxString::Format(wxS("%.2f"), mark->GetWarpwise() * 100));
    m_fields[Broadwise]->SetValue(wxString::Format(wxS("%.2f"), mark->GetBroadwise() * 100));
    m_fields[Sizes]->SetValue(wxString::Format(wxS("%d"), mark->GetDistSizeCount()));
    m_fields[Pieces]->SetValue(wxString::Format(wxS("%d"), mark->GetDistPieceCount()));
    // The estimate uses whatever use rate the field holds, 80.00 at first.
    Calculate();
}

void CAutoVerifyDlg::Calculate()
{
    if (!m_mark)
        return;
    const float width = m_mark->GetWidth() * 100;
    // The size count is read back from its field, which SetMark filled from the marker's count.
    const int sizes = std::atoi(m_fields[Sizes]->GetValue().utf8_str());
    const float rate = CUnit::StringToFloat(m_fields[UseRate]->GetValue()) * 0.01f;
    double area = 0;
    // Sums each piece entry's area times its count, after applying the marker's warp and weft
    // shrink to a CPieceData built from the piece. Entries with no piece are skipped.
    for (int i = 0; i < m_mark->GetPiecesNum(); ++i)
    {
        const PIECENUM* target = m_mark->GetPieceInfo(i);
        if (!target || !target->piece)
            continue;
        CPieceData grown(*target->piece);
        grown.SetShrink(m_mark->GetWarpwise(), m_mark->GetBroadwise());
        grown.DoShrink(m_mark->GetShrinkType(), false);
        area += double(grown.CalcuArea()) * target->count;
    }
    // A rate of zero leaves the area undivided. For example, an area of 12000 at 80% becomes
    // 15000; over a width of 150 that gives a total of 100.00, and over 4 sizes 25.00 each.
    if (rate != 0)
        area /= rate;
    // No width or no sizes: no length rather than a division by zero.
    const double total = width > 0 ? area / width : 0;
    const double perSize = sizes > 0 ? total / sizes : 0;
    m_fields[Total]->SetValue(wxString::Format(wxS("%.2f"), total));
    m_fields[PerSize]->SetValue(wxString::Format(wxS("%.2f"), perSize));
}

void CAutoVerifyDlg::OnCalculate(wxCommandEvent&)
{
    Calculate();
}

void CAutoVerifyDlg::OnUpdateCalculate(wxUpdateUIEvent& event)
{
    // Runs in wx's UI-update pass. The button is enabled only while width, size count, piece count
    // and use rate all parse as positive; Calculate does not check these itself when SetMark calls
    // it.
    event.Enable(CUnit::StringToFloat(m_fields[Width]->GetValue()) > 0 &&
                 std::atoi(m_fields[Sizes]->GetValue().utf8_str()) > 0 &&
                 std::atoi(m_fields[Pieces]->GetValue().utf8_str()) > 0 &&
                 CUnit::StringToFloat(m_fields[UseRate]->GetValue()) > 0);
}

void CAutoVerifyDlg::OnQuit(wxCommandEvent&)
{
    Close();
}
