// The zoom tool and its view functions on a real canvas: the wheel's steps
// and limits, zoom to all data and to a window, the drag of the tool, and
// the tool's cursor and tip.
#include "design/tools/ToolZoom.h"

#include <cmath>

#include <gtest/gtest.h>
#include <wx/cshelp.h>
#include <wx/image.h>
#include <wx/imagbmp.h>

#include "design/canvas/DesignWnd.h"
#include "design/canvas/ToolManage.h"
#include "tests/design/canvas/CanvasFixture.h"

namespace {
class ToolZoomTest : public CanvasTest
{
protected:
    // The model point under the window pixel.
    wxRealPoint Under(int px, int py)
    {
        float x = float(px), y = float(py);
        EXPECT_TRUE(m_canvas->ScreenToModel(x, y));
        return wxRealPoint(x, y);
    }
    static double ClientCm(int pixels, double mmPerPixel) { return pixels * mmPerPixel * 0.1; }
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
    const Case cases[] = {{1, 120, 4.0f / 3}, {1, -120, 2.0f / 3}, {1, 0, 2.0f / 3},   {10, -120, 10 * 2.0f / 3},
                          {10, 120, 10},      {9, 120, 10},       {0.005f, -120, 0.005f}, {0.006f, -120, 0.005f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.from << " turned " << c.rotation);
        ASSERT_TRUE(m_canvas->SetZoom(c.from));
        m_canvas->SetPan(3, -4);
        const wxRealPoint before = Under(123, 77);
        Mouse(wxEVT_MOUSEWHEEL, 123, 77, false, false, c.rotation);
        EXPECT_FLOAT_EQ(m_canvas->GetZoom(), c.to);
        const wxRealPoint after = Under(123, 77);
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
    CToolZoom::ZoomAll(m_canvas);
    CToolZoom::SetZoom(2, m_canvas);
    EXPECT_EQ(m_canvas->GetZoom(), 0.7f);
    EXPECT_EQ(m_canvas->GetPanX(), 1.0f);

    NewGarment({{2, Steps::Line(-5, 3, 25, 3)}});
    double across = 0, up = 0;
    CDesignWnd::GetMMPerPixel(across, up);
    CToolZoom::ZoomAll(m_canvas);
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
    CToolZoom::ZoomWindow(2, 2, 2.1f, 2.05f, true, m_canvas);
    EXPECT_EQ(m_canvas->GetZoom(), 10.0f);
    const float panX = m_canvas->GetPanX();
    CToolZoom::ZoomWindow(0, 0, 10, 10, true, m_canvas);
    EXPECT_EQ(m_canvas->GetZoom(), 10.0f);
    EXPECT_EQ(m_canvas->GetPanX(), panX);
    // Without the limit the corners may come in any order.
    m_canvas->SetZoom(1);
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
    for (const Case& c : {Case{10, 0, false}, Case{6, 8, false}, Case{11, 0, true}})
    {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        m_canvas->SetZoom(0.5f);
        Mouse(wxEVT_LEFT_DOWN, 100, 100, true, false);
        Mouse(wxEVT_LEFT_UP, 100 + c.dx, 100 + c.dy, false, false);
        EXPECT_EQ(m_canvas->GetZoom() != 0.5f, c.zooms);
    }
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
    EXPECT_EQ(wxHelpProvider::Get()->GetHelp(m_canvas), wxS("Zoom tool tip"));

    // A cursor file with its hot spot at (5, 9).
    ASSERT_TRUE(wxMkdir(dir.WxFile("Cursor")) || wxDirExists(dir.WxFile("Cursor")));
    wxImage image(32, 32);
    image.SetRGB(wxRect(0, 0, 32, 32), 255, 255, 255);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, 5);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, 9);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_CUR))
        wxImage::AddHandler(new wxCURHandler);
    ASSERT_TRUE(image.SaveFile(CToolBase::GetCursorDir() + wxS("Select.cur"), wxBITMAP_TYPE_CUR));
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
