// A marker: settings, record, edge lines and deltas, the instance cache,
// contours, placements and counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/translation.h>

#include "garvel/foundation/MemFile.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceData.h"
#include "tests/garvel/foundation/RecordBytes.h"
#include "tests/garvel/marker/MarkPieces.h"
#include "tests/support/MessageCatalogue.h"
#include "tests/support/PolylineHelpers.h"
#include "tests/support/TestData.h"

using namespace PolylineHelpers;

namespace {
std::string Saved(const COneMark& mark)
{
    CMemFile f;
    EXPECT_TRUE(mark.Save(&f));
    return RecordBytes::Of(f);
}

// Each test gets a fresh task and marker with two targets in g.dgn, size M: a 10 x 4 Front and a 6
// x 6 Back, five of each wanted. Front is added first and Back second.
struct Marker : ::testing::Test
{
    CMarkData task;
    COneMark mark{&task};
    CPieceData front, back;

    Marker()
    {
        MarkPieces::Rectangle(front, "g.dgn", "M", "Front", 10, 4);
        MarkPieces::Rectangle(back, "g.dgn", "M", "Back", 6, 6);
        front.SetTextHeight(1);
        back.SetTextHeight(1);
        mark.AddTargetPiece(&front, false, 5);
        mark.AddTargetPiece(&back, false, 5);
    }

    // Hand builds a placement of the piece centred at (x, y). With waiting set, the instance is
    // parked: the engine leaves it out, and counts treat it as still to be laid.
    static CURMARKPIECE Hand(CPieceData& piece, float x, float y, bool waiting = false)
    {
        return MarkPieces::Hand(piece, x, y, waiting);
    }

    // Places the pieces in hand given.
    void Place(std::vector<CURMARKPIECE> hands)
    {
        CCurMarkPieces list;
        for (const CURMARKPIECE& h : hands)
            list.Add(h);
        mark.AddMarkInfo(list);
    }

    // Returns the x of each method of record r, in order. When record r does not exist,
    // GetMarkInfo gives null and the result is empty.
    std::vector<float> Xs(int r)
    {
        std::vector<float> xs;
        const PIECEMARKINFO* info = mark.GetMarkInfo(r);
        for (size_t i = 0; info && i < info->methods.GetCount(); ++i)
            xs.push_back(info->methods[i].x);
        return xs;
    }
};
} // namespace

TEST(OneMarkTest, NewMarkerHasItsDefaults)
{
    CMarkData task;
    COneMark mark(&task);
    EXPECT_FLOAT_EQ(mark.GetWidth(), 0.9f);
    EXPECT_FLOAT_EQ(mark.GetPieceSpace(), 0.5f);
    EXPECT_EQ(mark.GetDirectAsString(), "Double direct");
    int type = -1;
    float sx, ox, sy, oy, tol;
    bool mirrored = false;
    mark.GetTableGrid(type, sx, ox, sy, oy, mirrored, tol);
    EXPECT_EQ(type, 0);
    EXPECT_FLOAT_EQ(sx, 8);
    EXPECT_FLOAT_EQ(sy, 8);
    EXPECT_TRUE(mirrored);
    EXPECT_FLOAT_EQ(tol, 0.2f);
    EXPECT_TRUE(mark.GetShrinkType());
    // GenID counts up from 1 on a fresh marker, one per call.
    EXPECT_EQ(mark.GenID(), 1);
    EXPECT_EQ(mark.GenID(), 2);
    // Only 0, 1 and 2 have names; any other direction, negative included, reads as "Unknown".
    const struct
    {
        int direct;
        const char* text;
    } names[] = {{0, "Single direct"}, {2, "Mirror direct"}, {3, "Unknown"}, {-1, "Unknown"}};
    for (const auto& n : names)
    {
        mark.SetDirect(n.direct);
        EXPECT_EQ(mark.GetDirectAsString(), n.text) << n.direct;
    }
}

TEST(OneMarkTest, EdgeLinesStaySortedWithoutDuplicates)
{
    CMarkData task;
    COneMark mark(&task);
    // Seven adds but only six lines are kept: the second 30 is dropped, and the rest come back in
    // ascending order.
    for (float x : {50.0f, 10.0f, 30.0f, 30.0f, 20.0f, 60.0f, 5.0f})
        mark.AddEdgeLine(x);
    std::vector<float> got;
    for (int i = 0; i < mark.GetEdgeLineCount(); ++i)
        got.push_back(mark.GetEdgeLine(i));
    EXPECT_EQ(got, (std::vector<float>{5, 10, 20, 30, 50, 60}));
    // Deleting from the highest index down keeps each later index pointing at the line it meant,
    // leaving {5, 10}.
    for (int i : {5, 4, 3, 2})
        mark.DeleteEdgeLine(i);
    // Index 9 is past the end, so the call changes nothing.
    mark.DeleteEdgeLine(9);
    EXPECT_EQ(mark.GetEdgeLineCount(), 2);
    // An index out of range on either side reads as -10 rather than failing.
    EXPECT_EQ(mark.GetEdgeLine(5), -10);
    EXPECT_EQ(mark.GetEdgeLine(-1), -10);
    EXPECT_EQ(mark.GetEdgeLine(1), 10);
}

