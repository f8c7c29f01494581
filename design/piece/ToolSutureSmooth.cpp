/*
 * Runs a three-stage mouse tool: pick suture edges, then pick smooth edges, then edit a preview
 * before one step is recorded. Left releases fill m_sutures or m_smooths according to the state,
 * and each right press moves the state on. CheckPairs matches each suture edge with a smooth edge.
 * BuildSuturePreview copies all the edges, keeping shared points shared, and JoinPair brings each
 * pair's second edge onto the first's joint. In the preview, drags move joints or spline points
 * and Ctrl-clicks add or remove spline points; the last right press writes a payload, resets and
 * records it.
 */
#include "design/piece/ToolSutureSmooth.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include <wx/utils.h>

#include "design/canvas/CatchPoint.h"
#include "design/canvas/DesignWnd.h"
#include "design/app/DesignApp.h"
#include "design/tools/StepPayload.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/Circle.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Line.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "platform/MessageBox.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolSutureSmooth, CToolPressBase);

namespace {
// Shows a translated message in an information box owned by the canvas; CheckPairs calls it just
// before it resets.
void Tell(CDesignWnd* canvas, const char* message)
{
    ShowMessageBox(wxGetTranslation(message), _("Information"), wxOK | wxICON_EXCLAMATION, canvas);
}

// The end of the edge that the other edge also uses; null when none.
CPointF* SharedEnd(CDataObj* edge, CDataObj* other)
{
    // An edge with fewer than two points has no distinct ends to share.
    if (!edge || !other || edge->NumPoints() < 2)
        return nullptr;
    CPointF* ends[2] = {edge->Point(0), edge->Point(edge->NumPoints() - 1)};
    // Only the first and last points of other are compared. The step is its point count minus one,
    // so with 5 points i goes 0, then 4. With one point the step stays 1, so the loop ends after i
    // = 0.
    for (CPointF* end : ends)
        for (int i = 0; end && i < other->NumPoints(); i += std::max(1, other->NumPoints() - 1))
            if (other->Point(i) == end)
                return end;
    return nullptr;
}

// The edge's direction at its end point, pointing into the edge.
void DirectionInto(CDataObj* edge, const CPointF* end, float& dx, float& dy)
{
    float t = 0;
    // A spline gives the knot parameter of the point directly. Other edges find it as the
    // nearest-point parameter, using copies of the coordinates because GetNearestPt writes back
    // into them.
    if (edge->IsSpline())
        t = static_cast<CSpline*>(edge)->FindKnot(end->x(), end->y());
    else
    {
        float x = end->x(), y = end->y();
        edge->GetNearestPt(x, y, t);
    }
    dx = dy = 0;
    edge->GetTangent(t, dx, dy);
    // At the far end (t near 1) the tangent runs out of the edge, so it is reversed to point back
    // into it; at t = 0 it already points inward.
    if (std::fabs(t - 1) < SamePointTolerance)
    {
        dx = -dx;
        dy = -dy;
    }
}

// A linear search by id, so picking the same suture edge twice adds it only once.
bool Listed(const CSelObjInfoArray& list, int id)
{
    for (unsigned i = 0; i < list.GetCount(); ++i)
        if (list.Item(i).id == id)
            return true;
    return false;
}
} // namespace

CToolSutureSmooth::CToolSutureSmooth() = default;

CToolSutureSmooth::~CToolSutureSmooth()
{
    // The preview copies never outlive the tool.
    if (CDataManage* data = m_copies.empty() ? nullptr : Data())
        DeleteCopies(data);
}

// Returns the count actually removed, which Reset adds to its change count to decide whether to
// redraw. The list and m_previewData are cleared whatever happened, so a second call deletes
// nothing.
int CToolSutureSmooth::DeleteCopies(CDataManage* data)
{
    // Only the objects this tool made: in the data it made them in, and
    // the very objects, not others that were given their ids since.
    int deleted = 0;
    if (data && data == m_previewData)
        for (const PreviewCopy& copy : m_copies)
            if (data->GetObject(copy.id) == copy.object && data->DeleteObject(copy.id))
                ++deleted;
    m_copies.clear();
    m_previewData = nullptr;
    return deleted;
}

