/*
 * Edits one notch and its two per-size tables in place, redrawing the canvas after each change.
 * SetFlag fills the fields with SetValue, and each field's text handler writes the value back into
 * the notch as shown. It then serializes the notch, the start table and the end table into
 * m_snapshot. Every handler returns early when there is no notch or the value is unchanged. OK
 * compares a fresh serialization with the snapshot to set m_modified and stores the notch's kind,
 * colour and size as defaults. Cancel loads the snapshot back. Update-UI handlers enable fields by
 * notch kind, count and whether the open garment uses the action list.
 */
#include "design/piece/FlagDlg.h"

#include <cstdlib>
#include <cstring>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "shell/AppDialog.h"
#include "design/app/DesignApp.h"
#include "design/canvas/DesignWnd.h"
#include "design/grading/SingleYardGridDlg.h"
#include "design/param/ProgramBitmap.h"
#include "design/tools/ColourPicker.h"
#include "design/tools/FlagIcon.h"
#include "design/tools/FlagPicker.h"
#include "design/tools/InchInputHook.h"
#include "design/tools/ToolBehaviours.h"
#include "design/tools/ToolDialog.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/Setting.h"
#include "garvel/foundation/Unit.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/piece/Flag.h"
#include "garvel/piece/FlagChangedEvent.h"
#include "shell/AppEvents.h"

wxIMPLEMENT_DYNAMIC_CLASS(CFlagDlg, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(CFlagDlg, wxDialog)
    EVT_FLAG_CHANGED(CFlagDlg::ID_TYPE, CFlagDlg::OnType)
    wx__DECLARE_EVT1(wxEVT_COMMAND_COLOUR_CHANGED, CFlagDlg::ID_COLOUR, wxCommandEventHandler(CFlagDlg::OnColour))
    EVT_TEXT(CFlagDlg::ID_WIDTH, CFlagDlg::OnWidth)
    EVT_TEXT(CFlagDlg::ID_HEIGHT, CFlagDlg::OnHeight)
    EVT_TEXT(CFlagDlg::ID_ANGLE, CFlagDlg::OnAngle)
    EVT_TEXT(CFlagDlg::ID_NUMBER, CFlagDlg::OnNumberText)
    EVT_SPINCTRL(CFlagDlg::ID_NUMBER, CFlagDlg::OnNumberSpin)
    EVT_TEXT(CFlagDlg::ID_OFFSET, CFlagDlg::OnOffset)
    EVT_CHOICE(CFlagDlg::ID_DIRECT, CFlagDlg::OnDirect)
    EVT_TEXT(CFlagDlg::ID_START, CFlagDlg::OnStart)
    EVT_TEXT(CFlagDlg::ID_START_STEP, CFlagDlg::OnStep)
    EVT_TEXT(CFlagDlg::ID_END_STEP, CFlagDlg::OnStep)
    EVT_BUTTON(CFlagDlg::ID_START_GRID, CFlagDlg::OnGridButton)
    EVT_BUTTON(CFlagDlg::ID_END_GRID, CFlagDlg::OnGridButton)
    EVT_CHOICE(CFlagDlg::ID_END_MODE, CFlagDlg::OnEndMode)
    EVT_TEXT(CFlagDlg::ID_VALUE, CFlagDlg::OnValue)
    EVT_BUTTON(CFlagDlg::ID_SWAP, CFlagDlg::OnSwap)
    EVT_BUTTON(wxID_OK, CFlagDlg::OnOK)
    EVT_BUTTON(wxID_CANCEL, CFlagDlg::OnCancel)
    EVT_UPDATE_UI(CFlagDlg::ID_WIDTH, CFlagDlg::OnKindUpdate)
    EVT_UPDATE_UI(CFlagDlg::ID_HEIGHT, CFlagDlg::OnKindUpdate)
    EVT_UPDATE_UI(CFlagDlg::ID_ANGLE, CFlagDlg::OnKindUpdate)
    EVT_UPDATE_UI(CFlagDlg::ID_OFFSET, CFlagDlg::OnKindUpdate)
    EVT_UPDATE_UI(CFlagDlg::ID_END_MODE, CFlagDlg::OnCountUpdate)
    EVT_UPDATE_UI(CFlagDlg::ID_VALUE, CFlagDlg::OnCountUpdate)
    EVT_UPDATE_UI(CFlagDlg::ID_END_STEP, CFlagDlg::OnCountUpdate)
    EVT_UPDATE_UI(CFlagDlg::ID_END_GRID, CFlagDlg::OnCountUpdate)
    EVT_UPDATE_UI(CFlagDlg::ID_START_STEP, CFlagDlg::OnGradingUpdate)
    EVT_UPDATE_UI(CFlagDlg::ID_START_GRID, CFlagDlg::OnGradingUpdate)
wxEND_EVENT_TABLE()
// clang-format on

namespace {
// Two fixed decimals, e.g. 2.5f gives "2.50"; SetFlag and OnSwap show notch values this way.
wxString TwoDecimals(float value)
{
    return wxString::Format(wxS("%.2f"), double(value));
}

uint32_t ToColorRef(const wxColour& c)
{
    // Packs the colour as 0x00BBGGRR, the layout SetFlag unpacks from GetColor; e.g. red 255,
    // green 0, blue 128 gives 0x008000FF.
    return uint32_t(c.Red()) | uint32_t(c.Green()) << 8 | uint32_t(c.Blue()) << 16;
}

bool IsParametric()
{
    CGarment* garment = CDesignApp::GetOpenGarment();
    // False when no garment is open, which disables every per-size field.
    return garment && garment->IsUseActList();
}

// Which fields a kind of notch uses.
bool UsesWidth(int kind)
{
    // Kind 7 is the only kind without a width.
    return kind != 7;
}

bool UsesHeight(int kind)
{
    return kind != 1 && kind != 2 && kind != 3 && kind != 12 && kind != 14;
}

bool UsesAngle(int kind)
{
    // The angle is left out for 1 to 3, 8 to 11 and 14 to 16, so e.g. kind 9 uses width and height
    // but no angle.
    return kind != 1 && kind != 2 && kind != 3 && (kind < 8 || kind > 11) && kind != 14 && kind != 15 && kind != 16;
}
} // namespace

CFlagDlg::CFlagDlg()
{
    Init();
}

CFlagDlg::CFlagDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                   long style)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