TEST(OneMarkTest, EdgeDeltaRecordsAreSetChangedAndRemoved)
{
    CMarkData task;
    COneMark mark(&task);
    // A delta is keyed by file, piece name and edge index; setting the same key again overwrites
    // it instead of adding a second record.
    mark.SetPieceEdgeDelta("g", "F", 2, 0.5f);
    EXPECT_FLOAT_EQ(mark.GetPieceEdgeDelta("g", "F", 2), 0.5f);
    mark.SetPieceEdgeDelta("g", "F", 2, 0.7f);
    EXPECT_FLOAT_EQ(mark.GetPieceEdgeDelta("g", "F", 2), 0.7f);
    EXPECT_EQ(mark.GetEdgeDeltas().GetCount(), 1u);
    // Zero removes an existing record, but a missing one is appended.
    mark.SetPieceEdgeDelta("g", "F", 2, 0);
    EXPECT_EQ(mark.GetEdgeDeltas().GetCount(), 0u);
    // Edge 3 has no record yet, so this zero is stored as a new record; only DeletePieceEdgeDelta
    // takes it out.
    mark.SetPieceEdgeDelta("g", "F", 3, 0);
    EXPECT_EQ(mark.GetEdgeDeltas().GetCount(), 1u);
    mark.DeletePieceEdgeDelta("g", "F", 3);
    EXPECT_EQ(mark.GetEdgeDeltas().GetCount(), 0u);
}

TEST_F(Marker, RecordReadsBackWithFreshContourIds)
{
    mark.SetCloth("Cotton");
    mark.AddEdgeLine(40);
    mark.AddEdgeLine(20);
    mark.SetPieceEdgeDelta("g.dgn", "Front", 1, 0.25f);
    // The arguments go in the order GetTableGrid hands them back: type, x spacing, x offset, y
    // spacing, y offset, mirrored, tolerance.
    mark.SetTableGrid(3, 5, 1, 6, 2, false, 0.4f);
    mark.SetShrinkType(false);
    // Record 0 gets two fronts and record 1 a parked back, so three contour ids are in play.
    Place({Hand(front, 10, 10), Hand(front, 30, 10), Hand(back, 50, 10, true)});
    // Whatever ids were written, reading hands out 1, 2, 3 in order.
    for (int r = 0; r < mark.GetMarkInfoCount(); ++r)
        for (size_t i = 0; i < mark.GetMarkInfo(r)->methods.GetCount(); ++i)
            mark.GetMarkInfo(r)->methods[i].contourId = 7;
    const std::string bytes = Saved(mark);

    CMarkData other;
    COneMark read(&other);
    // This line is there to show that Load replaces the edge lines already held; the count below
    // is 2, not 3.
    read.AddEdgeLine(99);
    CMemFile f;
    RecordBytes::Attach(f, bytes);
    ASSERT_TRUE(read.Load(&f));
    // The whole record must be consumed, so nothing trails it in the file.
    EXPECT_EQ(f.GetPos(), f.GetLength());
    EXPECT_EQ(read.GetCloth(), "Cotton");
    EXPECT_EQ(read.GetPiecesNum(), 2);
    ASSERT_EQ(read.GetMarkInfoCount(), 2);
    EXPECT_EQ(read.GetMarkInfo(0)->methods[0].contourId, 1);
    EXPECT_EQ(read.GetMarkInfo(0)->methods[1].contourId, 2);
    EXPECT_EQ(read.GetMarkInfo(1)->methods[0].contourId, 3);
    EXPECT_TRUE(read.GetMarkInfo(1)->methods[0].waiting);
    // The reading task holds no pieces, so loaded records are not linked to any piece.
    EXPECT_EQ(read.GetMarkInfo(0)->piece, nullptr);
    EXPECT_EQ(read.GetEdgeLineCount(), 2);
    EXPECT_FLOAT_EQ(read.GetPieceEdgeDelta("g.dgn", "Front", 1), 0.25f);
    EXPECT_FALSE(read.GetShrinkType());
    // Loading handed out ids 1 to 3, so the generator carries on from 4.
    EXPECT_EQ(read.GenID(), 4);

    // Written again, only the contour ids differ.
    for (int r = 0; r < read.GetMarkInfoCount(); ++r)
        for (size_t i = 0; i < read.GetMarkInfo(r)->methods.GetCount(); ++i)
            read.GetMarkInfo(r)->methods[i].contourId = 7;
    // Once the ids are set back to 7, the bytes match the first record exactly, so the round trip
    // changed nothing else.
    EXPECT_EQ(Saved(read), bytes);
}

