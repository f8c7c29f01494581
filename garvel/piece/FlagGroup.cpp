#include "garvel/piece/FlagGroup.h"

#include <cstdint>

#include "garvel/foundation/MemFile.h"

bool CFlagGroup::Save(CMemFile* file) const
{
    if (!file)
        return false;
    file->Write(int32_t(0));
    return true;
}

bool CFlagGroup::Load(CDataManage*, CMemFile* file)
{
    if (!file)
        return false;
    Destroy();
    int32_t count = 0;
    file->Read(count);
    return count == 0;
}

bool CFlagGroup::LoadCad1(CDataManage* store, CMemFile* file)
{
    return Load(store, file);
}
