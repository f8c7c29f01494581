// Template generate as the user works it: a right click on a piece, boxes
// over free lines and a right click, the dialog answered, and step 102 read
// back field by field; the refusal of piece lines, Esc and deselection,
// "Frame-lines" only for a closed outline, and the rename of a template
// (step 100) through the canvas's piece properties.
#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "design/template/TemplateDlg.h"
#include "design/template/ToolZidGenerate.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/foundation/Setting.h"
#include "garvel/piece/Piece.h"
#include "tests/design/tools/ToolFixture.h"

namespace {
// Material that a generated template is given; a cancelled generation leaves the piece with
// "Cloth" instead.
const wxString TemplateMaterial = wxString::FromUTF8("模板");

// Step 16 of a piece on these objects, cut as drawn (no copies), no seam.
std::string PieceStep(const char* name, std::initializer_list<int> ids)
{
    // The piece has no owner and is never added to a garment; only its saved bytes are used, as
    // the body of a step of type 16.
    CPiece piece(nullptr);
    piece.SetName(wxString::FromUTF8(name));
    piece.SetMaterial(wxS("Cloth"));
    piece.SetEdgeData(0);
    for (int id : ids)
        piece.GetFrame().Add(id);
    piece.SaveOldObj(false);
    CMemFile file;
    piece.Save(&file);
    // The bytes are copied by length, so zero bytes inside the saved data are kept.
    return std::string(file.GetData(), size_t(file.GetLength()));
}

// The rectangle (0, 0)-(20, 10) (objects 1 to 4) made the piece "Front".
std::vector<std::pair<int, std::string>> Front()
{
    // Step 1 draws objects 1 to 4, and the piece step then makes them a piece, so they are piece
    // lines, not free ones.
    return {{1, Steps::Rect(0, 0, "20", "10")}, {16, PieceStep("Front", {1, 2, 3, 4})}};
}

// The square (30, 0)-(40, 10) of four free lines and its diagonal; open:
// three of its sides alone.
std::vector<std::pair<int, std::string>> FreeSquare(bool closed = true)
{
    // In a drawing of their own these sides get ids 1 to 4, each starting where the last ended,
    // and the diagonal from (30, 0) to (40, 10) gets id 5.
    std::vector<std::pair<int, std::string>> steps = {
        {2, Steps::Line(30, 0, 40, 0)}, {2, Steps::Line(40, 0, 40, 10)}, {2, Steps::Line(40, 10, 30, 10)}};
    if (closed)
    {
        steps.push_back({2, Steps::Line(30, 10, 30, 0)});
        steps.push_back({2, Steps::Line(30, 0, 40, 10)});
    }
    return steps;
}

class ToolZidGenerateTest : public ToolTest
{
protected:
    CToolZidGenerate* Generator() { return Tool<CToolZidGenerate>(); }

    // The garment opened, zoomed out so that the free square and the
    // empty spot beside it (50, 20) are on the canvas.
    void OpenView(const std::vector<std::pair<int, std::string>>& steps)
    {
        Open(steps);
        // At zoom 0.3 both the square and the spot (50, 20) fit on the canvas; Render and Settle
        // let later clicks land on the drawn positions.
        m_canvas->SetZoom(0.3f);
        m_canvas->Render(true);
        Settle();
    }

    // The right click at (x, y) with the user acting on the dialog it
    // opens.
    void RightClickWith(float x, float y, const std::function<void(CTemplateDlg*)>& user)
    {
        // The driver is set up before the click, because the right click opens a modal dialog and
        // returns only once it closes; the action runs inside that modal loop.
        ModalDialogDriver driver([&user](wxDialog* d) {
            Settle();
            // Enabling comes from update-UI handlers, so they run before the action reads
            // IsEnabled directly.
            d->UpdateWindowUI(wxUPDATE_UI_RECURSE);
            user(dynamic_cast<CTemplateDlg*>(d));
        });
        Click(x, y, Right);
    }

    static void Choose(wxDialog* d, int radio)
    {
        dynamic_cast<wxRadioButton*>(d->FindWindow(radio))->SetValue(true);
    }

    static void Name(wxDialog* d, const char* name)
    {
        dynamic_cast<wxComboBox*>(d->FindWindow(CTemplateDlg::ID_NAME))->SetValue(wxString::FromUTF8(name));
    }

