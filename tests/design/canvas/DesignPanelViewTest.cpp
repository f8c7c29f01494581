// The tool panel's view switches and keys, the piece list's material
// filter and paging, the size strip's buttons and the design bar's showing.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <X11/keysym.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include "design/app/MainFrame.h"
#include "design/canvas/DesignWnd.h"
#include "design/piece/PieceListWnd.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "tests/design/canvas/PanelFixture.h"
#include "tests/design/canvas/ScreenPixels.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/MessageCatalogue.h"

namespace {
class ViewTest : public PanelTest
{
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        // When the base SetUp skipped the test or hit a fatal failure there is nothing to build
        // on, so MakePanel runs only after the base setup went through.
        if (IsSkipped() || HasFatalFailure())
            return;
        MakePanel();
    }

    // Two pieces of their own materials, side by side.
    void OpenTwoPieces(const wxString& firstMaterial, const wxString& secondMaterial)
    {
        // Both pieces share every field except name, material and frame: b starts as a copy of a,
        // so keepOld stays false for it too.
        PieceSteps::PieceForm a;
        a.name = wxS("A");
        a.material = firstMaterial;
        a.frame = {1, 2, 3, 4};
        a.keepOld = false;
        PieceSteps::PieceForm b = a;
        b.name = wxS("B");
        b.material = secondMaterial;
        b.frame = {5, 6, 7, 8};
        // The two rectangles span x 0 to 10 and 20 to 30, so they never touch; each record of kind
        // 16 after them makes one of the pieces.
        Open({{1, Steps::Rect(0, 0, "10", "10")},
              {1, Steps::Rect(20, 0, "10", "10")},
              {16, PieceSteps::Piece(a)},
              {16, PieceSteps::Piece(b)}});
    }

    std::vector<std::string> Materials() const
    {
        // Entries are read in the choice's own order and turned to UTF-8, so tests compare against
        // plain string lists that include the leading "All Material" entry.
        std::vector<std::string> out;
        for (unsigned i = 0; i < panel->GetMaterialChoice()->GetCount(); ++i)
            out.push_back(std::string(panel->GetMaterialChoice()->GetString(i).utf8_str()));
        return out;
    }

    // The user's pick in the material choice.
    void Choose(int index)
    {
        // SetSelection alone raises no wxEVT_CHOICE in wxWidgets, so the event a real pick would
        // send is built and handed to the choice's own handler, with the index as its int.
        wxChoice* choice = panel->GetMaterialChoice();
        choice->SetSelection(index);
        wxCommandEvent pick(wxEVT_CHOICE, choice->GetId());
        pick.SetInt(index);
        pick.SetEventObject(choice);
        choice->GetEventHandler()->ProcessEvent(pick);
    }

    // Clicks the middle of a window with the pointer.
    void Click(wxWindow* window)
    {
        wxUIActionSimulator user;
        const wxRect rect = window->GetScreenRect();
        // The pointer lands at most 8 pixels in from the left edge and halfway down. A
        // 100-pixel-wide window is hit at left+8, a 10-pixel one at left+5.
        user.MouseMove(rect.GetLeft() + std::min(8, rect.GetWidth() / 2), rect.GetTop() + rect.GetHeight() / 2);
        // Settling after the move and again after the click lets each step's events be handled
        // before the caller checks anything.
        Settle();
        user.MouseClick();
        Settle();
    }

    // Runs every update-UI handler in the panel frame, so enabled states, labels and check marks
    // match the current state before they are read.
    void UpdateUI() { m_panelFrame->UpdateWindowUI(wxUPDATE_UI_RECURSE); }

    // What the panel's canvas shows.
    std::vector<Rgb> Screen() const
    {
        // ScreenPixels reads screen coordinates, hence the canvas's screen position together with
        // its client size.
        const wxPoint origin = panel->GetCanvas()->GetScreenPosition();
        const wxSize size = panel->GetCanvas()->GetClientSize();
        return ScreenPixels(origin.x, origin.y, size.x, size.y);
    }

    // Every point of the current size, as "(x, y)" rounded to 1/1000,
    // sorted.
    std::vector<std::string> Points() const
    {
        std::vector<std::string> out;
        CPointManage* points = panel->GetCanvas()->GetDM()->GetPM();
        // The cursor carries the iteration state between GetFirstPoint and GetNextPoint.
        unsigned long cursor = 0;
        // Adding 0.0 turns a rounded -0 into 0: -0.0004 rounds to -0 and is printed "0", never
        // "-0". Sorting makes the result independent of the point manager's order.
        for (CPointF* p = points->GetFirstPoint(cursor); p; p = points->GetNextPoint(cursor))
            out.push_back(wxString::Format("(%g, %g)", std::round(p->x() * 1000) / 1000 + 0.0,
                                           std::round(p->y() * 1000) / 1000 + 0.0)
                              .ToStdString());
        std::sort(out.begin(), out.end());
        return out;
    }
};
} // namespace

