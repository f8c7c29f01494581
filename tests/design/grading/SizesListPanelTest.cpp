// The size strip of the tool panel: its cells and labels, scrolling by
// whole sizes, and what a click on a cell or beside the sizes does.
#include "design/grading/SizesListPanel.h"

#include <algorithm>
#include <string>

#include <wx/uiaction.h>

#include "design/canvas/DesignPanel.h"
#include "design/canvas/DesignWnd.h"
#include "garvel/garment/Column.h"
#include "garvel/garment/Garment.h"
#include "garvel/history/ActionList.h"
#include "tests/design/canvas/PanelFixture.h"

namespace {
// Each test gets a fresh panel with a garment open. The strip and the history are fetched once
// here and used by every helper, so SetUp must finish before any helper runs.
class SizeStripTest : public PanelTest
{
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        // A skipped or failed base setup leaves no panel to build on. The strip then stays null,
        // and the first ASSERT_NE in a test stops it.
        if (IsSkipped() || HasFatalFailure())
            return;
        MakePanel();
        Open();
        strip = panel->GetSizeStrip();
        history = m_app->GetGarment().GetActionList();
    }

    // XS before S and XL after L, each with its data.
    void FiveSizes()
    {
        CGarment& g = m_app->GetGarment();
        CGrid* table = g.GetSizeGrid();
        // XS goes in first: with only S, M and L, index 4 would lie past the end. Once XS is in,
        // S, M and L sit at 1 to 3 and index 4 is the end.
        table->InsertColumn(0, wxS("XS"), 60);
        table->InsertColumn(4, wxS("XL"), 60);
        // Called once after both inserts, so the strip and the action list see all five sizes
        // together.
        g.ChangeSizeGrid();
    }

    void Width(int width)
    {
        strip->SetSize(wxSize(width, 20));
        Settle();
        // Cell positions in the tests depend on this exact width, so a window manager that grants
        // another width stops the test here.
        ASSERT_EQ(strip->GetClientSize().x, width);
    }

    void ClickAt(const wxPoint& point)
    {
        wxUIActionSimulator sim;
        sim.MouseMove(strip->ClientToScreen(point));
        // The short run lets the pointer arrive before the click, so the press lands on the strip
        // point.
        Run(0.05);
        sim.MouseClick();
        Settle();
    }

    Rgb Shown(const wxPoint& point) const
    {
        const wxPoint at = strip->ClientToScreen(point);
        const std::vector<Rgb> one = ScreenPixels(at.x, at.y, 1, 1);
        // A colour no pixel can have when the screen can't be read, so every comparison with a
        // real colour fails.
        return one.empty() ? Rgb{-1, -1, -1} : one[0];
    }

    std::vector<std::string> Labels() const
    {
        std::vector<std::string> out;
        // Stops at the first empty label, so the result holds only the cells the strip draws now.
        for (int i = 0; !strip->CellLabel(i).empty(); ++i)
            out.push_back(std::string(strip->CellLabel(i).utf8_str()));
        return out;
    }

    CSizesListPanel* strip = nullptr;
    CActionList* history = nullptr;
};
} // namespace

TEST_F(SizeStripTest, CellsShowTheSizesInTheirColours)
{
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->GetId(), 10026);
    ASSERT_EQ(history->GetCurSize(), wxS("M"));
    // The current size carries ●, and the base size M is labelled "BaseSize"; showing L moves only
    // the mark.
    EXPECT_EQ(Labels(), (std::vector<std::string>{"S", "●BaseSize", "L"}));
    history->ShowSize(wxS("L"));
    EXPECT_EQ(Labels(), (std::vector<std::string>{"S", "BaseSize", "●L"}));

    CGrid* table = m_app->GetGarment().GetSizeGrid();
    // The test expects 0x0000FF on column 0 (S, at x 5) to show red and 0xFF0000 on column 2 (L,
    // at x 125) to show blue, so the value is read as 0xBBGGRR.
    table->GetColumn(0)->SetColor(0x0000FF);
    table->GetColumn(2)->SetColor(0xFF0000);
    strip->Refresh();
    Settle();
    EXPECT_EQ(Shown(wxPoint(5, 10)), (Rgb{255, 0, 0}));
    EXPECT_EQ(Shown(wxPoint(125, 10)), (Rgb{0, 0, 255}));
    // Beside the last size, the panel's own colour.
    const wxColour back = strip->GetBackgroundColour();
    // Three 60-pixel cells end at x 180, so x 185 lies in the empty rest of the strip.
    EXPECT_EQ(Shown(wxPoint(185, 10)), (Rgb{back.Red(), back.Green(), back.Blue()}));

    // Pixel 60 still belongs to S and 61 starts M, so each cell owns its right edge. Past L, at
    // 181, SizeAt gives an empty string.
    EXPECT_EQ(strip->SizeAt(0, 5), wxS("S"));
    EXPECT_EQ(strip->SizeAt(60, 5), wxS("S"));
    EXPECT_EQ(strip->SizeAt(61, 5), wxS("M"));
    EXPECT_EQ(strip->SizeAt(179, 5), wxS("L"));
    EXPECT_EQ(strip->SizeAt(181, 5), wxString());
}

