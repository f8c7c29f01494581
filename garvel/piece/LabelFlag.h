#pragma once

#include <wx/string.h>

#include "garvel/piece/FlagBase.h"

class CPiece;

// A line of text on a piece, or free on the drawing. On a piece it is placed
// by its offset from the centre of the piece's bounding box, so it moves and
// turns with the piece and is written into the piece's output outlines; a
// free label stands at its absolute place and has no output. The text is
// laid out with its lower-left corner at that place and turned about it.
class GARVEL_API CLabelFlag : public CFlagBase
{
public:
    // Free, empty, at (0, 0), unturned; the height from the [CutFlag]
    // LabelHeight setting.
    explicit CLabelFlag(CDataManage* store);
    CLabelFlag(const CLabelFlag& other) = default;
    // Every member but the store.
    CLabelFlag& operator=(const CLabelFlag& other);

    // The base parts and every member, exactly.
    bool operator==(const CFlagBase& other) const override;
    bool operator!=(const CFlagBase& other) const override;
    // Copies only from another label; any other kind changes nothing.
    CFlagBase& operator=(const CFlagBase& other) override;
    CFlagBase* Clone() const override;
    // The base record, then the label's own fields. False without a stream
    // and when the place, height or angle is not model geometry
    // (CMathOp::IsCoordinate).
    bool Load(CMemFile* file) override;
    bool Save(CMemFile* file) const override;
    // The older layout, whose place may grow by a per-size table (the cells
    // of this store's size); refused like Load.
    bool LoadCad1(CMemFile* file) override;
    // Around the text's middle line, half its height to either side. An
    // empty text, or a label of a piece that no longer exists, is never
    // hit, selected or drawn. onSeam plays no part.
    bool HitTest(float x, float y, bool onSeam) override;
    bool Select(float x1, float y1, float x2, float y2, bool onSeam) override;
    // Also nothing while its piece is hidden.
    void Draw(bool onSeam) override;
    // The text outlines into notches, for the label's own piece only.
    void MakePolyline(CPiece* piece, CPolylineFArray* notches, CPolylineFArray* cutters,
                      CPolylineFArray* holes, bool drawing, bool onSeam) override;
    // X, Y and the height.
    void ChangeUnit(UNIT from, UNIT to) override;

    const wxString& GetPieceName() const { return m_pieceName; }
    void SetPieceName(const wxString& name) { m_pieceName = name; }
    // With a piece: the offset from the centre of its bounding box;
    // free: the place itself.
    float GetX() const { return m_x; }
    void SetX(float x) { m_x = x; }
    float GetY() const { return m_y; }
    void SetY(float y) { m_y = y; }
    float GetHeight() const { return m_height; }
    void SetHeight(float height) { m_height = height; }
    // Degrees, counter-clockwise.
    float GetAngle() const { return m_angle; }
    void SetAngle(float degrees) { m_angle = degrees; }
    const wxString& GetLabel() const { return m_label; }
    void SetLabel(const wxString& text) { m_label = text; }

    // Where the text's lower-left corner stands: the piece's centre plus the
    // offset, or the place of a free label. False when the label names a
    // piece the store does not have.
    bool GetAnchor(float& x, float& y) const;

private:
    friend class CFlagGroup;
    struct Unread
    {
    };
    // A label whose record is read next: built without the settings.
    CLabelFlag(CDataManage* store, Unread);

    // The piece the label names; null for a free label or a missing piece.
    CPiece* GetPiece() const;
    // False when a number read is not model geometry.
    bool LoadFields(CMemFile* file, bool older);

    wxString m_pieceName;
    float m_x = 0;
    float m_y = 0;
    float m_height;
    float m_angle = 0;
    wxString m_label;
};