TEST_F(ViewTest, TheMaterialFilterKeepsAMaterialWhileItsPiecesLast)
{
    OpenTwoPieces(wxS("X"), wxS("Y"));
    // Index 0 is always "All Material"; the materials in use follow it.
    EXPECT_EQ(Materials(), (std::vector<std::string>{"All Material", "X", "Y"}));
    CPieceListWnd* list = panel->GetPieceList();

    Choose(1);
    EXPECT_EQ(list->GetMaterial(), wxS("X"));
    // Rebuilding the list keeps the chosen material in both the choice and the list's filter.
    panel->UpdatePieceList();
    EXPECT_EQ(panel->GetMaterialChoice()->GetStringSelection(), wxS("X"));
    EXPECT_EQ(list->GetMaterial(), wxS("X"));
    // "All Material" is no filter, never its text.
    Choose(0);
    // Picking index 0 clears the filter to an empty string.
    EXPECT_EQ(list->GetMaterial(), wxString());
    panel->UpdatePieceList();
    EXPECT_EQ(panel->GetMaterialChoice()->GetSelection(), 0);
    EXPECT_EQ(list->GetMaterial(), wxString());

    // The last piece of "X" deleted from the list's command: back to every
    // material.
    Choose(1);
    {
        // The recorder is scoped to the delete alone and is given wxYES as its answer.
        MessageBoxRecorder boxes(wxYES);
        panel->GetCanvas()->DeletePiece(panel->GetCanvas()->GetDM()->GetPiece(wxS("A")));
    }
    // Once no piece of "X" is left, its entry goes, the choice falls back to index 0 and the
    // filter empties.
    EXPECT_EQ(Materials(), (std::vector<std::string>{"All Material", "Y"}));
    EXPECT_EQ(panel->GetMaterialChoice()->GetSelection(), 0);
    EXPECT_EQ(list->GetMaterial(), wxString());

    // Undo brings the piece back and the list follows; redo takes it again.
    panel->GetCanvas()->Undo();
    // Undo brings "X" back to the choice; the redo after it removes it again.
    EXPECT_EQ(Materials(), (std::vector<std::string>{"All Material", "X", "Y"}));
    panel->GetCanvas()->Redo();
    EXPECT_EQ(Materials(), (std::vector<std::string>{"All Material", "Y"}));

    // A material still there stays chosen.
    Choose(1);
    // After the redo index 1 is "Y", and a rebuild keeps it since a piece of "Y" remains.
    panel->UpdatePieceList();
    EXPECT_EQ(panel->GetMaterialChoice()->GetStringSelection(), wxS("Y"));
    EXPECT_EQ(list->GetMaterial(), wxS("Y"));

    // Without a garment nothing is rebuilt.
    panel->OnGarmentClosed();
    // The panel is told first, then the garment is destroyed; the later rebuild leaves the choice
    // with no entries at all, not even "All Material".
    m_app->GetGarment().Destroy();
    panel->UpdatePieceList();
    EXPECT_EQ(panel->GetMaterialChoice()->GetCount(), 0u);
}

// A template's material, and that of a DXF piece without one, read in the
// user's language (the latter as a material, not as the column header of
// the same word); the filter is the material itself.
TEST_F(ViewTest, TheMaterialFilterShowsATemplateInTheUsersLanguage)
{
    // The "\x04" entry is a gettext context key, so the same source word reads "Fabric" when
    // translated as a material and "Material" without that context.
    ScopedTranslations catalogue(wxS("vestra"),
                                 {{"模板", "Template"}, {"面料", "Material"}, {"material\x04面料", "Fabric"}});
    ASSERT_TRUE(catalogue.Loaded());
    OpenTwoPieces(wxString::FromUTF8("面料"), wxString::FromUTF8("模板"));
    EXPECT_EQ(Materials(), (std::vector<std::string>{"All Material", "Fabric", "Template"}));
    Choose(2);
    // The filter holds the untranslated material, not the text the choice displays.
    EXPECT_EQ(panel->GetPieceList()->GetMaterial(), wxString::FromUTF8("模板"));
    panel->UpdatePieceList();
    EXPECT_EQ(panel->GetMaterialChoice()->GetSelection(), 2);
    EXPECT_EQ(panel->GetPieceList()->GetMaterial(), wxString::FromUTF8("模板"));
    Choose(1);
    EXPECT_EQ(panel->GetPieceList()->GetMaterial(), wxString::FromUTF8("面料"));
}

