#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <wx/string.h>

#include "garvel/piece/FlagBase.h"
#include "output/PolylineFArray.h"

class CBSpline;
class CDataObj;
class CPointF;
class CPolylineF;

// A notch, or a row of equal notches, on one edge of a piece (a line or a
// spline): placed by distance from one end of the edge or attached to a
// point, spaced by a step or spread evenly, on one side of the edge, in the
// shape of its cut type (1 to 16; 17 to 19 have no shape).
class GARVEL_API CFlag : public CFlagBase
{
public:
    // A row never produces more notches than this, whatever its stored
    // count says, so a damaged count cannot stall drawing or output.
    static constexpr int MaxNotches = 1000;

    // Where one notch of the row stands: the point P on the edge (moved
    // across it by the offset, except for the cut types 15 and 16), the unit
    // tangent T along the measuring direction, the unit normal N towards
    // the flag's side, and the position parameter t on the edge.
    struct Frame
    {
        float px, py, tx, ty, nx, ny, t;
    };
    // A sample of a band notch (cut types 8 to 11, 15, 16): a point of the
    // band's curve and the normal there, towards the flag's side.
    struct BandPoint
    {
        double x, y;
        float nx, ny;
    };
    struct Notch
    {
        Frame frame;
        // 8 to 11 and 16: the band curve at steps of 0.5 cm; 15: the band
        // curve's drawing samples with the edge's normal there. Empty when
        // the band has no curve.
        std::vector<BandPoint> band;
        // Band types, for picking: the band curve at twice its length in
        // steps (at least 2), with the band curve's own normals.
        std::vector<BandPoint> pick;
        // Cut type 14: the ends of the larger (k = 1) and the smaller arc,
        // x1, y1, x2, y2 each, shifted by the offset.
        float arcEnds[2][4];
    };

    // Cut type, width and height from the [CutFlag] settings, the name of
    // the cut type; one notch at distance 0 from the edge's start, on the
    // left, spread evenly with a far-end margin of 5.0.
    explicit CFlag(CDataManage* store);
    CFlag(const CFlag& other);
    ~CFlag() override;
    // Every field but the store.
    CFlag& operator=(const CFlag& other);

    void Split(int oldEdge, int first, int second) override;
    // The first notch of the row (whatever the count); with withOffset,
    // moved across the edge by the offset (not for the cut types 15 and 16).
    // False when the edge is missing or not a line or spline.
    bool GetPos(float& x, float& y, bool withOffset) override;
    float GetPos() const { return m_pos; }
    // Also detaches the notch from its point.
    void SetPos(float pos) override;
    FlagDir GetFlagDir() const override { return m_flagDir; }
    void SetFlagDir(FlagDir dir) override { m_flagDir = dir; }
    // The two records are the same bytes (selection, step and name count).
    bool operator==(const CFlagBase& other) const override;
    bool operator!=(const CFlagBase& other) const override;
    // Copies only from another notch; any other kind changes nothing.
    CFlagBase& operator=(const CFlagBase& other) override;
    CFlagBase* Clone() const override;
    // The base record, then the notch's own fields. False without a stream
    // and when a size, position, offset, step or angle is not model
    // geometry (CMathOp::IsCoordinate); a record cut short reads as zeros.
    bool Load(CMemFile* file) override;
    bool Save(CMemFile* file) const override;
    // The older layout, whose position and step grow by the per-size tables
    // it carries (the cells of this store's size); refused like Load.
    bool LoadCad1(CMemFile* file) override;
    bool HitTest(float x, float y, bool onSeam) override;
    bool Select(float x1, float y1, float x2, float y2, bool onSeam) override;
    void Draw(bool onSeam) override;
    // The outlines of every notch of the row into notches (and the centres
    // of the cut types 12 and 13 into holes, when given), when the edge is
    // a line or spline of the piece. Notches stand on their edge whatever
    // onSeam says. Nothing is emptied. Rebuilt only when the notch, its
    // edge, its point or the document's unit changed since the last call.
    void MakePolyline(CPiece* piece, CPolylineFArray* notches, CPolylineFArray* cutters,
                      CPolylineFArray* holes, bool drawing, bool onSeam) override;
    // Width, height, position, offset and step.
    void ChangeUnit(UNIT from, UNIT to) override;

    int GetType() const { return m_type; }
    void SetType(int type) { m_type = type; }
    const wxString& GetName() const { return m_name; }
    void SetName(wxString name) { m_name = name; }
    float GetWidth() const { return m_width; }
    void SetWidth(float width) { m_width = width; }
    float GetHeight() const { return m_height; }
    void SetHeight(float height) { m_height = height; }
    float GetAngle() const { return m_angle; }
    void SetAngle(float degrees) { m_angle = degrees; }
    int GetNum() const { return m_num; }
    void SetNum(int count) { m_num = count; }
    float GetOffset() const { return m_offset; }
    void SetOffset(float offset) { m_offset = offset; }
    bool GetAverage() const { return m_average; }
    void SetAverage(bool average) { m_average = average; }
    float GetStep() const { return m_step; }
    void SetStep(float step) { m_step = step; }

