/*
 * Runs the inner dart dialog. The tool calls SetData with the picked centre and waist lines; it
 * finds their crossing once and caches it in m_crossX, m_crossY and m_t. After that, every edit of
 * the waist, step, yard grid, up or down width calls DrawPreview, which grades the waist width for
 * the canvas's size and passes the cached crossing to the static MakePreview. IsValid, Between and
 * the update-UI handlers read the same members to gate the Up field, the Keep box and OK.
 * m_crosses stays false until SetData finds a finite crossing, so until then no outline is made
 * and Up stays disabled.
 */
#include "design/piece/InnerDartDlg.h"

#include <cmath>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "design/app/DesignApp.h"
#include "design/canvas/DesignWnd.h"
#include "design/grading/SingleYardGridDlg.h"
#include "design/param/ProgramBitmap.h"
#include "design/piece/DartPreview.h"
#include "design/tools/InchInputHook.h"
#include "design/tools/ToolBehaviours.h"
#include "design/tools/ToolDialog.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/Unit.h"
#include "garvel/garment/Garment.h"
#include "garvel/piece/PointF.h"

wxIMPLEMENT_DYNAMIC_CLASS(CInnerDartDlg, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(CInnerDartDlg, wxDialog)
    EVT_TEXT(CInnerDartDlg::ID_WAIST, CInnerDartDlg::OnWaist)
    EVT_TEXT(CInnerDartDlg::ID_STEP, CInnerDartDlg::OnStep)
    EVT_BUTTON(CInnerDartDlg::ID_YARD, CInnerDartDlg::OnYard)
    EVT_TEXT(CInnerDartDlg::ID_UP, CInnerDartDlg::OnUp)
    EVT_UPDATE_UI(CInnerDartDlg::ID_UP, CInnerDartDlg::OnUpdateUp)
    EVT_TEXT(CInnerDartDlg::ID_DOWN, CInnerDartDlg::OnDown)
    EVT_CHECKBOX(CInnerDartDlg::ID_KEEP, CInnerDartDlg::OnKeep)
    EVT_UPDATE_UI(CInnerDartDlg::ID_KEEP, CInnerDartDlg::OnUpdateKeep)
    EVT_UPDATE_UI(wxID_OK, CInnerDartDlg::OnUpdateOK)
    EVT_UPDATE_UI(CInnerDartDlg::ID_STEP, CInnerDartDlg::OnUpdateGrading)
    EVT_UPDATE_UI(CInnerDartDlg::ID_YARD, CInnerDartDlg::OnUpdateGrading)
wxEND_EVENT_TABLE()
// clang-format on

namespace {
// Widths whose magnitude is below this count as none. DrawPreview passes such a waist as 0 without
// grading it, and IsValid treats such waist, up and down values as missing.
constexpr float NoWidth = 0.00001f;
}

CInnerDartDlg::CInnerDartDlg()
{
    Init();
}

CInnerDartDlg::CInnerDartDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                             const wxSize& size, long style)
{
    Init();
    // Init runs first, so the default m_waist it computes is there for Create to write into the
    // waist field.
    Create(parent, id, caption, pos, size, style);
}

void CInnerDartDlg::Init()
{
    // When no application is running, the unit falls back to centimetres and m_grid is left as
    // constructed.
    CDesignApp* app = CDesignApp::Running();
    const UNIT unit = app ? app->GetGarment().GetSizeGrid()->GetUnit() : UNIT_CM;
    if (app)
        MakeSizeGrid(m_grid, *app->GetGarment().GetSizeGrid());
    // The default waist is 1 cm in the garment's unit, passed through the same two-place text the
    // field shows. m_waist therefore equals the parse of that text, so OnWaist sees no change
    // until the user edits it. In centimetres this is 1.00, which parses to 1.
    m_waist = CUnit::StringToFloat(wxString::Format(wxS("%.2f"), CUnit::CMTo(1.0f, unit)));
    m_up = 0;
    m_down = 0;
    m_keep = false;
    m_canvas = nullptr;
    m_centreId = -1;
    m_waistId = -1;
    m_t = 0.5f;
    m_crossX = 0;
    m_crossY = 0;
}

bool CInnerDartDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                           const wxSize& size, long style)
{
    if (!CreateToolDialog(*this, parent, id, caption, pos, size, style, [this] { CreateControls(); }))
        return false;
    // CreateControls gives each unit label a CM placeholder, which is replaced here by the
    // garment's unit name.
    for (wxStaticText* unit : {m_waistUnit, m_upUnit, m_downUnit})
        unit->SetLabel(GarmentUnitName());
    // ChangeValue sends no text event, so OnWaist and DrawPreview do not run before SetData has
    // supplied the canvas and lines.
    m_waistText->ChangeValue(wxString::Format(wxS("%.2f"), m_waist));
    // The step field gets the same inch-input hook as the three widths, since it holds the
    // per-size increment of the waist width.
    for (wxTextCtrl* field : {m_waistText, m_stepText, m_upText, m_downText})
        InstallInchInputHook(field);
    return true;
}