void CFlagDlg::Init()
{
    m_canvas = nullptr;
    m_flag = nullptr;
    m_startTable = nullptr;
    m_endTable = nullptr;
    // An empty snapshot makes OK and Cancel leave the notch alone until SetFlag takes one.
    m_snapshot.Destroy();
    m_modified = false;
}

bool CFlagDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                      const wxSize& size, long style)
{
    // CreateControls is handed to CreateToolDialog as a callback.
    return CreateToolDialog(*this, parent, id, caption, pos, size, style, [this] { CreateControls(); });
}

void CFlagDlg::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto row = [&]() {
        wxBoxSizer* line = new wxBoxSizer(wxHORIZONTAL);
        top->Add(line, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
        return line;
    };
    auto label = [&](wxSizer* line, const wxString& text) {
        wxStaticText* item = new wxStaticText(this, wxID_STATIC, text);
        line->Add(item, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        return item;
    };
    auto text = [&](wxSizer* line, int id, const wxString& value, bool length) {
        wxTextCtrl* field = new wxTextCtrl(this, id, value, wxDefaultPosition, wxSize(60, -1));
        // Only length fields get the inch input hook; the angle field does not.
        if (length)
            InstallInchInputHook(field);
        line->Add(field, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        return field;
    };
    // Adds a per-size step field with an edit-yard button and returns the field; the button is
    // owned by the dialog.
    auto yardRow = [&](int stepId, int buttonId) {
        wxBoxSizer* line = row();
        label(line, _("Yard data"));
        wxTextCtrl* step = text(line, stepId, _("0"), true);
        wxBitmapButton* button = new wxBitmapButton(this, buttonId, EditYardBitmap());
        button->SetToolTip(_("Edit yard"));
        line->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        return step;
    };
    auto rule = [&]() {
        top->Add(new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
                 wxEXPAND | wxALL, 5);
    };

    wxBoxSizer* line = row();
    label(line, _("Type"));
    m_typePicker = new Picker::wxFlagPicker(this, ID_TYPE);
    m_typePicker->SetMinSize(wxSize(160, -1));
    line->Add(m_typePicker, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    line = row();
    label(line, _("Width1"));
    m_widthText = text(line, ID_WIDTH, _("1"), true);
    m_widthUnit = label(line, _("CM"));
    label(line, _("Height1"));
    m_heightText = text(line, ID_HEIGHT, _("1"), true);
    m_heightUnit = label(line, _("CM"));

    line = row();
    label(line, _("Angle1"));
    m_angleText = text(line, ID_ANGLE, _("0"), false);
    label(line, _("Degree"));
    rule();

    line = row();
    label(line, _("Color"));
    m_colourPicker = new Picker::wxColourPicker(this, ID_COLOUR);
    m_colourPicker->SetMinSize(wxSize(80, -1));
    line->Add(m_colourPicker, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    label(line, _("Number"));
    // Range 1 to 100 with 1 at start, the same bounds TakeNumber clamps typed text to.
    m_numberSpin = new wxSpinCtrl(this, ID_NUMBER, _("1"), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1, 100, 1);
    line->Add(m_numberSpin, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    line = row();
    label(line, _("Offset"));
    m_offsetText = text(line, ID_OFFSET, _("0"), true);
    m_offsetUnit = label(line, _("CM"));
    label(line, _("Direct"));
    m_directChoice = new wxChoice(this, ID_DIRECT);
    m_directChoice->Append(_("Left"));
    m_directChoice->Append(_("Right"));
    m_directChoice->SetSelection(0);
    line->Add(m_directChoice, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    rule();

    line = row();
    label(line, _("StartPos"));
    m_startText = text(line, ID_START, _("0"), true);
    m_startUnit = label(line, _("CM"));
    m_startStepText = yardRow(ID_START_STEP, ID_START_GRID);

    line = row();
    m_endModeChoice = new wxChoice(this, ID_END_MODE);
    m_endModeChoice->Append(_("Distance to end"));
    m_endModeChoice->Append(_("Space between"));
    m_endModeChoice->SetSelection(0);
    line->Add(m_endModeChoice, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_valueText = text(line, ID_VALUE, _("5"), true);
    m_valueUnit = label(line, _("CM"));
    m_endStepText = yardRow(ID_END_STEP, ID_END_GRID);
    rule();

    line = row();
    line->Add(new wxButton(this, ID_SWAP, _("Swap Begin Dir")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    line->AddStretchSpacer();
    AddOkCancelButtons(this, line);

    // The unit labels are built as "CM" and then relabelled with the garment's unit name.
    const wxString unit = GarmentUnitName();
    for (wxStaticText* name : {m_widthUnit, m_heightUnit, m_offsetUnit, m_startUnit, m_valueUnit})
        name->SetLabel(unit);
}

void CFlagDlg::SetFlag(CDesignWnd* canvas, CFlag* notch, CGrid* startTable, CGrid* endTable)
{
    // The pointers are stored before the null check, so the grid buttons still edit the tables
    // when no notch is given.
    m_canvas = canvas;
    m_flag = notch;
    m_startTable = startTable;
    m_endTable = endTable;
    if (!m_flag)
        return;
    // Each field's handler runs as if typed, so the notch takes the values
    // as the fields show them.
    m_typePicker->SetFlagType(m_flag->GetType());
    const uint32_t colour = m_flag->GetColor();
    m_colourPicker->SetColour(wxColour(colour & 255, (colour >> 8) & 255, (colour >> 16) & 255));
    m_widthText->SetValue(TwoDecimals(m_flag->GetWidth()));
    m_heightText->SetValue(TwoDecimals(m_flag->GetHeight()));
    m_angleText->SetValue(TwoDecimals(m_flag->GetAngle()));
    m_numberSpin->SetValue(m_flag->GetNum());
    m_offsetText->SetValue(TwoDecimals(m_flag->GetOffset()));
    // A nonzero direction shows as Right (index 1); OnDirect maps the index back.
    m_directChoice->SetSelection(m_flag->GetFlagDir() != 0 ? 1 : 0);
    m_startText->SetValue(TwoDecimals(m_flag->GetPos()));
    // GetAverage true shows as index 0, "Distance to end"; OnEndMode maps it back the same way.
    m_endModeChoice->SetSelection(m_flag->GetAverage() ? 0 : 1);
    m_valueText->SetValue(TwoDecimals(m_flag->GetStep()));

    // The snapshot is taken after the fields have written back, so it holds the two-decimal
    // values. Its order (notch, start table, end table) must match OnOK and OnCancel.
    m_snapshot.Destroy();
    m_flag->Save(&m_snapshot);
    if (m_startTable)
        m_startTable->Save(&m_snapshot);
    if (m_endTable)
        m_endTable->Save(&m_snapshot);
    // An anchored notch has no distance to edit; OnStart ignores it too.
    m_startText->Enable(!IsAnchored());
    Redraw();
}

void CFlagDlg::Redraw()
{
    if (m_canvas)
        m_canvas->Render(true);
}

bool CFlagDlg::IsAnchored() const
{
    return m_flag && m_flag->GetPosPt() != nullptr;
}

void CFlagDlg::OnType(CFlagChangedEvent& event)
{
    const int kind = event.GetFlagType();
    // Reselecting the same kind returns here, so sizes typed for it are not replaced by the
    // defaults.
    if (!m_flag || kind == m_flag->GetType())
        return;
    m_flag->SetType(kind);
    m_flag->SetName(Picker::GetFlagTypeName(kind));
    // SetValue, not ChangeValue: the fields' own handlers take the sizes.
    m_widthText->SetValue(wxString::Format(wxS("%f"), double(CSetting::GetCutWidth(kind))));
    m_heightText->SetValue(wxString::Format(wxS("%f"), double(CSetting::GetCutHeight(kind))));
    Redraw();
}

void CFlagDlg::OnColour(wxCommandEvent& /*event*/)
{
    const uint32_t colour = ToColorRef(m_colourPicker->GetColour());
    if (!m_flag || colour == m_flag->GetColor())
        return;
    m_flag->SetColor(colour);
    Redraw();
}

void CFlagDlg::OnWidth(wxCommandEvent& event)
{
    // The exact float comparison skips the echo when a field shows the notch's own value, so no
    // redraw follows.
    const float value = CUnit::StringToFloat(event.GetString());
    if (!m_flag || value == m_flag->GetWidth())
        return;
    m_flag->SetWidth(value);
    Redraw();
}

void CFlagDlg::OnHeight(wxCommandEvent& event)
{
    const float value = CUnit::StringToFloat(event.GetString());
    if (!m_flag || value == m_flag->GetHeight())
        return;
    m_flag->SetHeight(value);
    Redraw();
}

void CFlagDlg::OnAngle(wxCommandEvent& event)
{
    const float value = CUnit::StringToFloat(event.GetString());
    if (!m_flag || value == m_flag->GetAngle())
        return;
    m_flag->SetAngle(value);
    Redraw();
}

void CFlagDlg::TakeNumber(int number)
{
    // The spin control's own range does not hold typed text; SetValue
    // sends no event, so the clamp is written back here.
    if (number <= 0 || number > 100)
    {
        // E.g. typed 250 becomes 100, and 0 or -3 becomes 1.
        number = number <= 0 ? 1 : 100;
        m_numberSpin->SetValue(number);
    }
    if (!m_flag || number == m_flag->GetNum())
        return;
    m_flag->SetNum(number);
    Redraw();
}

void CFlagDlg::OnNumberText(wxCommandEvent& event)
{
    // atoi yields 0 for text without leading digits, which TakeNumber lifts to 1.
    TakeNumber(std::atoi(event.GetString().utf8_str()));
}

void CFlagDlg::OnNumberSpin(wxSpinEvent& event)
{
    TakeNumber(event.GetPosition());
}

void CFlagDlg::OnOffset(wxCommandEvent& event)
{
    const float value = CUnit::StringToFloat(event.GetString());
    if (!m_flag || value == m_flag->GetOffset())
        return;
    m_flag->SetOffset(value);
    Redraw();
}

void CFlagDlg::OnDirect(wxCommandEvent& /*event*/)
{
    // Any selection other than 1, including none, counts as left.
    const FlagDir side = m_directChoice->GetSelection() == 1 ? FLAGDIR_RIGHT : FLAGDIR_LEFT;
    if (!m_flag || side == m_flag->GetFlagDir())
        return;
    m_flag->SetFlagDir(side);
    Redraw();
}

void CFlagDlg::OnStart(wxCommandEvent& event)
{
    const float value = CUnit::StringToFloat(event.GetString());
    // An anchored notch's position never changes here.
    if (!m_flag || IsAnchored() || value == m_flag->GetPos())
        return;
    m_flag->SetPos(value);
    Redraw();
}

void CFlagDlg::OnStep(wxCommandEvent& event)
{
    // The start step id selects the start table; the end step id selects the end table.
    CGrid* table = event.GetId() == ID_START_STEP ? m_startTable : m_endTable;
    if (!m_flag || !table)
        return;
    // There is no equality check, so every keystroke refills the table and redraws.
    FillStepRamp(*table, CUnit::StringToFloat(event.GetString()));
    Redraw();
}

void CFlagDlg::OnGridButton(wxCommandEvent& event)
{
    CGrid* table = event.GetId() == ID_START_GRID ? m_startTable : m_endTable;
    // Needs no notch; it redraws only when Edit reports a change.
    if (table && CSingleYardGridDlg::Edit(this, ID_YARD_POPUP, *table))
        Redraw();
}

void CFlagDlg::OnEndMode(wxCommandEvent& /*event*/)
{
    const bool toEnd = m_endModeChoice->GetSelection() == 0;
    if (!m_flag || toEnd == m_flag->GetAverage())
        return;
    m_flag->SetAverage(toEnd);
    Redraw();
}

void CFlagDlg::OnValue(wxCommandEvent& event)
{
    const float value = CUnit::StringToFloat(event.GetString());
    if (!m_flag || value == m_flag->GetStep())
        return;
    m_flag->SetStep(value);
    Redraw();
}

void CFlagDlg::OnSwap(wxCommandEvent& /*event*/)
{
    if (!m_flag)
        return;
    const bool anchored = IsAnchored();
    if (!anchored)
    {
        // Mirrors the position along the edge, e.g. edge length 40 and position 5 give 35. Without
        // a canvas or edge the position stays, while the direction still flips.
        CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
        CDataObj* edge = data ? data->GetObject(m_flag->GetEdge()) : nullptr;
        if (edge)
            m_flag->SetPos(edge->GetLength() - m_flag->GetPos());
    }
    // Toggles between 0 and 1; any nonzero value becomes 0.
    m_flag->SetEdgeDir(m_flag->GetEdgeDir() ? 0 : 1);
    m_directChoice->SetSelection(m_directChoice->GetSelection() == 1 ? 0 : 1);
    // SetSelection sends no event, so OnDirect is called directly with a built event.
    wxCommandEvent choice(wxEVT_CHOICE, ID_DIRECT);
    choice.SetInt(m_directChoice->GetSelection());
    choice.SetEventObject(m_directChoice);
    OnDirect(choice);
    if (!anchored)
        m_startText->ChangeValue(TwoDecimals(m_flag->GetPos()));
    Redraw();
}

void CFlagDlg::OnOK(wxCommandEvent& event)
{
    // Runs only with a snapshot; after a second OK, or without SetFlag, m_modified keeps its
    // earlier value.
    if (m_flag && m_snapshot.GetLength() > 0)
    {
        CMemFile now;
        m_flag->Save(&now);
        if (m_startTable)
            m_startTable->Save(&now);
        if (m_endTable)
            m_endTable->Save(&now);
        // Modified when the lengths differ or any byte differs, comparing in the same order
        // SetFlag saved.
        m_modified = now.GetLength() != m_snapshot.GetLength() ||
                     std::memcmp(now.GetData(), m_snapshot.GetData(), size_t(now.GetLength())) != 0;
        m_snapshot.Destroy();
    }
    if (m_flag)
    {
        // Width and height are stored per kind, and OnType reads them back through GetCutWidth and
        // GetCutHeight.
        CSetting::SetCutType(m_flag->GetType());
        CSetting::SetCutColor(m_flag->GetColor());
        CSetting::SetCutWidth(m_flag->GetType(), m_flag->GetWidth());
        CSetting::SetCutHeight(m_flag->GetType(), m_flag->GetHeight());
    }
    // Skip lets wxDialog's own button handling end the dialog.
    event.Skip();
}

void CFlagDlg::OnCancel(wxCommandEvent& event)
{
    if (m_flag && m_snapshot.GetLength() > 0)
    {
        // Rewinds, then loads in the order SetFlag saved.
        m_snapshot.SeekToBegin();
        m_flag->Load(&m_snapshot);
        if (m_startTable)
            m_startTable->Load(&m_snapshot);
        if (m_endTable)
            m_endTable->Load(&m_snapshot);
        m_snapshot.Destroy();
    }
    event.Skip();
}

void CFlagDlg::OnKindUpdate(wxUpdateUIEvent& event)
{
    // With no picker the kind is 0, which disables the offset through the default case.
    const int kind = m_typePicker ? m_typePicker->GetFlagType() : 0;
    switch (event.GetId())
    {
    case ID_WIDTH:
        event.Enable(UsesWidth(kind));
        break;
    case ID_HEIGHT:
        event.Enable(UsesHeight(kind));
        break;
    case ID_ANGLE:
        event.Enable(UsesAngle(kind));
        break;
    default:
        // ID_OFFSET lands here and is enabled for any kind above 0.
        event.Enable(kind > 0);
        break;
    }
}

void CFlagDlg::OnCountUpdate(wxUpdateUIEvent& event)
{
    const bool several = m_numberSpin && m_numberSpin->GetValue() > 1;
    // End mode and value need more than one notch; the end step and grid also need a parametric
    // garment.
    if (event.GetId() == ID_END_MODE || event.GetId() == ID_VALUE)
        event.Enable(several);
    else
        event.Enable(several && IsParametric());
}

void CFlagDlg::OnGradingUpdate(wxUpdateUIEvent& event)
{
    // The start step and grid are enabled only for parametric garments.
    event.Enable(IsParametric());
}
