// Filling the measuring dialogs' per-size tables once, as the tools do
// before showing them: the length dialog with 50 objects and the area
// dialog with 30 pieces, in a garment of 20 sizes replayed from its steps.
// Medians and 95th percentiles over repetitions.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include "bench/support/BenchApp.h"
#include "bench/support/StoreBenchFixture.h"
#include "bench/support/BenchCanvas.h"
#include "bench/support/BenchScene.h"
#include "design/app/DesignApp.h"
#include "design/canvas/DesignWnd.h"
#include "design/tools/MeasureAreaDlg.h"
#include "design/tools/MeasureLengthDlg.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Column.h"
#include "garvel/garment/Garment.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/PgmFree.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PtGenMethod.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"

namespace {
// The garment is made with this many sizes, and each timed fill builds its table across all of
// them.
constexpr int Sizes = 20;
constexpr int Objects = 50;
constexpr int Pieces = 30;

// Built once through TheBenchScene and shared by both benchmarks; any early return in the
// constructor leaves m_ok false, so BenchSceneReady skips the benchmark instead of running it on a
// half-made garment.
class MeasureScene
{
public:
    MeasureScene()
    {
        if (!StartBenchApp(m_folder, "/tmp/vurovi-measure-bench-XXXXXX", "VuroviToolsBench"))
            return;

        if (!NewBenchGarment(m_folder + "/scene.zid", Sizes, 100, wxS("150")))
            return;
        CGarment& g = static_cast<CDesignApp*>(wxApp::GetInstance())->GetGarment();
        CActionList* history = g.GetActionList();
        // The free lines and records below are added as history steps, so the new data comes
        // first.
        history->GenNewData();

        // Lines 1 to 50, slanted; then 30 rectangles 10 x 5 (lines 51 on,
        // four each), each made a piece.
        for (int i = 0; i < Objects; ++i)
        {
            // Line i runs from (0, 2i) to (20, 2i + 3); for example, i = 0 gives (0, 0) to (20,
            // 3). Its entry is i + 1.
            if (!AddFreeLine(history, 0, 2.0f * float(i), 20, 2.0f * float(i) + 3))
                return;
            // The second half subtracted.
            if (i == Objects / 2)
                m_entries.Add(-20);
            m_entries.Add(i + 1);
        }
        for (int k = 0; k < Pieces; ++k)
        {
            // A step of type 1: a free corner at (40 + 12 * (k % 6), 7 * (k / 6)), width and
            // height written as text, and two grids. That makes six rectangles a row over five
            // rows; for example, k = 7 sits at (52, 7).
            CMemFile rect;
            FreePoint(40 + 12.0f * float(k % 6), 7.0f * float(k / 6)).Save(&rect);
            rect.Write(wxString(wxS("10")));
            rect.Write(wxString(wxS("5")));
            CGrid().Save(&rect);
            CGrid().Save(&rect);
            CPiece piece(nullptr);
            piece.SetName(wxString::Format(wxS("P%d"), k));
            piece.SetEdgeData(1.0f);
            piece.SaveOldObj(false);
            for (int side = 1; side <= 4; ++side)
                piece.GetFrame().Add(Objects + 4 * k + side);
            CMemFile made;
            piece.Save(&made);
            if (!history->AddRecord(1, rect.GetData(), rect.GetLength()) ||
                !history->AddRecord(16, made.GetData(), made.GetLength()))
                return;
        }
        // The steps are replayed and size 150 is shown, so the pieces and objects are looked up in
        // that size's data.
        history->RefreshAllData();
        history->ShowSize(wxS("150"));
        CDataManage* shown = history->GetDM();
        for (int k = 0; shown && k < Pieces; ++k)
            if (CPiece* piece = shown->GetPiece(wxString::Format(wxS("P%d"), k)))
                m_pieces.push_back(piece);
        // 50 free lines plus 4 for each of the 30 rectangles makes 170 objects.
        if (!shown || m_pieces.size() != size_t(Pieces) || shown->GetObjectCount() != Objects + 4 * Pieces)
            return;

        // The frame and canvas are not shown on screen, since the dialogs only fill their tables.
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("bench"));
        m_canvas = new CDesignWnd(m_frame);
        m_length = new CMeasureLengthDlg(m_frame, CMeasureLengthDlg::ID, wxS("CMeasureLengthDlg"));
        m_area = new CMeasureAreaDlg(m_frame, CMeasureAreaDlg::ID, wxS("CMeasureAreaDlg"));
        m_ok = true;
    }

    ~MeasureScene() { std::filesystem::remove_all(m_folder); }

    bool Ok() const { return m_ok; }
    // The same entry list is passed on every call, so each iteration measures the same work.
    void FillLength() { m_length->Measure(m_canvas, &m_entries); }
    void FillArea() { m_area->Measure(m_canvas, &m_pieces); }

private:
    std::string m_folder;
    wxFrame* m_frame = nullptr;
    CDesignWnd* m_canvas = nullptr;
    CMeasureLengthDlg* m_length = nullptr;
    CMeasureAreaDlg* m_area = nullptr;
    wxArrayInt m_entries;
    std::vector<CPiece*> m_pieces;
    bool m_ok = false;
};

MeasureScene& Scene() { return TheBenchScene<MeasureScene>(); }
} // namespace

static void BM_FillLengthDialog(benchmark::State& state)
{
    if (!BenchSceneReady<MeasureScene>(state, "the garment could not be made (no display?)"))
        return;
    for (auto _ : state)
        Scene().FillLength();
    state.counters["sizes"] = Sizes;
    state.counters["objects"] = Objects;
}

static void BM_FillAreaDialog(benchmark::State& state)
{
    if (!BenchSceneReady<MeasureScene>(state, "the garment could not be made (no display?)"))
        return;
    for (auto _ : state)
        Scene().FillArea();
    state.counters["sizes"] = Sizes;
    state.counters["pieces"] = Pieces;
}

// The length fill is reported in microseconds and the area fill in milliseconds.
BENCHMARK(BM_FillLengthDialog)->Unit(benchmark::kMicrosecond)->Repetitions(15)->ComputeStatistics("p95", Percentile95);
BENCHMARK(BM_FillAreaDialog)->Unit(benchmark::kMillisecond)->Repetitions(15)->ComputeStatistics("p95", Percentile95);
