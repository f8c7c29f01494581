// Spreading pieces and objects: slash and spread between two edges (evenly
// spaced cuts, each opened by turning or shifting what lies beyond it), and
// fan spreading of an edge about a base line.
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
#include "garvel/piece/PointManage.h"
#include "output/PolylineFBase.h"
#include "garvel/piece/ObjectEnds.h"
#include "garvel/history/PayloadRead.h"

namespace {
constexpr float kTolerance = 0.00001f;
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kDegreesPerRadian = 57.29577951308232;
// More cuts than this is no spread anybody draws; the count is refused
// before anything is made for it.
constexpr int32_t kMaxCuts = 1000;

bool IsLineOrSpline(const CDataObj* obj)
{
    return obj && (obj->IsLine() || obj->IsSpline());
}

void Hold(CPointF* pt)
{
    if (pt)
        pt->IncrementRefCount();
}

void Release(CPointF* pt)
{
    if (pt && pt->DecrementRefCount() <= 0 && pt->GetPM())
        pt->GetPM()->DeletePoint(pt->GetID());
}

CPointF* NewPointAt(CDataManage* store, float x, float y)
{
    CPointF* pt = store->GetPM()->NewPoint();
    pt->x(x);
    pt->y(y);
    return pt;
}

CLine* NewLine(CDataManage* store, CPointF* a, CPointF* b, int genIndex)
{
    CLine* line = store->AddLine(a, b);
    if (line)
        line->SetGenIndex(genIndex);
    return line;
}

// Reads a count, then that many ids; false for a count the payload cannot
// hold.
bool ReadIdList(CMemFile& file, std::vector<int>& ids)
{
    ids.clear();
    int32_t n = 0;
    if (!file.Read(n) || n < 0 || int64_t(n) * 4 > Remaining(file))
        return false;
    ids.resize(size_t(n));
    for (int& id : ids)
    {
        int32_t v = 0;
        if (!file.Read(v))
            return false;
        id = v;
    }
    return true;
}

void WriteIdList(CMemFile& file, const std::vector<int>& ids)
{
    file.Write(int32_t(ids.size()));
    for (int id : ids)
        file.Write(int32_t(id));
}

// The run's objects turned to follow one another in list order: the first
// is inverted when the second holds its start, every further one is
// inverted when it ends where the run has got to. False for a missing or
// repeated object, a kind other than line and spline, or a break.
bool OrientRun(CDataManage* store, const std::vector<int>& ids)
{
    if (ids.empty() || std::set<int>(ids.begin(), ids.end()).size() != ids.size())
        return false;
    std::vector<CDataObj*> objs;
    for (int id : ids)
    {
        CDataObj* obj = store->GetObject(id);
        if (!IsLineOrSpline(obj) || !FirstPoint(obj) || !LastPoint(obj))
            return false;
        objs.push_back(obj);
    }
    if (objs.size() > 1)
    {
        CDataObj* first = objs[0];
        if (objs[1]->IsObjectPt(FirstPoint(first)->GetID()))
            first->Invert();
        else if (!objs[1]->IsObjectPt(LastPoint(first)->GetID()))
            return false;
    }
    const CPointF* end = LastPoint(objs[0]);
    for (size_t i = 1; i < objs.size(); ++i)
    {
        CDataObj* obj = objs[i];
        if (LastPoint(obj) == end && FirstPoint(obj) != end)
            obj->Invert();
        else if (FirstPoint(obj) != end)
            return false;
        end = LastPoint(obj);
    }
    return true;
}

// The run backwards: every object inverted, the list reversed.
bool ReverseRun(CDataManage* store, std::vector<int>& ids)
{
    for (int id : ids)
    {
        CDataObj* obj = store->GetObject(id);
        if (!obj)
            return false;
        obj->Invert();
    }
    std::reverse(ids.begin(), ids.end());
    return true;
}

CPointF* RunStart(CDataManage* store, const std::vector<int>& ids)
{
    return ids.empty() ? nullptr : FirstPoint(store->GetObject(ids.front()));
}

CPointF* RunEnd(CDataManage* store, const std::vector<int>& ids)
{
    return ids.empty() ? nullptr : LastPoint(store->GetObject(ids.back()));
}

std::set<int> PointsOf(CDataManage* store, const std::vector<int>& ids)
{
    std::set<int> out;
    for (int id : ids)
        if (const CDataObj* obj = store->GetObject(id))
            for (int k = 0; k < obj->NumPoints(); ++k)
                if (const CPointF* pt = obj->Point(k))
                    out.insert(pt->GetID());
    return out;
}

struct Xy
{
    float x = 0, y = 0;
};

Xy At(const CPointF* pt)
{
    return {pt->x(), pt->y()};
}

Xy Mid(Xy a, Xy b)
{
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

Xy Mirror(Xy p, Xy a, Xy b)
{
    CMathOp::SymmetryPt(p.x, p.y, a.x, a.y, b.x, b.y);
    return p;
}

// How the part beyond one cut of a slash and spread moves: a turn about a
// pivot, or a shift at right angles to the cut.
struct Opening
{
    bool turn = false;
    float cx = 0, cy = 0, angle = 0; // radians, counter-clockwise
    float dx = 0, dy = 0;

    // The cut runs from fa (on edge A) to fb (on edge B); side is the side
    // of the cut line that moves.
    Opening(Xy fa, Xy fb, float a, float b, int side)
    {
        const float w = CMathOp::Dist(fa.x, fa.y, fb.x, fb.y);
        float ux = 0, uy = 0;
        CMathOp::GetVector(fa.x, fa.y, fb.x, fb.y, ux, uy);
        if (std::fabs(a - b) >= kTolerance)
        {
            turn = true;
            if (std::fabs(a) > std::fabs(b))
            {
                const float d = w + b * w / (a - b);
                cx = fa.x + ux * d;
                cy = fa.y + uy * d;
                angle = CMathOp::TriangleAngle(d, d, std::fabs(a), false);
                if (a < 0)
                    angle = -angle;
            }
            else
            {
                const float d = w + a * w / (b - a);
                cx = fb.x - ux * d;
                cy = fb.y - uy * d;
                angle = -CMathOp::TriangleAngle(d, d, std::fabs(b), false);
                if (b < 0)
                    angle = -angle;
            }
            angle *= float(side);
        }
        else
        {
            float vx = ux, vy = uy;
            CMathOp::Rotate(vx, vy, -1.5707964f, 0.0f, 0.0f);
            dx = float(side) * a * vx;
            dy = float(side) * a * vy;
        }
    }

    void Apply(CPointF* pt) const
    {
        if (turn)
            pt->Rotate(cx, cy, angle);
        else
            pt->Offset(dx, dy);
    }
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
    void Apply(CPolylineFBase& line) const
    {
        if (turn)
            line.Rotate(float(double(angle) * kDegreesPerRadian), cx, cy);
        else
            line.Offset(dx, dy);
    }
};

int SideOf(Xy p, Xy a, Xy b)
{
    return CMathOp::PtToLineDirect(p.x, p.y, a.x, a.y, b.x, b.y, true);
}

// Where the object, extended, crosses the line through a and b; false when
// it does not.
bool CrossLine(CDataObj* obj, Xy a, Xy b, Xy& out)
{
    if (!obj)
        return false;
    float x = 0, y = 0;
    if (obj->Cross(a.x, a.y, b.x, b.y, x, y, true) <= 0 || !std::isfinite(x) || !std::isfinite(y))
        return false;
    out = {x, y};
    return true;
}

// The tip of a fold: the midpoints of the gap's two sides, mirrored across
// the mirror line, give a line whose crossing with the part, mirrored back,
// is where the fold's excess ends. False when the part never meets it.
bool FoldTip(CDataObj* part, Xy m1, Xy m2, Xy a, Xy b, Xy& tip)
{
    Xy cross;
    if (!CrossLine(part, Mirror(m1, a, b), Mirror(m2, a, b), cross))
        return false;
    tip = Mirror(cross, a, b);
    return true;
}

// ---------------------------------------------------------------- slash and spread

struct AvgPayload
{
    int32_t n = 0;
    float a = 0, b = 0;
    CGrid tableA, tableB;
    bool inner = false, smooth = false, ccw = false, keep = false, swap = false;
    std::vector<int> edgeA, edgeB;

    bool Read(CMemFile& file)
    {
        return file.Read(n) && file.Read(a) && tableA.Load(&file) && file.Read(b) && tableB.Load(&file) &&
               file.Read(inner) && file.Read(smooth) && file.Read(ccw) && file.Read(keep) && file.Read(swap) &&
               ReadIdList(file, edgeA) && ReadIdList(file, edgeB);
    }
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
    bool open = false;
    CPointF* cut = nullptr; // T: the fold's tip when the edge opens
    CPointF* f = nullptr;   // end of the first part
    CPointF* g = nullptr;   // start of the second part
    int first = -1, second = -1;
};

// The point at the fraction of the run's length: a new point on the object
// that holds it. False when the run is shorter.
bool CutPosition(CDataManage* store, const std::vector<int>& run, float fraction, int& objectId, CPointF*& pt)
{
    double total = 0;
    for (int id : run)
    {
        CDataObj* obj = store->GetObject(id);
        if (!obj)
            return false;
        total += obj->GetLength();
    }
    double left = total * fraction;
    if (!std::isfinite(left))
        return false;
    // The parts' lengths are measured in floats and do not add up exactly:
    // a cut that lands within this of a joint lands on it, and a cut on a
    // joint goes into the object before it.
    const double slack = total * 1e-5;
    for (int id : run)
    {
        CDataObj* obj = store->GetObject(id);
        const double length = obj->GetLength();
        if (length + slack >= left)
        {
            float f = length > 0 ? float(left / length) : 0.0f;
            if (f <= 0)
                f = 0.01f;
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
    return false;
}
} // namespace

float CActionList::CalcuExpandAngle(float d, float px, float py, float k1x, float k1y, float k2x, float k2y)
{
    const float s = CMathOp::TriangleArea(k1x, k1y, px, py, k2x, k2y, false) > 0 ? -1.0f : 1.0f;
    auto gap = [&](float theta) {
        float x1 = px, y1 = py, x2 = px, y2 = py;
        CMathOp::Rotate(x1, y1, theta, k1x, k1y);
        CMathOp::Rotate(x2, y2, -theta, k2x, k2y);
        return CMathOp::Dist(x1, y1, x2, y2);
    };
    float lo = 0, hi = 0;
    bool reached = false;
    for (int i = 0; i <= 35; ++i)
    {
        const float theta = float(i * 5 * kRadiansPerDegree) * s;
        if (gap(theta) >= d)
        {
            hi = theta;
            reached = true;
            break;
        }
        lo = theta;
    }
    if (!reached || std::fabs(hi) < kTolerance)
        return 0;
    // Each halving keeps the bound that still reaches d; the bounds meet
    // well within a hundred halvings of 5 degrees.
    float theta = (lo + hi) / 2;
    for (int guard = 0; guard < 100; ++guard)
    {
        theta = (lo + hi) / 2;
        const float g = gap(theta);
        if (std::fabs(g - d) < 0.001f)
            return theta;
        if (g >= d)
            hi = theta;
        else
            lo = theta;
        if (std::fabs(lo - hi) < kTolerance)
            return theta;
    }
    return theta;
}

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
    if (!store || in.n <= 0 || in.n > kMaxCuts || in.edgeA.empty() || in.edgeB.empty() || !std::isfinite(in.a) ||
        !std::isfinite(in.b) || (std::fabs(in.a) < kTolerance && std::fabs(in.b) < kTolerance))
        return false;
    CPiece* piece = nullptr;
    CDataObj* firstA = store->GetObject(in.edgeA.front());
    if (!firstA || !store->IsPieceObj(firstA, &piece) || !piece)
        return false;
    float amountA = in.a, amountB = in.b;
    if (std::fabs(amountA) >= kTolerance)
        amountA += TableValue(in.tableA);
    if (std::fabs(amountB) >= kTolerance)
        amountB += TableValue(in.tableB);
    if (!std::isfinite(amountA) || !std::isfinite(amountB))
        return false;

    // The two runs, as chains going the same way.
    std::vector<int> runA = in.edgeA, runB = in.edgeB;
    {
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
        if (CMathOp::IsSegCrossed(sa.x, sa.y, sb.x, sb.y, ea.x, ea.y, eb.x, eb.y) && !ReverseRun(store, runB))
            return false;
    }
    if (in.swap)
        std::swap(runA, runB);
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
    UpdateSewEdge(piece);
    return ok;
}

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
            if (!funSplit(store->GetObject(cutObject[e]), c.cut, &first, &second, false) || !first || !second)
                return false;
            c.first = first->GetID();
            c.second = second->GetID();
            c.open = e == 0 ? openA : openB;
            Hold(c.cut);
            if (c.open)
            {
                c.f = NewPointAt(store, c.cut->x(), c.cut->y());
                c.g = NewPointAt(store, c.cut->x(), c.cut->y());
                first->ReplacePt(c.cut->GetID(), c.f->GetID());
                second->ReplacePt(c.cut->GetID(), c.g->GetID());
            }
            else
                c.f = c.g = c.cut;
            // The chain goes on beyond the cut.
            std::vector<int>& run = *runs[e];
            const auto at = std::find(run.begin(), run.end(), cutObject[e]);
            std::vector<int> rest{c.second};
            rest.insert(rest.end(), at + 1, run.end());
            run.swap(rest);
        }

