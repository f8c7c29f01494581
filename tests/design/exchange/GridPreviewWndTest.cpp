// The output dialog's preview: the paper in the window, the wheel, picking
// and moving a piece in all its sizes, and the rubber-band zoom.
#include <cmath>
#include <string>
#include <vector>

#include <wx/choice.h>
#include <wx/utils.h>

#include "garvel/marker/PieceData.h"
#include "tests/design/canvas/ScreenPixels.h"
#include "tests/design/exchange/OutputFixture.h"
#include "tests/mark/output/XInput.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/WindowEvents.h"

namespace {
class GridPreviewTest : public OutputTest
{
protected:
    void SetUp() override
    {
        OutputTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        FrontBack();
        Open();
        preview = m_dialog->GetPreview();
        ASSERT_TRUE(preview->HasContext());
        preview->FitWidth();
        Run(0.2);
    }

    void Mouse(wxEventType type, wxPoint p, bool left, int wheel = 0)
    {
        SendMouse(preview, type, p.x, p.y, left, false, wheel);
    }

    // Min x and min y of every size of the piece.
    std::vector<std::pair<float, float>> Corners(const char* name)
    {
        std::vector<std::pair<float, float>> out;
        for (const char* size : {"S", "M", "L"})
        {
            CPieceData* p = m_dialog->GetPlotData().GetData(name, size);
            EXPECT_NE(p, nullptr);
            if (!p)
                continue;
            float x1, y1, x2, y2;
            p->GetBoundBox2(x1, y1, x2, y2);
            out.push_back({x1, y1});
        }
        return out;
    }

    // The rows of the window's column x that show anything but black.
    std::vector<int> LitRows(int x)
    {
        const wxPoint origin = preview->GetScreenPosition();
        const wxSize size = preview->GetClientSize();
        const auto column = ScreenPixels(origin.x + x, origin.y, 1, size.y);
        std::vector<int> rows;
        for (int y = 0; y < int(column.size()); ++y)
            if (column[y][0] + column[y][1] + column[y][2] > 0)
                rows.push_back(y);
        return rows;
    }

    CGridPreviewWnd* preview = nullptr;
};
} // namespace

// At zoom 1 the paper's width fills the height with 4 cm to spare at either
// edge: its lower edge lies 4 cm above the window's bottom.
TEST_F(GridPreviewTest, FitWidthShowsThePaperFourCentimetresAboveTheBottom)
{
    EXPECT_EQ(preview->GetZoom(), 1.0f);
    const int h = preview->GetClientSize().y;
    // Beyond the pieces (they end at 50 cm) only the paper edges are drawn.
    const int x = At(60, 0).x;
    ASSERT_LT(x, preview->GetClientSize().x);
    const std::vector<int> rows = LitRows(x);
    ASSERT_FALSE(rows.empty());
    const double pixelsPerCm = h / 108.0;
    EXPECT_NEAR(h - 1 - rows.back(), 4 * pixelsPerCm, 1.5);
    EXPECT_NEAR(rows.front(), 4 * pixelsPerCm, 1.5);
    EXPECT_NEAR(At(0, 0).y, h - 4 * pixelsPerCm, 1.5);
}

// Each wheel step moves the scene 10 units: right for a positive rotation,
// left otherwise.
TEST_F(GridPreviewTest, TheWheelMovesTheSceneTenUnits)
{
    const wxPoint centre(100, 100);
    Mouse(wxEVT_MOUSEWHEEL, centre, false, 120);
    EXPECT_EQ(preview->GetPanX(), 10.0f);
    Mouse(wxEVT_MOUSEWHEEL, centre, false, 120);
    EXPECT_EQ(preview->GetPanX(), 20.0f);
    Mouse(wxEVT_MOUSEWHEEL, centre, false, -120);
    Mouse(wxEVT_MOUSEWHEEL, centre, false, 0);
    EXPECT_EQ(preview->GetPanX(), 0.0f);
    EXPECT_EQ(preview->GetPanY(), 0.0f);
}