    // The one step recorded since the mark; its reader.
    StepReader OneStep(int type)
    {
        // The steps stay in the member so a test can also check their raw size; an empty reader is
        // returned when nothing was recorded, so steps[0] is never read then.
        steps = StepsSinceMark();
        EXPECT_EQ(steps.size(), 1u);
        if (steps.empty())
            return StepReader(std::string());
        EXPECT_EQ(steps[0].type, type);
        return steps[0].Read();
    }

    // Frame lines were chosen last time, but the boxed lines (the right
    // click with Ctrl held) do not allow them: the dialog offers the
    // rectangle, and that is recorded.
    void ExpectNoFrameLines(const std::vector<std::pair<int, std::string>>& drawing, bool ctrl)
    {
        OpenView(drawing);
        // The setting is one more than the kind: Type 3 opens with frame lines (kind 2), so a kind
        // of 0 shows the fall back to the rectangle.
        CSetting::SetIniInt(wxS("ZidParam"), wxS("Type"), 3);
        SelectTool(CToolZidGenerate::ToolId);
        Drag(27, -3, 43, 13);
        ASSERT_FALSE(Generator()->GetSelection().empty());
        Mark();
        bool frameLines = true;
        int kind = -1;
        // Ctrl is held only over the right click and let go once the dialog has closed.
        if (ctrl)
            Hold(XK_Control_L);
        RightClickWith(50, 20, [&](CTemplateDlg* d) {
            frameLines = d->FindWindow(CTemplateDlg::ID_FRAME_LINES)->IsEnabled();
            kind = d->GetKind();
            PressButton(d, wxID_OK);
        });
        if (ctrl)
            LetGo(XK_Control_L);
        EXPECT_FALSE(frameLines);
        EXPECT_EQ(kind, 0);
        StepReader r = OneStep(CToolZidGenerate::StepGenerateTemplate);
        // The name is skipped; the field after it is the kind.
        r.Text();
        EXPECT_EQ(r.Int(), 0);
    }

    bool UndoEnabled()
    {
        // Undo's state comes from update-UI, so the frame runs it before the menu is read.
        m_frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return m_frame->GetMenuBar()->IsEnabled(CMainFrame::ID_UNDO);
    }

    std::vector<Step> steps;
};
} // namespace

TEST_F(ToolZidGenerateTest, ARightClickOnAPieceRecordsARectangleTemplateOfIt)
{
    OpenView(Front());
    ASSERT_NE(dynamic_cast<CToolZidGenerate*>(SelectTool(CToolZidGenerate::ToolId)), nullptr);
    Mark();
    bool frameLines = false;
    wxString offered;
    RightClickWith(10, 5, [&](CTemplateDlg* d) {
        frameLines = d->FindWindow(CTemplateDlg::ID_FRAME_LINES)->IsEnabled();
        offered = d->GetTemplateName();
        PressButton(d, wxID_OK);
    });
    EXPECT_TRUE(frameLines);
    EXPECT_EQ(offered, "Front");
    StepReader r = OneStep(CToolZidGenerate::StepGenerateTemplate);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].data.size(), 76u);
    EXPECT_EQ(r.Text(), "Front");
    // Kind 0, the rectangle, followed by its four margins of 1.
    EXPECT_EQ(r.Int(), 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(r.Float(), 1) << "margin " << i;
    // Set against the slot test below, this flag and the count after it are the fixing slots: off,
    // with one slot.
    EXPECT_FALSE(r.Boolean());
    EXPECT_EQ(r.Int(), 1);
    EXPECT_FLOAT_EQ(r.Float(), 3);
    EXPECT_EQ(r.Int(), 0);
    EXPECT_FLOAT_EQ(r.Float(), 0.5f);
    EXPECT_FLOAT_EQ(r.Float(), 1);
    EXPECT_TRUE(r.Boolean());
    EXPECT_EQ(r.Text(), "Front");
    EXPECT_FLOAT_EQ(r.Float(), 0.7f);
    EXPECT_FLOAT_EQ(r.Float(), 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(r.Boolean()) << "corner " << i;
    EXPECT_FLOAT_EQ(r.Float(), 1);
    // AtEnd confirms no field is left unread, which together with the size of 76 bytes pins the
    // layout.
    EXPECT_TRUE(r.AtEnd());

    // The template keeps the piece's name and takes its place: the material changes while the
    // piece count stays 1.
    CPiece* plate = m_canvas->GetDM()->GetPiece(wxS("Front"));
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->GetMaterial(), TemplateMaterial);
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ASSERT_TRUE(plate->GetBoundBox(x1, y1, x2, y2));
    // The 20 by 10 rectangle grows by a margin of 1 on each side, so x runs from -1 to 21 and y
    // from -1 to 11.
    EXPECT_NEAR(x1, -1, 1e-3);
    EXPECT_NEAR(y1, -1, 1e-3);
    EXPECT_NEAR(x2, 21, 1e-3);
    EXPECT_NEAR(y2, 11, 1e-3);
    EXPECT_EQ(m_canvas->GetDM()->GetPieceCount(), 1);
}

