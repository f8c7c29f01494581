// The page preview on the virtual display: what the block view shows, the
// zoom and pan of the mouse, and the edits of a cut order in the path view,
// given with the real pointer and keys.
#include <X11/keysym.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/time.h>
#include <wx/timer.h>

#include "garvel/marker/PieceData.h"
#include "garvel/marker/PieceDataArray.h"
#include "mark/output/PlotterView.h"
#include "output/Devices.h"
#include "tests/design/canvas/ScreenPixels.h"
#include "tests/mark/output/CutOrderFixture.h"
#include "tests/mark/output/XInput.h"
#include "tests/support/GlTest.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/PolylineHelpers.h"
#include "tests/support/TempDir.h"

using namespace PolylineHelpers;

namespace {
using Rgb = std::array<int, 3>;

// Colours as smoothed one-pixel lines leave them, over the paper or the
// dark of the path view.
bool Red(const Rgb& c)
{
    return c[0] > 200 && c[1] < 180 && c[2] < 180 && c[0] - c[1] > 60;
}

bool Blue(const Rgb& c)
{
    return c[2] > 200 && c[0] < 180 && c[1] < 180 && c[2] - c[0] > 60;
}

bool Magenta(const Rgb& c)
{
    return c[0] > 60 && c[2] > 60 && c[1] < 30;
}

bool Green(const Rgb& c)
{
    return c[1] > 60 && c[1] > 2 * c[0] && c[1] > 2 * c[2];
}

bool White(const Rgb& c)
{
    return c[0] > 150 && c[1] > 150 && c[2] > 150;
}

// A preview filling a 400 x 200 frame at the top left of the screen, for a
// device 0.5 m wide in blocks of 0.2 m at 254 units an inch (100 units a
// centimetre): blocks are W = 5000 across and L = 2000 along, and at scale 1
// the window shows the material's width.
class PlotterViewTest : public TempFolderTest
{
protected:
    static constexpr int BlockWidth = 5000;
    static constexpr int BlockLength = 2000;

    void SetUp() override
    {
        if (!GlTest::HaveDisplay())
            GTEST_SKIP() << "the preview needs a display";
        TempFolderTest::SetUp();
        ASSERT_TRUE(InitDevices());
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("preview"), wxPoint(0, 0), wxDefaultSize);
        m_frame->SetClientSize(400, 200);
        wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
        view = new CPlotterView(m_frame);
        sizer->Add(view, 1, wxEXPAND);
        m_frame->SetSizer(sizer);
        m_frame->Show();
        Run(2, [this] { return view->IsShownOnScreen() && view->GetClientSize().y > 100; });
        Run(0.2);
        ASSERT_TRUE(view->IsShownOnScreen());
        AwaitServerSize();
        config.Init();
        config.m_fWidth = 0.5f;
        config.m_fBlockLength = 0.2f;
        config.m_nResolution = 254;
        ASSERT_EQ(config.GetBlockWidth(), BlockWidth);
        ASSERT_EQ(config.GetBlockLength(), BlockLength);
    }

    void TearDown() override
    {
        if (m_frame)
            m_frame->Destroy();
        m_frame = nullptr;
        Run(0.05);
        TempFolderTest::TearDown();
    }

