// Template parallel as the user works it: lines boxed, the right button
// and the cut-slot dialog answered (step 103 read back byte by byte, the
// dialog pre-filled from a selected slot), Shift and Delete on the
// selection (steps 96 and 97), and what nothing selected does; and the
// template options' new slot colour on the canvas at once.
#include "design/template/ToolZidParallel.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include "design/piece/CutSlotDlg.h"
#include "design/template/TemplateOptionDlg.h"
#include "design/tools/ColourPicker.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "tests/design/template/SlotSteps.h"
#include "tests/design/tools/ToolFixture.h"
#include "tests/design/canvas/ScreenPixels.h"
#include "tests/support/EventLoop.h"

namespace {
class ToolZidParallelTest : public ToolTest
{
protected:
    CToolZidParallel* Parallel() { return Tool<CToolZidParallel>(); }

    // The garment opened with these steps, the tool chosen and both lines
    // of the strip y 0 to 5 boxed; the selection in its order.
    std::vector<int> BoxBoth(const std::vector<std::pair<int, std::string>>& steps)
    {
        Open(steps);
        SelectTool(CToolZidParallel::ToolId);
        Drag(-2, -2, 12, 7);
        const wxArrayInt& selection = Parallel()->GetSelection();
        EXPECT_EQ(selection.size(), 2u);
        EXPECT_TRUE(Parallel()->IsBusy());
        return std::vector<int>(selection.begin(), selection.end());
    }

    // The right button with the user acting on the cut-slot dialog.
    void RightClickWith(const std::function<void(CCutSlotDlg*)>& user)
    {
        ModalDialogDriver driver([&user](wxDialog* d) {
            Settle();
            CCutSlotDlg* dialog = dynamic_cast<CCutSlotDlg*>(d);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->GetTitle(), "Cut slot dialog");
            EXPECT_EQ(dialog->GetId(), 10353);
            user(dialog);
        });
        Click(20, 20, Right);
    }

    CDataObj* Obj(int id) const { return m_canvas->GetDM()->GetObject(id); }

    // The one step recorded since the mark.
    Step OneStep(int type)
    {
        std::vector<Step> steps = StepsSinceMark();
        EXPECT_EQ(steps.size(), 1u);
        if (steps.empty())
            return Step();
        EXPECT_EQ(steps[0].type, type);
        return steps[0];
    }

    // Whether a pixel within two of the window position shows the colour
    // (0x00BBGGRR) at some strength: smoothed lines share their colour
    // between neighbouring pixels.
    bool ShowsTintNear(wxPoint p, uint32_t colour) const
    {
        const wxPoint corner = m_canvas->ClientToScreen(p - wxPoint(2, 2));
        const double want[3] = {double(colour & 0xFF), double((colour >> 8) & 0xFF), double((colour >> 16) & 0xFF)};
        const double top = std::max({want[0], want[1], want[2]});
        for (const auto& rgb : ScreenPixels(corner.x, corner.y, 5, 5))
        {
            const double strength = std::max({rgb[0], rgb[1], rgb[2]});
            bool alike = strength > 100;
            for (int c = 0; c < 3 && alike; ++c)
                alike = std::abs(rgb[c] / strength - want[c] / top) < 0.1;
            if (alike)
                return true;
        }
        return false;
    }

    // The same, waiting up to five seconds for the canvas to show it: on a
    // busy machine the first paint after opening comes late.
    bool ShowsTintSoon(wxPoint p, uint32_t colour) const
    {
        RunEventLoop(5, [&] { return ShowsTintNear(p, colour); });
        return ShowsTintNear(p, colour);
    }

    void ExpectIdle()
    {
        EXPECT_TRUE(Parallel()->GetSelection().empty());
        EXPECT_FALSE(Parallel()->IsBusy());
    }

    static std::vector<std::pair<int, std::string>> TwoLines()
    {
        return {{2, Steps::Line(0, 0, 10, 0)}, {2, Steps::Line(0, 5, 10, 5)}};
    }
};
} // namespace

