// One field change in the notch dialog on a garment of 5,000 objects
// (canvas 1280 x 1024): the Offset text of the notch changes, the notch
// takes it and the canvas draws the garment from a rebuilt display list.
// Medians and 95th percentiles over repetitions.
#include <filesystem>
#include <string>

#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include "bench/support/BenchApp.h"
#include "bench/support/BenchCanvas.h"
#include "bench/support/BenchScene.h"
#include "bench/support/StoreBenchFixture.h"
#include "design/app/DesignApp.h"
#include "design/canvas/DesignWnd.h"
#include "design/piece/FlagDlg.h"
#include "design/piece/ToolFlag.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/Line.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/Flag.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"

namespace {
// The constructor gives up unless the drawing holds exactly this many objects once the lines are
// added, so the drawing StartBenchDrawing returns must start empty for the scene to be ready.
constexpr int Objects = 5000;

class NotchScene
{
public:
    NotchScene()
    {
        CDataManage* data = StartBenchDrawing(m_folder, "/tmp/vurovi-notch-bench-XXXXXX",
                                              "VuroviPieceBench", "notches.zid");
        if (!data)
            return;
        CPointManage* points = data->GetPM();
        auto pt = [points](float x, float y) { return NewPointAt(points, x, y); };
        // Short lines on a grid of 100 x 50.
        CLine* first = nullptr;
        for (int i = 0; i < Objects; ++i)
        {
            // Lines sit 100 to a row and 3 apart: for i = 250, x = 50 * 3 = 150 and y = 2 * 3 = 6,
            // so the line runs from (150,6) to (152,7).
            const float x = float(i % 100) * 3, y = float(i / 100) * 3;
            CLine* line = data->AddLine(pt(x, y), pt(x + 2, y + 1));
            // The first line made is kept so the notch has an edge to sit on.
            if (!first)
                first = line;
        }
        if (!first || data->GetObjectCount() != Objects)
            return;
        m_notch = new CFlag(data);
        // The notch refers to its edge by id, not by pointer.
        m_notch->SetEdge(first->GetID());
        m_notch->SetPos(1);
        data->GetFlags().AddFlag(m_notch);
        // The start and end tables live in the scene because the dialog is given only their
        // addresses.
        CToolFlag::MakeTable(m_start);
        CToolFlag::MakeTable(m_end);

        m_canvas = ShowBenchCanvas(m_frame, wxS("bench"), wxSize(1280, 1024));
        m_canvas->SetZoom(0.3f);
        m_canvas->SetPan(5, 5);
        // The garment is drawn once before the dialog exists, so the timed changes start from a
        // drawn canvas.
        m_canvas->Render(true);
        m_dialog = new CFlagDlg(m_canvas, CFlagDlg::ID_DIALOG, wxS("CFlagDlg"));
        m_dialog->SetFlag(m_canvas, m_notch, &m_start, &m_end);
        // Readiness checks only the canvas's drawing context; the notch and dialog steps above
        // have no check of their own.
        m_ok = m_canvas->HasContext();
    }

    ~NotchScene() { std::filesystem::remove_all(m_folder); }

    bool Ok() const { return m_ok; }
    // The Offset field takes another text; the notch and the canvas follow.
    void ChangeOffset(const wxString& offset)
    {
        // The cast takes it that the Offset control is a text field; SetValue raises the text
        // event that the dialog reacts to.
        static_cast<wxTextCtrl*>(m_dialog->FindWindow(CFlagDlg::ID_OFFSET))->SetValue(offset);
    }

private:
    std::string m_folder;
    wxFrame* m_frame = nullptr;
    CDesignWnd* m_canvas = nullptr;
    CFlagDlg* m_dialog = nullptr;
    CFlag* m_notch = nullptr;
    CGrid m_start, m_end;
    bool m_ok = false;
};

NotchScene& Scene() { return TheBenchScene<NotchScene>(); }
} // namespace

static void BM_NotchDialogFieldChange(benchmark::State& state)
{
    if (!BenchSceneReady<NotchScene>(state, "the canvas could not be made (no display?)"))
        return;
    bool wider = false;
    for (auto _ : state)
    {
        // The two texts alternate, so each iteration gives the notch an offset different from the
        // one before.
        Scene().ChangeOffset(wider ? wxS("0.5") : wxS("0.25"));
        // glFinish waits for the queued drawing, so the redraw is counted in the iteration's time.
        glFinish();
        wider = !wider;
    }
    state.counters["objects"] = Objects;
}

BENCHMARK(BM_NotchDialogFieldChange)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ComputeStatistics("p95", Percentile95);
