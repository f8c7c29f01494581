/*
 * Places cutter marks on lines and splines, or edits one mark already placed. The tool holds the
 * picked objects with their ends in m_selection, a picked cutter mark in m_picked, the size those
 * picks were made in, and a byte snapshot of Width's table at the time a mark was picked. The
 * left-button release toggles objects or picks a mark and fills the option bar from it. The right
 * button checks the bar, records step 90 or 91 through CStepPayload, and resets. Handlers that use
 * picks first call DropPicksOfOtherSize, so picks from a size no longer shown are released in
 * their own size's data. DrawOverlay shows the chosen end of each picked object.
 */
#include "design/piece/ToolSimpleFlag.h"

#include <string>

#include <GL/gl.h>
#include <wx/intl.h>
#include <wx/textentry.h>
#include <wx/toolbar.h>

#include "design/canvas/CatchPoint.h"
#include "design/canvas/DesignPanel.h"
#include "design/canvas/DesignWnd.h"
#include "design/piece/FlagPick.h"
#include "design/tools/StepPayload.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/foundation/Unit.h"
#include "garvel/garment/Grid.h"
#include "garvel/piece/CutFlag.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "platform/MessageBox.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolSimpleFlag, CToolPressBase);

namespace {
wxString ThreeDecimals(float value)
{
    return wxString::Format(wxS("%.3f"), double(value));
}

// Serialises a table to bytes so two tables can be compared as strings. A null table gives the
// bytes of an empty CMemFile, and a null buffer is read as empty.
std::string TableBytes(const CGrid* table)
{
    CMemFile file;
    if (table)
        table->Save(&file);
    return std::string(file.GetData() ? file.GetData() : "", size_t(file.GetLength()));
}
} // namespace

void CToolSimpleFlag::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    CToolBase::Setup(id, canvas, optionBar);
    if (canvas)
    {
        SetToolCursor(wxS("Flag.cur"));
        SetHelpText(wxTRANSLATE("Simple flag tool tip"));
    }
    // m_picked is cleared on set-up; m_selection and m_size are left as they are.
    m_picked = nullptr;
}

void CToolSimpleFlag::ShowOptionBar()
{
    if (CDesignPanel* panel = m_canvas ? m_canvas->GetPanel() : nullptr)
        panel->ShowSimpleFlagBar();
    // Showing the bar ends with a simulated F5 so the Width input takes the focus.
    SendF5();
}

void CToolSimpleFlag::SendF5()
{
    // The synthesised event goes straight to OnKeyDown, not through the event queue, so focusing
    // happens before this call returns.
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = WXK_F5;
    key.SetEventObject(m_canvas);
    OnKeyDown(key);
}

void CToolSimpleFlag::OnLButtonDown(wxMouseEvent& event)
{
    RememberPressPoint(event);
}

void CToolSimpleFlag::OnMouseMove(wxMouseEvent& event)
{
    DrawRubberBand(event);
}

void CToolSimpleFlag::OnKeyDown(wxKeyEvent& event)
{
    ResetOnEscapeOrFocusInput(*this, event);
}

void CToolSimpleFlag::OnUpdateUI(wxUpdateUIEvent& event)
{
    CheckLabelGroupButton(*this, event);
}

void CToolSimpleFlag::SetBarText(int id, const wxString& text)
{
    wxToolBar* bar = GetOptionBar();
    if (wxTextEntry* entry = bar ? dynamic_cast<wxTextEntry*>(bar->FindWindow(id)) : nullptr)
        entry->SetValue(text);
}

void CToolSimpleFlag::DropPicksOfOtherSize()
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    // Nothing to do without data, when the shown size is still the picks' size, or when nothing is
    // picked.
    if (!data || data->GetSize() == m_size || (m_selection.GetCount() == 0 && !m_picked))
        return;
    // The picks are unhighlighted in the data of the size they were made in, because the shown
    // data holds other objects.
    if (CDataManage* old = m_canvas->GetSizeDM(m_size))
    {
        for (unsigned i = 0; i < m_selection.GetCount(); ++i)
            if (CDataObj* obj = old->GetObject(m_selection.Item(i).id))
                obj->Select(false, false);
        // The mark is unselected only while that size's flag list still holds it, so the stale
        // pointer is not touched once the flag is gone.
        if (m_picked && old->GetFlags().GetFlagIndex(m_picked) >= 0)
            m_picked->SelectFlag(false);
    }
    // All picks are forgotten even when the old size's data can no longer be found.
    m_picked = nullptr;
    m_selection.Clear();
    m_busy = false;
}

