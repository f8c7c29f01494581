/*
 * Builds the fill-grid settings dialog and moves values between its controls and a CPieceFillGrid.
 * Create runs CreateControls inside CreateToolDialog and then picks line type 1; the tool calls
 * ShowGrid to load a grid and ReadGrid after OK to store it back. Update-UI handlers recompute, on
 * each idle pass, which gap fields apply to the chosen line type, whether the cross angle is
 * editable and whether OK is enabled through IsValid. The per-size table m_grid is sized from the
 * garment's size grid in Init and changes either when a step is typed or through the popup table
 * editor.
 */
#include "design/piece/PieceFillDlg.h"

#include <cmath>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "shell/AppDialog.h"
#include "design/app/DesignApp.h"
#include "design/grading/SingleYardGridDlg.h"
#include "design/param/ProgramBitmap.h"
#include "design/tools/LinePicker.h"
#include "design/tools/ToolBehaviours.h"
#include "design/tools/ToolDialog.h"
#include "garvel/foundation/Unit.h"
#include "garvel/garment/Garment.h"
#include "garvel/piece/PieceFillGrid.h"
#include "shell/AppEvents.h"

wxIMPLEMENT_DYNAMIC_CLASS(CPieceFillDlg, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(CPieceFillDlg, wxDialog)
    EVT_UPDATE_UI(CPieceFillDlg::ID_SPACE1, CPieceFillDlg::OnSpace1Update)
    EVT_UPDATE_UI(CPieceFillDlg::ID_SPACE2, CPieceFillDlg::OnSpace2Update)
    EVT_UPDATE_UI(CPieceFillDlg::ID_CROSS_ANGLE, CPieceFillDlg::OnCrossAngleUpdate)
    EVT_UPDATE_UI(wxID_OK, CPieceFillDlg::OnOKUpdate)
    EVT_TEXT(CPieceFillDlg::ID_YARD_STEP, CPieceFillDlg::OnYardStep)
    EVT_BUTTON(CPieceFillDlg::ID_YARD_BUTTON, CPieceFillDlg::OnYardButton)
    wx__DECLARE_EVT1(wxEVT_COMMAND_LINE_CHANGED, CPieceFillDlg::ID_LINE_TYPE,
                     wxCommandEventHandler(CPieceFillDlg::OnLineChanged))
wxEND_EVENT_TABLE()
// clang-format on

namespace {
// Shared parser for every numeric field, used both by ReadGrid and by the validity checks, so what
// enables OK is exactly what gets stored.
float Value(const wxTextCtrl* field)
{
    return CUnit::StringToFloat(field->GetValue());
}

// Falls back to centimetres when no design application is running, so the dialog can still be
// built on its own.
UNIT DocumentUnit()
{
    CDesignApp* app = CDesignApp::Running();
    return app ? app->GetGarment().GetSizeGrid()->GetUnit() : UNIT_CM;
}
} // namespace

CPieceFillDlg::CPieceFillDlg()
{
    // Init runs before any control exists, so m_grid already has its size columns when the step
    // field or the yard button is first used.
    Init();
}

CPieceFillDlg::CPieceFillDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                             const wxSize& size, long style)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

void CPieceFillDlg::Init()
{
    CDesignApp* app = CDesignApp::Running();
    // Without a running application m_grid is left as constructed.
    if (app)
        MakeSizeGrid(m_grid, *app->GetGarment().GetSizeGrid());
}

bool CPieceFillDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                           const wxSize& size, long style)
{
    // When the tool dialog cannot be created, false is returned and no line type is set.
    if (!CreateToolDialog(*this, parent, id, caption, pos, size, style, [this] { CreateControls(); }))
        return false;
    // Type 1 is among the types that use neither gap (see UsesSpace1 and UsesSpace2), so both gap
    // fields start disabled until another style is picked.
    m_linePicker->SetLineType(1);
    return true;
}

