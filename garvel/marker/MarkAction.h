#pragma once

#include "garvel/GarvelExport.h"
#include "garvel/marker/CurMarkPiece.h"

class COneMark;
class CPieceData;
class CPieceDataArray;
class CPieceDataArrayPtr;

// Picking on one marker, the overlap test of two placed instances, and a
// drop of the pieces in hand that slides them along the drag and pushes
// them out of overlaps. The instances are the marker's cached ones: their
// cached box and their cutting outline are what the tests read, so both
// pieces given to IsOverlapped must have had UpdateBox after their last
// transform.
class GARVEL_API CMarkAction
{
public:
    explicit CMarkAction(COneMark* mark);
    CMarkAction(const CMarkAction&) = default;
    CMarkAction& operator=(const CMarkAction&) = default;
    virtual ~CMarkAction();

    // The first instance (placed or parked; placement order, then instance
    // order) whose box holds the point strictly and whose outline holds it.
    bool HitTest(float x, float y, CCurMarkPieces& picked);
    // Every instance overlapping the rectangle, given by any two corners.
    bool HitTest(float x1, float y1, float x2, float y2, CCurMarkPieces& picked);
    // Whether two instances overlap: their outlines cross, or one lies
    // inside the other. Boxes that only touch never overlap; an instance
    // without outline points overlaps nothing.
    static bool IsOverlapped(CPieceData* a, CPieceData* b);
    // A shape whose outline is the rectangle with corners (x1, y1) and
    // (x2, y2), box updated: what picking by rectangle tests against.
    static CPieceData RectangleShape(float x1, float y1, float x2, float y2);

    // Drops the pieces in hand where they are, pushed out of any overlap by
    // the shortest moves and then settled back as far as they fit; parked
    // when they start more than 10 cm beyond the marker's measured end. On
    // success they become placements and the task's pieces in hand are
    // emptied; otherwise nothing changes.
    bool DropPiece(CCurMarkPieces& pieces);
    // The same after sliding them along (dx, dy) as far as they fit.
    bool DropPiece(CCurMarkPieces& pieces, float dx, float dy);

    float GetClothLeft() const { return m_clothLeft; }
    float GetClothTop() const { return m_clothTop; }
    float GetClothRight() const { return m_clothRight; }
    float GetClothBottom() const { return m_clothBottom; }

protected:
    // Whether the segments cross; segments whose boxes only touch never do.
    static bool IsLineCrossed(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
    // The usable cloth around x: the cloth less its cloth space, or the
    // page that holds x when the task pages.
    void CalcuClothRect(float x, float length, float width);
    // Whether the shapes fit: inside the cloth and overlapping no instance
    // but those the pieces in hand came from. hits, when given, collects
    // what they overlap (null for the cloth border).
    bool CanDrop(CCurMarkPieces& pieces, CPieceDataArray& shapes, CPieceDataArrayPtr* hits);
    bool IsOverlapped(CPieceDataArray& shapes, CPieceDataArrayPtr& hits);
    bool PiecesInCloth(CPieceDataArray& shapes);
    // The push out of the hits: per shape and hit the shortest of the four
    // axis moves, and back inside the cloth. False for no push.
    bool CalcuMoveDir(CPieceDataArray& shapes, CPieceDataArrayPtr& hits, float& dist, float& dirX, float& dirY);

private:
    // The placing shapes of the pieces in hand, grown by the spacing; false
    // when a piece in hand has no marker-side piece.
    bool MakeShapes(CCurMarkPieces& pieces, CPieceDataArray& shapes);
    // Each piece in hand takes the centre of its shape, growth taken back.
    void TakeCentres(CCurMarkPieces& pieces, CPieceDataArray& shapes, bool waiting);
    // The marker's measured length in cm, not negative.
    float MarkLength() const;

    COneMark* m_mark;
    float m_clothLeft = 0;
    float m_clothTop = 0;
    float m_clothRight = 0;
    float m_clothBottom = 0;
};
