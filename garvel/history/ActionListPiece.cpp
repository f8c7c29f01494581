// The piece commands: making a piece from outline objects, changing,
// deleting, copying, moving and turning pieces, their inner lines and
// shrinkage, and their fill patterns.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "garvel/drawing/Circle.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Line.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/foundation/Unit.h"
#include "garvel/garment/Grid.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/Flag.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PieceFillGrid.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "output/FloatArray.h"
#include "garvel/piece/ObjectEnds.h"
#include "garvel/history/PayloadRead.h"

namespace {
constexpr float kTolerance = 0.00001f;
// A crossing this close (as a 0 to 1 parameter) to an end of an inner line
// is that end: the line only touches the outline there.
constexpr float kEndZone = 0.001f;
constexpr float kTwoThirds = 0.6666667f;

// Where a point lies along the object, 0 at its start and 1 at its end.
float ParamOf(CDataObj* obj, float x, float y)
{
    float px = x, py = y, t = 0;
    obj->GetNearestPt(px, py, t);
    return t;
}

// The parameters on O of its crossings with the previous and the next
// object; false when it does not meet one of them, even prolonged.
bool CrossParams(CDataObj* o, CDataObj* previous, CDataObj* next, bool& nextAtStart)
{
    float ax = 0, ay = 0, bx = 0, by = 0;
    if (o->Cross(previous, ax, ay, true) <= 0 || o->Cross(next, bx, by, true) <= 0)
        return false;
    float gA = ParamOf(o, ax, ay);
    float gB = ParamOf(o, bx, by);
    if (!std::isfinite(gA) || !std::isfinite(gB))
        return false;
    if (std::fabs(gA - gB) < kTolerance)
    {
        // One parameter for both crossings: the distances to the end that
        // the parameter does not name tell the ends apart.
        const CPointF* e = std::fabs(gA) >= kTolerance ? LastPoint(o) : FirstPoint(o);
        if (!e)
            return false;
        const float toB = CMathOp::Dist(e->x(), e->y(), bx, by);
        const float toA = CMathOp::Dist(e->x(), e->y(), ax, ay);
        if (std::fabs(gA) >= kTolerance)
        {
            gA = toB > toA ? 0.0f : 1.0f;
            gB = 1.0f - gA;
        }
        else
        {
            gA = toB > toA ? 1.0f : 0.0f;
            gB = 1.0f - gA;
        }
    }
    nextAtStart = gA >= gB;
    return true;
}

// The grain of a new piece: two thirds of its box, along its angle's axis.
void DefaultGrain(CPiece* piece)
{
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    piece->GetBoundBox(x1, y1, x2, y2);
    if (piece->GetGrainAngle() == 0)
    {
        const float length = (x2 - x1) * kTwoThirds;
        piece->SetGrainLength(length);
        piece->SetGrainPos(-length / 2, 0);
    }
    else
    {
        const float length = (y2 - y1) * kTwoThirds;
        piece->SetGrainLength(length);
        piece->SetGrainPos(0, -length / 2);
    }
}

// A piece record as this program writes it, whole: the piece class also
// reads older, shorter records, but a step's record always ends with the
// text tag, the text height and the text angle.
bool LoadWholePiece(CPiece& piece, CMemFile& file)
{
    if (!piece.Load(&file) || file.GetPos() < 12)
        return false;
    int32_t tag = 0;
    std::memcpy(&tag, file.GetData() + file.GetPos() - 12, 4);
    return tag == CPiece::TextTag;
}

// The index of the kept record being executed; -1 for a step run without
// being kept.
int IndexOfRunning(const CActionList& history, const RECORD* record)
{
    return history.GetRecord(history.GetCurIndex()) == record ? history.GetCurIndex() : -1;
}

// A fill pattern with its line count: the pattern class takes a record
// that ends before the count as one without lines.
bool LoadWholePattern(CPieceFillGrid& pattern, CMemFile& file)
{
    const int start = file.GetPos();
    return pattern.Load(&file) && file.GetPos() - start >= CPieceFill::MinPatternBytes;
}

bool Finite(float a, float b)
{
    return CMathOp::IsCoordinate(a, b);
}

// The piece's objects leave it and stay in the drawing as free objects.
void FreePieceObjects(CPiece* piece)
{
    const wxArrayInt frame = piece->GetFrame(), hole = piece->GetHole(), inner = piece->GetInner();
    for (const wxArrayInt* list : {&frame, &hole, &inner})
        for (size_t i = 0; i < list->GetCount(); ++i)
            piece->RemoveObject((*list)[i]);
}
} // namespace

