// The drawing commands: rectangles, segments, template splines, points,
// point moves and deletion.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <tuple>
#include <vector>

#include "garvel/foundation/MathOp.h"
#include "tests/garvel/history/HistoryFixture.h"

namespace {
using Draw = HistoryTest;

TEST_F(Draw, ARectangleRunsRightUpLeftDown)
{
    // Type 1 takes a corner (1,2) and the width and height texts "10" and "5", so the far corner
    // is (1+10, 2+5) = (11,7).
    ASSERT_TRUE(Add(1, Steps::Rect(1, 2, "10", "5")));
    // The four lines run right, up, left and down, each starting where the last one ended, so the
    // fourth closes back on (1,2).
    EXPECT_EQ(Shapes(Store()), (std::vector<std::string>{"1:1,2-11,2", "1:11,2-11,7", "1:11,7-1,7", "1:1,7-1,2"}));
    EXPECT_EQ(Xy(history->GetLastPoint()), "11,7");
    // Four corners shared by the lines, made in step 0.
    EXPECT_EQ(Store()->GetPM()->GetPointCount(), 4);
    // The cursor walks every object, and all four sides must report the rectangle's step, which is
    // the first one added.
    unsigned long cursor = 0;
    for (CDataObj* obj = Store()->GetFirstObject(cursor); obj; obj = Store()->GetNextObject(cursor))
        EXPECT_EQ(obj->GetGenIndex(), 0);
}

TEST_F(Draw, NegativeSidesDrawLeftAndDown)
{
    // The corner lands at x -5, not -4, once the width table (0, 1, 0) is applied, while the
    // all-zero height table leaves the height at -2.
    ASSERT_TRUE(Add(1, Steps::Rect(Steps::Free(0, 0), "-4", "-2", Steps::SizeValues(0, 1, 0),
                                   Steps::SizeValues(0, 0, 0))));
    EXPECT_EQ(Shapes(Store())[0], "1:0,0--5,0");
    EXPECT_EQ(Xy(history->GetLastPoint()), "-5,-2");
}

TEST_F(Draw, ASegmentToDividersOnlyMarksThePoint)
{
    // This step makes points 1 and 2 and object 1, a line along the x axis.
    ASSERT_TRUE(Add(2, Steps::Line(0, 0, 10, 0)));
    CPtGenMethod divider;
    // The divider method places its point on object 1, using the distance text "5".
    pgmDivider* d = static_cast<pgmDivider*>(divider.SetKind(pgmDivider::Kind));
    d->objId = 1;
    d->distText = "5";
    // Ending on a divider adds point 3 (the free start) and point 4 (the divider, on the line at
    // (6,0)), but it adds no second object.
    ASSERT_TRUE(Add(2, Steps::Line(Steps::Free(2, 3), divider)));
    EXPECT_EQ(Store()->GetObjectCount(), 1);
    EXPECT_EQ(Store()->GetPM()->GetPointCount(), 4);
    EXPECT_EQ(Xy(history->GetLastPoint()), "6,0");
    // Captured ends are shared.
    ASSERT_TRUE(Add(2, Steps::Line(Steps::Caught(1), Steps::Free(0, 9))));
    // Point 1 is now held by both lines, so its count is 2.
    EXPECT_EQ(Store()->GetPoint(1)->GetRefCount(), 2);
}

TEST_F(Draw, ATemplateFollowsItsAnchors)
{
    using Steps::TemplateEntry;
    // Type 61 adds free point 1 at (100,100).
    ASSERT_TRUE(Add(61, Steps::Point(100, 100)));
    ASSERT_TRUE(Add(61, Steps::Point(100, 120))); // point 2
    // One anchor: the template moves rigidly with it.
    ASSERT_TRUE(Add(3, Steps::Template({{0, 0, Steps::Caught(1)}, {5, 2, {}}, {10, 0, {}}})));
    CSpline* one = static_cast<CSpline*>(Store()->GetObject(1));
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->GetPointCount(), 3);
    // The anchored entry is the caught point object itself, compared by address.
    EXPECT_EQ(one->GetPoint(0), Store()->GetPoint(1));
    EXPECT_EQ(Xy(one->GetPoint(1)), "105,102");
    EXPECT_EQ(Xy(one->GetPoint(2)), "110,100");