// Every activation starts in PickSuture with empty joint and copy lists; the cursor and help text
// are set only when a canvas is given.
void CToolSutureSmooth::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    CToolBase::Setup(id, canvas, optionBar);
    if (canvas)
    {
        SetToolCursor(wxS("Suture.cur"));
        SetHelpText(wxTRANSLATE("Suture and Smooth tool tip"));
    }
    m_state = PickSuture;
    m_pickedPoint = -1;
    m_joints.clear();
    m_copies.clear();
}

CDataManage* CToolSutureSmooth::Data() const
{
    return m_canvas ? m_canvas->GetDM() : nullptr;
}

// The ids come in the order BuildSuturePreview made the copies: suture edges first, then smooth
// edges.
std::vector<int> CToolSutureSmooth::GetPreviewIds() const
{
    std::vector<int> ids;
    for (const PreviewCopy& copy : m_copies)
        ids.push_back(copy.id);
    return ids;
}

// The first record whose source matches wins.
int CToolSutureSmooth::CopyOf(int id) const
{
    for (const PreviewCopy& copy : m_copies)
        if (copy.source == id)
            return copy.id;
    return -1;
}

// Converts float copies of the window coordinates in place; returns false without a canvas or when
// ScreenToModel fails.
bool CToolSutureSmooth::ToModel(int x, int y, float& mx, float& my) const
{
    mx = float(x);
    my = float(y);
    return m_canvas && m_canvas->ScreenToModel(mx, my);
}

// Updates the stored pointer only for a record whose id the new object carries, so the identity
// check in DeleteCopies still matches after a line or spline conversion.
void CToolSutureSmooth::CopyReplaced(CDataObj* now)
{
    for (PreviewCopy& copy : m_copies)
        if (copy.id == now->GetID())
            copy.object = now;
}

void CToolSutureSmooth::OnLButtonDown(wxMouseEvent& event)
{
    RememberPressPoint(event);
    CDataManage* data = Data();
    float mx = 0, my = 0;
    if (m_state != EditPreview || !data || !ToModel(event.GetX(), event.GetY(), mx, my))
        return;
    const float tol = CCatchPoint::GetCatchDist(m_canvas);
    // Ctrl turns the press into a shape edit instead of a drag pick; the view is redrawn only when
    // a copy changed.
    if (event.ControlDown())
    {
        if (EditShapeAt(data, mx, my, tol))
            m_canvas->Render(true);
        return;
    }
    // A point that can be dragged: an interior spline point or a joint.
    m_pickedPoint = -1;
    // The first listed copy with a hit point wins. An interior spline point can always be dragged.
    // An end point is taken only when its reference count is at least two, as at a joint point
    // shared by several copies.
    for (unsigned k = 0; k < m_sutures.GetCount() && m_pickedPoint < 0; ++k)
    {
        CDataObj* obj = data->GetObject(m_sutures.Item(k).id);
        CPointF* p = obj ? obj->HitPoint(mx, my, tol) : nullptr;
        if (!p)
            continue;
        const bool end = p == obj->Point(0) || p == obj->Point(obj->NumPoints() - 1);
        if ((obj->IsSpline() && !end) || (end && p->GetRefCount() >= 2))
            m_pickedPoint = p->GetID();
    }
}

