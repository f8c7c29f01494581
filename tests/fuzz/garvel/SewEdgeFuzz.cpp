// The seam allowance record of a piece, current or older, as a garment
// document carries it. What loads must save, and save again to the same
// bytes; made again on a piece whose edges the keys may name, it must still
// save a record that loads.
#include <cstring>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/Line.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Garment.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "garvel/piece/SewEdge.h"
#include "tests/fuzz/FuzzStream.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
CPointF* NewPoint(CDataManage& store, float x, float y)
{
    CPointF* p = store.GetPM()->NewPoint();
    p->x(x);
    p->y(y);
    return p;
}

// Size "M": a square (objects 1 to 4, points 1 to 5) whose right side is a
// spline, and a notch-like L (objects 5 to 10, points 6 to 11).
CPiece* Pieces(CDataManage& store, CPiece*& second)
{
    store.SetSize("M");
    CPointF* a = NewPoint(store, 0, 0);
    CPointF* b = NewPoint(store, 10, 0);
    CPointF* c = NewPoint(store, 10, 10);
    CPointF* d = NewPoint(store, 0, 10);
    CPiece* piece = store.AddPiece("P");
    piece->AddObject(CPiece::FRAME, store.AddLine(a, b));
    CSpline* side = store.AddSpline();
    side->AddPoint(b);
    side->AddPoint(NewPoint(store, 12, 5));
    side->AddPoint(c);
    piece->AddObject(CPiece::FRAME, side);
    piece->AddObject(CPiece::FRAME, store.AddLine(c, d));
    piece->AddObject(CPiece::FRAME, store.AddLine(d, a));
    const float l[][2] = {{20, 0}, {40, 0}, {40, 10}, {30, 10}, {30, 20}, {20, 20}};
    CPointF* pts[6];
    for (int i = 0; i < 6; ++i)
        pts[i] = NewPoint(store, l[i][0], l[i][1]);
    second = store.AddPiece("L");
    for (int i = 0; i < 6; ++i)
        second->AddObject(CPiece::FRAME, store.AddLine(pts[i], pts[(i + 1) % 6]));
    return piece;
}

std::string Saved(const CSewEdge& seam)
{
    CMemFile f;
    FUZZ_CHECK(seam.Save(&f) && !f.Failed());
    return std::string(f.GetData() ? f.GetData() : "", size_t(f.GetLength()));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CGarment garment;
    static CDataManage store(&garment);
    static CPiece* second = nullptr;
    static CPiece* piece = Pieces(store, second);
    if (size < 1)
        return 0;
    // The first byte: bit 0 the older record, bit 1 the second piece.
    const bool older = data[0] & 1;
    CPiece* owner = data[0] & 2 ? second : piece;
    CMemFile in;
    FillStream(in, data + 1, size - 1);
    CSewEdge seam(owner);
    if (!(older ? seam.LoadCad1(&in) : seam.Load(&in)))
        return 0;

    const std::string once = Saved(seam);
    CMemFile again;
    FillStream(again, reinterpret_cast<const uint8_t*>(once.data()), once.size());
    CSewEdge reread(owner);
    FUZZ_CHECK(reread.Load(&again));
    FUZZ_CHECK(Saved(reread) == once);

    seam.GenData();
    const std::string made = Saved(seam);
    CMemFile back;
    FillStream(back, reinterpret_cast<const uint8_t*>(made.data()), made.size());
    CSewEdge madeAgain(owner);
    FUZZ_CHECK(madeAgain.Load(&back));
    return 0;
}
