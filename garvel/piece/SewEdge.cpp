#include "garvel/piece/SewEdge.h"

#include <cstdint>

#include "garvel/foundation/MemFile.h"

bool CSewEdge::Save(CMemFile* file) const
{
    if (!file)
        return false;
    file->Write(int32_t(0)); // edges
    file->Write(int32_t(0)); // corners
    return true;
}

bool CSewEdge::Load(CMemFile* file)
{
    if (!file)
        return false;
    int32_t edges = 0, corners = 0;
    return file->Read(edges) && file->Read(corners) && edges == 0 && corners == 0;
}

bool CSewEdge::LoadCad1(CMemFile* file)
{
    return Load(file);
}
