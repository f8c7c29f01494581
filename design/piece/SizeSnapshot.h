#pragma once

#include <utility>
#include <vector>

#include "garvel/foundation/MemFile.h"

class CDataManage;

// The shown size's data and the grading rules as they were, for a dialog
// whose preview runs a step's command on the live size: Take keeps them
// (with the objects' selection marks, which the data read back would lose),
// Put reads them back as often as needed, swallowing whatever the reading
// throws, and Drop forgets them.
class CSizeSnapshot
{
public:
    void Take(CDataManage* store);
    // Nothing without a snapshot or a store.
    void Put(CDataManage* store);
    void Drop();
    bool IsEmpty() const { return m_data.GetLength() == 0; }
    const CMemFile& GetData() const { return m_data; }

    // Puts the snapshot back into the store when its scope ends, however
    // it ends.
    class Guard
    {
    public:
        Guard(CSizeSnapshot& snapshot, CDataManage* store) : m_snapshot(snapshot), m_store(store) {}
        ~Guard() { m_snapshot.Put(m_store); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        CSizeSnapshot& m_snapshot;
        CDataManage* m_store;
    };

private:
    CMemFile m_data;
    std::vector<std::pair<int, bool>> m_marks;
};
