#pragma once

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/grid.h>
#include <wx/modalhook.h>
#include <wx/textdlg.h>

#include "mark/output/PlotMarkDlg.h"
#include "output/PolylineI.h"
#include "output/PolylineIArray.h"
#include "output/ScrollCutConfig.h"
#include "tests/mark/output/CutOrderFixture.h"
#include "tests/support/NoServerAddress.h"

// The marker "Cloth" of CutOrderTest with a piece 75 cm x 20 cm, and the
// plotter at 1016 units an inch (1 cm = 400 units) with blocks of 10 cm
// (4000 units) along and 2 m across: one row of 8 blocks. Options: the
// table box only.
class PlotMarkTest : public CutOrderTest
{
protected:
    static constexpr int Cm = 400;
    static constexpr int L = 4000;

    void SetUp() override
    {
        CutOrderTest::SetUp();
        PLOTTERCONFIG* plotter = GetPlotter();
        plotter->m_nResolution = 1016;
        plotter->m_fBlockLength = 0.1f;
        plotter->m_fWidth = 2.0f;
        Place(Piece("Back", 75, 20), 37.5f, 10);
    }

    // The cut-draw machine with the plotter's grid, drawing pen 3 and knife
    // pen 7.
    static SCROLLCUTCONFIG* UseCutDraw()
    {
        SCROLLCUTCONFIG* cut = GetScrollCut();
        cut->m_nResolution = 1016;
        cut->m_fBlockLength = 0.1f;
        cut->m_fWidth = 2.0f;
        cut->m_nDrawPen = 3;
        cut->m_nKnifePen = 7;
        return cut;
    }

    // A second marker of that name with one piece w x 10 cm.
    COneMark* AddMarker(const wxString& name, float w)
    {
        COneMark* keep = mark;
        mark = task->AddMark(name);
        mark->SetWidth(1.5f);
        Place(Piece(std::string(name.utf8_str()) + "-piece", w, 10), w / 2, 5);
        COneMark* made = mark;
        mark = keep;
        return made;
    }

    // The dialog with the box only (no information table, no split lines).
    std::unique_ptr<CPlotMarkDlg> Open(int mode = 0)
    {
        auto dialog = std::make_unique<CPlotMarkDlg>(mode, nullptr);
        dialog->GetMarkInfoCheck()->SetValue(false);
        dialog->GetSplitLineCheck()->SetValue(false);
        dialog->GetBoundBoxCheck()->SetValue(true);
        // The rows were made with the options at opening.
        for (int r = 0; r < dialog->GetGrid()->GetNumberRows(); ++r)
            dialog->SetMaterialRow(dialog->GetRowMarker(r), false, false);
        return dialog;
    }

    static int Row(CPlotMarkDlg& d, const wxString& name)
    {
        for (int r = 0; r < d.GetGrid()->GetNumberRows(); ++r)
            if (d.GetRowMarker(r) == name)
                return r;
        return -1;
    }

    // Sets a row's cells: plot, begin, stop, rotate, mirror.
    static void Choose(CPlotMarkDlg& d, const wxString& name, bool plot, int begin = 0, int stop = 0,
                       bool rotate = false, bool mirror = false)
    {
        const int r = Row(d, name);
        ASSERT_GE(r, 0);
        wxGrid* g = d.GetGrid();
        g->SetCellValue(r, CPlotMarkDlg::COL_PLOT, plot ? "1" : "0");
        if (begin > 0)
            g->SetCellValue(r, CPlotMarkDlg::COL_BEGIN, wxString::Format("%d", begin));
        if (stop > 0)
            g->SetCellValue(r, CPlotMarkDlg::COL_STOP, wxString::Format("%d", stop));
        g->SetCellValue(r, CPlotMarkDlg::COL_ROTATE, rotate ? "1" : "0");
        g->SetCellValue(r, CPlotMarkDlg::COL_MIRROR, mirror ? "1" : "0");
    }

    static std::vector<std::vector<std::pair<int, int>>> Points(const CPolylineIArray& lines)
    {
        std::vector<std::vector<std::pair<int, int>>> out;
        for (int i = 0; i < lines.GetCount(); ++i)
        {
            const CPolylineI* l = lines.GetPolyline(i);
            out.emplace_back();
            for (int k = 0; k < l->GetCount(); ++k)
            {
                int x = 0, y = 0;
                l->GetPoint(k, x, y);
                out.back().push_back({x, y});
            }
        }
        return out;
    }

    NoServerAddress noServer;
};
