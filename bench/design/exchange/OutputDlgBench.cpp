// The output dialog on a garment of 40 pieces in 10 sizes (rectangles with
// a seam allowance, grain line and texts): the plot data generated from the
// garment and laid out, as every change of the dialog's lists does, and one
// frame of the preview showing all of it.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/utils.h>

#include "bench/design/BenchApp.h"
#include "design/exchange/GridPreviewWnd.h"
#include "design/exchange/OutputDlg.h"
#include "tests/garvel/marker/GarmentPieces.h"

namespace {
COutputDlg* TheDialog()
{
    static COutputDlg* dialog = [] {
        std::string folder;
        if (!StartBenchApp(folder, "/tmp/output-bench-XXXXXX", "VuroviBench"))
            return static_cast<COutputDlg*>(nullptr);
        CDesignApp* app = CDesignApp::Running();
        std::vector<std::string> sizes, pieces;
        for (int i = 0; i < 10; ++i)
            sizes.push_back("S" + std::to_string(i + 1));
        for (int i = 0; i < 40; ++i)
            pieces.push_back("Piece " + std::to_string(i + 1));
        GarmentPieces::Build(app->GetGarment(), sizes, pieces);
        app->GetGarment().SetFile(wxString::FromUTF8(folder + "/bench.zid"));
        COutputDlg* made = new COutputDlg(nullptr);
        made->Show();
        for (int i = 0; i < 400 && !made->GetPreview()->HasContext(); ++i)
        {
            wxTheApp->Yield(true);
            wxMilliSleep(5);
        }
        wxTheApp->Yield(true);
        made->GetPreview()->FitGlobal();
        return made;
    }();
    return dialog;
}
} // namespace

static void BM_OutputGenData(benchmark::State& state)
{
    COutputDlg* dialog = TheDialog();
    if (!dialog)
    {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state)
        dialog->GenData();
    state.counters["pieces"] = dialog->GetPlotData().GetDataCount();
}
BENCHMARK(BM_OutputGenData)->Unit(benchmark::kMillisecond);

static void BM_OutputPreviewFrame(benchmark::State& state)
{
    COutputDlg* dialog = TheDialog();
    if (!dialog || !dialog->GetPreview()->HasContext())
    {
        state.SkipWithError("no display");
        return;
    }
    dialog->GetPreview()->FitGlobal();
    for (auto _ : state)
        dialog->GetPreview()->Render();
}
BENCHMARK(BM_OutputPreviewFrame)->Unit(benchmark::kMillisecond);
