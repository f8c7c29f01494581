// The welt and cirque previews at 1280 x 1024: one pointer move with the
// tool ready to record, over splines of 20 points (the welt's base, the
// cirque's two curves). Each move runs the preview's curve work and the
// redraw. Medians and 95th percentiles over repetitions.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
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
#include "design/tools/ToolCirque.h"
#include "design/tools/ToolWelt.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/Line.h"
#include "garvel/drawing/Spline.h"
#include "garvel/garment/Garment.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"

namespace {
constexpr int SplinePoints = 20;

class CurveScene
{
public:
    // The tools are chosen later, in Welt and Cirque, so the constructor only builds the garment
    // and the visible canvas.
    CurveScene()
    {
        if (!StartBenchApp(m_folder, "/tmp/vurovi-curve-bench-XXXXXX", "VuroviCurveToolsBench"))
            return;

        CGarment& g = App().GetGarment();
        if (!g.New(wxString::FromUTF8(m_folder + "/curves.zid")))
            return;
        CDataManage* data = g.GetActionList()->GetDM();
        // The welt: boundaries x = 0 and x = 100 across a wavy base.
        m_boundaryA = Line(data, 0, -50, 0, 50);
        m_boundaryB = Line(data, 100, -50, 100, 50);
        // The base runs from x = -20 to x = 120, so it crosses both boundaries, with four waves
        // along its length.
        m_base = Spline(data, -20, 0, 120, 0, 4);
        // The cirque: two curves from one corner at (200, 0).
        m_curveA = Spline(data, 200, 0, 300, 0, 3);
        m_curveB = Spline(data, 200, 0, 200, 100, 3);

        m_canvas = ShowBenchCanvas(m_frame, wxS("bench"), wxSize(1280, 1024));
        m_canvas->SetZoom(0.1f);
        m_canvas->SetPan(20, 80);
        m_ok = m_canvas->HasContext();
    }

    ~CurveScene() { std::filesystem::remove_all(m_folder); }

    static CDesignApp& App() { return *static_cast<CDesignApp*>(wxApp::GetInstance()); }
    bool Ok() const { return m_ok; }
    CDesignWnd* Canvas() const { return m_canvas; }

    // The welt with its boundaries and base picked by clicks.
    CToolWelt* Welt()
    {
        // The tool is chosen again on every call, and the picking clicks are sent only while the
        // tool reports no base.
        CToolWelt* welt = Select<CToolWelt>();
        if (welt && welt->GetBase() < 0)
        {
            // Clicks on each boundary, then on the base at x = 50. There s = 0.5 and the bulge is
            // 5 sin(2π) = 0, so the click lands at (50, 0).
            Click(0, 30);
            Click(100, 30);
            Click(50, BaseY(50));
        }
        // Returns null unless the base the tool picked is the spline made for it.
        return welt && welt->GetBase() == m_base ? welt : nullptr;
    }

    CToolCirque* Cirque()
    {
        CToolCirque* cirque = Select<CToolCirque>();
        if (cirque && cirque->GetPicked().IsEmpty())
        {
            // At x = 250, curve A has s = 0.5 and a bulge of 5 sin(1.5π) = -5, so the click is at
            // (250, -5). Curve B's matching point lies at x = 200 - (-5) = 205, y = 50.
            Click(250, CurveY(250, 3));
            Click(200 - CurveY(250, 3), 50);
        }
        // Both curves must be picked, or the cirque benchmark is skipped.
        return cirque && cirque->GetPicked().GetCount() == 2 ? cirque : nullptr;
    }

    // A move at the model point.
    void MoveTo(CToolBase* tool, float x, float y)
    {
        m_canvas->ModelToScreen(x, y);
        // The timed move is handed straight to the tool's OnMouseMove, while clicks go through
        // SendBenchMouse.
        wxMouseEvent move = BenchMouseEvent(m_canvas, wxEVT_MOTION, wxPoint(int(std::lround(x)), int(std::lround(y))));
        tool->OnMouseMove(move);
    }

private:
    template <class T> T* Select()
    {
        m_canvas->GetToolManage()->SetTool(T::ToolId, CLASSINFO(T));
        return dynamic_cast<T*>(m_canvas->GetToolManage()->GetTool());
    }

