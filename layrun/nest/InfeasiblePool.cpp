#include "layrun/nest/InfeasiblePool.h"

#include <algorithm>
#include <utility>

void CInfeasiblePool::Add(const std::vector<NESTSTATE>& state, double overlap)
{
    if (m_capacity == 0)
        return;
    if (m_size == m_capacity && !(overlap < m_entries[m_size - 1].overlap))
        return;
    // The same layout found again (the same overlap) is kept once.
    for (size_t k = 0; k < m_size; ++k)
    {
        if (m_entries[k].overlap == overlap)
            return;
    }
    if (m_size < m_capacity)
    {
        if (m_entries.size() <= m_size)
            m_entries.emplace_back();
        ++m_size;
    }
    size_t k = m_size - 1;
    m_entries[k].state = state;
    m_entries[k].overlap = overlap;
    for (; k > 0 && m_entries[k].overlap < m_entries[k - 1].overlap; --k)
        std::swap(m_entries[k], m_entries[k - 1]);
}

const std::vector<NESTSTATE>& CInfeasiblePool::Pick(double unit) const
{
    // The square of the number: the least overlapped layout about as often
    // as the rest of a pool of three together.
    const double u = std::clamp(unit, 0.0, 1.0);
    const size_t k = std::min(m_size - 1, size_t(u * u * double(m_size)));
    return m_entries[k].state;
}
