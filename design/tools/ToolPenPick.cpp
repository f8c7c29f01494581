// The pen's pick mode: objects picked by a band or a click, split at a
// point or at their crossing, the commands the picked and reference objects
// make, parallels, equal division, and the deletion of what is picked.
#include "design/tools/ToolPen.h"

#include <cmath>
#include <memory>

#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include "bspline/BSpline.h"
#include "design/app/DesignApp.h"
#include "design/canvas/CatchPoint.h"
#include "design/canvas/DesignPanel.h"
#include "design/canvas/DesignWnd.h"
#include "design/tools/EqualDivideDlg.h"
#include "design/tools/StepPayload.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/garment/Grid.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"

namespace {
// Where a parallel of the object goes for the pointer at (px, py): the
// nearest point (nx, ny) on the object and the pointer's side of it.
void ParallelSide(CDataObj* object, float px, float py, float& nx, float& ny, int& side)
{
    // nx, ny start at the pointer so that GetNearestPt can move them onto the object; t receives
    // the object's parameter at that nearest point.
    nx = px;
    ny = py;
    float t = 0;
    object->GetNearestPt(nx, ny, t);
    // For a spline the parameter is taken again from FindKnot at the nearest point, and that
    // value, not GetNearestPt's, is what GetTangent gets.
    if (object->IsSpline())
        t = static_cast<CSpline*>(object)->FindKnot(nx, ny);
    float tx = 0, ty = 0;
    object->GetTangent(t, tx, ty);
    // The tangent gives a second point on the tangent line through the nearest point. side is
    // PtToLineDirect's result for the pointer against that line with its sign flipped, and callers
    // multiply the distance by it to get a signed offset.
    side = -CMathOp::PtToLineDirect(px, py, nx, ny, nx + tx, ny + ty, true);
}

// The parallel of a curve at that offset drawn in the colour; nothing when
// the curve has none.
void DrawParallel(const CBSpline& curve, float offset, uint32_t colour)
{
    // The unique_ptr owns the curve Parallel returns and deletes it once it is drawn. A throw or a
    // null result draws nothing.
    std::unique_ptr<CBSpline> copy;
    try
    {
        copy.reset(curve.Parallel(offset, 0));
    }
    catch (...)
    {
        return;
    }
    if (copy)
        copy->Draw(colour, 10.0f);
}
} // namespace

// Both band corners are turned into model coordinates. If either conversion fails, found stays
// empty and the method only redraws with Render(false), leaving the picked set as it was.
void CToolPen::PickBox(wxMouseEvent& event)
{
    CDataManage* data = m_canvas->GetDM();
    float x1 = float(m_pressX), y1 = float(m_pressY);
    float x2 = float(event.GetX()), y2 = float(event.GetY());
    CSelObjInfoArray found;
    if (data && m_canvas->ScreenToModel(x1, y1) && m_canvas->ScreenToModel(x2, y2))
        data->Select(m_canvas->IsShowBase(), x1, y1, x2, y2, found);
    if (found.GetCount() == 0)
    {
        m_canvas->Render(false);
        return;
    }
    for (unsigned i = 0; i < found.GetCount(); ++i)
    {
        const stSELOBJINFO& entry = found.Item(i);
        CDataObj* object = data->GetObject(entry.id);
        if (!object)
            continue;
        // An id already picked is let go. An id not picked is added unless it is held as a
        // reference, so an object is never both picked and a reference.
        const int at = m_picked.Find(entry.id);
        if (at >= 0)
        {
            object->Select(false);
            m_picked.RemoveAt(unsigned(at));
        }
        else if (m_references.Index(entry.id) == wxNOT_FOUND)
        {
            object->Select(true, true);
            m_picked.Add(entry);
        }
    }
    if (m_picked.GetCount() > 0)
    {
        // The option bar and the adjust bar are hidden only on the change from idle to busy, not
        // on every further band.
        if (!m_busy)
        {
            HideOptionBar();
            if (CDesignPanel* panel = CDesignPanel::Of(GetOptionBar()))
                panel->ShowPenAdjustBar(false);
        }
        m_busy = true;
        SetToolCursor(ModifyCursor);
    }
    else
    {
        // With nothing left picked, the references are deselected and dropped as well, and the
        // tool goes back to the pen bar.
        for (int id : m_references)
            if (CDataObj* reference = data->GetObject(id))
                reference->Select(false);
        m_references.Clear();
        BackToPenBar();
    }
    m_canvas->Render(true);
}