    void Click(float x, float y)
    {
        m_canvas->ModelToScreen(x, y);
        for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP})
        {
            // The button is reported held only on the press.
            SendBenchMouse(m_canvas, type, wxPoint(int(std::lround(x)), int(std::lround(y))), type == wxEVT_LEFT_DOWN);
        }
    }

    // The waves' heights over the base, (-20, 0) to (120, 0), and curve A.
    static float BaseY(float x) { return 5 * std::sin((x + 20) / 140 * 4 * float(M_PI)); }
    // Curve A's bulge at x, the same value Spline computes for a 100-long curve starting at x =
    // 200. Cirque uses it mirrored for curve B.
    static float CurveY(float x, int waves) { return 5 * std::sin((x - 200) / 100 * waves * float(M_PI)); }

    static int Line(CDataManage* data, float x1, float y1, float x2, float y2)
    {
        CPointF* a = data->GetPM()->NewPoint();
        CPointF* b = data->GetPM()->NewPoint();
        a->x(x1);
        a->y(y1);
        b->x(x2);
        b->y(y2);
        return data->AddLine(a, b)->GetID();
    }

    // A wave of 20 points from (x1, y1) to (x2, y2).
    static int Spline(CDataManage* data, float x1, float y1, float x2, float y2, int waves)
    {
        // The endpoints must differ, because the length is divided by.
        CSpline* spline = data->AddSpline();
        const float length = std::hypot(x2 - x1, y2 - y1);
        const float ux = (x2 - x1) / length, uy = (y2 - y1) / length;
        for (int i = 0; i < SplinePoints; ++i)
        {
            const float s = float(i) / (SplinePoints - 1);
            // The bulge is zero at both ends for any whole number of waves, so the spline starts
            // and ends on its chord.
            const float bulge = 5 * std::sin(s * float(waves) * float(M_PI));
            CPointF* p = data->GetPM()->NewPoint();
            // The bulge is applied along the chord's normal (-uy, ux).
            p->x(x1 + ux * s * length - uy * bulge);
            p->y(y1 + uy * s * length + ux * bulge);
            spline->AddPoint(p);
        }
        return spline->GetID();
    }

    std::string m_folder;
    wxFrame* m_frame = nullptr;
    CDesignWnd* m_canvas = nullptr;
    int m_boundaryA = -1, m_boundaryB = -1, m_base = -1, m_curveA = -1, m_curveB = -1;
    bool m_ok = false;
};

CurveScene& Scene() { return TheBenchScene<CurveScene>(); }
} // namespace

static void BM_WeltPreviewMove(benchmark::State& state)
{
    if (!BenchSceneReady<CurveScene>(state, "the canvas could not be made (no display?)"))
        return;
    // Picking happens once, before the timed loop.
    CToolWelt* welt = Scene().Welt();
    if (!welt)
    {
        state.SkipWithError("the welt's objects were not picked");
        return;
    }
    int i = 0;
    for (auto _ : state)
    {
        // x cycles over 10 to 89 and y over 8 to 14, so each move differs from the one before it.
        Scene().MoveTo(welt, 10 + float(i % 80), 8 + float(i % 7));
        glFinish();
        ++i;
    }
}

static void BM_CirquePreviewMove(benchmark::State& state)
{
    if (!BenchSceneReady<CurveScene>(state, "the canvas could not be made (no display?)"))
        return;
    CToolCirque* cirque = Scene().Cirque();
    if (!cirque)
    {
        state.SkipWithError("the cirque's curves were not picked");
        return;
    }
    int i = 0;
    for (auto _ : state)
    {
        // d runs from 10 to 69, which moves the pointer diagonally away from the corner, from
        // (210, 10) to (269, 69).
        const float d = 10 + float(i % 60);
        Scene().MoveTo(cirque, 200 + d, d);
        glFinish();
        ++i;
    }
}

BENCHMARK(BM_WeltPreviewMove)->Unit(benchmark::kMillisecond)->Repetitions(15)->ComputeStatistics("p95", Percentile95);
BENCHMARK(BM_CirquePreviewMove)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ComputeStatistics("p95", Percentile95);
