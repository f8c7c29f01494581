/*
 * Tests GetStringPolys, the call that turns a text into closed polylines, along with the glyph
 * cache behind it, the face-name table and DrawString. Outlines are checked for sitting on the
 * anchor at the requested height, for turning counter-clockwise about the anchor, for being
 * appended to what the array already holds, for skipping characters that have no glyph, and for
 * matching across threads while the cache is cleared. The helpers measure boxes and flatten points
 * independently of the polyline class. LogCapture collects wxLog errors, and NoFonts points the
 * cache at a folder with no fonts for as long as it lives.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include <GL/gl.h>
#include <wx/log.h>

#include "output/FontTable.h"
#include "output/GlyphCache.h"
#include "output/PolylineFArray.h"
#include "output/StringPolys.h"
#include "tests/support/GlTest.h"

namespace {
// Used only to turn the rotation angle from degrees into radians for the expected-point formula.
const float kPi = 3.14159265f;

// Latin letters, a sign, Chinese characters, a space and a digit: each
// character kind the labels of pieces are made of.
const wxString kMixed = wxString::FromUTF8("A-裁片 9");

struct Box
{
    // The box starts inverted so that the first point sets all four edges; if it sees no point,
    // Width and Height come out hugely negative.
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    float Width() const { return maxX - minX; }
    float Height() const { return maxY - minY; }
};

// The box of out's polylines from index first on, computed here rather than
// with the polyline's own, which is not under test.
Box BoxOf(const CPolylineFArray& out, unsigned first = 0)
{
    Box b;
    for (unsigned i = first; i < out.GetCount(); ++i)
    {
        for (int k = 0; k < out[i].GetCount(); ++k)
        {
            float x = 0, y = 0;
            out[i].GetPoint(k, x, y);
            b.minX = std::min(b.minX, x);
            b.maxX = std::max(b.maxX, x);
            b.minY = std::min(b.minY, y);
            b.maxY = std::max(b.maxY, y);
        }
    }
    return b;
}

// Flattens the polylines into x, y pairs so that two outputs can be compared bit for bit with
// Same.
std::vector<float> PointsOf(const CPolylineFArray& out, unsigned first = 0)
{
    std::vector<float> points;
    for (unsigned i = first; i < out.GetCount(); ++i)
    {
        for (int k = 0; k < out[i].GetCount(); ++k)
        {
            float x = 0, y = 0;
            out[i].GetPoint(k, x, y);
            points.push_back(x);
            points.push_back(y);
        }
        // Keeps polylines apart, so a point moved between two of them shows.
        points.push_back(NAN);
    }
    return points;
}

// Compares floats exactly, but lets NaN match NaN, since the NAN separators from PointsOf would
// otherwise make every comparison fail.
bool Same(const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](float p, float q) {
               return p == q || (std::isnan(p) && std::isnan(q));
           });
}

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros only compile in functions returning
// void.
CPolylineFArray Outlines(const wxString& text, float x, float y, float height, float angle)
{
    CPolylineFArray out;
    EXPECT_TRUE(GetStringPolys(x, y, text, out, height, angle, false, 17));
    return out;
}

class LogCapture : public wxLog
{
public:
    // SetActiveTarget returns the target it replaces, which the destructor puts back; so the
    // capture applies only while this object lives.
    LogCapture() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~LogCapture() override { wxLog::SetActiveTarget(m_previous); }

    std::vector<wxString> errors;

protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& text) override
    {
        // Messages at every other level are dropped, so only errors are counted.
        if (level == wxLOG_Error)
            errors.push_back(text);
    }

private:
    wxLog* m_previous;
};

// Fonts looked up in a folder that does not exist, as on a machine with
// none, until the object goes.
class NoFonts
{
public:
    NoFonts() { CGlyphCache::Get().SetFontFolder("/nonexistent/fonts-of-no-machine"); }
    // AMissingFontIsReportedOnceAndGivesNothing checks that outlines come back once this object is
    // gone.
    ~NoFonts() { CGlyphCache::Get().SetFontFolder(wxString()); }
};
} // namespace

TEST(StringPolys, OutlinesAreClosedAndStandOnTheAnchorAtTheHeight)
{
    struct Case
    {
        const char* text;
        // The range of the box's bottom and of its top, in text heights
        // above the baseline: capitals and "国" stand exactly on it and are
        // exactly one height tall; round letters overshoot, ideographs other
        // than "国" are a few per cent taller, descenders reach below.
        float bottomLow, bottomHigh, topLow, topHigh;
    };
    const Case cases[] = {
        {"HEM", 0, 0, 1, 1},
        {"国", 0, 0, 1, 1},
        {"A-裁片 9", -0.05f, 0, 1, 1.1f},
        {"gyp", -0.35f, -0.2f, 0.7f, 0.8f},
    };
    // Drawing units, centimetres and device units.
    for (const float height : {35.0f, 0.7f, 3500.0f})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.text << " at height " << height);
            // The anchor and tolerance scale with the height. At height 35 the anchor is (437.5,
            // -245) and eps is 0.035, so "HEM" must have its bottom within 0.035 of -245 and its
            // top within 0.035 of -210.
            const float x = 12.5f * height, y = -7 * height, eps = 1e-3f * height;
            const CPolylineFArray out = Outlines(wxString::FromUTF8(c.text), x, y, height, 0);
            ASSERT_GT(out.GetCount(), 0u);
            for (unsigned i = 0; i < out.GetCount(); ++i)
            {
                const CPolylineFBase& p = out[i];
                // Every polyline must be closed, repeating its first point as its last; four
                // points is the fewest that can enclose an area that way.
                ASSERT_GE(p.GetCount(), 4);
                float x0, y0, x1, y1;
                p.GetPoint(0, x0, y0);
                p.GetPoint(p.GetCount() - 1, x1, y1);
                EXPECT_EQ(x0, x1);
                EXPECT_EQ(y0, y1);
                EXPECT_FALSE(p.IsCut());
                EXPECT_FALSE(p.IsOutline());
            }
            const Box b = BoxOf(out);
            EXPECT_NEAR(b.minX, x, eps);
            EXPECT_GE(b.minY, y + c.bottomLow * height - eps);
            EXPECT_LE(b.minY, y + c.bottomHigh * height + eps);
            EXPECT_GE(b.maxY, y + c.topLow * height - eps);
            EXPECT_LE(b.maxY, y + c.topHigh * height + eps);
        }
    }
}

TEST(StringPolys, TurnsCounterClockwiseAboutTheAnchor)
{
    const float x = 40, y = 25, h = 10;
    const CPolylineFArray flat = Outlines(kMixed, x, y, h, 0);
    const Box flatBox = BoxOf(flat);

    const CPolylineFArray upright = Outlines(kMixed, x, y, h, 90);
    const Box b = BoxOf(upright);
    // Reading upwards: the text rises from the anchor and its tops lie to
    // the left of it.
    EXPECT_NEAR(b.minY, y, 1e-3f * h);
    // At 90 degrees the flat text's width becomes the upright text's height.
    EXPECT_NEAR(b.Height(), flatBox.Width(), 1e-3f * h);
    // The left edge lies as far left of the anchor as the flat text reached above the baseline. If
    // the flat top is at y + 10, minX must be x - 10.
    EXPECT_NEAR(b.minX, x - (flatBox.maxY - y), 1e-3f * h);
    EXPECT_NEAR(b.maxX, x + (y - flatBox.minY), 1e-3f * h);

    for (const float angle : {90.0f, 37.0f, -120.0f, 180.0f})
    {
        SCOPED_TRACE(testing::Message() << "angle " << angle);
        const CPolylineFArray turned = Outlines(kMixed, x, y, h, angle);
        // The rotation is compared point by point, so it must keep the number and order of both
        // polylines and points.
        ASSERT_EQ(turned.GetCount(), flat.GetCount());
        // Each flat point is rotated about the anchor with this matrix. At 90 degrees, c is about
        // 0 and s is 1, so (x + 5, y) should land at (x, y + 5).
        const float c = std::cos(angle * kPi / 180), s = std::sin(angle * kPi / 180);
        for (unsigned i = 0; i < flat.GetCount(); ++i)
        {
            ASSERT_EQ(turned[i].GetCount(), flat[i].GetCount());
            for (int k = 0; k < flat[i].GetCount(); ++k)
            {
                float fx, fy, tx, ty;
                flat[i].GetPoint(k, fx, fy);
                turned[i].GetPoint(k, tx, ty);
                EXPECT_NEAR(tx, x + (fx - x) * c - (fy - y) * s, 1e-3f * h);
                EXPECT_NEAR(ty, y + (fx - x) * s + (fy - y) * c, 1e-3f * h);
            }
        }
    }
}

TEST(StringPolys, AppendsAndLeavesWhatIsThere)
{
    CPolylineFArray out;
    CPolylineFBase marker;
    marker.AddPoint(1, 2);
    marker.AddPoint(3, 4);
    out.Add(marker);

    // An empty text succeeds and adds nothing.
    EXPECT_TRUE(GetStringPolys(0, 0, wxString(), out, 10, 0, false, 17));
    ASSERT_EQ(out.GetCount(), 1u);

    ASSERT_TRUE(GetStringPolys(0, 0, kMixed, out, 10, 0, false, 17));
    const unsigned once = out.GetCount() - 1;
    ASSERT_GT(once, 0u);
    ASSERT_TRUE(GetStringPolys(0, 0, kMixed, out, 10, 0, false, 17));
    // Each call appends its own set of polylines. If the text gives 12 polylines, the count goes
    // from 1 to 13 and then to 25.
    ASSERT_EQ(out.GetCount(), 1 + 2 * once);

    float mx, my;
    // The marker polyline placed first must come through both calls untouched.
    ASSERT_EQ(out[0].GetCount(), 2);
    out[0].GetPoint(1, mx, my);
    EXPECT_EQ(mx, 3);
    EXPECT_EQ(my, 4);
    // The second text, drawn from the cache, is the first one again.
    CPolylineFArray first, second;
    for (unsigned i = 0; i < once; ++i)
    {
        first.Add(out[1 + i]);
        second.Add(out[1 + once + i]);
    }
    EXPECT_TRUE(Same(PointsOf(first), PointsOf(second)));
}

TEST(StringPolys, SpacesAdvanceAndWhatHasNoGlyphIsNothing)
{
    const float h = 10;
    const CPolylineFArray tight = Outlines("AB", 0, 0, h, 0);
    const CPolylineFArray spaced = Outlines("A B", 0, 0, h, 0);
    EXPECT_EQ(spaced.GetCount(), tight.GetCount());
    // A space adds no polyline, but it must move the following letter along by more than a fifth
    // of the height, which is 2 units here.
    EXPECT_GT(BoxOf(spaced).Width(), BoxOf(tight).Width() + 0.2f * h);

    const wxString noise = wxString("A\tB\n") + wxUniChar(0x10FFFF);
    // Tab, newline and a code point with no glyph must add neither outlines nor advance, giving
    // exactly the points of "AB".
    EXPECT_TRUE(Same(PointsOf(Outlines(noise, 0, 0, h, 0)), PointsOf(tight)));

    // Chinese characters alone come from the Chinese face, side by side.
    const CPolylineFArray chinese = Outlines(wxString::FromUTF8("前片"), 0, 0, h, 0);
    EXPECT_GT(chinese.GetCount(), 2u);
    // Two ideographs side by side must span more than one and a half heights.
    EXPECT_GT(BoxOf(chinese).Width(), 1.5f * h);
}

TEST(StringPolys, AMissingFontIsReportedOnceAndGivesNothing)
{
    LogCapture log;
    {
        NoFonts none;
        CPolylineFArray out;
        CPolylineFBase marker;
        marker.AddPoint(0, 0);
        out.Add(marker);
        // With no fonts, both calls fail and leave the array as it was, whatever the anchor and
        // angle.
        EXPECT_FALSE(GetStringPolys(0, 0, kMixed, out, 10, 0, false, 17));
        EXPECT_FALSE(GetStringPolys(5, 5, "B", out, 10, 30, false, 17));
        DrawString(0, 0, kMixed, 10, 0, false, 17);
        EXPECT_EQ(out.GetCount(), 1u);
        // Three failed attempts, including the DrawString call, produce only one error, and it
        // names both the Latin and the Chinese family.
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_TRUE(log.errors[0].Contains("DejaVu Sans")) << log.errors[0];
        EXPECT_TRUE(log.errors[0].Contains("WenQuanYi Zen Hei")) << log.errors[0];
    }
    EXPECT_GT(Outlines(kMixed, 0, 0, 10, 0).GetCount(), 0u);
    // Getting outlines again after the fonts return logs nothing new.
    EXPECT_EQ(log.errors.size(), 1u);
}

TEST(StringPolys, WorkerThreadsGetTheSameOutlines)
{
    const wxString texts[] = {kMixed, wxString::FromUTF8("第3页/共12页"), "S-M-L", wxString::FromUTF8("裁片-7")};
    std::vector<std::vector<float>> expected;
    for (const wxString& t : texts)
        expected.push_back(PointsOf(Outlines(t, 1, 2, 7, 15)));

    std::vector<int> mismatches(4, 0);
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
    {
        // Each worker increments only its own slot in mismatches, so the counters need no lock.
        workers.emplace_back([&, w] {
            for (int round = 0; round < 20; ++round)
            {
                // One worker keeps emptying the cache under the others.
                if (w == 0 && round % 5 == 0)
                    CGlyphCache::Get().Clear();
                // The texts are spread across the workers; for example worker 2 in round 3 takes
                // text (2 + 3) % 4 = 1.
                const size_t k = size_t(w + round) % expected.size();
                CPolylineFArray out;
                GetStringPolys(1, 2, texts[k], out, 7, 15, false, 17);
                if (!Same(PointsOf(out), expected[k]))
                    ++mismatches[size_t(w)];
            }
        });
    }
    for (std::thread& t : workers)
        t.join();
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

TEST(StringPolys, WindowsFaceNamesMapToInstalledFamilies)
{
    struct Case
    {
        const char* face;
        const char* latin;
        const char* cjk;
    };
    const Case cases[] = {
        {"宋体", "DejaVu Sans", "WenQuanYi Zen Hei"},
        {"SimSun", "DejaVu Sans", "WenQuanYi Zen Hei"},
        {"@黑体", "DejaVu Sans", "WenQuanYi Zen Hei"},
        {"楷体", "DejaVu Sans", "WenQuanYi Zen Hei"},
        {"arial", "DejaVu Sans", "WenQuanYi Zen Hei"},
        {"Times New Roman", "DejaVu Serif", "WenQuanYi Zen Hei"},
        {"新宋体", "DejaVu Sans Mono", "WenQuanYi Zen Hei Mono"},
        {"Courier New", "DejaVu Sans Mono", "WenQuanYi Zen Hei Mono"},
        {"", "DejaVu Sans", "WenQuanYi Zen Hei"},
        {"Liberation Sans", "Liberation Sans", "WenQuanYi Zen Hei"},
    };
    for (const Case& c : cases)
    {
        // Windows Chinese and Latin face names, the "@" vertical forms and the empty name map to a
        // Latin and a CJK family, and monospaced faces map to monospaced families. A name such as
        // Liberation Sans is kept as the Latin family.
        const CFontTable::Families f = CFontTable::Resolve(wxString::FromUTF8(c.face));
        EXPECT_EQ(f.latin, wxString::FromUTF8(c.latin)) << c.face;
        EXPECT_EQ(f.cjk, wxString::FromUTF8(c.cjk)) << c.face;
    }
    EXPECT_EQ(CFontTable::DefaultFace(), wxString::FromUTF8("宋体"));
}

// Drawing needs a window: its own suite, on the GL test fixture.
using StringPolysDrawing = GlTest;

TEST_F(StringPolysDrawing, DrawStringStrokesInTheCurrentColourAndLineState)
{
    glColor3f(0, 1, 0);
    glLineWidth(2);

    // The way the canvas uses it: compiled into a list, called later.
    const GLuint list = Record([] { DrawString(10, 40, kMixed, 30, 0, false, 17); });
    glCallList(list);
    // Waits for drawing to finish before the error state and the drawn colours are read.
    glFinish();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    GLfloat colour[4], width = 0;
    GLint mode = 0;
    // After the list has run, the colour, line width and matrix mode must be those in place
    // beforehand or expected by the canvas, so DrawString leaves the caller's state as it was.
    glGetFloatv(GL_CURRENT_COLOR, colour);
    glGetFloatv(GL_LINE_WIDTH, &width);
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(colour[0], 0);
    EXPECT_EQ(colour[1], 1);
    EXPECT_EQ(colour[2], 0);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(mode, GL_MODELVIEW);

    int green = 0, other = 0;
    for (const Rgb& rgb : DrawnColours())
    {
        if (rgb == Rgb{0, 255, 0})
            ++green;
        else
            ++other;
    }
    EXPECT_GT(green, 200);
    // Every colour reported as drawn must be the green set above, and more than 200 of them must
    // have been drawn.
    EXPECT_EQ(other, 0);
}
