// The output dialog on a garment of 40 pieces in 10 sizes (rectangles with
// a seam allowance, grain line and texts): the plot data generated from the
// garment and laid out, as every change of the dialog's lists does, and one
// frame of the preview showing all of it.
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/utils.h>

#include "bench/support/BenchApp.h"
#include "bench/support/BenchWindow.h"
#include "design/exchange/GridPreviewWnd.h"
#include "design/exchange/OutputDlg.h"
#include "tests/garvel/marker/GarmentPieces.h"

namespace {
// The application with the garment and the dialog shown on it; the folder
// goes with the program.
struct OutputScene
{
    std::string folder;
    COutputDlg* dialog = nullptr;

    OutputScene()
    {
        if (!StartBenchApp(folder, "/tmp/vurovi-output-bench-XXXXXX", "VuroviExchangeBench"))
            return;
        CDesignApp* app = CDesignApp::Running();
        std::vector<std::string> sizes, pieces;
        for (int i = 0; i < 10; ++i)
            sizes.push_back("S" + std::to_string(i + 1));
        for (int i = 0; i < 40; ++i)
            pieces.push_back("Piece " + std::to_string(i + 1));
        GarmentPieces::Build(app->GetGarment(), sizes, pieces);
        app->GetGarment().SetFile(wxString::FromUTF8(folder + "/bench.zid"));
        dialog = new COutputDlg(nullptr);
        dialog->Show();
        YieldUntil([this] { return dialog->GetPreview()->HasContext(); });
        wxTheApp->Yield(true);
    }
    ~OutputScene()
    {
        if (!folder.empty())
            std::filesystem::remove_all(folder);
    }
};

COutputDlg* TheDialog()
{
    static OutputScene scene;
    return scene.dialog;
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
