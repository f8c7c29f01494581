// The cut orders of the cut dialog and the lines it makes of them for the
// cutting machine and the laser cutters.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "mark/output/CutMarkDlg.h"
#include "output/PolylineFArray.h"
#include "output/PolylineIArray.h"
#include "tests/mark/output/CutOrderFixture.h"

using namespace PolylineHelpers;

namespace {
// v cm on a machine of 1016 units an inch, rounded as the devices take it.
int D(float v, int resolution = 1016)
{
    // Converts cm to inches (0.39370078 in/cm) and then to device units. At 1016 units an inch, 1
    // cm gives 400.0 units, so D(1) is 400 and D(-0.1f) is -40.
    const double units = double(v) * resolution * 0.39370078;
    // Rounds halves away from zero so that negative values mirror positive ones: 2.5 gives 3 and
    // -2.5 gives -3.
    return int(units < 0 ? -std::floor(-units + 0.5) : std::floor(units + 0.5));
}

// Converts every cm point at the same resolution, so expected point lists match the dialog's
// device output at that resolution.
IntPoints DevicePoints(const Points& cm, int resolution = 1016)
{
    IntPoints out;
    for (const auto& p : cm)
        out.emplace_back(D(p.first, resolution), D(p.second, resolution));
    return out;
}

// A line is drawn unless cut is true; the dialog treats marked lines as knife cuts.
CPolylineFBase Line(const Points& points, bool cut = false)
{
    CPolylineFBase p = Poly(points);
    p.SetCut(cut);
    return p;
}

// Collects pen numbers in output order, so comparing these lists checks both which lines were made
// and their cutting sequence.
std::vector<int> Pens(const CPolylineIArray& lines)
{
    std::vector<int> out;
    for (int i = 0; i < lines.GetCount(); ++i)
        out.push_back(lines.GetPolyline(i)->GetPenNo());
    return out;
}

// A null polyline yields an empty list, so a missing line fails the comparison instead of being
// dereferenced.
IntPoints PointsAt(const CPolylineIArray& lines, int i)
{
    return lines.GetPolyline(i) ? PointsOf(*lines.GetPolyline(i)) : IntPoints();
}

std::vector<IntPoints> AllPoints(const CPolylineIArray& lines)
{
    std::vector<IntPoints> out;
    for (int i = 0; i < lines.GetCount(); ++i)
        out.push_back(PointsAt(lines, i));
    return out;
}

struct Box
{
    int x1, y1, x2, y2;
    // Member-wise equality lets EXPECT_EQ compare exact device boxes such as NetBox.
    bool operator==(const Box& o) const { return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2; }
};

// The net outline of the pieces: 1 cm inside the seam line.
const Box NetBox{D(1), D(1), D(9), D(3)};

Box BoxOf(const CPolylineI& p)
{
    Box b{};
    // GetBoundRect fills the corners as x1, y1, x2, y2, the same order as the Box fields.
    p.GetBoundRect(b.x1, b.y1, b.x2, b.y2);
    return b;
}

class CutMarkDlgTest : public CutOrderTest
{
protected:
    void SetUp() override
    {
        CutOrderTest::SetUp();
        cutter = GetCutConfig();
        // The expected points use D's default of 1016 units an inch, and the pen checks rely on
        // tool 1 drawing and tool 2 cutting, so the tests stop here if the fresh configuration
        // differs.
        ASSERT_EQ(cutter->m_nResolution, 1016);
        ASSERT_EQ(cutter->m_nDrawTool, 1);
        ASSERT_EQ(cutter->m_nCutTool, 2);
    }

    // A 10 x 4 cm piece at its own place with a drawn notch at the bottom
    // and an open inner cut across its middle.
    CPieceData& NotchedPiece()
    {
        // Placing the 10 x 4 piece at (5, 2), its own box centre, leaves its cm coordinates
        // unchanged, so the device points equal DevicePoints of the drawn coordinates.
        CPieceData& p = Piece("P", 10, 4);
        p.GetFlag()->Add(Line({{3, 0}, {3, 0.5f}}));
        p.GetInner()->Add(Line({{2, 2}, {8, 2}}, true));
        Place(p, 5, 2);
        return p;
    }

    // The width is in millimetres; each outline moves by half of it, so Compensate(2) shifts each
    // edge by 0.1 cm.
    void Compensate(float width)
    {
        cutter->m_bCompensate = 1;
        cutter->m_fCompensateWidth = width;
    }

    // Points at the shared device configuration; tests change it before constructing a dialog, and
    // each dialog reads it.
    CUTCONFIG* cutter = nullptr;
};
} // namespace

