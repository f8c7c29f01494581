#include "design/piece/ToolFlag.h"

#include <cmath>
#include <memory>

#include <wx/intl.h>

#include "design/app/DesignApp.h"
#include "design/canvas/CatchPoint.h"
#include "design/canvas/DesignWnd.h"
#include "design/piece/FlagDlg.h"
#include "design/piece/FlagPick.h"
#include "design/tools/StepPayload.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/history/ActionList.h"
#include "garvel/history/StepSpacing.h"
#include "garvel/piece/Flag.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/PgmCapPt.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PtGenMethod.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolFlag, CToolPressBase);

namespace {
// Objects shorter than this measure as this long.
constexpr float ShortestLength = 0.0001f;
// How far beside the edge the side of a notch on a piece is tested.
constexpr float SideProbe = 0.1f;
} // namespace

void CToolFlag::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    CToolBase::Setup(id, canvas, optionBar);
    if (canvas)
    {
        SetToolCursor(wxS("Flag.cur"));
        SetHelpText(wxTRANSLATE("Flag tool tip"));
    }
}

void CToolFlag::ShowOptionBar()
{
    ShowLabelGroupBar(*this);
}

void CToolFlag::OnUpdateUI(wxUpdateUIEvent& event)
{
    CheckLabelGroupButton(*this, event);
}

void CToolFlag::MakeTable(CGrid& table)
{
    if (CGarment* garment = CDesignApp::GetOpenGarment())
        MakeSizeGrid(table, *garment->GetSizeGrid());
}

void CToolFlag::OnMouseMove(wxMouseEvent& event)
{
    if (event.LeftIsDown() && IsBoxPick(m_pressX, m_pressY, event.GetX(), event.GetY()))
    {
        CCatchPoint::DrawSelectRect(m_pressX, m_pressY, event.GetX(), event.GetY(), m_canvas);
        return;
    }
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    float x = float(event.GetX()), y = float(event.GetY());
    if (!data || !m_canvas->ScreenToModel(x, y))
        return;
    CPointF* pt = data->HitPoint(m_canvas->IsShowBase(), x, y, CCatchPoint::GetCatchDist(m_canvas));
    if (!pt)
    {
        m_canvas->Render(false);
        return;
    }
    CPtGenMethod caught;
    static_cast<pgmCapPt*>(caught.SetKind(pgmCapPt::Kind))->ptId = pt->GetID();
    CCatchPoint::DrawCatchMarker(&caught, true, m_canvas);
}

