// The flag block of a per-size record, as a garment document or an undo
// snapshot carries it. What loads must save, and what it saves must load
// again to the same bytes; the flags read are then placed, picked, split
// and outlined on the edges of a piece "P" (a line with id 1, a spline with
// id 2, the line's halves 3 and 4) with a seam allowance. The same bytes are
// also read as an older block.
#include <cstring>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/Line.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Garment.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/FlagBase.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/Piece.h"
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

// Sizes S and M (the base), the store of M with its piece.
struct Scene
{
    CGarment garment;
    CDataManage store{&garment};
    CPiece* piece;
    int firstHalf, secondHalf;

    Scene()
    {
        CGrid* table = garment.GetSizeGrid();
        for (const char* size : {"S", "M", "..."})
            table->AddColumn(size, 60);
        table->SetPrimary(false, "M");
        garment.GetActionList()->SetBaseSize("M");
        store.SetSize("M");
        CLine* line = store.AddLine(Pt(store, 0, 0), Pt(store, 20, 0));
        CSpline* spline = store.AddSpline();
        for (float x : {20.0f, 25.0f, 30.0f})
            spline->AddPoint(Pt(store, x, x == 25.0f ? 6.0f : 0.0f));
        piece = store.AddPiece("P");
        piece->AddObject(CPiece::FRAME, line);
        piece->AddObject(CPiece::FRAME, spline);

        // The two halves of the line, for splitting.
        CPointF* mid = Pt(store, 8, 0);
        firstHalf = store.AddLine(line->GetPt1(), mid)->GetID();
        secondHalf = store.AddLine(mid, line->GetPt2())->GetID();
        // Closed over a top corner, with a seam allowance all round.
        CPointF* top = Pt(store, 15, 15);
        piece->AddObject(CPiece::FRAME, store.AddLine(spline->Point(2), top));
        piece->AddObject(CPiece::FRAME, store.AddLine(top, line->GetPt1()));
        piece->ResetSewEdge(1);
    }
};
// What the canvas and the output ask of every flag of the group.
void Exercise(Scene& scene, CFlagGroup& group)
{
    for (int i = 0; i < group.GetCount(); ++i)
    {
        CFlagBase* flag = group.GetFlag(i);
        float x = 0, y = 0;
        flag->GetPos(x, y, true);
        flag->GetPos(x, y, false);
        for (bool onSeam : {false, true})
        {
            flag->HitTest(10, 0.5f, onSeam);
            flag->Select(-1, -1, 31, 7, onSeam);
        }
    }
    CPolylineFArray notches, cutters, holes;
    group.MakePolylines(scene.piece, &notches, &cutters, &holes, false);
    group.MakePolylines(scene.piece, &notches, &cutters, &holes, true);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Scene* scene = new Scene;
    CDataManage& store = scene->store;
    CFlagGroup& group = store.GetFlags();

    CMemFile in;
    FillStream(in, data, size);
    if (!group.Load(&store, &in))
    {
        group.Destroy();
        return 0;
    }
    CMemFile once;
    FUZZ_CHECK(group.Save(&once) && !once.Failed());
    once.SeekToBegin();
    CFlagGroup again;
    FUZZ_CHECK(again.Load(&store, &once));
    CMemFile twice;
    FUZZ_CHECK(again.Save(&twice) && !twice.Failed());
    FUZZ_CHECK(once.GetLength() == twice.GetLength() &&
               std::memcmp(once.GetData(), twice.GetData(), size_t(once.GetLength())) == 0);

    Exercise(*scene, group);
    if (group.GetCount() <= 8)
        group.SplitFlag(1, scene->firstHalf, scene->secondHalf);
    CPolylineFArray notches, cutters, holes;
    group.MakePolylines(scene->piece, &notches, &cutters, &holes, false);
    group.RotateLabelFlag(wxString("P"), 30);
    group.CopyFlag(wxString("P"), wxString("Q"));
    group.ChangeUnit(UNIT_CM, UNIT_MM);
    group.Destroy();

    // The older layout of the same bytes.
    CMemFile older;
    FillStream(older, data, size);
    if (group.LoadCad1(&store, &older))
        Exercise(*scene, group);
    group.Destroy();
    return 0;
}
