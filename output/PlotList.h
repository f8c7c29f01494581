/*
 * Keeps plot-list records in a vector, by value and in the order added, with wx-style count and
 * item access and range-for iteration.
 */
#pragma once

#include <vector>

#include "output/OutputExport.h"
#include "output/PlotFile.h"

// A list of plot-list records held by value, in the order they were added.
class OUTPUT_API wxPlotList
{
public:
    void Add(const PLOTFILE& record) { m_items.push_back(record); }
    // An index at or past the count is ignored rather than treated as an error; the records after
    // it move down by one.
    void RemoveAt(size_t index)
    {
        if (index < m_items.size())
            m_items.erase(m_items.begin() + long(index));
    }
    void Clear() { m_items.clear(); }
    void Empty() { m_items.clear(); }

    size_t GetCount() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    // Neither Item nor operator[] checks the index, which must be below GetCount.
    PLOTFILE& Item(size_t i) { return m_items[i]; }
    const PLOTFILE& Item(size_t i) const { return m_items[i]; }
    PLOTFILE& operator[](size_t i) { return m_items[i]; }
    const PLOTFILE& operator[](size_t i) const { return m_items[i]; }

    std::vector<PLOTFILE>::iterator begin() { return m_items.begin(); }
    std::vector<PLOTFILE>::iterator end() { return m_items.end(); }
    std::vector<PLOTFILE>::const_iterator begin() const { return m_items.begin(); }
    std::vector<PLOTFILE>::const_iterator end() const { return m_items.end(); }

private:
    std::vector<PLOTFILE> m_items;
};