// The object under the click is found at the catch distance. With no references, a click on the
// sole picked object tries a split at the clicked point. With exactly two picked, a click on
// either of them tries a split at their crossing. When no split happens, the click falls through
// to the reference toggle below.
void CToolPen::ClickPicked(wxMouseEvent& event)
{
    CDataManage* data = m_canvas->GetDM();
    float x = float(event.GetX()), y = float(event.GetY());
    CDataObj* hit = nullptr;
    if (data && m_canvas->ScreenToModel(x, y))
        hit = data->HitTest(m_canvas->IsShowBase(), x, y, CCatchPoint::GetCatchDist(m_canvas));
    if (!hit)
        return;
    const int id = hit->GetID();
    if (m_references.IsEmpty())
    {
        if (m_picked.GetCount() == 1 && m_picked.Item(0).id == id)
        {
            if (SplitAtPoint(hit, event))
                return;
            // SplitAtPoint declined, for example because nothing was caught or the point lies at
            // an end. The cursor is set back to the modify cursor, and since the object is picked,
            // the toggle below leaves it alone.
            SetToolCursor(ModifyCursor);
        }
        else if (m_picked.GetCount() == 2 && m_picked.Find(id) >= 0 && SplitByCrossing(hit))
            return;
    }
    // A click on a picked object only redraws. Any other object toggles as a reference, selected
    // with Select(true, false) rather than the picked objects' (true, true).
    if (m_picked.Find(id) < 0)
    {
        const int at = m_references.Index(id);
        if (at != wxNOT_FOUND)
        {
            hit->Select(false);
            m_references.RemoveAt(size_t(at));
        }
        else
        {
            m_references.Add(id);
            hit->Select(true, false);
        }
    }
    m_canvas->Render(true);
}

bool CToolPen::SplitAtPoint(CDataObj* object, wxMouseEvent& event)
{
    CPtGenMethod method;
    if (!Capture(event.GetX(), event.GetY(), method, ModifyCatchCursor))
        return false;
    m_canvas->ClearCatchInput();
    float x = 0, y = 0, t = 0;
    if (!CCatchPoint::CalcPoint(&method, &x, &y, m_canvas, &m_stroke))
        return false;
    // x, y move to the nearest point on the object and t becomes its parameter there.
    object->GetNearestPt(x, y, t);
    // The point must lie strictly inside the object. A catch at either end (t 0 or 1) records
    // nothing and returns false.
    if (t <= 0 || t >= 1)
        return false;
    HideOptionBar();
    ShowOptionBar();
    // The step replaces the object by its two halves: only its id is
    // looked at once the step is recorded.
    const int id = object->GetID();
    CStepPayload payload;
    payload.Int(int32_t(id)).Method(method);
    payload.Record(m_canvas, StepSplitAtPoint);
    // The object is looked up by id again rather than used through object, because the recorded
    // step may have replaced it.
    if (CDataObj* still = m_canvas->GetDM()->GetObject(id))
        still->Select(false);
    m_busy = false;
    m_picked.Clear();
    m_canvas->Render(true);
    SetToolCursor(PenCursor);
    return true;
}

bool CToolPen::SplitByCrossing(CDataObj* object)
{
    CDataManage* data = m_canvas->GetDM();
    const int id = object->GetID();
    // ClickPicked calls this only with exactly two picked, so otherId is whichever of the two was
    // not clicked.
    const int otherId = m_picked.Item(0).id == id ? m_picked.Item(1).id : m_picked.Item(0).id;
    CDataObj* other = data->GetObject(otherId);
    float x = 0, y = 0, t = 0;
    // Cross returns how many crossings it found; with none, or with the other object gone, nothing
    // is split.
    if (!other || object->Cross(other, x, y, false) <= 0)
        return false;
    // The crossing is projected onto the clicked object, and a crossing at either of its ends is
    // refused, as in SplitAtPoint.
    object->GetNearestPt(x, y, t);
    if (t <= 0 || t >= 1)
        return false;
    HideOptionBar();
    ShowOptionBar();
    object->Select(false);
    other->Select(false);
    CStepPayload payload;
    // Payload layout: the clicked object's id, then the other object's id.
    payload.Int(int32_t(id)).Int(int32_t(otherId));
    payload.Record(m_canvas, StepSplitByObject);
    m_busy = false;
    m_picked.Clear();
    m_canvas->Render(true);
    return true;
}

