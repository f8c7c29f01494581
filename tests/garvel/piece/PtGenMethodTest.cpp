/*
 * Tests the saved form and the behaviour of CPtGenMethod, which holds a kind number and a
 * parameter object that SetKind builds for that kind. Save writes the kind as a 32-bit integer and
 * then the parameter's fields. Load reads the kind, builds the parameter and fills it, and on some
 * failures it resets the method to kind 0. Hand-built Record byte strings fix the exact layout of
 * each kind, and each test compares those bytes with what Save produces. The last tests drive
 * RepairYard, which passes each parameter table (nested tables first) to a function that fits it
 * to a garment's size table.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <functional>
#include <string>
#include <vector>

#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Grid.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/PgmAngleLen.h"
#include "garvel/piece/PgmAngleLen2.h"
#include "garvel/piece/PgmApeak.h"
#include "garvel/piece/PgmApeakApeak.h"
#include "garvel/piece/PgmApeakFoot.h"
#include "garvel/piece/PgmCapObjLen.h"
#include "garvel/piece/PgmCapObjLenCross.h"
#include "garvel/piece/PgmCapObjScale.h"
#include "garvel/piece/PgmCapPt.h"
#include "garvel/piece/PgmCross.h"
#include "garvel/piece/PgmDirLen.h"
#include "garvel/piece/PgmDivider.h"
#include "garvel/piece/PgmDividerApeak.h"
#include "garvel/piece/PgmFree.h"
#include "garvel/piece/PgmParallel.h"
#include "garvel/piece/PgmParallelFree.h"
#include "garvel/piece/PgmRotate.h"
#include "garvel/piece/PgmRotate2.h"
#include "garvel/piece/PtGenMethod.h"
#include "tests/garvel/foundation/RecordBytes.h"

namespace
{
// A record written by hand, with the offsets every filled case uses.
struct Record : RecordBytes::Builder<Record>
{
    // Writes the two offsets that Make gives every filled method, dx 0.5 and dy -0.25, as 8 bytes
    // of floats. Each hand-made record that carries offsets calls this, so changing these values
    // means changing Make as well.
    Record& Off() { return F32(0.5f).F32(-0.25f); }
};

// The per-size table of the layout cases: one size column "M" (primary) and
// one row "v" holding the cell text.
CGrid Table(const wxString& cell)
{
    // Marking the one column primary is what makes the saved column end with a primary byte of 1
    // in TableBytes.
    CGrid t;
    t.AddColumn("M", 60)->SetAsPrimary(true);
    t.AddRow("v", 25);
    t.SetAsString(0, 0, cell);
    return t;
}

// The same table, byte by byte: tag, version, unit, columns (type, name,
// width, colour, primary), rows (name, height, cells, primary, colour).
std::string TableBytes(const std::string& cell)
{
    Record g;
    // The 0x00010001 version, unit 2 and column count 1 have to match what CGrid::Save writes for
    // Table. The first test checks this before any method layout relies on it.
    g.Tag("SizeGridData").I32(0x00010001).I32(2).I32(1);
    // The column is written as type 8 in 16 bits, then name, width 60, colour 0 and primary 1.
    // With a 4-byte count before the one-letter name this comes to 16 bytes.
    g.U16(8).Str("M").I32(60).U32(0).U8(1);
    // The row is written as row count 1, then name "v", height 25, a cell count of 1, the cell
    // text, primary 0 and colour 0. The cell text is the only part that changes between tables.
    g.I32(1).Str("v").I32(25).I32(1).Str(cell).U8(0).U32(0);
    return g.bytes;
}

// Checks both the return value and the file's failure flag, then returns the written bytes. All
// tests use this helper to compare methods byte for byte.
std::string Save(const CPtGenMethod& m)
{
    CMemFile f;
    EXPECT_TRUE(m.Save(&f));
    EXPECT_FALSE(f.Failed());
    return RecordBytes::Of(f);
}

// Reads bytes through a fresh in-memory file. The read position goes out through pos, so tests can
// see how far a failed or partial load got. Callers that do not care pass nothing.
bool Load(CPtGenMethod& m, const std::string& bytes, int* pos = nullptr)
{
    CMemFile f;
    RecordBytes::Attach(f, bytes);
    const bool ok = m.Load(&f);
    if (pos)
        *pos = f.GetPos();
    return ok;
}

// The cast relies on SetKind returning the parameter class whose Kind is T::Kind. The offsets set
// here are the ones Record::Off writes.
template <class T> T* Make(CPtGenMethod& m)
{
    T* p = static_cast<T*>(m.SetKind(T::Kind));
    p->dx = 0.5f;
    p->dy = -0.25f;
    return p;
}

// One filled method of every kind, with its record written by hand and its
// size counted by hand: kind 4, offsets 8, ints 4, flags 1, texts 4 + bytes,
// the table 70 ("1.5": 25 head + 16 column + 4 + 25 row).
struct Case
{
    int kind;
    // The expected total record size, worked out by hand from the rule in the comment above. For
    // kind 3 this is 4 + 8 + 8 + 1 + (4 + 3) + 70 = 98.
    int size;
    // Fills a method through Make so that its offsets match Off().
    std::function<void(CPtGenMethod&)> fill;
    // Builds the expected record. It is kept as a function so that each call returns a fresh
    // Record.
    std::function<Record()> bytes;
};

const std::vector<Case>& Cases()
{
    // The cases are in kind order, so Cases()[k - 1] is the case for kind k. Several later tests
    // pick cases by that index.
    static const std::vector<Case> cases = {
        {1, 20,
         [](CPtGenMethod& m) {
             pgmFree* p = Make<pgmFree>(m);
             p->x = 1.25f;
             p->y = -2.5f;
         },
         [] { return Record().I32(1).Off().F32(1.25f).F32(-2.5f); }},
        {2, 16, [](CPtGenMethod& m) { Make<pgmCapPt>(m)->ptId = 11; },
         [] { return Record().I32(2).Off().I32(11); }},
        {3, 98,
         [](CPtGenMethod& m) {
             pgmCapObjLen* p = Make<pgmCapObjLen>(m);
             p->objId = 11;
             p->ptId = 22;
             p->toStart = true;
             p->lenText = "a+1";
             p->lenTable = Table("1.5");
         },
         [] { return Record().I32(3).Off().I32(11).I32(22).U8(1).Str("a+1").Raw(TableBytes("1.5")); }},
        {4, 98,
         [](CPtGenMethod& m) {
             pgmCapObjLenCross* p = Make<pgmCapObjLenCross>(m);
             p->objId = 11;
             p->crossObjId = 22;
             p->toStart = true;
             p->lenText = "a+1";
             p->lenTable = Table("1.5");
         },
         [] { return Record().I32(4).Off().I32(11).I32(22).U8(1).Str("a+1").Raw(TableBytes("1.5")); }},
        {5, 24,
         [](CPtGenMethod& m) {
             pgmCapObjScale* p = Make<pgmCapObjScale>(m);
             p->objId = 11;
             p->ratio = 1.25f;
             p->addition = -2.5f;
         },
         [] { return Record().I32(5).Off().I32(11).F32(1.25f).F32(-2.5f); }},
        {6, 20,
         [](CPtGenMethod& m) {
             pgmCross* p = Make<pgmCross>(m);
             p->objId1 = 11;
             p->objId2 = 22;
         },
         [] { return Record().I32(6).Off().I32(11).I32(22); }},
        {7, 105,
         [](CPtGenMethod& m) {
             pgmDirLen* p = Make<pgmDirLen>(m);
             // The direction is itself a CPtGenMethod. Its kind, offsets and id are written inline
             // inside the outer record, so the record is 4 + 8 + 16 + 7 + 70 = 105 bytes.
             Make<pgmCapPt>(p->dirPt)->ptId = 33;
             p->lenText = "a+1";
             p->lenTable = Table("1.5");
         },
         [] {
             return Record().I32(7).Off().I32(2).Off().I32(33).Str("a+1").Raw(TableBytes("1.5"));
         }},
        {8, 117,
         [](CPtGenMethod& m) {
             pgmParallel* p = Make<pgmParallel>(m);
             p->lineId = 44;
             // The target is a nested kind 5 with no table. It adds 24 bytes (kind, offsets, id,
             // ratio, addition) to the kind 8 record.
             pgmCapObjScale* target = Make<pgmCapObjScale>(p->target);
             target->objId = 11;
             target->ratio = 1.25f;
             target->addition = -2.5f;
             p->distText = "a+1";
             p->distTable = Table("1.5");
         },
         [] {
             // Unlike most kinds, kind 8 writes its line id 44 before its own offsets. The nested
             // target record follows those offsets.
             return Record()
                 .I32(8)
                 .I32(44)
                 .Off()
                 .I32(5)
                 .Off()
                 .I32(11)
                 .F32(1.25f)
                 .F32(-2.5f)
                 .Str("a+1")
                 .Raw(TableBytes("1.5"));
         }},
        {9, 86,
         [](CPtGenMethod& m) {
             // Make sets offsets here too, but the kind 9 record has no place for them: 4 + 4 + 1
             // + 7 + 70 = 86 bytes.
             pgmParallelFree* p = Make<pgmParallelFree>(m);
             p->lineId = 44;
             p->reverse = true;
             p->distText = "a+1";
             p->distTable = Table("1.5");
         },
         [] { return Record().I32(9).I32(44).U8(1).Str("a+1").Raw(TableBytes("1.5")); }},
        {10, 97,
         [](CPtGenMethod& m) {
             pgmAngleLen* p = Make<pgmAngleLen>(m);
             p->targetId = 22;
             p->angle = 1.25f;
             p->lenText = "a+1";
             p->lenTable = Table("1.5");
         },
         [] { return Record().I32(10).Off().I32(22).F32(1.25f).Str("a+1").Raw(TableBytes("1.5")); }},
        {11, 102,
         [](CPtGenMethod& m) {
             pgmRotate* p = Make<pgmRotate>(m);
             p->objId = 11;
             p->targetId = 22;
             p->reverse = true;
             p->angle = 1.25f;
             p->lenText = "a+1";
             p->lenTable = Table("1.5");
         },
         [] {
             return Record().I32(11).Off().I32(11).I32(22).U8(1).F32(1.25f).Str("a+1").Raw(TableBytes("1.5"));
         }},
        {12, 94,
         [](CPtGenMethod& m) {
             pgmDivider* p = Make<pgmDivider>(m);
             p->objId = 11;
             p->toStart = true;
             p->distText = "a+1";
             p->distTable = Table("1.5");
         },
         [] { return Record().I32(12).Off().I32(11).U8(1).Str("a+1").Raw(TableBytes("1.5")); }},
        {13, 98,
         [](CPtGenMethod& m) {
             pgmDividerApeak* p = Make<pgmDividerApeak>(m);
             p->objId = 11;
             p->ptId = 22;
             p->reverse = true;
             p->distText = "a+1";
             p->distTable = Table("1.5");
         },
         [] { return Record().I32(13).Off().I32(11).I32(22).U8(1).Str("a+1").Raw(TableBytes("1.5")); }},
        {14, 93,
         [](CPtGenMethod& m) {
             // Kinds 14, 15 and 16 write their offsets last, after the table or the ids.
             pgmApeakFoot* p = Make<pgmApeakFoot>(m);
             p->objId = 11;
             p->lenText = "a+1";
             p->lenTable = Table("1.5");
         },
         [] { return Record().I32(14).I32(11).Str("a+1").Raw(TableBytes("1.5")).Off(); }},
        {15, 98,
         [](CPtGenMethod& m) {
             pgmApeak* p = Make<pgmApeak>(m);
             p->objId = 11;
             p->targetId = 22;
             p->reverse = true;
             p->lenText = "a+1";
             p->lenTable = Table("1.5");
         },
         [] { return Record().I32(15).I32(11).I32(22).U8(1).Str("a+1").Raw(TableBytes("1.5")).Off(); }},
        {16, 20,
         [](CPtGenMethod& m) {
             pgmApeakApeak* p = Make<pgmApeakApeak>(m);
             p->objId = 11;
             p->ptId = 22;
         },
         [] { return Record().I32(16).I32(11).I32(22).Off(); }},
        {17, 99,
         [](CPtGenMethod& m) {
             // Kinds 17 and 18 keep the angle as text ahead of the length text, where kinds 10 and
             // 11 keep it as a float.
             pgmAngleLen2* p = Make<pgmAngleLen2>(m);
             p->targetId = 22;
             p->angleText = "30";
             p->lenText = "a+1";
             p->lenTable = Table("1.5");
         },
         [] { return Record().I32(17).Off().I32(22).Str("30").Str("a+1").Raw(TableBytes("1.5")); }},
        {18, 104,
         [](CPtGenMethod& m) {
             pgmRotate2* p = Make<pgmRotate2>(m);
             p->objId = 11;
             p->targetId = 22;
             p->reverse = true;
             p->angleText = "30";
             p->lenText = "a+1";
             p->lenTable = Table("1.5");
         },
         [] {
             return Record().I32(18).Off().I32(11).I32(22).U8(1).Str("30").Str("a+1").Raw(TableBytes("1.5"));
         }},
    };
    return cases;
}

CPtGenMethod Filled(const Case& c)
{
    // Returns by value, so each caller gets its own method. The copy tests further down check that
    // such copies share nothing.
    CPtGenMethod m;
    c.fill(m);
    return m;
}

// A kind 7 method whose nested method carries a table of its own, and one
// whose texts are not ASCII: records that the layout cases do not cover.
CPtGenMethod NestedWithTable()
{
    // The non-ASCII nested text checks that Str stores the UTF-8 bytes and reads them back. The
    // different cell texts "2" and "1" tell the nested table apart from the outer one once loaded.
    CPtGenMethod m;
    pgmDirLen* p = Make<pgmDirLen>(m);
    pgmCapObjLenCross* nested = Make<pgmCapObjLenCross>(p->dirPt);
    nested->objId = 5;
    nested->crossObjId = 6;
    nested->lenText = wxString::FromUTF8("胸围/4");
    nested->lenTable = Table("2");
    p->lenText = "-3";
    p->lenTable = Table("1");
    return m;
}
} // namespace

TEST(PtGenMethod, EveryKindStreamsToItsLayout)
{
    const std::string table = TableBytes("1.5");
    // The table record is 25 bytes of head, 16 of column, 4 for the row count and 25 of row, so 70
    // bytes.
    ASSERT_EQ(table.size(), 70u);
    CMemFile f;
    // Checking the hand-made table against the real CGrid::Save output first means a layout
    // failure below points at the method fields, not the table.
    ASSERT_TRUE(Table("1.5").Save(&f));
    ASSERT_EQ(RecordBytes::Of(f), table) << "the hand-made table record";

    for (const Case& c : Cases())
    {
        const CPtGenMethod m = Filled(c);
        EXPECT_EQ(m.GetKind(), c.kind);
        const std::string saved = Save(m);
        // The size check comes before the byte check, so a field of the wrong width shows up as a
        // clear count mismatch.
        EXPECT_EQ(int(saved.size()), c.size) << "kind " << c.kind;
        EXPECT_EQ(saved, c.bytes().bytes) << "kind " << c.kind;
    }
}

TEST(PtGenMethod, KindsThatShareALayout)
{
    // Kinds 3, 4 and 13 with equal values write equal parameters; kind 15
    // holds the same fields with the offsets at the end.
    std::vector<std::string> params;
    for (int kind : {3, 4, 13, 15})
        params.push_back(Save(Filled(Cases()[size_t(kind - 1)])).substr(4));
    EXPECT_EQ(params[0], params[1]);
    EXPECT_EQ(params[0], params[2]);
    // Kind 15 writes offsets last. Moving the first 8 bytes of the kind 3 parameters to the end
    // should therefore give exactly the kind 15 parameters.
    EXPECT_EQ(params[3], params[0].substr(8) + params[0].substr(0, 8));
}

TEST(PtGenMethod, EveryKindRoundTripsByteExactly)
{
    std::vector<CPtGenMethod> methods;
    for (const Case& c : Cases())
        methods.push_back(Filled(c));
    // Besides the layout cases, this adds a nested method with its own table and an empty method
    // of kind 0.
    methods.push_back(NestedWithTable());
    methods.push_back(CPtGenMethod());
    for (const CPtGenMethod& m : methods)
    {
        const std::string saved = Save(m);
        CPtGenMethod loaded;
        int pos = 0;
        ASSERT_TRUE(Load(loaded, saved, &pos)) << "kind " << m.GetKind();
        // A read position equal to the record size shows that Load takes the whole record and no
        // more. An enclosing record depends on this when it reads nested methods inline.
        EXPECT_EQ(pos, int(saved.size())) << "kind " << m.GetKind();
        EXPECT_EQ(loaded.GetKind(), m.GetKind());
        // A loaded method has a parameter object exactly when its kind is not 0.
        EXPECT_EQ(loaded.GetParam() != nullptr, m.GetKind() != 0);
        EXPECT_EQ(Save(loaded), saved) << "kind " << m.GetKind();
    }
}

TEST(PtGenMethod, FieldsComeBackAfterLoading)
{
    CPtGenMethod loaded;
    ASSERT_TRUE(Load(loaded, Save(NestedWithTable())));
    // The cast is valid because NestedWithTable gives kind 7.
    const pgmDirLen* p = static_cast<const pgmDirLen*>(loaded.GetParam());
    EXPECT_EQ(p->dx, 0.5f);
    EXPECT_EQ(p->lenText, "-3");
    EXPECT_EQ(p->lenTable.GetAsString(0, 0), "1");
    ASSERT_EQ(p->dirPt.GetKind(), 4);
    const pgmCapObjLenCross* nested = static_cast<const pgmCapObjLenCross*>(p->dirPt.GetParam());
    EXPECT_EQ(nested->crossObjId, 6);
    EXPECT_EQ(nested->lenText, wxString::FromUTF8("胸围/4"));
    EXPECT_EQ(nested->lenTable.GetPrimary(false), "M");
}

TEST(PtGenMethod, EmptyAndDefaultMethods)
{
    CPtGenMethod empty;
    EXPECT_EQ(empty.GetKind(), 0);
    EXPECT_EQ(empty.GetParam(), nullptr);
    // An empty method saves as its kind alone, the 4 bytes of kind 0.
    EXPECT_EQ(Save(empty), Record().I32(0).bytes);

    // A previous content goes on loading kind 0.
    CPtGenMethod m = Filled(Cases()[2]);
    int pos = 0;
    // The trailing 7 is not read: pos stays at 4. The kind 3 parameters that m held before are
    // dropped.
    EXPECT_TRUE(Load(m, Record().I32(0).I32(7).bytes, &pos));
    EXPECT_EQ(m.GetKind(), 0);
    EXPECT_EQ(m.GetParam(), nullptr);
    EXPECT_EQ(pos, 4);

    // Defaults of the constructors: ids -1, flags and numbers 0, empty texts
    // and tables, nested methods of kind 0.
    CPtGenMethod rotate;
    // Only the texts differ from the filled case: ids -1, flag 0 and offsets 0 are written in the
    // same places.
    const pgmRotate2* r = static_cast<const pgmRotate2*>(rotate.SetKind(18));
    EXPECT_EQ(Save(rotate), Record()
                                .I32(18)
                                .F32(0)
                                .F32(0)
                                .I32(-1)
                                .I32(-1)
                                .U8(0)
                                .Str("")
                                .Str("")
                                .Raw(Record().Tag("SizeGridData").I32(0x00010001).I32(2).I32(0).I32(0).bytes)
                                .bytes);
    EXPECT_EQ(r->lenTable.GetColumnCount(), 0);
    CPtGenMethod dir;
    EXPECT_EQ(static_cast<const pgmDirLen*>(dir.SetKind(7))->dirPt.GetKind(), 0);

    CPtGenMethod unknown;
    // A kind with no parameter class still stores its number, and Save writes that number with
    // nothing after it. Free brings the method back to kind 0.
    EXPECT_EQ(unknown.SetKind(19), nullptr);
    EXPECT_EQ(unknown.GetKind(), 19);
    EXPECT_EQ(Save(unknown), Record().I32(19).bytes);
    unknown.Free();
    EXPECT_EQ(unknown.GetKind(), 0);
}

TEST(PtGenMethod, ParallelFreeLoadsWithoutOffsets)
{
    // Cases()[8] is kind 9, whose record has no offsets. The 0.5 and -0.25 that Make set are
    // therefore not carried over, and the loaded offsets are 0.
    CPtGenMethod m = Filled(Cases()[8]);
    CPtGenMethod loaded;
    ASSERT_TRUE(Load(loaded, Save(m)));
    const pgmParallelFree* p = static_cast<const pgmParallelFree*>(loaded.GetParam());
    EXPECT_EQ(p->dx, 0);
    EXPECT_EQ(p->dy, 0);
    EXPECT_EQ(p->lineId, 44);
    EXPECT_TRUE(p->reverse);
    EXPECT_EQ(p->distText, "a+1");
    EXPECT_EQ(p->distTable.GetAsString(0, 0), "1.5");
}

TEST(PtGenMethod, UnknownKindIsKeptAndNothingMoreIsRead)
{
    // The list covers unknown kinds from just past the last known one up to the extreme int
    // values.
    for (int32_t kind : {19, 99, -1, INT_MIN, INT_MAX})
    {
        CPtGenMethod m = Filled(Cases()[0]);
        int pos = 0;
        // The bytes after the kind form a valid kind 1 body, so failure comes from the kind alone.
        // Loading stops after the kind (pos 4).
        EXPECT_FALSE(Load(m, Record().I32(kind).Off().I32(1).bytes, &pos)) << kind;
        // Unlike a failure inside a known kind, the unknown kind number stays on the method. It is
        // written back unchanged.
        EXPECT_EQ(m.GetKind(), kind);
        EXPECT_EQ(m.GetParam(), nullptr);
        EXPECT_EQ(pos, 4);
        EXPECT_EQ(Save(m), Record().I32(kind).bytes);
    }
}

TEST(PtGenMethod, NestedMethodsTakeOnlyKindsTwoToSixOrNone)
{
    // Each enclosing record is whole and valid after the nested kind, so only
    // the kind can refuse it.
    struct Outer
    {
        // The outer kind, 7 or 8. It decides where the nested kind sits in the record.
        int kind;
        std::function<Record(int32_t)> bytes;
    } outers[] = {
        {7, [](int32_t k) { return Record().I32(7).Off().I32(k).Off().I32(1).I32(2).Str("").Raw(TableBytes("1")); }},
        {8,
         [](int32_t k) {
             // Kind 8 adds line id 3 before its offsets, which pushes the nested kind 4 bytes
             // further in.
             return Record().I32(8).I32(3).Off().I32(k).Off().I32(1).I32(2).Str("").Raw(TableBytes("1"));
         }},
    };
    for (const Outer& outer : outers)
    {
        for (int32_t nested = -1; nested <= 20; ++nested)
        {
            // Kind 0 and kinds 2 to 6 are the only nested kinds accepted, counting -1 and
            // everything up to 20.
            const bool accepted = nested == 0 || (nested >= 2 && nested <= 6);
            CPtGenMethod m = Filled(Cases()[1]);
            // A nested kind of 2 to 6 reads on; give it the fields it wants.
            // Kind 0 (not chosen yet) has none.
            std::string bytes = outer.bytes(nested).bytes;
            if (accepted)
            {
                const std::string params =
                    nested == 0 ? std::string() : Save(Filled(Cases()[size_t(nested - 1)])).substr(4);
                // This is the offset just past the nested kind: 4 + 8 + 4 = 16 for kind 7, and 4 +
                // 4 + 8 + 4 = 20 for kind 8. The real parameters of the nested kind are spliced in
                // there.
                const size_t at = outer.kind == 7 ? 16 : 20;
                bytes = bytes.substr(0, at) + params;
                // The enclosing method's empty text and table follow the nested parameters.
                bytes += Record().Str("").Raw(TableBytes("1")).bytes;
            }
            EXPECT_EQ(Load(m, bytes), accepted) << outer.kind << " " << nested;
            // A refused nested kind leaves the outer method at kind 0 with no parameters. It also
            // drops the kind 2 content that m held before.
            EXPECT_EQ(m.GetKind(), accepted ? outer.kind : 0);
            EXPECT_EQ(m.GetParam() != nullptr, accepted);
        }
    }

    // A record that nests kind 7 in kind 7 over and over is refused at the
    // second level, whatever follows.
    Record deep;
    // Each step adds 12 bytes of kind 7 and offsets, so the record is 1.2 million bytes long.
    for (int i = 0; i < 100000; ++i)
        deep.I32(7).Off();
    CPtGenMethod m;
    int pos = 0;
    EXPECT_FALSE(Load(m, deep.bytes, &pos));
    EXPECT_EQ(m.GetKind(), 0);
    // pos 16 is the first level's 12 bytes plus the 4-byte nested kind 7. Load stops there,
    // because 7 is not one of the nested kinds accepted.
    EXPECT_EQ(pos, 16);
}

TEST(PtGenMethod, WhatIsSavedLoadsAgain)
{
    // Kinds 7 and 8 with their direction or target not chosen yet save the
    // nested kind 0 alone, and load back the same.
    for (int32_t kind : {7, 8})
    {
        CPtGenMethod m;
        // A fresh kind 7 or 8 has a nested method of kind 0, so its record holds a nested kind 0
        // with no fields after it.
        m.SetKind(kind);
        const std::string saved = Save(m);
        CPtGenMethod loaded;
        ASSERT_TRUE(Load(loaded, saved)) << kind;
        EXPECT_EQ(Save(loaded), saved) << kind;
    }

    // A nested method that loading would refuse is not written at all.
    for (int32_t nested : {1, 7, 8, 9, 18, 19})
    {
        CPtGenMethod dir;
        static_cast<pgmDirLen*>(dir.SetKind(7))->dirPt.SetKind(nested);
        CPtGenMethod parallel;
        static_cast<pgmParallel*>(parallel.SetKind(8))->target.SetKind(nested);
        for (const CPtGenMethod* m : {&dir, &parallel})
        {
            CMemFile f;
            // The zero length checks that a failed Save writes no part of the record, not even the
            // outer kind.
            EXPECT_FALSE(m->Save(&f)) << nested;
            EXPECT_EQ(f.GetLength(), 0) << nested;
        }
    }
}

TEST(PtGenMethod, PositionsLengthsAndAnglesMustBeModelCoordinates)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // This is the next float above MaxCoordinate, the smallest value that counts as out of range.
    const float beyond = std::nextafter(CMathOp::MaxCoordinate, inf);
    const float max = CMathOp::MaxCoordinate;
    // Kind 1 (offsets, x, y), 5 (offsets, id, ratio, addition), 10 (offsets,
    // target, angle, text, table); every other kind shares the offsets.
    struct Case
    {
        const char* what;
        Record bytes;
        bool ok;
    } cases[] = {
        {"free point at the bound", Record().I32(1).F32(max).F32(-max).F32(max).F32(-max), true},
        {"free point NaN", Record().I32(1).Off().F32(nan).F32(0), false},
        {"free point beyond", Record().I32(1).Off().F32(0).F32(-beyond), false},
        {"offset infinite", Record().I32(2).F32(inf).F32(0).I32(3), false},
        {"nested offset NaN", Record().I32(7).Off().I32(2).F32(0).F32(nan).I32(3).Str("").Raw(TableBytes("1")), false},
        {"ratio NaN", Record().I32(5).Off().I32(3).F32(nan).F32(0), false},
        {"addition beyond", Record().I32(5).Off().I32(3).F32(0.5f).F32(beyond), false},
        {"angle infinite", Record().I32(10).Off().I32(-1).F32(-inf).Str("").Raw(TableBytes("1")), false},
        {"angle", Record().I32(10).Off().I32(-1).F32(45).Str("").Raw(TableBytes("1")), true},
    };
    for (const Case& c : cases)
    {
        CPtGenMethod m;
        EXPECT_EQ(Load(m, c.bytes.bytes), c.ok) << c.what;
        // A refused record leaves no parameter object behind.
        EXPECT_EQ(m.GetParam() != nullptr, c.ok) << c.what;
    }
}

TEST(PtGenMethod, TruncatedRecordsFailAtEveryLength)
{
    std::vector<CPtGenMethod> methods;
    for (const Case& c : Cases())
        methods.push_back(Filled(c));
    methods.push_back(NestedWithTable());
    for (const CPtGenMethod& source : methods)
    {
        const std::string saved = Save(source);
        // Each test cuts the record to every length from 0 up to one byte short of the full
        // length.
        for (size_t n = 0; n < saved.size(); ++n)
        {
            // m starts as a filled kind 1, so the checks below show that a failed load also clears
            // what the method held before.
            CPtGenMethod m = Filled(Cases()[0]);
            int pos = -1;
            EXPECT_FALSE(Load(m, saved.substr(0, n), &pos)) << "kind " << source.GetKind() << " cut at " << n;
            EXPECT_EQ(m.GetKind(), 0);
            EXPECT_EQ(m.GetParam(), nullptr);
            // The read position never goes past the bytes supplied.
            EXPECT_LE(pos, int(n));
        }
    }
}

TEST(PtGenMethod, ParametersKeepTheirFieldsWhenARecordFails)
{
    // Cases()[17] is kind 18. The parameter's own Save writes its fields without the kind prefix.
    CPtGenMethod source = Filled(Cases()[17]);
    CMemFile f;
    ASSERT_TRUE(source.GetParam()->Save(&f));
    const std::string record = RecordBytes::Of(f);

    pgmRotate2 target;
    target.objId = 7;
    target.angleText = "45";
    target.lenTable = Table("9");
    // At every cut length the parameter's Load fails and objId, angleText and the table keep their
    // values from before the call.
    for (size_t n = 0; n < record.size(); ++n)
    {
        CMemFile cut;
        RecordBytes::Attach(cut, record.substr(0, n));
        EXPECT_FALSE(target.Load(&cut)) << n;
        EXPECT_EQ(target.objId, 7);
        EXPECT_EQ(target.angleText, "45");
        EXPECT_EQ(target.lenTable.GetAsString(0, 0), "9");
    }
    // A null file is refused by the load and save of both the parameter and the method.
    EXPECT_FALSE(target.Load(nullptr));
    EXPECT_FALSE(target.Save(nullptr));
    CPtGenMethod m;
    EXPECT_FALSE(m.Load(nullptr));
    EXPECT_FALSE(source.Save(nullptr));
}

TEST(PtGenMethod, AbsurdCountsFailCleanly)
{
    // Kind 3 record: kind 4, offsets 8, ids 8, flag 1, then the text count at
    // 21 ("a+1"), the table at 28 with its column count at 28 + 21, and in
    // its column the name count at 28 + 27; the row count at 28 + 41 and the
    // row's cell count at 28 + 54.
    const std::string good = Save(Filled(Cases()[2]));
    ASSERT_EQ(good.size(), 98u);
    struct Patch
    {
        const char* what;
        size_t at;
        int32_t value;
    } patches[] = {
        {"text count huge", 21, INT_MAX},      {"text count negative", 21, -1},
        {"text count past end", 21, 78},       {"text count most negative", 21, INT_MIN},
        {"column count huge", 49, INT_MAX},    {"column count negative", 49, -5},
        {"column name count huge", 55, INT_MAX}, {"row count huge", 69, 0x10000000},
        {"row count negative", 69, -1},        {"cell count huge", 82, INT_MAX},
    };
    for (const Patch& p : patches)
    {
        std::string bad = good;
        // Each patch overwrites one 4-byte count in place and leaves the rest of the record as it
        // was.
        std::memcpy(&bad[p.at], &p.value, 4);
        CPtGenMethod m;
        EXPECT_FALSE(Load(m, bad)) << p.what;
        // A refused record resets the fresh method to kind 0.
        EXPECT_EQ(m.GetKind(), 0) << p.what;
    }
    // A negative text count would read as an empty text and leave the
    // record readable here; it is damage all the same.
    CPtGenMethod m;
    // The -1 count is followed directly by the table, with no text bytes in between.
    EXPECT_FALSE(Load(m, Record().I32(3).Off().I32(11).I32(22).U8(1).I32(-1).Raw(TableBytes("1.5")).bytes));
    EXPECT_EQ(m.GetKind(), 0);

    // The same places hold the counts that were written.
    auto at = [&good](size_t i) {
        int32_t v = 0;
        std::memcpy(&v, &good[i], 4);
        return v;
    };
    // These values confirm that the patch positions point at real counts: 3 text bytes, one
    // column, a one-byte name, one row and one cell.
    EXPECT_EQ(at(21), 3);
    EXPECT_EQ(at(49), 1);
    EXPECT_EQ(at(55), 1);
    EXPECT_EQ(at(69), 1);
    EXPECT_EQ(at(82), 1);
}

TEST(PtGenMethod, CopiesAreDeep)
{
    std::vector<CPtGenMethod> sources;
    for (const Case& c : Cases())
        sources.push_back(Filled(c));
    sources.push_back(NestedWithTable());
    for (const CPtGenMethod& source : sources)
    {
        const std::string saved = Save(source);
        // One copy is constructed, and the other is assigned over an already filled kind 11
        // method, so the assignment also has to replace different parameters.
        CPtGenMethod constructed(source);
        CPtGenMethod assigned = Filled(Cases()[10]);
        assigned = source;
        EXPECT_EQ(Save(constructed), saved);
        EXPECT_EQ(Save(assigned), saved);
        // A separate parameter object shows the copy did not just share the source's pointer.
        EXPECT_NE(constructed.GetParam(), source.GetParam());
    }

    // Changing the copy's nested method and tables leaves the source alone.
    const CPtGenMethod source = NestedWithTable();
    const std::string before = Save(source);
    CPtGenMethod copy(source);
    pgmDirLen* p = static_cast<pgmDirLen*>(copy.GetParam());
    // The nested parameters are reached through the copy. The source bytes must not change when
    // they are edited.
    static_cast<pgmCapObjLenCross*>(p->dirPt.GetParam())->lenTable.SetAsString(0, 0, "8");
    static_cast<pgmCapObjLenCross*>(p->dirPt.GetParam())->objId = 99;
    p->lenTable.SetAsString(0, 0, "7");
    p->lenTable.AddColumn("L", 60);
    EXPECT_EQ(Save(source), before);
    // Even replacing the copy's nested method outright leaves the source unchanged.
    p->dirPt.SetKind(2);
    EXPECT_EQ(Save(source), before);

    CPtGenMethod parallel = Filled(Cases()[7]);
    const std::string parallelBefore = Save(parallel);
    CPtGenMethod other;
    // Assigned into a kind 0 method, the nested target and the table are copied as well.
    other = parallel;
    static_cast<pgmCapObjScale*>(static_cast<pgmParallel*>(other.GetParam())->target.GetParam())->objId = 5;
    static_cast<pgmParallel*>(other.GetParam())->distTable.SetAsString(0, 0, "3");
    EXPECT_EQ(Save(parallel), parallelBefore);
}

TEST(PtGenMethod, AssignmentFromItselfOrFromInside)
{
    CPtGenMethod m = NestedWithTable();
    const std::string before = Save(m);
    CPtGenMethod& self = m;
    // Assigning to itself keeps the nested method and both tables byte for byte.
    m = self;
    EXPECT_EQ(Save(m), before);

    // The source is freed with the parameters it lies in.
    const std::string nested = Save(static_cast<pgmDirLen*>(m.GetParam())->dirPt);
    // The right-hand side lives inside m's own parameters. Kind 4 and its bytes coming through
    // show the nested method is copied before m's old parameters go.
    m = static_cast<pgmDirLen*>(m.GetParam())->dirPt;
    EXPECT_EQ(m.GetKind(), 4);
    EXPECT_EQ(Save(m), nested);
}

TEST(PtGenMethod, ParameterAssignmentAcrossClassesTakesOnlyTheOffsets)
{
    CPtGenMethod a = Filled(Cases()[2]);  // kind 3
    CPtGenMethod b = Filled(Cases()[12]); // kind 13, the same layout
    pgmDividerApeak* target = static_cast<pgmDividerApeak*>(b.GetParam());
    target->dx = 3;
    target->objId = 77;
    *static_cast<pgmParam*>(target) = *a.GetParam();
    // Assigning through the base across different classes copies only the offsets: dx becomes a's
    // 0.5, while objId keeps the 77 set on the target.
    EXPECT_EQ(target->dx, 0.5f);
    EXPECT_EQ(target->objId, 77);

    // Through the base: every field of the same class.
    CPtGenMethod c = Filled(Cases()[2]);
    pgmCapObjLen* same = static_cast<pgmCapObjLen*>(c.GetParam());
    same->objId = 1;
    same->lenTable.Free();
    *static_cast<pgmParam*>(same) = *a.GetParam();
    // The freed table and objId 1 are replaced from a, so c saves exactly as a does.
    EXPECT_EQ(Save(c), Save(a));
}

namespace
{
// One call as seen by the repair function: the size table and the parameter table it was given.
struct RepairCall
{
    CGrid* sizeTable;
    CGrid* table;
};
// Shared by the RepairYard tests below, which clear it before each call they count.
std::vector<RepairCall> repairCalls;

void RecordRepair(CGrid* sizeTable, CGrid* table)
{
    repairCalls.push_back({sizeTable, table});
}

// The table each kind's method holds, or null for kinds without one.
CGrid* OwnTable(CPtGenMethod& m)
{
    // Kinds 1, 2, 5, 6 and 16 have no table and take the default branch.
    pgmParam* p = m.GetParam();
    switch (m.GetKind())
    {
    case 3: return &static_cast<pgmCapObjLen*>(p)->lenTable;
    case 4: return &static_cast<pgmCapObjLenCross*>(p)->lenTable;
    case 7: return &static_cast<pgmDirLen*>(p)->lenTable;
    case 8: return &static_cast<pgmParallel*>(p)->distTable;
    case 9: return &static_cast<pgmParallelFree*>(p)->distTable;
    case 10: return &static_cast<pgmAngleLen*>(p)->lenTable;
    case 11: return &static_cast<pgmRotate*>(p)->lenTable;
    case 12: return &static_cast<pgmDivider*>(p)->distTable;
    case 13: return &static_cast<pgmDividerApeak*>(p)->distTable;
    case 14: return &static_cast<pgmApeakFoot*>(p)->lenTable;
    case 15: return &static_cast<pgmApeak*>(p)->lenTable;
    case 17: return &static_cast<pgmAngleLen2*>(p)->lenTable;
    case 18: return &static_cast<pgmRotate2*>(p)->lenTable;
    default: return nullptr;
    }
}

// A size table as a garment has it: the sizes, then the placeholder.
CGrid SizeTable(const std::vector<const char*>& sizes, const char* primary)
{
    // Each size column gets width 60, and the "..." placeholder goes last. The primary is chosen
    // by name, so passing "..." makes the placeholder primary.
    CGrid t;
    for (const char* s : sizes)
        t.AddColumn(s, 60);
    t.AddColumn("...", 60);
    t.SetPrimary(false, primary);
    t.AddRow("Bust", 20);
    return t;
}

// A parameter table with one column per value and rows of those values
// (the second row doubled).
CGrid ParamTable(const std::vector<const char*>& names, const std::vector<const char*>& values)
{
    // Row 1 holds twice the value of row 0 in each column, so tests can check that a repair moves
    // whole columns and not just the first row.
    CGrid t;
    for (const char* n : names)
        t.AddColumn(n, 40);
    t.AddRow("0", 25);
    t.AddRow("1", 25);
    for (size_t i = 0; i < values.size(); ++i)
    {
        t.SetAsString(0, int(i), values[i]);
        t.SetAsFloat(1, int(i), 2 * t.GetAsFloat(0, int(i)));
    }
    return t;
}

std::vector<std::string> Names(const CGrid& t)
{
    std::vector<std::string> out;
    for (int i = 0; i < t.GetColumnCount(); ++i)
        out.push_back(t.GetColumn(i)->GetName().ToStdString());
    return out;
}

std::vector<float> Row(const CGrid& t, int row)
{
    std::vector<float> out;
    for (int i = 0; i < t.GetColumnCount(); ++i)
        out.push_back(t.GetAsFloat(row, i));
    return out;
}
} // namespace

TEST(PtGenMethod, RepairYardReachesEveryTableNestedFirst)
{
    CGrid sizeTable = SizeTable({"S", "M"}, "M");
    for (const Case& c : Cases())
    {
        CPtGenMethod m = Filled(c);
        repairCalls.clear();
        // The layout cases of kinds 7 and 8 nest kinds 2 and 5, which have no table. Each method
        // therefore calls the function once with its own table, or not at all.
        m.RepairYard(RecordRepair, &sizeTable);
        // The layout cases of kinds 7 and 8 nest kinds 2 and 5, which have
        // no table.
        CGrid* own = OwnTable(m);
        // The size table is passed through unchanged in every call.
        const std::vector<CGrid*> expected = own ? std::vector<CGrid*>{own} : std::vector<CGrid*>{};
        ASSERT_EQ(repairCalls.size(), expected.size()) << "kind " << c.kind;
        for (size_t i = 0; i < expected.size(); ++i)
        {
            EXPECT_EQ(repairCalls[i].sizeTable, &sizeTable);
            EXPECT_EQ(repairCalls[i].table, expected[i]);
        }
    }

    // Kinds 7 and 8 with a nested method that has a table: nested first.
    CPtGenMethod dir = NestedWithTable();
    CPtGenMethod parallel;
    pgmParallel* p = Make<pgmParallel>(parallel);
    // This nested kind 3 has its own table, so kind 8 here makes two calls just like the kind 7
    // method.
    Make<pgmCapObjLen>(p->target);
    for (CPtGenMethod* m : {&dir, &parallel})
    {
        CPtGenMethod& nested = m->GetKind() == 7 ? static_cast<pgmDirLen*>(m->GetParam())->dirPt
                                                 : static_cast<pgmParallel*>(m->GetParam())->target;
        repairCalls.clear();
        m->RepairYard(RecordRepair, &sizeTable);
        ASSERT_EQ(repairCalls.size(), 2u);
        // The nested method's table comes first and the enclosing method's table second.
        EXPECT_EQ(repairCalls[0].table, OwnTable(nested));
        EXPECT_EQ(repairCalls[1].table, OwnTable(*m));
    }

    // Nothing to do without a function or without parameters.
    repairCalls.clear();
    // No calls are expected here: one passes no function and the other has no parameters.
    dir.RepairYard(nullptr, &sizeTable);
    CPtGenMethod empty;
    empty.RepairYard(RecordRepair, &sizeTable);
    EXPECT_TRUE(repairCalls.empty());

    // With the history's repair, both tables take the sizes.
    dir.RepairYard(CActionList::RepairYard, &sizeTable);
    const pgmDirLen* d = static_cast<const pgmDirLen*>(dir.GetParam());
    EXPECT_EQ(Names(d->lenTable), (std::vector<std::string>{"S", "M"}));
    EXPECT_EQ(Names(static_cast<const pgmCapObjLenCross*>(d->dirPt.GetParam())->lenTable),
              (std::vector<std::string>{"S", "M"}));
}

TEST(PtGenMethod, RepairYardFollowsTheSizeTable)
{
    using Strings = std::vector<std::string>;
    using Floats = std::vector<float>;
    struct Case
    {
        const char* what;
        std::vector<const char*> sizes;
        const char* primary;
        std::vector<const char*> names;
        std::vector<const char*> values;
        Strings expectedNames;
        Floats expectedValues;
    } cases[] = {
        {"unchanged", {"S", "M", "L"}, "M", {"S", "M", "L"}, {"1", "2", "3"}, {"S", "M", "L"}, {1, 2, 3}},
        {"size added at the end", {"S", "M", "L", "XL"}, "M", {"S", "M", "L"}, {"1", "2", "3"},
         {"S", "M", "L", "XL"}, {1, 2, 3, 3}},
        {"size renamed", {"S", "M2", "L"}, "M2", {"S", "M", "L"}, {"1", "2", "3"}, {"S", "M2", "L"}, {1, 2, 3}},
        {"size removed", {"S", "M"}, "M", {"S", "M", "L"}, {"1", "2", "3"}, {"S", "M"}, {1, 2}},
        {"sizes matched by position", {"XS", "S", "M", "L"}, "M", {"S", "M", "L"}, {"1", "2", "3"},
         {"XS", "S", "M", "L"}, {1, 2, 3, 3}},
        {"names swapped", {"M", "S"}, "M", {"S", "M"}, {"1", "2"}, {"M", "S"}, {1, 2}},
        {"empty table", {"S", "M", "L"}, "M", {}, {}, {"S", "M", "L"}, {0, 0, 0}},
        {"only the placeholder", {}, "...", {"S", "M"}, {"1", "2"}, {}, {}},
        {"many surplus columns", {"A"}, "A", {"a", "b", "c", "d"}, {"4", "5", "6", "7"}, {"A"}, {4}},
    };
    for (const Case& c : cases)
    {
        // Each case repairs one parameter table against a size table whose sizes end with the
        // placeholder.
        CGrid sizeTable = SizeTable(c.sizes, c.primary);
        // Columns are matched by position, not by name. In "sizes matched by position" the old S,
        // M, L values 1, 2, 3 end up under XS, S, M. The new L repeats the last value, 3.
        CGrid table = ParamTable(c.names, c.values);
        // Names come from the sizes and surplus columns are dropped, so "many surplus columns"
        // keeps only A with 4. An empty table gains one zero column per size.
        CActionList::RepairYard(&sizeTable, &table);
        EXPECT_EQ(Names(table), c.expectedNames) << c.what;
        EXPECT_EQ(Row(table, 0), c.expectedValues) << c.what;
        Floats doubled;
        for (float v : c.expectedValues)
            doubled.push_back(2 * v);
        // Row 1 follows the same moves as row 0, so it stays exactly doubled.
        EXPECT_EQ(Row(table, 1), doubled) << c.what;
        for (int i = 0; i < table.GetColumnCount(); ++i)
        {
            // Each column can be found by its own name, and its primary flag matches the size
            // column at the same index.
            EXPECT_EQ(table.GetColumnIndex(table.GetColumn(i)->GetName()), i) << c.what;
            EXPECT_EQ(table.GetColumn(i)->IsPrimary(), sizeTable.GetColumn(i)->IsPrimary()) << c.what << " " << i;
        }
        // Still a record that reads back.
        CMemFile f;
        // The repaired table still saves and loads as a valid record.
        ASSERT_TRUE(table.Save(&f));
        f.SeekToBegin();
        CGrid reread;
        EXPECT_TRUE(reread.Load(&f)) << c.what;
    }
}

TEST(PtGenMethod, RepairYardGivesNewSizesTheSizeColumnsTypeAndWidth)
{
    CGrid sizeTable = SizeTable({"S", "M"}, "S");
    // Column M gets data type 4 and width 77. The test checks that the column added to the
    // parameter table takes on both.
    sizeTable.GetColumn(1)->SetDataType(4);
    sizeTable.GetColumn(1)->SetWidth(77);
    CGrid table = ParamTable({"S"}, {"1.5"});
    table.GetColumn(0)->SetAsPrimary(true);
    CActionList::RepairYard(&sizeTable, &table);
    ASSERT_EQ(table.GetColumnCount(), 2);
    EXPECT_EQ(table.GetColumn(1)->GetDataType(), 4);
    EXPECT_EQ(table.GetColumn(1)->GetWidth(), 77);
    // The new M column gets S's value, 1.5, as the last value before it.
    EXPECT_EQ(table.GetAsString(0, 1), "1.5");
    EXPECT_EQ(table.GetPrimary(false), "S");

    // The primary size moves: the table's primary follows.
    sizeTable.SetPrimary(false, "M");
    CActionList::RepairYard(&sizeTable, &table);
    EXPECT_FALSE(table.GetColumn(0)->IsPrimary());
    EXPECT_TRUE(table.GetColumn(1)->IsPrimary());

    // Nulls and a table repaired against itself change nothing.
    CActionList::RepairYard(nullptr, &table);
    CActionList::RepairYard(&sizeTable, nullptr);
    // Repairing the size table against itself keeps its three columns S, M and the placeholder.
    CActionList::RepairYard(&sizeTable, &sizeTable);
    EXPECT_EQ(sizeTable.GetColumnCount(), 3);
    EXPECT_EQ(Names(table), (std::vector<std::string>{"S", "M"}));
}

TEST(PtGenMethod, RepairYardCopesWithATableThatHoldsANameTwice)
{
    // Only a damaged file can hold such a table: columns a, b, a.
    Record g;
    // The table head says three columns. Below they are named a, b, a, and one row "0" holds cells
    // 1, 2 and 3.
    g.Tag("SizeGridData").I32(0x00010001).I32(2).I32(3);
    for (const char* name : {"a", "b", "a"})
        g.U16(8).Str(name).I32(60).U32(0).U8(0);
    g.I32(1).Str("0").I32(25).I32(3).Str("1").Str("2").Str("3").U8(0).U32(0);
    CMemFile f;
    RecordBytes::Attach(f, g.bytes);
    CGrid table;
    // Load takes the repeated name, so the repair has to handle a table it could not build by
    // adding columns itself.
    ASSERT_TRUE(table.Load(&f));

    const std::vector<std::vector<const char*>> sizeLists = {{}, {"S"}, {"S", "M", "L", "XL"}};
    for (const std::vector<const char*>& sizes : sizeLists)
    {
        // Each size list works on its own copy of the table with the repeated name.
        CGrid copy(table);
        CGrid sizeTable = SizeTable(sizes, "...");
        CActionList::RepairYard(&sizeTable, &copy);
        const std::vector<std::string> expected(sizes.begin(), sizes.end());
        // The result has exactly the size names, with no placeholder, so an empty size list leaves
        // no columns.
        EXPECT_EQ(Names(copy), expected);
        if (!sizes.empty())
        {
            // By position, the first size keeps the first column's value, 1.
            EXPECT_EQ(copy.GetAsFloat(0, 0), 1);
        }
    }
}
