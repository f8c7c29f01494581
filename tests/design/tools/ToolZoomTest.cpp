// The zoom tool and its view functions on a real canvas: the wheel's steps
// and limits, zoom to all data and to a window, the drag of the tool, and
// the tool's cursor and tip.
#include "design/tools/ToolZoom.h"

#include <cmath>
#include <cstring>

#include <gtest/gtest.h>
#include <wx/cshelp.h>
#include <wx/image.h>
#include <wx/imagbmp.h>

#include "design/canvas/DesignWnd.h"
#include "design/canvas/ToolManage.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/piece/Piece.h"
#include "tests/design/canvas/CanvasFixture.h"
#include "tests/support/WindowEvents.h"

namespace {
// Fixture over CanvasTest with helpers to read the model point under a pixel, turn pixels into
// centimetres and find the piece named Front.
class ToolZoomTest : public CanvasTest
{
protected:
    // The model point under the window pixel.
    wxRealPoint Under(int px, int py)
    {
        // ScreenToModel converts x and y in place and reports whether it managed to.
        float x = float(px), y = float(py);
        EXPECT_TRUE(m_canvas->ScreenToModel(x, y));
        return wxRealPoint(x, y);
    }
    // Pixels times millimetres per pixel, over ten; e.g. 800 pixels at 0.25 mm give 20 cm.
    static double ClientCm(int pixels, double mmPerPixel) { return pixels * mmPerPixel * 0.1; }
    static CPiece* Front(CGarment& g) { return g.GetActionList()->GetDM()->GetPiece(wxS("Front")); }
};
} // namespace

TEST_F(ToolZoomTest, TheWheelZoomsAboutThePointerWithinItsLimits)
{
    struct Case
    {
        float from;
        int rotation;
        float to;
    };
    // One notch up multiplies by 4/3 and down or zero by 2/3; 10 stays 10 and 9 becomes 10 rather
    // than 12, while 0.005 stays put and 0.006 falls to 0.005 rather than 0.004.
    const Case cases[] = {{1, 120, 4.0f / 3}, {1, -120, 2.0f / 3}, {1, 0, 2.0f / 3},   {10, -120, 10 * 2.0f / 3},
                          {10, 120, 10},      {9, 120, 10},       {0.005f, -120, 0.005f}, {0.006f, -120, 0.005f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.from << " turned " << c.rotation);
        ASSERT_TRUE(m_canvas->SetZoom(c.from));
        // A non-zero pan makes the point under the pointer differ from the origin.
        m_canvas->SetPan(3, -4);
        const wxRealPoint before = Under(123, 77);
        Mouse(wxEVT_MOUSEWHEEL, 123, 77, false, false, c.rotation);
        EXPECT_FLOAT_EQ(m_canvas->GetZoom(), c.to);
        const wxRealPoint after = Under(123, 77);
        // The tolerance grows as the zoom falls, since one pixel then covers more model units.
        EXPECT_NEAR(after.x, before.x, 2e-3 / c.to);
        EXPECT_NEAR(after.y, before.y, 2e-3 / c.to);
    }
}

TEST_F(ToolZoomTest, ZoomAllFitsTheDataAndAHorizontalLineByItsWidth)
{
    // Without data nothing changes.
    NewGarment({});
    m_canvas->SetZoom(0.7f);
    m_canvas->SetPan(1, 2);
    // Without data neither ZoomAll nor SetZoom changes zoom or pan.
    CToolZoom::ZoomAll(m_canvas);
    CToolZoom::SetZoom(2, m_canvas);
    EXPECT_EQ(m_canvas->GetZoom(), 0.7f);
    EXPECT_EQ(m_canvas->GetPanX(), 1.0f);

    // A horizontal line has no height, so only its width of 30 sets the fit.
    NewGarment({{2, Steps::Line(-5, 3, 25, 3)}});
    double across = 0, up = 0;
    CDesignWnd::GetMMPerPixel(across, up);
    CToolZoom::ZoomAll(m_canvas);
    // The window's width in centimetres, less 1 cm of margin, over the width of 30; a 20 cm window
    // gives 19 / 30, about 0.633.
    EXPECT_NEAR(m_canvas->GetZoom(), (ClientCm(m_size.x, across) - 1) / 30, 1e-4);
    // The line's middle at the middle of the window.
    const wxPoint mid = At(10, 3);
    EXPECT_NEAR(mid.x, m_size.x / 2.0, 2);
    EXPECT_NEAR(mid.y, m_size.y / 2.0, 2);

    // A given zoom keeps the data centred.
    CToolZoom::SetZoom(2, m_canvas);
    EXPECT_EQ(m_canvas->GetZoom(), 2.0f);
    const wxPoint again = At(10, 3);
    EXPECT_NEAR(again.x, m_size.x / 2.0, 2);
    // Zero, negative, NaN and infinite zooms are ignored and the zoom stays 2.
    for (float bad : {0.0f, -1.0f, NAN, INFINITY})
    {
        CToolZoom::SetZoom(bad, m_canvas);
        EXPECT_EQ(m_canvas->GetZoom(), 2.0f);
    }
}

