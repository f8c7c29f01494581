// The plot dialog at workshop sizes, on a task of 5 markers of 500 pieces
// each (50 along by 10 across, 11 m long on 1.6 m cloth):
// - opening the dialog, which makes the plot data of every marker for its
//   rows;
// - "&Write file" of the 5 markers with 12 blocks each (blocks of 0.95 m),
//   under its progress dialog, with the information table and split lines.
// The print server is not asked: the device's own commands are used.
#include <stdlib.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/grid.h>

#include "bench/support/BenchProgram.h"
#include "bench/support/BenchScene.h"
#include "garvel/foundation/Setting.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceData.h"
#include "mark/app/MarkApp.h"
#include "mark/output/PlotMarkDlg.h"
#include "output/Devices.h"
#include "tests/garvel/marker/MarkPieces.h"
#include "tests/garvel/marker/PlacedMark.h"

namespace {
// Five markers of 500 pieces each, 2500 in all.
constexpr int Markers = 5;
constexpr int PiecesPerMarker = 500;
// The block count that each marker's row must show before the write is timed; it follows from the
// marker length and the 0.95 m block length set below.
constexpr int Blocks = 12;

class Workshop
{
public:
    Workshop()
    {
        if (!StartBenchProgram<CMarkApp>(m_folder, "/tmp/zuro-plot-bench-XXXXXX", "ZuroPlotBench"))
            return;
        // Points the runtime directory into the scene's folder, which the destructor removes.
        setenv("XDG_RUNTIME_DIR", m_folder.c_str(), 1);
        if (!InitDevices())
            return;
        // No server: the commands are the device's own.
        CSetting::SetServerAddress(wxS("127.0.0.1"));
        // The plotter is set up before any dialog is made, so each dialog reads these values when
        // it builds its rows.
        PLOTTERCONFIG* plotter = GetPlotter();
        plotter->m_nResolution = 1016;
        plotter->m_fWidth = 1.6f;
        plotter->m_fBlockLength = 0.95f;
        MakeTask();
        // Set only after every step above succeeds; an early return leaves it false and Ready()
        // skips the benchmark.
        m_ok = true;
    }

    ~Workshop() { std::filesystem::remove_all(m_folder); }

    bool Ok() const { return m_ok; }
    // Joins a file name onto the scene's temporary folder.
    wxString File(const char* name) const { return wxString::FromUTF8(m_folder + "/" + name); }

private:
    void MakeTask()
    {
        CMarkData empty;
        empty.SetTaskName(wxS("Task"));
        CMarkDataManage& project = static_cast<CMarkApp*>(wxApp::GetInstance())->GetMarkDataManage();
        project.AddMarkData(&empty);
        project.SetMarkData(wxS("Task"));
        CMarkData* task = project.GetMarkData();
        for (int m = 0; m < Markers; ++m)
        {
            COneMark* mark = task->AddMark(wxString::Format(wxS("Cloth%d"), m));
            mark->SetWidth(1.6f);
            for (int i = 0; i < PiecesPerMarker; ++i)
            {
                // A deque keeps references to earlier elements valid on emplace_back, so the
                // pointers given to the markers survive the later additions.
                m_pieces.emplace_back();
                CPieceData& p = m_pieces.back();
                MarkPieces::Rectangle(p, "shirt.zid", "M", wxString::Format(wxS("P%d-%d"), m, i).utf8_str(), 20, 12);
                p.SetTextHeight(1);
                p.UpdateBox();
                p.CalcuArea();
                mark->AddTargetPiece(&p, false, 1);
                // i / 10 picks one of 50 columns along the marker and i % 10 one of 10 rows across
                // it; for example i = 123 is placed at x = 11 + 22 * 12 = 275, y = 7 + 14 * 3 =
                // 49.
                CCurMarkPieces list = NewInHand(p, 11 + 22.0f * float(i / 10), 7 + 14.0f * float(i % 10));
                mark->AddMarkInfo(list);
            }
        }
    }

    std::string m_folder;
    std::deque<CPieceData> m_pieces;
    bool m_ok = false;
};

Workshop& Shop() { return TheBenchScene<Workshop>(); }

bool Ready(benchmark::State& state)
{
    return BenchSceneReady<Workshop>(state, "the application could not be started (no display?)");
}
} // namespace

static void BM_OpenPlotDialog(benchmark::State& state)
{
    if (!Ready(state))
        return;
    for (auto _ : state)
    {
        // The dialog is both made and destroyed inside the loop, so each iteration pays for its
        // construction and destruction.
        CPlotMarkDlg dialog(0, nullptr);
        benchmark::DoNotOptimize(dialog.GetGrid()->GetNumberRows());
    }
    state.counters["markers"] = Markers;
    state.counters["pieces"] = Markers * PiecesPerMarker;
}

static void BM_WritePlotFile(benchmark::State& state)
{
    if (!Ready(state))
        return;
    CPlotMarkDlg dialog(0, nullptr);
    wxGrid* grid = dialog.GetGrid();
    // Every row is marked for plotting, so all five markers are written.
    for (int r = 0; r < grid->GetNumberRows(); ++r)
        grid->SetCellValue(r, CPlotMarkDlg::COL_PLOT, wxS("1"));
    dialog.GetSplitLineCheck()->SetValue(true);
    const wxString path = Shop().File("bench.plt");
    // Checks the first row's total against 12 before timing, so a change in block length or marker
    // size stops the benchmark instead of measuring a different job.
    if (grid->GetCellValue(0, CPlotMarkDlg::COL_TOTAL) != wxString::Format(wxS("%d"), Blocks))
    {
        state.SkipWithError("the markers do not have 12 blocks");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(dialog.WritePlotFile(path));
    state.counters["markers"] = Markers;
    state.counters["blocks"] = Markers * Blocks;
    // The size reported is that of the file left by the last iteration.
    state.counters["bytes"] = double(std::filesystem::file_size(std::string(path.utf8_str())));
}

BENCHMARK(BM_OpenPlotDialog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePlotFile)->Unit(benchmark::kMillisecond);
