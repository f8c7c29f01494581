#include "garvel/foundation/Undo.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "garvel/foundation/MemFile.h"

namespace {
// A snapshot is the int32 image length followed by the image.
int32_t SnapshotLength(const char* snapshot)
{
    int32_t n = 0;
    std::memcpy(&n, snapshot, 4);
    return n;
}

char* CopySnapshot(const char* snapshot)
{
    if (!snapshot)
        return nullptr;
    const size_t size = 4 + size_t(SnapshotLength(snapshot));
    char* copy = static_cast<char*>(std::malloc(size));
    if (copy)
        std::memcpy(copy, snapshot, size);
    return copy;
}
} // namespace

CUndo::CUndo() : m_slots(new char*[SlotCount]())
{
}

CUndo::CUndo(const CUndo& other) : CUndo()
{
    *this = other;
}

CUndo::~CUndo()
{
    Destroy();
    delete[] m_slots;
}

CUndo& CUndo::operator=(const CUndo& other)
{
    if (this == &other)
        return *this;
    Destroy();
    for (int i = 0; i < SlotCount; ++i)
        m_slots[i] = CopySnapshot(other.m_slots[i]);
    m_top = other.m_top;
    return *this;
}

void CUndo::Destroy()
{
    for (int i = 0; i < SlotCount; ++i)
    {
        std::free(m_slots[i]);
        m_slots[i] = nullptr;
    }
    m_top = -1;
}

bool CUndo::SaveUndo(const char* data, int length)
{
    if (length < 0 || (length > 0 && !data))
        length = 0;
    ++m_top;
    if (m_top >= SlotCount)
    {
        std::free(m_slots[0]);
        std::memmove(m_slots, m_slots + 1, sizeof(char*) * (SlotCount - 1));
        m_top = SlotCount - 1;
        m_slots[m_top] = nullptr;
    }
    else
    {
        for (int i = m_top; i < SlotCount; ++i)
        {
            std::free(m_slots[i]);
            m_slots[i] = nullptr;
        }
    }
    CMemFile file;
    file.Write(int32_t(length));
    file.Write(data, length);
    // Out of memory leaves the slot empty: that state cannot be returned to.
    m_slots[m_top] = file.Failed() ? nullptr : file.Detach();
    return true;
}

bool CUndo::CanUndo() const
{
    return m_top > 0 && m_slots[m_top] != nullptr;
}

bool CUndo::CanRedo() const
{
    return m_top >= 0 && m_top < SlotCount - 1 && m_slots[m_top + 1] != nullptr;
}

void CUndo::CopyOut(int slot, char** data, int* length) const
{
    if (!m_slots[slot])
    {
        if (data)
            *data = nullptr;
        if (length)
            *length = 0;
        return;
    }
    CMemFile file;
    file.Attach(m_slots[slot], 4 + SnapshotLength(m_slots[slot]));
    int32_t n = 0;
    file.Read(n);
    char* image = static_cast<char*>(std::malloc(n > 0 ? size_t(n) : 1));
    int got = n;
    if (image && n > 0)
        file.Read(image, got);
    file.Detach();
    if (data)
        *data = image;
    else
        std::free(image);
    if (length)
        *length = image ? n : 0;
}

void CUndo::Undo(char** data, int* length)
{
    if (!CanUndo())
        return;
    --m_top;
    CopyOut(m_top, data, length);
}

void CUndo::Redo(char** data, int* length)
{
    if (!CanRedo())
        return;
    ++m_top;
    CopyOut(m_top, data, length);
}