        const Xy fa = At(cuts[0].f), fb = At(cuts[1].f);
        std::set<int> beyond = PointsOf(store, runA);
        const std::set<int> restB = PointsOf(store, runB);
        beyond.insert(restB.begin(), restB.end());
        for (int id : beyond)
            moving.erase(id);
        if (i == n)
        {
            CPointF* end = RunEnd(store, runA);
            if (!end)
                return false;
            side = SideOf(At(end), fa, fb);
        }
        for (auto it = moving.begin(); it != moving.end();)
        {
            const CPointF* pt = store->GetPoint(*it);
            if (pt && SideOf(At(pt), fa, fb) == side)
                ++it;
            else
                it = moving.erase(it);
        }
        const Opening opening(fa, fb, amountA, amountB, side);
        for (const std::set<int>* set : {&beyond, &moving})
            for (int id : *set)
                if (CPointF* pt = store->GetPoint(id))
                    opening.Apply(pt);

        // The folds close the gaps.
        const Xy ga = At(cuts[0].g), gb = At(cuts[1].g);
        const Xy ma = Mid(fa, ga), mb = Mid(fb, gb);
        const Xy mirrorFrom = ccw ? fa : ga, mirrorTo = ccw ? fb : gb;
        bool folded = true;
        for (EdgeCut& c : cuts)
        {
            if (!c.open)
                continue;
            Xy tip;
            if (!FoldTip(store->GetObject(ccw ? c.first : c.second), ma, mb, mirrorFrom, mirrorTo, tip))
            {
                folded = false;
                break;
            }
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
        for (int e = 0; e < 2; ++e)
        {
            opening.Apply(rests[e]);
            g[e] = opening.Apply(f[e]);
        }

        // The control points: the fixed side of the first half of the cuts,
        // the moved side of the others.
        const bool fixedSide = i - 1 >= n / 2;
        for (int e = 0; e < 2; ++e)
        {
            CSpline* spline = splines[e];
            auto place = [&](int index, Xy p) {
                CPointF* pt = spline->GetPoint(index);
                pt->x(p.x);
                pt->y(p.y);
            };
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
            trimmed.push_back((fixedSide ? movedLine : fixedLine)->GetID());
        }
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
        if (!DoCutBE(&nested))
            return false;
    }

