/*
 * Keeps each polyline in its own heap allocation, so an element keeps its address while the vector
 * of pointers grows or shifts. Copies are deep.
 */
#include "output/PolylineFArray.h"

#include <cstddef>

CPolylineFArray::CPolylineFArray(const CPolylineFArray& other)
{
    *this = other;
}

CPolylineFArray& CPolylineFArray::operator=(const CPolylineFArray& other)
{
    if (this == &other)
        return *this;
    // The copies are built in a fresh vector and swapped in, so if an allocation throws, the array
    // keeps its old contents.
    std::vector<std::unique_ptr<CPolylineFBase>> items;
    items.reserve(other.m_items.size());
    for (const auto& p : other.m_items)
        items.push_back(std::make_unique<CPolylineFBase>(*p));
    m_items.swap(items);
    return *this;
}

void CPolylineFArray::Add(const CPolylineFBase& polyline, unsigned count)
{
    for (unsigned i = 0; i < count; ++i)
        m_items.push_back(std::make_unique<CPolylineFBase>(polyline));
}

void CPolylineFArray::Insert(const CPolylineFBase& polyline, unsigned index, unsigned count)
{
    if (index > m_items.size())
        index = unsigned(m_items.size());
    for (unsigned i = 0; i < count; ++i)
        m_items.insert(m_items.begin() + index + i, std::make_unique<CPolylineFBase>(polyline));
}

void CPolylineFArray::RemoveAt(unsigned index, unsigned count)
{
    if (index >= m_items.size())
        return;
    // The count is clamped to the end: with 5 items, RemoveAt(3, 10) removes items 3 and 4.
    const size_t end = size_t(index) + count < m_items.size() ? size_t(index) + count : m_items.size();
    m_items.erase(m_items.begin() + index, m_items.begin() + long(end));
}
