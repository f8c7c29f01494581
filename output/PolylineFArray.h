#pragma once

#include <memory>
#include <vector>

#include "output/OutputExport.h"
#include "output/PolylineFBase.h"

// Owns copies of polylines. Elements keep their address while the array
// grows, so a caller may hold one while adding others.
class OUTPUT_API CPolylineFArray
{
public:
    CPolylineFArray() = default;
    CPolylineFArray(const CPolylineFArray& other);
    CPolylineFArray& operator=(const CPolylineFArray& other);
    CPolylineFArray(CPolylineFArray&&) = default;
    CPolylineFArray& operator=(CPolylineFArray&&) = default;

    // Appends count copies.
    void Add(const CPolylineFBase& polyline, unsigned count = 1);
    // Inserts count copies before index; an index at or past the end appends.
    void Insert(const CPolylineFBase& polyline, unsigned index, unsigned count = 1);
    void RemoveAt(unsigned index, unsigned count = 1);
    void DoEmpty() { m_items.clear(); }
    void Empty() { m_items.clear(); }

    unsigned GetCount() const { return unsigned(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    CPolylineFBase& operator[](unsigned i) { return *m_items[i]; }
    const CPolylineFBase& operator[](unsigned i) const { return *m_items[i]; }
    CPolylineFBase& Item(unsigned i) { return *m_items[i]; }
    const CPolylineFBase& Item(unsigned i) const { return *m_items[i]; }

private:
    std::vector<std::unique_ptr<CPolylineFBase>> m_items;
};

// Pointers to polylines owned elsewhere.
class OUTPUT_API CPolylineFArrayPtr
{
public:
    void Add(CPolylineFBase* polyline) { m_items.push_back(polyline); }
    void RemoveAt(unsigned index)
    {
        if (index < m_items.size())
            m_items.erase(m_items.begin() + index);
    }
    void Empty() { m_items.clear(); }
    unsigned GetCount() const { return unsigned(m_items.size()); }
    CPolylineFBase* operator[](unsigned i) const { return m_items[i]; }
    CPolylineFBase* Item(unsigned i) const { return m_items[i]; }

private:
    std::vector<CPolylineFBase*> m_items;
};
