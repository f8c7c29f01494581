// Template split and template hole as the user works them: the "Space
// width" bar, a click on a slot recording step 98 and the slot cut in two,
// the clicks and texts that record nothing, the catch marker while the
// pointer moves over a slot; the hole tool that does nothing at all.
#include "design/template/ToolZidSplit.h"

#include <vector>

#include <wx/toolbar.h>

#include "design/template/ToolZidHole.h"
#include "design/template/ToolZidParallel.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "tests/design/template/SlotSteps.h"
#include "tests/design/tools/ToolFixture.h"

namespace {
class ToolZidSplitTest : public ToolTest
{
protected:
    // The slot (0, 0)-(10, 0), 0.4 wide, centred; the split tool chosen.
    void OpenSlot()
    {
        Open({{2, Steps::Line(0, 0, 10, 0)}, {95, SlotStep(0, 0.4f, 0.2f, {1})}});
        ASSERT_NE(dynamic_cast<CToolZidSplit*>(SelectTool(CToolZidSplit::ToolId)), nullptr);
    }

    // The lengths of the slots of the shown size.
    std::vector<float> SlotLengths() const
    {
        std::vector<float> lengths;
        CDataManage* data = m_canvas->GetDM();
        unsigned long cursor = 0;
        for (CDataObj* obj = data->GetFirstObject(cursor); obj; obj = data->GetNextObject(cursor))
            if (obj->IsSlot())
                lengths.push_back(obj->GetLength());
        return lengths;
    }
};
} // namespace

TEST_F(ToolZidSplitTest, AClickCutsAGapOfTheSpaceWidthOutOfTheSlot)
{
    OpenSlot();
    // The application's default, in the garment's unit.
    EXPECT_EQ(m_canvas->GetInputText1(), "1.000");
    Mark();
    Click(5, 0);
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, CToolZidSplit::StepSplitSlot);
    StepReader r = steps[0].Read();
    EXPECT_EQ(r.Int(), 1);
    EXPECT_NEAR(r.Float(), 0.5f, 1e-3);
    EXPECT_FLOAT_EQ(r.Float(), 1);
    EXPECT_TRUE(r.AtEnd());
    const std::vector<float> lengths = SlotLengths();
    ASSERT_EQ(lengths.size(), 2u);
    for (float length : lengths)
        EXPECT_NEAR(length, 4.5f, 1e-2);
}

TEST_F(ToolZidSplitTest, TheWidthIsAnExpressionOfTheShownSizeTakenByItsSize)
{
    // The measurement "Gap" is 2 in the shown (base) size M.
    Open({{2, Steps::Line(0, 0, 10, 0)}, {95, SlotStep(0, 0.4f, 0.2f, {1})}}, [](CGarment& g) {
        g.GetSizeGrid()->AddRow(wxS("Gap"), 20);
        const char* sizes[] = {"S", "M", "L"};
        for (int i = 0; i < 3; ++i)
            g.GetSizeGrid()->SetAsFloat(wxS("Gap"), sizes[i], float(1 + i));
    });
    SelectTool(CToolZidSplit::ToolId);
    // The second cut goes into the slot's first piece, (0, 0)-(4.5, 0).
    const std::pair<const char*, float> cases[] = {{"-1", 5.0f}, {"Gap/2", 2.5f}};
    for (const auto& [text, x] : cases)
    {
        SetInputs(wxString::FromUTF8(text));
        Mark();
        Click(x, 0);
        std::vector<Step> steps = StepsSinceMark();
        ASSERT_EQ(steps.size(), 1u) << text;
        StepReader r = steps[0].Read();
        r.Int();
        r.Float();
        EXPECT_FLOAT_EQ(r.Float(), 1) << text;
    }
    EXPECT_EQ(SlotLengths().size(), 3u);
}

TEST_F(ToolZidSplitTest, NoWidthAGapReachingAnEndOrAClickBesideTheSlotRecordsNothing)
{
    OpenSlot();
    struct Case
    {
        const char* width;
        float x, y;
    };
    const Case cases[] = {{"1", 0.3f, 0}, {"1", 5, 2.5f}, {"", 5, 0}, {"0", 5, 0}, {"abc", 5, 0}, {"12", 5, 0}};
    Mark();
    for (const Case& c : cases)
    {
        SetInputs(wxString::FromUTF8(c.width));
        Click(c.x, c.y);
        EXPECT_TRUE(StepsSinceMark().empty()) << c.width << " at " << c.x << ", " << c.y;
    }
    EXPECT_EQ(SlotLengths().size(), 1u);
}

TEST_F(ToolZidSplitTest, MovingOverTheSlotMarksTheCaughtPoint)
{
    OpenSlot();
    const uint32_t colour = m_canvas->GetDM()->GetColor();
    // Where a length along the slot is measured from shows in the
    // inverse colour.
    SetCatchText(wxS("3"));
    const wxPoint start = At(0, 0);
    MoveTo(5, 3);
    Settle();
    EXPECT_FALSE(ShowsNear(start, 0xFFFFFF - colour, 1));
    MoveTo(2.5f, 0);
    EXPECT_TRUE(ShowsNear(start, 0xFFFFFF - colour, 1));
    MoveTo(5, 3);
    EXPECT_FALSE(ShowsNear(start, 0xFFFFFF - colour, 1));
}

TEST_F(ToolZidSplitTest, TheHoleToolDoesNothingAndNoButtonCarriesIt)
{
    Open({{2, Steps::Line(0, 0, 10, 0)}, {95, SlotStep(1, 0.4f, 0.1f, {1})}});
    CToolBase* hole = SelectTool(CToolZidHole::ToolId);
    ASSERT_NE(dynamic_cast<CToolZidHole*>(hole), nullptr);
    wxToolBar* bar = hole->GetOptionBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(bar->FindById(CToolZidParallel::ToolId), nullptr);
    EXPECT_NE(bar->FindById(CToolZidSplit::ToolId), nullptr);
    EXPECT_EQ(bar->FindById(CToolZidHole::ToolId), nullptr);
    Mark();
    const int dialogs = DialogsShown();
    Drag(-2, -2, 12, 2);
    Click(5, 0);
    Click(5, 0, Right);
    for (unsigned long key : {XK_Escape, XK_Shift_L, XK_Delete})
        Key(key);
    EXPECT_TRUE(StepsSinceMark().empty());
    EXPECT_EQ(DialogsShown(), dialogs);
    EXPECT_EQ(Tool<CToolZidHole>(), hole);
    EXPECT_FALSE(hole->IsBusy());
}
