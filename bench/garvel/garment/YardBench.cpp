// Grading a garment: the rules of a base size of 300 points applied to its
// ten sizes.
#include <cmath>

#include <benchmark/benchmark.h>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/Spline.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/garment/YardManage.h"
#include "garvel/garment/YardMethod.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"

namespace {
constexpr int kSizes = 10;
constexpr int kPieces = 10;
constexpr int kEdges = 3;        // curves around each piece
constexpr int kEdgePoints = 11;  // control points of each, ends shared

// Ten sizes, the base in the middle; the base size holds ten pieces, each
// closed by three curves of eleven control points (300 points in all), and
// every other size starts as a copy of it. Rules: a normal rule for every
// point, or for the corners only, stepping outward from the base.
struct Scene
{
    CGarment garment;
    CActionList* history = garment.GetActionList();
    int points = 0;

    explicit Scene(bool everyPoint)
    {
        CGrid* table = garment.GetSizeGrid();
        for (int c = 0; c < kSizes; ++c)
            table->AddColumn(wxString::Format("%d", 34 + 2 * c), 60);
        table->AddColumn("...", 60);
        table->SetPrimary(false, table->GetColumn(kSizes / 2)->GetName());
        history->GenNewData();
        CDataManage* base = history->GetDM(history->GetBaseSize());
        CYardManage* yards = history->GetYM();
        for (int k = 0; k < kPieces; ++k)
        {
            const float cx = float(k % 5) * 60, cy = float(k / 5) * 60;
            CPiece* piece = base->AddPiece(wxString::Format("P%d", k));
            CPointF* first = nullptr;
            CPointF* corner = nullptr;
            for (int e = 0; e < kEdges; ++e)
            {
                CSpline* curve = base->AddSpline();
                for (int i = 0; i < kEdgePoints; ++i)
                {
                    const bool lastOfLast = e == kEdges - 1 && i == kEdgePoints - 1;
                    CPointF* p = nullptr;
                    if (i == 0 && corner)
                        p = corner;
                    else if (lastOfLast)
                        p = first;
                    else
                    {
                        // Around a circle of radius 20, a little wavy.
                        const float a = 6.2831853f * float(e * (kEdgePoints - 1) + i) / float(kEdges * (kEdgePoints - 1));
                        const float r = 20 + float(i % 2);
                        p = base->GetPM()->NewPoint();
                        p->x(cx + r * std::cos(a));
                        p->y(cy + r * std::sin(a));
                        ++points;
                        const bool isCorner = i == 0 || i == kEdgePoints - 1;
                        if (everyPoint || isCorner)
                        {
                            CYardMethod* rule = yards->NewYard(p);
                            for (int row = 0; row < kSizes; ++row)
                            {
                                const float steps = float(row - kSizes / 2);
                                rule->GetGrid()->SetAsFloat(row, 0, steps * std::cos(a) * 0.5f);
                                rule->GetGrid()->SetAsFloat(row, 1, steps * std::sin(a) * 0.5f);
                            }
                        }
                    }
                    if (!first)
                        first = p;
                    curve->AddPoint(p);
                    corner = p;
                }
                piece->AddObject(CPiece::FRAME, curve);
            }
        }
        for (int c = 0; c < kSizes; ++c)
        {
            CDataManage* store = history->GetDM(table->GetColumn(c)->GetName());
            if (store != base)
                store->CopyData(base);
        }
    }
};

void GradeSizes(benchmark::State& state, bool everyPoint)
{
    Scene scene(everyPoint);
    CYardManage* yards = scene.history->GetYM();
    for (auto _ : state)
        yards->DoYard();
    state.counters["points"] = scene.points;
    state.counters["rules"] = yards->GetCount();
    state.counters["sizes"] = kSizes;
}

// Every point has its rule: each move bends only its own stretch of curve.
void BM_GradeEveryPointOfTenSizes(benchmark::State& state)
{
    GradeSizes(state, true);
}
BENCHMARK(BM_GradeEveryPointOfTenSizes)->Unit(benchmark::kMillisecond);

// Only the corners have rules: each move bends a whole curve.
void BM_GradeCornersOfTenSizes(benchmark::State& state)
{
    GradeSizes(state, false);
}
BENCHMARK(BM_GradeCornersOfTenSizes)->Unit(benchmark::kMillisecond);
} // namespace
