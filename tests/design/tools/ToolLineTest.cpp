// The line colour and line type tools picking objects with the real
// pointer, and the steps their right press records.
#include <wx/colour.h>

#include "design/canvas/DesignWnd.h"
#include "design/tools/ToolLineColor.h"
#include "design/tools/ToolLineType.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/piece/Piece.h"
#include "tests/design/tools/ToolFixture.h"
#include "tests/garvel/history/PieceFixture.h"
#include "tests/support/ColourDialogAnswer.h"

namespace {
// Fixture for the line colour and line type tool tests. It adds helpers to open three parallel
// lines, click each one, read the id list from a recorded step, and check that the canvas holds no
// selection.
class ToolLineTest : public ToolTest
{
protected:
    // Three free lines: y = 0, 5 and 10, from x = 0 to 10.
    void OpenThreeLines()
    {
        // Each pair goes to Open with a number and the line data built by Steps::Line. The lines
        // lie 5 apart, so a click at x = 5 on each y lands on one line only.
        Open({{2, Steps::Line(0, 0, 10, 0)}, {2, Steps::Line(0, 5, 10, 5)}, {2, Steps::Line(0, 10, 10, 10)}});
    }

    // The three lines clicked from the bottom up; their ids in that order.
    std::vector<int> PickThree()
    {
        // The clicks go at the middle of each line in the order y = 0, 5, 10. IdAt reads the id
        // under the same point, so the vector's order matches the pick order that a step's id list
        // is compared with.
        std::vector<int> ids;
        for (float y : {0.0f, 5.0f, 10.0f})
        {
            Click(5, y);
            ids.push_back(IdAt(5, y));
        }
        return ids;
    }

    // A step's "n, then n ids" tail.
    static std::vector<int> Ids(StepReader& r)
    {
        std::vector<int> ids;
        // The count is read first, then exactly that many ints, so the reader ends just past the
        // tail and the caller can check AtEnd. A count of 0 gives an empty vector.
        const int n = r.Int();
        for (int i = 0; i < n; ++i)
            ids.push_back(r.Int());
        return ids;
    }

    bool NothingSelected() const
    {
        // The canvas data is walked with a cursor from GetFirstObject through GetNextObject. The
        // walk stops at the first selected object, and an empty drawing counts as nothing
        // selected.
        unsigned long cursor = 0;
        CDataManage* data = m_canvas->GetDM();
        for (CDataObj* o = data->GetFirstObject(cursor); o; o = data->GetNextObject(cursor))
            if (o->IsSelected())
                return false;
        return true;
    }
};

TEST_F(ToolLineTest, PureRedIsRecordedRedInTheLowByteAndCancelOnlyResets)
{
    OpenThreeLines();
    // SelectTool returns the base tool; the cast proves the command made a colour tool.
    ASSERT_NE(dynamic_cast<CToolLineColor*>(SelectTool(CToolLineColor::ToolId)), nullptr);
    // Mark sets where StepsSinceMark starts collecting, so only this test's steps are counted.
    Mark();
    const std::vector<int> ids = PickThree();
    EXPECT_TRUE(m_canvas->IsToolBusy());
    {
        // The scoped answer accepts the next colour dialog with pure red. It ends before the steps
        // are read.
        ColourDialogAnswer user(true, wxColour(255, 0, 0));
        Click(20, 20, Right);
        EXPECT_TRUE(user.Shown());
    }
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, CToolLineColor::StepLineColor);
    StepReader r = steps[0].Read();
    // The uint32_t cast compares bit patterns whatever the sign of Int. For red 255, green 0 and
    // blue 0, 0xFF sits in the lowest byte and the higher bytes are 0.
    EXPECT_EQ(uint32_t(r.Int()), 0x000000FFu);
    EXPECT_EQ(Ids(r), ids);
    EXPECT_TRUE(r.AtEnd());
    // Recording the step also drops the canvas selection and leaves the tool idle.
    EXPECT_TRUE(NothingSelected());
    EXPECT_FALSE(m_canvas->IsToolBusy());

    Mark();
    PickThree();
    {
        // false cancels the dialog, so the green colour is never used.
        ColourDialogAnswer user(false, wxColour(0, 255, 0));
        Click(20, 20, Right);
        EXPECT_TRUE(user.Shown());
    }
    EXPECT_TRUE(StepsSinceMark().empty());
    EXPECT_TRUE(Tool<CToolLineColor>()->GetSelection().empty());
    EXPECT_TRUE(NothingSelected());

