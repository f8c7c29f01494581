#pragma once

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "tests/design/tools/ToolFixture.h"
#include "tests/garvel/history/PieceFixture.h"

// Two pieces side by side for the tools that join, cut and fill pieces:
// "A" on the rectangle (0, 0)-(20, 10) (objects 1 to 4) and "B" on
// (30, 0)-(50, 10) (5 to 8); the free line 9 from (4, 3) to (16, 3) and
// the line 10 from (4, 7) to (16, 7), an inner line of "A"; the line 11
// from (12, -5) to (12, 15) that crosses "A" and the line 12 from
// (-10, -5) to (-10, 15) beside everything.
class TwoPiecesTest : public ToolTest
{
protected:
    void OpenTwoPieces()
    {
        PieceSteps::PieceForm a;
        a.name = wxS("A");
        a.frame = {1, 2, 3, 4};
        a.inner = {10};
        a.keepOld = false;
        PieceSteps::PieceForm b;
        b.name = wxS("B");
        b.frame = {5, 6, 7, 8};
        b.keepOld = false;
        Open({{1, Steps::Rect(0, 0, "20", "10")},
              {1, Steps::Rect(30, 0, "20", "10")},
              {2, Steps::Line(4, 3, 16, 3)},
              {2, Steps::Line(4, 7, 16, 7)},
              {2, Steps::Line(12, -5, 12, 15)},
              {2, Steps::Line(-10, -5, -10, 15)},
              {16, PieceSteps::Piece(a)},
              {16, PieceSteps::Piece(b)}});
        CDataManage* data = m_canvas->GetDM();
        ASSERT_NE(data->GetPiece(wxS("A")), nullptr);
        ASSERT_NE(data->GetPiece(wxS("B")), nullptr);
        ASSERT_TRUE(data->GetPiece(wxS("A"))->IsInnerObj(10));
        ASSERT_EQ(IdAt(12, -3), 11);
    }

    // The point at the fraction f of the object's way from its first point
    // to its last.
    wxPoint Along(int id, float f) const
    {
        const CDataObj* object = m_canvas->GetDM()->GetObject(id);
        const CPointF* a = object->Point(0);
        const CPointF* b = object->Point(object->NumPoints() - 1);
        return At(a->x() + (b->x() - a->x()) * f, a->y() + (b->y() - a->y()) * f);
    }

    bool IsSelected(int id) const { return m_canvas->GetDM()->GetObject(id)->IsSelected(); }
};