// A record cut at any byte, or with a count the rest cannot hold, is
// refused.
TEST_F(Marker, DamagedRecordIsRefused)
{
    Place({Hand(front, 10, 10), Hand(back, 30, 10)});
    mark.AddEdgeLine(20);
    mark.SetPieceEdgeDelta("g.dgn", "Front", 1, 0.25f);
    const std::string bytes = Saved(mark);
    // Every proper prefix is tried, from the empty one up to one byte short of the whole.
    for (size_t cut = 0; cut < bytes.size(); ++cut)
    {
        CMemFile f;
        RecordBytes::Attach(f, bytes.substr(0, cut));
        COneMark read(&task);
        EXPECT_FALSE(read.Load(&f)) << "cut at " << cut;
    }
    // The target count (after cloth, three floats, an int and four floats)
    // made huge.
    std::string huge = bytes;
    // The cloth field takes 4 bytes in this record, then 12 bytes for three floats, 4 for the int
    // and 16 for four floats: the count starts at offset 36.
    const size_t at = 4 + 12 + 4 + 16;
    // 0x10000000 targets is far more than the remaining bytes could describe.
    const int32_t n = 0x10000000;
    // The count is written in host byte order over the original four bytes.
    huge.replace(at, 4, reinterpret_cast<const char*>(&n), 4);
    CMemFile f;
    RecordBytes::Attach(f, huge);
    COneMark read(&task);
    EXPECT_FALSE(read.Load(&f));
    // A refused load leaves no targets behind.
    EXPECT_EQ(read.GetPiecesNum(), 0);
    EXPECT_FALSE(read.Load(nullptr));
}

