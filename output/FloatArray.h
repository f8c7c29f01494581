#pragma once

#include <vector>

#include "output/OutputExport.h"

// A growable list of floats in insertion order; copies are deep.
class OUTPUT_API CFloatArray
{
public:
    // Appends count copies of the value.
    void Add(const float& value, unsigned count = 1);
    // Inserts count copies before index; an index at or past the end appends.
    void Insert(const float& value, unsigned index, unsigned count = 1);
    // Removes count values from index on; what lies past the end is ignored.
    void RemoveAt(unsigned index, unsigned count = 1);
    void DoEmpty() { m_items.clear(); m_items.shrink_to_fit(); }
    void Empty() { m_items.clear(); }
    // The position of the value (exact comparison), searched from the start
    // or from the end; -1 when absent.
    int Index(float value, bool fromEnd = false) const;

    unsigned GetCount() const { return unsigned(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    float& operator[](unsigned i) { return m_items[i]; }
    const float& operator[](unsigned i) const { return m_items[i]; }
    float& Item(unsigned i) { return m_items[i]; }
    const float& Item(unsigned i) const { return m_items[i]; }
    float& Last() { return m_items.back(); }

private:
    std::vector<float> m_items;
};
