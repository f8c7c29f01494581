// What the dart hill and the two translate-dart tools need of the user's
// picks, one table over the three: a selection the step would fail on is
// let go before anything is recorded, with the tool's own message (never
// the history's "The step could not be done"), and a selection the step
// takes is recorded byte for byte as ever.
#include <cmath>
#include <cstring>
#include <ostream>

#include "design/piece/ToolDartHill.h"
#include "design/piece/ToolTransDart.h"
#include "design/piece/ToolTransDart2.h"
#include "design/piece/TransDart2Dlg.h"
#include "design/piece/TransDartDlg.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointManage.h"
#include "tests/design/piece/DartFixture.h"

namespace {
// The ids a case's drawing made that its picks and its payload name.
struct Ids
{
    int leg1 = -1;
    int leg2 = -1;
    int line = -1;
    std::vector<int> turning;
};

class ToolDartNeedsTest;

// How the user ends the picks: nothing more (the tool records or opens
// its dialog at the last pick), a right click, and what the dialog gets.
enum class Ending
{
    Picks,
    RightClick
};
enum class Dialog
{
    None,
    Ok,
    SwapThenOk
};

struct NeedCase
{
    const char* name;
    int tool;
    // Opens the case's drawing and notes the ids.
    void (*draw)(ToolDartNeedsTest& test, Ids& ids);
    std::vector<std::pair<float, float>> picks;
    Ending ending;
    Dialog dialog;
    // The tool's message (a message id); null for a selection the step
    // takes.
    const char* needs;
};

void PrintTo(const NeedCase& c, std::ostream* os)
{
    *os << c.name;
}

const char* const HillNeeds = "The legs' open ends must be end points of the outline. Split the edge where a leg ends "
                              "on it, or draw the outline as a chain.";
const char* const TurnNeeds = "The objects that turn must begin at a leg's open end. Split the edge where a leg ends "
                              "on it, or draw the outline as a chain.";
const char* const AcrossTheMouth = "An edge of the outline runs across the dart's mouth, from one leg's open end to "
                                   "the other's. Delete that edge and make the piece again, so that its outline runs "
                                   "on from each leg's open end.";
const char* const FoundNone = "No objects to turn were found. Pick the two legs of a piece's dart, which meet at its "
                              "tip; the piece's outline must run on from their open ends as one chain.";

class ToolDartNeedsTest : public DartToolTest, public ::testing::WithParamInterface<NeedCase>
{
public:
    // ---- the drawings

    // A dart of free lines whose legs meet at (10,10) and end at (9,0) and
    // (11,0), points that lie on the edge (0,0)-(20,0) but do not split it.
    static void LegsOnAnEdge(ToolDartNeedsTest& t, Ids& ids)
    {
        t.OpenDrawing([&](Drawing& d) {
            d.Line(0, 0, 20, 0);
            const int h = d.Point(10, 10);
            ids.leg1 = d.Join(d.Point(9, 0), h);
            ids.leg2 = d.Join(h, d.Point(11, 0));
        });
    }

    // The same legs with the mouth (9,0)-(11,0) and nothing else at their
    // open ends.
    static void OnlyTheMouth(ToolDartNeedsTest& t, Ids& ids)
    {
        t.OpenDrawing([&](Drawing& d) {
            const int b = d.Point(9, 0), c = d.Point(11, 0), h = d.Point(10, 10);
            d.Join(b, c);
            ids.leg1 = d.Join(b, h);
            ids.leg2 = d.Join(h, c);
        });
    }

    // The piece "Front" (0,0)-(20,0)-(20,20)-(0,20) whose bottom edge is
    // split at (9,0) and (11,0), the mouth of a dart whose legs meet at
    // (10,10).
    static void DartInAChain(ToolDartNeedsTest& t, Ids& ids)
    {
        t.OpenDrawing([&](Drawing& d) {
            const int a = d.Point(0, 0), b = d.Point(9, 0), c = d.Point(11, 0), e = d.Point(20, 0),
                      f = d.Point(20, 20), g = d.Point(0, 20), h = d.Point(10, 10);
            ids.leg1 = d.Join(b, h);
            ids.leg2 = d.Join(h, c);
            d.Piece("Front", {d.Join(a, b), d.Join(b, c), d.Join(c, e), d.Join(e, f), d.Join(f, g), d.Join(g, a)});
        });
    }

    // The square (0,0)-(20,20) drawn as one rectangle (four lines joined at
    // its corners only), legs from (5,0) and (15,0) on its bottom side to
    // (10,10), and the new dart line (20,15)-(12,11); the bottom and the
    // right side turn.
    static void RectangleInOneDrag(ToolDartNeedsTest& t, Ids& ids)
    {
        t.OpenDrawing([&](Drawing& d) {
            d.Rect(0, 0, "20", "20");
            const int h = d.Point(10, 10);
            ids.leg1 = d.Join(d.Point(5, 0), h);
            ids.leg2 = d.Join(h, d.Point(15, 0));
            ids.line = d.Line(20, 15, 12, 11);
        });
    }