void CPieceFillDlg::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto row = [&]() {
        wxBoxSizer* sizer = new wxBoxSizer(wxHORIZONTAL);
        top->Add(sizer, 0, wxALIGN_LEFT | wxALL, 3);
        return sizer;
    };
    // Returns the label so the unit captions created with a CM placeholder can be relabelled once
    // the document unit is known.
    auto label = [&](wxBoxSizer* sizer, const wxString& text) {
        wxStaticText* control = new wxStaticText(this, wxID_STATIC, text);
        sizer->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        return control;
    };
    auto field = [&](wxBoxSizer* sizer, int id, const wxString& text, int width = 60) {
        wxTextCtrl* control = new wxTextCtrl(this, id, text, wxDefaultPosition, wxSize(width, -1));
        sizer->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        return control;
    };

    wxBoxSizer* line = row();
    label(line, _("Line style"));
    m_linePicker = new Picker::wxLinePicker(this, ID_LINE_TYPE);
    line->Add(m_linePicker, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxBoxSizer* style = row();
    label(style, _("Grid style"));
    m_cross = new wxRadioButton(this, ID_CROSS, _("&Cross"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_cross->SetValue(true);
    style->Add(m_cross, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_single = new wxRadioButton(this, ID_SINGLE, _("&Single"));
    m_single->SetValue(false);
    style->Add(m_single, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxBoxSizer* spaces = row();
    label(spaces, _("Line space"));
    m_space1 = field(spaces, ID_SPACE1, wxString());
    m_space2 = field(spaces, ID_SPACE2, wxString());
    wxStaticText* spaceUnit = label(spaces, _("CM"));

    wxBoxSizer* angle = row();
    label(angle, _("Line angle"));
    // The line angle defaults to 45 degrees and the angle between the two line families to 90,
    // which IsCrossAngle accepts.
    m_angle = field(angle, ID_ANGLE, wxS("45"));
    label(angle, _("Degree"));

    wxBoxSizer* crossAngle = row();
    label(crossAngle, _("LinesAngle"));
    m_crossAngle = field(crossAngle, ID_CROSS_ANGLE, wxS("90"));
    label(crossAngle, _("Degree"));

    wxBoxSizer* dist = row();
    label(dist, _("LinesSpace"));
    m_dist = field(dist, ID_DIST, wxString());
    wxStaticText* distUnit = label(dist, _("CM"));
    m_yardStep = field(dist, ID_YARD_STEP, wxString(), 30);
    m_yardStep->SetHelpText(_("Yard data"));
    m_yardButton = new wxBitmapButton(this, ID_YARD_BUTTON, EditYardBitmap());
    m_yardButton->SetHelpText(_("Edit yard"));
    dist->Add(m_yardButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    m_connectSew = new wxCheckBox(this, ID_CONNECT_SEW, _("Connected to sew edge"));
    top->Add(m_connectSew, 0, wxALIGN_LEFT | wxALL, 5);
    m_showAsFlag = new wxCheckBox(this, ID_SHOW_AS_FLAG, _("Show as flag"));
    top->Add(m_showAsFlag, 0, wxALIGN_LEFT | wxALL, 5);

    top->Add(new wxStaticLine(this, 10458, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
             wxEXPAND | wxALL, 5);
    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    AddOkCancelButtons(this, buttons);

    // Defaults are written in the document's unit: in centimetres the gaps read "1.00" and the
    // spacing "10.00"; ChangeValue fires no text events while the dialog is still being built.
    const UNIT unit = DocumentUnit();
    spaceUnit->SetLabel(CUnit::GetUnitName(unit));
    distUnit->SetLabel(CUnit::GetUnitName(unit));
    const wxString oneCm = wxString::Format(wxS("%.2f"), CUnit::CMTo(1.0f, unit));
    m_space1->ChangeValue(oneCm);
    m_space2->ChangeValue(oneCm);
    m_dist->ChangeValue(wxString::Format(wxS("%.2f"), CUnit::CMTo(10.0f, unit)));
}

void CPieceFillDlg::ShowGrid(const CPieceFillGrid& grid)
{
    m_linePicker->SetLineType(grid.GetStyle());
    m_cross->SetValue(grid.GetCross());
    m_single->SetValue(!grid.GetCross());
    m_space1->ChangeValue(wxString::Format(wxS("%f"), grid.GetSpace1()));
    m_space2->ChangeValue(wxString::Format(wxS("%f"), grid.GetSpace2()));
    m_angle->ChangeValue(wxString::Format(wxS("%f"), grid.GetAngle()));
    m_crossAngle->ChangeValue(wxString::Format(wxS("%f"), grid.GetCRAngle()));
    m_dist->ChangeValue(wxString::Format(wxS("%f"), grid.GetDist()));
    m_connectSew->SetValue(grid.GetConnectSew());
    m_showAsFlag->SetValue(grid.GetShowAsFlag());
}

void CPieceFillDlg::ReadGrid(CPieceFillGrid& grid) const
{
    grid.SetStyle(m_linePicker->GetLineType());
    // Only m_cross is read; m_single is its radio partner and carries no separate state.
    grid.SetCross(m_cross->GetValue());
    // Both gaps are stored whatever the line type, even when their fields were disabled.
    grid.SetSpace1(Value(m_space1));
    grid.SetSpace2(Value(m_space2));
    grid.SetAngle(Value(m_angle));
    grid.SetCRAngle(Value(m_crossAngle));
    grid.SetDist(Value(m_dist));
    grid.SetConnectSew(m_connectSew->GetValue());
    grid.SetShowAsFlag(m_showAsFlag->GetValue());
}

bool CPieceFillDlg::UsesSpace1(int lineType)
{
    // Types 1, 2, 15 and 16 take no first gap; type 3 returns true and type 1 false.
    return !(lineType == 1 || lineType == 2 || lineType == 15 || lineType == 16);
}

bool CPieceFillDlg::UsesSpace2(int lineType)
{
    // Types 1 to 6, 15 and 16 take no second gap, so type 3 enables only the first gap field and
    // type 7 enables both.
    return !((lineType >= 1 && lineType <= 6) || lineType == 15 || lineType == 16);
}

bool CPieceFillDlg::IsCrossAngle(float degrees)
{
    // The angle counts as whole when its fraction is under 0.00001, and a whole multiple of 180 is
    // then rejected: 90 gives true, 180 and -360 give false because fmod yields zero, 180.5 gives
    // true.
    const float whole = std::trunc(degrees);
    return !(std::fabs(degrees - whole) < 0.00001f && std::fmod(whole, 180.0f) == 0.0f);
}

bool CPieceFillDlg::IsValid() const
{
    const int type = m_linePicker->GetLineType();
    // Written as !(value > 0) so zero, negatives and a NaN all fail; a gap is checked only when
    // the current line type uses it, while the spacing must always be positive.
    if (UsesSpace1(type) && !(Value(m_space1) > 0))
        return false;
    if (UsesSpace2(type) && !(Value(m_space2) > 0))
        return false;
    if (!(Value(m_dist) > 0))
        return false;
    // The cross angle matters only for a crossed grid; a single grid passes with any angle, such
    // as 180.
    return !m_cross->GetValue() || IsCrossAngle(Value(m_crossAngle));
}

void CPieceFillDlg::OnSpace1Update(wxUpdateUIEvent& event)
{
    event.Enable(UsesSpace1(m_linePicker->GetLineType()));
}

void CPieceFillDlg::OnSpace2Update(wxUpdateUIEvent& event)
{
    event.Enable(UsesSpace2(m_linePicker->GetLineType()));
}

void CPieceFillDlg::OnCrossAngleUpdate(wxUpdateUIEvent& event)
{
    event.Enable(m_cross->GetValue());
}

void CPieceFillDlg::OnOKUpdate(wxUpdateUIEvent& event)
{
    event.Enable(IsValid());
}

void CPieceFillDlg::OnYardStep(wxCommandEvent& /*event*/)
{
    // Fires on every change of the step text, so m_grid is refilled by FillStepRamp from the value
    // as typed at each keystroke.
    FillStepRamp(m_grid, Value(m_yardStep));
}

void CPieceFillDlg::OnYardButton(wxCommandEvent& /*event*/)
{
    CSingleYardGridDlg::Edit(this, ID_YARD_POPUP, m_grid);
}

// Handling the picker's command event without Skip keeps it from propagating to parent windows;
// the gap fields follow the new type through the update-UI handlers instead.
void CPieceFillDlg::OnLineChanged(wxCommandEvent& /*event*/)
{
    // The picker's change stops here.
}
