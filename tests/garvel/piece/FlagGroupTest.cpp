/*
 * Tests of CFlagGroup on the FlagTest fixture's store of size M and on the history's per-size
 * stores. Flag blocks are built by hand with RecordBytes as a count followed by, per flag, a kind
 * tag, the 20-byte base record and the kind's own fields; the tests check that these round-trip,
 * and that unknown kinds, counts too large for the bytes and non-finite or oversized numbers are
 * refused. Other tests cover lookups and selection, and how deleting flags in the base size
 * renumbers the grading rules keyed to them. They also check that flags follow edits to their
 * objects and points, and that the group's outlines equal those of its flags asked one at a time.
 */
#include <limits>
#include <random>
#include <set>
#include <vector>

#include "garvel/garment/YardManage.h"
#include "garvel/garment/YardMethod.h"
#include "garvel/piece/CutFlag.h"
#include "garvel/piece/DirFlag.h"
#include "garvel/piece/PolylineF.h"
#include "tests/garvel/piece/FlagFixture.h"

namespace {
using RecordBytes::Record;

// The targets of the garment's grading rules.
std::multiset<int> Keys(CYardManage* rules)
{
    // A multiset, so a rule that appears twice or a key that collapses onto another shows up as a
    // changed count rather than being merged away.
    std::multiset<int> keys;
    for (int i = 0; i < rules->GetCount(); ++i)
        keys.insert(rules->FromIndex(i)->GetPoint());
    return keys;
}
} // namespace

TEST_F(FlagTest, EmptyGroupAndOneNotchBlocksHaveTheirSizesAndRoundTrip)
{
    CFlagGroup group;
    // An empty group saves as its count alone, four zero bytes.
    EXPECT_EQ(SaveFlags(group), std::string(4, '\0'));
    CMemFile f;
    RecordBytes::Attach(f, std::string(4, '\0'));
    group.AddFlag(new CFlag(&store));
    // Loading a zero count succeeds and leaves the group empty, although it held a notch before,
    // so Load drops what the group held before reading.
    EXPECT_TRUE(group.Load(&store, &f));
    EXPECT_EQ(group.GetCount(), 0);

    group.AddFlag(new CFlag(&store));
    const std::string one = SaveFlags(group);
    // count, kind tag, base record (20 bytes), notch fields (46 bytes)
    ASSERT_EQ(one.size(), 4u + 4 + 20 + 46);
    // Count 1, kind tag 1, then the base record, whose first field repeats the kind 1.
    EXPECT_EQ(one.substr(0, 12), Record().I32(1).I32(1).I32(1).bytes);

    CFlagGroup back;
    CMemFile g;
    RecordBytes::Attach(g, one);
    ASSERT_TRUE(back.Load(&store, &g));
    ASSERT_EQ(back.GetCount(), 1);
    EXPECT_TRUE(back.GetFlag(0)->IsNormal());
    // The loaded flag belongs to the store handed to Load.
    EXPECT_EQ(back.GetFlag(0)->GetDM(), &store);
    // Saving the loaded group gives back the same bytes.
    EXPECT_EQ(SaveFlags(back), one);

    EXPECT_FALSE(group.Save(nullptr));
    EXPECT_FALSE(group.Load(&store, nullptr));
    EXPECT_EQ(group.GetCount(), 1); // nothing read, nothing lost
}