// ---------------------------------------------------------------- making a piece

bool CActionList::DoMakePiece(RECORD* record)
{
    CMemFile file;
    CDataManage* store = GetDM();
    if (!store || !OpenPayload(record, file))
        return false;
    CPiece loaded(store);
    // A piece stream that does not load makes no piece at all.
    if (!LoadWholePiece(loaded, file))
        return false;
    const int pieceEnd = file.GetPos();
    float dx = 0, dy = 0;
    bool haveOffsets = false;
    if (Remaining(file) >= 8)
    {
        haveOffsets = file.Read(dx) && file.Read(dy);
        if (!haveOffsets || !Finite(dx, dy))
            return false;
    }
    const bool copy = loaded.IsSaveOldObj();

    // Every listed id that names an object, frame first: ids without an
    // object are left out of the piece.
    struct Listed
    {
        int kind;
        int id;
    };
    std::vector<Listed> listed;
    wxArrayInt present;
    const std::pair<int, const wxArrayInt*> lists[3] = {
        {CPiece::FRAME, &loaded.GetFrame()}, {CPiece::HOLE, &loaded.GetHole()}, {CPiece::INNER, &loaded.GetInner()}};
    for (const auto& list : lists)
        for (size_t i = 0; i < list.second->GetCount(); ++i)
        {
            const int id = (*list.second)[i];
            if (!store->GetObject(id))
                continue;
            listed.push_back({list.first, id});
            present.Add(id);
        }

    // A piece must have an outline: when not one outline object would be
    // taken into it (none named is in the drawing, or in copy mode none
    // could be copied) the record is damaged, and nothing is made.
    {
        std::unordered_set<int> copiedPoints;
        if (copy)
        {
            wxArrayInt points;
            store->GetObjsPts(present, &points);
            for (size_t i = 0; i < points.GetCount(); ++i)
                if (store->GetPoint(points[i]))
                    copiedPoints.insert(points[i]);
        }
        auto copied = [&](const CPointF* p) { return p && copiedPoints.count(p->GetID()) > 0; };
        auto taken = [&](const Listed& entry) {
            if (entry.kind != CPiece::FRAME)
                return false;
            if (!copy)
                return true;
            CDataObj* obj = store->GetObject(entry.id);
            if (obj->IsLine())
                return copied(FirstPoint(obj)) && copied(LastPoint(obj));
            if (obj->IsCircle())
                return copied(FirstPoint(obj));
            return obj->IsSpline();
        };
        if (std::none_of(listed.begin(), listed.end(), taken))
            return false;
    }

    CPiece* piece = store->AddPiece(loaded.GetName());
    *piece = loaded;
    piece->ResetEdge(false);
    piece->ClearFrame();
    piece->ClearHole();
    piece->ClearInner();

    if (copy && !haveOffsets)
    {
        // The copy goes beside the side of the drawing nearest to the
        // piece; the offsets are kept so that every replay moves it alike.
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        store->GetBoundBox(true, minX, minY, maxX, maxY);
        bool any = false;
        float px1 = 0, py1 = 0, px2 = 0, py2 = 0;
        for (const Listed& entry : listed)
        {
            float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            if (!store->GetObject(entry.id)->GetBoundBox(x1, y1, x2, y2))
                continue;
            if (!any)
            {
                px1 = x1, py1 = y1, px2 = x2, py2 = y2;
                any = true;
            }
            px1 = std::min(px1, x1), py1 = std::min(py1, y1);
            px2 = std::max(px2, x2), py2 = std::max(py2, y2);
        }
        if (any)
        {
            const float cx = (px1 + px2) / 2, cy = (py1 + py2) / 2;
            const float gap = CUnit::CMTo(2.0f, store->GetUnit());
            const float sides[4] = {cx - minX, cy - minY, maxX - cx, maxY - cy};
            int nearest = 0;
            for (int k = 1; k < 4; ++k)
                if (sides[k] < sides[nearest])
                    nearest = k;
            switch (nearest)
            {
            case 0: dx = minX - px2 - gap; break;
            case 1: dy = minY - py2 - gap; break;
            case 2: dx = maxX - px1 + gap; break;
            default: dy = maxY - py1 + gap; break;
            }
        }
        if (!Finite(dx, dy))
            return false;
        // The piece's own bytes stay as recorded; the offsets follow them.
        CMemFile out;
        out.Write(record->data, pieceEnd);
        out.Write(dx);
        out.Write(dy);
        ReplacePayload(record, out);
    }

    // The points the piece uses: copies, or the objects' own.
    std::unordered_map<int, int> pointMap;
    pointMap.reserve(100);
    if (copy)
    {
        wxArrayInt points;
        store->GetObjsPts(present, &points);
        for (size_t i = 0; i < points.GetCount(); ++i)
        {
            CPointF* from = store->GetPoint(points[i]);
            if (!from)
                continue;
            CPointF* to = store->GetPM()->NewPoint();
            to->CopyData(from);
            pointMap[from->GetID()] = to->GetID();
        }
    }
    auto mapped = [&](const CPointF* p) -> CPointF* {
        if (!p)
            return nullptr;
        auto it = pointMap.find(p->GetID());
        return it == pointMap.end() ? nullptr : store->GetPoint(it->second);
    };

    // The flags cloned onto the copies of outline and hole objects: the
    // closing below may move the copies' ends.
    std::vector<int> cloned;
    for (const Listed& entry : listed)
    {
        CDataObj* obj = store->GetObject(entry.id);
        if (!obj)
            continue;
        if (!copy)
        {
            obj->SetPieceObj(true);
            piece->AddObject(entry.kind, obj);
            continue;
        }
        CDataObj* made = nullptr;
        if (obj->IsLine())
        {
            CPointF* a = mapped(FirstPoint(obj));
            CPointF* b = mapped(LastPoint(obj));
            if (a && b)
                made = store->AddLine(a, b);
        }
        else if (obj->IsSpline())
        {
            CSpline* spline = store->AddSpline();
            for (int k = 0; k < obj->NumPoints(); ++k)
                if (CPointF* p = mapped(obj->Point(k)))
                    spline->AddPoint(p);
            made = spline;
        }
        else if (obj->IsCircle())
        {
            if (CPointF* centre = mapped(FirstPoint(obj)))
                made = store->AddCircle(centre, static_cast<CCircle*>(obj)->GetR());
        }
        if (!made)
            continue;
        made->CopyProp(obj);
        made->SetGenIndex(obj->GetGenIndex());
        made->SetPieceObj(true);
        piece->AddObject(entry.kind, made);
        CFlagGroup& flags = store->GetFlags();
        const int before = flags.GetCount();
        flags.CopyFlag(entry.id, made->GetID(), store);
        if (entry.kind != CPiece::INNER)
            for (int i = before; i < flags.GetCount(); ++i)
                cloned.push_back(i);
        for (int i = 0; i < flags.GetCount(); ++i)
        {
            CFlagBase* flag = flags.GetFlag(i);
            if (!flag || !flag->IsNormal() || flag->GetEdge() != made->GetID())
                continue;
            CFlag* notch = static_cast<CFlag*>(flag);
            if (const CPointF* at = notch->GetPosPt())
            {
                // A point outside the map: id 0 names none, and the notch
                // stays where it is, placed by distance.
                const CPointF* to = mapped(at);
                notch->SetPosPt(to ? to->GetID() : 0);
            }
        }
    }

    // The outline and the holes are closed: neighbours are brought to
    // their crossing. The cloned flags stay where they stood on the
    // objects they were cloned from, or leave an edge cut back past them.
    const std::vector<CFlagGroup::EdgePlace> places = store->GetFlags().TakePlaces(cloned);
    for (const wxArrayInt* list : {&piece->GetFrame(), &piece->GetHole()})
    {
        const std::vector<int> ids(list->begin(), list->end());
        const size_t n = ids.size();
        for (size_t k = 0; k < n; ++k)
        {
            CDataObj* o = store->GetObject(ids[k]);
            CDataObj* a = store->GetObject(ids[(k + n - 1) % n]);
            CDataObj* b = store->GetObject(ids[(k + 1) % n]);
            CDataObj* c = store->GetObject(ids[(k + 2) % n]);
            if (!o || !a || !b || !c || o == b || (n == 1 && o->IsCircle()) || o->IsConnect(b))
                continue;
            bool oMeetsAtStart = false, bAtNextEnd = false;
            // Neighbours that never cross stay as they are.
            if (!CrossParams(o, a, b, oMeetsAtStart) || !CrossParams(b, o, c, bAtNextEnd))
                continue;
            // For B the previous object is O: B meets O at its start when
            // O's crossing comes before the next one's.
            const bool bMeetsAtStart = !bAtNextEnd;
            CMemFile connect;
            connect.Write(int32_t(o->GetID()));
            connect.Write(oMeetsAtStart);
            connect.Write(int32_t(b->GetID()));
            connect.Write(bMeetsAtStart);
            RECORD step;
            step.type = 6;
            step.size = connect.GetLength();
            step.data = connect.GetData();
            DoConnect(&step);
        }
    }
    store->GetFlags().KeepPlaces(places);

    // Inner lines end at the outline: what lies outside goes.
    const wxArrayInt frame = piece->GetFrame();
    size_t i = 0;
    // Each split leaves parts that cross the outline less often; the
    // budget only guards against geometry that keeps splitting anyway.
    for (int budget = 1000 + 4 * int(piece->GetInner().GetCount()); i < piece->GetInner().GetCount() && budget > 0;
         --budget)
    {
        const int id = piece->GetInner()[i];
        CDataObj* inner = store->GetObject(id);
        CPointF* s = FirstPoint(inner);
        CPointF* e = LastPoint(inner);
        if (!inner || !s || !e || piece->ObjectInPiece(inner))
        {
            ++i;
            continue;
        }
        const bool sIn = piece->PtInPiece(s->x(), s->y());
        const bool eIn = piece->PtInPiece(e->x(), e->y());
        if (sIn && eIn)
        {
            ++i;
            continue;
        }
        bool found = false;
        float cx = 0, cy = 0;
        for (size_t f = 0; f < frame.GetCount() && !found; ++f)
        {
            CDataObj* edge = store->GetObject(frame[f]);
            if (!edge || edge == inner)
                continue;
            CFloatArray xs, ys;
            const int count = inner->Cross(edge, xs, ys, false);
            for (int k = 0; k < count && !found; ++k)
            {
                const float g = ParamOf(inner, xs[unsigned(k)], ys[unsigned(k)]);
                if (std::fabs(g) >= kEndZone && std::fabs(1 - g) >= kEndZone)
                {
                    found = true;
                    cx = xs[unsigned(k)];
                    cy = ys[unsigned(k)];
                }
            }
        }
        if (!found)
        {
            if (!sIn && !eIn)
                store->DeleteObject(id);
            else if (!piece->ObjectInPiece(inner))
                store->DeleteObject(id);
            else
                ++i;
            continue;
        }
        CPointF* outside = sIn ? e : s;
        const int outsideId = outside->GetID();
        CPointF* at = store->GetPM()->NewPoint();
        at->x(cx);
        at->y(cy);
        const int atId = at->GetID();
        CDataObj* first = nullptr;
        CDataObj* second = nullptr;
        if (!funSplit(inner, at, &first, &second, false))
        {
            // The line cannot be cut there: it stays as it is.
            store->GetPM()->DeletePoint(atId);
            ++i;
            continue;
        }
        if (sIn != eIn)
        {
            if (first && first->IsObjectPt(outsideId))
                store->DeleteObject(first->GetID());
            else if (second && second->IsObjectPt(outsideId))
                store->DeleteObject(second->GetID());
        }
        store->GetPM()->DeletePoint(atId);
    }

    piece->ResetSewEdge(piece->GetEdgeData());
    DefaultGrain(piece);
    if (copy)
        piece->Offset(dx, dy);
    return true;
}

