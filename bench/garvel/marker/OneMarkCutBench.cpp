// Cut files and drawing of a marker: the NC export of 100 pieces with
// outlines of 2,000 points (written to a temporary folder), and one frame
// of the marker's drawing with 200 instances on a 1280 x 1024 canvas (their
// display lists compiled before timing; a frame compiles none).
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/glcanvas.h>
#include <wx/init.h>
#include <wx/utils.h>

#include "bench/support/BenchProgram.h"
#include "bench/support/BenchScene.h"
#include "bench/support/BenchWindow.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceData.h"

namespace {
// An oval of n points in 20 edges, counter-clockwise, with a wavy rim and
// a cut inner line.
std::unique_ptr<CPieceData> Piece(int k, int n)
{
    // perEdge is n / 20, so n = 2000 gives 100 steps and 101 points per edge, with neighbouring
    // edges sharing their end points. Only when n is a multiple of 20 does the last edge reach t =
    // 2π.
    auto d = std::make_unique<CPieceData>();
    d->SetFile("bench.dgn");
    d->SetSize("M");
    d->SetName(wxString::Format("P%d", k));
    d->SetColor(0x3080C0);
    // The radii cycle with k: rx runs 14 to 18 and ry runs 7 to 9.
    const float rx = 14 + k % 5, ry = 7 + k % 3;
    const int perEdge = n / 20;
    for (int e = 0; e < 20; ++e)
    {
        CPolylineFBase edge;
        for (int i = 0; i <= perEdge; ++i)
        {
            const double t = 2 * M_PI * (e * perEdge + i) / n;
            const double r = 1 + 0.05 * std::sin(7 * t);
            edge.AddPoint(float(rx * r * std::cos(t)), float(ry * r * std::sin(t)));
        }
        d->GetFrame()->Add(edge);
    }
    // The inner line is one diagonal segment across the middle, flagged as a cut line.
    CPolylineFBase inner;
    inner.AddPoint(-rx / 3, -ry / 3);
    inner.AddPoint(rx / 3, ry / 3);
    inner.SetCut(true);
    d->GetInner()->Add(inner);
    d->GetDir()->AddPoint(-rx / 2, 0);
    d->GetDir()->AddPoint(rx / 2, 0);
    d->CalcuArea();
    return d;
}

// count instances of distinct pieces in rows across a cloth of 1.5 m.
struct Lay
{
    CMarkData task;
    COneMark mark{&task};
    std::vector<std::unique_ptr<CPieceData>> pieces;

    // Each piece has a single target and one instance. Instance k goes to column k / 7 and row k %
    // 7, so k = 100 lands at (580, 52) and k = 199 lands at (1140, 72).
    Lay(int count, int points)
    {
        task.EnableShowSew(false);
        task.EnableShowFrame(true);
        task.EnableShowInner(true);
        task.EnableShowSize(false);
        mark.SetWidth(1.5f);
        CCurMarkPieces hands;
        for (int k = 0; k < count; ++k)
        {
            pieces.push_back(Piece(k, points));
            CPieceData* p = pieces.back().get();
            mark.AddTargetPiece(p, false, 1);
            CURMARKPIECE h;
            h.file = p->GetFile();
            h.size = p->GetSize();
            h.name = p->GetName();
            h.piece = p;
            h.method.x = 20.0f + 40 * float(k / 7);
            h.method.y = 12.0f + 20 * float(k % 7);
            hands.Add(h);
        }
        mark.AddMarkInfo(hands);
        mark.GetMarkLength();
    }
};

// GlScene opens a borderless 1280 x 1024 frame with a double-buffered GL canvas, makes a context
// current and sets an orthographic view. Any failed step returns early and leaves m_ok false.
class GlScene
{
public:
    GlScene()
    {
        if (!StartBenchToolkit<wxApp>("GarvelBench"))
            return;
        m_frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxDefaultSize, wxBORDER_NONE);
        m_frame->SetClientSize(1280, 1024);
        wxGLAttributes attributes;
        attributes.PlatformDefaults().RGBA().DoubleBuffer().EndList();
        m_canvas = new wxGLCanvas(m_frame, attributes, wxID_ANY, wxPoint(0, 0), wxSize(1280, 1024));
        m_frame->Show();
        // The canvas is waited on until it is shown, and only then is the context created and made
        // current.
        YieldUntilShown(m_canvas);
        m_context = std::make_unique<wxGLContext>(m_canvas);
        m_ok = m_context->IsOK() && m_canvas->SetCurrent(*m_context);
        if (!m_ok)
            return;
        glViewport(0, 0, 1280, 1024);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // The projection maps x from 0 to 1200 and y from 0 to 160 onto the whole viewport, which
        // holds the 1200 by 150 region passed to Draw.
        glOrtho(0, 1200, 0, 160, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    bool Ok() const { return m_ok; }

private:
    wxFrame* m_frame = nullptr;
    wxGLCanvas* m_canvas = nullptr;
    std::unique_ptr<wxGLContext> m_context;
    bool m_ok = false;
};
} // namespace

// Each iteration writes all 100 outlines again to the same file, and the folder is removed once
// timing ends.
static void BM_ExportNC100Pieces2000Points(benchmark::State& state)
{
    Lay lay(100, 2000);
    char pattern[] = "/tmp/garvel-nc-bench-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    const wxString path = wxString::FromUTF8(folder + "/cut.nc");
    for (auto _ : state)
        benchmark::DoNotOptimize(lay.mark.ExportNC(path, 5, 1, 0));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ExportNC100Pieces2000Points)->Unit(benchmark::kMillisecond);

static void BM_DrawFrame200Instances(benchmark::State& state)
{
    if (!BenchSceneReady<GlScene>(state, "no OpenGL context (no display?)"))
        return;
    // With 200 instances the last column sits at x = 20 + 40 * 28 = 1140, still inside the
    // 1200-wide view.
    Lay lay(200, 400);
    lay.mark.SetTableGrid(3, 8, 0, 8, 0, true, 0.2f);
    // The first frame builds the instances and their display lists.
    lay.mark.Draw(0, 0, 1200, 150);
    // glFinish blocks until the GL commands have completed, so the warm-up frame ends before
    // timing starts and each timed frame includes its rendering.
    glFinish();
    for (auto _ : state)
    {
        // Only the colour buffer is cleared between frames.
        glClear(GL_COLOR_BUFFER_BIT);
        lay.mark.Draw(0, 0, 1200, 150);
        glFinish();
    }
}
BENCHMARK(BM_DrawFrame200Instances)->Unit(benchmark::kMillisecond);
