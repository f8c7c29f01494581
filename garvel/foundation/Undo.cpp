#include "garvel/foundation/Undo.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>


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
    // Copied in one piece: a snapshot may be megabytes, and growing a stream
    // to its size would copy it over and over.
    char* slot = static_cast<char*>(std::malloc(4 + size_t(length)));
    if (slot)
    {
        const int32_t n = length;
        std::memcpy(slot, &n, 4);
        if (length > 0)
            std::memcpy(slot + 4, data, size_t(length));
    }
    // Out of memory leaves the slot empty: that state cannot be returned to.
    m_slots[m_top] = slot;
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
    // The slot stays the stack's: it is read in place, never handed to a
    // stream that could move it.
    const int32_t n = SnapshotLength(m_slots[slot]);
    char* image = static_cast<char*>(std::malloc(n > 0 ? size_t(n) : 1));
    if (image && n > 0)
        std::memcpy(image, m_slots[slot] + 4, size_t(n));
    if (data)
        *data = image;
    else
        std::free(image);
    if (length)
        *length = image ? n : 0;
}

void CUndo::Current(char** data, int* length) const
{
    if (m_top < 0)
    {
        if (data)
            *data = nullptr;
        if (length)
            *length = 0;
        return;
    }
    CopyOut(m_top, data, length);
}

void CUndo::Swap(CUndo& other)
{
    std::swap(m_slots, other.m_slots);
    std::swap(m_top, other.m_top);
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