void CInnerDartDlg::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto label = [this](wxSizer* row, const wxString& text) {
        row->Add(new wxStaticText(this, wxID_STATIC, text), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    };
    auto field = [this](wxSizer* row, int id, const wxString& value) {
        wxTextCtrl* text = new wxTextCtrl(this, id, value, wxDefaultPosition, wxSize(50, -1));
        row->Add(text, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        return text;
    };
    // Proportion 1 on a row's first unit label lets it take the spare width, which pushes the next
    // label and field to the right edge. The last label on a row passes 0.
    auto unit = [this](wxSizer* row, int proportion) {
        wxStaticText* text = new wxStaticText(this, wxID_STATIC, _("CM"));
        row->Add(text, proportion, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        return text;
    };

    wxBoxSizer* row1 = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row1, 0, wxEXPAND | wxALL, 5);
    label(row1, _("Waist width"));
    // The 1 written here is replaced in Create by the converted default m_waist.
    m_waistText = field(row1, ID_WAIST, wxS("1"));
    m_waistUnit = unit(row1, 1);
    label(row1, _("Yard data"));
    m_stepText = field(row1, ID_STEP, wxS("0"));
    row1->Add(new wxBitmapButton(this, ID_YARD, EditYardBitmap()), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxBoxSizer* row2 = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row2, 0, wxEXPAND | wxALL, 5);
    label(row2, _("Up width"));
    m_upText = field(row2, ID_UP, wxS("0"));
    m_upUnit = unit(row2, 1);
    label(row2, _("Down width"));
    m_downText = field(row2, ID_DOWN, wxS("0"));
    m_downUnit = unit(row2, 0);

    top->Add(new wxCheckBox(this, ID_KEEP, _("Keep down center line and waist line")), 0, wxALIGN_LEFT | wxALL, 5);
    AddOkCancelRows(this, top);
}

void CInnerDartDlg::SetData(CDesignWnd* canvas, int centreId, int waistId)
{
    m_canvas = canvas;
    m_centreId = centreId;
    m_waistId = waistId;
    // Reset first, so a missing object or parallel lines leave no crossing rather than the
    // previous one.
    m_crosses = false;
    CDataManage* store = canvas ? canvas->GetDM() : nullptr;
    CDataObj* centre = store ? store->GetObject(centreId) : nullptr;
    CDataObj* waist = store ? store->GetObject(waistId) : nullptr;
    if (centre && waist && centre->NumPoints() >= 2 && waist->NumPoints() >= 2)
    {
        // Only each line's first and last points are used, so a curved line is treated as its
        // chord.
        const CPointF* a0 = centre->Point(0);
        const CPointF* a1 = centre->Point(centre->NumPoints() - 1);
        const CPointF* b0 = waist->Point(0);
        const CPointF* b1 = waist->Point(waist->NumPoints() - 1);
        float x = 0, y = 0, t = 0, s = 0;
        // Parallel lines have no crossing; the dart then has no place.
        if (CMathOp::SegSegCross(a0->x(), a0->y(), a1->x(), a1->y(), b0->x(), b0->y(), b1->x(), b1->y(), &x, &y, &t,
                                 &s) &&
            std::isfinite(x) && std::isfinite(y))
        {
            float fx = 0, fy = 0, along = 0;
            // The crossing is projected onto the centre chord to get its parameter along A0-A1. A
            // value of m_t at or below 0, or at or above 1, puts the crossing at or beyond an end,
            // and MakePreview and Between treat that case separately.
            CMathOp::PtToLineApeak(x, y, a0->x(), a0->y(), a1->x(), a1->y(), fx, fy, &along);
            m_crossX = x;
            m_crossY = y;
            m_t = along;
            // If the parameter is not finite, m_crosses stays false even though the crossing point
            // has been stored.
            m_crosses = std::isfinite(along);
        }
    }
    // The preview is drawn even when no crossing was found, so the overlay follows the new picks.
    DrawPreview();
}

std::vector<CPolylineFBase> CInnerDartDlg::MakePreview(float a0x, float a0y, float a1x, float a1y, float cx, float cy,
                                                       float t, float w, float up, float down)
{
    // across offsets a point by half across the centre chord through CalcuPtWithSegmentApeak; a
    // positive half and a negative half give the two sides of the dart.
    auto across = [&](float px, float py, float half, float& ox, float& oy) {
        CMathOp::CalcuPtWithSegmentApeak(a0x, a0y, a1x, a1y, px, py, half, ox, oy);
    };
    float w1x, w1y, w2x, w2y;
    // W1 and W2 are the mouth corners on the waist crossing, w/2 to either side of it.
    across(cx, cy, w / 2, w1x, w1y);
    across(cx, cy, -w / 2, w2x, w2y);
    // strip runs from W1 to the far corner on W1's side at the given end, then to the other far
    // corner, then to W2. With closed set it repeats W1 to shut the loop.
    auto strip = [&](float ex, float ey, float width, bool closed) {
        float d1x, d1y, d2x, d2y;
        across(ex, ey, width / 2, d1x, d1y);
        across(ex, ey, -width / 2, d2x, d2y);
        CPolylineFBase p;
        p.AddPoint(w1x, w1y);
        p.AddPoint(d1x, d1y);
        p.AddPoint(d2x, d2y);
        p.AddPoint(w2x, w2y);
        if (closed)
            p.AddPoint(w1x, w1y);
        return p;
    };
    std::vector<CPolylineFBase> out;
    // Worked case between the ends: A0 (0,0), A1 (0,10), crossing (0,4), t 0.4, w 2, up 0, down 1.
    // This gives a strip from the mouth to A0 whose far corners are both A0 offset by zero, a
    // pointed dart, plus a strip to A1 with corners 0.5 either side. At t 0 or below, one closed
    // loop runs to A1 with the down width; at t 1 or above, it runs to A0.
    if (t <= 0)
        out.push_back(strip(a1x, a1y, down, true));
    else if (t >= 1)
        out.push_back(strip(a0x, a0y, down, true));
    else
    {
        out.push_back(strip(a0x, a0y, up, false));
        out.push_back(strip(a1x, a1y, down, false));
    }
    // A single non-finite coordinate anywhere empties the whole result, so no partial outline is
    // drawn.
    return AllFinite(out) ? out : std::vector<CPolylineFBase>();
}

void CInnerDartDlg::DrawPreview()
{
    CDataManage* store = m_canvas ? m_canvas->GetDM() : nullptr;
    CDataObj* centre = store ? store->GetObject(m_centreId) : nullptr;
    // Nothing is drawn and m_preview is kept when either picked object cannot be found.
    if (!centre || !store->GetObject(m_waistId))
        return;
    m_preview.clear();
    if (m_crosses && centre->NumPoints() >= 2)
    {
        // Only the waist width is graded for the canvas's size through m_grid; up and down reach
        // MakePreview as typed.
        const float w = std::fabs(m_waist) < NoWidth ? 0.0f : GradedInSize(m_canvas, m_waist, m_grid);
        const CPointF* a0 = centre->Point(0);
        const CPointF* a1 = centre->Point(centre->NumPoints() - 1);
        m_preview = MakePreview(a0->x(), a0->y(), a1->x(), a1->y(), m_crossX, m_crossY, m_t, w, m_up, m_down);
    }
    // The overlay is drawn even when m_preview is empty, as when the lines do not cross.
    DrawYellowOverlay(m_canvas, m_preview);
}

bool CInnerDartDlg::IsValid() const
{
    // Example: a crossing between the ends with waist 0, up 0 and down 1 fails, since both end
    // widths are then needed. The same values pass when the crossing lies at or beyond an end,
    // where only the down width is drawn.
    const bool waist = std::fabs(m_waist) >= NoWidth;
    const bool down = std::fabs(m_down) >= NoWidth;
    if (Between())
        return waist || (std::fabs(m_up) >= NoWidth && down);
    return waist || down;
}

void CInnerDartDlg::OnWaist(wxCommandEvent& /*event*/)
{
    const float value = CUnit::StringToFloat(m_waistText->GetValue());
    // Text events arrive on every keystroke; an unchanged parse, such as 1 becoming 1.0, skips the
    // redraw.
    if (value == m_waist)
        return;
    m_waist = value;
    DrawPreview();
}

void CInnerDartDlg::OnStep(wxCommandEvent& /*event*/)
{
    // The step field has no equality check: each change refills m_grid as a ramp of the typed
    // increment, then redraws because the graded waist width may change.
    FillStepRamp(m_grid, CUnit::StringToFloat(m_stepText->GetValue()));
    DrawPreview();
}

void CInnerDartDlg::OnYard(wxCommandEvent& /*event*/)
{
    // The preview is redrawn only when Edit returns true.
    if (CSingleYardGridDlg::Edit(this, ID_YARD_POPUP, m_grid))
        DrawPreview();
}

void CInnerDartDlg::OnUp(wxCommandEvent& /*event*/)
{
    const float value = CUnit::StringToFloat(m_upText->GetValue());
    if (value == m_up)
        return;
    m_up = value;
    DrawPreview();
}

void CInnerDartDlg::OnDown(wxCommandEvent& /*event*/)
{
    const float value = CUnit::StringToFloat(m_downText->GetValue());
    if (value == m_down)
        return;
    m_down = value;
    DrawPreview();
}

void CInnerDartDlg::OnKeep(wxCommandEvent& event)
{
    // The value is only stored here; nothing in the preview depends on it.
    m_keep = event.IsChecked();
}

void CInnerDartDlg::OnUpdateUp(wxUpdateUIEvent& event)
{
    // Up is used only for a crossing strictly between the ends, so the field is disabled
    // otherwise, including before any crossing is found.
    event.Enable(Between());
}

void CInnerDartDlg::OnUpdateKeep(wxUpdateUIEvent& event)
{
    // Sets the box to m_keep on every update-UI pass.
    event.Check(m_keep);
}

void CInnerDartDlg::OnUpdateOK(wxUpdateUIEvent& event)
{
    event.Enable(IsValid());
}

void CInnerDartDlg::OnUpdateGrading(wxUpdateUIEvent& event)
{
    // The step field and yard button are enabled only for a parametric garment.
    event.Enable(IsParametricGarment());
}
