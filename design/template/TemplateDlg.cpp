/*
 * Gathers the settings for building a template: its name, a seam copied into four margins, text
 * height and angle, the outline kind, rounded corners and fixing slots. CreateControls builds the
 * fields, and LoadSettings fills them from the ZidParam section of the settings. SetPiece, when
 * called, either takes the text values and the name from an existing piece and locks seam and
 * kind, or applies the new-piece defaults. Update-UI handlers enable the margins, corners and slot
 * fields from the kind, the ticked corners and the slot count, while text handlers keep the slot
 * members in step. OK saves the settings, settles a name unique in the shown size and adds the
 * typed one to the app's list.
 */
#include "design/template/TemplateDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/gbsizer.h>
#include <wx/intl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "shell/AppDialog.h"
#include "design/app/DesignApp.h"
#include "design/tools/InchInputHook.h"
#include "design/tools/ToolDialog.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/foundation/Setting.h"
#include "garvel/foundation/Unit.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/Piece.h"
#include "platform/Translated.h"

wxIMPLEMENT_DYNAMIC_CLASS(CTemplateDlg, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(CTemplateDlg, wxDialog)
    EVT_TEXT(CTemplateDlg::ID_SEAM, CTemplateDlg::OnSeamText)
    EVT_UPDATE_UI_RANGE(CTemplateDlg::ID_TOP, CTemplateDlg::ID_RIGHT, CTemplateDlg::OnUpdateMargin)
    EVT_UPDATE_UI_RANGE(CTemplateDlg::ID_LEFT_TOP, CTemplateDlg::ID_RADIUS, CTemplateDlg::OnUpdateCorner)
    EVT_CHECKBOX(CTemplateDlg::ID_FIX_SLOT, CTemplateDlg::OnFixSlotClicked)
    EVT_UPDATE_UI(CTemplateDlg::ID_FIX_SLOT, CTemplateDlg::OnUpdateFixSlot)
    EVT_TEXT(CTemplateDlg::ID_SLOT_COUNT, CTemplateDlg::OnSlotCountText)
    EVT_UPDATE_UI(CTemplateDlg::ID_SLOT_COUNT, CTemplateDlg::OnUpdateSlotField)
    EVT_UPDATE_UI(CTemplateDlg::ID_SLOT_TYPE, CTemplateDlg::OnUpdateSlotField)
    EVT_UPDATE_UI(CTemplateDlg::ID_SLOT_WIDTH, CTemplateDlg::OnUpdateSlotField)
    EVT_UPDATE_UI(CTemplateDlg::ID_SLOT_DEPTH, CTemplateDlg::OnUpdateSlotField)
    EVT_TEXT(CTemplateDlg::ID_DIST_TO_CENTER, CTemplateDlg::OnDistText)
    EVT_UPDATE_UI(CTemplateDlg::ID_DIST_TO_CENTER, CTemplateDlg::OnUpdateDist)
    EVT_CHOICE(CTemplateDlg::ID_SLOT_TYPE, CTemplateDlg::OnSlotTypeSelected)
    EVT_TEXT(CTemplateDlg::ID_SLOT_WIDTH, CTemplateDlg::OnWidthText)
    EVT_TEXT(CTemplateDlg::ID_SLOT_DEPTH, CTemplateDlg::OnDepthText)
    EVT_UPDATE_UI(wxID_OK, CTemplateDlg::OnUpdateOK)
    EVT_BUTTON(wxID_OK, CTemplateDlg::OnOK)
wxEND_EVENT_TABLE()
// clang-format on

namespace {
const wxString ZidParam = wxS("ZidParam");
const wxString PieceInfo = wxS("PieceInfo");
// Template names are kept joined with this character.
const wxChar NameJoin = wxS('^');

// The size grid's unit of the running garment, or centimetres when no app is running.
UNIT GarmentUnit()
{
    CDesignApp* app = CDesignApp::Running();
    return app ? app->GetGarment().GetSizeGrid()->GetUnit() : UNIT_CM;
}

// The data of the size the history works on, or null without a running app or history; UniqueName
// then accepts any name.
CDataManage* ShownSize()
{
    CDesignApp* app = CDesignApp::Running();
    CActionList* history = app ? app->GetGarment().GetActionList() : nullptr;
    return history ? history->GetDM() : nullptr;
}

// Three decimals, so 0.7 becomes 0.700.
wxString Fixed3(float value)
{
    return wxString::Format(wxS("%.3f"), value);
}

// A length kept in centimetres, as the garment's unit shows it.
wxString Shown(float cm, UNIT unit)
{
    // Converted out of centimetres before being formatted in the garment's unit.
    return CUnit::GetAsString(unit, CUnit::CMTo(cm, unit));
}

// The leading integer of a text, 0 when it has none.
int32_t LeadingInt(const wxString& text)
{
    long value = 0;
    size_t i = 0;
    while (i < text.length() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    // A lone sign with no digits after it still yields 0.
    if (i < text.length() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    // Digits stop being taken once the value reaches 100000000, so at most nine are read and the
    // result fits an int32_t. For example, " -12abc" gives -12, "abc" gives 0, and "9999999999"
    // gives 999999999.
    for (; i < text.length() && text[i] >= '0' && text[i] <= '9' && value < 100000000; ++i)
        value = value * 10 + (text[i] - '0');
    return int32_t(negative ? -value : value);
}
} // namespace

CTemplateDlg::CTemplateDlg() = default;

CTemplateDlg::CTemplateDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                           const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool CTemplateDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                          const wxSize& size, long style)
{
    return CreateToolDialog(*this, parent, id, caption, pos, size, style, [this] { CreateControls(); });
}

void CTemplateDlg::CreateControls()
{
    // Read once: the labels and the converted defaults use the garment's unit as it is when the
    // dialog is built.
    const UNIT unit = GarmentUnit();
    const wxString unitName = CUnit::GetUnitName(unit);
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto group = [this, top](const wxString& caption) {
        wxStaticBoxSizer* box = new wxStaticBoxSizer(wxVERTICAL, this, caption);
        top->Add(box, 0, wxEXPAND | wxALL, 5);
        return box;
    };
    auto row = [](wxSizer* parent) {
        wxBoxSizer* r = new wxBoxSizer(wxHORIZONTAL);
        parent->Add(r, 0, wxALL, 2);
        return r;
    };
    auto label = [this](wxSizer* r, const wxString& text) {
        r->Add(new wxStaticText(this, wxID_STATIC, text), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    };
    auto add = [](wxSizer* r, wxWindow* w) { r->Add(w, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3); };
    auto field = [this](int id, const wxString& text, int width, long style = 0) {
        return new wxTextCtrl(this, id, text, wxDefaultPosition, wxSize(width, -1), style);
    };

    // ---- template property
    wxStaticBoxSizer* property = group(_("Template property"));
    wxBoxSizer* r = row(property);
    label(r, _("Name"));
    m_name = new wxComboBox(this, ID_NAME, wxEmptyString, wxDefaultPosition, wxSize(120, -1), 0, nullptr,
                            wxCB_DROPDOWN);
    add(r, m_name);
    label(r, _("Seam"));
    m_seam = field(ID_SEAM, wxEmptyString, 50, wxTE_CENTRE);
    add(r, m_seam);
    label(r, unitName);
    r = row(property);
    // m_margin[i] gets id ID_TOP + i in this order, and LoadSettings fills index 0 to 3 from
    // EdgeTop, EdgeBottom, EdgeLeft and EdgeRight.
    const char* marginLabels[4] = {wxTRANSLATE("上"), wxTRANSLATE("下"), wxTRANSLATE("左"), wxTRANSLATE("右")};
    for (int i = 0; i < 4; ++i)
    {
        label(r, Translated(marginLabels[i]));
        m_margin[i] = field(ID_TOP + i, wxEmptyString, 50, wxTE_CENTRE);
        add(r, m_margin[i]);
    }

    // ---- texts
    wxStaticBoxSizer* texts = group(Translated("文字属性"));
    r = row(texts);
    label(r, Translated("文字高度"));
    m_textHeight = field(ID_TEXT_HEIGHT, wxS("0.7"), 40);
    add(r, m_textHeight);
    label(r, unitName);
    label(r, Translated("文字角度"));
    m_textAngle = field(ID_TEXT_ANGLE, wxS("0"), 40);
    add(r, m_textAngle);
    label(r, Translated("度"));

    // ---- template type
    wxStaticBoxSizer* type = group(_("Template type"));
    r = row(type);
    // wxRB_GROUP on the first button makes the three one exclusive group. Their index is what
    // GetKind returns (0 to 2), one less than the stored Type setting (1 to 3).
    m_kind[0] = new wxRadioButton(this, ID_RECTANGLE, _("Rectangle"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_kind[1] = new wxRadioButton(this, ID_CONVEX_HULL, _("Convex-hull"));
    m_kind[2] = new wxRadioButton(this, ID_FRAME_LINES, _("Frame-lines"));
    for (wxRadioButton* kind : m_kind)
        add(r, kind);
    m_kind[0]->SetValue(true);
    r = row(type);
    // m_corner[i] gets id ID_LEFT_TOP + i and is read and saved under LeftTop, RightTop,
    // LeftBottom and RightBottom in that order, the order CanFixSlots relies on.
    const char* cornerLabels[4] = {wxTRANSLATE("左上"), wxTRANSLATE("右上"), wxTRANSLATE("左下"), wxTRANSLATE("右下")};
    for (int i = 0; i < 4; ++i)
    {
        m_corner[i] = new wxCheckBox(this, ID_LEFT_TOP + i, Translated(cornerLabels[i]));
        add(r, m_corner[i]);
    }
    m_radius = field(ID_RADIUS, wxS("1.0"), 40);
    m_radius->SetToolTip(Translated("圆角半径"));
    add(r, m_radius);
    label(r, unitName);

    // ---- fixing slots
    wxStaticBoxSizer* slots = group(Translated("模板缝纫机专用模板"));
    wxGridBagSizer* grid = new wxGridBagSizer(0, 0);
    grid->SetEmptyCellSize(wxSize(10, 20));
    slots->Add(grid, 0, wxALL, 2);
    auto cell = [grid](wxWindow* w, int rowAt, int column, int span = 1) {
        grid->Add(w, wxGBPosition(rowAt, column), wxGBSpan(1, span), wxALIGN_CENTER_VERTICAL | wxALL, 3);
    };
    auto text = [this](const wxString& t) { return new wxStaticText(this, wxID_STATIC, t); };
    auto withUnit = [text](wxWindow* w, const wxString& caption, const wxString& after) {
        wxBoxSizer* s = new wxBoxSizer(wxHORIZONTAL);
        s->Add(text(caption), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
        s->Add(w, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
        s->Add(text(after), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
        return s;
    };
    m_fixSlot = new wxCheckBox(this, ID_FIX_SLOT, Translated("自动开卡槽"));
    cell(m_fixSlot, 0, 0, 2);
    cell(text(Translated("卡槽数量")), 0, 2, 2);
    m_slotCountField = field(ID_SLOT_COUNT, wxS("1"), 40, wxTE_CENTRE);
    cell(m_slotCountField, 0, 4);
    cell(text(Translated("个")), 0, 5);
    m_distField = field(ID_DIST_TO_CENTER, wxS("3.0"), 40, wxTE_CENTRE);
    grid->Add(withUnit(m_distField, Translated("距中"), unitName), wxGBPosition(0, 6), wxGBSpan(1, 3));
    cell(text(Translated("卡槽类型")), 1, 0);
    const wxString shapes[2] = {Translated("方角"), Translated("圆角")};
    // Two shapes, so m_slotType is 0 or 1 when chosen here; LoadSettings applies a stored type
    // only within the choice's range.
    m_slotTypeChoice = new wxChoice(this, ID_SLOT_TYPE, wxDefaultPosition, wxDefaultSize, 2, shapes);
    m_slotTypeChoice->SetSelection(0);
    cell(m_slotTypeChoice, 1, 1, 2);
    m_widthField = field(ID_SLOT_WIDTH, wxS("0.5"), 40, wxTE_CENTRE);
    grid->Add(withUnit(m_widthField, Translated("宽度"), unitName), wxGBPosition(1, 3), wxGBSpan(1, 3));
    m_depthField = field(ID_SLOT_DEPTH, wxS("1.0"), 40, wxTE_CENTRE);
    grid->Add(withUnit(m_depthField, Translated("深度"), unitName), wxGBPosition(1, 6), wxGBSpan(1, 3));

    // ---- buttons
    r = row(top);
    AddOkCancelButtons(this, r, wxALIGN_CENTER_VERTICAL | wxALL, 3);

    // Installed on every field that holds a length, but not on the angle or slot count fields.
    for (wxTextCtrl* length : {m_seam, m_margin[0], m_margin[1], m_margin[2], m_margin[3], m_textHeight, m_radius,
                               m_distField, m_widthField, m_depthField})
        InstallInchInputHook(length);
    // Built-in defaults in the garment's unit; LoadSettings then replaces the radius, and SetPiece
    // may replace both.
    m_textHeight->ChangeValue(Fixed3(CUnit::CMTo(0.7f, unit)));
    m_radius->ChangeValue(Fixed3(CUnit::CMTo(1.0f, unit)));
    LoadSettings();
    // Names from earlier templates are offered in the drop-down.
    if (CDesignApp* app = CDesignApp::Running())
        m_name->Append(app->ZidNames);
}

void CTemplateDlg::LoadSettings()
{
    const UNIT unit = GarmentUnit();
    // The seam's own handler copies it into the margins first.
    m_seam->SetValue(Shown(CSetting::GetIniFloat(ZidParam, wxS("ZidSeam"), 1.0f), unit));
    const char* margins[4] = {"EdgeTop", "EdgeBottom", "EdgeLeft", "EdgeRight"};
    for (int i = 0; i < 4; ++i)
        m_margin[i]->ChangeValue(Shown(CSetting::GetIniFloat(ZidParam, wxString::FromAscii(margins[i]), 1.0f), unit));
    const int kind = CSetting::GetIniInt(ZidParam, wxS("Type"), 1);
    // A Type outside 1 to 3 leaves the Rectangle default selected.
    if (kind >= 1 && kind <= 3)
        m_kind[kind - 1]->SetValue(true);
    const char* corners[4] = {"LeftTop", "RightTop", "LeftBottom", "RightBottom"};
    for (int i = 0; i < 4; ++i)
        m_corner[i]->SetValue(CSetting::GetIniBool(ZidParam, wxString::FromAscii(corners[i]), false));
    m_radius->ChangeValue(Shown(CSetting::GetIniFloat(ZidParam, wxS("RoundRadiu"), 1.0f), unit));
    m_genFixSlot = CSetting::GetIniBool(ZidParam, wxS("GenFixSlot"), false);
    m_fixSlot->SetValue(m_genFixSlot);
    // The members are set directly because ChangeValue does not run the text handlers that
    // otherwise keep them in step with the fields.
    m_slotCount = CSetting::GetIniInt(ZidParam, wxS("FixSlotNum"), 1);
    m_slotCountField->ChangeValue(wxString::Format(wxS("%d"), m_slotCount));
    // Stored in centimetres but held and shown in the garment's unit; SaveSettings converts back
    // with ToCM.
    m_distToCenter = CUnit::CMTo(CSetting::GetIniFloat(ZidParam, wxS("DistToCenter"), 3.0f), unit);
    m_distField->ChangeValue(CUnit::GetAsString(unit, m_distToCenter));
    m_slotType = CSetting::GetIniInt(ZidParam, wxS("FixSlotType"), 0);
    if (m_slotType >= 0 && m_slotType < int(m_slotTypeChoice->GetCount()))
        m_slotTypeChoice->SetSelection(m_slotType);
    m_slotWidth = CUnit::CMTo(CSetting::GetIniFloat(ZidParam, wxS("FixSlotWidth"), 0.5f), unit);
    m_widthField->ChangeValue(CUnit::GetAsString(unit, m_slotWidth));
    m_slotDepth = CUnit::CMTo(CSetting::GetIniFloat(ZidParam, wxS("FixSlotDepth"), 1.0f), unit);
    m_depthField->ChangeValue(CUnit::GetAsString(unit, m_slotDepth));
}

void CTemplateDlg::SaveSettings()
{
    const UNIT unit = GarmentUnit();
    auto cm = [unit](float value) { return CUnit::ToCM(unit, value); };
    CSetting::SetIniFloat(ZidParam, wxS("ZidSeam"), cm(GetValue(ID_SEAM)));
    CSetting::SetIniFloat(ZidParam, wxS("EdgeLeft"), cm(GetValue(ID_LEFT)));
    CSetting::SetIniFloat(ZidParam, wxS("EdgeTop"), cm(GetValue(ID_TOP)));
    CSetting::SetIniFloat(ZidParam, wxS("EdgeRight"), cm(GetValue(ID_RIGHT)));
    CSetting::SetIniFloat(ZidParam, wxS("EdgeBottom"), cm(GetValue(ID_BOTTOM)));
    // Type is written as 1 to 3, one more than GetKind, and 0 only if no button is on.
    int kind = 0;
    for (int i = 0; i < 3 && !kind; ++i)
        if (m_kind[i]->GetValue())
            kind = i + 1;
    CSetting::SetIniInt(ZidParam, wxS("Type"), kind);
    // Each corner goes under the key LoadSettings reads it from, so the order of the writes does
    // not matter.
    CSetting::SetIniBool(ZidParam, wxS("LeftTop"), m_corner[0]->GetValue());
    CSetting::SetIniBool(ZidParam, wxS("RightTop"), m_corner[1]->GetValue());
    CSetting::SetIniBool(ZidParam, wxS("RightBottom"), m_corner[3]->GetValue());
    CSetting::SetIniBool(ZidParam, wxS("LeftBottom"), m_corner[2]->GetValue());
    CSetting::SetIniFloat(ZidParam, wxS("RoundRadiu"), cm(GetValue(ID_RADIUS)));
    // The slot values come from the members the event handlers keep rather than from the fields,
    // so a field disabled after an edit still saves its last value.
    CSetting::SetIniBool(ZidParam, wxS("GenFixSlot"), m_genFixSlot);
    CSetting::SetIniInt(ZidParam, wxS("FixSlotNum"), m_slotCount);
    CSetting::SetIniFloat(ZidParam, wxS("DistToCenter"), cm(m_distToCenter));
    CSetting::SetIniInt(ZidParam, wxS("FixSlotType"), m_slotType);
    CSetting::SetIniFloat(ZidParam, wxS("FixSlotWidth"), cm(m_slotWidth));
    CSetting::SetIniFloat(ZidParam, wxS("FixSlotDepth"), cm(m_slotDepth));
}

void CTemplateDlg::SetPiece(CPiece* piece)
{
    m_piece = piece;
    // An existing piece's seam and template kind cannot change. With a piece, the update-UI
    // handlers also disable the margins, corners and slots.
    m_seam->Enable(!piece);
    for (wxRadioButton* kind : m_kind)
        kind->Enable(!piece);
    if (piece)
    {
        m_textHeight->ChangeValue(Fixed3(piece->GetTextHeight()));
        m_textAngle->ChangeValue(Fixed3(piece->GetTextAngle()));
        m_name->SetValue(piece->GetName());
        // The piece keeps its own text height and angle; the radius stays as loaded.
        return;
    }
    // The defaults of new templates are kept in centimetres, as those of
    // new pieces, whatever the garment's unit.
    const UNIT unit = GarmentUnit();
    m_textHeight->ChangeValue(Fixed3(CUnit::CMTo(CSetting::GetPieceTextHeight(), unit)));
    // Text height and radius come from the piece defaults, which OnOK updates for new and renamed
    // templates.
    m_radius->ChangeValue(Fixed3(CUnit::CMTo(CSetting::GetIniFloat(PieceInfo, wxS("RoundRadiu"), 1.0f), unit)));
}

wxString CTemplateDlg::GetTemplateName() const
{
    // After OK this is the settled name, which may carry a (n) suffix, rather than the combo's
    // text.
    return m_confirmed ? m_confirmedName : m_name->GetValue();
}

void CTemplateDlg::SetTemplateName(const wxString& name)
{
    m_name->SetValue(name);
}

wxTextCtrl* CTemplateDlg::Field(int id) const
{
    // Null when the id names no text field; GetValue then returns 0.
    return dynamic_cast<wxTextCtrl*>(FindWindow(id));
}

float CTemplateDlg::GetValue(int id) const
{
    const wxTextCtrl* field = Field(id);
    return field ? CUnit::StringToFloat(field->GetValue()) : 0.0f;
}

bool CTemplateDlg::IsOn(int id) const
{
    // A radio button or a check box with that id counts; any other window, or none, gives false.
    if (const wxRadioButton* radio = dynamic_cast<wxRadioButton*>(FindWindow(id)))
        return radio->GetValue();
    const wxCheckBox* box = dynamic_cast<wxCheckBox*>(FindWindow(id));
    return box && box->GetValue();
}

int CTemplateDlg::GetKind() const
{
    // Index of the chosen kind; it falls back to 2 when neither of the first two buttons is on.
    return m_kind[0]->GetValue() ? 0 : m_kind[1]->GetValue() ? 1 : 2;
}

void CTemplateDlg::EnableFrameLines(bool enable)
{
    m_kind[2]->Enable(enable);
    // Keeps the selection on an enabled button: disabling frame lines while they are chosen
    // switches to rectangle.
    if (!enable && m_kind[2]->GetValue())
        m_kind[0]->SetValue(true);
}

bool CTemplateDlg::CanFixSlots() const
{
    // Slots apply only to a new rectangle template whose rectangle button is enabled.
    if (m_piece || !m_kind[0]->IsEnabled() || !m_kind[0]->GetValue())
        return false;
    const bool lt = m_corner[0]->GetValue(), rt = m_corner[1]->GetValue();
    const bool lb = m_corner[2]->GetValue(), rb = m_corner[3]->GetValue();
    if (int(lt) + int(rt) + int(lb) + int(rb) != 2)
        return false;
    // Exactly two corners, and on one side: the top, left, right or bottom pair. A diagonal pair
    // such as left-top with right-bottom counts two but fails here.
    return (lt && rt) || (lt && lb) || (rt && rb) || (lb && rb);
}

bool CTemplateDlg::IsFixSlotOn() const
{
    return CanFixSlots() && m_fixSlot->GetValue();
}

wxString CTemplateDlg::CleanName(const wxString& typed)
{
    wxString name;
    // Drops control characters below 0x20 and DEL, then trims trailing white space only, so " Back
    // \n" becomes " Back".
    for (wxUniChar c : typed)
        if (c >= 0x20 && c != 0x7F)
            name += c;
    name.Trim(true);
    return name;
}

wxString CTemplateDlg::UniqueName(const CDataManage* store, const wxString& name)
{
    if (!store || !store->GetPiece(name))
        return name;
    // Tries name(2), name(3) and so on until the shown size has no piece of that name. With Back
    // and Back(2) taken, it returns Back(3).
    for (int n = 2;; ++n)
    {
        const wxString candidate = wxString::Format(wxS("%s(%d)"), name, n);
        if (!store->GetPiece(candidate))
            return candidate;
    }
}

// ---------------------------------------------------------------- events

void CTemplateDlg::OnSeamText(wxCommandEvent&)
{
    // Typing a seam overwrites all four margins, which can then be edited one by one.
    const wxString seam = m_seam->GetValue();
    for (wxTextCtrl* margin : m_margin)
        margin->ChangeValue(seam);
}

void CTemplateDlg::OnUpdateMargin(wxUpdateUIEvent& event)
{
    // Margins apply only to a rectangle made without an existing piece.
    event.Enable(!m_piece && m_kind[0]->GetValue());
}

void CTemplateDlg::OnUpdateCorner(wxUpdateUIEvent& event)
{
    // Corner rounding applies only to a rectangle whose kind can still be chosen, so not with a
    // piece.
    event.Enable(m_kind[0]->IsEnabled() && m_kind[0]->GetValue());
}

void CTemplateDlg::OnFixSlotClicked(wxCommandEvent& event)
{
    // Kept in a member so that SaveSettings stores it even when the box is later disabled.
    m_genFixSlot = event.IsChecked();
}

void CTemplateDlg::OnUpdateFixSlot(wxUpdateUIEvent& event)
{
    event.Enable(CanFixSlots());
}

void CTemplateDlg::OnSlotCountText(wxCommandEvent&)
{
    // A count typed as "3 slots" gives 3; text without a leading number gives 0.
    m_slotCount = LeadingInt(m_slotCountField->GetValue());
}

void CTemplateDlg::OnUpdateSlotField(wxUpdateUIEvent& event)
{
    event.Enable(IsFixSlotOn());
}

void CTemplateDlg::OnDistText(wxCommandEvent&)
{
    m_distToCenter = CUnit::StringToFloat(m_distField->GetValue());
}

void CTemplateDlg::OnUpdateDist(wxUpdateUIEvent& event)
{
    // The distance from the centre only matters with two or more slots.
    event.Enable(IsFixSlotOn() && m_slotCount > 1);
}

void CTemplateDlg::OnSlotTypeSelected(wxCommandEvent& event)
{
    m_slotType = event.GetSelection();
}

void CTemplateDlg::OnWidthText(wxCommandEvent&)
{
    m_slotWidth = CUnit::StringToFloat(m_widthField->GetValue());
}

void CTemplateDlg::OnDepthText(wxCommandEvent&)
{
    m_slotDepth = CUnit::StringToFloat(m_depthField->GetValue());
}

void CTemplateDlg::OnUpdateOK(wxUpdateUIEvent& event)
{
    // A name that is empty after CleanName, or a negative seam, keeps OK off.
    event.Enable(!CleanName(m_name->GetValue()).IsEmpty() && GetValue(ID_SEAM) >= 0);
}

void CTemplateDlg::OnOK(wxCommandEvent& event)
{
    // Settings are saved before the name is settled, so they persist whatever name results.
    SaveSettings();
    const wxString typed = CleanName(m_name->GetValue());
    // Both sides are compared after cleaning, so a stored name with a trailing space still counts
    // as unchanged.
    if (m_piece && typed == CleanName(m_piece->GetName()))
    {
        // Unchanged: the template keeps its name as it is stored.
        m_confirmedName = m_piece->GetName();
    }
    else
    {
        // A new or renamed template gets a name that is free in the shown size, and its text
        // height and radius become the defaults for new ones.
        m_confirmedName = UniqueName(ShownSize(), typed);
        const UNIT unit = GarmentUnit();
        CSetting::SetPieceTextHeight(CUnit::ToCM(unit, GetValue(ID_TEXT_HEIGHT)));
        CSetting::SetIniFloat(PieceInfo, wxS("RoundRadiu"), CUnit::ToCM(unit, GetValue(ID_RADIUS)));
    }
    // The combo shows the settled name, and GetTemplateName returns it from now on.
    m_name->SetValue(m_confirmedName);
    m_confirmed = true;
    // The names are kept joined with "^": a name holding one is used but
    // not offered again.
    CDesignApp* app = CDesignApp::Running();
    // The lookup is case-sensitive, so Back and back are both kept; the typed name is added, not
    // the suffixed one.
    if (app && !typed.IsEmpty() && typed.Find(NameJoin) == wxNOT_FOUND && app->ZidNames.Index(typed, true) == wxNOT_FOUND)
        app->ZidNames.Add(typed);
    // Lets the default handler end the dialog with wxID_OK.
    event.Skip();
}
