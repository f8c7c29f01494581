// The payload walk of the step editors, without windows: reading in place,
// refusing what does not read whole, counts capped by the bytes left, and
// writing back field for field; and the program's pictures.
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/xpmhand.h>

#include "design/param/ProgramBitmap.h"
#include "design/param/StepFields.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/PgmCapObjLen.h"
#include "tests/garvel/history/HistoryFixture.h"
#include "tests/support/TempDir.h"

namespace {
// A record owning a malloc copy of the bytes, as the history keeps them.
struct OwnedRecord
{
    // The record handed to CStepFields::Read; the destructor frees its data, so a test that
    // expects Read to leave the buffer alone also relies on this pointer still being the malloc
    // block.
    RECORD record;
    // Copies the payload into its own malloc block, as the history keeps it, so Read sees heap
    // bytes it does not own.
    OwnedRecord(int type, const std::string& bytes)
    {
        record.type = type;
        record.size = int32_t(bytes.size());
        // An empty payload leaves data null with size 0; Bytes then returns an empty string, and
        // free(nullptr) in the destructor does nothing.
        record.data = bytes.empty() ? nullptr : static_cast<char*>(std::malloc(bytes.size()));
        if (record.data)
            std::memcpy(record.data, bytes.data(), bytes.size());
    }
    ~OwnedRecord() { std::free(record.data); }
    // Rebuilds the payload from data and size; size is cast to size_t, so a negative size must be
    // restored before this is called.
    std::string Bytes() const { return record.data ? std::string(record.data, size_t(record.size)) : std::string(); }
};

// Serializes the fields into a fresh memory file and returns its bytes, so each test can compare
// them byte for byte with the payload it read.
std::string Written(const CStepFields& fields)
{
    CMemFile out;
    EXPECT_TRUE(fields.Write(out));
    return Steps::Bytes(out);
}

// Packs each value as its 4 bytes in host order; the tests splice these into bytes written by
// CMemFile, so they assume both use the same order.
std::string Ints(std::initializer_list<int32_t> values)
{
    std::string out;
    for (int32_t v : values)
        out.append(reinterpret_cast<const char*>(&v), 4);
    return out;
}

// What a table or point definition writes in the current encoding.
template <class T> std::string Encoded(const T& value)
{
    CMemFile f;
    EXPECT_TRUE(value.Save(&f));
    return Steps::Bytes(f);
}

// One below the first grid version with a unit, so tables saved with it take the older encoding
// that Write must reproduce.
const int32_t kBeforeUnit = CGrid::VersionWithUnit - 1;
} // namespace

TEST(StepFieldsTest, ReadsTheEditedStepTypesInPlaceAndWritesThemBackAsTheyWere)
{
    const std::string segment = Steps::Line(Steps::Free(1, 2), Steps::Caught(7, 0.5f, -0.5f));
    const std::string point = Steps::Point(3, 4);
    // Each pair is a step type and its payload; streaming c.first names the type that failed.
    for (const auto& c : {std::make_pair(2, segment), std::make_pair(61, point)})
    {
        OwnedRecord r(c.first, c.second);
        // Kept so the test can show that Read neither replaced nor moved the record's buffer.
        char* const data = r.record.data;
        CStepFields fields;
        ASSERT_TRUE(fields.Read(&r.record)) << c.first;
        // The record kept its own bytes.
        EXPECT_EQ(r.record.data, data);
        EXPECT_EQ(r.Bytes(), c.second);
        EXPECT_EQ(Written(fields), c.second);
    }
    // One CStepFields reused across two reads: after the segment, floats is empty again, so a new
    // Read drops what the previous one filled.
    CStepFields fields;
    OwnedRecord r(61, point);
    ASSERT_TRUE(fields.Read(&r.record));
    EXPECT_EQ(fields.floats, (std::vector<float>{3, 4}));
    OwnedRecord s(2, segment);
    ASSERT_TRUE(fields.Read(&s.record));
    ASSERT_EQ(fields.methods.size(), 2u);
    EXPECT_EQ(fields.methods[1].GetKind(), 2);
    EXPECT_TRUE(fields.floats.empty());

    // Types without an editor, and no record, are not read.
    EXPECT_EQ(CStepFields::LayoutOf(4), nullptr);
    OwnedRecord other(4, Steps::Delete({1, 2}));
    EXPECT_FALSE(fields.Read(&other.record));
    // With no record there is nothing to read, and Read returns false instead of failing
    // elsewhere.
    EXPECT_FALSE(fields.Read(nullptr));
    CMemFile out;
    // After the failed reads, Write has no layout left to follow and returns false, so a failed
    // Read discards what an earlier successful one held.
    EXPECT_FALSE(fields.Write(out));
}

