// The cut-slot dialog: what a first opening shows, the step each preview
// runs and the objects put back after it (also when the step throws), and
// the settings it keeps for the next opening.
#include "design/piece/CutSlotDlg.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include "garvel/drawing/Line.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/foundation/Setting.h"
#include "garvel/history/ActionList.h"
#include "tests/design/tools/ToolDialogFixture.h"

namespace {
// The dialog with the slot step it runs watched: the payload of every run
// kept, and the run made to throw on request.
class WatchedCutSlotDlg : public CCutSlotDlg
{
public:
    using CCutSlotDlg::CCutSlotDlg;

    // The payload of each slot step, in call order; its length is how the tests tell whether an
    // event ran a preview.
    std::vector<std::string> runs;
    // The objects' records right after the step ran.
    std::string during;
    // Optional. When set, it is called after the base step has applied the slot, so `during` holds
    // the objects as the drawing showed them before the dialog put them back.
    std::function<std::string()> snapshot;
    // The throw comes after the base step and after the snapshot, so a test sees the slot applied
    // and can then check that the objects still come back while the exception unwinds.
    bool fail = false;

protected:
    bool RunSlotStep(CActionList* history, RECORD* record) override
    {
        // Copies exactly `size` bytes from the record, so a payload holding zero bytes is kept
        // whole.
        runs.emplace_back(record->data, size_t(record->size));
        // Every slot step record this dialog hands over must carry this type.
        EXPECT_EQ(record->type, 95);
        const bool done = CCutSlotDlg::RunSlotStep(history, record);
        if (snapshot)
            during = snapshot();
        if (fail)
            throw std::runtime_error("slot step failed");
        return done;
    }
};

class CutSlotDlgTest : public ToolDialogTest
{
protected:
    // Runs the base setup first and stops if it was skipped or failed fatally, so no drawing is
    // opened on a half-made fixture. It then adds the level line (2, 1)-(8, 1) and the slanted
    // line (2, 3)-(8, 5), keeps their ids in that order, and renders the canvas before any dialog
    // opens.
    void SetUp() override
    {
        ToolDialogTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        OpenDrawing();
        ids.Add(store->AddLine(Pt(2, 1), Pt(8, 1))->GetID());
        ids.Add(store->AddLine(Pt(2, 3), Pt(8, 5))->GetID());
        m_canvas->Render(true);
    }

    // Serialises only the two lines in `ids`, so comparing the bytes before and after a preview
    // shows whether the objects were put back exactly.
    std::string Objects() const
    {
        CMemFile f;
        store->SaveObjects(ids, &f);
        return std::string(f.GetData(), size_t(f.GetLength()));
    }

    // The user picks that item of the slot-type choice.
    static void ChooseType(CCutSlotDlg& dlg, int item)
    {
        // SetSelection alone sends no event, so a wxEVT_CHOICE carrying the item is built and
        // passed to the choice's own handler, as a user's pick would be. Settle then lets the
        // queued work finish.
        wxChoice* choice = dlg.GetSlotTypeChoice();
        choice->SetSelection(item);
        wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
        event.SetEventObject(choice);
        event.SetInt(item);
        choice->GetEventHandler()->ProcessEvent(event);
        Settle();
    }

    // The slot record's fields in the order they are read. The defaults differ from the values the
    // tests expect (type -1, sizes -1, round ends on), so a field that was never read shows up as
    // wrong.
    struct Slot
    {
        int32_t type = -1;
        float width = -1, half = -1, a = -1, b = -1;
        uint32_t marker = 0;
        bool roundEnds = true;
        std::vector<int32_t> objects;
    };

    // Writes the bytes into a memory file, rewinds it and reads type, width, half, a, b, marker,
    // round-ends flag, an object count n and then n ids. The final IsEOF check fails on trailing
    // bytes. The first preview, for example, reads 0, 0.4, 0.2, 0, 0, the marker, false, 2 and the
    // two line ids.
    static Slot Read(const std::string& bytes)
    {
        CMemFile f;
        f.Write(bytes.data(), int(bytes.size()));
        f.SeekToBegin();
        Slot s;
        int32_t n = 0;
        EXPECT_TRUE(f.Read(s.type) && f.Read(s.width) && f.Read(s.half) && f.Read(s.a) && f.Read(s.b) &&
                    f.Read(s.marker) && f.Read(s.roundEnds) && f.Read(n));
        for (int32_t i = 0; i < n; ++i)
        {
            int32_t id = 0;
            EXPECT_TRUE(f.Read(id));
            s.objects.push_back(id);
        }
        EXPECT_TRUE(f.IsEOF());
        return s;
    }

