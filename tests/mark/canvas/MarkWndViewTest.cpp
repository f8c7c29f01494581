// The marker canvas in a real GL context: the projection and the
// conversions, what a render draws of the table, the pages and the
// marker's end, and the navigation by wheel, drag and double click.
#include <wx/combobox.h>

#include "tests/mark/canvas/MarkWndFixture.h"

TEST_F(MarkWndTest, WithoutAMarkerTheClothIs160Wide)
{
    const wxString path = MakeProject("empty.tmk", [](CMarkDataManage&) {});
    CMarkWnd* canvas = OpenCanvas(path);
    ASSERT_NE(canvas, nullptr);
    ASSERT_EQ(Mark(), nullptr);
    EXPECT_FLOAT_EQ(canvas->GetZoom(), 1);
    EXPECT_NEAR(canvas->PixelsToModel(float(m_size.y)), 174.0f, 1e-3);
    EXPECT_NEAR(canvas->ModelToPixels(174), float(m_size.y), 1e-3);
    // Without a marker the fits only reset the view, and the zoom box's
    // zoom has no middle to zoom about.
    canvas->SetPan(12, -3);
    canvas->FitGlobal();
    EXPECT_EQ(canvas->GetPanX(), 0);
    EXPECT_EQ(canvas->GetPanY(), 0);
    canvas->SetZoom(3);
    EXPECT_EQ(canvas->GetZoom(), 1);
    // It clears to the background.
    canvas->RenderNoSwap();
    EXPECT_EQ(Drawn(m_size.x / 2, m_size.y / 2), (Rgb{0, 0, 255}));
}

TEST_F(MarkWndTest, WindowAndModelConvertBothWaysAtAnyZoomAndPan)
{
    CMarkWnd* canvas = OpenCanvas(ShirtProject(100));
    ASSERT_NE(canvas, nullptr);
    // The cloth's lower edge lies 7 / (W + 14) of the height above the
    // bottom at zoom 1; the table frame is drawn there.
    const float W = 90;
    float x = 50, y = 0;
    ASSERT_TRUE(canvas->ModelToWindow(x, y));
    EXPECT_NEAR(y, m_size.y - m_size.y * 7 / (W + 14), 1e-3);
    EXPECT_NEAR(canvas->PixelsToModel(float(m_size.y)), W + 14, 1e-3);
    canvas->RenderNoSwap();
    EXPECT_TRUE(DrawnNear(x, y, IsYellow));
    EXPECT_FALSE(DrawnNear(x, y - 4, IsYellow));

    canvas->SetZoom(3.7f);
    EXPECT_FLOAT_EQ(canvas->GetZoom(), 3.7f);
    canvas->SetPan(-123.5f, 41.25f);
    for (const wxPoint& p : {wxPoint(0, 0), wxPoint(17, 230), wxPoint(m_size.x - 1, m_size.y - 1)})
    {
        float mx = float(p.x), my = float(p.y);
        ASSERT_TRUE(canvas->WindowToModel(mx, my));
        ASSERT_TRUE(canvas->ModelToWindow(mx, my));
        EXPECT_NEAR(mx, p.x, 0.5);
        EXPECT_NEAR(my, p.y, 0.5);
    }
    // Both ways keep to one scale: a model square is a square on screen.
    const wxPoint a = At(0, 0), b = At(10, 10);
    EXPECT_NEAR(b.x - a.x, a.y - b.y, 1);
}

