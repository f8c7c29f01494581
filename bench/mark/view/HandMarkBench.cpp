// Hand marking on the marker canvas: a mouse move with 1, 10 and 30 pieces
// in hand over a marker of 100 placed pieces (the whole move, through to the
// finished frame; the drawing of the hand alone; the frame alone), and the
// overlap depths Enter shows for two pieces put down across four neighbours
// each on a marker of 500.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include "garvel/marker/CurMarkPiece.h"
#include "garvel/marker/PieceNum.h"
#include "bench/mark/view/MarkerScene.h"
#include "bench/support/BenchWindow.h"

namespace {
// n pieces of the marker's kinds in hand, in rows of five about (x, y).
void FillHand(CMarkData* task, COneMark* mark, int n, float x, float y)
{
    CCurMarkPieces hand;
    for (int k = 0; k < n; ++k)
    {
        CURMARKPIECE piece;
        static_cast<ONEPIECE&>(piece) = *mark->GetPieceInfo(k % Scene::Pieces);
        piece.method.x = x + 14 * float(k % 5);
        piece.method.y = y + 12 * float(k / 5);
        hand.Add(piece);
    }
    task->SetCurPieces(hand);
}

void Move(CMarkWnd* canvas, int x, int y)
{
    SendBenchMouse(canvas, wxEVT_MOTION, wxPoint(x, y));
}

// range(0): pieces in hand; range(1): 0 the whole mouse move, 1 the hand
// drawn alone over the scene, 2 the frame without the move, for comparison.
void BM_HandMove(benchmark::State& state)
{
    CMarkWnd* canvas = TheScene().Show(100);
    if (!canvas)
    {
        state.SkipWithError("the canvas could not be made (no display?)");
        return;
    }
    CMarkData* task = TheScene().GetTask();
    canvas->FitGlobal();
    wxCommandEvent handMark(wxEVT_MENU, CMarkWnd::ID_HAND_MARK);
    canvas->OnToolCommand(handMark);
    FillHand(task, task->GetCurMark(), int(state.range(0)), 20, 20);
    const wxSize client = canvas->GetClientSize();
    // The display lists are built by the first frames.
    for (int k = 0; k < 3; ++k)
        Move(canvas, client.x / 2, client.y / 2);
    glFinish();
    int step = 0;
    for (auto _ : state)
    {
        // Back and forth, so that the hand stays in sight.
        const int dx = (step++ % 2) * 10;
        if (state.range(1) == 0)
            Move(canvas, client.x / 2 + dx, client.y / 2);
        else if (state.range(1) == 2)
            canvas->Render(false);
        else
            canvas->DrawCurPieces(false);
        glFinish();
    }
    task->NullCurPieces();
}
BENCHMARK(BM_HandMove)
    ->ArgNames({"inHand", "part"})
    ->Args({1, 0})
    ->Args({10, 0})
    ->Args({30, 0})
    ->Args({1, 1})
    ->Args({10, 1})
    ->Args({30, 1})
    ->Args({1, 2})
    ->Args({30, 2})
    ->Unit(benchmark::kMillisecond);

void BM_EnterOverlaps(benchmark::State& state)
{
    Scene& scene = TheScene();
    if (!scene.Show(500))
    {
        state.SkipWithError("the canvas could not be made (no display?)");
        return;
    }
    // A marker of its own, with two pieces put down where four placed
    // ones meet.
    CMarkData* task = scene.GetTask();
    COneMark* mark = scene.MakeMarker(500);
    task->SetCurMark(mark);
    mark->GetMarkLength();
    mark->UpdateCollision();
    CMarkWnd* canvas = scene.Show(500);
    task->SetCurMark(mark);
    canvas->FitGlobal();
    FillHand(task, mark, 2, 15, 13);
    CCurMarkPieces recorded = *task->GetCurPieces();
    mark->AddMarkInfo(recorded);
    task->NullCurPieces();
    canvas->Render(false);
    for (auto _ : state)
    {
        canvas->DrawOverlaps(recorded);
        glFinish();
    }
}
BENCHMARK(BM_EnterOverlaps)->Unit(benchmark::kMillisecond);
} // namespace
