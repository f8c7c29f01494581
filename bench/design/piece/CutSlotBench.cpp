// The cut-slot dialog's preview for one keystroke in its width field, with
// 200 selected lines on a canvas of 1280 x 1024: the slot step run on the
// shown size, the lines drawn in the slot colour and put back.
// Medians and 95th percentiles over repetitions.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "bench/support/BenchApp.h"
#include "bench/support/BenchCanvas.h"
#include "bench/support/BenchScene.h"
#include "design/app/DesignApp.h"
#include "design/canvas/DesignWnd.h"
#include "design/piece/CutSlotDlg.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/Line.h"
#include "garvel/garment/Garment.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"

namespace {
constexpr int Objects = 200;

class SlotScene
{
public:
    SlotScene()
    {
        CDataManage* data = StartBenchDrawing(m_folder, "/tmp/vurovi-cutslot-bench-XXXXXX",
                                              "VuroviPieceBench", "slots.zid");
        if (!data)
            return;
        // Short slanted lines on a grid, every one selected.
        CPointManage* points = data->GetPM();
        for (int i = 0; i < Objects; ++i)
        {
            CPointF* a = points->NewPoint();
            CPointF* b = points->NewPoint();
            a->x(float(i % 20) * 8);
            a->y(float(i / 20) * 8);
            b->x(a->x() + 5);
            b->y(a->y() + 3);
            m_ids.Add(data->AddLine(a, b)->GetID());
        }

        m_canvas = ShowBenchCanvas(m_frame, wxS("bench"), wxSize(1280, 1024));
        m_canvas->SetZoom(0.3f);
        m_canvas->SetPan(5, 5);
        m_canvas->Render(true);
        m_dialog = new CCutSlotDlg(m_canvas, 10353, wxS("Cut slot dialog"));
        m_dialog->SetContext(m_canvas, &m_ids);
        m_ok = m_canvas->HasContext();
    }

    ~SlotScene() { std::filesystem::remove_all(m_folder); }

    bool Ok() const { return m_ok; }
    // A keystroke in the width field: its text changes and the preview
    // follows.
    void Keystroke(const wxString& width) { m_dialog->GetWidthField()->SetValue(width); }

private:
    std::string m_folder;
    wxFrame* m_frame = nullptr;
    CDesignWnd* m_canvas = nullptr;
    CCutSlotDlg* m_dialog = nullptr;
    wxArrayInt m_ids;
    bool m_ok = false;
};

SlotScene& Scene() { return TheBenchScene<SlotScene>(); }
} // namespace

static void BM_CutSlotKeystrokePreview(benchmark::State& state)
{
    if (!BenchSceneReady<SlotScene>(state, "the canvas could not be made (no display?)"))
        return;
    bool wide = false;
    for (auto _ : state)
    {
        Scene().Keystroke(wide ? wxS("4.5") : wxS("4"));
        glFinish();
        wide = !wide;
    }
    state.counters["objects"] = Objects;
}

BENCHMARK(BM_CutSlotKeystrokePreview)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ComputeStatistics("p95", Percentile95);
