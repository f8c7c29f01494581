// The two-point measuring tool taking a notch as a point that follows it in
// every size (CToolMeasure2PtDist::CatchFlagPoint), in a garment of 10
// sizes with 2,000 lines and a notch on every tenth line. Median and 95th
// percentile over repetitions.
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <wx/frame.h>

#include "bench/support/BenchApp.h"
#include "bench/support/StoreBenchFixture.h"
#include "bench/support/BenchCanvas.h"
#include "bench/support/BenchScene.h"
#include "design/canvas/DesignWnd.h"
#include "design/tools/ToolMeasure2PtDist.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/Flag.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/PgmFree.h"
#include "garvel/piece/PtGenMethod.h"

namespace {
constexpr int Sizes = 10;
constexpr int Objects = 2000;
constexpr int NotchEvery = 10;

class FlagPointScene
{
public:
    FlagPointScene()
    {
        if (!StartBenchApp(m_folder, "/tmp/vurovi-flagpoint-bench-XXXXXX", "VuroviFlagPointBench"))
            return;
        if (!NewBenchGarment(m_folder + "/scene.zid", Sizes, 150, wxS("170")))
            return;
        CGarment& g = static_cast<CDesignApp*>(wxApp::GetInstance())->GetGarment();
        CActionList* history = g.GetActionList();
        history->GenNewData();
        // Lines 1 to 2,000, 20 long, stacked; a notch 5 along every tenth.
        for (int i = 0; i < Objects; ++i)
        {
            // Line i lies flat at y = 0.5 i, from x = 0 to x = 20; for example, i = 1999 sits at y
            // = 999.5.
            if (!AddFreeLine(history, 0, 0.5f * float(i), 20, 0.5f * float(i)))
                return;
        }
        for (int i = 0; i < Objects; i += NotchEvery)
        {
            CFlag notch(nullptr);
            notch.SetEdge(i + 1);
            notch.SetType(1);
            notch.SetPos(5);
            CMemFile step;
            CGrid().Save(&step);
            CGrid().Save(&step);
            notch.Save(&step);
            // Each notch is a step of type 85: two grids followed by the flag.
            if (!history->AddRecord(85, step.GetData(), step.GetLength()))
                return;
        }
        history->RefreshAllData();
        history->ShowSize(wxS("170"));
        CDataManage* shown = history->GetDM();
        if (!shown || shown->GetObjectCount() != Objects || shown->GetFlags().GetCount() != Objects / NotchEvery)
            return;
        m_canvas = ShowBenchCanvas(m_frame, wxS("bench"), wxSize(800, 600));
        // The tool is set up on its own, outside the canvas's tool manager.
        m_tool.Setup(CToolMeasure2PtDist::ToolId, m_canvas, nullptr);
        // The last notch: every flag before it is tried first.
        const int last = (Objects / NotchEvery - 1) * NotchEvery;
        m_x = 5;
        m_y = 0.5f * float(last);
        CPtGenMethod probe;
        // The scene is ready only if this first catch succeeds, so a miss skips the benchmark.
        m_ok = m_tool.CatchFlagPoint(m_x, m_y, &probe);
    }

    ~FlagPointScene() { std::filesystem::remove_all(m_folder); }

    bool Ok() const { return m_ok; }
    bool Catch()
    {
        // Each catch fills a fresh method.
        CPtGenMethod method;
        return m_tool.CatchFlagPoint(m_x, m_y, &method);
    }

private:
    std::string m_folder;
    wxFrame* m_frame = nullptr;
    CDesignWnd* m_canvas = nullptr;
    CToolMeasure2PtDist m_tool;
    float m_x = 0, m_y = 0;
    bool m_ok = false;
};

FlagPointScene& Scene() { return TheBenchScene<FlagPointScene>(); }
} // namespace

static void BM_CatchFlagPoint(benchmark::State& state)
{
    if (!BenchSceneReady<FlagPointScene>(state, "the garment could not be made (no display?)"))
        return;
    // DoNotOptimize keeps the catch's result, so the call is not dropped.
    for (auto _ : state)
        benchmark::DoNotOptimize(Scene().Catch());
    state.counters["sizes"] = Sizes;
    state.counters["objects"] = Objects;
}

// Reported in microseconds.
BENCHMARK(BM_CatchFlagPoint)->Unit(benchmark::kMicrosecond)->Repetitions(15)->ComputeStatistics("p95", Percentile95);