void CToolSimpleFlag::OnLButtonUp(wxMouseEvent& event)
{
    DropPicksOfOtherSize();
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    float x = float(event.GetX()), y = float(event.GetY());
    float px = float(m_pressX), py = float(m_pressY);
    // Both points must convert to model coordinates, or the release is ignored without a render.
    if (!data || !m_canvas->ScreenToModel(x, y) || !m_canvas->ScreenToModel(px, py))
        return;
    const bool showBase = m_canvas->IsShowBase();
    CSelObjInfoArray candidates;
    if (IsBoxPick(m_pressX, m_pressY, event.GetX(), event.GetY()))
    {
        // While a mark is picked, a rubber band only repaints; a mark's edit never takes more
        // objects.
        if (m_picked)
        {
            m_canvas->Render(false);
            return;
        }
        // Every object the Select call returns becomes a candidate; unlike a click, a box does not
        // filter to lines and splines.
        data->Select(showBase, px, py, x, y, candidates);
    }
    else
    {
        CFlagBase* hit = FlagAt(m_canvas, x, y);
        // Only cutter marks can be picked; any other flag falls through as if nothing were hit.
        if (hit && hit->IsCutter())
        {
            // A mark picked earlier is unselected first, so one mark at most is selected.
            if (m_picked)
                m_picked->SelectFlag(false);
            m_picked = static_cast<CCutFlag*>(hit);
            m_picked->SelectFlag(true);
            m_canvas->ClearInputs();
            // Scale marks fill Value2 with the share and Step2 with the tail; Width marks fill
            // only Value1 with the distance.
            if (m_picked->GetScale())
            {
                SetBarText(CDesignPanel::ID_VALUE2, ThreeDecimals(m_picked->GetPos()));
                SetBarText(CDesignPanel::ID_STEP2, ThreeDecimals(m_picked->GetTail()));
            }
            else
                SetBarText(CDesignPanel::ID_VALUE1, ThreeDecimals(m_picked->GetPos()));
            if (CDesignPanel* panel = m_canvas->GetPanel())
                panel->SetOneCut(m_picked->GetSingle());
            // The snapshot of Width's table is taken after the inputs are set, and OnRButtonDown
            // compares against it to catch an edit that changed only the table.
            m_pickedTable = TableBytes(m_canvas->GetInputGrid1());
            stSELOBJINFO info;
            // The mark's edge becomes the only candidate, at the end its direction names, so the
            // edge is highlighted with the mark.
            info.id = m_picked->GetEdge();
            info.nearStart = m_picked->GetEdgeDir() != 0;
            candidates.Add(info);
        }
        else if (m_picked)
        {
            // With a mark picked, a click off any cutter mark only repaints and keeps the mark.
            m_canvas->Render(false);
            return;
        }
        else
        {
            CDataObj* obj = data->HitTest(showBase, x, y, CCatchPoint::GetCatchDist(m_canvas));
            // Only lines and splines take new marks; any other hit object leaves no candidate.
            if (IsLineOrSpline(obj))
            {
                float t = 0, nx = x, ny = y;
                obj->GetNearestPt(nx, ny, t);
                stSELOBJINFO info;
                info.id = obj->GetID();
                info.nearStart = IsNearerStart(t);
                candidates.Add(info);
                m_canvas->ClearInputs();
                const float length = obj->GetLength();
                // Width is prefilled with the distance from the picked end. On an object of length
                // 40, t 0.25 is the start end and gives 0.25 * 40 = 10.000; t 0.75 is the other
                // end and gives (1 - 0.75) * 40 = 10.000.
                SetBarText(CDesignPanel::ID_VALUE1, ThreeDecimals(info.nearStart ? t * length : (1 - t) * length));
            }
        }
    }
    if (candidates.GetCount() == 0)
    {
        m_canvas->Render(false);
        return;
    }
    // With a mark picked, earlier object picks are dropped so the mark's edge stands alone in the
    // selection.
    if (m_picked)
    {
        for (unsigned i = 0; i < m_selection.GetCount(); ++i)
            if (CDataObj* obj = data->GetObject(m_selection.Item(i).id))
                obj->Select(false, false);
        m_selection.Clear();
    }
    for (unsigned i = 0; i < candidates.GetCount(); ++i)
    {
        const stSELOBJINFO& candidate = candidates.Item(i);
        CDataObj* obj = data->GetObject(candidate.id);
        // Picks toggle: a candidate already in the selection is removed and unhighlighted, so a
        // second click or box over an object unpicks it.
        const int at = m_selection.Find(candidate.id);
        if (at >= 0)
        {
            m_selection.RemoveAt(unsigned(at));
            if (obj)
                obj->Select(false, false);
        }
        else
        {
            m_selection.Add(candidate);
            if (obj)
                obj->Select(true, true);
        }
    }
    // The picks now belong to the shown size, and the tool counts as busy while anything is
    // picked.
    m_size = data->GetSize();
    m_busy = m_selection.GetCount() > 0;
    m_canvas->Render(true);
}

void CToolSimpleFlag::WritePosition(CStepPayload& payload, bool scaled, const wxString& scale, float tail,
                                    const wxString& width, const CGrid& table) const
{
    // A scaled position is written as the Scale text and the tail; a width position as the Width
    // text and its per-size table.
    if (scaled)
        payload.Text(scale).Float(tail);
    else
        payload.Text(width).Grid(&table);
}

