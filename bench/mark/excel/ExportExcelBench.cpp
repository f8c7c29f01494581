// Export Excel of a project of 20 tasks, as the command writes it after the
// file was chosen: every task and marker made current in the panel, its
// figures written, the workbook saved.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <wx/app.h>

#include "bench/support/BenchProgram.h"
#include "garvel/garment/Garment.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/MarkDataManage.h"
#include "garvel/marker/MarkTable.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceDataManage.h"
#include "mark/app/MainFrame.h"
#include "mark/app/MarkApp.h"
#include "tests/garvel/marker/GarmentPieces.h"

namespace {
// Each task holds two markers, so the export covers 40 markers.
constexpr int Tasks = 20;

// Zuro's main window on a project of 20 tasks, each with the rows of a
// shirt of four sizes and two materials, so two markers a task.
class TwentyTasks
{
public:
    // Writes the garment file, then the project, then creates and shows the main frame and opens
    // the project in it; m_frame is left null at any failure, and the benchmark skips on that.
    TwentyTasks()
    {
        if (!StartBenchProgram<CMarkApp>(m_folder, "/tmp/zuro-excel-bench-XXXXXX", "ZuroExcelBench"))
            return;

        const std::vector<std::string> sizes = {"S", "M", "L", "XL"};
        const wxString garment = wxString::FromUTF8(m_folder + "/shirt.zid");
        {
            CGarment g;
            GarmentPieces::Build(g, sizes, {"Front", "Back", "Sleeve", "Lining"});
            // The lining of every size takes a second material, which is what gives each task its
            // second marker.
            for (const std::string& size : sizes)
                g.GetActionList()->GetDM(wxString::FromUTF8(size))->GetPiece(wxS("Lining"))
                    ->SetMaterial(wxString::FromUTF8("里布"));
            g.SetFile(garment);
            if (!g.Save(true, false))
                return;
        }
        const wxString path = wxString::FromUTF8(m_folder + "/shirt.tmk");
        {
            CMarkDataManage project;
            // The garment's pieces are kept in the project.
            CPieceDataManage pieces;
            // The project keeps the garment's pieces, which the tasks' piece data are refreshed
            // from below.
            if (!project.New(path) || !project.LoadMarkPiece(garment, pieces, true))
                return;
            for (int t = 0; t < Tasks; ++t)
            {
                CMarkData task;
                task.SetTaskName(wxString::Format(wxS("task %d"), t));
                for (const std::string& size : sizes)
                {
                    MARKTABLE row;
                    row.file = garment;
                    row.size = wxString::FromUTF8(size + "顺");
                    // The sets cycle 1, 2, 3 over the tasks: task 4 has 2 sets per row.
                    row.sets = 1 + t % 3;
                    task.AddTable(row);
                }
                CMarkData* added = project.AddMarkData(&task);
                // The piece data are refreshed before the materials are gathered; then one marker
                // is added and distributed for each material.
                added->RefleshPieceData(&project, false);
                wxArrayString materials;
                added->GetAllMaterial(materials);
                for (const wxString& m : materials)
                    added->DistributeMark(added->AddMark(m));
                // The total is reported as the markers counter.
                m_markers += added->GetMarkCount();
            }
            if (!project.Save())
                return;
        }
        // The frame is made only after the project has been saved, and shown so that the export
        // works on a live panel.
        m_frame = new CMainFrame(nullptr, CMainFrame::ID, wxS("bench"));
        wxTheApp->SetTopWindow(m_frame);
        m_frame->Show();
        if (!App().OpenMarkFile(path))
            m_frame = nullptr;
    }

    ~TwentyTasks() { std::filesystem::remove_all(m_folder); }

    static CMarkApp& App() { return *static_cast<CMarkApp*>(wxApp::GetInstance()); }
    CMainFrame* Frame() const { return m_frame; }
    int Markers() const { return m_markers; }
    // A fixed path, so each iteration writes over the same workbook.
    wxString Workbook() const { return wxString::FromUTF8(m_folder + "/shirt.xlsx"); }

private:
    std::string m_folder;
    CMainFrame* m_frame = nullptr;
    int m_markers = 0;
};

void BM_ExportExcel20Tasks(benchmark::State& state)
{
    // Static, so the files and the window are built once, outside the timed loop.
    static TwentyTasks scene;
    CMainFrame* frame = scene.Frame();
    if (!frame)
    {
        state.SkipWithError("the project could not be made (no display?)");
        return;
    }
    for (auto _ : state)
    {
        if (!frame->ExportExcel(scene.Workbook()))
        {
            state.SkipWithError("the workbook was not written");
            return;
        }
    }
    state.counters["markers"] = scene.Markers();
}
BENCHMARK(BM_ExportExcel20Tasks)->Unit(benchmark::kMillisecond);
} // namespace
