// What a piece gives to markers, plots and cuts: plain polylines of its
// outline, seam line, inner lines, flags, grain line and texts.
#include "garvel/piece/Piece.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include <wx/filename.h>
#include <wx/intl.h>

#include "bspline/BSpline.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/CutterSetting.h"
#include "garvel/garment/Garment.h"
#include "garvel/marker/PieceData.h"
#include "garvel/piece/FlagBase.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/ObjChain.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PolylineF.h"
#include "output/StringPolys.h"

namespace {
constexpr double RadiansPerDegree = 0.017453292519943295;
// Shared closeness test: two points count as the same, a parameter counts as 0 or 1, and an angle
// or slot width counts as zero when the difference is below this.
constexpr float Tolerance = 0.00001f;
// A neighbouring point this near the level of a cut shape's end (in widths
// of the shape) is level with it.
constexpr float LevelTolerance = 0.0001f;
// Inner lines whose ends lie this near in x and in y are joined.
constexpr float JoinTolerance = 0.001f;

// Without a store the unit is taken as centimetres, so text sizes and arrow lengths then use
// centimetre values and MakePieceData converts nothing.
UNIT DocumentUnit(const CDataManage* store)
{
    return store ? store->GetUnit() : UNIT_CM;
}

// The common box of the polylines: width, height and the x of its centre;
// all 0 when they hold no point.
void TextBox(const CPolylineFArray& polylines, float& width, float& height, float& centreX)
{
    // Starts from the float extremes; a polyline whose GetBoundBox returns false is skipped, so
    // the box covers only the polylines that report one.
    float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
    bool any = false;
    for (unsigned i = 0; i < polylines.GetCount(); ++i)
    {
        float x0, y0, x1, y1;
        if (!polylines[i].GetBoundBox(x0, y0, x1, y1))
            continue;
        minX = std::min(minX, x0);
        minY = std::min(minY, y0);
        maxX = std::max(maxX, x1);
        maxY = std::max(maxY, y1);
        any = true;
    }
    if (!any)
    {
        width = height = centreX = 0;
        return;
    }
    width = maxX - minX;
    height = maxY - minY;
    // The absolute centre, not an offset; MakeCharPolyline uses it to centre the shrinkage line on
    // x.
    centreX = (minX + maxX) / 2;
}

void OffsetAll(CPolylineFArray& polylines, float dx, float dy)
{
    for (unsigned i = 0; i < polylines.GetCount(); ++i)
        polylines[i].Offset(dx, dy);
}

bool Near(float x1, float y1, float x2, float y2)
{
    // Both coordinates must differ by strictly less than JoinTolerance, so a gap of exactly the
    // tolerance does not join.
    return std::fabs(x1 - x2) < JoinTolerance && std::fabs(y1 - y2) < JoinTolerance;
}

void FirstPoint(const CPolylineFBase& p, float& x, float& y)
{
    p.GetPoint(0, x, y);
}

void LastPoint(const CPolylineFBase& p, float& x, float& y)
{
    // Callers make sure the polyline has points first; JoinChains checks the count and
    // SpliceCutter checks the cut shape.
    p.GetPoint(p.GetCount() - 1, x, y);
}

// Joins the polylines end to end into chains, each started by the first
// polyline left and grown by the first one whose end meets one of its
// ends; chains of more than one point are appended to out.
void JoinChains(std::vector<CPolylineF>& group, CPolylineFArray* out)
{
    // next only moves forward, because every entry before it is already used.
    size_t next = 0;
    std::vector<bool> used(group.size(), false);
    while (true)
    {
        while (next < group.size() && used[next])
            ++next;
        if (next == group.size())
            return;
        // The chain is a copy, so the entries in group are never changed; empty entries also start
        // a chain here but are never output.
        CPolylineF chain = group[next];
        used[next] = true;
        bool joined = true;
        while (joined)
        {
            joined = false;
            if (chain.GetCount() == 0)
                break;
            float kfx, kfy, klx, kly;
            FirstPoint(chain, kfx, kfy);
            LastPoint(chain, klx, kly);
            // The scan restarts from the first entry after every join, because the chain's ends
            // have moved and an entry skipped earlier may now fit.
            for (size_t i = 0; i < group.size() && !joined; ++i)
            {
                if (used[i] || group[i].GetCount() == 0)
                    continue;
                CPolylineF q = group[i];
                float qfx, qfy, qlx, qly;
                FirstPoint(q, qfx, qfy);
                LastPoint(q, qlx, qly);
                bool reverseChain = false, reverseQ = false;
                // Four cases. If the chain's last point meets q's first, q is appended as it is.
                // If it meets q's last, q is reversed. If the chain's first meets q's first, the
                // chain is reversed so that point becomes its last. If the chain's first meets q's
                // last, both are reversed.
                if (Near(klx, kly, qfx, qfy))
                    ;
                else if (Near(klx, kly, qlx, qly))
                    reverseQ = true;
                else if (Near(kfx, kfy, qfx, qfy))
                    reverseChain = true;
                else if (Near(kfx, kfy, qlx, qly))
                    reverseChain = reverseQ = true;
                else
                    continue;
                if (reverseChain)
                    chain.Invert();
                if (reverseQ)
                    q.Invert();
                // The chain's last point lies within the tolerance of q's first, so it is dropped
                // and q's point is kept, leaving no doubled point at the joint.
                chain.RemovePoint(chain.GetCount() - 1);
                chain.Append(q);
                used[i] = true;
                joined = true;
            }
        }
        // Chains of one point, or of none, are dropped.
        if (chain.GetCount() > 1)
            out->Add(chain);
    }
}

// The position parameter of the foot of p on the line from s (0) to e (1).
float FootParameter(float x, float y, float sx, float sy, float ex, float ey)
{
    float fx = 0, fy = 0, t = 0;
    // t is 0 at s and 1 at e. Values below 0 or above 1 lie beyond the ends, and SpliceCutter
    // relies on that to sort points before, inside and after a cut shape.
    CMathOp::PtToLineApeak(x, y, sx, sy, ex, ey, fx, fy, &t);
    return t;
}
} // namespace