// Walks the listed copies in order and acts on the first one the click touches. A hit on an
// interior spline point deletes that point; a hit elsewhere on a line or spline inserts a new
// point at the nearest position.
bool CToolSutureSmooth::EditShapeAt(CDataManage* data, float x, float y, float tol)
{
    for (unsigned k = 0; k < m_sutures.GetCount(); ++k)
    {
        CDataObj* obj = data->GetObject(m_sutures.Item(k).id);
        if (!obj)
            continue;
        if (CPointF* p = obj->HitPoint(x, y, tol))
        {
            const int last = obj->NumPoints() - 1;
            if (!obj->IsSpline() || p == obj->Point(0) || p == obj->Point(last))
                continue; // an end point: the next copy may act
            CSpline* spline = static_cast<CSpline*>(obj);
            for (int i = 1; i < last; ++i)
                if (spline->GetPoint(i) == p)
                {
                    spline->DeletePoint(i);
                    break;
                }
            // A spline left with two points becomes a line, and the copy record follows it so
            // Reset can still delete it.
            if (spline->GetPointCount() == 2)
                if (CLine* line = spline->ConvertToLine())
                    CopyReplaced(line);
            return true;
        }
        if (!(obj->IsLine() || obj->IsSpline()) || !obj->HitTest(x, y, tol, nullptr))
            continue;
        float nx = x, ny = y, t = 0;
        obj->GetNearestPt(nx, ny, t);
        // The parameter must lie strictly inside 0..1, so no point is added at either end.
        if (t <= 0 || t >= 1)
            continue;
        float px = 0, py = 0;
        obj->GetPtByPercent(t, px, py);
        CPointF* added = data->GetPM()->NewPoint();
        added->x(px);
        added->y(py);
        // A line has only its two ends, so after conversion the new point goes at index 1, between
        // them.
        if (obj->IsLine())
        {
            CSpline* spline = static_cast<CLine*>(obj)->ConvertToSpline();
            if (!spline)
                return false;
            CopyReplaced(spline);
            spline->InsertPoint(1, added);
        }
        else
        {
            CSpline* spline = static_cast<CSpline*>(obj);
            spline->InsertPoint(spline->FindInsertPos(px, py), added);
        }
        return true;
    }
    return false;
}

// A press and release far enough apart for IsBoxPick select everything inside the model rectangle.
// Otherwise only the one object under the release point, within the catch distance, is picked.
// IsShowBase is passed to both lookups, and a failed conversion gives an empty list.
wxArrayInt CToolSutureSmooth::Picked(CDataManage* data, int x, int y) const
{
    wxArrayInt ids;
    const bool all = m_canvas->IsShowBase();
    if (IsBoxPick(m_pressX, m_pressY, x, y))
    {
        float x1 = float(m_pressX), y1 = float(m_pressY), x2 = float(x), y2 = float(y);
        if (m_canvas->ScreenToModel(x1, y1) && m_canvas->ScreenToModel(x2, y2))
            data->Select(all, x1, y1, x2, y2, ids);
        return ids;
    }
    float mx = float(x), my = float(y);
    if (!m_canvas->ScreenToModel(mx, my))
        return ids;
    if (CDataObj* obj = data->HitTest(all, mx, my, CCatchPoint::GetCatchDist(m_canvas)))
        ids.Add(obj->GetID());
    return ids;
}

// In the preview a release ends a drag. The view is redrawn only if the dragged point still
// exists, and m_pickedPoint is cleared so the next move drags nothing.
void CToolSutureSmooth::OnLButtonUp(wxMouseEvent& event)
{
    CDataManage* data = Data();
    if (m_state == EditPreview)
    {
        if (data && m_pickedPoint >= 0 && data->GetPoint(m_pickedPoint))
            m_canvas->Render(true);
        m_pickedPoint = -1;
        return;
    }
    if (!data)
        return;
    int appended = 0;
    // Each id goes to the list of the current state unless it is already there. Suture edges are
    // selected with the second Select flag false, smooth edges with it true.
    for (int id : Picked(data, event.GetX(), event.GetY()))
    {
        CDataObj* obj = data->GetObject(id);
        if (!obj)
            continue;
        if (m_state == PickSuture && !Listed(m_sutures, id))
        {
            m_sutures.Add({true, id});
            obj->Select(true, false);
            ++appended;
        }
        else if (m_state == PickSmooth && m_smooths.Index(id) == wxNOT_FOUND)
        {
            m_smooths.Add(id);
            obj->Select(true, true);
            ++appended;
        }
    }
    // m_busy marks that the tool holds picks; Reset clears it.
    if (appended)
        m_busy = true;
    m_canvas->Render(appended > 0);
}

