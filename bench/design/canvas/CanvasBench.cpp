// The canvas at 1280 x 1024 with every size of a ten-size garment shown,
// 2,000 objects in each: a repaint that changes nothing (the kept image put
// back), a view change (the compiled garment replayed and its image kept),
// a tool's temporary redraw, compiling it anew with and without the id
// labels, and a text of 20 characters. Medians and 95th
// percentiles over repetitions.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "bench/support/BenchApp.h"
#include "bench/support/BenchCanvas.h"
#include "bench/support/BenchScene.h"
#include "design/app/DesignApp.h"
#include "design/canvas/DesignWnd.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/garment/Column.h"
#include "garvel/garment/Garment.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"

namespace {
// Ten sizes, named 150, 155, … 195 by the loop in the constructor.
constexpr int Sizes = 10;
constexpr int ObjectsPerSize = 2000;

// Built once and shared by every benchmark below; any failed step returns early and leaves m_ok
// false, which Ready reports.
class CanvasScene
{
public:
    CanvasScene()
    {
        if (!StartBenchApp(m_folder, "/tmp/vurovi-canvas-bench-XXXXXX", "VuroviCanvasBench"))
            return;

        CGarment& g = App().GetGarment();
        if (!g.New(wxString::FromUTF8(m_folder + "/scene.zid")))
            return;
        g.UseActList(false);
        CGrid* table = g.GetSizeGrid();
        // The table is emptied first so that only the ten numbered sizes and the closing "..."
        // column remain; base 170 is the fifth, from i = 4: 150 + 5 * 4.
        table->Free();
        for (int i = 0; i < Sizes; ++i)
            table->AddColumn(wxString::Format(wxS("%d"), 150 + 5 * i), 60);
        table->AddColumn(wxS("..."), 60);
        table->SetPrimary(false, wxS("170"));
        CActionList* history = g.GetActionList();
        history->GenNewData();
        // Counts the sizes in the order the size data is walked, giving each one its own small
        // offset in AddObjects.
        int size = 0;
        for (const auto& entry : history->GetSizeData())
            AddObjects(entry.second, size++);
        // Shows every size at once, so each render draws all 20,000 objects.
        history->ShowAllSize(true);

        m_canvas = ShowBenchCanvas(m_frame, wxS("bench"), wxSize(1280, 1024));
        m_canvas->SetZoom(0.3f);
        m_canvas->SetPan(5, 5);
        // Set only here, so every early return above leaves the scene not ready.
        m_ok = m_canvas->HasContext();
    }

    ~CanvasScene() { std::filesystem::remove_all(m_folder); }

    static CDesignApp& App() { return *static_cast<CDesignApp*>(wxApp::GetInstance()); }
    bool Ok() const { return m_ok; }
    CDesignWnd* Canvas() const { return m_canvas; }

private:
    // Short lines on a grid, a little apart in every size.
    static void AddObjects(CDataManage* data, int size)
    {
        CPointManage* points = data->GetPM();
        for (int i = 0; i < ObjectsPerSize; ++i)
        {
            CPointF* a = points->NewPoint();
            CPointF* b = points->NewPoint();
            // Fifty lines to a row, 8 apart, each running 5 across and 3 up: object 123 of size 2
            // starts at (23 * 8 + 0.6, 2 * 8 + 0.6) = (184.6, 16.6); 2,000 objects fill 40 rows.
            a->x(float(i % 50) * 8 + size * 0.3f);
            a->y(float(i / 50) * 8 + size * 0.3f);
            b->x(a->x() + 5);
            b->y(a->y() + 3);
            data->AddLine(a, b);
        }
    }

    std::string m_folder;
    wxFrame* m_frame = nullptr;
    CDesignWnd* m_canvas = nullptr;
    bool m_ok = false;
};

// Every benchmark gets the same scene, so the application and canvas start once.
CanvasScene& Scene() { return TheBenchScene<CanvasScene>(); }

bool Ready(benchmark::State& state)
{
    return BenchSceneReady<CanvasScene>(state, "the canvas could not be made (no display?)");
}
} // namespace

