// The step parameter dialog: the header and the editors of "Draw point" and
// "Draw segment", OK, Apply, Cancel and walking, the per-size tables of a
// point's length, damaged payloads, and the replay that fails.
#include <wx/uiaction.h>

#include "design/grading/SingleYardGridDlg.h"
#include "design/grading/SingleYardGridWnd.h"
#include "garvel/garment/Garment.h"
#include "garvel/piece/PgmCapObjLen.h"
#include "garvel/piece/PointManage.h"
#include "tests/design/param/ParamFixture.h"

namespace {
// Adds a builder for along-object point methods, the id of the first drawn object, and keyboard
// typing, all on top of ParamTest.
class ModifyParamTest : public ParamTest
{
protected:
    // A point method of kind 3 on the object: the length text and table.
    static CPtGenMethod AlongObject(int objId, int ptId, const wxString& text, const CGrid& table)
    {
        CPtGenMethod m;
        // SetKind gives the method's parameter block for that kind. The cast holds because the
        // kind passed is pgmCapObjLen's own.
        pgmCapObjLen* p = static_cast<pgmCapObjLen*>(m.SetKind(pgmCapObjLen::Kind));
        p->objId = objId;
        p->ptId = ptId;
        p->lenText = text;
        p->lenTable = table;
        return m;
    }

    int FirstObjectId()
    {
        // The cursor starts at 0 so the walk begins at the first object.
        unsigned long cursor = 0;
        CDataObj* obj = History()->GetDM()->GetFirstObject(cursor);
        EXPECT_NE(obj, nullptr);
        // Gives -1 after recording the failure, so callers still get an id they can pass on.
        return obj ? obj->GetID() : -1;
    }

    // Types the text with the keyboard into the field.
    void TypeInto(wxWindow* field, const char* text)
    {
        // Focus, then select all, so the typed text replaces the field's content instead of adding
        // to it. Settle lets the focus land before the keystrokes.
        field->SetFocus();
        if (wxTextCtrl* t = dynamic_cast<wxTextCtrl*>(field))
            t->SelectAll();
        Settle();
        Type(text);
    }
};
} // namespace

TEST_F(ModifyParamTest, DrawPointShowsItsPlaceAndOkWritesWhatWasTyped)
{
    if (IsSkipped())
        return;
    ThreePoints();
    // Step index 2 is shown as "No. 3 step", one past the index. X and Y are shown with six
    // decimals.
    EXPECT_EQ(Edit(2,
                   [&](CModifyParamDlg* dlg) {
                       EXPECT_EQ(Shown(dlg), (std::vector<std::string>{"No. 3 step", "Draw point", "X", "[3.000000]",
                                                                       "Y", "[3.000000]"}));
                       EXPECT_TRUE(Enabled(dlg, wxID_OK));
                       EXPECT_TRUE(Enabled(dlg, CModifyParamDlg::ID_APPLY));
                       dlg->Raise();
                       // The typed expression "1+1" is evaluated when OK is pressed, so the stored
                       // Y below is 2.
                       TypeInto(After(dlg, wxS("Y")), "1+1");
                       PressButton(dlg, wxID_OK);
                   }),
              wxID_OK);
    EXPECT_EQ(Floats(Payload(2)), (std::vector<float>{3, 2}));
    // The opener's replay put the point there.
    EXPECT_NE(History()->GetDM()->HitPoint(true, 3, 2, 0.001f), nullptr);
    EXPECT_EQ(History()->GetDM()->HitPoint(true, 3, 3, 0.001f), nullptr);

    // A text that does not evaluate stores 0.
    Edit(2, [&](CModifyParamDlg* dlg) {
        Put(After(dlg, wxS("X")), wxS("abc"));
        PressButton(dlg, wxID_OK);
    });
    EXPECT_EQ(Floats(Payload(2)), (std::vector<float>{0, 2}));
}