TEST_F(ToolZidGenerateTest, ConvexHullCarriesTheSeamAndCancelKeepsThePiece)
{
    OpenView(Front());
    SelectTool(CToolZidGenerate::ToolId);
    Mark();
    // Cancel records no step and leaves the piece as it was.
    RightClickWith(10, 5, [](CTemplateDlg* d) { PressButton(d, wxID_CANCEL); });
    EXPECT_TRUE(StepsSinceMark().empty());
    CPiece* front = m_canvas->GetDM()->GetPiece(wxS("Front"));
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->GetMaterial(), "Cloth");
    EXPECT_EQ(m_canvas->GetDM()->GetPieceCount(), 1);

    RightClickWith(10, 5, [](CTemplateDlg* d) {
        Choose(d, CTemplateDlg::ID_CONVEX_HULL);
        PressButton(d, wxID_OK);
    });
    // The convex hull step is 43 bytes: after the name come only the kind 1, the seam, a flag and
    // the name again, with no margins, corners or slots.
    StepReader r = OneStep(CToolZidGenerate::StepGenerateTemplate);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].data.size(), 43u);
    EXPECT_EQ(r.Text(), "Front");
    EXPECT_EQ(r.Int(), 1);
    EXPECT_FLOAT_EQ(r.Float(), 1); // the seam
    EXPECT_TRUE(r.Boolean());
    EXPECT_EQ(r.Text(), "Front");
}

TEST_F(ToolZidGenerateTest, PieceLinesInTheBoxAreRefused)
{
    OpenView(Front());
    SelectTool(CToolZidGenerate::ToolId);
    // The small box round (0, 0) catches lines of the piece Front; once anything is picked the
    // tool is busy.
    Drag(-3, -3, 3, 3);
    ASSERT_FALSE(Generator()->GetSelection().empty());
    EXPECT_TRUE(Generator()->IsBusy());
    Mark();
    const int dialogs = DialogsShown();
    // The right click on the empty spot shows the information message in place of the dialog, and
    // records nothing.
    Click(50, 20, Right);
    ASSERT_EQ(messages->Shown().size(), 1u);
    EXPECT_EQ(messages->Shown()[0].text, wxString::FromUTF8("框选生成模板不能引用裁片上的要素！"));
    EXPECT_EQ(messages->Shown()[0].caption, "Information");
    EXPECT_EQ(DialogsShown(), dialogs);
    EXPECT_TRUE(StepsSinceMark().empty());
    EXPECT_TRUE(Generator()->GetSelection().empty());
    EXPECT_FALSE(Generator()->IsBusy());
}