TEST_F(FlagTest, APerSizeBlockHoldingFlagsLoadsAndCopies)
{
    // Notch a is type 4 at 2 with a number and generation index; notch b is type 12 at 7 and is
    // tied to the edge's second point, so the round trip covers those fields too.
    CLine* edge = Line(0, 0, 20, 0);
    CFlag* a = Notch(edge->GetID(), 2, 4);
    a->SetNum(3);
    a->SetGenIndex(5);
    CFlag* b = Notch(edge->GetID(), 7, 12);
    b->SetPosPt(edge->GetPt2());
    const std::string block = SaveBlock(store);

    CDataManage other(&garment);
    CMemFile f;
    RecordBytes::Attach(f, block);
    ASSERT_TRUE(other.Load(&f));
    ASSERT_EQ(other.GetFlags().GetCount(), 2);
    EXPECT_TRUE(*other.GetFlags().GetFlag(0) == *a);
    EXPECT_TRUE(*other.GetFlags().GetFlag(1) == *b);
    // After loading, b's position point is the other store's own point with the same ID, not the
    // point of the store it was saved from.
    EXPECT_EQ(static_cast<CFlag*>(other.GetFlags().GetFlag(1))->GetPosPt(), other.GetPoint(edge->GetPt2()->GetID()));
    EXPECT_EQ(SaveBlock(other), block);

    CDataManage copy(&garment);
    copy.SetSize("L");
    // CopyData clones the flags and attaches the clones to the copy, as the next check on GetDM
    // shows.
    ASSERT_TRUE(copy.CopyData(&store));
    EXPECT_EQ(copy.GetFlags().GetCount(), 2);
    EXPECT_EQ(copy.GetFlags().GetFlag(0)->GetDM(), &copy);
}

TEST_F(FlagTest, AKindOutsideTheTableEndsTheBlock)
{
    CFlagGroup sound;
    sound.AddFlag(new CFlag(&store));
    // The saved group minus its 4-byte count: the notch's kind tag followed by its record.
    const std::string notch = SaveFlags(sound).substr(4); // tag and record
    for (int32_t kind : {0, 5, 7, -1, 1000})
    {
        SCOPED_TRACE(kind);
        // Two flags: a notch, then one of that kind with a notch's bytes.
        const std::string block = Record().I32(2).bytes + notch + Record().I32(kind).bytes + notch.substr(4);
        CFlagGroup group;
        CMemFile f;
        RecordBytes::Attach(f, block);
        // Load fails at the unknown tag but keeps the notch it had already read.
        EXPECT_FALSE(group.Load(&store, &f));
        EXPECT_EQ(group.GetCount(), 1);
        EXPECT_TRUE(group.GetFlag(0)->IsNormal());

        // In a per-size block the store refuses it and stays empty.
        CDataManage s(&garment);
        CMemFile whole;
        // The store has no flags here, so its saved block ends with the empty group's four-byte
        // zero count; that count is cut off and the hand-made block takes its place.
        RecordBytes::Attach(whole, SaveBlock(store).substr(0, SaveBlock(store).size() - 4) + block);
        EXPECT_FALSE(s.Load(&whole));
        // Unlike the bare group, the store keeps nothing of the block, not even the sound notch
        // before the bad tag.
        EXPECT_EQ(s.GetFlags().GetCount(), 0);
    }

    // A count larger than the flags that follow end at the missing tag;
    // one the bytes left cannot hold is refused before anything is read.
    CFlagGroup group;
    CMemFile f;
    // Count 2 with one notch following: the load reads that notch, then fails where the second tag
    // should be.
    RecordBytes::Attach(f, Record().I32(2).bytes + notch);
    EXPECT_FALSE(group.Load(&store, &f));
    EXPECT_EQ(group.GetCount(), 1);
    // Neither count fits the few bytes that follow; the group ends empty, so the notch kept by the
    // load above is dropped too.
    for (int32_t count : {1000000, 0x7FFFFFFF})
    {
        CMemFile huge;
        RecordBytes::Attach(huge, Record().I32(count).bytes + notch);
        EXPECT_FALSE(group.Load(&store, &huge)) << count;
        EXPECT_EQ(group.GetCount(), 0) << count;
    }
    // A record cut short still loads, with zeros for what is missing.
    CMemFile g;
    // Only 40 bytes remain after the count: the tag, the 20-byte base record and 16 of the 46
    // notch bytes.
    RecordBytes::Attach(g, Record().I32(1).bytes + notch.substr(0, 40));
    EXPECT_TRUE(group.Load(&store, &g));
    EXPECT_EQ(static_cast<CFlag*>(group.GetFlag(0))->GetNum(), 0);
}

