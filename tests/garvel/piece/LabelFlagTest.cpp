/*
 * Tests label flags, which are text placed on a pattern piece or free on the drawing. They cover
 * defaults, saved and loaded byte layouts (alone and inside a flag group), comparison and
 * assignment, hit testing, rubber-band selection, outlines, and how labels follow their piece when
 * it is turned, renamed, copied, freed or deleted. Each test starts from a store holding one
 * rectangular piece "P". Labels built through the fixture are handed to the store's flag group.
 * Expected text geometry comes from GetStringPolys, called with the label's own start, height and
 * angle.
 */
#include <cmath>

#include "garvel/foundation/Setting.h"
#include "garvel/piece/LabelFlag.h"
#include "output/StringPolys.h"
#include "tests/garvel/piece/FlagFixture.h"

namespace {
using RecordBytes::Record;

// The box of every outline.
bool BoxOf(const CPolylineFArray& a, float& x0, float& y0, float& x1, float& y1)
{
    // Unions the bound boxes of the outlines and skips any whose GetBoundBox fails. The first box
    // that succeeds seeds all four outputs, which is why `any` chooses between the value and a min
    // or max. With no usable outline the outputs are left untouched and false is returned.
    bool any = false;
    for (unsigned i = 0; i < a.GetCount(); ++i)
    {
        float p, q, r, s;
        if (!a[i].GetBoundBox(p, q, r, s))
            continue;
        x0 = any ? std::min(x0, p) : p;
        y0 = any ? std::min(y0, q) : q;
        x1 = any ? std::max(x1, r) : r;
        y1 = any ? std::max(y1, s) : s;
        any = true;
    }
    return any;
}
} // namespace

// A piece "P" whose frame is the square (0, 0)-(20, 10): its centre is
// (10, 5).
class LabelFlagTest : public FlagTest
{
protected:
    // Label X and Y are offsets from the piece's centre, so a label at (1, 2) on this piece has
    // its text start at (11, 7) in the tests below.
    LabelFlagTest()
    {
        piece = store.AddPiece("P");
        for (CLine* side : {Line(0, 0, 20, 0), Line(20, 0, 20, 10), Line(20, 10, 0, 10), Line(0, 10, 0, 0)})
            piece->AddObject(CPiece::FRAME, side);
    }

    // Hands the new label to the store's flag group, so tests never delete it; only the clone made
    // by hand is deleted. An empty piece name makes a free label whose X and Y are drawing
    // coordinates.
    CLabelFlag* Label(const wxString& text, const wxString& pieceName, float x, float y, float height = 1)
    {
        CLabelFlag* label = new CLabelFlag(&store);
        label->SetLabel(text);
        label->SetPieceName(pieceName);
        label->SetX(x);
        label->SetY(y);
        label->SetHeight(height);
        store.GetFlags().AddFlag(label);
        return label;
    }

    // Kept because MakePolyline and RepealPiece take the piece itself rather than its name.
    CPiece* piece;
};

TEST_F(LabelFlagTest, NewLabelTakesItsHeightAndColourFromTheSettingsUnconverted)
{
    CLabelFlag plain(&store);
    EXPECT_TRUE(plain.IsLabel());
    EXPECT_EQ(plain.GetStyle(), FLAG_LABEL);
    EXPECT_EQ(plain.GetPieceName(), wxString());
    EXPECT_EQ(plain.GetX(), 0);
    EXPECT_EQ(plain.GetY(), 0);
    EXPECT_FLOAT_EQ(plain.GetHeight(), 0.5f);
    EXPECT_EQ(plain.GetAngle(), 0);
    EXPECT_EQ(plain.GetLabel(), wxString());
    EXPECT_EQ(plain.GetColor(), 0xFFFFFFu);
    EXPECT_EQ(plain.GetEdge(), -1);
    EXPECT_EQ(plain.GetFlagDir(), FLAGDIR_LEFT);
    float x = 7, y = 7;
    // A label with no piece has no position to report, so GetPos returns false.
    EXPECT_FALSE(plain.GetPos(x, y, true));

    // The label height and cut colour settings are read when a label is built. Switching the grid
    // to millimetres does not scale the height, so 0.8 comes back as 0.8.
    CSetting::SetLabelHeight(0.8f);
    CSetting::SetCutColor(0x123456);
    garment.GetSizeGrid()->SetUnit(UNIT_MM);
    CLabelFlag set(&store);
    EXPECT_FLOAT_EQ(set.GetHeight(), 0.8f);
    EXPECT_EQ(set.GetColor(), 0x123456u);
}