    // The two line ids, passed by address to SetContext and saved by Objects.
    wxArrayInt ids;
};
} // namespace

TEST_F(CutSlotDlgTest, AFirstOpeningShowsTheDefaultsAndLeftEnablesTheHalfWidth)
{
    CCutSlotDlg dlg(m_canvas, 10353, wxS("Cut slot dialog"));
    dlg.Show();
    Settle();
    EXPECT_EQ(Field(&dlg, CCutSlotDlg::ID_WIDTH)->GetValue(), wxS("4.0"));
    EXPECT_EQ(dlg.GetSlotTypeChoice()->GetStringSelection(), wxS("Center"));
    EXPECT_EQ(Field(&dlg, CCutSlotDlg::ID_HALF)->GetValue(), wxString());
    EXPECT_FALSE(dlg.GetHalfField()->IsEnabled());
    EXPECT_EQ(dlg.GetAExtendField()->GetValue(), wxString());
    EXPECT_EQ(dlg.GetBExtendField()->GetValue(), wxString());
    EXPECT_FALSE(dlg.GetRoundEndsCheck()->GetValue());
    EXPECT_FALSE(dlg.GetHollowCheck()->GetValue());

    ChooseType(dlg, 1);
    // The half field's enabled state is set by update-UI handlers, so they are run before each
    // check.
    dlg.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(dlg.GetHalfField()->IsEnabled());
    ChooseType(dlg, 0);
    dlg.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(dlg.GetHalfField()->IsEnabled());
    dlg.Hide();
}

TEST_F(CutSlotDlgTest, EachPreviewRunsTheSlotStepInTheGarmentsUnitAndPutsTheObjectsBack)
{
    const std::string before = Objects();
    WatchedCutSlotDlg dlg(m_canvas, 10353, wxS("Cut slot dialog"));
    dlg.snapshot = [this] { return Objects(); };
    // Constructing the dialog runs no step. SetContext binds the objects and runs exactly one
    // preview.
    EXPECT_TRUE(dlg.runs.empty()) << "no preview before the objects are bound";
    dlg.SetContext(m_canvas, &ids);
    ASSERT_EQ(dlg.runs.size(), 1u);
    Slot s = Read(dlg.runs[0]);
    EXPECT_EQ(s.type, 0);
    EXPECT_FLOAT_EQ(s.width, 0.4f); // 4 mm in a garment in centimetres
    EXPECT_FLOAT_EQ(s.half, 0.2f);  // centred: half the width
    EXPECT_FLOAT_EQ(s.a, 0.0f);
    EXPECT_FLOAT_EQ(s.b, 0.0f);
    EXPECT_EQ(s.marker, uint32_t(OPTIONAL_FIELD_MARKER));
    EXPECT_FALSE(s.roundEnds);
    EXPECT_EQ(s.objects, (std::vector<int32_t>{ids[0], ids[1]}));
    EXPECT_NE(dlg.during, before) << "the slot was applied for the drawing";
    // The objects after the preview match the ones before it byte for byte.
    EXPECT_EQ(Objects(), before);

    // Left with an empty half width: 0, not half the width.
    ChooseType(dlg, 1);
    ASSERT_EQ(dlg.runs.size(), 2u);
    s = Read(dlg.runs[1]);
    EXPECT_EQ(s.type, 1);
    EXPECT_FLOAT_EQ(s.half, 0.0f);

    // Every keystroke and the round-ends check preview again; the hollow
    // template check does not.
    dlg.GetAExtendField()->SetValue(wxS("15"));
    ASSERT_EQ(dlg.runs.size(), 3u);
    EXPECT_FLOAT_EQ(Read(dlg.runs[2]).a, 1.5f);
    // The field's text is evaluated: 1+2 gives 3 mm, which is 0.3 cm.
    dlg.GetHalfField()->SetValue(wxS("1+2"));
    ASSERT_EQ(dlg.runs.size(), 4u);
    EXPECT_FLOAT_EQ(Read(dlg.runs[3]).half, 0.3f);
    dlg.GetRoundEndsCheck()->SetValue(true);
    // Setting a check box sends no event, so a wxEVT_CHECKBOX is processed by hand.
    wxCommandEvent round(wxEVT_CHECKBOX, CCutSlotDlg::ID_ROUND_ENDS);
    round.SetInt(1);
    dlg.GetRoundEndsCheck()->GetEventHandler()->ProcessEvent(round);
    ASSERT_EQ(dlg.runs.size(), 5u);
    EXPECT_TRUE(Read(dlg.runs[4]).roundEnds);
    wxCommandEvent hollow(wxEVT_CHECKBOX, CCutSlotDlg::ID_HOLLOW);
    hollow.SetInt(1);
    dlg.GetHollowCheck()->GetEventHandler()->ProcessEvent(hollow);
    // Still five runs: the hollow check changed nothing in the preview.
    EXPECT_EQ(dlg.runs.size(), 5u);
    EXPECT_EQ(Objects(), before);
}

