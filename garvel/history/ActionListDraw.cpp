// The drawing commands: rectangles, segments, template splines, points,
// point moves and deletion; and what every command shares for its payload.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Line.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Grid.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/PgmAngleLen.h"
#include "garvel/piece/PgmDivider.h"
#include "garvel/piece/PgmFree.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "garvel/piece/PtGenMethod.h"
#include "garvel/history/PayloadRead.h"

namespace {
constexpr float kTolerance = 0.00001f;

} // namespace

// ---------------------------------------------------------------- payloads

bool CActionList::OpenPayload(const RECORD* record, CMemFile& file)
{
    // Copies the record's bytes into a fresh buffer owned by the file, so reads never touch
    // record->data. A null or empty payload leaves the file empty and still returns true. Only a
    // null record or a failed allocation returns false.
    if (!record)
        return false;
    // Clears whatever the file held from an earlier step, so a reused file never mixes two
    // payloads.
    file.Destroy();
    if (record->size > 0 && record->data)
    {
        char* copy = static_cast<char*>(malloc(size_t(record->size)));
        if (!copy)
            return false;
        std::memcpy(copy, record->data, size_t(record->size));
        file.Attach(copy, record->size);
    }
    return true;
}

// Hands the written buffer over to the record and frees the old bytes. A failed file leaves the
// record as it was. A zero length stores null with size 0 and frees the detached buffer.
void CActionList::ReplacePayload(RECORD* record, CMemFile& file)
{
    if (!record || file.Failed())
        return;
    const int length = file.GetLength();
    char* data = file.Detach();
    free(record->data);
    record->data = length > 0 ? data : nullptr;
    record->size = length > 0 && data ? length : 0;
    if (length <= 0)
        free(data);
}

// Opens the payload, then reads a leading piece name and looks the piece up. The file is left just
// past the name, so the caller reads the remaining fields from there. It returns null if there is
// no store, the payload can't be opened or the name can't be read.
CPiece* CActionList::OpenPieceStep(const RECORD* record, CMemFile& file, wxString& name)
{
    CDataManage* store = GetDM();
    if (!store || !OpenPayload(record, file) || !ReadText(file, name))
        return nullptr;
    return store->GetPiece(name);
}

bool CActionList::ReadText(CMemFile& file, wxString& text)
{
    int32_t count = 0;
    if (!file.Read(count))
        return false;
    // A count beyond the payload would swallow the fields after the text.
    if (count < 0 || int64_t(count) > Remaining(file))
        return false;
    // Steps back over the count so that Read(text) reads the count and the characters together.
    // For example, a count of 3 with only 2 bytes left is refused before any text is read.
    file.SeekFromCurrent(-4);
    return file.Read(text);
}

bool CActionList::ReadNumber(CMemFile& file, wxString& text, CGrid& table)
{
    return ReadText(file, text) && ReadTable(file, table);
}

// Reads x then y, and refuses a pair that IsCoordinate rejects; x and y are written even when the
// pair is refused.
bool CActionList::ReadPlace(CMemFile& file, float& x, float& y)
{
    return file.Read(x) && file.Read(y) && CMathOp::IsCoordinate(x, y);
}

// ---------------------------------------------------------------- flags moved along

void CActionList::ReplaceFlagPt(CDataManage* store, int from, int to)
{
    if (store)
        store->GetFlags().ReplacePt(from, to);
}

void CActionList::RepealPieceFlags(CDataManage* store, CPiece* piece)
{
    if (store && piece)
        store->GetFlags().RepealPiece(piece);
}

// ---------------------------------------------------------------- rectangle and segment

