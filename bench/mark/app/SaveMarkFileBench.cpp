// One save of a large marker project as the program makes it (the Save
// command and the auto-save): 20 tasks, each with a marker of 500 placed
// pieces.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <wx/app.h>

#include "bench/support/BenchProgram.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/MarkDataManage.h"
#include "garvel/marker/MarkTable.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceMarkInfo.h"
#include "mark/app/MarkApp.h"

namespace {
// 20 tasks of 500 pieces give 10,000 placed pieces in the saved file.
constexpr int Tasks = 20;
constexpr int PiecesPerTask = 500;

// The application object with a display, in a folder of its own, with the
// large project open.
class LargeProject
{
public:
    // Each step runs only when the one before succeeded, and m_ok records the outcome; the closing
    // save makes the file exist so its size can be measured.
    LargeProject()
    {
        m_ok = StartBenchProgram<CMarkApp>(m_folder, "/tmp/zuro-bench-XXXXXX", "ZuroBench");
        if (!m_ok)
            return;
        const wxString path = wxString::FromUTF8(m_folder + "/large.tmk");
        {
            CMarkDataManage project;
            m_ok = project.New(path);
        }
        m_ok = m_ok && App().OpenMarkFile(path);
        if (!m_ok)
            return;
        CMarkDataManage& project = App().GetMarkDataManage();
        const wxString garment = wxString::FromUTF8(m_folder + "/shirt.zid");
        for (int t = 0; t < Tasks; ++t)
        {
            CMarkData task;
            task.SetTaskName(wxString::Format(wxS("task %d"), t));
            MARKTABLE row;
            row.file = garment;
            row.size = wxS("M");
            row.sets = 10;
            task.AddTable(row);
            // Work continues on the returned pointer rather than on the local task.
            CMarkData* added = project.AddMarkData(&task);
            COneMark* marker = added->AddMark(wxString::FromUTF8("面布"));
            added->SetCurMark(marker);
            for (int p = 0; p < PiecesPerTask; ++p)
            {
                // Allocated here and handed to the marker's list by Add.
                PIECEMARKINFO* info = new PIECEMARKINFO;
                info->file = garment;
                info->size = wxS("M");
                info->name = wxString::Format(wxS("piece %d"), p);
                PIECEMARKMETHOD method;
                method.contourId = p + 1;
                // Fifty pieces a row, 20 apart, rows 15 apart: piece 123 lands at x 460, y 30,
                // turned 270.
                method.x = float(p % 50) * 20;
                method.y = float(p / 50) * 15;
                method.angle = float(p % 4) * 90;
                info->methods.Add(method);
                marker->GetMarkInfo().Add(info);
            }
        }
        m_ok = App().SaveMarkFile();
        // The size after the first save is taken as the bytes of every later save.
        m_bytes = m_ok ? std::filesystem::file_size(m_folder + "/large.tmk") : 0;
    }

    ~LargeProject() { std::filesystem::remove_all(m_folder); }

    static CMarkApp& App() { return *static_cast<CMarkApp*>(wxApp::GetInstance()); }
    bool Ok() const { return m_ok; }
    uintmax_t Bytes() const { return m_bytes; }

private:
    std::string m_folder;
    bool m_ok = false;
    uintmax_t m_bytes = 0;
};

void BM_SaveMarkFile(benchmark::State& state)
{
    // Static, so the project is built once, outside the timed loop, and reused by every run.
    static LargeProject project;
    if (!project.Ok())
    {
        state.SkipWithError("the project could not be made (no display?)");
        return;
    }
    for (auto _ : state)
    {
        const bool saved = LargeProject::App().SaveMarkFile();
        benchmark::DoNotOptimize(saved);
    }
    // Throughput is iterations times the file size measured in the constructor.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(project.Bytes()));
    state.counters["file_bytes"] = double(project.Bytes());
}
BENCHMARK(BM_SaveMarkFile)->Unit(benchmark::kMillisecond);
} // namespace
