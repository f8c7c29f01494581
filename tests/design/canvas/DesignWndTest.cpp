// The canvas on a display of its own: what it draws, how window pixels and
// model points meet at every zoom, the keys that pan, text that keeps its
// size, and the id labels.
#include "design/canvas/DesignWnd.h"

#include <cmath>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "design/canvas/ToolManage.h"
#include "garvel/drawing/DataManage.h"
#include "tests/design/canvas/CanvasFixture.h"
#include "tests/design/canvas/RecordingTools.h"

namespace {
bool IsRed(const CanvasTest::Rgb& c)
{
    return c[0] == 255 && c[1] == 0 && c[2] == 0;
}

// Columns and rows of the pixels that match, as a box; empty when none.
template <class Pred>
wxRect BoxOf(const std::vector<CanvasTest::Rgb>& pixels, int width, Pred match)
{
    int x1 = INT_MAX, y1 = INT_MAX, x2 = -1, y2 = -1;
    for (size_t i = 0; i < pixels.size(); ++i)
        if (match(pixels[i]))
        {
            const int x = int(i % width), y = int(i / width);
            x1 = std::min(x1, x);
            x2 = std::max(x2, x);
            y1 = std::min(y1, y);
            y2 = std::max(y2, y);
        }
    return x2 < 0 ? wxRect() : wxRect(wxPoint(x1, y1), wxPoint(x2, y2));
}
} // namespace

TEST_F(CanvasTest, WithoutAGarmentOnlyTheBackgroundOverlayListAndToolShow)
{
    m_canvas->Render(true);
    EXPECT_EQ(m_canvas->GetGarmentList(), 0u);
    for (const Rgb& c : All(GL_FRONT))
        ASSERT_TRUE(IsRed(c)) << c[0] << "," << c[1] << "," << c[2];

    // An overlay list: a white line across the middle of the model.
    m_canvas->SetZoom(1);
    m_canvas->SetPan(0, 0);
    m_canvas->BeginOverlayList();
    glColor3f(1, 1, 1);
    glBegin(GL_LINES);
    glVertex2f(0, 30);
    glVertex2f(1000, 30);
    glEnd();
    glEndList();
    // The tool's overlay: a blue square at the origin.
    CRecordingTool::drawOverlay = true;
    m_canvas->GetToolManage()->SetTool(10054, CLASSINFO(CRecordingTool));
    m_canvas->Render(false);
    CRecordingTool::drawOverlay = false;

    const wxPoint line = At(10, 3);
    const Rgb onLine = Shown(line.x, line.y);
    EXPECT_FALSE(IsRed(onLine)) << "the overlay line";
    EXPECT_GT(onLine[1], 20);
    const wxPoint square = At(1, 1);
    EXPECT_EQ(Shown(square.x, square.y), (Rgb{0, 0, 255}));
    EXPECT_TRUE(IsRed(Shown(square.x + 40, square.y - 40)));
    EXPECT_EQ(m_canvas->GetGarmentList(), 0u);

    // Dropping the list takes the line away.
    m_canvas->DeleteOverlayList();
    m_canvas->Render(false);
    EXPECT_TRUE(IsRed(Shown(line.x, line.y)));
}

TEST_F(CanvasTest, FirstRenderBuildsTheGarmentListWhateverItIsAskedAndLaterOnlyOnRebuild)
{
    NewGarment({{2, Steps::Line(0, 0, 10, 0)}});
    m_canvas->SetZoom(1);
    m_canvas->SetPan(20, 20);
    m_canvas->Render(false);
    const GLuint first = m_canvas->GetGarmentList();
    ASSERT_NE(first, 0u);
    const wxPoint mid = At(5, 0);
    EXPECT_FALSE(IsRed(Shown(mid.x, mid.y)));
    EXPECT_GT(Shown(mid.x, mid.y)[1], 100);
    EXPECT_TRUE(IsRed(Shown(mid.x, mid.y - 30)));
    EXPECT_TRUE(IsRed(Shown(m_size.x - 5, 5)));

    // A change of the model shows only after a rebuild.
    std::string line = Steps::Line(0, 5, 10, 5);
    ASSERT_TRUE(m_app->GetGarment().GetActionList()->AddRecord(2, line.data(), int(line.size())));
    const wxPoint second = At(5, 5);
    m_canvas->Render(false);
    EXPECT_EQ(m_canvas->GetGarmentList(), first);
    EXPECT_TRUE(IsRed(Shown(second.x, second.y)));
    m_canvas->Render(true);
    EXPECT_GT(Shown(second.x, second.y)[1], 100);
}

