#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include <GL/gl.h>
#include <gtest/gtest.h>

class wxFrame;
class wxGLCanvas;
class wxGLContext;

// A real OpenGL context on a small window of the test display (the tests
// run under Xvfb with Mesa's software renderer), with a projection that maps
// one unit to one pixel from the lower-left corner, a black background and
// plain one-pixel lines. The canvas is at least 200 x 120 pixels. Skips the
// test when there is no display.
class GlTest : public ::testing::Test
{
public:
    // Whether the test program runs on a display, as under scripts/test:
    // drawing to the screen or to bitmaps needs one.
    static bool HaveDisplay();

protected:
    using Rgb = std::array<unsigned char, 3>;

    GlTest();
    ~GlTest() override;
    void SetUp() override;
    void TearDown() override;

    static void Clear();
    // The colour at window pixel (x, y), counted from the lower left.
    Rgb PixelAt(int x, int y) const;
    // Every pixel of the window as red, green and blue bytes, row by row from
    // the lower left.
    std::vector<unsigned char> Pixels() const;
    // The colours of every pixel that is not the black background.
    std::vector<Rgb> DrawnColours() const;
    // Whether anything but the background lies at window pixel (x, y) or
    // next to it, edges and corners included.
    bool DrawnNear(int x, int y) const;
    // A display list compiled from what draw emits, without drawing it, the
    // way the canvases record their objects; 0 when no list could be had.
    // The list is deleted with the context.
    GLuint Record(const std::function<void()>& draw);

    int m_width = 0;
    int m_height = 0;

private:
    wxFrame* m_frame = nullptr;
    wxGLCanvas* m_canvas = nullptr;
    std::unique_ptr<wxGLContext> m_context;
    std::vector<GLuint> m_lists;
};