    // Runs an event loop for the time, or until done says so. A click may
    // open a modal dialog, whose own loop runs inside this one: this one
    // ends only once it is the running loop again.
    static void Run(double seconds, const std::function<bool()>& done = nullptr)
    {
        wxEventLoop loop;
        wxTimer timer;
        const wxLongLong until = wxGetLocalTimeMillis() + wxLongLong(long(seconds * 1000));
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (wxEventLoopBase::GetActive() == &loop && (wxGetLocalTimeMillis() >= until || (done && done())))
                loop.Exit();
        });
        timer.Start(20);
        loop.Run();
    }

    // Where a model point is in the window.
    wxPoint At(float mx, float my) const
    {
        float x = 0, y = 0;
        view->ModelToWindow(mx, my, x, y);
        return wxPoint(int(std::lround(x)), int(std::lround(y)));
    }

    // Whether a pixel of the window within reach of the point shows a
    // colour that passes the test.
    bool ShownNear(wxPoint p, const std::function<bool(const Rgb&)>& test, int reach = 2) const
    {
        const wxPoint screen = view->ClientToScreen(p);
        for (const Rgb& c : ScreenPixels(screen.x - reach, screen.y - reach, 2 * reach + 1, 2 * reach + 1))
            if (test(c))
                return true;
        return false;
    }

    bool ShownAnywhere(const std::function<bool(const Rgb&)>& test) const
    {
        const wxSize size = view->GetClientSize();
        const wxPoint screen = view->ClientToScreen(wxPoint(0, 0));
        for (const Rgb& c : ScreenPixels(screen.x, screen.y, size.x, size.y))
            if (test(c))
                return true;
        return false;
    }

    // ---- the real pointer and keys, at window pixels
    void MoveTo(wxPoint p)
    {
        const wxPoint screen = view->ClientToScreen(p);
        input.MoveTo(screen.x, screen.y);
        Run(0.1);
    }

    void Press(int button, bool down)
    {
        input.Button(button, down);
        Run(0.1);
    }

    void Drag(int button, wxPoint from, wxPoint to)
    {
        MoveTo(from);
        Press(button, true);
        MoveTo(wxPoint((from.x + to.x) / 2, (from.y + to.y) / 2));
        MoveTo(to);
        Press(button, false);
    }

    void Click(wxPoint p, int button = 1)
    {
        MoveTo(p);
        Press(button, true);
        Press(button, false);
    }

    void DoubleClick(wxPoint p, int button)
    {
        MoveTo(p);
        for (int i = 0; i < 2; ++i)
        {
            input.Button(button, true);
            input.Button(button, false);
        }
        Run(0.2);
    }

    void Wheel(bool up)
    {
        input.Button(up ? 4 : 5, true);
        input.Button(up ? 4 : 5, false);
        Run(0.1);
    }

    void Key(unsigned long sym)
    {
        input.Key(sym, true);
        input.Key(sym, false);
        Run(0.1);
    }

    // Lines over two rows and two columns of blocks: one along the first
    // row across both columns, one in each block of the second row.
    static CPolylineIArray TwoRows()
    {
        CPolylineIArray lines;
        for (const IntPoints& points : {IntPoints{{500, 1000}, {3500, 1000}}, IntPoints{{500, 6000}, {1500, 6000}},
                                        IntPoints{{2500, 7000}, {3500, 7000}}})
        {
            CPolylineI p;
            for (const auto& q : points)
                p.AddPoint(q.first, q.second);
            lines.AddPolyline(p);
        }
        return lines;
    }

    // Gives the frame a new client size and waits until the view has it,
    // on the X server too.
    void ResizeTo(wxSize size)
    {
        m_frame->SetClientSize(size);
        Run(2, [&] { return m_frame->GetClientSize() == size; });
        Run(0.2);
        AwaitServerSize();
    }

    // Runs the toolkit until the X server has the view at its client size
    // (two seconds at the most): only a drawing made from then on is all on
    // the window.
    void AwaitServerSize()
    {
        Run(2, [this] {
            const wxSize client = view->GetClientSize();
            return ServerWindowHasSize(view->GetXWindow(), client.x, client.y);
        });
    }

    std::vector<Rgb> ShownInView() const
    {
        const wxSize size = view->GetClientSize();
        const wxPoint at = view->ClientToScreen(wxPoint(0, 0));
        return ScreenPixels(at.x, at.y, size.x, size.y);
    }

    CPlotterView* view = nullptr;
    PLOTTERCONFIG config;
    XInput input;

private:
    wxFrame* m_frame = nullptr;
};

// Three 10 x 8 cm pieces side by side, 20 cm apart, in a cut order of the
// test's, shown in the path view.
class PathViewTest : public PlotterViewTest
{
protected:
    void SetUp() override
    {
        PlotterViewTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (int i = 0; i < 3; ++i)
        {
            pieces.emplace_back();
            CPieceData& p = pieces.back();
            SewnRectangle(p, std::string(1, char('A' + i)).c_str(), 10, 8);
            p.Offset(5 + 20.0f * i, 10);
            p.UpdateBox();
            order.Add(&p);
        }
        view->SetData(&order, nullptr, wxS("Cloth"), false, false, true, &config, true);
        view->SetPathView(true);
        Run(0.1);
    }