void CToolSimpleFlag::OnRButtonDown(wxMouseEvent& /*event*/)
{
    DropPicksOfOtherSize();
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    // A right click with nothing picked works as a cancel.
    if (!data || m_selection.GetCount() == 0)
    {
        Reset();
        return;
    }
    const wxString scale = m_canvas->GetInputText2();
    const wxString width = m_canvas->GetInputText1();
    // With both fields empty, a message appears and Width is focused; the picks are kept for
    // another try.
    if (scale.empty() && width.empty())
    {
        ShowMessageBox(_("Not input cutter flag position!"), _("Information"), wxOK | wxICON_INFORMATION, m_canvas);
        SendF5();
        return;
    }
    CGrid table;
    if (const CGrid* input = m_canvas->GetInputGrid1())
        table = *input;
    wxToolBar* bar = GetOptionBar();
    const wxTextEntry* tailField =
        bar ? dynamic_cast<const wxTextEntry*>(bar->FindWindow(CDesignPanel::ID_STEP2)) : nullptr;
    const float tail = tailField ? CUnit::StringToFloat(tailField->GetValue()) : 0.0f;
    CDesignPanel* panel = m_canvas->GetPanel();
    // Without the panel, the mark is taken to be one cut.
    const bool oneCut = panel ? panel->IsOneCut() : true;
    // Scale wins when both texts are filled.
    const bool scaled = !scale.empty();
    CPointManage* points = data->GetPM();
    if (scaled)
    {
        const float share = points ? points->Expression(scale, false) : 0.0f;
        // The share must lie in 0..1, and NaN fails this test as well; 1.2 is rejected. The picks
        // are kept and Width is focused.
        if (!(share >= 0 && share <= 1))
        {
            SendF5();
            return;
        }
    }

    if (m_picked)
    {
        // The mark is unselected before its copy is compared, so the selection state plays no part
        // in the comparison.
        m_picked->SelectFlag(false);
        CCutFlag edited(*m_picked);
        edited.SetSingle(oneCut);
        edited.SetScale(scaled);
        edited.SetPos(points ? points->Expression(scaled ? scale : width, false) : 0.0f);
        // A Width mark keeps its old tail, because the bar's tail is read only for scaled marks.
        edited.SetTail(scaled ? tail : m_picked->GetTail());
        // Width's per-size table is part of the change too: a mark whose
        // only change is its table is recorded.
        const bool tableChanged = !scaled && TableBytes(&table) != m_pickedTable;
        // Nothing changed means no step is recorded, but the right button still resets the tool.
        if (edited != *m_picked || tableChanged)
        {
            CStepPayload payload;
            // The mark is identified in the step by its index in the shown size's flag list.
            payload.Int(data->GetFlags().GetFlagIndex(m_picked)).Bool(scaled).Bool(oneCut);
            WritePosition(payload, scaled, scale, tail, width, table);
            payload.Record(m_canvas, ModifyCutFlagStep);
        }
    }
    else
    {
        CStepPayload payload;
        payload.Bool(scaled).Bool(oneCut);
        WritePosition(payload, scaled, scale, tail, width, table);
        // The add step carries the count, then each object's id with the end its distance runs
        // from.
        payload.Int(int32_t(m_selection.GetCount()));
        for (unsigned i = 0; i < m_selection.GetCount(); ++i)
            payload.Int(m_selection.Item(i).id).Bool(m_selection.Item(i).nearStart);
        payload.Record(m_canvas, AddCutFlagStep);
    }
    // The step may have rebuilt the flags: the pick is not touched again.
    m_picked = nullptr;
    m_canvas->Render(true);
    // Reset clears the remaining object picks, empties the inputs and refocuses Width.
    Reset();
}

void CToolSimpleFlag::DrawOverlay()
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    // The overlay is drawn only while the shown size is the one the picks were made in.
    if (!data || data->GetSize() != m_size)
        return;
    SetGlColour(data->GetColor());
    glBegin(GL_POINTS);
    for (unsigned i = 0; i < m_selection.GetCount(); ++i)
    {
        CDataObj* obj = data->GetObject(m_selection.Item(i).id);
        const int n = obj ? obj->NumPoints() : 0;
        // The start end uses the object's first point and the other end its last; objects that are
        // gone or have no points are skipped.
        CPointF* end = n > 0 ? obj->Point(m_selection.Item(i).nearStart ? 0 : n - 1) : nullptr;
        if (end)
            glVertex2f(end->x() * 10, end->y() * 10);
    }
    glEnd();
}

void CToolSimpleFlag::Reset()
{
    DropPicksOfOtherSize();
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    // A rebuilding render is needed only when something was highlighted: the mark, or an object
    // that still exists.
    bool rebuild = m_picked != nullptr;
    for (unsigned i = 0; i < m_selection.GetCount(); ++i)
        if (CDataObj* obj = data ? data->GetObject(m_selection.Item(i).id) : nullptr)
        {
            obj->Select(false, false);
            rebuild = true;
        }
    m_selection.Clear();
    m_busy = false;
    if (m_picked)
        m_picked->SelectFlag(false);
    m_picked = nullptr;
    // During teardown the state is still cleared, but no render and no input reset follow.
    if (!HasLiveCanvas(*this))
        return;
    m_canvas->Render(rebuild);
    m_canvas->ClearInputs();
    SendF5();
}