bool CPiece::MakePieceData(bool seam, bool texts, bool fullTexts, CPieceData* data, bool flagOption,
                           bool toCentimetre)
{
    // A null target is not an error: nothing is done and true is returned. Every path returns
    // true.
    if (!data)
        return true;
    // Emptied first so nothing from an earlier piece remains in data.
    data->Destroy();
    const CGarment* garment = m_store ? m_store->GetGarment() : nullptr;
    data->SetFile(garment ? garment->GetFile() : wxString());
    data->SetMaterial(m_material);
    data->SetSize(m_store ? m_store->GetSize() : wxString());
    data->SetColor(m_store ? m_store->GetColor() : 0);

    wxString name = m_name;
    // A name of several lines becomes one line, with tabs in place of the line breaks.
    name.Replace(wxS("\n"), wxS("\t"));
    if (IsPiece())
    {
        data->SetName(name);
        // The drawn count and the mirrored count are each m_count only when that side is to be
        // cut, otherwise 0.
        data->SetNum(m_cutDrawn ? m_count : 0);
        data->SetInvNum(m_cutMirrored ? m_count : 0);
    }
    else
    {
        // Anything that is not a piece is sent as a template, with a fixed drawn count of 2 and no
        // mirrored copies.
        data->SetName(CPieceData::TemplateName(name));
        data->SetNum(2);
        data->SetInvNum(0);
    }
    data->SetShrink(m_shrinkX, m_shrinkY);
    data->SetTextHeight(m_textHeight);
    data->SetTextAngle(m_textAngle);

    // The grain line is made first because the texts below are placed at the midpoint of its two
    // points.
    MakeDirPolyline(data->GetDir(), data->GetDirect());
    MakeEdgePolyline(data->GetFrame());
    if (seam)
        MakeSewPolyline(data->GetSew());
    MakeInnerPolyline(data->GetInner());
    MakeFlagPolyline(data->GetFlag(), data->GetCutter(), data->GetHole(), flagOption);

    if (texts)
    {
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        data->GetDir()->GetPoint(0, x1, y1);
        data->GetDir()->GetPoint(1, x2, y2);
        MakeCharPolyline((x1 + x2) / 2, (y1 + y2) / 2, fullTexts, data->GetCharGarment(), data->GetCharName(),
                         data->GetCharMaterial(), data->GetCharSize(), data->GetCharShrink());
    }

    // Conversion comes last, so all of the geometry, texts included, moves to centimetres
    // together; nothing is converted when the unit is already centimetres.
    const UNIT unit = DocumentUnit(m_store);
    if (toCentimetre && unit != UNIT_CM)
        data->ConvertToCM(unit);
    return true;
}

