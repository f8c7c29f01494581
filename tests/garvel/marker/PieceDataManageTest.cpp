// The piece sets of garments: the piece-data section, generation from a
// garment, and the queries of a set.
#include <gtest/gtest.h>

#include <string>

#include <wx/app.h>

#include "garvel/foundation/MemFile.h"
#include "garvel/marker/PieceDataManage.h"
#include "platform/Gb18030.h"
#include "tests/garvel/foundation/RecordBytes.h"
#include "tests/garvel/marker/GarmentPieces.h"
#include "tests/support/PolylineHelpers.h"

using namespace PolylineHelpers;

namespace {
// A rectangle piece of that name and size, its lower left corner at x.
CPieceData Piece(const char* name, const char* size, float x = 0)
{
    // Every piece gets a closed five-point frame (its last point repeats the first), a grain line
    // across the middle and one name-text line, so its box spans x to x + 10 across and 0 to 4 up;
    // the material is always the same, so pieces differ only by name, size and offset.
    CPieceData d;
    d.SetName(wxString::FromUTF8(name));
    d.SetSize(size);
    d.SetMaterial("Denim");
    d.GetFrame()->Add(Poly<float>({{x, 0}, {x + 10, 0}, {x + 10, 4}, {x, 4}, {x, 0}}));
    *d.GetDir() = Poly<float>({{x + 1, 2}, {x + 9, 2}});
    d.GetCharName()->Add(Poly<float>({{x + 4, 3}, {x + 6, 3}}));
    return d;
}

// Saves one piece into a memory file and returns its bytes, so two pieces can be compared byte for
// byte; a failed save is flagged as a test failure, but the bytes are still returned.
std::string Record(const CPieceData& piece)
{
    CMemFile f;
    EXPECT_TRUE(piece.Save(&f));
    return RecordBytes::Of(f);
}

// Saves the whole set the same way; a failed save is flagged, not fatal.
std::string Section(const CPieceDataManage& set)
{
    CMemFile f;
    EXPECT_TRUE(set.Save(&f));
    return RecordBytes::Of(f);
}

// Loads from the given bytes through a memory file; the file name, "a.zid" by default, is stamped
// on each piece read, as GetFile shows below.
bool LoadSection(CPieceDataManage& set, const std::string& bytes, const wxString& file = "a.zid")
{
    CMemFile f;
    RecordBytes::Attach(f, bytes);
    return set.Load(&f, file);
}

// Sizes M, L, M at x = 0, 20 and 40: two distinct sizes, a gap at x 10 to 20 for HitPiece, and a
// joint box of 0,0 to 50,4.
CPieceDataManage ThreePieces()
{
    CPieceDataManage set;
    set.AddPieceData(Piece("前片", "M"));
    set.AddPieceData(Piece("Back", "L", 20));
    set.AddPieceData(Piece("Sleeve", "M", 40));
    return set;
}

// The names and sizes of the set's pieces, in order, as "name/size".
std::vector<std::string> Identities(CPieceDataManage& set)
{
    // GetFirstData and GetNextData take no cursor argument, so the walk position lives in the set
    // itself; a second walk of the same set inside this loop would disturb it.
    std::vector<std::string> out;
    for (CPieceData* p = set.GetFirstData(); p; p = set.GetNextData())
        out.push_back(std::string((p->GetName() + "/" + p->GetSize()).utf8_str()));
    return out;
}
} // namespace

TEST(PieceDataManage, SectionHasItsHeadAndReadsBackInOrder)
{
    CPieceDataManage set = ThreePieces();
    const std::string bytes = Section(set);
    // The expected head is the 17 tag characters plus their terminating zero (18 bytes), then two
    // 32-bit integers, 1 and the piece count 3, followed by each piece's own record in set order.
    RecordBytes::Record head;
    head.bytes.assign("PieceDataFileFlag\0", 18);
    head.I32(1).I32(3);
    std::string records;
    for (CPieceData* p = set.GetFirstData(); p; p = set.GetNextData())
        records += Record(*p);
    EXPECT_EQ(bytes, head.bytes + records);

    // The target already holds a piece; after Load there are exactly 3, so Load replaces the set's
    // contents rather than appending.
    CPieceDataManage back;
    back.AddPieceData(Piece("left over", "XL"));
    CMemFile f;
    RecordBytes::Attach(f, bytes);
    ASSERT_TRUE(back.Load(&f, "a.zid"));
    // Load consumes exactly the section, leaving the position at the end, where a following
    // section would start.
    EXPECT_EQ(f.GetPos(), f.GetLength());
    ASSERT_EQ(back.GetDataCount(), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(Record(*back.GetDataAt(i)), Record(*set.GetDataAt(i))) << i;
        EXPECT_EQ(back.GetDataAt(i)->GetFile(), "a.zid") << i;
    }
    // Saving what was loaded reproduces the original bytes, so the round trip loses nothing.
    EXPECT_EQ(Section(back), bytes);

    // An empty set saves a head with count 0, and loading it clears a set that held three pieces;
    // a null file makes both Save and Load fail.
    CPieceDataManage none;
    EXPECT_TRUE(LoadSection(back, Section(none)));
    EXPECT_EQ(back.GetDataCount(), 0);
    EXPECT_FALSE(none.Save(nullptr));
    EXPECT_FALSE(back.Load(nullptr, "a.zid"));
}

