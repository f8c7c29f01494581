// Grading rules: the rule record and block, re-fitting to the size table,
// unit changes and rules derived from the sizes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/Line.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/garment/YardManage.h"
#include "garvel/garment/YardMethod.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "tests/garvel/foundation/RecordBytes.h"

namespace {
// Sizes XS to XL around the base M, with a row W of 56 to 72 in steps of 4.
class Yard : public ::testing::Test
{
protected:
    // Builds the size table shared by every test: six columns, base M, and one row W with 56, 60,
    // 64, 68 and 72 in the first five columns (XS to XL), so W rises by 4 from each size to the
    // next.
    Yard()
    {
        CGrid* table = garment.GetSizeGrid();
        for (const char* size : {"XS", "S", "M", "L", "XL", "..."})
            table->AddColumn(size, 60);
        table->SetPrimary(false, "M");
        table->AddRow("W", 20);
        for (int c = 0; c < 5; ++c)
            table->SetAsFloat(0, c, float(56 + 4 * c));
        history->GenNewData();
    }

    // Reads one column of a rule's own table, one value per size row in row order; column 0 is
    // Horz and column 1 the other axis.
    std::vector<float> Column(CYardMethod* rule, int c)
    {
        std::vector<float> out;
        for (int r = 0; r < rule->GetGrid()->GetRowCount(); ++r)
            out.push_back(rule->GetGrid()->GetAsFloat(r, c));
        return out;
    }

    // Makes point id in the point store of that size's data and returns it, so the same call can
    // feed AddLine.
    CPointF* Pt(const char* size, int id, float x, float y)
    {
        CPointF* p = history->GetDM(size)->GetPM()->NewPoint(id);
        p->x(x);
        p->y(y);
        return p;
    }

    // A rule block holding rules of the given targets and methods.
    std::string Block(const std::vector<std::pair<int, int>>& rules)
    {
        // Writes a 32-bit rule count and then each rule's record, the same layout that
        // CYardManage::Load reads back.
        CMemFile f;
        f.Write(int32_t(rules.size()));
        for (auto& r : rules)
        {
            CYardMethod rule(yards, r.first);
            rule.SetMethod((unsigned char)r.second);
            rule.Save(&f);
        }
        return RecordBytes::Of(f);
    }

    void LoadBlock(const std::string& bytes)
    {
        CMemFile f;
        RecordBytes::Attach(f, bytes);
        // ASSERT_TRUE in a void helper ends only the helper on failure; the calling test goes on
        // and fails on its later checks.
        ASSERT_TRUE(yards->Load(&f));
    }

    std::vector<int> Targets()
    {
        std::vector<int> out;
        for (int i = 0; i < yards->GetCount(); ++i)
            out.push_back(yards->FromIndex(i)->GetPoint());
        return out;
    }

