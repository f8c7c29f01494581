// The marker's plain records: identities, placements, pieces in hand and
// their streams.
#include <gtest/gtest.h>

#include <string>

#include "garvel/foundation/MemFile.h"
#include "garvel/marker/CurMarkPiece.h"
#include "garvel/marker/MarkTable.h"
#include "garvel/marker/PieceData.h"
#include "garvel/marker/PieceEdgeDelta.h"
#include "garvel/marker/PieceMarkInfo.h"
#include "garvel/marker/PieceNum.h"
#include "tests/garvel/foundation/RecordBytes.h"

namespace {
// Derives from RecordBytes::Builder with itself as the parameter, so each chained U8, F32, I32 or
// Str call returns a Bytes and the expected stream is read off its bytes member.
struct Bytes : RecordBytes::Builder<Bytes>
{
};

// Saves any record into a fresh memory file, fails the test if Save reports false, and returns the
// bytes written.
template <typename R> std::string Saved(const R& record)
{
    CMemFile f;
    EXPECT_TRUE(record.Save(&f));
    return RecordBytes::Of(f);
}

// Every field gets a value away from its default (flags 3, angle 90, y 2, parked), so a round trip
// or an Empty shows which fields change.
PIECEMARKMETHOD Method(float x, int id, const char* label)
{
    PIECEMARKMETHOD m;
    m.flags = 3;
    m.angle = 90;
    m.x = x;
    m.y = 2;
    m.waiting = true;
    m.contourId = id;
    m.label = label;
    m.labelAngle = 45;
    m.labelDx = 1;
    m.labelDy = -1;
    return m;
}
} // namespace

TEST(MarkRecordsTest, IdentityComparesStringsAndMirrorButNotThePiece)
{
    // x and y differ only in the piece pointer and still compare equal; the mirror flag and the
    // case of the name each break equality.
    CPieceData a, b;
    ONEPIECE x{"g.dgn", "M", "Front", false, &a};
    ONEPIECE y = x;
    y.piece = &b;
    EXPECT_TRUE(x == y);
    y.mirrored = true;
    EXPECT_FALSE(x == y);
    y = x;
    y.name = "front";
    EXPECT_FALSE(x == y);
}

// The placement streams its transform and place before the parking flag
// and the contour id, then the label.
TEST(MarkRecordsTest, MethodStreamsGeometryBeforeWaitingAndContour)
{
    const PIECEMARKMETHOD m = Method(5, 7, "AB");
    // One byte for the flags, three floats for angle, x and y, one byte 1 for parked, a 32-bit
    // contour id, the label string, then the label angle and its two offsets.
    const std::string want = Bytes()
                                 .U8(3)
                                 .F32(90)
                                 .F32(5)
                                 .F32(2)
                                 .U8(1)
                                 .I32(7)
                                 .Str("AB")
                                 .F32(45)
                                 .F32(1)
                                 .F32(-1)
                                 .bytes;
    EXPECT_EQ(Saved(m), want);

    // Loading the expected bytes and saving again must give the same bytes, which checks every
    // field that was read, not only the two looked at below.
    CMemFile f;
    RecordBytes::Attach(f, want);
    PIECEMARKMETHOD back;
    ASSERT_TRUE(back.Load(&f));
    EXPECT_EQ(Saved(back), want);
    EXPECT_EQ(back.label, "AB");
    EXPECT_EQ(back.contourId, 7);
}

