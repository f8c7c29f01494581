/*
 * Drives the grading cases' windows as a user would. Open gives the application a new garment
 * whose size table holds the chosen sizes, the "..." placeholder and a base. The input helpers
 * move the pointer and press buttons or keys through wxUIActionSimulator, or through XTest
 * directly for double clicks and wheel notches, and each ends in Settle so the next check sees the
 * events handled. Shown reads one screen pixel, and Values turns a table's numbers into strings
 * for comparing.
 */
#include "tests/design/grading/GradingFixture.h"

#include "garvel/garment/Column.h"
#include "garvel/history/ActionList.h"

// Last: its macros clash with the names above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

void GradingTest::SetUp()
{
    CanvasTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    // Shown reads the screen itself, so this frame is kept from covering the windows a case makes.
    m_frame->Hide();
}

CGarment& GradingTest::Open(const std::vector<std::string>& sizes, const std::string& base, UNIT unit)
{
    CGarment& g = m_app->GetGarment();
    EXPECT_TRUE(g.New(dir.WxFile("grading.zid")));
    CGrid* table = g.GetSizeGrid();
    table->Free();
    for (const std::string& size : sizes)
        table->AddColumn(wxString(size), 60);
    table->AddColumn(wxS("..."), 60);
    EXPECT_TRUE(table->SetPrimary(false, wxString(base)));
    table->SetUnit(unit);
    // Last, once the table has its final sizes, base and unit.
    g.GetActionList()->GenNewData();
    return g;
}

void GradingTest::Click(wxWindow* window, const wxPoint& point, bool twice)
{
    wxUIActionSimulator sim;
    sim.MouseMove(window->ClientToScreen(point));
    // A short wait so the pointer has arrived before the button goes down.
    Run(0.05);
    if (twice)
    {
        // Both clicks in one batch: the simulator's own double click lets the
        // loop run between them, and on a busy machine the second one can come
        // later than the double-click time.
        Display* display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        for (int i = 0; i < 2; ++i)
        {
            XTestFakeButtonEvent(display, 1, True, CurrentTime);
            XTestFakeButtonEvent(display, 1, False, CurrentTime);
        }
        // Sends the four queued events before the display is closed.
        XFlush(display);
        XCloseDisplay(display);
    }
    else
        sim.MouseClick();
    Settle();
}

void GradingTest::ClickCell(CYardGridWnd* grid, int row, int column, bool twice)
{
    const wxRect r = grid->GetCellRect(row, column);
    Click(grid, wxPoint(r.x + r.width / 2, r.y + r.height / 2), twice);
}

void GradingTest::Wheel(wxWindow* window, const wxPoint& point, bool up)
{
    wxUIActionSimulator sim;
    sim.MouseMove(window->ClientToScreen(point));
    Run(0.05);
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    // X reports wheel turns as buttons 4 (up) and 5 (down), one press and release per notch.
    const unsigned button = up ? 4 : 5;
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XTestFakeButtonEvent(display, button, False, CurrentTime);
    XFlush(display);
    XCloseDisplay(display);
    Settle();
}

void GradingTest::Type(const char* text)
{
    wxUIActionSimulator sim;
    sim.Text(text);
    Settle();
}

void GradingTest::Key(int code, int modifiers)
{
    wxUIActionSimulator sim;
    sim.Char(code, modifiers);
    Settle();
}

GradingTest::Rgb GradingTest::Shown(wxWindow* window, const wxPoint& point)
{
    const wxPoint at = window->ClientToScreen(point);
    const std::vector<Rgb> one = ScreenPixels(at.x, at.y, 1, 1);
    // -1 matches no real colour, so a failed read fails the comparison instead of passing it.
    return one.empty() ? Rgb{-1, -1, -1} : one[0];
}

wxPoint GradingTest::InFill(CYardGridWnd* grid, int row, int column)
{
    const wxRect r = grid->GetCellRect(row, column);
    // 6 pixels in from the right edge at half height: a cell at x 50 and 119 wide gives x 163.
    return wxPoint(r.x + r.width - 6, r.y + r.height / 2);
}

std::vector<std::string> GradingTest::Values(const CGrid& grid, int column)
{
    std::vector<std::string> out;
    const int count = column < 0 ? grid.GetColumnCount() : grid.GetRowCount();
    for (int i = 0; i < count; ++i)
    {
        const int row = column < 0 ? 0 : i;
        const int col = column < 0 ? i : column;
        // An empty cell gives "" rather than 0; the others use %g, so -2 prints "-2" and 0.5
        // prints "0.5".
        out.push_back(grid.GetAsString(row, col).empty()
                          ? std::string()
                          : std::string(wxString::Format("%g", grid.GetAsFloat(row, col)).utf8_str()));
    }
    return out;
}
