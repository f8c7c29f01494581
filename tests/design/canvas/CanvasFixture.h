#pragma once

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include "design/app/DBM.h"
#include "design/app/DesignApp.h"
#include "design/canvas/DesignWnd.h"
#include "design/canvas/ToolManage.h"
#include "garvel/garment/Column.h"
#include "garvel/history/ActionList.h"
#include "tests/design/app/AppFixture.h"
#include "tests/design/canvas/ScreenPixels.h"
#include "tests/garvel/history/HistoryFixture.h"
#include "tests/garvel/history/PieceFixture.h"
#include "tests/support/WindowEvents.h"

// The application started as the program starts it, and a canvas of its own
// in a frame of a known client size on the test's display (96 dots per
// inch). The open garment, when a case makes one, has sizes S, M (the base)
// and L and draws in green.
class CanvasTest : public AppTest
{
public:
    using Rgb = std::array<int, 3>;

protected:
    static constexpr int Width = 480;
    static constexpr int Height = 360;

    void SetUp() override
    {
        AppTest::SetUp();
        if (!getenv("DISPLAY"))
            GTEST_SKIP() << "the canvas needs a display";
        namespace fs = std::filesystem;
        fs::create_directories(dir.File("XPM"));
        fs::copy_file(fs::path(VUROVI_PROGRAM).parent_path() / "XPM/About.gif", dir.File("XPM/About.gif"),
                      fs::copy_options::overwrite_existing);
        MakeApp();
        ASSERT_TRUE(Init());
        Run(0.1);
        // The main window would lie over the case's own.
        if (wxWindow* main = m_app->GetTopWindow())
            main->Hide();
        m_app->GetDBM()->BackColor = 0x000000FF;
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("canvas"), wxPoint(0, 0), wxDefaultSize);
        m_frame->SetClientSize(Width, Height);
        wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
        m_canvas = new CDesignWnd(m_frame);
        sizer->Add(m_canvas, 1, wxEXPAND);
        m_frame->SetSizer(sizer);
        m_frame->Show();
        Run(2, [this] { return m_canvas->IsShownOnScreen() && m_canvas->GetClientSize().x > 0; });
        m_frame->Raise();
        Run(0.1);
        ASSERT_TRUE(m_canvas->IsShownOnScreen());
        AwaitServerSize();
        m_canvas->InitView();
        ASSERT_TRUE(m_canvas->HasContext());
        m_size = m_canvas->GetClientSize();
    }

    void TearDown() override
    {
        if (m_frame)
            m_frame->Destroy();
        m_frame = nullptr;
        AppTest::TearDown();
    }

    // A new document (saved, so valid) with the recorded steps replayed in
    // every size; the base size shown.
    CGarment& NewGarment(const std::vector<std::pair<int, std::string>>& steps)
    {
        CGarment& g = m_app->GetGarment();
        EXPECT_TRUE(g.New(dir.WxFile("canvas.zid")));
        for (const char* size : {"S", "M", "L"})
            g.GetSizeGrid()->GetColumn(wxString(size))->SetColor(0x00FF00);
        CActionList* history = g.GetActionList();
        for (const auto& step : steps)
            EXPECT_TRUE(history->AddRecord(step.first, step.second.data(), int(step.second.size())));
        history->RefreshAllData();
        return g;
    }

    // Window pixel (x, y), origin top left, as the screen shows it.
    Rgb Shown(int x, int y) const
    {
        const wxPoint origin = m_canvas->GetScreenPosition();
        const std::vector<Rgb> one = ScreenPixels(origin.x + x, origin.y + y, 1, 1);
        return one.empty() ? Rgb{-1, -1, -1} : one[0];
    }
    // The same in the buffer being drawn (between BeginTempDraw and the
    // swap).
    Rgb Drawing(int x, int y) const { return Read(GL_BACK, x, y); }

    Rgb Read(GLenum buffer, int x, int y) const
    {
        glFinish();
        glReadBuffer(buffer);
        unsigned char rgb[3] = {0, 0, 0};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, m_size.y - 1 - y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        return {rgb[0], rgb[1], rgb[2]};
    }

    // Every pixel of a buffer, or of the screen for GL_FRONT, rows from
    // the top.
    std::vector<Rgb> All(GLenum buffer) const
    {
        if (buffer == GL_FRONT)
        {
            const wxPoint origin = m_canvas->GetScreenPosition();
            return ScreenPixels(origin.x, origin.y, m_size.x, m_size.y);
        }
        glFinish();
        glReadBuffer(buffer);
        std::vector<unsigned char> bytes(size_t(m_size.x) * m_size.y * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, m_size.x, m_size.y, GL_RGB, GL_UNSIGNED_BYTE, bytes.data());
        std::vector<Rgb> out(size_t(m_size.x) * m_size.y);
        for (int y = 0; y < m_size.y; ++y)
            for (int x = 0; x < m_size.x; ++x)
            {
                const size_t i = 3 * (size_t(m_size.y - 1 - y) * m_size.x + x);
                out[size_t(y) * m_size.x + x] = {bytes[i], bytes[i + 1], bytes[i + 2]};
            }
        return out;
    }

    // Runs the toolkit until the X server has the canvas at its client size
    // (two seconds at the most): only a drawing made from then on is all
    // on the window.
    void AwaitServerSize()
    {
        Run(2, [this] {
            const wxSize client = m_canvas->GetClientSize();
            return ServerWindowHasSize(m_canvas->GetXWindow(), client.x, client.y);
        });
    }

    // Where a model point lands on the window.
    wxPoint At(float x, float y)
    {
        EXPECT_TRUE(m_canvas->ModelToScreen(x, y));
        return wxPoint(int(std::lround(x)), int(std::lround(y)));
    }

    void Key(int code) { SendKey(m_canvas, code); }

    // A mouse event as the toolkit delivers it to the canvas.
    void Mouse(wxEventType type, int x, int y, bool left, bool right, int wheel = 0)
    {
        SendMouse(m_canvas, type, x, y, left, right, wheel);
    }

    wxFrame* m_frame = nullptr;
    CDesignWnd* m_canvas = nullptr;
    wxSize m_size;
};