TEST(MarkRecordsTest, RecordsStreamTheirFieldsInOrder)
{
    PIECENUM n;
    n.file = "g";
    n.size = "M";
    n.name = "F";
    n.mirrored = true;
    n.count = 4;
    EXPECT_EQ(Saved(n), Bytes().Str("g").Str("M").Str("F").U8(1).I32(4).bytes);

    MARKTABLE t{"g", "L", 3};
    EXPECT_EQ(Saved(t), Bytes().Str("g").Str("L").I32(3).bytes);

    PIECEEDGEDELTA d{"g", "F", 2, 0.5f};
    EXPECT_EQ(Saved(d), Bytes().Str("g").Str("F").I32(2).F32(0.5f).bytes);

    // An identity without placements: its count 0, read back empty.
    PIECEMARKINFO info;
    info.file = "g";
    info.size = "M";
    info.name = "F";
    EXPECT_EQ(Saved(info), Bytes().Str("g").Str("M").Str("F").U8(0).I32(0).bytes);
    // The target starts with a piece pointer and one placement, so the load must clear both: the
    // pointer becomes null and the list empty.
    CPieceData piece;
    PIECEMARKINFO back;
    back.piece = &piece;
    back.methods.Add(Method(1, 1, ""));
    CMemFile f;
    RecordBytes::Attach(f, Saved(info));
    ASSERT_TRUE(back.Load(&f));
    EXPECT_EQ(back.piece, nullptr);
    EXPECT_EQ(back.methods.GetCount(), 0u);
    EXPECT_TRUE(back == info);
}

// Every record refuses a stream that ends early or a count that the bytes
// left cannot hold, and a null stream.
TEST(MarkRecordsTest, ShortOrOverCountedRecordsAreRefused)
{
    PIECEMARKINFO info;
    info.file = "g";
    info.methods.Add(Method(1, 1, "x"));
    info.methods.Add(Method(2, 2, ""));
    const std::string whole = Saved(info);
    // Every proper prefix, from zero bytes to one short of the whole, must fail; the first label
    // is not empty, so some prefixes end inside a string.
    for (size_t cut = 0; cut < whole.size(); ++cut)
    {
        CMemFile f;
        RecordBytes::Attach(f, whole.substr(0, cut));
        PIECEMARKINFO back;
        EXPECT_FALSE(back.Load(&f)) << "cut at " << cut;
    }
    CMemFile huge;
    // A placement count of 0x7fffffff with no bytes after it must be refused, and the failed load
    // leaves no placements behind.
    RecordBytes::Attach(huge, Bytes().Str("g").Str("M").Str("F").U8(0).I32(0x7fffffff).bytes);
    PIECEMARKINFO back;
    EXPECT_FALSE(back.Load(&huge));
    EXPECT_EQ(back.methods.GetCount(), 0u);

    PIECENUM n;
    MARKTABLE t;
    PIECEEDGEDELTA d;
    PIECEMARKMETHOD m;
    // Each record type refuses a null stream on load, and a placement also refuses one on save.
    EXPECT_FALSE(n.Load(nullptr));
    EXPECT_FALSE(t.Load(nullptr));
    EXPECT_FALSE(d.Load(nullptr));
    EXPECT_FALSE(m.Load(nullptr));
    EXPECT_FALSE(info.Load(nullptr));
    EXPECT_FALSE(m.Save(nullptr));
}

TEST(MarkRecordsTest, PieceInHandCopiesLabelAndEmpties)
{
    CPieceData piece;
    CURMARKPIECE p;
    p.file = "g";
    p.piece = &piece;
    p.index = 3;
    p.method = Method(4, 9, "lbl");
    CURMARKPIECE copy;
    // Assignment must carry the label with its angle and offsets along with the rest of the
    // placement; with a piece and index 3 the copy reports IsMarked.
    copy = p;
    EXPECT_EQ(copy.method.label, "lbl");
    EXPECT_EQ(copy.method.labelAngle, 45);
    EXPECT_EQ(copy.method.labelDy, -1);
    EXPECT_TRUE(copy.IsMarked());

    // Empty drops the piece, sets the index to -1 and clears the strings, the parking flag, the
    // flags and the contour id.
    copy.Empty();
    EXPECT_FALSE(copy.HasPiece());
    EXPECT_EQ(copy.index, -1);
    EXPECT_TRUE(copy.file.empty());
    EXPECT_FALSE(copy.method.waiting);
    EXPECT_EQ(copy.method.flags, 0);
    EXPECT_EQ(copy.method.contourId, 0);
    // Place and label stay.
    EXPECT_EQ(copy.method.x, 4);
    EXPECT_EQ(copy.method.label, "lbl");

    PIECEEDGEDELTA d{"g", "F", 2, 0.5f};
    d.Destroy();
    EXPECT_EQ(d.edge, -1);
    EXPECT_EQ(d.delta, 0);
    EXPECT_TRUE(d.file.empty());
}