void CPiece::GrainLine(float& sx, float& sy, float& ex, float& ey, float& degrees) const
{
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    GetBoundBox(minX, minY, maxX, maxY);
    // The grain starts at the centre of the bounding box plus the piece's grain offset. Example:
    // box (0,0)-(10,20), offset (1,0), angle 90 and length 5 give a start of (6,10) and an end of
    // (6,15).
    sx = (minX + maxX) / 2 + m_grainX;
    sy = (minY + maxY) / 2 + m_grainY;
    const double a = m_grainAngle * RadiansPerDegree;
    ex = float(sx + m_grainLength * std::cos(a));
    ey = float(sy + m_grainLength * std::sin(a));
    degrees = m_grainAngle;

    // When the grain follows an object, only the direction changes. The start and the length stay
    // the same.
    CDataObj* obj = m_grainFollows && m_store ? m_store->GetObject(m_grainObject) : nullptr;
    // The piece's own angle is kept when the object is missing, is neither a line nor a spline, or
    // has no points.
    if (!obj || !(obj->IsLine() || obj->IsSpline()) || obj->NumPoints() < 1)
        return;
    const CPointF* a0 = obj->Point(0);
    const CPointF* b0 = obj->Point(obj->NumPoints() - 1);
    if (!a0 || !b0)
        return;
    float psx = 0, psy = 0, pex = 0, pey = 0;
    // Both ends of the grain are projected onto the chord from the object's first point to its
    // last. The direction between the two feet follows the chord, in the sense nearest the piece's
    // own grain.
    CMathOp::PtToLineApeak(sx, sy, a0->x(), a0->y(), b0->x(), b0->y(), psx, psy);
    CMathOp::PtToLineApeak(ex, ey, a0->x(), a0->y(), b0->x(), b0->y(), pex, pey);
    float ux = 0, uy = 0;
    CMathOp::GetVector(psx, psy, pex, pey, ux, uy);
    ex = sx + m_grainLength * ux;
    ey = sy + m_grainLength * uy;
    // The reported angle is recomputed from the new line, so it no longer equals m_grainAngle.
    degrees = CMathOp::Angle(sx, sy, ex, ey, true);
}

void CPiece::GetGrainPos(float& x1, float& y1, float& x2, float& y2) const
{
    float degrees = 0;
    // Only the end points are wanted; the angle is discarded.
    GrainLine(x1, y1, x2, y2, degrees);
}

void CPiece::MakeDirPolyline(CPolylineF* line, CPolylineFArray* arrow) const
{
    float sx = 0, sy = 0, ex = 0, ey = 0, degrees = 0;
    GrainLine(sx, sy, ex, ey, degrees);
    if (line)
    {
        line->Destroy();
        line->AddPoint(sx, sy);
        line->AddPoint(ex, ey);
    }
    if (!arrow)
        return;
    // The arrow heads are 2 cm long, expressed in the document's unit.
    const float h = CUnit::CMTo(2.0f, DocumentUnit(m_store));
    float vx = 0, vy = 0;
    // v points from the end back toward the start, so heads drawn at the end fold back along the
    // shaft. At the start the negated vectors are used, so those heads point toward the end.
    CMathOp::GetVector(ex, ey, sx, sy, vx, vy);
    float px = vx, py = vy;
    CMathOp::Rotate(px, py, 0.2617994f, 0, 0);
    float qx = px, qy = py;
    CMathOp::Rotate(qx, qy, -0.5235988f, 0, 0);

    CPolylineF p;
    auto segment = [&](float x1, float y1, float x2, float y2) {
        p.Destroy();
        p.AddPoint(x1, y1);
        p.AddPoint(x2, y2);
        arrow->Add(p);
    };
    // The shaft is always the first arrow polyline.
    segment(sx, sy, ex, ey);
    // Type 1 adds one barb at the end. Type 2 adds a closed-tip head of two segments as one
    // polyline at the end. Every other type adds two barbs at each end as separate segments.
    if (m_grainType == 1)
        segment(ex, ey, ex + h * px, ey + h * py);
    else if (m_grainType == 2)
    {
        p.Destroy();
        p.AddPoint(ex + h * px, ey + h * py);
        p.AddPoint(ex, ey);
        p.AddPoint(ex + h * qx, ey + h * qy);
        arrow->Add(p);
    }
    else
    {
        segment(ex, ey, ex + h * px, ey + h * py);
        segment(sx, sy, sx - h * px, sy - h * py);
        segment(ex, ey, ex + h * qx, ey + h * qy);
        segment(sx, sy, sx - h * qx, sy - h * qy);
    }
}