TEST_F(CanvasTest, ZoomOneShowsTenUnitsAsTenCentimetresOfTheScreen)
{
    NewGarment({{2, Steps::Line(0, 0, 10, 0)}});
    m_canvas->SetZoom(1);
    m_canvas->SetPan(10, 30);
    m_canvas->Render(true);
    const wxRect drawn = BoxOf(All(GL_FRONT), m_size.x, [](const Rgb& c) { return c[1] > 100; });
    ASSERT_FALSE(drawn.IsEmpty());
    // 100 mm at 96 dots per inch: 377.95 pixels.
    EXPECT_NEAR(drawn.width, 378, 2);
    EXPECT_LE(drawn.height, 3);
    // 10 mm from the left, 30 mm from the bottom.
    EXPECT_NEAR(drawn.x, 10 / 25.4 * 96, 1.5);
    EXPECT_NEAR(drawn.y, m_size.y - 30 / 25.4 * 96, 1.5);
}

TEST_F(CanvasTest, WindowAndModelPointsMeetAtEveryZoomAndPan)
{
    struct Case
    {
        float zoom, panX, panY;
    };
    const Case cases[] = {{0.28f, 0, 0}, {0.28f, -13.5f, 40.25f}, {1, 25, -7}, {7, -300, 120.5f}};
    const float points[][2] = {{0, 0}, {12.5f, -3.25f}, {-40, 77.125f}, {1.001f, 2.002f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " pan " << c.panX << "," << c.panY);
        ASSERT_TRUE(m_canvas->SetZoom(c.zoom));
        m_canvas->SetPan(c.panX, c.panY);
        for (const auto& p : points)
        {
            float x = p[0], y = p[1];
            ASSERT_TRUE(m_canvas->ModelToScreen(x, y));
            ASSERT_TRUE(m_canvas->ScreenToModel(x, y));
            EXPECT_NEAR(x, p[0], 1e-3);
            EXPECT_NEAR(y, p[1], 1e-3);
        }
        // Window y runs down, model y up.
        float top = 0, topY = 0, bottom = 0, bottomY = float(m_size.y);
        m_canvas->ScreenToModel(top, topY);
        m_canvas->ScreenToModel(bottom, bottomY);
        EXPECT_GT(topY, bottomY);
        // Twelve pixels across in model units: 12 px of 25.4/96 mm.
        EXPECT_NEAR(m_canvas->PixelsToModel(12) * c.zoom, 12 * 25.4 / 96 * 0.1, 0.005);
    }
}

TEST_F(CanvasTest, ZoomsThatAreNoNumberOrNotAboveZeroAreRefused)
{
    ASSERT_TRUE(m_canvas->SetZoom(2));
    for (float bad : {0.0f, -1.0f, -0.0f, std::numeric_limits<float>::quiet_NaN(),
                      std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()})
    {
        EXPECT_FALSE(m_canvas->SetZoom(bad)) << bad;
        EXPECT_EQ(m_canvas->GetZoom(), 2.0f);
    }
    float x = 3, y = 4;
    EXPECT_TRUE(m_canvas->ModelToScreen(x, y));
    EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
}

