#pragma once

// What the spreading steps (ActionListExpand.cpp, ActionListFan.cpp) share:
// runs of lines and splines given by id, their ends and points, the id
// lists of the payloads, and the tip of a fold.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Line.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/history/PayloadRead.h"
#include "garvel/piece/ObjectEnds.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"

namespace ExpandSupport
{
inline constexpr float kTolerance = 0.00001f;

inline bool IsLineOrSpline(const CDataObj* obj)
{
    return obj && (obj->IsLine() || obj->IsSpline());
}

inline void Hold(CPointF* pt)
{
    if (pt)
        pt->IncrementRefCount();
}

inline void Release(CPointF* pt)
{
    if (pt && pt->DecrementRefCount() <= 0 && pt->GetPM())
        pt->GetPM()->DeletePoint(pt->GetID());
}

inline CPointF* NewPointAt(CDataManage* store, float x, float y)
{
    CPointF* pt = store->GetPM()->NewPoint();
    pt->x(x);
    pt->y(y);
    return pt;
}

inline CLine* NewLine(CDataManage* store, CPointF* a, CPointF* b, int genIndex)
{
    CLine* line = store->AddLine(a, b);
    if (line)
        line->SetGenIndex(genIndex);
    return line;
}

// Reads a count, then that many ids; false for a count the payload cannot
// hold.
inline bool ReadIdList(CMemFile& file, std::vector<int>& ids)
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

inline void WriteIdList(CMemFile& file, const std::vector<int>& ids)
{
    file.Write(int32_t(ids.size()));
    for (int id : ids)
        file.Write(int32_t(id));
}

// The run's objects turned to follow one another in list order: the first
// is inverted when the second holds its start, every further one is
// inverted when it ends where the run has got to. False for a missing or
// repeated object, a kind other than line and spline, or a break.
inline bool OrientRun(CDataManage* store, const std::vector<int>& ids)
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
inline bool ReverseRun(CDataManage* store, std::vector<int>& ids)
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

inline CPointF* RunStart(CDataManage* store, const std::vector<int>& ids)
{
    return ids.empty() ? nullptr : FirstPoint(store->GetObject(ids.front()));
}

inline CPointF* RunEnd(CDataManage* store, const std::vector<int>& ids)
{
    return ids.empty() ? nullptr : LastPoint(store->GetObject(ids.back()));
}

inline std::set<int> PointsOf(CDataManage* store, const std::vector<int>& ids)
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

inline Xy At(const CPointF* pt)
{
    return {pt->x(), pt->y()};
}

inline Xy Mid(Xy a, Xy b)
{
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

inline Xy Mirror(Xy p, Xy a, Xy b)
{
    CMathOp::SymmetryPt(p.x, p.y, a.x, a.y, b.x, b.y);
    return p;
}

// Where the object, extended, crosses the line through a and b; false when
// it does not.
inline bool CrossLine(CDataObj* obj, Xy a, Xy b, Xy& out)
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
inline bool FoldTip(CDataObj* part, Xy m1, Xy m2, Xy a, Xy b, Xy& tip)
{
    Xy cross;
    if (!CrossLine(part, Mirror(m1, a, b), Mirror(m2, a, b), cross))
        return false;
    tip = Mirror(cross, a, b);
    return true;
}

} // namespace ExpandSupport
