#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "garvel/foundation/MemFile.h"
#include "mark/app/DBM.h"
#include "mark/canvas/MarkWnd.h"
#include "tests/design/canvas/ScreenPixels.h"
#include "tests/mark/app/MarkPanelFixture.h"
#include "tests/support/WindowEvents.h"

// Zuro started on a project of the test's own, with the marker canvas of
// its main window on the screen and its GL context made; the canvas's
// pixels read back from the buffer drawn into (after RenderNoSwap) or off
// the screen (after a swap), and mouse and key events handed to it as the
// toolkit hands them.
class MarkWndTest : public MarkPanelTest
{
public:
    using Rgb = std::array<int, 3>;

protected:
    static constexpr const char* Shell = "面布";

    void SetUp() override
    {
        MarkPanelTest::SetUp();
        if (!getenv("DISPLAY"))
            GTEST_SKIP() << "the canvas needs a display";
    }

    // A shirt project: one marker of the material of the front, 90 cm wide,
    // with the front laid ending at x (cm; none for 0), the task's pages
    // as given.
    wxString ShirtProject(float endAt, bool autoPage = false, float pageLength = 0)
    {
        const wxString shirt = SaveGarment("shirt.zid", {"M"}, {{"Front", Shell}});
        return MakeProject("shirt.tmk", [&](CMarkDataManage& project) {
            CMarkData* task = project.GetMarkData();
            Plan(project, task, shirt, {{"M", 3}});
            task->EnableAutoPage(autoPage);
            task->SetPageLength(pageLength);
            if (endAt > 0)
                PlaceEndingAt(task, task->GetMark(wxString::FromUTF8(Shell)), "Front", "M", endAt);
        });
    }

    // Zuro on the project, the canvas shown and drawing; the background
    // blue (BackColor has red in the low byte).
    CMarkWnd* OpenCanvas(const wxString& project)
    {
        CMarkPanel* panel = Open(project);
        if (!panel)
            return nullptr;
        m_panel = panel;
        m_canvas = panel->GetMarkWnd();
        m_app->GetDBM()->BackColor = 0xFF0000;
        Run(3, [this] { return m_canvas->IsShownOnScreen() && m_canvas->GetClientSize().y > 100; });
        m_canvas->FocusAndRedraw();
        m_size = m_canvas->GetClientSize();
        EXPECT_TRUE(m_canvas->HasContext());
        return m_canvas->HasContext() ? m_canvas : nullptr;
    }

    COneMark* Mark() { return Task() ? Task()->GetCurMark() : nullptr; }

    // The marker's placements and cuts as saved.
    std::string Snapshot()
    {
        CMemFile f;
        EXPECT_TRUE(Mark()->Save(&f));
        return std::string(f.GetData(), size_t(f.GetLength()));
    }

    // Window pixel (x, y), origin top left, in the buffer being drawn.
    Rgb Drawn(int x, int y) const
    {
        glFinish();
        glReadBuffer(GL_BACK);
        unsigned char rgb[3] = {0, 0, 0};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, m_size.y - 1 - y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        return {rgb[0], rgb[1], rgb[2]};
    }

    // Every pixel the screen shows of the canvas, rows from the top.
    std::vector<Rgb> Shown() const
    {
        const wxPoint origin = m_canvas->GetScreenPosition();
        return ScreenPixels(origin.x, origin.y, m_size.x, m_size.y);
    }
    Rgb ShownAt(const std::vector<Rgb>& shown, int x, int y) const { return shown[size_t(y) * m_size.x + x]; }

    // Whether a pixel within one of (x, y) in the drawn buffer passes.
    template <class Test>
    bool DrawnNear(float x, float y, Test test, int reach = 1) const
    {
        const int cx = int(std::lround(x)), cy = int(std::lround(y));
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx)
            {
                const int px = cx + dx, py = cy + dy;
                if (px >= 0 && py >= 0 && px < m_size.x && py < m_size.y && test(Drawn(px, py)))
                    return true;
            }
        return false;
    }

    // Where a model point lands in the window.
    wxPoint At(float x, float y)
    {
        EXPECT_TRUE(m_canvas->ModelToWindow(x, y));
        return wxPoint(int(std::lround(x)), int(std::lround(y)));
    }

    void Mouse(wxEventType type, int x, int y, bool left, bool right, int wheel = 0)
    {
        SendMouse(m_canvas, type, x, y, left, right, wheel);
    }

    // A press, a move and a release of one button.
    void Drag(bool left, wxPoint from, wxPoint to)
    {
        Mouse(left ? wxEVT_LEFT_DOWN : wxEVT_RIGHT_DOWN, from.x, from.y, left, !left);
        Mouse(wxEVT_MOTION, to.x, to.y, left, !left);
        Mouse(left ? wxEVT_LEFT_UP : wxEVT_RIGHT_UP, to.x, to.y, false, false);
    }

    void Key(int code, bool down = true) { SendKey(m_canvas, code, down); }

    // Smoothed lines of one pixel share their colour between two pixels:
    // over the blue background, at least half of it shows in one.
    static bool IsMagenta(const Rgb& c) { return c[0] >= 100 && c[1] < 40 && c[2] > 200; }
    static bool IsYellow(const Rgb& c) { return c[0] >= 100 && c[1] >= 100; }
    static bool IsRed(const Rgb& c) { return c[0] > 200 && c[1] < 60 && c[2] < 60; }
    static bool IsGrey(const Rgb& c)
    {
        return std::abs(c[0] - 178) <= 1 && std::abs(c[1] - 178) <= 1 && std::abs(c[2] - 178) <= 1;
    }

    CMarkPanel* m_panel = nullptr;
    CMarkWnd* m_canvas = nullptr;
    wxSize m_size;
};