// Numbers no cloth or lay can have are damage: the record is refused, as
// one cut short is, rather than opened and saved back so.
TEST_F(Marker, SettingsAndPlacesThatAreNotModelNumbersAreRefused)
{
    Place({Hand(front, 10, 10)});
    mark.AddEdgeLine(20);
    mark.SetPieceEdgeDelta("g.dgn", "Front", 1, 0.25f);
    {
        CMemFile f;
        RecordBytes::Attach(f, Saved(mark));
        COneMark read(&task);
        ASSERT_TRUE(read.Load(&f));
    }
    // Each case damages one value on a copy of a marker that loads cleanly, then checks that the
    // saved copy is refused. Only that one value separates a refused record from an accepted one.
    const float nan = NAN, inf = INFINITY;
    // This helper reaches the first method of record 0, the one Place put there.
    auto method = [](COneMark& m) -> PIECEMARKMETHOD& { return m.GetMarkInfo(0)->methods[0]; };
    struct Case
    {
        const char* name;
        std::function<void(COneMark&)> damage;
    };
    const std::vector<Case> cases{
        {"width NaN", [&](COneMark& m) { m.SetWidth(nan); }},
        {"width infinite", [&](COneMark& m) { m.SetWidth(inf); }},
        {"width 196596 m", [](COneMark& m) { m.SetWidth(196596); }},
        {"piece spacing", [&](COneMark& m) { m.SetPieceSpace(nan); }},
        {"cloth margin", [&](COneMark& m) { m.SetClothSpace(-inf); }},
        {"warp shrink", [&](COneMark& m) { m.SetWarpwise(nan); }},
        {"weft shrink", [](COneMark& m) { m.SetBroadwise(3e30f); }},
        {"move step", [&](COneMark& m) { m.SetMoveDelta(inf); }},
        {"turn step", [&](COneMark& m) { m.SetRotateDelta(nan); }},
        {"edge delta", [&](COneMark& m) { m.SetPieceEdgeDelta("g.dgn", "Front", 2, inf); }},
        {"edge line", [](COneMark& m) { m.AddEdgeLine(-2e7f); }},
        {"grid spacing", [&](COneMark& m) { m.SetTableGrid(1, nan, 0, 8, 0, true, 0.2f); }},
        {"grid offset", [&](COneMark& m) { m.SetTableGrid(1, 8, 0, 8, inf, true, 0.2f); }},
        {"grid tolerance", [&](COneMark& m) { m.SetTableGrid(1, 8, 0, 8, 0, true, nan); }},
        {"placement x", [&](COneMark& m) { method(m).x = 4.8e30f; }},
        {"placement y", [&](COneMark& m) { method(m).y = nan; }},
        {"placement turn", [&](COneMark& m) { method(m).angle = inf; }},
        {"label turn", [&](COneMark& m) { method(m).labelAngle = nan; }},
        {"label offset", [&](COneMark& m) { method(m).labelDy = -inf; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        COneMark damaged(&task);
        // The copy is made by assignment from the fixture's marker, so the damage is the only
        // difference.
        damaged = mark;
        c.damage(damaged);
        CMemFile f;
        RecordBytes::Attach(f, Saved(damaged));
        COneMark read(&task);
        EXPECT_FALSE(read.Load(&f));
    }

    // The marker of a project found damaged so: its width is NaN.
    const std::string found = TestData(__FILE__, "marker-width-nan.bin");
    ASSERT_FALSE(found.empty());
    CMemFile f;
    RecordBytes::Attach(f, found);
    COneMark read(&task);
    EXPECT_FALSE(read.Load(&f));
}

TEST_F(Marker, CopiesAndSelfAssignment)
{
    Place({Hand(front, 10, 10), Hand(back, 30, 10)});
    mark.AddEdgeLine(15);
    // UpdateCollision fills the engine before saving, so the copies below have contours to carry.
    mark.UpdateCollision();
    const std::string before = Saved(mark);

    COneMark& same = mark;
    // Assigning the marker to itself must leave its records and bytes as they were.
    mark = same;
    EXPECT_EQ(Saved(mark), before);
    EXPECT_EQ(mark.GetMarkInfoCount(), 2);

    // Clone makes a deep copy: its record objects are its own, and its engine holds the two placed
    // contours.
    std::unique_ptr<COneMark> copy(mark.Clone(&task));
    EXPECT_EQ(Saved(*copy), before);
    EXPECT_NE(copy->GetMarkInfo(0), mark.GetMarkInfo(0));
    EXPECT_EQ(copy->GetCollisionEngine().GetContours()->size(), 2u);

    // CloneTarget copies the targets and edge lines but no placements.
    std::unique_ptr<COneMark> targets(mark.CloneTarget());
    EXPECT_EQ(targets->GetPiecesNum(), 2);
    EXPECT_EQ(targets->GetMarkInfoCount(), 0);
    EXPECT_EQ(targets->GetEdgeLineCount(), 1);
}

namespace {
// Every point, in order, of the size text of the instance (counted from 0)
// of a piece of the size (UTF-8) cut twice a set, on a marker of a task
// showing the grain mark and the set index as asked.
Points SizeTextOfInstance(const char* size, bool sizeSN, bool setIndex, int instance)
{
    // The task's switches decide whether the grain mark and the set index go into the text.
    CMarkData task;
    task.EnableShowSizeSN(sizeSN);
    task.EnableShowSetIndex(setIndex);
    COneMark mark(&task);
    CPieceData piece;
    MarkPieces::Rectangle(piece, "g", size, "F", 10, 4);
    piece.SetTextHeight(1);
    // SetNum(2) is the count per set that the set index is computed from.
    piece.SetNum(2);
    mark.AddTargetPiece(&piece, false, 10);
    CCurMarkPieces list;
    // The loop lays instance + 1 copies, so that the instance asked for exists.
    for (int i = 0; i <= instance; ++i)
    {
        CURMARKPIECE p;
        p.file = "g";
        p.size = wxString::FromUTF8(size);
        p.name = "F";
        p.piece = &piece;
        list.Add(p);
    }
    mark.AddMarkInfo(list);
    Points all;
    // The cached instance is used, and its size text is read as polylines.
    const CPolylineFArray& text = *mark.GetPieceData(0, instance, true)->GetCharSize();
    for (unsigned k = 0; k < text.GetCount(); ++k)
        for (const auto& pt : PointsOf(text[k]))
            all.push_back(pt);
    return all;
}
} // namespace

// A trailing grain mark of the size is left out unless asked for, and the
// set index follows the piece's count per set.
TEST(OneMarkTest, SizeTextOfAnInstance)
{
    const auto sizeText = &SizeTextOfInstance;
    const std::string withGrain = "M\xE9\xA1\xBA";
    const std::string against = "M\xE9\x80\x86";
    // Plain "M" is the baseline every case is compared against.
    const Points m = sizeText("M", false, false, 0);
    ASSERT_FALSE(m.empty());
    // Either grain mark at the end of the size draws the same as plain "M" while the task does not
    // show it.
    EXPECT_EQ(sizeText(withGrain.c_str(), false, false, 0), m);
    EXPECT_EQ(sizeText(against.c_str(), false, false, 0), m);
    EXPECT_NE(sizeText(withGrain.c_str(), true, false, 0), m);
    // The fourth instance of a piece cut twice a set is of set 2.
    EXPECT_EQ(sizeText("M", false, true, 3), sizeText("M-2", false, false, 3));
    EXPECT_EQ(sizeText(withGrain.c_str(), false, true, 0), sizeText("M-1", false, false, 0));
}

// A grain mark shown reads as the grids show it, in the user's language:
// the size as the catalogue words it, the mark as it stands where the
// catalogue keeps it.
TEST(OneMarkTest, AShownGrainMarkReadsInTheUsersLanguage)
{
    // The test installs its own catalogue, so it cannot run when a translations object is already
    // in place.
    if (wxTranslations::Get())
        GTEST_SKIP() << "a catalogue is installed already";
    const struct
    {
        const char* language;
        std::map<std::string, std::string> catalogue;
        const char* size;
        bool sizeSN, setIndex;
        int instance;
        const char* reads;
    } cases[] = {
        {"English", {{"%s顺", "%s (F)"}, {"%s逆", "%s (A)"}}, "M顺", true, false, 0, "M (F)"},
        {"English", {{"%s顺", "%s (F)"}, {"%s逆", "%s (A)"}}, "L逆", true, false, 0, "L (A)"},
        {"English", {{"%s顺", "%s (F)"}, {"%s逆", "%s (A)"}}, "M顺", true, true, 3, "M (F)-2"},
        {"English", {{"%s顺", "%s (F)"}, {"%s逆", "%s (A)"}}, "M顺", false, false, 0, "M"},
        {"English", {{"%s顺", "%s (F)"}, {"%s逆", "%s (A)"}}, "M", true, false, 0, "M"},
        {"Chinese", {{"%s顺", "%s顺"}, {"%s逆", "%s逆"}}, "M顺", true, false, 0, "M顺"},
        {"Traditional", {{"%s顺", "%s順"}, {"%s逆", "%s逆"}}, "M顺", true, false, 0, "M順"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.language) + " " + c.size);
        // Without a catalogue the text reads as it stands.
        const Points reads = SizeTextOfInstance(c.reads, true, false, c.instance);
        ASSERT_FALSE(reads.empty());
        // Each case maps the two grain formats for the vestra domain. The rows show the set index
        // following the translated text ("M (F)-2"), and a size with no grain mark staying as it
        // is.
        ScopedTranslations catalogue(wxS("vestra"), c.catalogue);
        ASSERT_TRUE(catalogue.Loaded());
        EXPECT_EQ(SizeTextOfInstance(c.size, c.sizeSN, c.setIndex, c.instance), reads);
    }
}

TEST_F(Marker, ParkedInstanceIsBuiltOnlyForTheCache)
{
    Place({Hand(front, 10, 10, true)});
    // An uncached instance would belong to the caller, hence the unique_ptr; for a parked method
    // none is built.
    std::unique_ptr<CPieceData> uncached(mark.GetPieceData(0, 0, false));
    EXPECT_EQ(uncached, nullptr);
    EXPECT_NE(mark.GetPieceData(0, 0, true), nullptr);
    // Instance 1 does not exist, and records -1 and 1 are out of range, so each request yields
    // null.
    EXPECT_EQ(mark.GetPieceData(0, 1, true), nullptr);
    EXPECT_EQ(mark.GetPieceData(-1, 0, true), nullptr);
    EXPECT_EQ(mark.GetPieceData(1, 0, true), nullptr);
}

TEST_F(Marker, InstanceLiesWhereItsMethodSays)
{
    Place({Hand(front, 30, 20)});
    std::unique_ptr<CPieceData> p(mark.GetPieceData(0, 0, false));
    ASSERT_NE(p, nullptr);
    float x0, y0, x1, y1;
    // The bounding box is centred on the method's point (30, 20) and keeps the Front's width of
    // 10.
    p->GetBoundBox(x0, y0, x1, y1);
    EXPECT_NEAR((x0 + x1) / 2, 30, 1e-4);
    EXPECT_NEAR((y0 + y1) / 2, 20, 1e-4);
    EXPECT_NEAR(x1 - x0, 10, 1e-4);
    CPieceData* cached = mark.GetPieceData(0, 0, true);
    // The cache returns the same object on repeated calls.
    EXPECT_EQ(mark.GetPieceData(0, 0, true), cached);
    EXPECT_FLOAT_EQ(cached->GetArea(), 40);
    // The piece reaches x = 30 + 5 = 35 cm, which gives a length of 0.35 m.
    EXPECT_NEAR(mark.GetMarkLength(), 0.35f, 1e-6);
    // The use rate is area over cloth: 40 / (90 cm width × 35 cm length).
    EXPECT_NEAR(mark.GetUseRate(), 40 / (90.0f * 35), 1e-6);
}

TEST_F(Marker, RenumberingMovesOnlyTheRecordsOwnInstances)
{
    Place({Hand(front, 10, 10), Hand(front, 20, 10), Hand(front, 30, 10), Hand(front, 40, 10),
           Hand(front, 50, 10), Hand(back, 60, 10), Hand(back, 70, 10), Hand(back, 80, 10)});
    CPieceData* r0[5];
    CPieceData* r1[3];
    for (int i = 0; i < 5; ++i)
        r0[i] = mark.GetPieceData(0, i, true);
    for (int i = 0; i < 3; ++i)
        r1[i] = mark.GetPieceData(1, i, true);
    // Deleting instance 2 of record 0 moves its cached instances 3 and 4 down one place. Record 1
    // and the earlier instances of record 0 keep theirs.
    mark.DeletePieceData(0, 2, true);
    EXPECT_EQ(mark.GetPieceData(0, 2, true), r0[3]);
    EXPECT_EQ(mark.GetPieceData(0, 3, true), r0[4]);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(mark.GetPieceData(1, i, true), r1[i]);
    EXPECT_EQ(mark.GetPieceData(0, 1, true), r0[1]);

    // With one argument, this drops record 0's cached instances and moves the later records' ones
    // down a record. Record 1's third instance is then found at record 0.
    mark.DeletePieceData(0);
    EXPECT_EQ(mark.GetPieceData(0, 2, true), r1[2]);
}

// An identity with more than 10000 instances keeps them apart from the
// next record's.
TEST_F(Marker, ManyInstancesDoNotClashWithTheNextRecord)
{
    Place({Hand(front, 10, 10), Hand(back, 30, 10)});
    PIECEMARKINFO* info = mark.GetMarkInfo(0);
    PIECEMARKMETHOD far = info->methods[0];
    far.x = 500;
    // This appends 10000 copies of a far-off method, so record 0 has instances 0 to 10000.
    info->methods.Add(far, 10000);
    // Instance 10000 of record 0 and instance 0 of record 1 must resolve to distinct pieces, each
    // with its own name.
    CPieceData* last = mark.GetPieceData(0, 10000, true);
    CPieceData* next = mark.GetPieceData(1, 0, true);
    ASSERT_NE(last, nullptr);
    ASSERT_NE(next, nullptr);
    EXPECT_NE(last, next);
    EXPECT_EQ(next->GetName(), "Back");
    EXPECT_EQ(last->GetName(), "Front");
}

TEST_F(Marker, CollisionOfAnEmptyMarkerIsTheBorder)
{
    // With nothing laid, the engine holds only the border.
    CCollision engine = mark.GetCollision();
    ASSERT_EQ(engine.GetContours()->size(), 1u);
    const CContour& border = engine.GetContours()->front();
    EXPECT_EQ(border.id, -100);
    EXPECT_TRUE(border.noInside);
    std::vector<std::pair<float, float>> got;
    for (const _PointF& p : border.vertices)
        got.emplace_back(p.x, p.y);
    std::sort(got.begin(), got.end());
    // The border is a strip 0.2 wide on the zero line, spanning the 90 cm width with 0.1 to spare
    // at each end. The points are sorted first, so the order of the vertices does not matter.
    const std::vector<std::pair<float, float>> want = {{-0.1f, -0.1f}, {-0.1f, 90.1f}, {0.1f, -0.1f}, {0.1f, 90.1f}};
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < want.size(); ++k)
    {
        EXPECT_NEAR(got[k].first, want[k].first, 1e-5);
        EXPECT_NEAR(got[k].second, want[k].second, 1e-5);
    }
}

