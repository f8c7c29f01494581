/*
 * Gives the dart tools their shared behaviour. PickAt picks lines by a rubber band or a click,
 * ResetPickList deselects and empties a pick list, and RunAndRecord shows a dialog and, on OK,
 * records the step whose payload the subclass's write fills. Subclasses call SetupDart with their
 * tip.
 */
#include "design/piece/ToolDartBase.h"

#include <wx/dialog.h>
#include <wx/intl.h>

#include "design/canvas/DesignWnd.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/history/ActionList.h"
#include "platform/MessageBox.h"

wxIMPLEMENT_ABSTRACT_CLASS(CToolDartBase, CToolPressBase);

void CToolDartBase::ShowOptionBar()
{
    ShowDartGroupBar(*this);
}

void CToolDartBase::OnLButtonDown(wxMouseEvent& event)
{
    RememberPressPoint(event);
}

void CToolDartBase::OnRButtonDown(wxMouseEvent& /*event*/)
{
    ResetOnRightButton(*this);
}

void CToolDartBase::OnMouseMove(wxMouseEvent& event)
{
    DrawRubberBand(event);
}

void CToolDartBase::OnKeyDown(wxKeyEvent& event)
{
    ResetOnEscape(*this, event);
}

void CToolDartBase::OnUpdateUI(wxUpdateUIEvent& event)
{
    CheckDartGroupButton(*this, event);
}

void CToolDartBase::SetupDart(int id, CDesignWnd* canvas, wxToolBar* optionBar, const wxString& tip)
{
    CToolPressBase::Setup(id, canvas, optionBar);
    if (canvas)
    {
        SetToolCursor(wxS("Select.cur"));
        SetHelpText(tip);
    }
}

int CToolDartBase::PickAt(const wxMouseEvent& release, const std::function<bool(CDataObj*)>& qualifies) const
{
    return PickLineOrSpline(m_canvas, m_pressX, m_pressY, release.GetX(), release.GetY(), qualifies);
}

bool CToolDartBase::Deselect(int id) const
{
    // A negative id, a missing store or an object deleted meanwhile all give false.
    CDataObj* object = m_canvas && m_canvas->GetDM() && id >= 0 ? m_canvas->GetDM()->GetObject(id) : nullptr;
    if (object)
        object->Select(false, false);
    return object != nullptr;
}

void CToolDartBase::ResetPickList(wxArrayInt& picks)
{
    bool changed = false;
    for (int id : picks)
        changed = Deselect(id) || changed;
    picks.Clear();
    m_busy = false;
    if (HasLiveCanvas(*this))
        m_canvas->Render(changed);
}

void CToolDartBase::ResetAndTell(const char* message)
{
    CDesignWnd* canvas = m_canvas;
    Reset();
    ShowMessageBox(wxGetTranslation(message), _("Information"), wxOK | wxICON_INFORMATION, canvas);
}

bool CToolDartBase::RunAndRecord(wxDialog& dialog, int step, const std::function<void(CMemFile&)>& write,
                                 const std::function<const char*()>& lacks)
{
    CDesignWnd* canvas = m_canvas;
    const bool ok = dialog.ShowModal() == wxID_OK;
    // The dialog's preview is cleared whether the dialog closed by OK or not.
    canvas->DeleteOverlayList();
    // lacks is asked only after OK; a message from it resets the tool, shows that message and
    // records nothing.
    if (const char* needs = ok && lacks ? lacks() : nullptr)
    {
        ResetAndTell(needs);
        return false;
    }
    if (ok)
    {
        CMemFile file;
        // write fills the file before Reset clears the tool's state.
        write(file);
        Reset();
        if (CActionList* history = canvas->GetActionList())
            history->AddRecord(step, file.GetData(), file.GetLength());
    }
    else
        Reset();
    // A full redraw happens only when a step was recorded.
    canvas->Render(ok);
    return ok;
}