// The tag is compared as text without regard to letter case; any other
// head is not a section, and leaves the set empty.
TEST(PieceDataManage, TagInAnyLetterCaseOnly)
{
    // Everything after the 18-byte tag (the two integers and the three records) is reused under
    // each tag variant.
    const std::string body = Section(ThreePieces()).substr(18);
    const struct
    {
        std::string tag;
        bool accepted;
    } cases[] = {
        {std::string("piecedatafileflag\0", 18), true},
        {std::string("PIECEDATAFILEFLAG\0", 18), true},
        {std::string("PieceDataFileFlaG\0", 18), true},
        {std::string("PieceDataFileFlax\0", 18), false},
        {std::string("PieceDataFileFlagX", 18), false},
        {std::string("PieceData\0FileFlag", 18), false},
        {std::string(18, '\0'), false},
    };
    for (const auto& c : cases)
    {
        // Each set starts with one piece: an accepted tag replaces it with the three read, and a
        // rejected one leaves none, so a failed Load also empties the set.
        CPieceDataManage set;
        set.AddPieceData(Piece("left over", "XL"));
        EXPECT_EQ(LoadSection(set, c.tag + body), c.accepted) << c.tag;
        EXPECT_EQ(set.GetDataCount(), c.accepted ? 3 : 0) << c.tag;
    }
    // Input shorter than the tag fails: no bytes at all, and the 17 characters without the
    // terminating zero.
    CPieceDataManage set;
    EXPECT_FALSE(LoadSection(set, std::string()));
    EXPECT_FALSE(LoadSection(set, "PieceDataFileFlag"));
}

// A section cut anywhere fails, never reading past its end (the
// sanitizer build watches the reads), and never makes up empty pieces for
// a count the bytes cannot hold.
TEST(PieceDataManage, DamagedSectionFails)
{
    const std::string whole = Section(ThreePieces());
    // Every proper prefix, from empty up to one byte short, must fail; any piece left behind must
    // carry its name, so it was read in full and not default-constructed.
    for (size_t n = 0; n < whole.size(); ++n)
    {
        CPieceDataManage set;
        EXPECT_FALSE(LoadSection(set, whole.substr(0, n))) << n;
        for (int i = 0; i < set.GetDataCount(); ++i)
            EXPECT_FALSE(set.GetDataAt(i)->GetName().empty()) << n << " piece " << i;
    }

    // The count sits at offset 22: 18 tag bytes plus the 4-byte integer 1 before it.
    const auto withCount = [&](int32_t count) {
        std::string bytes = whole;
        std::memcpy(&bytes[22], &count, 4);
        return bytes;
    };
    // A count under 3 reads that many and succeeds, leaving later records unread; 4 reads the
    // three present and then fails, keeping those three; a negative or very large count fails with
    // nothing kept.
    const struct
    {
        int32_t count;
        bool read;
        int pieces;
    } cases[] = {{3, true, 3},  {2, true, 2},   {0, true, 0}, {4, false, 3} /* those read stay, no empty one */,
                 {-1, false, 0}, {0x7FFFFFFF, false, 0}};
    for (const auto& c : cases)
    {
        CPieceDataManage set;
        EXPECT_EQ(LoadSection(set, withCount(c.count)), c.read) << c.count;
        EXPECT_EQ(set.GetDataCount(), c.pieces) << c.count;
        for (int i = 0; i < set.GetDataCount(); ++i)
            EXPECT_FALSE(set.GetDataAt(i)->GetName().empty()) << c.count << " piece " << i;
    }
}