TEST_F(Marker, EngineHoldsPlacedInstancesOnly)
{
    Place({Hand(front, 10, 10), Hand(back, 30, 10, true), Hand(back, 50, 10)});
    mark.UpdateCollision();
    std::vector<int> ids;
    for (const CContour& c : *mark.GetCollisionEngine().GetContours())
        ids.push_back(c.id);
    // Id 2 went to the parked back, which the engine leaves out.
    EXPECT_EQ(ids, (std::vector<int>{1, 3}));
    // GetPieceData with one argument looks up by contour id: id 3 is record 1, instance 1.
    EXPECT_EQ(mark.GetPieceData(3), mark.GetPieceData(1, 1, true));
    EXPECT_EQ(mark.GetPieceData(99), nullptr);

    // Two pieces overlapping each other collide in the whole-marker engine.
    CCollision whole = mark.GetCollision();
    // Three contours: the border plus the two placed ones.
    EXPECT_EQ(whole.GetContours()->size(), 3u);
}

TEST_F(Marker, DeletingPickedMethodsRemovesExactlyThose)
{
    // The picks are tried in both orders, so that removing one cannot shift which method the other
    // names.
    for (bool reversed : {false, true})
    {
        mark.Clear(false);
        Place({Hand(front, 10, 10), Hand(front, 20, 10), Hand(front, 30, 10), Hand(front, 40, 10)});
        CCurMarkPieces picked;
        for (int i : reversed ? std::vector<int>{2, 0} : std::vector<int>{0, 2})
        {
            CURMARKPIECE p = Hand(front, 0, 0);
            p.index = i;
            // The picked method is copied from the record, so it matches the method to remove.
            p.method = mark.GetMarkInfo(0)->methods[size_t(i)];
            picked.Add(p);
        }
        mark.DeleteMarkInfo(picked, false);
        EXPECT_EQ(Xs(0), (std::vector<float>{20, 40})) << reversed;
        // The engine keeps only the two survivors' contours.
        EXPECT_EQ(mark.GetCollisionEngine().GetContours()->size(), 2u) << reversed;
    }
}

