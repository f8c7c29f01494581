// CDataManage: hit testing and selection, with or without the search grid.
#include "garvel/drawing/DataManage.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/drawing/SelObjInfoArray.h"
#include "garvel/garment/Grid.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"

CDataObj* CDataManage::HitTest(bool all, float x, float y, float tol) const
{
    return HitTestExclude(all, nullptr, x, y, tol);
}

// Finds the visible object nearest (x, y) within tol, leaving out skip. Candidates come from the
// search over a point grown by |tol|. Before the exact hit test runs, the circle around each
// object's box, widened by tol, must reach the point. Of all hits the smallest distance wins, and
// on a tie the one visited first stays.
CDataObj* CDataManage::HitTestExclude(bool all, const CDataObj* skip, float x, float y, float tol) const
{
    CDataObj* best = nullptr;
    float bestDist = 0;
    VisitNear(x, y, x, y, std::fabs(tol), [&](CDataObj* obj) {
        float x1, y1, x2, y2;
        if (obj == skip || !obj->GetBoundBox(x1, y1, x2, y2))
            return;
        const float radius = CMathOp::Dist(x1, y1, x2, y2) / 2 + tol;
        if (CMathOp::Dist((x1 + x2) / 2, (y1 + y2) / 2, x, y) > radius)
            return;
        // Visibility asks the pieces: only for objects near enough.
        float d = 0;
        if (!obj->HitTest(x, y, tol, &d) || !IsObjVisible(all, obj))
            return;
        if (!best || d < bestDist)
        {
            best = obj;
            bestDist = d;
        }
    });
    return best;
}

CPointF* CDataManage::HitPoint(bool all, float x, float y, float tol) const
{
    return m_points->HitTest(all, x, y, tol);
}

CPointF* CDataManage::HitPointExclude(bool all, const CPointF* skip, float x, float y, float tol) const
{
    return m_points->HitTestExclude(all, skip, x, y, tol);
}

// Returns the first piece in the map's iteration order whose outline holds the point, or null.
CPiece* CDataManage::HitPiece(float x, float y) const
{
    for (const auto& entry : m_pieces)
        if (entry.second->PtInPiece(x, y))
            return entry.second;
    return nullptr;
}

// Unions the boxes of the visible objects that have one. The first box seeds the result rather
// than zeros, so the origin is not pulled in; with no such object all four values are 0 and the
// result is false.
bool CDataManage::GetBoundBox(bool all, float& x1, float& y1, float& x2, float& y2) const
{
    x1 = y1 = x2 = y2 = 0;
    bool any = false;
    for (const auto& entry : m_objects)
    {
        CDataObj* obj = entry.second;
        float a1, b1, a2, b2;
        if (!IsObjVisible(all, obj) || !obj->GetBoundBox(a1, b1, a2, b2))
            continue;
        if (!any)
        {
            x1 = a1;
            y1 = b1;
            x2 = a2;
            y2 = b2;
            any = true;
            continue;
        }
        x1 = std::min(x1, a1);
        y1 = std::min(y1, b1);
        x2 = std::max(x2, a2);
        y2 = std::max(y2, b2);
    }
    return any;
}

// Hands take each visible object the box touches, with a reference point. An object wholly inside
// the box gets the box's centre, and one crossing any box edge gets the crossing point. An object
// around the box that crosses no edge, such as a closed curve enclosing it, is not taken.
template <typename Take>
void CDataManage::SelectTouched(bool all, float x1, float y1, float x2, float y2, Take take) const
{
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    const float cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    const float radius = CMathOp::Dist(x1, y1, x2, y2) / 2;
    const float edges[4][4] = {{x1, y1, x2, y1}, {x2, y1, x2, y2}, {x1, y2, x2, y2}, {x1, y1, x1, y2}};
    // A large box asks the visibility of many objects: the pieces are read
    // once for all of them.
    std::unique_ptr<PieceOwners> owners;
    int asked = 0;
    VisitNear(cx, cy, cx, cy, radius, [&](CDataObj* obj) {
        float a1, b1, a2, b2;
        if (!obj->GetBoundBox(a1, b1, a2, b2))
            return;
        const float r = CMathOp::Dist(a1, b1, a2, b2) / 2;
        // Coarse test: the object's circle and the box's circle must overlap, not merely touch.
        if (!(CMathOp::Dist(cx, cy, (a1 + a2) / 2, (b1 + b2) / 2) < radius + r))
            return;
        // With the grid in use, the first 16 objects that get here are checked one by one; at the
        // 17th the owner map is built once and used from then on. Without the grid every check is
        // made one by one.
        if (m_search.IsUsed() && !owners && ++asked > 16)
            owners = std::make_unique<PieceOwners>(PiecesOfObjects());
        if (!(owners ? IsObjVisible(all, *owners, obj) : IsObjVisible(all, obj)))
            return;
        float rx = 0, ry = 0;
        bool taken = false;
        if (x1 <= a1 && a2 <= x2 && y1 <= b1 && b2 <= y2)
        {
            rx = cx;
            ry = cy;
            taken = true;
        }
        for (int e = 0; e < 4 && !taken; ++e)
            taken = obj->Cross(edges[e][0], edges[e][1], edges[e][2], edges[e][3], rx, ry, false) > 0;
        if (taken)
            take(obj, rx, ry);
    });
}

