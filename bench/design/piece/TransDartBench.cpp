// The translate-dart dialog on garments of 500, 2,000 and 5,000 objects:
// opening it (the snapshot of the size and the grading rules, the first
// preview, and the data put back when it goes) and one keystroke in its
// scale field (the size cut down to the dart, the transfer run, drawn and
// put back), on a canvas of 1280 x 1024.
// Medians and 95th percentiles over repetitions.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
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
#include "design/piece/TransDartDlg.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/Line.h"
#include "garvel/garment/Garment.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"

namespace {
class TransDartScene
{
public:
    TransDartScene()
    {
        if (!StartBenchGarment(m_folder, "/tmp/vurovi-transdart-bench-XXXXXX", "VuroviPieceBench", "start.zid"))
            return;
        m_canvas = ShowBenchCanvas(m_frame, wxS("bench"), wxSize(1280, 1024));
        m_canvas->SetZoom(0.1f);
        m_canvas->SetPan(5, 5);
        m_ok = m_canvas->HasContext();
    }

    ~TransDartScene()
    {
        m_dialog.reset();
        std::filesystem::remove_all(m_folder);
    }

    bool Ok() const { return m_ok; }

    // A garment of that many objects: an outline of free lines with an
    // open dart, its transfer line, and short lines on a grid beside it.
    bool Prepare(int objects)
    {
        if (objects == m_objects)
            return true;
        // The open dialog belongs to the garment that goes.
        m_dialog.reset();
        CGarment& g = static_cast<CDesignApp*>(wxApp::GetInstance())->GetGarment();
        if (!g.New(wxString::FromUTF8(m_folder + "/dart" + std::to_string(objects) + ".zid")))
            return false;
        CDataManage* data = g.GetActionList()->GetDM();
        if (!data)
            return false;
        CPointManage* points = data->GetPM();
        auto pt = [points](float x, float y) { return NewPointAt(points, x, y); };
        CPointF *a = pt(0, 0), *b = pt(5, 0), *h = pt(10, 10), *c = pt(15, 0), *d = pt(20, 0), *e = pt(20, 20),
                *f = pt(0, 20);
        m_legA = data->AddLine(b, h)->GetID();
        m_legB = data->AddLine(h, c)->GetID();
        m_turning.Clear();
        m_turning.Add(data->AddLine(c, d)->GetID());
        m_turning.Add(data->AddLine(d, e)->GetID());
        data->AddLine(e, f);
        data->AddLine(f, a);
        data->AddLine(a, b);
        m_line = data->AddLine(pt(20, 15), pt(12, 11))->GetID();
        for (int i = data->GetObjectCount(); i < objects; ++i)
        {
            const float x = 30 + float(i % 50) * 6, y = float(i / 50) * 4;
            data->AddLine(pt(x, y), pt(x + 4, y + 2));
        }
        m_canvas->Render(true);
        m_objects = objects;
        return data->GetObjectCount() == objects;
    }

    // The dialog as the tool opens it, taken down again.
    void OpenAndClose()
    {
        CTransDartDlg dialog(m_canvas, 10287, wxS("CTransDartDlg"));
        dialog.SetData(m_canvas, m_legA, m_legB, m_line, &m_turning);
    }

    // A keystroke in the scale field of an open dialog.
    void Keystroke(const wxString& scale)
    {
        if (!m_dialog)
        {
            m_dialog = std::make_unique<CTransDartDlg>(m_canvas, 10287, wxS("CTransDartDlg"));
            m_dialog->SetData(m_canvas, m_legA, m_legB, m_line, &m_turning);
        }
        m_dialog->m_scaleText->SetValue(scale);
    }

private:
    std::string m_folder;
    wxFrame* m_frame = nullptr;
    CDesignWnd* m_canvas = nullptr;
    std::unique_ptr<CTransDartDlg> m_dialog;
    int m_legA = -1, m_legB = -1, m_line = -1;
    wxArrayInt m_turning;
    int m_objects = 0;
    bool m_ok = false;
};

TransDartScene& Scene() { return TheBenchScene<TransDartScene>(); }

bool Ready(benchmark::State& state)
{
    if (!Scene().Ok() || !Scene().Prepare(int(state.range(0))))
    {
        state.SkipWithError("the garment or the canvas could not be made (no display?)");
        return false;
    }
    return true;
}
} // namespace

static void BM_TransDartOpen(benchmark::State& state)
{
    if (!Ready(state))
        return;
    for (auto _ : state)
    {
        Scene().OpenAndClose();
        glFinish();
    }
    state.counters["objects"] = double(state.range(0));
}

static void BM_TransDartScaleKeystroke(benchmark::State& state)
{
    if (!Ready(state))
        return;
    bool half = false;
    for (auto _ : state)
    {
        Scene().Keystroke(half ? wxS("0.5") : wxS("0.6"));
        glFinish();
        half = !half;
    }
    state.counters["objects"] = double(state.range(0));
}

BENCHMARK(BM_TransDartOpen)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ComputeStatistics("p95", Percentile95);
BENCHMARK(BM_TransDartScaleKeystroke)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ComputeStatistics("p95", Percentile95);
