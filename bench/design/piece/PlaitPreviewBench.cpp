// The pleat dialog's preview for one keystroke in its Length A field, on a
// garment of 100 pieces and 10 sizes (canvas 1280 x 1024): the size table
// cut down to the shown size, the temporary copy of the piece pleated along
// two lines and drawn, and everything put back.
// Medians and 95th percentiles over repetitions.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/textctrl.h>

#include "bench/support/BenchApp.h"
#include "bench/support/BenchCanvas.h"
#include "bench/support/BenchScene.h"
#include "bench/support/StoreBenchFixture.h"
#include "design/app/DesignApp.h"
#include "design/canvas/DesignWnd.h"
#include "design/piece/PlaitDlg.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/Line.h"
#include "garvel/drawing/SelObjInfoArray.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"

namespace {
constexpr int Pieces = 100;
constexpr int Sizes = 10;

class PleatScene
{
public:
    PleatScene()
    {
        CGarment* garment = StartBenchGarment(m_folder, "/tmp/vurovi-pleat-bench-XXXXXX",
                                              "VuroviPieceBench", "pleats.zid");
        if (!garment)
            return;
        CGarment& g = *garment;
        CGrid* table = g.GetSizeGrid();
        // The last column is not counted as a size, so columns are inserted before it until there
        // are Sizes of them: if the table starts with 2 columns, s runs from 1 to 9 and Z1 to Z9
        // are added, leaving 11 columns.
        for (int s = table->GetColumnCount() - 1; s < Sizes; ++s)
            table->InsertColumn(table->GetColumnCount() - 1, wxString::Format(wxS("Z%d"), s), 60);
        CDataManage* data = g.GetActionList()->GetDM();
        // Setup stops here if the drawing is missing or the size count did not come out at 10.
        if (!data || table->GetColumnCount() - 1 != Sizes)
            return;
        CPointManage* points = data->GetPM();
        auto pt = [points](float x, float y) { return NewPointAt(points, x, y); };
        // Rectangles of 20 x 10 on a grid; two lines across the first.
        for (int i = 0; i < Pieces; ++i)
        {
            // Ten rectangles to a row, 25 x 15 apart; piece 0 spans (0,0) to (20,10).
            const float x = float(i % 10) * 25, y = float(i / 10) * 15;
            CPointF* c[4] = {pt(x, y), pt(x + 20, y), pt(x + 20, y + 10), pt(x, y + 10)};
            CPiece* piece = data->AddPiece(wxString::Format(wxS("P%d"), i));
            for (int k = 0; k < 4; ++k)
                piece->AddObject(CPiece::FRAME, data->AddLine(c[k], c[(k + 1) % 4]));
            // Only the first piece is pleated; the rest add drawing work without taking part.
            if (i == 0)
                m_piece = piece;
        }
        // The lines at x = 5 and x = 15 run from y = -2 to 12, so both fully cross piece 0, whose
        // height is 0 to 10.
        for (float x : {5.0f, 15.0f})
        {
            stSELOBJINFO info;
            // Only the line at x = 5 is marked nearStart.
            info.nearStart = x < 10;
            info.id = data->AddLine(pt(x, -2), pt(x, 12))->GetID();
            m_lines.Add(info);
        }

        m_canvas = ShowBenchCanvas(m_frame, wxS("bench"), wxSize(1280, 1024));
        m_canvas->SetZoom(0.3f);
        m_canvas->SetPan(5, 5);
        m_canvas->Render(true);
        m_dialog = new CPlaitDlg(m_canvas, 10255, wxS("CPlaitDlg"));
        // The dialog is given the address of m_lines, so the selection has to stay in the scene
        // for as long as the dialog is used.
        m_dialog->SetData(m_canvas, m_piece, &m_lines);
        m_ok = m_canvas->HasContext();
    }

    ~PleatScene() { std::filesystem::remove_all(m_folder); }

    bool Ok() const { return m_ok; }
    // A keystroke in Length A: its text changes and the preview follows.
    void Keystroke(const wxString& length)
    {
        // The cast takes it that Length A is a text field; SetValue raises the text event that
        // starts the preview.
        static_cast<wxTextCtrl*>(m_dialog->FindWindow(CPlaitDlg::ID_LENGTH_A))->SetValue(length);
    }

private:
    std::string m_folder;
    wxFrame* m_frame = nullptr;
    CDesignWnd* m_canvas = nullptr;
    CPlaitDlg* m_dialog = nullptr;
    CPiece* m_piece = nullptr;
    CSelObjInfoArray m_lines;
    bool m_ok = false;
};

PleatScene& Scene() { return TheBenchScene<PleatScene>(); }
} // namespace

static void BM_PleatKeystrokePreview(benchmark::State& state)
{
    if (!BenchSceneReady<PleatScene>(state, "the canvas could not be made (no display?)"))
        return;
    bool longer = false;
    for (auto _ : state)
    {
        // The lengths alternate between 1 and 1.5, so each keystroke gives the preview a different
        // value from the one before.
        Scene().Keystroke(longer ? wxS("1.5") : wxS("1"));
        // glFinish waits for the preview to be drawn, so it counts in the time.
        glFinish();
        longer = !longer;
    }
    state.counters["pieces"] = Pieces;
    // The counters record the garment's pieces and sizes alongside the timings.
    state.counters["sizes"] = Sizes;
}

BENCHMARK(BM_PleatKeystrokePreview)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ComputeStatistics("p95", Percentile95);
