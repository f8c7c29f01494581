// The turning of extracted plot outlines into objects and pieces, and its
// point lookup, which must answer as a walk of the point list in order does.
#include "design/app/PlotImport.h"

#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "design/exchange/ConvertDXF.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/Line.h"
#include "garvel/drawing/Spline.h"
#include "garvel/marker/PieceData.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "tests/support/PolylineHelpers.h"

namespace {
CPolylineFBase Polyline(const std::vector<std::pair<float, float>>& points)
{
    CPolylineFBase line;
    for (const auto& p : points)
        line.AddPoint(p.first, p.second);
    return line;
}
} // namespace

TEST(PlotImport, TheLookupAnswersAsTheWalkOfTheListInOrder)
{
    // Points crowded around a few places, many within the tolerance of
    // several earlier ones, some exactly at its edge.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> place(0, 5);
    std::uniform_real_distribution<float> jitter(-0.015f, 0.015f);
    CDataManage indexed(nullptr), walked(nullptr);
    CPlotImport plot(&indexed);
    std::vector<CPointF*> list;
    for (int i = 0; i < 4000; ++i)
    {
        float x = place(random) * 0.02f + jitter(random);
        float y = place(random) * 0.02f + jitter(random);
        if (i % 50 == 0 && !list.empty())
        {
            x = list[size_t(i) % list.size()]->x() + CPlotImport::Tolerance;
            y = list[size_t(i) % list.size()]->y() - CPlotImport::Tolerance;
        }
        CPointF* a = plot.FindOrNewPoint(x, y);
        CPointF* b = FindOrNewPoint(x, y, list, walked.GetPM(), CPlotImport::Tolerance);
        ASSERT_EQ(a->GetID(), b->GetID()) << i;
        ASSERT_EQ(a->x(), b->x());
        ASSERT_EQ(a->y(), b->y());
    }
    EXPECT_EQ(indexed.GetPM()->GetPointCount(), int(list.size()));
    EXPECT_GT(list.size(), 10u);
}

TEST(PlotImport, TwoPointsMakeALineMoreASplineThroughThemAndOneNothing)
{
    CDataManage store(nullptr);
    CPlotImport plot(&store);
    EXPECT_EQ(plot.AddPolyline(Polyline({{0, 0}})), -1);
    EXPECT_EQ(store.GetObjectCount(), 0);

    const int line = plot.AddPolyline(Polyline({{0, 0}, {5, 0}}));
    ASSERT_NE(store.GetObject(line), nullptr);
    EXPECT_TRUE(store.GetObject(line)->IsLine());

    // The second and third point merge: the spline holds them once.
    const int spline = plot.AddPolyline(Polyline({{5, 0}, {6, 1}, {6.005f, 1.005f}, {7, 1.5f}}));
    ASSERT_NE(store.GetObject(spline), nullptr);
    ASSERT_TRUE(store.GetObject(spline)->IsSpline());
    CSpline* s = static_cast<CSpline*>(store.GetObject(spline));
    EXPECT_TRUE(s->IsOnlyUsePts());
    EXPECT_EQ(s->GetPointCount(), 3);
    // The line's end is the spline's start.
    EXPECT_EQ(static_cast<CLine*>(store.GetObject(line))->GetPt2(), s->GetPoint(0));
    EXPECT_EQ(store.GetPM()->GetPointCount(), 4);
}

TEST(PlotImport, PiecesShareTheirOwnPointsOnlyAndTakeTheirGrainFromTheirWidth)
{
    // The same outline twice: a box 40 wide whose sides meet within 0.01.
    CPieceData first;
    first.SetName(wxS("A"));
    first.SetMaterial(wxS("M1"));
    first.GetFrame()->Add(Polyline({{0, 0}, {40, 0}, {40, 10}}));
    first.GetFrame()->Add(Polyline({{40.008f, 10.004f}, {0, 10}, {0.002f, -0.009f}}));
    first.GetInner()->Add(Polyline({{10, 5}, {30, 5}}));
    CPieceData second(first);
    second.SetName(wxS("B"));

    CDataManage store(nullptr);
    CPlotImport plot(&store);
    plot.AddPieceData(first, false);
    plot.AddPieceData(second, false);
    // Per piece: two corners shared, the far corners of the halves, the
    // inner line's two ends.
    EXPECT_EQ(store.GetPM()->GetPointCount(), 2 * (4 + 2));
    EXPECT_EQ(store.GetObjectCount(), 6);
    for (const char* name : {"A", "B"})
    {
        SCOPED_TRACE(name);
        CPiece* piece = store.GetPiece(name);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->GetMaterial(), wxS("M1"));
        EXPECT_EQ(piece->GetPieceNum(), 1);
        EXPECT_TRUE(piece->IsMakeOrgPiece());
        EXPECT_FALSE(piece->IsMakeMirrorPiece());
        float dx = 0, dy = 1;
        piece->GetGrainPos(dx, dy);
        EXPECT_NEAR(dx, -10, 1e-2);
        EXPECT_EQ(dy, 0);
        EXPECT_NEAR(piece->GetGrainLength(), 20, 1e-2);
        EXPECT_EQ(piece->GetGrainAngle(), 0);
    }

    // Structure mode: the inner lines only, no piece.
    CDataManage lines(nullptr);
    CPlotImport structure(&lines);
    structure.AddPieceData(first, true);
    EXPECT_EQ(lines.GetObjectCount(), 1);
    EXPECT_EQ(lines.GetPieceCount(), 0);
}
