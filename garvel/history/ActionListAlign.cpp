// Alignment steps: the sizes made to coincide at a point or along a line of
// the base size, and objects and pieces turned until a line lies level or
// upright.
#include <cmath>
#include <vector>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"

namespace {
// A turn in DoLineAlign whose size is below this is not made.
constexpr float kTolerance = 0.00001f;

// What moves with point a in a size: the points of the piece a belongs to,
// or every point of the size outside the pieces.
struct AlignGroup
{
    CDataManage* store = nullptr;
    CPiece* piece = nullptr;
    std::vector<CPointF*> points;

    // With no piece found for a, piece is left null and points stays empty, so Offset and Rotate
    // act through the point manager on the size's points outside pieces. Otherwise the group holds
    // the points of the piece's frame, inner and hole objects; ids the size no longer has are
    // passed by.
    AlignGroup(CDataManage* s, CPointF* a) : store(s)
    {
        if (!s->GetPM()->IsPiecePt(a, &piece) || !piece)
        {
            piece = nullptr;
            return;
        }
        wxArrayInt ids;
        for (const wxArrayInt* list : {&piece->GetFrame(), &piece->GetInner(), &piece->GetHole()})
            for (size_t i = 0; i < list->GetCount(); ++i)
                ids.Add((*list)[i]);
        wxArrayInt pts;
        s->GetObjsPts(ids, &pts);
        for (size_t i = 0; i < pts.GetCount(); ++i)
            if (CPointF* pt = s->GetPoint(pts[i]))
                points.push_back(pt);
    }

    void Offset(float dx, float dy)
    {
        if (!piece)
        {
            store->GetPM()->OffsetWithoutPiece(dx, dy);
            return;
        }
        for (CPointF* pt : points)
            pt->Offset(dx, dy);
    }

    void Rotate(CPointF* centre, float angle)
    {
        if (!piece)
        {
            store->GetPM()->RotateWithoutPiece(centre, angle);
            return;
        }
        // The centre is passed over, so the pivot keeps its place.
        for (CPointF* pt : points)
            if (pt != centre)
                pt->Rotate(centre, angle);
    }
};

// The sizes that align: every other size when the base size is shown,
// otherwise the shown size alone.
std::vector<CDataManage*> Targets(const CActionList& history, const wxArrayString& sizes)
{
    std::vector<CDataManage*> out;
    // With another size shown, only that size is brought onto the base size.
    if (history.GetCurSize() != history.GetBaseSize())
    {
        if (CDataManage* store = history.GetDM())
            out.push_back(store);
        return out;
    }
    for (const wxString& size : sizes)
        if (size != history.GetBaseSize())
            if (CDataManage* store = history.GetDM(size))
                out.push_back(store);
    return out;
}
} // namespace


// Payload: one point id. A point the base size lacks ends the step without change, and it still
// succeeds; a size that lacks the point is skipped.
bool CActionList::DoPointAlign(RECORD* record)
{
    CMemFile file;
    int32_t id = -1;
    if (!OpenPayload(record, file) || !file.Read(id))
        return false;
    CDataManage* base = GetDM(m_baseSize);
    CPointF* r = base ? base->GetPoint(id) : nullptr;
    if (!r)
        return true;
    for (CDataManage* store : Targets(*this, GetSizeNames()))
    {
        CPointF* p = store->GetPoint(id);
        if (!p)
            continue;
        AlignGroup group(store, p);
        // The group moves by the base point minus the size's point: base (10, 5) and size (12, 8)
        // give an offset of (-2, -3).
        group.Offset(r->x() - p->x(), r->y() - p->y());
        if (group.piece)
            UpdateSewEdge(group.piece);
    }
    return true;
}

// Payload: point ids A and B. Each size is first moved so that its A lies on the base size's A,
// then turned about its A until its line A to B runs with the base size's. The move comes first so
// that the turn has A at its aligned place as centre.
bool CActionList::DoLineAlign(RECORD* record)
{
    CMemFile file;
    int32_t idA = -1, idB = -1;
    if (!OpenPayload(record, file) || !file.Read(idA) || !file.Read(idB))
        return false;
    CDataManage* base = GetDM(m_baseSize);
    CPointF* ra = base ? base->GetPoint(idA) : nullptr;
    CPointF* rb = base ? base->GetPoint(idB) : nullptr;
    if (!ra || !rb)
        return true;
    for (CDataManage* store : Targets(*this, GetSizeNames()))
    {
        CPointF* pa = store->GetPoint(idA);
        CPointF* pb = store->GetPoint(idB);
        if (!pa || !pb)
            continue;
        AlignGroup group(store, pa);
        group.Offset(ra->x() - pa->x(), ra->y() - pa->y());
        // The turn that brings the size's line onto the base size's.
        const float angle =
            CMathOp::SegSegAngle(ra->x(), ra->y(), rb->x(), rb->y(), pa->x(), pa->y(), pb->x(), pb->y(), false);
        if (std::fabs(angle) >= kTolerance)
            group.Rotate(pa, angle);
        // The outline moved, so the seam allowance and fills are rebuilt.
        if (group.piece)
            UpdateSewEdge(group.piece);
    }
    return true;
}

// Payload: the object ids, the piece names, the id of a line or spline, a flag byte (set: level,
// clear: upright). The listed objects and pieces turn by r, the turn that takes the reference's
// direction from its first to its last point onto the nearer level or upright direction.
bool CActionList::DoHorzVert(RECORD* record)
{
    CMemFile file;
    std::vector<int> ids;
    std::vector<wxString> names;
    int32_t refId = -1;
    bool horizontal = true;
    CDataManage* store = GetDM();
    if (!store || !OpenPayload(record, file) || !ReadIds(file, ids) || !ReadNames(file, names) ||
        !file.Read(refId) || !file.Read(horizontal))
        return false;
    CDataObj* ref = store->GetObject(refId);
    if (!ref || !(ref->IsLine() || ref->IsSpline()) || ref->NumPoints() < 2)
        return false;
    CPointF* s = ref->Point(0);
    CPointF* e = ref->Point(ref->NumPoints() - 1);
    const float a = CMathOp::Angle(s->x(), s->y(), e->x(), e->y(), true);
    // Degrees rounded to whole ones, taken modulo 360, choose the target.
    const int g = int(std::lround(a)) % 360;
    float target = 0;
    if (horizontal)
        target = g <= 90 || g >= 270 ? 0.0f : 180.0f;
    else
        target = g == 0 || g >= 180 ? 270.0f : 90.0f;
    const float r = target - a;

    // Pieces and objects the list names but the size lacks are passed by.
    for (const wxString& name : names)
        if (CPiece* piece = store->GetPiece(name))
            piece->Rotate(r);
    wxArrayInt listed;
    for (int id : ids)
        if (store->GetObject(id))
            listed.Add(id);
    wxArrayInt pts;
    store->GetObjsPts(listed, &pts);
    // Object points turn in radians about the reference's first point, whose place is copied once
    // before the loop.
    const float radians = r * float(M_PI) / 180.0f;
    const float cx = s->x(), cy = s->y();
    for (size_t i = 0; i < pts.GetCount(); ++i)
        if (CPointF* pt = store->GetPoint(pts[i]))
        {
            float x = pt->x(), y = pt->y();
            CMathOp::Rotate(x, y, radians, cx, cy);
            pt->x(x);
            pt->y(y);
        }
    return true;
}