// ---------------------------------------------------------------- piece properties

bool CActionList::DoModifyPiece(RECORD* record)
{
    CMemFile file;
    wxString oldName;
    CDataManage* store = GetDM();
    if (!store || !OpenPayload(record, file) || !ReadText(file, oldName))
        return false;
    CPiece props(store);
    if (!LoadWholePiece(props, file) || !store->GetPiece(oldName))
        return false;
    const wxString newName = props.GetName();

    std::vector<CDataManage*> targets;
    if (m_curSize == m_baseSize)
    {
        const wxArrayString sizes = GetSizeNames();
        for (const wxString& size : sizes)
            if (CDataManage* other = GetDM(size))
                targets.push_back(other);
    }
    else
        targets.push_back(store);
    // A name taken anywhere would leave the sizes with different pieces:
    // nothing changes then.
    if (newName != oldName)
        for (CDataManage* target : targets)
            if (target->GetPiece(oldName) && target->GetPiece(newName))
                return false;

    for (CDataManage* target : targets)
    {
        CPiece* piece = target->GetPiece(oldName);
        if (!piece)
            continue;
        if (newName != oldName)
            target->RenamePiece(oldName, newName);
        piece->SetMaterial(props.GetMaterial());
        if (props.IsResetEdge())
            piece->ResetSewEdge(props.GetEdgeData());
        piece->MakeOrgPiece(props.IsMakeOrgPiece());
        piece->MakeMirrorPiece(props.IsMakeMirrorPiece());
        piece->SetPieceNum(props.GetPieceNum());
        piece->SetGrainType(props.GetGrainType());
        piece->SetGrainAngle(props.GetGrainAngle());
        piece->SetTextHeight(props.GetTextHeight());
        piece->SetTextAngle(props.GetTextAngle());
        // The grain is laid anew, centred on the piece.
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        piece->GetBoundBox(x1, y1, x2, y2);
        const float length = std::min(x2 - x1, y2 - y1) * kTwoThirds;
        const double a = double(piece->GetGrainAngle()) / CMathOp::DegreesPerRadian;
        piece->SetGrainLength(length);
        piece->SetGrainPos(float(-std::cos(a) * length / 2), float(-std::sin(a) * length / 2));
    }
    return true;
}