    // With nothing picked the right press opens no dialog.
    const int shown = DialogsShown();
    Click(20, 20, Right);
    EXPECT_EQ(DialogsShown(), shown);
    EXPECT_TRUE(StepsSinceMark().empty());
}

TEST_F(ToolLineTest, WaveLineRecordsModeFiveAndATwiceClickedObjectIsLetGo)
{
    OpenThreeLines();
    // The command is given by its number. The cast proves it made a line type tool.
    ASSERT_NE(dynamic_cast<CToolLineType*>(SelectTool(10127)), nullptr);
    Mark();
    const std::vector<int> ids = PickThree();
    Click(20, 20, Right);
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, CToolLineType::StepLineType);
    StepReader r = steps[0].Read();
    // The mode comes first, then the ids in pick order.
    EXPECT_EQ(r.Int(), 5);
    EXPECT_EQ(Ids(r), ids);
    EXPECT_TRUE(r.AtEnd());
    // The step is applied as well as recorded: the first picked line now has mode 5.
    EXPECT_EQ(m_canvas->GetDM()->GetObject(ids[0])->GetLineType(), 5);
    EXPECT_TRUE(NothingSelected());

    // Picked and unpicked again: the right press records nothing.
    Mark();
    // (5, 5) is the middle line, ids[1]. The first click picks it and the second lets it go,
    // leaving the tool empty and not busy.
    Click(5, 5);
    EXPECT_TRUE(m_canvas->GetDM()->GetObject(ids[1])->IsSelected());
    Click(5, 5);
    EXPECT_TRUE(Tool<CToolLineType>()->GetSelection().empty());
    EXPECT_FALSE(m_canvas->IsToolBusy());
    EXPECT_TRUE(NothingSelected());
    Click(20, 20, Right);
    EXPECT_TRUE(StepsSinceMark().empty());
}

TEST_F(ToolLineTest, ABoxOverAPieceTakesOnlyTheObjectsItTouches)
{
    PieceSteps::PieceForm front;
    // The piece frame lists object ids 1 to 4; GetPiece below finds it by the name Front.
    front.frame = {1, 2, 3, 4};
    front.keepOld = false;
    Open({{1, Steps::Rect(0, 0, "10", "10")}, {16, PieceSteps::Piece(front)}});
    CPiece* piece = m_canvas->GetDM()->GetPiece(wxS("Front"));
    ASSERT_NE(piece, nullptr);
    // The tool is reached afterwards through Tool<CToolLineType>.
    SelectTool(10422);
    // The small box around the origin touches two of the rectangle's sides. Both are expected to
    // be in the piece frame.
    Drag(-1, -1, 1, 1);
    const wxArrayInt& picked = Tool<CToolLineType>()->GetSelection();
    EXPECT_EQ(picked.size(), 2u);
    for (int id : picked)
        EXPECT_NE(piece->GetFrame().Index(id), wxNOT_FOUND);

    // Esc lets them go and records nothing.
    Mark();
    Key(XK_Escape);
    EXPECT_TRUE(Tool<CToolLineType>()->GetSelection().empty());
    EXPECT_TRUE(NothingSelected());
    EXPECT_TRUE(StepsSinceMark().empty());
}

TEST_F(ToolLineTest, EachLineTypeCommandMakesItsOwnToolWithItsMode)
{
    OpenThreeLines();
    CToolBase* dash = SelectTool(10134);
    // GetLineMode is static, so it reports the mode of the most recently made line type tool, here
    // 2.
    EXPECT_EQ(CToolLineType::GetLineMode(), 2);
    Click(5, 0);
    // The same command keeps the running tool and what it picked.
    EXPECT_EQ(SelectTool(10134), dash);
    EXPECT_EQ(Tool<CToolLineType>()->GetSelection().size(), 1u);
    // Another line type makes a new tool with the new mode.
    SelectTool(10131);
    EXPECT_EQ(CToolLineType::GetLineMode(), 9);
    ASSERT_NE(Tool<CToolLineType>(), nullptr);
    EXPECT_TRUE(Tool<CToolLineType>()->GetSelection().empty());
    EXPECT_TRUE(NothingSelected());
    Mark();
    Click(5, 10);
    Click(20, 20, Right);
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    StepReader r = steps[0].Read();
    // Mode 9 is recorded first, then the one id picked at (5, 10).
    EXPECT_EQ(r.Int(), 9);
    EXPECT_EQ(Ids(r), std::vector<int>{IdAt(5, 10)});
}
} // namespace
