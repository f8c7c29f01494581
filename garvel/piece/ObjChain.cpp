#include "garvel/piece/ObjChain.h"

#include <cmath>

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

bool CObjChain::Sort()
{
    m_chain.clear();
    if (m_candidates.IsEmpty())
        return true;
    if (!m_store)
        return false;
    size_t start = 0;
    size_t attempts = 0;
    for (;;)
    {
        wxArrayInt rest = m_candidates;
        int current = rest[start];
        rest.RemoveAt(start);
        m_chain.push_back(current);
        bool found = true;
        while (found && !rest.IsEmpty())
        {
            found = false;
            CDataObj* obj = m_store->GetObject(current);
            for (size_t i = 0; i < rest.GetCount(); ++i)
            {
                CDataObj* other = m_store->GetObject(rest[i]);
                if (obj && obj->IsConnect(other))
                {
                    current = rest[i];
                    rest.RemoveAt(i);
                    m_chain.push_back(current);
                    found = true;
                    break;
                }
            }
        }
        if (rest.IsEmpty())
        {
            m_candidates.Clear();
            for (int id : m_chain)
                m_candidates.Add(id);
            return true;
        }
        if (++attempts > m_candidates.GetCount())
            break;
        // Started in the middle of the path: restart from an object that
        // touches the chain's head.
        CDataObj* head = m_store->GetObject(m_chain.front());
        int next = -1;
        for (size_t i = 0; i < rest.GetCount(); ++i)
            if (head && head->IsConnect(m_store->GetObject(rest[i])))
            {
                next = rest[i];
                break;
            }
        if (next < 0)
            break;
        start = size_t(m_candidates.Index(next));
        m_chain.clear();
    }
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
            const double r = std::fabs(c->GetR());
            for (int i = 0; i <= 50; ++i)
            {
                px.Add(centre->x() + r * std::cos(i * 0.12566371));
                py.Add(centre->y() + r * std::sin(i * 0.12566371));
            }
        }
    }
    const size_t n = px.GetCount();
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
        AppendPoints(step.first, step.second, x, y, true);
        CPolylineFBase polyline;
        for (size_t i = 0; i < x.GetCount(); ++i)
            polyline.AddPoint(float(x[i]), float(y[i]));
        polylines->Add(polyline);
    }
}
