/*
 * Compares, writes, reads and copies a piece's identity; the piece pointer takes part in none of
 * them.
 */
#include "garvel/marker/OnePiece.h"

#include "garvel/foundation/MemFile.h"

bool ONEPIECE::operator==(const ONEPIECE& other) const
{
    return file == other.file && size == other.size && name == other.name && mirrored == other.mirrored;
}

bool ONEPIECE::Save(CMemFile* f) const
{
    if (!f)
        return false;
    f->Write(file);
    f->Write(size);
    f->Write(name);
    f->Write(mirrored);
    return !f->Failed();
}

bool ONEPIECE::Load(CMemFile* f)
{
    // Cleared first so a failed load leaves no stale pointer.
    piece = nullptr;
    if (!f)
        return false;
    // Reads stop at the first failure.
    return f->Read(file) && f->Read(size) && f->Read(name) && f->Read(mirrored);
}

ONEPIECE ONEPIECE::Identity() const
{
    ONEPIECE id;
    id.file = file;
    id.size = size;
    id.name = name;
    id.mirrored = mirrored;
    return id;
}
