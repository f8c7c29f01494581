#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "garvel/foundation/MemFile.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/MarkDataManage.h"
#include "garvel/marker/MarkTable.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceData.h"
#include "garvel/marker/PieceDataManage.h"

// Undo of a marker of 200 placed instances of 8 pieces (outlines of 64
// points), 25 of each, in rows across 1.5 m of cloth, in a task of a
// project as the marker program holds it. One undo reads the snapshot back,
// lets the task point the placements at its pieces and count them again,
// builds every instance afresh and rebuilds the collision engine (no OpenGL
// context: the display lists are left out).
namespace {
constexpr int Pieces = 8;
constexpr int PerPiece = 25;
constexpr int OutlinePoints = 64;
const wxString Garment = wxS("bench.zid");
// The size with its grain mark, as the task's row holds it.
const wxString RowSize = wxString("M") + wxString::FromUTF8("\xE9\xA1\xBA");

CPieceData Piece(int k)
{
    CPieceData d;
    d.SetFile(Garment);
    d.SetSize("M");
    d.SetName(wxString::Format("P%d", k));
    d.SetTextHeight(1.5f);
    const float rx = 12 + k, ry = 8 + k % 3;
    for (int e = 0; e < 16; ++e)
    {
        CPolylineFBase edge;
        for (int i = 0; i <= OutlinePoints / 16; ++i)
        {
            const double t = 2 * 3.14159265358979 * (e * (OutlinePoints / 16) + i) / OutlinePoints;
            const double r = 1 + 0.08 * std::sin(5 * t);
            edge.AddPoint(float(rx * r * std::cos(t)), float(ry * r * std::sin(t)));
        }
        d.GetFrame()->Add(edge);
    }
    d.GetDir()->AddPoint(-rx / 2, 0);
    d.GetDir()->AddPoint(rx / 2, 0);
    return d;
}

struct Project : CMarkDataManage
{
    using CMarkDataManage::Load;
};

struct Lay
{
    Project project;
    CMarkData* task = nullptr;
    COneMark* mark = nullptr;

    Lay()
    {
        CMarkData t;
        MARKTABLE row;
        row.file = Garment;
        row.size = RowSize;
        row.sets = PerPiece;
        t.AddTable(row);
        CPieceDataManage set;
        for (int k = 0; k < Pieces; ++k)
            set.AddPieceData(Piece(k));
        CMemFile f;
        f.Write(CMarkDataManage::Magic);
        f.Write(CMarkDataManage::FileVersion);
        f.Write(uint8_t(0));
        f.Write(int32_t(1));
        t.Save(&f);
        f.Write(int32_t(1));
        f.Write(Garment);
        set.Save(&f);
        f.SeekToBegin();
        project.Load(&f);
        task = project.GetMarkData();
        task->RefleshPieceData(&project, false);
        mark = task->AddMark(wxS(""));
        mark->SetWidth(1.5f);
        task->DistributeMark(mark);
        task->SetCurMark(mark);
        CCurMarkPieces hands;
        for (int k = 0; k < Pieces; ++k)
            for (int i = 0; i < PerPiece; ++i)
            {
                CURMARKPIECE h;
                static_cast<ONEPIECE&>(h) = task->GetPieceInfo(task->GetPieceAt(k));
                h.method.x = 20.0f + 30 * float(i);
                h.method.y = 10.0f + 18 * float(k);
                h.method.flags = i % 2 ? 2 : 0;
                hands.Add(h);
            }
        mark->AddMarkInfo(hands);
        mark->SaveUndo();
        mark->GetMarkInfo(0)->methods[0].x += 5;
        mark->SaveUndo();
    }
};
} // namespace

static void BM_MarkerUndo200(benchmark::State& state)
{
    Lay lay;
    for (auto _ : state)
    {
        lay.mark->Undo();
        benchmark::DoNotOptimize(lay.mark->GetCollisionEngine().GetContours()->size());
        state.PauseTiming();
        lay.mark->Redo();
        state.ResumeTiming();
    }
    if (lay.mark->GetCollisionEngine().GetContours()->size() != size_t(Pieces * PerPiece))
        state.SkipWithError("the lay lost instances");
}
BENCHMARK(BM_MarkerUndo200)->Unit(benchmark::kMillisecond);

static void BM_MarkerSaveUndo200(benchmark::State& state)
{
    Lay lay;
    for (auto _ : state)
        lay.mark->SaveUndo();
}
BENCHMARK(BM_MarkerSaveUndo200)->Unit(benchmark::kMicrosecond);
