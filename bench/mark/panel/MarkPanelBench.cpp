// The marker panel's figures and scroll bar after a change of the current
// marker (UpdateMarkInfo), on a marker of 500 placed pieces: what the
// canvas and its tools pay after every move of a piece.
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>

#include "bench/support/BenchProgram.h"
#include "bench/support/NotchedPiece.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/MarkDataManage.h"
#include "garvel/marker/OneMark.h"
#include "mark/app/MarkApp.h"
#include "mark/app/MarkPanel.h"

namespace {
// 10 kinds of piece with 50 of each give the 500 placed pieces.
constexpr int Pieces = 10;
constexpr int PerPiece = 50;

// Zuro's application object with the panel on a frame of its own and a
// project whose current marker holds 500 placed pieces.
class PlacedMarker
{
public:
    PlacedMarker()
    {
        if (!StartBenchProgram<CMarkApp>(m_folder, "/tmp/zuro-panel-bench-XXXXXX", "ZuroPanelBench"))
            return;
        const wxString path = wxString::FromUTF8(m_folder + "/placed.tmk");
        {
            // This manager only creates the empty project file and is gone before the application
            // opens that file as its own.
            CMarkDataManage project;
            if (!project.New(path))
                return;
        }
        if (!App().OpenMarkFile(path))
            return;
        CMarkData* task = App().GetMarkDataManage().GetMarkData();
        COneMark* mark = task->AddMark(wxString::FromUTF8("面布"));
        mark->SetWidth(1.5f);
        CCurMarkPieces hands;
        for (int k = 0; k < Pieces; ++k)
        {
            // The pieces are owned by the scene, so the pointers handed to the marker stay valid
            // for as long as the scene lives.
            m_pieces[k] = std::make_unique<CPieceData>();
            NotchedPiece(*m_pieces[k], k, 12, 10);
            mark->AddTargetPiece(m_pieces[k].get(), false, PerPiece);
            for (int i = 0; i < PerPiece; ++i)
            {
                // n runs from 0 to 499 and fills columns of 12 down the cloth; for example n = 25
                // lands at x = 8 + 14 * 2 = 36, y = 7 + 12 * 1 = 19, and the last of the 42
                // columns holds 8 pieces.
                const int n = k * PerPiece + i;
                CURMARKPIECE h;
                // Only the ONEPIECE part of the placed piece is copied from the piece; the
                // position is set after it.
                static_cast<ONEPIECE&>(h) = m_pieces[k]->GetPiece();
                h.method.x = 8 + 14 * float(n / 12);
                h.method.y = 7 + 12 * float(n % 12);
                hands.Add(h);
            }
        }
        // All 500 placements are added in one call.
        mark->AddMarkInfo(hands);
        task->SetCurMark(mark);

        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("bench"), wxDefaultPosition, wxSize(1280, 900));
        m_panel = new CMarkPanel(m_frame, 10023, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
        m_frame->Show();
        // A first update runs before timing, so the timed loop measures repeated updates on an
        // unchanged marker.
        m_panel->UpdateMarkInfo();
        // The count is read back from the marker; when it is 0, Panel() returns null and the
        // benchmark skips.
        m_placed = mark->GetMarkPieceCount();
    }

    ~PlacedMarker() { std::filesystem::remove_all(m_folder); }

    static CMarkApp& App() { return *static_cast<CMarkApp*>(wxApp::GetInstance()); }
    CMarkPanel* Panel() const { return m_placed > 0 ? m_panel : nullptr; }
    int Placed() const { return m_placed; }

private:
    std::string m_folder;
    std::unique_ptr<CPieceData> m_pieces[Pieces];
    wxFrame* m_frame = nullptr;
    CMarkPanel* m_panel = nullptr;
    int m_placed = 0;
};

void BM_UpdateMarkInfo500(benchmark::State& state)
{
    // Built once, on the first run, and kept for every later run.
    static PlacedMarker scene;
    CMarkPanel* panel = scene.Panel();
    if (!panel)
    {
        state.SkipWithError("the marker could not be made (no display?)");
        return;
    }
    for (auto _ : state)
        panel->UpdateMarkInfo();
    // The counter reports the placed count read from the marker, not Pieces * PerPiece.
    state.counters["placed"] = scene.Placed();
}
BENCHMARK(BM_UpdateMarkInfo500)->Unit(benchmark::kMicrosecond);
} // namespace