TEST_F(ToolZoomTest, AWindowZoomStopsAtTenAndDoesNothingBeyond)
{
    NewGarment({{2, Steps::Line(0, 0, 10, 10)}});
    m_canvas->SetZoom(1);
    // A window 0.1 by 0.05 would need a far larger zoom; with the limit on it stops at 10.
    CToolZoom::ZoomWindow(2, 2, 2.1f, 2.05f, true, m_canvas);
    EXPECT_EQ(m_canvas->GetZoom(), 10.0f);
    const float panX = m_canvas->GetPanX();
    // With the limit on and the zoom already at 10, this window leaves both zoom and pan as they
    // were.
    CToolZoom::ZoomWindow(0, 0, 10, 10, true, m_canvas);
    EXPECT_EQ(m_canvas->GetZoom(), 10.0f);
    EXPECT_EQ(m_canvas->GetPanX(), panX);
    // Without the limit the corners may come in any order.
    m_canvas->SetZoom(1);
    // Reversed corners fit the same square; its height sets the zoom: height in cm less 1, over
    // 10.
    CToolZoom::ZoomWindow(10, 10, 0, 0, false, m_canvas);
    double across = 0, up = 0;
    CDesignWnd::GetMMPerPixel(across, up);
    EXPECT_NEAR(m_canvas->GetZoom(), (ClientCm(m_size.y, up) - 1) / 10, 1e-4);
    // A single point is shown at real size.
    CToolZoom::ZoomWindow(4, 4, 4, 4, false, m_canvas);
    EXPECT_EQ(m_canvas->GetZoom(), 1.0f);
}

TEST_F(ToolZoomTest, ADragOfMoreThanTenPixelsZoomsToItAndADoubleClickToAll)
{
    NewGarment({{2, Steps::Line(0, 0, 10, 10)}});
    m_canvas->SelectZoomTool();
    m_canvas->SetZoom(0.5f);
    m_canvas->SetPan(0, 0);
    struct Case
    {
        int dx, dy;
        bool zooms;
    };
    // The threshold is on the drag's length: 10 pixels straight, or (6, 8) whose length is exactly
    // 10, do not zoom; 11 does.
    for (const Case& c : {Case{10, 0, false}, Case{6, 8, false}, Case{11, 0, true}})
    {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        m_canvas->SetZoom(0.5f);
        Mouse(wxEVT_LEFT_DOWN, 100, 100, true, false);
        Mouse(wxEVT_LEFT_UP, 100 + c.dx, 100 + c.dy, false, false);
        EXPECT_EQ(m_canvas->GetZoom() != 0.5f, c.zooms);
    }
    // The double click zooms to all; the square's height sets the fit, as in the reversed window
    // above.
    Mouse(wxEVT_LEFT_DCLICK, 10, 10, false, false);
    double across = 0, up = 0;
    CDesignWnd::GetMMPerPixel(across, up);
    EXPECT_NEAR(m_canvas->GetZoom(), (ClientCm(m_size.y, up) - 1) / 10, 1e-4);
}

