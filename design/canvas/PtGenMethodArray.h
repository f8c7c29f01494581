#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "garvel/piece/PtGenMethod.h"

// The points a tool has taken in one stroke, in click order: every element
// is a copy that the array owns, so a caller may free its own method after
// Add. The relative point methods take their reference point from it.
class CPtGenMethodArray
{
public:
    CPtGenMethodArray() = default;
    CPtGenMethodArray(const CPtGenMethodArray&) = delete;
    CPtGenMethodArray& operator=(const CPtGenMethodArray&) = delete;

    // Appends count copies of the method.
    void Add(const CPtGenMethod& item, size_t count = 1);
    // Deletes count elements from index on and closes the gap; nothing for
    // an index at or past the end.
    void RemoveAt(size_t index, size_t count = 1);
    // The element at index (below GetCount).
    CPtGenMethod& Item(size_t index) const { return *m_items[index]; }
    size_t GetCount() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    // Deletes every element; the storage stays for the next stroke.
    void DoEmpty();
    // Deletes every element and gives the storage back.
    void Clear();

private:
    std::vector<std::unique_ptr<CPtGenMethod>> m_items;
};