// For each taken object, records whether the reference point lies nearer its start: a
// nearest-point parameter of 0.3 gives true, 0.7 gives false.
int CDataManage::Select(bool all, float x1, float y1, float x2, float y2, CSelObjInfoArray& out) const
{
    out.Clear();
    SelectTouched(all, x1, y1, x2, y2, [&out](CDataObj* obj, float rx, float ry) {
        float t = 0;
        obj->GetNearestPt(rx, ry, t);
        stSELOBJINFO info;
        info.nearStart = t <= 0.5f;
        info.id = obj->GetID();
        out.Add(info);
    });
    return int(out.GetCount());
}

int CDataManage::Select(bool all, float x1, float y1, float x2, float y2, wxArrayInt& out) const
{
    out.Clear();
    SelectTouched(all, x1, y1, x2, y2, [&out](CDataObj* obj, float, float) { out.Add(obj->GetID()); });
    return int(out.GetCount());
}

// Takes only objects whose box lies wholly inside the normalised box, since touching or crossing
// is not enough. The search covers the box itself with no growth.
int CDataManage::Select2(bool all, float x1, float y1, float x2, float y2, wxArrayInt& out) const
{
    out.Clear();
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    std::unique_ptr<PieceOwners> owners;
    int asked = 0;
    VisitNear(x1, y1, x2, y2, 0, [&](CDataObj* obj) {
        float a1, b1, a2, b2;
        if (!obj->GetBoundBox(a1, b1, a2, b2) || !(x1 <= a1 && a2 <= x2 && y1 <= b1 && b2 <= y2))
            return;
        if (m_search.IsUsed() && !owners && ++asked > 16)
            owners = std::make_unique<PieceOwners>(PiecesOfObjects());
        if (owners ? IsObjVisible(all, *owners, obj) : IsObjVisible(all, obj))
            out.Add(obj->GetID());
    });
    return int(out.GetCount());
}

int CDataManage::SelectPts(bool all, float x1, float y1, float x2, float y2, wxArrayInt& out) const
{
    return m_points->Select(all, x1, y1, x2, y2, out);
}

// Counts the visible objects other than obj that cross it, listing their ids in out when it is
// given. Every object is scanned instead of searched through the grid. Out is cleared even when
// obj is null.
int CDataManage::GetCrossedObj(bool all, CDataObj* obj, wxArrayInt* out) const
{
    if (out)
        out->Clear();
    int count = 0;
    if (!obj)
        return 0;
    // Every object is asked: the pieces are read once for all of them.
    const PieceOwners owners = m_search.IsUsed() ? PiecesOfObjects() : PieceOwners();
    for (const auto& entry : m_objects)
    {
        CDataObj* other = entry.second;
        if (other == obj || !(m_search.IsUsed() ? IsObjVisible(all, owners, other) : IsObjVisible(all, other)))
            continue;
        float x = 0, y = 0;
        if (obj->Cross(other, x, y, false) > 0)
        {
            ++count;
            if (out)
                out->Add(other->GetID());
        }
    }
    return count;
}

// Objects and points switch the search grid on or off together.
void CDataManage::UseSearchGrid(bool on)
{
    m_search.Use(on);
    m_points->UseSearchGrid(on);
}

CDataManage::PieceOwners CDataManage::PiecesOfObjects() const
{
    PieceOwners owners;
    for (const auto& entry : m_pieces)
        for (const wxArrayInt* list : {&entry.second->GetFrame(), &entry.second->GetHole(), &entry.second->GetInner()})
            for (size_t i = 0; i < list->GetCount(); ++i)
                owners.emplace((*list)[i], entry.second); // the first piece keeps it
    return owners;
}

// Judges visibility from a prebuilt owner map. With all, it passes objects in no piece, piece
// objects with no owner found, and those whose owner is visible. Without all, it passes only piece
// objects whose owner is found and visible.
bool CDataManage::IsObjVisible(bool all, const PieceOwners& owners, CDataObj* obj)
{
    if (!obj)
        return false;
    CPiece* piece = nullptr;
    if (obj->IsPieceObj())
    {
        auto it = owners.find(obj->GetID());
        piece = it == owners.end() ? nullptr : it->second;
    }
    if (all)
        return !obj->IsPieceObj() || !piece || piece->IsVisible();
    return obj->IsPieceObj() && piece && piece->IsVisible();
}

namespace {
// An object's reach: the circle through its box's corners, as a square,
// widened by the slack of a float computation of it. An object without a
// box is passed over by every search.
bool ReachOf(CDataObj* obj, double& x1, double& y1, double& x2, double& y2)
{
    float bx1, by1, bx2, by2;
    if (!obj->GetBoundBox(bx1, by1, bx2, by2))
        return false;
    // Example: a box from (0, 0) to (6, 8) has centre (3, 4) and r = 5, which gives the square
    // from (-2, -1) to (8, 9) before the slack is added.
    const double cx = (bx1 + bx2) / 2, cy = (by1 + by2) / 2;
    const double r = CMathOp::Dist(bx1, by1, bx2, by2) / 2;
    const double half = r + CGridSearch<CDataObj>::Slack(std::fabs(r) + std::fabs(cx) + std::fabs(cy));
    x1 = cx - half;
    y1 = cy - half;
    x2 = cx + half;
    y2 = cy + half;
    return true;
}
} // namespace

// The query box and grow are passed on unchanged, with ReachOf giving the search each object's
// extent.
template <typename Visit>
void CDataManage::VisitNear(float x1, float y1, float x2, float y2, float grow, Visit visit) const
{
    m_search.VisitNear(m_objects, ReachOf, x1, y1, x2, y2, grow, visit);
}
