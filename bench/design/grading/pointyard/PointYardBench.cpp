// The grading tools at 1280 x 1024 over a free-hand garment of 12 sizes and
// 40 pieces, every size drawn over the base: one pointer move of the point,
// copy and see grading tools with the point under the pointer marked, and
// "Do Yard" of a rule for 1 and for 20 selected points (the rules applied,
// the pieces regraded in every size, the undo snapshot and the canvas drawn
// again). Medians and 95th percentiles over repetitions.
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
#include "design/canvas/ToolManage.h"
#include "design/grading/DoubleYardGridWnd.h"
#include "design/grading/ToolCopyYard.h"
#include "design/grading/ToolPointYard.h"
#include "design/grading/ToolSeeYard.h"
#include "design/grading/YardDlg.h"
#include "design/canvas/AccComboBox.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/Line.h"
#include "garvel/garment/Garment.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"

namespace {
constexpr int Sizes = 12;
constexpr int Pieces = 40;
constexpr int PointYardId = 50080;
constexpr int CopyYardId = 50081;
constexpr int SeeYardId = 50062;

class PointYardScene
{
public:
    PointYardScene()
    {
        if (!StartBenchApp(m_folder, "/tmp/vurovi-pointyard-bench-XXXXXX", "VuroviPointYardBench", wxYES))
            return;

        if (!NewBenchGarment(m_folder + "/pointyard.zid", Sizes, 150, wxS("175")))
            return;
        CGarment& g = App().GetGarment();
        CActionList* history = g.GetActionList();
        history->GenNewData();
        AddPieces(history->GetDM());
        if (!history->ConvertToFreehand())
            return;

        m_canvas = ShowBenchCanvas(m_frame, wxS("bench"), wxSize(1280, 1024));
        m_canvas->SetZoom(0.25f);
        m_canvas->SetPan(5, 5);
        CToolPointYard* tool = Use<CToolPointYard>(PointYardId);
        m_ok = m_canvas->HasContext() && tool && tool->GetDialog() && history->IsShowAllSize();
    }

    ~PointYardScene() { std::filesystem::remove_all(m_folder); }

    static CDesignApp& App() { return *static_cast<CDesignApp*>(wxApp::GetInstance()); }
    bool Ok() const { return m_ok; }
    CDesignWnd* Canvas() const { return m_canvas; }
    CToolPointYard* Tool() { return Use<CToolPointYard>(PointYardId); }

    // The tool of that command id made current, unless it is already.
    template <class T> T* Use(int id)
    {
        if (T* tool = dynamic_cast<T*>(m_canvas->GetToolManage()->GetTool()))
            return tool;
        m_canvas->GetToolManage()->SetTool(id, CLASSINFO(T));
        return dynamic_cast<T*>(m_canvas->GetToolManage()->GetTool());
    }

    // The window position of a model position.
    wxPoint At(float x, float y) const
    {
        m_canvas->ModelToScreen(x, y);
        return wxPoint(int(x), int(y));
    }

    void Mouse(wxEventType type, wxPoint p, bool left) { SendBenchMouse(m_canvas, type, p, left); }

    // Selects the targets of the box between the model positions (a click
    // when they are the same) and fills the dialog's Horz column by 0.5 a
    // size.
    bool Select(float x1, float y1, float x2, float y2, size_t expected)
    {
        CToolPointYard* tool = Tool();
        tool->Reset();
        Mouse(wxEVT_LEFT_DOWN, At(x1, y1), true);
        Mouse(wxEVT_LEFT_UP, At(x2, y2), false);
        tool->GetDialog()->m_horzEdit->SetValue(wxS("0.5"));
        return tool->GetSelection().GetCount() == expected;
    }