TEST_F(ViewTest, PagingAndTheSizeButtonsFollowTheGarmentAndTheList)
{
    // Before any garment is open, the page label reads "0 / 0" and all five controls are disabled.
    UpdateUI();
    auto* page = wxDynamicCast(panel->FindWindow(10341), wxStaticText);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetLabel(), wxS("0 / 0"));
    for (int id : {10339, 10340, 10135, 10136, 10173})
        EXPECT_FALSE(panel->FindWindow(id)->IsEnabled()) << id;

    Open();
    UpdateUI();
    EXPECT_EQ(page->GetLabel(), wxS("0 / 0"));
    for (int id : {10339, 10340, 10135, 10136})
        EXPECT_FALSE(panel->FindWindow(id)->IsEnabled()) << id;
    // With an empty garment open only 10173 becomes enabled; the other four stay off.
    EXPECT_TRUE(panel->FindWindow(10173)->IsEnabled());

    // "Show all" overlays every size.
    CActionList* history = m_app->GetGarment().GetActionList();
    ASSERT_FALSE(history->IsShowAllSize());
    Click(panel->FindWindow(10173));
    // Waits until the click has turned the flag on; afterwards focus is expected back on the
    // canvas.
    Run(1, [&] { return history->IsShowAllSize(); });
    EXPECT_TRUE(history->IsShowAllSize());
    EXPECT_EQ(wxWindow::FindFocus(), panel->GetCanvas());
}

TEST_F(ViewTest, TheShowPanelSwitchShowsAndHidesThePieceList)
{
    Open();
    wxCheckBox* box = panel->GetShowPanelBox();
    ASSERT_FALSE(box->GetValue());
    Click(box);
    // The click toggles the box, and the piece area follows its value.
    Run(1, [&] { return panel->GetPieceArea()->IsShown(); });
    EXPECT_TRUE(box->GetValue());
    EXPECT_TRUE(panel->GetPieceArea()->IsShown());

    // Sent off by the program: the list goes and the box is cleared.
    wxCommandEvent off(wxEVT_CHECKBOX, 10254);
    // Sending an int of 0 through the panel's handler hides the piece area and clears the box as
    // well, so the box always follows the area.
    off.SetInt(0);
    off.SetEventObject(box);
    panel->GetEventHandler()->ProcessEvent(off);
    EXPECT_FALSE(panel->GetPieceArea()->IsShown());
    EXPECT_FALSE(box->GetValue());
}

TEST_F(ViewTest, TheViewSwitchesAndKeysTurnTheirFlagsOverAndBack)
{
    Open({{2, Steps::Line(-10, 0, 10, 0)}});
    // Rebuilding first gives a baseline image with every flag in its starting state.
    panel->GetCanvas()->Render(true);
    Settle();
    const std::vector<Rgb> before = Screen();
    Keyboard keyboard;
    struct Case
    {
        const char* name;
        unsigned long key;
        // A pointer to a bool member lets one loop drive the three app flags.
        bool CDesignApp::*flag;
    } const cases[] = {
        {"Ctrl+B", XK_b, &CDesignApp::ShowSewWidth},
        {"Ctrl+H", XK_h, &CDesignApp::ShowLength},
        {"Ctrl+I", XK_i, &CDesignApp::ShowInnerLines},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each flag's start value is read per case, and the key is pressed twice, so every case
        // ends where it began and cannot affect the next.
        const bool start = m_app->*c.flag;
        panel->GetCanvas()->SetFocus();
        Settle();
        keyboard.Press(c.key, {XK_Control_L});
        Run(1, [&] { return m_app->*c.flag != start; });
        EXPECT_EQ(m_app->*c.flag, !start);
        keyboard.Press(c.key, {XK_Control_L});
        Run(1, [&] { return m_app->*c.flag == start; });
        EXPECT_EQ(m_app->*c.flag, start);
        EXPECT_EQ(wxWindow::FindFocus(), panel->GetCanvas());
    }
    // The line's length comes and goes with Ctrl+H.
    keyboard.Press(XK_h, {XK_Control_L});
    Run(1, [&] { return m_app->ShowLength; });
    // Showing lengths changes the pixels because the line's length is drawn; turning it off must
    // restore the baseline exactly.
    Run(2, [&] { return Screen() != before; });
    EXPECT_NE(Screen(), before);
    keyboard.Press(XK_h, {XK_Control_L});
    Run(1, [&] { return !m_app->ShowLength; });
    Run(2, [&] { return Screen() == before; });
    EXPECT_EQ(Screen(), before);

    // The two check boxes, clicked.
    auto* showSew = wxDynamicCast(panel->FindWindow(10083), wxCheckBox);
    auto* showBase = wxDynamicCast(panel->FindWindow(10161), wxCheckBox);
    // The flag's value before the click is kept, so the check works whichever way it starts.
    const bool sew = m_app->ShowSew;
    Click(showSew);
    Run(1, [&] { return m_app->ShowSew != sew; });
    EXPECT_EQ(m_app->ShowSew, !sew);
    // The check box is expected to follow the app flag once update-UI has run.
    UpdateUI();
    EXPECT_EQ(showSew->GetValue(), !sew);
    ASSERT_TRUE(panel->GetCanvas()->IsShowBase());
    Click(showBase);
    Run(1, [&] { return !panel->GetCanvas()->IsShowBase(); });
    EXPECT_FALSE(panel->GetCanvas()->IsShowBase());
    // Turning the base back on from code and running update-UI shows the box follows the canvas
    // state, not only clicks.
    panel->GetCanvas()->SetShowBase(true);
    UpdateUI();
    EXPECT_TRUE(showBase->GetValue());

    // The keys work without a garment too.
    panel->OnGarmentClosed();
    // After the garment is gone the canvas still takes focus and Ctrl+H still flips the flag.
    m_app->GetGarment().Destroy();
    const bool lengths = m_app->ShowLength;
    panel->GetCanvas()->SetFocus();
    Settle();
    keyboard.Press(XK_h, {XK_Control_L});
    Run(1, [&] { return m_app->ShowLength != lengths; });
    EXPECT_EQ(m_app->ShowLength, !lengths);
}