TEST_F(ModifyParamTest, ApplyReplaysAndStaysOnTheStepAndCancelKeepsTheChange)
{
    if (IsSkipped())
        return;
    ThreePoints();
    EXPECT_EQ(Edit(2,
                   [&](CModifyParamDlg* dlg) {
                       Put(After(dlg, wxS("Y")), wxS("5"));
                       // Apply writes the payload and replays it, then stays on step 2 and
                       // rebuilds the grid from the new value, which is why Y shows [5.000000].
                       PressButton(dlg, CModifyParamDlg::ID_APPLY);
                       EXPECT_EQ(dlg->GetStep(), 2);
                       EXPECT_EQ(Shown(dlg), (std::vector<std::string>{"No. 3 step", "Draw point", "X",
                                                                       "[3.000000]", "Y", "[5.000000]"}));
                       EXPECT_EQ(Floats(Payload(2)), (std::vector<float>{3, 5}));
                       EXPECT_NE(History()->GetDM()->HitPoint(true, 3, 5, 0.001f), nullptr);
                       // The file holds the step as it was before.
                       CGarment copy;
                       EXPECT_TRUE(copy.Load(m_app->GetGarment().GetFile()));
                       const RECORD* before = copy.GetActionList()->GetRecord(2);
                       ASSERT_NE(before, nullptr);
                       // The record's raw bytes are read as floats, the same way Payload is read.
                       EXPECT_EQ(Floats(std::string(before->data, size_t(before->size))),
                                 (std::vector<float>{3, 3}));
                       PressButton(dlg, wxID_CANCEL);
                   }),
              wxID_CANCEL);
    // Cancel after Apply keeps the applied change; it only leaves the dialog.
    EXPECT_EQ(Floats(Payload(2)), (std::vector<float>{3, 5}));
}

TEST_F(ModifyParamTest, WalkingDropsUnappliedEditsAndAStepWithoutEditorShowsItsHeaderOnly)
{
    if (IsSkipped())
        return;
    // Two segments are recorded. A delete of the first drawn object and a third segment are then
    // added as steps 2 and 3, which gives four steps.
    Record({{2, Steps::Line(0, 0, 10, 0)}, {2, Steps::Line(0, 0, 5, 5)}});
    const std::string deleting = Steps::Delete({FirstObjectId()});
    ASSERT_TRUE(History()->AddRecord(4, deleting.data(), int(deleting.size())));
    ASSERT_TRUE(History()->AddRecord(2, Steps::Line(1, 1, 4, 4).data(), int(Steps::Line(1, 1, 4, 4).size())));
    ASSERT_EQ(History()->GetCount(), 4);
    // The first payload is kept so it can be shown that an unapplied edit is dropped on walking
    // away.
    const std::string first = Payload(0);
    Edit(0, [&](CModifyParamDlg* dlg) {
        EXPECT_FALSE(Enabled(dlg, CModifyParamDlg::ID_PREVIOUS));
        EXPECT_TRUE(Enabled(dlg, CModifyParamDlg::ID_NEXT));
        Put(After(dlg, wxS("X")), wxS("9"));
        PressButton(dlg, CModifyParamDlg::ID_NEXT);
        EXPECT_EQ(Shown(dlg)[0], "No. 2 step");
        EXPECT_TRUE(Enabled(dlg, CModifyParamDlg::ID_PREVIOUS));
        PressButton(dlg, CModifyParamDlg::ID_PREVIOUS);
        // Back on step 0, entry 4 is the first point's X field. It shows the stored 0 and not the
        // 9 typed before Next.
        EXPECT_EQ(Shown(dlg)[4], "[0.000000]");
        EXPECT_EQ(Payload(0), first);

        PressButton(dlg, CModifyParamDlg::ID_NEXT);
        PressButton(dlg, CModifyParamDlg::ID_NEXT);
        // The delete step has no editor: only its header, with OK and Apply disabled, while
        // walking still works.
        EXPECT_EQ(Shown(dlg), (std::vector<std::string>{"No. 3 step", "Delete object"}));
        EXPECT_FALSE(Enabled(dlg, wxID_OK));
        EXPECT_FALSE(Enabled(dlg, CModifyParamDlg::ID_APPLY));
        EXPECT_TRUE(Enabled(dlg, CModifyParamDlg::ID_NEXT));
        // OK pressed all the same (by Enter) leaves the dialog open.
        PressButton(dlg, wxID_OK);
        EXPECT_TRUE(dlg->IsModal());

        PressButton(dlg, CModifyParamDlg::ID_NEXT);
        // Step 3 is the last step, so Next is disabled there.
        EXPECT_EQ(dlg->GetStep(), 3);
        EXPECT_FALSE(Enabled(dlg, CModifyParamDlg::ID_NEXT));
        PressButton(dlg, wxID_CANCEL);
    });
    // Neither walked-over step's payload changed.
    EXPECT_EQ(Payload(0), first);
    EXPECT_EQ(Payload(2), deleting);
}

