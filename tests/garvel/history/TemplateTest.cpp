// Sewing templates: rectangle, hull and frame-line plates, fixing slots,
// rounded corners and renaming.
#include <algorithm>
#include <cmath>

#include "tests/garvel/history/ShapeFixture.h"
#include "garvel/piece/SewEdgeData.h"
#include "tests/support/CommaLocale.h"

namespace {
// Mirrors one template step's fields; Template3 and Template1 write them in a fixed order, and the
// reader under test consumes them in that same order, so reordering writes changes the payload,
// not just the layout.
struct TemplateForm
{
    wxString name = "Plate";
    // Chooses the payload shape: in step 102 kind 0 carries margins and slot settings, and every
    // other kind carries a seam instead. Kind 2 also writes an inner id list when not built from a
    // piece, and the tests expect kind 3 to be refused.
    int kind = 0;
    float margin[4] = {0, 0, 0, 0}; // left, top, right, bottom
    bool fixSlots = false;
    int slotCount = 0;
    float spacing = 0;
    int slotShape = 0;
    float slotWidth = 0;
    float slotDepth = 0;
    float seam = 0;
    // Switches WriteSource between writing a piece name and writing id lists, so only one of piece
    // or ids reaches the payload.
    bool fromPiece = false;
    wxString piece;
    std::vector<int> ids;
    std::vector<int> inner;
    float textHeight = 2;
    float textAngle = 0;
    bool corners[4] = {false, false, false, false}; // left-top, right-top, left-bottom, right-bottom
    float radius = 0;
};

// Writes the source block shared by both step layouts: the flag, then either the piece name or the
// ids (plus the inner ids for kind 2), then text height and angle.
void WriteSource(CMemFile& f, const TemplateForm& s)
{
    f.Write(s.fromPiece);
    if (s.fromPiece)
        f.Write(s.piece);
    else
    {
        Edits::WriteIds(f, s.ids);
        if (s.kind == 2)
            Edits::WriteIds(f, s.inner);
    }
    f.Write(s.textHeight);
    f.Write(s.textAngle);
}

// Writes four corner flags in the order of the corners array, then the radius; step 102 always
// ends with this, while step 99 never does and step 101 does.
void WriteCorners(CMemFile& f, const TemplateForm& s)
{
    for (bool c : s.corners)
        f.Write(c);
    f.Write(s.radius);
}

// Type 102.
std::string Template3(const TemplateForm& s)
{
    CMemFile f;
    f.Write(s.name);
    f.Write(int32_t(s.kind));
    // Only kind 0 has margins and slot fields; any other kind has a single seam float in their
    // place, so the reader must branch on kind before reading on.
    if (s.kind == 0)
    {
        for (float m : s.margin)
            f.Write(m);
        f.Write(s.fixSlots);
        f.Write(int32_t(s.slotCount));
        f.Write(s.spacing);
        f.Write(int32_t(s.slotShape));
        f.Write(s.slotWidth);
        f.Write(s.slotDepth);
    }
    else
        f.Write(s.seam);
    WriteSource(f, s);
    WriteCorners(f, s);
    return Steps::Bytes(f);
}

// Type 99; type 101 with the corners after it.
std::string Template1(const TemplateForm& s, bool withCorners = false)
{
    CMemFile f;
    f.Write(s.name);
    // Unlike step 102, the seam comes before the kind and is written for every kind, and there are
    // no margin or slot fields.
    f.Write(s.seam);
    f.Write(int32_t(s.kind));
    WriteSource(f, s);
    if (withCorners)
        WriteCorners(f, s);
    return Steps::Bytes(f);
}

// Type 100.
std::string Rename(const wxString& from, const wxString& to, float height, float angle)
{
    // Payload order is old name, new name, then the text height and angle the renamed plate takes.
    CMemFile f;
    f.Write(from);
    f.Write(to);
    f.Write(height);
    f.Write(angle);
    return Steps::Bytes(f);
}

class Templates : public ShapeTest
{
protected:
    // Returns null when the store has no piece of that name, which several tests assert directly.
    CPiece* Plate(const wxString& name = "Plate") const { return Store()->GetPiece(name); }

    // The frame objects' ends, as "type:x1,y1-x2,y2".
    std::vector<std::string> Frame(const wxString& name = "Plate") const
    {
        std::vector<std::string> out;
        CPiece* piece = Plate(name);
        // The piece check ends the loop at once for a missing plate, so Frame then returns an
        // empty vector instead of dereferencing null.
        for (size_t i = 0; piece && i < piece->GetFrame().GetCount(); ++i)
        {
            CDataObj* obj = Store()->GetObject(piece->GetFrame()[i]);
            // Each entry is the object's type digit, then its first and last points; an id naming
            // no object shows as "?".
            out.push_back(obj ? std::to_string(obj->GetType()) + ":" + Xy(obj->Point(0)) + "-" +
                                    Xy(obj->Point(obj->NumPoints() - 1))
                              : "?");
        }
        return out;
    }