bool CActionList::DoDrawRect(RECORD* record, bool refit)
{
    // The payload is laid out as the corner method, the width text, the height text, the width
    // table and the height table. The refit branch writes them back in this same order, because
    // reading depends on it.
    CMemFile file;
    CPtGenMethod corner;
    wxString width, height;
    CGrid widthTable, heightTable;
    if (!OpenPayload(record, file) || !corner.Load(&file) || !ReadText(file, width) || !ReadText(file, height) ||
        !ReadTable(file, widthTable) || !ReadTable(file, heightTable))
        return false;
    // Refit only repairs and rewrites the payload; it draws nothing and returns true.
    if (refit)
    {
        RepairMethod(corner);
        RepairTable(widthTable);
        RepairTable(heightTable);
        CMemFile out;
        corner.Save(&out);
        out.Write(width);
        out.Write(height);
        widthTable.Save(&out);
        heightTable.Save(&out);
        ReplacePayload(record, out);
        return true;
    }

    CDataManage* store = GetDM();
    if (!store)
        return false;
    // The first corner is computed with no previous point.
    CPointF* p1 = NewPoint(corner, nullptr);
    if (!p1)
        return false;
    // Width and height are measured from the corner before, along x and y:
    // a negative expression draws to the left or downwards.
    CPtGenMethod side;
    // One angle-and-length method is reused for all three other corners: angle 0 with the width,
    // then angle 90 with the height.
    pgmAngleLen* along = static_cast<pgmAngleLen*>(side.SetKind(pgmAngleLen::Kind));
    along->targetId = -1;
    along->angle = 0;
    along->lenText = width;
    along->lenTable = widthTable;
    // P2 is computed from P1, one width along.
    CPointF* p2 = NewPoint(side, p1);
    if (!p2)
        return false;
    along->angle = 90;
    along->lenText = height;
    along->lenTable = heightTable;
    // With the same height method, P3 is placed above P2 and P4 above P1, so P4 lies one height
    // from P1 and the four corners close.
    CPointF* p3 = NewPoint(side, p2);
    CPointF* p4 = p3 ? NewPoint(side, p1) : nullptr;
    if (!p3 || !p4)
        return false;
    // P1 is repeated at the end so that the four lines run P1-P2, P2-P3, P3-P4 and P4-P1.
    CPointF* corners[5] = {p1, p2, p3, p4, p1};
    for (int i = 0; i < 4; ++i)
    {
        CLine* line = store->AddLine(corners[i], corners[i + 1]);
        if (!line)
            return false;
        // Each line carries the index of the step that made it.
        line->SetGenIndex(m_curIndex);
    }
    // The last point becomes the corner opposite P1.
    m_lastPoint = p3;
    return true;
}

// The payload holds two methods; the second is computed from the first point, so it may be
// relative to it.
bool CActionList::DoDrawLine(RECORD* record, bool refit)
{
    CMemFile file;
    CPtGenMethod a, b;
    if (!OpenPayload(record, file) || !a.Load(&file) || !b.Load(&file))
        return false;
    if (refit)
    {
        RepairMethod(a);
        RepairMethod(b);
        CMemFile out;
        a.Save(&out);
        b.Save(&out);
        ReplacePayload(record, out);
        return true;
    }
    CDataManage* store = GetDM();
    if (!store)
        return false;
    CPointF* p1 = NewPoint(a, nullptr);
    CPointF* p2 = p1 ? NewPoint(b, p1) : nullptr;
    if (!p1 || !p2)
        return false;
    // Dividers only mark a point.
    if (b.GetKind() != pgmDivider::Kind)
    {
        CLine* line = store->AddLine(p1, p2);
        if (!line)
            return false;
        line->SetGenIndex(m_curIndex);
    }
    // Even when a divider draws no line, its point becomes the last point.
    m_lastPoint = p2;
    return true;
}

// ---------------------------------------------------------------- template splines

namespace {
// The least bytes one template entry takes: its position and a method kind.
constexpr int kMinTemplateEntry = 4 + 4 + 4;
} // namespace