void CPiece::MakeEdgePolyline(CPolylineFArray* out) const
{
    // With no target or no frame objects, out is left as it was, not emptied.
    if (!out || m_frame.IsEmpty())
        return;
    out->DoEmpty();
    CObjChain chain(m_store);
    for (size_t i = 0; i < m_frame.GetCount(); ++i)
        chain.AddObject(m_frame[i]);
    // When the frame objects cannot be sorted into a chain, out stays empty.
    if (!chain.Sort())
        return;
    chain.MakePolylines(out);
    // SpliceCutters treats the position of an id in the candidate list as the index of its
    // polyline in out, so the list must follow the order of the polylines.
    SpliceCutters(out, chain.GetCandidates(), false);
}

void CPiece::MakeSewPolyline(CPolylineFArray* out) const
{
    // Unlike MakeEdgePolyline, out is never emptied here; the seam polylines are appended to
    // whatever it holds.
    if (!out || m_frame.IsEmpty() || !m_store)
        return;
    // The order: from the first frame object, each next one the first that
    // shares an end point with the last; then once more from the first
    // one backwards, putting what is found in front.
    wxArrayInt rest;
    // Ids whose object no longer exists are left out of the ordering.
    for (size_t i = 0; i < m_frame.GetCount(); ++i)
        if (m_store->GetObject(m_frame[i]))
            rest.Add(m_frame[i]);
    if (rest.IsEmpty())
        return;
    wxArrayInt order;
    order.Add(rest[0]);
    rest.RemoveAt(0);
    for (int pass = 0; pass < 2; ++pass)
    {
        // The first pass grows the order from its last object. The second pass grows it backwards
        // from its first object, so a frame whose first object sits mid-chain still gets its
        // earlier objects.
        CDataObj* current = m_store->GetObject(pass == 0 ? order.Last() : order[0]);
        bool found = true;
        while (found && !rest.IsEmpty())
        {
            found = false;
            for (size_t i = 0; i < rest.GetCount(); ++i)
            {
                CDataObj* obj = m_store->GetObject(rest[i]);
                if (!current->IsConnect(obj))
                    continue;
                if (pass == 0)
                    order.Add(rest[i]);
                else
                    order.Insert(rest[i], 0);
                rest.RemoveAt(i);
                current = obj;
                found = true;
                break;
            }
        }
    }

    const CPointF* end = nullptr;
    wxArrayInt made;
    for (size_t k = 0; k < order.GetCount(); ++k)
    {
        CDataObj* obj = m_store->GetObject(order[k]);
        // Ordering stops at the first object that is not a line, spline or circle; that object and
        // all later ones give no seam polyline.
        if (!(obj->IsLine() || obj->IsSpline() || obj->IsCircle()))
            break;
        CPolylineF poly;
        // A seam-allowance edge stored for the object is used in place of the object's own shape.
        if (const CSewEdgeData* seam = GetSewEdge(order[k]))
            seam->GetPolyline(poly);
        else
            poly.FromVector(obj);
        const int n = obj->NumPoints();
        const CPointF* first = n > 0 ? obj->Point(0) : nullptr;
        const CPointF* last = n > 0 ? obj->Point(n - 1) : nullptr;
        // The first polyline is reversed when the next object does not hold its last point, so the
        // chain runs out from the point shared with the next object.
        if (k == 0)
        {
            end = last;
            CDataObj* next = k + 1 < order.GetCount() ? m_store->GetObject(order[k + 1]) : nullptr;
            if (next && last && !next->IsObjectPt(last->GetID()))
            {
                poly.Invert();
                end = first;
            }
        }
        else if (!obj->IsCircle())
        {
            // Points are compared by pointer, so consecutive objects join only when they share the
            // same CPointF. Circles keep their direction and do not move the running end.
            if (end != first)
            {
                poly.Invert();
                end = first;
            }
            else
                end = last;
        }
        out->Add(poly);
        made.Add(order[k]);
    }
    // The cutter marks index the polylines just added.
    if (made.IsEmpty())
        return;
    CPolylineFArray added;
    // The new polylines are spliced in a separate array so that the indexes in made, counted from
    // 0, match them. They then replace the originals at the end of out.
    const unsigned base = out->GetCount() - unsigned(made.GetCount());
    for (unsigned i = base; i < out->GetCount(); ++i)
        added.Add((*out)[i]);
    SpliceCutters(&added, made, true);
    out->RemoveAt(base, unsigned(made.GetCount()));
    for (unsigned i = 0; i < added.GetCount(); ++i)
        out->Add(added[i]);
}

