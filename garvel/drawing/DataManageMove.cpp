// CDataManage: moving points, with the curves through them following.
#include "garvel/drawing/DataManage.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Line.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/drawing/Spline.h"
#include "garvel/garment/YardManage.h"
#include "garvel/piece/PointF.h"

// Moves a point to (x, y) and reshapes each spline through it. On each side the reshape is bounded
// by the nearest point that has a grading rule, or by the spline's end when none does. Invalid
// coordinates or an unknown id change nothing. When done is given, splines already listed there
// are skipped, and shared points moved by a reshape pass the change on to their own splines.
void CDataManage::DoYard(int ptId, float x, float y, wxArrayInt* done)
{
    CPointF* pt = GetPoint(ptId);
    if (!pt || !CMathOp::IsCoordinate(x, y))
        return;
    wxArrayInt users;
    GetObjsUsePt(ptId, users);
    std::vector<CSpline*> splines;
    for (size_t i = 0; i < users.GetCount(); ++i)
    {
        CDataObj* obj = GetObject(users[i]);
        if (obj && obj->IsSpline() && (!done || done->Index(users[i]) == wxNOT_FOUND))
            splines.push_back(static_cast<CSpline*>(obj));
    }
    CYardManage* rules = GetYM();
    bool first = true;
    for (CSpline* spline : splines)
    {
        const int n = spline->GetPointCount();
        std::vector<float> savedX(static_cast<size_t>(n)), savedY(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
        {
            savedX[size_t(i)] = spline->GetPoint(i)->x();
            savedY[size_t(i)] = spline->GetPoint(i)->y();
        }
        const int e = spline->GetPointIndex(pt);
        if (e < 0)
            continue;
        // Example: a 7-point spline moved at index 3, with rules at indexes 1 and 6, gives Morph
        // the span 1 to 6; with no rules at all it gets 0 to 6.
        auto graded = [&](int i) { return rules && rules->GetYard(spline->GetPoint(i)) != nullptr; };
        int lo = 0, hi = n - 1;
        for (int i = e - 1; i >= 0; --i)
            if (graded(i))
            {
                lo = i;
                break;
            }
        for (int i = e + 1; i < n; ++i)
            if (graded(i))
            {
                hi = i;
                break;
            }
        spline->Morph(e, x, y, lo, hi);
        if (done)
        {
            // On the first reshape every spline of this point is marked done, so the nested calls
            // below leave the remaining ones to this loop.
            if (first)
                for (CSpline* s : splines)
                    done->Add(s->GetID());
            // A point strictly inside the span that has a use count above one is put back and then
            // moved by a nested call, so the curves through it follow. Points used only once keep
            // their reshaped place.
            for (int j = lo + 1; j < hi; ++j)
            {
                CPointF* p = spline->GetPoint(j);
                if (!p || p == pt || p->GetRefCount() <= 1)
                    continue;
                const float nx = p->x(), ny = p->y();
                p->x(savedX[size_t(j)]);
                p->y(savedY[size_t(j)]);
                DoYard(p->GetID(), nx, ny, done);
            }
        }
        first = false;
        // The moved point goes back to its old place before the next spline, so each Morph starts
        // from the same positions; it is set to (x, y) after the loop.
        pt->x(savedX[size_t(e)]);
        pt->y(savedY[size_t(e)]);
    }
    pt->x(x);
    pt->y(y);
}

// Moves a point and reshapes only the splines that start or end at it, giving Morph their new end
// positions. With follow, each spline is reshaped once per move, and each of its inner points is
// moved to its reshaped place by a nested call, so splines ending there follow in turn. Without
// follow, done is not consulted.
void CDataManage::MovePoint(int ptId, float x, float y, bool follow, wxArrayInt* done)
{
    CPointF* pt = GetPoint(ptId);
    if (!pt)
        return;
    // Following needs a record of the curves already moved.
    wxArrayInt local;
    if (follow && !done)
        done = &local;
    wxArrayInt users;
    GetObjsUsePt(ptId, users);
    std::vector<int> splines;
    for (size_t i = 0; i < users.GetCount(); ++i)
    {
        CDataObj* obj = GetObject(users[i]);
        if (!obj || !obj->IsSpline())
            continue;
        CSpline* s = static_cast<CSpline*>(obj);
        if (s->GetPointCount() > 0 && (s->GetPoint(0) == pt || s->GetPoint(s->GetPointCount() - 1) == pt))
            splines.push_back(users[i]);
    }
    // Splines are held by id and looked up again, and an id that is no longer found is skipped.
    for (int id : splines)
    {
        CSpline* s = static_cast<CSpline*>(GetObject(id));
        if (!s)
            continue;
        if (follow)
        {
            if (done->Index(id) != wxNOT_FOUND)
                continue;
            done->Add(id);
        }
        const int n = s->GetPointCount();
        CPointF* first = s->GetPoint(0);
        CPointF* last = s->GetPoint(n - 1);
        const float sx = first == pt ? x : first->x(), sy = first == pt ? y : first->y();
        const float ex = last == pt ? x : last->x(), ey = last == pt ? y : last->y();
        std::vector<float> savedX(static_cast<size_t>(n)), savedY(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
        {
            savedX[size_t(i)] = s->GetPoint(i)->x();
            savedY[size_t(i)] = s->GetPoint(i)->y();
        }
        s->Morph(sx, sy, ex, ey, pt);
        // Example: spline A runs from the moved point P through R to Q, and spline B ends at R.
        // Reshaping A gives R a new place. R is put back, then moved there again by the nested
        // call, which reshapes B.
        if (follow)
            for (int i = 1; i < n - 1; ++i)
            {
                CPointF* inner = s->GetPoint(i);
                const float nx = inner->x(), ny = inner->y();
                inner->x(savedX[size_t(i)]);
                inner->y(savedY[size_t(i)]);
                MovePoint(inner->GetID(), nx, ny, follow, done);
            }
    }
    pt->x(x);
    pt->y(y);
}

// Merges point from into point to. First from moves onto to's place, following if asked, then
// every object that used from is switched to to. Equal ids, or either id missing, change nothing.
void CDataManage::MovePoint(int from, int to, bool follow)
{
    CPointF* a = GetPoint(from);
    CPointF* b = GetPoint(to);
    if (from == to || !a || !b)
        return;
    wxArrayInt done;
    MovePoint(from, b->x(), b->y(), follow, &done);
    wxArrayInt users;
    GetObjsUsePt(from, users);
    for (size_t i = 0; i < users.GetCount(); ++i)
        if (CDataObj* obj = GetObject(users[i]))
            obj->ReplacePt(from, to);
}

void CDataManage::MakeSameDirect(wxArrayInt* ids)
{
    MakeSameDirect(ids, nullptr);
}

// Treats ids then more as one list. For each neighbouring pair of lines or splines, the second is
// inverted if its chord runs against the first's. The test uses an axis from the first chord's
// start, turned by half the angle between the chords, and compares the order in which each chord's
// ends fall along it. Each pair reads the points as they are now, so an inversion carries on to
// the next pair.
void CDataManage::MakeSameDirect(wxArrayInt* ids, wxArrayInt* more)
{
    if (!ids)
        return;
    wxArrayInt list = *ids;
    if (more)
        for (size_t i = 0; i < more->GetCount(); ++i)
            list.Add((*more)[i]);
    auto chord = [](CDataObj* obj, float& sx, float& sy, float& ex, float& ey) {
        const CPointF* s = obj->Point(0);
        const CPointF* e = obj->Point(obj->NumPoints() - 1);
        if (!s || !e)
            return false;
        sx = s->x();
        sy = s->y();
        ex = e->x();
        ey = e->y();
        return true;
    };
    for (size_t i = 1; i < list.GetCount(); ++i)
    {
        CDataObj* a = GetObject(list[i - 1]);
        CDataObj* b = GetObject(list[i]);
        if (!a || !b || !(a->IsLine() || a->IsSpline()) || !(b->IsLine() || b->IsSpline()))
            continue;
        float asx, asy, aex, aey, bsx, bsy, bex, bey;
        if (!chord(a, asx, asy, aex, aey) || !chord(b, bsx, bsy, bex, bey))
            continue;
        const float theta = CMathOp::SegSegAngle(asx, asy, aex, aey, bsx, bsy, bex, bey, false, nullptr);
        float rx = aex, ry = aey;
        CMathOp::Rotate(rx, ry, theta / 2, asx, asy);
        auto along = [&](float px, float py) {
            float fx, fy, t = 0;
            CMathOp::PtToLineApeak(px, py, asx, asy, rx, ry, fx, fy, &t);
            return t;
        };
        // Each factor is +1 when a chord's end falls at or past its start along the axis. If the
        // first chord gives +1 and the second -1, the product is -1 and the second object is
        // inverted.
        const float sign = (along(aex, aey) >= along(asx, asy) ? 1.0f : -1.0f) *
                           (along(bex, bey) >= along(bsx, bsy) ? 1.0f : -1.0f);
        if (sign < 0)
            b->Invert();
    }
}
