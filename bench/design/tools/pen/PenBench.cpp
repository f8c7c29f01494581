// The pen at 1280 x 1024 over a garment of 2,000 objects: one pointer move
// while a stroke of 10 points is drawn (the capture under the pointer and
// the redraw with the stroke's preview), one rubber-band redraw, and one
// pointer move of the parallel preview (count 10) of a 20-point spline.
// Medians and 95th percentiles over repetitions.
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
#include "bench/support/StoreBenchFixture.h"
#include "design/app/DesignApp.h"
#include "design/canvas/CatchPoint.h"
#include "design/canvas/DesignWnd.h"
#include "design/canvas/ToolManage.h"
#include "design/tools/ToolPen.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/Spline.h"
#include "garvel/garment/Garment.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"

namespace {
// Each of the 2,000 lines is 5 by 3 model units, on a grid 50 wide and 8 apart: for i = 123, a is
// at (23 * 8, 2 * 8) = (184, 16) and b at (189, 19).
constexpr int Objects = 2000;
// The constructor clicks this many times, then requires the pen's stroke to hold exactly this many
// points.
constexpr int StrokePoints = 10;
// Points of the wave, 20 apart in x, so the spline runs from x 0 to 380.
constexpr int SplinePoints = 20;
// Passed to DrawParallelPreview on every timed call.
constexpr int ParallelCount = 10;

// Builds the whole pen setup in its constructor: app, new garment file in a temp folder, lines,
// spline, canvas and pen tool, then the stroke. Any early return leaves m_ok false, so Ok()
// reports whether every step got through.
class PenScene
{
public:
    PenScene()
    {
        if (!StartBenchApp(m_folder, "/tmp/vurovi-pen-bench-XXXXXX", "VuroviPenBench"))
            return;

        CGarment& g = App().GetGarment();
        if (!g.New(wxString::FromUTF8(m_folder + "/pen.zid")))
            return;
        AddObjects(g.GetActionList()->GetDM());
        m_spline = AddSpline(g.GetActionList()->GetDM());

        // The 1280 x 1024 canvas, with its zoom and pan set before any pointer position is sent.
        m_canvas = ShowBenchCanvas(m_frame, wxS("bench"), wxSize(1280, 1024));
        m_canvas->SetZoom(0.3f);
        m_canvas->SetPan(5, 5);
        // The dynamic_cast yields null when the active tool is not a CToolPen, and m_ok then stays
        // false.
        m_canvas->GetToolManage()->SetTool(CToolPen::ToolId, CLASSINFO(CToolPen));
        m_pen = dynamic_cast<CToolPen*>(m_canvas->GetToolManage()->GetTool());
        m_ok = m_canvas->HasContext() && m_pen;
        if (!m_ok)
            return;
        // The stroke: clicks on a zigzag across the scene.
        for (int i = 0; i < StrokePoints; ++i)
        {
            // Zigzag across the canvas: x goes 100 to 1000 in steps of 100, y is 600 for even i
            // and 300 for odd, so i = 0 gives (100, 600) and i = 1 gives (200, 300).
            const wxPoint p(100 + 100 * i, i % 2 ? 300 : 600);
            // A press and a release at the same spot count as one click, and so one stroke point.
            Mouse(wxEVT_LEFT_DOWN, p, true);
            Mouse(wxEVT_LEFT_UP, p, false);
        }
        // A missed or doubled click makes the count differ from 10 and marks the scene not ready.
        m_ok = m_pen->GetStroke().GetCount() == size_t(StrokePoints);
    }

    // Removes the temp folder and everything under it, including the garment file.
    ~PenScene() { std::filesystem::remove_all(m_folder); }

    // The cast is not checked: the running wxApp must be a CDesignApp.
    static CDesignApp& App() { return *static_cast<CDesignApp*>(wxApp::GetInstance()); }
    bool Ok() const { return m_ok; }
    CDesignWnd* Canvas() const { return m_canvas; }
    CToolPen* Pen() const { return m_pen; }
    CDataObj* Spline() const { return m_spline; }

