/*
 * Collects the values of an average expand and previews the result on a canvas overlay as they
 * change. Each side keeps an amount per cut and a total over all cuts, where total = amount × cut
 * count. Editing either field recomputes the other and writes it back through ShowValue. SetData
 * hands over the canvas and the two lines. After that, each value handler ends in UpdatePreview,
 * which builds an AvgExpandShape through PreviewShape and draws it with OpenGL. Update-UI handlers
 * enable the grading controls, the direction choice and OK from the same members.
 */
#include "design/piece/ExpandAvgDlg.h"

#include <cmath>
#include <utility>

#include <GL/gl.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "bspline/BSpline.h"
#include "design/app/DesignApp.h"
#include "design/canvas/DesignWnd.h"
#include "design/grading/SingleYardGridDlg.h"
#include "design/param/ProgramBitmap.h"
#include "design/piece/AvgExpandShape.h"
#include "design/piece/DartPreview.h"
#include "design/tools/InchInputHook.h"
#include "design/tools/ToolBehaviours.h"
#include "design/tools/ToolDialog.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/foundation/Unit.h"
#include "garvel/garment/Garment.h"
#include "garvel/piece/PolylineF.h"

wxIMPLEMENT_DYNAMIC_CLASS(CExpandAvgDlg, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(CExpandAvgDlg, wxDialog)
    EVT_SPINCTRL(CExpandAvgDlg::ID_CUT_COUNT, CExpandAvgDlg::OnCutCountSpin)
    EVT_TEXT(CExpandAvgDlg::ID_CUT_COUNT, CExpandAvgDlg::OnCutCountText)
    EVT_TEXT(CExpandAvgDlg::ID_AMOUNT_A, CExpandAvgDlg::OnAmount)
    EVT_TEXT(CExpandAvgDlg::ID_AMOUNT_B, CExpandAvgDlg::OnAmount)
    EVT_TEXT(CExpandAvgDlg::ID_TOTAL_A, CExpandAvgDlg::OnTotal)
    EVT_TEXT(CExpandAvgDlg::ID_TOTAL_B, CExpandAvgDlg::OnTotal)
    EVT_TEXT(CExpandAvgDlg::ID_STEP_A, CExpandAvgDlg::OnStep)
    EVT_TEXT(CExpandAvgDlg::ID_STEP_B, CExpandAvgDlg::OnStep)
    EVT_BUTTON(CExpandAvgDlg::ID_GRID_A, CExpandAvgDlg::OnGridButton)
    EVT_BUTTON(CExpandAvgDlg::ID_GRID_B, CExpandAvgDlg::OnGridButton)
    EVT_UPDATE_UI_RANGE(CExpandAvgDlg::ID_STEP_A, CExpandAvgDlg::ID_GRID_B, CExpandAvgDlg::OnGradingUpdate)
    EVT_CHOICE(CExpandAvgDlg::ID_DIRECTION, CExpandAvgDlg::OnDirection)
    EVT_UPDATE_UI(CExpandAvgDlg::ID_DIRECTION, CExpandAvgDlg::OnDirectionUpdate)
    EVT_BUTTON(CExpandAvgDlg::ID_SWAP_FIXUP, CExpandAvgDlg::OnSwapFixup)
    EVT_BUTTON(CExpandAvgDlg::ID_SWAP_SIDES, CExpandAvgDlg::OnSwapSides)
    EVT_CHECKBOX(CExpandAvgDlg::ID_SHOW_INNER, CExpandAvgDlg::OnCheck)
    EVT_CHECKBOX(CExpandAvgDlg::ID_SMOOTH, CExpandAvgDlg::OnCheck)
    EVT_UPDATE_UI(CExpandAvgDlg::ID_SHOW_INNER, CExpandAvgDlg::OnCheckUpdate)
    EVT_UPDATE_UI(CExpandAvgDlg::ID_SMOOTH, CExpandAvgDlg::OnCheckUpdate)
    EVT_UPDATE_UI(wxID_OK, CExpandAvgDlg::OnOKUpdate)
wxEND_EVENT_TABLE()
// clang-format on

namespace {
// Magnitude below which an amount or total counts as zero, both for grading and for enabling OK.
constexpr float Tiny = 0.00001f;
// Factor applied to every preview coordinate; the same factor goes to the polyline and B-spline
// draw calls, so straight and curved parts line up.
constexpr float Scale = 10.0f;

float SizeAmount(CDesignWnd* canvas, float amount, const CGrid& grid)
{
    // A zero amount is returned as it is instead of being graded, so a side with no opening stays
    // closed in every size.
    return std::fabs(amount) >= Tiny ? GradedInSize(canvas, amount, grid) : amount;
}

void Vertex(const AvgExpandShape::Point& p)
{
    glVertex2f(p.x * Scale, p.y * Scale);
}

void DrawCurve(const std::vector<AvgExpandShape::Point>& points)
{
    CBSpline curve;
    for (const AvgExpandShape::Point& p : points)
        curve.AddPoint(p.x, p.y);
    try
    {
        // A false result from Generate and an exception both skip drawing; because the catch is
        // inside, Destroy runs in every case.
        if (curve.Generate())
            curve.Draw(CExpandAvgDlg::PreviewColour, Scale);
    }
    catch (...)
    {
        // A curve that cannot be made is left out.
    }
    curve.Destroy();
}
} // namespace

CExpandAvgDlg::CExpandAvgDlg() {}

CExpandAvgDlg::CExpandAvgDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                             const wxSize& size, long style)
{
    // Without a running application, the member initialisers' defaults stay and the grids are left
    // as constructed.
    if (CDesignApp* app = CDesignApp::Running())
    {
        const CGrid& sizes = *app->GetGarment().GetSizeGrid();
        // The default opening is 1 cm in the garment's unit, and with one cut the total starts
        // equal to it.
        m_amountA = CUnit::CMTo(1.0f, sizes.GetUnit());
        m_totalA = m_amountA * float(m_cutCount);
        MakeSizeGrid(m_gridA, sizes);
        MakeSizeGrid(m_gridB, sizes);
    }
    Create(parent, id, caption, pos, size, style);
}