TEST_F(LabelFlagTest, RecordHasItsLayoutAndRoundTripsInAGroupBlock)
{
    CLabelFlag* label = Label(wxString::FromUTF8("前片 A"), "P", 1.5f, -2, 0.75f);
    label->SetAngle(30);
    label->SetColor(0xFF);
    label->SetGenIndex(4);
    label->SelectFlag(true);
    // The record is the common header built by BaseRecord with colour 0xFF, unset edge -1 and step
    // 4. Then come the piece name, then X, Y, height and angle as 32-bit floats, then the text.
    CMemFile f;
    ASSERT_TRUE(label->Save(&f));
    // The text in GB18030: 前 C7B0, 片 C6AC.
    const std::string expected = BaseRecord(2, 0xFF, -1, 1, 4).bytes +
                                 Record().Str("P").F32(1.5f).F32(-2).F32(0.75f).F32(30).Str("\xC7\xB0\xC6\xAC A").bytes;
    EXPECT_EQ(Bytes(f), expected);
    // The sizes add up as 20 bytes of header, 5 for "P" (a 4-byte length and one byte), 16 for the
    // four floats, and 10 for the text (a 4-byte length and six bytes: two two-byte characters, a
    // space and A).
    EXPECT_EQ(expected.size(), 20u + 5 + 16 + 10);

    // The group writes the kind before it and reads a label back.
    CFlag* notch = Notch(3, 2);
    // Adding a notch after the label gives a two-flag block: a count of 2, then the label's kind
    // 2, then the label record itself.
    const std::string block = SaveFlags(store.GetFlags());
    EXPECT_EQ(block.substr(0, 8), Record().I32(2).I32(2).bytes);
    EXPECT_EQ(block.substr(8, expected.size()), expected);
    CFlagGroup back;
    CMemFile g;
    RecordBytes::Attach(g, block);
    ASSERT_TRUE(back.Load(&store, &g));
    ASSERT_EQ(back.GetCount(), 2);
    ASSERT_TRUE(back.GetFlag(0)->IsLabel());
    // Loaded flags compare equal to the originals, and saving the loaded group reproduces the
    // block byte for byte.
    EXPECT_TRUE(*back.GetFlag(0) == *label);
    EXPECT_FALSE(back.GetFlag(0)->IsSelected()); // the label record has no selection
    EXPECT_TRUE(*back.GetFlag(1) == *notch);
    EXPECT_EQ(SaveFlags(back), block);

    // A null file makes each save and load return false.
    EXPECT_FALSE(label->Save(nullptr));
    EXPECT_FALSE(label->Load(nullptr));
    EXPECT_FALSE(label->LoadCad1(nullptr));
}

