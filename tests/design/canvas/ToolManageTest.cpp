// The tool manager inside a real canvas: which tool is current after the
// commands, Space and the one-shot commands, and what of the mouse reaches
// the tool.
#include "design/canvas/ToolManage.h"

#include <gtest/gtest.h>
#include <wx/panel.h>
#include <wx/toolbar.h>

#include "design/canvas/DesignWnd.h"
#include "design/tools/ToolZoom.h"
#include "tests/design/canvas/CanvasFixture.h"
#include "tests/design/canvas/RecordingTools.h"

namespace {
using Log = std::vector<std::string>;

class ToolManageTest : public CanvasTest
{
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        CRecordingTool::log.clear();
    }
    CToolManage* Tools() { return m_canvas->GetToolManage(); }
    int CurrentId() { return Tools()->GetTool() ? Tools()->GetTool()->GetToolId() : -2; }
    int Serial()
    {
        auto* tool = dynamic_cast<CRecordingTool*>(Tools()->GetTool());
        return tool ? tool->serial : -1;
    }
};
} // namespace

TEST_F(ToolManageTest, SpaceTogglesToTheZoomToolAndBackToAFreshTool)
{
    Tools()->SetTool(10054, CLASSINFO(CRecordingTool));
    const int first = Serial();
    // The pen holds a stroke.
    Mouse(wxEVT_LEFT_DOWN, 10, 10, true, false);
    Mouse(wxEVT_LEFT_UP, 10, 10, false, false);
    ASSERT_TRUE(Tools()->IsToolBusy());

    CRecordingTool::log.clear();
    Key(WXK_SPACE);
    EXPECT_EQ(CurrentId(), 10375);
    EXPECT_TRUE(dynamic_cast<CToolZoom*>(Tools()->GetTool()));
    EXPECT_FALSE(Tools()->IsToolBusy());
    EXPECT_EQ(CRecordingTool::log, (Log{"reset " + std::to_string(first), "deleted " + std::to_string(first)}));

    Key(WXK_SPACE);
    EXPECT_EQ(CurrentId(), 10054);
    EXPECT_GT(Serial(), first) << "a fresh instance, the stroke gone";
    EXPECT_FALSE(Tools()->IsToolBusy());
    CRecordingTool::log.clear();
    Key(WXK_SPACE);
    Key(WXK_SPACE);
    EXPECT_EQ(CurrentId(), 10054);
    for (const std::string& entry : CRecordingTool::log)
        EXPECT_EQ(entry.rfind("key", 0), std::string::npos) << "Space never reaches the tool";

    // The zoom tool with nothing remembered stays.
    m_canvas->SelectZoomTool();
    Key(WXK_SPACE);
    EXPECT_EQ(CurrentId(), 10375);
    // Without a tool Space does nothing.
    Tools()->DeleteTool();
    Key(WXK_SPACE);
    EXPECT_EQ(Tools()->GetTool(), nullptr);
}

TEST_F(ToolManageTest, TheSameIdKeepsItsToolAndAnIdOutsideTheTableLeavesNone)
{
    Tools()->SetTool(10054, CLASSINFO(CRecordingTool));
    const int first = Serial();
    Mouse(wxEVT_LEFT_DOWN, 10, 10, true, false);
    Mouse(wxEVT_LEFT_UP, 10, 10, false, false);
    Tools()->SetTool(10054, CLASSINFO(CRecordingTool));
    EXPECT_EQ(Serial(), first);
    EXPECT_TRUE(Tools()->IsToolBusy()) << "the tool keeps its state";

    // The table: the zoom tool is in the program; ids that are not in the
    // table, and tools not in the program, give none. (A command whose tool
    // is not in the program still keeps a current tool of the same id.)
    struct Case
    {
        int id;
        bool zoom;
    };
    for (const Case& c : {Case{10375, true}, Case{12345, false}, Case{10009, false}})
    {
        SCOPED_TRACE(c.id);
        Tools()->SetTool(10054, CLASSINFO(CRecordingTool));
        wxCommandEvent command(wxEVT_MENU, c.id);
        m_canvas->OnToolCommand(command);
        if (c.zoom)
        {
            EXPECT_EQ(CurrentId(), c.id);
            EXPECT_EQ(Tools()->GetTool()->GetClassInfo(), CLASSINFO(CToolZoom));
        }
        else
            EXPECT_EQ(Tools()->GetTool(), nullptr);
    }
    EXPECT_EQ(CDesignWnd::ToolClassOf(10375), CLASSINFO(CToolZoom));
    EXPECT_EQ(CDesignWnd::LineModeOf(10134), 2);
    EXPECT_EQ(CDesignWnd::LineModeOf(10422), 1);

    // Without a tool the mouse reaches nothing and nothing breaks.
    CRecordingTool::log.clear();
    Mouse(wxEVT_LEFT_DOWN, 10, 10, true, false);
    Mouse(wxEVT_LEFT_UP, 10, 10, false, false);
    EXPECT_TRUE(CRecordingTool::log.empty());
    EXPECT_FALSE(m_canvas->IsToolBusy());
}

