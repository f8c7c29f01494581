#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/StoreBenchFixture.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PgmAngleLen.h"
#include "garvel/piece/PgmCapPt.h"
#include "garvel/piece/PgmFree.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PtGenMethod.h"

namespace {
CPtGenMethod Caught(int id)
{
    CPtGenMethod m;
    static_cast<pgmCapPt*>(m.SetKind(pgmCapPt::Kind))->ptId = id;
    return m;
}

// A per-size table with one value per size.
CGrid Values(const CGrid& sizes, float step)
{
    CGrid t;
    for (int c = 0; c + 1 < sizes.GetColumnCount(); ++c)
        t.AddColumn(sizes.GetColumn(c)->GetName(), 60)->SetAsPrimary(sizes.GetColumn(c)->IsPrimary());
    t.AddRow("0", 20);
    for (int c = 0; c + 1 < sizes.GetColumnCount(); ++c)
        t.SetAsFloat(0, c, step * float(c));
    return t;
}

std::string Bytes(const CMemFile& f)
{
    return std::string(f.GetData(), size_t(f.GetLength()));
}

// A garment of ten sizes whose row W grows by 4 a size, the base in the
// middle.
void MakeSizes(CGarment& garment, int sizes)
{
    CGrid* table = garment.GetSizeGrid();
    for (int c = 0; c < sizes; ++c)
        table->AddColumn(wxString::Format("%d", 34 + 2 * c), 60);
    table->AddColumn("...", 60);
    table->SetPrimary(false, table->GetColumn(sizes / 2)->GetName());
    table->AddRow("W", 20);
    for (int c = 0; c < sizes; ++c)
        table->SetAsFloat(0, c, float(60 + 4 * c));
    garment.GetActionList()->GenNewData();
}

// A design of n steps recorded in the base size: rectangles sized from the
// size table, segments at an angle from the last point, curves anchored at
// the last point, point moves and free points.
void Record(CGarment& garment, int n)
{
    CActionList* history = garment.GetActionList();
    const CGrid& sizes = *garment.GetSizeGrid();
    int last = -1;
    for (int k = 0; k < n; ++k)
    {
        const float x = float(k % 20) * 30, y = float(k / 20) * 30;
        CMemFile f;
        int type = 0;
        switch (last < 0 ? 0 : k % 5)
        {
        case 0:
            type = 1;
            FreePoint(x, y).Save(&f);
            f.Write(wxString("W/10"));
            f.Write(wxString("12"));
            Values(sizes, 0.2f).Save(&f);
            Values(sizes, 0.1f).Save(&f);
            break;
        case 1:
        {
            type = 2;
            Caught(last).Save(&f);
            CPtGenMethod along;
            pgmAngleLen* p = static_cast<pgmAngleLen*>(along.SetKind(pgmAngleLen::Kind));
            p->angle = 30;
            p->lenText = "W/20";
            p->lenTable = Values(sizes, 0.3f);
            along.Save(&f);
            break;
        }
        case 2:
            type = 3;
            f.Write(int32_t(4));
            f.Write(0.0f);
            f.Write(0.0f);
            Caught(last).Save(&f);
            for (float t : {3.0f, 6.0f})
            {
                f.Write(t);
                f.Write(t / 2);
                CPtGenMethod().Save(&f);
            }
            f.Write(10.0f);
            f.Write(0.0f);
            FreePoint(x + 12, y + 5).Save(&f);
            break;
        case 3:
            type = 9;
            f.Write(int32_t(-1));
            f.Write(int32_t(last));
            FreePoint(x + 1, y + 20).Save(&f);
            break;
        default:
            type = 61;
            f.Write(x + 2);
            f.Write(y + 2);
            break;
        }
        const std::string payload = Bytes(f);
        history->AddRecord(type, payload.data(), int(payload.size()));
        if (history->GetLastPoint())
            last = history->GetLastPoint()->GetID();
    }
}

// Every size produced again from 500 recorded steps, as after a size-table
// change or a step edit: ten replays, grading and one snapshot.
void Replay500StepsFor10Sizes(benchmark::State& state)
{
    CGarment garment;
    MakeSizes(garment, 10);
    Record(garment, 500);
    CActionList* history = garment.GetActionList();
    for (auto _ : state)
        history->RefreshAllData();
    state.counters["objects per size"] = double(history->GetDM()->GetObjectCount());
}
BENCHMARK(Replay500StepsFor10Sizes)->Unit(benchmark::kMillisecond);

// What the replay above stands against: the same ten sizes read from their
// stored data, as opening the document reads them.
void Load10SizesOf500Steps(benchmark::State& state)
{
    CGarment garment;
    MakeSizes(garment, 10);
    Record(garment, 500);
    std::vector<std::string> stored;
    for (const auto& size : garment.GetActionList()->GetSizeData())
    {
        CMemFile f;
        if (!size.second->Save(&f))
        {
            state.SkipWithError("a size could not be stored");
            return;
        }
        stored.push_back(Bytes(f));
    }
    for (auto _ : state)
    {
        for (const std::string& bytes : stored)
        {
            CMemFile f;
            f.Write(bytes.data(), int(bytes.size()));
            f.SeekToBegin();
            CDataManage dm(&garment);
            if (!dm.Load(&f))
            {
                state.SkipWithError("a size did not load");
                return;
            }
            benchmark::DoNotOptimize(dm.GetObjectCount());
        }
    }
    state.counters["sizes"] = double(stored.size());
}
BENCHMARK(Load10SizesOf500Steps)->Unit(benchmark::kMillisecond);

// An average expansion (slash and spread) of a 1000 x 10 panel between its
// long edges, each drawn as two lines, with n cuts, replayed in three
// sizes: every rebuild of the seam asks for every edge on which side the
// piece lies, and for every corner which two edges meet there.
void ReplayAverageExpansion(benchmark::State& state)
{
    CGarment garment;
    MakeSizes(garment, 3);
    CActionList* history = garment.GetActionList();
    const CGrid none = Values(*garment.GetSizeGrid(), 0);
    auto add = [&](int type, const CMemFile& f) {
        const std::string payload = Bytes(f);
        return history->AddRecord(type, payload.data(), int(payload.size()));
    };
    CMemFile rect;
    FreePoint(0, 0).Save(&rect);
    rect.Write(wxString("1000"));
    rect.Write(wxString("10"));
    none.Save(&rect);
    none.Save(&rect);
    bool recorded = add(1, rect);
    // The long edges (lines 1 and 3) split in their middles.
    for (int line : {1, 3})
    {
        CMemFile split;
        split.Write(int32_t(line));
        FreePoint(500, line == 1 ? 0 : 10).Save(&split);
        recorded = recorded && add(15, split);
    }
    CDataManage* store = history->GetDM();
    CPiece form(nullptr);
    form.SetName("Panel");
    // The drawn lines themselves become the outline.
    form.SaveOldObj(false);
    // The halves of each long edge, from left to right.
    std::vector<std::pair<float, int>> bottom, top;
    for (int id = 1; id <= 12; ++id)
        if (CDataObj* obj = store->GetObject(id))
        {
            form.GetFrame().Add(id);
            const float y = obj->Point(0)->y(), middle = (obj->Point(0)->x() + obj->Point(1)->x()) / 2;
            if (y == obj->Point(1)->y())
                (y == 0 ? bottom : top).emplace_back(middle, id);
        }
    std::sort(bottom.begin(), bottom.end());
    std::sort(top.begin(), top.end());
    CMemFile piece;
    form.Save(&piece);
    CMemFile spread;
    spread.Write(int32_t(state.range(0)));
    spread.Write(0.5f);
    none.Save(&spread);
    spread.Write(0.5f);
    none.Save(&spread);
    for (bool flag : {false, false, false, true, false})
        spread.Write(flag);
    for (const auto* edge : {&bottom, &top})
    {
        spread.Write(int32_t(edge->size()));
        for (const auto& half : *edge)
            spread.Write(int32_t(half.second));
    }
    if (!recorded || !add(16, piece) || !add(27, spread))
    {
        state.SkipWithError("the expansion was not recorded");
        return;
    }
    for (auto _ : state)
        history->RefreshAllData();
    state.counters["edges"] = double(history->GetDM()->GetPiece("Panel")->GetFrame().GetCount());
}
BENCHMARK(ReplayAverageExpansion)->Arg(128)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The snapshot every recorded step pushes, with one large size among three.
void SnapshotPerStep(benchmark::State& state)
{
    CGarment garment;
    MakeSizes(garment, 3);
    FillStore(*garment.GetActionList()->GetDM(), int(state.range(0)));
    CActionList* history = garment.GetActionList();
    for (auto _ : state)
        history->SaveUndo();
}
BENCHMARK(SnapshotPerStep)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
} // namespace