bool CActionList::DoDeletePiece(RECORD* record)
{
    CMemFile file;
    wxString name;
    CPiece* piece = OpenPieceStep(record, file, name);
    if (!piece)
        return false;
    FreePieceObjects(piece);
    return GetDM()->DeletePiece(piece);
}

bool CActionList::DoDeleteAllPiece(RECORD* record)
{
    CMemFile file;
    wxString material;
    CDataManage* store = GetDM();
    if (!store || !OpenPayload(record, file) || !ReadText(file, material))
        return false;
    wxArrayString names;
    store->GetPiecesByMaterial(material, &names);
    for (const wxString& name : names)
        if (CPiece* piece = store->GetPiece(name))
        {
            FreePieceObjects(piece);
            store->DeletePiece(piece);
        }
    return true;
}

bool CActionList::DoSetShrink(RECORD* record)
{
    CMemFile file;
    wxString name;
    float sx = 0, sy = 0;
    bool sameMaterial = false;
    CPiece* piece = OpenPieceStep(record, file, name);
    if (!piece || !file.Read(sx) || !file.Read(sy) ||
        !file.Read(sameMaterial) || !std::isfinite(sx) || !std::isfinite(sy))
        return false;
    if (!sameMaterial)
    {
        piece->SetShrink(sx, sy);
        return true;
    }
    const wxString material = piece->GetMaterial();
    for (auto& entry : GetDM()->GetPieces())
        if (entry.second->GetMaterial() == material)
            entry.second->SetShrink(sx, sy);
    return true;
}

