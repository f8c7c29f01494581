/*
 * Holds what the label tools share: anchoring a press, catching a label under the pointer, moving
 * one by dragging, deleting one with a right press, and adding or editing one through the label
 * dialog. Every change to the model goes through a recorded step. The label shown in the dialog is
 * added or changed only for as long as the dialog is open, then taken out again or restored from a
 * snapshot, so the step alone changes the flags. The press anchor is kept in m_pressX and m_pressY
 * as whole ten-thousandths of a model unit.
 */
#include "design/tools/ToolLabelBase.h"

#include <cmath>

#include "design/app/DesignApp.h"
#include "design/canvas/DesignWnd.h"
#include "design/tools/AngleSnap.h"
#include "design/tools/LabelFlagDlg.h"
#include "design/tools/StepPayload.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/LabelFlag.h"

wxIMPLEMENT_ABSTRACT_CLASS(CToolLabelBase, CToolPressBase);

namespace {
// Model units in ten-thousandths, rounded half away from zero.
int TenThousandths(float value)
{
    // For example, 1.23456 becomes 12346, and −0.00005 becomes −1.
    return int(std::lround(double(value) * 10000));
}
} // namespace

void CToolLabelBase::ResetLabelTool()
{
    const bool wasBusy = m_busy;
    SetToolCursor(wxS("LabelFlag.cur"));
    m_label = nullptr;
    m_busy = false;
    if (m_canvas)
        m_canvas->Render(wasBusy);
}

CLabelFlag* CToolLabelBase::LabelAt(float x, float y) const
{
    CDesignApp* app = CDesignApp::Running();
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    if (!app || !data)
        return nullptr;
    CFlagBase* flag = data->GetFlags().HitTest(m_canvas->IsShowBase(), data, x, y, app->ShowSew);
    // Flags that are not labels count as no hit.
    return dynamic_cast<CLabelFlag*>(flag);
}

void CToolLabelBase::DeleteLabelOnRightButton(const wxMouseEvent& event)
{
    // While a press is pending, the right press cancels it instead of deleting a label.
    if (m_busy)
    {
        Reset();
        return;
    }
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    float x = float(event.GetX()), y = float(event.GetY());
    if (!data || !m_canvas->ScreenToModel(x, y))
        return;
    CLabelFlag* label = LabelAt(x, y);
    if (!label)
        return;
    CStepPayload payload;
    // The step names the label by its index in the flag group.
    payload.Int(data->GetFlags().GetFlagIndex(label));
    payload.Record(m_canvas, DeleteFlagStep);
    m_canvas->Render(true);
}

void CToolLabelBase::AnchorPress(const wxMouseEvent& event)
{
    float x = float(event.GetX()), y = float(event.GetY());
    if (!m_canvas || !m_canvas->ScreenToModel(x, y))
        return;
    m_label = LabelAt(x, y);
    // Model coordinates are stored in the integer press fields as ten-thousandths.
    m_pressX = TenThousandths(x);
    m_pressY = TenThousandths(y);
    m_busy = true;
}

bool CToolLabelBase::AnchorPixel(int& x, int& y) const
{
    float sx = GetAnchorX(), sy = GetAnchorY();
    if (!m_canvas || !m_canvas->ModelToScreen(sx, sy))
        return false;
    // The anchor's pixel is rounded to the nearest whole pixel.
    x = int(std::lround(sx));
    y = int(std::lround(sy));
    return true;
}

void CToolLabelBase::DropLabel(const wxMouseEvent& event)
{
    if (!m_busy || !m_label || !m_canvas)
        return;
    CDataManage* data = m_canvas->GetDM();
    float x = float(event.GetX()), y = float(event.GetY());
    if (!data || !m_canvas->ScreenToModel(x, y))
        return;
    const float dx = x - GetAnchorX(), dy = y - GetAnchorY();
    // The anchor's four decimals may add up to half a ten-thousandth to a
    // drag of whole pixels.
    const float still = m_canvas->PixelsToModel(2.0f) + 0.0001f;
    if (std::fabs(dx) <= still && std::fabs(dy) <= still)
    {
        m_canvas->Render(false);
        return;
    }
    // A moved copy goes into the step and the caught label itself is left untouched, so the step
    // alone moves it.
    CLabelFlag moved(*m_label);
    moved.SetX(m_label->GetX() + dx);
    moved.SetY(m_label->GetY() + dy);
    CStepPayload payload;
    payload.Int(data->GetFlags().GetFlagIndex(m_label)).Flag(moved);
    // The caught label is forgotten before the step runs, so no pointer into the flags outlives
    // the step.
    m_label = nullptr;
    payload.Record(m_canvas, ModifyLabelStep);
    Reset();
}

