// The get-piece tools as the user works them: picks by rubber band or one
// by one, the right click that makes the piece through the piece
// information dialog, and step 16 carrying exactly the new piece's stream.
#include <string>
#include <utility>
#include <vector>

#include <wx/combobox.h>
#include <wx/textctrl.h>

#include "design/piece/PieceInfoDlg.h"
#include "design/piece/ToolGetPiece.h"
#include "design/piece/ToolGetPiece2.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "tests/design/tools/ToolFixture.h"

namespace {
class ToolGetPieceTest : public ToolTest
{
protected:
    // The dialog answered with a name and a material, then OK.
    static void Answer(wxDialog* d, const char* name, const char* material)
    {
        dynamic_cast<wxComboBox*>(d->FindWindow(CPieceInfoDlg::ID_NAME))->SetValue(wxString::FromUTF8(name));
        dynamic_cast<wxTextCtrl*>(d->FindWindow(CPieceInfoDlg::ID_MATERIAL))->SetValue(wxString::FromUTF8(material));
        PressButton(d, wxID_OK);
    }

    // Get piece on the one object a band over the drawing picks: the right
    // click drops the pick silently, with no dialog and no step.
    void ExpectNoPieceFromTheBand(float x1, float y1, float x2, float y2)
    {
        SelectTool(50000);
        Drag(x1, y1, x2, y2);
        ASSERT_EQ(Tool<CToolGetPiece>()->GetPicks().GetCount(), 1u);
        Mark();
        const int dialogs = DialogsShown();
        Click(16, -3, Right);
        EXPECT_EQ(DialogsShown(), dialogs);
        EXPECT_TRUE(messages->Shown().empty());
        EXPECT_TRUE(StepsSinceMark().empty());
        EXPECT_TRUE(Tool<CToolGetPiece>()->GetPicks().IsEmpty());
        EXPECT_EQ(m_canvas->GetDM()->GetPieceCount(), 0);
    }

    // The id of the line from (x1, y1) to (x2, y2) in the shown size.
    int LineAt(float x1, float y1, float x2, float y2) const
    {
        CDataManage* store = m_canvas->GetDM();
        unsigned long cursor = 0;
        for (CDataObj* obj = store->GetFirstObject(cursor); obj; obj = store->GetNextObject(cursor))
        {
            CPointF* a = obj->Point(0);
            CPointF* b = obj->Point(obj->NumPoints() - 1);
            if (obj->IsLine() && a && b && a->x() == x1 && a->y() == y1 && b->x() == x2 && b->y() == y2)
                return obj->GetID();
        }
        return -1;
    }
};
} // namespace

TEST_F(ToolGetPieceTest, ClosedLoopAndAnOuterLineMakeOnePiece)
{
    Open({{1, Steps::Rect(0, 0, "10", "8")}, {2, Steps::Line(12, 0, 15, 0)}});
    SelectTool(50000);
    ASSERT_NE(Tool<CToolGetPiece>(), nullptr);
    Click(16, -3); // a click without a drag picks nothing
    EXPECT_TRUE(Tool<CToolGetPiece>()->GetPicks().IsEmpty());
    Drag(-3, -3, 17, 10);
    ASSERT_EQ(Tool<CToolGetPiece>()->GetPicks().GetCount(), 5u);

    Mark();
    {
        ModalDialogDriver user([](wxDialog* d) { Answer(d, "P1", "Cloth"); });
        Click(16, -3, Right);
    }
    const std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, 16);
    CMemFile file;
    file.Write(steps[0].data.data(), int(steps[0].data.size()));
    file.SeekToBegin();
    CPiece piece(m_canvas->GetDM());
    ASSERT_TRUE(piece.Load(&file));
    EXPECT_TRUE(piece.IsVisible());
    EXPECT_FALSE(piece.IsSelect());
    EXPECT_EQ(piece.GetName(), "P1");
    EXPECT_EQ(piece.GetMaterial(), "Cloth");
    EXPECT_TRUE(piece.IsResetEdge());
    ASSERT_EQ(piece.GetFrame().GetCount(), 4u);
    // The frame in chain order: each object joins the next, the last the first.
    for (size_t i = 0; i < 4; ++i)
    {
        CDataObj* obj = m_canvas->GetDM()->GetObject(piece.GetFrame()[i]);
        CDataObj* next = m_canvas->GetDM()->GetObject(piece.GetFrame()[(i + 1) % 4]);
        ASSERT_TRUE(obj && next);
        EXPECT_TRUE(obj->IsConnect(next)) << i;
    }
    EXPECT_EQ(piece.GetHole().GetCount(), 0u);
    ASSERT_EQ(piece.GetInner().GetCount(), 1u);
    EXPECT_EQ(piece.GetInner()[0], LineAt(12, 0, 15, 0));
    EXPECT_TRUE(piece.IsSaveOldObj());
    CMemFile again;
    ASSERT_TRUE(piece.Save(&again));
    // The tool's payload is the piece stream alone; the step's command has
    // appended the placement of the piece's own copies (two floats) when it
    // first ran.
    EXPECT_EQ(file.GetPos(), again.GetLength());
    ASSERT_EQ(steps[0].data.size(), size_t(again.GetLength()) + 8);
    EXPECT_EQ(std::string(again.GetData(), size_t(again.GetLength())), steps[0].data.substr(0, again.GetLength()));
    const std::string tag("\xBB\xAA\x78\x52", 4);
    EXPECT_NE(steps[0].data.find(tag), std::string::npos);
    EXPECT_NE(m_canvas->GetDM()->GetPiece(wxS("P1")), nullptr);
    EXPECT_TRUE(Tool<CToolGetPiece>()->GetPicks().IsEmpty());
}