// The size entries of a marking task: every size with the grain and
// against it, in order of first appearance; the suffix is one character,
// stored as one GBK character of two bytes.
TEST(PieceDataManage, SizesAndNamesInOrderOfFirstAppearance)
{
    CPieceDataManage set = ThreePieces();
    wxArrayString sizes;
    sizes.Add("stale");
    // GetSizes empties the array first (the stale entry is gone) and returns the entry count:
    // sizes M and L, each with two suffixes, give 4.
    EXPECT_EQ(set.GetSizes(&sizes), 4);
    const wxString with = wxString::FromUTF8("顺"), against = wxString::FromUTF8("逆");
    ASSERT_EQ(sizes.GetCount(), 4u);
    EXPECT_EQ(sizes[0], "M" + with);
    EXPECT_EQ(sizes[1], "M" + against);
    EXPECT_EQ(sizes[2], "L" + with);
    EXPECT_EQ(sizes[3], "L" + against);
    // Each entry encodes as the one-byte size letter followed by a two-byte suffix, three bytes in
    // all.
    EXPECT_EQ(CGb18030::Encode(sizes[0]), "\x4D\xCB\xB3");
    EXPECT_EQ(CGb18030::Encode(sizes[1]), "\x4D\xC4\xE6");

    // A second "Back" is listed once among the names, but size "m" differs from "M" by letter
    // case, so it adds two more size entries: 4 + 2 = 6.
    set.AddPieceData(Piece("Back", "m"));
    wxArrayString names;
    EXPECT_EQ(set.GetNames(&names), 3);
    EXPECT_EQ(names[0], wxString::FromUTF8("前片"));
    EXPECT_EQ(names[1], "Back");
    EXPECT_EQ(names[2], "Sleeve");
    EXPECT_EQ(set.GetSizes(&sizes), 6) << "sizes differ by letter case";

    CPieceDataManage empty;
    EXPECT_EQ(empty.GetSizes(&sizes), 0);
    EXPECT_TRUE(sizes.IsEmpty());
}

TEST(PieceDataManage, Queries)
{
    CPieceDataManage set = ThreePieces();
    const wxString front = wxString::FromUTF8("前片");
    wxString m = "M", name = "Back", l = "L";
    // GetData matches the name first, then the size: swapped arguments find nothing, and a known
    // name with the wrong size is no match either.
    ASSERT_NE(set.GetData(name, l), nullptr);
    EXPECT_EQ(set.GetData(name, l), set.GetDataAt(1));
    EXPECT_EQ(set.GetData(l, name), nullptr) << "the name comes first";
    EXPECT_EQ(set.GetData(front, m), set.GetDataAt(0));
    EXPECT_EQ(set.GetData(name, m), nullptr);

    // (25, 2) lies inside the second piece (x 20 to 30); x = 15 falls in the gap between the first
    // and second pieces.
    EXPECT_EQ(set.HitPiece(25, 2), set.GetDataAt(1));
    EXPECT_EQ(set.HitPiece(15, 2), nullptr);
    float box[4];
    set.GetBoundBox(box[0], box[1], box[2], box[3]);
    EXPECT_EQ(std::vector<float>(box, box + 4), (std::vector<float>{0, 0, 50, 4}));
    // GetBoundBox2 combines each piece's cached box, which stays zero until UpdateBox has run on
    // every piece; GetBoundBox above works from the geometry itself.
    set.GetBoundBox2(box[0], box[1], box[2], box[3]);
    EXPECT_EQ(std::vector<float>(box, box + 4), (std::vector<float>{0, 0, 0, 0})) << "no box cached yet";
    for (int i = 0; i < set.GetDataCount(); ++i)
        set.GetDataAt(i)->UpdateBox();
    set.GetBoundBox2(box[0], box[1], box[2], box[3]);
    EXPECT_EQ(std::vector<float>(box, box + 4), (std::vector<float>{0, 0, 50, 4}));
    CPieceDataManage empty;
    empty.GetBoundBox(box[0], box[1], box[2], box[3]);
    EXPECT_EQ(std::vector<float>(box, box + 4), (std::vector<float>{0, 0, 0, 0}));
    EXPECT_EQ(empty.GetFirstData(), nullptr);

    // A piece of another set, even an equal one, is not this set's.
    CPieceDataManage other = set;
    // DeletePiece goes by address: an equal piece owned by the copy is refused and the count stays
    // 3, while the set's own pointer is removed and the remaining order is kept.
    EXPECT_FALSE(set.DeletePiece(other.GetDataAt(1)));
    EXPECT_EQ(set.GetDataCount(), 3);
    EXPECT_TRUE(set.DeletePiece(set.GetDataAt(1)));
    EXPECT_EQ(Identities(set), (std::vector<std::string>{"前片/M", "Sleeve/M"}));
    EXPECT_EQ(Identities(other), (std::vector<std::string>{"前片/M", "Back/L", "Sleeve/M"})) << "a deep copy";
}

