/*
 * Builds the seam tools' piece "P" from recorded steps and gives the seam tests short ways into
 * the data store and into dialog controls. OpenPiece gathers one step list and opens it with a
 * single call: the five outline lines, any vertical inner lines, the piece step, then the caller's
 * extra steps. It then asserts that "P" exists and that each edge is one of its frame objects.
 * Store, Piece and Object look the data up afresh on every call, so they see what later steps
 * changed. Text, Value, Set and Enabled find a dialog's control by its id.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <wx/dialog.h>
#include <wx/textctrl.h>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/piece/Piece.h"
#include "tests/design/tools/ToolFixture.h"
#include "tests/garvel/history/PieceFixture.h"

// The seam tools' garment: the piece "P" whose bottom is the lines
// (0, 0)-(10, 0) and (10, 0)-(20, 0), closed through (20, 10) and (0, 10),
// every corner a point the two edges share; its edges 1 to 5 in that
// order (the top edge, 4, runs from (20, 10) to (0, 10)). Inner lines and
// free lines, when asked for, follow as objects 6 on.
class SeamPieceTest : public ToolTest
{
protected:
    static constexpr int BottomA = 1;
    static constexpr int BottomB = 2;
    static constexpr int Right = 3;
    static constexpr int Top = 4;
    static constexpr int LeftEdge = 5;

    // Each pair (x, y) in innerAtX becomes the vertical line from (x, y) to (x, 10 - y). For
    // example, (5, 2) gives (5, 2)-(5, 8). Ids are counted from 6 in the same order and listed as
    // inner objects of "P".
    void OpenPiece(const std::vector<std::pair<float, float>>& innerAtX = {},
                   const std::vector<std::pair<int, std::string>>& after = {})
    {
        using Steps::Caught;
        using Steps::Free;
        // Only the first line has two free ends. Each later line starts at Caught(n), so it shares
        // an earlier point instead of making a new one. The last line ends at Caught(1).
        std::vector<std::pair<int, std::string>> steps = {{2, Steps::Line(0, 0, 10, 0)},
                                                          {2, Steps::Line(Caught(2), Free(20, 0))},
                                                          {2, Steps::Line(Caught(3), Free(20, 10))},
                                                          {2, Steps::Line(Caught(4), Free(0, 10))},
                                                          {2, Steps::Line(Caught(5), Caught(1))}};
        PieceSteps::PieceForm p;
        p.name = "P";
        p.frame = {1, 2, 3, 4, 5};
        p.keepOld = false;
        int id = 6;
        for (const auto& line : innerAtX)
        {
            steps.push_back({2, Steps::Line(line.first, line.second, line.first, 10 - line.second)});
            p.inner.push_back(id++);
        }
        steps.push_back({16, PieceSteps::Piece(p)});
        // The caller's steps come after the piece step, so nothing they draw is part of "P".
        steps.insert(steps.end(), after.begin(), after.end());
        Open(steps);
        ASSERT_NE(Piece(), nullptr);
        for (int frame = 1; frame <= 5; ++frame)
            ASSERT_TRUE(Piece()->IsFrameObj(frame)) << frame;
    }

    CDataManage* Store() const { return m_canvas->GetDM(); }
    CPiece* Piece() const { return Store()->GetPiece("P"); }
    CDataObj* Object(int id) const { return Store()->GetObject(id); }

    // dynamic_cast gives null when the control is not a wxTextCtrl. Value and Set dereference that
    // result, so their ids must name text controls.
    static wxTextCtrl* Text(wxWindow* d, int id) { return dynamic_cast<wxTextCtrl*>(d->FindWindow(id)); }
    static wxString Value(wxWindow* d, int id) { return Text(d, id)->GetValue(); }
    static void Set(wxWindow* d, int id, const char* text) { Text(d, id)->SetValue(text); }
    static bool Enabled(wxDialog* d, int id)
    {
        // Sends update-UI events down the whole dialog so its enable handlers run first. Without
        // this, IsEnabled could report a stale state.
        d->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return d->FindWindow(id)->IsEnabled();
    }
};
