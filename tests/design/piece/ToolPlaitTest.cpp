// The pleat tool and dialog as the user works them: the piece clicked, two
// lines picked across it, the dialog's values and the step-75 payload; and
// the dialog's previews, which leave the garment as it was, also when the
// pleat builder throws or a piece already bears the temporary name.
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <wx/choice.h>
#include <wx/textctrl.h>

#include "design/piece/PlaitDlg.h"
#include "design/piece/ToolPlait.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Garment.h"
#include "garvel/piece/Piece.h"
#include "tests/design/tools/ToolFixture.h"
#include "tests/garvel/history/PieceFixture.h"

namespace {
// The dialog whose pleat builder can be made to throw.
class ThrowingPlaitDlg : public CPlaitDlg
{
public:
    using CPlaitDlg::CPlaitDlg;
    bool fail = false;

protected:
    bool BuildPleat(CPiece* copy, float depth, float lengthA, float lengthB, wxArrayInt* ids,
                    wxArrayInt* fromStart) override
    {
        const bool built = CPlaitDlg::BuildPleat(copy, depth, lengthA, lengthB, ids, fromStart);
        if (fail)
            throw std::runtime_error("pleat builder failed");
        return built;
    }
};

class ToolPlaitTest : public ToolTest
{
protected:
    // The piece "P" (0, 0)-(20, 0)-(20, 10)-(0, 10) and two free lines
    // across it, at x 5 and x 15 from y -2 to 12; with extra, a piece of
    // that name too.
    void OpenPiece(const wxString& extra = wxString())
    {
        PieceSteps::PieceForm p;
        p.name = "P";
        p.frame = {1, 2, 3, 4};
        p.keepOld = false;
        std::vector<std::pair<int, std::string>> steps = {{1, Steps::Rect(0, 0, "20", "10")},
                                                          {16, PieceSteps::Piece(p)},
                                                          {2, Steps::Line(5, -2, 5, 12)},
                                                          {2, Steps::Line(15, -2, 15, 12)}};
        if (!extra.empty())
        {
            PieceSteps::PieceForm q = p;
            q.name = extra;
            q.keepOld = true;
            steps.push_back({16, PieceSteps::Piece(q)});
        }
        Open(steps);
        line1 = IdAt(5, 11);
        line2 = IdAt(15, 11);
    }

    CDataManage* Store() const { return m_canvas->GetDM(); }
    CPiece* Piece() const { return Store()->GetPiece("P"); }

    std::string SizeTable() const
    {
        CMemFile f;
        m_canvas->GetActionList()->GetGarment()->GetSizeGrid()->Save(&f);
        return std::string(f.GetData(), size_t(f.GetLength()));
    }

    // What a preview must leave as it was.
    struct State
    {
        std::string sizes;
        int pieces;
        bool flag1, flag2;
        int records;
        bool operator==(const State& o) const
        {
            return sizes == o.sizes && pieces == o.pieces && flag1 == o.flag1 && flag2 == o.flag2 &&
                   records == o.records;
        }
    };
    State Now() const
    {
        return {SizeTable(), Store()->GetPieceCount(), Store()->GetObject(line1)->IsPieceObj(),
                Store()->GetObject(line2)->IsPieceObj(), m_canvas->GetActionList()->GetCount()};
    }

    CSelObjInfoArray Lines() const
    {
        CSelObjInfoArray lines;
        lines.Add({true, line1});
        lines.Add({false, line2});
        return lines;
    }

    static void Choose(wxDialog* d, int id, int item)
    {
        wxChoice* choice = dynamic_cast<wxChoice*>(d->FindWindow(id));
        choice->SetSelection(item);
        wxCommandEvent event(wxEVT_CHOICE, id);
        event.SetEventObject(choice);
        event.SetInt(item);
        choice->GetEventHandler()->ProcessEvent(event);
    }
    static void Type(wxDialog* d, int id, const char* text)
    {
        dynamic_cast<wxTextCtrl*>(d->FindWindow(id))->SetValue(text);
    }
    static bool Enabled(wxDialog* d, int id)
    {
        d->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return d->FindWindow(id)->IsEnabled();
    }

    int line1 = -1;
    int line2 = -1;
};
} // namespace