// The command is chosen by the number of references and picked objects. With no references: one
// pick sets or adjusts a length, and two lines or splines are joined or connected. With one
// reference the picks are extended; with two they are cut between. The result is Record's, or
// false when no command applies.
bool CToolPen::ApplyPickCommand()
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    const unsigned n = m_picked.GetCount();
    if (!data || n == 0)
        return false;
    CStepPayload payload;
    switch (m_references.size())
    {
    case 0:
        if (n == 1)
        {
            const stSELOBJINFO& picked = m_picked.Item(0);
            payload.Int(int32_t(picked.id)).Bool(picked.nearStart);
            // Input text 1 wins when both inputs are filled. Text 2 is read only when text 1 is
            // empty, and with neither filled nothing is recorded.
            if (!m_canvas->GetInputText1().empty())
            {
                payload.Text(m_canvas->GetInputText1());
                return payload.Record(m_canvas, StepAdjustLength);
            }
            if (!m_canvas->GetInputText2().empty())
            {
                payload.Text(m_canvas->GetInputText2()).Grid(m_canvas->GetInputGrid2());
                return payload.Record(m_canvas, StepSetLength);
            }
            return false;
        }
        if (n == 2)
        {
            CDataObj* a = data->GetObject(m_picked.Item(0).id);
            CDataObj* b = data->GetObject(m_picked.Item(1).id);
            // A null lookup counts as not drawn, so a missing object stops the command.
            auto drawn = [](const CDataObj* o) { return o && (o->IsLine() || o->IsSpline()); };
            if (!drawn(a) || !drawn(b))
                return false;
            for (unsigned i = 0; i < 2; ++i)
                payload.Int(int32_t(m_picked.Item(i).id)).Bool(m_picked.Item(i).nearStart);
            // Each object's id is followed by its nearStart flag. IsConnect chooses StepJoin;
            // otherwise StepConnect is recorded.
            return payload.Record(m_canvas, a->IsConnect(b) ? StepJoin : StepConnect);
        }
        return false;
    case 1:
        // Payload layout: the reference id, n, then n pairs of picked id and nearStart flag.
        payload.Int(int32_t(m_references[0])).Int(int32_t(n));
        for (unsigned i = 0; i < n; ++i)
            payload.Int(int32_t(m_picked.Item(i).id)).Bool(m_picked.Item(i).nearStart);
        return payload.Record(m_canvas, StepExtend);
    case 2:
        // Payload layout: both reference ids, n, then the n picked ids without end flags.
        payload.Int(int32_t(m_references[0])).Int(int32_t(m_references[1])).Int(int32_t(n));
        for (unsigned i = 0; i < n; ++i)
            payload.Int(int32_t(m_picked.Item(i).id));
        return payload.Record(m_canvas, StepCutBetween);
    // Three or more references match no command.
    default:
        return false;
    }
}

// This only deselects: the picked list, the references and the edited object id are left as they
// are for the caller to clear.
void CToolPen::DeselectPicks()
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    auto deselect = [data](int id) {
        if (CDataObj* object = data ? data->GetObject(id) : nullptr)
            object->Select(false);
    };
    for (unsigned i = 0; i < m_picked.GetCount(); ++i)
        deselect(m_picked.Item(i).id);
    for (int id : m_references)
        deselect(id);
    if (IsEditing())
        deselect(m_editedObject);
}

void CToolPen::EndPick()
{
    // Deselecting must come before the lists are cleared, because DeselectPicks reads them.
    DeselectPicks();
    m_canvas->ClearCatchInput();
    m_canvas->ClearInputs();
    m_picked.Clear();
    m_references.Clear();
    m_canvas->Render(true);
    BackToPenBar();
}

