#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "garvel/foundation/MemFile.h"

class CDataManage;
class CDesignWnd;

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

    // A preview that runs a step's command on the live size: run gets the
    // canvas's size (what it throws is swallowed), whatever it leaves there
    // replaces the overlay list in the colour (cut slots in the
    // application's slot colour), and the size is put back from the
    // snapshot however run ends. Nothing without a snapshot or a size.
    void DrawCommandPreview(CDesignWnd* canvas, uint32_t colour, const std::function<void(CDataManage*)>& run);
    // Deletes every object of the store whose id keep refuses; the ids to
    // go are all gathered before the first goes.
    static void KeepOnly(CDataManage* store, const std::function<bool(int)>& keep);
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
