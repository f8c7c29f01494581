/*
 * Tests for CDataManage, the store of one size's points, objects (lines, splines, circles), pieces
 * and flags, built on the StoreTest fixture's store, garment and helpers. Objects are made from
 * points of the store's point manager, which counts each point's uses and drops a point once
 * nothing uses it. Most tests save a store as a block with SaveBlock, load it into another store
 * with Load and compare the bytes saved again. Damaged blocks must be refused and leave the store
 * empty. Subsets pasted with LoadObjects must be taken whole or refused with nothing changed, and
 * LoadCad1 reads an older, shorter record layout.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>

#include "garvel/foundation/MathOp.h"
#include "garvel/piece/CutFlag.h"
#include "garvel/piece/DirFlag.h"
#include "garvel/piece/Flag.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/LabelFlag.h"
#include "tests/garvel/drawing/StoreFixture.h"
#include "tests/support/TestData.h"

// Adds Populate, one store holding every kind of object, which the round-trip, copy and paste
// tests start from.
class DataManage : public StoreTest
{
protected:
    // Fills s with every kind of object, shared points and a piece.
    void Populate(CDataManage& s)
    {
        CPointF* a = Pt(s, 0, 0);
        CPointF* b = Pt(s, 10, 0);
        CPointF* c = Pt(s, 10, 8);
        CPointF* d = Pt(s, 0, 8);
        s.AddLine(a, b)->SetLineType(2);
        s.AddLine(b, c)->EnableCut(true);
        CSpline* curve = s.AddSpline();
        curve->AddPoint(c);
        curve->AddPoint(Pt(s, 5, 10));
        curve->AddPoint(d);
        CLine* left = s.AddLine(d, a);
        // A cut slot on the fourth edge, so the saved block carries a slot record too.
        left->GetSlot()->Init(2, 0.3f, 0.1f, 0.5f, 0.5f, true);
        left->Slot(true);
        s.AddCircle(Pt(s, 5, 4), 1.5f)->EnableColor(true);
        Pt(s, 20, 20); // a free construction point
        CPiece* piece = s.AddPiece(wxString::FromUTF8("前片"));
        // Ids 1 to 4 are the frame's four edges as numbered above; id 5 is the circle, added as an
        // inner object.
        for (int id = 1; id <= 4; ++id)
            piece->AddObject(CPiece::FRAME, id);
        piece->AddObject(CPiece::INNER, 5);
        piece->SetMaterial("Cotton");
    }
};

TEST_F(DataManage, BlockRoundTripsByteForByte)
{
    Populate(store);
    // Saving the copy must give this same string, so nothing is dropped, reordered or rewritten on
    // the way through Load.
    const std::string first = SaveBlock(store);

    CDataManage copy(&garment);
    CMemFile f;
    RecordBytes::Attach(f, first);
    ASSERT_TRUE(copy.Load(&f));
    // The size name travels in the block along with the objects.
    EXPECT_EQ(copy.GetSize(), "M");
    EXPECT_EQ(copy.GetObjectCount(), 5);
    EXPECT_EQ(copy.GetPieceCount(), 1);
    EXPECT_EQ(SaveBlock(copy), first);

    // Use counts come from the objects: the shared corner has two.
    EXPECT_EQ(copy.GetPoint(1)->GetRefCount(), 2);
    // Point 5 is the spline's middle point, used by the spline alone.
    EXPECT_EQ(copy.GetPoint(5)->GetRefCount(), 1);
    // Point 7 is the free construction point: kept, though nothing uses it.
    EXPECT_EQ(copy.GetPoint(7)->GetRefCount(), 0);
    // Object 1 is a frame edge, so it is marked as a piece object once the piece record is read.
    EXPECT_TRUE(copy.GetObject(1)->IsPieceObj());
}

// CopyData copies the objects but keeps the size name the receiver had; once other is renamed back
// to "M" its block matches store's, so the name was the only difference.
TEST_F(DataManage, CopyDataKeepsTheReceivingSizeName)
{
    Populate(store);
    CDataManage other(&garment);
    other.SetSize("L");
    ASSERT_TRUE(other.CopyData(&store));
    EXPECT_EQ(other.GetSize(), "L");
    EXPECT_EQ(other.GetObjectCount(), store.GetObjectCount());
    other.SetSize("M");
    EXPECT_EQ(SaveBlock(other), SaveBlock(store));
}

// The three lines take ids 1, 2 and 3; freeing 2 lets the next line take 2, and the one after
// takes 4, since 1 to 3 are then in use. Object ids are counted apart from point ids.
TEST_F(DataManage, IdsAreTheSmallestFree)
{
    CLine* l1 = Line(0, 0, 1, 0);
    CLine* l2 = Line(0, 1, 1, 1);
    Line(0, 2, 1, 2);
    EXPECT_EQ(l1->GetID(), 1);
    EXPECT_EQ(l2->GetID(), 2);
    ASSERT_TRUE(store.DeleteObject(2));
    EXPECT_EQ(Line(0, 3, 1, 3)->GetID(), 2);
    EXPECT_EQ(Line(0, 4, 1, 4)->GetID(), 4);

    CPointManage* pm = store.GetPM();
    CDataManage other(&garment);
    // NewPoint(3) takes id 3 as asked; the next NewPoint() then takes 2, the smallest free, not
    // one above the highest.
    CPointF* p1 = other.GetPM()->NewPoint();
    other.GetPM()->NewPoint(3);
    EXPECT_EQ(p1->GetID(), 1);
    EXPECT_EQ(other.GetPM()->NewPoint()->GetID(), 2);
    (void)pm;
}

TEST_F(DataManage, PointsLiveAsLongAsTheirObjects)
{
    CLine* a = Line(0, 0, 1, 0);
    // shared is a's second point and b's first, so it has two uses.
    CPointF* shared = a->GetPt2();
    CLine* b = store.AddLine(shared, Pt(2, 0));
    // A used point survives DeletePoint.
    EXPECT_TRUE(store.GetPM()->DeletePoint(shared->GetID()));
    EXPECT_EQ(store.GetPoint(shared->GetID()), shared);

    const int sharedId = shared->GetID();
    const int aStart = a->GetPt1()->GetID();
    // Deleting a drops its start point, which only a used, while shared keeps one use from b.
    store.DeleteObject(a->GetID());
    EXPECT_EQ(store.GetPoint(aStart), nullptr); // unshared: gone
    EXPECT_NE(store.GetPoint(sharedId), nullptr);
    store.DeleteObject(b->GetID());
    // With b gone shared has no use left and goes too, as does b's other end, so no point remains.
    EXPECT_EQ(store.GetPoint(sharedId), nullptr);
    EXPECT_EQ(store.GetPM()->GetPointCount(), 0);
}

TEST_F(DataManage, DeletingAPieceDeletesItsObjectsAndTheirLonePoints)
{
    // A triangle a, b, c as the piece's frame, and an outside line that also uses a.
    CPiece* piece = store.AddPiece("P");
    CPointF* a = Pt(0, 0);
    CPointF* b = Pt(1, 0);
    CPointF* c = Pt(0, 1);
    for (CLine* l : {store.AddLine(a, b), store.AddLine(b, c), store.AddLine(c, a)})
        piece->AddObject(CPiece::FRAME, l);
    CLine* outside = store.AddLine(a, Pt(5, 5));
    // The three frame lines go with the piece; b and c lose all uses and go, while a and the
    // outside line's far end stay, giving two points.
    ASSERT_TRUE(store.DeletePiece("P"));
    EXPECT_EQ(store.GetPieceCount(), 0);
    EXPECT_EQ(store.GetObjectCount(), 1);
    EXPECT_EQ(store.GetPoint(a->GetID()), a); // still used by the outside line
    EXPECT_EQ(store.GetPM()->GetPointCount(), 2);
    EXPECT_FALSE(outside->IsPieceObj());
}

TEST_F(DataManage, Iteration)
{
    // The cursor reads 0xFFFFFFFF once nothing is left to return: at once on an empty store, and
    // after the last object when walking two lines.
    unsigned long cursor = 0;
    EXPECT_EQ(store.GetFirstObject(cursor), nullptr);
    EXPECT_EQ(cursor, 0xFFFFFFFFul);
    CLine* l1 = Line(0, 0, 1, 0);
    CLine* l2 = Line(0, 1, 1, 1);
    EXPECT_EQ(store.GetFirstObject(cursor), l1);
    EXPECT_EQ(store.GetNextObject(cursor), l2);
    EXPECT_EQ(store.GetNextObject(cursor), nullptr);
    EXPECT_EQ(cursor, 0xFFFFFFFFul);
}

// A size is empty only when nothing is left in it: any one thing that a
// step could have made, alone, keeps it from being so.
TEST_F(DataManage, EmptyOnlyWithNothingLeftOfAnyKind)
{
    // A fresh store starts empty.
    EXPECT_TRUE(store.IsEmpty());
    const struct
    {
        const char* what;
        std::function<void(CDataManage&)> make;
    } cases[] = {
        {"a line", [](CDataManage& s) { Line(s, 0, 0, 1, 0); }},
        {"a stand-alone point", [](CDataManage& s) { Pt(s, 1, 1); }},
        {"a piece", [](CDataManage& s) { s.AddPiece("P"); }},
        {"a free label", [](CDataManage& s) { s.GetFlags().AddFlag(new CLabelFlag(&s)); }},
        {"a notch on no edge", [](CDataManage& s) { s.GetFlags().AddFlag(new CFlag(&s)); }},
        {"a direction mark", [](CDataManage& s) { s.GetFlags().AddFlag(new CDirFlag(&s)); }},
        {"a cutter mark", [](CDataManage& s) { s.GetFlags().AddFlag(new CCutFlag(&s)); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh size, so a single thing is all that keeps it from being
        // empty, and Destroy must then make it empty again.
        CDataManage size(&garment);
        c.make(size);
        EXPECT_FALSE(size.IsEmpty());
        // Read back from its block, too.
        CDataManage copy(&garment);
        CMemFile f;
        RecordBytes::Attach(f, SaveBlock(size));
        ASSERT_TRUE(copy.Load(&f));
        EXPECT_FALSE(copy.IsEmpty());
        size.Destroy();
        EXPECT_TRUE(size.IsEmpty());
    }
}

TEST_F(DataManage, RefusedEdits)
{
    // A line with a null end and a circle with a null centre are refused with a null result and
    // add no object.
    EXPECT_EQ(store.AddLine(Pt(0, 0), nullptr), nullptr);
    EXPECT_EQ(store.AddCircle(nullptr, 1), nullptr);
    EXPECT_EQ(store.GetObjectCount(), 0);

    store.AddPiece("A");
    store.AddPiece("B");
    // Renaming to the same name succeeds, an unknown piece cannot be renamed, a taken name is
    // refused, and otherwise the piece is found only under its new name.
    EXPECT_TRUE(store.RenamePiece("A", "A"));
    EXPECT_FALSE(store.RenamePiece("X", "Y"));
    EXPECT_FALSE(store.RenamePiece("A", "B")); // would lose B
    EXPECT_TRUE(store.RenamePiece("A", "C"));
    EXPECT_EQ(store.GetPiece("C")->GetName(), "C");
    EXPECT_EQ(store.GetPiece("A"), nullptr);
    EXPECT_NE(store.GetPiece("B"), nullptr);
}

TEST_F(DataManage, SetIdMovesTheEntry)
{
    CLine* line = Line(0, 0, 1, 0);
    CLine* other = Line(0, 1, 1, 1);
    // SetID refuses an id already in use.
    EXPECT_FALSE(line->SetID(other->GetID()));
    EXPECT_TRUE(line->SetID(9));
    EXPECT_EQ(store.GetObject(9), line);
    EXPECT_EQ(store.GetObject(1), nullptr);
    EXPECT_EQ(store.GetObjectCount(), 2);
    // Moving the line to 9 freed id 1, so the next line takes 1 while the count stays 2.
    EXPECT_EQ(Line(0, 2, 1, 2)->GetID(), 1);
}

TEST_F(DataManage, MaterialsAndPieceNames)
{
    // Pieces b, a, c with materials differing only in case or repeated.
    const char* materials[] = {"Cotton", "cotton", "Cotton"};
    const char* names[] = {"b", "a", "c"};
    for (int i = 0; i < 3; ++i)
        store.AddPiece(names[i])->SetMaterial(materials[i]);
    wxArrayString out;
    // Two materials: "Cotton" twice counts once, while "cotton" counts apart, so case matters.
    EXPECT_EQ(store.GetMaterial(&out), 2);
    // An empty material returns every piece's name, here in name order: a, b, c.
    EXPECT_EQ(store.GetPiecesByMaterial("", &out), 3);
    EXPECT_EQ(out[0], "a");
    EXPECT_EQ(out[2], "c");
    // Only b and c match "Cotton" exactly.
    EXPECT_EQ(store.GetPiecesByMaterial("Cotton", &out), 2);
}

TEST_F(DataManage, ColourComesFromTheSizeColumn)
{
    garment.GetSizeGrid()->GetColumn("M")->SetColor(0xFF00AA33);
    // The column colour 0xFF00AA33 reads as 0x00AA33: the top byte is dropped.
    EXPECT_EQ(store.GetColor(), 0x00AA33u);
    store.SetSize("XXL");
    // A size with no column of its own reads as white.
    EXPECT_EQ(store.GetColor(), 0xFFFFFFu);
}

// A block holding a size name, a point count of 1 and one point record, then nothing more.
TEST_F(DataManage, BlockWithoutObjectCountLoadsPointsOnly)
{
    CMemFile f;
    f.Write(wxString("S"));
    f.Write(int32_t(1));
    CPointF* p = Pt(3, 4);
    p->Save(&f);
    f.SeekToBegin();
    CDataManage other(&garment);
    // With no object count after the points, Load still succeeds, keeping the point and no
    // objects.
    ASSERT_TRUE(other.Load(&f));
    EXPECT_EQ(other.GetSize(), "S");
    EXPECT_EQ(other.GetPM()->GetPointCount(), 1);
    EXPECT_EQ(other.GetObjectCount(), 0);
}

namespace {
// A block with one line whose fields the case changes.
std::string LineBlock(int32_t type, int32_t id1, int32_t id2, int32_t pointRef, int32_t objectCount = 1)
{
    // Size "M", then one point, id 1, with one use.
    CMemFile f;
    f.Write(wxString("M"));
    f.Write(int32_t(1));
    // point record: uses, id, step, x, y, grading
    f.Write(int32_t(1));
    f.Write(int32_t(1));
    f.Write(int32_t(-1));
    f.Write(0.0f);
    f.Write(0.0f);
    f.Write(char(0));
    // Up to two line records follow, one when objectCount is 1; both ends of each line name
    // pointRef, so a sound line gives point 1 two uses.
    f.Write(objectCount);
    for (int32_t id : {id1, id2})
    {
        f.Write(type);
        f.Write(int32_t(1));
        f.Write(type);
        f.Write(id);
        f.Write(false);
        f.Write(int32_t(-1));
        f.Write(int32_t(1));
        f.Write(false);
        f.Write(false);
        f.Write(uint32_t(0xFFFFFF));
        f.Write(false);
        CUTSLOT().Save(&f);
        f.Write(pointRef);
        f.Write(pointRef);
        if (objectCount == 1)
            break;
    }
    // No pieces and no flags follow the lines.
    f.Write(int32_t(0)); // pieces
    f.Write(int32_t(0)); // flags
    return RecordBytes::Of(f);
}
} // namespace

TEST_F(DataManage, DamagedBlocksAreRefusedAndLeaveTheStoreEmpty)
{
    // Each case loads into a store that already holds a line; a refused block must leave no
    // objects and no points, not even the old line.
    struct Case
    {
        const char* what;
        std::string block;
        bool ok;
    } cases[] = {
        {"sound", LineBlock(OBJ_LINE, 1, 0, 1), true},
        {"unknown type code", LineBlock(7, 1, 0, 1), false},
        {"id 0", LineBlock(OBJ_LINE, 0, 0, 1), false},
        {"negative id", LineBlock(OBJ_LINE, -3, 0, 1), false},
        {"repeated id", LineBlock(OBJ_LINE, 2, 2, 1, 2), false},
        {"missing point", LineBlock(OBJ_LINE, 1, 0, 9), false},
        {"absurd count", LineBlock(OBJ_LINE, 1, 0, 1, 1000000), false},
    };
    for (const Case& c : cases)
    {
        CDataManage s(&garment);
        Line(s, 0, 0, 1, 1); // something to lose
        CMemFile f;
        RecordBytes::Attach(f, c.block);
        EXPECT_EQ(s.Load(&f), c.ok) << c.what;
        if (!c.ok)
        {
            EXPECT_EQ(s.GetObjectCount(), 0) << c.what;
            EXPECT_EQ(s.GetPM()->GetPointCount(), 0) << c.what;
        }
        else
            EXPECT_EQ(s.GetPoint(1)->GetRefCount(), 2);
    }
}

TEST_F(DataManage, TruncatedOrFlippedBlocksNeverCrash)
{
    Populate(store);
    const std::string block = SaveBlock(store);
    // Every prefix of the block is loaded and Load's result ignored; whatever was read must still
    // have every object's points.
    for (size_t cut = 0; cut < block.size(); ++cut)
    {
        CDataManage s(&garment);
        CMemFile f;
        RecordBytes::Attach(f, block.substr(0, cut));
        s.Load(&f);
        // Whatever was read is consistent: every object's points exist.
        unsigned long cursor = 0;
        for (CDataObj* o = s.GetFirstObject(cursor); o; o = s.GetNextObject(cursor))
            for (int k = 0; k < o->NumPoints(); ++k)
                ASSERT_NE(o->Point(k), nullptr) << cut;
    }
    // A fixed seed keeps the 2000 trials of three overwritten bytes the same on every run.
    std::mt19937 random(7);
    for (int trial = 0; trial < 2000; ++trial)
    {
        std::string damaged = block;
        for (int flips = 0; flips < 3; ++flips)
            damaged[random() % damaged.size()] = char(random());
        CDataManage s(&garment);
        CMemFile f;
        RecordBytes::Attach(f, damaged);
        if (s.Load(&f))
            SaveBlock(s); // a block that was read can be written again
    }
}

TEST_F(DataManage, ObjectSubsetMovesObjectsWithTheirPoints)
{
    Populate(store);
    wxArrayInt ids;
    // The spline (3) and the first line (1) go out with their points: c, the middle point and d,
    // plus a and b, five in all.
    ids.Add(3); // the spline
    ids.Add(1);
    CMemFile f;
    ASSERT_TRUE(store.SaveObjects(ids, &f));
    f.Write(int32_t(77)); // what a caller appends

    CDataManage other(&garment);
    ASSERT_TRUE(other.LoadObjects(&f));
    int32_t tail = 0;
    // Reading 77 right after shows LoadObjects stops at the end of the subset and leaves the
    // caller's data unread.
    EXPECT_TRUE(f.Read(tail));
    EXPECT_EQ(tail, 77);
    EXPECT_EQ(other.GetObjectCount(), 2);
    EXPECT_TRUE(other.GetObject(3)->IsSpline());
    EXPECT_EQ(other.GetPM()->GetPointCount(), 5);
    EXPECT_EQ(other.GetPoint(3)->GetRefCount(), 1); // counted here, not there

    // Loading again overwrites in place.
    other.GetPoint(1)->x(99);
    // The second load matches objects and points by id, so point 1 gets back x 0 and no object is
    // added.
    ASSERT_TRUE(other.LoadObjects(&f));
    EXPECT_EQ(other.GetPoint(1)->x(), 0);
    EXPECT_EQ(other.GetObjectCount(), 2);

    // A damaged subset changes nothing.
    CMemFile bad;
    // The last 20 bytes, the 77 and 16 bytes of the subset, are cut off.
    RecordBytes::Attach(bad, RecordBytes::Of(f).substr(0, size_t(f.GetLength() - 20)));
    other.GetPoint(1)->x(42);
    EXPECT_FALSE(other.LoadObjects(&bad));
    // The refused load left point 1 as it was set just before.
    EXPECT_EQ(other.GetPoint(1)->x(), 42);
}

TEST_F(DataManage, CopyPieceDataBringsThePieceAndItsObjects)
{
    Populate(store);
    CDataManage other(&garment);
    other.SetSize("L");
    // The piece is found by name in store and copied into a store of size "L" with its four edges,
    // the inner circle (object 5) and its material.
    ASSERT_TRUE(other.CopyPieceData(&store, wxString::FromUTF8("前片")));
    CPiece* piece = other.GetPiece(wxString::FromUTF8("前片"));
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->GetFrame().GetCount(), 4u);
    EXPECT_EQ(other.GetObjectCount(), 5);
    EXPECT_TRUE(other.GetObject(5)->IsPieceObj());
    EXPECT_EQ(piece->GetMaterial(), "Cotton");
}

TEST_F(DataManage, VisibilityFollowsTheShownPieces)
{
    CLine* free = Line(0, 0, 1, 0);
    CLine* edge = Line(0, 1, 1, 1);
    CPiece* piece = store.AddPiece("P");
    piece->AddObject(CPiece::FRAME, edge);
    // With true a free line shows; with false only objects of pieces show.
    EXPECT_TRUE(store.IsObjVisible(true, free));
    EXPECT_FALSE(store.IsObjVisible(false, free));
    EXPECT_TRUE(store.IsObjVisible(false, edge));
    piece->Show(false);
    // Hiding the piece hides its edge, and a null object never shows.
    EXPECT_FALSE(store.IsObjVisible(true, edge));
    EXPECT_FALSE(store.IsObjVisible(true, nullptr));
}

TEST_F(DataManage, PastedRecordsThatNameAnotherTypeOrIdAreRefused)
{
    // Each names, in its own record, another type or id than the one
    // written before it; taken as they stood, they broke memory or re-keyed
    // the store's own objects and points.
    for (const char* name : {"paste-record-type-differs.bin", "paste-overflow-in-recount.bin",
                             "paste-object-id-differs.bin", "paste-point-id-differs.bin"})
    {
        const std::string bytes = TestData(__FILE__, name);
        ASSERT_FALSE(bytes.empty()) << name;
        // Each file is pasted into a populated store and into an empty one; LoadObjects must
        // refuse it and the saved block must come out byte for byte as before.
        for (bool populated : {true, false})
        {
            CDataManage s(&garment);
            s.SetSize("M");
            if (populated)
                Populate(s);
            const std::string before = SaveBlock(s);
            CMemFile f;
            RecordBytes::Attach(f, bytes);
            EXPECT_FALSE(s.LoadObjects(&f)) << name;
            EXPECT_EQ(SaveBlock(s), before) << name;
        }
    }

    // The same subsets with the records agreeing are taken.
    Populate(store);
    wxArrayInt ids;
    ids.Add(1);
    CMemFile f;
    ASSERT_TRUE(store.SaveObjects(ids, &f));
    CDataManage other(&garment);
    ASSERT_TRUE(other.LoadObjects(&f));
    EXPECT_TRUE(other.GetObject(1)->IsLine());
}

TEST_F(DataManage, PastedObjectCannotChangeTheKindOfAnObjectHere)
{
    Populate(store);
    // A subset from another store whose object 1 is a circle.
    CDataManage other(&garment);
    // In other, object 1 is a circle, while in store object 1 is a line.
    other.AddCircle(Pt(other, 1, 1), 2);
    wxArrayInt ids;
    ids.Add(1);
    CMemFile f;
    ASSERT_TRUE(other.SaveObjects(ids, &f));
    const std::string before = SaveBlock(store);
    EXPECT_FALSE(store.LoadObjects(&f));
    EXPECT_EQ(SaveBlock(store), before);
}

TEST_F(DataManage, OlderBlockWhoseDroppedTextsRunPastTheEndIsRefusedAtOnce)
{
    // An object record announcing 2^31 - 1 texts with three bytes left.
    const std::string bytes = TestData(__FILE__, "older-block-dropped-texts-hang.bin");
    ASSERT_FALSE(bytes.empty());
    Line(0, 0, 1, 1);
    CMemFile f;
    RecordBytes::Attach(f, bytes);
    // The refusal also clears the store: the line added before is gone, along with its points.
    EXPECT_FALSE(store.LoadCad1("M", &f));
    EXPECT_EQ(store.GetObjectCount(), 0);
    EXPECT_EQ(store.GetPM()->GetPointCount(), 0);
}

TEST_F(DataManage, OlderBlockOfManyLinesOverFewPointsLoads)
{
    // Older records are shorter than today's: the count of ten lines must be
    // judged by the older layout's least object, not by today's.
    CMemFile f;
    // Two points, each as uses, id, step and an empty grid.
    f.Write(int32_t(2));
    for (int32_t id : {1, 2})
    {
        f.Write(int32_t(1)); // uses
        f.Write(id);
        f.Write(int32_t(-1)); // step
        CGrid().Save(&f);     // positions by size: none, so (0, 0)
    }
    // Ten line records follow, each naming points 1 and 2, so point 1 ends with ten uses.
    f.Write(int32_t(10));
    for (int32_t id = 1; id <= 10; ++id)
    {
        f.Write(int32_t(OBJ_LINE));
        f.Write(int32_t(1)); // version
        f.Write(int32_t(OBJ_LINE));
        f.Write(id);
        f.Write(false);
        f.Write(int32_t(-1));
        f.Write(int32_t(1));
        f.Write(int32_t(2));
    }
    f.Write(int32_t(0)); // pieces
    f.Write(int32_t(0)); // flags
    f.SeekToBegin();
    ASSERT_TRUE(store.LoadCad1("M", &f));
    EXPECT_EQ(store.GetObjectCount(), 10);
    EXPECT_EQ(store.GetPoint(1)->GetRefCount(), 10);
}

TEST_F(DataManage, PieceNamesWithZerosAreWrittenBackAsRead)
{
    // Two pieces named "" and "\0": both must come back, under their names.
    const std::string bytes = TestData(__FILE__, "block-piece-names-with-nul.bin");
    ASSERT_FALSE(bytes.empty());
    CMemFile f;
    RecordBytes::Attach(f, bytes);
    ASSERT_TRUE(store.Load(&f));
    ASSERT_EQ(store.GetPieceCount(), 2);
    // The empty name and the one-character NUL name are distinct keys, each finding its own piece.
    EXPECT_NE(store.GetPiece(wxString()), nullptr);
    EXPECT_NE(store.GetPiece(wxString(L"\0", 1)), nullptr);

    const std::string saved = SaveBlock(store);
    CDataManage again(&garment);
    CMemFile g;
    RecordBytes::Attach(g, saved);
    ASSERT_TRUE(again.Load(&g));
    EXPECT_EQ(again.GetPieceCount(), 2);
    // Written, read and written again, the block keeps both names byte for byte.
    EXPECT_EQ(SaveBlock(again), saved);
}

TEST_F(DataManage, GeometryThatIsNotModelCoordinatesIsRefused)
{
    // Near 1e37: the curve library failed inside on such points.
    const std::string huge = TestData(__FILE__, "block-huge-coordinates.bin");
    ASSERT_FALSE(huge.empty());
    {
        CMemFile f;
        RecordBytes::Attach(f, huge);
        EXPECT_FALSE(store.Load(&f));
        EXPECT_EQ(store.GetObjectCount(), 0);
    }

    // Values of each kind of record that takes geometry: a point, a circle's
    // radius, a cut slot's lengths. The bound itself is still geometry.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float max = CMathOp::MaxCoordinate;
    // beyond is the next float past MaxCoordinate, the least value the store must refuse.
    const float beyond = std::nextafter(max, inf);
    struct Case
    {
        const char* what;
        float point, radius, slot;
        bool ok;
    } cases[] = {
        {"sound", 5, 1, 0.3f, true},
        {"at the bound", -max, max, max, true},
        {"point NaN", nan, 1, 0.3f, false},
        {"point beyond the bound", beyond, 1, 0.3f, false},
        {"radius infinite", 5, inf, 0.3f, false},
        {"radius beyond the bound", 5, -beyond, 0.3f, false},
        {"slot width NaN", 5, 1, nan, false},
        {"slot width infinite", 5, 1, -inf, false},
    };
    for (const Case& c : cases)
    {
        CDataManage s(&garment);
        // AddCircle takes these values in memory; only Load and LoadObjects judge them.
        CCircle* circle = s.AddCircle(Pt(s, c.point, 0), c.radius);
        CLine* line = Line(s, 0, 0, 10, 0);
        // The third value set here is the slot width the case names.
        line->GetSlot()->Init(1, 0.3f, c.slot, 0, 0, false);
        line->Slot(true);
        ASSERT_NE(circle, nullptr);
        const std::string block = SaveBlock(s);
        CDataManage loaded(&garment);
        CMemFile f;
        RecordBytes::Attach(f, block);
        EXPECT_EQ(loaded.Load(&f), c.ok) << c.what;

        // The same records pasted: refused whole, nothing changes.
        wxArrayInt ids;
        ids.Add(circle->GetID());
        ids.Add(line->GetID());
        CMemFile subset;
        ASSERT_TRUE(s.SaveObjects(ids, &subset));
        CDataManage target(&garment);
        // The target holds one point of its own, so a refused paste shows whether anything of it
        // changed.
        Pt(target, 7, 7);
        const std::string before = SaveBlock(target);
        EXPECT_EQ(target.LoadObjects(&subset), c.ok) << c.what;
        if (!c.ok)
        {
            EXPECT_EQ(SaveBlock(target), before) << c.what;
        }
    }
}