TEST_F(CutSlotDlgTest, TheObjectsComeBackAlsoWhenTheSlotStepThrows)
{
    const std::string before = Objects();
    WatchedCutSlotDlg dlg(m_canvas, 10353, wxS("Cut slot dialog"));
    dlg.snapshot = [this] { return Objects(); };
    dlg.fail = true;
    // The exception from the step passes out of SetContext.
    EXPECT_THROW(dlg.SetContext(m_canvas, &ids), std::runtime_error);
    EXPECT_NE(dlg.during, before);
    EXPECT_EQ(Objects(), before);
}

TEST_F(CutSlotDlgTest, OkKeepsTypeHalfAndWidthForTheNextOpeningAndCancelKeepsNothing)
{
    {
        CCutSlotDlg dlg(m_canvas, 10353, wxS("Cut slot dialog"));
        dlg.SetContext(m_canvas, &ids);
        EXPECT_EQ(ShowWith(dlg,
                           [](wxDialog* d) {
                               TypeInto(d, CCutSlotDlg::ID_WIDTH, "9");
                               PressButton(d, wxID_CANCEL);
                           }),
                  wxID_CANCEL);
    }
    // The "none" fallback comes back, so a cancelled dialog wrote no width key.
    EXPECT_EQ(CSetting::GetIniString(wxS("CutSlot"), wxS("ZidSlotWidth"), wxS("none")), wxS("none"));
    EXPECT_EQ(CSetting::GetIniInt(wxS("CutSlot"), wxS("ZidSlotType"), -1), -1);

    {
        CCutSlotDlg dlg(m_canvas, 10353, wxS("Cut slot dialog"));
        dlg.SetContext(m_canvas, &ids);
        EXPECT_EQ(ShowWith(dlg,
                           [](wxDialog* d) {
                               ChooseType(*static_cast<CCutSlotDlg*>(d), 2);
                               TypeInto(d, CCutSlotDlg::ID_WIDTH, "6");
                               PressButton(d, wxID_OK);
                           }),
                  wxID_OK);
    }
    EXPECT_EQ(CSetting::GetIniInt(wxS("CutSlot"), wxS("ZidSlotType"), -1), 2);
    EXPECT_EQ(CSetting::GetIniString(wxS("CutSlot"), wxS("ZidSlotWidth"), wxS("none")), wxS("6"));
    // An empty half width is stored as an empty string, not left out.
    EXPECT_EQ(CSetting::GetIniString(wxS("CutSlot"), wxS("ZidSlotHalf"), wxS("none")), wxString());

    CCutSlotDlg next(m_canvas, 10353, wxS("Cut slot dialog"));
    EXPECT_EQ(next.GetWidthField()->GetValue(), wxS("6"));
    // Item 2 is "Right", and a right slot enables the half width just as a left one does.
    EXPECT_EQ(next.GetSlotTypeChoice()->GetStringSelection(), wxS("Right"));
    EXPECT_TRUE(next.GetHalfField()->IsEnabled());
}