TEST_F(ToolPlaitTest, TwoPickedLinesAndOkRecordThePleat)
{
    OpenPiece();
    SelectTool(50065);
    ASSERT_NE(Tool<CToolPlait>(), nullptr);
    Click(10, 5);
    ASSERT_EQ(Tool<CToolPlait>()->GetPiece(), Piece());
    EXPECT_TRUE(Tool<CToolPlait>()->IsBusy());
    Click(5, 1.5f);  // a quarter along the first line
    Click(15, 8.5f); // three quarters along the second
    ASSERT_EQ(Tool<CToolPlait>()->GetLines().GetCount(), 2u);
    Mark();
    wxString a, b, depth;
    {
        ModalDialogDriver user([&](wxDialog* d) {
            EXPECT_EQ(d->GetId(), 10255);
            a = dynamic_cast<wxTextCtrl*>(d->FindWindow(10256))->GetValue();
            b = dynamic_cast<wxTextCtrl*>(d->FindWindow(10257))->GetValue();
            depth = dynamic_cast<wxTextCtrl*>(d->FindWindow(10273))->GetValue();
            PressButton(d, wxID_OK);
        });
        Click(25, 15, Right);
    }
    EXPECT_EQ(a, "1.00");
    EXPECT_EQ(b, "0.00");
    EXPECT_EQ(depth, "0");
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u) << (messages->Shown().empty() ? wxString() : messages->Shown()[0].text);
    EXPECT_EQ(steps[0].type, 75);
    StepReader r = steps[0].Read();
    EXPECT_FLOAT_EQ(r.Float(), 1);
    EXPECT_EQ(r.Grid().GetColumnCount(), 3);
    EXPECT_FLOAT_EQ(r.Float(), 0);
    r.Grid();
    EXPECT_EQ(r.Int(), 0);
    EXPECT_FLOAT_EQ(r.Float(), 0);
    r.Grid();
    EXPECT_EQ(r.Int(), 1);
    EXPECT_TRUE(r.Boolean());  // swap fixup
    EXPECT_TRUE(r.Boolean());  // inner line
    EXPECT_FALSE(r.Boolean()); // smooth A
    EXPECT_FALSE(r.Boolean()); // smooth B
    EXPECT_FALSE(r.Boolean()); // counter-clockwise
    EXPECT_EQ(r.Text(), "P");
    EXPECT_EQ(r.Int(), 2);
    EXPECT_EQ(r.Int(), line1);
    EXPECT_TRUE(r.Boolean());
    EXPECT_EQ(r.Int(), line2);
    EXPECT_FALSE(r.Boolean());
    EXPECT_TRUE(r.AtEnd());
    EXPECT_FALSE(Tool<CToolPlait>()->IsBusy());
    EXPECT_EQ(Tool<CToolPlait>()->GetPiece(), nullptr);
}

TEST_F(ToolPlaitTest, PickingTogglesAndTheMiddleCountsAsTheStart)
{
    OpenPiece();
    SelectTool(50065);
    Click(25, 15); // beside every piece: still idle
    EXPECT_FALSE(Tool<CToolPlait>()->IsBusy());
    Click(10, 5);
    Click(5, 5); // the middle of the first line
    ASSERT_EQ(Tool<CToolPlait>()->GetLines().GetCount(), 1u);
    EXPECT_TRUE(Tool<CToolPlait>()->GetLines().Item(0).nearStart);
    Click(5, 5); // again: dropped
    EXPECT_EQ(Tool<CToolPlait>()->GetLines().GetCount(), 0u);
    Click(15, 9);
    ASSERT_EQ(Tool<CToolPlait>()->GetLines().GetCount(), 1u);
    EXPECT_FALSE(Tool<CToolPlait>()->GetLines().Item(0).nearStart);
    EXPECT_TRUE(Store()->GetObject(line2)->IsSelected());
    Key(XK_Escape);
    EXPECT_FALSE(Tool<CToolPlait>()->IsBusy());
    EXPECT_FALSE(Store()->GetObject(line2)->IsSelected());
    EXPECT_FALSE(Piece()->IsSelect());
    // A piece but no lines: the right button lets go silently.
    Click(10, 5);
    Mark();
    Click(25, 15, Right);
    EXPECT_FALSE(Tool<CToolPlait>()->IsBusy());
    EXPECT_EQ(DialogsShown(), 0);
    EXPECT_TRUE(StepsSinceMark().empty());
}

