/*
 * Builds drawing objects in a CDataManage from the polylines of a piece data, merging plotted
 * points that lie close together. AddPieceData first calls BeginPieceData, which empties the point
 * list and the cell map. It then hands each polyline to AddPolyline, which passes every vertex
 * through FindOrNewPoint before making a line or a spline. FindOrNewPoint reads and extends
 * m_points and m_cells together, so the two stay in step until the next BeginPieceData.
 */
#include "design/app/PlotImport.h"

#include <cmath>
#include <limits>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/Line.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/marker/PieceData.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "output/PolylineFArray.h"

namespace {
// Object kinds handed to CPiece::AddObject: frame polylines are added with the first, inner
// polylines with the second.
enum
{
    FrameObject = 1,
    InnerObject = 3
};
} // namespace

CPlotImport::CPlotImport(CDataManage* store) : m_store(store) {}

void CPlotImport::BeginPieceData()
{
    m_points.clear();
    m_cells.clear();
}

// Gives the grid index of a coordinate in cells of Tolerance, floor(v / 0.01), so 1.234 gives 123
// and -0.005 gives -1. The clamp to ±2^40 keeps the conversion to int64_t in range for huge finite
// values.
int64_t CPlotImport::Cell(float v)
{
    // Far outside any pattern: one cell at each end is enough.
    const double cell = std::floor(double(v) / double(Tolerance));
    const double limit = double(int64_t(1) << 40);
    return int64_t(std::fmax(-limit, std::fmin(limit, cell)));
}

// Mixes both indices into one map key by multiplying cx by a fixed constant and XOR-ing in cy. Two
// cells may share a key; that only adds candidates, because FindOrNewPoint still tests each
// candidate's distance.
uint64_t CPlotImport::Key(int64_t cx, int64_t cy)
{
    return (uint64_t(cx) * 0x9E3779B97F4A7C15ull) ^ uint64_t(cy);
}

CPointF* CPlotImport::FindOrNewPoint(float x, float y)
{
    const bool finite = std::isfinite(x) && std::isfinite(y);
    if (finite)
    {
        // A point within the tolerance lies at most one cell away; two cover
        // the rounding of the division.
        const int64_t cx = Cell(x), cy = Cell(y);
        // Marks that nothing has matched yet. Across all 25 cells, best ends as the lowest
        // matching position, which gives the same result as scanning m_points in order.
        uint32_t best = std::numeric_limits<uint32_t>::max();
        for (int64_t i = cx - 2; i <= cx + 2; ++i)
            for (int64_t k = cy - 2; k <= cy + 2; ++k)
            {
                auto found = m_cells.find(Key(i, k));
                if (found == m_cells.end())
                    continue;
                for (uint32_t index : found->second)
                {
                    // The lists ascend, so once index reaches best, nothing later in this list can
                    // improve on it.
                    if (index >= best)
                        break;
                    const CPointF* pt = m_points[index];
                    if (std::fabs(pt->x() - x) <= Tolerance && std::fabs(pt->y() - y) <= Tolerance)
                    {
                        best = index;
                        break;
                    }
                }
            }
        if (best != std::numeric_limits<uint32_t>::max())
            return m_points[best];
    }
    CPointF* pt = m_store ? m_store->GetPM()->NewPoint() : nullptr;
    if (!pt)
        return nullptr;
    pt->x(x);
    pt->y(y);
    // A point that is not finite is never within the tolerance of another.
    if (finite)
        m_cells[Key(Cell(x), Cell(y))].push_back(uint32_t(m_points.size()));
    m_points.push_back(pt);
    return pt;
}

int CPlotImport::AddPolyline(const CPolylineFBase& polyline)
{
    const int count = polyline.GetCount();
    // A null store also returns -1 here, before any point is looked up.
    if (count < 2 || !m_store)
        return -1;
    std::vector<CPointF*> points;
    points.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
    {
        float x = 0, y = 0;
        polyline.GetPoint(i, x, y);
        points.push_back(FindOrNewPoint(x, y));
    }
    if (count == 2)
    {
        CLine* line = m_store->AddLine(points[0], points[1]);
        return line ? line->GetID() : -1;
    }
    CSpline* spline = m_store->AddSpline();
    if (!spline)
        return -1;
    spline->OnlyUsePts(true);
    for (CPointF* pt : points)
        spline->AddPoint(pt);
    return spline->GetID();
}

bool CPlotImport::Holds(const CPieceData& data, bool structure)
{
    const auto holds = [](const CPolylineFArray& lines) {
        for (unsigned i = 0; i < lines.GetCount(); ++i)
            for (int k = 0; k < lines[i].GetCount(); ++k)
            {
                float x = 0, y = 0;
                lines[i].GetPoint(k, x, y);
                if (!CMathOp::IsCoordinate(x, y))
                    return false;
            }
        return true;
    };
    // Inner lines are always checked, and frame lines only outside structure mode, which is the
    // same set AddPieceData turns into objects. The check stops at the first point that fails.
    return holds(*data.GetInner()) && (structure || holds(*data.GetFrame()));
}

void CPlotImport::AddPieceData(const CPieceData& data, bool structure)
{
    // Clearing first keeps points from being shared with an earlier piece data.
    BeginPieceData();
    const CPolylineFArray* inner = data.GetInner();
    if (structure)
    {
        for (unsigned i = 0; i < inner->GetCount(); ++i)
            AddPolyline((*inner)[i]);
        return;
    }
    // Polylines that made no object (id -1) are left out, so the piece refers only to objects that
    // were made.
    std::vector<int> frameIds, innerIds;
    const CPolylineFArray* frame = data.GetFrame();
    for (unsigned i = 0; i < frame->GetCount(); ++i)
        if (int id = AddPolyline((*frame)[i]); id >= 0)
            frameIds.push_back(id);
    for (unsigned i = 0; i < inner->GetCount(); ++i)
        if (int id = AddPolyline((*inner)[i]); id >= 0)
            innerIds.push_back(id);
    CPiece* piece = m_store ? m_store->AddPiece(data.GetName()) : nullptr;
    if (!piece)
        return;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    data.GetBoundBox(minX, minY, maxX, maxY);
    // An inverted box gives a width of 0. The grain line is placed at -width/4 with length
    // width/2, so a box 40 wide gives position -10 and length 20.
    const float width = maxX >= minX ? maxX - minX : 0;
    piece->SetMaterial(data.GetMaterial());
    piece->SetPieceNum(1);
    piece->MakeOrgPiece(true);
    piece->MakeMirrorPiece(false);
    piece->SetGrainAngle(0);
    piece->SetGrainPos(-width / 4, 0);
    piece->SetGrainLength(width / 2);
    for (int id : frameIds)
        piece->AddObject(FrameObject, id);
    for (int id : innerIds)
        piece->AddObject(InnerObject, id);
}