TEST_F(ToolManageTest, AOneShotCommandResetsTheBusyToolWhichStaysCurrent)
{
    Tools()->SetTool(10054, CLASSINFO(CRecordingTool));
    const int first = Serial();
    Mouse(wxEVT_LEFT_DOWN, 10, 10, true, false);
    Mouse(wxEVT_LEFT_UP, 10, 10, false, false);
    ASSERT_TRUE(m_canvas->IsToolBusy());
    CRecordingTool::log.clear();
    Tools()->SetTool(10009, CLASSINFO(CRecordingCommand));
    EXPECT_EQ(CRecordingTool::log, (Log{"reset " + std::to_string(first), "execute"}));
    EXPECT_EQ(Serial(), first);
    EXPECT_EQ(CurrentId(), 10054);
    EXPECT_FALSE(m_canvas->IsToolBusy());
}

TEST_F(ToolManageTest, APressOfTheOtherButtonReachesNoToolAndTheCaptureIsFreed)
{
    Tools()->SetTool(10054, CLASSINFO(CRecordingTool));
    struct Step
    {
        wxEventType type;
        bool left, right;
        const char* reaches; // "" for nothing
    };
    const Step steps[] = {
        {wxEVT_RIGHT_DOWN, false, true, "right down"},
        {wxEVT_LEFT_DOWN, true, true, ""},
        {wxEVT_LEFT_UP, false, true, ""},
        {wxEVT_RIGHT_UP, false, false, "right up"},
        {wxEVT_LEFT_DOWN, true, false, "left down"},
        {wxEVT_RIGHT_DOWN, true, true, ""},
        {wxEVT_RIGHT_UP, true, false, ""},
        {wxEVT_LEFT_UP, false, false, "left up"},
        {wxEVT_MOTION, false, false, "move"},
        {wxEVT_MOUSEWHEEL, false, false, "move"}, // the wheel zooms; the tool sees a move
    };
    for (const Step& s : steps)
    {
        CRecordingTool::log.clear();
        const float zoom = m_canvas->GetZoom();
        Mouse(s.type, 50, 60, s.left, s.right, s.type == wxEVT_MOUSEWHEEL ? 120 : 0);
        SCOPED_TRACE(s.reaches);
        EXPECT_EQ(CRecordingTool::log, *s.reaches ? Log{s.reaches} : Log{});
        if (s.type == wxEVT_LEFT_DOWN)
        {
            EXPECT_TRUE(m_canvas->HasCapture());
        }
        if (s.type == wxEVT_LEFT_UP)
        {
            EXPECT_FALSE(m_canvas->HasCapture());
        }
        if (s.type == wxEVT_MOUSEWHEEL)
        {
            EXPECT_FLOAT_EQ(m_canvas->GetZoom(), zoom * 4 / 3);
        }
    }
}

TEST_F(ToolManageTest, TheManagerGoesOnceAndAToolGoingWithThePanelLeavesTheOptionBarAlone)
{
    // A panel with an option bar first and a canvas after it: the bar is
    // destroyed before the canvas and its tool.
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, wxS("panel"));
    wxPanel* panel = new wxPanel(frame);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    wxToolBar* bar = new wxToolBar(panel, wxID_ANY);
    bar->AddTool(1, wxS("one"), wxBitmap(16, 16));
    bar->Realize();
    CDesignWnd* canvas = new CDesignWnd(panel, bar);
    sizer->Add(bar, 0, wxEXPAND);
    sizer->Add(canvas, 1, wxEXPAND);
    panel->SetSizer(sizer);
    frame->Show();
    Run(0.2);
    canvas->GetToolManage()->SetTool(10054, CLASSINFO(CRecordingTool));
    EXPECT_EQ(bar->GetToolsCount(), 0u) << "the new tool's bar starts empty";
    EXPECT_FALSE(bar->IsShown());
    const int serial = dynamic_cast<CRecordingTool*>(canvas->GetToolManage()->GetTool())->serial;

    CRecordingTool::log.clear();
    panel->Destroy();
    Run(0.2);
    EXPECT_EQ(CRecordingTool::log, (Log{"reset " + std::to_string(serial), "deleted " + std::to_string(serial)}));
    EXPECT_FALSE(CRecordingTool::deletedWithBar);
    frame->Destroy();
    Run(0.1);

    // Closing the canvas deletes the manager; its destruction later does
    // not delete it again.
    m_canvas->GetToolManage()->SetTool(10054, CLASSINFO(CRecordingTool));
    CRecordingTool::log.clear();
    const int last = Serial();
    const Log once{"reset " + std::to_string(last), "deleted " + std::to_string(last)};
    m_canvas->Close();
    EXPECT_EQ(m_canvas->GetToolManage(), nullptr);
    EXPECT_EQ(CRecordingTool::log, once);
    // Events after the close reach nothing.
    Key(WXK_LEFT);
    Mouse(wxEVT_LEFT_DOWN, 10, 10, true, false);
    m_frame->Destroy();
    m_frame = nullptr;
    Run(0.2);
    EXPECT_EQ(CRecordingTool::log, once);
}