void CToolPen::BackToPenBar()
{
    m_busy = false;
    // Hiding and then showing again puts the pen's own option bar back in place of the pick or
    // parallel bar.
    HideOptionBar();
    ShowOptionBar();
    SetToolCursor(PenCursor);
}

void CToolPen::ShowParallelBar()
{
    HideOptionBar();
    if (CDesignPanel* panel = CDesignPanel::Of(GetOptionBar()))
        panel->ShowParallelBar();
    FocusFirstInput(m_canvas);
}

int CToolPen::ParallelCount() const
{
    CDesignPanel* panel = m_canvas ? m_canvas->GetPanel() : nullptr;
    // The count comes from wxAtoi, so empty or non-numeric text gives 0. For example, "3" gives 3,
    // and "", "0" or "-2" give 1; with no panel or control the count is 1.
    const int count = panel && panel->m_step2 ? wxAtoi(panel->m_step2->GetValue()) : 1;
    return count < 1 ? 1 : count;
}

void CToolPen::DrawParallelPreview(CDataObj* object, int px, int py, int count)
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    float x = float(px), y = float(py);
    if (!data || !object || !(object->IsLine() || object->IsSpline()) || !m_canvas->ScreenToModel(x, y))
        return;
    float nx = 0, ny = 0;
    int side = 0;
    ParallelSide(object, x, y, nx, ny, side);
    const wxString text = m_canvas->GetInputText1();
    // A typed distance is converted by SizeValue; otherwise the pointer's distance from the object
    // is used. The parallels sit at i × step for i from 1 to count, so distance 5, side -1 and
    // count 3 give offsets -5, -10 and -15.
    const float distance =
        text.empty() ? CMathOp::Dist(nx, ny, x, y) : SizeValue(m_canvas, text, m_canvas->GetInputGrid1());
    const float step = distance * float(side);
    const uint32_t colour = data->GetColor();
    m_canvas->BeginTempDraw();
    if (!m_canvas->HasContext())
        return;
    // A line is made into a two-point BSpline once, before the loop, so that every offset reuses
    // it. If Generate fails or throws, lines draw no parallels.
    CBSpline line;
    bool lineReady = false;
    if (object->IsLine() && object->NumPoints() >= 2)
    {
        line.AddPoint(object->Point(0)->x(), object->Point(0)->y());
        line.AddPoint(object->Point(1)->x(), object->Point(1)->y());
        try
        {
            lineReady = line.Generate();
        }
        catch (...)
        {
            lineReady = false;
        }
    }
    for (int i = 1; i <= count; ++i)
    {
        const float offset = float(i) * step;
        // An offset of about zero, for example from a typed 0, is skipped.
        if (std::fabs(offset) < SamePointTolerance)
            continue;
        if (object->IsLine())
        {
            if (lineReady)
                DrawParallel(line, offset, colour);
            continue;
        }
        const CBSpline* curve = static_cast<CSpline*>(object)->GetBSpline();
        // A spline without a BSpline ends the loop, since every offset would need that same curve.
        if (!curve)
            break;
        DrawParallel(*curve, offset, colour);
    }
    m_canvas->EndTempDraw();
}

void CToolPen::RecordParallel(wxMouseEvent& event)
{
    CDataManage* data = m_canvas->GetDM();
    CDataObj* object = data ? data->GetObject(m_picked.Item(0).id) : nullptr;
    float x = float(event.GetX()), y = float(event.GetY());
    if (!object || !(object->IsLine() || object->IsSpline()) || !m_canvas->ScreenToModel(x, y))
    {
        Reset();
        return;
    }
    const int count = ParallelCount();
    float nx = 0, ny = 0;
    int side = 0;
    ParallelSide(object, x, y, nx, ny, side);
    wxString text = m_canvas->GetInputText1();
    CGrid* grid = m_canvas->GetInputGrid1();
    // With no typed distance, the pointer's distance formatted to four decimals becomes the text,
    // so 12.345671 becomes "12.3457". The grid is cleaned so that only that text counts.
    if (text.empty())
    {
        text = wxString::Format(wxS("%.4f"), CMathOp::Dist(nx, ny, x, y));
        if (grid)
            grid->CleanData();
    }
    // Without a PM the value is 0 and nothing is recorded. A value within SamePointTolerance of
    // zero records nothing either, but Reset runs in every case.
    const float value = data->GetPM() ? data->GetPM()->Expression(text, false) : 0.0f;
    if (std::fabs(value) >= SamePointTolerance)
    {
        CStepPayload payload;
        // Payload layout: object id, side, distance text, grid, count.
        payload.Int(int32_t(object->GetID())).Int(int32_t(side)).Text(text).Grid(grid).Int(int32_t(count));
        payload.Record(m_canvas, StepParallel);
    }
    Reset();
}

