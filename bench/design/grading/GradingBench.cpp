// One full paint of the per-size value popup's grid and of the two-column
// grading grid, with 40 sizes each, and of the size table with 40 sizes and
// 60 rows: at the size their dialogs give them, and wide (tall) enough to
// show every size (and row). Painted on an off-screen bitmap, as the paint
// handler paints on its buffer. And OK in the size-table dialog on a
// parametric garment of 12 sizes and 300 recorded segments, to the canvas
// drawn again. Medians and 95th percentiles over repetitions.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "bench/support/BenchApp.h"
#include "bench/support/StoreBenchFixture.h"
#include "bench/support/BenchCanvas.h"
#include "bench/support/BenchScene.h"
#include "design/app/DesignApp.h"
#include "design/canvas/DesignWnd.h"
#include "design/grading/DoubleYardGridWnd.h"
#include "design/grading/GridWnd.h"
#include "design/grading/SizeGridDlg.h"
#include "design/grading/SingleYardGridWnd.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Column.h"
#include "garvel/garment/Garment.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/PgmFree.h"
#include "garvel/piece/PtGenMethod.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"

namespace {
constexpr int Sizes = 40;
constexpr int Parts = 60;

class GradingScene
{
public:
    GradingScene()
    {
        if (!StartBenchApp(m_folder, "/tmp/vurovi-grading-bench-XXXXXX", "VuroviGradingBench"))
            return;

        if (!NewBenchGarment(m_folder + "/scene.zid", Sizes, 100, wxS("200")))
            return;
        CGarment& g = static_cast<CDesignApp*>(wxApp::GetInstance())->GetGarment();
        CGrid* table = g.GetSizeGrid();
        g.GetActionList()->GenNewData();

        // The popup's table: one value per size, graded 1.5 apart.
        CGrid values;
        for (int i = 0; i < Sizes; ++i)
            values.AddColumn(table->GetColumn(i)->GetName(), 60);
        values.SetPrimary(false, wxS("200"));
        values.AddRow(wxS("Yard data"), 20);
        for (int i = 0; i < Sizes; ++i)
            values.SetAsFloat(0, i, 40 + 1.5f * float(i));

        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("bench"));
        // As the popup and the grading dialog make them, then showing all.
        m_single[0] = Single(wxSize(400, 63), values);
        m_single[1] = Single(wxSize(80 + 60 * Sizes + 2, 63), values);
        m_double[0] = Double(wxSize(300, 150));
        m_double[1] = Double(wxSize(300, 20 + 20 * Sizes + 2));
        m_table[0] = Table(wxSize(600, 300), *table);
        m_table[1] = Table(wxSize(84 + 60 * (Sizes + 1) + 2, 25 + 20 * Parts + 2), *table);
        m_ok = true;
    }

    ~GradingScene() { std::filesystem::remove_all(m_folder); }

    bool Ok() const { return m_ok; }
    const std::string& Folder() const { return m_folder; }
    CYardGridWnd* Grid(bool single, bool whole) const
    {
        return single ? static_cast<CYardGridWnd*>(m_single[whole]) : m_double[whole];
    }
    CYardGridWnd* SizeTable(bool whole) const { return m_table[whole]; }

private:
    CSingleYardGridWnd* Single(const wxSize& size, const CGrid& values)
    {
        CSingleYardGridWnd* grid = new CSingleYardGridWnd(m_frame, wxID_ANY, wxPoint(0, 0), size);
        *grid = values;
        grid->SetAbsolute(false);
        grid->AdjustScrollbars();
        return grid;
    }

    CDoubleYardGridWnd* Double(const wxSize& size)
    {
        CDoubleYardGridWnd* grid = new CDoubleYardGridWnd(m_frame, wxID_ANY, wxPoint(0, 0), size);
        for (int r = 0; r < grid->GetRowCount(); ++r)
        {
            grid->SetAsFloat(r, 0, 0.5f * float(r - 20));
            grid->SetAsFloat(r, 1, 0.25f * float(r - 20));
        }
        grid->AdjustScrollbars();
        return grid;
    }

    // The garment's sizes, 60 measurements graded 1 apart from the base, in
    // relative display.
    CGridWnd* Table(const wxSize& size, const CGrid& sizes)
    {
        CGridWnd* grid = new CGridWnd(m_frame, wxID_ANY, wxPoint(0, 0), size);
        *grid = sizes;
        for (int r = 0; r < Parts; ++r)
        {
            grid->CGrid::AddRow(wxString::Format(wxS("Part %d"), r), 20);
            for (int i = 0; i < Sizes; ++i)
                grid->SetAsFloat(r, i, 50 + float(r) + float(i - 20));
        }
        grid->SetAbsolute(false);
        grid->UpdateRowHeaderWidth();
        return grid;
    }

    std::string m_folder;
    wxFrame* m_frame = nullptr;
    CSingleYardGridWnd* m_single[2] = {nullptr, nullptr};
    CDoubleYardGridWnd* m_double[2] = {nullptr, nullptr};
    CGridWnd* m_table[2] = {nullptr, nullptr};
    bool m_ok = false;
};

