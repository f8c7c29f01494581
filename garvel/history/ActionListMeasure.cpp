// Measurements kept as steps: a length along objects, the distance between
// two points and the distance from a point to an object, each written into
// the size table's row of its name in the column of the size measured.
#include <algorithm>
#include <cmath>
#include <vector>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/garment/Row.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/PgmCapPt.h"
#include "garvel/piece/PgmParam.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PolylineF.h"
#include "garvel/piece/PtGenMethod.h"

namespace {
constexpr float kTolerance = 0.00001f;
constexpr int32_t kAddFollowing = -10;
constexpr int32_t kSubtractFollowing = -20;

// The length of an object; an object of a piece that shrinks is measured
// as the piece will be cut: turned onto its grain, then stretched.
float MeasuredLength(CDataManage* store, CDataObj* obj)
{
    CPiece* piece = nullptr;
    if (!store->IsPieceObj(obj, &piece) || !piece ||
        (std::fabs(piece->GetShrinkX()) < kTolerance && std::fabs(piece->GetShrinkY()) < kTolerance))
        return obj->GetLength();
    CPolylineF path;
    if (path.FromVector(obj) < 2)
        return obj->GetLength();
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    piece->GetBoundBox(x1, y1, x2, y2);
    const float cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    const float angle = -piece->GetGrainAngle() * float(M_PI) / 180.0f;
    for (int i = 0; i < path.GetCount(); ++i)
    {
        float x = 0, y = 0;
        path.GetPoint(i, x, y);
        CMathOp::Rotate(x, y, angle, cx, cy);
        CMathOp::ScaleTrans2(x, y, 1 + piece->GetShrinkX(), 1 + piece->GetShrinkY(), cx, cy);
        path.SetPoint(i, x, y);
    }
    return path.Length();
}

// The objects a point method's point lies on: those using the caught point,
// or the object ids a capture method names first.
std::vector<int> CandidateObjects(CDataManage* store, const CPtGenMethod& method)
{
    std::vector<int> out;
    const pgmParam* param = method.GetParam();
    if (!param)
        return out;
    if (method.GetKind() == pgmCapPt::Kind)
    {
        wxArrayInt users;
        store->GetObjsUsePt(static_cast<const pgmCapPt*>(param)->ptId, users);
        out.assign(users.begin(), users.end());
        return out;
    }
    // The capture kinds begin with their object ids, after the offsets.
    CMemFile record;
    param->Save(&record);
    record.SeekToBegin();
    float offset = 0;
    if (!record.Read(offset) || !record.Read(offset))
        return out;
    for (int k = 0; k < 2; ++k)
    {
        int32_t id = 0;
        if (!record.Read(id))
            break;
        out.push_back(id);
    }
    return out;
}

// The measurement's row of the size table (made when missing) takes the
// value in the size's column.
void WriteMeasurement(CGarment* garment, const wxString& size, const wxString& name, float value)
{
    CRow* row = garment ? garment->GetSizeGrid()->AddRow(name, 20) : nullptr;
    if (row)
        row->SetAsFloat(size, value);
}
} // namespace

bool CActionList::DoMeasureLength(RECORD* record)
{
    CMemFile file;
    wxString name;
    std::vector<int> items;
    CDataManage* store = GetDM();
    if (!store || !OpenPayload(record, file) || !ReadText(file, name) || !ReadIds(file, items))
        return false;
    float sum = 0;
    float sign = 1;
    for (int item : items)
    {
        if (item == kAddFollowing)
            sign = 1;
        else if (item == kSubtractFollowing)
            sign = -1;
        else if (CDataObj* obj = store->GetObject(item))
            sum += sign * MeasuredLength(store, obj);
    }
    WriteMeasurement(GetGarment(), m_curSize, name, sum);
    return true;
}

bool CActionList::DoMeasure2PtDist(RECORD* record, bool refit)
{
    CMemFile file;
    wxString name;
    bool straight = true;
    CPtGenMethod method1, method2;
    if (!OpenPayload(record, file) || !ReadText(file, name) || !file.Read(straight) || !method1.Load(&file) ||
        !method2.Load(&file))
        return false;
    if (refit)
    {
        RepairMethod(method1);
        RepairMethod(method2);
        CMemFile out;
        out.Write(name);
        out.Write(straight);
        method1.Save(&out);
        method2.Save(&out);
        ReplacePayload(record, out);
        return true;
    }
    CDataManage* store = GetDM();
    CPointF* p1 = store ? NewPoint(method1, nullptr) : nullptr;
    CPointF* p2 = p1 ? NewPoint(method2, nullptr) : nullptr;
    if (!p2)
    {
        DropMadePoint(p1, method1);
        return false;
    }
    float value = 0;
    if (straight)
        value = CMathOp::Dist(p1->x(), p1->y(), p2->x(), p2->y());
    else
    {
        const std::vector<int> first = CandidateObjects(store, method1);
        const std::vector<int> second = CandidateObjects(store, method2);
        CDataObj* common = nullptr;
        for (int id : first)
            if (std::find(second.begin(), second.end(), id) != second.end() && (common = store->GetObject(id)))
                break;
        if (common)
        {
            float x1 = p1->x(), y1 = p1->y(), t1 = 0;
            float x2 = p2->x(), y2 = p2->y(), t2 = 0;
            common->GetNearestPt(x1, y1, t1);
            common->GetNearestPt(x2, y2, t2);
            value = common->GetLength() * std::fabs(t2 - t1);
        }
    }
    WriteMeasurement(GetGarment(), m_curSize, name, value);
    // Only points the step made go again: caught points stay.
    if (p2 != p1)
        DropMadePoint(p2, method2);
    DropMadePoint(p1, method1);
    return true;
}

bool CActionList::DoMeasureApeak(RECORD* record, bool refit)
{
    CMemFile file;
    wxString name;
    CPtGenMethod method;
    int32_t id = -1;
    if (!OpenPayload(record, file) || !ReadText(file, name) || !method.Load(&file) || !file.Read(id))
        return false;
    if (refit)
    {
        RepairMethod(method);
        CMemFile out;
        out.Write(name);
        method.Save(&out);
        out.Write(id);
        ReplacePayload(record, out);
        return true;
    }
    CDataManage* store = GetDM();
    CDataObj* obj = store ? store->GetObject(id) : nullptr;
    if (!obj)
        return false;
    CPointF* p = NewPoint(method, nullptr);
    if (!p)
        return false;
    float fx = p->x(), fy = p->y(), t = 0;
    if (!obj->IsSpline() || !obj->FindApeakFoot(p->x(), p->y(), &t, &fx, &fy))
    {
        fx = p->x();
        fy = p->y();
        obj->GetNearestPt(fx, fy, t);
    }
    WriteMeasurement(GetGarment(), m_curSize, name, CMathOp::Dist(p->x(), p->y(), fx, fy));
    DropMadePoint(p, method);
    return true;
}