    // Anchors at both ends: turned a quarter and doubled to meet them.
    ASSERT_TRUE(Add(77, Steps::Template({{0, 0, Steps::Caught(1)}, {5, 2, {}}, {10, 0, Steps::Caught(2)}})));
    CSpline* two = static_cast<CSpline*>(Store()->GetObject(2));
    ASSERT_NE(two, nullptr);
    EXPECT_TRUE(two->IsOnlyUsePts());
    // The two points' steps are kept: this one follows the first spline.
    EXPECT_EQ(two->GetGenIndex(), 3);
    // The template vector (10,0) must become (0,20). A quarter turn takes (5,2) to (-2,5),
    // doubling gives (-4,10), and adding the anchor (100,100) gives (96,110).
    EXPECT_NEAR(two->GetPoint(1)->x(), 96, 1e-4);
    EXPECT_NEAR(two->GetPoint(1)->y(), 110, 1e-4);
    // The end entry reuses point 2 itself.
    EXPECT_EQ(two->GetPoint(2), Store()->GetPoint(2));

    // Three anchors: each stretch follows the anchors at its ends; points
    // past the last anchor follow the last stretch.
    ASSERT_TRUE(Add(3, Steps::Template({{0, 0, {}},
                                        {1, 0, Steps::Free(10, 0)},
                                        {2, 0, {}},
                                        {3, 0, Steps::Free(10, 4)},
                                        {4, 0, {}}})));
    CSpline* three = static_cast<CSpline*>(Store()->GetObject(3));
    ASSERT_NE(three, nullptr);
    // Each stretch maps a template x-distance of 1 to a drawing y-distance of 2. Between
    // (1,0)→(10,0) and (3,0)→(10,4), entry 2 lands at (10,2). Entry 0 extends the first stretch
    // back to (10,-2), and entry 4 extends the last stretch on to (10,6).
    const std::vector<std::pair<float, float>> want = {{10, -2}, {10, 0}, {10, 2}, {10, 4}, {10, 6}};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_NEAR(three->GetPoint(i)->x(), want[size_t(i)].first, 1e-4) << i;
        EXPECT_NEAR(three->GetPoint(i)->y(), want[size_t(i)].second, 1e-4) << i;
    }
}

TEST_F(Draw, ATemplateOfFewerThanTwoEntriesFails)
{
    // Records each message box shown, so that failures can be counted.
    MessageBoxRecorder boxes;
    EXPECT_FALSE(Add(3, Steps::Template({{0, 0, {}}})));
    // This payload has two entries, but its anchor names point 99, which the empty store lacks, so
    // it fails too.
    EXPECT_FALSE(Add(3, Steps::Template({{0, 0, {}}, {1, 1, Steps::Caught(99)}})));
    // Each failed step shows one message, and neither step leaves an object.
    EXPECT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(Store()->GetObjectCount(), 0);
}

TEST_F(Draw, APointIsAFreePoint)
{
    ASSERT_TRUE(Add(61, Steps::Point(4, -2)));
    EXPECT_EQ(Store()->GetPM()->GetPointCount(), 1);
    // The first point in an empty store gets id 1.
    EXPECT_EQ(Xy(Store()->GetPoint(1)), "4,-2");
}

// Two lines sharing their start point 1 at (0,0): line 1 to (10,0), line 2
// to (0,10).
class OffsetPoint : public HistoryTest
{
protected:
    OffsetPoint()
    {
        // Makes points 1 and 2 and object 1.
        EXPECT_TRUE(Add(2, Steps::Line(0, 0, 10, 0)));
        // Object 2 reuses point 1 and adds point 3 at (0,10).
        EXPECT_TRUE(Add(2, Steps::Line(Steps::Caught(1), Steps::Free(0, 10))));
    }
};