TEST_F(ViewTest, CtrlFRecordsOneQuarterTurnOfTheCurrentSize)
{
    Open({{2, Steps::Line(-1, 0, 1, 0)}});
    CActionList* history = m_app->GetGarment().GetActionList();
    // The history length before the key press; exactly one record must be added.
    const int steps = history->GetCount();
    ASSERT_EQ(Points(), (std::vector<std::string>{"(-1, 0)", "(1, 0)"}));
    Keyboard keyboard;
    panel->GetCanvas()->SetFocus();
    Settle();
    keyboard.Press(XK_f, {XK_Control_L});
    Run(1, [&] { return history->GetCount() > steps; });
    Settle();
    ASSERT_EQ(history->GetCount(), steps + 1);
    const RECORD* step = history->GetRecord(history->GetCount() - 1);
    EXPECT_EQ(step->type, 66);
    // The line's box spans x -1 to 1 at y 0, so its middle is (0, 0); a clockwise quarter turn
    // maps (x, y) to (y, -x), taking (1, 0) to (0, -1) and (-1, 0) to (0, 1).
    EXPECT_EQ(step->size, 0);
    // (1, 0) turned a quarter clockwise about the box's middle.
    EXPECT_EQ(Points(), (std::vector<std::string>{"(0, -1)", "(0, 1)"}));

    // Without a garment nothing is recorded.
    panel->OnGarmentClosed();
    m_app->GetGarment().Destroy();
    panel->GetCanvas()->SetFocus();
    Settle();
    keyboard.Press(XK_f, {XK_Control_L});
    // With no predicate, Run just waits, giving the key press time to be handled; the destroyed
    // garment's history must still read zero records.
    Run(0.5);
    EXPECT_EQ(m_app->GetGarment().GetActionList()->GetCount(), 0);
}

TEST_F(ViewTest, TheDesignBarHidesAndTheViewMenuSaysSo)
{
    EXPECT_TRUE(panel->IsDesignBarShown());
    panel->ShowDesignBar(false);
    // Hiding the bar hides window 10055 and IsDesignBarShown reports false.
    EXPECT_FALSE(panel->FindWindow(10055)->IsShown());
    EXPECT_FALSE(panel->IsDesignBarShown());
    // The canvas takes the room.
    Settle();
    // Settling lets the layout run; the canvas then starts at the left edge.
    EXPECT_EQ(panel->GetCanvas()->GetPosition().x, 0);
    panel->ShowDesignBar(true);
    EXPECT_TRUE(panel->IsDesignBarShown());
    Settle();
    EXPECT_GT(panel->GetCanvas()->GetPosition().x, 0);

    // The main window's View menu checks "DesignBar" as its panel shows it.
    auto* frame = dynamic_cast<CMainFrame*>(m_app->GetTopWindow());
    ASSERT_NE(frame, nullptr);
    for (bool shown : {false, true})
    {
        frame->GetToolPanel()->ShowDesignBar(shown);
        // Update-UI on the frame is what sets the menu item's check to match the frame's own tool
        // panel.
        frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_EQ(frame->GetMenuBar()->IsChecked(CMainFrame::ID_DESIGN_BAR), shown);
    }
}
