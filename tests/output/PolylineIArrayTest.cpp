#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "output/HpglReader.h"
#include "output/PolylineIArray.h"
#include "tests/support/GlTest.h"
#include "tests/support/PolylineHelpers.h"

namespace {
using Points = PolylineHelpers::IntPoints;
using PolylineHelpers::PointsOf;

CPolylineI Line(const Points& points, int pen = 1)
{
    CPolylineI p;
    for (const auto& q : points)
        p.AddPoint(q.first, q.second);
    p.SetPenNo(pen);
    return p;
}

CPolylineIArray Lines(const std::vector<Points>& lines)
{
    CPolylineIArray a;
    for (const Points& l : lines)
        a.AddPolyline(Line(l));
    return a;
}

std::vector<Points> All(const CPolylineIArray& a)
{
    std::vector<Points> out;
    for (int i = 0; i < a.GetCount(); ++i)
        out.push_back(PointsOf(*a.GetPolyline(i)));
    return out;
}

double TotalLength(const CPolylineIArray& a)
{
    double sum = 0;
    for (int i = 0; i < a.GetCount(); ++i)
        sum += a.GetPolyline(i)->Length();
    return sum;
}

// Lines that reach x = 250 and y = 150: across three columns and two rows of
// 100, on block edges and through a corner.
CPolylineIArray Plot()
{
    return Lines({
        {{0, 50}, {250, 50}},                           // along a row, through three blocks
        {{0, 0}, {250, 150}},                           // diagonal
        {{90, 90}, {110, 90}, {110, 110}, {90, 110}, {90, 90}}, // around the corner (100, 100)
        {{100, 0}, {100, 150}},                         // on the edge between two columns
        {{20, 120}, {80, 140}},                         // inside one block
        {{250, 150}},                                   // a single point at the far corner
        {{-30, -10}, {40, 20}},                         // starting below the origin
    });
}
} // namespace

TEST(PolylineIArrayBlocks, GridOfLinesReachingTwoHundredFiftyByOneHundredFifty)
{
    const CPolylineIArray plot = Plot();
    int rows = 0, cols = 0, sizeA = 0, sizeB = 0;
    EXPECT_EQ(plot.CalcuBlocks(100, 100, &rows, &cols, &sizeA, &sizeB), 6);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(cols, 3);
    EXPECT_EQ(sizeA, 280);
    EXPECT_EQ(sizeB, 160);
    EXPECT_EQ(plot.CalcuBlocks(100, 100, nullptr, nullptr, nullptr, nullptr), 6);

    // A line ending on the far edge needs no further block; one unit more does.
    const CPolylineIArray edge = Lines({{{0, 0}, {200, 100}}});
    EXPECT_EQ(edge.CalcuBlocks(100, 100, &rows, &cols, nullptr, nullptr), 2);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(cols, 2);
    EXPECT_EQ(Lines({{{0, 0}, {201, 101}}}).CalcuBlocks(100, 100, &rows, &cols, nullptr, nullptr), 6);

    // No blocks without points, or without a block size.
    EXPECT_EQ(CPolylineIArray().CalcuBlocks(100, 100, &rows, &cols, &sizeA, &sizeB), 0);
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(sizeA, 0);
    EXPECT_EQ(plot.CalcuBlocks(0, 100, &rows, &cols, nullptr, nullptr), 0);
    EXPECT_EQ(plot.CalcuBlocks(100, -5, &rows, &cols, nullptr, nullptr), 0);
    // Everything at or below the origin is one block.
    EXPECT_EQ(Lines({{{-50, -50}, {0, 0}}}).CalcuBlocks(100, 100, &rows, &cols, nullptr, nullptr), 1);
}

