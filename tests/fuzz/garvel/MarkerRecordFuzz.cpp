// A marker's record, as a marker project carries it. What loads must save,
// and the saved record must load again and save to the same bytes (the
// contour ids are handed out afresh in reading order both times).
#include <memory>
#include <string>

#include "garvel/foundation/MemFile.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/OneMark.h"
#include "tests/fuzz/FuzzStream.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
std::string Saved(const COneMark& mark)
{
    CMemFile f;
    FUZZ_CHECK(mark.Save(&f) && !f.Failed());
    return StreamBytes(f);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CMarkData* task = new CMarkData;
    CMemFile in;
    FillStream(in, data, size);
    COneMark mark(task);
    if (!mark.Load(&in))
        return 0;

    const std::string once = Saved(mark);
    CMemFile again;
    FillStream(again, once);
    COneMark reread(task);
    FUZZ_CHECK(reread.Load(&again));
    FUZZ_CHECK(again.GetPos() == again.GetLength());
    FUZZ_CHECK(Saved(reread) == once);

    // The counts and the copies work on what was read, without pieces.
    mark.GetDistSizeCount();
    mark.GetMarkPieceCount();
    mark.GetDirtyPieceCount();
    mark.GetLeavePieceCount();
    mark.UpdateCollision();
    std::unique_ptr<COneMark> targets(mark.CloneTarget());
    COneMark copy(task);
    copy = mark;
    FUZZ_CHECK(Saved(copy) == once);
    for (int i = 0; i < copy.GetEdgeLineCount(); ++i)
        FUZZ_CHECK(i == 0 || copy.GetEdgeLine(i - 1) < copy.GetEdgeLine(i));
    copy.DeleteUnUsedData();
    copy.ClearWillMark();
    copy.Clear(false);
    return 0;
}