    // garment is declared before history and yards, so it is built first and both pointers below
    // are read from a finished garment.
    CGarment garment;
    CActionList* history = garment.GetActionList();
    CYardManage* yards = history->GetYM();
};

TEST_F(Yard, ANewRuleHasARowPerSizeAndDefaultAxes)
{
    // A rule built against the fixture's manager takes one row for each of the five sizes and two
    // columns, with the same base size as the table.
    CYardMethod rule(yards, 7);
    const CGrid* t = rule.GetGrid();
    ASSERT_EQ(t->GetRowCount(), 5);
    ASSERT_EQ(t->GetColumnCount(), 2);
    EXPECT_EQ(t->GetPrimary(true), "M");
    EXPECT_EQ(t->GetColumn(0)->GetName(), "Horz");
    EXPECT_EQ(t->GetColumn(0)->GetColor(), 0x0000FFu);
    EXPECT_EQ(t->GetColumn(1)->GetColor(), 0xFF0000u);
    float xx, xy, yx, yy;
    rule.GetAxes(xx, xy, yx, yy);
    EXPECT_EQ(xx, 1);
    EXPECT_EQ(xy, 0);
    // Only the y axis is checked with a tolerance; the x axis is checked exactly.
    EXPECT_NEAR(yx, 0, 1e-6);
    EXPECT_NEAR(yy, 1, 1e-6);
    EXPECT_EQ(rule.GetMethod(), CYardMethod::NORMAL);
    // A rule with no parameter reports -1 for slot 0.
    EXPECT_EQ(rule.GetParam(0), -1);
    EXPECT_FALSE(rule.IsFlagYard());
    // A rule whose target is -9999 reports flag 1.
    EXPECT_EQ(CYardMethod(yards, -9999).GetFlag(), 1);
}

TEST_F(Yard, TheRecordSavesAndLoadsAndEndsAfterAMethodOf0)
{
    CYardMethod rule(yards, 3);
    rule.SetMethod(CYardMethod::BETWEEN);
    rule.AngleAxis(0.5f);
    rule.SetX("1+1");
    rule.SetY("W");
    rule.GetGrid()->SetAsFloat(4, 1, 2.5f);
    // Each SetParam puts its value in slot 0 and moves the older one to slot 1, as the two checks
    // below show.
    rule.SetParam(7);
    rule.SetParam(9);
    EXPECT_EQ(rule.GetParam(0), 9);
    EXPECT_EQ(rule.GetParam(1), 7);

    CMemFile f;
    ASSERT_TRUE(rule.Save(&f));
    CYardMethod empty(yards, 5);
    empty.SetMethod(0);
    ASSERT_TRUE(empty.Save(&f));
    // A rule of method 0 writes only its 4-byte target and 1-byte method, so the whole file is 5
    // bytes longer than the first record alone.
    EXPECT_EQ(f.GetLength() - 5, [&] {
        CMemFile one;
        rule.Save(&one);
        return one.GetLength();
    }());
    f.SeekToBegin();
    // Records are read back in the order they were written, and the reads use up the file exactly.
    CYardMethod back(yards, -1), next(yards, -1);
    ASSERT_TRUE(back.Load(&f));
    ASSERT_TRUE(next.Load(&f));
    EXPECT_TRUE(f.IsEOF());
    EXPECT_EQ(next.GetPoint(), 5);
    EXPECT_EQ(next.GetMethod(), 0);
    CMemFile again;
    back.Save(&again);
    CMemFile first;
    rule.Save(&first);
    // Saving the loaded rule again gives the same bytes, so every saved field comes back.
    EXPECT_EQ(RecordBytes::Of(again), RecordBytes::Of(first));
}

TEST_F(Yard, RefittingRecomputesTheOffsetsFromTheStepTexts)
{
    CYardMethod* constant = yards->NewYard(1);
    constant->SetX("0.5");
    CYardMethod* named = yards->NewYard(2);
    named->SetY("W");
    CYardMethod* kept = yards->NewYard(3);
    kept->GetGrid()->SetAsFloat(0, 0, 9);
    yards->RepairYard(garment.GetSizeGrid());
    // Constant text 0.5 is one step per size, added outward from the base M in row 2: two sizes
    // below gives -1 and two above gives 1.
    EXPECT_EQ(Column(constant, 0), (std::vector<float>{-1, -0.5f, 0, 0.5f, 1}));
    // W grows by 4 a size: the steps add up outward from the base.
    EXPECT_EQ(Column(named, 1), (std::vector<float>{-8, -4, 0, 4, 8}));
    // A rule with no step text keeps the value set by hand.
    EXPECT_EQ(Column(kept, 0)[0], 9);

    // Fewer sizes: rows go from the end, the rest are renamed by position;
    // a new size starts at 0.
    CGrid* table = garment.GetSizeGrid();
    table->RemoveColumn("XL");
    table->GetColumn("XS")->SetName("2XS");
    // After XL is removed and XS renamed, the rule's rows follow the table by position: row 0
    // takes the name 2XS and keeps its value 9.
    yards->RepairYard(table);
    ASSERT_EQ(kept->GetGrid()->GetRowCount(), 4);
    EXPECT_EQ(kept->GetGrid()->GetRow(0)->GetName(), "2XS");
    EXPECT_EQ(Column(kept, 0)[0], 9);
    table->InsertColumn(4, "XL", 60);
    yards->RepairYard(table);
    ASSERT_EQ(kept->GetGrid()->GetRowCount(), 5);
    EXPECT_EQ(kept->GetGrid()->GetRow(4)->GetName(), "XL");
    // The size added back gets a 0 offset in a rule with no text, and the base stays M.
    EXPECT_EQ(kept->GetGrid()->GetAsFloat(4, 0), 0);
    EXPECT_EQ(kept->GetGrid()->GetPrimary(true), "M");
    // An added size takes its share of a constant step at once.
    EXPECT_EQ(Column(constant, 0), (std::vector<float>{-1, -0.5f, 0, 0.5f, 1}));
}

TEST_F(Yard, ChangingTheUnitConvertsOffsetsAndConstantTexts)
{
    CYardMethod* rule = yards->NewYard(1);
    rule->SetX("0.5");
    rule->SetY("W/10");
    rule->GetGrid()->SetAsFloat(4, 1, 2);
    // From cm to mm: the constant text is multiplied by 10 and written with three decimals (0.5
    // becomes 5.000), a text naming W stays as it is, and offsets are multiplied by 10 (2 becomes
    // 20).
    yards->ChangeUnit(UNIT_CM, UNIT_MM);
    EXPECT_EQ(rule->GetX(), "5.000");
    EXPECT_EQ(rule->GetY(), "W/10");
    EXPECT_FLOAT_EQ(rule->GetGrid()->GetAsFloat(4, 1), 20);
}

TEST_F(Yard, DerivedRulesReadTheOffsetsOffTheSizes)
{
    Pt("XS", 1, -2, 0);
    Pt("S", 1, -1, 0);
    Pt("M", 1, 0, 0);
    Pt("L", 1, 1, 0.5f);
    Pt("XL", 1, 2, 1);
    // The rule for a point reads each size's offset as that size's point minus the base M point,
    // for example L at (1, 0.5) gives (1, 0.5).
    CYardMethod* rule = yards->GenYard(history->GetDM("M")->GetPoint(1));
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(Column(rule, 0), (std::vector<float>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(Column(rule, 1), (std::vector<float>{0, 0, 0, 0.5f, 1}));
    // The first size off the base that moves gives the steps, turned to run
    // outward.
    EXPECT_EQ(rule->GetX(), "1.000");
    // Here S is the size that sets the steps: its offset (-1, 0) turned outward gives X 1.000, and
    // its y offset of 0 leaves Y empty.
    EXPECT_EQ(rule->GetY(), "");
    // Asking again by point id gives back the same rule, not a second one.
    EXPECT_EQ(yards->GenYard(1, -1, -1), rule);

    // A size without the point: no offsets at all.
    Pt("M", 2, 5, 5);
    Pt("S", 2, 5, 6);
    CYardMethod* partial = yards->GenYard(2, -1, -1);
    ASSERT_NE(partial, nullptr);
    // Point 2 exists only in M and S, so even row S, where the point exists, gets no offset.
    EXPECT_EQ(partial->GetGrid()->GetAsString(1, 1), "");
    EXPECT_EQ(partial->GetX(), "");
    EXPECT_EQ(partial->GetY(), "");
    // No rule is made for an id that no size holds, or for a null point.
    EXPECT_EQ(yards->GenYard(99, -1, -1), nullptr);
    EXPECT_EQ(yards->GenYard(static_cast<CPointF*>(nullptr)), nullptr);

    // Where two objects cross in each size.
    CDataManage* l = history->GetDM("L");
    // In L the horizontal line lies at y 3 and the vertical one at x 4, so they cross at (4, 3);
    // in every other size they cross at (3, 0).
    l->AddLine(Pt("L", 10, 0, 3), Pt("L", 11, 10, 3));
    l->AddLine(Pt("L", 12, 4, -5), Pt("L", 13, 4, 5));
    for (const char* size : {"XS", "S", "M", "XL"})
    {
        CDataManage* s = history->GetDM(size);
        s->AddLine(Pt(size, 10, 0, 0), Pt(size, 11, 10, 0));
        s->AddLine(Pt(size, 12, 3, -5), Pt(size, 13, 3, 5));
    }
    Pt("M", 3, 3, 0);
    // Offsets are each size's crossing minus the base's crossing at (3, 0), so only L moves, by
    // (1, 3).
    CYardMethod* crossing = yards->GenYard(3, 1, 2);
    EXPECT_EQ(Column(crossing, 0), (std::vector<float>{0, 0, 0, 1, 0}));
    EXPECT_EQ(Column(crossing, 1), (std::vector<float>{0, 0, 0, 3, 0}));
}

TEST_F(Yard, DeletingAFlagsRuleRenumbersTheLaterFlags)
{
    LoadBlock(Block({{-10000, 1}, {-9999, 1}, {-9998, 1}, {-9997, 1}, {5, 1}}));
    // The flag rules after -9998 move down by one, so -9997 becomes -9998.
    EXPECT_TRUE(yards->DeleteYard(-9998, true));
    EXPECT_EQ(Targets(), (std::vector<int>{-10000, -9999, -9998, 5}));
    // There is no rule for -9990 to delete, so this returns false.
    EXPECT_FALSE(yards->DeleteYard(-9990, true));
    // The base size keeps no flags here: no new flag rule can be made.
    EXPECT_EQ(yards->NewYard(-9999), yards->GetYard(-9999));
    EXPECT_EQ(yards->NewYard(-9000), nullptr);
    EXPECT_EQ(yards->GetCount(), 4);
}

TEST_F(Yard, AlignRulesAreNeverTheRuleOfTheirTarget)
{
    // Loading keeps two rules, the normal rule for 4 and the align rule for 6; the align rule for
    // 4 is not kept.
    LoadBlock(Block({{4, 100}, {4, 1}, {6, 100}}));
    // GetYard finds only normal rules, so the align rule for 6 is not returned.
    EXPECT_EQ(yards->GetYard(6), nullptr);
    CYardMethod* normal = yards->GetYard(4);
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(normal->GetMethod(), 1);
    // ForceGenYard returns the rule that already exists and makes no new one.
    EXPECT_EQ(yards->ForceGenYard(4), normal);
    EXPECT_EQ(Targets(), (std::vector<int>{4, 6}));
    // NewYard adds a normal rule beside the align rule.
    CYardMethod* made = yards->NewYard(6);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(yards->GetCount(), 3);
}

TEST_F(Yard, ADamagedBlockIsRefusedWhole)
{
    const std::string good = Block({{1, 1}, {2, 0}, {3, 100}});
    LoadBlock(good);
    EXPECT_EQ(Targets(), (std::vector<int>{1, 2, 3}));
    CMemFile empty;
    // An empty file loads as zero rules and counts as a success.
    EXPECT_TRUE(yards->Load(&empty));
    EXPECT_EQ(yards->GetCount(), 0);

    // Where the second record (5 bytes, method 0) starts.
    const size_t second = good.size() - 5 - [&] {
        CMemFile f;
        CYardMethod rule(yards, 3);
        rule.SetMethod(CYardMethod::ALIGN);
        rule.Save(&f);
        return size_t(f.GetLength());
    }();
    struct Damage
    {
        const char* name;
        std::string bytes;
    };
    auto with = [&](size_t at, char byte) {
        std::string bytes = good;
        bytes[at] = byte;
        return bytes;
    };
    // Byte 3 is the high byte of the 32-bit count, so 0x7F makes the count far larger than the
    // file and 0x80 makes it negative; byte 0 set to 4 asks for one record more than the file
    // holds.
    const std::vector<Damage> damages = {
        {"a count beyond the bytes", with(3, 0x7F)},
        {"a negative count", with(3, char(0x80))},
        {"one record more than there are", with(0, 4)},
        {"method 10", with(second + 4, 10)},
        {"method 99", with(second + 4, 99)},
        {"method 255", with(second + 4, char(255))},
        {"a record cut short", good.substr(0, good.size() - 3)},
        {"a count cut short", good.substr(0, 2)},
    };
    for (const Damage& d : damages)
    {
        SCOPED_TRACE(d.name);
        // The good block is loaded first each time, so a count of 0 after the failed load shows
        // that a refused load leaves the manager empty.
        LoadBlock(good);
        CMemFile f;
        RecordBytes::Attach(f, d.bytes);
        EXPECT_FALSE(yards->Load(&f));
        EXPECT_EQ(yards->GetCount(), 0);
        RecordBytes::Attach(f, d.bytes);
        // The LoadCad1 path refuses the same damaged bytes.
        EXPECT_FALSE(yards->LoadCad1(&f));
    }
    EXPECT_FALSE(yards->Load(nullptr));
    EXPECT_FALSE(yards->LoadCad1(nullptr));
    EXPECT_FALSE(yards->Save(nullptr));
}

TEST_F(Yard, NumbersBeyondAnyGarmentRefuseTheRuleAndItsBlock)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A rule's record: target, method, then the axes' four numbers.
    auto rule = [&](const std::function<void(CYardMethod&)>& change) {
        CYardMethod r(yards, 3);
        r.GetGrid()->SetAsFloat(0, 0, -1);
        r.GetGrid()->SetAsFloat(4, 1, 2);
        change(r);
        CMemFile f;
        r.Save(&f);
        return RecordBytes::Of(f);
    };
    auto axis = [&](int k, float v) {
        std::string bytes = rule([](CYardMethod&) {});
        // Offset 5 skips the 4-byte target and the method byte; axis k is the k-th 4-byte float
        // after that.
        std::memcpy(&bytes[5 + 4 * size_t(k)], &v, 4);
        return bytes;
    };
    auto step = [&](int row, int column, float v) {
        return rule([=](CYardMethod& r) { r.GetGrid()->SetAsFloat(row, column, v); });
    };
    struct Case
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"x axis not a number", axis(0, nan)},
        {"x axis beyond the bound", axis(1, 1e7f)},
        {"y axis infinite", axis(2, -inf)},
        {"y axis beyond the bound", axis(3, -1e7f)},
        // A table's texts never read as non-finite numbers (they read as 0).
        {"a step beyond the bound", step(4, 1, 1e7f)},
        {"a step far beyond the bound", step(0, 1, 1e30f)},
        {"a step of the base size beyond the bound", step(2, 0, -1e7f)},
    };
    {
        CYardMethod back(yards, -1);
        CMemFile f;
        RecordBytes::Attach(f, rule([](CYardMethod&) {}));
        // The unchanged record loads, so any refusal below comes from the one changed number.
        EXPECT_TRUE(back.Load(&f));
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CYardMethod back(yards, -1);
        CMemFile f;
        RecordBytes::Attach(f, c.bytes);
        EXPECT_FALSE(back.Load(&f));
        // The block holding it is refused whole.
        LoadBlock(Block({{1, 1}}));
        // Raising the count of a good one-rule block to 2 and adding the bad record makes a block
        // whose first record is sound.
        std::string block = Block({{1, 1}});
        block[0] = 2;
        CMemFile g;
        RecordBytes::Attach(g, block + c.bytes);
        EXPECT_FALSE(yards->Load(&g));
        // The good first record is not kept; the manager ends up empty.
        EXPECT_EQ(yards->GetCount(), 0);
    }
}