TEST_F(ToolZoomTest, TheToolTakesItsCursorFileAndTipOrTheStockArrow)
{
    // No cursor file: the stock arrow.
    m_canvas->SelectZoomTool();
    CToolBase* tool = m_canvas->GetToolManage()->GetTool();
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(tool->GetCursor().IsOk());
    ASSERT_NE(wxHelpProvider::Get(), nullptr);
    // The tool also sets the canvas help text.
    EXPECT_EQ(wxHelpProvider::Get()->GetHelp(m_canvas), wxS("Zoom tool tip"));

    // A cursor file with its hot spot at (5, 9).
    ASSERT_TRUE(wxMkdir(dir.WxFile("Cursor")) || wxDirExists(dir.WxFile("Cursor")));
    wxImage image(32, 32);
    image.SetRGB(wxRect(0, 0, 32, 32), 255, 255, 255);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, 5);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, 9);
    // The CUR handler is not loaded by default, so it is added before saving.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_CUR))
        wxImage::AddHandler(new wxCURHandler);
    // The zoom tool reads its cursor from a file named Select.cur in the cursor folder.
    ASSERT_TRUE(image.SaveFile(CToolBase::GetCursorDir() + wxS("Select.cur"), wxBITMAP_TYPE_CUR));
    // Deleting and reselecting makes the tool load its cursor again.
    m_canvas->GetToolManage()->DeleteTool();
    m_canvas->SelectZoomTool();
    tool = m_canvas->GetToolManage()->GetTool();
    ASSERT_TRUE(tool->GetCursor().IsOk());
    // The display may not tell a cursor's hot spot; when it does, it is the
    // file's.
    const wxPoint hot = tool->GetCursor().GetHotSpot();
    if (hot != wxDefaultPosition)
    {
        EXPECT_EQ(hot, wxPoint(5, 9));
    }

    // A file that is no cursor: the arrow, and no word about it.
    dir.Write("Cursor/Select.cur", "not a cursor");
    m_canvas->GetToolManage()->DeleteTool();
    m_canvas->SelectZoomTool();
    EXPECT_TRUE(m_canvas->GetToolManage()->GetTool()->GetCursor().IsOk());
}

namespace {
// A mouse event with the Ctrl key as the case says.
void CtrlMouse(CDesignWnd* canvas, wxEventType type, int x, int y, bool left, bool right, bool ctrl)
{
    // Builds the event from the buttons, sets its Ctrl flag and sends it through the canvas's
    // handler.
    wxMouseEvent e = MouseEventFor(canvas, type, x, y, left, right);
    e.m_controlDown = ctrl;
    canvas->GetEventHandler()->ProcessEvent(e);
}
} // namespace

TEST_F(ToolZoomTest, XAndZStepTheZoomAboutTheCentreAndXStopsAtItsFloor)
{
    NewGarment({{2, Steps::Line(0, 0, 10, 10)}});
    m_canvas->SelectZoomTool();
    struct Case
    {
        float from;
        int key;
        float to;
    };
    // 'X' takes 0.005 down to 0.001, below the wheel's floor, and 'x' stops there; a step is 0.01,
    // so 1 goes to 0.99 or 1.01 and 10 to 10.01, past the wheel's cap; either case works, and 'A'
    // or Escape change nothing.
    const Case cases[] = {{0.005f, 'X', 0.001f}, {0.001f, 'x', 0.001f}, {1, 'x', 0.99f},
                          {10, 'Z', 10.01f},     {1, 'z', 1.01f},       {1, 'A', 1},
                          {1, WXK_ESCAPE, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.from << " key " << c.key);
        ASSERT_TRUE(m_canvas->SetZoom(c.from));
        m_canvas->SetPan(7, -3);
        // The window's centre, which the key zoom keeps over the same model point.
        const wxRealPoint before = Under(m_size.x / 2, m_size.y / 2);
        Key(c.key);
        EXPECT_FLOAT_EQ(m_canvas->GetZoom(), c.to);
        const wxRealPoint after = Under(m_size.x / 2, m_size.y / 2);
        EXPECT_NEAR(after.x, before.x, 2e-3 / c.to);
        EXPECT_NEAR(after.y, before.y, 2e-3 / c.to);
    }
}

