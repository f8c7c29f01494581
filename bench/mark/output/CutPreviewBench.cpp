// The cut dialog's lines and its page preview at workshop sizes:
// - compiling the block view of 50,000 device polylines over 30 blocks (3
//   rows of 10 on a 1.6 m cutter with 2 m blocks), as SetData and every
//   edit do;
// - redrawing the block view of 20,000 device polylines: as a paint that
//   changes nothing does, after a zoom step (the whole strip and three
//   quarters of it in turn) and after a scroll by one block (three blocks
//   in view), the lines unchanged; and preparing it anew as a new marker
//   does;
// - MakePageLines of a marker of 100 pieces with 30 inner cuts each
//   (separate cuts, knife compensation), the whole marker as one page.
#include <stdlib.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <random>
#include <string>

#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "bench/support/BenchProgram.h"
#include "bench/support/BenchScene.h"
#include "bench/support/BenchWindow.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceData.h"
#include "mark/app/MarkApp.h"
#include "mark/output/CutMarkDlg.h"
#include "mark/output/PlotterView.h"
#include "output/Devices.h"
#include "output/PolylineIArray.h"
#include "tests/garvel/marker/MarkPieces.h"
#include "tests/garvel/marker/PlacedMark.h"

namespace {
constexpr int Polylines = 50000;
constexpr int RedrawPolylines = 20000;
constexpr int Rows = 3;
constexpr int Columns = 10;
constexpr int Pieces = 100;
constexpr int CutsPerPiece = 30;

// Zuro's application object on the display, in a folder of its own, with a
// marking task whose marker "Cloth" holds the pieces, and a preview in a
// window.
class Workshop
{
public:
    Workshop()
    {
        if (!StartBenchProgram<CMarkApp>(m_folder, "/tmp/zuro-cut-bench-XXXXXX", "ZuroOutputBench"))
            return;
        if (!InitDevices())
            return;
        MakeMarker();
        m_view = MakeView(Polylines, 0);
        m_redrawView = MakeView(RedrawPolylines, 420);
        m_ok = m_view && m_redrawView;
    }

    ~Workshop() { std::filesystem::remove_all(m_folder); }

    bool Ok() const { return m_ok; }
    CPlotterView* View() const { return m_view; }
    CPlotterView* RedrawView() const { return m_redrawView; }

private:
    void MakeMarker()
    {
        CMarkData empty;
        empty.SetTaskName(wxS("Task"));
        CMarkDataManage& project = static_cast<CMarkApp*>(wxApp::GetInstance())->GetMarkDataManage();
        project.AddMarkData(&empty);
        project.SetMarkData(wxS("Task"));
        CMarkData* task = project.GetMarkData();
        task->EnableShowSize(false);
        task->EnableShowGrain(false);
        COneMark* mark = task->AddMark(wxS("Cloth"));
        mark->SetWidth(1.6f);
        std::mt19937 random(7);
        std::uniform_real_distribution<float> at(1, 19);
        for (int i = 0; i < Pieces; ++i)
        {
            m_pieces.emplace_back();
            CPieceData& p = m_pieces.back();
            MarkPieces::Rectangle(p, "shirt.zid", "M", wxString::Format(wxS("P%d"), i).utf8_str(), 20, 12);
            for (int k = 0; k < CutsPerPiece; ++k)
            {
                CPolylineFBase cut;
                const float x = at(random), y = at(random) * 0.6f;
                cut.AddPoint(x, y);
                cut.AddPoint(x + 0.5f, y + 0.3f);
                cut.SetCut(true);
                p.GetInner()->Add(cut);
            }
            p.SetTextHeight(1);
            p.UpdateBox();
            p.CalcuArea();
            mark->AddTargetPiece(&p, false, 1);
            CCurMarkPieces list = NewInHand(p, 11 + 22.0f * float(i / 10), 7 + 14.0f * float(i % 10));
            mark->AddMarkInfo(list);
        }
        CUTCONFIG* cutter = GetCutConfig();
        cutter->m_bCutSew = 0;
        cutter->m_bSeparateCut = 1;
        cutter->m_bCompensate = 1;
        cutter->m_fCompensateWidth = 1;
    }

