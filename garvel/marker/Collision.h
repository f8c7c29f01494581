#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "garvel/GarvelExport.h"
#include "garvel/marker/CollidingContours.h"
#include "garvel/marker/Contour.h"
#include "garvel/marker/PointF.h"

// Decides whether two sets of closed contours touch or overlap, and on
// request where their edges cross, which contour lies wholly inside another
// and how deep two contours run into each other. The marker keeps one engine
// with a contour per placed piece; the pieces being moved form a second
// engine, and Collide tests one against the other.
//
// Touching counts: edges meet with their end points included, so pieces that
// share a point or an edge collide. Edges that overlap along one line do not
// cross by themselves, but the edges next to them meet the line at its ends.
// Crossings and the inside test are decided exactly for float coordinates:
// the side tests behind them fall back on exact arithmetic where double
// precision cannot tell, so a touch is never lost and a hair's gap never
// closed by rounding. The circles that reject far contours first are
// rounded outwards.
//
// The contours always hold world coordinates. The pose (position, turn,
// scale, hot spot) only remembers the accumulated transformation; every pose
// change is applied to the vertices, the circles and the bound at once.
class GARVEL_API CCollision
{
private:
    struct CWork;
    struct CWorkFree
    {
        void operator()(CWork* work) const;
    };

public:
    struct CCircleF
    {
        _PointF center;
        float radius = 0;
    };

    CCollision();
    // Copies the contours, the pair records, the bound, the pose and the
    // options; the copied records point at the copy's own contours (and at
    // the other engine's, as before).
    CCollision(const CCollision& other);
    virtual ~CCollision();
    // Copies the contours, the bound, the pose and the options. The pair
    // records stay, but those that pointed at this engine's former contours
    // must no longer be followed.
    CCollision& operator=(const CCollision& other);

    // Gives the contour one outline circle around all its edges, turns it
    // clockwise when it ran the other way, appends a copy and renews the
    // bound. The given contour itself receives the circle and the turn, so
    // it stays equal to the copy.
    void AddContour(CContour& contour);
    // Removes the first contour with this id, if any, and renews the bound.
    void DeleteContour(int id);
    // Switches the first contour with this id, if any, and renews the bound
    // (which covers disabled contours too).
    void EnableContour(int id, bool on);
    // After contours were filled or moved through GetContours: turns them
    // clockwise where needed, gives each a fresh outline circle and renews
    // the bound.
    void PrepareCollide();
    // After contours were filled in place through GetContours: prepares
    // them as AddContour of each followed by PrepareCollide would, to the
    // same vertices, circles and bound.
    void PrepareAsAdded();
    // True when an enabled contour of this engine collides with an enabled
    // contour of other. reset empties the pair records first; only a reset
    // call computes penetration depths. In fast mode the first collision
    // ends the test and nothing is recorded.
    bool Collide(const CCollision& other, bool reset);

    // The pair records and working memory of tests made through Probe, one
    // for each thread that tests against an engine shared for reading.
    class GARVEL_API CProbe
    {
    public:
        CProbe();
        ~CProbe();
        CProbe(const CProbe&) = delete;
        CProbe& operator=(const CProbe&) = delete;
        const std::vector<CCollidingContours>& GetCollisionInfo() const { return m_records; }

    private:
        friend class CCollision;
        std::vector<CCollidingContours> m_records;
        std::unique_ptr<CWork, CWorkFree> m_work;
    };
    // Measures now what tests would measure on demand, so that several
    // threads may Probe the engine at once until it next changes.
    void PrepareProbes() const;
    // Collide (other, true) with the records kept in probe: the very same
    // records, the engine itself left as it is. Other engines may be probed
    // from other threads meanwhile; other is measured as Collide measures
    // it, so it belongs to the calling thread.
    bool Probe(const CCollision& other, CProbe& probe) const;
    // Renews the bound from every vertex of every contour.
    void CalculateRadius();

