// Joining a copy of another piece to this one along a pair of outline
// edges.
#include <cmath>
#include <map>
#include <vector>

#include "garvel/drawing/Circle.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Line.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/garment/YardManage.h"
#include "garvel/garment/YardMethod.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/MulEdge.h"
#include "garvel/piece/ObjectCopy.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"

namespace {
// Angles whose magnitude is below this are taken as no turn, so the copied points are only moved
// and not rotated.
constexpr float kTolerance = 0.00001f;

// A dashed line: the mark of a joint inside a piece.
constexpr int kDashed = 2;
} // namespace

using ObjectCopy::CopyOnto;
using ObjectCopy::TurnBetween;

// Copies every frame, inner and hole object of the other piece into this piece. The copy is placed
// so that the other edge lies on this edge: p2 lands on p1 and q2 on q1. If the copy would overlap
// this piece, it is mirrored across the joint. Both pieces must share one store. Every false
// return comes before anything is changed. The other piece keeps its objects; when keepOtherEdge
// is set, its edge becomes a dashed inner line there too.
bool CPiece::Combine(CPiece* other, int edge, bool edgeFromStart, int otherEdge, bool otherFromStart,
                     bool keepOtherEdge)
{
    // A piece joined to itself would be deleted by the caller afterwards.
    if (!other || other == this || edge == otherEdge || !m_store || other->m_store != m_store)
        return false;
    CDataManage* store = m_store;
    CDataObj* joint = store->GetObject(edge);
    CDataObj* otherJoint = store->GetObject(otherEdge);
    // Both ids must be frame objects of their own pieces and need two points or more, since their
    // first and last points are the joint's ends.
    if (!joint || !otherJoint || !IsFrameObj(edge) || !other->IsFrameObj(otherEdge) || joint->NumPoints() < 2 ||
        otherJoint->NumPoints() < 2)
        return false;
    // Yard rules are copied only in the base size; a null manager skips every rule step below.
    const bool base = IsBaseSize();
    CYardManage* manager = base ? store->GetYM() : nullptr;
    CFlagGroup& flags = store->GetFlags();

    // This edge stays as a dashed inner line.
    RemoveObject(edge);
    joint->SetLineType(kDashed);
    AddObject(INNER, edge);

    // The caller's fromStart flags choose which end is the start. p1 and p2 are the starts, and
    // the two starts become one point in the result.
    CPointF* p1 = joint->Point(0);
    CPointF* q1 = joint->Point(joint->NumPoints() - 1);
    if (!edgeFromStart)
        std::swap(p1, q1);
    CPointF* p2 = otherJoint->Point(0);
    CPointF* q2 = otherJoint->Point(otherJoint->NumPoints() - 1);
    if (!otherFromStart)
        std::swap(p2, q2);

    // The ids of all the other piece's objects, in frame, inner, hole order; these are what get
    // copied.
    wxArrayInt work;
    for (const wxArrayInt* list : {&other->m_frame, &other->m_inner, &other->m_hole})
        for (size_t i = 0; i < list->GetCount(); ++i)
            work.Add((*list)[i]);
    // A kept edge becomes a dashed inner line of the other piece and is copied with the rest.
    // Otherwise it is left out of the copy, and this piece's edge serves alone.
    if (keepOtherEdge)
    {
        other->RemoveObject(otherEdge);
        otherJoint->SetLineType(kDashed);
        other->AddObject(INNER, otherEdge);
    }
    else
        work.Remove(otherEdge);

    // Every point the copied objects use. Each gets a counterpart in map, keyed by the old point
    // id.
    wxArrayInt gathered;
    store->GetObjsPts(work, &gathered);
    ObjectCopy::PointMap map;
    std::vector<CPointF*> made;
    for (size_t i = 0; i < gathered.GetCount(); ++i)
    {
        const int id = gathered[i];
        // The joint's ends are not duplicated: the copy reuses this edge's own end points, so the
        // two outlines meet exactly. Only points in made are moved later.
        if (id == p2->GetID())
            map[id] = p1;
        else if (id == q2->GetID())
            map[id] = q1;
        else
        {
            CPointF* pt = store->GetPM()->NewPoint();
            pt->CopyData(store->GetPoint(id));
            map[id] = pt;
            made.push_back(pt);
        }
    }

    // Each rule on a copied point gets a new rule for that point's counterpart, with every old
    // point id it names switched to the new one. The joint ends keep this piece's rules.
    std::vector<CYardMethod*> rules;
    if (manager)
    {
        const int count = manager->GetCount();
        for (int i = 0; i < count; ++i)
        {
            CYardMethod* rule = manager->FromIndex(i);
            const int target = rule ? rule->GetPoint() : -1;
            if (target < 0 || !store->GetPoint(target) || target == p2->GetID() || target == q2->GetID() ||
                gathered.Index(target) == wxNOT_FOUND)
                continue;
            // map always holds target here, because target was found in gathered.
            CYardMethod* copy = manager->NewYard(map[target]);
            if (!copy)
                continue;
            copy->Copy(*rule, 1);
            for (const auto& pair : map)
                copy->ReplacePt(pair.first, pair.second->GetID());
            rules.push_back(copy);
        }
    }

    // Moved onto this edge's start and turned along it.
    const float dx = p1->x() - p2->x(), dy = p1->y() - p2->y();
    // The turn from the direction p2→q2 to the direction p1→q1. Since it is applied after the
    // offset, it is taken about p1, which is where p2 now is.
    const float angle = TurnBetween(q2->x() - p2->x(), q2->y() - p2->y(), q1->x() - p1->x(), q1->y() - p1->y());
    for (CPointF* pt : made)
    {
        pt->Offset(dx, dy);
        if (std::fabs(angle) >= kTolerance)
            pt->Rotate(p1, angle);
        if (manager)
            if (CYardMethod* rule = manager->GetYard(pt))
                rule->Rotate(float(angle * CMathOp::DegreesPerRadian));
    }

    // The copy goes to the far side of the joint.
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    // The centre of this piece's box. The copy is not yet part of this piece, so only this piece
    // counts.
    GetBoundBox(minX, minY, maxX, maxY);
    const float cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
    // The mean of the copy's points, joint ends included; an empty map keeps it at the origin.
    double mx = 0, my = 0;
    for (const auto& pair : map)
    {
        mx += pair.second->x();
        my += pair.second->y();
    }
    if (!map.empty())
    {
        mx /= double(map.size());
        my /= double(map.size());
    }
    const int sideC = CMathOp::PtToLineDirect(cx, cy, p1->x(), p1->y(), q1->x(), q1->y(), false);
    const int sideM = CMathOp::PtToLineDirect(float(mx), float(my), p1->x(), p1->y(), q1->x(), q1->y(), false);
    // A positive product means both centres lie on the same side of the joint line, so the copy
    // would cover this piece and is reflected across p1-q1. A centre lying on the line gives 0 and
    // no mirror.
    if (sideC * sideM > 0)
    {
        float vx = 0, vy = 0;
        // The joint's direction, about which the rules of the reflected points are mirrored.
        CMathOp::GetVector(p1->x(), p1->y(), q1->x(), q1->y(), vx, vy);
        for (CPointF* pt : made)
        {
            float x = pt->x(), y = pt->y();
            CMathOp::SymmetryPt(x, y, p1->x(), p1->y(), q1->x(), q1->y());
            pt->x(x);
            pt->y(y);
            if (manager)
                if (CYardMethod* rule = manager->GetYard(pt))
                    rule->Mirror(vx, vy);
        }
    }

    // Old object id to the id of its copy; only copies that were made are entered.
    std::map<int, int> copies;
    for (size_t i = 0; i < work.GetCount(); ++i)
    {
        CDataObj* old = store->GetObject(work[i]);
        CDataObj* copy = old ? CopyOnto(store, old, map) : nullptr;
        if (!copy)
            continue;
        copy->CopyProp(old);
        copy->SetGenIndex(old->GetGenIndex());
        copies[work[i]] = copy->GetID();
        // Rules that name the old edge now name its copy.
        for (CYardMethod* rule : rules)
            rule->ReplaceEdge(work[i], copy->GetID());
        // In every size: flags are known by their index, which must be the
        // same in all of them (the group copies rules in the base size
        // only).
        flags.CopyFlag(work[i], copy->GetID(), store);
    }

    // The copies join this piece in the same list their originals held in the other piece.
    const struct
    {
        const wxArrayInt* list;
        int kind;
    } lists[3] = {{&other->m_frame, FRAME}, {&other->m_inner, INNER}, {&other->m_hole, HOLE}};
    for (const auto& entry : lists)
    {
        const wxArrayInt list = *entry.list;
        for (size_t i = 0; i < list.GetCount(); ++i)
        {
            const int oldId = list[i];
            auto found = copies.find(oldId);
            // The other piece's joint edge never becomes a frame edge here. When kept, it is found
            // in the inner list instead and is added as an inner line.
            if ((entry.kind == FRAME && oldId == otherEdge) || found == copies.end())
                continue;
            const int newId = found->second;
            AddObject(entry.kind, newId);
            // Flags of this piece that pointed at the old edge, and at the old points, are
            // switched to the copy.
            flags.ReplaceDirFlagEdge(this, oldId, newId);
            for (const auto& pair : map)
                flags.ReplacePt(newId, pair.first, pair.second->GetID(), store);
            // Seam widths and sections of a frame edge go with its copy.
            if (entry.kind == FRAME)
            {
                float w1 = 0, w2 = 0;
                if (other->GetSewEdge(oldId, w1, w2))
                    SetSewEdge(newId, w1, w2);
                MULEDGE section;
                if (other->GetMulEdge(oldId, &section))
                    SetMulEdge(newId, &section);
            }
        }
    }

    // Corner settings of the copied points follow them, with their object switched to its copy. A
    // corner on an object that was not copied, or on a joint end, is dropped.
    for (size_t i = 0; i < gathered.GetCount(); ++i)
    {
        const int id = gathered[i];
        unsigned long type = 0;
        int objectId = -1;
        float value = 0;
        if (id == p2->GetID() || id == q2->GetID() || !other->GetCornerData(id, type, objectId, value))
            continue;
        auto found = copies.find(objectId);
        if (found != copies.end())
            SetCornerData(map[id]->GetID(), type, found->second, value);
    }
    // The seam is made again with the new frame edges.
    UpdateSewEdge();
    return true;
}
