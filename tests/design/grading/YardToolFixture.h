#pragma once

// The grading tools' garment: a piece "Front" in five sizes, and what the
// tests read of its points and rules.
#include <string>
#include <vector>

#include "garvel/drawing/DataManage.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Row.h"
#include "garvel/garment/YardManage.h"
#include "garvel/garment/YardMethod.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/Flag.h"
#include "garvel/piece/PointF.h"
#include "tests/design/tools/ToolFixture.h"
#include "tests/garvel/history/PieceFixture.h"

class YardToolTest : public ToolTest
{
protected:
    using Strings = std::vector<std::string>;

    // Sizes XS, S, M (the base), L and XL; the piece "Front" outlined by the
    // rectangle (0, 0)-(20, 10): line 1 the bottom, 2 the right side, 3 the
    // top, 4 the left side; with flags, a notch on the bottom at 5 and cut
    // flags on the right side. Still parametric. widths, when given, adds
    // its value per size to the width.
    void OpenFrontSteps(bool flags = false, const std::vector<float>& widths = {})
    {
        PieceSteps::PieceForm front;
        front.frame = {1, 2, 3, 4};
        front.keepOld = false;
        CGrid widthTable, heightTable;
        for (const char* size : {"XS", "S", "M", "L", "XL"})
            for (CGrid* t : {&widthTable, &heightTable})
                t->AddColumn(wxString(size), 60)->SetAsPrimary(std::string(size) == "M");
        for (CGrid* t : {&widthTable, &heightTable})
            t->AddRow("0", 20);
        for (size_t i = 0; i < widths.size() && i < 5; ++i)
            widthTable.SetAsFloat(0, int(i), widths[i]);
        std::vector<std::pair<int, std::string>> steps = {
            {1, Steps::Rect(Steps::Free(0, 0), "20", "10", widthTable, heightTable)}, {16, PieceSteps::Piece(front)}};
        if (flags)
        {
            CFlag notch(nullptr);
            notch.SetEdge(1);
            notch.SetType(1);
            notch.SetPos(5);
            steps.push_back({85, PieceSteps::Notch(notch)});
            steps.push_back({90, PieceSteps::CutFlags(true, true, "0.5", 0.2f, PieceSteps::NoTable(), {{2, false}})});
        }
        Open(steps, [](CGarment& g) {
            CGrid* table = g.GetSizeGrid();
            table->Free();
            for (const char* size : {"XS", "S", "M", "L", "XL"})
                table->AddColumn(wxString(size), 60);
            table->AddColumn(wxS("..."), 60);
            EXPECT_TRUE(table->SetPrimary(false, wxS("M")));
            g.GetActionList()->GenNewData();
        });
    }

    CActionList* History() const { return m_app->GetGarment().GetActionList(); }
    CYardManage* Rules() const { return History()->GetYM(); }

    // The id of the base size's point at (x, y).
    int PointAt(float x, float y) const
    {
        CPointF* p = History()->GetDM()->HitPoint(false, x, y, 0.01f);
        EXPECT_NE(p, nullptr) << x << "," << y;
        return p ? p->GetID() : -1;
    }

    // The point's x (or y) in XS, S, M, L and XL.
    std::vector<float> Across(int id, bool y = false) const
    {
        std::vector<float> out;
        for (const char* size : {"XS", "S", "M", "L", "XL"})
        {
            float px = -99, py = -99;
            CDataManage* store = m_canvas->GetSizeDM(size);
            EXPECT_TRUE(store && store->GetPoint(id, px, py)) << size;
            out.push_back(y ? py : px);
        }
        return out;
    }

    static Strings Column(CGrid& grid, int column)
    {
        Strings out;
        for (int row = 0; row < grid.GetRowCount(); ++row)
            out.push_back(std::string(wxString::Format("%g", grid.GetAsFloat(row, column)).utf8_str()));
        return out;
    }

    static std::vector<float> Axes(CYardMethod* rule)
    {
        float xx = 0, xy = 0, yx = 0, yy = 0;
        rule->GetAxes(xx, xy, yx, yy);
        return {xx, xy, yx, yy};
    }

    // The rule's x axis, then its y axis, near these.
    static void ExpectAxes(CYardMethod* rule, const std::vector<float>& expected)
    {
        ASSERT_NE(rule, nullptr);
        const std::vector<float> axes = Axes(rule);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(axes[i], expected[i], 1e-5) << i;
    }
};