TEST_F(FlagTest, NumbersBeyondAnyGarmentRefuseTheFlagAndItsBlock)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A notch, a label and a cutter mark, current and older, with one
    // number each replaced. In a block each record follows its kind tag,
    // which the base record repeats.
    auto block = [](const std::string& flag) { return Record().I32(1).bytes + flag.substr(0, 4) + flag; };
    // A notch on edge 1 with step -1 in its base record; the six floats go into the notch fields
    // at width, height, angle, position, offset and step, in that order.
    auto notch = [](float width, float height, float angle, float pos, float offset, float step) {
        return BaseRecord(1, 0, 1, 0, -1).bytes + Record()
                                                      .I32(1)
                                                      .Str("")
                                                      .F32(width)
                                                      .F32(height)
                                                      .F32(angle)
                                                      .I32(0)
                                                      .I32(-1)
                                                      .F32(pos)
                                                      .I32(1)
                                                      .F32(offset)
                                                      .U8(1)
                                                      .F32(step)
                                                      .U8(0)
                                                      .bytes;
    };
    auto olderNotch = [](float pos, float posCell) {
        // The older notch record has one field fewer before the position and ends with two size
        // table records; the first table's M cell carries posCell. It loads through LoadCad1.
        return BaseRecord(1, 0, 1, 0, -1).bytes +
               Record().I32(1).Str("").F32(1).F32(1).F32(0).I32(0).F32(pos).I32(1).F32(0).U8(1).F32(5).U8(0).bytes +
               SizeTableRecord({posCell}) + SizeTableRecord({0});
    };
    auto label = [](float x, float y, float height, float angle) {
        // A label has no edge (-1); the piece name, place, height and angle come before a trailing
        // string.
        return BaseRecord(2, 0, -1, 0, -1).bytes +
               Record().Str("P").F32(x).F32(y).F32(height).F32(angle).Str("front").bytes;
    };
    auto cutter = [](float pos, float tail) {
        return BaseRecord(4, 0, 1, 0, -1).bytes + Record().U8(0).I32(0).U8(0).F32(pos).F32(tail).U8(0).bytes;
    };
    auto olderCutter = [](const std::string& position, float cell) {
        // The older cutter keeps its position as text and ends with a size table whose M cell is
        // the one under test.
        return BaseRecord(4, 0, 1, 0, -1).bytes + Record().U8(0).I32(0).U8(0).Str(position).F32(0.5f).U8(0).bytes +
               SizeTableRecord({cell});
    };
    struct Case
    {
        const char* what;
        std::string flag;
        bool older;
    } cases[] = {
        {"notch width not a number", notch(nan, 1, 0, 2, 0, 5), false},
        {"notch height infinite", notch(1, inf, 0, 2, 0, 5), false},
        {"notch angle beyond the bound", notch(1, 1, 1e7f, 2, 0, 5), false},
        {"notch position beyond the bound", notch(1, 1, 0, -1e7f, 0, 5), false},
        {"notch offset not a number", notch(1, 1, 0, 2, nan, 5), false},
        {"notch step beyond the bound", notch(1, 1, 0, 2, 0, 1e7f), false},
        {"older notch position beyond the bound", olderNotch(1e7f, 0), true},
        {"older notch's size cell beyond the bound", olderNotch(2, 1e7f), true},
        {"label place not a number", label(nan, 0, 1, 0), false},
        {"label place beyond the bound", label(0, 1e7f, 1, 0), false},
        {"label height infinite", label(0, 0, inf, 0), false},
        {"label angle not a number", label(0, 0, 1, nan), false},
        {"cutter position beyond the bound", cutter(1e7f, 0.5f), false},
        {"cutter tail infinite", cutter(2, -inf), false},
        {"older cutter position beyond the bound", olderCutter("10000000", 0), true},
        {"older cutter's size cell beyond the bound", olderCutter("2", 1e7f), true},
    };
    // The sound records load.
    for (const auto& sound : {std::make_pair(notch(1, 1, 0, 2, 0, 5), false), std::make_pair(olderNotch(2, 0), true),
                              std::make_pair(label(1, 2, 1, 30), false), std::make_pair(cutter(2, 0.5f), false),
                              std::make_pair(olderCutter("2", 0.5f), true)})
    {
        CFlagGroup group;
        CMemFile f;
        RecordBytes::Attach(f, block(sound.first));
        EXPECT_TRUE(sound.second ? group.LoadCad1(&store, &f) : group.Load(&store, &f));
        EXPECT_EQ(group.GetCount(), 1);
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CFlagGroup group;
        CMemFile f;
        RecordBytes::Attach(f, block(c.flag));
        // The bad flag is the only one in its block, so nothing is kept.
        EXPECT_FALSE(c.older ? group.LoadCad1(&store, &f) : group.Load(&store, &f));
        EXPECT_EQ(group.GetCount(), 0);
        // Only current records are also tried inside a per-size block, which the store reads with
        // Load.
        if (c.older)
            continue;
        // In a per-size block the store refuses it and stays empty.
        CDataManage s(&garment);
        CMemFile whole;
        const std::string saved = SaveBlock(store);
        RecordBytes::Attach(whole, saved.substr(0, saved.size() - 4) + block(c.flag));
        EXPECT_FALSE(s.Load(&whole));
        EXPECT_EQ(s.GetFlags().GetCount(), 0);
    }
}

