// The marker canvas's modes: starting and ending them by their commands,
// Space and Escape, their help texts, the buttons that show the mode that
// runs, and the measure mode's label.
#include <filesystem>
#include <functional>

#include <X11/keysym.h>
#include <wx/log.h>
#include <wx/toolbar.h>

#include "platform/SupportFiles.h"
#include "tests/mark/canvas/MarkWndFixture.h"
#include "tests/mark/output/XInput.h"
#include "tests/support/ToolBarReach.h"

TEST_F(MarkWndTest, ModesStartEndAndComeBackWithSpace)
{
    CMarkWnd* canvas = OpenCanvas(ShirtProject(100));
    ASSERT_NE(canvas, nullptr);
    // The panel starts hand marking on a project.
    EXPECT_EQ(canvas->GetMode(), CMarkWnd::ID_HAND_MARK);
    EXPECT_EQ(canvas->GetHelpText(), wxGetTranslation("Handmark tool tip"));
    canvas->EndTool();
    EXPECT_EQ(canvas->GetMode(), 0);
    EXPECT_EQ(canvas->GetHelpText(), wxString());
    // Space before any mode was ended by it brings nothing back.
    Key(WXK_SPACE);
    EXPECT_EQ(canvas->GetMode(), 0);

    Command(m_frame, CMainFrame::ID_ZOOM_TOOL);
    EXPECT_EQ(canvas->GetMode(), CMarkWnd::ID_ZOOM);
    EXPECT_FALSE(canvas->GetHelpText().empty());
    EXPECT_EQ(canvas->GetHelpText(), wxGetTranslation("Zoom tool tip"));
    // The mode's own command again keeps it (its pending work too).
    canvas->SetToolBusy(true);
    Command(m_frame, CMainFrame::ID_ZOOM_TOOL);
    EXPECT_EQ(canvas->GetMode(), CMarkWnd::ID_ZOOM);
    EXPECT_TRUE(canvas->IsToolBusy());
    // It shows pressed in the main tool bar.
    m_frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(m_frame->GetToolBar()->GetToolState(CMainFrame::ID_ZOOM_TOOL));

    // Space ends it, a second Space starts it again (through the panel and
    // on to the main frame), and so on.
    Key(WXK_SPACE);
    EXPECT_EQ(canvas->GetMode(), 0);
    EXPECT_FALSE(canvas->IsToolBusy());
    EXPECT_EQ(canvas->GetHelpText(), wxString());
    Key(WXK_SPACE);
    EXPECT_EQ(canvas->GetMode(), CMarkWnd::ID_ZOOM);
    Key(WXK_SPACE);
    Key(WXK_SPACE);
    EXPECT_EQ(canvas->GetMode(), CMarkWnd::ID_ZOOM);

    // Escape in zoom mode goes to hand marking.
    Key(WXK_ESCAPE);
    EXPECT_EQ(canvas->GetMode(), CMarkWnd::ID_HAND_MARK);

    // Measure: Escape does nothing, the right button goes to hand marking.
    PanelCommand(m_panel, CMarkWnd::ID_MEASURE);
    EXPECT_EQ(canvas->GetMode(), CMarkWnd::ID_MEASURE);
    EXPECT_EQ(canvas->GetHelpText(), wxGetTranslation("Measure tool tip"));
    Key(WXK_ESCAPE);
    Key(WXK_ESCAPE, false);
    EXPECT_EQ(canvas->GetMode(), CMarkWnd::ID_MEASURE);
    Mouse(wxEVT_RIGHT_DOWN, 50, 50, false, true);
    EXPECT_EQ(canvas->GetMode(), CMarkWnd::ID_HAND_MARK);

    // "Relay baton" switches and leaves the mode as it was.
    PanelCommand(m_panel, 10080);
    EXPECT_TRUE(canvas->IsRelay());
    EXPECT_EQ(canvas->GetMode(), CMarkWnd::ID_HAND_MARK);
    m_panel->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(m_panel->GetToolBar()->GetToolState(10080));
    EXPECT_TRUE(m_panel->GetToolBar()->GetToolState(CMarkWnd::ID_HAND_MARK));
    PanelCommand(m_panel, 10080);
    EXPECT_FALSE(canvas->IsRelay());
}

