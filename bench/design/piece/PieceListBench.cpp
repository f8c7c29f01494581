// One paint of the piece list on the tool panel with 100 pieces: a strip
// 80 x 800 (ten cells and the partly shown eleventh) painted into a picture
// of its size, as its paint handler paints it. Medians and 95th
// percentiles over repetitions.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include "bench/support/BenchApp.h"
#include "bench/support/BenchCanvas.h"
#include "bench/support/BenchScene.h"
#include "bench/support/StoreBenchFixture.h"
#include "design/app/DesignApp.h"
#include "design/canvas/DesignWnd.h"
#include "design/piece/PieceListWnd.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/Line.h"
#include "garvel/garment/Garment.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"

namespace {
constexpr int Pieces = 100;
// The list is checked to come out at exactly this size, and the picture it paints into is made at
// the same size.
const wxSize ListSize(80, 800);

class ListScene
{
public:
    ListScene()
    {
        CDataManage* data = StartBenchDrawing(m_folder, "/tmp/vurovi-piece-list-bench-XXXXXX",
                                              "VuroviPieceBench", "pieces.zid");
        if (!data)
            return;
        CPointManage* points = data->GetPM();
        auto pt = [points](float x, float y) { return NewPointAt(points, x, y); };
        for (int i = 0; i < Pieces; ++i)
        {
            // Ten pieces to a row, 25 x 15 apart: for i = 13, x = 3 * 25 = 75 and y = 1 * 15 = 15.
            const float x = float(i % 10) * 25, y = float(i / 10) * 15;
            // The third corner is lowered by i % 3, so the right edges are 10, 11 or 12 long and
            // the pieces are not all the same shape.
            CPointF* c[4] = {pt(x, y), pt(x + 20, y), pt(x + 20, y + 10 + float(i % 3)), pt(x, y + 10)};
            // Zero-padded names, P000 to P099.
            CPiece* piece = data->AddPiece(wxString::Format(wxS("P%03d"), i));
            for (int k = 0; k < 4; ++k)
                piece->AddObject(CPiece::FRAME, data->AddLine(c[k], c[(k + 1) % 4])->GetID());
        }
        m_canvas = ShowBenchCanvas(m_frame, wxS("bench"), wxSize(640, 800));
        // The list gets a borderless frame of its own, placed to the right of the 640-wide canvas
        // so the two do not overlap.
        wxFrame* strip = new wxFrame(nullptr, wxID_ANY, wxS("list"), wxPoint(700, 0), wxDefaultSize, wxBORDER_NONE);
        m_list = new CPieceListWnd(strip, wxID_ANY);
        strip->SetClientSize(ListSize);
        strip->Show();
        // Pending events are handled first, so the frame is shown and sized before the list is
        // linked and its size is read.
        wxTheApp->Yield(true);
        m_list->SetCanvas(m_canvas);
        m_list->SetMaterial(wxString());
        // If the window system does not give the list exactly 80 x 800, or it does not report 10
        // pages, the benchmark is skipped rather than timing another layout.
        m_ok = m_list->GetClientSize() == ListSize && m_list->GetPageCount() == 10;
    }

    ~ListScene() { std::filesystem::remove_all(m_folder); }

    bool Ok() const { return m_ok; }
    void Paint()
    {
        // The memory DC draws into the kept bitmap and lets it go when it goes out of scope, so
        // each call can use the bitmap again.
        wxMemoryDC dc(m_picture);
        m_list->Draw(&dc);
    }

private:
    std::string m_folder;
    wxFrame* m_frame = nullptr;
    CDesignWnd* m_canvas = nullptr;
    CPieceListWnd* m_list = nullptr;
    wxBitmap m_picture{ListSize.x, ListSize.y};
    bool m_ok = false;
};

ListScene& Scene() { return TheBenchScene<ListScene>(); }
} // namespace

static void BM_PieceListPaint(benchmark::State& state)
{
    if (!BenchSceneReady<ListScene>(state, "the piece list could not be made (no display?)"))
        return;
    // Painting goes into a memory bitmap, so unlike the canvas benchmarks there is no glFinish
    // here.
    for (auto _ : state)
        Scene().Paint();
    state.counters["pieces"] = Pieces;
}

BENCHMARK(BM_PieceListPaint)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ComputeStatistics("p95", Percentile95);