TEST(PieceDataManage, ObjectArraysOwnCopiesAndIgnoreIndexesPastTheEnd)
{
    CPieceDataArray a;
    CPieceData p = Piece("A", "M");
    // Add(p, 2) appends two copies, giving A, A; Insert at 1 gives A, B, A; Insert at 99 appends
    // C, giving A, B, A, C. Renaming p afterwards leaves the array unchanged, so it holds copies.
    a.Add(p, 2);
    a.Insert(Piece("B", "M"), 1);
    a.Insert(Piece("C", "M"), 99);
    p.SetName("changed");
    ASSERT_EQ(a.GetCount(), 4u);
    EXPECT_EQ(a[0].GetName() + a[1].GetName() + a[2].GetName() + a[3].GetName(), "ABAC");
    // RemoveAt(4) is past the end and does nothing; RemoveAt(2, 10) removes from index 2 to the
    // end only, leaving A, B.
    a.RemoveAt(4);
    a.RemoveAt(2, 10);
    EXPECT_EQ(a.GetCount(), 2u);
    // The copy constructor copies the elements, so renaming in b leaves a untouched.
    CPieceDataArray b(a);
    b[0].SetName("Z");
    EXPECT_EQ(a[0].GetName(), "A");

    // A pointer array only holds addresses: removing entry 0 and ignoring index 5 leave the
    // pointed-to piece intact.
    CPieceDataArrayPtr ptrs;
    ptrs.Add(&a[0]);
    ptrs.RemoveAt(0);
    ptrs.RemoveAt(5);
    EXPECT_EQ(ptrs.GetCount(), 0u);
    EXPECT_EQ(a[0].GetName(), "A") << "a pointer array never deletes";
}

// Generation from a garment: every size's pieces, in size order and in the
// order of the size's piece names, as the pieces make them; the placeholder
// column is no size.
TEST(PieceDataManage, GenerationFollowsTheSizesAndPieces)
{
    CGarment g;
    GarmentPieces::Build(g, {"S", "M", "L"}, {"Front", "Back"});
    CPieceDataManage set;
    set.AddPieceData(Piece("left over", "XL"));
    // The left-over XL piece is discarded; within each size, Back comes before Front in the
    // expected order.
    set.GenMarkData(&g, true);
    EXPECT_TRUE(set.IsSewMade());
    EXPECT_FALSE(set.IsExportFlag());
    EXPECT_EQ(Identities(set), (std::vector<std::string>{"Back/S", "Front/S", "Back/M", "Front/M", "Back/L",
                                                          "Front/L"}));
    // Each generated piece must equal, byte for byte, what the garment's piece of that size and
    // name makes with every option set, and it must have seam and name lines.
    for (int i = 0; i < set.GetDataCount(); ++i)
    {
        CPieceData* got = set.GetDataAt(i);
        CPieceData want;
        g.GetActionList()->GetDM(got->GetSize())->GetPiece(got->GetName())->MakePieceData(true, true, true, &want,
                                                                                          true, true);
        EXPECT_EQ(Record(*got), Record(want)) << i;
        EXPECT_GT(got->GetSew()->GetCount(), 0u);
        EXPECT_GT(got->GetCharName()->GetCount(), 0u);
    }

    // Only names and sizes that exist are generated, in the requested size order L, then S;
    // "Missing", "XXL" and the placeholder "..." produce nothing.
    const wxArrayString pieces = wxSplit("Back,Missing,Front", ','), sizes = wxSplit("L,XXL,S,...", ',');
    set.GenData(&g, pieces, sizes, false, true, false);
    EXPECT_FALSE(set.IsSewMade());
    EXPECT_TRUE(set.IsExportFlag());
    EXPECT_EQ(Identities(set), (std::vector<std::string>{"Back/L", "Front/L", "Back/S", "Front/S"}));
    EXPECT_EQ(set.GetDataAt(0)->GetSew()->GetCount(), 0u) << "no seam lines asked for";

    CGarment placeholderOnly;
    GarmentPieces::Build(placeholderOnly, {}, {});
    // A garment with only the placeholder column yields no pieces; IsSewMade is true here even
    // though false is passed, as it was after the call with true.
    set.GenMarkData(&placeholderOnly, false);
    EXPECT_EQ(set.GetDataCount(), 0);
    EXPECT_TRUE(set.IsSewMade());
}