TEST_F(ToolZoomTest, ARightDragPansWithThePointerAndARightDoubleClickShowsRealSize)
{
    NewGarment({{2, Steps::Line(0, 0, 10, 10)}});
    m_canvas->SelectZoomTool();
    for (float zoom : {0.3f, 2.0f})
    {
        SCOPED_TRACE(zoom);
        m_canvas->SetZoom(zoom);
        // Panning is judged against this starting pan.
        m_canvas->SetPan(10, 10);
        const wxRealPoint grabbed = Under(100, 100);
        Mouse(wxEVT_RIGHT_DOWN, 100, 100, false, true);
        // Three pixels or less: not yet.
        Mouse(wxEVT_MOTION, 102, 102, false, true);
        EXPECT_EQ(m_canvas->GetPanX(), 10.0f);
        Mouse(wxEVT_MOTION, 140, 120, false, true);
        Mouse(wxEVT_MOTION, 170, 90, false, true);
        Mouse(wxEVT_RIGHT_UP, 170, 90, false, false);
        // After the drag, the grabbed model point sits under the release pixel, at both zooms.
        const wxRealPoint now = Under(170, 90);
        EXPECT_NEAR(now.x, grabbed.x, 1e-3 / zoom);
        EXPECT_NEAR(now.y, grabbed.y, 1e-3 / zoom);
    }

    struct Case
    {
        UNIT unit;
        float zoom;
    };
    // A right double click sets the zoom for the unit: 0.1 for mm, 1 for cm, 2.54 for inches, with
    // the pointer's model point held in place.
    for (const Case& c : {Case{UNIT_MM, 0.1f}, Case{UNIT_CM, 1.0f}, Case{UNIT_INCH, 2.54f}})
    {
        SCOPED_TRACE(int(c.unit));
        m_app->GetGarment().GetSizeGrid()->SetUnit(c.unit);
        m_canvas->SetZoom(0.37f);
        const wxRealPoint before = Under(200, 150);
        Mouse(wxEVT_RIGHT_DCLICK, 200, 150, false, false);
        EXPECT_FLOAT_EQ(m_canvas->GetZoom(), c.zoom);
        const wxRealPoint after = Under(200, 150);
        EXPECT_NEAR(after.x, before.x, 1e-3);
        EXPECT_NEAR(after.y, before.y, 1e-3);
    }
}

TEST_F(ToolZoomTest, ACtrlDragOfAPieceRecordsOneMoveStepAndOnlyWhenItMoved)
{
    PieceSteps::PieceForm front;
    front.name = wxS("Front");
    front.frame = {1, 2, 3, 4};
    front.keepOld = false;
    CGarment& g = NewGarment({{1, Steps::Rect(0, 0, "10", "10")}, {16, PieceSteps::Piece(front)}});
    CActionList* history = g.GetActionList();
    m_canvas->SelectZoomTool();
    // ZoomAll puts the piece on screen so its model points have pixel positions.
    CToolZoom::ZoomAll(m_canvas);
    const float zoom = m_canvas->GetZoom();
    const wxPoint inside = At(5, 5);
    const wxPoint to = At(8, 3);
    const int steps = history->GetCount();
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ASSERT_TRUE(Front(g)->GetBoundBox(x1, y1, x2, y2));
    const float startX = x1, startY = y1;

    // Back to its start: nothing.
    CtrlMouse(m_canvas, wxEVT_LEFT_DOWN, inside.x, inside.y, true, false, true);
    CtrlMouse(m_canvas, wxEVT_MOTION, to.x, to.y, true, false, true);
    CtrlMouse(m_canvas, wxEVT_LEFT_UP, inside.x, inside.y, false, false, true);
    EXPECT_EQ(history->GetCount(), steps);
    // The preview left the model alone.
    ASSERT_TRUE(Front(g)->GetBoundBox(x1, y1, x2, y2));
    EXPECT_FLOAT_EQ(x1, startX);
    EXPECT_FLOAT_EQ(y1, startY);

    // From (5, 5) to (8, 3): dx 3 and dy -2.
    CtrlMouse(m_canvas, wxEVT_LEFT_DOWN, inside.x, inside.y, true, false, true);
    CtrlMouse(m_canvas, wxEVT_MOTION, to.x, to.y, true, false, true);
    CtrlMouse(m_canvas, wxEVT_LEFT_UP, to.x, to.y, false, false, true);
    ASSERT_EQ(history->GetCount(), steps + 1);
    const RECORD* r = history->GetRecord(steps);
    EXPECT_EQ(r->type, 43);
    // int32 5, "Front", float dx, float dy
    ASSERT_EQ(r->size, 4 + 5 + 8);
    int32_t n = 0;
    float dx = 0, dy = 0;
    std::memcpy(&n, r->data, 4);
    // The floats start after the length and the name: 4 + 5 = 9.
    std::memcpy(&dx, r->data + 9, 4);
    std::memcpy(&dy, r->data + 13, 4);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(std::string(r->data + 4, 5), "Front");
    // Pixel positions carry rounding, so the offsets are only close to 3 and -2.
    EXPECT_NEAR(dx, 3, 0.05);
    EXPECT_NEAR(dy, -2, 0.05);
    ASSERT_TRUE(Front(g)->GetBoundBox(x1, y1, x2, y2));
    EXPECT_NEAR(x1, startX + dx, 1e-4);
    EXPECT_NEAR(y1, startY + dy, 1e-4);
    // Moving a piece does not change the zoom.
    EXPECT_EQ(m_canvas->GetZoom(), zoom);
    // One undo puts it back.
    g.Undo();
    ASSERT_TRUE(Front(g)->GetBoundBox(x1, y1, x2, y2));
    EXPECT_FLOAT_EQ(x1, startX);

    // A Ctrl drag that starts outside every piece zooms to the window.
    const wxPoint outside = At(-3, -3);
    const int before = history->GetCount();
    CtrlMouse(m_canvas, wxEVT_LEFT_DOWN, outside.x, outside.y, true, false, true);
    // A 40-pixel drag in each direction is well over the 10-pixel threshold.
    CtrlMouse(m_canvas, wxEVT_LEFT_UP, outside.x + 40, outside.y - 40, false, false, true);
    EXPECT_EQ(history->GetCount(), before);
    EXPECT_NE(m_canvas->GetZoom(), zoom);
}

