/*
 * Checks the binary records of seam data, MULEDGE, CSewEdgeData, CSewEdgeCorner and CSewEdge, by
 * saving them to a CMemFile and comparing byte for byte with records built by hand with Rec.
 * Current records load through Load, older ones through LoadCad1; LoadFrom and LoadCad1From report
 * how many bytes a loader left unread, so a test can see it stopped exactly at its record's end.
 * Damaged input (cut short, counts beyond the bytes, NaN, infinities, numbers beyond the
 * coordinate bound) must make loading fail and leave the target empty.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "garvel/foundation/MathOp.h"
#include "garvel/garment/Grid.h"
#include "garvel/piece/MulEdge.h"
#include "garvel/piece/SewEdge.h"
#include "tests/garvel/piece/SeamFixture.h"

// The seam records: byte-exact round trips, the older records and damaged
// ones.
using SewEdgeRecord = SeamTest;

namespace {
const SeamTest::Points kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

// Records written by hand, field by field.
struct Rec : RecordBytes::Builder<Rec>
{
    // A MULEDGE record; the corner distance only for the shapes that use it.
    Rec& Section(int32_t id, bool fromStart, float pos, int32_t type, float dist, float width, bool scale,
                   float length)
    {
        // Lays out id, fromStart byte, position, shape, the distance if any, width, scale byte and
        // length: 22 bytes, or 26 with the distance, before the step index the caller adds.
        I32(id).U8(fromStart).F32(pos).I32(type);
        if (type != MULEDGE::APEAK)
            F32(dist);
        return F32(width).U8(scale).F32(length);
    }
};

template <class T> std::string Saved(const T& record)
{
    CMemFile f;
    // The save itself must succeed; the bytes are returned to compare.
    EXPECT_TRUE(record.Save(&f));
    return RecordBytes::Of(f);
}

template <class T> bool LoadFrom(T& record, const std::string& bytes, int* left = nullptr)
{
    CMemFile f;
    RecordBytes::Attach(f, bytes);
    const bool ok = record.Load(&f);
    if (left)
        *left = f.GetLength() - f.GetPos();
    return ok;
}

template <class T> bool LoadCad1From(T& record, const std::string& bytes, int* left = nullptr)
{
    CMemFile f;
    RecordBytes::Attach(f, bytes);
    // The same as LoadFrom, through the older format's loader.
    const bool ok = record.LoadCad1(&f);
    if (left)
        *left = f.GetLength() - f.GetPos();
    return ok;
}
} // namespace

TEST_F(SewEdgeRecord, SectionRecordsHaveTwoSizes)
{
    struct Case
    {
        int32_t type;
        size_t size;
    } cases[] = {{MULEDGE::APEAK, 26}, {MULEDGE::BEVEL, 30}, {MULEDGE::FILLET, 30}};
    for (const Case& c : cases)
    {
        MULEDGE m;
        m.edgeId = 7;
        m.fromStart = false;
        m.startPos = 1.5f;
        m.cornerType = c.type;
        m.cornerDist = 0.25f;
        m.edgeWidth = 3;
        m.scale = false;
        m.edgeLength = 4;
        m.stepIndex = 12;
        const std::string bytes = Saved(m);
        ASSERT_EQ(bytes.size(), c.size) << c.type;
        const float dist = c.type == MULEDGE::APEAK ? 0 : 0.25f;
        EXPECT_EQ(bytes, Rec().Section(7, false, 1.5f, c.type, dist, 3, false, 4).I32(12).bytes);
        MULEDGE back;
        // Set beforehand so the check below sees the load itself write 0.
        back.cornerDist = 9;
        ASSERT_TRUE(LoadFrom(back, bytes));
        EXPECT_EQ(Saved(back), bytes);
        // A square step's record has no corner distance: it loads as 0.
        EXPECT_EQ(back.cornerDist, dist);
        EXPECT_EQ(back.stepIndex, 12);
    }
}

TEST_F(SewEdgeRecord, OlderSectionsDropTheirSizeTable)
{
    // A one-column size table, saved as older length sections carry it.
    CGrid table;
    table.AddColumn("S", 60);
    CMemFile grid;
    ASSERT_TRUE(table.Save(&grid));
    const std::string gridBytes = RecordBytes::Of(grid);
    struct Case
    {
        const char* what;
        std::string bytes;
        bool ok;
    } cases[] = {
        {"proportional: no table", Rec().Section(3, true, 1, MULEDGE::BEVEL, 0.5f, 2, true, 0.5f).I32(99).bytes, true},
        {"a length: its table follows", Rec().Section(3, true, 1, MULEDGE::APEAK, 0, 2, false, 4).Raw(gridBytes).I32(99).bytes,
         true},
        {"a length without its table", Rec().Section(3, true, 1, MULEDGE::APEAK, 0, 2, false, 4).I32(99).bytes, false},
    };
    for (const Case& c : cases)
    {
        MULEDGE m;
        int left = 0;
        EXPECT_EQ(LoadCad1From(m, c.bytes, &left), c.ok) << c.what;
        if (!c.ok)
            continue;
        EXPECT_EQ(left, 4) << c.what; // the next record's int
        // Older sections hold no step index, so it loads as -1.
        EXPECT_EQ(m.stepIndex, -1) << c.what;
        EXPECT_EQ(m.edgeId, 3) << c.what;
        EXPECT_EQ(m.edgeWidth, 2) << c.what;
    }
}

TEST_F(SewEdgeRecord, EdgeAndCornerRecordsRoundTrip)
{
    CPiece* piece = Polygon(kSquare);
    CSewEdgeData data(piece);
    data.SetSewData(5, 1, 2.5f);
    data.AddData(1, 2);
    data.AddData(3, 4);
    // Id, the two widths, the point count and its pairs, then a byte of 0 for no section.
    EXPECT_EQ(Saved(data), Rec().I32(5).F32(1).F32(2.5f).I32(2).F32(1).F32(2).F32(3).F32(4).U8(0).bytes);
    MULEDGE m;
    m.cornerType = MULEDGE::FILLET;
    m.cornerDist = 0.5f;
    data.SetMulEdge(&m);
    const std::string bytes = Saved(data);
    // 4 for the id, 8 for the widths, 4 for the count, 16 for two points, 1 for the section byte,
    // 30 for the fillet section.
    EXPECT_EQ(bytes.size(), 4 + 8 + 4 + 16 + 1 + 30u);
    CSewEdgeData back(piece);
    // A stray point loaded over must be gone: the count is the record's 2.
    back.AddData(9, 9);
    ASSERT_TRUE(LoadFrom(back, bytes));
    EXPECT_EQ(Saved(back), bytes);
    EXPECT_EQ(back.GetCount(), 2);

    CSewEdgeCorner corner(piece);
    // Fields in record order: point id, type, flag edge, length.
    corner.SetType(4, 6, 9, 1.5f);
    const std::string cornerBytes = Saved(corner);
    EXPECT_EQ(cornerBytes, Rec().I32(4).I32(6).I32(9).F32(1.5f).bytes);
    CSewEdgeCorner cornerBack(piece);
    ASSERT_TRUE(LoadFrom(cornerBack, cornerBytes));
    EXPECT_EQ(Saved(cornerBack), cornerBytes);
}

TEST_F(SewEdgeRecord, AllowanceRoundTripsAndLoadingReplaces)
{
    CPiece* piece = Polygon(kSquare);
    piece->ResetSewEdge(1);
    MULEDGE m;
    m.edgeWidth = 3;
    m.edgeLength = 0.3f;
    piece->SetMulEdge(Edge(piece, 0), &m);
    m.cornerType = MULEDGE::BEVEL;
    m.cornerDist = 0.5f;
    piece->SetMulEdge(Edge(piece, 2), &m);
    piece->SetCornerData(Edge(piece, 0)->Point(1), 4, -1, 2);
    // One corner names no edge (-1), the other names edge 1.
    piece->SetCornerData(Edge(piece, 1)->Point(1), 2, Edge(piece, 1)->GetID(), 0);
    piece->UpdateSewEdge();
    const std::string bytes = Saved(piece->GetSewEdgeObj());

    CSewEdge back(piece);
    // Data under key 77 that the record does not hold; loading must drop it.
    back.SetSewEdgeData(77, 1, 1);
    ASSERT_TRUE(LoadFrom(back, bytes));
    EXPECT_EQ(back.GetSewEdgeData(77), nullptr);
    EXPECT_EQ(Saved(back), bytes);

    // Keys repeated: the later element wins; the key names the element.
    CSewEdgeCorner c1(nullptr), c2(nullptr);
    c1.SetType(3, 2, -1, 0);
    c2.SetType(8, 5, -1, 1);
    const std::string repeated =
        Rec().I32(0).I32(2).I32(3).Raw(Saved(c1)).I32(3).Raw(Saved(c2)).bytes;
    ASSERT_TRUE(LoadFrom(back, repeated));
    ASSERT_EQ(back.GetCorners().size(), 1u);
    EXPECT_EQ(back.GetSewEdgeCorner(3)->GetType(), 5u);
    // The point id comes from the key 3, not the 8 inside the second record.
    EXPECT_EQ(back.GetSewEdgeCorner(3)->GetPointID(), 3);
}

TEST_F(SewEdgeRecord, DamagedRecordsAreRefused)
{
    CPiece* piece = Polygon(kSquare);
    piece->ResetSewEdge(1);
    MULEDGE m;
    m.cornerType = MULEDGE::FILLET;
    piece->SetMulEdge(Edge(piece, 0), &m);
    piece->UpdateSewEdge();
    const std::string bytes = Saved(piece->GetSewEdgeObj());
    // Cut anywhere short of its end, the record is refused and the
    // allowance left empty.
    for (size_t cut = 0; cut < bytes.size(); ++cut)
    {
        CSewEdge s(piece);
        // The stray edge data must be cleared even when loading fails.
        s.SetSewEdgeData(1, 1, 1);
        ASSERT_FALSE(LoadFrom(s, bytes.substr(0, cut))) << cut;
        EXPECT_TRUE(s.IsEmpty()) << cut;
        EXPECT_TRUE(s.GetCorners().empty()) << cut;
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"negative edge count", Rec().I32(-1).I32(0).bytes},
        {"edge count beyond the bytes", Rec().I32(1000000).I32(0).bytes},
        {"point count beyond the bytes", Rec().I32(1).I32(1).I32(1).F32(1).F32(1).I32(100000).U8(0).I32(0).bytes},
        {"width not a number", Rec().I32(1).I32(1).I32(1).F32(nan).F32(1).I32(0).U8(0).I32(0).bytes},
        {"point not finite", Rec().I32(1).I32(1).I32(1).F32(1).F32(1).I32(1).F32(1).F32(1 / 0.0f).U8(0).I32(0).bytes},
        {"section length not a number",
         Rec().I32(1).I32(1).I32(1).F32(1).F32(1).I32(0).U8(1).Section(1, true, 0, 1, 0, 2, true, nan).I32(-1).I32(0).bytes},
        {"corner length not finite", Rec().I32(0).I32(1).I32(2).I32(2).I32(1).I32(-1).F32(-1 / 0.0f).bytes},
        // Beyond any garment: such numbers would only make the curves fail.
        {"width beyond the bound", Rec().I32(1).I32(1).I32(1).F32(1).F32(-1e7f).I32(0).U8(0).I32(0).bytes},
        {"point beyond the bound", Rec().I32(1).I32(1).I32(1).F32(1).F32(1).I32(1).F32(1e7f).F32(1).U8(0).I32(0).bytes},
        {"section start beyond the bound",
         Rec().I32(1).I32(1).I32(1).F32(1).F32(1).I32(0).U8(1).Section(1, true, 1e7f, 1, 0, 2, true, 0.5f).I32(-1).I32(0).bytes},
        {"section corner distance beyond the bound",
         Rec().I32(1).I32(1).I32(1).F32(1).F32(1).I32(0).U8(1).Section(1, true, 0, 0, 1e7f, 2, true, 0.5f).I32(-1).I32(0).bytes},
        {"section width beyond the bound",
         Rec().I32(1).I32(1).I32(1).F32(1).F32(1).I32(0).U8(1).Section(1, true, 0, 1, 0, 1e7f, true, 0.5f).I32(-1).I32(0).bytes},
        {"corner length beyond the bound", Rec().I32(0).I32(1).I32(2).I32(2).I32(1).I32(-1).F32(1e7f).bytes},
        {"corner count beyond the bytes", Rec().I32(0).I32(0x7FFFFFFF).I32(2).I32(2).I32(1).I32(-1).F32(1).bytes},
    };
    for (const Case& c : cases)
    {
        CSewEdge s(piece);
        EXPECT_FALSE(LoadFrom(s, c.bytes)) << c.what;
        EXPECT_TRUE(s.IsEmpty() && s.GetCorners().empty()) << c.what;
    }
    // The older records are held to the same.
    const Case older[] = {
        {"older point beyond the bound",
         Rec().I32(1).I32(1).I32(1).F32(1).F32(1).I32(1).Str("").Str("M").I32(1).F32(1).F32(1e7f).U8(0).I32(0).bytes},
        {"older point of another size not a number",
         Rec().I32(1).I32(1).I32(1).F32(1).F32(1).I32(1).Str("").Str("S").I32(1).F32(nan).F32(1).U8(0).I32(0).bytes},
        {"older width not finite", Rec().I32(1).I32(1).I32(1).F32(1 / 0.0f).F32(1).I32(0).U8(0).I32(0).bytes},
        {"older group count beyond the bytes", Rec().I32(1).I32(1).I32(1).F32(1).F32(1).I32(0x7FFFFFFF).U8(0).I32(0).bytes},
        {"older section length beyond the bound",
         Rec().I32(1).I32(1).I32(1).F32(1).F32(1).I32(0).U8(1).Section(1, true, 0, 1, 0, 2, true, -1e7f).I32(0).bytes},
        {"older corner length beyond the bound", Rec().I32(0).I32(1).I32(2).I32(2).I32(1).I32(-1).F32(1e7f).bytes},
    };
    for (const Case& c : older)
    {
        CSewEdge s(piece);
        EXPECT_FALSE(LoadCad1From(s, c.bytes)) << c.what;
        EXPECT_TRUE(s.IsEmpty() && s.GetCorners().empty()) << c.what;
    }
    CSewEdge none(piece);
    // With no file each of these fails.
    EXPECT_FALSE(none.Load(nullptr));
    EXPECT_FALSE(none.Save(nullptr));
    EXPECT_FALSE(none.LoadCad1(nullptr));
}

TEST_F(SewEdgeRecord, OlderEdgeRecordsKeepThePointsOfTheirSize)
{
    // The store's size is "M": of three groups only M's points stay.
    CPiece* piece = Polygon(kSquare);
    // Id 4, widths 1 and 2, then three groups of points, for S, M and L, then an older section
    // without a step index.
    const std::string older = Rec()
                                  .I32(4)
                                  .F32(1)
                                  .F32(2)
                                  .I32(3)
                                  .Str("a")
                                  .Str("S")
                                  .I32(1)
                                  .F32(9)
                                  .F32(9)
                                  .Str("b")
                                  .Str("M")
                                  .I32(2)
                                  .F32(1)
                                  .F32(2)
                                  .F32(3)
                                  .F32(4)
                                  .Str("")
                                  .Str("L")
                                  .I32(0)
                                  .U8(1)
                                  .Section(4, false, 1, MULEDGE::BEVEL, 0.5f, 3, true, 0.25f)
                                  .bytes;
    CSewEdgeData data(piece);
    int left = -1;
    ASSERT_TRUE(LoadCad1From(data, older, &left));
    // Every byte of the older record is read, the S and L groups included.
    EXPECT_EQ(left, 0);
    ExpectPoints(SeamPoints(&data), {{1, 2}, {3, 4}}, 0);
    MULEDGE m;
    ASSERT_TRUE(data.GetMulEdge(&m));
    EXPECT_EQ(m.stepIndex, -1);
    EXPECT_EQ(m.cornerDist, 0.5f);
    EXPECT_EQ(m.edgeLength, 0.25f);
    // Saved again, it is a current record.
    EXPECT_EQ(Saved(data),
              Rec().I32(4).F32(1).F32(2).I32(2).F32(1).F32(2).F32(3).F32(4).U8(1).Section(4, false, 1, MULEDGE::BEVEL,
                                                                                               0.5f, 3, true, 0.25f).I32(-1).bytes);

    // A whole older allowance: edges, then corners with and without their
    // older tail.
    const std::string corner1 = Rec().I32(2).I32(3).I32(4).F32(1).U32(CSewEdgeCorner::OlderTag).I32(5).U8(1).bytes;
    // Type 1 with no flag edge, and no tail after its length.
    const std::string corner2 = Rec().I32(3).I32(1).I32(-1).F32(0).bytes;
    const std::string allowance =
        Rec().I32(1).I32(4).Raw(older).I32(2).I32(2).Raw(corner1).I32(3).Raw(corner2).I32(42).bytes;
    CSewEdge seam(piece);
    left = -1;
    ASSERT_TRUE(LoadCad1From(seam, allowance, &left));
    EXPECT_EQ(left, 4); // the next record's int, untouched
    EXPECT_EQ(seam.GetEdges().size(), 1u);
    ASSERT_EQ(seam.GetCorners().size(), 2u);
    EXPECT_EQ(seam.GetSewEdgeCorner(2)->GetType(), 3u);
    EXPECT_EQ(seam.GetSewEdgeCorner(3)->GetFlagEdge(), -1);
}

TEST_F(SewEdgeRecord, OlderCornerRecordsAndTheirTag)
{
    // Point id 2, type 5, flag edge 7, length 0.5.
    const std::string fields = Rec().I32(2).I32(5).I32(7).F32(0.5f).bytes;
    struct Case
    {
        const char* what;
        std::string bytes;
        int left;
    } cases[] = {
        {"at the end of the data", fields, 0},
        {"followed directly by the next record", fields + Rec().I32(11).I32(12).bytes, 8},
        {"with its older tail", fields + Rec().U32(CSewEdgeCorner::OlderTag).I32(1).U8(0).I32(11).bytes, 4},
    };
    for (const Case& c : cases)
    {
        CSewEdgeCorner corner(nullptr);
        int left = -1;
        ASSERT_TRUE(LoadCad1From(corner, c.bytes, &left)) << c.what;
        EXPECT_EQ(left, c.left) << c.what;
        EXPECT_EQ(corner.GetType(), 5u) << c.what;
        EXPECT_EQ(corner.GetLength(), 0.5f) << c.what;
    }
}

TEST_F(SewEdgeRecord, SizesWithSeamsLoadAndRoundTrip)
{
    CPiece* piece = Polygon(kSquare);
    piece->ResetSewEdge(1);
    MULEDGE m;
    m.edgeWidth = 2;
    m.edgeLength = 0.5f;
    piece->SetMulEdge(Edge(piece, 1), &m);
    piece->SetCornerData(Edge(piece, 0)->Point(1), 3, Edge(piece, 0)->GetID(), 1);
    piece->UpdateSewEdge();
    // The whole store, pieces and their seams, saved as one block.
    const std::string block = SaveBlock(store);

    // A second store on the same garment loads the block and must save it back unchanged.
    CDataManage copy(&garment);
    CMemFile f;
    RecordBytes::Attach(f, block);
    ASSERT_TRUE(copy.Load(&f));
    EXPECT_EQ(SaveBlock(copy), block);
    CPiece* loaded = copy.GetPiece("P");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetSewEdgeObj().GetEdges().size(), 4u);
    for (const auto& e : loaded->GetSewEdgeObj().GetEdges())
        EXPECT_EQ(e.second->GetPiece(), loaded);
    // Made again in the loaded size, the seam is the one saved.
    loaded->UpdateSewEdge();
    EXPECT_EQ(SaveBlock(copy), block);
}

TEST_F(SewEdgeRecord, WidthsThatOverflowLeaveNoLineRatherThanAnUnreadableOne)
{
    // A box corner of the largest length a record may hold, at an acute
    // corner, lies beyond any garment.
    CPiece* piece = Polygon({{0, 0}, {10, 0}, {0, 2}});
    piece->ResetSewEdge(1);
    // A box corner of MaxCoordinate, the largest length a record may hold.
    piece->SetCornerData(Edge(piece, 0)->Point(1), CSewEdgeCorner::SOLID, -1, CMathOp::MaxCoordinate);
    piece->UpdateSewEdge();
    for (const auto& e : piece->GetSewEdgeObj().GetEdges())
        for (const auto& p : SeamPoints(e.second))
            EXPECT_TRUE(CMathOp::IsCoordinate(p.first, p.second));
    const std::string bytes = Saved(piece->GetSewEdgeObj());
    CSewEdge back(piece);
    // Since the saved seam holds only such points, the record it makes loads again.
    EXPECT_TRUE(LoadFrom(back, bytes));
}
