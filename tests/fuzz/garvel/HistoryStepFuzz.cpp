// One recorded step on a drawing: its first byte picks the step type, the
// rest is its payload. Whatever the payload holds, the step either builds
// or fails and is undone, and a re-fit writes a payload that reads again.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/Line.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/garment/YardManage.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/Flag.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/LabelFlag.h"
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

// Sizes S, M (the base) and L; in M a square piece "Front" of four lines
// (ids 1 to 4, corners 1 to 4) with a seam, a notch on line 1 and a label,
// a curve (id 5, points 5 to 8), a circle (id 6) and a line across the
// square (id 7) from (5,-2) to (5,12); corner 3 has a grading rule.
void MakeDrawing(CGarment& garment)
{
    MakeFuzzSizes(garment);
    CActionList* history = garment.GetActionList();
    history->GenNewData();
    CDataManage* store = history->GetDM();
    CPointF* corners[4] = {Pt(store, 0, 0), Pt(store, 10, 0), Pt(store, 10, 10), Pt(store, 0, 10)};
    CPiece* piece = store->AddPiece("Front");
    for (int i = 0; i < 4; ++i)
        piece->AddObject(CPiece::FRAME, store->AddLine(corners[i], corners[(i + 1) % 4]));
    CSpline* curve = store->AddSpline();
    for (int i = 0; i < 4; ++i)
        curve->AddPoint(Pt(store, float(i) * 5, 20 + float(i % 2) * 3));
    store->AddCircle(Pt(store, 30, 5), 4);
    store->AddLine(Pt(store, 5, -2), Pt(store, 5, 12));
    piece->ResetSewEdge(1);
    CFlag* notch = new CFlag(store);
    notch->SetEdge(1);
    notch->SetType(1);
    notch->SetPos(4);
    store->GetFlags().AddFlag(notch);
    CLabelFlag* label = new CLabelFlag(store);
    label->SetPieceName("Front");
    label->SetLabel("Front");
    store->GetFlags().AddFlag(label);
    history->GetYM()->NewYard(3);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    CGarment garment;
    MakeDrawing(garment);
    CActionList* history = garment.GetActionList();
    const int type = data[0] % 105;
    const char* payload = reinterpret_cast<const char*>(data + 1);
    const int length = int(size - 1);

    CMemFile before;
    history->GetDM()->Save(&before);
    history->SaveUndo();
    if (!history->AddRecord(type, payload, length))
    {
        // Undone: the drawing is what it was.
        CMemFile after;
        history->GetDM()->Save(&after);
        FUZZ_CHECK(after.GetLength() == before.GetLength() &&
                   std::memcmp(after.GetData(), before.GetData(), size_t(after.GetLength())) == 0);
    }

    // The same payload re-fitted to one more size: what it writes reads
    // again and re-fits to the same bytes.
    const CActionList::StepType* step = CActionList::GetStepType(type);
    if (step && step->refit)
    {
        RECORD record;
        record.type = type;
        record.size = length;
        record.data = length > 0 ? static_cast<char*>(malloc(size_t(length))) : nullptr;
        if (length > 0)
            std::memcpy(record.data, payload, size_t(length));
        garment.GetSizeGrid()->InsertColumn(3, "XL", 60);
        if ((history->*step->refit)(&record, true))
        {
            const std::string once(record.data ? record.data : "", size_t(record.size));
            FUZZ_CHECK((history->*step->refit)(&record, true));
            FUZZ_CHECK(std::string(record.data ? record.data : "", size_t(record.size)) == once);
        }
        free(record.data);
    }
    return 0;
}