TEST(StepFieldsTest, APayloadThatDoesNotReadWholeIsRefusedAndLeftAlone)
{
    const std::string whole = Steps::Line(Steps::Free(1, 2), Steps::Free(3, 4));
    std::vector<std::string> damaged;
    // Every strict prefix is tried, from the empty payload (null data) up to one byte short.
    for (size_t n = 0; n < whole.size(); ++n)
        damaged.push_back(whole.substr(0, n));
    // One trailing byte too many must also be refused: a payload is accepted only when the layout
    // uses exactly all of its bytes.
    damaged.push_back(whole + std::string(1, '\0'));
    std::string kind = whole;
    // Puts the largest int32 value into the 4 bytes at offset 20, a value the read must refuse.
    kind.replace(20, 4, Ints({0x7FFFFFFF}));
    damaged.push_back(kind);
    for (const std::string& bytes : damaged)
    {
        // Each damaged payload has a length of its own, so the size names the failing case.
        SCOPED_TRACE(bytes.size());
        OwnedRecord r(2, bytes);
        char* const data = r.record.data;
        CStepFields fields;
        EXPECT_FALSE(fields.Read(&r.record));
        // A refused read keeps no partial fields.
        EXPECT_TRUE(fields.methods.empty());
        EXPECT_EQ(r.record.data, data);
        EXPECT_EQ(r.Bytes(), bytes);
    }
    // A size that cannot be is not touched at all.
    OwnedRecord negative(61, Steps::Point(1, 1));
    // The buffer still holds 8 bytes; Read must reject the negative size before using it, and size
    // is reset to 8 so Bytes can copy the buffer again.
    negative.record.size = -8;
    CStepFields fields;
    EXPECT_FALSE(fields.Read(&negative.record));
    negative.record.size = 8;
    EXPECT_EQ(negative.Bytes(), Steps::Point(1, 1));
}

TEST(StepFieldsTest, CountsAreTakenOnlyWhenTheBytesLeftCanHoldThem)
{
    // A float, then a count of (id, flag) pairs, then a text.
    const char* layout = "fn(ib)s";
    // Byte layout here: the float at 0–3, the count at 4–7, two pairs of a 4-byte int and a 1-byte
    // bool, then the text as a 4-byte length and its one character.
    CMemFile f;
    f.Write(1.5f);
    f.Write(int32_t(2));
    f.Write(int32_t(7));
    f.Write(true);
    f.Write(int32_t(8));
    f.Write(false);
    f.Write(wxString(wxS("A")));
    const std::string whole = Steps::Bytes(f);
    // Type 0 with an explicit layout, so the layout string, not the record type, drives the walk.
    OwnedRecord r(0, whole);
    CStepFields fields;
    ASSERT_TRUE(fields.Read(&r.record, layout));
    // The count is kept on its own, and each group field joins its type's list in order: ids 7, 8
    // in ints and flags true, false in bools.
    EXPECT_EQ(fields.counts, (std::vector<int32_t>{2}));
    EXPECT_EQ(fields.ints, (std::vector<int32_t>{7, 8}));
    EXPECT_EQ(fields.bools, (std::vector<bool>{true, false}));
    EXPECT_EQ(fields.texts, (std::vector<wxString>{wxS("A")}));
    EXPECT_EQ(Written(fields), whole);

    // An empty group, and counts beyond the bytes or below 0.
    OwnedRecord none(0, Ints({0}) + Ints({0}));
    EXPECT_TRUE(fields.Read(&none.record, "n(ib)n(m)"));
    EXPECT_EQ(Written(fields), none.Bytes());
    // 3 asks for one pair more than is present, 0x7FFFFFFF can never fit in the bytes left, and -1
    // is below zero; each must be refused.
    for (int32_t count : {3, 0x7FFFFFFF, -1})
    {
        std::string bytes = whole;
        // Offset 4 is the count, right after the 4-byte float.
        bytes.replace(4, 4, Ints({count}));
        OwnedRecord bad(0, bytes);
        EXPECT_FALSE(fields.Read(&bad.record, layout)) << count;
    }
    // A text longer than what is left.
    std::string text = whole;
    // whole.size() − 5 is where the text's length starts (4 bytes of length, then the 1-byte "A"),
    // so a huge length runs past the end.
    text.replace(whole.size() - 5, 4, Ints({0x7FFFFFFF}));
    OwnedRecord bad(0, text);
    EXPECT_FALSE(fields.Read(&bad.record, layout));
}

namespace {
// The test writes the picture into dir and loads it by a relative name, so it relies on the loader
// finding names under that folder.
class ProgramBitmapTest : public TempFolderTest
{
};
} // namespace

