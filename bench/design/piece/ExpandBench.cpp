// The expand dialogs on a canvas of 1280 x 1024: the average expand
// preview of two sides 1,000 long spread by 1,000 cuts (the spread worked
// out and drawn into the overlay list), and opening the extend expand
// dialog on garments of 500, 2,000 and 5,000 objects (the snapshot of the
// size and the grading rules, the first preview run on the size cut down to
// the picks, and the data put back when it goes).
// Medians and 95th percentiles over repetitions.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>

#include "bench/support/BenchApp.h"
#include "bench/support/BenchCanvas.h"
#include "bench/support/BenchScene.h"
#include "bench/support/StoreBenchFixture.h"
#include "design/app/DesignApp.h"
#include "design/canvas/DesignWnd.h"
#include "design/piece/ExpandAvgDlg.h"
#include "design/piece/ExpandExtDlg.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/Line.h"
#include "garvel/garment/Garment.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "garvel/piece/PolylineF.h"

namespace {
class ExpandScene
{
public:
    ExpandScene()
    {
        if (!StartBenchGarment(m_folder, "/tmp/vurovi-expand-bench-XXXXXX", "VuroviPieceBench", "start.zid"))
            return;
        m_canvas = ShowBenchCanvas(m_frame, wxS("bench"), wxSize(1280, 1024));
        m_canvas->SetZoom(0.1f);
        m_canvas->SetPan(5, 5);
        m_ok = m_canvas->HasContext();
    }

    ~ExpandScene() { std::filesystem::remove_all(m_folder); }

    bool Ok() const { return m_ok; }
    CDesignWnd* Canvas() const { return m_canvas; }

    // A garment of that many objects: side B (0,0)-(40,0), side A
    // (0,20)-(20,20)-(40,20) in two lines, two cut lines across them, and
    // short lines on a grid beside them.
    bool Prepare(int objects)
    {
        if (objects == m_objects)
            return true;
        CGarment& g = static_cast<CDesignApp*>(wxApp::GetInstance())->GetGarment();
        if (!g.New(wxString::FromUTF8(m_folder + "/expand" + std::to_string(objects) + ".zid")))
            return false;
        CDataManage* data = g.GetActionList()->GetDM();
        if (!data)
            return false;
        CPointManage* points = data->GetPM();
        auto pt = [points](float x, float y) { return NewPointAt(points, x, y); };
        m_sideB = data->AddLine(pt(0, 0), pt(40, 0))->GetID();
        CPointF* middle = pt(20, 20);
        m_sideA.Clear();
        m_sideA.Add(data->AddLine(pt(0, 20), middle)->GetID());
        m_sideA.Add(data->AddLine(middle, pt(40, 20))->GetID());
        m_cuts.Clear();
        m_cuts.Add(data->AddLine(pt(10, -1), pt(10, 21))->GetID());
        m_cuts.Add(data->AddLine(pt(30, -1), pt(30, 21))->GetID());
        for (int i = data->GetObjectCount(); i < objects; ++i)
        {
            const float x = 50 + float(i % 50) * 6, y = float(i / 50) * 4;
            data->AddLine(pt(x, y), pt(x + 4, y + 2));
        }
        m_canvas->Render(true);
        m_objects = objects;
        return data->GetObjectCount() == objects;
    }

    void OpenExtendExpand()
    {
        CExpandExtDlg dialog(m_canvas, 10038, wxS("CExpandExtDlg"));
        dialog.SetData(m_canvas, m_sideA, m_sideB, m_cuts);
    }

private:
    std::string m_folder;
    wxFrame* m_frame = nullptr;
    CDesignWnd* m_canvas = nullptr;
    wxArrayInt m_sideA, m_cuts;
    int m_sideB = -1;
    int m_objects = 0;
    bool m_ok = false;
};

ExpandScene& Scene() { return TheBenchScene<ExpandScene>(); }
} // namespace

static void BM_ExpandAvgPreview(benchmark::State& state)
{
    if (!BenchSceneReady<ExpandScene>(state, "the canvas could not be made (no display?)"))
        return;
    CPolylineF lineA, lineB;
    for (int i = 0; i <= 100; ++i)
    {
        lineA.AddPoint(float(i) * 10, 0);
        lineB.AddPoint(float(i) * 10, 200);
    }
    CExpandAvgDlg dialog(Scene().Canvas(), 10262, wxS("CExpandAvgDlg"));
    dialog.m_cutCount = int(state.range(0));
    dialog.m_amountA = 0.5f;
    dialog.m_amountB = 0.25f;
    dialog.SetData(Scene().Canvas(), 1, &lineA, &lineB);
    for (auto _ : state)
    {
        dialog.UpdatePreview();
        glFinish();
    }
    Scene().Canvas()->DeleteOverlayList();
    state.counters["cuts"] = double(state.range(0));
}

static void BM_ExpandExtOpen(benchmark::State& state)
{
    if (!Scene().Ok() || !Scene().Prepare(int(state.range(0))))
    {
        state.SkipWithError("the garment or the canvas could not be made (no display?)");
        return;
    }
    for (auto _ : state)
    {
        Scene().OpenExtendExpand();
        glFinish();
    }
    state.counters["objects"] = double(state.range(0));
}

BENCHMARK(BM_ExpandAvgPreview)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ComputeStatistics("p95", Percentile95);
BENCHMARK(BM_ExpandExtOpen)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ComputeStatistics("p95", Percentile95);
