#pragma once

#include <cstddef>
#include <vector>

#include "layrun/nest/NestModel.h"

// The least overlapped layouts met at one length of the strip that could
// not be made free of overlaps there, for the search to go on from. Kept
// least overlapped first; a layout more overlapped than all kept ones is
// refused once the pool is full.
class CInfeasiblePool
{
public:
    explicit CInfeasiblePool(size_t capacity) : m_capacity(capacity) {}

    void Clear() { m_size = 0; }
    bool Empty() const { return m_size == 0; }
    size_t Size() const { return m_size; }
    // Keeps the layout when there is room or it is less overlapped than the
    // most overlapped one kept (which goes).
    void Add(const std::vector<NESTSTATE>& state, double overlap);
    // One of the kept layouts, drawn by a number in [0, 1): the less
    // overlapped ones far more often.
    const std::vector<NESTSTATE>& Pick(double unit) const;

private:
    struct ENTRY
    {
        std::vector<NESTSTATE> state;
        double overlap = 0;
    };
    // The first m_size entries are in use; the others keep their storage.
    std::vector<ENTRY> m_entries;
    size_t m_size = 0;
    size_t m_capacity;
};