TEST_F(ToolZoomTest, AFitStaysWithinItsLimitsOnATinyWindow)
{
    NewGarment({{2, Steps::Line(0, 0, 10, 10)}});
    // Less than the centimetre of margin across.
    m_frame->SetClientSize(20, 20);
    // Waits up to 2 seconds for the resize to reach the canvas.
    Run(2, [this] { return m_canvas->GetClientSize().x <= 20; });
    ASSERT_LE(m_canvas->GetClientSize().x, 20);
    CToolZoom::ZoomAll(m_canvas);
    // With less than 1 cm across, the margin leaves no positive width, so the fit falls back to
    // MinFitZoom.
    EXPECT_EQ(m_canvas->GetZoom(), CToolZoom::MinFitZoom);
    CToolZoom::ZoomWindow(4, 4, 4, 4, false, m_canvas);
    EXPECT_GE(m_canvas->GetZoom(), CToolZoom::MinFitZoom);
    EXPECT_LE(m_canvas->GetZoom(), CToolZoom::MaxZoom);
}

TEST_F(ToolZoomTest, AFitAskedBeforeTheCanvasHasItsSizeIsMadeOnceItHasIt)
{
    NewGarment({{2, Steps::Line(-5, 3, 25, 3)}});
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, wxS("later"), wxPoint(0, 0), wxDefaultSize);
    frame->SetClientSize(Width, Height);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    CDesignWnd* later = new CDesignWnd(frame);
    sizer->Add(later, 1, wxEXPAND);
    frame->SetSizer(sizer);
    // The canvas has no size before its frame is shown, so the zoom stays at StartZoom for now.
    CToolZoom::ZoomAll(later);
    EXPECT_EQ(later->GetZoom(), CDesignWnd::StartZoom);
    frame->Show();
    frame->Raise();
    double across = 0, up = 0;
    CDesignWnd::GetMMPerPixel(across, up);
    // Waits up to 3 seconds for the held-back fit to run once the canvas has a size.
    Run(3, [&] { return later->GetZoom() != CDesignWnd::StartZoom; });
    EXPECT_NEAR(later->GetZoom(), (ClientCm(later->GetClientSize().x, across) - 1) / 30, 1e-4);
    frame->Destroy();
    // Lets the frame's pending deletion run before the test ends.
    Run(0.05);
}