TEST_F(ToolPlaitTest, TheDialogsRulesAndGrading)
{
    OpenPiece();
    CSelObjInfoArray lines = Lines();
    CPlaitDlg dlg(m_canvas, 10255, "CPlaitDlg");
    dlg.SetData(m_canvas, Piece(), &lines);
    dlg.Show();
    Settle();
    EXPECT_TRUE(Enabled(&dlg, wxID_OK));
    // Symmetry: the direction is off but its choice stays.
    Choose(&dlg, CPlaitDlg::ID_DIRECTION, 1);
    EXPECT_TRUE(dlg.m_counterClockwise);
    Choose(&dlg, CPlaitDlg::ID_TYPE, 1);
    EXPECT_EQ(dlg.m_type, 1);
    EXPECT_FALSE(Enabled(&dlg, CPlaitDlg::ID_DIRECTION));
    EXPECT_TRUE(dlg.m_counterClockwise);
    // A negative depth is 0, in the field too.
    Type(&dlg, CPlaitDlg::ID_DEPTH, "-2");
    EXPECT_FLOAT_EQ(dlg.m_depth, 0);
    EXPECT_EQ(dynamic_cast<wxTextCtrl*>(dlg.FindWindow(CPlaitDlg::ID_DEPTH))->GetValue(), "0");
    // A step of 0.5 grades from the base M.
    Type(&dlg, CPlaitDlg::ID_STEP_A, "0.5");
    ASSERT_EQ(dlg.m_gradeA.GetColumnCount(), 3);
    EXPECT_FLOAT_EQ(dlg.m_gradeA.GetAsFloat(0, 0), -0.5f);
    EXPECT_FLOAT_EQ(dlg.m_gradeA.GetAsFloat(0, 1), 0);
    EXPECT_FLOAT_EQ(dlg.m_gradeA.GetAsFloat(0, 2), 0.5f);
    EXPECT_TRUE(Enabled(&dlg, CPlaitDlg::ID_STEP_A));
    // The same value again draws nothing new.
    const int previews = dlg.GetPreviewCount();
    Type(&dlg, CPlaitDlg::ID_LENGTH_A, "1.0");
    EXPECT_EQ(dlg.GetPreviewCount(), previews);
    // Double and Three are refused by the step: OK stays off.
    Choose(&dlg, CPlaitDlg::ID_COUNT, 1);
    EXPECT_FALSE(Enabled(&dlg, wxID_OK));
    Choose(&dlg, CPlaitDlg::ID_COUNT, 2);
    EXPECT_FALSE(Enabled(&dlg, wxID_OK));
    Choose(&dlg, CPlaitDlg::ID_COUNT, 0);
    EXPECT_TRUE(Enabled(&dlg, wxID_OK));
    // Both lengths 0: OK off.
    Type(&dlg, CPlaitDlg::ID_LENGTH_A, "0");
    EXPECT_FALSE(Enabled(&dlg, wxID_OK));
    Type(&dlg, CPlaitDlg::ID_LENGTH_B, "0.5");
    EXPECT_TRUE(Enabled(&dlg, wxID_OK));
    dlg.Hide();
}

TEST_F(ToolPlaitTest, PreviewsLeaveTheGarmentAsItWas)
{
    OpenPiece("P-temp_ccopy");
    CPiece* clash = Store()->GetPiece("P-temp_ccopy");
    ASSERT_NE(clash, nullptr);
    const State before = Now();
    CSelObjInfoArray lines = Lines();
    {
        ThrowingPlaitDlg dlg(m_canvas, 10255, "CPlaitDlg");
        dlg.SetData(m_canvas, Piece(), &lines);
        Type(&dlg, CPlaitDlg::ID_DEPTH, "1");
        Type(&dlg, CPlaitDlg::ID_STEP_A, "0.5");
        EXPECT_GE(dlg.GetPreviewCount(), 3);
        EXPECT_TRUE(Now() == before);
        dlg.fail = true;
        EXPECT_THROW(dlg.UpdatePreview(), std::runtime_error);
        EXPECT_TRUE(Now() == before);
    }
    // The user's piece of the temporary name is the same piece still.
    EXPECT_EQ(Store()->GetPiece("P-temp_ccopy"), clash);
    EXPECT_EQ(clash->GetName(), "P-temp_ccopy");

    // Through the tool, with Cancel.
    SelectTool(50065);
    Click(10, 5);
    Click(5, 1.5f);
    Click(15, 8.5f);
    Mark();
    {
        ModalDialogDriver user([](wxDialog* d) {
            Type(d, CPlaitDlg::ID_LENGTH_B, "0.5");
            PressButton(d, wxID_CANCEL);
        });
        Click(25, 15, Right);
    }
    EXPECT_TRUE(StepsSinceMark().empty());
    EXPECT_TRUE(Now() == before);
    EXPECT_EQ(Store()->GetPiece("P-temp_ccopy"), clash);
}