    const float width = CUnit::CMTo(1.0f, store->GetUnit());
    for (int e = 0; e < 2; ++e)
    {
        CSpline* spline = splines[e];
        CPointF* s = RunStart(store, *runs[e]);
        CPointF* t = RunEnd(store, *runs[e]);
        if (!s || !t)
            return false;
        spline->SetPoint(0, s);
        spline->SetPoint(n + 1, t);
        piece->AddObject(CPiece::FRAME, spline);
        piece->SetSewEdge(spline, width, width);
        for (int id : *runs[e])
        {
            piece->ReplaceFlagEdge(id, spline->GetID());
            // The edge's own notches and marks go along before it goes.
            store->GetFlags().CopyFlag(id, spline->GetID(), store);
            store->DeleteObject(id);
        }
    }
    return true;
}

// ---------------------------------------------------------------- fan spreading

namespace {
struct ExtCut
{
    int id = -1;
    float amount = 0;
    CGrid table;
    float foot = 0;
};

struct ExtPayload
{
    std::vector<int> edge;
    int32_t base = -1;
    std::vector<ExtCut> cuts;
    bool dartHill = false, smooth = false, inner = false;

    bool Read(CMemFile& file)
    {
        int32_t m = 0;
        if (!ReadIdList(file, edge) || !file.Read(base) || !file.Read(m) || m < 0 ||
            int64_t(m) * 8 > Remaining(file))
            return false;
        cuts.resize(size_t(m));
        for (ExtCut& cut : cuts)
        {
            int32_t id = 0;
            if (!file.Read(id) || !file.Read(cut.amount) || !cut.table.Load(&file))
                return false;
            cut.id = id;
        }
        return file.Read(dartHill) && file.Read(smooth) && file.Read(inner);
    }
    void Write(CMemFile& file) const
    {
        WriteIdList(file, edge);
        file.Write(base);
        file.Write(int32_t(cuts.size()));
        for (const ExtCut& cut : cuts)
        {
            file.Write(int32_t(cut.id));
            file.Write(cut.amount);
            cut.table.Save(&file);
        }
        file.Write(dartHill);
        file.Write(smooth);
        file.Write(inner);
    }
};
} // namespace