// ---------------------------------------------------------------- copying, moving and turning

bool CActionList::DoCopyPiece(RECORD* record)
{
    CMemFile file;
    wxString name;
    CPiece* source = OpenPieceStep(record, file, name);
    if (!source)
        return false;
    CDataManage* store = GetDM();
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    store->GetBoundBox(true, minX, minY, maxX, maxY);
    wxString base = name, copyName;
    // The letters A to Z after the name, then after the name and a hyphen,
    // and so on; the pieces are finite, so a free name comes.
    for (;;)
    {
        for (char letter = 'A'; letter <= 'Z' && copyName.empty(); ++letter)
        {
            const wxString candidate = base + wxUniChar(letter);
            if (!store->GetPiece(candidate))
                copyName = candidate;
        }
        if (!copyName.empty())
            break;
        base += "-";
    }
    CPiece* copy = store->AddPiece(copyName);
    copy->Copy(source);
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (copy->GetBoundBox(x1, y1, x2, y2))
        copy->Offset(maxX + 2 - x1, minY - y1);
    return true;
}

bool CActionList::DoOffsetPiece(RECORD* record)
{
    CMemFile file;
    wxString name;
    float dx = 0, dy = 0;
    CPiece* piece = OpenPieceStep(record, file, name);
    if (!piece || !file.Read(dx) || !file.Read(dy) ||
        !Finite(dx, dy))
        return false;
    piece->Offset(dx, dy);
    return true;
}

