// The select group at 1280 x 1024: one pointer move of the rotate tool
// while it turns 200 selected lines (the catch under the pointer and the
// redraw with the turned outlines), and opening the stretch dialog on a
// size of 5,000 objects of which 100 are selected (the size and rules
// kept, the others taken out, the first preview). Medians and 95th
// percentiles over repetitions.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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
#include "design/canvas/ToolManage.h"
#include "design/tools/StretchObjDlg.h"
#include "design/tools/ToolRotateObject.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/Line.h"
#include "garvel/garment/Garment.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"

namespace {
// Two rows of 100 lines; the rotate setup must select exactly this many.
constexpr int Turned = 200;
// 50 rows of 100 lines, 4 units apart: for i = 250, a is at (200, 8) and b at (203, 10).
constexpr int Objects = 5000;
// The stretch dialog gets the ids of this many objects, and the store must then hold exactly this
// many.
constexpr int Stretched = 100;

// Unlike the pen scene, no tool is chosen here: each benchmark picks its own, so Ok() depends only
// on the canvas having a GL context.
class SelectScene
{
public:
    SelectScene()
    {
        if (!StartBenchApp(m_folder, "/tmp/vurovi-select-bench-XXXXXX", "VuroviSelectBench"))
            return;

        CGarment& g = App().GetGarment();
        if (!g.New(wxString::FromUTF8(m_folder + "/select.zid")))
            return;
        m_data = g.GetActionList()->GetDM();
        AddObjects();

        m_canvas = ShowBenchCanvas(m_frame, wxS("bench"), wxSize(1280, 1024));
        m_canvas->SetZoom(0.3f);
        m_canvas->SetPan(5, 5);
        m_ok = m_canvas->HasContext();
    }

    ~SelectScene() { std::filesystem::remove_all(m_folder); }

    static CDesignApp& App() { return *static_cast<CDesignApp*>(wxApp::GetInstance()); }
    bool Ok() const { return m_ok; }
    CDesignWnd* Canvas() const { return m_canvas; }
    CDataManage* Data() const { return m_data; }

    void Mouse(wxEventType type, wxPoint p, bool left) { SendBenchMouse(m_canvas, type, p, left); }

    // The first count objects' ids.
    wxArrayInt FirstIds(int count) const
    {
        // Walks objects in cursor order and stops at count or at the end, so a smaller store gives
        // fewer ids, and a count of 0 or less gives none.
        wxArrayInt ids;
        unsigned long cursor = 0;
        for (CDataObj* o = m_data->GetFirstObject(cursor); o && int(ids.GetCount()) < count;
             o = m_data->GetNextObject(cursor))
            ids.Add(o->GetID());
        return ids;
    }

private:
    // Short lines on a grid of 100 columns.
    void AddObjects()
    {
        CPointManage* points = m_data->GetPM();
        for (int i = 0; i < Objects; ++i)
        {
            CPointF* a = points->NewPoint();
            CPointF* b = points->NewPoint();
            a->x(float(i % 100) * 4);
            a->y(float(i / 100) * 4);
            b->x(a->x() + 3);
            b->y(a->y() + 2);
            m_data->AddLine(a, b);
        }
    }

    std::string m_folder;
    wxFrame* m_frame = nullptr;
    CDesignWnd* m_canvas = nullptr;
    CDataManage* m_data = nullptr;
    bool m_ok = false;
};

SelectScene& Scene() { return TheBenchScene<SelectScene>(); }

bool Ready(benchmark::State& state)
{
    return BenchSceneReady<SelectScene>(state, "the canvas could not be made (no display?)");
}
} // namespace

static void BM_RotatePreviewMouseMove(benchmark::State& state)
{
    if (!Ready(state))
        return;
    SelectScene& scene = Scene();
    CDesignWnd* canvas = scene.Canvas();
    // The dynamic_cast below yields null if the active tool is not a CToolRotateObject, and the
    // benchmark is then skipped.
    canvas->GetToolManage()->SetTool(CToolRotateObject::ToolId, CLASSINFO(CToolRotateObject));
    CToolRotateObject* tool = dynamic_cast<CToolRotateObject*>(canvas->GetToolManage()->GetTool());
    if (!tool)
    {
        state.SkipWithError("no rotate tool");
        return;
    }
    // A box over the first two rows (200 lines), the selection closed, the
    // centre and the start direction caught in empty space.
    float x1 = -1, y1 = -1, x2 = 400, y2 = 6.5f;
    // Both corners are converted from model to screen coordinates in place, before the clicks.
    canvas->ModelToScreen(x1, y1);
    canvas->ModelToScreen(x2, y2);
    // Press at one corner and release at the opposite one to drag the box.
    scene.Mouse(wxEVT_LEFT_DOWN, wxPoint(int(x1), int(y1)), true);
    scene.Mouse(wxEVT_LEFT_UP, wxPoint(int(x2), int(y2)), false);
    scene.Mouse(wxEVT_RIGHT_DOWN, wxPoint(1200, 900), false);
    scene.Mouse(wxEVT_LEFT_DOWN, wxPoint(640, 700), true);
    scene.Mouse(wxEVT_LEFT_UP, wxPoint(640, 700), false);
    scene.Mouse(wxEVT_LEFT_DOWN, wxPoint(900, 700), true);
    scene.Mouse(wxEVT_LEFT_UP, wxPoint(900, 700), false);
    // After these steps the tool must report 200 selected objects and exactly 3 points, or the
    // loop never runs.
    if (tool->GetSelection().GetCount() != size_t(Turned) || tool->GetPoints().GetCount() != 3)
    {
        state.SkipWithError("the selection or the points were not taken");
        return;
    }
    int x = 0;
    for (auto _ : state)
    {
        // The pointer stays at y 400, and x steps by 13 from 700 up to 1207 before wrapping.
        wxMouseEvent move = BenchMouseEvent(canvas, wxEVT_MOTION, wxPoint(700 + x, 400));
        tool->OnMouseMove(move);
        glFinish();
        x = x > 500 ? 0 : x + 13;
    }
    // Clears the tool's state once the timed loop ends.
    tool->Reset();
}

static void BM_OpenStretchDialog(benchmark::State& state)
{
    if (!Ready(state))
        return;
    SelectScene& scene = Scene();
    wxArrayInt ids = scene.FirstIds(Stretched), points;
    // Collects the points of those 100 objects, which Init receives together with the ids.
    scene.Data()->GetObjsPts(ids, &points);
    for (auto _ : state)
    {
        // Manual time (see the registration): only construction, Init and glFinish count. The
        // dialog's destructor runs when the iteration scope ends, after the end time is taken.
        const auto start = std::chrono::steady_clock::now();
        CStretchObjDlg dialog(scene.Canvas(), 10163, wxS("Stretch objects"));
        dialog.Init(scene.Canvas(), &ids, &points);
        glFinish();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        // Init must leave only the 100 chosen objects in the store.
        if (scene.Data()->GetObjectCount() != Stretched)
            state.SkipWithError("the other objects were not taken out");
        // The size comes back as the dialog goes, outside the timing.
    }
    // Once every dialog is gone, all 5,000 objects must be back.
    if (scene.Data()->GetObjectCount() != Objects)
        state.SkipWithError("the size did not come back");
}

BENCHMARK(BM_RotatePreviewMouseMove)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ComputeStatistics("p95", Percentile95);
// UseManualTime makes the SetIterationTime values the reported times.
BENCHMARK(BM_OpenStretchDialog)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(15)
    ->ComputeStatistics("p95", Percentile95);
