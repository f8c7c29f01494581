// The notch tool on the canvas: a click on a line opens the notch dialog
// for a new notch and OK records it; a press on a notch opens the dialog
// for it and OK records a change only; the per-size tables shown for a
// notch come only from the notch step that made it.
#include "design/piece/ToolFlag.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include <wx/dialog.h>
#include <wx/textctrl.h>

#include "design/piece/FlagDlg.h"
#include "garvel/foundation/Setting.h"
#include "garvel/garment/Grid.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/Flag.h"
#include "tests/design/piece/FlagToolFixture.h"

namespace {
class ToolFlagTest : public FlagToolTest
{
protected:
    // The notch record as the steps carry it.
    struct Notch
    {
        int kind, colour, object, fromStart, genIndex, cutType;
        wxString name;
        float width, height, angle;
        int side, point;
        float position;
        int number;
        float offset;
        bool toEnd;
        float value;
        bool selected;
    };
    static Notch ReadNotch(StepReader& r)
    {
        Notch n;
        n.kind = r.Int();
        n.colour = r.Int();
        n.object = r.Int();
        n.fromStart = r.Int();
        n.genIndex = r.Int();
        n.cutType = r.Int();
        n.name = r.Text();
        n.width = r.Float();
        n.height = r.Float();
        n.angle = r.Float();
        n.side = r.Int();
        n.point = r.Int();
        n.position = r.Float();
        n.number = r.Int();
        n.offset = r.Float();
        n.toEnd = r.Boolean();
        n.value = r.Float();
        n.selected = r.Boolean();
        return n;
    }

    // One column a size but the last, every cell empty.
    static void ExpectFreshTable(const CGrid& table)
    {
        ASSERT_EQ(table.GetColumnCount(), 3);
        ASSERT_EQ(table.GetRowCount(), 1);
        for (int c = 0; c < 3; ++c)
            EXPECT_TRUE(table.GetAsString(0, c).empty()) << c;
        EXPECT_EQ(table.GetPrimary(false), wxS("M"));
    }

    // Answers the next notch dialog: checks, then the button.
    static std::function<void(wxDialog*)> Answer(int button, const std::function<void(wxDialog*)>& check = nullptr)
    {
        return [button, check](wxDialog* d) {
            EXPECT_EQ(d->GetId(), CFlagDlg::ID_DIALOG);
            if (check)
                check(d);
            PressButton(d, button);
        };
    }
    static wxString Text(wxDialog* d, int id)
    {
        wxTextCtrl* field = dynamic_cast<wxTextCtrl*>(d->FindWindow(id));
        EXPECT_NE(field, nullptr);
        return field ? field->GetValue() : wxString();
    }

    // The model x of the pixel a click at (x, y) lands on.
    float ClickedX(float x, float y)
    {
        const wxPoint p = At(x, y);
        float mx = float(p.x), my = float(p.y);
        EXPECT_TRUE(m_canvas->ScreenToModel(mx, my));
        return mx;
    }

    // The notch placed by distance 2.3456 from L's start, 1.234 wide.
    static CFlag PlacedNotch(int edge)
    {
        CFlag notch(nullptr);
        notch.SetEdge(edge);
        notch.SetType(1);
        notch.SetWidth(1.234f);
        notch.SetPos(2.3456f);
        return notch;
    }
};
} // namespace

TEST_F(ToolFlagTest, AClickOnALineAddsANotchAtTheDistanceFromTheNearerEnd)
{
    OpenDrawing();
    ASSERT_NE(SelectTool(CToolFlag::ToolId), nullptr);
    for (float at : {5.0f, 7.0f})
    {
        SCOPED_TRACE(at);
        Mark();
        const float x = ClickedX(at, 0);
        const bool fromStart = x <= 5;
        const float position = fromStart ? x : 10 - x;
        {
            ModalDialogDriver user(Answer(wxID_OK, [position](wxDialog* d) {
                EXPECT_EQ(Text(d, CFlagDlg::ID_START), wxString::Format("%.2f", position));
            }));
            Click(at, 0);
        }
        std::vector<Step> steps = StepsSinceMark();
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].type, 85);
        StepReader r = steps[0].Read();
        ExpectFreshTable(r.Grid());
        ExpectFreshTable(r.Grid());
        const Notch n = ReadNotch(r);
        EXPECT_TRUE(r.AtEnd());
        EXPECT_EQ(n.kind, 1);
        EXPECT_EQ(n.object, L);
        EXPECT_EQ(n.fromStart, fromStart ? 1 : 0);
        EXPECT_EQ(n.genIndex, -1);
        EXPECT_EQ(n.cutType, CSetting::GetCutType());
        EXPECT_EQ(uint32_t(n.colour), uint32_t(CSetting::GetCutColor()));
        EXPECT_EQ(n.point, -1);
        // New notches take the two decimals the dialog shows.
        EXPECT_FLOAT_EQ(n.position, std::round(position * 100) / 100);
        EXPECT_NEAR(n.position, at == 5 ? 5 : 3, m_canvas->PixelsToModel(1));
        EXPECT_FALSE(n.selected);
    }
    // The notches the steps made, and the line no longer selected.
    EXPECT_EQ(Flags().GetCount(), 2);
    EXPECT_FALSE(Data()->GetObject(L)->IsSelected());
}

TEST_F(ToolFlagTest, CancelRecordsNothingAndLeavesNoNotch)
{
    OpenDrawing();
    ASSERT_NE(SelectTool(CToolFlag::ToolId), nullptr);
    Mark();
    {
        ModalDialogDriver user(Answer(wxID_CANCEL));
        Click(4, 0);
    }
    EXPECT_TRUE(StepsSinceMark().empty());
    EXPECT_EQ(Flags().GetCount(), 0);
    // A click on nothing opens no dialog.
    const int shown = DialogsShown();
    Click(5, 12);
    EXPECT_EQ(DialogsShown(), shown);
}

