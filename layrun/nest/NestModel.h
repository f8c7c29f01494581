#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "layrun/nest/NestProblem.h"
#include "layrun/nest/NestShape.h"
#include "layrun/nest/NoFitPolygon.h"

// One instance to be laid: its piece, the shapes (orientations) it may take
// and, when the problem gives one, where it starts.
struct NESTITEM
{
    int piece = -1;
    std::vector<int> shapes;
    bool hasStart = false;
    int startShape = -1;
    double startX = 0;
    double startY = 0;
};

// Where an instance lies in a layout: its shape (-1 while it is not laid)
// and the corner of that shape's box.
struct NESTSTATE
{
    int shape = -1;
    double x = 0;
    double y = 0;
};

// One instance that stays where it is.
struct NESTFIXED
{
    int piece = -1;
    int shape = -1;
    double x = 0;
    double y = 0;
};

// A problem made ready for the search: the shapes of every orientation in
// use, the no-fit polygon of every pair the search can meet, the strip's
// free band and the figures that bound the result.
class CNestModel
{
public:
    // Builds everything, the no-fit polygons on the given number of threads.
    // False, with a reason, for a problem that cannot be nested at all (a
    // strip without room, an outline without area) or when stop was raised.
    // Kept instances that overlap each other deeper than keptTolerance, or
    // leave the cloth by more, refuse the problem (when it is not negative).
    bool Prepare(const CNestProblem& problem, int threads, const std::atomic<bool>* stop, std::string& error,
                 double keptTolerance = -1);
    bool KeptConflict() const { return m_keptConflict; }

    const CNestProblem& Problem() const { return *m_problem; }
    double Scale() const { return m_scale; }
    // Depths up to this count as touching.
    double Tolerance() const { return m_tolerance; }
    double Left() const { return m_left; }
    double Bottom() const { return m_bottom; }
    double Top() const { return m_top; }

    int ShapeCount() const { return int(m_shapes.size()); }
    const CNestShape& Shape(int id) const { return m_shapes[size_t(id)]; }
    // The polygon of a moving shape against a shape that stays; only pairs
    // whose moving shape some item may take exist.
    const CNoFitPolygon& Nfp(int fixedShape, int movingShape) const
    {
        return m_nfp[size_t(fixedShape) * m_shapes.size() + size_t(movingShape)];
    }

    const std::vector<NESTITEM>& Items() const { return m_items; }
    const std::vector<NESTFIXED>& Fixed() const { return m_fixed; }
    // Instances left out because no orientation fits across the strip, by
    // piece index.
    const std::vector<int>& Dropped() const { return m_dropped; }

    // The used length can be no shorter than this.
    double LowerBound() const { return m_lowerBound; }
    // The area of every instance laid, kept ones included.
    double TotalArea() const { return m_totalArea; }
    // The used length of the kept instances alone (the left margin when none).
    double FixedLength() const { return m_fixedLength; }

    // Checks a layout of all items on the shapes' bodies, apart from the
    // no-fit polygons: inside the band, and no two pieces sharing area.
    // False, with what is wrong, otherwise.
    bool Verify(const std::vector<NESTSTATE>& state, std::string& fault) const;

private:
    int ShapeOf(int piece, double angle, bool flip, std::string& error);

    const CNestProblem* m_problem = nullptr;
    double m_scale = 1;
    double m_tolerance = 0;
    double m_gap = 0;
    double m_grow = 0;
    double m_left = 0;
    double m_bottom = 0;
    double m_top = 0;
    std::vector<CNestShape> m_shapes;
    std::vector<CNoFitPolygon> m_nfp;
    std::vector<NESTITEM> m_items;
    std::vector<NESTFIXED> m_fixed;
    std::vector<int> m_dropped;
    double m_lowerBound = 0;
    double m_totalArea = 0;
    double m_fixedLength = 0;
    bool m_keptConflict = false;

    bool CheckKept(double tolerance, std::string& error);
};
