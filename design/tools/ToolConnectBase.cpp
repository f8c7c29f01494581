/*
 * Gives the copy connect and mirror connect tools their shared helpers. Objects and points are
 * looked up in the canvas's store, with a null result when there is no canvas, store or hit.
 * Before points are dragged live, TakeSnapshot saves the chosen objects into m_snapshot. Compare
 * reads the snapshot into a scratch store and returns each point that moved, and WriteMoves writes
 * those moves into a step. PutBack reloads the snapshot over the dragged objects, so the model is
 * back as it was before the step is recorded or the tool is reset.
 */
#include "design/tools/ToolConnectBase.h"

#include <cmath>

#include <GL/gl.h>
#include <wx/intl.h>

#include "design/app/DesignApp.h"
#include "design/canvas/CatchPoint.h"
#include "design/canvas/DesignWnd.h"
#include "design/tools/StepPayload.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/piece/PointF.h"
#include "platform/MessageBox.h"

wxIMPLEMENT_ABSTRACT_CLASS(CToolConnectBase, CToolPressBase);

namespace {
const wxString SelectCursor = wxS("Select.cur");
} // namespace

void CToolConnectBase::ShowOptionBar()
{
    ShowConnectGroupBar(*this);
}

void CToolConnectBase::OnKeyDown(wxKeyEvent& event)
{
    ResetOnEscape(*this, event);
}

void CToolConnectBase::OnUpdateUI(wxUpdateUIEvent& event)
{
    CheckConnectGroupButton(*this, event);
}

bool CToolConnectBase::HoldsPreviewObjects() const
{
    return m_snapshot.GetLength() > 0;
}

void CToolConnectBase::SetupTool(int id, CDesignWnd* canvas, wxToolBar* optionBar, const wxString& tip)
{
    CToolPressBase::Setup(id, canvas, optionBar);
    m_dragged = nullptr;
    if (!canvas)
        return;
    SetToolCursor(SelectCursor);
    SetHelpText(tip);
}

// Null without a canvas, and so are Object, PickAt and PointAt, which all go through it.
CDataManage* CToolConnectBase::Data() const
{
    return m_canvas ? m_canvas->GetDM() : nullptr;
}

// A negative id, such as a pick that found nothing, gives null without asking the store.
CDataObj* CToolConnectBase::Object(int id) const
{
    CDataManage* data = Data();
    return data && id >= 0 ? data->GetObject(id) : nullptr;
}

CDataObj* CToolConnectBase::PickAt(int releaseX, int releaseY) const
{
    CDataObj* object = Object(PickObject(m_canvas, m_pressX, m_pressY, releaseX, releaseY));
    return IsLineOrSpline(object) ? object : nullptr;
}

CPointF* CToolConnectBase::PointAt(int px, int py, const CPointF* excluded) const
{
    CDataManage* data = Data();
    float x = float(px), y = float(py);
    // A failed screen-to-model conversion counts as no point under the pointer.
    if (!data || !m_canvas->ScreenToModel(x, y))
        return nullptr;
    const float dist = CCatchPoint::GetCatchDist(m_canvas);
    return excluded ? data->HitPointExclude(m_canvas->IsShowBase(), excluded, x, y, dist)
                    : data->HitPoint(m_canvas->IsShowBase(), x, y, dist);
}

void CToolConnectBase::RefuseOtherPointCount() const
{
    m_canvas->Render(false);
    ShowMessageBox(_("The selected two objects has not same points!"), _("Information"), wxOK | wxICON_INFORMATION,
                   m_canvas);
}

void CToolConnectBase::TakeSnapshot(const wxArrayInt& ids)
{
    SetToolCursor(wxS("Modify.cur"));
    // Only one snapshot is held: a second call replaces the first instead of adding to it.
    m_snapshot.Destroy();
    Data()->SaveObjects(ids, &m_snapshot);
}

std::vector<CToolConnectBase::Move> CToolConnectBase::Compare(CDataObj* object)
{
    std::vector<Move> moves;
    if (!object || !object->GetDM() || m_snapshot.GetLength() == 0)
        return moves;
    // The snapshot is read into a scratch store of the same garment, so the live, dragged objects
    // are left as they stand.
    CDataManage scratch(object->GetDM()->GetGarment());
    m_snapshot.SeekToBegin();
    const bool read = scratch.LoadObjects(&m_snapshot);
    CDataObj* before = read ? scratch.GetObject(object->GetID()) : nullptr;
    // An object missing from the snapshot, or one whose point count has changed, gives no moves at
    // all.
    if (!before || before->NumPoints() != object->NumPoints())
        return moves;
    // Points are paired by index. For example, if point 3 now stands 0.5 right of where it was,
    // the result holds its id with dx 0.5 and dy 0.
    for (int i = 0; i < object->NumPoints(); ++i)
    {
        const CPointF* now = object->Point(i);
        const CPointF* was = before->Point(i);
        if (!now || !was)
            continue;
        const float dx = now->x() - was->x(), dy = now->y() - was->y();
        if (std::fabs(dx) >= SamePointTolerance || std::fabs(dy) >= SamePointTolerance)
            moves.push_back({now->GetID(), dx, dy});
    }
    return moves;
}

void CToolConnectBase::PutBack()
{
    if (m_snapshot.GetLength() == 0)
        return;
    if (CDataManage* data = Data())
    {
        m_snapshot.SeekToBegin();
        // Loading over the live store puts the dragged objects back as they were saved.
        data->LoadObjects(&m_snapshot);
    }
    m_snapshot.Destroy();
    // The dragged point is cleared so that no drag carries on after the objects have been put
    // back.
    m_dragged = nullptr;
}

void CToolConnectBase::WriteMoves(CStepPayload& payload, const std::vector<Move>& moves)
{
    // For two moves the payload gets int 2, then id, dx, dy for the first and id, dx, dy for the
    // second.
    payload.Int(int32_t(moves.size()));
    for (const Move& move : moves)
        payload.Int(move.pointId).Float(move.dx).Float(move.dy);
}

void CToolConnectBase::DrawDragged(const wxArrayInt& ids) const
{
    CDataManage* data = Data();
    m_canvas->BeginTempDraw();
    if (!m_canvas->HasContext())
        return;
    const CDesignApp* app = CDesignApp::Running();
    const bool lengths = app && app->ShowLength;
    // The line attributes are pushed and popped, so the stipple stays limited to these objects.
    glPushAttrib(GL_LINE_BIT);
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 0xFCFC);
    for (int id : ids)
        if (CDataObj* object = data->GetObject(id))
            object->Draw(lengths, data->GetColor());
    glPopAttrib();
    m_canvas->EndTempDraw();
}

void CToolConnectBase::DrawPointUnder(const CPointF* point) const
{
    m_canvas->BeginTempDraw();
    if (!m_canvas->HasContext())
        return;
    if (point)
        DrawGlPoint(Data()->GetColor(), point->x(), point->y());
    m_canvas->EndTempDraw();
}

bool CToolConnectBase::PutBackAndDeselect(const wxArrayInt& ids)
{
    // The objects are put back first, so the deselection applies to the restored objects.
    PutBack();
    bool deselected = false;
    for (int id : ids)
        if (CDataObj* object = Object(id))
        {
            object->Select(false, false);
            deselected = true;
        }
    m_dragged = nullptr;
    m_busy = false;
    return deselected;
}

void CToolConnectBase::EndReset(bool deselected)
{
    // Without a live canvas the state is still reset, but nothing is drawn.
    if (!HasLiveCanvas(*this))
        return;
    SetToolCursor(SelectCursor);
    m_canvas->Render(deselected);
}