// In the pick states the mouse only draws the rubber band. In the preview it drags m_pickedPoint
// while the left button is down, one step at a time from the last position.
void CToolSutureSmooth::OnMouseMove(wxMouseEvent& event)
{
    if (m_state == PickSuture || m_state == PickSmooth)
    {
        DrawRubberBand(event);
        return;
    }
    CDataManage* data = Data();
    CPointF* point = data && m_pickedPoint >= 0 ? data->GetPoint(m_pickedPoint) : nullptr;
    if (!point || !event.LeftIsDown() || (event.GetX() == m_pressX && event.GetY() == m_pressY))
        return;
    float ox = 0, oy = 0, nx = 0, ny = 0;
    if (!ToModel(m_pressX, m_pressY, ox, oy) || !ToModel(event.GetX(), event.GetY(), nx, ny))
        return;
    // Only the joint whose point is dragged records an offset. Both pointer positions are
    // projected onto the line through the joint point along A, and the distance between the feet
    // is added, signed by the order of their parameters. Example: 3 units outward, then 1 back,
    // leaves offset 2.
    for (SUTUREJOINT& joint : m_joints)
    {
        if (joint.jointPoint != m_pickedPoint)
            continue;
        // How far the pointer went along A, out of A at the joint.
        CDataObj* a = data->GetObject(joint.copyA);
        float dx = 0, dy = 0;
        if (a)
            a->GetTangent(joint.aJointAtStart ? 0.0f : 1.0f, dx, dy);
        // The tangent at t = 0 points into A, so it is negated to point out of the joint; at t = 1
        // it already does.
        if (joint.aJointAtStart)
        {
            dx = -dx;
            dy = -dy;
        }
        const float x1 = point->x(), y1 = point->y();
        float f1x = 0, f1y = 0, f2x = 0, f2y = 0, t1 = 0, t2 = 0;
        CMathOp::PtToLineApeak(ox, oy, x1, y1, x1 + dx, y1 + dy, f1x, f1y, &t1);
        CMathOp::PtToLineApeak(nx, ny, x1, y1, x1 + dx, y1 + dy, f2x, f2y, &t2);
        const float moved = std::hypot(f2x - f1x, f2y - f1y);
        joint.offset += t2 >= t1 ? moved : -moved;
        break;
    }
    // The point moves by the whole pointer step, not only the part along A.
    point->Offset(nx - ox, ny - oy);

    CDesignApp* app = CDesignApp::Running();
    m_canvas->BeginTempDraw();
    // Only the listed copies that hold the dragged point are redrawn, as temporary drawing rather
    // than a full render.
    for (unsigned k = 0; k < m_sutures.GetCount(); ++k)
        if (CDataObj* obj = data->GetObject(m_sutures.Item(k).id))
            for (int i = 0; i < obj->NumPoints(); ++i)
                if (obj->Point(i) == point)
                {
                    obj->Draw(app && app->ShowLength, app ? uint32_t(app->ZidSlotColor) : 0);
                    break;
                }
    m_canvas->EndTempDraw();
    // The next move measures from here, so the offset grows in increments.
    m_pressX = event.GetX();
    m_pressY = event.GetY();
}

void CToolSutureSmooth::OnKeyDown(wxKeyEvent& event)
{
    ResetOnEscape(*this, event);
}

// PickSuture moves to PickSmooth once a suture edge is picked, and PickSmooth moves to EditPreview
// once a smooth edge is picked. In the preview a right press records the step. An empty list
// leaves the state as it is.
void CToolSutureSmooth::OnRButtonDown(wxMouseEvent& WXUNUSED(event))
{
    if (!m_canvas)
        return;
    if (m_state == PickSuture)
    {
        if (m_sutures.GetCount() == 0)
            return;
        m_state = PickSmooth;
        SetToolCursor(wxS("Suture2.cur"));
        return;
    }
    if (m_state == PickSmooth)
    {
        if (m_smooths.empty())
            return;
        // The state is set before the checks; when a check fails it calls Reset, which puts the
        // state back to PickSuture.
        m_state = EditPreview;
        SetToolCursor(wxS("Modify.cur"));
        if (CheckPairs() && BuildSuturePreview())
            m_canvas->Render(true);
        return;
    }
    // The step is written from the preview, which goes before it runs.
    CStepPayload payload;
    if (CDataManage* data = Data())
        WriteSutureStep(data, payload);
    Reset();
    payload.Record(m_canvas, 74);
    m_canvas->Render(true);
}