bool CActionList::DoAdjustPiece(RECORD* record)
{
    CMemFile file;
    wxString name;
    bool horizontal = false;
    CPiece* piece = OpenPieceStep(record, file, name);
    if (!piece || !file.Read(horizontal))
        return false;
    piece->AdjustDirect(horizontal);
    return true;
}

// ---------------------------------------------------------------- inner lines

bool CActionList::DoAddPieceInner(RECORD* record)
{
    CMemFile file;
    wxString name;
    std::vector<int> ids;
    CPiece* piece = OpenPieceStep(record, file, name);
    if (!piece || !ReadIds(file, ids) || ids.empty())
        return false;
    CDataManage* store = GetDM();
    for (int id : ids)
        if (store->GetObject(id))
            piece->AddObject(CPiece::INNER, id);
    return true;
}

bool CActionList::DoRemovePieceInner(RECORD* record)
{
    CMemFile file;
    wxString name;
    std::vector<int> ids;
    CPiece* piece = OpenPieceStep(record, file, name);
    if (!piece || !ReadIds(file, ids) || ids.empty())
        return false;
    for (int id : ids)
        piece->RemoveObject(id);
    return true;
}

// ---------------------------------------------------------------- fills

void CActionList::RefitFillStep(RECORD* record, CGrid& table, const wxString& name, CPieceFillGrid& pattern)
{
    RepairTable(table);
    CMemFile out;
    table.Save(&out);
    out.Write(name);
    pattern.Save(&out);
    ReplacePayload(record, out);
}

bool CActionList::DoPieceFill(RECORD* record, bool refit)
{
    CMemFile file;
    CGrid table;
    wxString name;
    CPieceFillGrid pattern(nullptr);
    if (!OpenPayload(record, file) || !table.Load(&file) || !ReadText(file, name) || !LoadWholePattern(pattern, file))
        return false;
    if (refit)
    {
        RefitFillStep(record, table, name, pattern);
        return true;
    }
    CDataManage* store = GetDM();
    CPiece* piece = store ? store->GetPiece(name) : nullptr;
    const float dist = pattern.GetDist() + TableValue(table);
    if (!piece || !std::isfinite(dist))
        return false;
    pattern.SetDist(dist);
    pattern.SetGenIndex(IndexOfRunning(*this, record));
    piece->AddFillGrid(pattern);
    return true;
}

bool CActionList::DoModifyPieceFill(RECORD* record, bool refit)
{
    CMemFile file;
    CGrid table;
    wxString name;
    CPieceFillGrid pattern(nullptr);
    if (!OpenPayload(record, file) || !table.Load(&file) || !ReadText(file, name) || !LoadWholePattern(pattern, file))
        return false;
    if (refit)
    {
        RefitFillStep(record, table, name, pattern);
        return true;
    }
    CDataManage* store = GetDM();
    CPiece* piece = store ? store->GetPiece(name) : nullptr;
    CPieceFillGrid* current = piece ? piece->GetFill().GetGrid(0) : nullptr;
    const float dist = pattern.GetDist() + TableValue(table);
    if (!current || !std::isfinite(dist))
        return false;
    pattern.SetDist(dist);
    pattern.SetGenIndex(IndexOfRunning(*this, record));
    // The pattern is made for the piece, then takes pattern 0's place.
    pattern.SetPiece(piece);
    pattern.GenData();
    *current = pattern;
    return true;
}

bool CActionList::DoDeletePieceFill(RECORD* record)
{
    CMemFile file;
    wxString name;
    CPiece* piece = OpenPieceStep(record, file, name);
    if (!piece)
        return false;
    piece->GetFill().DeleteGrid(0);
    return true;
}

bool CActionList::DoBringPieceFillToBack(RECORD* record)
{
    CMemFile file;
    wxString name;
    CPiece* piece = OpenPieceStep(record, file, name);
    if (!piece)
        return false;
    piece->GetFill().BringGridToBack();
    return true;
}
