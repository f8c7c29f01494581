/*
 * Keeps a stroke's point methods as heap copies owned through unique pointers, so references from
 * Item stay valid while later Adds grow the vector.
 */
#include "design/canvas/PtGenMethodArray.h"

#include <algorithm>

void CPtGenMethodArray::Add(const CPtGenMethod& item, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        m_items.push_back(std::make_unique<CPtGenMethod>(item));
}

void CPtGenMethodArray::RemoveAt(size_t index, size_t count)
{
    if (index >= m_items.size())
        return;
    // The count is clamped to the elements that remain: with 5 elements, index 3 and count 10
    // erase elements 3 and 4.
    const size_t end = index + std::min(count, m_items.size() - index);
    m_items.erase(m_items.begin() + std::ptrdiff_t(index), m_items.begin() + std::ptrdiff_t(end));
}

void CPtGenMethodArray::DoEmpty()
{
    m_items.clear();
}

void CPtGenMethodArray::Clear()
{
    m_items.clear();
    // Unlike DoEmpty, this also asks the vector to release its capacity.
    m_items.shrink_to_fit();
}
