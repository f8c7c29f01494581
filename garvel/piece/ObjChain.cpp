/*
 * Gathers drawing objects by id, orders them into a path where each object shares an end point
 * with the one before, and turns that path into points or polylines. AddObject fills the candidate
 * list. Sort builds m_chain from it and, on success, rewrites the candidates in chain order. Walk,
 * GetPoints and the two MakePolyline methods read only m_chain, so they yield nothing until Sort
 * has succeeded. Ends are matched by the identity of the point objects, not by their coordinates.
 */
#include "garvel/piece/ObjChain.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

#include "garvel/drawing/Circle.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Spline.h"
#include "garvel/piece/PointF.h"
#include "output/PolylineFArray.h"

void CObjChain::Clear()
{
    m_chain.clear();
    m_candidates.Clear();
}

void CObjChain::AddObject(int id)
{
    // With a store, ids it does not know are ignored; a repeated id is added once.
    if (m_store && !m_store->GetObject(id))
        return;
    if (m_candidates.Index(id) == wxNOT_FOUND)
        m_candidates.Add(id);
}

int CObjChain::IndexOf(int id) const
{
    int i = 0;
    for (int member : m_chain)
    {
        if (member == id)
            return i;
        ++i;
    }
    return -1;
}

namespace {
// The candidates with their ends, and for each end point the candidates
// that end there, in candidate order: which unused candidate first touches
// an object is found without trying them all. Two objects touch when
// neither is a circle and they share an end point (CDataObj::IsConnect).
class Touching
{
public:
    // Circles, missing objects and objects lacking an end point get no ends, so nothing touches
    // them. Each list in m_at is filled in ascending k, which First relies on.
    Touching(CDataManage* store, const wxArrayInt& candidates) : m_used(candidates.GetCount(), false)
    {
        m_ends.resize(candidates.GetCount());
        for (size_t k = 0; k < candidates.GetCount(); ++k)
        {
            CDataObj* obj = store->GetObject(candidates[k]);
            if (!obj || obj->IsCircle())
                continue;
            const CPointF* a = obj->Point(0);
            const CPointF* b = obj->Point(obj->NumPoints() - 1);
            if (!a || !b)
                continue;
            m_ends[k] = {a, b};
            m_at[a].push_back(k);
            if (b != a)
                m_at[b].push_back(k);
        }
    }

    // Called before each attempt: the cursors only move forward, so they must be cleared along
    // with the used marks.
    void Reset()
    {
        std::fill(m_used.begin(), m_used.end(), false);
        m_cursor.clear();
    }
    void Use(size_t k) { m_used[k] = true; }

    // The first unused candidate, in candidate order, that touches k; -1
    // when none does.
    long First(size_t k)
    {
        const auto& ends = m_ends[k];
        if (!ends.first)
            return -1;
        // Each end's list is sorted, so its first unused entry is its smallest; the smaller of the
        // two ends wins.
        long best = -1;
        for (const CPointF* end : {ends.first, ends.second})
        {
            const std::vector<size_t>& list = m_at[end];
            size_t& at = m_cursor[end];
            while (at < list.size() && m_used[list[at]])
                ++at;
            if (at < list.size() && (best < 0 || long(list[at]) < best))
                best = long(list[at]);
        }
        return best;
    }

private:
    std::vector<std::pair<const CPointF*, const CPointF*>> m_ends;
    std::unordered_map<const CPointF*, std::vector<size_t>> m_at;
    // Where each list's unused candidates begin: used ones never come back
    // within one attempt.
    std::unordered_map<const CPointF*, size_t> m_cursor;
    std::vector<bool> m_used;
};
} // namespace

bool CObjChain::Sort()
{
    m_chain.clear();
    if (m_candidates.IsEmpty())
        return true;
    if (!m_store)
        return false;
    Touching touching(m_store, m_candidates);
    // Example: A touches B and C, which touch nothing else. From A the chain is A, B and then
    // stops. First(A) then gives C, the restart from C gives C, A, B, and the candidates are
    // reordered to that.
    size_t start = 0;
    size_t attempts = 0;
    for (;;)
    {
        // From the start candidate, each time on to the first candidate
        // not yet chained that touches the last one.
        touching.Reset();
        size_t current = start;
        touching.Use(current);
        m_chain.push_back(m_candidates[current]);
        // Objects still to chain; reaching 0 means every candidate is on the path.
        size_t left = m_candidates.GetCount() - 1;
        for (long next; left > 0 && (next = touching.First(current)) >= 0; --left)
        {
            current = size_t(next);
            touching.Use(current);
            m_chain.push_back(m_candidates[current]);
        }
        if (left == 0)
        {
            m_candidates.Clear();
            for (int id : m_chain)
                m_candidates.Add(id);
            return true;
        }
        // Bounds the restarts by the candidate count, so a set with no path ends instead of
        // cycling.
        if (++attempts > m_candidates.GetCount())
            break;
        // Started in the middle of the path: restart from an object that
        // touches the chain's head.
        const long next = touching.First(start);
        if (next < 0)
            break;
        start = size_t(next);
        m_chain.clear();
    }
    // On failure m_chain is empty and the candidates keep their previous order.
    m_chain.clear();
    return false;
}

