// Slash and spread between two edges: evenly spaced cuts, each opened by
// turning or shifting what lies beyond it.
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Line.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/foundation/Unit.h"
#include "garvel/garment/Grid.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/ObjChain.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "output/PolylineFBase.h"
#include "garvel/history/ExpandSupport.h"

using namespace ExpandSupport;

namespace {
// Spreads a garment piece between two edge runs by making n evenly spaced cuts across them and
// opening each cut by a turn or a shift of everything beyond it. DoExpandAvg reads the stored
// step, checks and orients the two runs, and collects every point of the piece as a candidate to
// move. It then hands off to SpreadStepped, which splits the edges at each cut and closes each gap
// with a fold, or to SpreadSmooth, which replaces each edge by a spline through the cut positions.
// Both take the cuts from the run start onward, and each cut narrows the moving points to its far
// side. Opening turns a pair of edge amounts into the motion applied at a cut.
constexpr double kDegreesPerRadian = 57.29577951308232;
// More cuts than this is no spread anybody draws; the count is refused
// before anything is made for it.
constexpr int32_t kMaxCuts = 1000;

// How the part beyond one cut of a slash and spread moves: a turn about a
// pivot, or a shift at right angles to the cut.
struct Opening
{
    // True when the two edges open by different amounts, so the part beyond rotates about (cx, cy)
    // by angle; false for equal amounts, when it shifts by (dx, dy) instead.
    bool turn = false;
    float cx = 0, cy = 0, angle = 0; // radians, counter-clockwise
    float dx = 0, dy = 0;

    // The cut runs from fa (on edge A) to fb (on edge B); side is the side
    // of the cut line that moves.
    Opening(Xy fa, Xy fb, float a, float b, int side)
    {
        // a and b are how far the cut opens at fa and at fb; w is the cut's length and (ux, uy)
        // its direction from fa toward fb.
        const float w = CMathOp::Dist(fa.x, fa.y, fb.x, fb.y);
        float ux = 0, uy = 0;
        CMathOp::GetVector(fa.x, fa.y, fb.x, fb.y, ux, uy);
        // Amounts within kTolerance of each other count as equal and give a shift; otherwise the
        // pivot goes on the cut line where the opening would shrink to zero, found by similar
        // triangles.
        if (std::fabs(a - b) >= kTolerance)
        {
            turn = true;
            if (std::fabs(a) > std::fabs(b))
            {
                // The pivot lies d from fa toward fb, beyond the end with the smaller opening.
                // Example: w = 10, a = 2, b = 1 gives d = 10 + 10/1 = 20, so the pivot is 10 past
                // fb and the gap at fb is half the gap at fa; with b = 0, d = w and the pivot is
                // fb itself.
                const float d = w + b * w / (a - b);
                cx = fa.x + ux * d;
                cy = fa.y + uy * d;
                // The apex angle of an isosceles triangle with legs d and base |a|, so the point
                // at fa, d from the pivot, swings about |a|; a negative amount turns the other
                // way.
                angle = CMathOp::TriangleAngle(d, d, std::fabs(a), false);
                if (a < 0)
                    angle = -angle;
            }
            else
            {
                // Mirror case: the pivot lies d from fb back toward fa, and the angle is negated
                // because the pivot now sits on the other side of the cut's ends than in the first
                // case.
                const float d = w + a * w / (b - a);
                cx = fb.x - ux * d;
                cy = fb.y - uy * d;
                angle = -CMathOp::TriangleAngle(d, d, std::fabs(b), false);
                if (b < 0)
                    angle = -angle;
            }
            // side flips the turn according to which side of the cut line is the one that moves.
            angle *= float(side);
        }
        else
        {
            // Equal amounts: the moving side slides by a along the cut's direction turned a
            // quarter turn, that is at right angles to the cut, signed by side.
            float vx = ux, vy = uy;
            CMathOp::Rotate(vx, vy, -1.5707964f, 0.0f, 0.0f);
            dx = float(side) * a * vx;
            dy = float(side) * a * vy;
        }
    }

