/*
 * Collects flags into m_list by their index in the flag group of the size shown, and remembers
 * that size in m_size. Left releases add or remove flags through Toggle, Delete records the count
 * and then each index as the delete-flags step, and Esc or a right button lets them go. Each input
 * handler first calls DropListOfOtherSize, so indexes taken in another size are never recorded.
 * DrawOverlay draws nothing while the sizes differ.
 */
#include "design/piece/ToolDeleteFlag.h"

#include "design/canvas/DesignWnd.h"
#include "design/piece/FlagPick.h"
#include "design/tools/StepPayload.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/piece/FlagBase.h"
#include "garvel/piece/FlagGroup.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolDeleteFlag, CToolPressBase);

void CToolDeleteFlag::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    CToolBase::Setup(id, canvas, optionBar);
    if (canvas)
    {
        SetToolCursor(wxS("Select.cur"));
        SetHelpText(wxTRANSLATE("Delete flag tool tip"));
    }
}

void CToolDeleteFlag::ShowOptionBar()
{
    ShowLabelGroupBar(*this);
}

void CToolDeleteFlag::OnLButtonDown(wxMouseEvent& event)
{
    RememberPressPoint(event);
}

void CToolDeleteFlag::OnRButtonDown(wxMouseEvent& /*event*/)
{
    ResetOnRightButton(*this);
}

void CToolDeleteFlag::OnMouseMove(wxMouseEvent& event)
{
    DrawRubberBand(event);
}

void CToolDeleteFlag::OnUpdateUI(wxUpdateUIEvent& event)
{
    CheckLabelGroupButton(*this, event);
}

void CToolDeleteFlag::DropListOfOtherSize()
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    // Sizes are compared because an index only means something within the flag group it was taken
    // from.
    if (data && data->GetSize() != m_size)
    {
        m_list.Clear();
        m_busy = false;
        m_size = data->GetSize();
    }
}

void CToolDeleteFlag::Toggle(int index)
{
    // Picking a listed flag again removes it. A rubber band over listed and unlisted flags
    // therefore flips each one.
    const int at = m_list.Index(index);
    if (at != wxNOT_FOUND)
        m_list.RemoveAt(size_t(at));
    else
        m_list.Add(index);
}

void CToolDeleteFlag::OnLButtonUp(wxMouseEvent& event)
{
    DropListOfOtherSize();
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    float x = float(event.GetX()), y = float(event.GetY());
    float px = float(m_pressX), py = float(m_pressY);
    // Both the release and the press point are converted to model space. If either conversion
    // fails, the release is ignored and the list is untouched.
    if (!data || !m_canvas->ScreenToModel(x, y) || !m_canvas->ScreenToModel(px, py))
        return;
    CFlagGroup& flags = data->GetFlags();
    // A rubber band toggles every flag inside it; a click toggles the flag under the press point,
    // if there is one.
    if (IsBoxPick(m_pressX, m_pressY, event.GetX(), event.GetY()))
    {
        wxArrayInt inside;
        flags.Select(m_canvas->IsShowBase(), data, px, py, x, y, FlagsOnSeam(), inside);
        for (int index : inside)
            Toggle(index);
    }
    else if (CFlagBase* hit = FlagAt(m_canvas, px, py))
        Toggle(flags.GetFlagIndex(hit));
    // Busy tracks whether anything is listed, which is what Reset checks before doing any work.
    m_busy = !m_list.IsEmpty();
    m_canvas->Render(false);
}

void CToolDeleteFlag::OnKeyDown(wxKeyEvent& event)
{
    DropListOfOtherSize();
    if (event.GetKeyCode() == WXK_ESCAPE)
    {
        Reset();
        return;
    }
    if (event.GetKeyCode() != WXK_DELETE || m_list.IsEmpty())
        return;
    CStepPayload payload;
    // The payload is the count first, then the indexes in collection order: list {4, 1} gives 2,
    // 4, 1.
    payload.Int(int32_t(m_list.GetCount()));
    for (int index : m_list)
        payload.Int(index);
    payload.Record(m_canvas, DeleteFlagsStep);
    // Reset empties the list first, so the rebuilt canvas no longer draws the deleted flags
    // highlighted.
    Reset();
    m_canvas->Render(true);
}

void CToolDeleteFlag::DrawOverlay()
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    if (!data || data->GetSize() != m_size)
        return;
    const bool onSeam = FlagsOnSeam();
    for (int index : m_list)
        if (CFlagBase* flag = data->GetFlags().GetFlag(index))
        {
            // Each listed flag is drawn selected and then put back to its own selection state, so
            // drawing the overlay leaves the flags unchanged.
            const bool was = flag->IsSelected();
            flag->SelectFlag(true);
            flag->Draw(onSeam);
            flag->SelectFlag(was);
        }
}

void CToolDeleteFlag::Reset()
{
    // Nothing is cleared or rendered when the tool is not busy.
    if (!m_busy)
        return;
    m_list.Clear();
    m_busy = false;
    if (HasLiveCanvas(*this))
        m_canvas->Render(false);
}
