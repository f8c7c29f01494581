// Vurovi with the pictures and cursors the build rendered: everything the
// program asks for while it starts, opens a garment, shows each tool's bar
// and takes up each tool is there, and the tools' cursors on the canvas are
// the drawn ones, each aiming with its own hot spot.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/app/MainFrame.h"
#include "design/canvas/CatchPoint.h"
#include "design/canvas/DesignPanel.h"
#include "design/canvas/DesignWnd.h"
#include "design/canvas/ToolBase.h"
#include "design/canvas/ToolManage.h"
#include "design/tools/ToolZoom.h"
#include "platform/SupportFiles.h"
#include "tests/design/app/AppFixture.h"
#include "tests/design/app/GarmentFiles.h"
#include "tests/support/BuiltPictures.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/Screenshot.h"

namespace {
// A tool that aims with the pen cursor, as the drawing tools do.
class CPenCursorTool : public CToolBase
{
    wxDECLARE_DYNAMIC_CLASS(CPenCursorTool);

public:
    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override
    {
        CToolBase::Setup(id, canvas, optionBar);
        if (canvas)
            SetToolCursor(wxS("Pen.cur"));
    }
};
wxIMPLEMENT_DYNAMIC_CLASS(CPenCursorTool, CToolBase);

class PicturesTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        if (!getenv("DISPLAY"))
            GTEST_SKIP() << "the main window needs a display";
        LinkBuiltPictures(dir);
        // The window as an English user sees it, for its picture.
        AsEnglishUser();
        CSupportFiles::Forget();
        // A garment with the outline of a front, for the picture of the
        // window.
        const wxString path = dir.WxFile("front.zid");
        {
            CGarment g;
            ASSERT_TRUE(g.New(path));
            const float outline[][2] = {{0, 60}, {0, 10}, {24, 8}, {26, 40}, {20, 48}, {14, 49}, {8, 52}, {0, 60}};
            for (size_t i = 0; i + 1 < std::size(outline); ++i)
                GarmentFiles::AddLine(g, outline[i][0], outline[i][1], outline[i + 1][0], outline[i + 1][1]);
            ASSERT_TRUE(g.Save(false, false));
        }
        MakeApp();
        ASSERT_TRUE(Init());
        frame = dynamic_cast<CMainFrame*>(m_app->GetTopWindow());
        ASSERT_NE(frame, nullptr);
        Run(0.2);
        ASSERT_TRUE(m_app->OpenGarment(path, false));
        Run(0.2);
        canvas = frame->GetCanvas();
        ASSERT_NE(canvas, nullptr);
    }

    void TearDown() override
    {
        CSupportFiles::Forget();
        AppTest::TearDown();
    }

    // The canvas's cursor after the tool of that class was taken up.
    wxCursor CursorOf(int id, wxClassInfo* tool)
    {
        canvas->GetToolManage()->SetTool(id, tool);
        Run(0.05);
        return canvas->GetCursor();
    }

    CMainFrame* frame = nullptr;
    CDesignWnd* canvas = nullptr;
};
} // namespace