    // Every change of the contours is stamped, with stamps that are unique
    // over all engines. A test of contours confined to a box answers as it
    // did at a stamp while UnchangedWithin (stamp, box) holds: since then no
    // contour was added, removed or switched whose vertices reach into the
    // box (borders included), and nothing else changed the contours (a
    // move, a turn, editing through GetContours, an assignment).
    uint64_t GetChangeStamp() const { return m_stamp; }
    bool UnchangedWithin(uint64_t since, float minX, float minY, float maxX, float maxY) const;
    // The box of every vertex of every contour; false when there is none
    // or a vertex is no finite number.
    bool GetVertexBox(float& minX, float& minY, float& maxX, float& maxY) const;

    bool IsInsideTest() const { return m_insideTest; }
    void EnableInsideTest(bool on) { m_insideTest = on; }
    bool IsCalcuCross() const { return m_calcuCross; }
    void EnableCalcuCross(bool on) { m_calcuCross = on; }
    bool IsCalcuCrossNormal() const { return m_calcuCrossNormal; }
    void EnableCalcuCrossNormal(bool on) { m_calcuCrossNormal = on; }
    bool IsCalcuMeta() const { return m_calcuMeta; }
    void EnableCalcuMeta(bool on) { m_calcuMeta = on; }
    bool IsCalcuDepth() const { return m_calcuDepth; }
    // The depth is read from the crossing points and their edges, so asking
    // for it asks for those too; giving it up leaves them as they are.
    void EnableCalcuDepth(bool on);
    bool IsFastCollision() const { return m_fastCollision; }
    void EnableFastCollision(bool on) { m_fastCollision = on; }

    // For reading and for direct editing; call PrepareCollide after editing.
    // The container keeps its elements in place when it grows, so the pair
    // records that point at them survive added contours. Asking for it
    // drops what the engine keeps about the contours' extents, which the
    // next Collide measures again.
    std::deque<CContour>* GetContours()
    {
        m_indexFresh = false;
        NoteChange();
        return &m_contours;
    }
    std::vector<CCollidingContours>* GetCollisionInfo() { return &m_collisionInfo; }

    // ---- pose
    void Offset(float dx, float dy);
    // Offset, and then every contour's circle and the bound made from the
    // moved vertices as PrepareAsAdded makes them, without turning any
    // contour: the very floats of adding the moved contours afresh, for a
    // caller that knows none of them would be turned now.
    void OffsetPrepared(float dx, float dy);
    // Moves everything by the difference to the present position.
    void SetPos(float x, float y);
    // Sets the position without moving anything.
    void InitPos(float x, float y) { m_pos = _PointF(x, y); }
    _PointF GetPos() const { return m_pos; }
    // Turns everything by a degrees counter-clockwise about pos + hotspot.
    void Rotate(float a);
    void SetAngle(float a);
    float GetAngle() const { return m_angle; }
    // The turn centre relative to the position, so that it moves along.
    void SetRotateHotspot(const _PointF& hotspot) { m_hotspot = hotspot; }
    _PointF GetRotateHotspot() const { return m_hotspot; }
    // Scales every vertex about pos from the present factors to these.
    // Nothing happens when they are the present ones or when either is 0;
    // negative factors mirror.
    void SetScale(float sx, float sy);
    _PointF GetScale() const { return m_scale; }
    // CContour::Optimize on every contour.
    void Optimize(float tolerance);

protected:
    // Fresh outline circle for every contour, turned clockwise first.
    void calculate_smallest_enclosing_discs();
    // The circumcircle of the points' bounding box plus 0.01, which is
    // cheaper than the smallest enclosing circle and as good for rejecting
    // far contours. No points give the box of the single point (0, 0).
    static CCircleF minimum_enclosing_disc(const std::vector<_PointF>& points);
    // Edge crossings of two contours; with useCircles only where their
    // outline circles meet. A collision in full mode appends a record.
    bool ContoursCollide(const CContour& a, const CContour& b, bool useCircles);
    // Even-odd rule; never inside a noInside contour. A point on the outline
    // may fall either way; the engine only asks about points off it.
    static bool point_inside_contour(const _PointF& p, const CContour& contour);
    // Inside any contour, enabled or not.
    bool point_inside(const _PointF& p) const;
    // Whether the closed segments a and b (x0, y0, x1, y1) meet. Segments on
    // one line give collinear when they share a point, false when apart.
    static bool intersects(const float* a, const float* b, bool collinear);
    // Where the lines of a and b cross; the mean of the four ends for
    // segments on one line, a's start for parallel ones.
    static _PointF get_intersection(const float* a, const float* b);
    // The segment's direction turned a quarter counter-clockwise, unit
    // length; (0, 0) for a segment of no length.
    static _PointF normal(const float* segment);
    static _PointF midpoint(const _PointF& p, const _PointF& q);
    // Whether the boxes of the edges va[ia0]-va[ia1] and vb[ib0]-vb[ib1]
    // overlap, borders included.
    static bool line_bounding_box_overlap(const std::vector<_PointF>& va, const std::vector<_PointF>& vb,
                                          unsigned int ia0, unsigned int ib0,
                                          unsigned int ia1, unsigned int ib1);
    // Normal, depth and depth points of every record, from its crossings.
    static void calculate_penetration_depth(std::vector<CCollidingContours>& records);