void CToolPen::EqualDivide()
{
    CEqualDivideDlg dialog(m_canvas, 10499, _("Equal divide"), wxDefaultPosition, wxSize(400, 300),
                           wxDEFAULT_DIALOG_STYLE);
    dialog.SetTarget(m_canvas, &m_picked);
    const bool ok = dialog.ShowModal() == wxID_OK;
    // The dialog's overlay is removed whether it was confirmed or cancelled.
    m_canvas->DeleteOverlayList();
    if (!ok)
    {
        Reset();
        return;
    }
    CStepPayload payload;
    // Payload layout: the division number, the picked count, then the picked ids. The ids are
    // copied here before Reset runs, and the step is recorded after it.
    payload.Int(int32_t(dialog.GetDivideNumCtrl()->GetValue())).Int(int32_t(m_picked.GetCount()));
    for (unsigned i = 0; i < m_picked.GetCount(); ++i)
        payload.Int(int32_t(m_picked.Item(i).id));
    Reset();
    payload.Record(m_canvas, StepEqualDivide);
    m_canvas->Render(true);
}

void CToolPen::DrawSplitPreview(int px, int py)
{
    CDataObj* object = m_canvas->GetDM() ? m_canvas->GetDM()->GetObject(m_picked.Item(0).id) : nullptr;
    if (!object || !(object->IsLine() || object->IsSpline()))
        return;
    CPtGenMethod method;
    float x = 0, y = 0, t = 0;
    // The marker is drawn only when the caught point lies on the first picked object and strictly
    // inside it, the same (0, 1) test SplitAtPoint applies.
    if (!Capture(px, py, method, ModifyCatchCursor) || !CCatchPoint::CalcPoint(&method, &x, &y, m_canvas, &m_stroke) ||
        !object->PtOnObject(x, y))
        return;
    object->GetNearestPt(x, y, t);
    if (t > 0 && t < 1)
        CCatchPoint::DrawCatchMarker(&method, true, m_canvas, &m_stroke);
}

void CToolPen::DeleteObjects()
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    if (!data)
        return;
    wxArrayInt ids;
    for (unsigned i = 0; i < m_picked.GetCount(); ++i)
        ids.Add(m_picked.Item(i).id);
    for (int id : m_references)
        ids.Add(id);
    // The ids to delete are the picked objects, the references and, while editing, the edited
    // object.
    if (IsEditing())
        ids.Add(m_editedObject);
    CDesignApp* app = CDesignApp::Running();
    const bool outlines = app && app->FrameLine;
    wxArrayInt kept;
    for (int id : ids)
    {
        CDataObj* object = data->GetObject(id);
        if (!object)
            continue;
        CPiece* piece = nullptr;
        // Unless FrameLine is set in a running app, an object of a piece is kept out of the
        // deletion when its piece does not count it as inner.
        if (!outlines && object->IsPieceObj() && data->IsPieceObj(object, &piece) && piece &&
            !piece->IsInnerObj(object))
            continue;
        kept.Add(id);
    }
    // When every object was left out, nothing is recorded and the tool is not reset.
    if (kept.empty())
        return;
    CStepPayload payload;
    // Payload layout: the count, then the ids.
    payload.Int(int32_t(kept.size()));
    for (int id : kept)
        payload.Int(int32_t(id));
    payload.Record(m_canvas, StepDelete);
    Reset();
    m_canvas->UpdatePieceList();
}