    // Pieces of 20 x 10 on a grid 8 wide, 25 x 15 apart.
    static float PieceX(int k) { return float(k % 8) * 25; }
    static float PieceY(int k) { return float(k / 8) * 15; }

private:
    static void AddPieces(CDataManage* data)
    {
        CPointManage* points = data->GetPM();
        for (int k = 0; k < Pieces; ++k)
        {
            const float x = PieceX(k), y = PieceY(k);
            const float corners[4][2] = {{x, y}, {x + 20, y}, {x + 20, y + 10}, {x, y + 10}};
            CPointF* p[4];
            for (int i = 0; i < 4; ++i)
            {
                p[i] = points->NewPoint();
                p[i]->x(corners[i][0]);
                p[i]->y(corners[i][1]);
            }
            CPiece* piece = data->AddPiece(wxString::Format(wxS("P%d"), k));
            for (int i = 0; i < 4; ++i)
                piece->AddObject(CPiece::FRAME, static_cast<CDataObj*>(data->AddLine(p[i], p[(i + 1) % 4])));
        }
    }

    std::string m_folder;
    wxFrame* m_frame = nullptr;
    CDesignWnd* m_canvas = nullptr;
    bool m_ok = false;
};

PointYardScene& Scene() { return TheBenchScene<PointYardScene>(); }

bool Ready(benchmark::State& state)
{
    return BenchSceneReady<PointYardScene>(state, "the tool's canvas could not be made (no display?)");
}

void DoYard(benchmark::State& state, bool box, size_t targets)
{
    if (!Ready(state))
        return;
    PointYardScene& scene = Scene();
    // One corner, or the four corners of five pieces in a row.
    const bool selected = box ? scene.Select(-2, -2, 4 * 25 + 22, 12, targets) : scene.Select(20, 0, 20, 0, targets);
    if (!selected)
    {
        state.SkipWithError("the targets were not selected");
        return;
    }
    CYardDlg* dlg = scene.Tool()->GetDialog();
    for (auto _ : state)
    {
        scene.Tool()->ApplyYard(true, false, dlg->m_horzEdit->GetValue(), wxString(), *dlg->m_gridWnd);
        glFinish();
    }
}

// One pointer move of the tool: along the pieces' bottom edges, over a
// corner every fourth move.
template <class T> void MouseMoveAllSizes(benchmark::State& state, int id)
{
    if (!Ready(state))
        return;
    PointYardScene& scene = Scene();
    T* tool = scene.Use<T>(id);
    if (!tool)
    {
        state.SkipWithError("the tool could not be made");
        return;
    }
    tool->Reset();
    scene.Canvas()->Render(true);
    int k = 0;
    for (auto _ : state)
    {
        const float x = PointYardScene::PieceX(k / 4) + float(k % 4) * 5, y = PointYardScene::PieceY(k / 4);
        wxMouseEvent move = BenchMouseEvent(scene.Canvas(), wxEVT_MOTION, scene.At(x, y));
        tool->OnMouseMove(move);
        glFinish();
        k = (k + 1) % (4 * Pieces);
    }
}
} // namespace

static void BM_MouseMoveAllSizes(benchmark::State& state)
{
    MouseMoveAllSizes<CToolPointYard>(state, PointYardId);
}

static void BM_CopyYardMouseMove(benchmark::State& state)
{
    MouseMoveAllSizes<CToolCopyYard>(state, CopyYardId);
}

static void BM_SeeYardMouseMove(benchmark::State& state)
{
    MouseMoveAllSizes<CToolSeeYard>(state, SeeYardId);
}

static void BM_DoYard1Point(benchmark::State& state)
{
    DoYard(state, false, 1);
}

static void BM_DoYard20Points(benchmark::State& state)
{
    DoYard(state, true, 20);
}

BENCHMARK(BM_MouseMoveAllSizes)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ComputeStatistics("p95", Percentile95);
BENCHMARK(BM_CopyYardMouseMove)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ComputeStatistics("p95", Percentile95);
BENCHMARK(BM_SeeYardMouseMove)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ComputeStatistics("p95", Percentile95);
// Each "Do Yard" keeps an undo snapshot: a fixed count keeps memory bounded.
BENCHMARK(BM_DoYard1Point)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(10)
    ->ComputeStatistics("p95", Percentile95);
BENCHMARK(BM_DoYard20Points)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(10)
    ->ComputeStatistics("p95", Percentile95);