TEST_F(OffsetPoint, WithAnObjectOnlyThatObjectMoves)
{
    ASSERT_TRUE(Add(9, Steps::Offset(1, 1, Steps::Free(-1, -1))));
    EXPECT_EQ(Shapes(Store()), (std::vector<std::string>{"1:-1,-1-10,0", "1:0,0-0,10"}));
}

TEST_F(OffsetPoint, WithoutAnObjectThePointMoves)
{
    // Object -1 names no object, so point 1 itself moves and both lines follow it.
    ASSERT_TRUE(Add(9, Steps::Offset(-1, 1, Steps::Free(-1, -1))));
    EXPECT_EQ(Shapes(Store()), (std::vector<std::string>{"1:-1,-1-10,0", "1:-1,-1-0,10"}));
    EXPECT_EQ(Store()->GetPM()->GetPointCount(), 3); // the new position was not kept as a point
    // The moved point keeps step 0, the step that made it.
    EXPECT_EQ(Store()->GetPoint(1)->GetGenIndex(), 0);
}

TEST_F(OffsetPoint, OntoAPointInUseEveryObjectFollows)
{
    ASSERT_TRUE(Add(2, Steps::Line(20, 20, 30, 30))); // points 4 and 5
    // Point 1 is replaced by point 4 in every object that held it.
    ASSERT_TRUE(Add(9, Steps::Offset(-1, 1, Steps::Caught(4))));
    EXPECT_EQ(Shapes(Store()), (std::vector<std::string>{"1:20,20-10,0", "1:20,20-0,10", "1:20,20-30,30"}));
    EXPECT_EQ(Store()->GetPoint(1), nullptr);
    EXPECT_EQ(Store()->GetPoint(4)->GetRefCount(), 3);
}

TEST_F(OffsetPoint, AMissingPointFails)
{
    MessageBoxRecorder boxes;
    // The fixture has only points 1 to 3, so point 77 cannot be found.
    EXPECT_FALSE(Add(9, Steps::Offset(1, 77, Steps::Free(-1, -1))));
    EXPECT_EQ(boxes.Shown().size(), 1u);
}

TEST_F(Draw, DeletingAnOutlineObjectDissolvesThePiece)
{
    // Makes objects 1 to 4, the rectangle's sides.
    ASSERT_TRUE(Add(1, Steps::Rect(0, 0, "10", "5")));
    CPiece* piece = Store()->AddPiece("Front");
    // All four sides become the piece's frame.
    for (int id = 1; id <= 4; ++id)
        ASSERT_TRUE(piece->AddObject(CPiece::FRAME, id));
    // 77 names nothing: it is skipped.
    ASSERT_TRUE(Add(4, Steps::Delete({2, 77})));
    // Removing frame object 2 removes the piece as a whole.
    EXPECT_EQ(Store()->GetPiece("Front"), nullptr);
    EXPECT_EQ(Store()->GetObjectCount(), 3);
    for (int id : {1, 3, 4})
    {
        ASSERT_NE(Store()->GetObject(id), nullptr) << id;
        // The surviving sides are released from the piece.
        EXPECT_FALSE(Store()->GetObject(id)->IsPieceObj()) << id;
    }
    // With no piece given, RepealPiece reports failure.
    EXPECT_FALSE(history->RepealPiece(nullptr));
}

