/*
 * Asks for a dart width, per-size steps and an open method, and previews the opened dart in
 * yellow. Init sets a 2.5 cm default in the garment's unit and a size grid. SetData binds the
 * outline and centre line. Each change then calls DrawPreview, which grades the width for the
 * shown size. MakePreview cuts the outline where the centre line crosses it and opens a mouth of
 * that width. It returns the two outline parts and the two dart legs, or nothing when any step
 * fails.
 */
#include "design/piece/FrameDartDlg.h"

#include <cmath>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/intl.h>
#include <wx/radiobox.h>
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
#include "garvel/piece/PolylineF.h"

wxIMPLEMENT_DYNAMIC_CLASS(CFrameDartDlg, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(CFrameDartDlg, wxDialog)
    EVT_TEXT(CFrameDartDlg::ID_WIDTH, CFrameDartDlg::OnWidthChanged)
    EVT_TEXT(CFrameDartDlg::ID_STEP, CFrameDartDlg::OnYardStepChanged)
    EVT_BUTTON(CFrameDartDlg::ID_YARD, CFrameDartDlg::OnYardData)
    EVT_RADIOBOX(CFrameDartDlg::ID_OPEN, CFrameDartDlg::OnOpenMethod)
    EVT_UPDATE_UI(wxID_OK, CFrameDartDlg::OnUpdateOK)
    EVT_UPDATE_UI(CFrameDartDlg::ID_STEP, CFrameDartDlg::OnUpdateGrading)
    EVT_UPDATE_UI(CFrameDartDlg::ID_YARD, CFrameDartDlg::OnUpdateGrading)
wxEND_EVENT_TABLE()
// clang-format on

CFrameDartDlg::CFrameDartDlg()
{
    Init();
}

CFrameDartDlg::CFrameDartDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                             const wxSize& size, long style)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

void CFrameDartDlg::Init()
{
    // Without a running app the unit falls back to CM and the grid stays as built.
    CDesignApp* app = CDesignApp::Running();
    const UNIT unit = app ? app->GetGarment().GetSizeGrid()->GetUnit() : UNIT_CM;
    if (app)
        MakeSizeGrid(m_grid, *app->GetGarment().GetSizeGrid());
    // The width worked with is the one the field shows.
    m_width = CUnit::StringToFloat(wxString::Format(wxS("%.2f"), CUnit::CMTo(2.5f, unit)));
    m_openMethod = OpenBoth;
    m_canvas = nullptr;
    m_outlineId = -1;
    m_centreId = -1;
}

bool CFrameDartDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                           const wxSize& size, long style)
{
    if (!CreateToolDialog(*this, parent, id, caption, pos, size, style, [this] { CreateControls(); }))
        return false;
    m_unitLabel->SetLabel(GarmentUnitName());
    // ChangeValue sends no text event, so no preview is drawn before SetData; the inch hooks are
    // installed after the value is set.
    m_widthText->ChangeValue(wxString::Format(wxS("%.2f"), m_width));
    InstallInchInputHook(m_widthText);
    InstallInchInputHook(m_stepText);
    return true;
}