    // The same square in lines joined end to end, its bottom split at the
    // legs' open ends: the bottom right of the dart and the right side
    // turn.
    static void FreeDart(ToolDartNeedsTest& t, Ids& ids)
    {
        t.OpenDrawing([&](Drawing& d) {
            const int a = d.Point(0, 0), b = d.Point(5, 0), h = d.Point(10, 10), c = d.Point(15, 0),
                      e = d.Point(20, 0), f = d.Point(20, 20), g = d.Point(0, 20);
            ids.leg1 = d.Join(b, h);
            ids.leg2 = d.Join(h, c);
            ids.turning = {d.Join(c, e), d.Join(e, f)};
            d.Join(f, g);
            d.Join(g, a);
            d.Join(a, b);
            ids.line = d.Line(20, 15, 12, 11);
        });
    }

    // The piece "P" (0,0)-(10,0)-(10,10)-(0,10) with a dart in its top
    // edge, legs (4,10)-(5,6)-(6,10) on the outline; the new dart line
    // (8,5)-(10,5), an inner line, meets the right side.
    static void PieceDart(ToolDartNeedsTest& t, Ids& ids)
    {
        int topRight = -1, right = -1;
        t.OpenDrawing([&](Drawing& d) {
            const int a = d.Point(0, 0), b = d.Point(10, 0), c = d.Point(10, 10), e = d.Point(6, 10),
                      h = d.Point(5, 6), f = d.Point(4, 10), g = d.Point(0, 10);
            const int bottom = d.Join(a, b);
            right = d.Join(b, c);
            topRight = d.Join(c, e);
            ids.leg2 = d.Join(e, h);
            ids.leg1 = d.Join(h, f);
            d.Piece("P", {bottom, right, topRight, ids.leg2, ids.leg1, d.Join(f, g), d.Join(g, a)},
                    {d.Line(8, 5, 12, 5)});
        });
        ids.line = t.IdAt(9, 5);
        ids.turning = {topRight, right};
    }

    // The piece "P" of PieceDart with an outline that is not one chain: a
    // free line at x 24 is one of its frame objects too.
    static void BrokenOutline(ToolDartNeedsTest& t, Ids& ids)
    {
        PieceDart(t, ids);
        const int loose = t.AddLine(24, 0, 24, 10);
        t.Store()->GetPiece("P")->GetFrame().Add(loose);
        t.m_canvas->GetActionList()->SaveUndo();
    }