TEST_F(CutMarkDlgTest, APageGivesTheDrawnLinesTheCutsAndTheOutlineLast)
{
    NotchedPiece();
    Compensate(2);
    CCutMarkDlg dlg;
    EXPECT_EQ(dlg.GetKind(), 0);
    CPolylineIArray out;
    ASSERT_TRUE(dlg.MakePageLines(wxS("Cloth"), out, 0, 0, 150, 150));
    // Order is drawing first, then the open inner cut with its own pen under compensation, then
    // the outline with the cut tool.
    ASSERT_EQ(Pens(out), (std::vector<int>{1, CCutMarkDlg::OpenCutPen, 2}));
    EXPECT_EQ(PointsAt(out, 0), DevicePoints({{3, 0}, {3, 0.5f}}));
    // An open cut is not moved by the compensation.
    EXPECT_EQ(PointsAt(out, 1), DevicePoints({{2, 2}, {8, 2}}));
    // The seam line, closed, half of 2 mm larger on every side.
    const CPolylineI& outline = *out.GetPolyline(2);
    // A closed rectangle has five points: four corners plus the first corner repeated.
    EXPECT_EQ(outline.GetCount(), 5);
    const Box b = BoxOf(outline);
    // The expected edge is D(-0.1f), -40 units; the tolerance of 1 absorbs float rounding of the
    // offset outline.
    EXPECT_NEAR(b.x1, D(-0.1f), 1);
    EXPECT_NEAR(b.y1, D(-0.1f), 1);
    EXPECT_NEAR(b.x2, D(10.1f), 1);
    EXPECT_NEAR(b.y2, D(4.1f), 1);

    // A piece on two pages is output whole on each; a page beside it has
    // nothing.
    for (float left : {0.0f, 6.0f})
    {
        CPolylineIArray page;
        ASSERT_TRUE(dlg.MakePageLines(wxS("Cloth"), page, left, 0, left + 6, 150));
        EXPECT_EQ(AllPoints(page), AllPoints(out)) << left;
        EXPECT_EQ(Pens(page), Pens(out)) << left;
    }
    CPolylineIArray beside;
    // This page starts 10 cm past the piece's far edge, well beyond any margin.
    ASSERT_TRUE(dlg.MakePageLines(wxS("Cloth"), beside, 20, 0, 30, 150));
    EXPECT_TRUE(beside.IsEmpty());
}

