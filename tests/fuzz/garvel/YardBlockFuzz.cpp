// The grading-rule block of a garment document. What loads must save, and
// what it saves must load again to the same bytes; a refused block leaves
// no rules. The rules read are then applied to every size of a small
// garment (a piece of a line and a curve with a notch on each, a loose
// point and line), whatever their methods, axes and references say, and
// re-fitted to the size table, converted to another unit, turned, mirrored
// and copied. The same bytes are read as an older document's block too.
#include <cstring>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/Line.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/garment/YardManage.h"
#include "garvel/garment/YardMethod.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/Flag.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "tests/fuzz/FuzzStream.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/garvel/SizeTable.h"

namespace {
CPointF* Pt(CDataManage* store, float x, float y)
{
    CPointF* p = store->GetPM()->NewPoint();
    p->x(x);
    p->y(y);
    return p;
}

// Sizes S, M (the base) and L with a row W; ids 1 to 6 are the points,
// objects 1 (line), 2 (curve) and 3 (loose line); flags 0 and 1 notches.
struct Scene
{
    CGarment garment;
    CActionList* history = garment.GetActionList();

    Scene()
    {
        MakeFuzzSizes(garment);
        history->GenNewData();
        CDataManage* base = history->GetDM("M");
        CPointF* start = Pt(base, 0, 0);
        CPointF* corner = Pt(base, 20, 0);
        CLine* line = base->AddLine(start, corner);
        CSpline* curve = base->AddSpline();
        curve->AddPoint(corner);
        curve->AddPoint(Pt(base, 15, 8));
        curve->AddPoint(start);
        base->AddLine(Pt(base, 30, 30), Pt(base, 40, 35));
        Pt(base, -5, 12);
        CPiece* piece = base->AddPiece("P");
        piece->AddObject(CPiece::FRAME, line);
        piece->AddObject(CPiece::FRAME, curve);
        for (CDataObj* edge : {static_cast<CDataObj*>(line), static_cast<CDataObj*>(curve)})
        {
            CFlag* notch = new CFlag(base);
            notch->SetEdge(edge->GetID());
            notch->SetPos(4);
            base->GetFlags().AddFlag(notch);
        }
        for (const char* size : {"S", "L"})
            history->GetDM(size)->CopyData(base);
        // The sizes differ a little.
        history->GetDM("L")->GetPoint(corner->GetID())->x(23);
        history->GetDM("S")->GetPoint(corner->GetID())->x(18);
    }
};

bool Same(const CMemFile& a, const CMemFile& b)
{
    return a.GetLength() == b.GetLength() && std::memcmp(a.GetData(), b.GetData(), size_t(a.GetLength())) == 0;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Scene scene;
    CYardManage* yards = scene.history->GetYM();
    CMemFile in;
    FillStream(in, data, size);
    if (!yards->Load(&in))
    {
        FUZZ_CHECK(yards->GetCount() == 0);
        return 0;
    }

    CMemFile once;
    FUZZ_CHECK(yards->Save(&once) && !once.Failed());
    once.SeekToBegin();
    CYardManage other(&scene.garment);
    FUZZ_CHECK(other.Load(&once));
    CMemFile twice;
    FUZZ_CHECK(other.Save(&twice) && !twice.Failed());
    FUZZ_CHECK(Same(once, twice));

    // Grading works through every size per rule: a few rules only, so that
    // one input stays quick.
    if (yards->GetCount() <= 16)
    {
        CYardManage copy(*yards);
        yards->DoYard();
        CPiece* piece = scene.history->GetDM("M")->GetPiece("P");
        yards->RotatePieceYard(piece, 30);
        yards->MirrorPieceYard(piece, 1, 1);
        yards->RepairYard(scene.garment.GetSizeGrid());
        yards->ChangeUnit(UNIT_CM, UNIT_MM);
        yards->Append(&copy);
        for (int i = 0; i < yards->GetCount(); ++i)
        {
            CYardMethod* rule = yards->FromIndex(i);
            yards->CopyYard(rule->GetPoint(), 6);
            float x = 1, y = 1;
            rule->CatchHelper(x, y, 1);
        }
        wxArrayInt keys;
        keys.Add(-10000);
        keys.Add(1);
        scene.history->DoYard(keys);
        yards->DeleteYard(-10000, true);
    }

    // The older layout: the rules are read and dropped, and made anew.
    Scene older;
    in.SeekToBegin();
    FUZZ_CHECK(older.history->GetYM()->LoadCad1(&in));
    return 0;
}
