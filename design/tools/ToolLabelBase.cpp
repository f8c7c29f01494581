#include "design/tools/ToolLabelBase.h"

#include "design/app/DesignApp.h"
#include "design/canvas/DesignWnd.h"
#include "design/tools/StepPayload.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/LabelFlag.h"

wxIMPLEMENT_ABSTRACT_CLASS(CToolLabelBase, CToolPressBase);

void CToolLabelBase::ResetLabelTool()
{
    const bool wasBusy = m_busy;
    SetToolCursor(wxS("LabelFlag.cur"));
    m_label = nullptr;
    m_busy = false;
    if (m_canvas)
        m_canvas->Render(wasBusy);
}

void CToolLabelBase::DeleteLabelOnRightButton(const wxMouseEvent& event)
{
    if (m_busy)
    {
        Reset();
        return;
    }
    CDesignApp* app = CDesignApp::Running();
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    if (!app || !data)
        return;
    float x = float(event.GetX()), y = float(event.GetY());
    if (!m_canvas->ScreenToModel(x, y))
        return;
    CFlagGroup& flags = data->GetFlags();
    CFlagBase* flag = flags.HitTest(m_canvas->IsShowBase(), data, x, y, app->ShowSew);
    if (!dynamic_cast<CLabelFlag*>(flag))
        return;
    CStepPayload payload;
    payload.Int(flags.GetFlagIndex(flag));
    payload.Record(m_canvas, DeleteFlagStep);
    m_canvas->Render(true);
}