TEST_F(SizeStripTest, ScrollsByWholeSizes)
{
    // Five sizes in 100 pixels: XS whole from 0 to 60, and S cut off at 100.
    FiveSizes();
    Width(100);
    // Two cells, the second cut off.
    EXPECT_EQ(Labels(), (std::vector<std::string>{"XS", "S"}));
    EXPECT_FALSE(strip->CanScrollLeft());
    EXPECT_TRUE(strip->CanScrollRight());
    // Each call moves the first shown size by one, so two calls put M (index 2) at the left edge.
    strip->ScrollRight();
    strip->ScrollRight();
    EXPECT_EQ(strip->SizeAt(5, 5), wxS("M"));
    EXPECT_TRUE(strip->CanScrollLeft());
    strip->ScrollRight();
    strip->ScrollRight();
    // Scrolling right stops once XL, index 4, is first, and a further call leaves it there.
    EXPECT_EQ(strip->GetFirstShown(), 4);
    EXPECT_FALSE(strip->CanScrollRight());
    strip->ScrollRight();
    EXPECT_EQ(strip->GetFirstShown(), 4);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"XL"}));
    strip->ScrollLeft();
    EXPECT_EQ(strip->GetFirstShown(), 3);
    // Reset puts XS back at the left edge, so the narrow-width check below starts from the first
    // size.
    strip->Reset();
    EXPECT_EQ(strip->GetFirstShown(), 0);

    // Narrower than a cell: still two.
    Width(40);
    EXPECT_EQ(Labels().size(), 2u);
}

TEST_F(SizeStripTest, AClickShowsThatSizeOrTurnsShowAllOff)
{
    FiveSizes();
    Width(400);
    InputBar(2);
    CRecordingTool::log.clear();
    // Show-all is switched on before the click, so the click itself must be what turns it off.
    history->ShowAllSize(true);
    // 4 * 60 + 20 = 260 lies in the fifth cell, 240 to 300, which is XL.
    ClickAt(wxPoint(4 * 60 + 20, 10));
    EXPECT_EQ(history->GetCurSize(), wxS("XL"));
    EXPECT_FALSE(history->IsShowAllSize());
    // Only log entries starting with "reset" are counted: showing a new size must reset the tool
    // exactly once.
    EXPECT_EQ(std::count_if(CRecordingTool::log.begin(), CRecordingTool::log.end(),
                            [](const std::string& s) { return s.rfind("reset", 0) == 0; }),
              1);
    EXPECT_EQ(wxWindow::FindFocus(), panel->GetCanvas());

    // The shown size again, then beside the last: show-all off, nothing else.
    for (const wxPoint& at : {wxPoint(4 * 60 + 45, 5), wxPoint(5 * 60 + 30, 10)})
    {
        CRecordingTool::log.clear();
        history->ShowAllSize(true);
        ClickAt(at);
        EXPECT_FALSE(history->IsShowAllSize());
        EXPECT_EQ(history->GetCurSize(), wxS("XL"));
        for (const std::string& s : CRecordingTool::log)
            EXPECT_NE(s.rfind("reset", 0), 0u) << s;
    }

    // Scrolled: cell 0 is the third size.
    Width(100);
    // Two scrolls make index 2, M, the first cell, so x 20 now maps to M and not XS.
    strip->ScrollRight();
    strip->ScrollRight();
    ASSERT_EQ(strip->GetFirstShown(), 2);
    ClickAt(wxPoint(20, 10));
    EXPECT_EQ(history->GetCurSize(), wxS("M"));
}