TEST_F(MarkWndTest, EndingHandMarkingGivesGridPiecesBack)
{
    CMarkWnd* canvas = OpenCanvas(ShirtProject(100));
    ASSERT_NE(canvas, nullptr);
    ASSERT_EQ(canvas->GetMode(), CMarkWnd::ID_HAND_MARK);
    CPieceData* front = Mark()->GetPieceInfo(0)->piece;
    ASSERT_NE(front, nullptr);
    const int marked = front->GetMarked();
    // One piece taken from the grid (its count raised), one picked from
    // the marker.
    CCurMarkPieces* hand = Task()->GetCurPieces();
    CURMARKPIECE fresh;
    static_cast<ONEPIECE&>(fresh) = *Mark()->GetPieceInfo(0);
    front->SetMarked(marked + 1);
    hand->Add(fresh);
    CCurMarkPieces picked;
    ASSERT_TRUE(Mark()->HitTest(95, 5, picked));
    hand->Add(picked.Item(0));
    canvas->EndTool();
    EXPECT_EQ(hand->GetCount(), 0u);
    EXPECT_EQ(front->GetMarked(), marked);
    EXPECT_EQ(Mark()->GetMarkPieceCount(), 1);
    // Measure has no hand to empty.
    PanelCommand(m_panel, CMarkWnd::ID_MEASURE);
    hand->Add(fresh);
    PanelCommand(m_panel, 10329);
    EXPECT_EQ(hand->GetCount(), 1u);
}