    // A preview of 1280 x 400 at the given height on the screen, fed with
    // that many short zigzags spread evenly over the grid of blocks; null
    // when it has no context or the grid is not the expected one.
    CPlotterView* MakeView(int polylines, int top)
    {
        wxFrame* frame = new wxFrame(nullptr, wxID_ANY, wxS("bench"), wxPoint(0, top), wxDefaultSize, wxBORDER_NONE);
        frame->SetClientSize(1280, 400);
        CPlotterView* view = new CPlotterView(frame);
        wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(view, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        YieldUntilShown(view);

        PLOTTERCONFIG config;
        config.Init();
        config.m_fWidth = 1.6f;
        config.m_fBlockLength = 2;
        const int width = config.GetBlockWidth(), length = config.GetBlockLength();
        CPolylineIArray lines;
        std::mt19937 random(11);
        std::uniform_int_distribution<int> x(0, Columns * length - 2000), y(0, Rows * width - 2000);
        for (int i = 0; i < polylines; ++i)
        {
            CPolylineI p;
            const int x0 = x(random), y0 = y(random);
            for (int k = 0; k < 5; ++k)
                p.AddPoint(x0 + 400 * k, y0 + (k % 2) * 300);
            lines.AddPolyline(p);
        }
        view->SetData(nullptr, &lines, wxS("Cloth"), false, false, true, &config, false);
        if (view->HasContext() && view->GetBlockRows() == Rows && view->GetBlockColumns() == Columns)
            return view;
        return nullptr;
    }

    std::string m_folder;
    std::deque<CPieceData> m_pieces;
    CPlotterView* m_view = nullptr;
    CPlotterView* m_redrawView = nullptr;
    bool m_ok = false;
};

Workshop& Shop() { return TheBenchScene<Workshop>(); }

bool Ready(benchmark::State& state)
{
    return BenchSceneReady<Workshop>(state, "the preview could not be made (no display?)");
}
} // namespace

static void BM_CompileBlockView(benchmark::State& state)
{
    if (!Ready(state))
        return;
    CPlotterView* view = Shop().View();
    for (auto _ : state)
    {
        view->Render(true);
        glFinish();
    }
    state.counters["polylines"] = Polylines;
    state.counters["blocks"] = Rows * Columns;
}

static void BM_RedrawBlockView(benchmark::State& state)
{
    if (!Ready(state))
        return;
    CPlotterView* view = Shop().RedrawView();
    view->FitAll();
    view->Render(false);
    glFinish();
    for (auto _ : state)
    {
        view->Render(false);
        glFinish();
    }
    state.counters["polylines"] = RedrawPolylines;
}

// The view changes between two rectangles of the strip (model units) on
// every redraw, as the wheel or a drag does.
static void RedrawBetween(benchmark::State& state, const float (&a)[4], const float (&b)[4])
{
    if (!Ready(state))
        return;
    CPlotterView* view = Shop().RedrawView();
    bool second = false;
    for (auto _ : state)
    {
        const float(&r)[4] = second ? b : a;
        view->ZoomToRect(r[0], r[1], r[2], r[3]);
        glFinish();
        second = !second;
    }
    view->FitAll();
    state.counters["polylines"] = RedrawPolylines;
}

static void BM_RedrawBlockViewZoomStep(benchmark::State& state)
{
    PLOTTERCONFIG config;
    config.Init();
    config.m_fWidth = 1.6f;
    config.m_fBlockLength = 2;
    const float length = float(Columns * Rows * config.GetBlockLength()), width = float(config.GetBlockWidth());
    const float whole[4] = {0, 0, length, width};
    const float step[4] = {length / 8, width / 8, length * 7 / 8, width * 7 / 8};
    RedrawBetween(state, whole, step);
}

static void BM_RedrawBlockViewScrollBlock(benchmark::State& state)
{
    PLOTTERCONFIG config;
    config.Init();
    config.m_fWidth = 1.6f;
    config.m_fBlockLength = 2;
    const float length = float(config.GetBlockLength()), width = float(config.GetBlockWidth());
    const float here[4] = {5 * length, 0, 8 * length, width};
    const float next[4] = {6 * length, 0, 9 * length, width};
    RedrawBetween(state, here, next);
}

static void BM_RebuildBlockView(benchmark::State& state)
{
    if (!Ready(state))
        return;
    CPlotterView* view = Shop().RedrawView();
    for (auto _ : state)
    {
        view->Render(true);
        glFinish();
    }
    state.counters["polylines"] = RedrawPolylines;
}

static void BM_MakePageLines(benchmark::State& state)
{
    if (!Ready(state))
        return;
    CCutMarkDlg dlg;
    CPolylineIArray out;
    // The cut order is made once, on first use.
    dlg.MakePageLines(wxS("Cloth"), out, 0, 0, 1000, 200);
    for (auto _ : state)
    {
        dlg.MakePageLines(wxS("Cloth"), out, 0, 0, 1000, 200);
        benchmark::DoNotOptimize(out.GetCount());
    }
    state.counters["lines"] = double(out.GetCount());
}

BENCHMARK(BM_CompileBlockView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawBlockView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawBlockViewZoomStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawBlockViewScrollBlock)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildBlockView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakePageLines)->Unit(benchmark::kMillisecond);