TEST_F(ModifyParamTest, ASegmentBetweenTwoExistingPointsHasNothingToEdit)
{
    if (IsSkipped())
        return;
    // Both ends are caught from points 1 and 2. Shown reads their offsets as disabled fields
    // ("[-…]"), and OK and Apply are off.
    Record({{2, Steps::Line(0, 0, 10, 0)}, {2, Steps::Line(Steps::Caught(1), Steps::Caught(2))}});
    const std::string bytes = Payload(1);
    EXPECT_EQ(Edit(1,
                   [&](CModifyParamDlg* dlg) {
                       EXPECT_EQ(Shown(dlg),
                                 (std::vector<std::string>{"No. 2 step", "Draw segment", "Point:CatchPoint", "DX",
                                                           "[-0.000000]", "DY", "[-0.000000]", "Point:CatchPoint",
                                                           "DX", "[-0.000000]", "DY", "[-0.000000]"}));
                       EXPECT_FALSE(Enabled(dlg, wxID_OK));
                       EXPECT_FALSE(Enabled(dlg, CModifyParamDlg::ID_APPLY));
                       PressButton(dlg, wxID_CANCEL);
                   }),
              wxID_CANCEL);
    // Cancel leaves the payload the same byte for byte.
    EXPECT_EQ(Payload(1), bytes);
}