TEST_F(ToolGetPieceTest, CancelRecordsNothing)
{
    Open({{1, Steps::Rect(0, 0, "10", "8")}});
    SelectTool(50000);
    Drag(-3, -3, 17, 10);
    Mark();
    {
        ModalDialogDriver user([](wxDialog* d) { PressButton(d, wxID_CANCEL); });
        Click(16, -3, Right);
    }
    EXPECT_TRUE(StepsSinceMark().empty());
    EXPECT_TRUE(Tool<CToolGetPiece>()->GetPicks().IsEmpty());
}

TEST_F(ToolGetPieceTest, Method2StagesAndAnOpenOutline)
{
    Open({{2, Steps::Line(0, 0, 10, 0)}, {2, Steps::Line(10, 0, 10, 8)}, {2, Steps::Line(10, 8, 0, 8)}});
    SelectTool(50009);
    CToolGetPiece2* tool = Tool<CToolGetPiece2>();
    ASSERT_NE(tool, nullptr);
    // One line is no outline: the right click resets.
    Click(5, 0);
    ASSERT_EQ(tool->GetOutline().GetCount(), 1u);
    Click(16, -3, Right);
    EXPECT_EQ(tool->GetStage(), 0);
    EXPECT_EQ(tool->GetOutline().GetCount(), 0u);

    // A band in stage 0 takes only the first object it finds.
    Drag(-3, -3, 13, 10);
    EXPECT_EQ(tool->GetOutline().GetCount(), 1u);
    Click(10, 4);
    Click(5, 8);
    ASSERT_EQ(tool->GetOutline().GetCount(), 3u);
    Click(16, -3, Right);
    EXPECT_EQ(tool->GetStage(), 1);
    // In stage 1 a band toggles everything it finds.
    Drag(-3, -3, 13, 10);
    EXPECT_EQ(tool->GetInnerLines().GetCount(), 3u);

    // Three lines that do not close: a message, no dialog, nothing recorded.
    Mark();
    const int dialogs = DialogsShown();
    Click(16, -3, Right);
    ASSERT_EQ(messages->Shown().size(), 1u);
    EXPECT_EQ(messages->Shown()[0].caption, "Information");
    EXPECT_EQ(DialogsShown(), dialogs);
    EXPECT_TRUE(StepsSinceMark().empty());
    EXPECT_EQ(tool->GetStage(), 0);
}

namespace {
// Step 16 of a piece on the rectangle's four lines (ids 1 to 4).
std::string FrontPiece()
{
    CPiece piece(nullptr);
    piece.SetName(wxS("Front"));
    piece.SetMaterial(wxS("Cloth"));
    for (int id = 1; id <= 4; ++id)
        piece.GetFrame().Add(id);
    piece.SaveOldObj(true);
    CMemFile file;
    piece.Save(&file);
    return std::string(file.GetData(), size_t(file.GetLength()));
}
} // namespace

TEST_F(ToolGetPieceTest, EditingAPieceRecordsItsOldNameAndTheEditedCopy)
{
    Open({{1, Steps::Rect(0, 0, "10", "8")}, {16, FrontPiece()}});
    CPiece* front = m_canvas->GetDM()->GetPiece(wxS("Front"));
    ASSERT_NE(front, nullptr);

    Mark();
    {
        ModalDialogDriver user([](wxDialog* d) { PressButton(d, wxID_OK); });
        m_canvas->EditPieceProperty(front);
    }
    EXPECT_TRUE(StepsSinceMark().empty());

    {
        ModalDialogDriver user([](wxDialog* d) {
            dynamic_cast<wxComboBox*>(d->FindWindow(CPieceInfoDlg::ID_NAME))->SetValue(wxS("Back"));
            PressButton(d, wxID_OK);
        });
        m_canvas->EditPieceProperty(front);
    }
    const std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, 33);
    CMemFile file;
    file.Write(steps[0].data.data(), int(steps[0].data.size()));
    file.SeekToBegin();
    wxString oldName;
    ASSERT_TRUE(file.Read(oldName));
    EXPECT_EQ(oldName, "Front");
    CPiece copy(m_canvas->GetDM());
    ASSERT_TRUE(copy.Load(&file));
    EXPECT_EQ(copy.GetName(), "Back");
    EXPECT_EQ(copy.GetMaterial(), "Cloth");
    EXPECT_NE(m_canvas->GetDM()->GetPiece(wxS("Back")), nullptr);
}