void CFrameDartDlg::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row, 0, wxEXPAND | wxALL, 5);
    row->Add(new wxStaticText(this, wxID_STATIC, _("Dart width")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_widthText = new wxTextCtrl(this, ID_WIDTH, wxString(), wxDefaultPosition, wxSize(50, -1));
    row->Add(m_widthText, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_unitLabel = new wxStaticText(this, wxID_STATIC, _("CM"));
    row->Add(m_unitLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->Add(new wxStaticText(this, wxID_STATIC, _("Yard data")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_stepText = new wxTextCtrl(this, ID_STEP, wxS("0"), wxDefaultPosition, wxSize(40, -1));
    row->Add(m_stepText, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->Add(new wxBitmapButton(this, ID_YARD, EditYardBitmap()), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    const wxString methods[] = {_("Open from center to &both sides"), _("Only open to &left side"),
                                _("Only open to &right side")};
    m_openBox = new wxRadioBox(this, ID_OPEN, _("Open method"), wxDefaultPosition, wxDefaultSize, 3, methods, 1,
                               wxRA_SPECIFY_COLS);
    m_openBox->SetSelection(0);
    top->Add(m_openBox, 0, wxEXPAND | wxALL, 5);

    AddOkCancelRows(this, top);
}

void CFrameDartDlg::SetData(CDesignWnd* canvas, int outlineId, int centreId)
{
    m_canvas = canvas;
    m_outlineId = outlineId;
    m_centreId = centreId;
    // The first preview is drawn at once.
    DrawPreview();
}

namespace {
void FirstPoint(const CPolylineFBase& p, float& x, float& y)
{
    p.GetPoint(0, x, y);
}

void LastPoint(const CPolylineFBase& p, float& x, float& y)
{
    p.GetPoint(p.GetCount() - 1, x, y);
}

bool IsCurve(CDataObj* object)
{
    return object && (object->IsLine() || object->IsSpline()) && object->NumPoints() >= 2;
}

// The leg along the centre line's own points, from the tip to the mouth
// point (or the other way when the centre line ends at the tip).
CPolylineFBase Leg(CDataObj* centre, bool tipFirst, float tx, float ty, float mx, float my)
{
    CPolylineF leg;
    leg.FromVector(centre);
    if (tipFirst)
        leg.Morph(tx, ty, mx, my);
    else
        leg.Morph(mx, my, tx, ty);
    return leg;
}
} // namespace

std::vector<CPolylineFBase> CFrameDartDlg::MakePreview(CDataManage* store, int outlineId, int centreId, float w,
                                                       int openMethod)
{
    std::vector<CPolylineFBase> none;
    CDataObj* outline = store ? store->GetObject(outlineId) : nullptr;
    CDataObj* centre = store ? store->GetObject(centreId) : nullptr;
    // !(w > 0) rejects zero, negative and NaN widths.
    if (!IsCurve(outline) || !IsCurve(centre) || !(w > 0))
        return none;
    float cx = 0, cy = 0;
    // Requires a crossing point with finite coordinates.
    if (outline->Cross(centre, cx, cy, true) <= 0 || !std::isfinite(cx) || !std::isfinite(cy))
        return none;
    const CPointF* b0 = centre->Point(0);
    const CPointF* b1 = centre->Point(centre->NumPoints() - 1);
    // The tip is the centre-line end farther from the crossing; on a tie it is the first point.
    const bool tipFirst = !(CMathOp::Dist(b1->x(), b1->y(), cx, cy) > CMathOp::Dist(b0->x(), b0->y(), cx, cy));
    const float tx = tipFirst ? b0->x() : b1->x();
    const float ty = tipFirst ? b0->y() : b1->y();

    CPolylineF line;
    line.FromVector(outline);
    float nx = cx, ny = cy, f = 0;
    // f is the scale along the outline of the point nearest the crossing.
    outline->GetNearestPt(nx, ny, f);
    const CPointF* a0 = outline->Point(0);
    // An outline whose start lies on the positive side of tip-to-crossing is reversed and f
    // mirrored, so the left part is on the same side either way.
    if (CMathOp::PtToLineDirect(a0->x(), a0->y(), tx, ty, cx, cy, true) > 0)
    {
        line.Invert();
        f = 1 - f;
    }
    CPolylineFBase left, right;
    // Both parts need at least two points to be cut further.
    if (!line.CutByScale(f, left, right) || left.GetCount() < 2 || right.GetCount() < 2)
        return none;

    float m1x = cx, m1y = cy, m2x = cx, m2y = cy;
    CPolylineFBase head, rest;
    switch (openMethod)
    {
    case OpenBoth:
    {
        // The mouth is split evenly, e.g. w = 2 trims 1 off the end of the left part and 1 off the
        // start of the right part.
        if (!left.CutByLength(left.Length() - w / 2, head, rest))
            return none;
        left = head;
        if (!right.CutByLength(w / 2, head, rest))
            return none;
        right = rest;
        LastPoint(left, m1x, m1y);
        const float d = CMathOp::Dist(tx, ty, m1x, m1y);
        m2x = m1x;
        m2y = m1y;
        // m2 is m1 swung about the tip by the TriangleAngle for sides d, d and w, where d is the
        // tip-to-m1 distance.
        CMathOp::Rotate(m2x, m2y, -CMathOp::TriangleAngle(d, d, w, false), tx, ty);
        float ex = 0, ey = 0;
        LastPoint(right, ex, ey);
        // The right part's start moves onto m2 and its end stays.
        right.Morph(m2x, m2y, ex, ey);
        break;
    }
    case OpenLeft:
    {
        // The left part loses the whole width at its end; m1 stays at the crossing and m2 swings
        // the opposite way.
        if (!left.CutByLength(left.Length() - w, head, rest))
            return none;
        left = head;
        const float d = CMathOp::Dist(tx, ty, cx, cy);
        CMathOp::Rotate(m2x, m2y, CMathOp::TriangleAngle(d, d, w, false), tx, ty);
        float sx = 0, sy = 0;
        FirstPoint(left, sx, sy);
        // The left part keeps its start and now ends at m2.
        left.Morph(sx, sy, m2x, m2y);
        break;
    }
    // Any other method opens to the right: the right part loses the width at its start.
    default:
    {
        if (!right.CutByLength(w, head, rest))
            return none;
        right = rest;
        const float d = CMathOp::Dist(tx, ty, cx, cy);
        CMathOp::Rotate(m2x, m2y, -CMathOp::TriangleAngle(d, d, w, false), tx, ty);
        float ex = 0, ey = 0;
        LastPoint(right, ex, ey);
        right.Morph(m2x, m2y, ex, ey);
        break;
    }
    }
    // Order: left part, right part, leg to m1, leg to m2.
    std::vector<CPolylineFBase> out = {left, right, Leg(centre, tipFirst, tx, ty, m1x, m1y),
                                       Leg(centre, tipFirst, tx, ty, m2x, m2y)};
    // Any non-finite coordinate drops the whole preview rather than part of it.
    return AllFinite(out) ? out : none;
}

void CFrameDartDlg::DrawPreview()
{
    CDataManage* store = m_canvas ? m_canvas->GetDM() : nullptr;
    // Returns before clearing, so an earlier overlay stays drawn.
    if (!store || !store->GetObject(m_outlineId) || !store->GetObject(m_centreId))
        return;
    m_preview.clear();
    // A width of 0 or less draws an empty list; otherwise the width is graded for the shown size
    // through m_grid.
    if (m_width > 0)
        m_preview = MakePreview(store, m_outlineId, m_centreId, GradedInSize(m_canvas, m_width, m_grid),
                                m_openMethod);
    DrawYellowOverlay(m_canvas, m_preview);
}

void CFrameDartDlg::OnWidthChanged(wxCommandEvent& /*event*/)
{
    const float width = CUnit::StringToFloat(m_widthText->GetValue());
    if (width == m_width)
        return;
    m_width = width;
    DrawPreview();
}

void CFrameDartDlg::OnYardStepChanged(wxCommandEvent& /*event*/)
{
    // The step field has no equality check, so the grid is refilled and redrawn on every
    // keystroke.
    FillStepRamp(m_grid, CUnit::StringToFloat(m_stepText->GetValue()));
    DrawPreview();
}

void CFrameDartDlg::OnYardData(wxCommandEvent& /*event*/)
{
    if (CSingleYardGridDlg::Edit(this, ID_YARD_POPUP, m_grid))
        DrawPreview();
}

void CFrameDartDlg::OnOpenMethod(wxCommandEvent& /*event*/)
{
    const int method = m_openBox->GetSelection();
    if (method == m_openMethod)
        return;
    m_openMethod = method;
    DrawPreview();
}

void CFrameDartDlg::OnUpdateOK(wxUpdateUIEvent& event)
{
    // Reads the field itself rather than m_width; OK is enabled only for a positive width.
    event.Enable(m_widthText && CUnit::StringToFloat(m_widthText->GetValue()) > 0);
}

void CFrameDartDlg::OnUpdateGrading(wxUpdateUIEvent& event)
{
    event.Enable(IsParametricGarment());
}