TEST_F(LabelFlagTest, OlderLayoutAddsTheSizesCellsWhenItCarriesATable)
{
    // In the older layout, X and Y follow the piece name, and height, angle and text come last; an
    // optional tag and size table may sit between the two parts.
    const std::string head = BaseRecord(2, 0xFF, -1, 1, 3).bytes + Record().Str("P").F32(1).F32(2).bytes;
    const std::string tail = Record().F32(0.6f).F32(45).Str("front").bytes;
    const std::string tag = Record().I32(0x11223344).bytes;
    // With a table, the size's cells are added to X and Y: 1 + 0.5 = 1.5 and 2 - 0.25 = 1.75. A
    // table without a column for the size leaves both alone, and a table with one row moves only
    // X.
    struct Case
    {
        const char* what;
        std::string bytes;
        float x, y;
    } cases[] = {
        {"no table", head + tail, 1, 2},
        {"table", head + tag + SizeTableRecord({0.5f, -0.25f}) + tail, 1.5f, 1.75f},
        {"no column for the size", head + tag + SizeTableRecord({0.5f, -0.25f}, false) + tail, 1, 2},
        {"one row only", head + tag + SizeTableRecord({0.5f}) + tail, 1.5f, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CMemFile f;
        RecordBytes::Attach(f, c.bytes);
        CLabelFlag label(&store);
        ASSERT_TRUE(label.LoadCad1(&f));
        EXPECT_EQ(label.GetPieceName(), wxString("P"));
        EXPECT_FLOAT_EQ(label.GetX(), c.x);
        EXPECT_FLOAT_EQ(label.GetY(), c.y);
        EXPECT_FLOAT_EQ(label.GetHeight(), 0.6f);
        EXPECT_FLOAT_EQ(label.GetAngle(), 45);
        EXPECT_EQ(label.GetLabel(), wxString("front"));
        EXPECT_EQ(label.GetGenIndex(), 3);
        // Every case must consume the record exactly, tag and table included, so that a following
        // record would be read from the right place.
        EXPECT_EQ(f.GetPos(), f.GetLength());
    }

    // In an older group block too.
    CFlagGroup group;
    CMemFile f;
    // A count of 1 followed by kind 2 in the older block yields a label.
    RecordBytes::Attach(f, Record().I32(1).I32(2).bytes + head + tail);
    ASSERT_TRUE(group.LoadCad1(&store, &f));
    ASSERT_EQ(group.GetCount(), 1);
    EXPECT_TRUE(group.GetFlag(0)->IsLabel());
}

TEST_F(LabelFlagTest, ComparisonCopyCloneAndUnitChange)
{
    CLabelFlag* a = Label("x", "P", 1, 2);
    // The clone is not added to the group, so the test deletes it; it still refers to the same
    // store.
    CLabelFlag* b = static_cast<CLabelFlag*>(a->Clone());
    EXPECT_TRUE(*a == *b);
    EXPECT_EQ(b->GetDM(), &store);
    b->SelectFlag(true);
    b->SetGenIndex(9);
    EXPECT_TRUE(*a == *b); // selection and step do not count
    b->SetPieceName("Q");
    EXPECT_TRUE(*a != *b);

    // Only another label is copied.
    OtherFlag cutter(&store, FLAG_CUTTER);
    // Assigning through the base class copies nothing from a flag of another kind: the piece name
    // stays Q and the cutter's colour is not taken.
    cutter.SetColor(0x1);
    *static_cast<CFlagBase*>(b) = cutter;
    EXPECT_EQ(b->GetPieceName(), wxString("Q"));
    EXPECT_NE(b->GetColor(), 0x1u);
    CFlag notch(&store);
    *static_cast<CFlagBase*>(b) = notch;
    EXPECT_EQ(b->GetPieceName(), wxString("Q"));
    *static_cast<CFlagBase*>(b) = *a;
    // From another label everything is copied, the step included, even though equality ignores the
    // step.
    EXPECT_TRUE(*a == *b);
    EXPECT_EQ(b->GetGenIndex(), a->GetGenIndex());
    EXPECT_FALSE(*a == notch);
    delete b;

    a->SetAngle(30);
    // Centimetres to millimetres multiplies lengths by 10: X goes from 1 to 10, Y from 2 to 20 and
    // height from 1 to 10. The angle is not a length and stays 30.
    a->ChangeUnit(UNIT_CM, UNIT_MM);
    EXPECT_FLOAT_EQ(a->GetX(), 10);
    EXPECT_FLOAT_EQ(a->GetY(), 20);
    EXPECT_FLOAT_EQ(a->GetHeight(), 10);
    EXPECT_FLOAT_EQ(a->GetAngle(), 30);
}

TEST_F(LabelFlagTest, HitAlongTheTextsMiddleLine)
{
    // On the piece, 1 right of and 2 above its centre: the text starts at
    // (11, 7).
    CLabelFlag* label = Label("HH", "P", 1, 2);
    CPolylineFArray outlines;
    // The reference outline is made at the text's start with the label's height 1 and angle 0. Its
    // box gives the width w and height h that the clicks are placed against.
    ASSERT_TRUE(GetStringPolys(11, 7, "HH", outlines, 1, 0, false, 17));
    float x0, y0, x1, y1;
    ASSERT_TRUE(BoxOf(outlines, x0, y0, x1, y1));
    const float w = x1 - x0, h = y1 - y0;
    ASSERT_GT(w, 0.5f);
    EXPECT_NEAR(h, 1, 0.05); // capitals are the text's height

    // Clicks probe the band from the text's start along its width and up its height. Points just
    // inside each side hit and points 0.05 beyond miss; a point down and left of the start misses
    // even though it is near the corner.
    struct Click
    {
        float x, y;
        bool hit;
    } clicks[] = {
        {11 + w / 2, 7 + h / 2, true},
        {11 + w / 2, 7 + h - 0.02f, true},
        {11 + w / 2, 7 + h + 0.05f, false},
        {11 + w / 2, 6.95f, false},
        {11.02f, 7 + h / 2, true},
        {10.6f, 7.05f, false}, // left of the text, by its corner
        {11 + w - 0.02f, 7 + h / 2, true},
        {11 + w + 0.05f, 7 + h / 2, false}, // the ends are square
    };
    for (const Click& c : clicks)
        EXPECT_EQ(label->HitTest(c.x, c.y, false), c.hit) << c.x << ", " << c.y;

    // Turned a quarter, the text runs up from its corner.
    label->SetAngle(90);
    // Turned 90 degrees anticlockwise, the text's middle (w/2, h/2) from the start moves to (-h/2,
    // w/2), so the unturned middle no longer hits.
    EXPECT_TRUE(label->HitTest(11 - h / 2, 7 + w / 2, false));
    EXPECT_FALSE(label->HitTest(11 + w / 2, 7 + h / 2, false));
    // A turn below 0.00001 degrees is no turn.
    label->SetAngle(0.000005f);
    EXPECT_TRUE(label->HitTest(11 + w / 2, 7 + h - 0.02f, false));

    // A free label stands at its X and Y.
    CLabelFlag* free = Label("HH", "", 1, 2);
    // A free label has no centre to add, so its text starts at (1, 2) and the spot over the piece
    // misses.
    EXPECT_TRUE(free->HitTest(1 + w / 2, 2 + h / 2, false));
    EXPECT_FALSE(free->HitTest(11 + w / 2, 7 + h / 2, false));
}

TEST_F(LabelFlagTest, RubberBandMeetsTheTurnedTextsBox)
{
    CLabelFlag* label = Label("HH", "", 2, 3);
    CPolylineFArray outlines;
    GetStringPolys(2, 3, "HH", outlines, 1, 0, false, 17);
    float x0, y0, x1, y1;
    ASSERT_TRUE(BoxOf(outlines, x0, y0, x1, y1));
    // Boxes are tested for overlap with the text's box: 0.01 of overlap selects, a shared edge
    // does not, and corners given in either order work.
    EXPECT_TRUE(label->Select(x1 - 0.01f, y0, x1 + 5, y1, false));
    EXPECT_FALSE(label->Select(x1, y0, x1 + 5, y1, false)); // touching is not enough
    EXPECT_TRUE(label->Select(x1 + 5, y1 + 5, x0 + 0.1f, y0 + 0.1f, false));
    // Turned a half, the text lies left of and below its corner.
    label->SetAngle(180);
    // At 180 degrees the text spans left of x 2 and below y 3. The box right of the unturned text
    // therefore misses, and one below and left of the start hits.
    EXPECT_FALSE(label->Select(x1 - 0.01f, y0, x1 + 5, y1, false));
    EXPECT_TRUE(label->Select(0, 0, 1.9f, 2.9f, false));
}

TEST_F(LabelFlagTest, EmptyOrOrphanedLabelsAreNotPickedOrOutlined)
{
    // Empty text and a piece name that no piece has are both left out of hits, selection and
    // outlines, even for a box covering the whole drawing.
    CLabelFlag* empty = Label("", "P", 0, 0);
    CLabelFlag* orphan = Label("HH", "Gone", 0, 0);
    for (CLabelFlag* label : {empty, orphan})
    {
        EXPECT_FALSE(label->HitTest(10.5f, 5.5f, false));
        EXPECT_FALSE(label->HitTest(0.5f, 0.5f, false));
        EXPECT_FALSE(label->Select(-100, -100, 100, 100, false));
        CPolylineFArray notches;
        label->MakePolyline(piece, &notches, nullptr, nullptr, false, false);
        EXPECT_EQ(notches.GetCount(), 0u);
    }
}

TEST_F(LabelFlagTest, OutlinesGoToTheLabelsOwnPieceOnly)
{
    // Offset (-3, 1) from the centre (10, 5) puts the text's start at (7, 6). The label's outlines
    // must match GetStringPolys there with height 0.5 and angle 90, outline for outline, by point
    // count and first point.
    CLabelFlag* label = Label("HH", "P", -3, 1, 0.5f);
    label->SetAngle(90);
    CPolylineFArray want;
    ASSERT_TRUE(GetStringPolys(7, 6, "HH", want, 0.5f, 90, false, 17));
    ASSERT_GT(want.GetCount(), 0u);

    CPolylineFArray notches, cutters, holes;
    label->MakePolyline(piece, &notches, &cutters, &holes, false, false);
    ASSERT_EQ(notches.GetCount(), want.GetCount());
    for (unsigned i = 0; i < want.GetCount(); ++i)
    {
        ASSERT_EQ(notches[i].GetCount(), want[i].GetCount());
        float ax, ay, bx, by;
        notches[i].GetPoint(0, ax, ay);
        want[i].GetPoint(0, bx, by);
        EXPECT_FLOAT_EQ(ax, bx);
        EXPECT_FLOAT_EQ(ay, by);
    }
    // Label outlines go into the notch list only.
    EXPECT_EQ(cutters.GetCount(), 0u);
    EXPECT_EQ(holes.GetCount(), 0u);

    // Another piece, no piece, or a free label: nothing.
    CPiece* other = store.AddPiece("Q");
    other->AddObject(CPiece::FRAME, Line(0, 0, 1, 1));
    CPolylineFArray none;
    label->MakePolyline(other, &none, nullptr, nullptr, false, false);
    label->MakePolyline(nullptr, &none, nullptr, nullptr, false, false);
    Label("HH", "", 1, 1)->MakePolyline(piece, &none, nullptr, nullptr, false, false);
    EXPECT_EQ(none.GetCount(), 0u);

    // Through the group, with the notches of the piece.
    CPolylineFArray all;
    // The group's outlines for the piece are just this label's, since the free label adds none and
    // the piece has no notches here.
    store.GetFlags().MakePolylines(piece, &all, nullptr, nullptr, false);
    EXPECT_EQ(all.GetCount(), want.GetCount());
}

TEST_F(LabelFlagTest, LabelsFollowTheirPiece)
{
    CFlagGroup& group = store.GetFlags();
    CLabelFlag* a = Label("A", "P", 3, 4);
    a->SetAngle(10);
    CLabelFlag* b = Label("B", "P", 1, 0);
    CLabelFlag* other = Label("C", "Q", 1, 1);
    CLabelFlag* free = Label("D", "", 1, 1);

    // Turning the piece turns its labels about its centre.
    group.RotateLabelFlag(wxString("P"), 90);
    EXPECT_FLOAT_EQ(a->GetAngle(), 100);
    EXPECT_NEAR(a->GetX(), -4, 1e-5);
    EXPECT_NEAR(a->GetY(), 3, 1e-5);
    EXPECT_NEAR(b->GetX(), 0, 1e-5);
    EXPECT_NEAR(b->GetY(), 1, 1e-5);
    EXPECT_EQ(other->GetAngle(), 0);
    EXPECT_EQ(free->GetX(), 1);

    // Renamed and copied with the piece.
    group.RenamePiece(wxString("P"), wxString("R"));
    EXPECT_EQ(a->GetPieceName(), wxString("R"));
    EXPECT_EQ(other->GetPieceName(), wxString("Q"));
    ASSERT_TRUE(store.RenamePiece("P", "R")); // the store tells the group too
    // Copying to the same name adds nothing but still returns true. Copying to S appends copies of
    // a and b, in that order, at the end.
    EXPECT_TRUE(group.CopyFlag(wxString("R"), wxString("R")));
    EXPECT_EQ(group.GetCount(), 4);
    EXPECT_TRUE(group.CopyFlag(wxString("R"), wxString("S")));
    ASSERT_EQ(group.GetCount(), 6);
    auto* copyA = static_cast<CLabelFlag*>(group.GetFlag(4));
    EXPECT_EQ(copyA->GetPieceName(), wxString("S"));
    EXPECT_EQ(copyA->GetLabel(), wxString("A"));
    EXPECT_EQ(static_cast<CLabelFlag*>(group.GetFlag(5))->GetLabel(), wxString("B"));
    // Copying the flags of objects leaves labels alone; so does deleting
    // an object.
    const int edge = Line(0, 0, 1, 0)->GetID();
    // Even with a's edge set to the object, neither the object-level copy nor deleting the object
    // changes the label count.
    a->SetEdge(edge);
    EXPECT_TRUE(group.CopyFlag(edge, 1234, &store));
    EXPECT_EQ(group.GetCount(), 6);
    EXPECT_TRUE(store.DeleteObject(edge));
    EXPECT_EQ(group.GetCount(), 6);

    // Deleted with the piece.
    group.DeletePiece(&store, "S");
    // Deleting S removes its two copies; a null piece removes nothing.
    EXPECT_EQ(group.GetCount(), 4);
    group.DeletePiece(static_cast<CPiece*>(nullptr));
    EXPECT_EQ(group.GetCount(), 4);
}

TEST_F(LabelFlagTest, AFreedLabelStaysWhereItStood)
{
    CLabelFlag* label = Label("HH", "P", 1, 2);
    float x = 0, y = 0;
    // The anchor is centre plus offset: (10 + 1, 5 + 2) = (11, 7).
    ASSERT_TRUE(label->GetAnchor(x, y));
    EXPECT_FLOAT_EQ(x, 11);
    EXPECT_FLOAT_EQ(y, 7);
    // Freeing clears the piece name and stores the anchor as X and Y, so the label keeps its place
    // on the drawing.
    store.GetFlags().RepealPiece(piece);
    EXPECT_EQ(label->GetPieceName(), wxString());
    EXPECT_FLOAT_EQ(label->GetX(), 11);
    EXPECT_FLOAT_EQ(label->GetY(), 7);
    // It no longer follows the piece.
    store.GetFlags().RotateLabelFlag(wxString("P"), 90);
    EXPECT_FLOAT_EQ(label->GetX(), 11);
    store.DeletePiece("P");
    // Deleting P no longer removes the freed label, which is the only flag left.
    EXPECT_EQ(store.GetFlags().GetCount(), 1);
    EXPECT_TRUE(label->HitTest(11.05f, 7.5f, false));
}

TEST_F(LabelFlagTest, LabelsWithoutAnEdgeTakePartWhateverIsShown)
{
    CLabelFlag* label = Label("HH", "P", 1, 2);
    // Whether the group's first argument is false or true, a label with no edge is found by hit
    // testing, and selection over the whole piece counts it once.
    EXPECT_EQ(store.GetFlags().HitTest(false, &store, 11.05f, 7.5f, false), label);
    EXPECT_EQ(store.GetFlags().HitTest(true, &store, 11.05f, 7.5f, false), label);
    wxArrayInt out;
    EXPECT_EQ(store.GetFlags().Select(false, &store, 0, 0, 30, 30, false, out), 1);

    // Deleting the piece deletes its labels.
    store.DeletePiece("P");
    EXPECT_EQ(store.GetFlags().GetCount(), 0);
}
