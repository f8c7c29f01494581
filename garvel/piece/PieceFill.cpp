#include "garvel/piece/PieceFill.h"

#include <cstdint>

#include "garvel/foundation/MemFile.h"

bool CPieceFill::Save(CMemFile* file) const
{
    if (!file)
        return false;
    file->WriteTag(Tag);
    file->Write(int32_t(0));
    return true;
}

bool CPieceFill::Load(CMemFile* file)
{
    m_hadTag = false;
    if (!file || !file->ReadTag(Tag))
        return false;
    m_hadTag = true;
    int32_t count = 0;
    return file->Read(count) && count == 0;
}

bool CPieceFill::LoadCad1(CMemFile* file)
{
    return Load(file);
}
