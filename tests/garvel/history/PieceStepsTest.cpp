// Pieces made from outline objects, and the steps that change, delete,
// copy, move and turn whole pieces and their fills.
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "garvel/garment/Row.h"

#include "tests/garvel/history/PieceFixture.h"

namespace {
using PieceSteps::PieceForm;
using Steps::Free;

class PieceMaking : public PieceTest
{
};

float FloatAt(const RECORD* record, int offset)
{
    float v = 0;
    memcpy(&v, record->data + offset, 4);
    return v;
}

TEST_F(PieceMaking, ACopyGoesBesideTheNearestSideAndEveryReplayMovesItAlike)
{
    // The rectangle is the whole drawing: its centre is nearest to the
    // bottom (a tie with the top, which comes later), so the copy goes 2 cm
    // below it, whatever the unit.
    const struct
    {
        UNIT unit;
        float dy;
    } cases[] = {{UNIT_CM, -7}, {UNIT_MM, -25}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(int(c.unit));
        garment.GetSizeGrid()->SetUnit(c.unit);
        history->GenNewData();
        ASSERT_TRUE(Add(1, Steps::Rect(Free(0, 0), "10", "5", PieceSteps::NoTable(), PieceSteps::NoTable())));
        PieceForm form;
        form.frame = {1, 2, 3, 4};
        const std::string payload = PieceSteps::Piece(form);
        ASSERT_TRUE(Add(16, payload));
        const RECORD* record = history->GetRecord(history->GetCurIndex());
        ASSERT_EQ(record->size, int(payload.size()) + 8);
        EXPECT_EQ(std::string(record->data, payload.size()), payload);
        EXPECT_EQ(FloatAt(record, record->size - 8), 0.0f);
        EXPECT_EQ(FloatAt(record, record->size - 4), c.dy);
        CPiece* piece = Store()->GetPiece("Front");
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(Box(piece), "0," + std::to_string(int(c.dy)) + " 10," + std::to_string(int(c.dy) + 5));
        // The drawn rectangle stays free; the piece has objects of its own.
        for (int id = 1; id <= 4; ++id)
        {
            EXPECT_EQ(Store()->FindPieceOf(Store()->GetObject(id)), nullptr);
            EXPECT_FALSE(piece->IsFrameObj(id));
        }
    }
    garment.GetSizeGrid()->SetUnit(UNIT_CM);
}

TEST_F(PieceMaking, EverySizeGetsTheSameCopyMovedByTheRecordedOffsets)
{
    // Graded widths 15, 16 and 17; the copy lies 7 below in every size.
    ASSERT_TRUE(Add(1, Steps::Rect(Free(0, 0), "W/4", "5", PieceSteps::NoTable(), PieceSteps::NoTable())));
    PieceForm form;
    form.frame = {1, 2, 3, 4};
    ASSERT_TRUE(Add(16, PieceSteps::Piece(form)));
    const std::string recorded = SaveBlock(Store("M"));
    // The drawing grows before the replay: the stored offsets still hold.
    history->RefreshAllData();
    EXPECT_EQ(FirstDifference(SaveBlock(Store("M")), recorded), "");
    const std::pair<const char*, const char*> boxes[] = {
        {"S", "0,-7 15,-2"}, {"M", "0,-7 16,-2"}, {"L", "0,-7 17,-2"}};
    for (const auto& entry : boxes)
    {
        CPiece* piece = Store(entry.first)->GetPiece("Front");
        ASSERT_NE(piece, nullptr) << entry.first;
        EXPECT_EQ(Box(piece), entry.second) << entry.first;
        EXPECT_EQ(piece->GetFrame().GetCount(), 4u);
        // A default grain of two thirds of the width, in the piece's middle.
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        piece->GetGrainPos(x1, y1, x2, y2);
        EXPECT_NEAR(x2 - x1, (x2 + x1) * 2 / 3, 1e-4);
        EXPECT_NEAR(y1, -4.5, 1e-5);
        // Every edge has the default seam width 1.
        float s = 0, e = 0;
        EXPECT_TRUE(piece->GetSewEdge(piece->GetFrame()[0], s, e));
        EXPECT_EQ(s, 1.0f);
    }
}

TEST_F(PieceMaking, TakingOverAClosedOutlineMakesNothingNew)
{
    Square();
    const int points = Store()->GetPM()->GetPointCount();
    const std::vector<std::string> shapes = Shapes(Store());
    PieceForm form;
    form.frame = {1, 2, 3, 4, 99}; // 99 names no object: left out
    form.keepOld = false;
    ASSERT_TRUE(Add(16, PieceSteps::Piece(form)));
    EXPECT_EQ(Store()->GetPM()->GetPointCount(), points);
    EXPECT_EQ(Shapes(Store()), shapes);
    CPiece* piece = Store()->GetPiece("Front");
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(Ids(piece->GetFrame()), (std::vector<int>{1, 2, 3, 4}));
    for (int id = 1; id <= 4; ++id)
        EXPECT_TRUE(Store()->GetObject(id)->IsPieceObj());
}

TEST_F(PieceMaking, OutlineNeighboursAreBroughtToTheirCrossing)
{
    // Four lines overlapping at the corners of a 10 square, and two
    // parallel lines that never meet.
    ASSERT_TRUE(Add(2, Steps::Line(-1, 0, 11, 0)));
    ASSERT_TRUE(Add(2, Steps::Line(10, -1, 10, 11)));
    ASSERT_TRUE(Add(2, Steps::Line(11, 10, -1, 10)));
    ASSERT_TRUE(Add(2, Steps::Line(0, 11, 0, -1)));
    ASSERT_TRUE(Add(2, Steps::Line(20, 0, 30, 0)));
    ASSERT_TRUE(Add(2, Steps::Line(20, 5, 30, 5)));
    PieceForm form;
    form.frame = {1, 2, 3, 4};
    form.keepOld = false;
    ASSERT_TRUE(Add(16, PieceSteps::Piece(form)));
    form.name = "Strip";
    form.frame = {5, 6};
    ASSERT_TRUE(Add(16, PieceSteps::Piece(form)));
    EXPECT_EQ(Shapes(Store()), (std::vector<std::string>{"1:0,0-10,0", "1:10,0-10,10", "1:10,10-0,10",
                                                         "1:0,10-0,0", "1:20,0-30,0", "1:20,5-30,5"}));
    // The corners are shared points now.
    for (int id = 1; id <= 4; ++id)
        EXPECT_TRUE(Store()->GetObject(id)->IsConnect(Store()->GetObject(id % 4 + 1))) << id;
    EXPECT_EQ(Ids(Store()->GetPiece("Strip")->GetFrame()), (std::vector<int>{5, 6}));
}

TEST_F(PieceMaking, InnerLinesEndAtTheOutline)
{
    Square();
    struct Case
    {
        const char* name;
        float x1, y1, x2, y2;
        const char* result; // the line's shape afterwards, empty when it went
    };
    const Case cases[] = {
        {"inside", 2, 2, 8, 8, "1:2,2-8,8"},
        {"poking out", 5, 5, 5, 15, "1:5,5-5,10"},
        {"poking out at its start", 5, 15, 5, 5, "1:5,10-5,5"},
        {"across", -5, 5, 15, 5, "1:0,5-10,5"},
        {"outside", 20, 20, 25, 25, ""},
        // Past the outline by less than 0.001 of its length: no crossing,
        // so the line is not split.
        {"touching near its end", 3, 5, 3, 10.0004f, "1:3,5-3,10.0004"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        history->GenNewData();
        Square();
        ASSERT_TRUE(Add(2, Steps::Line(c.x1, c.y1, c.x2, c.y2)));
        PieceForm form;
        form.frame = {1, 2, 3, 4};
        form.inner = {5};
        form.keepOld = false;
        ASSERT_TRUE(Add(16, PieceSteps::Piece(form)));
        CPiece* piece = Store()->GetPiece("Front");
        std::vector<std::string> inner;
        for (int id : Ids(piece->GetInner()))
        {
            CDataObj* obj = Store()->GetObject(id);
            inner.push_back("1:" + Xy(obj->Point(0)) + "-" + Xy(obj->Point(1)));
        }
        if (*c.result)
            EXPECT_EQ(inner, std::vector<std::string>{c.result});
        else
            EXPECT_TRUE(inner.empty());
        // Only the square and what is left of the line remain.
        EXPECT_EQ(Store()->GetObjectCount(), 4 + int(inner.size()));
    }
}

TEST_F(PieceMaking, AnInnerLineAcrossTheOutlineKeepsItsMiddle)
{
    Square();
    ASSERT_TRUE(Add(2, Steps::Line(-5, 5, 15, 5)));
    PieceForm form;
    form.frame = {1, 2, 3, 4};
    form.inner = {5};
    ASSERT_TRUE(Add(16, PieceSteps::Piece(form)));
    CPiece* piece = Store()->GetPiece("Front");
    ASSERT_EQ(piece->GetInner().GetCount(), 1u);
    CDataObj* middle = Store()->GetObject(piece->GetInner()[0]);
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    middle->GetBoundBox(x1, y1, x2, y2);
    // The copy lies 12 below the drawing (the line counts in the piece's
    // box): the line's part inside it runs from side to side.
    EXPECT_NEAR(x1, 0, 1e-4);
    EXPECT_NEAR(x2, 10, 1e-4);
    EXPECT_NEAR(y1, -7, 1e-4);
}

// A copy takes the flags of the outline's objects onto its own. Where the
// copy's objects are cut back to close the outline, each flag stands where
// it stood on the drawing, measured from the same end, or leaves the piece
// when its place was cut off; where they already met, the flags are cloned
// as they are. So in every size.
TEST_F(PieceMaking, ACopysFlagsStandWhereTheyStoodOnTheDrawnOutline)
{
    Square();
    // The same square at x = 20, of lines 5 to 8 that overlap at its
    // corners.
    ASSERT_TRUE(Add(2, Steps::Line(19, 0, 31, 0)));
    ASSERT_TRUE(Add(2, Steps::Line(30, -1, 30, 11)));
    ASSERT_TRUE(Add(2, Steps::Line(31, 10, 19, 10)));
    ASSERT_TRUE(Add(2, Steps::Line(20, 11, 20, -1)));
    auto notch = [this](int line, bool fromStart, int type, float pos) {
        CFlag n(Store());
        n.SetEdge(line);
        n.SetEdgeDir(fromStart ? 1 : 0);
        n.SetType(type);
        n.SetPos(pos);
        return Add(85, PieceSteps::Notch(n));
    };
    // Flags 0 and 1 on the square, 2 to 4 on the lines that overlap.
    ASSERT_TRUE(notch(1, true, 1, 4));
    ASSERT_TRUE(Add(90, PieceSteps::CutFlags(true, true, "0.25", 0.5f, PieceSteps::NoTable(), {{2, false}})));
    ASSERT_TRUE(notch(5, true, 1, 3));
    ASSERT_TRUE(Add(90, PieceSteps::CutFlags(false, true, "0.5", 0, PieceSteps::NoTable(), {{5, false}})));
    ASSERT_TRUE(notch(6, false, 6, 4));
    PieceForm form;
    form.name = "Closed";
    form.frame = {1, 2, 3, 4};
    ASSERT_TRUE(Add(16, PieceSteps::Piece(form)));
    form.name = "Crossed";
    form.frame = {5, 6, 7, 8};
    ASSERT_TRUE(Add(16, PieceSteps::Piece(form)));
    history->RefreshAllData();
    for (const char* size : {"S", "M", "L"})
    {
        SCOPED_TRACE(size);
        CFlagGroup& flags = Store(size)->GetFlags();
        ASSERT_EQ(flags.GetCount(), 10);
        CPiece* closed = Store(size)->GetPiece("Closed");
        CPiece* crossed = Store(size)->GetPiece("Crossed");
        ASSERT_TRUE(closed && crossed);
        // Flags 5 and 6: the records of 0 and 1, on the copies of lines 1
        // and 2.
        for (int k = 0; k < 2; ++k)
        {
            std::unique_ptr<CFlagBase> clone(flags.GetFlag(5 + k)->Clone());
            EXPECT_EQ(clone->GetEdge(), closed->GetFrame()[unsigned(k)]);
            clone->SetEdge(k + 1);
            EXPECT_EQ(PieceSteps::FlagRecord(*clone), PieceSteps::FlagRecord(*flags.GetFlag(k))) << k;
        }
        // Flag 7, 3 from the start of line 5 (at x = 22), is 2 from the
        // start of its copy (at x = 20); flag 8, 0.5 from the end of line 5,
        // was cut off; flag 9, 4 from the end of line 6 (at y = 7), is 3
        // from the end of its copy (at y = 10).
        const struct
        {
            int flag;
            int edge; // in the piece's outline; -1 for none
            float pos;
        } cases[] = {{7, 0, 2}, {8, -1, 0}, {9, 1, 3}};
        for (const auto& c : cases)
        {
            CFlagBase* flag = flags.GetFlag(c.flag);
            if (c.edge < 0)
            {
                EXPECT_EQ(flag->GetEdge(), -1) << c.flag;
                continue;
            }
            ASSERT_TRUE(flag->IsNormal());
            EXPECT_EQ(flag->GetEdge(), crossed->GetFrame()[unsigned(c.edge)]) << c.flag;
            EXPECT_NEAR(static_cast<CFlag*>(flag)->GetPos(), c.pos, 1e-5) << c.flag;
        }
    }
}

TEST_F(PieceMaking, ANameInUseTakesTheNewPropertiesAndObjects)
{
    Square();
    ASSERT_TRUE(Add(2, Steps::Line(20, 0, 30, 0)));
    ASSERT_TRUE(Add(2, Steps::Line(30, 0, 25, 8)));
    ASSERT_TRUE(Add(2, Steps::Line(25, 8, 20, 0)));
    PieceForm form;
    form.frame = {1, 2, 3, 4};
    form.keepOld = false;
    form.material = "Cotton";
    ASSERT_TRUE(Add(16, PieceSteps::Piece(form)));
    form.frame = {5, 6, 7};
    form.material = "Lining";
    ASSERT_TRUE(Add(16, PieceSteps::Piece(form)));
    CPiece* piece = Store()->GetPiece("Front");
    EXPECT_EQ(Ids(piece->GetFrame()), (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(piece->GetMaterial(), "Lining");
    EXPECT_EQ(Store()->GetPieceCount(), 1);
}

TEST_F(PieceMaking, ACircleAcrossTheOutlineEndsAndTheStepEnds)
{
    Square();
    ASSERT_TRUE(Add(2, Steps::Line(2, 2, 3, 3))); // 5: stays
    CDataManage* store = Store();
    CPointF* centre = store->GetPM()->NewPoint();
    centre->x(10);
    centre->y(5);
    store->AddCircle(centre, 2); // 6, half outside
    history->SaveUndo();
    PieceForm form;
    form.frame = {1, 2, 3, 4};
    form.inner = {5, 6};
    form.keepOld = false;
    ASSERT_TRUE(Add(16, PieceSteps::Piece(form)));
    CPiece* piece = Store()->GetPiece("Front");
    ASSERT_NE(piece, nullptr);
    for (int id : Ids(piece->GetInner()))
    {
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        ASSERT_NE(Store()->GetObject(id), nullptr);
        Store()->GetObject(id)->GetBoundBox(x1, y1, x2, y2);
        EXPECT_LE(x2, 10.001f) << id;
    }
}

// A piece needs an outline. A record whose outline names no object that
// the step would take into the piece (only a damaged or foreign garment
// holds one) makes nothing at all, not even for a moment inside the step;
// an outline that is partly there is made of what is there, as ever.
TEST_F(PieceMaking, AnOutlineThatNamesNoObjectMakesNothing)
{
    Square();
    ASSERT_TRUE(Add(2, Steps::Line(2, 2, 8, 8))); // 5, inside the square
    ASSERT_TRUE(Add(2, Steps::Line(20, 0, 30, 0))); // 6
    PieceForm back;
    back.name = "Back";
    back.frame = {6};
    back.keepOld = false;
    ASSERT_TRUE(Add(16, PieceSteps::Piece(back)));
    auto form = [](const char* name, bool keepOld, std::vector<int> frame, std::vector<int> hole,
                   std::vector<int> inner) {
        PieceForm f;
        f.name = name;
        f.keepOld = keepOld;
        f.frame = std::move(frame);
        f.hole = std::move(hole);
        f.inner = std::move(inner);
        return f;
    };
    const struct
    {
        const char* what;
        PieceForm form;
        // For a piece that is made: the same step without the ids that
        // name nothing, which it must make alike.
        std::vector<int> madeAsFrame;
    } cases[] = {
        {"taken over, an outline of ids that name nothing", form("Front", false, {99, 98}, {}, {}), {}},
        {"copied, an outline of an id that names nothing", form("Front", true, {99}, {}, {}), {}},
        {"taken over, no outline but an inner line", form("Front", false, {99}, {}, {5}), {}},
        {"copied, no outline but a hole", form("Front", true, {}, {5}, {}), {}},
        {"the name of a piece made before, no outline", form("Back", false, {}, {}, {5}), {}},
        {"taken over, one id of the outline names nothing", form("Front", false, {1, 99, 2, 3, 4}, {}, {5}),
         {1, 2, 3, 4}},
        {"copied, one id of the outline names nothing", form("Front", true, {99, 1, 2, 3, 4}, {}, {5}),
         {1, 2, 3, 4}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string payload = PieceSteps::Piece(c.form);
        const std::map<wxString, std::string> before = Blocks();
        const int count = history->GetCount();
        const int index = history->GetCurIndex();
        if (c.madeAsFrame.empty())
        {
            // Run on its own, the step changes neither the drawing nor
            // its record (a copy's offsets are not written).
            RECORD record;
            record.type = 16;
            record.size = int(payload.size());
            record.data = static_cast<char*>(malloc(payload.size()));
            memcpy(record.data, payload.data(), payload.size());
            EXPECT_FALSE(history->DoCommand(&record));
            EXPECT_EQ(std::string(record.data, size_t(record.size)), payload);
            free(record.data);
            EXPECT_EQ(FirstDifference(Blocks().at("M"), before.at("M")), "");

            // Recorded, it fails and leaves nothing.
            boxes.Clear();
            EXPECT_FALSE(Add(16, payload));
            ASSERT_EQ(boxes.Shown().size(), 1u);
            EXPECT_EQ(boxes.Shown()[0].text, "The step could not be done; the drawing is as it was before it.");
            EXPECT_EQ(history->GetCount(), count);
            EXPECT_EQ(history->GetCurIndex(), index);
            EXPECT_FALSE(history->CanRedo());
            const std::map<wxString, std::string> after = Blocks();
            for (const auto& entry : before)
                EXPECT_EQ(FirstDifference(after.at(entry.first), entry.second), "") << entry.first;
            continue;
        }
        ASSERT_TRUE(Add(16, payload));
        CPiece* piece = Store()->GetPiece(c.form.name);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->GetFrame().GetCount(), c.madeAsFrame.size());
        const std::string made = SaveBlock(Store());
        history->Undo();
        PieceForm clean = c.form;
        clean.frame = c.madeAsFrame;
        ASSERT_TRUE(Add(16, PieceSteps::Piece(clean)));
        EXPECT_EQ(FirstDifference(SaveBlock(Store()), made), "");
        history->Undo();
    }
}

// ---------------------------------------------------------------- piece properties

class PieceChanges : public PieceTest
{
protected:
    void SetUp() override
    {
        PieceTest::SetUp();
        ASSERT_TRUE(Add(1, Steps::Rect(Free(0, 0), "30", "12", PieceSteps::NoTable(), PieceSteps::NoTable())));
        FrontPiece();
    }
};

TEST_F(PieceChanges, TheBaseSizeRenamesEverySizeAndLaysTheGrainAnew)
{
    PieceForm form;
    form.name = "Back";
    form.material = "Cotton";
    form.resetEdge = true;
    form.edgeWidth = 2;
    ASSERT_TRUE(Add(33, PieceSteps::ModifyPiece("Front", form)));
    for (const char* size : {"S", "M", "L"})
    {
        SCOPED_TRACE(size);
        EXPECT_EQ(Store(size)->GetPiece("Front"), nullptr);
        CPiece* piece = Store(size)->GetPiece("Back");
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->GetMaterial(), "Cotton");
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        piece->GetGrainPos(x1, y1, x2, y2);
        EXPECT_NEAR(x1, 11, 1e-4);
        EXPECT_NEAR(x2, 19, 1e-4);
        EXPECT_NEAR(y1, 6, 1e-4);
        EXPECT_NEAR(y2, 6, 1e-4);
        for (int id : Ids(piece->GetFrame()))
        {
            float s = 0, e = 0;
            ASSERT_TRUE(piece->GetSewEdge(id, s, e));
            EXPECT_EQ(s, 2.0f);
            EXPECT_EQ(e, 2.0f);
        }
    }
    // Elsewhere only that size changes; without reset the widths stay.
    history->ShowSize("S");
    form.name = "Side";
    form.resetEdge = false;
    form.edgeWidth = 5;
    ASSERT_TRUE(Add(33, PieceSteps::ModifyPiece("Back", form)));
    EXPECT_NE(Store("S")->GetPiece("Side"), nullptr);
    EXPECT_NE(Store("M")->GetPiece("Back"), nullptr);
    float s = 0, e = 0;
    ASSERT_TRUE(Store("S")->GetPiece("Side")->GetSewEdge(1, s, e));
    EXPECT_EQ(s, 2.0f);
    history->ShowSize("M");
}

TEST_F(PieceChanges, ANameTakenInAnySizeChangesNothing)
{
    Store("L")->AddPiece("Back");
    history->SaveUndo();
    const std::map<wxString, std::string> before = Blocks();
    PieceForm form;
    form.name = "Back";
    form.material = "Cotton";
    EXPECT_FALSE(Add(33, PieceSteps::ModifyPiece("Front", form)));
    const std::map<wxString, std::string> after = Blocks();
    for (const auto& entry : before)
        EXPECT_EQ(FirstDifference(after.at(entry.first), entry.second), "") << entry.first;
    EXPECT_FALSE(Add(33, PieceSteps::ModifyPiece("Nothing", form)));
}

TEST_F(PieceChanges, CopiesTakeTheNextFreeLetterBesideTheDrawing)
{
    ASSERT_TRUE(Add(46, PieceSteps::Name("Front")));
    EXPECT_EQ(Box(Store()->GetPiece("FrontA")), "32,0 62,12");
    ASSERT_TRUE(Add(46, PieceSteps::Name("Front")));
    EXPECT_EQ(Box(Store()->GetPiece("FrontB")), "64,0 94,12");
    for (char letter = 'C'; letter <= 'Z'; ++letter)
        Store()->AddPiece(wxString("Front") + wxUniChar(letter));
    history->SaveUndo();
    ASSERT_TRUE(Add(46, PieceSteps::Name("Front")));
    EXPECT_NE(Store()->GetPiece("Front-A"), nullptr);
    EXPECT_EQ(Box(Store()->GetPiece("Front-A")), "96,0 126,12");
    EXPECT_FALSE(Add(46, PieceSteps::Name("Back")));
}

TEST_F(PieceChanges, ACopyCarriesItsFillAndAFailedStepLaterGivesItBackWhole)
{
    ASSERT_TRUE(Everywhere(52, PieceSteps::Fill("Front", 1.3f)));
    ASSERT_TRUE(Everywhere(46, PieceSteps::Name("Front")));
    ASSERT_TRUE(Everywhere(43, PieceSteps::OffsetPiece("FrontA", 0.1234567f, -3.3333f)));
    for (const char* size : {"S", "M", "L"})
    {
        SCOPED_TRACE(size);
        CPiece* copy = Store(size)->GetPiece("FrontA");
        ASSERT_NE(copy, nullptr);
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        ASSERT_TRUE(copy->GetBoundBox(x1, y1, x2, y2));
        CPolylineFArray lines;
        copy->GetFill().MakePolylines(&lines);
        ASSERT_GT(lines.GetCount(), 0u);
        for (unsigned i = 0; i < lines.GetCount(); ++i)
            for (int k = 0; k < lines[i].GetCount(); ++k)
            {
                float x = 0, y = 0;
                lines[i].GetPoint(k, x, y);
                EXPECT_TRUE(x >= x1 - 1e-3f && x <= x2 + 1e-3f && y >= y1 - 1e-3f && y <= y2 + 1e-3f)
                    << "line " << i << " point " << k << " at " << x << "," << y;
            }
    }
    history->SaveUndo();
    const std::map<wxString, std::string> before = Blocks();
    MessageBoxRecorder boxes;
    EXPECT_FALSE(Add(46, PieceSteps::Name("Back")));
    const std::map<wxString, std::string> after = Blocks();
    for (const auto& entry : before)
        EXPECT_EQ(FirstDifference(after.at(entry.first), entry.second), "") << entry.first;
}

TEST_F(PieceChanges, WholePieceSteps)
{
    // Another piece of the same material beside "Front", from a second
    // rectangle (lines 5 to 8).
    ASSERT_TRUE(Add(1, Steps::Rect(Free(40, 0), "10", "10", PieceSteps::NoTable(), PieceSteps::NoTable())));
    ASSERT_TRUE(Add(2, Steps::Line(5, 5, 10, 5))); // 9
    PieceForm form;
    form.name = "Back";
    form.frame = {5, 6, 7, 8};
    form.keepOld = false;
    ASSERT_TRUE(Add(16, PieceSteps::Piece(form)));
    history->SaveUndo();
    const std::string floor = SaveBlock(Store());
    struct Case
    {
        const char* name;
        int type;
        std::string payload;
        bool ok;
        std::function<void(CDataManage*)> check;
    };
    const std::vector<Case> cases = {
        {"delete a piece", 34, PieceSteps::Name("Front"), true,
         [](CDataManage* s) {
             EXPECT_EQ(s->GetPiece("Front"), nullptr);
             EXPECT_FALSE(s->GetObject(1)->IsPieceObj());
         }},
        {"delete a missing piece", 34, PieceSteps::Name("Nothing"), false, nullptr},
        {"delete by material", 65, PieceSteps::Name(""), true,
         [](CDataManage* s) {
             EXPECT_EQ(s->GetPieceCount(), 0);
             EXPECT_EQ(s->GetObjectCount(), 9);
         }},
        {"delete by another material", 65, PieceSteps::Name("Silk"), true,
         [](CDataManage* s) { EXPECT_EQ(s->GetPieceCount(), 2); }},
        {"shrink one", 35, PieceSteps::Shrink("Front", 2, 3, false), true,
         [](CDataManage* s) {
             EXPECT_EQ(s->GetPiece("Front")->GetShrinkY(), 3.0f);
             EXPECT_EQ(s->GetPiece("Back")->GetShrinkY(), 0.0f);
         }},
        {"shrink the material", 35, PieceSteps::Shrink("Front", 2, 3, true), true,
         [](CDataManage* s) { EXPECT_EQ(s->GetPiece("Back")->GetShrinkX(), 2.0f); }},
        {"shrink a missing piece", 35, PieceSteps::Shrink("Nothing", 2, 3, true), false, nullptr},
        {"move", 43, PieceSteps::OffsetPiece("Back", 0, -20), true,
         [this](CDataManage* s) { EXPECT_EQ(Box(s->GetPiece("Back")), "40,-20 50,-10"); }},
        {"move by no number", 43, PieceSteps::OffsetPiece("Back", NAN, 0), false, nullptr},
        {"turn upright", 37, PieceSteps::Adjust("Front", false), true,
         [this](CDataManage* s) { EXPECT_EQ(Box(s->GetPiece("Front")), "9,-9 21,21"); }},
        {"add an inner line", 38, PieceSteps::PieceIds("Front", {9, 99}), true,
         [](CDataManage* s) { EXPECT_EQ(Ids(s->GetPiece("Front")->GetInner()), std::vector<int>{9}); }},
        {"add no inner line", 38, PieceSteps::PieceIds("Front", {}), false, nullptr},
        {"remove an outline edge", 39, PieceSteps::PieceIds("Back", {5}), true,
         [](CDataManage* s) { EXPECT_EQ(Ids(s->GetPiece("Back")->GetFrame()), (std::vector<int>{6, 7, 8})); }},
        {"remove nothing", 39, PieceSteps::PieceIds("Back", {}), false, nullptr},
        {"remove from a missing piece", 39, PieceSteps::PieceIds("Nothing", {5}), false, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Add(c.type, c.payload), c.ok);
        if (c.check)
            c.check(Store());
        if (c.ok)
            history->Undo();
        EXPECT_EQ(FirstDifference(SaveBlock(Store()), floor), "");
    }
}

// ---------------------------------------------------------------- fills

TEST_F(PieceChanges, FillSpacingTakesEachSizesValue)
{
    ASSERT_TRUE(Everywhere(52, PieceSteps::Fill("Front", 1.0f, Steps::SizeValues(0, 0.2f, 0))));
    EXPECT_FLOAT_EQ(Store("M")->GetPiece("Front")->GetFillGrid()->GetDist(), 1.2f);
    EXPECT_FLOAT_EQ(Store("S")->GetPiece("Front")->GetFillGrid()->GetDist(), 1.0f);
    // A second pattern goes in front; the change applies to it.
    ASSERT_TRUE(Add(52, PieceSteps::Fill("Front", 3.0f)));
    ASSERT_TRUE(Add(54, PieceSteps::Fill("Front", 2.0f, Steps::SizeValues(0, 0.5f, 0))));
    CPiece* piece = Store()->GetPiece("Front");
    ASSERT_EQ(piece->GetFillGridCount(), 2);
    EXPECT_FLOAT_EQ(piece->GetFillGrid()->GetDist(), 2.5f);
    EXPECT_EQ(piece->GetFillGrid()->GetPiece(), piece);
    ASSERT_TRUE(Add(55, PieceSteps::Name("Front")));
    EXPECT_FLOAT_EQ(piece->GetFillGrid()->GetDist(), 1.2f);
    ASSERT_TRUE(Add(53, PieceSteps::Name("Front")));
    ASSERT_TRUE(Add(53, PieceSteps::Name("Front")));
    EXPECT_EQ(piece->GetFillGridCount(), 0);
    // Without a pattern there is nothing to change, but deleting is fine.
    EXPECT_FALSE(Add(54, PieceSteps::Fill("Front", 2.0f)));
    EXPECT_TRUE(Add(53, PieceSteps::Name("Front")));
    for (int type : {52, 54})
        EXPECT_FALSE(Add(type, PieceSteps::Fill("Nothing", 2.0f))) << type;
    for (int type : {53, 55})
        EXPECT_FALSE(Add(type, PieceSteps::Name("Nothing"))) << type;
}

TEST_F(PieceChanges, RefittingAFillGivesItsTableTheNewSizeAndKeepsThePattern)
{
    const std::string payload = PieceSteps::Fill("Front", 1.0f, Steps::SizeValues(0, 0.2f, 0.4f));
    garment.GetSizeGrid()->InsertColumn(3, "XL", 60);
    for (int type : {52, 54})
    {
        RECORD record;
        record.type = type;
        record.size = int(payload.size());
        record.data = static_cast<char*>(malloc(payload.size()));
        memcpy(record.data, payload.data(), payload.size());
        CActionList* list = history;
        ASSERT_TRUE((list->*CActionList::GetStepType(type)->refit)(&record, true));
        const std::string refitted(record.data, size_t(record.size));
        free(record.data);
        CMemFile f;
        RecordBytes::Attach(f, refitted);
        CGrid table;
        ASSERT_TRUE(table.Load(&f));
        ASSERT_EQ(table.GetColumnCount(), 4);
        EXPECT_FLOAT_EQ(table.GetRow(0)->GetAsFloat("XL"), 0.4f);
        // The name and the pattern follow unchanged.
        const std::string rest = refitted.substr(size_t(f.GetPos()));
        CMemFile g;
        Steps::SizeValues(0, 0.2f, 0.4f).Save(&g);
        EXPECT_EQ(rest, payload.substr(size_t(g.GetLength())));
    }
}
} // namespace
