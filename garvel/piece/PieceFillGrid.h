#pragma once

#include <cstdint>

#include "garvel/GarvelExport.h"
#include "garvel/foundation/Unit.h"
#include "output/PolylineFArray.h"

class CMemFile;
class CPiece;
class CPolylineFBase;

// One hatch pattern of a piece: single, paired or tripled lines, solid,
// dashed, zigzag or wavy, in one direction or crossed, centred on a point of
// the piece or on its outline, clipped to the piece's outline or to its
// seam-allowance outline. The lines are generated from the settings and
// kept; they go stale when the piece's outline changes and are generated
// again by GenData.
class GARVEL_API CPieceFillGrid
{
public:
    // The kind of one generated line.
    enum ltType
    {
        ltSolid = 0,
        ltDash = 1,
        ltZigzag = 2,
        ltWave = 3
    };
    // Before the position in the older record.
    static constexpr int32_t OlderPositionMarker = 0x1234FEDC;
    // Before two values of the older record that nothing uses.
    static constexpr int32_t OlderPairMarker = 0x1234FEED;
    // Hatching spreads from the centre in steps of the distance; a distance
    // so small that more steps than this would reach the outline's far
    // side is widened until they do not.
    static constexpr int MaxSteps = 1000;

    explicit CPieceFillGrid(CPiece* piece);
    CPieceFillGrid(const CPieceFillGrid& other);
    virtual ~CPieceFillGrid();
    // Every setting, the lines (copies) and the generating step; the piece
    // stays. Assigning a pattern to itself keeps it.
    CPieceFillGrid& operator=(const CPieceFillGrid& other);
    // A new pattern for the piece, assigned from this one; the caller owns
    // it.
    CPieceFillGrid* Clone(CPiece* piece) const;

    // Empties the lines; position and generating step become -1, the other
    // settings stay.
    void Destroy();
    void ChangeUnit(UNIT from, UNIT to);
    // False only without a stream.
    bool Save(CMemFile* file) const;
    // Destroy, then the record. False without a stream, when a setting
    // cannot be read or a spacing, distance or angle is not model geometry
    // (CMathOp::IsCoordinate), or when the lines that follow are damaged (a
    // count the bytes left cannot hold, a line cut short).
    bool Load(CMemFile* file);
    // The older record, which kept the lines of every size; only those of
    // the piece's own size stay, and the distance takes that size's
    // increment; refused like Load.
    bool LoadCad1(CMemFile* file);

    // Empties the lines and makes them again from the piece's outline.
    void GenData();
    // In the colour of the piece's size, at ten times the model coordinates.
    void Draw() const;
    void Offset(float dx, float dy);
    // A pattern centred on the old point is centred on the new one and
    // generated again.
    void ReplacePt(int oldId, int newId);

    int GetGenIndex() const { return m_genIndex; }
    void SetGenIndex(int index) { m_genIndex = index; }
    int GetStyle() const { return m_style; }
    void SetStyle(int style) { m_style = style; }
    bool GetCross() const { return m_cross; }
    void SetCross(bool cross) { m_cross = cross; }
    float GetSpace1() const { return m_space1; }
    void SetSpace1(float space) { m_space1 = space; }
    float GetSpace2() const { return m_space2; }
    void SetSpace2(float space) { m_space2 = space; }
    float GetAngle() const { return m_angle; }
    void SetAngle(float angle) { m_angle = angle; }
    float GetCRAngle() const { return m_crossAngle; }
    void SetCRAngle(float angle) { m_crossAngle = angle; }
    float GetDist() const { return m_dist; }
    void SetDist(float dist) { m_dist = dist; }
    bool GetConnectSew() const { return m_connectSew; }
    void SetConnectSew(bool connect) { m_connectSew = connect; }
    bool GetShowAsFlag() const { return m_showAsFlag; }
    void SetShowAsFlag(bool flag) { m_showAsFlag = flag; }
    int GetPosition() const { return m_position; }
    void SetPosition(int pointId) { m_position = pointId; }
    CPiece* GetPiece() const { return m_piece; }
    void SetPiece(CPiece* piece) { m_piece = piece; }

protected:
    // The hatching of one direction (radians) over the outline from the
    // centre, in steps of dist.
    void GenData(const CPolylineFBase& outline, float cx, float cy, float angle, float dist);
    // One line through (bx, by) along (dx, dy), clipped to the outline;
    // whether it gave a piece.
    bool GenData(const CPolylineFBase& outline, float bx, float by, float dx, float dy, int type);
    // One piece from (x1, y1) to (x2, y2) drawn as a line of the type.
    void AddData(float x1, float y1, float x2, float y2, int type);

private:
    friend class CPieceFill;
    // The lines of the style's group as (offset from the group's place,
    // line type), from lower to upper; none for an unknown style.
    int GroupLines(float offsets[3], int types[3]) const;
    UNIT DocumentUnit() const;
    // Whether the spacings, angles and distance are model geometry, as a
    // record must hold them.
    bool SettingsAreGeometry() const;

    int m_genIndex = -1;
    int m_style = 1;
    bool m_cross = true;
    float m_space1 = 1.0f;
    float m_space2 = 1.0f;
    float m_angle = 45.0f;
    float m_crossAngle = 90.0f;
    float m_dist = 10.0f;
    bool m_connectSew = false;
    bool m_showAsFlag = false;
    int m_position = -1;
    CPolylineFArray m_lines;
    CPiece* m_piece;
};