TEST_F(CanvasTest, AClientAreaOfNoSizeNeverDividesByZero)
{
    m_canvas->GetContainingSizer()->Detach(m_canvas);
    m_canvas->SetSize(0, 0);
    Run(0.2);
    int w = -1, h = -1;
    m_canvas->SetupProjection(&w, &h);
    EXPECT_GE(w, 1);
    EXPECT_GE(h, 1);
    float x = 5, y = 5;
    if (m_canvas->ModelToScreen(x, y))
    {
        EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
        EXPECT_TRUE(m_canvas->ScreenToModel(x, y));
        EXPECT_NEAR(x, 5, 1e-3);
        EXPECT_NEAR(y, 5, 1e-3);
    }
    GLdouble projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    for (double v : projection)
        EXPECT_TRUE(std::isfinite(v));
}

TEST_F(CanvasTest, AnArrowPressMovesTheViewByTwoUnitsAtEveryZoomWithOrWithoutATool)
{
    struct Case
    {
        int key;
        float dx, dy; // of the model point under a fixed pixel
    };
    const Case keys[] = {{WXK_LEFT, 2, 0}, {WXK_RIGHT, -2, 0}, {WXK_UP, 0, -2}, {WXK_DOWN, 0, 2}};
    for (bool withTool : {false, true})
    {
        if (withTool)
            m_canvas->GetToolManage()->SetTool(10054, CLASSINFO(CRecordingTool));
        for (float zoom : {0.28f, 3.0f})
        {
            ASSERT_TRUE(m_canvas->SetZoom(zoom));
            for (const Case& c : keys)
            {
                SCOPED_TRACE(testing::Message() << "zoom " << zoom << " key " << c.key << " tool " << withTool);
                float x0 = 200, y0 = 150;
                ASSERT_TRUE(m_canvas->ScreenToModel(x0, y0));
                CRecordingTool::log.clear();
                Key(c.key);
                float x1 = 200, y1 = 150;
                ASSERT_TRUE(m_canvas->ScreenToModel(x1, y1));
                EXPECT_NEAR(x1 - x0, c.dx, 1e-3);
                EXPECT_NEAR(y1 - y0, c.dy, 1e-3);
                EXPECT_TRUE(CRecordingTool::log.empty()) << "the arrows never reach the tool";
            }
        }
    }
}

TEST_F(CanvasTest, DrawnTextKeepsItsSizeOnTheScreenWhenZooming)
{
    NewGarment({});
    wxRect boxes[2];
    const float zooms[] = {0.5f, 4.0f};
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_TRUE(m_canvas->SetZoom(zooms[i]));
        m_canvas->SetPan(20, 20);
        m_canvas->Render(true);
        m_canvas->BeginTempDraw();
        m_canvas->DrawText(1, 1, wxString::FromUTF8("Front 前片 12"), false);
        boxes[i] = BoxOf(All(GL_BACK), m_size.x, [](const Rgb& c) { return !IsRed(c); });
        m_canvas->EndTempDraw();
        ASSERT_FALSE(boxes[i].IsEmpty());
        // It hangs below its point, starting there.
        const wxPoint anchor = At(1, 1);
        EXPECT_NEAR(boxes[i].x, anchor.x, 3);
        EXPECT_GE(boxes[i].y, anchor.y - 1);
    }
    EXPECT_NEAR(boxes[0].width, boxes[1].width, 2);
    EXPECT_NEAR(boxes[0].height, boxes[1].height, 2);
    // Some 4.5 mm of screen for the line: between 10 and 20 pixels.
    EXPECT_GT(boxes[0].height, 8);
    EXPECT_LT(boxes[0].height, 20);

    // Immediate text stands on its own redraw and is shown at once.
    m_canvas->DrawTextAtPixel(100, 100, wxS("W"), true);
    EXPECT_FALSE(BoxOf(All(GL_FRONT), m_size.x, [](const Rgb& c) { return !IsRed(c); }).IsEmpty());
}

