// The piece record, in today's layout (Load) and the older one (LoadCad1),
// read in a store of size M whose objects it may name. What either layout
// accepts saves a record that loads to the same bytes.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/garvel/StoreFuzzing.h"

namespace {
std::string RecordOf(CPiece& piece)
{
    CMemFile f;
    FUZZ_CHECK(piece.Save(&f) && !f.Failed());
    return StreamBytes(f);
}

void Check(CDataManage& store, CPiece& piece)
{
    const std::string once = RecordOf(piece);
    CPiece again(&store);
    CMemFile f;
    FillStream(f, once);
    FUZZ_CHECK(again.Load(&f));
    FUZZ_CHECK(RecordOf(again) == once);
    double* contour = nullptr;
    piece.GetContour(true, 1, &contour);
    delete[] contour;
    piece.GetArea();
    piece.GetPerimeter();
    float x1, y1, x2, y2;
    piece.GetBoundBox(x1, y1, x2, y2);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CDataManage store(&FuzzGarment());
    store.SetSize("M");
    FuzzPopulate(store);
    for (bool older : {false, true})
    {
        CPiece piece(&store);
        CMemFile in;
        FillStream(in, data, size);
        if (older ? piece.LoadCad1(&in) : piece.Load(&in))
            Check(store, piece);
    }
    return 0;
}
