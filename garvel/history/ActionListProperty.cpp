// Small edits of objects: colour, line type and cut flag, a spline's number
// of control points, and points dividing chains of objects equally.
#include <vector>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"

namespace {
// More control points, or more parts, than a drawing ever asks for: such a
// count is a damaged payload, refused before anything is made.
constexpr int32_t kMaxCount = 1000;

// Every id must name an object of the store.
bool LookUp(CDataManage* store, const std::vector<int>& ids, std::vector<CDataObj*>& out)
{
    out.clear();
    for (int id : ids)
    {
        CDataObj* obj = store->GetObject(id);
        if (!obj)
            return false;
        out.push_back(obj);
    }
    return true;
}
} // namespace

bool CActionList::DoSetLineColor(RECORD* record)
{
    CMemFile file;
    int32_t colour = 0;
    std::vector<int> ids;
    std::vector<CDataObj*> objects;
    CDataManage* store = GetDM();
    if (!store || !OpenPayload(record, file) || !file.Read(colour) || !ReadIds(file, ids) ||
        !LookUp(store, ids, objects))
        return false;
    for (CDataObj* obj : objects)
    {
        obj->EnableColor(true);
        obj->SetColor(uint32_t(colour));
    }
    return true;
}

bool CActionList::DoSetLineType(RECORD* record)
{
    CMemFile file;
    int32_t type = 0;
    std::vector<int> ids;
    std::vector<CDataObj*> objects;
    CDataManage* store = GetDM();
    if (!store || !OpenPayload(record, file) || !file.Read(type) || !ReadIds(file, ids) ||
        !LookUp(store, ids, objects))
        return false;
    for (CDataObj* obj : objects)
        obj->SetLineType(type);
    return true;
}

bool CActionList::DoSpecialCut(RECORD* record)
{
    CMemFile file;
    std::vector<int> ids;
    std::vector<CDataObj*> objects;
    CDataManage* store = GetDM();
    if (!store || !OpenPayload(record, file) || !ReadIds(file, ids) || !LookUp(store, ids, objects))
        return false;
    for (CDataObj* obj : objects)
        obj->EnableCut(!obj->IsCut());
    return true;
}

bool CActionList::DoResetSplinePointCount(RECORD* record)
{
    CMemFile file;
    int32_t id = -1, count = 0;
    CDataManage* store = GetDM();
    if (!store || !OpenPayload(record, file) || !file.Read(id) || !file.Read(count))
        return false;
    CDataObj* obj = store->GetObject(id);
    if (!obj || !obj->IsSpline() || count < 2 || count > kMaxCount)
        return false;
    // Two points make the spline a line under the same id.
    CPiece* piece = store->FindPieceOf(obj);
    if (!static_cast<CSpline*>(obj)->ResetPointCount(count))
        return false;
    if (piece)
        UpdateSewEdge(piece);
    return true;
}

bool CActionList::DoEqualDivide(RECORD* record)
{
    CMemFile file;
    int32_t parts = 0;
    std::vector<int> ids;
    std::vector<CDataObj*> objects;
    CDataManage* store = GetDM();
    if (!store || !OpenPayload(record, file) || !file.Read(parts) || !ReadIds(file, ids) ||
        !LookUp(store, ids, objects) || parts > kMaxCount)
        return false;
    if (parts < 2)
        return true;

    // Runs of objects that follow on from each other end to end.
    size_t start = 0;
    while (start < objects.size())
    {
        size_t end = start + 1;
        while (end < objects.size() && objects[end]->IsConnect(objects[end - 1]))
            ++end;
        std::vector<float> lengths;
        float total = 0;
        for (size_t k = start; k < end; ++k)
        {
            lengths.push_back(objects[k]->GetLength());
            total += lengths.back();
        }
        const float step = total / float(parts);
        const size_t count = end - start;
        for (int32_t j = 1; j < parts; ++j)
        {
            float b = float(j) * step;
            size_t k = 0;
            while (k + 1 < count && b > lengths[k])
                b -= lengths[k++];
            const float c = lengths[k];
            // An object without length is met at its start.
            float t = c > 0 ? b / c : 0.0f;
            CDataObj* obj = objects[start + k];
            bool against = false;
            if (k > 0)
            {
                const CPointF* last = obj->Point(obj->NumPoints() - 1);
                against = last && objects[start + k - 1]->IsObjectPt(last->GetID());
            }
            else if (count > 1)
            {
                const CPointF* first = obj->Point(0);
                against = first && objects[start + 1]->IsObjectPt(first->GetID());
            }
            if (against)
                t = 1 - t;
            float x = 0, y = 0;
            obj->GetPtByPercent(t, x, y);
            CPointF* pt = store->GetPM()->NewPoint();
            pt->x(x);
            pt->y(y);
        }
        start = end;
    }
    return true;
}
