// The slot bodies and helpers the canvas tools share.
#include <wx/toolbar.h>

#include "design/canvas/DesignPanel.h"
#include "design/tools/StepPayload.h"
#include "design/tools/ToolBehaviours.h"
#include "design/tools/ToolLabelBase.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/garment/Column.h"
#include "garvel/garment/Row.h"
#include "garvel/piece/Flag.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/LabelFlag.h"
#include "garvel/piece/PgmFree.h"
#include "tests/design/tools/ToolFixture.h"

// A label tool made of the shared bodies; it shows the pen bar when asked
// to, so that F5 has an input to focus.
class CSharedBodiesTool : public CToolLabelBase
{
    // The dynamic class info lets the tool manager create this tool from CLASSINFO, as Make does.
    wxDECLARE_DYNAMIC_CLASS(CSharedBodiesTool);

public:
    // With withInputs set, the pen bar is shown, which gives F5 the ID_VALUE1 input to focus;
    // otherwise the label group bar is shown, and with no panel nothing is shown.
    void ShowOptionBar() override
    {
        CDesignPanel* panel = CDesignPanel::Of(GetOptionBar());
        if (panel && withInputs)
            panel->ShowPenBar();
        else if (panel)
            ShowLabelGroupBar(*this);
    }
    // A left press only remembers where it happened and marks the tool busy, so the cases can
    // check the press point and the reset.
    void OnLButtonDown(wxMouseEvent& event) override
    {
        RememberPressPoint(event);
        m_busy = true;
    }
    void OnRButtonDown(wxMouseEvent& event) override { DeleteLabelOnRightButton(event); }
    void OnKeyDown(wxKeyEvent& event) override { ResetOnEscapeOrFocusInput(*this, event); }
    void OnUpdateUI(wxUpdateUIEvent& event) override { CheckLabelGroupButton(*this, event); }
    // Counts each reset so that a case can see whether a key reached ResetLabelTool.
    void Reset() override
    {
        ++resets;
        ResetLabelTool();
    }

    int resets = 0;
    // The switch is static because the manager builds the tool itself; Make sets it before the
    // tool is created.
    static bool withInputs;
};

wxIMPLEMENT_DYNAMIC_CLASS(CSharedBodiesTool, CToolLabelBase);
bool CSharedBodiesTool::withInputs = false;