    // The point the first notch is attached to; null when there is none or
    // it no longer exists.
    CPointF* GetPosPt() const;
    // The stored id of that point, -1 for none.
    int GetPosPtID() const { return m_posPt; }
    // Attaches the first notch to the point (its position follows the
    // point's place on the edge) or, with null, detaches it where it is.
    void SetPosPt(CPointF* pt);
    // An id without a point detaches.
    void SetPosPt(int id);

    // The notches of the row with their frames and band samples, rebuilt
    // when something they depend on changed; empty when the edge is missing
    // or not a line or spline.
    const std::vector<Notch>& GetNotches();

protected:
    // The arc from the first point through the second to the third, around
    // (*cx, *cy) when both are given, else around the circle through the
    // three points: appended to poly, or drawn with OpenGL (times 10) when
    // poly is null. Three points on one line give the three points.
    void DrawArc(float x1, float y1, float x2, float y2, float x3, float y3, float* cx, float* cy,
                 CPolylineF* poly);
    // Whether (px, py) lies in the circular sector of that arc (its centre
    // and its points, as DrawArc makes them). False when the three points
    // have no circle.
    bool PtInArc(float px, float py, float x1, float y1, float x2, float y2, float x3, float y3, float* cx,
                 float* cy);

private:
    friend class CFlagGroup;
    // A notch whose record is read next: built without the settings, which
    // the record replaces anyway.
    struct Unread
    {
    };
    CFlag(CDataManage* store, Unread);

    // What the canvas needs of a band notch beyond its samples, made on
    // first use: the middle line it is picked by, and the curves and the
    // wave it is drawn with (at ten times the model coordinates).
    struct Canvas
    {
        Canvas();
        Canvas(Canvas&&) noexcept;
        ~Canvas();
        bool pickBuilt = false;
        std::unique_ptr<CBSpline> middle;
        bool drawBuilt = false;
        std::unique_ptr<CBSpline> base;
        std::unique_ptr<CBSpline> top;
        std::vector<double> wave;
    };
    // What the row looked like when its notches were last worked out: the
    // inputs (notch fields, edge and point geometry, unit) and the results.
    struct Geometry
    {
        std::string signature;
        std::vector<Notch> notches;
        bool shapesBuilt = false;
        CPolylineFArray outlines;
        CPolylineFArray holes;
        // Circles sampled around the origin, by radius: a row samples each
        // of its circles once.
        std::vector<std::pair<float, std::vector<float>>> circles;
        // One per notch of a band type.
        std::vector<Canvas> canvas;
    };

    // The points of the arc from the first point through the second to the
    // third, as x, y pairs, and its centre; false, with nothing written, when
    // the three points have no circle.
    static bool ArcPoints(float x1, float y1, float x2, float y2, float x3, float y3, const float* cx,
                          const float* cy, std::vector<float>& pts, float& ox, float& oy);
    // The picking and drawing curves of notch i, made when first needed.
    Canvas& PickCanvas(size_t i);
    Canvas& DrawCanvas(size_t i);
    // The ends of the two arcs of cut type 14.
    void ArcEnds(CDataObj* edge, float length, Notch& notch) const;
    void DrawNotch(const Notch& notch, size_t i);
    bool HitNotch(const Notch& notch, size_t i, float x, float y);
    bool SelectNotch(const Notch& notch, float xmin, float ymin, float xmax, float ymax) const;
    // T and N of the notch, turned by the angle for the cut types whose
    // marks turn.
    void TurnedFrame(const Frame& f, float& tx, float& ty, float& nx, float& ny) const;

    // The edge when it is a line or spline, with its length (at least
    // 0.00001).
    CDataObj* GetEdgeObj(float& length) const;
    // The distance of the first notch from the edge's start, and the
    // spacing of the row, on an edge of that length; with usePoint, an
    // attached point places the first notch.
    void Distances(CDataObj* edge, float length, bool usePoint, float& first, float& spacing) const;
    // The frame of a notch at position parameter t on the edge.
    Frame FrameAt(CDataObj* edge, float t) const;
    // N from T: a quarter turn towards the flag's side.
    void TurnToSide(float tx, float ty, float& nx, float& ny) const;
    // How many notches the row produces.
    int NotchCount() const;
    std::string Signature(CDataObj* edge) const;
    void Rebuild(CDataObj* edge, float length);
    // Samples are taken from budget; a band that would need more than is
    // left stays empty, and so do the later ones of the row.
    void BuildBand(CDataObj* edge, float length, Notch& notch, size_t& budget);
    void BuildShape(const Notch& notch, CPolylineFArray& out, CPolylineFArray& holes);
    // The samples of a circle of that radius around the origin, as x, y
    // pairs.
    const std::vector<float>& CircleRing(float radius);
    // False when a number read is not model geometry.
    bool LoadFields(CMemFile* file, bool older);

    int m_type;
    wxString m_name;
    float m_width;
    float m_height;
    float m_angle = 0;
    FlagDir m_flagDir = FLAGDIR_LEFT;
    int m_posPt = -1;
    float m_pos = 0;
    int m_num = 1;
    float m_offset = 0;
    bool m_average = true;
    float m_step = 5.0f;

    std::unique_ptr<Geometry> m_geometry;
};