    // The window point of a piece's middle, or of a point in cm.
    wxPoint Middle(const CPieceData* p) const
    {
        float cx = 0, cy = 0;
        p->GetBaryCenter(cx, cy);
        return Cm(cx, cy);
    }

    wxPoint Cm(float x, float y) const { return At(x * C, y * C); }

    std::string Names() const
    {
        std::string names;
        for (size_t i = 0; i < order.GetCount(); ++i)
            names += order[i]->GetName().ToStdString();
        return names;
    }

    // Clicks there in the set-order mode and answers the number it asks,
    // which proposes `proposed`: with a number, with the proposal (0) or
    // with Cancel (-1). Whether it was asked.
    bool ClickAndAnswer(wxPoint p, long proposed, long answer)
    {
        bool asked = false;
        ModalDialogDriver user([&](wxDialog* d) {
            asked = true;
            EXPECT_EQ(d->GetTitle(), U("调整切割顺序"));
            if (answer < 0)
            {
                PressButton(d, wxID_CANCEL);
                return;
            }
            wxSpinCtrl* spin = nullptr;
            for (wxWindow* child : d->GetChildren())
                if (!spin)
                    spin = dynamic_cast<wxSpinCtrl*>(child);
            ASSERT_NE(spin, nullptr);
            EXPECT_EQ(spin->GetValue(), proposed);
            EXPECT_EQ(spin->GetMin(), 1);
            EXPECT_EQ(spin->GetMax(), 3);
            if (answer > 0)
                spin->SetValue(int(answer));
            PressButton(d, wxID_OK);
        });
        Click(p);
        Run(0.2);
        return asked;
    }

    // Device units a centimetre.
    static constexpr float C = 254 * 0.39370078f;

    std::deque<CPieceData> pieces;
    CPieceDataArrayPtr order;
};
} // namespace

TEST_F(PlotterViewTest, BlocksOfBothRowsLieEndToEndInOneStrip)
{
    const CPolylineIArray lines = TwoRows();
    view->SetData(nullptr, &lines, wxS("Cloth"), true, false, false, &config, false);
    Run(0.1);
    EXPECT_EQ(view->GetMarkName(), wxS("Cloth"));
    EXPECT_TRUE(view->IsRotate90());
    EXPECT_FALSE(view->IsVertMirror());
    ASSERT_EQ(view->GetBlockRows(), 2);
    ASSERT_EQ(view->GetBlockColumns(), 2);
    // Fitted: the width fills the height, the strip (4 x 2000) starts at the
    // left edge.
    EXPECT_NEAR(view->GetScale(), 1, 0.001);
    EXPECT_EQ(view->GetTranslationX(), 0);
    // Block k of the grid from k x L: the first row's line in blocks 0 and
    // 1, the second row's lines in blocks 2 and 3, at their heights in the
    // row.
    EXPECT_TRUE(ShownNear(At(1000, 1000), Red));
    EXPECT_TRUE(ShownNear(At(3000, 1000), Red));
    EXPECT_FALSE(ShownNear(At(4000, 1000), Red));
    EXPECT_TRUE(ShownNear(At(2 * BlockLength + 1000, 1000), Red));
    EXPECT_TRUE(ShownNear(At(3 * BlockLength + 1000, 2000), Red));
    EXPECT_FALSE(ShownAnywhere(Blue));

    // One row: the second row's blocks are not shown.
    view->SetData(nullptr, &lines, wxS("Cloth"), false, true, false, &config, true);
    Run(0.1);
    EXPECT_TRUE(view->IsVertMirror());
    EXPECT_EQ(view->GetBlockRows(), 1);
    EXPECT_EQ(view->GetBlockColumns(), 2);
    EXPECT_NEAR(view->GetScale(), 1, 0.001);
    EXPECT_TRUE(ShownNear(At(1000, 1000), Red));
    EXPECT_FALSE(ShownNear(At(2 * BlockLength + 1000, 1000), Red));
    EXPECT_FALSE(ShownNear(At(3 * BlockLength + 1000, 2000), Red));
}