TEST(PolylineIArrayBlocks, BothTrimFormsAndTheSplitAgreeAndHoldEveryLineOnce)
{
    const CPolylineIArray plot = Plot();
    int rows = 0, cols = 0;
    const int total = plot.CalcuBlocks(100, 100, &rows, &cols, nullptr, nullptr);
    std::vector<CPolylineIArray> split;
    ASSERT_TRUE(plot.SplitBlocks(100, 100, rows, cols, split));
    ASSERT_EQ(int(split.size()), total);

    double length = 0;
    int points = 0;
    for (int k = 0; k < total; ++k)
    {
        const int r = k / cols;
        const int c = k % cols;
        CPolylineIArray byCell, byIndex;
        plot.Trim(r, c, &byCell, 100.0f, 100.0f, nullptr);
        plot.Trim(k, &byIndex, 100.0f, 100.0f, cols, nullptr);
        EXPECT_EQ(All(byCell), All(byIndex)) << "block " << k;
        EXPECT_EQ(All(byCell), All(split[size_t(k)])) << "block " << k;
        length += TotalLength(byCell);
        // Every part lies in its block (the outer blocks reach beyond).
        for (const Points& line : All(byCell))
            for (const auto& q : line)
            {
                EXPECT_TRUE(c == 0 || q.first >= c * 100) << "block " << k;
                EXPECT_TRUE(c == cols - 1 || q.first <= (c + 1) * 100) << "block " << k;
                EXPECT_TRUE(r == 0 || q.second >= r * 100) << "block " << k;
                EXPECT_TRUE(r == rows - 1 || q.second <= (r + 1) * 100) << "block " << k;
                ++points;
            }
    }
    // Cut points are rounded to whole units: the length keeps within them.
    EXPECT_NEAR(length, TotalLength(plot), 4.0);

    // The edge line x = 100 goes whole to the column right of it.
    CPolylineIArray b;
    plot.Trim(0, 1, &b, 100, 100);
    bool edgeFound = false;
    for (const Points& line : All(b))
        edgeFound = edgeFound || line == Points{{100, 0}, {100, 100}};
    EXPECT_TRUE(edgeFound);
    plot.Trim(0, 0, &b, 100, 100);
    for (const Points& line : All(b))
        for (size_t i = 1; i < line.size(); ++i)
            EXPECT_FALSE(line[i - 1].first == 100 && line[i].first == 100) << "edge line also in column 0";

    // A line inside one block comes out as it was; the square around the
    // corner falls into four quarters that meet on the edges.
    plot.Trim(1, 0, &b, 100, 100);
    EXPECT_EQ(All(b).back(), (Points{{20, 120}, {80, 140}}));
    plot.Trim(1, 1, &b, 100, 100);
    bool quarter = false;
    for (const Points& line : All(b))
        quarter = quarter || line == Points{{110, 100}, {110, 110}, {100, 110}};
    EXPECT_TRUE(quarter);

    // The single point is in the last block; what starts below the origin in the first.
    plot.Trim(5, &b, 100, 100, 3);
    EXPECT_EQ(All(b).back(), (Points{{250, 150}}));
    plot.Trim(0, &b, 100, 100, 3);
    EXPECT_EQ(All(b).back(), (Points{{-30, -10}, {40, 20}}));

    // Outside the grid, or with no columns: nothing.
    plot.Trim(2, 0, &b, 100, 100);
    EXPECT_EQ(b.GetCount(), 0);
    plot.Trim(0, 3, &b, 100, 100);
    EXPECT_EQ(b.GetCount(), 0);
    plot.Trim(1, &b, 100, 100, 0);
    EXPECT_EQ(b.GetCount(), 0);
}

TEST(PolylineIArrayBlocks, PensAndSelectionGoWithTheParts)
{
    CPolylineIArray a;
    a.AddPolyline(Line({{50, 50}, {150, 50}}, 7));
    a.GetPolyline(0)->Select(true);
    CPolylineIArray b;
    a.Trim(0, 1, &b, 100, 100);
    ASSERT_EQ(b.GetCount(), 1);
    EXPECT_EQ(b.GetPolyline(0)->GetPenNo(), 7);
    EXPECT_TRUE(b.GetPolyline(0)->IsSelected());
    EXPECT_EQ(PointsOf(*b.GetPolyline(0)), (Points{{100, 50}, {150, 50}}));
}

TEST(PolylineIArrayTransforms, MoveScaleTurnMirrorAndSelect)
{
    CPolylineIArray a = Lines({{{10, 20}, {40, 20}, {40, 30}}});
    a.Offset(-10, 5);
    EXPECT_EQ(All(a), (std::vector<Points>{{{0, 25}, {30, 25}, {30, 35}}}));
    a.AlignZero();
    EXPECT_EQ(All(a), (std::vector<Points>{{{0, 0}, {30, 0}, {30, 10}}}));
    a.Scale(1.5f, -0.5f);
    EXPECT_EQ(All(a), (std::vector<Points>{{{0, 0}, {45, 0}, {45, -5}}}));

    // A quarter turn keeps the lower-left corner of the box in place.
    CPolylineIArray t = Lines({{{100, 200}, {130, 200}, {130, 210}}});
    t.Rotate(90);
    EXPECT_EQ(All(t), (std::vector<Points>{{{110, 200}, {110, 230}, {100, 230}}}));
    t.Rotate(-90);
    EXPECT_EQ(All(t), (std::vector<Points>{{{100, 200}, {130, 200}, {130, 210}}}));
    t.Mirror();
    EXPECT_EQ(All(t), (std::vector<Points>{{{100, 210}, {130, 210}, {130, 200}}}));
    t.Mirror(false);
    EXPECT_EQ(All(t), (std::vector<Points>{{{130, 210}, {100, 210}, {100, 200}}}));

    CPolylineIArray s = Lines({{{0, 0}, {10, 10}}, {{5, 5}, {6, 6}}, {{50, 50}, {60, 60}}});
    s.AddPolyline(CPolylineI());
    wxArrayInt picked;
    s.Select(12, 12, -1, -1, picked);
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_EQ(picked[0], 0);
    EXPECT_EQ(picked[1], 1);
}

