// A marker project file. What opens must save, and the saved image must
// open again and save to the same bytes; a file cut short never opens.
#include <cstdint>
#include <string>

#include "garvel/foundation/MemFile.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/MarkDataManage.h"
#include "garvel/marker/OneMark.h"
#include "tests/fuzz/FuzzStream.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
struct Project : CMarkDataManage
{
    using CMarkDataManage::Load;

    // The file image a save writes.
    std::string Image()
    {
        CMemFile f;
        f.Write(Magic);
        f.Write(FileVersion);
        f.Write(uint8_t(0));
        int32_t n = 0;
        while (GetMarkData(n))
            ++n;
        f.Write(n);
        for (int32_t i = 0; i < n; ++i)
            FUZZ_CHECK(GetMarkData(i)->Save(&f));
        FUZZ_CHECK(SaveMarkPiece(&f) && !f.Failed());
        return StreamBytes(f);
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CMemFile in;
    FillStream(in, data, size);
    Project project;
    if (!project.Load(&in))
    {
        FUZZ_CHECK(project.GetMarkData() == nullptr);
        return 0;
    }
    FUZZ_CHECK(project.GetMarkData() != nullptr);
    const std::string once = project.Image();

    // The tasks work on what was read: pieces from the stored sets, counts,
    // copies.
    for (int i = 0; project.GetMarkData(i); ++i)
    {
        CMarkData* task = project.GetMarkData(i);
        task->RefleshPieceData(&project, true);
        task->SetCurMark(task->GetMark(0));
        for (int m = 0; m < task->GetMarkCount(); ++m)
            task->GetMark(m)->GetLeavePieceCount();
        CMarkData copy;
        copy.CopyTarget(*task);
        copy = *task;
        task->DestroyTempData();
    }

    for (size_t cut : {size_t(0), once.size() / 2, once.size() - 1})
    {
        CMemFile part;
        FillStream(part, once.substr(0, cut));
        Project refused;
        FUZZ_CHECK(!refused.Load(&part));
    }
    CMemFile again;
    FillStream(again, once);
    Project reread;
    FUZZ_CHECK(reread.Load(&again));
    FUZZ_CHECK(again.GetPos() == again.GetLength());
    FUZZ_CHECK(reread.Image() == once);
    return 0;
}