void CPiece::SpliceCutters(CPolylineFArray* polylines, const wxArrayInt& order, bool onSeam) const
{
    if (!m_store || order.IsEmpty())
        return;
    // Cut shapes are spliced into edges only for cutter types 3 and 4; other types leave the
    // polylines unchanged.
    const int cutType = CCutterSetting::Get().type;
    if (cutType != 3 && cutType != 4)
        return;
    CFlagGroup& flags = m_store->GetFlags();
    for (int i = 0; i < flags.GetCount(); ++i)
    {
        CFlagBase* flag = flags.GetFlag(i);
        if (!flag || !flag->IsCutter())
            continue;
        // The flag's edge id is looked up in order, and its position gives the polyline to splice.
        const int index = order.Index(flag->GetEdge());
        if (index != wxNOT_FOUND)
            SpliceCutter(polylines, index, flag, onSeam);
    }
}

void CPiece::SpliceCutter(CPolylineFArray* polylines, int index, CFlagBase* flag, bool onSeam) const
{
    const int n = int(polylines->GetCount());
    if (index < 0 || index >= n)
        return;
    CPolylineFArray made;
    // The flag's second output polyline is the cut shape. With fewer than two outputs, nothing is
    // spliced.
    flag->MakePolyline(const_cast<CPiece*>(this), &made, nullptr, nullptr, false, onSeam);
    if (made.GetCount() <= 1)
        return;
    CPolylineFBase cut = made[1];
    // A copy of the edge keeps the original points while its slot in polylines is rebuilt below.
    const CPolylineFBase edge = (*polylines)[unsigned(index)];
    if (cut.GetCount() == 0 || edge.GetCount() < 2)
        return;

    // Where the cut shape starts and ends along the edge.
    float ts = 0, te = 0;
    {
        CBSpline curve;
        for (int k = 0; k < edge.GetCount(); ++k)
        {
            float x = 0, y = 0;
            edge.GetPoint(k, x, y);
            curve.AddPoint(x, y);
        }
        // A curve through the edge's own points gives parameters for the cut's ends. As the tests
        // below show, ts near 0 means the cut starts on the edge's first point, and te near 1
        // means it ends on the edge's last point.
        curve.OnlyUsePts(true);
        if (!curve.Generate())
            return;
        float x = 0, y = 0;
        FirstPoint(cut, x, y);
        ts = curve.FindKnot(x, y);
        LastPoint(cut, x, y);
        te = curve.FindKnot(x, y);
    }
    // The cut is put in the edge's direction, and is inverted along with the swap.
    if (ts > te)
    {
        std::swap(ts, te);
        cut.Invert();
    }
    float sx = 0, sy = 0, ex = 0, ey = 0;
    FirstPoint(cut, sx, sy);
    LastPoint(cut, ex, ey);
    // t measures along the straight line from the cut's start to its end, not along the edge.
    auto t = [&](const CPolylineFBase& p, int k) {
        float x = 0, y = 0;
        p.GetPoint(k, x, y);
        return FootParameter(x, y, sx, sy, ex, ey);
    };

    // The neighbours lose the points within the shape's span. A point on
    // the shape's own end (a corner it reaches) goes; one merely level with
    // it (a neighbouring edge at a right angle) stays; and a neighbour
    // always keeps its far end: emptied, it would leave the outline open.
    auto atPoint = [](const CPolylineFBase& p, int k, float x, float y) {
        float px = 0, py = 0;
        p.GetPoint(k, px, py);
        return std::fabs(px - x) < Tolerance && std::fabs(py - y) < Tolerance;
    };
    // The previous polyline, wrapping from index 0 to the last one, is trimmed from its end.
    // Example: it ends with A (t -0.5) and B (t 0.2). B goes, A stays, and the cut's start is
    // appended, giving A then the start.
    if (std::fabs(ts) < Tolerance)
    {
        CPolylineFBase& before = (*polylines)[unsigned((index - 1 + n) % n)];
        while (before.GetCount() > 0)
        {
            const int last = before.GetCount() - 1;
            // last > 0 keeps at least one point.
            if (last > 0 && (t(before, last) > LevelTolerance || atPoint(before, last, sx, sy)))
            {
                before.RemovePoint(last);
                continue;
            }
            before.AddPoint(sx, sy);
            break;
        }
    }
    if (std::fabs(1 - te) < Tolerance)
    {
        // The same trim mirrored: the next polyline, wrapping to 0, loses leading points past the
        // cut's end or on it, and then starts at the cut's end.
        CPolylineFBase& after = (*polylines)[unsigned((index + 1) % n)];
        while (after.GetCount() > 0)
        {
            if (after.GetCount() > 1 && (t(after, 0) < 1 - LevelTolerance || atPoint(after, 0, ex, ey)))
            {
                after.RemovePoint(0);
                continue;
            }
            after.InsertPoint(0, ex, ey);
            break;
        }
    }

    CPolylineFBase& spliced = (*polylines)[unsigned(index)];
    spliced.Destroy();
    int k = 0;
    // The rebuilt edge keeps its leading points before the cut's start (t < 0), then the cut, then
    // only the later points past its end (t > 1); points inside the span are dropped.
    for (; k < edge.GetCount() && t(edge, k) < 0; ++k)
    {
        float x = 0, y = 0;
        edge.GetPoint(k, x, y);
        spliced.AddPoint(x, y);
    }
    spliced.Append(cut);
    for (; k < edge.GetCount(); ++k)
        if (t(edge, k) > 1)
        {
            float x = 0, y = 0;
            edge.GetPoint(k, x, y);
            spliced.AddPoint(x, y);
        }
}