TEST_F(ToolZidGenerateTest, AClosedBoxOfFreeLinesGivesFrameLinesWithTheOutlineInChainOrder)
{
    OpenView(FreeSquare());
    SelectTool(CToolZidGenerate::ToolId);
    Drag(27, -3, 43, 13);
    // Four sides and the diagonal.
    ASSERT_EQ(Generator()->GetSelection().size(), 5u);
    // (35, 5) lies on the diagonal from (30, 0) to (40, 10) and on none of the sides.
    const int diagonal = IdAt(35, 5);
    Mark();
    bool frameLines = false;
    RightClickWith(50, 20, [&](CTemplateDlg* d) {
        frameLines = d->FindWindow(CTemplateDlg::ID_FRAME_LINES)->IsEnabled();
        Name(d, "Square");
        Choose(d, CTemplateDlg::ID_FRAME_LINES);
        PressButton(d, wxID_OK);
    });
    EXPECT_TRUE(frameLines);
    StepReader r = OneStep(CToolZidGenerate::StepGenerateTemplate);
    EXPECT_EQ(r.Text(), "Square");
    EXPECT_EQ(r.Int(), 2);
    EXPECT_FLOAT_EQ(r.Float(), 1);
    EXPECT_FALSE(r.Boolean());
    // The outline is written as a count followed by its ids, then the other boxed lines the same
    // way: 4 sides here, then 1 diagonal.
    ASSERT_EQ(r.Int(), 4);
    std::vector<int> outline;
    for (int i = 0; i < 4; ++i)
        outline.push_back(r.Int());
    ASSERT_EQ(r.Int(), 1);
    EXPECT_EQ(r.Int(), diagonal);
    // The remaining fields are read only to reach the end.
    r.Float(), r.Float();
    for (int i = 0; i < 4; ++i)
        r.Boolean();
    r.Float();
    EXPECT_TRUE(r.AtEnd());
    // The outline's objects follow one another round the square. The step
    // has run, so the ids are looked up in the size as it was before.
    EXPECT_EQ(std::count(outline.begin(), outline.end(), diagonal), 0);
    std::vector<int> sorted = outline;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    CDataManage* data = m_canvas->GetDM();
    // (i + 1) % 4 pairs the last id with the first, so the chain must close round the square.
    for (size_t i = 0; i < 4; ++i)
    {
        CDataObj* obj = data->GetObject(outline[i]);
        CDataObj* next = data->GetObject(outline[(i + 1) % 4]);
        ASSERT_TRUE(obj && next) << i;
        EXPECT_TRUE(obj->IsConnect(next)) << i;
    }
    // Generation clears the selection, and the boxed lines become the piece Square.
    EXPECT_TRUE(Generator()->GetSelection().empty());
    EXPECT_NE(data->GetPiece(wxS("Square")), nullptr);
}

TEST_F(ToolZidGenerateTest, ThreeOpenLinesGiveNoFrameLinesAndTheRectangleInstead)
{
    // Three sides do not close an outline.
    ExpectNoFrameLines(FreeSquare(false), false);
}

TEST_F(ToolZidGenerateTest, CtrlHeldGivesNoFrameLines)
{
    ExpectNoFrameLines(FreeSquare(), true);
}

TEST_F(ToolZidGenerateTest, ASecondBoxDeselectsAndEscLetsGo)
{
    OpenView(FreeSquare());
    SelectTool(CToolZidGenerate::ToolId);
    Drag(27, -3, 43, 13);
    EXPECT_EQ(Generator()->GetSelection().size(), 5u);
    Drag(48, 18, 55, 25); // finds nothing: the selection stays
    EXPECT_EQ(Generator()->GetSelection().size(), 5u);
    // The same box finds the same five lines again and toggles each one off, leaving the tool
    // idle.
    Drag(27, -3, 43, 13);
    EXPECT_TRUE(Generator()->GetSelection().empty());
    EXPECT_FALSE(Generator()->IsBusy());

    Drag(27, -3, 43, 13);
    EXPECT_TRUE(Generator()->IsBusy());
    // While the tool is busy undo is disabled; after Esc it follows the garment's own undo state.
    EXPECT_FALSE(UndoEnabled());
    Key(XK_Escape);
    EXPECT_TRUE(Generator()->GetSelection().empty());
    EXPECT_FALSE(Generator()->IsBusy());
    EXPECT_EQ(UndoEnabled(), m_app->GetGarment().CanUndo());
    // Esc also clears every object's selected mark, not only the tool's list.
    for (int id = 1; id <= 5; ++id)
    {
        CDataObj* obj = m_canvas->GetDM()->GetObject(id);
        ASSERT_NE(obj, nullptr) << id;
        EXPECT_FALSE(obj->IsSelected()) << id;
    }
}

