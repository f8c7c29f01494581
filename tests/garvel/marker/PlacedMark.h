#pragma once

#include <deque>
#include <string>

#include "garvel/marker/MarkData.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceData.h"
#include "tests/garvel/marker/MarkPieces.h"

// The piece in hand, new, with its box centre at (x, y): what a drop places.
inline CCurMarkPieces NewInHand(CPieceData& p, float x, float y, bool waiting = false)
{
    CCurMarkPieces list;
    list.Add(MarkPieces::Hand(p, x, y, waiting));
    return list;
}

// A marker of one task for the cutting and drawing tests. Pieces are
// rectangles from the origin (MarkPieces::Rectangle) and each is its own
// target; Place lays one instance with its box centre at (x, y), turned and
// mirrored by the flags and angle when given. A piece
// placed at its own box centre (w / 2, h / 2) keeps its coordinates.
struct PlacedMark
{
    CMarkData task;
    COneMark mark{&task};
    std::deque<CPieceData> pieces;

    PlacedMark()
    {
        // No texts or grain line in the cut files unless a test asks.
        task.EnableShowSize(false);
        task.EnableShowGrain(false);
    }

    CPieceData& Piece(const std::string& name, float w, float h)
    {
        pieces.emplace_back();
        CPieceData& p = pieces.back();
        MarkPieces::Rectangle(p, "g.dgn", "M", name.c_str(), w, h);
        p.SetTextHeight(1);
        p.CalcuArea();
        mark.AddTargetPiece(&p, false, 100);
        return p;
    }

    void Place(CPieceData& p, float x, float y, bool waiting = false, uint8_t flags = 0, float angle = 0)
    {
        CCurMarkPieces list = NewInHand(p, x, y, waiting);
        list[0].method.flags = flags;
        list[0].method.angle = angle;
        mark.AddMarkInfo(list);
    }
};