TEST_F(ToolZidParallelTest, TheDialogLeftAsItIsRecordsCentredSlotsOfFourMillimetresForTheWholeSelection)
{
    const std::vector<int> selection = BoxBoth(TwoLines());
    ASSERT_EQ(selection.size(), 2u);
    Mark();
    RightClickWith([](CCutSlotDlg* d) {
        EXPECT_EQ(d->GetWidthField()->GetValue(), "4.0");
        EXPECT_EQ(d->GetSlotTypeChoice()->GetStringSelection(), "Center");
        // A centred slot's side is half its width, whatever this says.
        d->GetHalfField()->ChangeValue(wxS("9"));
        PressButton(d, wxID_OK);
    });
    const Step step = OneStep(CToolZidParallel::StepCutSlot);
    EXPECT_EQ(step.data.size(), 38u);
    StepReader r = step.Read();
    EXPECT_EQ(r.Int(), 0);
    EXPECT_FLOAT_EQ(r.Float(), 0.4f);
    EXPECT_FLOAT_EQ(r.Float(), 0.2f);
    EXPECT_FLOAT_EQ(r.Float(), 0);
    EXPECT_FLOAT_EQ(r.Float(), 0);
    EXPECT_EQ(uint32_t(r.Int()), 0x38C907A5u);
    EXPECT_FALSE(r.Boolean());
    EXPECT_EQ(r.Int(), 2);
    EXPECT_EQ(r.Int(), selection[0]);
    EXPECT_EQ(r.Int(), selection[1]);
    EXPECT_FALSE(r.Boolean());
    EXPECT_TRUE(r.AtEnd());
    for (int id : selection)
    {
        ASSERT_NE(Obj(id), nullptr);
        EXPECT_TRUE(Obj(id)->IsSlot()) << id;
    }
    ExpectIdle();
}

TEST_F(ToolZidParallelTest, ASelectedSlotPreFillsTheDialogAndCancelDropsTheSelection)
{
    // The lower line a left slot, the upper one plain.
    std::vector<std::pair<int, std::string>> steps = TwoLines();
    steps.push_back({95, SlotStep(1, 0.4f, 0.1f, {1})});
    const std::vector<int> selection = BoxBoth(steps);
    const int slot = IdAt(5, 0);
    ASSERT_EQ(slot, 1);
    Mark();
    RightClickWith([](CCutSlotDlg* d) {
        EXPECT_EQ(d->GetWidthField()->GetValue(), "4.0");
        EXPECT_EQ(d->GetSlotTypeChoice()->GetStringSelection(), "Left");
        EXPECT_EQ(d->GetHalfField()->GetValue(), "1.0");
        // No extension: the dialog's own (empty) texts stay.
        EXPECT_TRUE(d->GetAExtendField()->GetValue().empty());
        d->GetSlotTypeChoice()->SetSelection(2);
        d->GetHalfField()->SetValue(wxS("1.5"));
        d->GetBExtendField()->SetValue(wxS("-5"));
        d->GetRoundEndsCheck()->SetValue(true);
        d->GetHollowCheck()->SetValue(true);
        PressButton(d, wxID_OK);
    });
    StepReader r = OneStep(CToolZidParallel::StepCutSlot).Read();
    EXPECT_EQ(r.Int(), 2);
    EXPECT_FLOAT_EQ(r.Float(), 0.4f);
    EXPECT_FLOAT_EQ(r.Float(), 0.15f);
    EXPECT_FLOAT_EQ(r.Float(), 0);
    EXPECT_FLOAT_EQ(r.Float(), -0.5f);
    r.Int();
    EXPECT_TRUE(r.Boolean());
    EXPECT_EQ(r.Int(), 2);
    EXPECT_EQ(r.Int(), selection[0]);
    EXPECT_EQ(r.Int(), selection[1]);
    EXPECT_TRUE(r.Boolean());
    EXPECT_TRUE(r.AtEnd());
    ExpectIdle();
    EXPECT_EQ(Obj(slot)->GetSlot()->kind, 2);

    Drag(-2, -2, 12, 7);
    ASSERT_EQ(Parallel()->GetSelection().size(), 2u);
    Mark();
    RightClickWith([](CCutSlotDlg* d) { PressButton(d, wxID_CANCEL); });
    EXPECT_TRUE(StepsSinceMark().empty());
    ExpectIdle();
    for (int id : selection)
        EXPECT_FALSE(Obj(id)->IsSelected()) << id;
}

