// Template split at 1280 x 1024 over 2,000 cut slots (a grid of short
// centred slots): one pointer move as the user makes it, over a slot (the
// point caught, the slot found among all of them, the scene repainted and
// the catch marker drawn) and over empty space between the slots (caught
// and found nothing: the scene repainted). Medians and 95th percentiles
// over repetitions.
#include <filesystem>
#include <string>

#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <wx/frame.h>

#include "bench/support/BenchApp.h"
#include "bench/support/BenchCanvas.h"
#include "bench/support/BenchScene.h"
#include "design/canvas/DesignWnd.h"
#include "design/canvas/ToolManage.h"
#include "design/template/ToolZidSplit.h"
#include "garvel/drawing/CutSlot.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Line.h"
#include "garvel/garment/Garment.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"

namespace {
constexpr int Slots = 2000;
constexpr int Columns = 50;
constexpr float Pitch = 5;
constexpr float SlotLength = 4;

class SplitScene
{
public:
    SplitScene()
    {
        m_data = StartBenchDrawing(m_folder, "/tmp/vurovi-split-bench-XXXXXX",
                                   "VuroviZidSplitBench", "split.zid");
        if (!m_data)
            return;
        for (int i = 0; i < Slots; ++i)
            AddSlot(float(i % Columns) * Pitch, float(i / Columns) * Pitch);
        m_canvas = ShowBenchCanvas(m_frame, wxS("bench"), wxSize(1280, 1024));
        m_canvas->SetZoom(0.12f);
        m_canvas->SetPan(2, 2);
        m_canvas->GetToolManage()->SetTool(CToolZidSplit::ToolId, CLASSINFO(CToolZidSplit));
        m_ok = m_canvas->HasContext() &&
               dynamic_cast<CToolZidSplit*>(m_canvas->GetToolManage()->GetTool()) != nullptr;
    }

    ~SplitScene() { std::filesystem::remove_all(m_folder); }

    bool Ok() const { return m_ok; }

    // The pointer moved to model (x, y) with no button held.
    void MoveTo(float x, float y)
    {
        m_canvas->ModelToScreen(x, y);
        SendBenchMouse(m_canvas, wxEVT_MOTION, wxPoint(int(x), int(y)), false);
    }

private:
    // A centred slot 0.4 wide from (x, y) along x.
    void AddSlot(float x, float y)
    {
        CPointManage* points = m_data->GetPM();
        CPointF* a = points->NewPoint();
        a->x(x);
        a->y(y);
        CPointF* b = points->NewPoint();
        b->x(x + SlotLength);
        b->y(y);
        CDataObj* line = m_data->AddLine(a, b);
        line->GetSlot()->Init(0, 0.4f, 0.2f, 0, 0, false);
        line->Slot(true);
        line->GenData(true, false);
    }

    std::string m_folder;
    wxFrame* m_frame = nullptr;
    CDesignWnd* m_canvas = nullptr;
    CDataManage* m_data = nullptr;
    bool m_ok = false;
};

SplitScene& Scene() { return TheBenchScene<SplitScene>(); }
} // namespace

// Arg 1: over the middle of a slot in the middle of the grid; arg 0: over
// the empty space between four slots.
static void BM_SplitPointerMove(benchmark::State& state)
{
    SplitScene& scene = Scene();
    if (!scene.Ok())
    {
        state.SkipWithError("the canvas could not be made (no display?)");
        return;
    }
    const bool onSlot = state.range(0) == 1;
    const float x = 25 * Pitch + (onSlot ? SlotLength / 2 : SlotLength + (Pitch - SlotLength) / 2);
    const float y = 20 * Pitch + (onSlot ? 0 : Pitch / 2);
    // The display list is built once, before the moves are timed.
    scene.MoveTo(x, y);
    glFinish();
    for (auto _ : state)
    {
        scene.MoveTo(x, y);
        glFinish();
    }
}

BENCHMARK(BM_SplitPointerMove)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ComputeStatistics("p95", Percentile95);