    // Every contour replaced by its convex hull, with fresh circles.
    void calculate_convex_hulls();
    // The hull corners clockwise from the leftmost vertex (the highest of
    // them), over the upper side to the rightmost (the lowest of them) and
    // back; vertices on a hull edge are left out, whichever way the polygon
    // runs. Vertices all on one line give its two ends; fewer than three
    // vertices come back as they are.
    static std::vector<_PointF> convex_hull_from_polygon(const std::vector<_PointF>& v);
    // Positive when c lies left of the line from a to b (y up).
    static float point_right_of_line(const _PointF& a, const _PointF& b, const _PointF& c);

    std::deque<CContour> m_contours;
    std::vector<CCollidingContours> m_collisionInfo;
    CCircleF m_bound;
    _PointF m_pos;
    float m_angle = 0;
    _PointF m_scale{1, 1};
    _PointF m_hotspot;
    bool m_insideTest = false;
    bool m_calcuCross = false;
    bool m_calcuCrossNormal = false;
    bool m_calcuMeta = false;
    bool m_calcuDepth = false;
    bool m_fastCollision = true;

private:
    void Turn(double degrees);
    void CopyFrom(const CCollision& other);
    // Collide into the given records, with the given working memory or,
    // without, the engine's own.
    bool Test(const CCollision& other, bool reset, std::vector<CCollidingContours>& records, CWork* work) const;
    // Stamps a change of everything, or of the one contour.
    void NoteChange() const;
    void NoteChange(const CContour& contour);

    // The changes of single contours after the last change of everything,
    // with the boxes of their vertices; the oldest are forgotten (as a
    // change of everything) when there are many.
    struct CChange
    {
        uint64_t stamp;
        float minX, minY, maxX, maxY;
    };
    mutable std::vector<CChange> m_changes;
    mutable uint64_t m_stamp = 0;
    mutable uint64_t m_wholeChange = 0;

    // The boxes of every contour and of runs of its edges, so that Collide
    // passes over far contours and far stretches of near ones without
    // looking at their vertices. Measured on demand and kept until the
    // contours change; moves follow it exactly, and copies take it along.
    // Because Collide may measure the other engine too, an engine is not
    // to be used from two threads at once, even for reading, but through
    // Probe after PrepareProbes.
    struct CIndex;
    struct CIndexFree
    {
        void operator()(CIndex* index) const;
    };
    const CIndex& Index() const;
    mutable std::unique_ptr<CIndex, CIndexFree> m_index;
    mutable bool m_indexFresh = false;
};