TEST_F(Draw, ShortOrDamagedPayloadsFailTheirStep)
{
    MessageBoxRecorder boxes;
    CPtGenMethod free = Steps::Free(1, 1);
    // One well-formed payload per step type: 1 rectangle, 2 line, 3 and 77 template, 61 point, 9
    // offset, 4 delete.
    const std::vector<std::pair<int, std::string>> payloads = {
        {1, Steps::Rect(0, 0, "10", "5")},
        {2, Steps::Line(0, 0, 1, 1)},
        {3, Steps::Template({{0, 0, {}}, {1, 1, {}}})},
        {77, Steps::Template({{0, 0, {}}, {1, 1, {}}})},
        {61, Steps::Point(1, 1)},
        {9, Steps::Offset(-1, 1, free)},
        {4, Steps::Delete({1, 2})},
    };
    for (const auto& entry : payloads)
    {
        // Every cut short of the whole payload fails without reading past
        // it (AddressSanitizer watches the copy), and leaves nothing.
        for (size_t n = 0; n < entry.second.size(); ++n)
        {
            SCOPED_TRACE(std::to_string(entry.first) + " cut at " + std::to_string(n));
            ASSERT_FALSE(Add(entry.first, entry.second.substr(0, n)));
            // The store starts empty and must stay empty after every failed cut.
            EXPECT_EQ(Store()->GetObjectCount(), 0);
            EXPECT_EQ(Store()->GetPM()->GetPointCount(), 0);
        }
    }
    // A count far beyond the payload.
    std::string huge = Steps::Delete({1});
    // Overwriting byte 3 of the delete payload inflates its count. The same bytes are then fed to
    // the template step as well.
    huge[3] = 0x7F;
    EXPECT_FALSE(Add(4, huge));
    EXPECT_FALSE(Add(3, huge));
    // A text count beyond the payload.
    std::string rect = Steps::Rect(0, 0, "10", "5");
    CMemFile corner;
    Steps::Free(0, 0).Save(&corner);
    // The offset skips the corner saved at the front, so the write lands in the text count that
    // follows it.
    rect[size_t(corner.GetLength()) + 3] = 0x40;
    EXPECT_FALSE(Add(1, rect));
}

// Exposes the shared payload readers.
struct Payload : CActionList
{
    using CActionList::ReadNumber;
};

TEST_F(Draw, PlacesAndValuesBeyondAnyGarmentFailTheirStep)
{
    MessageBoxRecorder boxes;
    const float nan = std::nanf("");
    const float far = 1e7f;
    // Anchors a thousandth apart in the template and a thousand apart in
    // the drawing stretch the entry after them ten million out.
    const std::string stretched =
        Steps::Template({{0, 0, Steps::Free(0, 0)}, {0.001f, 0, Steps::Free(1000, 0)}, {10, 0, {}}});
    // Each case must fail and leave the store empty. The last case fails on the corner it
    // computes: 900000 plus a width of 900000 gives x 1800000.
    const std::vector<std::tuple<const char*, int, std::string>> cases = {
        {"a point not a number", 61, Steps::Point(nan, 0)},
        {"a point beyond the bound", 61, Steps::Point(0, -far)},
        {"a template's control point beyond the bound", 3, Steps::Template({{0, 0, {}}, {far, 0, {}}})},
        {"an anchor's stored place beyond the bound", 77, Steps::Template({{1e30f, 0, Steps::Free(0, 0)}, {1, 0, {}}})},
        {"a stretch beyond the bound", 3, stretched},
        {"a width for one size beyond the bound", 1,
         Steps::Rect(Steps::Free(0, 0), "1", "1", Steps::SizeValues(0, 0, far), Steps::SizeValues(0, 0, 0))},
        {"a corner reached beyond the bound", 1, Steps::Rect(900000, 0, "900000", "5")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::get<0>(c));
        EXPECT_FALSE(Add(std::get<1>(c), std::get<2>(c)));
        EXPECT_EQ(Store()->GetObjectCount(), 0);
        EXPECT_EQ(Store()->GetPM()->GetPointCount(), 0);
    }
    // Re-fitting does not pass such a payload on either.
    RECORD record;
    // Reuses the template payload whose control point sits at 1e7.
    const std::string far_template = std::get<2>(cases[2]);
    record.type = 3;
    record.size = int(far_template.size());
    // The buffer comes from malloc because it is released with free below.
    record.data = static_cast<char*>(malloc(far_template.size()));
    memcpy(record.data, far_template.data(), far_template.size());
    // Called directly with refitting set, the spline step still rejects the payload.
    EXPECT_FALSE(history->DoDrawSpline(&record, true));
    free(record.data);

    // The bound itself is still a garment's.
    ASSERT_TRUE(Add(61, Steps::Point(CMathOp::MaxCoordinate, -CMathOp::MaxCoordinate)));
    EXPECT_EQ(Store()->GetPM()->GetPointCount(), 1);

    // Numbers read for later steps: their per-size values likewise (a
    // table's texts never read as non-finite numbers).
    for (float value : {far, -far, 1e30f})
    {
        CMemFile f;
        // ReadNumber expects a text followed by its per-size table, so the stream is written in
        // that order and rewound before the read.
        f.Write(wxString("W"));
        Steps::SizeValues(0, value, 0).Save(&f);
        f.SeekToBegin();
        wxString text;
        CGrid table;
        // A table value of 1e7, -1e7 or 1e30 fails the read even though the text "W" is accepted.
        EXPECT_FALSE(Payload::ReadNumber(f, text, table)) << value;
    }
    CMemFile f;
    f.Write(wxString("W"));
    Steps::SizeValues(-CMathOp::MaxCoordinate, 0, CMathOp::MaxCoordinate).Save(&f);
    f.SeekToBegin();
    wxString text;
    CGrid table;
    // Both ends of the bound, inside a table, are accepted.
    EXPECT_TRUE(Payload::ReadNumber(f, text, table));
}

