/*
 * Tests the piece record and the piece's own rules. Each test builds pieces in the fixture's store
 * and compares them through `Record`, so equality means identical saved bytes. Saving then loading
 * must give back the same bytes. Shorter and older record layouts still load with fallback values.
 * Grain or text values that are not finite, or that lie beyond `CMathOp::MaxCoordinate`, make
 * `Load` fail. The rest covers frame and inner membership, the text-height floor, template
 * material, a grain that follows an object, and assignment.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <limits>

#include "garvel/foundation/MathOp.h"

#include "tests/garvel/drawing/StoreFixture.h"

using Piece = StoreTest;

namespace {
// Saves the piece into a memory file and returns its bytes. A failed save is reported, but the
// bytes are still returned.
std::string Record(CPiece& piece)
{
    CMemFile f;
    EXPECT_TRUE(piece.Save(&f));
    return RecordBytes::Of(f);
}
} // namespace

TEST_F(Piece, RecordRoundTripsAndHasItsSize)
{
    CPiece* fresh = store.AddPiece("");
    const std::string empty = Record(*fresh);
    // A piece with an empty name and default settings gives a 102-byte record, so any field added
    // to the record format changes this count.
    EXPECT_EQ(empty.size(), 102u);
    EXPECT_EQ(empty.substr(90, 4), std::string("\xBB\xAA\x78\x52", 4)); // the text tag

    CPiece* piece = store.AddPiece(wxString::FromUTF8("后片"));
    piece->SetMaterial("Denim");
    piece->SetPieceNum(2);
    piece->MakeMirrorPiece(true);
    piece->SetGrainPos(1.5f, -2);
    piece->SetShrink(0.02f, 0.01f);
    piece->SetTextAngle(30);
    piece->AddObject(CPiece::FRAME, Line(0, 0, 1, 0));
    piece->AddObject(CPiece::INNER, Line(0, 1, 1, 1));
    const std::string bytes = Record(*piece);
    // A separate piece in the same store is loaded from the bytes. Saving it again must reproduce
    // them exactly, which covers every field set above, including both object lists and the mirror
    // flag.
    CPiece copy(&store);
    CMemFile f;
    RecordBytes::Attach(f, bytes);
    ASSERT_TRUE(copy.Load(&f));
    EXPECT_EQ(Record(copy), bytes);
    EXPECT_EQ(copy.GetName(), wxString::FromUTF8("后片"));
}

TEST_F(Piece, TextSettingsOfShorterRecords)
{
    CPiece* piece = store.AddPiece("P");
    piece->SetTextHeight(3);
    const std::string full = Record(*piece);
    // Dropping the last 12 bytes removes the tag and everything after it.
    const std::string shortRecord = full.substr(0, full.size() - 12); // ends after keep-old

    // The unit is switched only after saving, so loading happens in a millimetre document.
    garment.GetSizeGrid()->SetUnit(UNIT_MM);
    struct Case
    {
        const char* what;
        std::string bytes;
        float height;
        int left;
    } cases[] = {
        {"ends after the keep-old flag", shortRecord, 0.7f, 0},
        {"other bytes where the tag stands", shortRecord + std::string("\x01\x02\x03\x04", 4), 7.0f, 4},
        {"tagged", full, 3.0f, 0},
    };
    for (const Case& c : cases)
    {
        CPiece p(&store);
        CMemFile f;
        RecordBytes::Attach(f, c.bytes);
        ASSERT_TRUE(p.Load(&f)) << c.what;
        EXPECT_FLOAT_EQ(p.GetTextHeight(), c.height) << c.what;
        EXPECT_EQ(p.GetTextAngle(), 0) << c.what;
        // Counts the unread bytes. The four foreign bytes must stay unread, so the loader only
        // consumes that slot when the tag is found there.
        EXPECT_EQ(f.GetLength() - f.GetPos(), c.left) << c.what;
    }
}

TEST_F(Piece, OlderRecordKeepsTheLastMaterial)
{
    CMemFile f;
    f.Write(true);
    f.Write(false);
    f.Write(wxString("old"));
    // Writes a hand-built older layout for `LoadCad1`: a count of three material strings, then the
    // remaining fields.
    f.Write(int32_t(0x1100FF38));
    f.Write(int32_t(3));
    for (const char* m : {"a", "b", "c"})
        f.Write(wxString(m));
    f.Write(false);
    f.Write(1.0f);
    f.Write(true);
    f.Write(false);
    f.Write(int32_t(1));
    f.Write(int32_t(1));
    for (int i = 0; i < 4; ++i)
        f.Write(0.0f);
    f.Write(0.0f); // no grain-object tag: this is shrinkage x
    f.Write(0.0f);
    for (int i = 0; i < 3; ++i)
        f.Write(int32_t(0));
    f.Write(int32_t(0));
    f.Write(int32_t(0));
    f.Write(true);
    f.SeekToBegin();
    CPiece p(&store);
    ASSERT_TRUE(p.LoadCad1(&f));
    // When a record lists several materials, the last one listed is the one kept.
    EXPECT_EQ(p.GetMaterial(), "c");
    EXPECT_EQ(p.GetGrainParam(), -1);
    // End of file shows the loader consumed exactly the bytes written above, no more and no fewer.
    EXPECT_TRUE(f.IsEOF());
}

TEST_F(Piece, GrainAndTextThatAreNotModelGeometryAreRefused)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The next float above the coordinate limit, so the range check is tested right at its edge.
    const float beyond = std::nextafter(CMathOp::MaxCoordinate, inf);
    const std::function<void(CPiece&)> damages[] = {
        [&](CPiece& p) { p.SetGrainPos(nan, 0); },
        [&](CPiece& p) { p.SetGrainPos(0, -beyond); },
        [&](CPiece& p) { p.SetGrainLength(inf); },
        [&](CPiece& p) { p.SetGrainAngle(nan); },
        [&](CPiece& p) { p.SetShrink(0, inf); },
        [&](CPiece& p) { p.SetTextAngle(-inf); },
        [&](CPiece& p) { p.SetTextHeight(beyond); },
    };
    for (size_t i = 0; i < std::size(damages); ++i)
    {
        CPiece source(&store);
        // Each damage is applied to a fresh piece that is then saved. `Record` expects the save to
        // succeed, so the refusal has to come from `Load`.
        damages[i](source);
        CPiece loaded(&store);
        CMemFile f;
        RecordBytes::Attach(f, Record(source));
        EXPECT_FALSE(loaded.Load(&f)) << i;
    }
}

TEST_F(Piece, Membership)
{
    CPiece* piece = store.AddPiece("P");
    CLine* line = Line(0, 0, 1, 0);
    EXPECT_TRUE(piece->AddObject(CPiece::FRAME, line));
    // Adding the same line a second time still reports success, but the frame list keeps only one
    // entry.
    EXPECT_TRUE(piece->AddObject(CPiece::FRAME, line));
    EXPECT_EQ(piece->GetFrame().GetCount(), 1u);
    // List kind 4 and an ID that is not in the store are both refused.
    EXPECT_FALSE(piece->AddObject(4, line));
    EXPECT_FALSE(piece->AddObject(CPiece::FRAME, 99));

    EXPECT_TRUE(piece->AddObject(CPiece::INNER, line));
    // Removing by ID takes the line only out of the frame list here. Removing by pointer, below,
    // also clears it from the inner list.
    EXPECT_TRUE(piece->RemoveObject(line->GetID()));
    EXPECT_FALSE(piece->IsFrameObj(line->GetID()));
    EXPECT_TRUE(piece->IsInnerObj(line->GetID()));
    // The inner list still holds it: the mark stays.
    EXPECT_TRUE(line->IsPieceObj());
    EXPECT_TRUE(piece->RemoveObject(line));
    EXPECT_FALSE(line->IsPieceObj());

    CCircle* circle = store.AddCircle(Pt(5, 5), 1);
    piece->AddObject(CPiece::FRAME, circle);
    // A circle's centre counts as a piece point but not as a corner.
    EXPECT_FALSE(piece->IsCornerPt(circle->GetPt()));
    EXPECT_TRUE(piece->IsPiecePt(circle->GetPt()));

    CSpline* s = Spline({{0, 0}, {1, 1}, {2, 0}});
    piece->AddObject(CPiece::INNER, s);
    EXPECT_FALSE(piece->IsYardPt(s->GetPoint(1)));
    s->GetPoint(1)->EnableYard(1);
    EXPECT_TRUE(piece->IsYardPt(s->GetPoint(1)));
    // Point 0 counts as a yard point without ever being enabled.
    EXPECT_TRUE(piece->IsYardPt(s->GetPoint(0)));
}

TEST_F(Piece, TextHeightHasAFloorInTheDocumentUnit)
{
    CPiece* piece = store.AddPiece("P");
    piece->SetTextHeight(0.1f);
    // The floor is 0.2 in a centimetre document and 2.0 in a millimetre one, so requesting 0.1 is
    // raised to 0.2 and 2.0 respectively.
    EXPECT_FLOAT_EQ(piece->GetTextHeight(), 0.2f);
    garment.GetSizeGrid()->SetUnit(UNIT_MM);
    piece->SetTextHeight(0.1f);
    EXPECT_FLOAT_EQ(piece->GetTextHeight(), 2.0f);
}

TEST_F(Piece, TemplateMaterial)
{
    CPiece* piece = store.AddPiece("T");
    EXPECT_TRUE(piece->IsPiece());
    // The stored bytes C4 A3 B0 E5 are the template material.
    CMemFile f;
    f.Write(int32_t(4));
    f.Write("\xC4\xA3\xB0\xE5", 4);
    f.SeekToBegin();
    wxString material;
    f.Read(material);
    piece->SetMaterial(material);
    // Only a material that exactly equals the stored bytes marks a template. A trailing space
    // makes the piece a plain piece again.
    EXPECT_FALSE(piece->IsPiece());
    piece->SetMaterial(material + " ");
    EXPECT_TRUE(piece->IsPiece());
}

TEST_F(Piece, RemovingTheGrainObjectKeepsTheGrainWhereItWas)
{
    CPiece* piece = store.AddPiece("P");
    piece->AddObject(CPiece::FRAME, Line(0, 0, 10, 0));
    piece->AddObject(CPiece::FRAME, Line(0, 0, 0, 10));
    CLine* diagonal = Line(0, 0, 10, 10);
    piece->AddObject(CPiece::INNER, diagonal);
    piece->SetGrainParam(diagonal->GetID());
    piece->SetGrainAngle(90);
    piece->RemoveObject(diagonal);
    EXPECT_FALSE(piece->IsGrainFollowsObject());
    EXPECT_EQ(piece->GetGrainParam(), -1);
    // The link is dropped, and the removed line's direction from (0,0) to (10,10), which is 45
    // degrees, replaces the angle of 90 set earlier.
    EXPECT_NEAR(piece->GetGrainAngle(), 45, 1e-3);
}

TEST_F(Piece, AssignmentCopiesAndSelfAssignmentKeeps)
{
    CPiece* piece = store.AddPiece("P");
    CLine* edge = Line(0, 0, 1, 0);
    piece->AddObject(CPiece::FRAME, edge);
    piece->SetGrainParam(edge->GetID());
    piece->SetMaterial("Silk");
    const std::string before = Record(*piece);

    CPiece& same = *piece;
    *piece = same;
    *piece = piece;
    // Assigning from a reference to itself and from a pointer to itself must leave the saved
    // record unchanged.
    EXPECT_EQ(Record(*piece), before);

    CDataManage other(&garment);
    CPiece copy(&other);
    copy = *piece;
    // Assigning from a reference takes over the source's store and its grain object.
    EXPECT_EQ(copy.GetDM(), &store);
    EXPECT_EQ(copy.GetGrainParam(), edge->GetID());
    CPiece kept(&other);
    kept = piece;
    // Assigning from a pointer keeps the target's own store and resets the grain link to -1, yet
    // still copies the material and the frame list.
    EXPECT_EQ(kept.GetDM(), &other);
    EXPECT_EQ(kept.GetGrainParam(), -1);
    EXPECT_EQ(kept.GetMaterial(), "Silk");
    EXPECT_EQ(kept.GetFrame().GetCount(), 1u);
}