// A preview shown and given its lines at once, as a page that shows only
// with its data: it draws them before the toolkit has given its window its
// size on the screen, and what that drawing left must not stand in for the
// lines at the window's first paint.
TEST_F(PlotterViewTest, LinesGivenAsTheViewIsFirstShownShowWithItsFirstPaint)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, wxS("first show"), wxPoint(0, 0), wxDefaultSize);
    frame->SetClientSize(400, 200);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    CPlotterView* fresh = new CPlotterView(frame);
    sizer->Add(fresh, 1, wxEXPAND);
    frame->SetSizer(sizer);
    fresh->Hide();
    frame->Show();
    frame->Raise();
    Run(2, [frame] { return frame->IsShownOnScreen(); });
    Run(0.2);
    fresh->Show();
    frame->Layout();
    const CPolylineIArray lines = TwoRows();
    fresh->SetData(nullptr, &lines, wxS("Cloth"), false, false, false, &config, false);
    view = fresh;
    // However late the first paint comes on a busy machine.
    Run(5, [this] { return ShownNear(At(1000, 1000), Red); });
    EXPECT_TRUE(ShownNear(At(1000, 1000), Red));
    EXPECT_TRUE(ShownNear(At(3 * BlockLength + 1000, 2000), Red));
    frame->Destroy();
}

TEST_F(PlotterViewTest, SplitLinesAndPageNumbersInBlue)
{
    const CPolylineIArray lines = TwoRows();
    view->SetData(nullptr, &lines, wxS("Cloth"), false, false, true, &config, false);
    Run(0.1);
    // Dashed lines at k x L for k = 1 .. 4, the last after the last block;
    // none inside a block.
    for (int k = 1; k <= 4; ++k)
        EXPECT_TRUE(ShownNear(At(float(k * BlockLength), 500), Blue, 4)) << k;
    EXPECT_FALSE(ShownNear(At(BlockLength / 2, 500), Blue, 4));
    // The page numbers stand above the middle of the width.
    const wxPoint band = view->ClientToScreen(At(0, 3500));
    bool number = false;
    for (const Rgb& c : ScreenPixels(band.x, band.y - 3, view->GetClientSize().x, 7))
        number = number || Blue(c);
    EXPECT_TRUE(number);
}

// The block lines drawn from their vertex array in runs show on screen
// exactly the pixels of the display list of one call a polyline: random
// zigzags over three rows of four blocks, crossing block edges, with lone
// points among them, fitted and zoomed in.
TEST_F(PlotterViewTest, BatchedBlockLinesShowThePixelsOfOneCallALine)
{
    const wxSize size = view->GetClientSize();
    auto screen = [&] {
        Run(0.05);
        const wxPoint at = view->ClientToScreen(wxPoint(0, 0));
        return ScreenPixels(at.x, at.y, size.x, size.y);
    };
    for (unsigned seed : {1u, 2u, 3u})
    {
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> x(0, 4 * BlockLength - 1), y(0, 3 * BlockWidth - 1), step(-900, 900),
            points(1, 6);
        CPolylineIArray lines;
        for (int i = 0; i < 300; ++i)
        {
            CPolylineI p;
            int px = x(random), py = y(random);
            for (int k = points(random); k > 0; --k)
            {
                p.AddPoint(std::clamp(px, 0, 4 * BlockLength - 1), std::clamp(py, 0, 3 * BlockWidth - 1));
                px += step(random);
                py += step(random);
            }
            lines.AddPolyline(p);
        }
        for (bool zoomed : {false, true})
        {
            std::vector<Rgb> shown[2];
            for (bool batched : {true, false})
            {
                view->SetBatchedBlockLines(batched);
                view->SetData(nullptr, &lines, wxS("Cloth"), false, false, true, &config, false);
                ASSERT_EQ(view->GetBlockRows() * view->GetBlockColumns(), 12);
                if (zoomed)
                    view->ZoomToRect(1500, 1000, 3500, 4000);
                shown[batched] = screen();
            }
            ASSERT_EQ(shown[0].size(), shown[1].size());
            size_t differ = 0, red = 0;
            for (size_t i = 0; i < shown[0].size(); ++i)
            {
                differ += shown[0][i] != shown[1][i];
                red += Red(shown[1][i]);
            }
            EXPECT_EQ(differ, 0u) << "seed " << seed << (zoomed ? ", zoomed" : ", fitted");
            EXPECT_GT(red, 100u) << "seed " << seed;
        }
    }
    view->SetBatchedBlockLines(true);
}