GradingScene& Scene() { return TheBenchScene<GradingScene>(); }

// The garment of the OK benchmark, open and shown on a canvas of its own.
class OkScene
{
public:
    static constexpr int OkSizes = 12;
    static constexpr int Steps = 300;

    OkScene()
    {
        if (!Scene().Ok())
            return;
        CDesignApp& app = *static_cast<CDesignApp*>(wxApp::GetInstance());
        m_path = wxString::FromUTF8(Scene().Folder() + "/ok.zid");
        CGarment& g = app.GetGarment();
        if (!g.New(m_path))
            return;
        g.UseActList(true);
        CGrid* table = g.GetSizeGrid();
        table->Free();
        for (int i = 0; i < OkSizes; ++i)
            table->AddColumn(wxString::Format(wxS("%d"), 150 + 5 * i), 60);
        table->AddColumn(wxS("..."), 60);
        table->SetPrimary(false, wxS("175"));
        table->AddRow(wxS("Bust"), 20);
        for (int i = 0; i < OkSizes; ++i)
            table->SetAsFloat(0, i, 80 + 4.0f * float(i));
        CActionList* history = g.GetActionList();
        history->GenNewData();
        for (int i = 0; i < Steps; ++i)
        {
            if (!AddFreeLine(history, float(i % 50), float(i / 50), float(i % 50) + 0.5f, float(i / 50) + 3))
                return;
        }
        history->RefreshAllData();
        if (!g.Save(false, false))
            return;

        m_canvas = ShowBenchCanvas(m_frame, wxS("ok bench"), wxSize(800, 600));
        m_ok = m_canvas->HasContext();
    }

    bool Ok() const { return m_ok; }
    const wxString& Path() const { return m_path; }
    CDesignWnd* Canvas() const { return m_canvas; }

private:
    wxString m_path;
    wxFrame* m_frame = nullptr;
    CDesignWnd* m_canvas = nullptr;
    bool m_ok = false;
};

OkScene& TheOkScene() { return TheBenchScene<OkScene>(); }

void Paint(benchmark::State& state, CYardGridWnd* (*which)(bool whole))
{
    if (!BenchSceneReady<GradingScene>(state, "the grids could not be made (no display?)"))
        return;
    CYardGridWnd* grid = which(state.range(0) != 0);
    const wxSize client = grid->GetClientSize();
    wxBitmap buffer(client.x, client.y);
    wxMemoryDC dc(buffer);
    for (auto _ : state)
        grid->Draw(&dc);
    state.counters["pixels"] = double(client.x) * client.y;
}
} // namespace

static void BM_PaintPopup40(benchmark::State& state)
{
    Paint(state, [](bool whole) { return Scene().Grid(true, whole); });
}

static void BM_PaintTwoColumn40(benchmark::State& state)
{
    Paint(state, [](bool whole) { return Scene().Grid(false, whole); });
}

static void BM_PaintSizeTable40x60(benchmark::State& state)
{
    Paint(state, [](bool whole) { return Scene().SizeTable(whole); });
}

// From OK, with one value of the table changed, to the canvas drawn: the
// table applied to the garment and its history, the garment saved and
// opened again with every size replayed (as the main window does after
// OK), the display list rebuilt and drawn.
static void BM_SizeTableOkToRedraw(benchmark::State& state)
{
    OkScene& scene = TheOkScene();
    if (!scene.Ok())
    {
        state.SkipWithError("the garment or the canvas could not be made (no display?)");
        return;
    }
    CDesignApp& app = *static_cast<CDesignApp*>(wxApp::GetInstance());
    int round = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        CSizeGridDlg* dialog = new CSizeGridDlg(nullptr);
        CGridWnd* grid = dialog->GetGridWnd();
        grid->SetAsFloat(0, 0, 79 + float(round++ % 2));
        grid->SetModified(true);
        state.ResumeTiming();
        const bool applied = dialog->ApplyToGarment();
        const bool opened = app.OpenGarment(scene.Path(), true);
        scene.Canvas()->Render(true);
        glFinish();
        state.PauseTiming();
        dialog->Destroy();
        wxTheApp->Yield(true);
        if (!applied || !opened)
            state.SkipWithError("OK or the reopening failed");
        state.ResumeTiming();
    }
    state.counters["steps"] = OkScene::Steps;
    state.counters["sizes"] = OkScene::OkSizes;
}

// At the dialog's size and whole; medians and 95th percentiles.
static void Runs(benchmark::internal::Benchmark* b)
{
    b->ArgName("whole")
        ->Arg(0)
        ->Arg(1)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(15)
        ->ComputeStatistics("p95", Percentile95);
}

BENCHMARK(BM_PaintPopup40)->Apply(Runs);
BENCHMARK(BM_PaintTwoColumn40)->Apply(Runs);
BENCHMARK(BM_PaintSizeTable40x60)->Apply(Runs);
BENCHMARK(BM_SizeTableOkToRedraw)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Repetitions(5)
    ->ComputeStatistics("p95", Percentile95);