TEST_F(FlagTest, IndicesAndLookups)
{
    CFlagGroup& group = store.GetFlags();
    CFlag* a = Notch(1, 0);
    CFlag* b = Notch(1, 1);
    EXPECT_EQ(group.GetCount(), 2);
    // Out-of-range indices give null; null and a flag outside the group give index -1, and
    // deleting either fails.
    EXPECT_EQ(group.GetFlag(-1), nullptr);
    EXPECT_EQ(group.GetFlag(2), nullptr);
    EXPECT_EQ(group.GetFlag(1), b);
    EXPECT_EQ(group.GetFlagIndex(b), 1);
    EXPECT_EQ(group.GetFlagIndex(nullptr), -1);
    CFlag stranger(&store);
    EXPECT_EQ(group.GetFlagIndex(&stranger), -1);
    EXPECT_FALSE(group.DeleteFlag(&store, -1));
    EXPECT_FALSE(group.DeleteFlag(&store, 2));
    EXPECT_FALSE(group.DeleteFlag(&store, &stranger));

    stranger.SetNum(9);
    stranger.SetGenIndex(3);
    // ModifyFlag copies the other flag's fields into the flag at that index in place: a keeps its
    // address and takes the number 9.
    EXPECT_TRUE(group.ModifyFlag(0, stranger));
    EXPECT_EQ(a->GetNum(), 9);
    EXPECT_FALSE(group.ModifyFlag(5, stranger));

    // Selecting a flag of another group clears and selects nothing.
    a->SelectFlag(true);
    // Selecting b through the group first clears a's selection.
    group.SelectFlag(b, true);
    EXPECT_FALSE(a->IsSelected());
    EXPECT_TRUE(b->IsSelected());
    group.SelectFlag(&stranger, true);
    EXPECT_FALSE(b->IsSelected());
    EXPECT_FALSE(stranger.IsSelected());

    // Copies clone.
    CFlagGroup copy(group);
    ASSERT_EQ(copy.GetCount(), 2);
    EXPECT_NE(copy.GetFlag(0), a);
    EXPECT_TRUE(*copy.GetFlag(0) == *a);
    // Assignment replaces the three flags already held; afterwards both groups save to identical
    // bytes.
    CFlagGroup assigned;
    assigned.AddFlag(new CFlag(&store));
    assigned.AddFlag(new CFlag(&store));
    assigned.AddFlag(new CFlag(&store));
    assigned = group;
    EXPECT_EQ(SaveFlags(assigned), SaveFlags(group));
}