// Writes the joints dragged by at least SamePointTolerance: their count, then for each joint the
// real edge ids, which end met the smooth edge, and the offset. For each smooth edge it then
// writes its real id and whether its copy is straight. A spline copy also adds its flag, point
// count and coordinates. The k-th suture entry is the k-th smooth edge's copy.
void CToolSutureSmooth::WriteSutureStep(CDataManage* data, CStepPayload& payload) const
{
    // The count is written first, so both loops must use the same test.
    int32_t moved = 0;
    for (const SUTUREJOINT& joint : m_joints)
        moved += std::fabs(joint.offset) >= SamePointTolerance ? 1 : 0;
    payload.Int(moved);
    for (const SUTUREJOINT& joint : m_joints)
        if (std::fabs(joint.offset) >= SamePointTolerance)
            payload.Int(joint.sutureA)
                .Bool(joint.aJointAtStart)
                .Int(joint.sutureB)
                .Bool(joint.bJointAtStart)
                .Float(joint.offset);
    payload.Int(int32_t(m_smooths.size()));
    for (size_t k = 0; k < m_smooths.size(); ++k)
    {
        payload.Int(m_smooths[k]);
        const CDataObj* copy = k < m_sutures.GetCount() ? data->GetObject(m_sutures.Item(unsigned(k)).id) : nullptr;
        const bool straight = !copy || !copy->IsSpline();
        payload.Bool(straight);
        if (straight)
            continue;
        payload.Bool(m_sutures.Item(unsigned(k)).nearStart).Int(copy->NumPoints());
        for (int i = 0; i < copy->NumPoints(); ++i)
            payload.Float(copy->Point(i)->x()).Float(copy->Point(i)->y());
    }
}

// Suture edges come in pairs, so an odd count ends the pick.
bool CToolSutureSmooth::CheckPairs()
{
    CDataManage* data = Data();
    if (m_sutures.GetCount() % 2 != 0)
    {
        Tell(m_canvas, wxTRANSLATE("You selected suture edges is not collectted!"));
        Reset();
        return false;
    }
    // Each suture edge's partner: the first smooth edge sharing an end with it.
    std::vector<bool> partner(m_smooths.size(), false);
    m_partners.assign(m_sutures.GetCount(), -1);
    for (unsigned i = 0; i < m_sutures.GetCount(); ++i)
    {
        CDataObj* suture = data ? data->GetObject(m_sutures.Item(i).id) : nullptr;
        bool found = false;
        // One smooth edge may be the partner of several suture edges; partner[k] only marks that
        // it was used.
        for (size_t k = 0; suture && !found && k < m_smooths.size(); ++k)
            if (suture->IsConnect(data->GetObject(m_smooths[k])))
            {
                found = partner[k] = true;
                m_partners[i] = m_smooths[k];
            }
        if (!found)
        {
            Tell(m_canvas, wxTRANSLATE("The suture edges is not collectted to smooth edges!"));
            Reset();
            return false;
        }
    }
    // Smooth edges that meet no suture edge take no part.
    for (size_t k = m_smooths.size(); k-- > 0;)
        if (!partner[k])
        {
            if (CDataObj* obj = data->GetObject(m_smooths[k]))
                obj->Select(false, false);
            m_smooths.RemoveAt(k);
        }
    return true;
}