    // Moves one stored point in place.
    void Apply(CPointF* pt) const
    {
        if (turn)
            pt->Rotate(cx, cy, angle);
        else
            pt->Offset(dx, dy);
    }
    // Moves a free coordinate pair and returns it; used to find where a cut position lands once
    // moved.
    Xy Apply(Xy p) const
    {
        if (turn)
            CMathOp::Rotate(p.x, p.y, angle, cx, cy);
        else
        {
            p.x += dx;
            p.y += dy;
        }
        return p;
    }
    // Moves a whole polyline; its Rotate takes degrees, so the radian angle is converted.
    void Apply(CPolylineFBase& line) const
    {
        if (turn)
            line.Rotate(float(double(angle) * kDegreesPerRadian), cx, cy);
        else
            line.Offset(dx, dy);
    }
};

// Which side of the line through a and b the point p lies on, as the integer PtToLineDirect gives;
// callers only compare it for equality with a side found earlier.
int SideOf(Xy p, Xy a, Xy b)
{
    return CMathOp::PtToLineDirect(p.x, p.y, a.x, a.y, b.x, b.y, true);
}

// ---------------------------------------------------------------- slash and spread

struct AvgPayload
{
    // n cuts; a and b are the base openings of edges A and B, each with a grid table whose value
    // is added when the base is nonzero; smooth picks SpreadSmooth, inner adds cut lines, ccw
    // picks the folding side, keep and swap control the runs' direction and roles.
    int32_t n = 0;
    float a = 0, b = 0;
    CGrid tableA, tableB;
    bool inner = false, smooth = false, ccw = false, keep = false, swap = false;
    std::vector<int> edgeA, edgeB;

    // Fields are read in the exact order Write stores them; any read or table load failing fails
    // the whole step.
    bool Read(CMemFile& file)
    {
        return file.Read(n) && file.Read(a) && tableA.Load(&file) && file.Read(b) && tableB.Load(&file) &&
               file.Read(inner) && file.Read(smooth) && file.Read(ccw) && file.Read(keep) && file.Read(swap) &&
               ReadIdList(file, edgeA) && ReadIdList(file, edgeB);
    }
    // Must stay in step with Read: count, A amount and table, B amount and table, five flags, then
    // both id lists.
    void Write(CMemFile& file) const
    {
        file.Write(n);
        file.Write(a);
        tableA.Save(&file);
        file.Write(b);
        tableB.Save(&file);
        file.Write(inner);
        file.Write(smooth);
        file.Write(ccw);
        file.Write(keep);
        file.Write(swap);
        WriteIdList(file, edgeA);
        WriteIdList(file, edgeB);
    }
};

// One edge's cut in the stepped spread.
struct EdgeCut
{
    // open is set when this edge's amount is nonzero; then f and g are two separate points where
    // the edge splits, otherwise both are the cut point itself.
    bool open = false;
    CPointF* cut = nullptr; // T: the fold's tip when the edge opens
    CPointF* f = nullptr;   // end of the first part
    CPointF* g = nullptr;   // start of the second part
    // Ids of the two objects the split leaves, the one before the cut and the one beyond it.
    int first = -1, second = -1;
};

// The point at the fraction of the run's length: a new point on the object
// that holds it. False when the run is shorter.
bool CutPosition(CDataManage* store, const std::vector<int>& run, float fraction, int& objectId, CPointF*& pt)
{
    // The first pass sums the run's lengths; any object id that no longer resolves fails the
    // search.
    double total = 0;
    for (int id : run)
    {
        CDataObj* obj = store->GetObject(id);
        if (!obj)
            return false;
        total += obj->GetLength();
    }
    double left = total * fraction;
    // A non-finite total or fraction cannot place a point.
    if (!std::isfinite(left))
        return false;
    // The parts' lengths are measured in floats and do not add up exactly:
    // a cut that lands within this of a joint lands on it, and a cut on a
    // joint goes into the object before it.
    const double slack = total * 1e-5;
    // Walks the run subtracting each length until one object holds the remaining distance.
    // Example: lengths 4 and 6 with fraction 0.5 give left 5; the first object is passed, left
    // becomes 1, and the cut lands at 1/6 of the second.
    for (int id : run)
    {
        CDataObj* obj = store->GetObject(id);
        const double length = obj->GetLength();
        if (length + slack >= left)
        {
            float f = length > 0 ? float(left / length) : 0.0f;
            // The in-object fraction is kept within 0.01 to 0.99, so the new point stays off the
            // object's ends.
            if (f <= 0)
                f = 0.01f;
            // A cut on the joint or within slack of it, such as fraction 0.4 of that 4 and 6 run,
            // takes 0.99 of the first object.
            if (f >= 1 || left >= length - slack)
                f = 0.99f;
            float x = 0, y = 0;
            obj->GetPtByPercent(f, x, y);
            if (!CMathOp::IsCoordinate(x, y))
                return false;
            objectId = id;
            pt = NewPointAt(store, x, y);
            return true;
        }
        left -= length;
    }
    // Reached only when the remaining distance exceeds every object, that is when the run is too
    // short.
    return false;
}
} // namespace

