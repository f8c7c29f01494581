#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include "design/grading/YardGridWnd.h"
#include "garvel/foundation/Unit.h"
#include "garvel/garment/Garment.h"
#include "tests/design/canvas/CanvasFixture.h"
#include "tests/design/grading/YardTables.h"

// The application as the program starts it, on the case's own display
// (the canvas case's frame hidden), with a garment of chosen sizes open.
// The user's clicks, wheel turns and keys go through the X server.
class GradingTest : public CanvasTest
{
protected:
    void SetUp() override;

    // A new garment of these sizes (then the placeholder "...") and unit.
    CGarment& Open(const std::vector<std::string>& sizes, const std::string& base, UNIT unit = UNIT_CM);

    // Until the events are handled.
    static void Settle() { Run(0.15); }
    // A click (or double click) on the window's client point.
    static void Click(wxWindow* window, const wxPoint& point, bool twice = false);
    // On the middle of the cell.
    static void ClickCell(CYardGridWnd* grid, int row, int column, bool twice = false);
    // The wheel turned one notch over the client point: up or down.
    static void Wheel(wxWindow* window, const wxPoint& point, bool up);
    static void Type(const char* text);
    static void Key(int code, int modifiers = wxMOD_NONE);
    // The colour the screen shows at the window's client point.
    static Rgb Shown(wxWindow* window, const wxPoint& point);
    // A point inside the cell's fill, clear of its text and frame.
    static wxPoint InFill(CYardGridWnd* grid, int row, int column);
    // Row 0 (or the column) of the table as numbers, "" for an empty cell.
    static std::vector<std::string> Values(const CGrid& grid, int column = -1);
};

// As GradingTest, with a garment of the sizes S, M (the base) and L open.
class SmlGradingTest : public GradingTest
{
protected:
    void SetUp() override
    {
        GradingTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Open({"S", "M", "L"}, "M");
    }
};