// Copies the suture and smooth edges into the same data and joins each pair on the copies. It then
// points m_sutures at the smooth copies, for editing and for WriteSutureStep. The real edges are
// deselected and the copies selected in their place.
bool CToolSutureSmooth::BuildSuturePreview()
{
    CDataManage* data = Data();
    if (!data)
    {
        Reset();
        return false;
    }
    // Suture edges come first, so an index e at or past the suture count is a smooth edge; the
    // selection flag below relies on that.
    wxArrayInt edges;
    for (unsigned i = 0; i < m_sutures.GetCount(); ++i)
        edges.Add(m_sutures.Item(i).id);
    for (int id : m_smooths)
        edges.Add(id);

    m_previewData = data;
    // Every point of the edges copied once.
    wxArrayInt pointIds;
    data->GetObjsPts(edges, &pointIds);
    // Copies are keyed by source point id, so a point shared by two edges is also shared by their
    // copies, which SharedEnd needs to find joints.
    std::map<int, CPointF*> copied;
    for (int id : pointIds)
        if (const CPointF* from = data->GetPoint(id))
        {
            CPointF* to = data->GetPM()->NewPoint();
            to->CopyData(from);
            copied[id] = to;
        }
    auto copyOfPoint = [&copied](const CPointF* p) { return p ? copied[p->GetID()] : nullptr; };

    for (size_t e = 0; e < edges.size(); ++e)
    {
        CDataObj* from = data->GetObject(edges[e]);
        if (!from)
            continue;
        CDataObj* made = nullptr;
        // Lines, splines and circles are copied; an object of any other kind gets no copy and no
        // record.
        if (from->IsLine())
            made = data->AddLine(copyOfPoint(from->Point(0)), copyOfPoint(from->Point(1)));
        else if (from->IsSpline())
        {
            CSpline* spline = data->AddSpline();
            for (int i = 0; spline && i < from->NumPoints(); ++i)
                spline->AddPoint(copyOfPoint(from->Point(i)));
            made = spline;
        }
        else if (from->IsCircle())
            made = data->AddCircle(copyOfPoint(from->Point(0)), static_cast<CCircle*>(from)->GetR());
        if (!made)
            continue;
        made->SetPieceObj(from->IsPieceObj());
        CPiece* piece = nullptr;
        // A copy of a piece object is added to the same piece.
        if (data->IsPieceObj(from, &piece) && piece)
            piece->AddObject(3, made);
        m_copies.push_back({from->GetID(), made->GetID(), made});
        from->Select(false, false);
        made->Select(true, e >= m_sutures.GetCount());
    }

    // mirrored[k] flips each time the Shift mirror moves smooth edge k, and it becomes the flag of
    // that edge's entry in the new list.
    std::vector<bool> mirrored(m_smooths.size(), false);
    // Pairs are joined in order. Each JoinPair moves only the pair's second edge and the later
    // pairs, so earlier pairs are not in its moving set.
    for (unsigned d = 0; d + 1 < m_sutures.GetCount(); d += 2)
        if (!JoinPair(data, d, mirrored))
        {
            Reset();
            return false;
        }

    // The suture list now names the smooth edges' copies.
    CSelObjInfoArray copies;
    for (size_t k = 0; k < m_smooths.size(); ++k)
        copies.Add({mirrored[k], CopyOf(m_smooths[k])});
    m_sutures = copies;
    return true;
}