namespace {
TEST(ToolHelpers, AReleaseMoreThanThreePixelsFromThePressIsABox)
{
    struct Case
    {
        int dx, dy;
        bool box;
    };
    for (const Case& c : {Case{0, 0, false}, Case{3, 0, false}, Case{0, -3, false}, Case{2, 2, false},
                          Case{3, 1, true}, Case{-4, 0, true}})
    {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        // The cases fit a squared distance above 9: (3, 0) gives 9 and is not a box, (3, 1) gives
        // 10 and is one, and (2, 2) gives 8 and is not.
        EXPECT_EQ(IsBoxPick(100, 50, 100 + c.dx, 50 + c.dy), c.box);
    }
    // Exactly half counts as nearer the start, so a tie goes to the start.
    EXPECT_TRUE(IsNearerStart(0.5f));
    EXPECT_FALSE(IsNearerStart(0.5001f));
}

TEST(ToolHelpers, GuidesAreInTheInverseColourOrGreyWhereThatIsBlack)
{
    // The low 24 bits are inverted, so 0x00FF00 becomes 0xFF00FF; white inverts to black, which is
    // replaced with the grey 0x909090.
    EXPECT_EQ(GuideColour(0x0000FF00), 0x00FF00FFu);
    EXPECT_EQ(GuideColour(0x00FFFFFF), 0x00909090u);
    // The byte above the colour plays no part.
    EXPECT_EQ(GuideColour(0xFF000000), 0x00FFFFFFu);
}

TEST(ToolHelpers, ASizeTableGivesOneColumnPerSizeAndTheStepRampsFromTheBase)
{
    CGrid sizes;
    for (const char* size : {"S", "M", "L", "..."})
        sizes.AddColumn(size, 40);
    sizes.SetPrimary(false, "M");
    sizes.SetUnit(UNIT_INCH);
    CGrid grid;
    grid.AddColumn("old", 10);
    // The old column is dropped, and the four size columns give three (S, M and L), while the
    // "..." column is not copied; the base size and unit come across too.
    MakeSizeGrid(grid, sizes);
    ASSERT_EQ(grid.GetColumnCount(), 3);
    EXPECT_EQ(grid.GetColumn(0)->GetName(), wxS("S"));
    EXPECT_EQ(grid.GetColumn(2)->GetName(), wxS("L"));
    EXPECT_EQ(grid.GetPrimary(false), wxS("M"));
    EXPECT_EQ(grid.GetUnit(), UNIT_INCH);
    ASSERT_EQ(grid.GetRowCount(), 1);
    EXPECT_TRUE(grid.GetAsVariant(0, 0).IsEmpty());

    // Each cell is the step times the column's distance from the base M: S gets -0.5, M gets 0 and
    // L gets 0.5.
    FillStepRamp(grid, 0.5f);
    EXPECT_FLOAT_EQ(grid.GetAsFloat(0, 0), -0.5f);
    EXPECT_FLOAT_EQ(grid.GetAsFloat(0, 1), 0.0f);
    EXPECT_FLOAT_EQ(grid.GetAsFloat(0, 2), 0.5f);

    // Without a base size nothing is counted.
    CGrid noBase;
    noBase.AddColumn("S", 60);
    noBase.AddRow("Yard data", 20);
    // No base size is set on noBase, so the ramp leaves its cell empty.
    FillStepRamp(noBase, 1);
    EXPECT_TRUE(noBase.GetAsVariant(0, 0).IsEmpty());
}

TEST(ToolHelpers, APayloadIsWrittenFieldByField)
{
    const CGrid table = Steps::SizeValues(-1, 0, 1);
    CStepPayload payload;
    payload.Int(-7).Float(2.5f).Bool(true).Text(wxS("5+W")).Method(Steps::Free(1, 2)).Grid(&table);
    payload.Number(wxS("3"), nullptr);
    const std::string bytes(payload.File().GetData(), size_t(payload.File().GetLength()));
    // int32, float32, one byte, then the text's count and bytes.
    ASSERT_GE(bytes.size(), 16u);
    // Four bytes plus four plus one put the count at offset 9; the seven bytes there are the count
    // 3 as a little-endian int32, then its three characters.
    EXPECT_EQ(bytes.substr(9, 7), std::string("\x03\x00\x00\x00" "5+W", 7));

    StepReader r(bytes);
    EXPECT_EQ(r.Int(), -7);
    EXPECT_FLOAT_EQ(r.Float(), 2.5f);
    EXPECT_TRUE(r.Boolean());
    EXPECT_EQ(r.Text(), wxS("5+W"));
    const CPtGenMethod m = r.Method();
    ASSERT_EQ(m.GetKind(), pgmFree::Kind);
    EXPECT_FLOAT_EQ(static_cast<const pgmFree*>(m.GetParam())->y, 2);
    EXPECT_FLOAT_EQ(r.Grid().GetAsFloat(0, 2), 1);
    // A Number with no table reads back as text followed by a grid of no columns.
    EXPECT_EQ(r.Text(), wxS("3"));
    EXPECT_EQ(r.Grid().GetColumnCount(), 0);
    EXPECT_TRUE(r.AtEnd());
}

class ToolBehavioursTest : public ToolTest
{
protected:
    // The switch is set first, because ShowOptionBar reads it and the bar is already shown by the
    // time Make returns.
    CSharedBodiesTool* Make(bool withInputs)
    {
        CSharedBodiesTool::withInputs = withInputs;
        m_canvas->GetToolManage()->SetTool(1, nullptr);
        m_canvas->GetToolManage()->SetTool(50000, CLASSINFO(CSharedBodiesTool));
        Settle();
        return Tool<CSharedBodiesTool>();
    }

    static int FocusedId()
    {
        const wxWindow* focus = wxWindow::FindFocus();
        // Focus may sit in a child of the ID_VALUE1 window, so the walk climbs through the
        // parents; -1 means no such ancestor was found.
        while (focus && focus->GetId() != CDesignPanel::ID_VALUE1)
            focus = focus->GetParent();
        return focus ? focus->GetId() : -1;
    }
};
} // namespace

