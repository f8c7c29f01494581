/*
 * Copies one point's grading rule onto other points, notches and cut flags on the canvas. The
 * first left pick that hits anything fills the source list, and only its first id is used. Each
 * later pick toggles ids in the target list. A right click gives every target that still exists a
 * copy of the source rule, in the mode set in the mode dialog, records the change through the
 * history and then resets. DrawOverlay marks the source with its rule, or with a temporary default
 * rule, and marks targets as GL points.
 */
#include "design/grading/ToolCopyYard.h"

#include <GL/gl.h>

#include <wx/utils.h>

#include "design/canvas/DesignWnd.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/garment/YardManage.h"
#include "garvel/garment/YardMethod.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/FlagBase.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/PointF.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolCopyYard, CToolYardBase);

namespace {
constexpr int ModeDialogId = 10011;
// The source marker's size in screen pixels. It is converted to model units at each draw, so the
// mark looks the same size at any zoom.
constexpr float MarkerPixels = 40.0f;
} // namespace

CToolCopyYard::CToolCopyYard()
{
    // With no canvas, Setup only runs the base setup; the real setup comes when a canvas is
    // supplied.
    Setup(-1, nullptr, nullptr);
}

CToolCopyYard::~CToolCopyYard()
{
    // The weak reference is null if the canvas already destroyed its child dialog, so Destroy is
    // only called on a live window.
    if (m_modeDialog)
        m_modeDialog->Destroy();
}

void CToolCopyYard::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    CToolYardBase::Setup(id, canvas, optionBar);
    if (!canvas)
        return;
    SetToolCursor(wxS("Select.cur"));
    SetHelpText(wxTRANSLATE("Copy yard tool tip"));
    // The mode dialog is created once and reused; every Setup only shows it again.
    if (!m_modeDialog)
        m_modeDialog = new CCopyYardDlg(canvas, ModeDialogId, _("Copy yard"), wxDefaultPosition, wxSize(400, 300),
                                        wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    m_modeDialog->Show(true);
    ShowBaseView();
}

void CToolCopyYard::OnLButtonDown(wxMouseEvent& event)
{
    ShowBaseView();
    RememberPressPoint(event);
}

void CToolCopyYard::OnLButtonUp(wxMouseEvent& event)
{
    if (!m_canvas)
        return;
    wxArrayInt ids;
    // A drag larger than the box threshold gathers every target in the rectangle. A plain click
    // takes the single gradable point under the mouse, if there is one.
    if (IsBoxPick(m_pressX, m_pressY, event.GetX(), event.GetY()))
        SelectYardTargets(m_pressX, m_pressY, event.GetX(), event.GetY(), ids);
    else if (CPointF* point = HitYardPoint(event.GetX(), event.GetY()))
        ids.Add(point->GetID());
    // After the source is fixed, each hit toggles: with targets {5} and a box hitting {5, 7}, the
    // targets become {7}.
    if (!m_source.IsEmpty())
    {
        // The source is never its own target.
        while (ids.Index(m_source[0]) != wxNOT_FOUND)
            ids.Remove(m_source[0]);
        for (int id : ids)
        {
            const int at = m_targets.Index(id);
            if (at == wxNOT_FOUND)
                m_targets.Add(id);
            else
                m_targets.RemoveAt(size_t(at));
        }
    }
    else if (!ids.IsEmpty())
    {
        // The first pick that hits anything keeps all its ids, but only the first one acts as the
        // source.
        for (int id : ids)
            m_source.Add(id);
        m_busy = true;
    }
    m_canvas->Render(false);
}

void CToolCopyYard::OnRButtonDown(wxMouseEvent&)
{
    // The tool resets even when nothing was copied, so a right click with no targets just clears
    // the source.
    CopyToTargets();
    Reset();
}

void CToolCopyYard::CopyToTargets()
{
    CActionList* history = History();
    if (m_source.IsEmpty() || m_targets.IsEmpty() || !history || !m_canvas)
        return;
    // Copy mode 1 is used when the mode dialog no longer exists.
    const int mode = m_modeDialog ? m_modeDialog->GetCopyMode() : 1;
    CYardManage* rules = history->GetYM();
    // A source that has no rule of its own gives no copies, even though DrawOverlay still marks
    // it.
    const CYardMethod* source = rules->GetYard(m_source[0]);
    if (!source)
        return;
    wxBusyCursor busy;
    wxArrayInt copied;
    for (int key : m_targets)
    {
        // A target whose point or flag has gone since it was picked gets
        // no rule.
        CYardMethod* rule = rules->NewYard(key);
        if (!rule)
            continue;
        rule->Copy(*source, mode);
        copied.Add(key);
    }
    // Only keys that actually received a rule go into the single history step; if none did, no
    // step is recorded.
    if (copied.IsEmpty())
        return;
    history->DoYard(copied);
    history->ShowAllSize(true);
    m_canvas->Render(true);
}

void CToolCopyYard::OnMouseMove(wxMouseEvent& event)
{
    if (!m_canvas)
        return;
    // While the left button is held, the drag shows the box; otherwise the gradable point under
    // the mouse is highlighted.
    if (event.ButtonIsDown(wxMOUSE_BTN_LEFT))
        DrawRubberBand(event);
    else
        DrawHoverPoint(HitYardPoint(event.GetX(), event.GetY()));
}

void CToolCopyYard::OnKeyDown(wxKeyEvent& event)
{
    ResetOnEscape(*this, event);
}

void CToolCopyYard::DrawOverlay()
{
    CActionList* history = History();
    CDataManage* store = history ? history->GetDM() : nullptr;
    if (m_source.IsEmpty() || !store || !m_canvas)
        return;
    CYardManage* rules = history->GetYM();
    const float size = m_canvas->PixelsToModel(MarkerPixels);
    if (CYardMethod* rule = rules->GetYard(m_source[0]))
        rule->Draw(size, SlotColour());
    else
    {
        // The source is always marked: without a rule by a default one that
        // joins no list.
        CYardMethod marker(rules, m_source[0]);
        marker.Draw(size, SlotColour());
    }
    SetGlColour(store->GetColor());
    glBegin(GL_POINTS);
    for (int key : m_targets)
    {
        float x = 0, y = 0;
        // Keys of 0 or above are point ids, and negative keys are flag keys. A point that is no
        // longer in the store is skipped.
        if (key >= 0)
        {
            if (!store->GetPoint(key, x, y))
                continue;
        }
        else
        {
            // Only cut flags are marked; notches are copied to unmarked.
            CFlagBase* flag = store->GetFlags().GetFlag(key + CYardMethod::FlagKeyBase);
            if (!flag || flag->GetStyle() != FLAG_CUTTER || !flag->GetPos(x, y, false))
                continue;
        }
        glVertex2f(x * 10, y * 10);
    }
    glEnd();
}

void CToolCopyYard::Reset()
{
    // Clearing the source as well makes the next left pick choose a new source.
    m_targets.Clear();
    m_source.Clear();
    m_busy = false;
    if (m_canvas)
        m_canvas->Render(false);
}