TEST_F(CanvasTest, IdLabelsMarkVisibleObjectsAtTheirMiddlesAndTheirPointsInRed)
{
    // A square made the piece "Front", and a line outside every piece.
    PieceSteps::PieceForm front;
    front.frame = {1, 2, 3, 4};
    front.keepOld = false;
    NewGarment({{1, Steps::Rect(0, 0, "10", "10")}, {16, PieceSteps::Piece(front)}, {2, Steps::Line(30, 0, 30, 10)}});
    m_app->GetDBM()->BackColor = 0;
    m_canvas->SetZoom(0.6f);
    m_canvas->SetPan(15, 15);
    m_canvas->SetShowBase(false);

    // The labels are drawn smooth: partly covered pixels count as well.
    auto white = [](const Rgb& c) {
        return c[0] > 50 && std::abs(c[0] - c[1]) < 20 && std::abs(c[0] - c[2]) < 20;
    };
    auto red = [](const Rgb& c) { return c[0] > 50 && c[1] < c[0] / 3 && c[2] < c[0] / 3; };
    // Counts of the colour inside the square of one model unit around p.
    auto near = [&](const std::vector<Rgb>& pixels, float x, float y, auto colour) {
        const wxPoint a = At(x - 1, y + 1), b = At(x + 1, y - 1);
        int n = 0;
        for (int py = std::max(a.y, 0); py <= std::min(b.y, m_size.y - 1); ++py)
            for (int px = std::max(a.x, 0); px <= std::min(b.x, m_size.x - 1); ++px)
                n += colour(pixels[size_t(py) * m_size.x + px]) ? 1 : 0;
        return n;
    };

    m_app->ShowIds = false;
    m_canvas->Render(true);
    const std::vector<Rgb> plain = All(GL_FRONT);
    m_app->ShowIds = true;
    m_canvas->Render(true);
    const std::vector<Rgb> labelled = All(GL_FRONT);
    m_app->ShowIds = false;

    // The middles of the square's sides carry white labels.
    for (const auto& mid : {std::pair<float, float>{5, 0}, {10, 5}, {5, 10}, {0, 5}})
    {
        SCOPED_TRACE(testing::Message() << mid.first << "," << mid.second);
        EXPECT_EQ(near(plain, mid.first, mid.second, white), 0);
        EXPECT_GT(near(labelled, mid.first, mid.second, white), 5);
    }
    // Its corners red ones.
    for (const auto& corner : {std::pair<float, float>{0, 0}, {10, 0}, {10, 10}, {0, 10}})
    {
        SCOPED_TRACE(testing::Message() << corner.first << "," << corner.second);
        EXPECT_EQ(near(plain, corner.first, corner.second, red), 0);
        EXPECT_GT(near(labelled, corner.first, corner.second, red), 5);
    }
    // The line outside the pieces is hidden without the base: no labels.
    for (const auto& p : {std::pair<float, float>{30, 5}, {30, 0}, {30, 10}})
    {
        EXPECT_EQ(near(labelled, p.first, p.second, white), 0);
        EXPECT_EQ(near(labelled, p.first, p.second, red), 0);
    }
}