    void Mouse(wxEventType type, wxPoint p, bool left) { SendBenchMouse(m_canvas, type, p, left); }

private:
    // Short lines on a grid.
    static void AddObjects(CDataManage* data)
    {
        CPointManage* points = data->GetPM();
        for (int i = 0; i < Objects; ++i)
        {
            CPointF* a = points->NewPoint();
            CPointF* b = points->NewPoint();
            a->x(float(i % 50) * 8);
            a->y(float(i / 50) * 8);
            b->x(a->x() + 5);
            b->y(a->y() + 3);
            data->AddLine(a, b);
        }
    }

    // A wave across the scene.
    static CDataObj* AddSpline(CDataManage* data)
    {
        CPointManage* points = data->GetPM();
        CSpline* spline = data->AddSpline();
        for (int i = 0; i < SplinePoints; ++i)
        {
            // x = 20i and y alternates 185 (even i) and 215 (odd i): i = 0 gives (0, 185) and i =
            // 1 gives (20, 215).
            spline->AddPoint(NewPointAt(points, float(i) * 20, 200 + (i % 2 ? 15.0f : -15.0f)));
        }
        return spline;
    }

    std::string m_folder;
    CDataObj* m_spline = nullptr;
    wxFrame* m_frame = nullptr;
    CDesignWnd* m_canvas = nullptr;
    CToolPen* m_pen = nullptr;
    bool m_ok = false;
};

PenScene& Scene() { return TheBenchScene<PenScene>(); }

bool Ready(benchmark::State& state)
{
    // Called first by each benchmark; a false result makes it return before its timed loop.
    return BenchSceneReady<PenScene>(state, "the pen's canvas could not be made (no display?)");
}
} // namespace

static void BM_PenMouseMove(benchmark::State& state)
{
    if (!Ready(state))
        return;
    PenScene& scene = Scene();
    // One full render before the loop, outside the timing.
    scene.Canvas()->Render(true);
    int x = 0;
    for (auto _ : state)
    {
        // The pointer stays at y 450, between the stroke's rows at 300 and 600. x steps by 13 and
        // wraps to 0 after passing 1100, so its largest value is 1105 and the screen x runs 50 to
        // 1155.
        wxMouseEvent move = BenchMouseEvent(scene.Canvas(), wxEVT_MOTION, wxPoint(50 + x, 450));
        scene.Pen()->OnMouseMove(move);
        // Waits for the GL work to finish, so drawing time falls inside the iteration.
        glFinish();
        x = x > 1100 ? 0 : x + 13;
    }
}

static void BM_RubberBandRedraw(benchmark::State& state)
{
    if (!Ready(state))
        return;
    CDesignWnd* canvas = Scene().Canvas();
    canvas->Render(true);
    int x = 0;
    for (auto _ : state)
    {
        // Fixed corner (100, 100); the right edge moves from 300 to 1105, since x wraps after
        // reaching 805.
        CCatchPoint::DrawSelectRect(100, 100, 300 + x, 500, canvas);
        glFinish();
        x = x > 800 ? 0 : x + 7;
    }
}

static void BM_ParallelPreviewMove(benchmark::State& state)
{
    if (!Ready(state))
        return;
    PenScene& scene = Scene();
    scene.Canvas()->Render(true);
    int x = 0;
    for (auto _ : state)
    {
        // Model point (20 + x, 190) with x from 0 to 342, inside the spline's 0 to 380 span. It is
        // converted to screen coordinates in place, then truncated to int.
        float px = float(20 + x), py = 190;
        scene.Canvas()->ModelToScreen(px, py);
        scene.Pen()->DrawParallelPreview(scene.Spline(), int(px), int(py), ParallelCount);
        glFinish();
        x = x > 340 ? 0 : x + 3;
    }
}

// Each benchmark runs 15 repetitions; Percentile95 adds a p95 row beside the median.
BENCHMARK(BM_PenMouseMove)->Unit(benchmark::kMillisecond)->Repetitions(15)->ComputeStatistics("p95", Percentile95);
BENCHMARK(BM_RubberBandRedraw)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ComputeStatistics("p95", Percentile95);
BENCHMARK(BM_ParallelPreviewMove)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ComputeStatistics("p95", Percentile95);
