// Measurements kept as steps: a length along objects, the distance between
// two points and the distance from a point to an object, each written into
// the size table's row of its name in the column of the size measured.
#include <algorithm>
#include <vector>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/garment/Row.h"
#include "garvel/history/ActionList.h"
#include "garvel/history/Measurement.h"
#include "garvel/piece/PgmCapPt.h"
#include "garvel/piece/PgmParam.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PtGenMethod.h"

namespace {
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
    WriteMeasurement(GetGarment(), m_curSize, name, CMeasurement::SignedLength(store, items));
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
            value = CMeasurement::AlongObject(common, p1->x(), p1->y(), p2->x(), p2->y());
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
    WriteMeasurement(GetGarment(), m_curSize, name, CMeasurement::ToObject(obj, p->x(), p->y()));
    DropMadePoint(p, method);
    return true;
}