TEST_F(Draw, RefittingRepairsEveryTableAndKeepsTheRest)
{
    CPtGenMethod corner;
    // The corner is an angle-length method with its own length table, so one table sits inside the
    // method as well as the two after the texts.
    pgmAngleLen* along = static_cast<pgmAngleLen*>(corner.SetKind(pgmAngleLen::Kind));
    along->lenText = "1";
    along->lenTable = Steps::SizeValues(1, 2, 3);
    RECORD record;
    const std::string payload =
        Steps::Rect(corner, "W", "5", Steps::SizeValues(4, 5, 6), Steps::SizeValues(7, 8, 9));
    record.type = 1;
    record.size = int(payload.size());
    record.data = static_cast<char*>(malloc(payload.size()));
    memcpy(record.data, payload.data(), payload.size());

    // A size XL after L: every table gains it with L's value.
    garment.GetSizeGrid()->InsertColumn(3, "XL", 60);
    // With refitting set, DoDrawRect rewrites record.data and record.size, which are read back
    // below.
    ASSERT_TRUE(history->DoDrawRect(&record, true));
    CMemFile file;
    // The rewritten bytes are parsed in payload order: method, width text, height text, width
    // table, height table.
    RecordBytes::Attach(file, std::string(record.data, size_t(record.size)));
    CPtGenMethod m;
    wxString width, height;
    CGrid w, h;
    ASSERT_TRUE(m.Load(&file));
    ASSERT_TRUE(file.Read(width) && file.Read(height));
    ASSERT_TRUE(w.Load(&file) && h.Load(&file));
    // Nothing trails the two tables after the rewrite.
    EXPECT_TRUE(file.IsEOF());
    EXPECT_EQ(width, "W");
    EXPECT_EQ(height, "5");
    EXPECT_EQ(w.GetColumnCount(), 4);
    // XL copies L's values: 6 in the width table and 9 in the height table.
    EXPECT_FLOAT_EQ(w.GetAsFloat(0, 3), 6);
    EXPECT_FLOAT_EQ(h.GetAsFloat(0, 3), 9);
    const CGrid& inner = static_cast<pgmAngleLen*>(m.GetParam())->lenTable;
    EXPECT_EQ(inner.GetColumn(3)->GetName(), "XL");
    // The nested length table also gained XL, with L's value of 3.
    EXPECT_FLOAT_EQ(inner.GetAsFloat(0, 3), 3);
    free(record.data);
}
} // namespace