TEST_F(MarkWndTest, MeasureLabelsTheDistanceAtTheMiddleAtAnyZoom)
{
    CMarkWnd* canvas = OpenCanvas(ShirtProject(100));
    ASSERT_NE(canvas, nullptr);
    PanelCommand(m_panel, CMarkWnd::ID_MEASURE);
    ASSERT_EQ(canvas->GetMode(), CMarkWnd::ID_MEASURE);
    const std::string before = Snapshot();
    const float s = float(m_size.y) / (90 + 14);
    for (float pixelsPerCm : {2.f, 5.f})
    {
        SCOPED_TRACE(pixelsPerCm);
        // A view in which model (0, 0) and (30, 40) fall on whole pixels.
        const wxPoint origin(m_size.x / 2 - int(15 * pixelsPerCm), m_size.y / 2 + int(20 * pixelsPerCm));
        canvas->SetZoom(pixelsPerCm / s);
        canvas->SetPan(origin.x / s - 7, (m_size.y - origin.y) / s - 7);
        ASSERT_EQ(At(0, 0), origin);
        const wxPoint end = At(30, 40);
        const wxPoint middle = At(15, 20);
        ASSERT_EQ(end, origin + wxPoint(int(30 * pixelsPerCm), -int(40 * pixelsPerCm)));

        // What the label must look like, drawn here over the same scene
        // at the middle of the points the pixels stand for.
        float x1 = float(origin.x), y1 = float(origin.y), x2 = float(end.x), y2 = float(end.y);
        ASSERT_TRUE(canvas->WindowToModel(x1, y1));
        ASSERT_TRUE(canvas->WindowToModel(x2, y2));
        const float mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
        canvas->RenderNoSwap();
        const float w = canvas->PixelsToModel(150), h = canvas->PixelsToModel(20);
        glColor3f(0.7f, 0.7f, 0.7f);
        glRectf(mx - w, my - h, mx + w, my + h);
        glColor3f(1, 0, 0);
        canvas->DrawTextCentred(mx, my, wxGetTranslation("Length1") + wxS(": 50.000 ") + wxGetTranslation("CM"), h);
        std::vector<Rgb> expected(size_t(m_size.x) * m_size.y);
        glFinish();
        for (int y = 0; y < m_size.y; ++y)
            for (int x = 0; x < m_size.x; ++x)
                expected[size_t(y) * m_size.x + x] = Drawn(x, y);
        canvas->Render(false);

        Mouse(wxEVT_LEFT_DOWN, origin.x, origin.y, true, false);
        Mouse(wxEVT_MOTION, end.x, end.y, true, false);
        Mouse(wxEVT_LEFT_UP, end.x, end.y, false, false);
        Run(0.1);
        const std::vector<Rgb> shown = Shown();
        // A grey box of 300 by 40 pixels around the middle.
        EXPECT_TRUE(IsGrey(ShownAt(shown, middle.x - 148, middle.y - 18)));
        EXPECT_TRUE(IsGrey(ShownAt(shown, middle.x + 148, middle.y + 18)));
        EXPECT_FALSE(IsGrey(ShownAt(shown, middle.x - 153, middle.y)));
        EXPECT_FALSE(IsGrey(ShownAt(shown, middle.x + 153, middle.y)));
        EXPECT_FALSE(IsGrey(ShownAt(shown, middle.x, middle.y - 23)));
        EXPECT_FALSE(IsGrey(ShownAt(shown, middle.x, middle.y + 23)));
        // The red text, as drawn above, centred on the middle.
        int reds = 0, differ = 0, left = m_size.x, right = -1, top = m_size.y, bottom = -1;
        for (int y = middle.y - 20; y <= middle.y + 20; ++y)
            for (int x = middle.x - 150; x <= middle.x + 150; ++x)
            {
                const Rgb& c = ShownAt(shown, x, y);
                differ += c != expected[size_t(y) * m_size.x + x] ? 1 : 0;
                if (!IsRed(c))
                    continue;
                ++reds;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        EXPECT_GT(reds, 50);
        EXPECT_EQ(differ, 0);
        EXPECT_NEAR((left + right) / 2.0, middle.x, 2);
        EXPECT_NEAR((top + bottom) / 2.0, middle.y, 2);
    }

    // A drag under 3 pixels leaves the screen as it was.
    canvas->Render(false);
    Run(0.1);
    const std::vector<Rgb> still = Shown();
    Mouse(wxEVT_LEFT_DOWN, 100, 100, true, false);
    Mouse(wxEVT_MOTION, 102, 101, true, false);
    Mouse(wxEVT_LEFT_UP, 102, 101, false, false);
    Run(0.1);
    EXPECT_TRUE(Shown() == still);
    // Nothing is stored.
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(MarkWndTest, ModeCursorsComeFromTheCursorFolderAndAMissingOneGivesTheArrow)
{
    namespace fs = std::filesystem;
    const fs::path shipped = fs::path(ZURO_PROGRAM).parent_path() / "Cursor";
    fs::create_directories(dir.File("Cursor"));
    fs::copy_file(shipped / "Measure.cur", dir.File("Cursor/Measure.cur"));
    dir.Write("Cursor/Select.cur", "not a cursor");
    CMarkWnd* canvas = OpenCanvas(ShirtProject(100));
    ASSERT_NE(canvas, nullptr);
    struct CountingLog : wxLog
    {
        void DoLogRecord(wxLogLevel, const wxString&, const wxLogRecordInfo&) override { ++count; }
        int count = 0;
    };
    CountingLog* log = new CountingLog;
    wxLog* old = wxLog::SetActiveTarget(log);

    CSupportFiles::Forget();
    PanelCommand(m_panel, CMarkWnd::ID_MEASURE);
    const wxCursor measure = canvas->GetCursor();
    EXPECT_TRUE(measure.IsOk());
    // Select.cur cannot be read, EdgeLine.cur is missing: the arrow, and
    // no word about it.
    canvas->EndTool();
    EXPECT_TRUE(canvas->GetCursor().IsOk());
    EXPECT_FALSE(canvas->GetCursor().IsSameAs(measure));
    PanelCommand(m_panel, CMarkWnd::ID_EDGE_LINE);
    EXPECT_TRUE(canvas->GetCursor().IsOk());
    EXPECT_FALSE(canvas->GetCursor().IsSameAs(measure));
    const std::vector<wxString> missing = CSupportFiles::Missing();
    EXPECT_EQ(missing, (std::vector<wxString>{wxS("Cursor/Select.cur"), wxS("Cursor/EdgeLine.cur")}));
    EXPECT_EQ(log->count, 0);
    wxLog::SetActiveTarget(old);
    delete log;
}

TEST_F(MarkWndTest, TheModeButtonsShowPressedOnlyTheRunningModeAndAClickOnAnyStartsIt)
{
    CMarkWnd* canvas = OpenCanvas(ShirtProject(100));
    ASSERT_NE(canvas, nullptr);
    XInput input;
    ASSERT_TRUE(input.IsOpen());
    constexpr int Hand = CMarkWnd::ID_HAND_MARK, Minim = CMarkWnd::ID_MINIM_MOVE, Zoom = CMarkWnd::ID_ZOOM;
    wxToolBar* panelBar = m_panel->GetToolBar();
    wxToolBar* mainBar = m_frame->GetToolBar();
    // The mode buttons that the user sees pressed: the panel's two and the
    // main bar's Zoom.
    const auto pressed = [&] {
        std::vector<int> out;
        for (int id : {Hand, Minim})
        {
            if (ShownPressed(panelBar, id))
                out.push_back(id);
        }
        if (ShownPressed(mainBar, CMainFrame::ID_ZOOM_TOOL))
            out.push_back(Zoom);
        return out;
    };
    const auto click = [&](wxToolBar* bar, int id) {
        const wxRect at = ToolOnScreen(bar, id);
        ASSERT_FALSE(at.IsEmpty()) << id;
        input.MoveTo(at.x + at.width / 2, at.y + at.height / 2);
        Run(0.1);
        input.Button(1, true);
        input.Button(1, false);
    };
    const auto key = [&](unsigned long sym) {
        input.Key(sym, true);
        input.Key(sym, false);
    };
    // Empty cloth beyond the laid front.
    const wxPoint cloth = canvas->ClientToScreen(At(150, 45));
    const auto rightClick = [&] {
        input.MoveTo(cloth.x, cloth.y);
        Run(0.1);
        input.Button(3, true);
        input.Button(3, false);
    };

    struct Step
    {
        const char* what;
        std::function<void()> act;
        int mode;
        std::vector<int> pressed;
    };
    const Step steps[] = {
        {"the project opened", [] {}, Hand, {Hand}},
        {"Minim move clicked", [&] { click(panelBar, Minim); }, Minim, {Minim}},
        {"Escape", [&] { key(XK_Escape); }, Hand, {Hand}},
        {"Minim move clicked again", [&] { click(panelBar, Minim); }, Minim, {Minim}},
        {"a right click", rightClick, Hand, {Hand}},
        // The running mode's button clicked keeps the mode and stays pressed.
        {"Hand mark clicked while it runs", [&] { click(panelBar, Hand); }, Hand, {Hand}},
        {"Zoom clicked", [&] { click(mainBar, CMainFrame::ID_ZOOM_TOOL); }, Zoom, {Zoom}},
        {"Escape in zoom", [&] { key(XK_Escape); }, Hand, {Hand}},
        {"Space", [&] { key(XK_space); }, 0, {}},
        {"Hand mark clicked after Space", [&] { click(panelBar, Hand); }, Hand, {Hand}},
        {"Check > Measure", [&] { PanelCommand(m_panel, CMarkWnd::ID_MEASURE); }, CMarkWnd::ID_MEASURE, {}},
        {"a right click in measure", rightClick, Hand, {Hand}},
        {"Zoom clicked again", [&] { click(mainBar, CMainFrame::ID_ZOOM_TOOL); }, Zoom, {Zoom}},
        {"Space in zoom", [&] { key(XK_space); }, 0, {}},
        {"Zoom clicked after Space", [&] { click(mainBar, CMainFrame::ID_ZOOM_TOOL); }, Zoom, {Zoom}},
        {"Minim move clicked in zoom", [&] { click(panelBar, Minim); }, Minim, {Minim}},
        {"Space in minimum move", [&] { key(XK_space); }, 0, {}},
        {"Space again", [&] { key(XK_space); }, Minim, {Minim}},
        {"Assistant > Cut piece", [&] { PanelCommand(m_panel, CMarkWnd::ID_CUT_PIECE); }, CMarkWnd::ID_CUT_PIECE, {}},
        {"Minim move clicked in cut piece", [&] { click(panelBar, Minim); }, Minim, {Minim}},
        {"Zoom clicked in minimum move", [&] { click(mainBar, CMainFrame::ID_ZOOM_TOOL); }, Zoom, {Zoom}},
        {"Hand mark clicked in zoom", [&] { click(panelBar, Hand); }, Hand, {Hand}},
        {"Assistant > Text label", [&] { PanelCommand(m_panel, CMarkWnd::ID_TEXT_LABEL); }, CMarkWnd::ID_TEXT_LABEL, {}},
        {"Zoom clicked in text label", [&] { click(mainBar, CMainFrame::ID_ZOOM_TOOL); }, Zoom, {Zoom}},
        {"Assistant > Edge line", [&] { PanelCommand(m_panel, CMarkWnd::ID_EDGE_LINE); }, CMarkWnd::ID_EDGE_LINE, {}},
        {"Hand mark clicked in edge line", [&] { click(panelBar, Hand); }, Hand, {Hand}},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.act();
        // The bars follow at idle time.
        Run(2, [&] { return canvas->GetMode() == step.mode && pressed() == step.pressed; });
        EXPECT_EQ(canvas->GetMode(), step.mode);
        EXPECT_EQ(pressed(), step.pressed);
    }

    // Closing the project in zoom ends the mode: Zoom is let go.
    click(mainBar, CMainFrame::ID_ZOOM_TOOL);
    Run(2, [&] { return pressed() == std::vector<int>{Zoom}; });
    ASSERT_EQ(canvas->GetMode(), Zoom);
    Command(m_frame, CMainFrame::ID_CLOSE);
    Run(2, [&] { return !ShownPressed(mainBar, CMainFrame::ID_ZOOM_TOOL); });
    EXPECT_FALSE(m_app->IsMarkOpen());
    EXPECT_EQ(canvas->GetMode(), 0);
    EXPECT_FALSE(ShownPressed(mainBar, CMainFrame::ID_ZOOM_TOOL));
}