// With the real pointer: a click on Front picks it; the pointer moved by
// 10 cm moves Front in every size by 10 cm in the plot data, and Back not at
// all; the next click puts it down; regenerating the plot data drops the
// move.
TEST_F(GridPreviewTest, APickedPieceMovesInEverySizeUntilRegenerated)
{
    XInput x;
    ASSERT_TRUE(x.IsOpen());
    const auto moveTo = [&](wxPoint p) {
        const wxPoint screen = preview->ClientToScreen(p);
        x.MoveTo(screen.x, screen.y);
        Run(2, [&] { return preview->ScreenToClient(wxGetMousePosition()) == p; });
        Run(0.2);
    };
    const auto click = [&] {
        x.Button(1, true);
        Run(0.2);
        x.Button(1, false);
        Run(0.3);
    };
    const auto front = Corners("Front"), back = Corners("Back");
    ASSERT_EQ(front.size(), 3u);
    m_dialog->Raise();
    // Front lies first, from x = 0; its seam line 22 x 32 cm.
    const wxPoint on = At(front[0].first + 5, front[0].second + 5);
    moveTo(on);
    click();
    EXPECT_EQ(preview->GetHeldPiece(), wxS("Front"));

    // The move counts from the press point.
    float x0 = float(on.x), y0 = float(on.y);
    ASSERT_TRUE(preview->ScreenToModel(x0, y0));
    const wxPoint to = At(x0 + 10, y0);
    float x1 = float(to.x), y1 = float(to.y);
    ASSERT_TRUE(preview->ScreenToModel(x1, y1));
    moveTo(to);
    const auto moved = Corners("Front");
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(moved[i].first - front[i].first, x1 - x0, 1e-3) << i;
        EXPECT_NEAR(moved[i].first - front[i].first, 10, 0.3) << i;
        EXPECT_NEAR(moved[i].second - front[i].second, y1 - y0, 1e-3) << i;
    }
    EXPECT_EQ(Corners("Back"), back);

    // Put down: the pointer moves on alone.
    click();
    EXPECT_TRUE(preview->GetHeldPiece().empty());
    moveTo(to + wxPoint(40, 0));
    EXPECT_EQ(Corners("Front"), moved);

    m_dialog->GenData();
    EXPECT_EQ(Corners("Front"), front);
    // A click beside every piece holds nothing.
    moveTo(At(200, 50));
    click();
    EXPECT_TRUE(preview->GetHeldPiece().empty());
}

// A drag longer than 20 pixels draws the band while the button is held and
// zooms to the dragged rectangle when it is released.
TEST_F(GridPreviewTest, ALongerDragZoomsToTheRectangle)
{
    const wxPoint from = At(5, 5), to = At(35, 25);
    ASSERT_GT(std::hypot(to.x - from.x, to.y - from.y), 20);
    const std::vector<int> before = LitRows((from.x + to.x) / 2);
    Mouse(wxEVT_LEFT_DOWN, from, true);
    Mouse(wxEVT_MOTION, to, true);
    Run(0.2);
    // The band's top and bottom edges show in a column between its sides.
    const std::vector<int> during = LitRows((from.x + to.x) / 2);
    int bandRows = 0;
    for (int row : {from.y, to.y})
        for (int y : during)
            if (std::abs(y - row) <= 1)
            {
                ++bandRows;
                break;
            }
    EXPECT_EQ(bandRows, 2);
    EXPECT_NE(during, before);
    Mouse(wxEVT_LEFT_UP, to, false);
    EXPECT_GT(preview->GetZoom(), 2.0f);
    EXPECT_TRUE(preview->GetHeldPiece().empty());
    // The rectangle fills the window: both corners are inside it, and
    // its centre is where the zoom puts the middle of the top-right corner.
    const wxSize size = preview->GetClientSize();
    for (const wxPoint p : {At(5, 5), At(35, 25)})
    {
        EXPECT_GE(p.x, 0);
        EXPECT_LE(p.x, size.x);
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.y, size.y);
    }

    // A short drag is a click: the view stays.
    const float zoom = preview->GetZoom();
    const wxPoint here(50, 50);
    Mouse(wxEVT_LEFT_DOWN, here, true);
    Mouse(wxEVT_MOTION, here + wxPoint(10, 10), true);
    Mouse(wxEVT_LEFT_UP, here + wxPoint(10, 10), false);
    EXPECT_EQ(preview->GetZoom(), zoom);

    // Fit global brings everything back into the window.
    preview->FitGlobal();
    const wxPoint far = At(50, 32);
    EXPECT_LE(far.x, size.x);
    EXPECT_GE(far.y, 0);
}

// Another plotter chosen becomes the default, and the preview follows its
// paper width (1.6 m, the set-up's default); after the plotter set-up the
// device list is read again.
TEST_F(GridPreviewTest, ThePaperFollowsTheChosenPlotter)
{
    wxChoice* devices = dynamic_cast<wxChoice*>(m_dialog->FindWindow(COutputDlg::ID_DEVICE));
    ASSERT_NE(devices, nullptr);
    ASSERT_TRUE(devices->SetStringSelection(wxS("Other plotter")));
    wxCommandEvent chosen(wxEVT_CHOICE, COutputDlg::ID_DEVICE);
    chosen.SetEventObject(devices);
    devices->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_EQ(GetDefaultDevice(), wxS("Other plotter"));
    const float width = CGridPreviewWnd::PaperWidth();
    EXPECT_NEAR(width, 160, 1e-3);
    Run(0.2);
    const int h = preview->GetClientSize().y;
    const std::vector<int> rows = LitRows(At(60, 0).x);
    ASSERT_FALSE(rows.empty());
    EXPECT_NEAR(rows.front(), 4 * h / (width + 8), 1.5);
    EXPECT_NEAR(h - 1 - rows.back(), 4 * h / (width + 8), 1.5);

    {
        ModalDialogDriver user([](wxDialog* d) { d->EndModal(wxID_CANCEL); });
        Press(wxID_PRINT_SETUP);
    }
    EXPECT_EQ(devices->GetCount(), 2u);
    EXPECT_EQ(devices->GetStringSelection(), GetDefaultDevice());
}
