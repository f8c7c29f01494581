// The marker-side pieces of a garment document: made anew when saving asks
// for it, kept otherwise, and read alone by the marker program.
#include "garvel/marker/PieceDataManage.h"
#include "tests/garvel/garment/GarmentFixture.h"

namespace {
using Pieces = GarmentFileTest;

std::string SetBytes(const CPieceDataManage& set)
{
    CMemFile f;
    EXPECT_TRUE(set.Save(&f));
    return RecordBytes::Of(f);
}

std::string RecordOf(const CPieceData& piece)
{
    CMemFile f;
    EXPECT_TRUE(piece.Save(&f));
    return RecordBytes::Of(f);
}

// A set of one piece that must go whenever a read fails.
CPieceDataManage Stale()
{
    CPieceDataManage set;
    CPieceData p;
    p.SetName("stale");
    set.AddPieceData(p);
    return set;
}
} // namespace

TEST_F(Pieces, SavingWithNewPieceDataWritesWhatTheMarkerReadsBack)
{
    CGarment g;
    ASSERT_TRUE(g.New(Path()));
    Design(g);
    PiecesAndFlags(g);
    ASSERT_TRUE(g.Save(true, true));
    const std::string file = dir.Read("g.zid");

    CPieceDataManage made;
    made.GenMarkData(&g, true);
    ASSERT_EQ(made.GetDataCount(), 3);
    EXPECT_EQ(SectionOf(file, 3), SetBytes(made));
    EXPECT_EQ(size_t(I32(file, 36) + I32(file, 40)), file.size());

    CPieceDataManage read = Stale();
    ASSERT_TRUE(CGarment::LoadPieceData(Path(), read));
    ASSERT_EQ(read.GetDataCount(), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(RecordOf(*read.GetDataAt(i)), RecordOf(*made.GetDataAt(i))) << i;
        EXPECT_EQ(read.GetDataAt(i)->GetFile(), Path()) << i;
        EXPECT_GT(read.GetDataAt(i)->GetFrame()->GetCount(), 0u) << i;
    }
    EXPECT_EQ(read.GetDataAt(0)->GetSize() + read.GetDataAt(1)->GetSize() + read.GetDataAt(2)->GetSize(), "SML");

    // Saved without new piece data, and opened and saved again, the
    // section stays as it was made.
    ASSERT_TRUE(g.Save(false, false));
    EXPECT_EQ(SectionOf(dir.Read("g.zid"), 3), SetBytes(made));
    CGarment loaded;
    ASSERT_TRUE(loaded.Load(Path()));
    ASSERT_TRUE(loaded.Save(false, false));
    EXPECT_EQ(SectionOf(dir.Read("g.zid"), 3), SetBytes(made));
}

// Only a garment file whose section reads whole gives pieces; otherwise
// the caller hears so (and can keep the pieces it has) instead of getting
// an empty or half set.
TEST_F(Pieces, LoadPieceDataTakesOnlyAWholeSection)
{
    CGarment g;
    ASSERT_TRUE(g.New(Path()));
    Design(g);
    PiecesAndFlags(g);
    ASSERT_TRUE(g.Save(true, false));
    const std::string good = dir.Read("g.zid");
    const std::string section = SectionOf(good, 3);
    ASSERT_FALSE(section.empty());

    std::string older = good;
    SetI32(older, 0, 0x40505440);
    std::string newer = good;
    SetI32(newer, 4, 0x00010009);
    std::string beyond = good;
    SetI32(beyond, 40, int32_t(section.size() + 1));
    std::string notGarment = good;
    SetI32(notGarment, 0, 0x12345678);
    const struct
    {
        const char* what;
        std::string bytes;
        bool read;
        int pieces;
    } cases[] = {
        {"whole", good, true, 3},
        {"older magic", older, true, 3},
        {"newer version", newer, true, 3},
        {"empty section", WithPieceData(good, ""), true, 0},
        {"another kind of file", notGarment, false, 0},
        {"shorter than a header", good.substr(0, 50), false, 0},
        {"empty file", "", false, 0},
        {"section past the end", beyond, false, 0},
        {"wrong tag", WithPieceData(good, "NotPieceDataFlag!!" + section.substr(18)), false, 0},
        {"section cut short", WithPieceData(good, section.substr(0, section.size() - 1)), false, 0},
        {"one piece less", WithPieceData(good, section.substr(0, section.size() / 2)), false, 0},
    };
    for (const auto& c : cases)
    {
        dir.Write("case.zid", c.bytes);
        CPieceDataManage set = Stale();
        EXPECT_EQ(CGarment::LoadPieceData(Path("case.zid"), set), c.read) << c.what;
        EXPECT_EQ(set.GetDataCount(), c.pieces) << c.what;
    }
    CPieceDataManage set = Stale();
    EXPECT_FALSE(CGarment::LoadPieceData(Path("missing.zid"), set));
    EXPECT_EQ(set.GetDataCount(), 0);
    EXPECT_FALSE(CGarment::LoadPieceData(wxString(), set));
}