// The payload holds a count, then for each entry a template position and a method. At least two
// entries are needed. An entry whose method kind is nonzero is computed in the drawing and becomes
// an anchor. A kind-0 entry is first placed at its template coordinates and then moved relative to
// the anchors. Any failure deletes the spline by id, clears the last point and returns null.
CSpline* CActionList::CreateSplineFromTemplateFile(CMemFile* file)
{
    CDataManage* store = GetDM();
    if (!file || !store)
        return nullptr;
    int32_t n = 0;
    // The bound needs each entry to have its minimum 12 bytes left, so a huge count fails before
    // anything is allocated.
    if (!file->Read(n) || n < 2 || int64_t(n) * kMinTemplateEntry > Remaining(*file))
        return nullptr;

    CSpline* spline = store->AddSpline();
    const int id = spline->GetID();
    std::vector<float> sx(static_cast<size_t>(n)), sy(static_cast<size_t>(n));
    std::vector<CPointF*> points(static_cast<size_t>(n), nullptr);
    std::vector<int> anchors;
    CPointF* previous = nullptr;
    for (int i = 0; i < n; ++i)
    {
        CPtGenMethod method;
        CPointF* pt = nullptr;
        if (ReadPlace(*file, sx[size_t(i)], sy[size_t(i)]) && method.Load(file))
        {
            if (method.GetKind() != 0)
            {
                pt = NewPoint(method, previous);
                anchors.push_back(i);
            }
            else
            {
                pt = store->GetPM()->NewPoint();
                pt->x(sx[size_t(i)]);
                pt->y(sy[size_t(i)]);
            }
        }
        if (!pt)
        {
            store->DeleteObject(id);
            m_lastPoint = nullptr;
            return nullptr;
        }
        spline->AddPoint(pt);
        // The previous point and the last point follow every entry, so the next method can be
        // computed from this one.
        points[size_t(i)] = previous = m_lastPoint = pt;
    }

    // The anchors are where they were computed; every other control point
    // follows the anchor before it (or, past the last anchor, the last one).
    // A stretch between anchors near together in the template but far apart
    // in the drawing can throw points beyond model geometry: the step fails.
    bool beyond = false;
    // Shifts the template point so that its anchor's template position lands on the anchor's drawn
    // position. It then rotates by r and scales by s about the anchor. For example, with the
    // anchor at (0,0) in the template and (5,5) drawn, the entry (1,0), r 0 and s 2: the shift
    // gives (6,5) and the scale gives (7,5).
    auto move = [&](int i, int anchor, float r, float s) {
        CPointF* pt = points[size_t(i)];
        const CPointF* a = points[size_t(anchor)];
        float x = sx[size_t(i)] + a->x() - sx[size_t(anchor)];
        float y = sy[size_t(i)] + a->y() - sy[size_t(anchor)];
        CMathOp::Rotate(x, y, r, a->x(), a->y());
        CMathOp::ScaleTrans(x, y, s, a->x(), a->y());
        beyond = beyond || !CMathOp::IsCoordinate(x, y);
        pt->x(x);
        pt->y(y);
    };
    // With a single anchor, every other point is only shifted. With no anchors no loop runs, so
    // the points keep their template coordinates.
    if (anchors.size() == 1)
    {
        for (int i = 0; i < n; ++i)
            if (i != anchors[0])
                move(i, anchors[0], 0, 1);
    }
    // For each pair of neighbouring anchors, r is the drawn angle from J to E minus the template
    // angle. s is the drawn distance over the template distance. For example, a template distance
    // of 10 drawn as 20 gives s = 2.
    for (size_t k = 1; k < anchors.size(); ++k)
    {
        const int j = anchors[k - 1], e = anchors[k];
        const CPointF* cj = points[size_t(j)];
        const CPointF* ce = points[size_t(e)];
        const float r = CMathOp::Angle(cj->x(), cj->y(), ce->x(), ce->y(), false) -
                        CMathOp::Angle(sx[size_t(j)], sy[size_t(j)], sx[size_t(e)], sy[size_t(e)], false);
        const float stored = CMathOp::Dist(sx[size_t(j)], sy[size_t(j)], sx[size_t(e)], sy[size_t(e)]);
        // Anchors that coincide in the template give s = 1 instead of a division by a near-zero
        // distance.
        const float s = stored < kTolerance ? 1.0f : CMathOp::Dist(cj->x(), cj->y(), ce->x(), ce->y()) / stored;
        // The first pair also carries the points before the first anchor. Later pairs start just
        // after J, so each point is moved only once.
        const int from = k == 1 ? 0 : j + 1;
        for (int i = from; i < e; ++i)
            if (i != j)
                move(i, j, r, s);
        // Points after the last anchor follow it with the last pair's rotation and scale.
        if (k + 1 == anchors.size())
            for (int i = e + 1; i < n; ++i)
                move(i, e, r, s);
    }
    if (beyond)
    {
        store->DeleteObject(id);
        m_lastPoint = nullptr;
        return nullptr;
    }
    return spline;
}