void CPiece::MakeInnerPolyline(CPolylineFArray* out) const
{
    if (!out)
        return;
    std::vector<CPolylineF> drawn, cut;
    // Without a store no inner lines are made, but the fill's polylines are still added.
    for (size_t i = 0; m_store && i < m_inner.GetCount(); ++i)
    {
        CDataObj* obj = m_store->GetObject(m_inner[i]);
        if (!obj)
            continue;
        // The object's outlines are generated again before they are read.
        obj->GenData(false, false);
        const CPolylineFArray& outlines = *obj->GetData();
        const bool slot = obj->IsSlot();
        unsigned from = 0, to = outlines.GetCount();
        // A slot with a width keeps every outline from the second on. A slot without width keeps
        // only the third outline when it is longer than the second, and otherwise only the second.
        if (slot)
        {
            if (std::fabs(obj->GetSlot()->width) >= Tolerance)
                from = 1;
            else if (outlines.GetCount() > 2 && outlines[2].Length() > outlines[1].Length())
                from = 2, to = 3;
            else
                from = 1, to = std::min(2u, outlines.GetCount());
        }
        // Slots always count as cut, whatever the object's own cut setting.
        const bool toCut = slot || obj->IsCut();
        for (unsigned k = from; k < to; ++k)
        {
            CPolylineF copy;
            copy = outlines[k];
            copy.SetCut(toCut);
            (toCut ? cut : drawn).push_back(copy);
        }
    }
    // Drawn lines and cut lines are joined only within their own group, so the two kinds never
    // merge. Drawn chains come first, then cut chains, then the fill's lines; out is not emptied.
    JoinChains(drawn, out);
    JoinChains(cut, out);
    m_fill.MakePolylines(out);
}

void CPiece::MakeFlagPolyline(CPolylineFArray* notches, CPolylineFArray* cutters, CPolylineFArray* holes,
                              bool onSeam)
{
    if (m_store)
        m_store->GetFlags().MakePolylines(this, notches, cutters, holes, onSeam);
}