// The boxes' toggling, held against a plain walk through the selection for
// every found id (what it did before it kept an index): random runs of
// found ids, with ids found twice in one box and ids of no object, must
// leave the same selection in the same order and the same objects marked.
TEST_F(ToolZidGenerateTest, BoxesToggleTheSelectionAsAWalkThroughItWould)
{
    // The using declaration makes the base's protected ToggleSelection callable from the test.
    struct Exposed : CToolZidGenerate
    {
        using CToolPickLineBase::ToggleSelection;
    };
    std::vector<std::pair<int, std::string>> drawing;
    // Twelve separate vertical lines, ids 1 to 12, none touching another.
    for (int i = 0; i < 12; ++i)
        drawing.push_back({2, Steps::Line(float(10 * i), 0, float(10 * i), 5)});
    Open(drawing);
    CDataManage* data = m_canvas->GetDM();
    ASSERT_NE(data, nullptr);

    std::mt19937 random(20261214);
    for (int run = 0; run < 20; ++run)
    {
        // Each run starts a new tool with an empty selection, and the objects' marks are cleared
        // at the run's end to match it.
        Exposed tool;
        wxArrayInt walked;
        for (int box = 0; box < 15; ++box)
        {
            // Ids 0 and 13 to 14 name no object.
            wxArrayInt found;
            // From 0 to 7 ids per box, each from 0 to 14, so one box can find the same id twice.
            const int count = int(random() % 8);
            for (int k = 0; k < count; ++k)
                found.Add(int(random() % 15));
            tool.ToggleSelection(*data, found);
            // Reference walk: each found id that names an object is removed if already walked and
            // appended otherwise, so a box finding {3, 3} leaves things as they were.
            for (int id : found)
            {
                CDataObj* object = data->GetObject(id);
                if (!object)
                    continue;
                const int at = walked.Index(id);
                if (at != wxNOT_FOUND)
                    walked.RemoveAt(size_t(at));
                else
                    walked.Add(id);
            }
            // After every box both the order and the content must match, and each object's mark
            // must agree with the walk.
            ASSERT_EQ(std::vector<int>(tool.GetSelection().begin(), tool.GetSelection().end()),
                      std::vector<int>(walked.begin(), walked.end()))
                << "run " << run << ", box " << box;
            for (int id = 1; id <= 12; ++id)
                ASSERT_EQ(data->GetObject(id)->IsSelected(), walked.Index(id) != wxNOT_FOUND) << id;
        }
        for (int id = 1; id <= 12; ++id)
            data->GetObject(id)->Select(false, false);
    }
}

TEST_F(ToolZidGenerateTest, FixingSlotsAreRecordedWhenTheirBoxIsUsable)
{
    OpenView(FreeSquare());
    SelectTool(CToolZidGenerate::ToolId);
    Drag(27, -3, 43, 13);
    Mark();
    RightClickWith(50, 20, [](CTemplateDlg* d) {
        Name(d, "Slotted");
        // SetValue sends no event, so the click is sent by hand for the dialog's handlers; the top
        // pair rounded satisfies the fixing-slot rule.
        for (int id : {CTemplateDlg::ID_LEFT_TOP, CTemplateDlg::ID_RIGHT_TOP, CTemplateDlg::ID_FIX_SLOT})
        {
            wxCheckBox* box = dynamic_cast<wxCheckBox*>(d->FindWindow(id));
            box->SetValue(true);
            wxCommandEvent click(wxEVT_CHECKBOX, id);
            click.SetEventObject(box);
            click.SetInt(1);
            box->GetEventHandler()->ProcessEvent(click);
        }
        // Two slots make the distance to the centre usable.
        dynamic_cast<wxTextCtrl*>(d->FindWindow(CTemplateDlg::ID_SLOT_COUNT))->SetValue(wxS("2"));
        d->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_TRUE(d->FindWindow(CTemplateDlg::ID_DIST_TO_CENTER)->IsEnabled());
        PressButton(d, wxID_OK);
    });
    StepReader r = OneStep(CToolZidGenerate::StepGenerateTemplate);
    EXPECT_EQ(r.Text(), "Slotted");
    EXPECT_EQ(r.Int(), 0);
    for (int i = 0; i < 4; ++i)
        r.Float();
    // After the margins come fixing slots on, then their count of 2.
    EXPECT_TRUE(r.Boolean());
    EXPECT_EQ(r.Int(), 2);
}