void CToolLabelBase::PreviewLabel(const wxMouseEvent& event, AngleTextAt text)
{
    if (!m_busy || !m_canvas)
        return;
    if (m_label && event.LeftIsDown())
    {
        CDesignApp* app = CDesignApp::Running();
        float x = float(event.GetX()), y = float(event.GetY());
        if (!app || !m_canvas->ScreenToModel(x, y))
            return;
        const float oldX = m_label->GetX(), oldY = m_label->GetY();
        m_canvas->BeginTempDraw();
        if (!m_canvas->HasContext())
            return;
        // The label is moved only for as long as it is drawn, then put back, so the drag changes
        // nothing in the model until the drop.
        m_label->SetX(oldX + x - GetAnchorX());
        m_label->SetY(oldY + y - GetAnchorY());
        m_label->Draw(app->ShowSew);
        m_label->SetX(oldX);
        m_label->SetY(oldY);
        m_canvas->EndTempDraw();
        return;
    }
    int ax = 0, ay = 0;
    // Without a caught label being dragged, the preview is the snapped direction from the anchor.
    if (AnchorPixel(ax, ay))
        TrackSnappedAngle(*this, ax, ay, event.GetX(), event.GetY(), text);
}

bool CToolLabelBase::ShowLabelDialog(CLabelFlag* label, bool& modified)
{
    CLabelFlagDlg dialog(m_canvas, LabelDialogId, _("Label flag"), wxDefaultPosition,
                         wxSize(400, 300), wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    dialog.SetLabelFlag(label, m_canvas);
    const bool ok = dialog.ShowModal() == wxID_OK;
    // The modified flag is passed out whether or not the dialog was confirmed.
    modified = dialog.IsModified();
    return ok;
}

void CToolLabelBase::AddLabel(CLabelFlag* label)
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    if (!data)
    {
        // Without a store the label cannot be added, so it is deleted here.
        delete label;
        return;
    }
    CFlagGroup& flags = data->GetFlags();
    // The label is added to the flags only while the dialog is open, and the payload is taken from
    // it after the dialog closes.
    flags.AddFlag(label);
    bool modified = false;
    const bool ok = ShowLabelDialog(label, modified);
    CStepPayload payload;
    payload.Flag(*label);
    flags.DeleteFlag(data, label);
    // A cancelled dialog records nothing, and the label has already been taken out again.
    if (ok)
        payload.Record(m_canvas, AddLabelStep);
}

void CToolLabelBase::EditLabel(const wxMouseEvent& event)
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    float x = float(event.GetX()), y = float(event.GetY());
    if (!data || !m_canvas->ScreenToModel(x, y))
        return;
    CLabelFlag* label = LabelAt(x, y);
    if (!label)
        return;
    m_label = nullptr;
    m_busy = false;
    CMemFile snapshot;
    // The label is saved before the dialog so it can be restored after its new state has gone into
    // the payload.
    label->Save(&snapshot);
    snapshot.SeekToBegin();
    label->SelectFlag(true);
    m_canvas->Render(true);
    // The index is taken before the dialog, since the step refers to the label by index.
    const int index = data->GetFlags().GetFlagIndex(label);
    bool modified = false;
    if (ShowLabelDialog(label, modified) && modified)
    {
        label->SelectFlag(false);
        CStepPayload payload;
        payload.Int(index).Flag(*label);
        // The label is restored from the snapshot, so the recorded step alone applies the edit.
        label->Load(&snapshot);
        payload.Record(m_canvas, ModifyLabelStep);
        // The step (or the undo of a failed one) may have rebuilt the
        // flags: the label is looked up again.
        data = m_canvas->GetDM();
        label = data ? dynamic_cast<CLabelFlag*>(data->GetFlags().GetFlag(index)) : nullptr;
    }
    if (label)
        label->SelectFlag(false);
    m_canvas->Render(true);
}