namespace {
// Re-fits a template: every entry's method repaired, the entries written
// back as they were read.
template <class Repair> bool RefitTemplate(CMemFile& file, CMemFile& out, Repair repair)
{
    int32_t n = 0;
    if (!file.Read(n) || n < 0 || int64_t(n) * kMinTemplateEntry > Remaining(file))
        return false;
    out.Write(n);
    for (int32_t i = 0; i < n; ++i)
    {
        float x = 0, y = 0;
        CPtGenMethod method;
        if (!file.Read(x) || !file.Read(y) || !CMathOp::IsCoordinate(x, y) || !method.Load(&file))
            return false;
        repair(method);
        out.Write(x);
        out.Write(y);
        method.Save(&out);
    }
    return true;
}
} // namespace

bool CActionList::DoDrawSpline(RECORD* record, bool refit)
{
    CMemFile file;
    if (!OpenPayload(record, file))
        return false;
    if (refit)
    {
        CMemFile out;
        if (!RefitTemplate(file, out, [this](CPtGenMethod& m) { RepairMethod(m); }))
            return false;
        ReplacePayload(record, out);
        return true;
    }
    CSpline* spline = CreateSplineFromTemplateFile(&file);
    if (!spline)
        return false;
    // The spline carries the index of the step that made it.
    spline->SetGenIndex(m_curIndex);
    return true;
}

// Shares the payload layout and the refit with DoDrawSpline. The only difference is that
// OnlyUsePts is set on the spline it makes.
bool CActionList::DoDrawSpline2(RECORD* record, bool refit)
{
    if (refit)
        return DoDrawSpline(record, true);
    CMemFile file;
    if (!OpenPayload(record, file))
        return false;
    CSpline* spline = CreateSplineFromTemplateFile(&file);
    if (!spline)
        return false;
    spline->SetGenIndex(m_curIndex);
    spline->OnlyUsePts(true);
    return true;
}

// ---------------------------------------------------------------- points

bool CActionList::DoDrawPoint(RECORD* record)
{
    // The payload is only x and y. They become a free method computed with no previous point, and
    // the step succeeds only if a point was made.
    CMemFile file;
    float x = 0, y = 0;
    if (!OpenPayload(record, file) || !ReadPlace(file, x, y))
        return false;
    CPtGenMethod method;
    pgmFree* param = static_cast<pgmFree*>(method.SetKind(pgmFree::Kind));
    param->x = x;
    param->y = y;
    return NewPoint(method, nullptr) != nullptr;
}