TEST_F(ModifyParamTest, TheGradingStepFillsTheLengthsTableAcrossTheSizes)
{
    if (IsSkipped())
        return;
    const std::vector<std::string> sizes = {"XS", "S", "M", "L", "XL"};
    // Five sizes with M as the base. The rows Bust and Waist added next are what the Length1 box
    // offers.
    CGarment& g = Open(sizes, "M");
    g.GetSizeGrid()->AddRow(wxS("Bust"), 20);
    g.GetSizeGrid()->AddRow(wxS("Waist"), 20);
    ASSERT_TRUE(History()->AddRecord(2, Steps::Line(0, 0, 10, 0).data(), int(Steps::Line(0, 0, 10, 0).size())));
    const int line = FirstObjectId();
    const std::string step =
        Steps::Line(Steps::Free(0, 5), AlongObject(line, 1, wxS("2"), Table(sizes, "M", {0, 0, 0, 0, 0})));
    ASSERT_TRUE(History()->AddRecord(2, step.data(), int(step.size())));
    // The same with a table that names no base size.
    const std::string unbased = Steps::Line(Steps::Free(0, 5), AlongObject(line, 1, wxS("3"), Table(sizes, "")));
    ASSERT_TRUE(History()->AddRecord(2, unbased.data(), int(unbased.size())));

    EXPECT_EQ(Edit(
                  1,
                  [&](CModifyParamDlg* dlg) {
                      EXPECT_EQ(Shown(dlg), (std::vector<std::string>{
                                                "No. 2 step", "Draw segment", "Point:Free", "X", "[0.000000]", "Y",
                                                "[5.000000]", "Point:CatchObjLen", "Length1", "{2}", "Yard data", "[]",
                                                "#", "DX", "[0.000000]", "DY", "[0.000000]"}));
                      wxComboBox* box = dynamic_cast<wxComboBox*>(After(dlg, wxS("Length1")));
                      ASSERT_NE(box, nullptr);
                      EXPECT_EQ(box->GetCount(), 2u);
                      EXPECT_EQ(box->GetString(0), wxS("Bust"));
                      EXPECT_EQ(box->GetString(1), wxS("Waist"));
                      // The box's client data is the dialog's working copy of the length table.
                      // The grading step fills this copy, not the payload.
                      const CGrid* copy = static_cast<const CGrid*>(box->GetClientData());
                      ASSERT_NE(copy, nullptr);

                      dlg->Raise();
                      // A step of 0.5 fills each size by its distance from the base M times the
                      // step. XS is two before M, giving -2 × 0.5 = -1, and XL gives 2 × 0.5 = 1.
                      TypeInto(After(dlg, wxS("Yard data")), "0.5");
                      EXPECT_EQ(Values(*copy), (std::vector<std::string>{"-1", "-0.5", "0", "0.5", "1"}));
                      // The expression is no grading step.
                      Put(box, wxS("Bust"));
                      EXPECT_EQ(Values(*copy), (std::vector<std::string>{"-1", "-0.5", "0", "0.5", "1"}));
                      // A text that does not evaluate fills zeros.
                      Put(After(dlg, wxS("Yard data")), wxS("x"));
                      EXPECT_EQ(Values(*copy), (std::vector<std::string>{"0", "0", "0", "0", "0"}));
                      // The step is typed back so the copy holds the graded values again before
                      // the popup opens.
                      Put(After(dlg, wxS("Yard data")), wxS("0.5"));

                      // The popup shows the copy; cancelled, it leaves it.
                      std::vector<std::string> inPopup;
                      {
                          // The popup shows the copy's values. The cell written here must be lost
                          // on Cancel.
                          ModalDialogDriver popup([&](wxDialog* d) {
                              CSingleYardGridWnd* grid = static_cast<CSingleYardGridDlg*>(d)->GetGridWnd();
                              inPopup = Values(*grid);
                              grid->SetAsFloat(0, 0, 7);
                              PressButton(d, wxID_CANCEL);
                          });
                          // Control 1 after the "Yard data" label is its table button, which opens
                          // the popup.
                          PressButton(dlg, After(dlg, wxS("Yard data"), 1)->GetId());
                      }
                      EXPECT_EQ(inPopup, (std::vector<std::string>{"-1", "-0.5", "0", "0.5", "1"}));
                      EXPECT_EQ(Values(*copy), (std::vector<std::string>{"-1", "-0.5", "0", "0.5", "1"}));
                      PressButton(dlg, wxID_OK);
                  },
                  false),
              wxID_OK);
    // Ends decodes both methods from the payload; ends[1] is the along-object end.
    std::vector<CPtGenMethod> ends = Ends(Payload(1));
    ASSERT_EQ(ends[1].GetKind(), pgmCapObjLen::Kind);
    const pgmCapObjLen* written = static_cast<const pgmCapObjLen*>(ends[1].GetParam());
    // OK wrote the expression chosen from the box and the graded copy, and kept M as the table's
    // base.
    EXPECT_EQ(written->lenText, wxS("Bust"));
    EXPECT_EQ(Values(written->lenTable), (std::vector<std::string>{"-1", "-0.5", "0", "0.5", "1"}));
    EXPECT_EQ(written->lenTable.GetPrimary(false), wxS("M"));

    // Without a base size the grading step leaves the table as it was.
    const std::string before = Payload(2);
    Edit(
        2,
        [&](CModifyParamDlg* dlg) {
            Put(After(dlg, wxS("Yard data")), wxS("0.5"));
            const CGrid* copy = static_cast<const CGrid*>(After(dlg, wxS("Length1"))->GetClientData());
            // With no base size, the 0.5 step fills nothing and the cells stay empty.
            EXPECT_EQ(Values(*copy), (std::vector<std::string>{"", "", "", "", ""}));
            PressButton(dlg, wxID_OK);
        },
        false);
    // OK wrote bytes identical to the old payload.
    EXPECT_EQ(Payload(2), before);
}