bool CExpandAvgDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                           const wxSize& size, long style)
{
    if (!CreateToolDialog(*this, parent, id, caption, pos, size, style, [this] { CreateControls(); }))
        return false;
    // ChangeValue sends no text event, unlike SetValue, so amount B's field shows 0.00 without
    // reaching OnAmount.
    m_cutCountCtrl->SetValue(1);
    m_amountBText->ChangeValue(wxS("0.00"));
    return true;
}

void CExpandAvgDlg::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    // Two columns: a label on the left, and its control or row of controls on the right.
    wxFlexGridSizer* rows = new wxFlexGridSizer(0, 2, 0, 0);
    top->Add(rows, 0, wxEXPAND | wxALL, 5);
    auto label = [&](const wxString& text) {
        rows->Add(new wxStaticText(this, wxID_STATIC, text), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    };
    auto text = [&](wxSizer* sizer, int id, const wxString& value, int width) {
        wxTextCtrl* field = new wxTextCtrl(this, id, value, wxDefaultPosition, wxSize(width, -1));
        sizer->Add(field, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        return field;
    };
    auto line = [&]() {
        wxBoxSizer* sizer = new wxBoxSizer(wxHORIZONTAL);
        rows->Add(sizer, 0, wxEXPAND, 0);
        return sizer;
    };

    label(_("ExpandNum"));
    // The range 1 to 1000 keeps the cut count positive whenever it comes from this control.
    m_cutCountCtrl = new wxSpinCtrl(this, ID_CUT_COUNT, wxS("1"), wxDefaultPosition, wxDefaultSize,
                                    wxSP_ARROW_KEYS, 1, 1000, 1);
    rows->Add(m_cutCountCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    label(_("Expand A"));
    wxBoxSizer* a = line();
    m_amountAText = text(a, ID_AMOUNT_A, wxS("1"), 50);
    m_stepAText = text(a, ID_STEP_A, wxString(), 30);
    a->Add(new wxBitmapButton(this, ID_GRID_A, EditYardBitmap()), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    label(_("Expand B"));
    wxBoxSizer* b = line();
    m_amountBText = text(b, ID_AMOUNT_B, wxS("0"), 50);
    m_stepBText = text(b, ID_STEP_B, wxString(), 30);
    b->Add(new wxBitmapButton(this, ID_GRID_B, EditYardBitmap()), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    label(_("Total A"));
    wxBoxSizer* ta = line();
    m_totalAText = text(ta, ID_TOTAL_A, wxS("1"), 50);
    m_unitA = new wxStaticText(this, wxID_STATIC, _("CM"));
    ta->Add(m_unitA, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    label(_("Total B"));
    wxBoxSizer* tb = line();
    m_totalBText = text(tb, ID_TOTAL_B, wxS("0"), 50);
    m_unitB = new wxStaticText(this, wxID_STATIC, _("CM"));
    tb->Add(m_unitB, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    label(_("ExpandDir"));
    m_directionChoice = new wxChoice(this, ID_DIRECTION, wxDefaultPosition, wxSize(80, -1));
    m_directionChoice->Append(_("ClockWise"));
    m_directionChoice->Append(_("CounterClockWise"));
    m_directionChoice->SetSelection(0);
    rows->Add(m_directionChoice, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxBoxSizer* swaps = new wxBoxSizer(wxHORIZONTAL);
    top->Add(swaps, 0, wxALIGN_LEFT | wxALL, 5);
    swaps->Add(new wxButton(this, ID_SWAP_FIXUP, _("Swap Fixup")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    swaps->Add(new wxButton(this, ID_SWAP_SIDES, _("Swap A - B")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    wxCheckBox* inner = new wxCheckBox(this, ID_SHOW_INNER, _("Show inner line"));
    inner->SetValue(true);
    top->Add(inner, 0, wxALIGN_LEFT | wxALL, 5);
    top->Add(new wxCheckBox(this, ID_SMOOTH, _("Smooth A - B lines")), 0, wxALIGN_LEFT | wxALL, 5);
    AddOkCancelRows(this, top);

    // The unit labels show the garment's unit name in place of the CM placeholder.
    const wxString unit = GarmentUnitName();
    m_unitA->SetLabel(unit);
    m_unitB->SetLabel(unit);
    // Its text event keeps the two-decimal amount (and total) that shows.
    m_amountAText->SetValue(wxString::Format(wxS("%.2f"), m_amountA));
    for (wxTextCtrl* field : {m_amountAText, m_amountBText, m_totalAText, m_totalBText, m_stepAText, m_stepBText})
        InstallInchInputHook(field);
}

void CExpandAvgDlg::SetData(CDesignWnd* canvas, int startFixed, CPolylineF* lineA, CPolylineF* lineB)
{
    // SetData only stores pointers; the lines stay the caller's, and OnSwapSides exchanges these
    // pointers, not the lines.
    m_canvas = canvas;
    m_startFixed = startFixed;
    m_lineA = lineA;
    m_lineB = lineB;
    UpdatePreview();
}

float CExpandAvgDlg::SizeAmountA() const
{
    return SizeAmount(m_canvas, m_amountA, m_gridA);
}

float CExpandAvgDlg::SizeAmountB() const
{
    return SizeAmount(m_canvas, m_amountB, m_gridB);
}

AvgExpandShape CExpandAvgDlg::PreviewShape() const
{
    if (!m_lineA || !m_lineB)
        return AvgExpandShape();
    AvgExpandInput input;
    input.cutCount = m_cutCount;
    input.amountA = SizeAmountA();
    input.amountB = SizeAmountB();
    // Any nonzero m_startFixed counts as true.
    input.startFixed = m_startFixed != 0;
    input.counterClockwise = m_counterClockwise;
    input.smooth = m_smooth;
    return BuildAvgExpandShape(*m_lineA, *m_lineB, input);
}

void CExpandAvgDlg::UpdatePreview()
{
    if (!m_canvas || !m_lineA || !m_lineB)
        return;
    // The old overlay is removed before the cut-count check, so a count of 0 leaves no stale
    // preview on the canvas.
    m_canvas->DeleteOverlayList();
    if (m_cutCount <= 0)
        return;
    // Counts only previews that are actually drawn, not calls that return early.
    ++m_previews;
    const AvgExpandShape shape = PreviewShape();
    m_canvas->BeginOverlayList();
    glColor3f(1.0f, 1.0f, 0.0f);
    // Without smoothing, each opened cut is drawn as two V shapes, pa-fa-qa on side A and pb-fb-qb
    // on side B, followed by the side polylines. With smoothing, the two curves take their place.
    if (!m_smooth)
    {
        for (const AvgExpandShape::Cut& cut : shape.cuts)
        {
            if (!cut.opened)
                continue;
            glBegin(GL_LINE_STRIP);
            Vertex(cut.pa);
            Vertex(cut.fa);
            Vertex(cut.qa);
            glEnd();
            glBegin(GL_LINE_STRIP);
            Vertex(cut.pb);
            Vertex(cut.fb);
            Vertex(cut.qb);
            glEnd();
        }
        for (const CPolylineFBase& side : shape.sides)
            side.Draw(Scale);
    }
    // Inner lines join pa to pb and qa to qb for every cut, opened or not.
    if (m_showInner)
    {
        glBegin(GL_LINES);
        for (const AvgExpandShape::Cut& cut : shape.cuts)
        {
            Vertex(cut.pa);
            Vertex(cut.pb);
            Vertex(cut.qa);
            Vertex(cut.qb);
        }
        glEnd();
    }
    if (m_smooth)
    {
        DrawCurve(shape.curveA);
        DrawCurve(shape.curveB);
        glColor3f(1.0f, 1.0f, 0.0f);
    }
    m_canvas->EndOverlayList();
    m_canvas->Render(false);
}

void CExpandAvgDlg::ShowValue(wxTextCtrl* field, float value)
{
    const wxString text = wxString::Format(wxS("%.2f"), value);
    if (field && field->GetValue() != text)
        field->SetValue(text);
}

void CExpandAvgDlg::SetCutCount(int count)
{
    // The spin and text events can both arrive for one change; the second one finds the count
    // equal and does nothing.
    if (count == m_cutCount)
        return;
    m_cutCount = count;
    // Amounts are kept and the totals follow them; for example, amount A 1.50 with 4 cuts gives
    // total A 6.00.
    m_totalA = float(count) * m_amountA;
    m_totalB = float(count) * m_amountB;
    ShowValue(m_totalAText, m_totalA);
    ShowValue(m_totalBText, m_totalB);
    UpdatePreview();
}

void CExpandAvgDlg::OnCutCountSpin(wxSpinEvent& event)
{
    SetCutCount(event.GetPosition());
}

void CExpandAvgDlg::OnCutCountText(wxCommandEvent& /*event*/)
{
    if (m_cutCountCtrl)
        SetCutCount(m_cutCountCtrl->GetValue());
}

void CExpandAvgDlg::OnAmount(wxCommandEvent& event)
{
    const bool sideA = event.GetId() == ID_AMOUNT_A;
    wxTextCtrl* field = sideA ? m_amountAText : m_amountBText;
    if (!field)
        return;
    const float value = CUnit::StringToFloat(field->GetValue());
    float& amount = sideA ? m_amountA : m_amountB;
    float& total = sideA ? m_totalA : m_totalB;
    // A text event whose parsed value matches the stored amount changes nothing. This covers the
    // one CreateControls causes and the echo of OnTotal's ShowValue.
    if (value == amount)
        return;
    amount = value;
    total = value * float(m_cutCount);
    ShowValue(sideA ? m_totalAText : m_totalBText, total);
    UpdatePreview();
}

void CExpandAvgDlg::OnTotal(wxCommandEvent& event)
{
    const bool sideA = event.GetId() == ID_TOTAL_A;
    wxTextCtrl* field = sideA ? m_totalAText : m_totalBText;
    // A cut count of 0 would divide by zero below, so the total is ignored in that case.
    if (!field || m_cutCount <= 0)
        return;
    const float value = CUnit::StringToFloat(field->GetValue());
    float& amount = sideA ? m_amountA : m_amountB;
    float& total = sideA ? m_totalA : m_totalB;
    if (value == total)
        return;
    total = value;
    // For example, a total of 5 over 2 cuts gives an amount of 2.50, shown in the amount field.
    amount = value / float(m_cutCount);
    ShowValue(sideA ? m_amountAText : m_amountBText, amount);
    UpdatePreview();
}

void CExpandAvgDlg::OnStep(wxCommandEvent& event)
{
    const bool sideA = event.GetId() == ID_STEP_A;
    wxTextCtrl* field = sideA ? m_stepAText : m_stepBText;
    if (!field)
        return;
    // Sets the side's per-size grid from the typed step; SizeAmountA or SizeAmountB passes that
    // grid to GradedInSize.
    FillStepRamp(sideA ? m_gridA : m_gridB, CUnit::StringToFloat(field->GetValue()));
    UpdatePreview();
}

void CExpandAvgDlg::OnGridButton(wxCommandEvent& event)
{
    // The preview is redrawn only when the grid dialog reports a change.
    if (CSingleYardGridDlg::Edit(this, ID_YARD_POPUP, event.GetId() == ID_GRID_A ? m_gridA : m_gridB))
        UpdatePreview();
}

void CExpandAvgDlg::OnDirection(wxCommandEvent& /*event*/)
{
    // Index 1 is the second entry appended, CounterClockWise.
    m_counterClockwise = m_directionChoice->GetSelection() == 1;
    UpdatePreview();
}

void CExpandAvgDlg::OnSwapFixup(wxCommandEvent& /*event*/)
{
    // Any nonzero value becomes 0, and 0 becomes 1.
    m_startFixed = m_startFixed ? 0 : 1;
    UpdatePreview();
}

void CExpandAvgDlg::OnSwapSides(wxCommandEvent& /*event*/)
{
    // m_swapped records that the pointers given to SetData are now held in the other order;
    // swapping twice restores both.
    m_swapped = !m_swapped;
    std::swap(m_lineA, m_lineB);
    UpdatePreview();
}

void CExpandAvgDlg::OnCheck(wxCommandEvent& event)
{
    // Only two ids are routed here, so anything other than ID_SHOW_INNER is the smoothing box.
    if (event.GetId() == ID_SHOW_INNER)
        m_showInner = event.IsChecked();
    else
        m_smooth = event.IsChecked();
    UpdatePreview();
}

void CExpandAvgDlg::OnGradingUpdate(wxUpdateUIEvent& event)
{
    // The range ID_STEP_A to ID_GRID_B covers the step fields and grid buttons of both sides,
    // which are usable only for a parametric garment.
    event.Enable(IsParametricGarment());
}

void CExpandAvgDlg::OnDirectionUpdate(wxUpdateUIEvent& event)
{
    // The direction choice is disabled while smoothing is on.
    event.Enable(!m_smooth);
}

void CExpandAvgDlg::OnCheckUpdate(wxUpdateUIEvent& event)
{
    // Keeps both boxes showing the members that OnCheck sets.
    event.Check(event.GetId() == ID_SHOW_INNER ? m_showInner : m_smooth);
}

void CExpandAvgDlg::OnOKUpdate(wxUpdateUIEvent& event)
{
    // OK needs a positive cut count and a nonzero total on at least one side; for example, totals
    // of 0.00 and 0.00 keep it disabled.
    event.Enable(m_cutCount > 0 && (std::fabs(m_totalA) >= Tiny || std::fabs(m_totalB) >= Tiny));
}