TEST_F(CutMarkDlgTest, WithoutSeparateCutsMarkedNotchesAreDrawnAndInnerCutsLeftOut)
{
    CPieceData& p = NotchedPiece();
    p.GetFlag()->Add(Line({{7, 0}, {7, 0.5f}}, true));
    cutter->m_bSeparateCut = 0;
    CCutMarkDlg dlg;
    CPolylineIArray out;
    ASSERT_TRUE(dlg.MakePageLines(wxS("Cloth"), out, 0, 0, 150, 150));
    // Without separate cuts, the marked notch is drawn with pen 1 at index 1, the inner cut is
    // absent, and only the outline uses pen 2.
    ASSERT_EQ(Pens(out), (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(PointsAt(out, 1), DevicePoints({{7, 0}, {7, 0.5f}}));

    // Separate: the marked notch is cut after the drawing, the cuts nearest
    // first (the notch lies lowest), and a closed cut moves inward under
    // compensation.
    cutter->m_bSeparateCut = 1;
    p.GetInner()->Add(Line({{4, 1}, {6, 1}, {6, 3}, {4, 3}, {4, 1}}, true));
    CCutMarkDlg again;
    ASSERT_TRUE(again.MakePageLines(wxS("Cloth"), out, 0, 0, 150, 150));
    // Drawing, then the marked notch, the open inner cut and the closed square each with the cut
    // tool, then the outline.
    ASSERT_EQ(Pens(out), (std::vector<int>{1, 2, 2, 2, 2}));
    Compensate(2);
    CCutMarkDlg compensated;
    ASSERT_TRUE(compensated.MakePageLines(wxS("Cloth"), out, 0, 0, 150, 150));
    // Under compensation only open cuts switch to OpenCutPen; the closed square keeps the cut
    // tool.
    ASSERT_EQ(Pens(out), (std::vector<int>{1, CCutMarkDlg::OpenCutPen, 2, CCutMarkDlg::OpenCutPen, 2}));
    EXPECT_EQ(PointsAt(out, 1), DevicePoints({{7, 0}, {7, 0.5f}}));
    const Box inner = BoxOf(*out.GetPolyline(2));
    // The 4 to 6 by 1 to 3 square shrinks by 0.1 cm each side, so x runs 4.1 to 5.9 (1640 to 2360
    // units) and y tops out at 2.9.
    EXPECT_NEAR(inner.x1, D(4.1f), 1);
    EXPECT_NEAR(inner.x2, D(5.9f), 1);
    EXPECT_NEAR(inner.y2, D(2.9f), 1);
    EXPECT_EQ(PointsAt(out, 3), DevicePoints({{2, 2}, {8, 2}}));
}

TEST_F(CutMarkDlgTest, DrawnLinesJoinedLateStillLeaveTheFirstCutToTheKnife)
{
    // A-B, C-D, B-C join into one line only in the second pass.
    CPieceData& p = Piece("R", 10, 4);
    // Segment two is stored from (2,1) to (2,0); it joins only after B-C links the first segment's
    // end to its start.
    for (const Points& notch : {Points{{1, 0}, {1, 1}}, Points{{2, 1}, {2, 0}}, Points{{1, 1}, {2, 1}}})
        p.GetFlag()->Add(Line(notch));
    p.GetInner()->Add(Line({{2, 2}, {8, 2}}, true));
    Place(p, 5, 2);
    CCutMarkDlg dlg;
    CPolylineIArray out;
    ASSERT_TRUE(dlg.MakePageLines(wxS("Cloth"), out, 0, 0, 150, 150));
    ASSERT_EQ(Pens(out), (std::vector<int>{1, 2, 2}));
    // The joined path runs (1,0), (1,1), (2,1), (2,0), with the middle segment in place and the
    // last one kept in its stored direction.
    EXPECT_EQ(PointsAt(out, 0), DevicePoints({{1, 0}, {1, 1}, {2, 1}, {2, 0}}));
    EXPECT_EQ(PointsAt(out, 1), DevicePoints({{2, 2}, {8, 2}}));
}

TEST_F(CutMarkDlgTest, TheLasersTakeTheirOwnUnitsAndPensAndAlwaysCutApart)
{
    NotchedPiece();
    cutter->m_bSeparateCut = 0;
    // The laser kinds ignore these cutter settings: pens stay 1 and 2, points use 1000 units an
    // inch, and the inner cut is kept even though separate cutting is off.
    cutter->m_nResolution = 500;
    cutter->m_nDrawTool = 5;
    cutter->m_nCutTool = 6;
    for (int kind : {1, 2})
    {
        CCutMarkDlg dlg;
        dlg.SetKind(kind);
        CPolylineIArray out;
        ASSERT_TRUE(dlg.MakePageLines(wxS("Cloth"), out, 0, 0, 150, 150));
        ASSERT_EQ(Pens(out), (std::vector<int>{1, 2, 2})) << kind;
        // At 1000 units an inch, 2 cm is 787.4 units, which rounds to 787.
        EXPECT_EQ(PointsAt(out, 1), DevicePoints({{2, 2}, {8, 2}}, 1000)) << kind;
    }
}

TEST_F(CutMarkDlgTest, TheNetOutlineIsCutWhenTheKnifeLeavesTheSeamLine)
{
    NotchedPiece();
    // Showing the frame adds the net outline, 1 cm inside the seam line.
    task->EnableShowFrame(true);
    // Along the seam line, the net outline shown is drawn first.
    CCutMarkDlg dlg;
    CPolylineIArray out;
    ASSERT_TRUE(dlg.MakePageLines(wxS("Cloth"), out, 0, 0, 150, 150));
    // Notch, net outline drawn with pen 1, then the inner cut and the seam outline with pen 2.
    ASSERT_EQ(Pens(out), (std::vector<int>{1, 1, 2, 2}));
    EXPECT_EQ(out.GetPolyline(1)->GetCount(), 5);
    EXPECT_EQ(BoxOf(*out.GetPolyline(1)), NetBox);

    // With m_bCutSew off, the knife follows the net outline, so it becomes the last line with pen
    // 2 and the seam line is no longer output.
    cutter->m_bCutSew = 0;
    CCutMarkDlg net;
    ASSERT_TRUE(net.MakePageLines(wxS("Cloth"), out, 0, 0, 150, 150));
    ASSERT_EQ(Pens(out), (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(out.GetPolyline(2)->GetCount(), 5);
    EXPECT_EQ(BoxOf(*out.GetPolyline(2)), NetBox);
}

TEST_F(CutMarkDlgTest, CutOrdersAreMadeOnceAndTheirEditsFollowed)
{
    CPieceData& a = Piece("A", 10, 4);
    CPieceData& b = Piece("B", 10, 4);
    Place(a, 5, 2);
    Place(b, 5, 20);
    CCutMarkDlg dlg;
    CPieceDataArrayPtr* order = dlg.GetCutOrder(wxS("Cloth"));
    ASSERT_NE(order, nullptr);
    // The order is built on the first request and then cached, so later calls return the same
    // array.
    EXPECT_EQ(dlg.GetCutOrder(wxS("Cloth")), order);
    ASSERT_EQ(order->GetCount(), 2u);
    EXPECT_EQ((*order)[0]->GetName(), wxS("A"));
    // Copies: the marker's own pieces are not the dialog's.
    EXPECT_NE((*order)[0], &a);

    CPieceDataArrayPtr copy;
    // The placeholder entry shows that CopyCutOrder replaces the contents rather than appending:
    // the result has the order's two entries at the order's positions.
    copy.Add(nullptr);
    EXPECT_EQ(dlg.CopyCutOrder(wxS("Cloth"), copy), 2);
    EXPECT_EQ(copy[1], (*order)[1]);

    // The preview's reordering is what the page gets.
    CPieceData* first = (*order)[0];
    // Moving A to the end makes B, centred at y 20 with height 4, the first outline; its top edge
    // is 18 cm, 7200 units.
    order->RemoveAt(0);
    order->Add(first);
    CPolylineIArray out;
    ASSERT_TRUE(dlg.MakePageLines(wxS("Cloth"), out, 0, 0, 150, 150));
    // These pieces have no notches or inner lines, so each contributes only its outline.
    ASSERT_EQ(out.GetCount(), 2);
    EXPECT_EQ(BoxOf(*out.GetPolyline(0)).y1, D(18));

    // No such marker: nothing, and false.
    EXPECT_EQ(dlg.GetCutOrder(wxS("Lining")), nullptr);
    EXPECT_EQ(dlg.CopyCutOrder(wxS("Lining"), copy), 0);
    // An unknown marker also empties the destination array.
    EXPECT_EQ(copy.GetCount(), 0u);
    EXPECT_FALSE(dlg.MakePageLines(wxS("Lining"), out, 0, 0, 150, 150));
    CPolylineIArray draw;
    EXPECT_FALSE(dlg.MakeMaterialLines(wxS("Lining"), out, draw));
    CPolylineFArray floats;
    EXPECT_FALSE(dlg.MakeMaterialFloatLines(wxS("Lining"), floats));
}

TEST_F(CutMarkDlgTest, APageTakesThePiecesWithinATenthOfItsEdges)
{
    CPieceData& a = Piece("A", 10, 4);
    CPieceData& b = Piece("B", 10, 4);
    Place(a, 5, 2);
    Place(b, 25, 2);
    CCutMarkDlg dlg;
    struct Case
    {
        float x1, x2;
        std::vector<std::string> names;
    };
    // A spans 0 to 10 cm and B spans 20 to 30. Edges within 0.1 cm of a piece still take it
    // (10.05, 19.95), while 10.2 and 19.8 take neither.
    const Case cases[] = {
        {0, 12, {"A"}},
        {10.05f, 19.95f, {"A", "B"}},
        {10.2f, 19.8f, {}},
        // Corners in any order.
        {40, 15, {"B"}},
    };
    for (const Case& c : cases)
    {
        CPieceDataArrayPtr in;
        // The y corners are also given reversed (10, -10); the rectangle still contains the
        // pieces' 0 to 4 cm height.
        EXPECT_EQ(dlg.GetPiecesInRect(wxS("Cloth"), in, c.x1, 10, c.x2, -10), int(c.names.size())) << c.x1;
        std::vector<std::string> names;
        for (size_t i = 0; i < in.GetCount(); ++i)
            names.push_back(in[i]->GetName().ToStdString());
        EXPECT_EQ(names, c.names) << c.x1;
    }
}

TEST_F(CutMarkDlgTest, MaterialLinesKeepTheDrawingApartAndUnjoined)
{
    CPieceData& p = Piece("R", 10, 4);
    for (const Points& notch : {Points{{1, 0}, {1, 1}}, Points{{2, 1}, {2, 0}}, Points{{1, 1}, {2, 1}}})
        p.GetFlag()->Add(Line(notch));
    // Two cuts that join, and one nearer the origin.
    p.GetInner()->Add(Line({{5, 3}, {8, 3}}, true));
    p.GetInner()->Add(Line({{8, 3}, {8, 1}}, true));
    p.GetInner()->Add(Line({{3, 1}, {3, 3}}, true));
    Place(p, 5, 2);
    Compensate(2);
    CCutMarkDlg dlg;
    CPolylineIArray cut, draw;
    // The placeholder shows the draw array is cleared; three pens remain, one per unjoined
    // segment.
    draw.AddPolyline(CPolylineI());
    ASSERT_TRUE(dlg.MakeMaterialLines(wxS("Cloth"), cut, draw));
    EXPECT_EQ(Pens(draw), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(PointsAt(draw, 2), DevicePoints({{1, 1}, {2, 1}}));
    // Open cuts come first, nearest the origin first: the x = 3 cut, then the two cuts joined at
    // (8,3). The compensated outline is last and reaches 10.1 cm.
    ASSERT_EQ(Pens(cut), (std::vector<int>{CCutMarkDlg::OpenCutPen, CCutMarkDlg::OpenCutPen, 2}));
    EXPECT_EQ(PointsAt(cut, 0), DevicePoints({{3, 1}, {3, 3}}));
    EXPECT_EQ(PointsAt(cut, 1), DevicePoints({{5, 3}, {8, 3}, {8, 1}}));
    EXPECT_NEAR(BoxOf(*cut.GetPolyline(2)).x2, D(10.1f), 1);
}

TEST_F(CutMarkDlgTest, FloatLinesCutTheOutlineTheViewShows)
{
    CPieceData& p = Piece("P", 10, 4);
    // Here the notch is marked as a cut and the inner line is not, so the flags checked below come
    // from the lines themselves.
    p.GetFlag()->Add(Line({{3, 0}, {3, 0.5f}}, true));
    p.GetInner()->Add(Line({{2, 2}, {8, 2}}));
    Place(p, 5, 2);
    task->EnableShowInner(true);
    using Boxes = std::vector<std::pair<float, float>>;
    const Boxes seam = {{0, 0}, {10, 4}};
    const Boxes net = {{1, 1}, {9, 3}};
    struct Case
    {
        bool sew, frame;
        std::vector<std::pair<Boxes, bool>> outlines;
    };
    // Sew and frame together draw the net outline and cut the seam line. Frame alone cuts the net
    // outline. Without frame, only the seam line is cut.
    const Case cases[] = {
        {true, true, {{net, false}, {seam, true}}},
        {true, false, {{seam, true}}},
        {false, true, {{net, true}}},
        {false, false, {{seam, true}}},
    };
    for (const Case& c : cases)
    {
        task->EnableShowSew(c.sew);
        task->EnableShowFrame(c.frame);
        CCutMarkDlg dlg;
        CPolylineFArray out;
        // This stray one-point line must be cleared, or the count check below fails.
        out.Add(Line({{99, 99}}));
        ASSERT_TRUE(dlg.MakeMaterialFloatLines(wxS("Cloth"), out));
        ASSERT_EQ(out.GetCount(), 2 + c.outlines.size()) << c.sew << c.frame;
        // The notch and the inner line first, with their own flags.
        EXPECT_TRUE(out[0].IsCut());
        EXPECT_FALSE(out[1].IsCut());
        for (size_t k = 0; k < c.outlines.size(); ++k)
        {
            const CPolylineFBase& outline = out[unsigned(2 + k)];
            Boxes box(2);
            // GetBoundBox fills min x, min y, max x, max y, stored as two corner pairs.
            outline.GetBoundBox(box[0].first, box[0].second, box[1].first, box[1].second);
            EXPECT_EQ(outline.GetCount(), 5) << c.sew << c.frame << k;
            EXPECT_EQ(box, c.outlines[k].first) << c.sew << c.frame << k;
            EXPECT_EQ(out[unsigned(2 + k)].IsCut(), c.outlines[k].second) << c.sew << c.frame << k;
        }
    }
}

TEST_F(CutMarkDlgTest, AMarkerWithoutPlacedPiecesGivesNoLines)
{
    task->AddMark(wxS("Empty"));
    CCutMarkDlg dlg;
    CPolylineIArray out, draw;
    out.AddPolyline(CPolylineI());
    // A known marker without placed pieces succeeds with no lines and clears the prefilled output,
    // unlike an unknown marker, which returns false.
    EXPECT_TRUE(dlg.MakePageLines(wxS("Empty"), out, 0, 0, 150, 150));
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_TRUE(dlg.MakeMaterialLines(wxS("Empty"), out, draw));
    EXPECT_TRUE(out.IsEmpty() && draw.IsEmpty());
    CPolylineFArray floats;
    EXPECT_TRUE(dlg.MakeMaterialFloatLines(wxS("Empty"), floats));
    EXPECT_TRUE(floats.IsEmpty());
    // The cut order still exists for such a marker, just empty.
    ASSERT_NE(dlg.GetCutOrder(wxS("Empty")), nullptr);
    EXPECT_EQ(dlg.GetCutOrder(wxS("Empty"))->GetCount(), 0u);
}