TEST_F(PlotterViewTest, WithoutBlocksTheViewStaysUnfitted)
{
    view->SetData(nullptr, nullptr, wxS("Cloth"), false, false, true, &config, false);
    EXPECT_EQ(view->GetScale(), 1);
    EXPECT_EQ(view->GetTranslationX(), 0);
    EXPECT_EQ(view->GetTranslationY(), 0);
    EXPECT_EQ(view->GetBlockRows(), 0);
    view->FitAll();
    EXPECT_EQ(view->GetScale(), 1);

    // Lines but a device without blocks: no strip to fit.
    const CPolylineIArray lines = TwoRows();
    PLOTTERCONFIG none = config;
    none.m_fBlockLength = 0;
    view->SetData(nullptr, &lines, wxS("Cloth"), false, false, true, &none, false);
    EXPECT_EQ(view->GetBlockRows() * view->GetBlockColumns(), 0);
    view->FitAll();
    EXPECT_EQ(view->GetScale(), 1);
    EXPECT_EQ(view->GetTranslationX(), 0);
    EXPECT_TRUE(std::isfinite(view->GetTranslationY()));

    // A rectangle without size leaves the view; one with size fills it.
    view->ZoomToRect(1000, 1000, 1000, 1000);
    EXPECT_EQ(view->GetScale(), 1);
    EXPECT_EQ(view->GetTranslationY(), 0);
    view->ZoomToRect(2000, 1000, 3000, 1500);
    EXPECT_GT(view->GetScale(), 5);
    EXPECT_LE(view->GetTranslationX(), 0);
}

TEST_F(PlotterViewTest, TheWheelZoomsAboutThePointerAndNeverBelowAHundredth)
{
    const CPolylineIArray lines = TwoRows();
    view->SetData(nullptr, &lines, wxS("Cloth"), false, false, false, &config, false);
    const wxPoint pointer(300, 100);
    MoveTo(pointer);
    float mx0, my0;
    view->WindowToModel(pointer.x, pointer.y, mx0, my0);
    Wheel(true);
    EXPECT_FLOAT_EQ(view->GetScale(), 1.3333334f);
    float mx1, my1;
    view->WindowToModel(pointer.x, pointer.y, mx1, my1);
    EXPECT_NEAR(mx1, mx0, 1);
    EXPECT_NEAR(my1, my0, 1);
    EXPECT_LE(view->GetTranslationX(), 0);

    float last = view->GetScale();
    for (int i = 0; i < 15; ++i)
    {
        Wheel(false);
        EXPECT_LE(view->GetTranslationX(), 0) << i;
        EXPECT_LE(view->GetScale(), last);
        last = view->GetScale();
    }
    EXPECT_FLOAT_EQ(view->GetScale(), 0.01f);
}

TEST_F(PlotterViewTest, ARightDragPansInStepsAndNeverPastTheStart)
{
    const CPolylineIArray lines = TwoRows();
    view->SetData(nullptr, &lines, wxS("Cloth"), false, false, false, &config, false);
    MoveTo(wxPoint(200, 100));
    Wheel(true);
    Wheel(true);
    const float x0 = view->GetTranslationX(), y0 = view->GetTranslationY();
    // Five pixels are no step.
    Drag(3, wxPoint(200, 100), wxPoint(197, 96));
    EXPECT_EQ(view->GetTranslationX(), x0);
    EXPECT_EQ(view->GetTranslationY(), y0);
    // To the left and up: the strip follows.
    Drag(3, wxPoint(200, 100), wxPoint(150, 80));
    EXPECT_LT(view->GetTranslationX(), x0);
    EXPECT_GT(view->GetTranslationY(), y0);
    // Far to the right: the strip's start stops at the window's edge.
    Drag(3, wxPoint(20, 100), wxPoint(380, 100));
    EXPECT_EQ(view->GetTranslationX(), 0);

    // A right double click resets the view, a left one fits it again.
    DoubleClick(wxPoint(200, 100), 3);
    EXPECT_EQ(view->GetScale(), 1);
    EXPECT_EQ(view->GetTranslationY(), 0);
    Wheel(true);
    DoubleClick(wxPoint(200, 100), 1);
    EXPECT_NEAR(view->GetScale(), 1, 0.001);
}