TEST_F(Yard, CopiesOfAManagerOwnTheirRules)
{
    LoadBlock(Block({{1, 1}, {2, 5}}));
    yards->GetYard(2)->SetParam(0, 7);
    const std::string saved = [&] {
        CMemFile f;
        yards->Save(&f);
        return RecordBytes::Of(f);
    }();
    auto bytes = [](const CYardManage& m) {
        CMemFile f;
        m.Save(&f);
        return RecordBytes::Of(f);
    };
    {
        // The copy holds its own rule objects, owned by the copy but pointing to the same garment,
        // so changes to the copy leave the source unchanged.
        CYardManage copy(*yards);
        EXPECT_EQ(bytes(copy), saved);
        ASSERT_EQ(copy.GetCount(), 2);
        EXPECT_NE(copy.FromIndex(0), yards->FromIndex(0));
        EXPECT_EQ(copy.FromIndex(0)->GetOwner(), &copy);
        EXPECT_EQ(copy.GetGarment(), &garment);
        copy.GetYard(2)->SetParam(0, 9);
        EXPECT_EQ(yards->GetYard(2)->GetParam(0), 7);

        CYardManage assigned;
        assigned.NewAlignYard(4);
        // Assignment replaces the align rule already held with copies of the other manager's rules
        // and hands them to the assigned manager.
        assigned = copy;
        EXPECT_EQ(assigned.GetCount(), 2);
        EXPECT_EQ(assigned.GetYard(2)->GetParam(0), 9);
        EXPECT_EQ(assigned.FromIndex(1)->GetOwner(), &assigned);
        CYardManage& self = assigned;
        // Self-assignment keeps both rules.
        assigned = self;
        EXPECT_EQ(assigned.GetCount(), 2);
        // Each goes out of scope with its own rules.
    }
    // The source saves the same bytes after both copies are gone.
    EXPECT_EQ(bytes(*yards), saved);
}