// Replays one slash-and-spread record. With refit, only the two tables are repaired and the
// record's payload is rewritten, and no geometry is touched.
bool CActionList::DoExpandAvg(RECORD* record, bool refit)
{
    CMemFile file;
    AvgPayload in;
    if (!OpenPayload(record, file) || !in.Read(file))
        return false;
    if (refit)
    {
        RepairTable(in.tableA);
        RepairTable(in.tableB);
        CMemFile out;
        in.Write(out);
        ReplacePayload(record, out);
        return true;
    }
    CDataManage* store = GetDM();
    // Refused: no store, a cut count outside 1 to kMaxCuts, an empty edge, non-finite amounts, or
    // both amounts zero within kTolerance, which would open nothing.
    if (!store || in.n <= 0 || in.n > kMaxCuts || in.edgeA.empty() || in.edgeB.empty() || !std::isfinite(in.a) ||
        !std::isfinite(in.b) || (std::fabs(in.a) < kTolerance && std::fabs(in.b) < kTolerance))
        return false;
    CPiece* piece = nullptr;
    CDataObj* firstA = store->GetObject(in.edgeA.front());
    // The piece is found from the first object of edge A.
    if (!firstA || !store->IsPieceObj(firstA, &piece) || !piece)
        return false;
    float amountA = in.a, amountB = in.b;
    // A table value is added only to an edge that already opens, so an edge with zero amount stays
    // closed and becomes the pivot end.
    if (std::fabs(amountA) >= kTolerance)
        amountA += TableValue(in.tableA);
    if (std::fabs(amountB) >= kTolerance)
        amountB += TableValue(in.tableB);
    if (!std::isfinite(amountA) || !std::isfinite(amountB))
        return false;

    // The two runs, as chains going the same way.
    std::vector<int> runA = in.edgeA, runB = in.edgeB;
    {
        // An object in both runs would be cut twice by one cut, so any id shared by the runs fails
        // the step.
        std::set<int> all(runA.begin(), runA.end());
        for (int id : runB)
            if (!all.insert(id).second)
                return false;
    }
    if (!OrientRun(store, runA) || !OrientRun(store, runB))
        return false;
    {
        const Xy sa = At(RunStart(store, runA)), sb = At(RunStart(store, runB));
        const Xy ea = At(RunEnd(store, runA)), eb = At(RunEnd(store, runB));
        // If the start-to-start and end-to-end segments cross, B runs against A and is reversed,
        // so each cut lands at the same fraction on both edges.
        if (CMathOp::IsSegCrossed(sa.x, sa.y, sb.x, sb.y, ea.x, ea.y, eb.x, eb.y) && !ReverseRun(store, runB))
            return false;
    }
    // swap exchanges which edge counts as A: the one whose far end picks the moving side and whose
    // amount is a.
    if (in.swap)
        std::swap(runA, runB);
    // Without keep, both runs are reversed, so the cuts are counted from the other ends and the
    // other part of the piece moves.
    if (!in.keep && (!ReverseRun(store, runA) || !ReverseRun(store, runB)))
        return false;

    // Every point of the piece may move; each cut keeps those beyond it.
    wxArrayInt pieceObjs;
    for (const wxArrayInt* list : {&piece->GetFrame(), &piece->GetHole(), &piece->GetInner()})
        for (int id : *list)
            pieceObjs.Add(id);
    wxArrayInt pieceIds;
    store->GetObjsPts(pieceObjs, &pieceIds);
    std::set<int> moving(pieceIds.begin(), pieceIds.end());

    bool ok = in.smooth ? SpreadSmooth(store, piece, runA, runB, amountA, amountB, in.n, in.inner, moving)
                        : SpreadStepped(store, piece, runA, runB, amountA, amountB, in.n, in.inner, in.ccw, moving);
    // Openings so wide that the piece leaves the model's range cannot be
    // stored: the step fails rather than keep them.
    if (ok)
    {
        // Every point of the piece after the spread, including the ones added for folds and
        // splines, must be a usable coordinate.
        wxArrayInt after;
        for (const wxArrayInt* list : {&piece->GetFrame(), &piece->GetHole(), &piece->GetInner()})
            for (int id : *list)
                after.Add(id);
        wxArrayInt points;
        store->GetObjsPts(after, &points);
        for (int id : points)
        {
            const CPointF* pt = store->GetPoint(id);
            ok = ok && pt && CMathOp::IsCoordinate(pt->x(), pt->y());
        }
    }
    // Sew edges are refreshed whether or not the spread succeeded.
    UpdateSewEdge(piece);
    return ok;
}

