#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

class CDataManage;
class CPieceData;
class CPointF;
class CPolylineFBase;

// Turns the outlines an HPGL plot import extracted into drawing objects of
// one size's store: each polyline of two points a line, of three or more a
// spline through its points as they are; outside structure mode each piece
// data also a piece of its frame and inner lines.
//
// Polylines of one piece data that meet share their points: a plotted point
// is the first point made for the piece data that lies within Tolerance of
// it in x and in y, else a new one. Nothing is shared between piece data.
// The lookup keeps the points in cells of Tolerance, so a plot of many
// points is turned in about linear time with the result of a walk of the
// list in order.
class CPlotImport
{
public:
    static constexpr float Tolerance = 0.01f;

    explicit CPlotImport(CDataManage* store);

    // One piece data into the store: with structure only its inner lines,
    // as plain objects; otherwise its frame and inner lines and a piece of
    // its name that holds them.
    void AddPieceData(const CPieceData& data, bool structure);
    // Whether a document can hold what AddPieceData makes of the piece data
    // and open it again: every point of the polylines it turns into objects
    // a model coordinate (CMathOp::IsCoordinate, in centimetres).
    static bool Holds(const CPieceData& data, bool structure);

    // Forgets the points of the piece data before.
    void BeginPieceData();
    // The object made of the polyline (a line for two points, a points-only
    // spline for more); -1 and nothing made for fewer than two points.
    int AddPolyline(const CPolylineFBase& polyline);
    // The first point of this piece data within Tolerance of (x, y), or a
    // new point of the store there.
    CPointF* FindOrNewPoint(float x, float y);

private:
    static int64_t Cell(float v);
    static uint64_t Key(int64_t cx, int64_t cy);

    CDataManage* m_store;
    // The points of the current piece data in the order they were made.
    std::vector<CPointF*> m_points;
    // Positions in m_points by cell, each list ascending.
    std::unordered_map<uint64_t, std::vector<uint32_t>> m_cells;
};