TEST_F(ModifyParamTest, ADamagedPayloadShowsTheHeaderOnlyAndIsNeverWritten)
{
    if (IsSkipped())
        return;
    Record({{2, Steps::Line(0, 0, 10, 0)}});
    const std::string whole =
        Steps::Line(Steps::Free(0, 5), AlongObject(FirstObjectId(), 1, wxS("2.5"), Steps::SizeValues(-1, 0, 1)));
    ASSERT_TRUE(History()->AddRecord(2, whole.data(), int(whole.size())));
    // The length text's count, and the second point's kind.
    const size_t text = whole.find(std::string("\x03\0\0\0" "2.5", 7));
    const size_t kind = 20;
    ASSERT_NE(text, std::string::npos);
    // Checks the four bytes at this offset before they are overwritten, so a change in the
    // payload's layout fails here instead of the damage landing elsewhere.
    ASSERT_EQ(whole.substr(kind, 4), std::string("\x03\0\0\0", 4));
    std::vector<std::string> damaged;
    // Every strict prefix, from empty up to one byte short, stands for a cut-off payload.
    for (size_t n = 0; n < whole.size(); ++n)
        damaged.push_back(whole.substr(0, n));
    // Each field is overwritten in its own copy, so each kind of damage is checked alone.
    for (size_t at : {kind, text})
    {
        std::string d = whole;
        d.replace(at, 4, std::string("\xFF\xFF\xFF\x7F", 4));
        damaged.push_back(d);
    }
    // Left over after the last field.
    damaged.push_back(whole + "x");

    // One dialog is reused: SetStep rebuilds it for each payload.
    CModifyParamDlg dlg(m_canvas, CModifyParamDlg::ID, wxS("CModifyParamDlg"));
    for (const std::string& bytes : damaged)
    {
        // The trace names the damaged payload's length when a check fails.
        SCOPED_TRACE(bytes.size());
        SetPayload(1, bytes);
        dlg.SetStep(History(), 1);
        EXPECT_EQ(Shown(&dlg), (std::vector<std::string>{"No. 2 step", "Draw segment"}));
        EXPECT_FALSE(dlg.IsEditable());
        EXPECT_FALSE(Enabled(&dlg, wxID_OK));
        // Building the editor on a step that cannot be edited must leave the stored bytes
        // untouched.
        dlg.BuildEditor(false);
        EXPECT_EQ(Payload(1), bytes);
    }
    // The whole one is shown.
    SetPayload(1, whole);
    dlg.SetStep(History(), 1);
    EXPECT_TRUE(dlg.IsEditable());
    // Entry 9 is the length box, which shows the text from the undamaged payload.
    EXPECT_EQ(Shown(&dlg)[9], "{2.5}");
}

TEST_F(ModifyParamTest, AReplayThatFailsGivesTheStepItsOldPayloadBack)
{
    if (IsSkipped())
        return;
    ThreePoints();
    const std::string before = Payload(2);
    const wxString failed = wxS("Do the 3 step error! System will restore to original data!");
    // By Apply, and by OK with the opener's replay.
    for (int button : {int(CModifyParamDlg::ID_APPLY), int(wxID_OK)})
    {
        SCOPED_TRACE(button);
        MessageBoxRecorder boxes;
        Edit(2, [&](CModifyParamDlg* dlg) {
            // This X makes the replay fail, as the single message box checked below shows.
            Put(After(dlg, wxS("X")), wxS("2000000"));
            PressButton(dlg, button);
            if (button == CModifyParamDlg::ID_APPLY)
            {
                // Rebuilt from the payload it has again.
                EXPECT_EQ(Shown(dlg)[3], "[3.000000]");
                PressButton(dlg, wxID_CANCEL);
            }
        });
        // Exactly one box for each button, carrying the fixed failure text.
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, failed);
        // The old payload is restored, step 2 is still current, and the point is back at (3, 3).
        EXPECT_EQ(Payload(2), before);
        EXPECT_EQ(History()->GetCurIndex(), 2);
        EXPECT_NE(History()->GetDM()->HitPoint(true, 3, 3, 0.001f), nullptr);
        // The history replays again.
        boxes.Clear();
        // The restored history runs again without any message box.
        EXPECT_TRUE(History()->Run());
        EXPECT_TRUE(boxes.Shown().empty());
    }
}