TEST_F(PicturesTest, NothingTheProgramAsksForIsMissing)
{
    CDesignPanel* panel = frame->GetToolPanel();
    ASSERT_NE(panel, nullptr);
    // Every option bar of the panel.
    for (void (CDesignPanel::*show)() :
         {&CDesignPanel::ShowPenBar, &CDesignPanel::ShowParallelBar, &CDesignPanel::ShowPieceBar,
          &CDesignPanel::ShowTemplateBar, &CDesignPanel::ShowTemplateSplitBar, &CDesignPanel::ShowOtherBar,
          &CDesignPanel::ShowDoubleDivBar, &CDesignPanel::ShowCirqueBar, &CDesignPanel::ShowCircleBar,
          &CDesignPanel::ShowSimpleFlagBar, &CDesignPanel::ShowLabelBar, &CDesignPanel::ShowMeasureBar,
          &CDesignPanel::ShowAlignBar, &CDesignPanel::ShowExpandBar, &CDesignPanel::ShowDartBar,
          &CDesignPanel::ShowParamBar, &CDesignPanel::ShowYardBar, &CDesignPanel::ShowWeltBar,
          &CDesignPanel::ShowConnectBar, &CDesignPanel::ShowMoveBar, &CDesignPanel::ShowSelectBar})
    {
        (panel->*show)();
        Run(0.02);
    }
    panel->ShowPenAdjustBar(true);
    panel->ShowPenAdjustBar(false);
    // Every tool of the program once (the one-shot commands act on the
    // garment and are left out). A tool that offers to change the garment
    // is answered No.
    MessageBoxRecorder messages(wxNO);
    int tools = 0;
    for (int id = 10000; id < 70000; ++id)
    {
        wxClassInfo* tool = CDesignWnd::ToolClassOf(id);
        if (!tool)
            continue;
        wxObject* made = tool->CreateObject();
        const bool command = static_cast<CToolBase*>(made)->IsCommand();
        delete made;
        if (command)
            continue;
        SCOPED_TRACE(id);
        canvas->GetToolManage()->SetTool(id, tool);
        Run(0.02);
        ++tools;
    }
    EXPECT_GT(tools, 0);
    canvas->GetToolManage()->DeleteTool();
    Run(0.05);

    EXPECT_EQ(Utf8Names(CSupportFiles::Missing()), std::vector<std::string>());
    // What was asked for: the window's icon, the menus' and tool bars'
    // pictures, the tool groups', the bars' and the tools' cursors.
    const std::vector<std::string> asked = Utf8Names(CSupportFiles::Asked());
    for (const char* name : {"XPM/Vurovi.png", "XPM/New.xpm", "XPM/Find.xpm", "XPM/Draw.XPM", "XPM/VestraLogo.XPM",
                             "XPM/GetPiece.xpm", "XPM/MSArea.xpm", "XPM/EditYard.xpm", "Cursor/Select.cur"})
        EXPECT_NE(std::find(asked.begin(), asked.end(), name), asked.end()) << name;
}

TEST_F(PicturesTest, EachToolShowsItsOwnCursorAimingWhereItsDrawingPoints)
{
    const wxCursor zoom = CursorOf(10375, CDesignWnd::ToolClassOf(10375));
    const wxCursor pen = CursorOf(1, CLASSINFO(CPenCursorTool));
    // The pen's catch rules show their own cross-hairs.
    CCatchPoint::SetCanvasCursor(wxS("pencursor_pt.cur"), canvas);
    const wxCursor caught = canvas->GetCursor();
    EXPECT_TRUE(CSupportFiles::Missing().empty());

    const wxCursor arrow(wxCURSOR_ARROW);
    for (const wxCursor* c : {&zoom, &pen, &caught})
    {
        ASSERT_TRUE(c->IsOk());
        EXPECT_FALSE(c->IsSameAs(arrow));
    }
    EXPECT_FALSE(zoom.IsSameAs(pen));
    EXPECT_FALSE(pen.IsSameAs(caught));
    EXPECT_FALSE(zoom.IsSameAs(caught));
    // The arrow's point, the pen's tip, the cross's centre, when the display
    // tells a cursor's hot spot (Xvfb does not; the rendered files' hot
    // spots are checked with the other support files).
    struct Case
    {
        const wxCursor& cursor;
        wxPoint hot;
    };
    for (const Case& c : {Case{zoom, wxPoint(1, 1)}, Case{pen, wxPoint(1, 30)}, Case{caught, wxPoint(7, 7)}})
    {
        const wxPoint hot = c.cursor.GetHotSpot();
        if (hot != wxDefaultPosition)
        {
            EXPECT_EQ(hot, c.hot);
        }
    }
}

TEST_F(PicturesTest, NoButtonIsBlank)
{
    frame->SetSize(wxRect(0, 0, 1000, 700));
    CDesignPanel* panel = frame->GetToolPanel();
    panel->ShowPieceBar();
    CToolZoom::ZoomAll(canvas);
    Run(0.5);
    EXPECT_EQ(BlankButtons(frame->GetToolBar()), std::vector<std::string>());
    EXPECT_EQ(BlankButtons(panel->GetDesignBar()), std::vector<std::string>());
    EXPECT_EQ(BlankButtons(panel->GetOptionBar()), std::vector<std::string>());
    SaveScreenshot(frame, "Vurovi.png");
}
