// Painting the piece grid (DrawGrid) of a task of 200 pieces in 20 sizes:
// what every pick, band, drop and undo pays to show the counts again.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include "bench/support/BenchProgram.h"
#include "garvel/garment/Garment.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/MarkDataManage.h"
#include "garvel/marker/MarkTable.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceDataManage.h"
#include "mark/app/MarkGrid.h"
#include "tests/garvel/marker/GarmentPieces.h"

namespace {
constexpr int Pieces = 200;
constexpr int Sizes = 20;

// The grid on a frame of its own, showing a task whose one marker wants
// every piece of a garment of 200 pieces in 20 sizes, one set each.
class WideTask
{
public:
    WideTask()
    {
        // When the program cannot be started, the constructor stops here with m_grid still null,
        // so Grid() returns null and the benchmark skips instead of timing nothing.
        if (!StartBenchProgram<wxApp>(m_folder, "/tmp/zuro-grid-bench-XXXXXX", "ZuroGridBench"))
            return;

        std::vector<std::string> sizes, pieces;
        for (int s = 0; s < Sizes; ++s)
            sizes.push_back("S" + std::to_string(s));
        for (int p = 0; p < Pieces; ++p)
            pieces.push_back("P" + std::to_string(p));
        // The garment is saved into the scene's temporary folder and then loaded back, so the task
        // reads its pieces from a real file.
        const wxString garment = wxString::FromUTF8(m_folder + "/wide.zid");
        {
            CGarment g;
            GarmentPieces::Build(g, sizes, pieces);
            g.SetFile(garment);
            // The garment object lives only in this block; a failed save leaves the grid unmade.
            if (!g.Save(true, false))
                return;
        }
        if (!m_project.New(wxString::FromUTF8(m_folder + "/wide.tmk")))
            return;
        CPieceDataManage set;
        if (!m_project.LoadMarkPiece(garment, set, true))
            return;
        m_task = m_project.GetMarkData();
        // One table row per size with one set each asks for every piece in every size: 20 rows of
        // 200 pieces, 4000 pieces in all.
        for (const std::string& s : sizes)
        {
            MARKTABLE row;
            row.file = garment;
            // The row's size is the garment's size name with a fixed suffix appended.
            row.size = wxString::FromUTF8(s) + wxString::FromUTF8("顺");
            row.sets = 1;
            m_task->AddTable(row);
        }
        // The piece data is refreshed only after all 20 rows are in the table.
        m_task->RefleshPieceData(&m_project, false);
        m_task->SetMaterialGroup(false);
        COneMark* mark = m_task->AddMark(wxS("Shell"));
        mark->SetWidth(1.5f);
        // The marker is distributed its pieces before it becomes the current marker that the grid
        // will show.
        m_task->DistributeMark(mark);
        m_task->SetCurMark(mark);

        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("bench"), wxDefaultPosition, wxSize(1280, 400));
        m_grid = new CMarkGrid(m_frame, 10321, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxHSCROLL);
        m_grid->SetForegroundColour(*wxWHITE);
        m_grid->SetBackgroundColour(*wxBLACK);
        m_frame->Show();
        // The task is given to the grid last, once the frame is on the screen.
        m_grid->SetMarkData(m_task);
    }

    // Only the temporary folder is removed here; the frame and grid are not deleted.
    ~WideTask() { std::filesystem::remove_all(m_folder); }

    CMarkGrid* Grid() const
    {
        // Returns null unless the grid shows exactly 200 columns and 20 rows, so a task that came
        // out smaller is never timed as if it were the full one.
        return m_grid && m_grid->GetColumnCount() == Pieces && m_grid->GetRowCount() == Sizes ? m_grid : nullptr;
    }

private:
    std::string m_folder;
    CMarkDataManage m_project;
    CMarkData* m_task = nullptr;
    wxFrame* m_frame = nullptr;
    CMarkGrid* m_grid = nullptr;
};

void BM_DrawGrid200x20(benchmark::State& state)
{
    // Built once, on the first run of the benchmark, and shared by every later run; it is
    // destroyed at program exit.
    static WideTask scene;
    CMarkGrid* grid = scene.Grid();
    if (!grid)
    {
        state.SkipWithError("the task could not be made (no display?)");
        return;
    }
    for (auto _ : state)
        grid->DrawGrid(nullptr);
    // The counters report the grid's size as read from the grid, not the constants.
    state.counters["columns"] = grid->GetColumnCount();
    state.counters["rows"] = grid->GetRowCount();
}
BENCHMARK(BM_DrawGrid200x20)->Unit(benchmark::kMicrosecond);
} // namespace