TEST_F(ToolZidParallelTest, ShiftFlipsOnlyOneSidedSlotsAndDeleteUnmarksEverySelectedSlot)
{
    std::vector<std::pair<int, std::string>> steps = TwoLines();
    steps.push_back({2, Steps::Line(0, 20, 10, 20)});
    steps.push_back({95, SlotStep(1, 0.4f, 0.1f, {1})});
    steps.push_back({95, SlotStep(0, 0.4f, 0.2f, {2})});
    BoxBoth(steps);
    Mark();
    Key(XK_Shift_L);
    StepReader r = OneStep(CToolZidParallel::StepShiftSlot).Read();
    EXPECT_EQ(r.Int(), 1);
    EXPECT_EQ(r.Int(), 1);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(Obj(1)->GetSlot()->kind, 2);
    EXPECT_EQ(Obj(2)->GetSlot()->kind, 0);
    ExpectIdle();

    // The centred slot and a plain line: nothing to flip, and the
    // selection stays; Delete takes the one slot's marking off.
    Drag(-2, 3, 12, 22);
    ASSERT_EQ(Parallel()->GetSelection().size(), 2u);
    Mark();
    Key(XK_Shift_L);
    EXPECT_TRUE(StepsSinceMark().empty());
    EXPECT_EQ(Parallel()->GetSelection().size(), 2u);
    EXPECT_TRUE(Parallel()->IsBusy());
    Key(XK_Delete);
    StepReader deleted = OneStep(CToolZidParallel::StepDeleteSlot).Read();
    EXPECT_EQ(deleted.Int(), 1);
    EXPECT_EQ(deleted.Int(), 2);
    EXPECT_TRUE(deleted.AtEnd());
    EXPECT_FALSE(Obj(2)->IsSlot());
    ExpectIdle();

    // Delete with no slot among the selection does nothing either.
    Drag(-2, 18, 12, 22);
    ASSERT_EQ(Parallel()->GetSelection().size(), 1u);
    Mark();
    Key(XK_Delete);
    EXPECT_TRUE(StepsSinceMark().empty());
    EXPECT_EQ(Parallel()->GetSelection().size(), 1u);
}

TEST_F(ToolZidParallelTest, WithNothingSelectedTheRightButtonShiftAndDeleteDoNothing)
{
    std::vector<std::pair<int, std::string>> steps = TwoLines();
    steps.push_back({95, SlotStep(1, 0.4f, 0.1f, {1, 2})});
    Open(steps);
    SelectTool(CToolZidParallel::ToolId);
    Mark();
    const int dialogs = DialogsShown();
    Click(20, 20, Right);
    Key(XK_Shift_L);
    Key(XK_Delete);
    EXPECT_EQ(DialogsShown(), dialogs);
    EXPECT_TRUE(StepsSinceMark().empty());
    EXPECT_EQ(Obj(1)->GetSlot()->kind, 1);
    ExpectIdle();
}

TEST_F(ToolZidParallelTest, ANewSlotColourFromTheTemplateOptionsShowsAtOnce)
{
    // A centred slot two units wide: its outline runs at y 1 and -1.
    Open({{2, Steps::Line(0, 0, 10, 0)}, {95, SlotStep(0, 2, 1, {1})}});
    const wxPoint edge = At(5, 1);
    const uint32_t blue = 0xFF0000;
    EXPECT_TRUE(ShowsTintSoon(edge, 0xFF03F2));
    EXPECT_FALSE(ShowsTintNear(edge, blue));
    ModalDialogDriver driver([](wxDialog* d) {
        Settle();
        ASSERT_NE(dynamic_cast<CTemplateOptionDlg*>(d), nullptr);
        dynamic_cast<Picker::wxColourPicker*>(d->FindWindow(CTemplateOptionDlg::ID_SLOT_COLOR))
            ->SetColour(wxColour(0, 0, 255));
        PressButton(d, wxID_OK);
    });
    wxCommandEvent command(wxEVT_MENU, CMainFrame::ID_TEMPLATE_OPTION);
    m_frame->GetEventHandler()->ProcessEvent(command);
    Settle();
    EXPECT_EQ(m_app->ZidSlotColor, int(blue));
    EXPECT_TRUE(ShowsTintSoon(edge, blue));
    EXPECT_FALSE(ShowsTintNear(edge, 0xFF03F2));
}