CActionList::JointResult CActionList::ExpandJoint(CDataManage* store, std::vector<int>& run, size_t index,
                                                  CDataObj* cut, CPointF*& x, int& before, int& after)
{
    CDataObj* obj = store->GetObject(run[index]);
    if (!obj)
        return JointResult::Fail;
    // Through a joint: the cut also crosses a neighbour that shares an end.
    for (size_t j = 0; j < run.size(); ++j)
    {
        if (j == index)
            continue;
        CDataObj* other = store->GetObject(run[j]);
        if (!other)
            return JointResult::Fail;
        float cx = 0, cy = 0;
        if (cut->Cross(other, cx, cy, false) <= 0)
            continue;
        if (LastPoint(obj) == FirstPoint(other))
        {
            x = LastPoint(obj);
            before = obj->GetID();
            after = other->GetID();
            return JointResult::Done;
        }
        if (LastPoint(other) == FirstPoint(obj))
        {
            x = FirstPoint(obj);
            before = other->GetID();
            after = obj->GetID();
            return JointResult::Done;
        }
    }
    x = CrossPoint(obj->GetID(), cut->GetID());
    // The crossing is the step's own point: it goes when the cut is made.
    if (m_lastPoint == x)
        m_lastPoint = nullptr;
    CDataObj* first = nullptr;
    CDataObj* second = nullptr;
    if (!x || !funSplit(obj, x, &first, &second, false) || !first || !second)
    {
        if (x && x->GetRefCount() <= 0)
            store->GetPM()->DeletePoint(x->GetID());
        x = nullptr;
        return JointResult::Skip;
    }
    before = first->GetID();
    after = second->GetID();
    run[index] = before;
    run.insert(run.begin() + std::ptrdiff_t(index) + 1, after);
    return JointResult::Done;
}