static void BM_RenderReplay(benchmark::State& state)
{
    if (!Ready(state))
        return;
    CDesignWnd* canvas = Scene().Canvas();
    CanvasScene::App().ShowIds = false;
    // The first render with true builds the compiled garment; the timed renders with false replay
    // it.
    canvas->Render(true);
    for (auto _ : state)
    {
        canvas->Render(false);
        // Waits for the graphics driver to finish, so the timing includes the drawing and not just
        // issuing it.
        glFinish();
    }
}

static void BM_PanReplay(benchmark::State& state)
{
    if (!Ready(state))
        return;
    CDesignWnd* canvas = Scene().Canvas();
    CanvasScene::App().ShowIds = false;
    canvas->Render(true);
    // The pan alternates between x and x + 2 and is put back afterwards, so later benchmarks see
    // the starting view.
    const float x = canvas->GetPanX(), y = canvas->GetPanY();
    int k = 0;
    for (auto _ : state)
    {
        // Two millimetres to and fro, as an arrow key pans.
        canvas->SetPan(x + float(k % 2) * 2, y);
        canvas->Render(false);
        glFinish();
        ++k;
    }
    canvas->SetPan(x, y);
}

static void BM_TemporaryRedraw(benchmark::State& state)
{
    if (!Ready(state))
        return;
    CDesignWnd* canvas = Scene().Canvas();
    CanvasScene::App().ShowIds = false;
    canvas->Render(true);
    float x = 0;
    for (auto _ : state)
    {
        // A rubber band, as a tool draws one while the pointer moves.
        canvas->BeginTempDraw();
        glColor3f(1, 1, 0);
        glBegin(GL_LINE_LOOP);
        glVertex2f(x, 0);
        glVertex2f(x + 500, 0);
        glVertex2f(x + 500, 300);
        glVertex2f(x, 300);
        glEnd();
        canvas->EndTempDraw();
        glFinish();
        // The band steps 7 to the right and wraps to 0 once past 1000.
        x = x > 1000 ? 0 : x + 7;
    }
}

static void BM_RenderRebuild(benchmark::State& state)
{
    if (!Ready(state))
        return;
    CDesignWnd* canvas = Scene().Canvas();
    // The "ids" argument chooses labels off (0) or on (1); the flag is reset afterwards so the
    // other benchmarks draw without labels.
    CanvasScene::App().ShowIds = state.range(0) != 0;
    for (auto _ : state)
    {
        canvas->Render(true);
        glFinish();
    }
    CanvasScene::App().ShowIds = false;
}

static void BM_DrawText20(benchmark::State& state)
{
    if (!Ready(state))
        return;
    CDesignWnd* canvas = Scene().Canvas();
    canvas->Render(true);
    // Latin and CJK characters together, so both kinds of glyph are drawn.
    const wxString text = wxString::FromUTF8("Front 前片 size 170 A");
    for (auto _ : state)
    {
        canvas->DrawText(10, 10, text, false);
        glFinish();
    }
}

// With 15 repetitions, Percentile95 takes index min(14, int(0.95 * 15)) = 14: the slowest
// repetition.
BENCHMARK(BM_RenderReplay)->Unit(benchmark::kMillisecond)->Repetitions(15)->ComputeStatistics("p95", Percentile95);
BENCHMARK(BM_PanReplay)->Unit(benchmark::kMillisecond)->Repetitions(15)->ComputeStatistics("p95", Percentile95);
BENCHMARK(BM_TemporaryRedraw)->Unit(benchmark::kMillisecond)->Repetitions(15)->ComputeStatistics("p95", Percentile95);
BENCHMARK(BM_RenderRebuild)
    ->ArgName("ids")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ComputeStatistics("p95", Percentile95);
BENCHMARK(BM_DrawText20)->Unit(benchmark::kMicrosecond)->Repetitions(15)->ComputeStatistics("p95", Percentile95);