TEST_F(ProgramBitmapTest, PicturesComeFromTheProgramFolder)
{
    // Registers the XPM handler only if it is absent, so running the test twice adds no second
    // handler.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_XPM))
        wxImage::AddHandler(new wxXPMHandler);
    mkdir(dir.File("XPM").c_str(), 0700);
    // Before the file exists, loading gives a bitmap that is not OK.
    EXPECT_FALSE(LoadProgramBitmap(wxS("XPM/EditYard.xpm")).IsOk());
    // The XPM header declares 3 columns, 2 rows, 2 colours and 1 character per pixel, which the
    // size checks below expect.
    dir.Write("XPM/EditYard.xpm", "/* XPM */\n"
                                  "static const char* edit[] = {\n"
                                  "\"3 2 2 1\",\n"
                                  "\"  c None\",\n"
                                  "\"x c #000000\",\n"
                                  "\"x x\",\n"
                                  "\" x \"};\n");
    const wxBitmap bitmap = LoadProgramBitmap(wxS("XPM/EditYard.xpm"));
    EXPECT_TRUE(bitmap.IsOk());
    EXPECT_EQ(bitmap.GetWidth(), 3);
    EXPECT_EQ(bitmap.GetHeight(), 2);
}

TEST(StepFieldsTest, AChoiceFollowsItsBoolAndAFieldOlderRecordsLackIsWrittenAsOne)
{
    // By scale: a float; by length: a table.
    CMemFile scale;
    scale.Write(true);
    scale.Write(wxString(wxS("0.5")));
    scale.Write(0.25f);
    OwnedRecord byScale(0, Steps::Bytes(scale));
    CStepFields fields;
    // "?0" chooses by the first bool read: true takes the first group (a float), false the second
    // (a table); here true gives floats {0.25} and no tables.
    ASSERT_TRUE(fields.Read(&byScale.record, "bs?0(f)(t)"));
    EXPECT_EQ(fields.floats, (std::vector<float>{0.25f}));
    EXPECT_TRUE(fields.tables.empty());
    EXPECT_EQ(Written(fields), byScale.Bytes());

    CMemFile length;
    length.Write(false);
    length.Write(wxString(wxS("3")));
    Steps::SizeValues(-1, 0, 1).Save(&length);
    OwnedRecord byLength(0, Steps::Bytes(length));
    ASSERT_TRUE(fields.Read(&byLength.record, "bs?0(f)(t)"));
    EXPECT_TRUE(fields.floats.empty());
    EXPECT_EQ(fields.tables.size(), 1u);
    EXPECT_EQ(Written(fields), byLength.Bytes());
    // A table where a float stands does not read whole.
    EXPECT_FALSE(fields.Read(&byScale.record, "bs?0(t)(f)"));
    // A choice before its bool is read.
    EXPECT_FALSE(fields.Read(&byScale.record, "?0(b)(b)sf"));

    // Type 48 with and without its number of copies.
    CMemFile parallel;
    // A type 48 payload ending after its table, with no trailing count.
    parallel.Write(int32_t(9));
    parallel.Write(int32_t(1));
    parallel.Write(wxString(wxS("2")));
    Steps::SizeValues(-1, 0, 1).Save(&parallel);
    const std::string withoutCount = Steps::Bytes(parallel);
    OwnedRecord without(48, withoutCount);
    ASSERT_TRUE(fields.Read(&without.record));
    // The missing last int reads as 1, giving {9, 1, 1}, and Write appends that 1, so an older
    // record comes back one field longer.
    EXPECT_EQ(fields.ints, (std::vector<int32_t>{9, 1, 1}));
    EXPECT_EQ(Written(fields), withoutCount + Ints({1}));
    OwnedRecord with(48, withoutCount + Ints({3}));
    ASSERT_TRUE(fields.Read(&with.record));
    EXPECT_EQ(fields.ints, (std::vector<int32_t>{9, 1, 3}));
    EXPECT_EQ(Written(fields), with.Bytes());
    // Two bytes of a count are no count.
    OwnedRecord broken(48, withoutCount + std::string("\x01\0", 2));
    EXPECT_FALSE(fields.Read(&broken.record));
}

TEST(StepFieldsTest, ABoolByteIsWrittenAsReadUnlessTheEditorChangedItsMeaning)
{
    // Type 8, "Adjust object length": object, at its start, change.
    const struct
    {
        unsigned char stored;
        int edit; // -1 none, else the value the editor sets
        unsigned char written;
    } cases[] = {
        {0x00, -1, 0x00}, {0x01, -1, 0x01}, {0x7a, -1, 0x7a}, {0xff, -1, 0xff},
        {0x7a, 1, 0x7a},  {0x7a, 0, 0x00},  {0x00, 1, 0x01},  {0x01, 0, 0x00},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << int(c.stored) << " edited " << c.edit);
        // An int of 5, the bool byte at offset 4, then the text "a" stored as a length of 1 and
        // its byte.
        const std::string payload = Ints({5}) + std::string(1, char(c.stored)) + Ints({1}) + "a";
        OwnedRecord r(8, payload);
        CStepFields fields;
        ASSERT_TRUE(fields.Read(&r.record));
        ASSERT_EQ(fields.bools.size(), 1u);
        // Any nonzero byte reads as true, so 0x7a and 0xff both read true.
        EXPECT_EQ(fields.bools[0], c.stored != 0);
        // Setting the value it already has keeps the stored byte (0x7a stays 0x7a when set to 1);
        // a changed meaning writes 0x00 or 0x01.
        if (c.edit >= 0)
            fields.bools[0] = c.edit != 0;
        std::string expected = payload;
        expected[4] = char(c.written);
        EXPECT_EQ(Written(fields), expected);
    }
}

