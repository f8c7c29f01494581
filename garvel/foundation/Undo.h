#pragma once

#include "garvel/GarvelExport.h"

// Up to 50 snapshots of a byte image, stepped back and forth by undo and
// redo. The stack does not know what the bytes mean.
class GARVEL_API CUndo
{
public:
    static constexpr int SlotCount = 50;

    CUndo();
    CUndo(const CUndo& other);
    virtual ~CUndo();
    CUndo& operator=(const CUndo& other);

    void Destroy();
    // Pushes a copy of the image as the current state; always true.
    bool SaveUndo(const char* data, int length);
    // The image of the previous (next) state, a new malloc block the caller
    // frees; nothing happens when there is none.
    void Undo(char** data, int* length);
    void Redo(char** data, int* length);
    bool CanUndo() const;
    bool CanRedo() const;
    // The image of the current state, as Undo hands one out; nothing when
    // the stack is empty. The stack does not move.
    void Current(char** data, int* length) const;
    // Exchanges the whole stack with another one, without copying a slot.
    void Swap(CUndo& other);

    // The index of the slot with the current state; -1 when empty.
    int GetTop() const { return m_top; }

private:
    void CopyOut(int slot, char** data, int* length) const;

    char** m_slots;
    int m_top = -1;
};
