/*
 * A GTK frame with a GL canvas whose context SetUp makes current, with a one-pixel-per-unit
 * projection; the reading helpers and Record all need that context, so they run between SetUp and
 * TearDown. Pixels are read from the back buffer that drawing goes to, and recorded lists are kept
 * to be deleted before the context goes.
 */
#include "tests/support/GlTest.h"

#include <stdlib.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/glcanvas.h>
#include <wx/utils.h>

GlTest::GlTest() = default;
GlTest::~GlTest() = default;

bool GlTest::HaveDisplay()
{
    const char* display = getenv("DISPLAY");
    return display && *display;
}

void GlTest::SetUp()
{
    // Without a display the test program runs without a GUI application.
    if (!HaveDisplay() || !wxTheApp)
        GTEST_SKIP() << "drawing needs a display";
    m_frame = new wxFrame(nullptr, wxID_ANY, "drawing", wxPoint(0, 0), wxSize(260, 180));
    wxGLAttributes attributes;
    attributes.PlatformDefaults().RGBA().DoubleBuffer().EndList();
    m_canvas = new wxGLCanvas(m_frame, attributes, wxID_ANY, wxPoint(0, 0), wxSize(200, 120));
    // GTK gives the canvas a window only once it is shown.
    m_frame->Show();
    // Waits at most 200 rounds of 5 ms; if the canvas never shows, the asserts below fail instead.
    for (int i = 0; i < 200 && !m_canvas->IsShownOnScreen(); i++)
    {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    wxTheApp->Yield(true);
    m_context = std::make_unique<wxGLContext>(m_canvas);
    ASSERT_TRUE(m_context->IsOK());
    ASSERT_TRUE(m_canvas->SetCurrent(*m_context));
    const wxSize size = m_canvas->GetClientSize();
    m_width = size.x;
    m_height = size.y;
    // A smaller client area than the one asked for means the canvas was shrunk.
    ASSERT_GE(m_width, 200);
    ASSERT_GE(m_height, 120);
    glViewport(0, 0, m_width, m_height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Window pixel (10, 5) from the lower left is drawn by the point (10, 5).
    glOrtho(0, m_width, 0, m_height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // So that colours read back as they were drawn, neither dithered, blended nor spread to
    // neighbours.
    glDisable(GL_DITHER);
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_BLEND);
    glLineWidth(1);
    glPointSize(1);
    // Drawing and reading on the same buffer: no swap is needed before reading.
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
    Clear();
}

void GlTest::TearDown()
{
    // The lists are deleted before the context is released, while it is still there.
    for (GLuint list : m_lists)
        glDeleteLists(list, 1);
    m_lists.clear();
    m_context.reset();
    if (m_frame)
    {
        // Destroy is deferred; the yield lets the frame actually go.
        m_frame->Destroy();
        wxTheApp->Yield(true);
    }
}

void GlTest::Clear()
{
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

GlTest::Rgb GlTest::PixelAt(int x, int y) const
{
    // Waits for all drawing to land before it is read.
    glFinish();
    Rgb rgb{};
    // Rows packed with no padding: a width of 201 gives 603 bytes a row, not 604.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

std::vector<unsigned char> GlTest::Pixels() const
{
    glFinish();
    std::vector<unsigned char> rgb(size_t(m_width) * size_t(m_height) * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_width, m_height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

std::vector<GlTest::Rgb> GlTest::DrawnColours() const
{
    const std::vector<unsigned char> rgb = Pixels();
    std::vector<Rgb> drawn;
    // Pure black counts as background, so a pixel drawn black is not listed.
    for (size_t i = 0; i < rgb.size(); i += 3)
        if (rgb[i] || rgb[i + 1] || rgb[i + 2])
            drawn.push_back({rgb[i], rgb[i + 1], rgb[i + 2]});
    return drawn;
}

bool GlTest::DrawnNear(int x, int y) const
{
    const std::vector<unsigned char> rgb = Pixels();
    for (int py = y - 1; py <= y + 1; py++)
    {
        for (int px = x - 1; px <= x + 1; px++)
        {
            // Neighbours off the window are skipped: at corner (0, 0) only four pixels are looked
            // at.
            if (px < 0 || py < 0 || px >= m_width || py >= m_height)
                continue;
            // Width 200, pixel (2, 1): 3 * (200 + 2) = 606.
            const size_t i = 3 * (size_t(py) * size_t(m_width) + size_t(px));
            if (rgb[i] || rgb[i + 1] || rgb[i + 2])
                return true;
        }
    }
    return false;
}

GLuint GlTest::Record(const std::function<void()>& draw)
{
    const GLuint list = glGenLists(1);
    if (list == 0)
        return 0;
    m_lists.push_back(list);
    // GL_COMPILE records the calls without carrying them out.
    glNewList(list, GL_COMPILE);
    draw();
    glEndList();
    return list;
}
