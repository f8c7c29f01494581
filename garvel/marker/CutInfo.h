#pragma once

#include <wx/string.h>

#include "garvel/GarvelExport.h"
#include "garvel/marker/CurMarkPiece.h"
#include "garvel/marker/OnePiece.h"
#include "garvel/marker/PieceMarkMethod.h"

class CCutPiece;
class CMemFile;
class COneMark;
class CPieceData;

// One cut of a placed piece instance in two along a straight line: the
// piece that was cut (a task piece, or a half of another cut), how its
// instance lay, the line in marker coordinates (cm), the seam width given
// to the cut edges, and the two halves, which are pieces of their own. A
// half is named after the source with "@" (first) or "$" (second) added.
//
// The halves' pieces are not stored: DoCut makes them again from the
// source.
class GARVEL_API CCutInfo
{
public:
    // What a record takes at least: three identities with empty strings, a
    // placement with an empty label, the seam and the line.
    static constexpr int MinRecordSize = 3 * ONEPIECE::MinRecordSize + PIECEMARKMETHOD::MinRecordSize + 5 * 4;

    explicit CCutInfo(CCutPiece* owner);
    // The source's identity (without its piece), its placement and the line;
    // no halves yet.
    CCutInfo(CCutPiece* owner, const ONEPIECE& source, const PIECEMARKMETHOD& method, float x1, float y1, float x2,
             float y2, float seam);
    virtual ~CCutInfo();
    CCutInfo(const CCutInfo&) = delete;
    CCutInfo& operator=(const CCutInfo&) = delete;

    // Line and placement to their defaults, seam 1, the halves' pieces
    // deleted and the source's forgotten; the names stay.
    void Destroy();
    // The same source, placement, line and seam for another list; no halves
    // until its next DoCut.
    CCutInfo* Clone(CCutPiece* owner) const;

    // Source, placement, seam, line, first and second half. Load is false
    // at the first value it cannot read; Save only without a stream.
    bool Save(CMemFile* f) const;
    bool Load(CMemFile* f);

    // Makes the halves again from the source as its instance lay; false,
    // without halves, when there is no source piece or the line does not cut
    // it in two.
    bool DoCut(COneMark* mark);

    // The identity is one of the halves.
    bool IsCutPiece(const ONEPIECE& id) const;
    // The source is that piece.
    bool IsRootPiece(const COneMark* mark, const CPieceData* piece);
    // The source is no half of another cut: this cut is of a task piece.
    bool IsRootPiece() const;
    // No instance of a half, nor of anything cut from the halves, is parked.
    bool IsMarked(const COneMark* mark) const;
    // Takes the cut out of the marker: one fewer of the task piece marked,
    // the halves' placements, instances and contours gone.
    void Delete(COneMark* mark);
    // The halves as new pieces in hand at the centres of their boxes.
    void CreateMarkInfo(CCurMarkPieces* pieces, bool waiting) const;
    // True when any identity changed.
    bool RenameDesignFileName(const wxString& from, const wxString& to);

    CCutPiece* GetOwner() const { return m_owner; }
    const ONEPIECE& GetSource() const { return m_source; }
    const ONEPIECE& GetFirst() const { return m_first; }
    const ONEPIECE& GetSecond() const { return m_second; }
    const PIECEMARKMETHOD& GetMethod() const { return m_method; }
    float GetSeam() const { return m_seam; }
    void GetLine(float& x1, float& y1, float& x2, float& y2) const;

protected:
    bool IsCutted() const { return m_first.piece && m_second.piece; }

private:
    // IsMarked with a budget of steps shared by the whole walk.
    bool IsMarked(const COneMark* mark, int& steps) const;
    void DeleteHalves();

    CCutPiece* m_owner;
    ONEPIECE m_source;
    PIECEMARKMETHOD m_method;
    float m_x1 = 0;
    float m_y1 = 0;
    float m_x2 = 0;
    float m_y2 = 0;
    float m_seam = 1.0f;
    ONEPIECE m_first;
    ONEPIECE m_second;
};