TEST_F(MarkWndTest, RenderDrawsTheTableFrameThePagesAndTheBackground)
{
    CMarkWnd* canvas = OpenCanvas(ShirtProject(250, true, 1));
    ASSERT_NE(canvas, nullptr);
    ASSERT_NEAR(Mark()->GetMarkLength2(), 2.5f, 1e-4);
    canvas->ZoomToRect(0, 0, 420, 90);
    canvas->RenderNoSwap();
    // The blue background outside the cloth.
    EXPECT_EQ(Drawn(2, 2), (Rgb{0, 0, 255}));
    const float top = 80; // above the laid front
    for (float x : {100.f, 200.f, 300.f})
    {
        const wxPoint p = At(x, top);
        EXPECT_TRUE(DrawnNear(float(p.x), float(p.y), IsMagenta)) << x;
    }
    for (float x : {50.f, 150.f, 400.f})
    {
        const wxPoint p = At(x, top);
        EXPECT_FALSE(DrawnNear(float(p.x), float(p.y), IsMagenta, 2)) << x;
    }

    // The frame runs on to 5000 cm beyond the marker's end.
    canvas->ZoomToRect(0, 0, 5400, 90);
    canvas->RenderNoSwap();
    wxPoint end = At(5250, 45);
    EXPECT_TRUE(DrawnNear(float(end.x), float(end.y), IsYellow));
    wxPoint beyond = At(5320, 45);
    EXPECT_FALSE(DrawnNear(float(beyond.x), float(beyond.y), IsYellow, 2));

    // An empty marker's table reaches 5000.
    Mark()->Clear(false);
    Mark()->GetMarkLength();
    canvas->RenderNoSwap();
    end = At(5000, 45);
    EXPECT_TRUE(DrawnNear(float(end.x), float(end.y), IsYellow));
    beyond = At(5070, 45);
    EXPECT_FALSE(DrawnNear(float(beyond.x), float(beyond.y), IsYellow, 2));
}

TEST_F(MarkWndTest, PagesWithoutALengthDrawNoLines)
{
    CMarkWnd* canvas = OpenCanvas(ShirtProject(250, true, 0));
    ASSERT_NE(canvas, nullptr);
    // A length of 0, then one below 0: the render ends and draws no page.
    for (float length : {0.f, -1.f})
    {
        Task()->SetPageLength(length);
        canvas->RenderNoSwap();
        int magenta = 0;
        for (int x = 0; x < m_size.x; ++x)
            magenta += IsMagenta(Drawn(x, At(0, 80).y)) ? 1 : 0;
        EXPECT_EQ(magenta, 0) << length;
    }
}

TEST_F(MarkWndTest, TheWheelZoomsAboutTheMouseWithinItsBounds)
{
    CMarkWnd* canvas = OpenCanvas(ShirtProject(250));
    ASSERT_NE(canvas, nullptr);
    // Without a mode (the panel started hand marking).
    canvas->EndTool();
    const wxPoint mouse(m_size.x / 3, m_size.y / 2);
    float mx = float(mouse.x), my = float(mouse.y);
    ASSERT_TRUE(canvas->WindowToModel(mx, my));
    auto stillUnder = [&] {
        float x = mx, y = my;
        ASSERT_TRUE(canvas->ModelToWindow(x, y));
        EXPECT_NEAR(x, mouse.x, 0.5);
        EXPECT_NEAR(y, mouse.y, 0.5);
    };
    for (int i = 0; i < 40; ++i)
        Mouse(wxEVT_MOUSEWHEEL, mouse.x, mouse.y, false, false, 120);
    EXPECT_FLOAT_EQ(canvas->GetZoom(), 20);
    stillUnder();
    EXPECT_EQ(m_frame->GetZoomBox()->GetValue(), wxS("2000.0%"));
    for (int i = 0; i < 40; ++i)
        Mouse(wxEVT_MOUSEWHEEL, mouse.x, mouse.y, false, false, -120);
    EXPECT_FLOAT_EQ(canvas->GetZoom(), 0.01f);
    stillUnder();

    // In a tool mode the wheel scrolls sideways, ten units a notch.
    PanelCommand(m_panel, CMarkWnd::ID_MEASURE);
    ASSERT_EQ(canvas->GetMode(), CMarkWnd::ID_MEASURE);
    const float pan = canvas->GetPanX();
    Mouse(wxEVT_MOUSEWHEEL, mouse.x, mouse.y, false, false, 120);
    EXPECT_FLOAT_EQ(canvas->GetPanX(), pan + 10);
    Mouse(wxEVT_MOUSEWHEEL, mouse.x, mouse.y, false, false, -120);
    Mouse(wxEVT_MOUSEWHEEL, mouse.x, mouse.y, false, false, -120);
    EXPECT_FLOAT_EQ(canvas->GetPanX(), pan - 10);
    EXPECT_FLOAT_EQ(canvas->GetZoom(), 0.01f);
}

