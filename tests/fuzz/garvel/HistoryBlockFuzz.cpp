// The history block of a garment document: what loads must save, what it
// saves must load again to the same bytes, and its records must replay in
// every size without harm, whatever their payloads hold.
#include <cstdio>
#include <cstring>

#include "garvel/drawing/DataManage.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/history/ActionList.h"
#include "tests/fuzz/FuzzStream.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/garvel/SizeTable.h"

namespace {
bool Same(const CMemFile& a, const CMemFile& b)
{
    return a.GetLength() == b.GetLength() && std::memcmp(a.GetData(), b.GetData(), size_t(a.GetLength())) == 0;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CGarment garment;
    MakeFuzzSizes(garment);
    CActionList* history = garment.GetActionList();
    CMemFile in;
    FillStream(in, data, size);
    if (!history->Load(&in))
    {
        // The older layout reads the same bytes another way.
        in.SeekToBegin();
        history->LoadCad1(&in);
        return 0;
    }

    CMemFile once;
    FUZZ_CHECK(history->Save(&once) && !once.Failed());
    once.SeekToBegin();
    CGarment other;
    MakeFuzzSizes(other);
    FUZZ_CHECK(other.GetActionList()->Load(&once));
    CMemFile twice;
    FUZZ_CHECK(other.GetActionList()->Save(&twice) && !twice.Failed());
    FUZZ_CHECK(Same(once, twice));

    // Replay, undo and redo on what was read; a short history only, so that
    // one input stays quick.
    if (history->GetCount() <= 64)
    {
        history->SaveUndo();
        for (const char* name : {"S", "M", "L"})
        {
            if (!history->GetDM(name))
                continue;
            history->ShowSize(name);
            history->RunTo(history->GetCount() - 1);
        }
        history->ShowSize(history->GetBaseSize());
        history->SaveUndo();
        history->Undo();
        history->Redo();
    }
    return 0;
}