TEST_F(Yard, AlignRulesAndAppending)
{
    CYardMethod* normal = yards->NewYard(5);
    // An align rule stores its turning target in slot 0, which is the rule's own target when none
    // is given.
    CYardMethod* align = yards->NewAlignYard(5);
    CYardMethod* turning = yards->NewAlignYard(5, 8);
    EXPECT_EQ(yards->GetCount(), 3);
    EXPECT_EQ(align->GetMethod(), CYardMethod::ALIGN);
    EXPECT_EQ(align->GetParam(0), 5);
    EXPECT_EQ(turning->GetParam(0), 8);
    // Align rules do not replace the normal rule that GetYard finds.
    EXPECT_EQ(yards->GetYard(5), normal);

    CYardManage other(&garment);
    CYardMethod* theirs = other.NewYard(5);
    theirs->SetX("1.5");
    other.NewYard(6)->SetMethod(CYardMethod::BETWEEN);
    // No flag 3 in the base size: that rule has no place here.
    other.GetAllYards().push_back(new CYardMethod(&other, -9997));
    // The normal rule for 5 coming in is merged into the existing one (X becomes 1.5), the rule
    // for 6 is added and taken over by yards, and the flag rule is dropped.
    yards->Append(&other);
    EXPECT_EQ(Targets(), (std::vector<int>{5, 5, 5, 6}));
    EXPECT_EQ(normal->GetX(), "1.5");
    EXPECT_EQ(yards->GetYard(6)->GetMethod(), CYardMethod::BETWEEN);
    EXPECT_EQ(yards->GetYard(6)->GetOwner(), yards);
    // Appending a manager to itself leaves the count unchanged.
    yards->Append(yards);
    EXPECT_EQ(yards->GetCount(), 4);
}
} // namespace
