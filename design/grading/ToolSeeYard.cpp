/*
 * A read-only viewer for the grading rule of one point. A click, or the first point in a box, sets
 * m_shownId. ShowRule generates a rule for that id in the scratch manager m_scratch and shows it
 * in a grading dialog that has no tool attached. DrawOverlay draws the scratch rule. Reset
 * destroys the scratch rules and closes the dialog. The garment's own rules are never changed by
 * this tool.
 */
#include "design/grading/ToolSeeYard.h"

#include <algorithm>

#include "design/canvas/CatchPoint.h"
#include "design/canvas/DesignPanel.h"
#include "design/canvas/DesignWnd.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/garment/YardManage.h"
#include "garvel/garment/YardMethod.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/PointF.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolSeeYard, CToolYardBase);

namespace {
// A toolbar id; this tool always shows the matching button as enabled and checked.
constexpr int AlignButton = 10162;
constexpr float MarkerPixels = 60.0f;
} // namespace

CToolSeeYard::CToolSeeYard()
{
    Setup(-1, nullptr, nullptr);
}

CToolSeeYard::~CToolSeeYard()
{
    if (m_dialog)
        m_dialog->Destroy();
    // The scratch rules are destroyed before the manager itself is deleted.
    if (m_scratch)
        m_scratch->Destroy();
    delete m_scratch;
}

void CToolSeeYard::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    CToolYardBase::Setup(id, canvas, optionBar);
    m_shownId = -1;
    if (!canvas)
        return;
    SetToolCursor(wxS("Select.cur"));
    SetHelpText(wxTRANSLATE("See yard tool tip"));
    CActionList* history = History();
    CDataManage* store = history ? history->GetDM() : nullptr;
    // The scratch manager and the dialog are created on the first Setup that has both a canvas and
    // a store, and then kept.
    if (!m_scratch && store)
        m_scratch = new CYardManage(store->GetGarment());
    if (!m_dialog)
    {
        m_dialog = new CYardDlg(canvas, CYardDlg::ID_DIALOG, _("Grading"), wxDefaultPosition, wxSize(400, 300),
                                CYardDlg::DefaultStyle);
        // Nothing done in the dialog reaches a tool: the garment's rules
        // stay as they are.
        m_dialog->SetTool(nullptr);
    }
}

void CToolSeeYard::ShowOptionBar()
{
    if (CDesignPanel* panel = m_canvas ? m_canvas->GetPanel() : nullptr)
        panel->ShowAlignBar();
}

void CToolSeeYard::OnUpdateUI(wxUpdateUIEvent& event)
{
    // Every other id is handled by CToolPressBase.
    if (event.GetId() == AlignButton)
    {
        event.Enable(true);
        event.Check(true);
    }
    else
        CToolPressBase::OnUpdateUI(event);
}

void CToolSeeYard::OnLButtonDown(wxMouseEvent& event)
{
    RememberPressPoint(event);
}

void CToolSeeYard::OnLButtonUp(wxMouseEvent& event)
{
    CActionList* history = History();
    CDataManage* store = history ? history->GetDM() : nullptr;
    float x = float(event.GetX()), y = float(event.GetY());
    if (!store || !m_canvas || !m_canvas->ScreenToModel(x, y))
        return;
    // Picks use whichever view, base or all sizes, the canvas is showing at the moment.
    if (IsBoxPick(m_pressX, m_pressY, event.GetX(), event.GetY()))
    {
        float px = float(m_pressX), py = float(m_pressY);
        m_canvas->ScreenToModel(px, py);
        wxArrayInt points;
        // If the box holds no point, m_shownId keeps its earlier value and that rule is shown
        // again.
        if (store->SelectPts(m_canvas->IsShowBase(), std::min(px, x), std::min(py, y), std::max(px, x),
                             std::max(py, y), points) > 0)
            m_shownId = points[0];
        ShowRule();
    }
    else if (CPointF* point = store->HitPoint(m_canvas->IsShowBase(), x, y, CCatchPoint::GetCatchDist(m_canvas)))
    {
        m_shownId = point->GetID();
        ShowRule();
    }
    m_canvas->Render(false);
}

void CToolSeeYard::ShowRule()
{
    if (!m_dialog || !m_scratch)
        return;
    // A point the sizes cannot measure shows an empty rule of the normal
    // method.
    m_dialog->SetYard(m_scratch->GenYard(m_shownId, -1, -1));
    m_dialog->Show(true);
}

void CToolSeeYard::OnRButtonDown(wxMouseEvent&)
{
    Reset();
}

void CToolSeeYard::OnMouseMove(wxMouseEvent& event)
{
    if (!m_canvas)
        return;
    // While the left button is held, the box is drawn; otherwise the point under the mouse is
    // highlighted.
    if (event.ButtonIsDown(wxMOUSE_BTN_LEFT))
    {
        DrawRubberBand(event);
        return;
    }
    CActionList* history = History();
    CDataManage* store = history ? history->GetDM() : nullptr;
    float x = float(event.GetX()), y = float(event.GetY());
    if (!store || !m_canvas->ScreenToModel(x, y))
        return;
    DrawHoverPoint(store->HitPoint(m_canvas->IsShowBase(), x, y, CCatchPoint::GetCatchDist(m_canvas)));
}

void CToolSeeYard::OnKeyDown(wxKeyEvent& event)
{
    ResetOnEscape(*this, event);
}

void CToolSeeYard::DrawOverlay()
{
    if (m_shownId < 0 || !m_scratch || !m_canvas)
        return;
    // Only the rule last generated into the scratch manager for the shown id is drawn.
    if (CYardMethod* rule = m_scratch->GetYard(m_shownId))
        rule->Draw(m_canvas->PixelsToModel(MarkerPixels), SlotColour());
}

void CToolSeeYard::Reset()
{
    if (m_scratch)
        m_scratch->Destroy();
    if (m_dialog)
        m_dialog->Close();
    m_busy = false;
    if (m_canvas)
        m_canvas->Render(false);
}