TEST_F(PlotterViewTest, ALeftDragOfTenPixelsIsAClickAndOfElevenAZoom)
{
    const CPolylineIArray lines = TwoRows();
    view->SetData(nullptr, &lines, wxS("Cloth"), false, false, false, &config, false);
    const float scale = view->GetScale();
    Drag(1, wxPoint(100, 100), wxPoint(106, 108));
    EXPECT_EQ(view->GetScale(), scale);
    Drag(1, wxPoint(100, 100), wxPoint(111, 100));
    EXPECT_GT(view->GetScale(), 10 * scale);
    EXPECT_LE(view->GetTranslationX(), 0);
}

TEST_F(PathViewTest, TheCutPathsAndTheirStartsAreShown)
{
    EXPECT_TRUE(view->IsPathView());
    // The seam line in magenta, the start arrow in green at the first
    // corner, along the first edge.
    EXPECT_TRUE(ShownNear(Cm(10, 10), Magenta));
    EXPECT_TRUE(ShownNear(Cm(6.5f, 10), Green));

    // Back to the blocks: the mode goes back to zoom and pan.
    view->SetEditMode(CPlotterView::EDIT_SWAP);
    view->SetPathView(false);
    EXPECT_EQ(view->GetEditMode(), CPlotterView::EDIT_ZOOM);
    EXPECT_FALSE(ShownNear(Cm(10, 10), Magenta));
}

TEST_F(PathViewTest, SetOrderMovesThePieceToTheNumberAsked)
{
    view->SetEditMode(CPlotterView::EDIT_ORDER);
    EXPECT_TRUE(ClickAndAnswer(Middle(order[2]), 3, 1));
    EXPECT_EQ(Names(), "CAB");
    // Its own number, or Cancel: nothing changes.
    EXPECT_TRUE(ClickAndAnswer(Middle(order[1]), 2, 0));
    EXPECT_EQ(Names(), "CAB");
    EXPECT_TRUE(ClickAndAnswer(Middle(order[0]), 1, -1));
    EXPECT_EQ(Names(), "CAB");
    EXPECT_TRUE(ClickAndAnswer(Middle(order[0]), 1, 3));
    EXPECT_EQ(Names(), "ABC");
    // Outside every piece nothing is asked.
    Click(Cm(90, 40));
    EXPECT_EQ(Names(), "ABC");
}

TEST_F(PathViewTest, SwapExchangesTwoPiecesAndARightClickOrEscCancels)
{
    view->SetEditMode(CPlotterView::EDIT_SWAP);
    Click(Middle(order[0]));
    EXPECT_EQ(view->GetFirstSwapPick(), 0);
    Click(Middle(order[2]));
    EXPECT_EQ(Names(), "CBA");
    EXPECT_EQ(view->GetFirstSwapPick(), -1);
    EXPECT_EQ(view->GetSecondSwapPick(), -1);

    // The same piece twice.
    Click(Middle(order[1]));
    Click(Middle(order[1]));
    EXPECT_EQ(Names(), "CBA");
    EXPECT_EQ(view->GetFirstSwapPick(), -1);

    // A right click between the picks drops the first.
    Click(Middle(order[0]));
    Click(Cm(90, 40), 3);
    EXPECT_EQ(view->GetFirstSwapPick(), -1);
    Click(Middle(order[1]));
    EXPECT_EQ(view->GetFirstSwapPick(), 1);
    EXPECT_EQ(Names(), "CBA");
    Key(XK_Escape);
    EXPECT_EQ(view->GetFirstSwapPick(), -1);
    Click(Middle(order[2]));
    Click(Middle(order[1]));
    EXPECT_EQ(Names(), "CAB");
}