bool CActionList::DoExpandExt(RECORD* record, bool refit)
{
    CMemFile file;
    ExtPayload in;
    if (!OpenPayload(record, file) || !in.Read(file))
        return false;
    if (refit)
    {
        for (ExtCut& cut : in.cuts)
            RepairTable(cut.table);
        CMemFile out;
        in.Write(out);
        ReplacePayload(record, out);
        return true;
    }
    CDataManage* store = GetDM();
    if (!store)
        return false;
    const int m = int(in.cuts.size());

    // Fresh straight cut lines, a little longer, so that they surely cross.
    for (ExtCut& cut : in.cuts)
    {
        CDataObj* old = store->GetObject(cut.id);
        if (!IsLineOrSpline(old) || !FirstPoint(old) || !LastPoint(old) || !std::isfinite(cut.amount))
            return false;
        CPointF* s = store->GetPM()->NewPoint();
        CPointF* e = store->GetPM()->NewPoint();
        s->CopyData(FirstPoint(old));
        e->CopyData(LastPoint(old));
        CLine* line = NewLine(store, s, e, m_curIndex);
        store->DeleteObject(cut.id);
        cut.id = line->GetID();
        float ux = 0, uy = 0;
        CMathOp::GetVector(s->x(), s->y(), e->x(), e->y(), ux, uy);
        s->Offset(-0.1f * ux, -0.1f * uy);
        e->Offset(0.1f * ux, 0.1f * uy);
    }
    for (int i = 1; i < m; ++i)
    {
        CDataObj* prev = store->GetObject(in.cuts[size_t(i - 1)].id);
        CDataObj* cur = store->GetObject(in.cuts[size_t(i)].id);
        const Xy s1 = At(FirstPoint(prev)), s2 = At(FirstPoint(cur));
        const Xy e1 = At(LastPoint(prev)), e2 = At(LastPoint(cur));
        if (CMathOp::IsSegCrossed(s1.x, s1.y, s2.x, s2.y, e1.x, e1.y, e2.x, e2.y))
            cur->Invert();
    }

    std::vector<int> edge = in.edge, base{in.base};
    if (!OrientRun(store, edge) || !OrientRun(store, base))
        return false;
    {
        const Xy s1 = At(RunStart(store, edge)), e1 = At(RunEnd(store, edge));
        const Xy s2 = At(RunStart(store, base)), e2 = At(RunEnd(store, base));
        const bool inLine = CMathOp::PtOnSegment(s2.x, s2.y, s1.x, s1.y, e1.x, e1.y, 0.01f, true) &&
                            CMathOp::PtOnSegment(e2.x, e2.y, s1.x, s1.y, e1.x, e1.y, 0.01f, true);
        const bool reverse =
            inLine ? std::fabs(CMathOp::SegSegAngle(s1.x, s1.y, e1.x, e1.y, s2.x, s2.y, e2.x, e2.y, true)) > 90
                   : CMathOp::IsSegCrossed(s1.x, s1.y, s2.x, s2.y, e1.x, e1.y, e2.x, e2.y);
        if (reverse && !ReverseRun(store, base))
            return false;
    }
    {
        const Xy s2 = At(RunStart(store, base)), e2 = At(RunEnd(store, base));
        for (ExtCut& cut : in.cuts)
        {
            const Xy s = At(FirstPoint(store->GetObject(cut.id)));
            float fx = 0, fy = 0, t = 0;
            CMathOp::PtToLineApeak(s.x, s.y, s2.x, s2.y, e2.x, e2.y, fx, fy, &t);
            cut.foot = t;
        }
        std::stable_sort(in.cuts.begin(), in.cuts.end(),
                         [](const ExtCut& a, const ExtCut& b) { return a.foot < b.foot; });
    }

    CDataObj* firstBase = store->GetObject(base.front());
    CPointF* hingeK = FirstPoint(firstBase);
    CPointF* hingeN = LastPoint(firstBase);
    Hold(hingeK);
    Hold(hingeN);
    std::vector<int> cutIds;
    std::vector<float> amounts;
    for (const ExtCut& cut : in.cuts)
    {
        cutIds.push_back(cut.id);
        amounts.push_back(cut.amount + TableValue(cut.table));
    }
    const bool ok = FanOut(store, cutIds, amounts, edge, base, hingeK, hingeN, in.dartHill, in.smooth, in.inner);
    Release(hingeK);
    Release(hingeN);
    if (!ok)
        return false;

    if (in.smooth)
    {
        CSpline* spline = store->AddSpline();
        spline->SetGenIndex(m_curIndex);
        for (int id : edge)
            if (const CDataObj* obj = store->GetObject(id))
                for (int k = 0; k < obj->NumPoints(); ++k)
                    spline->AddPoint(obj->Point(k));
        for (int id : edge)
            store->DeleteObject(id);
    }
    for (const ExtCut& cut : in.cuts)
        store->DeleteObject(cut.id);
    return true;
}