TEST_F(MarkWndTest, ZoomModeDragsZoomPanAndDoubleClicksFit)
{
    CMarkWnd* canvas = OpenCanvas(ShirtProject(250));
    ASSERT_NE(canvas, nullptr);
    Command(m_frame, CMainFrame::ID_ZOOM_TOOL);
    ASSERT_EQ(canvas->GetMode(), CMarkWnd::ID_ZOOM);
    const float W = 90;
    const float s = float(m_size.y) / (W + 14); // pixels a cm at zoom 1

    // A left drag of 10 pixels only redraws; 11 zoom to the rectangle, a
    // rectangle without height by its width alone.
    const wxPoint from(100, 100);
    Drag(true, from, from + wxPoint(10, 0));
    EXPECT_EQ(canvas->GetZoom(), 1);
    EXPECT_EQ(canvas->GetPanX(), 0);
    Drag(true, from, from + wxPoint(11, 0));
    const float right = (W + 14) * m_size.x / m_size.y - 7;
    EXPECT_NEAR(canvas->GetZoom(), (right - 1) / (11 / s), 1e-2);
    canvas->FitWidth();

    // A right drag of 3 pixels does not pan; 4 do, the cloth following.
    Drag(false, from, from + wxPoint(3, 0));
    EXPECT_EQ(canvas->GetPanX(), 0);
    EXPECT_EQ(canvas->GetPanY(), 0);
    Drag(false, from, from + wxPoint(4, 0));
    EXPECT_NEAR(canvas->GetPanX(), 4 / s, 1e-3);
    EXPECT_NEAR(canvas->GetPanY(), 0, 1e-3);

    // A left double click shows the whole marker.
    Mouse(wxEVT_LEFT_DCLICK, 30, 30, false, false);
    const float L = 250 + 7, H = W + 7;
    const float fit = std::min((right - 1) / L, (W + 7 - 1) / H);
    EXPECT_NEAR(canvas->GetZoom(), fit, fit * 1e-3);
    const wxPoint end = At(250, 0);
    EXPECT_GT(end.x, 0);
    EXPECT_LT(end.x, m_size.x);
    EXPECT_EQ(m_frame->GetZoomBox()->GetValue(), wxString::Format("%.1f%%", canvas->GetZoom() * 100));

    // A right double click goes back to zoom 1 about the point clicked.
    float cx = 200, cy = 150;
    ASSERT_TRUE(canvas->WindowToModel(cx, cy));
    Mouse(wxEVT_RIGHT_DCLICK, 200, 150, false, false);
    EXPECT_EQ(canvas->GetZoom(), 1);
    const wxPoint back = At(cx, cy);
    EXPECT_NEAR(back.x, 200, 1);
    EXPECT_NEAR(back.y, 150, 1);
}

TEST_F(MarkWndTest, ZoomToRectAndFitsLeaveTheViewOnNothingToShow)
{
    CMarkWnd* canvas = OpenCanvas(ShirtProject(250));
    ASSERT_NE(canvas, nullptr);
    canvas->SetPan(3, 4);
    // A rectangle of no width and no height has nothing to show.
    canvas->ZoomToRect(10, 20, 10, 20);
    EXPECT_EQ(canvas->GetZoom(), 1);
    EXPECT_EQ(canvas->GetPanX(), 3);
    EXPECT_EQ(canvas->GetPanY(), 4);
    // One of no height zooms by its width; the rectangle's middle comes to
    // the middle of the view.
    canvas->ZoomToRect(40, 20, 10, 20);
    EXPECT_TRUE(std::isfinite(canvas->GetZoom()));
    EXPECT_GT(canvas->GetZoom(), 1);
    const wxPoint middle = At(25, 20);
    EXPECT_NEAR(middle.x, m_size.x / 2, m_size.x / 20);

    // A window of no size: the fits leave the view alone.
    canvas->SetPan(5, 6);
    const float zoom = canvas->GetZoom();
    const wxSize size = canvas->GetSize();
    canvas->SetSize(wxSize(0, 0));
    ASSERT_LE(canvas->GetClientSize().x, 0);
    canvas->FitGlobal();
    canvas->SetZoom(2);
    canvas->ZoomToRect(0, 0, 100, 50);
    EXPECT_EQ(canvas->GetZoom(), zoom);
    EXPECT_EQ(canvas->GetPanX(), 5);
    EXPECT_EQ(canvas->GetPanY(), 6);
    canvas->SetSize(size);
}