TEST_F(ToolBehavioursTest, EscResetsAlwaysAndF5FocusesTheFirstInputWhenThereIsOne)
{
    Open();
    for (bool withInputs : {false, true})
    {
        SCOPED_TRACE(withInputs);
        CSharedBodiesTool* tool = Make(withInputs);
        ASSERT_NE(tool, nullptr);
        MoveTo(0, 0);
        m_canvas->SetFocus();
        Settle();
        const int before = tool->resets;
        // Idle or busy, Esc resets.
        Key(XK_Escape);
        EXPECT_EQ(tool->resets, before + 1);
        Click(1, 1);
        EXPECT_TRUE(tool->IsBusy());
        EXPECT_EQ(tool->GetPressX(), At(1, 1).x);
        Key(XK_Escape);
        EXPECT_FALSE(tool->IsBusy());
        // Other keys are ignored.
        Key(XK_a);
        // There have been two resets so far, Esc when idle and Esc when busy; the a key adds none.
        EXPECT_EQ(tool->resets, before + 2);
        Key(XK_F5);
        // F5 focuses ID_VALUE1 only when the pen bar was shown; with the label bar, no input gets
        // focus.
        EXPECT_EQ(FocusedId(), withInputs ? int(CDesignPanel::ID_VALUE1) : -1);
    }
}

TEST_F(ToolBehavioursTest, TheLabelGroupButtonIsCheckedWithTheToolsOwnId)
{
    Open();
    CSharedBodiesTool* tool = Make(false);
    ASSERT_NE(tool, nullptr);
    // The label group's bar is shown.
    EXPECT_GT(m_panel->GetOptionBar()->GetToolsCount(), 0u);
    for (int id : {int(CDesignPanel::ID_LABEL_GROUP), 50000, int(CDesignPanel::ID_PIECE_GROUP)})
    {
        wxUpdateUIEvent update(id);
        tool->OnUpdateUI(update);
        // The button is checked for the label group id and for the tool's own id 50000, and left
        // unchecked for the piece group.
        EXPECT_EQ(update.GetChecked(), id != CDesignPanel::ID_PIECE_GROUP) << id;
    }
}

TEST_F(ToolBehavioursTest, ARightClickDeletesOnlyALabelFlag)
{
    Open({{2, Steps::Line(0, 0, 10, 0)}});
    CDataManage* data = m_canvas->GetDM();
    // A notch flag on edge 1 and a label flag at (2, 5), one unit high; only the label may be
    // deleted.
    CFlag* notch = new CFlag(data);
    notch->SetEdge(1);
    notch->SetType(1);
    notch->SetPos(5);
    data->GetFlags().AddFlag(notch);
    CLabelFlag* label = new CLabelFlag(data);
    label->SetLabel(wxS("Front"));
    label->SetX(2);
    label->SetY(5);
    label->SetHeight(1);
    data->GetFlags().AddFlag(label);
    // The index is read here because the step records the label's place in the flag list.
    const int index = data->GetFlags().GetFlagIndex(label);
    CSharedBodiesTool* tool = Make(false);
    ASSERT_NE(tool, nullptr);

    Mark();
    // Nothing, then the notch: no step.
    Click(-5, 8, Right);
    Click(5, 0, Right);
    EXPECT_TRUE(StepsSinceMark().empty());
    // While busy the click resets.
    Click(-5, 8);
    ASSERT_TRUE(tool->IsBusy());
    // A right click while busy resets the tool instead of deleting anything, even over the label.
    Click(2.5f, 5.3f, Right);
    EXPECT_FALSE(tool->IsBusy());
    EXPECT_TRUE(StepsSinceMark().empty());
    // The label.
    Click(2.5f, 5.3f, Right);
    const std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, CToolLabelBase::DeleteFlagStep);
    // The delete step carries a single int32, the label's index.
    EXPECT_EQ(steps[0].data.size(), 4u);
    EXPECT_EQ(steps[0].Read().Int(), index);
}

TEST_F(ToolBehavioursTest, HeldKeysAreSeenInTheKeyboardState)
{
    Open();
    m_canvas->SetFocus();
    Settle();
    for (auto key : {std::make_pair(XK_Shift_L, WXK_SHIFT), std::make_pair(XK_Control_L, WXK_CONTROL)})
    {
        SCOPED_TRACE(key.first);
        Hold(key.first);
        // Hold and LetGo must change what wxGetKeyState reports, not only send key events.
        EXPECT_TRUE(wxGetKeyState(key.second));
        LetGo(key.first);
        EXPECT_FALSE(wxGetKeyState(key.second));
    }
}
