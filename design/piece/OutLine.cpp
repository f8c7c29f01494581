#include "design/piece/OutLine.h"

#include <list>
#include <utility>

#include "output/PolylineFBase.h"

void COutLine::Clear()
{
    CObjChain::Clear();
    m_reversed.Clear();
}

bool COutLine::Build()
{
    m_reversed.Clear();
    if (!Sort())
        return false;
    // First object forwards; when something does not fit, first object
    // backwards, keeping what fits up to the misfit.
    std::list<std::pair<int, bool>> order;
    if (!Walk(false, order))
        Walk(true, order);
    for (const auto& step : order)
        m_reversed.Add(step.second ? 1 : 0);
    return true;
}

void COutLine::GetPoints(wxArrayDouble& xs, wxArrayDouble& ys) const
{
    xs.Clear();
    ys.Clear();
    const wxArrayInt chain = GetOrder();
    for (size_t i = 0; i < chain.GetCount(); ++i)
    {
        // Objects past a misfit have no flag: they keep their own direction.
        const bool reversed = i < m_reversed.GetCount() && m_reversed[i] != 0;
        AppendPoints(chain[i], reversed, xs, ys, i == 0);
    }
}

void COutLine::GetPolyline(CPolylineFBase* polyline) const
{
    if (!polyline)
        return;
    polyline->Destroy();
    wxArrayDouble xs, ys;
    GetPoints(xs, ys);
    for (size_t i = 0; i < xs.GetCount(); ++i)
        polyline->AddPoint(float(xs[i]), float(ys[i]));
}