// Makes the cuts one at a time, each at 1/(i+1) of what is left of both runs, which spaces them
// evenly: for n = 3 and length L, the cuts fall at L/4, at 1/3 of 3L/4, then at 1/2 of L/2. Each
// pass splits both edges, moves everything beyond, and folds the gaps shut. runA and runB are cut
// down to their parts beyond the latest cut, and moving only ever shrinks.
bool CActionList::SpreadStepped(CDataManage* store, CPiece* piece, std::vector<int>& runA, std::vector<int>& runB,
                                float amountA, float amountB, int n, bool inner, bool ccw, std::set<int>& moving)
{
    const bool openA = std::fabs(amountA) >= kTolerance;
    const bool openB = std::fabs(amountB) >= kTolerance;
    int side = 0;
    for (int i = n; i >= 1; --i)
    {
        EdgeCut cuts[2];
        std::vector<int>* runs[2] = {&runA, &runB};
        int cutObject[2] = {-1, -1};
        for (int e = 0; e < 2; ++e)
            if (!CutPosition(store, *runs[e], 1.0f / float(i + 1), cutObject[e], cuts[e].cut))
                return false;
        for (int e = 0; e < 2; ++e)
        {
            EdgeCut& c = cuts[e];
            CDataObj* first = nullptr;
            CDataObj* second = nullptr;
            // funSplit divides the object at the new cut point into a part up to it and a part
            // from it.
            if (!funSplit(store->GetObject(cutObject[e]), c.cut, &first, &second, false) || !first || !second)
                return false;
            c.first = first->GetID();
            c.second = second->GetID();
            c.open = e == 0 ? openA : openB;
            // Held until the Release after the folds, because with an open edge ReplacePt leaves
            // no object using it before it is reused as the fold tip.
            Hold(c.cut);
            if (c.open)
            {
                // An open edge gets two coincident points, f ending the first part and g starting
                // the second, so the opening can pull them apart.
                c.f = NewPointAt(store, c.cut->x(), c.cut->y());
                c.g = NewPointAt(store, c.cut->x(), c.cut->y());
                first->ReplacePt(c.cut->GetID(), c.f->GetID());
                second->ReplacePt(c.cut->GetID(), c.g->GetID());
            }
            else
                c.f = c.g = c.cut;
            // The chain goes on beyond the cut.
            std::vector<int>& run = *runs[e];
            // cutObject was picked from this run by CutPosition; the run now restarts with the
            // second part.
            const auto at = std::find(run.begin(), run.end(), cutObject[e]);
            std::vector<int> rest{c.second};
            rest.insert(rest.end(), at + 1, run.end());
            run.swap(rest);
        }

        const Xy fa = At(cuts[0].f), fb = At(cuts[1].f);
        // Points of the remaining runs always move, even g, which lies on the cut line itself;
        // they are taken out of moving so that no point moves twice.
        std::set<int> beyond = PointsOf(store, runA);
        const std::set<int> restB = PointsOf(store, runB);
        beyond.insert(restB.begin(), restB.end());
        for (int id : beyond)
            moving.erase(id);
        // The first cut fixes the moving side for all cuts: the side that the far end of run A
        // lies on.
        if (i == n)
        {
            CPointF* end = RunEnd(store, runA);
            if (!end)
                return false;
            side = SideOf(At(end), fa, fb);
        }
        // Keeps only the points still on the moving side of this cut, so the moving set shrinks
        // from cut to cut.
        for (auto it = moving.begin(); it != moving.end();)
        {
            const CPointF* pt = store->GetPoint(*it);
            if (pt && SideOf(At(pt), fa, fb) == side)
                ++it;
            else
                it = moving.erase(it);
        }
        // beyond and moving are disjoint here, so each point gets this cut's motion exactly once.
        const Opening opening(fa, fb, amountA, amountB, side);
        for (const std::set<int>* set : {&beyond, &moving})
            for (int id : *set)
                if (CPointF* pt = store->GetPoint(id))
                    opening.Apply(pt);

        // The folds close the gaps.
        const Xy ga = At(cuts[0].g), gb = At(cuts[1].g);
        // ma and mb are the midpoints of each opened gap; the mirror line runs across the cut
        // through its f ends when ccw, otherwise through its g ends.
        const Xy ma = Mid(fa, ga), mb = Mid(fb, gb);
        const Xy mirrorFrom = ccw ? fa : ga, mirrorTo = ccw ? fb : gb;
        bool folded = true;
        for (EdgeCut& c : cuts)
        {
            if (!c.open)
                continue;
            Xy tip;
            // The fold is taken from the part before the cut when ccw, otherwise from the part
            // after; a failed FoldTip stops the spread once the held points are released.
            if (!FoldTip(store->GetObject(ccw ? c.first : c.second), ma, mb, mirrorFrom, mirrorTo, tip))
            {
                folded = false;
                break;
            }
            // The cut point is reused as the fold tip, joined to f and g by two new frame lines
            // that take the first part's sew widths, or 1 and 1 when it has none.
            c.cut->x(tip.x);
            c.cut->y(tip.y);
            float w1 = 1, w2 = 1;
            if (!piece->GetSewEdge(c.first, w1, w2))
                w1 = w2 = 1;
            for (CLine* line : {NewLine(store, c.f, c.cut, m_curIndex), NewLine(store, c.cut, c.g, m_curIndex)})
            {
                piece->AddObject(CPiece::FRAME, line);
                piece->SetSewEdge(line, w1, w2);
            }
        }
        // Inner cut lines are drawn only when every open edge folded: one across the fixed side
        // from f to f, and one across the moved side from g to g.
        if (folded && inner)
        {
            piece->AddObject(CPiece::INNER, NewLine(store, cuts[0].f, cuts[1].f, m_curIndex));
            piece->AddObject(CPiece::INNER, NewLine(store, cuts[0].g, cuts[1].g, m_curIndex));
        }
        for (EdgeCut& c : cuts)
            Release(c.cut);
        if (!folded)
            return false;
    }
    return true;
}