// Finds t, the end of A's copy shared with its partner's copy, and u, the same end for B. B, B's
// partner and all later pairs are optionally mirrored, then rotated about u and shifted so u lands
// on t. B and its partner then take t in place of u.
bool CToolSutureSmooth::JoinPair(CDataManage* data, unsigned index, std::vector<bool>& mirrored)
{
    const unsigned count = m_sutures.GetCount();
    auto copy = [&](int realId) { return data->GetObject(CopyOf(realId)); };
    CDataObj* a = copy(m_sutures.Item(index).id);
    CDataObj* b = copy(m_sutures.Item(index + 1).id);
    if (!a || !b || !(a->IsLine() || a->IsSpline()) || !(b->IsLine() || b->IsSpline()))
        return false;
    CPointF* t = SharedEnd(a, copy(m_partners[index]));
    CPointF* u = SharedEnd(b, copy(m_partners[index + 1]));
    // Without a shared end there is no joint to align, and BuildSuturePreview resets.
    if (!t || !u)
        return false;
    const bool aStart = t == a->Point(0);
    const bool bStart = u == b->Point(0);
    // l is B's other end; together with u it gives the mirror axis.
    CPointF* l = bStart ? b->Point(b->NumPoints() - 1) : b->Point(0);

    // B and every later pair's edges with their smooth edges move together.
    std::set<CPointF*> moving;
    std::set<int> movingSmooths;
    // A std::set holds each point once even when edges share it, so no point is moved twice.
    for (unsigned e = index + 1; e < count; ++e)
    {
        movingSmooths.insert(m_partners[e]);
        for (CDataObj* obj : {copy(m_sutures.Item(e).id), copy(m_partners[e])})
            for (int i = 0; obj && i < obj->NumPoints(); ++i)
                moving.insert(obj->Point(i));
    }

    // Holding Shift mirrors the moving points across the line through u and l, which lie on the
    // axis and stay put. Each moved smooth edge's flag is toggled, so two mirrors cancel.
    if (wxGetKeyState(WXK_SHIFT))
    {
        for (CPointF* p : moving)
            if (p != u && p != l)
            {
                float x = p->x(), y = p->y();
                CMathOp::SymmetryPt(x, y, u->x(), u->y(), l->x(), l->y());
                p->x(x);
                p->y(y);
            }
        for (size_t k = 0; k < m_smooths.size(); ++k)
            if (movingSmooths.count(m_smooths[k]))
                mirrored[k] = !mirrored[k];
    }

    float ax = 0, ay = 0, bx = 0, by = 0;
    DirectionInto(a, t, ax, ay);
    DirectionInto(b, u, bx, by);
    // The rotation about u is skipped when the angle between the two inward directions is within
    // SamePointTolerance.
    const float angle = CMathOp::SegSegAngle(0, 0, ax, ay, 0, 0, bx, by, false);
    if (std::fabs(angle) >= SamePointTolerance)
        for (CPointF* p : moving)
            if (p != u)
            {
                float x = p->x(), y = p->y();
                CMathOp::Rotate(x, y, angle, u->x(), u->y());
                p->x(x);
                p->y(y);
            }
    // Example: with t at (10,0) and u at (4,3), every moving point shifts by (6,-3). u itself
    // stays, since it is swapped out for t just below.
    const float dx = t->x() - u->x(), dy = t->y() - u->y();
    for (CPointF* p : moving)
        if (p != u)
            p->Offset(dx, dy);
    const int uId = u->GetID();
    // After the swap, B's copy and its partner's copy use t, so all four copies share the joint
    // point that drags move.
    b->ReplacePt(uId, t->GetID());
    copy(m_partners[index + 1])->ReplacePt(uId, t->GetID());

    // The joint starts with offset 0, and OnMouseMove adds to it.
    m_joints.push_back({m_sutures.Item(index).id, a->GetID(), aStart, m_sutures.Item(index + 1).id, b->GetID(),
                        bStart, t->GetID(), 0.0f});
    return true;
}

// Deselects whatever the lists name (real edges, or copies in the preview) before the copies are
// deleted, and counts each change for the redraw decision. The tool returns to PickSuture with
// empty lists; the cursor and render are skipped without a canvas or tool manager.
void CToolSutureSmooth::Reset()
{
    CToolBase::Reset();
    CDataManage* data = Data();
    int changed = 0;
    auto deselect = [&](int id) {
        if (CDataObj* obj = data ? data->GetObject(id) : nullptr)
        {
            obj->Select(false, false);
            ++changed;
        }
    };
    for (unsigned i = 0; i < m_sutures.GetCount(); ++i)
        deselect(m_sutures.Item(i).id);
    for (int id : m_smooths)
        deselect(id);
    m_sutures.Clear();
    m_smooths.clear();
    changed += DeleteCopies(data);
    m_joints.clear();
    m_state = PickSuture;
    m_pickedPoint = -1;
    m_busy = false;
    if (!m_canvas || !m_canvas->GetToolManage())
        return;
    SetToolCursor(wxS("Suture.cur"));
    m_canvas->Render(changed > 0);
}
