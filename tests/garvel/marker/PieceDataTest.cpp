/*
 * Tests the binary record of CPieceData, its copies, geometry and unit conversion. Each test
 * builds a piece with the Sample helper, writes it to a CMemFile through Save and compares the
 * bytes. Those bytes are either matched against a layout assembled with RecordBytes::Record or
 * altered and attached to a fresh CMemFile for Load. Load must consume the whole record, fill only
 * the stored fields and refuse damaged or out-of-range input.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <limits>
#include <string>

#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/marker/PieceData.h"
#include "tests/garvel/foundation/RecordBytes.h"
#include "tests/support/PolylineHelpers.h"

using namespace PolylineHelpers;

namespace {
// Returns the exact bytes Save writes, so two pieces can be compared as strings; a failing Save is
// reported here rather than hidden behind an empty string.
std::string Record(const CPieceData& piece)
{
    CMemFile f;
    EXPECT_TRUE(piece.Save(&f));
    return RecordBytes::Of(f);
}

// A polyline of the points with the flag byte.
CPolylineFBase Flagged(const Points& points, unsigned char flag)
{
    // Flag 1 on an inner line is what later reads back as IsCut.
    CPolylineFBase p = Poly(points);
    p.SetFlag(flag);
    return p;
}

// A 10 x 4 rectangle as four frame edges, seam line (one polyline, 1 away)
// when asked, and something in every other group.
CPieceData Sample(bool withSeam)
{
    CPieceData d;
    d.SetName(wxString::FromUTF8("前片"));
    d.SetSize("M");
    d.SetMaterial("Denim");
    d.SetColor(0x123456);
    d.SetShrink(0.02f, 0.01f);
    d.SetTextHeight(0.9f);
    d.SetTextAngle(30);
    d.SetNum(2);
    d.SetInvNum(1);
    // The outline is four separate edges, not one closed polyline, so the joined outline and
    // perimeter have to merge shared end points.
    d.GetFrame()->Add(Poly<float>({{0, 0}, {10, 0}}));
    d.GetFrame()->Add(Poly<float>({{10, 0}, {10, 4}}));
    d.GetFrame()->Add(Poly<float>({{10, 4}, {0, 4}}));
    d.GetFrame()->Add(Poly<float>({{0, 4}, {0, 0}}));
    if (withSeam)
        d.GetSew()->Add(Poly<float>({{-1, -1}, {11, -1}, {11, 5}, {-1, 5}, {-1, -1}}));
    d.GetInner()->Add(Flagged({{2, 2}, {8, 2}}, 1));
    d.GetFlag()->Add(Poly<float>({{5, 0}, {5, 0.5f}}));
    d.GetDirect()->Add(Poly<float>({{1, 1}, {9, 1}}));
    *d.GetDir() = Poly<float>({{1, 1}, {9, 1}});
    d.GetCharGarment()->Add(Poly<float>({{1, 3}, {2, 3}}));
    d.GetCharMaterial()->Add(Poly<float>({{3, 3}, {4, 3}}));
    d.GetCharName()->Add(Poly<float>({{5, 3}, {6, 3}}));
    d.GetCharSize()->Add(Poly<float>({{7, 3}, {8, 3}}));
    d.GetCharShrink()->Add(Poly<float>({{1, 2.5f}, {2, 2.5f}}));
    d.GetCutter()->Add(Poly<float>({{0, 2}, {0.5f, 2}}));
    d.GetHole()->Add(Poly<float>({{3, 1}}));
    return d;
}
} // namespace

TEST(PieceData, RecordHasItsLayoutAndReadsBackExactly)
{
    CPieceData d = Sample(true);
    d.GetCharLabel()->Add(Poly<float>({{0, 0}, {1, 1}}));
    d.SetTotal(4);
    d.SetMarked(2);
    d.SetWillMarked(1);
    d.Selected(true);
    // Area, box, counts, selection and the label are set here only to show that none of them reach
    // the record.
    d.CalcuArea();
    d.UpdateBox();
    const std::string bytes = Record(d);

    // The layout written by hand: texts in the order garment, material,
    // name, size; label, counts of the marker, area and box not stored.
    using Builder = RecordBytes::Record;
    // Each polyline is stored as its flag byte, a 32-bit point count, then x and y as floats per
    // point: a two-point line takes 1 + 4 + 16 = 21 bytes.
    auto poly = [](Builder& r, const Points& pts, uint8_t flag = 0) {
        r.U8(flag).I32(int32_t(pts.size()));
        for (const auto& p : pts)
            r.F32(p.first).F32(p.second);
    };
    Builder r;
    // A leading 32-bit 1, then name, size, colour and material; each text is stored with its
    // length first, so "M" takes 4 + 1 = 5 bytes.
    r.I32(1).Str("\xC7\xB0\xC6\xAC").Str("M").U32(0x123456).Str("Denim");
    r.I32(4);
    poly(r, {{0, 0}, {10, 0}});
    poly(r, {{10, 0}, {10, 4}});
    poly(r, {{10, 4}, {0, 4}});
    poly(r, {{0, 4}, {0, 0}});
    r.I32(1);
    poly(r, {{-1, -1}, {11, -1}, {11, 5}, {-1, 5}, {-1, -1}});
    r.I32(1);
    poly(r, {{2, 2}, {8, 2}}, 1);
    r.I32(1);
    poly(r, {{5, 0}, {5, 0.5f}});
    poly(r, {{1, 1}, {9, 1}}); // the grain line, no count
    for (const Points& text : {Points{{1, 3}, {2, 3}}, Points{{3, 3}, {4, 3}}, Points{{5, 3}, {6, 3}},
                               Points{{7, 3}, {8, 3}}})
    {
        r.I32(1);
        poly(r, text);
    }
    // Num 2 and inv num 1, followed by the direction group of one polyline.
    r.I32(2).I32(1);
    r.I32(1);
    poly(r, {{1, 1}, {9, 1}});
    // Warp and weft shrink as floats, followed by one zero byte.
    r.F32(0.02f).F32(0.01f).U8(0);
    r.I32(1);
    poly(r, {{1, 2.5f}, {2, 2.5f}});
    r.I32(1);
    poly(r, {{0, 2}, {0.5f, 2}});
    r.I32(1);
    poly(r, {{3, 1}});
    // Text height and angle close the record; they are its last 8 bytes, which the damaged-record
    // tests rely on.
    r.F32(0.9f).F32(30);
    EXPECT_EQ(bytes, r.bytes);

    CPieceData back;
    // A nonzero total before Load shows that Load resets the marker counts rather than leaving old
    // values.
    back.SetTotal(9);
    CMemFile f;
    RecordBytes::Attach(f, bytes);
    ASSERT_TRUE(back.Load(&f, "a.zid"));
    // Load must stop exactly at the end, with no unread bytes left over.
    EXPECT_EQ(f.GetPos(), f.GetLength());
    EXPECT_EQ(Record(back), bytes);
    EXPECT_EQ(back.GetFile(), "a.zid");
    EXPECT_EQ(back.GetName(), wxString::FromUTF8("前片"));
    EXPECT_EQ(back.GetCharLabel()->GetCount(), 0u);
    EXPECT_EQ(back.GetTotal(), 0);
    EXPECT_EQ(back.GetMarked(), 0);
    EXPECT_EQ(back.GetWillMarked(), 0);
    EXPECT_EQ(back.GetArea(), 0);
    EXPECT_FALSE(back.IsSelected());
    // The box starts at 1s so the zeros checked below can only come from Load clearing it.
    float box[4] = {1, 1, 1, 1};
    back.GetBoundBox2(box[0], box[1], box[2], box[3]);
    for (float v : box)
        EXPECT_EQ(v, 0);
    EXPECT_TRUE(back.GetInner()->Item(0).IsCut());
}

TEST(PieceData, NoSeamLineWritesACountOfZeroAndTheFrameCuts)
{
    CPieceData d = Sample(false);
    const std::string bytes = Record(d);
    // The sew count stands after name, size, colour, material and frame.
    const size_t frameEnd = 4 + 8 + 5 + 4 + 9 + 4 + 4 * (1 + 4 + 16);
    EXPECT_EQ(bytes.substr(frameEnd, 4), std::string(4, '\0'));
    float minX, minY, maxX, maxY;
    // With no seam the box comes from the frame, so it spans 0..10 by 0..4, and the area is 10 x 4
    // = 40.
    d.GetBoundBox(minX, minY, maxX, maxY);
    EXPECT_EQ(minX, 0);
    EXPECT_EQ(maxX, 10);
    EXPECT_EQ(maxY, 4);
    EXPECT_FLOAT_EQ(d.CalcuArea(), 40);
}

TEST(PieceData, RecordsCutShortOrDamaged)
{
    const std::string bytes = Record(Sample(true));
    // Ending after the hole group: no text settings, zeros.
    {
        CPieceData d;
        CMemFile f;
        // Dropping the last 8 bytes removes only text height and angle; Load still succeeds and
        // leaves those zero.
        RecordBytes::Attach(f, bytes.substr(0, bytes.size() - 8));
        ASSERT_TRUE(d.Load(&f, "x"));
        EXPECT_EQ(d.GetTextHeight(), 0);
        EXPECT_EQ(d.GetHole()->GetCount(), 1u);
    }
    // An empty stream: an empty piece.
    {
        CPieceData d = Sample(true);
        CMemFile f;
        // An empty stream loads as success and clears whatever the piece held before.
        ASSERT_TRUE(d.Load(&f, "x"));
        EXPECT_EQ(d.GetFrame()->GetCount(), 0u);
        EXPECT_EQ(d.GetName(), "");
        EXPECT_EQ(d.GetNum(), 0);
    }
    // A frame count the bytes cannot hold, a polyline cut short.
    {
        std::string damaged = bytes;
        // The offset of the frame count, 30 bytes in.
        const size_t frameCount = 4 + 8 + 5 + 4 + 9;
        // Byte 3 is the count's most significant byte in this little-endian layout, so the count
        // becomes at least 0x7F000000, far more polylines than the remaining bytes hold.
        damaged[frameCount + 3] = '\x7F';
        CPieceData d;
        CMemFile f;
        RecordBytes::Attach(f, damaged);
        EXPECT_FALSE(d.Load(&f, "x"));
        CMemFile g;
        // Count, flag and point count, then only 3 of the first float's 4 bytes: the record ends
        // inside a point.
        RecordBytes::Attach(g, bytes.substr(0, frameCount + 4 + 1 + 4 + 3));
        EXPECT_FALSE(d.Load(&g, "x"));
    }
    CPieceData d;
    // Null streams are refused both ways, not dereferenced.
    EXPECT_FALSE(d.Load(nullptr, "x"));
    EXPECT_FALSE(d.Save(nullptr));
}

TEST(PieceData, NumbersBeyondAnyGarmentRefuseTheRecord)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* what;
        std::function<void(CPieceData&)> damage;
    } cases[] = {
        {"frame point beyond the bound", [](CPieceData& d) { d.GetFrame()->Add(Poly<float>({{0, 0}, {1e7f, 0}})); }},
        {"seam point not a number", [&](CPieceData& d) { d.GetSew()->Add(Poly<float>({{0, nan}, {1, 1}})); }},
        {"grain line infinite", [&](CPieceData& d) { *d.GetDir() = Poly<float>({{1, 1}, {inf, 1}}); }},
        {"hole beyond the bound", [](CPieceData& d) { d.GetHole()->Add(Poly<float>({{-1e7f, 1}})); }},
        {"warp shrink beyond the bound", [](CPieceData& d) { d.SetShrink(1e7f, 0.01f); }},
        {"weft shrink infinite", [&](CPieceData& d) { d.SetShrink(0.02f, -inf); }},
        {"text height not a number", [&](CPieceData& d) { d.SetTextHeight(nan); }},
        {"text angle beyond the bound", [](CPieceData& d) { d.SetTextAngle(1e7f); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CPieceData damaged = Sample(true);
        c.damage(damaged);
        CPieceData d;
        CMemFile f;
        RecordBytes::Attach(f, Record(damaged));
        EXPECT_FALSE(d.Load(&f, "x"));
    }
    // A huge count of holes.
    std::string bytes = Record(Sample(true));
    // Back past the 8 text bytes and the hole group (count 4, flag 1, point count 4, one point 8 =
    // 17 bytes) to reach the hole count.
    const size_t holes = bytes.size() - 8 - (4 + 1 + 4 + 8);
    ASSERT_EQ(bytes.substr(holes, 4), std::string("\x01\0\0\0", 4));
    // 0x7FFFFFFF holes cannot fit in the bytes that follow, so Load must fail rather than try to
    // read them.
    bytes.replace(holes, 4, std::string("\xFF\xFF\xFF\x7F", 4));
    CPieceData d;
    CMemFile f;
    RecordBytes::Attach(f, bytes);
    EXPECT_FALSE(d.Load(&f, "x"));
}

TEST(PieceData, DestroyCopyCloneAndCopyFrame)
{
    CPieceData d = Sample(true);
    d.Selected(true);
    d.SetTotal(3);
    d.UpdateBox();
    // Unlike Load, a copy keeps the selection, the total and the stored box.
    CPieceData copy(d);
    EXPECT_EQ(Record(copy), Record(d));
    EXPECT_TRUE(copy.IsSelected());
    EXPECT_EQ(copy.GetTotal(), 3);
    float a[4], b[4];
    d.GetBoundBox2(a[0], a[1], a[2], a[3]);
    copy.GetBoundBox2(b[0], b[1], b[2], b[3]);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(a[i], b[i]);
    const CPieceData& same = copy;
    // Self-assignment must leave the record intact.
    copy = same;
    EXPECT_EQ(Record(copy), Record(d));
    CPieceData* clone = d.Clone();
    EXPECT_EQ(Record(*clone), Record(d));
    delete clone;

    CPieceData frameOnly;
    // With a seam present CopyFrame takes the seam and not the frame, together with grain line,
    // colour and text height, but not material or inner lines.
    frameOnly.CopyFrame(d);
    EXPECT_EQ(frameOnly.GetFrame()->GetCount(), 0u);
    EXPECT_EQ(frameOnly.GetSew()->GetCount(), 1u);
    EXPECT_EQ(frameOnly.GetMaterial(), "");
    EXPECT_EQ(frameOnly.GetInner()->GetCount(), 0u);
    EXPECT_EQ(frameOnly.GetDir()->GetCount(), 2);
    EXPECT_EQ(frameOnly.GetColor(), 0x123456u);
    EXPECT_FLOAT_EQ(frameOnly.GetTextHeight(), 0.9f);
    CPieceData noSeam = Sample(false);
    // Without a seam it takes the four frame edges instead and leaves the seam group empty.
    frameOnly.CopyFrame(noSeam);
    EXPECT_EQ(frameOnly.GetFrame()->GetCount(), 4u);
    EXPECT_EQ(frameOnly.GetSew()->GetCount(), 0u);

    // Destroy resets num to 1 and clears colour, grain line, selection and shrink, but keeps text
    // settings and the box that UpdateBox stored with maxX 11.
    d.Destroy();
    EXPECT_EQ(d.GetNum(), 1);
    EXPECT_EQ(d.GetInvNum(), 0);
    EXPECT_EQ(d.GetColor(), 0u);
    EXPECT_EQ(d.GetDir()->GetCount(), 0);
    EXPECT_FALSE(d.IsSelected());
    float warp = 1, weft = 1;
    d.GetShrink(warp, weft);
    EXPECT_EQ(warp, 0);
    EXPECT_EQ(weft, 0);
    EXPECT_FLOAT_EQ(d.GetTextHeight(), 0.9f); // text settings and box stay
    d.GetBoundBox2(b[0], b[1], b[2], b[3]);
    EXPECT_EQ(b[2], 11);
}

TEST(PieceData, ShrinkIdentityAndJoinedOutline)
{
    CPieceData d = Sample(false);
    // A shrink of 0 leaves that direction unchanged: warp keeps 0.02 while weft becomes 0.03.
    d.SetShrink(0, 0.03f);
    float warp = 0, weft = 0;
    d.GetShrink(warp, weft);
    EXPECT_FLOAT_EQ(warp, 0.02f);
    EXPECT_FLOAT_EQ(weft, 0.03f);

    d.SetFile("g.zid");
    const ONEPIECE id = d.GetPiece();
    EXPECT_EQ(id.file, "g.zid");
    EXPECT_EQ(id.size, "M");
    EXPECT_EQ(id.name, wxString::FromUTF8("前片"));
    EXPECT_FALSE(id.mirrored);
    EXPECT_EQ(id.piece, &d);

    // Shared end points once; first and last are not compared.
    ExpectPoints(d.GetPiecePoly(false), Points{{0, 0}, {10, 0}, {10, 4}, {0, 4}, {0, 0}});
    // The seam outline is empty here because Sample(false) has no seam.
    EXPECT_EQ(d.GetPiecePoly(true).GetCount(), 0);
    // The frame perimeter is 2 x (10 + 4) = 28.
    EXPECT_FLOAT_EQ(d.CalcuPerimeter(false), 28);
}

TEST(PieceData, BoxesCentresAreaAndHitTest)
{
    CPieceData empty;
    float minX = 7, minY = 7, maxX = 7, maxY = 7;
    empty.GetBoundBox(minX, minY, maxX, maxY);
    EXPECT_EQ(minX, 0);
    EXPECT_EQ(maxY, 0);
    float x = 5, y = 5;
    empty.GetBaryCenter(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(empty.CalcuArea(), 0);
    EXPECT_FALSE(empty.PtInPiece(0, 0));

    // A frame of polylines without points gives the inverted box.
    CPieceData hollow;
    hollow.GetFrame()->Add(CPolylineFBase());
    // GetBoundBox returns the untouched FLT_MAX / -FLT_MAX start values, while UpdateBox stores
    // zeros instead.
    hollow.GetBoundBox(minX, minY, maxX, maxY);
    EXPECT_EQ(minX, FLT_MAX);
    EXPECT_EQ(maxX, -FLT_MAX);
    hollow.UpdateBox();
    hollow.GetBoundBox2(minX, minY, maxX, maxY);
    EXPECT_EQ(minX, 0);
    EXPECT_EQ(maxX, 0);

    CPieceData d = Sample(true);
    d.GetBoundBox(minX, minY, maxX, maxY);
    EXPECT_EQ(minX, -1);
    EXPECT_EQ(minY, -1);
    EXPECT_EQ(maxX, 11);
    EXPECT_EQ(maxY, 5);
    // The box centre of -1..11 by -1..5 is (5, 2).
    d.GetCircleCenter(x, y);
    EXPECT_FLOAT_EQ(x, 5);
    EXPECT_FLOAT_EQ(y, 2);
    d.GetBaryCenter(x, y); // the closing point counts again
    EXPECT_FLOAT_EQ(x, (-1 + 11 + 11 - 1 - 1) / 5.0f);
    EXPECT_FLOAT_EQ(y, (-1 - 1 + 5 + 5 - 1) / 5.0f);
    // CalcuArea measures the seam by default, 12 x 6 = 72, and false measures the frame, 40;
    // GetArea returns whichever was computed last.
    EXPECT_FLOAT_EQ(d.CalcuArea(), 72);
    EXPECT_FLOAT_EQ(d.GetArea(), 72);
    EXPECT_FLOAT_EQ(d.CalcuArea(false), 40);
    EXPECT_FLOAT_EQ(d.GetArea(), 40);

    // (10.5, 4.5) lies outside the frame but inside the seam, so the test uses the seam; (11.5, 2)
    // lies outside the box.
    EXPECT_TRUE(d.PtInPiece(10.5f, 4.5f));
    EXPECT_FALSE(d.PtInPiece(11.5f, 2));

    // On the box's edge the polygon decides: inside the box, outside the
    // triangle's slanted side, and on its upright side.
    CPieceData triangle;
    triangle.GetFrame()->Add(Poly<float>({{0, 0}, {10, 0}, {10, 10}, {0, 0}}));
    EXPECT_FALSE(triangle.PtInPiece(0, 5));
    const float xs[] = {0, 10, 10, 0}, ys[] = {0, 0, 10, 0};
    EXPECT_EQ(triangle.PtInPiece(10, 5), CMathOp::PtInPolygon(10, 5, xs, ys, 4));
    EXPECT_TRUE(triangle.PtInPiece(9, 5));
}

TEST(PieceData, ConvertToCentimetresAndExtractPreview)
{
    CPieceData d = Sample(true);
    d.GetCharLabel()->Add(Poly<float>({{10, 20}}));
    // Millimetres to centimetres divides every coordinate and the text height by 10, for example
    // (10, 4) becomes (1, 0.4); the angle and shrink are unchanged.
    d.ConvertToCM(UNIT_MM);
    ExpectPoints(d.GetFrame()->Item(1), Points{{1, 0}, {1, 0.4f}});
    ExpectPoints(*d.GetDir(), Points{{0.1f, 0.1f}, {0.9f, 0.1f}});
    ExpectPoints(d.GetHole()->Item(0), Points{{0.3f, 0.1f}});
    ExpectPoints(d.GetCharLabel()->Item(0), Points{{1, 2}});
    ExpectPoints(d.GetCharShrink()->Item(0), Points{{0.1f, 0.25f}, {0.2f, 0.25f}});
    EXPECT_FLOAT_EQ(d.GetTextHeight(), 0.09f);
    EXPECT_FLOAT_EQ(d.GetTextAngle(), 30);
    float warp = 0, weft = 0;
    d.GetShrink(warp, weft);
    EXPECT_FLOAT_EQ(warp, 0.02f);

    // The preview keeps only frame, inner lines, grain line and name; every other group and num,
    // inv num and colour are cleared.
    d.ExtractPreview();
    for (const CPolylineFArray* gone : {d.GetSew(), d.GetFlag(), d.GetCharGarment(), d.GetCharName(),
                                        d.GetCharMaterial(), d.GetCharSize(), d.GetCharShrink(), d.GetCharLabel(),
                                        d.GetDirect(), d.GetCutter(), d.GetHole()})
        EXPECT_EQ(gone->GetCount(), 0u);
    EXPECT_EQ(d.GetFrame()->GetCount(), 4u);
    EXPECT_EQ(d.GetInner()->GetCount(), 1u);
    EXPECT_EQ(d.GetDir()->GetCount(), 2);
    EXPECT_EQ(d.GetNum(), 0);
    EXPECT_EQ(d.GetInvNum(), 0);
    EXPECT_EQ(d.GetColor(), 0u);
    EXPECT_EQ(d.GetName(), wxString::FromUTF8("前片"));
}
