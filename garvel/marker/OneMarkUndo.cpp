// A marker's undo stack and the commands that turn or mirror the whole lay.
#include <cstdlib>
#include <cstring>
#include <utility>

#include "garvel/foundation/MemFile.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/OneMark.h"

// ---------------------------------------------------------------- the stack

void COneMark::CMarkUndo::Destroy()
{
    // Frees each slot's buffer too; a top of -1 is the empty stack.
    for (int i = 0; i < SlotCount; ++i)
    {
        m_items[i].clear();
        m_items[i].shrink_to_fit();
        m_used[i] = false;
    }
    m_top = -1;
}

// Every slot, used flag and the top change hands.
void COneMark::CMarkUndo::Swap(CMarkUndo& other)
{
    for (int i = 0; i < SlotCount; ++i)
    {
        m_items[i].swap(other.m_items[i]);
        std::swap(m_used[i], other.m_used[i]);
    }
    std::swap(m_top, other.m_top);
}

void COneMark::CMarkUndo::SaveUndo(const CPieceMarkInfoArrayPtr& placements, const CCutPiece& cuts)
{
    // Each save clears every slot from the new top up, so states left for redo are lost: after an
    // undo from 3 to 2, the save lands in 3.
    ++m_top;
    // Past the last slot, slot 0 is dropped and the rest move down one.
    if (m_top >= SlotCount)
    {
        // Full: the oldest goes and the rest move down.
        for (int i = 1; i < SlotCount; ++i)
        {
            m_items[i - 1].swap(m_items[i]);
            m_used[i - 1] = m_used[i];
        }
        m_top = SlotCount - 1;
        m_items[m_top].clear();
        m_used[m_top] = false;
    }
    else
        for (int i = m_top; i < SlotCount; ++i)
        {
            m_items[i].clear();
            m_used[i] = false;
        }

    std::string snapshot;
    if (!Snapshot(placements, cuts, snapshot))
    {
        // No room for the snapshot: the stack keeps what it had.
        --m_top;
        return;
    }
    // Swap moves the buffer in without a copy.
    m_items[m_top].swap(snapshot);
    m_used[m_top] = true;
}

bool COneMark::CMarkUndo::Snapshot(const CPieceMarkInfoArrayPtr& placements, const CCutPiece& cuts,
                                   std::string& snapshot)
{
    CMemFile f;
    // Placeholder for the byte count, filled in below.
    f.Write(int32_t(0));
    f.Write(int32_t(placements.GetCount()));
    for (size_t r = 0; r < placements.GetCount(); ++r)
        placements[r]->Save(&f);
    cuts.Save(&f);
    if (f.Failed())
        return false;
    // The count leaves out its own four bytes: a 100-byte stream stores 96, in host byte order.
    const int32_t rest = f.GetLength() - 4;
    std::memcpy(f.GetData(), &rest, 4);
    snapshot.assign(f.GetData(), size_t(f.GetLength()));
    return true;
}

bool COneMark::CMarkUndo::CanUndo() const
{
    // Slot 0 is the base state the first undo returns to, so undo needs a top above 0.
    return m_top > 0 && m_used[m_top];
}

bool COneMark::CMarkUndo::CanRedo() const
{
    // Only an undo leaves a stored slot above the top, since SaveUndo clears them.
    return m_top >= 0 && m_top < SlotCount - 1 && m_used[m_top + 1];
}

void COneMark::CMarkUndo::Undo(CPieceMarkInfoArrayPtr& placements, CCutPiece& cuts)
{
    if (!CanUndo())
        return;
    // The top moves first; Restore reads the slot it now names.
    --m_top;
    Restore(placements, cuts);
}

void COneMark::CMarkUndo::Redo(CPieceMarkInfoArrayPtr& placements, CCutPiece& cuts)
{
    if (!CanRedo())
        return;
    ++m_top;
    Restore(placements, cuts);
}

void COneMark::CMarkUndo::Restore(CPieceMarkInfoArrayPtr& placements, CCutPiece& cuts) const
{
    // An empty stack or unused slot leaves placements and cuts cleared.
    Restore(m_top >= 0 && m_used[m_top] ? m_items[m_top] : std::string(), placements, cuts);
}