TEST_F(PathViewTest, AStartPointClickStartsTheClosedPathAtTheNearestVertex)
{
    CPieceData* a = order[0];
    view->SetEditMode(CPlotterView::EDIT_START);
    Click(Middle(a));
    EXPECT_EQ(view->GetSelectedPiece(), 0);
    // Hovering marks the nearest vertex in white.
    MoveTo(Cm(15.5f, 18.5f));
    EXPECT_TRUE(ShownNear(Cm(15, 18), White, 3));
    // The click need not be on the piece.
    Click(Cm(15.5f, 18.5f));
    EXPECT_EQ(view->GetSelectedPiece(), -1);
    ASSERT_EQ(a->GetSew()->GetCount(), 1u);
    const Points path = PointsOf((*a->GetSew())[0]);
    ASSERT_EQ(path.size(), 5u);
    EXPECT_EQ(path.front(), std::make_pair(15.0f, 18.0f));
    EXPECT_EQ(path.back(), path.front());
    EXPECT_EQ(path[1], std::make_pair(5.0f, 18.0f));
    // The net outline is no cut path here: it stays.
    EXPECT_EQ(a->GetFrame()->GetCount(), 4u);

    // The path's own start: nothing changes, the selection ends.
    Click(Middle(a));
    Click(Cm(15, 18));
    EXPECT_EQ(view->GetSelectedPiece(), -1);
    EXPECT_EQ(PointsOf((*a->GetSew())[0]), path);
}

TEST_F(PathViewTest, ShiftReversesTheSelectedPieceOnlyInStartMode)
{
    CPieceData* b = order[1];
    const Points firstSewEdge = PointsOf((*b->GetSew())[0]);
    const Points lastSewEdge = PointsOf((*b->GetSew())[3]);
    const Points lastFrameEdge = PointsOf((*b->GetFrame())[3]);
    Click(Middle(b));
    Key(XK_Shift_L);
    EXPECT_EQ(PointsOf((*b->GetSew())[0]), firstSewEdge);

    view->SetEditMode(CPlotterView::EDIT_START);
    Key(XK_Shift_L);
    EXPECT_EQ(PointsOf((*b->GetSew())[0]), firstSewEdge);
    Click(Middle(b));
    ASSERT_EQ(view->GetSelectedPiece(), 1);
    Key(XK_Shift_L);
    EXPECT_EQ(view->GetSelectedPiece(), -1);
    EXPECT_EQ(PointsOf((*b->GetSew())[0]), (Points{lastSewEdge[1], lastSewEdge[0]}));
    EXPECT_EQ(PointsOf((*b->GetFrame())[0]), (Points{lastFrameEdge[1], lastFrameEdge[0]}));
    EXPECT_EQ(Names(), "ABC");
}