// The payload is an object id, a point id and a method; the point P is required, the object is
// not. N is computed from the method. When N is P itself, nothing is moved.
bool CActionList::DoOffsetPt(RECORD* record, bool refit)
{
    CMemFile file;
    int32_t objId = -1, ptId = -1;
    CPtGenMethod method;
    if (!OpenPayload(record, file) || !file.Read(objId) || !file.Read(ptId) || !method.Load(&file))
        return false;
    if (refit)
    {
        RepairMethod(method);
        CMemFile out;
        out.Write(objId);
        out.Write(ptId);
        method.Save(&out);
        ReplacePayload(record, out);
        return true;
    }

    CDataManage* store = GetDM();
    CPointF* p = store ? store->GetPoint(ptId) : nullptr;
    if (!p)
        return false;
    CDataObj* obj = store->GetObject(objId);
    CPointF* n = NewPoint(method, nullptr);
    if (!n)
        return false;
    const int pId = p->GetID(), nId = n->GetID();
    int tested = pId;
    if (n != p)
    {
        // With an object, only that object and its flags switch from P to N.
        if (obj)
        {
            // Only this object moves: others sharing the point stay.
            ReplaceFlagPt(store, pId, nId);
            obj->ReplacePt(pId, nId);
        }
        else if (n->GetRefCount() > 0)
        {
            // Caught onto a point in use: everything at P moves onto it.
            ReplaceFlagPt(store, pId, nId);
            wxArrayInt users;
            store->GetObjsUsePt(pId, users);
            for (size_t i = 0; i < users.GetCount(); ++i)
                if (CDataObj* user = store->GetObject(users[i]))
                    user->ReplacePt(pId, nId);
            // P's users now use N, so N is the point reported and refreshed.
            tested = nId;
        }
        else
        {
            // Otherwise P takes N's data but keeps its own step index, so P moves in place and
            // every user of P follows.
            const int genIndex = p->GetGenIndex();
            p->CopyData(n);
            p->SetGenIndex(genIndex);
        }
        // P may be gone now (released by its last object); N only stays
        // when something uses it.
        store->GetPM()->DeletePoint(nId);
    }
    // The last point is the surviving point, or null if it is gone.
    m_lastPoint = store->GetPoint(tested) ? store->GetPoint(tested) : nullptr;
    RefreshPiecesAt(store, tested);
    return true;
}

// ---------------------------------------------------------------- deletion

bool CActionList::DoDeleteObjects(RECORD* record)
{
    CMemFile file;
    int32_t n = 0;
    // The payload is a count and that many 4-byte ids. The bound needs all of them to be present.
    if (!OpenPayload(record, file) || !file.Read(n) || n < 0 || int64_t(n) * 4 > Remaining(file))
        return false;
    CDataManage* store = GetDM();
    if (!store)
        return false;
    // Every id is read before anything is deleted, so a short payload changes nothing.
    std::vector<int32_t> ids(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        if (!file.Read(ids[size_t(i)]))
            return false;
    m_lastPoint = nullptr;
    for (int32_t id : ids)
    {
        CDataObj* obj = store->GetObject(id);
        if (!obj)
            continue; // an object deleted before, in another size or twice in the list
        CPiece* piece = nullptr;
        // Deleting a piece's frame object first takes the piece apart, along with its flags.
        if (store->IsPieceObj(obj, &piece) && piece && piece->IsFrameObj(obj))
            RepealPiece(piece);
        store->DeleteObject(id);
    }
    return true;
}

// Flags go first, then each frame, hole and inner object is removed from the piece. It returns
// true even when the piece has no store.
bool CActionList::RepealPiece(CPiece* piece)
{
    if (!piece)
        return false;
    CDataManage* store = piece->GetDM();
    RepealPieceFlags(store, piece);
    // The lists are copied into locals, so removing objects doesn't change the lists being walked.
    const wxArrayInt frame = piece->GetFrame(), hole = piece->GetHole(), inner = piece->GetInner();
    for (const wxArrayInt* list : {&frame, &hole, &inner})
        for (size_t i = 0; i < list->GetCount(); ++i)
            piece->RemoveObject((*list)[i]);
    // The lists are empty now: deleting the piece takes no object with it.
    if (store)
        store->DeletePiece(piece);
    return true;
}