bool CActionList::FanOut(CDataManage* store, const std::vector<int>& cuts, const std::vector<float>& amounts,
                         std::vector<int>& edge,
                         std::vector<int>& base, CPointF* hingeK, CPointF* hingeN, bool dartHill, bool smooth,
                         bool inner)
{
    const int m = int(cuts.size());
    for (int c = 0; c < m; ++c)
    {
        CDataObj* cut = store->GetObject(cuts[size_t(c)]);
        if (!cut)
            return false;
        // The first object of each run that the cut line crosses.
        size_t found[2] = {0, 0};
        std::vector<int>* runs[2] = {&edge, &base};
        bool crosses[2] = {false, false};
        for (int r = 0; r < 2; ++r)
            for (size_t j = 0; j < runs[r]->size() && !crosses[r]; ++j)
            {
                CDataObj* obj = store->GetObject((*runs[r])[j]);
                if (!obj)
                    return false;
                float x = 0, y = 0;
                if (cut->Cross(obj, x, y, false) > 0)
                {
                    found[r] = j;
                    crosses[r] = true;
                }
            }
        if (!crosses[0] || !crosses[1])
            continue;
        CPointF* at[2] = {nullptr, nullptr};
        int before[2] = {-1, -1}, after[2] = {-1, -1};
        bool skip = false;
        for (int r = 0; r < 2 && !skip; ++r)
        {
            const JointResult result = ExpandJoint(store, *runs[r], found[r], cut, at[r], before[r], after[r]);
            if (result == JointResult::Fail)
                return false;
            skip = result == JointResult::Skip;
        }
        if (skip)
            continue;

        // Each side of the cut gets its own copy of the cut points.
        CPointF* copies[2][2]; // [run][before, after]
        for (int r = 0; r < 2; ++r)
        {
            Hold(at[r]);
            CDataObj* b = store->GetObject(before[r]);
            CDataObj* a = store->GetObject(after[r]);
            if (!b || !a)
            {
                Release(at[0]);
                Release(at[1]);
                return false;
            }
            copies[r][0] = NewPointAt(store, at[r]->x(), at[r]->y());
            copies[r][1] = NewPointAt(store, at[r]->x(), at[r]->y());
            b->ReplacePt(at[r]->GetID(), copies[r][0]->GetID());
            a->ReplacePt(at[r]->GetID(), copies[r][1]->GetID());
        }
        CPointF* xb = copies[0][0];
        CPointF* xa = copies[0][1];
        CPointF* vb = copies[1][0];
        CPointF* va = copies[1][1];
        if (inner)
        {
            NewLine(store, xb, vb, m_curIndex);
            NewLine(store, xa, va, m_curIndex);
        }
        if (!smooth && !dartHill)
            NewLine(store, xb, xa, m_curIndex);
        NewLine(store, vb, va, m_curIndex);

        // What lies before the cut turns about K, what lies after it about N.
        std::set<int> beforeSet, afterSet;
        for (int r = 0; r < 2; ++r)
        {
            const std::vector<int>& run = *runs[r];
            const auto split = std::find(run.begin(), run.end(), after[r]);
            const std::set<int> pb = PointsOf(store, std::vector<int>(run.begin(), split));
            const std::set<int> pa = PointsOf(store, std::vector<int>(split, run.end()));
            beforeSet.insert(pb.begin(), pb.end());
            afterSet.insert(pa.begin(), pa.end());
        }
        for (int later = c + 1; later < m; ++later)
        {
            const std::set<int> pl = PointsOf(store, {cuts[size_t(later)]});
            afterSet.insert(pl.begin(), pl.end());
        }
        beforeSet.erase(hingeK->GetID());
        afterSet.erase(hingeN->GetID());

        const float amount = amounts[size_t(c)];
        const float theta = std::isfinite(amount) ? CalcuExpandAngle(amount, at[0]->x(), at[0]->y(), hingeK->x(),
                                                                     hingeK->y(), hingeN->x(), hingeN->y())
                                                  : 0.0f;
        bool folded = true;
        if (std::fabs(theta) >= kTolerance)
        {
            const float kx = hingeK->x(), ky = hingeK->y(), nx = hingeN->x(), ny = hingeN->y();
            for (int id : beforeSet)
                if (CPointF* pt = store->GetPoint(id))
                    pt->Rotate(kx, ky, theta);
            for (int id : afterSet)
                if (CPointF* pt = store->GetPoint(id))
                    pt->Rotate(nx, ny, -theta);
            if (dartHill && !smooth)
            {
                const bool afterSide = c < m / 2;
                const Xy from = At(afterSide ? xa : xb), to = At(afterSide ? va : vb);
                Xy tip;
                folded = FoldTip(store->GetObject(afterSide ? after[0] : before[0]), Mid(At(xb), At(xa)),
                                 Mid(At(vb), At(va)), from, to, tip);
                if (folded)
                {
                    CPointF* x = at[0];
                    x->x(tip.x);
                    x->y(tip.y);
                    const int l1 = NewLine(store, xb, x, m_curIndex)->GetID();
                    const int l2 = NewLine(store, x, xa, m_curIndex)->GetID();
                    const auto where = std::find(edge.begin(), edge.end(), after[0]);
                    edge.insert(edge.insert(where, l1) + 1, l2);
                }
            }
        }
        Release(at[0]);
        Release(at[1]);
        if (!folded)
            return false;
    }
    return true;
}