// A redraw that changes nothing puts back the kept image of the scene; held
// against the scene drawn in full, over a seeded run of changes (the view
// by the wheel, a rectangle, a right drag and a fit; new lines; the window's
// size; the view kind; picks drawn on top and dropped; a rubber band over
// the scene), the screen must match pixel for pixel.
TEST_F(PathViewTest, RepaintsFromTheKeptImageMatchAFullRedrawPixelForPixel)
{
    std::mt19937 random(1214);
    auto below = [&random](int n) { return int(random() % unsigned(n)); };
    auto newLines = [&] {
        std::uniform_int_distribution<int> x(0, 4 * BlockLength - 1), y(0, 2 * BlockWidth - 1), step(-900, 900),
            points(1, 5);
        CPolylineIArray lines;
        for (int i = 0, n = 100 + below(400); i < n; ++i)
        {
            CPolylineI p;
            int px = x(random), py = y(random);
            for (int k = points(random); k > 0; --k)
            {
                p.AddPoint(std::clamp(px, 0, 4 * BlockLength - 1), std::clamp(py, 0, 2 * BlockWidth - 1));
                px += step(random);
                py += step(random);
            }
            lines.AddPolyline(p);
        }
        view->SetData(&order, &lines, wxS("Cloth"), false, false, below(2) == 1, &config, false);
    };
    auto inside = [&] {
        const wxSize size = view->GetClientSize();
        return wxPoint(10 + below(size.x - 20), 10 + below(size.y - 20));
    };
    // Most comparisons must have lines or pieces to compare.
    int compared = 0, withLines = 0;
    auto compare = [&](const std::vector<Rgb>& a, const std::vector<Rgb>& b) {
        ASSERT_EQ(a.size(), b.size());
        size_t differ = 0, drawn = 0;
        for (size_t i = 0; i < a.size(); ++i)
        {
            differ += a[i] != b[i];
            drawn += Red(a[i]) || Magenta(a[i]);
        }
        EXPECT_EQ(differ, 0u);
        ++compared;
        withLines += drawn > 50;
    };

    newLines();
    view->SetPathView(false);
    ASSERT_TRUE(view->IsKeepImage());
    ASSERT_TRUE(view->HasKeptImage());
    const wxSize sizes[2] = {wxSize(400, 200), wxSize(363, 221)};
    int shownSize = 0;
    for (int change = 0; change < 36; ++change)
    {
        // Every kind once, in a mixed order, then at random.
        const int kind = change < 9 ? change * 4 % 9 : below(9);
        SCOPED_TRACE(testing::Message() << "change " << change << " of kind " << kind);
        switch (kind)
        {
        case 0:
        {
            const float x1 = float(below(4 * BlockLength)), y1 = float(below(2 * BlockWidth));
            view->ZoomToRect(x1, y1, x1 + 200 + float(below(4 * BlockLength)), y1 + 200 + float(below(BlockWidth)));
            break;
        }
        case 1:
            MoveTo(inside());
            Wheel(below(2) == 1);
            break;
        case 2:
            Drag(3, inside(), inside());
            break;
        case 3:
            view->FitAll();
            break;
        case 4:
            newLines();
            break;
        case 5:
            shownSize = 1 - shownSize;
            ResizeTo(sizes[shownSize]);
            break;
        case 6:
            view->SetPathView(!view->IsPathView());
            view->SetEditMode(CPlotterView::EDIT_SWAP);
            break;
        case 7:
            // A pick shows over the image, and goes with Esc, also when
            // the scene was drawn anew under it.
            view->SetPathView(true);
            view->SetEditMode(CPlotterView::EDIT_SWAP);
            Click(Middle(order[size_t(below(3))]));
            MoveTo(inside());
            Wheel(below(2) == 1);
            if (below(2) == 1)
                Key(XK_Escape);
            break;
        default:
        {
            // The rubber band over the scene, put back and drawn in full.
            const wxPoint from = inside(), to = from + wxPoint(30 + below(60), 20 + below(40));
            MoveTo(from);
            Press(1, true);
            MoveTo(to);
            ASSERT_TRUE(view->HasKeptImage());
            MoveTo(to + wxPoint(1, 0));
            MoveTo(to);
            const std::vector<Rgb> banded = ShownInView();
            view->SetKeepImage(false);
            MoveTo(to + wxPoint(1, 0));
            MoveTo(to);
            const std::vector<Rgb> bandedInFull = ShownInView();
            view->SetKeepImage(true);
            compare(banded, bandedInFull);
            Press(1, false);
            if (below(2) == 1)
                view->FitAll();
            break;
        }
        }
        if (HasFatalFailure())
            return;

        // The first redraw may have to draw the scene; the second puts
        // the image back.
        view->Render(false);
        ASSERT_TRUE(view->HasKeptImage());
        view->Render(false);
        Run(0.05);
        const std::vector<Rgb> fromImage = ShownInView();
        view->SetKeepImage(false);
        EXPECT_FALSE(view->HasKeptImage());
        view->Render(false);
        Run(0.05);
        const std::vector<Rgb> inFull = ShownInView();
        view->SetKeepImage(true);
        compare(fromImage, inFull);
        if (HasFatalFailure())
            return;
    }
    EXPECT_GE(2 * withLines, compared);
}