TEST_F(ToolZidGenerateTest, ATakenNameGetsTheFirstFreeSuffix)
{
    // Two short free lines (a template takes its lines) beside the piece.
    OpenView({{1, Steps::Rect(0, 0, "20", "10")},
              {16, PieceStep("Back", {1, 2, 3, 4})},
              {2, Steps::Line(45, 0, 47, 2)},
              {2, Steps::Line(45, 6, 47, 8)}});
    SelectTool(CToolZidGenerate::ToolId);
    // ZidNames is emptied so that the checks below see only what this test adds.
    m_app->ZidNames.Clear();
    const struct
    {
        float y;
        const char* name;
    } plates[] = {{-1, "Back(2)"}, {5, "Back(3)"}};
    for (const auto& plate : plates)
    {
        // Each box is 4 high from y, so y = -1 holds the line starting at (45, 0) and y = 5 the
        // one starting at (45, 6).
        Drag(44, plate.y, 48, plate.y + 4);
        ASSERT_EQ(Generator()->GetSelection().size(), 1u) << plate.name;
        Mark();
        RightClickWith(50, 20, [](CTemplateDlg* d) {
            Name(d, "Back");
            PressButton(d, wxID_OK);
        });
        StepReader r = OneStep(CToolZidGenerate::StepGenerateTemplate);
        EXPECT_EQ(r.Text(), wxString::FromUTF8(plate.name));
        EXPECT_NE(m_canvas->GetDM()->GetPiece(wxString::FromUTF8(plate.name)), nullptr);
    }
    // A taken name gets its suffix without any message.
    EXPECT_TRUE(messages->Shown().empty());
    EXPECT_NE(m_canvas->GetDM()->GetPiece(wxS("Back")), nullptr);
    // Only the typed name is offered for later, never the suffixed one.
    EXPECT_EQ(m_app->ZidNames.Index(wxS("Back"), true), 0);
    EXPECT_EQ(m_app->ZidNames.Index(wxS("Back(2)"), true), wxNOT_FOUND);
}

TEST_F(ToolZidGenerateTest, ARightClickOnATemplateRenamesIt)
{
    OpenView(Front());
    SelectTool(CToolZidGenerate::ToolId);
    // The first right click turns the piece into the template Plate.
    RightClickWith(10, 5, [](CTemplateDlg* d) {
        Name(d, "Plate");
        PressButton(d, wxID_OK);
    });
    CPiece* plate = m_canvas->GetDM()->GetPiece(wxS("Plate"));
    ASSERT_NE(plate, nullptr);
    // IsPiece is false for a template, so the next right click on it edits it rather than
    // generating a new one.
    ASSERT_FALSE(plate->IsPiece());

    Mark();
    bool onlyNameAndTexts = false;
    wxString caption;
    RightClickWith(10, 5, [&](CTemplateDlg* d) {
        caption = d->GetTitle();
        onlyNameAndTexts = d->FindWindow(CTemplateDlg::ID_NAME)->IsEnabled() &&
                           d->FindWindow(CTemplateDlg::ID_TEXT_HEIGHT)->IsEnabled() &&
                           d->FindWindow(CTemplateDlg::ID_TEXT_ANGLE)->IsEnabled() &&
                           !d->FindWindow(CTemplateDlg::ID_SEAM)->IsEnabled() &&
                           !d->FindWindow(CTemplateDlg::ID_TOP)->IsEnabled() &&
                           !d->FindWindow(CTemplateDlg::ID_RECTANGLE)->IsEnabled() &&
                           !d->FindWindow(CTemplateDlg::ID_RADIUS)->IsEnabled() &&
                           !d->FindWindow(CTemplateDlg::ID_FIX_SLOT)->IsEnabled();
        PressButton(d, wxID_CANCEL);
    });
    // Editing opens the same dialog with the same title; only the name and the texts can change,
    // and Cancel records nothing.
    EXPECT_EQ(caption, "Template dialog");
    EXPECT_TRUE(onlyNameAndTexts);
    EXPECT_TRUE(StepsSinceMark().empty());

    RightClickWith(10, 5, [](CTemplateDlg* d) {
        Name(d, "Sleeve");
        dynamic_cast<wxTextCtrl*>(d->FindWindow(CTemplateDlg::ID_TEXT_ANGLE))->SetValue(wxS("45"));
        PressButton(d, wxID_OK);
    });
    // Step 100 carries the old name, the new one, the text height of 0.7 and the angle of 45.
    StepReader r = OneStep(100);
    EXPECT_EQ(r.Text(), "Plate");
    EXPECT_EQ(r.Text(), "Sleeve");
    EXPECT_FLOAT_EQ(r.Float(), 0.7f);
    EXPECT_FLOAT_EQ(r.Float(), 45);
    EXPECT_TRUE(r.AtEnd());
    // The rename replaces Plate with Sleeve rather than adding a second piece.
    EXPECT_NE(m_canvas->GetDM()->GetPiece(wxS("Sleeve")), nullptr);
    EXPECT_EQ(m_canvas->GetDM()->GetPiece(wxS("Plate")), nullptr);
}