TEST_F(ToolFlagTest, APressOnANotchChangesNothingUnlessTheDialogChangesIt)
{
    OpenDrawing({{85, PieceSteps::Notch(PlacedNotch(1), Steps::SizeValues(-1, 0, 1), Steps::SizeValues(0, 0, 0))}});
    ASSERT_EQ(Flags().GetCount(), 1);
    const std::string before = Record(*Flags().GetFlag(0));
    const int genIndex = Flags().GetFlag(0)->GetGenIndex();
    ASSERT_GE(genIndex, 0);
    ASSERT_NE(SelectTool(CToolFlag::ToolId), nullptr);
    Mark();
    {
        ModalDialogDriver user(Answer(wxID_OK, [](wxDialog* d) {
            EXPECT_EQ(Text(d, CFlagDlg::ID_START), wxS("2.35"));
            EXPECT_EQ(Text(d, CFlagDlg::ID_WIDTH), wxS("1.23"));
        }));
        ClickPixel(FlagPixel(0));
    }
    // Viewing rounds nothing: 2.3456 stays 2.3456.
    EXPECT_TRUE(StepsSinceMark().empty());
    EXPECT_EQ(Record(*Flags().GetFlag(0)), before);
    {
        ModalDialogDriver user(Answer(wxID_CANCEL, [](wxDialog* d) { TypeText(d, CFlagDlg::ID_OFFSET, "3"); }));
        ClickPixel(FlagPixel(0));
    }
    EXPECT_TRUE(StepsSinceMark().empty());
    EXPECT_EQ(Record(*Flags().GetFlag(0)), before);

    {
        ModalDialogDriver user(Answer(wxID_OK, [](wxDialog* d) { TypeText(d, CFlagDlg::ID_OFFSET, "0.5"); }));
        ClickPixel(FlagPixel(0));
    }
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, 86);
    StepReader r = steps[0].Read();
    EXPECT_EQ(r.Int(), 0);
    // The tables of the step that made the notch.
    const CGrid start = r.Grid();
    EXPECT_FLOAT_EQ(start.GetAsFloat(0, 0), -1);
    EXPECT_FLOAT_EQ(start.GetAsFloat(0, 2), 1);
    r.Grid();
    const Notch n = ReadNotch(r);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_FLOAT_EQ(n.offset, 0.5f);
    EXPECT_EQ(n.genIndex, genIndex);
    EXPECT_FALSE(n.selected);
    // The step changed the notch.
    EXPECT_FLOAT_EQ(static_cast<CFlag*>(Flags().GetFlag(0))->GetOffset(), 0.5f);
    EXPECT_FALSE(Flags().GetFlag(0)->IsSelected());
}

TEST_F(ToolFlagTest, TablesComeOnlyFromAWholeNotchStep)
{
    OpenDrawing({{85, PieceSteps::Notch(PlacedNotch(1), Steps::SizeValues(-1, 0, 1), Steps::SizeValues(0, 0, 0))}});
    ASSERT_EQ(Flags().GetCount(), 1);
    const int genIndex = Flags().GetFlag(0)->GetGenIndex();
    CActionList* history = m_canvas->GetActionList();
    RECORD* record = history->GetRecord(genIndex);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->type, 85);
    ASSERT_NE(SelectTool(CToolFlag::ToolId), nullptr);

    // A generation index naming a step of another kind (the line), then the
    // notch step with its start table cut short: fresh tables both times.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        if (round == 0)
            Flags().GetFlag(0)->SetGenIndex(0);
        else
        {
            Flags().GetFlag(0)->SetGenIndex(genIndex);
            char* shorter = static_cast<char*>(malloc(12));
            std::memcpy(shorter, record->data, 12);
            free(record->data);
            record->data = shorter;
            record->size = 12;
        }
        Mark();
        {
            ModalDialogDriver user(Answer(wxID_OK, [round](wxDialog* d) {
                TypeText(d, CFlagDlg::ID_OFFSET, round == 0 ? "0.5" : "0.75");
            }));
            ClickPixel(FlagPixel(0));
        }
        std::vector<Step> steps = StepsSinceMark();
        ASSERT_EQ(steps.size(), 1u);
        StepReader r = steps[0].Read();
        EXPECT_EQ(r.Int(), 0);
        ExpectFreshTable(r.Grid());
        ExpectFreshTable(r.Grid());
    }
}

TEST_F(ToolFlagTest, AClickBesideAPointOfTheLineAnchorsTheNotchThere)
{
    OpenDrawing();
    ASSERT_NE(SelectTool(CToolFlag::ToolId), nullptr);
    Mark();
    {
        ModalDialogDriver user(Answer(wxID_OK, [](wxDialog* d) {
            d->UpdateWindowUI(wxUPDATE_UI_RECURSE);
            EXPECT_FALSE(d->FindWindow(CFlagDlg::ID_START)->IsEnabled());
            // Swapping the measuring end leaves an anchored notch in place.
            PressButton(d, CFlagDlg::ID_SWAP);
        }));
        ClickPixel(At(10, 0) + wxPoint(-3, 0));
    }
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    StepReader r = steps[0].Read();
    r.Grid();
    r.Grid();
    const Notch n = ReadNotch(r);
    EXPECT_NE(n.point, -1);
    // Caught at the end's point, then swapped to the start.
    EXPECT_EQ(n.fromStart, 1);
}