TEST_F(FlagTest, DeletingAFlagRenumbersTheGradingRulesInTheBaseSizeOnly)
{
    CYardManage* rules = garment.GetActionList()->GetYM();
    // HistoryStore makes the per-size stores, with M as the base size whose flags have grading
    // rules.
    CDataManage& base = HistoryStore("M");
    for (int k = 0; k < 5; ++k)
        Notch(base, 1, float(k));
    CPointF* pt = Pt(base, 0, 0);
    rules->NewYard(pt);
    // The rules are copied from the point's rule under keys -10000 to -9996, one per flag index 0
    // to 4; the point's own rule is then deleted, so only flag rules remain.
    for (int k = 0; k < 5; ++k)
        rules->CopyYard(pt->GetID(), k - 10000);
    rules->DeleteYard(pt);
    ASSERT_EQ(Keys(rules), (std::multiset<int>{-10000, -9999, -9998, -9997, -9996}));
    CYardMethod* ruleOf3 = rules->GetYard(-9997);

    CDataManage& small = HistoryStore("S");
    for (int k = 0; k < 5; ++k)
        small.GetFlags().AddFlag(new CFlag(&small));
    // Deleting a flag in size S leaves the rules alone; only the base size's flags own rules.
    ASSERT_TRUE(small.GetFlags().DeleteFlag(&small, 2));
    EXPECT_EQ(small.GetFlags().GetCount(), 4);
    EXPECT_EQ(Keys(rules), (std::multiset<int>{-10000, -9999, -9998, -9997, -9996}));

    CFlagBase* third = base.GetFlags().GetFlag(3);
    // In the base size, flag 2's rule -9998 goes and the later rules move down one key: flag 3's
    // rule, once -9997, is now -9998.
    ASSERT_TRUE(base.GetFlags().DeleteFlag(&base, 2));
    EXPECT_EQ(base.GetFlags().GetFlag(2), third);
    EXPECT_EQ(Keys(rules), (std::multiset<int>{-10000, -9999, -9998, -9997}));
    EXPECT_EQ(rules->GetYard(-9998), ruleOf3); // follows its flag
}

TEST_F(FlagTest, FlagsFollowTheEditsOfTheirObjectsAndPoints)
{
    CDataManage& base = HistoryStore("M");
    CLine* edge = Line(base, 0, 0, 20, 0);
    CLine* other = Line(base, 0, 5, 20, 5);
    CFlagGroup& group = base.GetFlags();
    CFlag* onEdge = Notch(base, edge->GetID(), 2);
    CFlag* onOther = Notch(base, other->GetID(), 2);
    // Both notches are tied to the edge's second point, which lets the edge-scoped replacement
    // below tell them apart.
    CPointF* pt = edge->GetPt2();
    CPointF* spare = Pt(base, 10, 0);
    onEdge->SetPosPt(pt);
    onOther->SetPosPt(pt);
    const int ptId = pt->GetID(), spareId = spare->GetID(); // pt goes with the edge

    // Mirror: notches on the object change sides.
    group.InvertDir(edge->GetID());
    EXPECT_EQ(onEdge->GetFlagDir(), FLAGDIR_RIGHT);
    EXPECT_EQ(onOther->GetFlagDir(), FLAGDIR_LEFT);
    group.InvertDir(edge->GetID());
    EXPECT_EQ(onEdge->GetFlagDir(), FLAGDIR_LEFT);

    // Points of one object replaced, with the rules of its flags in the base size.
    CYardManage* rules = garment.GetActionList()->GetYM();
    rules->NewYard(pt);
    // Rules -10000 and -9999 belong to flags 0 (onEdge) and 1 (onOther), and both name pt as their
    // parameter.
    rules->CopyYard(pt->GetID(), -10000);
    rules->GetYard(-10000)->SetMethod(CYardMethod::POINT_DISTANCE); // a rule naming the point
    rules->GetYard(-10000)->SetParam(0, pt->GetID());
    rules->CopyYard(-10000, -9999);
    // With an object given, only flags on that object and their rules in the base store move to
    // spare; onOther and rule -9999 keep pt.
    group.ReplacePt(edge->GetID(), pt->GetID(), spare->GetID(), &base);
    EXPECT_EQ(onEdge->GetPosPtID(), spare->GetID());
    EXPECT_EQ(onOther->GetPosPtID(), pt->GetID());
    EXPECT_EQ(rules->GetYard(-10000)->GetParam(0), spare->GetID());
    EXPECT_EQ(rules->GetYard(-9999)->GetParam(0), pt->GetID()); // not on the object

    // Points replaced everywhere, then deleted.
    group.ReplacePt(pt->GetID(), spare->GetID());
    EXPECT_EQ(onOther->GetPosPtID(), spare->GetID());
    const float before = onOther->GetPos();
    // Deleting the point unties the flags (-1) but leaves their stored position unchanged.
    group.DeletePt(spare->GetID());
    EXPECT_EQ(onEdge->GetPosPtID(), -1);
    EXPECT_EQ(onOther->GetPosPtID(), -1);
    EXPECT_EQ(onOther->GetPos(), before);

    // Copies onto another object, with the rule in the base size.
    EXPECT_TRUE(group.CopyFlag(edge->GetID(), edge->GetID(), &base));
    EXPECT_EQ(group.GetCount(), 2);
    // The copy of onEdge is added as flag 2 with rule -9998, copied from flag 0's rule and so
    // naming spare.
    EXPECT_TRUE(group.CopyFlag(edge->GetID(), 77, &base));
    ASSERT_EQ(group.GetCount(), 3);
    EXPECT_EQ(group.GetFlag(2)->GetEdge(), 77);
    ASSERT_NE(rules->GetYard(-9998), nullptr);
    EXPECT_EQ(rules->GetYard(-9998)->GetParam(0), spare->GetID());
    EXPECT_TRUE(group.CopyFlag(wxString("A"), wxString("B")));

    // Deleting the object through the store removes the flags on it, and the
    // later flags' rules follow.
    EXPECT_TRUE(base.DeleteObject(edge->GetID()));
    ASSERT_EQ(group.GetCount(), 2);
    EXPECT_EQ(group.GetFlag(0), onOther);
    // The rule of the other notch (flag 1, now 0) and of the copy (flag 2, now 1).
    ASSERT_NE(rules->GetYard(-10000), nullptr);
    EXPECT_EQ(rules->GetYard(-10000)->GetParam(0), ptId);
    ASSERT_NE(rules->GetYard(-9999), nullptr);
    EXPECT_EQ(rules->GetYard(-9999)->GetParam(0), spareId);
    // The rule that stood at -9998 has moved to -9999, so -9998 is left empty.
    EXPECT_EQ(rules->GetYard(-9998), nullptr);
}

