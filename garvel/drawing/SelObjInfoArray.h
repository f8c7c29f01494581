#pragma once

#include <vector>

#include "garvel/GarvelExport.h"

// One object taken by a rubber-band selection: whether it was taken nearer
// its start than its end, and its id.
struct stSELOBJINFO
{
    bool nearStart = false;
    int id = -1;
};

// The selection list that the tools pass around, entries held by value in
// the order they were added.
class GARVEL_API CSelObjInfoArray
{
public:
    void Clear() { m_items.clear(); }
    void Add(const stSELOBJINFO& info, unsigned count = 1) { m_items.insert(m_items.end(), count, info); }
    unsigned GetCount() const { return unsigned(m_items.size()); }
    void RemoveAt(unsigned i) { m_items.erase(m_items.begin() + i); }
    // The index of the entry of that id; -1 when there is none.
    int Find(int id) const
    {
        for (size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i].id == id)
                return int(i);
        return -1;
    }
    stSELOBJINFO& Item(unsigned i) { return m_items[i]; }
    const stSELOBJINFO& Item(unsigned i) const { return m_items[i]; }

private:
    std::vector<stSELOBJINFO> m_items;
};