void COneMark::CMarkUndo::Restore(const std::string& block, CPieceMarkInfoArrayPtr& placements, CCutPiece& cuts)
{
    // The array's records are deleted here before it is emptied.
    for (size_t r = 0; r < placements.GetCount(); ++r)
        delete placements[r];
    placements.Empty();
    cuts.Destroy();
    if (block.empty())
        return;
    CMemFile f;
    // Attach gets a heap copy, not the string's read-only data.
    char* copy = static_cast<char*>(malloc(block.size()));
    if (!copy)
        return;
    std::memcpy(copy, block.data(), block.size());
    f.Attach(copy, int(block.size()));
    int32_t length = 0, n = 0;
    // The stored length is read and not checked.
    if (!f.Read(length) || !f.Read(n))
        return;
    for (int32_t i = 0; i < n; ++i)
    {
        auto* info = new PIECEMARKINFO;
        // A record that fails ends the restore: earlier records stay, and the cuts stay empty.
        if (!info->Load(&f))
        {
            delete info;
            return;
        }
        placements.Add(info);
    }
    cuts.Load(&f);
}

// ---------------------------------------------------------------- the marker

void COneMark::SaveUndo()
{
    m_undo.SaveUndo(m_markInfo, m_cutPiece);
}

void COneMark::Undo()
{
    // Checked here too so AfterRestore runs only after a restore.
    if (!m_undo.CanUndo())
        return;
    m_undo.Undo(m_markInfo, m_cutPiece);
    AfterRestore();
}

void COneMark::Redo()
{
    if (!m_undo.CanRedo())
        return;
    m_undo.Redo(m_markInfo, m_cutPiece);
    AfterRestore();
}

bool COneMark::KeepLayout(std::string& layout) const
{
    // The undo-state format, taken without touching the stack.
    return CMarkUndo::Snapshot(m_markInfo, m_cutPiece, layout);
}

void COneMark::PutBackLayout(const std::string& layout)
{
    // An empty layout leaves no placements and no cuts.
    CMarkUndo::Restore(layout, m_markInfo, m_cutPiece);
    AfterRestore();
}

void COneMark::AfterRestore()
{
    // The cached instances belong to the records just replaced.
    DestroyData();
    if (m_markData)
        m_markData->SetCurMark(this);
    DeleteUnUsedData();
    DestroyData();
    UpdateCollision();
}

template <typename Change> void COneMark::TransformPlaced(Change change)
{
    if (m_markInfo.GetCount() == 0)
        return;
    // The reflection centre is 50 times length and width; a length of 4 gives x = 200, so a place
    // at 50 goes to 350.
    const float middleX = GetMarkLength() * 50;
    const float middleY = m_width * 50;
    for (size_t r = 0; r < m_markInfo.GetCount(); ++r)
    {
        PIECEMARKINFO& info = *m_markInfo[r];
        for (size_t i = 0; i < info.methods.GetCount(); ++i)
        {
            PIECEMARKMETHOD& m = info.methods[i];
            // Waiting instances are left as they are.
            if (m.waiting)
                continue;
            DeletePieceData(int(r), int(i), false);
            change(m, middleX, middleY);
        }
    }
    // The transform becomes one undo step; an empty marker returns above without one.
    UpdateCollision();
    SaveUndo();
}

namespace {
// The turn of a mirrored instance runs the other way; then it takes half a
// turn more.
void MirrorAngle(PIECEMARKMETHOD& m)
{
    // A turned instance's angle is negated before the half turn, 30 becoming 150; an unturned one
    // just adds 180.
    if (m.flags & PIECEMARKMETHOD::TurnFlag)
        m.angle = -m.angle;
    m.flags |= PIECEMARKMETHOD::TurnFlag;
    m.angle += 180;
}
} // namespace

void COneMark::Rotate180()
{
    TransformPlaced([](PIECEMARKMETHOD& m, float cx, float cy) {
        // A half turn about the middle, written out so that two of them
        // bring the place back.
        m.x = 2 * cx - m.x;
        m.y = 2 * cy - m.y;
        m.flags |= PIECEMARKMETHOD::TurnFlag;
        m.angle += 180;
    });
}

void COneMark::HorzMirror()
{
    TransformPlaced([](PIECEMARKMETHOD& m, float cx, float) {
        m.x = 2 * cx - m.x;
        // Toggles VertMirrorFlag, so two mirrors restore the flag.
        m.flags ^= PIECEMARKMETHOD::VertMirrorFlag;
        MirrorAngle(m);
    });
}

void COneMark::VertMirror()
{
    TransformPlaced([](PIECEMARKMETHOD& m, float, float cy) {
        m.y = 2 * cy - m.y;
        // Toggles HorzMirrorFlag.
        m.flags ^= PIECEMARKMETHOD::HorzMirrorFlag;
        MirrorAngle(m);
    });
}