    // The piece "P" (0,0)-(10,0)-(10,10)-(0,10) whose top edge runs on
    // across the dart's mouth (6,10)-(4,10), the legs (4,10)-(5,6)-(6,10)
    // and the new dart line (8,5)-(10,5) its inner lines. When the mouth
    // was drawn after the top edge's right part, the objects that turn are
    // found from the mouth's right end on: the right side, which touches
    // no leg. With mouthFirst the mouth was drawn before the right part:
    // the objects after the second leg begin at its open end, but turned
    // the other way ("Swap trans dir") they begin at the left side.
    static void InnerDart(ToolDartNeedsTest& t, Ids& ids, bool mouthFirst)
    {
        int bottom = -1, right = -1, topRight = -1, left = -1;
        t.OpenDrawing([&](Drawing& d) {
            const int a = d.Point(0, 0), b = d.Point(10, 0), c = d.Point(10, 10), e = d.Point(6, 10),
                      f = d.Point(4, 10), g = d.Point(0, 10);
            bottom = d.Join(a, b);
            right = d.Join(b, c);
            std::vector<int> frame = {bottom, right};
            if (mouthFirst)
            {
                left = d.Join(g, a);
                const int topLeft = d.Join(f, g), mouth = d.Join(e, f);
                topRight = d.Join(c, e);
                frame.insert(frame.end(), {topRight, mouth, topLeft, left});
            }
            else
            {
                topRight = d.Join(c, e);
                const int mouth = d.Join(e, f), topLeft = d.Join(f, g);
                left = d.Join(g, a);
                frame.insert(frame.end(), {topRight, mouth, topLeft, left});
            }
            d.Piece("P", frame);
        });
        const int h = t.AddPoint(5, 6);
        ids.leg1 = t.AddJoin(h, t.PointAt(4, 10));
        ids.leg2 = t.AddJoin(t.PointAt(6, 10), h);
        ids.line = t.AddLine(8, 5, 10, 5);
        CPiece* piece = t.Store()->GetPiece("P");
        for (int id : {ids.leg1, ids.leg2, ids.line})
            piece->AddObject(CPiece::INNER, id);
        t.m_canvas->GetActionList()->SaveUndo();
        // The objects found to turn, one way and the other.
        wxArrayInt set;
        EXPECT_TRUE(FindTransferObjects(ids.leg1, ids.leg2, ids.line, set, t.m_canvas));
        EXPECT_EQ(std::vector<int>(set.begin(), set.end()),
                  (mouthFirst ? std::vector<int>{topRight, right} : std::vector<int>{right}));
        if (mouthFirst)
        {
            EXPECT_TRUE(FindTransferObjects(ids.leg2, ids.leg1, ids.line, set, t.m_canvas));
            EXPECT_EQ(std::vector<int>(set.begin(), set.end()), (std::vector<int>{left, bottom, right}));
        }
    }
    static void InnerDartAcrossTheMouth(ToolDartNeedsTest& t, Ids& ids) { InnerDart(t, ids, false); }
    static void InnerDartTurnedTheOtherWay(ToolDartNeedsTest& t, Ids& ids) { InnerDart(t, ids, true); }

protected:
    // ---- objects added to the open garment's shown size, as a tool's
    // step would (the case then takes a snapshot, the undo floor)
    int AddPoint(float x, float y)
    {
        CPointF* p = Store()->GetPM()->NewPoint();
        p->x(x);
        p->y(y);
        return p->GetID();
    }
    int PointAt(float x, float y)
    {
        unsigned long cursor = 0;
        CPointManage* points = Store()->GetPM();
        for (CPointF* p = points->GetFirstPoint(cursor); p; p = points->GetNextPoint(cursor))
            if (std::fabs(p->x() - x) < 1e-4f && std::fabs(p->y() - y) < 1e-4f)
                return p->GetID();
        ADD_FAILURE() << "no point at " << x << "," << y;
        return -1;
    }
    int AddJoin(int p1, int p2)
    {
        return Store()->AddLine(Store()->GetPoint(p1), Store()->GetPoint(p2))->GetID();
    }
    int AddLine(float x1, float y1, float x2, float y2) { return AddJoin(AddPoint(x1, y1), AddPoint(x2, y2)); }

    // ---- the payloads as the steps read them, written out field by field
    static std::string Int(int32_t v)
    {
        std::string out(4, '\0');
        for (int i = 0; i < 4; ++i)
            out[size_t(i)] = char((uint32_t(v) >> (8 * i)) & 0xFF);
        return out;
    }
    static std::string Float(float v)
    {
        int32_t bits = 0;
        std::memcpy(&bits, &v, 4);
        return Int(bits);
    }
    // The payload a selection the step takes records: step 29 the two
    // legs; steps 31 and 32 the legs, the new line, the scale 0.5 (and the
    // rotation centre 0), then the objects that turn.
    static std::string Payload(int tool, const Ids& ids)
    {
        std::string out = Int(ids.leg1) + Int(ids.leg2);
        if (tool == 50072)
            return out;
        out += Int(ids.line) + Float(0.5f);
        if (tool == 50074)
            out += Int(0);
        out += Int(int32_t(ids.turning.size()));
        for (int id : ids.turning)
            out += Int(id);
        return out;
    }
    static int StepOf(int tool) { return tool == 50072 ? 29 : tool == 50073 ? 31 : 32; }

    bool Busy() const
    {
        if (CToolDartHill* hill = Tool<CToolDartHill>())
            return hill->IsBusy() || hill->GetFirst() >= 0;
        if (CToolTransDart* one = Tool<CToolTransDart>())
            return one->IsBusy() || !one->GetPicks().IsEmpty();
        CToolTransDart2* two = Tool<CToolTransDart2>();
        return two && (two->IsBusy() || !two->GetPicks().IsEmpty());
    }
};
} // namespace

