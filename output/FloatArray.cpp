/*
 * Wraps a std::vector<float>. The position-taking members clamp positions that lie past the end
 * instead of failing, while the subscripts and Item do no checking.
 */
#include "output/FloatArray.h"

#include <cstddef>

void CFloatArray::Add(const float& value, unsigned count)
{
    m_items.insert(m_items.end(), count, value);
}

void CFloatArray::Insert(const float& value, unsigned index, unsigned count)
{
    // Example: index 10 on three items becomes 3, which appends.
    if (index > m_items.size())
        index = unsigned(m_items.size());
    m_items.insert(m_items.begin() + index, count, value);
}

void CFloatArray::RemoveAt(unsigned index, unsigned count)
{
    if (index >= m_items.size())
        return;
    // Example: index 2, count 5 on four items removes items 2 and 3 only.
    const size_t end = size_t(index) + count < m_items.size() ? size_t(index) + count : m_items.size();
    m_items.erase(m_items.begin() + index, m_items.begin() + long(end));
}

// Uses == on floats, so a NaN is never found.
int CFloatArray::Index(float value, bool fromEnd) const
{
    const int n = int(m_items.size());
    if (fromEnd)
    {
        for (int i = n - 1; i >= 0; --i)
            if (m_items[size_t(i)] == value)
                return i;
        return -1;
    }
    for (int i = 0; i < n; ++i)
        if (m_items[size_t(i)] == value)
            return i;
    return -1;
}