TEST_F(FlagTest, OnlyFlagsOnVisibleLinesAndSplinesTakePart)
{
    CLine* edge = Line(0, 0, 20, 0);
    CCircle* circle = store.AddCircle(Pt(0, 0), 3);
    CFlag* onEdge = Notch(edge->GetID(), 2);
    // Besides the line notch, one notch stands on a circle and one on an object ID that does not
    // exist.
    Notch(circle->GetID(), 2);
    Notch(999, 2);
    // The group asks none but the first.
    wxArrayInt out;
    out.Add(5);
    EXPECT_EQ(store.GetFlags().HitTest(true, &store, 2, 0, false), onEdge);
    EXPECT_EQ(store.GetFlags().HitTest(true, &store, 0, 0, false), nullptr);
    // Select empties the output before adding indices: the preset 5 is gone and only index 0 is
    // listed.
    EXPECT_EQ(store.GetFlags().Select(true, &store, -1, -1, 30, 30, false, out), 1);
    ASSERT_EQ(out.GetCount(), 1u);
    EXPECT_EQ(out[0], 0);

    // Output: the group empties the notch array only, then asks every flag.
    CPiece* piece = PieceOf(edge);
    // Each array starts with a stale entry; cutters and holes still hold only theirs afterwards,
    // because these flags add nothing to them.
    CPolylineFArray notches, cutters, holes;
    CPolylineF stale;
    stale.AddPoint(1, 1);
    notches.Add(stale);
    cutters.Add(stale);
    holes.Add(stale);
    store.GetFlags().MakePolylines(piece, &notches, &cutters, &holes, false);
    EXPECT_EQ(notches.GetCount(), 3u); // one circular notch: circle and cross
    EXPECT_EQ(cutters.GetCount(), 1u);
    EXPECT_EQ(holes.GetCount(), 1u);
}