// Redraws put back a kept image of the scene instead of replaying the lists
// while nothing of the scene changed. Held against the lists replayed, over
// a seeded run of changes (view, background, overlay list, the model, the
// client size): the buffer a tool draws on must match pixel for pixel, with
// the tool's own marks on top, and the image must be let go by each change.
TEST_F(CanvasTest, RedrawsFromTheKeptImageMatchTheListsReplayedPixelForPixel)
{
    NewGarment({{2, Steps::Line(0, 0, 10, 0)}, {2, Steps::Line(0, 0, 7, 9)}});
    m_app->GetDBM()->BackColor = 0x00302010;
    struct Marks
    {
        Marks() { CRecordingTool::drawOverlay = true; }
        ~Marks() { CRecordingTool::drawOverlay = false; }
    } marks;
    m_canvas->GetToolManage()->SetTool(10054, CLASSINFO(CRecordingTool));
    m_canvas->SetZoom(0.8f);
    m_canvas->SetPan(5, 5);
    m_canvas->Render(true);
    ASSERT_TRUE(m_canvas->IsKeepImage());
    ASSERT_TRUE(m_canvas->HasKeptImage());

    std::mt19937 random(1214);
    auto uniform = [&random](float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); };
    const wxSize sizes[2] = {wxSize(Width, Height), wxSize(Width - 37, Height + 21)};
    int shownSize = 0;
    for (int change = 0; change < 40; ++change)
    {
        const int kind = int(random() % 8);
        SCOPED_TRACE(testing::Message() << "change " << change << " of kind " << kind);
        // Whether the image still stands; none for a new client size,
        // which the toolkit may already have repainted.
        int keeps = 0;
        switch (kind)
        {
        case 0:
            m_canvas->SetPan(uniform(-20, 60), uniform(-20, 60));
            break;
        case 1:
            m_canvas->SetZoom(uniform(0.1f, 3));
            break;
        case 2:
            m_app->GetDBM()->BackColor = long(random() & 0xFFFFFF);
            break;
        case 3:
            m_canvas->BeginOverlayList();
            glColor3f(uniform(0, 1), uniform(0, 1), uniform(0, 1));
            glBegin(GL_LINES);
            glVertex2f(uniform(-50, 200), uniform(-50, 200));
            glVertex2f(uniform(-50, 200), uniform(-50, 200));
            glEnd();
            m_canvas->EndOverlayList();
            break;
        case 4:
            m_canvas->DeleteOverlayList();
            break;
        case 5:
        {
            std::string line = Steps::Line(uniform(0, 20), uniform(0, 20), uniform(0, 20), uniform(0, 20));
            ASSERT_TRUE(m_app->GetGarment().GetActionList()->AddRecord(2, line.data(), int(line.size())));
            m_canvas->Render(true);
            keeps = 1;
            break;
        }
        case 6:
            keeps = 1;
            break;
        default:
            shownSize = 1 - shownSize;
            m_frame->SetClientSize(sizes[shownSize]);
            Run(2, [&] { return m_canvas->GetClientSize() == sizes[shownSize]; });
            ASSERT_EQ(m_canvas->GetClientSize(), sizes[shownSize]);
            AwaitServerSize();
            m_size = sizes[shownSize];
            keeps = -1;
            break;
        }
        if (keeps >= 0)
        {
            EXPECT_EQ(m_canvas->HasKeptImage(), keeps == 1);
        }

        // The first redraw may have to draw the scene; the second puts
        // the image back.
        m_canvas->BeginTempDraw();
        m_canvas->EndTempDraw();
        ASSERT_TRUE(m_canvas->HasKeptImage());
        m_canvas->BeginTempDraw();
        const std::vector<Rgb> fromImage = All(GL_BACK);
        m_canvas->EndTempDraw();

        m_canvas->SetKeepImage(false);
        m_canvas->BeginTempDraw();
        const std::vector<Rgb> replayed = All(GL_BACK);
        m_canvas->EndTempDraw();
        m_canvas->SetKeepImage(true);
        EXPECT_FALSE(m_canvas->HasKeptImage());

        ASSERT_EQ(fromImage.size(), replayed.size());
        size_t differ = 0;
        for (size_t i = 0; i < replayed.size(); ++i)
            differ += fromImage[i] != replayed[i] ? 1 : 0;
        ASSERT_EQ(differ, 0u);
        m_canvas->Render(false);
    }

    // What the screen shows after a repaint, too.
    m_canvas->Render(false);
    ASSERT_TRUE(m_canvas->HasKeptImage());
    m_canvas->Render(false);
    const std::vector<Rgb> shown = All(GL_FRONT);
    m_canvas->SetKeepImage(false);
    m_canvas->Render(false);
    EXPECT_TRUE(shown == All(GL_FRONT));
}
