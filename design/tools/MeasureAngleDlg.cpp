#include "design/tools/MeasureAngleDlg.h"

#include <cmath>
#include <vector>

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "shell/AppDialog.h"
#include "design/tools/MeasureTable.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MathOp.h"

wxIMPLEMENT_DYNAMIC_CLASS(CMeasureAngleDlg, wxDialog);

wxBEGIN_EVENT_TABLE(CMeasureAngleDlg, wxDialog)
wxEND_EVENT_TABLE()

namespace {
// The object's unit tangent where the crossing falls on it, pointing from
// there into its longer side; (0, 0) where it has none.
void TangentAt(CDataObj* obj, float x, float y, float& dx, float& dy)
{
    dx = dy = 0;
    float t = 0;
    obj->GetNearestPt(x, y, t);
    if (obj->IsSpline())
        t = static_cast<CSpline*>(obj)->FindKnot(x, y);
    if (obj->GetTangent(t, dx, dy) && t > 0.5f)
    {
        dx = -dx;
        dy = -dy;
    }
}

// The size's angle, or none when an object is missing or picked twice.
std::vector<float> AngleIn(CDataManage* store, int firstId, int secondId)
{
    CDataObj* first = store ? store->GetObject(firstId) : nullptr;
    CDataObj* second = store ? store->GetObject(secondId) : nullptr;
    if (!first || !second || first == second)
        return {};
    float x = 0, y = 0;
    if (first->Cross(second, x, y, true) < 1)
        return {0};
    float dx1 = 0, dy1 = 0, dx2 = 0, dy2 = 0;
    TangentAt(first, x, y, dx1, dy1);
    TangentAt(second, x, y, dx2, dy2);
    return {std::fabs(CMathOp::SegSegAngle(0, 0, dx1, dy1, 0, 0, dx2, dy2, true, nullptr))};
}
} // namespace

CMeasureAngleDlg::CMeasureAngleDlg() = default;

CMeasureAngleDlg::CMeasureAngleDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                   const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool CMeasureAngleDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                              const wxSize& size, long style)
{
    if (!CreateAppDialog(*this, parent, id, caption, pos, size, style))
        return false;
    CreateControls();
    CMeasureTable::FinishDialog(this, m_table, {_("Angle2")});
    return true;
}

void CMeasureAngleDlg::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    wxBoxSizer* first = new wxBoxSizer(wxHORIZONTAL);
    top->Add(first, 0, wxALL, 5);
    first->Add(new wxStaticText(this, wxID_STATIC, _("Angle2")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_valueText = CMeasureTable::NewValueField(this, ID_VALUE);
    first->Add(m_valueText, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    first->Add(new wxStaticText(this, wxID_STATIC, _("Degree")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    first->Add(5, 5, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    wxButton* ok = new wxButton(this, wxID_OK, _("&OK"));
    ok->SetDefault();
    first->Add(ok, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    m_table = CMeasureTable::NewTable(this, ID_TABLE);
    top->Add(m_table, 1, wxEXPAND | wxALL, 5);
}

void CMeasureAngleDlg::Measure(CDesignWnd* canvas, int firstObjectId, int secondObjectId)
{
    CMeasureTable::Fill(
        canvas, m_table, {m_valueText}, false,
        [=](CDataManage* store) { return AngleIn(store, firstObjectId, secondObjectId); }, nullptr);
}