// Opens the same evenly spaced cuts on polyline copies of the runs, then replaces each run by a
// spline with n + 2 control points: the run's start, one per cut, and the run's end. Unlike the
// stepped spread, the edge objects are never split; they are deleted at the end, after their flags
// have moved to the splines.
bool CActionList::SpreadSmooth(CDataManage* store, CPiece* piece, const std::vector<int>& runA,
                               const std::vector<int>& runB, float amountA, float amountB, int n, bool inner,
                               std::set<int>& moving)
{
    const bool open[2] = {std::fabs(amountA) >= kTolerance, std::fabs(amountB) >= kTolerance};
    const std::vector<int>* runs[2] = {&runA, &runB};
    CPolylineFBase lines[2];
    for (int e = 0; e < 2; ++e)
    {
        CObjChain chain(store);
        for (int id : *runs[e])
            chain.AddObject(id);
        // The chain must sort into one path and give at least two points, or the spread fails
        // before anything is made.
        if (!chain.Sort())
            return false;
        chain.MakePolyline(&lines[e]);
        if (lines[e].GetCount() < 2)
            return false;
        // The chain may have been read from its other end.
        const Xy s = At(RunStart(store, *runs[e]));
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        lines[e].GetPoint(0, x0, y0);
        lines[e].GetPoint(lines[e].GetCount() - 1, x1, y1);
        if (CMathOp::Dist(x1, y1, s.x, s.y) < CMathOp::Dist(x0, y0, s.x, s.y))
            lines[e].Invert();
    }

    // The splines are made with fresh points up front; the cut loop only moves them, and the end
    // points are later swapped for the runs' own end points.
    CSpline* splines[2] = {nullptr, nullptr};
    for (CSpline*& spline : splines)
    {
        spline = store->AddSpline();
        spline->SetGenIndex(m_curIndex);
        for (int k = 0; k < n + 2; ++k)
            spline->AddPoint(store->GetPM()->NewPoint());
    }
    // Two per cut: the fixed cut line, then the moved one.
    std::vector<CLine*> cutLines;
    // With inner, all 2n lines are made now, so cut k can index its pair as 2(k-1) and 2(k-1)+1.
    if (inner)
        for (int k = 0; k < 2 * n; ++k)
        {
            CLine* line = NewLine(store, store->GetPM()->NewPoint(), store->GetPM()->NewPoint(), m_curIndex);
            piece->AddObject(CPiece::INNER, line);
            cutLines.push_back(line);
        }
    std::vector<int> trimmed;

    int side = 0;
    for (int i = n; i >= 1; --i)
    {
        // k counts the cuts from 1 at the run start and names the cut's spline control point.
        const int k = n - i + 1;
        CPolylineFBase heads[2], rests[2];
        for (int e = 0; e < 2; ++e)
            if (!lines[e].CutByScale(1.0f / float(i + 1), heads[e], rests[e]) || heads[e].GetCount() < 1 ||
                rests[e].GetCount() < 1)
                return false;
        Xy f[2], g[2];
        for (int e = 0; e < 2; ++e)
            heads[e].GetPoint(heads[e].GetCount() - 1, f[e].x, f[e].y);
        if (i == n)
        {
            Xy end;
            rests[0].GetPoint(rests[0].GetCount() - 1, end.x, end.y);
            side = SideOf(end, f[0], f[1]);
        }
        // Unlike the stepped spread, the run points stay in moving here; the polyline rests are
        // moved separately below.
        for (auto it = moving.begin(); it != moving.end();)
        {
            const CPointF* pt = store->GetPoint(*it);
            if (pt && SideOf(At(pt), f[0], f[1]) == side)
                ++it;
            else
                it = moving.erase(it);
        }
        const Opening opening(f[0], f[1], amountA, amountB, side);
        for (int id : moving)
            if (CPointF* pt = store->GetPoint(id))
                opening.Apply(pt);
        // The rests move with the piece, so later cuts are measured on the opened shape; g is
        // where each f lands.
        for (int e = 0; e < 2; ++e)
        {
            opening.Apply(rests[e]);
            g[e] = opening.Apply(f[e]);
        }

        // The control points: the fixed side of the first half of the cuts,
        // the moved side of the others.
        const bool fixedSide = i - 1 >= n / 2;
        // fixedSide is i - 1 >= n/2: for n = 4, cuts k = 1 and 2 use f and k = 3 and 4 use g; for
        // n = 3, k = 1 and 2 use f and k = 3 uses g.
        for (int e = 0; e < 2; ++e)
        {
            CSpline* spline = splines[e];
            auto place = [&](int index, Xy p) {
                CPointF* pt = spline->GetPoint(index);
                pt->x(p.x);
                pt->y(p.y);
            };
            // Control point 0 takes the head's start on the first cut, and point n + 1 takes the
            // moved end on the last cut.
            if (i == n)
            {
                Xy start;
                heads[e].GetPoint(0, start.x, start.y);
                place(0, start);
            }
            place(k, fixedSide ? f[e] : g[e]);
            if (i == 1)
            {
                Xy end;
                rests[e].GetPoint(rests[e].GetCount() - 1, end.x, end.y);
                place(n + 1, end);
            }
        }
        if (inner)
        {
            // Both lines of the pair are placed at f and g; the one on the spline's side then
            // shares the spline's control point, and for an edge that does not open, where f and g
            // coincide, the other line shares it too.
            CLine* fixedLine = cutLines[size_t(2 * (k - 1))];
            CLine* movedLine = cutLines[size_t(2 * (k - 1) + 1)];
            for (int e = 0; e < 2; ++e)
            {
                CPointF* fixedEnd = fixedLine->Point(e);
                CPointF* movedEnd = movedLine->Point(e);
                fixedEnd->x(f[e].x);
                fixedEnd->y(f[e].y);
                movedEnd->x(g[e].x);
                movedEnd->y(g[e].y);
                const int control = splines[e]->GetPoint(k)->GetID();
                CLine* onSpline = fixedSide ? fixedLine : movedLine;
                CLine* other = fixedSide ? movedLine : fixedLine;
                onSpline->ReplacePt(onSpline->Point(e)->GetID(), control);
                if (!open[e])
                    other->ReplacePt(other->Point(e)->GetID(), control);
            }
            // The line off the spline's side is recorded so it can be trimmed to the splines.
            trimmed.push_back((fixedSide ? movedLine : fixedLine)->GetID());
        }
        // The next cut works on the moved remainder.
        lines[0] = rests[0];
        lines[1] = rests[1];
    }

    // The cut lines off the control points end on the splines.
    if (inner)
    {
        CMemFile cut;
        cut.Write(int32_t(splines[0]->GetID()));
        cut.Write(int32_t(splines[1]->GetID()));
        WriteIdList(cut, trimmed);
        RECORD nested;
        nested.type = 5;
        nested.size = int32_t(cut.GetLength());
        nested.data = reinterpret_cast<char*>(cut.GetData());
        // The trimming is replayed as a nested record holding both spline ids and the trimmed line
        // ids; its data points into cut, which lives until after the call.
        if (!DoCutBE(&nested))
            return false;
    }

    // A sew width of 1 cm, converted to the store's unit, for the new spline edges.
    const float width = CUnit::CMTo(1.0f, store->GetUnit());
    for (int e = 0; e < 2; ++e)
    {
        CSpline* spline = splines[e];
        CPointF* s = RunStart(store, *runs[e]);
        CPointF* t = RunEnd(store, *runs[e]);
        if (!s || !t)
            return false;
        // The spline's first and last control points become the run's real end points, so it joins
        // the rest of the frame.
        spline->SetPoint(0, s);
        spline->SetPoint(n + 1, t);
        piece->AddObject(CPiece::FRAME, spline);
        piece->SetSewEdge(spline, width, width);
        for (int id : *runs[e])
        {
            // Flag references to each run object are moved to the spline before the object is
            // deleted.
            piece->ReplaceFlagEdge(id, spline->GetID());
            // The edge's own notches and marks go along before it goes.
            store->GetFlags().CopyFlag(id, spline->GetID(), store);
            store->DeleteObject(id);
        }
    }
    return true;
}