TEST_F(Marker, DeletingTheLastMethodDropsTheRecordAndRenumbers)
{
    Place({Hand(front, 10, 10), Hand(back, 30, 10), Hand(back, 40, 10)});
    // The back's second instance is cached before record 0 goes away.
    CPieceData* later = mark.GetPieceData(1, 1, true);
    CCurMarkPieces picked;
    CURMARKPIECE p = Hand(front, 0, 0);
    p.index = 0;
    p.method = mark.GetMarkInfo(0)->methods[0];
    picked.Add(p);
    mark.DeleteMarkInfo(picked, false);
    ASSERT_EQ(mark.GetMarkInfoCount(), 1);
    EXPECT_EQ(mark.GetMarkInfo(0)->name, "Back");
    // Record 1 becomes record 0, and its cached instance moves with it.
    EXPECT_EQ(mark.GetPieceData(0, 1, true), later);
}

TEST_F(Marker, PlacementsOfNoTargetAreIgnoredAndPickedOnesMove)
{
    CPieceData stranger;
    MarkPieces::Rectangle(stranger, "g.dgn", "M", "Sleeve", 3, 3);
    // Sleeve is not a target, so its placement makes no record and no contour.
    Place({Hand(stranger, 10, 10)});
    EXPECT_EQ(mark.GetMarkInfoCount(), 0);
    EXPECT_TRUE(mark.GetCollisionEngine().GetContours()->empty());

    Place({Hand(front, 10, 10)});
    CPieceData* old = mark.GetPieceData(0, 0, true);
    (void)old;
    CCurMarkPieces moved;
    CURMARKPIECE p = Hand(front, 40, 20);
    p.index = 0;
    // An index together with an existing contour id makes AddMarkInfo move that method rather than
    // add another.
    p.method.contourId = mark.GetMarkInfo(0)->methods[0].contourId;
    moved.Add(p);
    mark.AddMarkInfo(moved);
    EXPECT_EQ(Xs(0), (std::vector<float>{40}));
    float x0, y0, x1, y1;
    mark.GetPieceData(0, 0, true)->GetBoundBox2(x0, y0, x1, y1);
    // The left edge is 40 - 10 / 2 = 35.
    EXPECT_NEAR(x0, 35, 1e-4);
    ASSERT_EQ(mark.GetCollisionEngine().GetContours()->size(), 1u);
    // The moved method keeps its contour id in the engine.
    EXPECT_EQ(mark.GetCollisionEngine().GetContours()->front().id, p.method.contourId);
}