// Drawings read from plot files as they were found: one spans more than
// the int range, another would leave it when turned about its corner. They
// are refused untouched; one that fits moves and turns exactly.
TEST(PolylineIArrayTransforms, WhatWouldLeaveTheIntRangeIsRefusedNotSquashed)
{
    struct Case
    {
        const char* name;
        const char* hpgl;
        bool aligns, turns;
    };
    const Case cases[] = {
        {"wider than the int range", "PU-2000000000,0;PD2000000000,0;", false, false},
        {"turned past the int range", "PU2000000000,-2000000000;PD2000000010,0;", true, false},
        {"large but in range", "PU-1000000000,-5;PD1000000000,7;", true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CPolylineIArray read;
        ASSERT_TRUE(CHpglReader::Read(c.hpgl, strlen(c.hpgl), read));
        const std::vector<Points> before = All(read);
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        read.GetBoundRect(x1, y1, x2, y2);

        CPolylineIArray moved(read);
        EXPECT_EQ(moved.AlignZero(), c.aligns);
        int a1 = 0, b1 = 0, a2 = 0, b2 = 0;
        moved.GetBoundRect(a1, b1, a2, b2);
        if (c.aligns)
            EXPECT_EQ(std::vector<long long>({a1, b1, a2, b2}),
                      std::vector<long long>({0, 0, (long long)x2 - x1, (long long)y2 - y1}));
        else
            EXPECT_EQ(All(moved), before);

        CPolylineIArray turned(read);
        EXPECT_EQ(turned.Rotate(90), c.turns);
        if (c.turns)
        {
            // A quarter turn and back gives the drawing as it was.
            EXPECT_TRUE(turned.Rotate(-90));
            EXPECT_EQ(All(turned), before);
        }
        else
            EXPECT_EQ(All(turned), before);
        CPolylineIArray slanted(read);
        if (!c.turns)
        {
            EXPECT_FALSE(slanted.Rotate(45));
            EXPECT_EQ(All(slanted), before);
        }
    }
    CPolylineIArray none;
    EXPECT_TRUE(none.AlignZero());
    EXPECT_TRUE(none.Rotate(90));
    CPolylineIArray t = Lines({{{0, 0}, {10, 0}}});
    EXPECT_FALSE(t.Rotate(NAN));
    EXPECT_EQ(All(t), (std::vector<Points>{{{0, 0}, {10, 0}}}));
}

TEST(PolylineIArrayCutting, KnifeRunsPastTheEnds)
{
    CPolylineIArray a;
    a.AddPolyline(Line({{0, 0}, {100, 0}, {100, 50}}, 2));
    a.AddPolyline(Line({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, 102));
    a.AddPolyline(Line({{0, 0}, {100, 0}}, 1));
    a.ExtendKnife(2, 15);
    EXPECT_EQ(PointsOf(*a.GetPolyline(0)), (Points{{-15, 0}, {0, 0}, {100, 0}, {100, 50}, {100, 65}}));
    // A closed outline (here a knife line still to be dashed) runs on over its start.
    EXPECT_EQ(PointsOf(*a.GetPolyline(1)), (Points{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 5}}));
    EXPECT_EQ(PointsOf(*a.GetPolyline(2)), (Points{{0, 0}, {100, 0}}));
    a.ExtendKnife(2, 0);
    EXPECT_EQ(a.GetPolyline(0)->GetCount(), 5);
}

TEST(PolylineIArrayCutting, DashesWithTheNewPenAndDrawingFirst)
{
    CPolylineIArray a;
    a.AddPolyline(Line({{0, 0}, {100, 0}}, 102));
    a.AddPolyline(Line({{0, 0}, {0, 10}}, 1));
    a.AddPolyline(Line({{0, 0}, {30, 0}, {30, 30}}, 102));
    a.ConvertToDashWithPen(102, 2, 30, 10);
    std::vector<Points> expected = {{{0, 0}, {30, 0}}, {{40, 0}, {70, 0}}, {{80, 0}, {100, 0}},
                                    {{0, 0}, {0, 10}}, {{0, 0}, {30, 0}}, {{30, 10}, {30, 30}}};
    EXPECT_EQ(All(a), expected);
    for (int i = 0; i < a.GetCount(); ++i)
        EXPECT_EQ(a.GetPolyline(i)->GetPenNo(), i == 3 ? 1 : 2);

    a.SortDrawCut(1);
    EXPECT_EQ(All(a).front(), (Points{{0, 0}, {0, 10}}));
    EXPECT_EQ(All(a)[1], (Points{{0, 0}, {30, 0}}));

    // Without a dash or a gap the lines only change pen.
    CPolylineIArray b;
    b.AddPolyline(Line({{0, 0}, {100, 0}}, 105));
    b.ConvertToDashWithPen(105, 5, 0, 10);
    EXPECT_EQ(All(b), (std::vector<Points>{{{0, 0}, {100, 0}}}));
    EXPECT_EQ(b.GetPolyline(0)->GetPenNo(), 5);

    // A pattern of more than a million dashes is no pattern: the line stays whole.
    CPolylineIArray fine;
    fine.AddPolyline(Line({{0, 0}, {30000000, 0}}, 102));
    fine.ConvertToDashWithPen(102, 2, 10, 10);
    EXPECT_EQ(All(fine), (std::vector<Points>{{{0, 0}, {30000000, 0}}}));

    // Edge lines are drawn dashed from their start.
    CPolylineIArray edges;
    Line({{0, 0}, {0, 100}}).MakeDash(1, &edges, 45, 10);
    EXPECT_EQ(All(edges), (std::vector<Points>{{{0, 0}, {0, 45}}, {{0, 55}, {0, 100}}}));
}

TEST(PolylineIArrayCopy, CopiesAreDeep)
{
    CPolylineIArray a = Lines({{{0, 0}, {1, 1}}});
    CPolylineIArray b(a);
    b.GetPolyline(0)->SetPoint(0, 9, 9);
    EXPECT_EQ(All(a), (std::vector<Points>{{{0, 0}, {1, 1}}}));
    b = a;
    b.Append(b);
    EXPECT_EQ(b.GetCount(), 2);
    b.RemovePolyline(0);
    b.RemovePolyline(5);
    EXPECT_EQ(b.GetCount(), 1);
    EXPECT_EQ(b.GetPolyline(1), nullptr);
    b.InsertPolyline(0, Line({{7, 7}}));
    EXPECT_EQ(All(b).front(), (Points{{7, 7}}));
    EXPECT_EQ(b.GetPointCount(), 3);
}

class PolylineIArrayGl : public GlTest
{
};

TEST_F(PolylineIArrayGl, DrawsLineStripsInTheCurrentColour)
{
    CPolylineIArray a = Lines({{{10, 10}, {100, 10}, {100, 80}}});
    Clear();
    glColor3f(1, 0, 0);
    a.Draw();
    glFinish();
    EXPECT_TRUE(DrawnNear(50, 10));
    EXPECT_TRUE(DrawnNear(100, 50));
    for (const Rgb& c : DrawnColours())
        EXPECT_EQ(c, (Rgb{255, 0, 0}));
    EXPECT_FALSE(DrawnNear(50, 50));
}

TEST(PolylineIArrayDc, DrawsWithPenColoursOrTheContextsOwnPen)
{
    if (!GlTest::HaveDisplay())
        GTEST_SKIP() << "no display";
    wxBitmap bitmap(60, 40, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    CPolylineIArray a;
    a.AddPolyline(Line({{5, 5}, {55, 5}}, 2));
    a.AddPolyline(Line({{5, 20}, {55, 20}}, -1000));
    dc.SetPen(*wxBLUE_PEN);
    a.Draw(&dc);
    dc.SelectObject(wxNullBitmap);
    const wxImage image = bitmap.ConvertToImage();
    EXPECT_EQ(wxColour(image.GetRed(30, 5), image.GetGreen(30, 5), image.GetBlue(30, 5)), *wxRED);
    EXPECT_EQ(wxColour(image.GetRed(30, 20), image.GetGreen(30, 20), image.GetBlue(30, 20)), *wxBLUE);
}