void CObjChain::AppendPoints(int id, bool reversed, wxArrayDouble& x, wxArrayDouble& y, bool withFirst) const
{
    CDataObj* obj = m_store ? m_store->GetObject(id) : nullptr;
    if (!obj)
        return;
    wxArrayDouble px, py;
    if (obj->IsLine())
    {
        for (int i = 0; i < 2; ++i)
            if (const CPointF* p = obj->Point(i))
            {
                px.Add(p->x());
                py.Add(p->y());
            }
    }
    else if (obj->IsSpline())
    {
        double* pts = nullptr;
        // The spline's sampled points come back as x,y pairs in one array, which is freed here.
        const int n = static_cast<CSpline*>(obj)->GetSplinePts(&pts);
        for (int i = 0; i < n; ++i)
        {
            px.Add(pts[2 * i]);
            py.Add(pts[2 * i + 1]);
        }
        delete[] pts;
    }
    else if (obj->IsCircle())
    {
        const CCircle* c = static_cast<const CCircle*>(obj);
        const CPointF* centre = c->GetPt();
        if (centre)
        {
            // The radius is taken as its absolute value, and 51 points are produced around the
            // centre.
            const double r = std::fabs(c->GetR());
            for (int i = 0; i <= 50; ++i)
            {
                px.Add(centre->x() + r * std::cos(i * 0.12566371));
                py.Add(centre->y() + r * std::sin(i * 0.12566371));
            }
        }
    }
    const size_t n = px.GetCount();
    // Skipping the first point in walking order keeps a joint shared with the previous object from
    // being listed twice; reversed reads the points from the end.
    for (size_t k = withFirst ? 0 : 1; k < n; ++k)
    {
        const size_t i = reversed ? n - 1 - k : k;
        x.Add(px[i]);
        y.Add(py[i]);
    }
}

bool CObjChain::Walk(bool firstReversed, std::list<std::pair<int, bool>>& order) const
{
    order.clear();
    if (m_chain.empty() || !m_store)
        return true;
    // The caller fixes the first object's direction; each later object is turned so that its start
    // meets the current end.
    auto it = m_chain.begin();
    CDataObj* first = m_store->GetObject(*it);
    if (!first || first->NumPoints() == 0)
        return false;
    order.emplace_back(*it, firstReversed);
    const CPointF* end = firstReversed ? first->Point(0) : first->Point(first->NumPoints() - 1);
    for (++it; it != m_chain.end(); ++it)
    {
        CDataObj* obj = m_store->GetObject(*it);
        if (!obj || obj->NumPoints() == 0)
            return false;
        const CPointF* p = obj->Point(0);
        const CPointF* q = obj->Point(obj->NumPoints() - 1);
        // An object that meets the current end at neither of its ends stops the walk with false,
        // leaving order holding the objects before it.
        if (end == p)
        {
            order.emplace_back(*it, false);
            end = q;
        }
        else if (end == q)
        {
            order.emplace_back(*it, true);
            end = p;
        }
        else
            return false;
    }
    return true;
}

void CObjChain::GetPoints(wxArrayDouble& x, wxArrayDouble& y) const
{
    x.Clear();
    y.Clear();
    std::list<std::pair<int, bool>> order;
    // At a break, start again with the first object turned; when that
    // breaks too, what was walked before the break stays.
    if (!Walk(false, order))
        Walk(true, order);
    bool firstOne = true;
    for (const auto& step : order)
    {
        AppendPoints(step.first, step.second, x, y, firstOne);
        firstOne = false;
    }
}

void CObjChain::MakePolyline(CPolylineFBase* polyline) const
{
    if (!polyline)
        return;
    // The polyline is emptied first, then filled with one continuous point list.
    polyline->Destroy();
    wxArrayDouble x, y;
    GetPoints(x, y);
    for (size_t i = 0; i < x.GetCount(); ++i)
        polyline->AddPoint(float(x[i]), float(y[i]));
}

void CObjChain::MakePolylines(CPolylineFArray* polylines) const
{
    if (!polylines)
        return;
    polylines->DoEmpty();
    std::list<std::pair<int, bool>> order;
    if (!Walk(false, order))
        Walk(true, order);
    for (const auto& step : order)
    {
        wxArrayDouble x, y;
        // One polyline per object, each keeping its first point, so neighbouring polylines repeat
        // their joint point.
        AppendPoints(step.first, step.second, x, y, true);
        CPolylineFBase polyline;
        for (size_t i = 0; i < x.GetCount(); ++i)
            polyline.AddPoint(float(x[i]), float(y[i]));
        polylines->Add(polyline);
    }
}
