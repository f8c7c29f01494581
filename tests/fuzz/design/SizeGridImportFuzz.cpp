// A size table as the size-table dialog imports it: whatever record loads
// ends with the one "..." column last and never the base, and saves and
// loads again to the same bytes.
#include "design/grading/GridWnd.h"
#include "design/grading/SizeGridDlg.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Column.h"
#include "garvel/garment/Grid.h"
#include "tests/fuzz/FuzzStream.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CMemFile in;
    FillStream(in, data, size);
    CGrid grid;
    if (!grid.Load(&in))
        return 0;
    CSizeGridDlg::KeepPlaceholderLast(grid);
    const int last = grid.GetColumnCount() - 1;
    FUZZ_CHECK(last >= 0);
    FUZZ_CHECK(grid.GetColumn(last)->GetName() == CGridWnd::Placeholder);
    FUZZ_CHECK(!grid.GetColumn(last)->IsPrimary());
    for (int c = 0; c < last; ++c)
        FUZZ_CHECK(grid.GetColumn(c)->GetName() != CGridWnd::Placeholder);
    CMemFile out;
    FUZZ_CHECK(grid.Save(&out) && !out.Failed());
    const std::string saved = StreamBytes(out);
    CGrid again;
    CMemFile back;
    FillStream(back, saved);
    FUZZ_CHECK(again.Load(&back));
    CMemFile twice;
    FUZZ_CHECK(again.Save(&twice) && StreamBytes(twice) == saved);
    return 0;
}