wxString CPiece::CountText() const
{
    wxString name = m_name;
    // Only trailing blanks are trimmed, giving for example "Sleeve×2".
    name.Trim(true);
    return name + wxString::FromUTF8("×") + wxString::Format(wxS("%d"), CutCount());
}

void CPiece::GetStringVector(float x, float y, float angle, const wxString& text, CPolylineFArray* out) const
{
    if (!out)
        return;
    CPolylineFArray polylines;
    // The text is laid out at (x, y) at the piece's text height.
    GetStringPolys(x, y, text, polylines, m_textHeight, 0, false, 17);
    float width = 0, height = 0, centre = 0;
    TextBox(polylines, width, height, centre);
    for (unsigned i = 0; i < polylines.GetCount(); ++i)
    {
        CPolylineFBase& p = polylines[i];
        // Each polyline is moved left by half the common box width.
        p.Offset(-width / 2, 0);
        // A near-zero angle skips the rotation.
        if (std::fabs(angle) >= Tolerance)
            p.Rotate(angle, x, y);
        out->Add(p);
    }
}

void CPiece::MakeCharPolyline(float x, float y, bool full, CPolylineFArray* garment, CPolylineFArray* name,
                              CPolylineFArray* material, CPolylineFArray* size, CPolylineFArray* shrink) const
{
    CPolylineFArray* all[] = {garment, name, material, size, shrink};
    // If any target is null, nothing is done, and no target is emptied either.
    for (CPolylineFArray* group : all)
        if (!group)
            return;
    for (CPolylineFArray* group : all)
        group->DoEmpty();
    const UNIT unit = DocumentUnit(m_store);
    const float gap = CUnit::CMTo(0.5f, unit);
    const float lift = CUnit::CMTo(0.2f, unit);
    float sx, sy, ex, ey, degrees;
    GrainLine(sx, sy, ex, ey, degrees);

    // Line 1: the garment's name and the size, side by side above the point.
    const CGarment* owner = m_store ? m_store->GetGarment() : nullptr;
    // wxFileName::GetName gives the garment's file name without its folder and extension.
    GetStringVector(x, y, 0, wxFileName(owner ? owner->GetFile() : wxString()).GetName(), garment);
    GetStringVector(x, y, 0, m_store ? m_store->GetSize() : wxString(), size);
    float wg, hg, cg, ws, hs, cs;
    TextBox(*garment, wg, hg, cg);
    TextBox(*size, ws, hs, cs);
    // The two texts sit side by side with gap between them, the pair centred on x when each starts
    // centred on x. Example: gap 0.5, wg 4, ws 2 give half 3.25. The garment moves by -1.25 to
    // span x-3.25..x+0.75, and the size moves by 2.25 to span x+1.25..x+3.25.
    float half = (gap + wg + ws) / 2;
    OffsetAll(*garment, -half + wg / 2, lift);
    OffsetAll(*size, half - ws / 2, lift);

    // Line 2: the name with its count and the material, below.
    GetStringVector(x, y, 0, CountText(), name);
    // Without full the material stays empty, so its box is all zeros and the name moves only gap/2
    // left of centre.
    if (full)
        GetStringVector(x, y, 0, ShownMaterial(m_material), material);
    float wn, hn, cn, wm, hm, cm;
    TextBox(*name, wn, hn, cn);
    TextBox(*material, wm, hm, cm);
    half = (gap + wn + wm) / 2;
    const float h = std::max(hn, hm);
    OffsetAll(*name, -half + wn / 2, -h - lift);
    OffsetAll(*material, half - wm / 2, -h - lift);

    // Line 3: the shrinkage, centred below line 2.
    if (full)
    {
        // Shrinkage is shown as percentages with one decimal; 0.02 shows as 2.0%.
        GetStringVector(x, y, 0, wxString::Format(_("W:%.1f%% B:%.1f%%"), m_shrinkX * 100, m_shrinkY * 100), shrink);
        float wk, hk, ck;
        TextBox(*shrink, wk, hk, ck);
        OffsetAll(*shrink, x - ck, -h - lift - hk - lift);
    }

    // All five groups turn about (x, y) by the grain's angle plus the text angle, so the block
    // follows the grain line, including a followed object's direction.
    const float turn = degrees + m_textAngle;
    for (CPolylineFArray* group : all)
        for (unsigned i = 0; i < group->GetCount(); ++i)
            (*group)[i].Rotate(turn, x, y);
}