TEST_F(MarkWndTest, ScrollToEndShowsTheLastThirdOnlyOfALongMarker)
{
    CMarkWnd* canvas = OpenCanvas(ShirtProject(40));
    ASSERT_NE(canvas, nullptr);
    canvas->SetPan(-30, 2);
    PanelCommand(m_panel, 12005);
    EXPECT_EQ(canvas->GetPanX(), 0);
    EXPECT_EQ(canvas->GetPanY(), 0);
    // Longer than two thirds of the view: its end at two thirds.
    const float visible = canvas->PixelsToModel(float(m_size.x));
    PlaceEndingAt(Task(), Mark(), "Front", "M", visible * 2);
    Mark()->GetMarkLength();
    PanelCommand(m_panel, 12005);
    EXPECT_NEAR(canvas->GetPanX(), -(visible * 2 - visible * 2 / 3), 1e-2);
    EXPECT_EQ(canvas->GetZoom(), 1);
}


TEST_F(MarkWndTest, PiecesInHandAreDrawnWhereTheyAreHeld)
{
    CMarkWnd* canvas = OpenCanvas(ShirtProject(100));
    ASSERT_NE(canvas, nullptr);
    CPieceData* front = Mark()->GetPieceInfo(0)->piece;
    ASSERT_NE(front, nullptr);
    front->SetColor(0x0000FF); // red, filled at alpha 0.45 over the blue
    CURMARKPIECE held;
    static_cast<ONEPIECE&>(held) = *Mark()->GetPieceInfo(0);
    held.method.x = 60;
    held.method.y = 45;
    auto reddish = [](const Rgb& c) { return c[0] > 90 && c[2] < 200; };
    const wxPoint at = At(60, 45);
    canvas->RenderNoSwap();
    EXPECT_FALSE(DrawnNear(float(at.x), float(at.y), reddish, 0));
    Task()->GetCurPieces()->Add(held);
    canvas->RenderNoSwap();
    EXPECT_TRUE(DrawnNear(float(at.x), float(at.y), reddish, 0));
    // Standalone: drawn over the scene and shown.
    canvas->DrawCurPieces(true);
    Run(0.1);
    const std::vector<Rgb> shown = Shown();
    EXPECT_TRUE(reddish(ShownAt(shown, at.x, at.y)));
}

TEST_F(MarkWndTest, ALeftDragShowsADashedRubberBand)
{
    CMarkWnd* canvas = OpenCanvas(ShirtProject(100));
    ASSERT_NE(canvas, nullptr);
    canvas->EndTool();
    const wxPoint from(m_size.x / 2, 40), to(m_size.x / 2 + 200, 140);
    Mouse(wxEVT_LEFT_DOWN, from.x, from.y, true, false);
    Mouse(wxEVT_MOTION, to.x, to.y, true, false);
    Run(0.1);
    const std::vector<Rgb> shown = Shown();
    // White along the top edge (smoothed over two rows), with gaps (the
    // stipple 0xFCFC).
    int white = 0;
    for (int x = from.x + 2; x < to.x - 2; ++x)
    {
        bool any = false;
        for (int y = from.y - 1; y <= from.y + 1; ++y)
        {
            const Rgb& c = ShownAt(shown, x, y);
            any = any || (c[0] >= 100 && c[1] >= 100 && c[2] >= 200);
        }
        white += any ? 1 : 0;
    }
    EXPECT_GT(white, 100);
    EXPECT_LT(white, 196);
    Mouse(wxEVT_LEFT_UP, to.x, to.y, false, false);
    EXPECT_GT(canvas->GetZoom(), 1);
}