TEST(StepFieldsTest, TablesAndPointDefinitionsAreWrittenBackAsTheyWereStored)
{
    using RecordBytes::Record;
    const struct
    {
        const char* name;
        int type;
        std::string payload;
    } cases[] = {
        // Type 45, "Adjust spline length": object, length, its table.
        {"primary flag 0x7a", 45, Record().I32(9).Str("L").Raw(Steps::StoredTable(CGrid::Version, 0x7a)).bytes},
        {"table before its unit", 45, Record().I32(9).Str("L").Raw(Steps::StoredTable(kBeforeUnit)).bytes},
        {"columns without a type", 45,
         Record().I32(9).Str("L").Raw(Steps::StoredTable(CGrid::VersionWithoutColumnType)).bytes},
        // Type 9, "Offset point": object, point, new place.
        {"direction flag 0x08", 9,
         Record().I32(3).I32(4).Raw(Steps::StoredLength(0x08, Steps::StoredTable(CGrid::Version))).bytes},
        // Type 3, "Draw spline": points {x, y, definition}.
        {"older table in a spline's point", 3,
         Record().I32(1).F32(1).F32(2).Raw(Steps::StoredLength(1, Steps::StoredTable(kBeforeUnit))).bytes},
    };
    // Each payload holds an older or unusual encoding; unedited, Write must give it back byte for
    // byte.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        OwnedRecord r(c.type, c.payload);
        CStepFields fields;
        ASSERT_TRUE(fields.Read(&r.record));
        EXPECT_EQ(Written(fields), c.payload);
    }
}

TEST(StepFieldsTest, AnEditedTableOrPointDefinitionIsWrittenAnewAndTheOthersAsStored)
{
    // Type 1, "Draw rectangle": corner; width, height; their tables, none
    // of the three in the current encoding.
    const std::string corner = Steps::StoredLength(0x08, Steps::StoredTable(kBeforeUnit));
    const std::string texts = RecordBytes::Record().Str("W").Str("H").bytes;
    const std::string width = Steps::StoredTable(kBeforeUnit, 0x7a, "2");
    const std::string height = Steps::StoredTable(CGrid::VersionWithoutColumnType, 0x7a, "3");
    OwnedRecord r(1, corner + texts + width + height);
    CStepFields fields;
    ASSERT_TRUE(fields.Read(&r.record));
    // The corner reads as the one method, and the width and height as the two tables.
    ASSERT_EQ(fields.tables.size(), 2u);
    ASSERT_EQ(fields.methods.size(), 1u);

    fields.tables[0].SetAsFloat(0, 0, 2.5f);
    const std::string edited = Written(fields);
    // Only the edited table is written in the current encoding; the corner and the height keep
    // their stored bytes.
    EXPECT_EQ(edited, corner + texts + Encoded(fields.tables[0]) + height);
    OwnedRecord back(1, edited);
    CStepFields reread;
    ASSERT_TRUE(reread.Read(&back.record));
    EXPECT_EQ(reread.tables[0].GetAsFloat(0, 0), 2.5f);
    EXPECT_TRUE(reread.tables[0].GetColumn(0)->IsPrimary());
    // Re-read and unedited, the new payload writes back unchanged.
    EXPECT_EQ(Written(reread), edited);

    // Editing the corner's length through its parameter makes the corner, too, be written anew.
    static_cast<pgmCapObjLen*>(fields.methods[0].GetParam())->lenText = wxS("2");
    const std::string both = Written(fields);
    // The table edited earlier is still in fields, so both the corner and that table are
    // re-encoded, and the height is still as stored.
    EXPECT_EQ(both, Encoded(fields.methods[0]) + texts + Encoded(fields.tables[0]) + height);
    OwnedRecord back2(1, both);
    ASSERT_TRUE(reread.Read(&back2.record));
    const pgmCapObjLen* length = static_cast<const pgmCapObjLen*>(reread.methods[0].GetParam());
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(length->lenText, wxS("2"));
    EXPECT_TRUE(length->toStart);
    EXPECT_EQ(reread.tables[0].GetAsFloat(0, 0), 2.5f);
}