TEST_F(Marker, CountsOfTargetsAndPlacements)
{
    CPieceData large;
    MarkPieces::Rectangle(large, "g.dgn", "L", "Front", 12, 4);
    mark.AddTargetPiece(&large, false, 1);
    // After this, the wanted count is 2 fronts + 5 backs + 1 large = 8, over the two sizes M and
    // L.
    mark.AddTargetPiece(&front, false, 2); // replaces the count
    EXPECT_EQ(mark.GetDistSizeCount(), 2);
    EXPECT_EQ(mark.GetDistPieceCount(), 8);
    EXPECT_EQ(mark.GetDistPieceCount(&front, false), 2);
    // Front was added with false, so a query with true finds none.
    EXPECT_EQ(mark.GetDistPieceCount(&front, true), 0);

    Place({Hand(front, 10, 10), Hand(front, 20, 10), Hand(front, 30, 10, true), Hand(back, 50, 10)});
    // Two fronts are laid and one is parked.
    EXPECT_EQ(mark.GetMarked(&front), 2);
    EXPECT_EQ(mark.GetWillMarked(&front), 1);
    // Three instances are laid across both records: two fronts and one back.
    EXPECT_EQ(mark.GetMarkPieceCount(), 3);
    // The one parked instance is the dirty count.
    EXPECT_EQ(mark.GetDirtyPieceCount(), 1);
    // Three fronts of two wanted: one extra; 8 wanted, 4 laid.
    EXPECT_EQ(mark.GetExtMarkPieceCount(), 1);
    // 8 wanted plus 1 extra, less 4 placed (the parked one included), leaves 5.
    EXPECT_EQ(mark.GetLeavePieceCount(), 8 + 1 - 4);
    // UpdatePiecesMarkNum writes the marker's counts back into each piece.
    mark.UpdatePiecesMarkNum();
    EXPECT_EQ(front.GetTotal(), 2);
    EXPECT_EQ(front.GetMarked(), 2);
    EXPECT_EQ(front.GetWillMarked(), 1);

    // ClearWillMark removes the parked methods and resets the pieces' will-marked counts.
    mark.ClearWillMark();
    EXPECT_EQ(Xs(0), (std::vector<float>{10, 20}));
    EXPECT_EQ(front.GetWillMarked(), 0);

    // Deleting a target drops its record too. A second delete finds nothing and returns false.
    EXPECT_TRUE(mark.DeleteTargetPiece(&front));
    EXPECT_FALSE(mark.DeleteTargetPiece(&front));
    EXPECT_EQ(mark.GetMarkInfoCount(), 1);
    EXPECT_EQ(mark.GetMarkInfo(0)->name, "Back");
}

// Counts as a record may hold them add up without overflowing.
TEST_F(Marker, HugeTargetCountsStayInRange)
{
    // Two maximal counts add up to 2147483647 instead of wrapping.
    mark.AddTargetPiece(&front, false, 2147483647);
    mark.AddTargetPiece(&back, false, 2147483647);
    EXPECT_EQ(mark.GetDistPieceCount(), 2147483647);
    CPieceData large;
    MarkPieces::Rectangle(large, "g.dgn", "L", "Front", 12, 4);
    mark.AddTargetPiece(&large, false, -2147483647);
    Place({Hand(large, 10, 10), Hand(large, 30, 10)});
    // Two laid against -2147483647 wanted would be 2147483649, which is clamped to 2147483647.
    EXPECT_EQ(mark.GetExtMarkPieceCount(), 2147483647);
}

TEST_F(Marker, CopyLaysASecondRunAfterTheFirst)
{
    // The lay runs from 0 to 16: the Front spans 0 to 10 and the Back 10 to 16.
    Place({Hand(front, 5, 2), Hand(back, 13, 3)});
    front.SetTotal(2);
    front.SetMarked(1);
    back.SetTotal(1);
    back.SetMarked(1);
    // A second run is laid offset by the lay's length, 16, so the front goes at 5 + 16 = 21.
    mark.Copy(0);
    // Only the front is below its total: it is laid again 16 cm on.
    EXPECT_EQ(Xs(0), (std::vector<float>{5, 21}));
    EXPECT_EQ(Xs(1), (std::vector<float>{13}));
    EXPECT_EQ(front.GetMarked(), 2);
    // Every target is now at its total, so nothing more is laid.
    mark.Copy(7);
    EXPECT_EQ(Xs(0), (std::vector<float>{5, 21}));
}