    std::vector<std::pair<float, float>> Points(int id) const
    {
        std::vector<std::pair<float, float>> out;
        CDataObj* obj = Store()->GetObject(id);
        // An id that names no object yields an empty list.
        for (int i = 0; obj && i < obj->NumPoints(); ++i)
            out.emplace_back(obj->Point(i)->x(), obj->Point(i)->y());
        return out;
    }

    // The middles of the slots cut into a side running along y = 0: each
    // pair of points at the bottom of a square slot.
    std::vector<float> SlotMiddles(int id, float depth) const
    {
        std::vector<float> out;
        const auto pts = Points(id);
        // Two neighbouring points both within 1e-4 of y = depth form a slot bottom, and their mean
        // x is reported; e.g. bottom points at x 4.5 and 5.5 give 5.
        for (size_t i = 0; i + 1 < pts.size(); ++i)
            if (std::fabs(pts[i].second - depth) < 1e-4 && std::fabs(pts[i + 1].second - depth) < 1e-4)
                out.push_back((pts[i].first + pts[i + 1].first) / 2);
        return out;
    }
};

TEST_F(Templates, ARectangleOfOneLineTakesItsBoxAndMargins)
{
    ASSERT_TRUE(Add(2, Steps::Line(0, 0, 10, 5)));
    TemplateForm form;
    form.ids = {1};
    ASSERT_TRUE(Add(102, Template3(form)));
    ASSERT_NE(Plate(), nullptr);
    // Sides run round the box from (0,0), each starting where the previous one ends.
    EXPECT_EQ(Frame(), (std::vector<std::string>{"1:0,0-10,0", "1:10,0-10,5", "1:10,5-0,5", "1:0,5-0,0"}));
    EXPECT_EQ(Plate()->GetMaterial(), wxString::FromUTF8("模板"));
    EXPECT_FALSE(Plate()->IsPiece());
    EXPECT_TRUE(Plate()->IsInnerObj(1));
    EXPECT_FLOAT_EQ(Plate()->GetTextHeight(), 2);
    // The sides share their corners.
    CPiece* plate = Plate();
    EXPECT_EQ(Store()->GetObject(plate->GetFrame()[0])->Point(1), Store()->GetObject(plate->GetFrame()[1])->Point(0));
    EXPECT_EQ(Store()->GetObject(plate->GetFrame()[3])->Point(1), Store()->GetObject(plate->GetFrame()[0])->Point(0));

    form.name = "Wide";
    form.margin[0] = 1;
    form.margin[3] = 2;
    ASSERT_TRUE(Add(102, Template3(form)));
    // With left margin 1 and bottom margin 3-index 2, the left side moves from x 0 to -1 and its
    // lower end from y 0 to -2, while top margin 0 keeps y 5.
    EXPECT_EQ(Frame("Wide")[3], "1:-1,5--1,-2");

    // Another kind, or no source at all, makes nothing.
    const std::string before = SaveBlock(Store());
    form.name = "Bad";
    form.kind = 3;
    EXPECT_FALSE(Add(102, Template3(form)));
    form.kind = 0;
    form.ids = {};
    EXPECT_FALSE(Add(102, Template3(form)));
    form.kind = 1;
    // Step 99 with an empty id list is refused as well.
    EXPECT_FALSE(Add(99, Template1(form)));
    EXPECT_EQ(SaveBlock(Store()), before);
    EXPECT_EQ(Plate("Bad"), nullptr);
}

TEST_F(Templates, HullSidesFollowTheTurnsOfTheOutline)
{
    Square();
    ASSERT_TRUE(Add(41, Shapes::Circle2(Steps::Free(30, 30), "5")));
    ASSERT_TRUE(Store()->GetObject(5) && Store()->GetObject(5)->IsCircle());
    TemplateForm form;
    form.kind = 1;
    form.ids = {1, 2, 3, 4};
    ASSERT_TRUE(Add(102, Template3(form)));
    EXPECT_EQ(Frame().size(), 4u);
    // Checks only the type digit of each side, not its ends.
    for (const std::string& side : Frame())
        EXPECT_EQ(side[0], '1') << side;

    // A circle turns by less than 5 degrees a vertex: one closed spline.
    form.name = "Round";
    form.ids = {5};
    ASSERT_TRUE(Add(102, Template3(form)));
    ASSERT_EQ(Frame("Round").size(), 1u);
    EXPECT_EQ(Frame("Round")[0][0], '2');

    // A seam moves the outline out; the sides meet at their crossings.
    form.name = "Seamed";
    form.ids = {1, 2, 3, 4};
    form.seam = 1;
    ASSERT_TRUE(Add(102, Template3(form)));
    // Seam 1 pushes every side of the 0 to 10 square out by 1, so the corners land at -1 and 11
    // where neighbouring sides cross.
    EXPECT_EQ(Frame("Seamed"), (std::vector<std::string>{"1:-1,-1-11,-1", "1:11,-1-11,11", "1:11,11--1,11",
                                                          "1:-1,11--1,-1"}));
    // Step 99 offsets rectangles too.
    form.name = "Older";
    form.kind = 0;
    // Template1 writes the seam for every kind, so a kind 0 step 99 is offset by 1 as well.
    ASSERT_TRUE(Add(99, Template1(form)));
    EXPECT_EQ(Frame("Older")[0], "1:-1,-1-11,-1");
}

TEST_F(Templates, ATemplateFromAPieceTakesItsObjects)
{
    Square();
    Piece();
    TemplateForm form;
    form.fromPiece = true;
    form.piece = "Front";
    ASSERT_TRUE(Add(102, Template3(form)));
    // Building from the piece consumes it; the name no longer resolves.
    EXPECT_EQ(Store()->GetPiece("Front"), nullptr);
    ASSERT_NE(Plate(), nullptr);
    // The seam lines were made objects; the old outline became inner
    // lines too, and the box is that of the seam.
    for (int id = 1; id <= 4; ++id)
        EXPECT_TRUE(Plate()->IsInnerObj(id)) << id;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ASSERT_TRUE(Plate()->GetBoundBox(x1, y1, x2, y2));
    EXPECT_FLOAT_EQ(x1, -1);
    EXPECT_FLOAT_EQ(x2, 11);
    EXPECT_FLOAT_EQ(y2, 11);
    // The bottom reaches lower than -2.9, beyond the 1 unit the other sides move out.
    EXPECT_LT(y1, -2.9f);

    // Frame lines: the piece's seam lines become the frame.
    Square();
    Piece();
    form.kind = 2;
    form.name = "Frame";
    ASSERT_TRUE(Add(102, Template3(form)));
    EXPECT_EQ(Store()->GetPiece("Front"), nullptr);
    ASSERT_NE(Plate("Frame"), nullptr);
    EXPECT_EQ(Plate("Frame")->GetFrame().GetCount(), 4u);
    EXPECT_FALSE(Plate("Frame")->IsPiece());

    const std::string before = SaveBlock(Store());
    form.piece = "Missing";
    EXPECT_FALSE(Add(102, Template3(form)));
    EXPECT_EQ(SaveBlock(Store()), before);
}

TEST_F(Templates, FixingSlotsSitAtTheMiddleAndAtTheSpacing)
{
    ASSERT_TRUE(Add(2, Steps::Line(0, 0, 10, 5)));
    struct Case
    {
        int count;
        float spacing;
        std::vector<float> middles;
    };
    // The bottom side is 10 long, so the middle is 5 and further slots sit at 5 plus or minus the
    // spacing; e.g. count 3, spacing 3 gives 2, 5, 8, and count 2 gives 2, 8. The last two rows
    // use counts near the int range.
    const Case cases[] = {
        {1, 3, {5}},
        {2, 3, {2, 8}},
        {3, 3, {2, 5, 8}},
        {4, 3, {2, 8}},    // the halves hold one slot each beyond the middle
        {3, 4.6f, {5}},    // a half too short for more than the middle
        {2, 4.6f, {}},
        {3, 0, {5}},       // no spacing: only the middle of an odd count
        {2, 0, {}},
        {2000000000, 0, {}},
        {2000000001, 1e-30f, {5}},
    };
    // Numbers the plate names so each case adds a plate of its own rather than reusing a name.
    int n = 0;
    for (const Case& c : cases)
    {
        TemplateForm form;
        form.name = wxString::Format("P%d", n++);
        form.ids = {1};
        form.fixSlots = true;
        form.slotCount = c.count;
        form.spacing = c.spacing;
        form.slotWidth = 1;
        form.slotDepth = 2;
        // Four rounded corners, no radius: the bottom side takes them.
        std::fill(form.corners, form.corners + 4, true);
        // Huge counts must end by themselves: the test's time-out catches a loop that does not.
        ASSERT_TRUE(Add(102, Template3(form))) << c.count;
        const int bottom = Plate(form.name)->GetFrame()[0];
        EXPECT_EQ(SlotMiddles(bottom, 2), c.middles) << c.count << " " << c.spacing;
        const auto pts = Points(bottom);
        // Whatever the slots, the bottom side still starts and ends at the box corners (0,0) and
        // (10,0).
        EXPECT_EQ(Xy(Store()->GetObject(bottom)->Point(0)), "0,0");
        EXPECT_EQ(Xy(Store()->GetObject(bottom)->Point(int(pts.size()) - 1)), "10,0");
    }
}

TEST_F(Templates, FixingSlotsTakeTheSideBetweenRoundedCornersAndRoundBottoms)
{
    // Gives a 40 by 20 box, so one slot of width 4 centred on a 40-long side opens at 18 and 22.
    ASSERT_TRUE(Add(2, Steps::Line(0, 0, 40, 20)));
    TemplateForm form;
    form.ids = {1};
    form.fixSlots = true;
    form.slotCount = 1;
    form.slotWidth = 4;
    form.slotShape = 1;
    // Right-top and right-bottom only: the left side, running down.
    form.corners[1] = form.corners[3] = true;
    form.slotDepth = 2;
    form.name = "Left";
    ASSERT_TRUE(Add(102, Template3(form)));
    // Frame index 3 is the left side; with round slot bottoms it is a spline whose furthest x
    // equals the slot depth 2.
    const int left = Plate("Left")->GetFrame()[3];
    EXPECT_TRUE(Store()->GetObject(left)->IsSpline());
    float most = 0;
    for (const auto& p : Points(left))
        most = std::max(most, p.first);
    EXPECT_NEAR(most, 2, 1e-3);

    struct Case
    {
        float depth, wall;
    };
    // Each case expects straight walls up to y = wall and the deepest point at depth; in the first
    // the round part is 2 deep, half the width 4, and in the second the wall is half the depth.
    for (const Case c : {Case{10, 8}, Case{3, 1.5f}})
    {
        // Together with the next line this leaves only left-top and right-top rounded, and frame
        // index 0 is then checked.
        form.corners[1] = form.corners[3] = false;
        form.corners[0] = form.corners[1] = true;
        form.slotDepth = c.depth;
        // %g gives names such as "D10" and "D3", one plate per case.
        form.name = wxString::Format("D%g", double(c.depth));
        ASSERT_TRUE(Add(102, Template3(form)));
        const auto pts = Points(Plate(form.name)->GetFrame()[0]);
        auto has = [&](float x, float y) {
            return std::any_of(pts.begin(), pts.end(), [&](const std::pair<float, float>& p) {
                return std::fabs(p.first - x) < 1e-3 && std::fabs(p.second - y) < 1e-3;
            });
        };
        EXPECT_TRUE(has(18, 0) && has(22, 0)) << c.depth;
        EXPECT_TRUE(has(18, c.wall) && has(22, c.wall)) << c.depth;
        float deepest = 0;
        for (const auto& p : pts)
            deepest = std::max(deepest, p.second);
        EXPECT_NEAR(deepest, c.depth, 1e-3);
    }
}

TEST_F(Templates, RoundedCornersCutByTheRadiusWhateverTheLocale)
{
    ASSERT_TRUE(Add(2, Steps::Line(0, 0, 10, 5)));
    TemplateForm form;
    form.ids = {1};
    form.corners[0] = true;
    form.radius = 1.5f;
    {
        // The locale change lasts only for this block; the step is added while it is active and
        // must still cut a 1.5 radius.
        CommaLocale comma;
        ASSERT_TRUE(comma.Active());
        ASSERT_TRUE(Add(102, Template3(form)));
    }
    // Left side, top side and the arc between (0, 3.5) and (1.5, 5).
    const std::vector<std::string> frame = Frame();
    // Four sides plus one arc for the single rounded left-top corner: 5 - 1.5 = 3.5 on the left
    // side and 0 + 1.5 on the top. The arc may run either way, so both orders are accepted.
    ASSERT_EQ(frame.size(), 5u);
    const bool arc = std::find(frame.begin(), frame.end(), "2:1.5,5-0,3.5") != frame.end() ||
                     std::find(frame.begin(), frame.end(), "2:0,3.5-1.5,5") != frame.end();
    EXPECT_TRUE(arc) << frame[0] << " " << frame[4];
    EXPECT_NE(std::find(frame.begin(), frame.end(), "1:0,3.5-0,0"), frame.end());

    // Step 101: step 99 then the corners; a radius of nothing rounds none.
    form.name = "Tiny";
    std::fill(form.corners, form.corners + 4, true);
    // A radius this small rounds nothing, leaving the four plain sides.
    form.radius = 0.000001f;
    ASSERT_TRUE(Add(101, Template1(form, true)));
    EXPECT_EQ(Frame("Tiny").size(), 4u);
    form.name = "All";
    form.radius = -1;
    ASSERT_TRUE(Add(101, Template1(form, true)));
    // Four sides and four arcs.
    EXPECT_EQ(Frame("All").size(), 8u);
}

TEST_F(Templates, AFlatBoxHasNoCornersToRound)
{
    // Its one outline object has one corner point.
    ASSERT_TRUE(Add(2, Steps::Line(0, 0, 10, 0)));
    TemplateForm form;
    form.ids = {1};
    std::fill(form.corners, form.corners + 4, true);
    form.radius = 1;
    ASSERT_TRUE(Add(101, Template1(form, true)));
    // The box has zero height, so even with every corner flagged and radius 1 the frame stays one
    // object.
    EXPECT_EQ(Frame().size(), 1u);
}

TEST_F(Templates, ASeamLineOfOnePointLeavesItsOutlineObject)
{
    // The others are replaced by their seam lines.
    Square();
    Piece();
    CSewEdgeData* seam = Store()->GetPiece("Front")->GetSewEdge(3);
    ASSERT_NE(seam, nullptr);
    // Cuts seam 3 down to a single point.
    while (seam->GetCount() > 1)
        seam->RemoveData(0);
    TemplateForm form;
    form.name = "FromPiece";
    form.fromPiece = true;
    form.piece = "Front";
    ASSERT_TRUE(Add(102, Template3(form)));
    CPiece* plate = Plate("FromPiece");
    ASSERT_NE(plate, nullptr);
    // The three seam lines and the four outline objects.
    EXPECT_EQ(plate->GetInner().GetCount(), 7u);
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ASSERT_TRUE(plate->GetBoundBox(x1, y1, x2, y2));
    EXPECT_FLOAT_EQ(y2, 11);
}

TEST_F(Templates, RenamingSetsTheTextAndFailsOnATakenName)
{
    ASSERT_TRUE(Add(2, Steps::Line(0, 0, 10, 5)));
    TemplateForm form;
    form.ids = {1};
    ASSERT_TRUE(Add(102, Template3(form)));
    form.name = "Other";
    ASSERT_TRUE(Add(102, Template3(form)));
    // Renaming onto a name already taken is refused, as is renaming a plate that does not exist.
    EXPECT_FALSE(Add(100, Rename("Plate", "Other", 3, 45)));
    EXPECT_FALSE(Add(100, Rename("Nothing", "New", 3, 45)));
    ASSERT_TRUE(Add(100, Rename("Plate", "New", 3, 45)));
    ASSERT_NE(Plate("New"), nullptr);
    EXPECT_FLOAT_EQ(Plate("New")->GetTextHeight(), 3);
    EXPECT_FLOAT_EQ(Plate("New")->GetTextAngle(), 45);
}

TEST_F(Templates, DamagedPayloadsFailWithoutChange)
{
    ASSERT_TRUE(Add(2, Steps::Line(0, 0, 10, 5)));
    const std::string before = SaveBlock(Store());
    TemplateForm form;
    form.ids = {1};
    form.corners[0] = true;
    form.radius = 1;
    const std::pair<int, std::string> payloads[] = {
        {102, Template3(form)}, {99, Template1(form)}, {101, Template1(form, true)}, {100, Rename("a", "b", 1, 0)}};
    // Every prefix shorter than the full payload, from zero bytes up, must be refused and leave
    // the store unchanged; the complete payload itself is not added here.
    for (const auto& p : payloads)
        for (size_t n = 0; n < p.second.size(); ++n)
        {
            EXPECT_FALSE(Add(p.first, p.second.substr(0, n))) << p.first << " " << n;
            EXPECT_EQ(SaveBlock(Store()), before);
        }
    // A count beyond the payload.
    CMemFile f;
    // Builds a step 99 payload by hand in Template1's order: name, seam, kind, source flag, then
    // the id part holding the oversized count.
    f.Write(wxString("Plate"));
    f.Write(0.0f);
    f.Write(int32_t(1));
    f.Write(false);
    f.Write(int32_t(0x7FFFFFFF));
    EXPECT_FALSE(Add(99, Steps::Bytes(f)));
    EXPECT_EQ(SaveBlock(Store()), before);
}
} // namespace