TEST_F(ToolGetPieceTest, SecondBandDropsThePicksAndARightClickOnAPieceOpensIt)
{
    Open({{1, Steps::Rect(0, 0, "10", "8")}, {16, FrontPiece()}});
    SelectTool(50000);
    // The piece's own copies of its lines lie 10 below the drawing.
    Drag(-3, -1, 13, 10);
    EXPECT_EQ(Tool<CToolGetPiece>()->GetPicks().GetCount(), 4u);
    Drag(-3, -1, 13, 10);
    EXPECT_TRUE(Tool<CToolGetPiece>()->GetPicks().IsEmpty());

    Mark();
    const int dialogs = DialogsShown();
    Click(16, -3, Right); // empty canvas: nothing
    EXPECT_EQ(DialogsShown(), dialogs);
    wxString caption;
    {
        ModalDialogDriver user([&caption](wxDialog* d) {
            caption = d->GetTitle();
            PressButton(d, wxID_CANCEL);
        });
        Click(5, -6, Right);
    }
    EXPECT_EQ(DialogsShown(), dialogs + 1);
    EXPECT_EQ(caption, "Piece information");
    EXPECT_TRUE(StepsSinceMark().empty());
}

TEST_F(ToolGetPieceTest, Method2TakesOneSplineOnToTheInnerLines)
{
    Open({{3, Steps::Template({{0, 0, {}}, {5, 3, {}}, {10, 0, {}}})}});
    SelectTool(50009);
    CToolGetPiece2* tool = Tool<CToolGetPiece2>();
    ASSERT_NE(tool, nullptr);
    Drag(-3, -1, 13, 6);
    ASSERT_EQ(tool->GetOutline().GetCount(), 1u);
    Click(16, -3, Right);
    EXPECT_EQ(tool->GetStage(), 1);
    EXPECT_EQ(tool->GetOutline().GetCount(), 1u);
    Key(XK_Escape);
    EXPECT_EQ(tool->GetStage(), 0);
    EXPECT_EQ(tool->GetOutline().GetCount(), 0u);
}

TEST_F(ToolGetPieceTest, OneObjectAloneMakesNoPiece)
{
    Open({{3, Steps::Template({{0, 0, {}}, {5, 3, {}}, {10, 0, {}}})}});
    ExpectNoPieceFromTheBand(-3, -1, 13, 6);
}

TEST_F(ToolGetPieceTest, OneClosedSplineAloneMakesNoPiece)
{
    Open({{3, Steps::Template({{0, 0, {}}, {8, 0, {}}, {8, 6, {}}, {0, 6, {}}, {0, 0, {}}})}});
    ExpectNoPieceFromTheBand(-3, -2, 13, 9);
}

TEST_F(ToolGetPieceTest, Method2MakesAClosedOutlineInPickOrder)
{
    Open({{1, Steps::Rect(0, 0, "10", "8")}});
    SelectTool(50009);
    CToolGetPiece2* tool = Tool<CToolGetPiece2>();
    ASSERT_NE(tool, nullptr);
    for (auto at : {std::make_pair(5.f, 0.f), std::make_pair(10.f, 4.f), std::make_pair(5.f, 8.f),
                    std::make_pair(0.f, 4.f)})
        Click(at.first, at.second);
    ASSERT_EQ(tool->GetOutline().GetCount(), 4u);
    std::vector<int> picked;
    for (unsigned i = 0; i < 4; ++i)
        picked.push_back(tool->GetOutline().Item(i).id);
    Click(16, -3, Right);
    ASSERT_EQ(tool->GetStage(), 1);
    Mark();
    {
        ModalDialogDriver user([](wxDialog* d) { Answer(d, "P2", "Cloth"); });
        Click(16, -3, Right);
    }
    EXPECT_TRUE(messages->Shown().empty());
    const std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, 16);
    CMemFile file;
    file.Write(steps[0].data.data(), int(steps[0].data.size()));
    file.SeekToBegin();
    CPiece piece(m_canvas->GetDM());
    ASSERT_TRUE(piece.Load(&file));
    EXPECT_EQ(piece.GetName(), "P2");
    EXPECT_EQ(std::vector<int>(piece.GetFrame().begin(), piece.GetFrame().end()), picked);
    EXPECT_TRUE(piece.GetInner().IsEmpty());
    EXPECT_EQ(tool->GetStage(), 0);
}