// The group's outlines of a piece are those its flags make when each is
// asked in turn, whichever piece's edges they stand on: random notches and
// cutters over six pieces, loose lines, a circle and missing objects.
TEST_F(FlagTest, EachPieceGetsTheOutlinesItsFlagsMakeAskedOneByOne)
{
    std::vector<CPiece*> pieces;
    std::vector<int> edges;
    // Six 30 by 20 pieces spaced 40 apart along x, each with four frame sides and one inner line;
    // every side and inner line is a possible edge.
    for (int p = 0; p < 6; ++p)
    {
        CPiece* piece = store.AddPiece(wxString::Format("P%d", p));
        const float x = 40.0f * p;
        CLine* sides[] = {Line(x, 0, x + 30, 0), Line(x + 30, 0, x + 30, 20), Line(x + 30, 20, x, 20),
                          Line(x, 20, x, 0)};
        for (CLine* side : sides)
        {
            piece->AddObject(CPiece::FRAME, side);
            edges.push_back(side->GetID());
        }
        CLine* inner = Line(x + 5, 5, x + 25, 5);
        piece->AddObject(CPiece::INNER, inner);
        edges.push_back(inner->GetID());
        pieces.push_back(piece);
    }
    // A loose line, a circle and a missing ID 9999 are possible edges too, so some flags stand on
    // no piece or on nothing.
    edges.push_back(Line(0, 50, 30, 50)->GetID());
    edges.push_back(store.AddCircle(Pt(0, 80), 3)->GetID());
    edges.push_back(9999);

    // A fixed seed makes the 80 random flags the same on every run.
    std::mt19937 random(5);
    std::uniform_int_distribution<size_t> edge(0, edges.size() - 1);
    // Positions stay between 0.5 and 15, inside every line here, since the shortest is 20 long.
    std::uniform_real_distribution<float> pos(0.5f, 15);
    std::uniform_int_distribution<int> kind(0, 2), type(1, 4);
    for (int i = 0; i < 80; ++i)
    {
        const int on = edges[edge(random)];
        const int k = kind(random);
        if (k == 0)
            Notch(on, pos(random), type(random));
        else if (k == 1)
        {
            CCutFlag* cutter = new CCutFlag(&store);
            cutter->SetEdge(on);
            cutter->SetPos(pos(random));
            store.GetFlags().AddFlag(cutter);
        }
        else
        {
            CDirFlag* direction = new CDirFlag(&store);
            direction->SetEdge(on);
            direction->SetPos(pos(random));
            store.GetFlags().AddFlag(direction);
        }
    }

    // Exact float equality is used because the group and the flags should run the same
    // computations.
    auto same = [](const CPolylineFArray& a, const CPolylineFArray& b) {
        if (a.GetCount() != b.GetCount())
            return false;
        for (unsigned i = 0; i < a.GetCount(); ++i)
        {
            if (a[i].GetCount() != b[i].GetCount())
                return false;
            for (int k = 0; k < a[i].GetCount(); ++k)
            {
                float ax = 0, ay = 0, bx = 0, by = 0;
                a[i].GetPoint(k, ax, ay);
                b[i].GetPoint(k, bx, by);
                if (ax != bx || ay != by)
                    return false;
            }
        }
        return true;
    };
    // A null piece is asked too, besides the six real pieces.
    pieces.push_back(nullptr);
    size_t drawn = 0;
    for (bool onSeam : {false, true})
        for (CPiece* piece : pieces)
        {
            CPolylineFArray notches, cutters, holes;
            store.GetFlags().MakePolylines(piece, &notches, &cutters, &holes, onSeam);
            CPolylineFArray oneNotches, oneCutters, oneHoles;
            // The per-flag arrays start empty, just as the group leaves its notch array, so the
            // results must match entry for entry.
            for (int i = 0; i < store.GetFlags().GetCount(); ++i)
                store.GetFlags().GetFlag(i)->MakePolyline(piece, &oneNotches, &oneCutters, &oneHoles, false, onSeam);
            const wxString name = piece ? piece->GetName() : wxString("none");
            EXPECT_TRUE(same(notches, oneNotches)) << name << (onSeam ? " on the seam" : "");
            EXPECT_TRUE(same(cutters, oneCutters)) << name;
            EXPECT_TRUE(same(holes, oneHoles)) << name;
            drawn += notches.GetCount() + cutters.GetCount();
        }
    // The comparisons would pass trivially on empty output; this check makes sure the random flags
    // produced many outlines.
    EXPECT_GT(drawn, 40u);
}