// Labels change the method and rebuild the instance on next use.
TEST_F(Marker, LabelsAreSetAndCleared)
{
    Place({Hand(front, 10, 10)});
    CPieceData* before = mark.GetPieceData(0, 0, true);
    EXPECT_TRUE(before->GetCharLabel()->IsEmpty());
    CCurMarkPieces picked;
    CURMARKPIECE p = Hand(front, 0, 0);
    p.index = 0;
    picked.Add(p);
    // The label text, its angle and its offsets (labelDy 2) are stored in the picked method.
    mark.AddPieceLabel(picked, "A1", 30, 1, 2);
    const PIECEMARKMETHOD& m = mark.GetMarkInfo(0)->methods[0];
    EXPECT_EQ(m.label, "A1");
    EXPECT_EQ(m.labelAngle, 30);
    // Setting a label drops the cached instance; the next request rebuilds it with the label.
    EXPECT_FALSE(mark.IsCached(0, 0));
    EXPECT_FALSE(mark.GetPieceData(0, 0, true)->GetCharLabel()->IsEmpty());
    // Deleting clears the text but leaves the offset in place.
    mark.DeletePieceLabel(picked);
    EXPECT_TRUE(mark.GetMarkInfo(0)->methods[0].label.empty());
    EXPECT_EQ(mark.GetMarkInfo(0)->methods[0].labelDy, 2);
}

// Two matching records grow the other edges twice by the spacing; taking
// the growth back restores the piece exactly.
TEST_F(Marker, EdgeDeltasGrowAPieceAndComeBack)
{
    mark.SetPieceEdgeDelta("g.dgn", "Front", 0, 1.0f);
    mark.SetPieceEdgeDelta("g.dgn", "Front", 2, 0.25f);
    CPieceData grown(front);
    // With false, the spacing and the matching records grow the edges; with true, the same growth
    // is taken back.
    mark.SetPieceEdgeDelta(&grown, 0.5f, false);
    float x0, y0, x1, y1;
    grown.GetBoundBox(x0, y0, x1, y1);
    // Left and right edges (1, 3) grow by 0.5 twice; bottom (0) by 1 and
    // then 0.5, top (2) by 0.5 and then 0.25.
    EXPECT_NEAR(x0, -1, 1e-4);
    EXPECT_NEAR(x1, 11, 1e-4);
    EXPECT_NEAR(y0, -1.5f, 1e-4);
    EXPECT_NEAR(y1, 4.75f, 1e-4);
    // After taking it back, each of the four edges matches the Front again within 1e-5.
    mark.SetPieceEdgeDelta(&grown, 0.5f, true);
    for (unsigned k = 0; k < 4; ++k)
        ExpectPointsNear(PointsOf((*grown.GetFrame())[k]), PointsOf((*front.GetFrame())[k]), 1e-5, "edge");

    // Without a matching record every edge grows by the spacing once.
    CPieceData plain(back);
    mark.SetPieceEdgeDelta(&plain, 0.5f, false);
    plain.GetBoundBox(x0, y0, x1, y1);
    // Back is 6 x 6, so every edge grows by 0.5: x0 = -0.5 and y1 = 6.5.
    EXPECT_NEAR(x0, -0.5f, 1e-4);
    EXPECT_NEAR(y1, 6.5f, 1e-4);
}

// A delta on the first edge moves that edge off the last one's end: the
// outline no longer closes, and its first point is a corner of the contour.
TEST_F(Marker, AContourKeepsTheFirstCornerOfAnOutlineThatNoLongerCloses)
{
    // Edge 0 is the bottom; a delta of 1 moves it down to y = -1.
    mark.SetPieceEdgeDelta("g.dgn", "Front", 0, 1.0f);
    // With true the contour is built from the grown outline, and it takes the id it is given.
    const CContour grown = mark.GetPieceContour(&front, 7, true);
    EXPECT_EQ(grown.id, 7);
    const auto has = [&grown](float x, float y) {
        return std::any_of(grown.vertices.begin(), grown.vertices.end(), [x, y](const _PointF& p) {
            return std::fabs(p.x - x) < 1e-4f && std::fabs(p.y - y) < 1e-4f;
        });
    };
    // Every point of the grown outline, whichever way it runs.
    for (const auto& p : std::vector<std::pair<float, float>>{{0, -1}, {10, -1}, {10, 0}, {10, 4}, {0, 4}, {0, 0}})
        EXPECT_TRUE(has(p.first, p.second)) << p.first << ", " << p.second;
    // A closed outline does not repeat its first point.
    const CContour plain = mark.GetPieceContour(&front, 1, false);
    EXPECT_EQ(std::count_if(plain.vertices.begin(), plain.vertices.end(),
                            [](const _PointF& p) { return p.x == 0 && p.y == 0; }),
              1);
}

// A vertical line at x = 30 passes through the Back, which spans 27 to 33, and not through the
// Front.
TEST_F(Marker, FindSplitFindsTheFirstInstanceTheLineCrosses)
{
    Place({Hand(front, 10, 10), Hand(back, 30, 10)});
    CURMARKPIECE found;
    ASSERT_TRUE(mark.FindSplit(30, 0, 30, 20, found));
    EXPECT_EQ(found.name, "Back");
    EXPECT_EQ(found.index, 0);
    EXPECT_FLOAT_EQ(found.method.x, 30);
    EXPECT_FALSE(mark.FindSplit(100, 0, 100, 20, found));
    // When nothing is crossed, found is reset: index -1 and no piece.
    EXPECT_EQ(found.index, -1);
    EXPECT_EQ(found.piece, nullptr);
}
