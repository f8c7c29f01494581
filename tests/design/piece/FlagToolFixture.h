#pragma once

#include <string>
#include <utility>
#include <vector>

#include <wx/textctrl.h>

#include "garvel/drawing/DataManage.h"
#include "garvel/piece/FlagBase.h"
#include "garvel/piece/FlagGroup.h"
#include "tests/design/tools/ToolFixture.h"
#include "tests/garvel/history/PieceFixture.h"

// The flag tools' drawing: the free line L (0, 0)-(10, 0); the piece "P",
// (14, 2) to (24, 10), with the inner line (18, 3)-(18, 8) up from its
// lower edge; the piece "Q", (28, 2) to (34, 8). Steps that place flags
// follow them.
class FlagToolTest : public ToolTest
{
protected:
    void OpenDrawing(const std::vector<std::pair<int, std::string>>& flagSteps = {})
    {
        // The drawing numbers its objects in order: L 1, P's edges 2 to 5
        // (lower, right, upper, left), the inner line 6, Q's edges 7 to 10.
        PieceSteps::PieceForm p;
        p.name = wxS("P");
        p.frame = {2, 3, 4, 5};
        p.inner = {inner};
        p.keepOld = false;
        PieceSteps::PieceForm q;
        q.name = wxS("Q");
        q.frame = {7, 8, 9, 10};
        q.keepOld = false;
        std::vector<std::pair<int, std::string>> steps = {{2, Steps::Line(0, 0, 10, 0)},
                                                          {1, Steps::Rect(14, 2, "10", "8")},
                                                          {2, Steps::Line(18, 3, 18, 8)},
                                                          {1, Steps::Rect(28, 2, "6", "6")},
                                                          {16, PieceSteps::Piece(p)},
                                                          {16, PieceSteps::Piece(q)}};
        steps.insert(steps.end(), flagSteps.begin(), flagSteps.end());
        Open(steps);
        ASSERT_EQ(IdAt(5, 0), L);
        ASSERT_EQ(IdAt(18, 5), inner);
        ASSERT_EQ(IdAt(20, 2), 2);
        ASSERT_EQ(IdAt(28, 5), 10);
        ASSERT_NE(Data()->GetPiece(wxS("P")), nullptr);
        ASSERT_NE(Data()->GetPiece(wxS("Q")), nullptr);
    }

    CDataManage* Data() const { return m_canvas->GetDM(); }
    CFlagGroup& Flags() const { return Data()->GetFlags(); }

    // Where flag i is picked: its reference point.
    wxPoint FlagPixel(int i) const
    {
        float x = 0, y = 0;
        CFlagBase* flag = Flags().GetFlag(i);
        EXPECT_TRUE(flag && flag->GetPos(x, y, false)) << "flag " << i;
        return At(x, y);
    }

    std::string Record(const CFlagBase& flag) const
    {
        CMemFile f;
        flag.Save(&f);
        return std::string(f.GetData(), size_t(f.GetLength()));
    }

    // The dialog's text field of that id takes the text as typed.
    static void TypeText(wxWindow* dialog, int id, const char* text)
    {
        wxTextCtrl* field = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id));
        ASSERT_NE(field, nullptr) << "no text field " << id;
        field->SetValue(wxString::FromUTF8(text));
    }

    // The free line's id, and P's inner line's.
    static constexpr int L = 1;
    static constexpr int inner = 6;
};
