// Template generate at 1280 x 1024 over a full canvas: 40 pieces of 2,000
// outline objects each (80,000 objects). One box selection as the user
// draws it (press, release): the objects the box touches found among all
// of them, toggled, and the canvas redrawn with its display list rebuilt.
// Arg 1: a box round one piece (2,000 objects toggled); arg 40: a box
// round the whole canvas. Each repetition selects, the next deselects.
// Medians and 95th percentiles over repetitions.
#include <cmath>
#include <filesystem>
#include <string>

#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <wx/frame.h>

#include "bench/support/BenchApp.h"
#include "bench/support/BenchCanvas.h"
#include "bench/support/BenchScene.h"
#include "design/canvas/DesignWnd.h"
#include "design/canvas/ToolManage.h"
#include "design/template/ToolZidGenerate.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Line.h"
#include "garvel/garment/Garment.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"

namespace {
constexpr int Pieces = 40;
constexpr int ObjectsPerPiece = 2000;
constexpr int Columns = 8;
constexpr float Pitch = 25;
constexpr float Radius = 10;

class GenerateScene
{
public:
    GenerateScene()
    {
        m_data = StartBenchDrawing(m_folder, "/tmp/vurovi-template-bench-XXXXXX",
                                   "VuroviTemplateBench", "template.zid");
        if (!m_data)
            return;
        for (int p = 0; p < Pieces; ++p)
            AddPiece(p);
        m_canvas = ShowBenchCanvas(m_frame, wxS("bench"), wxSize(1280, 1024));
        m_canvas->SetZoom(0.25f);
        m_canvas->SetPan(2, 2);
        m_canvas->GetToolManage()->SetTool(CToolZidGenerate::ToolId, CLASSINFO(CToolZidGenerate));
        m_ok = m_canvas->HasContext() && Tool();
    }

    ~GenerateScene() { std::filesystem::remove_all(m_folder); }

    bool Ok() const { return m_ok; }
    CDesignWnd* Canvas() const { return m_canvas; }
    CToolZidGenerate* Tool() const { return dynamic_cast<CToolZidGenerate*>(m_canvas->GetToolManage()->GetTool()); }

    // The box from model (x1, y1) to (x2, y2), pressed and released.
    void Box(float x1, float y1, float x2, float y2)
    {
        m_canvas->ModelToScreen(x1, y1);
        m_canvas->ModelToScreen(x2, y2);
        SendBenchMouse(m_canvas, wxEVT_LEFT_DOWN, wxPoint(int(x1), int(y1)), true);
        SendBenchMouse(m_canvas, wxEVT_LEFT_UP, wxPoint(int(x2), int(y2)), false);
    }

private:
    // A round piece of short lines, on a grid of Columns pieces a row.
    void AddPiece(int index)
    {
        const float cx = Radius + 2 + float(index % Columns) * Pitch;
        const float cy = Radius + 2 + float(index / Columns) * Pitch;
        CPointManage* points = m_data->GetPM();
        CPiece* piece = m_data->AddPiece(wxString::Format(wxS("P%d"), index));
        CPointF* first = nullptr;
        CPointF* last = nullptr;
        for (int i = 0; i < ObjectsPerPiece; ++i)
        {
            CPointF* next = nullptr;
            if (i + 1 < ObjectsPerPiece)
            {
                const double a = 2 * M_PI * (i + 1) / ObjectsPerPiece;
                next = points->NewPoint();
                next->x(cx + Radius * float(std::cos(a)));
                next->y(cy + Radius * float(std::sin(a)));
            }
            if (!first)
            {
                first = points->NewPoint();
                first->x(cx + Radius);
                first->y(cy);
                last = first;
            }
            CDataObj* line = m_data->AddLine(last, next ? next : first);
            line->SetPieceObj(true);
            piece->GetFrame().Add(line->GetID());
            last = next;
        }
    }

    std::string m_folder;
    wxFrame* m_frame = nullptr;
    CDesignWnd* m_canvas = nullptr;
    CDataManage* m_data = nullptr;
    bool m_ok = false;
};

GenerateScene& Scene() { return TheBenchScene<GenerateScene>(); }
} // namespace

static void BM_TemplateBoxSelection(benchmark::State& state)
{
    GenerateScene& scene = Scene();
    if (!scene.Ok())
    {
        state.SkipWithError("the canvas could not be made (no display?)");
        return;
    }
    const bool whole = state.range(0) == Pieces;
    const float x2 = whole ? Columns * Pitch + 2 : 2 * Radius + 3;
    const float y2 = whole ? (Pieces / Columns) * Pitch + 2 : 2 * Radius + 3;
    const size_t expected = whole ? size_t(Pieces) * ObjectsPerPiece : ObjectsPerPiece;
    for (auto _ : state)
    {
        scene.Box(0.5f, 0.5f, x2, y2);
        glFinish();
        const size_t held = scene.Tool()->GetSelection().size();
        if (held != 0 && held != expected)
            state.SkipWithError("the box did not take the objects it covers");
    }
    scene.Tool()->Reset();
}

BENCHMARK(BM_TemplateBoxSelection)
    ->Arg(1)
    ->Arg(Pieces)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ComputeStatistics("p95", Percentile95);