TEST_P(ToolDartNeedsTest, ASelectionTheStepWouldFailOnIsLetGoWithWhatTheToolNeeds)
{
    const NeedCase& c = GetParam();
    Ids ids;
    c.draw(*this, ids);
    SelectTool(c.tool);
    Mark();
    const std::string before = SavedBytes();
    messages->Clear();
    {
        // A dialog where none belongs is cancelled (and counted below).
        ModalDialogDriver user([&](wxDialog* d) {
            if (c.dialog == Dialog::None)
            {
                PressButton(d, wxID_CANCEL);
                return;
            }
            Type(d, c.tool == 50073 ? int(CTransDartDlg::ID_SCALE) : int(CTransDart2Dlg::ID_SCALE2), "0.5");
            if (c.dialog == Dialog::SwapThenOk)
            {
                PressButton(d, CTransDart2Dlg::ID_SWAP);
                EXPECT_TRUE(Enabled(d, wxID_OK)) << "the set the swap found is not empty";
            }
            PressButton(d, wxID_OK);
        });
        for (const auto& at : c.picks)
            Click(at.first, at.second);
        if (c.ending == Ending::RightClick)
            Click(22, -4, Right);
    }
    Settle();
    EXPECT_EQ(DialogsShown(), c.dialog == Dialog::None ? 0 : 1);
    EXPECT_FALSE(Busy()) << "the tool let go of its picks";
    CDataObj* leg = Store()->GetObject(ids.leg1);
    EXPECT_TRUE(leg && !leg->IsSelected()) << "the first leg is there, no longer picked";
    const std::vector<Step> steps = StepsSinceMark();
    if (c.needs)
    {
        EXPECT_EQ(messages->Texts(), (std::vector<wxString>{wxGetTranslation(c.needs)}));
        EXPECT_TRUE(steps.empty()) << "nothing is recorded";
        EXPECT_EQ(SavedBytes(), before) << "the drawing is as it was";
    }
    else
    {
        EXPECT_TRUE(messages->Texts().empty());
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].type, StepOf(c.tool));
        EXPECT_EQ(steps[0].data, Payload(c.tool, ids)) << "the payload is what the step has always read";
    }
}

namespace {
const std::pair<float, float> Leg1 = {9.5f, 5}, Leg2 = {10.5f, 5};
const std::pair<float, float> FreeLeg1 = {7.5f, 5}, FreeLeg2 = {12.5f, 5}, FreeLine = {16, 13},
                              FreeBottom = {17.5f, 0}, FreeSide = {20, 7};
const std::pair<float, float> PieceLeg1 = {4.5f, 8}, PieceLeg2 = {5.5f, 8}, PieceLine = {9, 5};

const NeedCase NeedCases[] = {
    {"DartHillOnLegsDrawnOntoAnEdge", 50072, ToolDartNeedsTest::LegsOnAnEdge, {Leg1, Leg2}, Ending::Picks,
     Dialog::None, HillNeeds},
    {"DartHillOnLegsWithOnlyTheMouthAtTheirOpenEnds", 50072, ToolDartNeedsTest::OnlyTheMouth, {Leg1, Leg2},
     Ending::Picks, Dialog::None, HillNeeds},
    {"DartHillOnADartInAChainedOutline", 50072, ToolDartNeedsTest::DartInAChain, {Leg1, Leg2}, Ending::Picks,
     Dialog::None, nullptr},
    {"DartHillOnADartWhoseOutlineRunsAcrossTheMouth", 50072, ToolDartNeedsTest::InnerDartAcrossTheMouth,
     {PieceLeg1, PieceLeg2}, Ending::Picks, Dialog::None, nullptr},
    {"TranslateDartTurningARectangleDrawnInOneDrag", 50073, ToolDartNeedsTest::RectangleInOneDrag,
     {FreeLeg1, FreeLeg2, FreeLine, FreeBottom, FreeSide}, Ending::RightClick, Dialog::None, TurnNeeds},
    {"TranslateDartTurningTheOutlineFromALegsOpenEnd", 50073, ToolDartNeedsTest::FreeDart,
     {FreeLeg1, FreeLeg2, FreeLine, FreeBottom, FreeSide}, Ending::RightClick, Dialog::Ok, nullptr},
    {"TranslateDart2OnAnOutlineThatIsNotOneChain", 50074, ToolDartNeedsTest::BrokenOutline,
     {PieceLeg1, PieceLeg2, PieceLine}, Ending::Picks, Dialog::None, FoundNone},
    {"TranslateDart2WhoseOutlineRunsAcrossTheMouth", 50074, ToolDartNeedsTest::InnerDartAcrossTheMouth,
     {PieceLeg1, PieceLeg2, PieceLine}, Ending::Picks, Dialog::None, AcrossTheMouth},
    {"TranslateDart2TurnedTheOtherWayOntoObjectsThatTouchNoLeg", 50074,
     ToolDartNeedsTest::InnerDartTurnedTheOtherWay, {PieceLeg1, PieceLeg2, PieceLine}, Ending::Picks,
     Dialog::SwapThenOk, AcrossTheMouth},
    {"TranslateDart2OnAPiecesDart", 50074, ToolDartNeedsTest::PieceDart, {PieceLeg1, PieceLeg2, PieceLine},
     Ending::Picks, Dialog::Ok, nullptr},
};
} // namespace

INSTANTIATE_TEST_SUITE_P(DartTools, ToolDartNeedsTest, ::testing::ValuesIn(NeedCases),
                         [](const ::testing::TestParamInfo<NeedCase>& info) { return info.param.name; });
