// The fill block of a piece record, current or older, as a garment document
// or an undo snapshot carries it. Every pattern read is hatched over a piece
// (an L-shaped outline with a seam allowance); what loads must save, and the
// saved block must load again and save to the same bytes.
#include <cstring>
#include <string>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/Line.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PieceFill.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "output/PolylineFArray.h"
#include "tests/fuzz/FuzzStream.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
CPointF* Pt(CDataManage& store, float x, float y)
{
    CPointF* p = store.GetPM()->NewPoint();
    p->x(x);
    p->y(y);
    return p;
}

// Size M: an L of six lines (points 1 to 6) with a seam of 1, and a point
// inside it (7) for the patterns' centre.
struct Scene
{
    CGarment garment;
    CDataManage store{&garment};
    CPiece* piece;

    Scene()
    {
        CGrid* table = garment.GetSizeGrid();
        for (const char* size : {"S", "M", "..."})
            table->AddColumn(size, 60);
        store.SetSize("M");
        const float l[][2] = {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}};
        CPointF* pts[6];
        for (int i = 0; i < 6; ++i)
            pts[i] = Pt(store, l[i][0], l[i][1]);
        Pt(store, 5, 5);
        piece = store.AddPiece("P");
        for (int i = 0; i < 6; ++i)
            piece->AddObject(CPiece::FRAME, store.AddLine(pts[i], pts[(i + 1) % 6]));
        piece->ResetSewEdge(1);
    }
};

std::string Saved(const CPieceFill& fill)
{
    CMemFile f;
    FUZZ_CHECK(fill.Save(&f) && !f.Failed());
    return std::string(f.GetData() ? f.GetData() : "", size_t(f.GetLength()));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Scene* scene = new Scene;
    if (size < 1)
        return 0;
    // The first byte: bit 0 the older record.
    const bool older = data[0] & 1;
    CMemFile in;
    FillStream(in, data + 1, size - 1);
    CPieceFill fill(scene->piece);
    const int start = in.GetPos();
    if (!(older ? fill.LoadCad1(&in) : fill.Load(&in)))
    {
        // Without its tag the block is not there and nothing was taken.
        if (!fill.HadTag())
            FUZZ_CHECK(in.GetPos() == start && fill.GetCount() == 0);
        return 0;
    }

    const std::string once = Saved(fill);
    CMemFile again;
    FillStream(again, reinterpret_cast<const uint8_t*>(once.data()), once.size());
    CPieceFill reread(scene->piece);
    FUZZ_CHECK(reread.Load(&again));
    FUZZ_CHECK(again.GetPos() == again.GetLength());
    FUZZ_CHECK(Saved(reread) == once);

    CPolylineFArray lines;
    fill.MakePolylines(&lines);
    fill.Offset(1, -1);
    fill.ReplacePt(7, 1);
    fill.ChangeUnit(UNIT_CM, UNIT_MM);
    CPieceFill copy(scene->piece);
    copy = fill;
    copy.BringGridToBack();
    copy.DeleteGrid(0);
    return 0;
}