bool CToolFlag::ShowDialog(CFlag* notch, CGrid& start, CGrid& end, bool& modified)
{
    CFlagDlg dialog(m_canvas, CFlagDlg::ID_DIALOG, _("Notch"), wxDefaultPosition, wxSize(400, 300),
                    wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    dialog.SetFlag(m_canvas, notch, &start, &end);
    const bool ok = dialog.ShowModal() == wxID_OK;
    modified = dialog.IsModified();
    return ok;
}

void CToolFlag::OnLButtonUp(wxMouseEvent& event)
{
    if (m_busy)
    {
        m_busy = false;
        return;
    }
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    float x = float(event.GetX()), y = float(event.GetY());
    float px = float(m_pressX), py = float(m_pressY);
    if (!data || !m_canvas->ScreenToModel(x, y) || !m_canvas->ScreenToModel(px, py))
        return;
    const bool showBase = m_canvas->IsShowBase();
    const float tol = CCatchPoint::GetCatchDist(m_canvas);
    CPointF* caught = data->HitPoint(showBase, x, y, tol);

    bool fromStart = true;
    CDataObj* obj =
        data->GetObject(PickLineOrSpline(m_canvas, m_pressX, m_pressY, event.GetX(), event.GetY(), &fromStart));
    if (!obj)
    {
        m_canvas->Render(false);
        return;
    }
    // The place on the object: nearest to the middle of a rubber band, or
    // to the release of a click.
    float nx = x, ny = y, t = 0;
    if (IsBoxPick(m_pressX, m_pressY, event.GetX(), event.GetY()))
    {
        nx = (px + x) / 2;
        ny = (py + y) / 2;
    }
    obj->GetNearestPt(nx, ny, t);
    const int objId = obj->GetID();
    obj->Select(true, true);
    m_canvas->Render(true);

    // The side: outside the piece, or the side of the tangent the release
    // lies on for a free object.
    // A spline's tangent and normal take its own parameter, not the share
    // of its length.
    const float at = obj->IsSpline() ? static_cast<CSpline*>(obj)->FindKnot(nx, ny) : t;
    FlagDir side = FLAGDIR_LEFT;
    CPiece* piece = nullptr;
    if (data->IsPieceObj(obj, &piece) && piece)
    {
        float vx = 0, vy = 0;
        obj->GetNormal(at, vx, vy);
        if (!fromStart)
        {
            vx = -vx;
            vy = -vy;
        }
        side = piece->PtInPiece(nx + vx * SideProbe, ny + vy * SideProbe) ? FLAGDIR_LEFT : FLAGDIR_RIGHT;
    }
    else
    {
        float tx = 0, ty = 0, rx = 0, ry = 0;
        obj->GetTangent(at, tx, ty);
        CMathOp::GetVector(nx, ny, x, y, rx, ry);
        float angle = CMathOp::SegSegAngle(0, 0, tx, ty, 0, 0, rx, ry, true);
        if (!fromStart)
            angle = -angle;
        side = angle >= 0 ? FLAGDIR_RIGHT : FLAGDIR_LEFT;
    }

    float length = obj->GetLength();
    if (std::fabs(length) < SamePointTolerance)
        length = ShortestLength;
    CFlagGroup& flags = data->GetFlags();
    CFlag* notch = new CFlag(data);
    notch->SetEdge(obj->GetID());
    notch->SetEdgeDir(fromStart ? 1 : 0);
    notch->SetPos(fromStart ? t * length : (1 - t) * length);
    if (caught && obj->PtOnObject(caught->x(), caught->y()))
        notch->SetPosPt(caught);
    notch->SetFlagDir(side);
    flags.AddFlag(notch);

    CGrid start, end;
    MakeTable(start);
    MakeTable(end);
    bool modified = false;
    const bool ok = ShowDialog(notch, start, end, modified);
    CStepPayload payload;
    if (ok)
        payload.Grid(&start).Grid(&end).Flag(*notch);
    flags.DeleteFlag(data, notch);
    if (ok)
        payload.Record(m_canvas, AddNotchStep);
    // The step (or the undo of a failed one) may have rebuilt the objects.
    data = m_canvas->GetDM();
    if (CDataObj* picked = data ? data->GetObject(objId) : nullptr)
        picked->Select(false, false);
    m_canvas->Render(true);
}

void CToolFlag::OnLButtonDown(wxMouseEvent& event)
{
    RememberPressPoint(event);
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    float x = float(event.GetX()), y = float(event.GetY());
    if (!data || !m_canvas->ScreenToModel(x, y))
        return;
    CFlagGroup& flags = data->GetFlags();
    CFlagBase* hit = FlagAt(m_canvas, x, y);
    if (!hit || !hit->IsNormal())
        return;
    CFlag* notch = static_cast<CFlag*>(hit);
    const int index = flags.GetFlagIndex(notch);

    // The tables of the step that made the notch, when that step is a
    // notch step whose tables read whole; fresh ones otherwise.
    CGrid start, end;
    CActionList* history = m_canvas->GetActionList();
    if (!history || !ReadNotchTables(*history, notch->GetGenIndex(), start, end))
    {
        MakeTable(start);
        MakeTable(end);
    }

    // The dialog shows the values rounded and writes them back: the
    // notch is put back from this copy whatever the answer, so that only a
    // recorded step changes it.
    CMemFile snapshot;
    notch->Save(&snapshot);
    m_busy = true;
    notch->SelectFlag(true);
    m_canvas->Render(true);

    bool modified = false;
    const bool ok = ShowDialog(notch, start, end, modified);
    notch->SelectFlag(false);
    CStepPayload payload;
    if (ok && modified)
        payload.Int(index).Grid(&start).Grid(&end).Flag(*notch);
    snapshot.SeekToBegin();
    notch->Load(&snapshot);
    if (ok && modified)
        payload.Record(m_canvas, ModifyNotchStep);
    // The step (or the undo of a failed one) may have rebuilt the flags.
    data = m_canvas->GetDM();
    if (CFlagBase* after = data ? data->GetFlags().GetFlag(index) : nullptr)
        after->SelectFlag(false);
    m_canvas->Render(true);
}
