// The flag commands: notches, labels, direction and cutter marks added,
// changed and deleted, and the grain line of a piece set (and aligned).
#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Grid.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/CutFlag.h"
#include "garvel/piece/DirFlag.h"
#include "garvel/piece/Flag.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/LabelFlag.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/history/PayloadRead.h"

namespace {
constexpr float kTolerance = 0.00001f;
// How far beside an edge's middle the side of a cutter mark is tested, in
// the model's unit.
constexpr float kSideProbe = 0.3f;

// A flag record read whole: the flag classes read a record cut short as
// zeros (or empty texts), so the bytes it took are held against the bytes
// it writes, which are the same for every record this program writes.
bool LoadWhole(CFlagBase& flag, CMemFile& file)
{
    const int start = file.GetPos();
    if (!flag.Load(&file))
        return false;
    CMemFile again;
    const int taken = file.GetPos() - start;
    return flag.Save(&again) && !again.Failed() && taken == again.GetLength() &&
           (taken == 0 || std::memcmp(file.GetData() + start, again.GetData(), size_t(taken)) == 0);
}

// A new label read whole from the payload joins the store's flags, made by
// the step at genIndex.
bool AddLabelRead(CDataManage* store, CMemFile& file, int genIndex)
{
    std::unique_ptr<CLabelFlag> label(new CLabelFlag(store));
    if (!LoadWhole(*label, file))
        return false;
    label->SetGenIndex(genIndex);
    store->GetFlags().AddFlag(label.release());
    return true;
}

// The parameter at which a curve's normal and tangent are taken for a
// point on it: a spline's knot, a line's own 0 to 1.
float ParamAt(CDataObj* obj, float x, float y, float fallback)
{
    if (obj->IsSpline())
        return static_cast<CSpline*>(obj)->FindKnot(x, y);
    return fallback;
}

// The side of a piece's edge a cutter mark stands on: 0 when a point a
// little beside the edge's middle, along its normal (turned with the edge
// direction), lies inside the piece.
bool SideInPiece(CPiece* piece, CDataObj* edge, bool edgeDir, FlagDir& dir)
{
    float mx = 0, my = 0, nx = 0, ny = 0;
    edge->GetPtByPercent(0.5f, mx, my);
    if (!edge->GetNormal(ParamAt(edge, mx, my, 0.5f), nx, ny) || !std::isfinite(nx) || !std::isfinite(ny))
        return false;
    if (!edgeDir)
    {
        nx = -nx;
        ny = -ny;
    }
    dir = piece->PtInPiece(mx + kSideProbe * nx, my + kSideProbe * ny) ? FLAGDIR_LEFT : FLAGDIR_RIGHT;
    return true;
}

// The side of a free object a cutter mark stands on, told by its first
// neighbour: the side on which the neighbour's far end lies. False when no
// other object shares an end.
bool SideByNeighbour(CDataManage* store, CDataObj* obj, bool edgeDir, FlagDir& dir)
{
    const int n = obj->NumPoints();
    if (n <= 0)
        return false;
    CDataObj* neighbour = nullptr;
    for (CPointF* end : {obj->Point(0), obj->Point(n - 1)})
    {
        if (!end || neighbour)
            continue;
        wxArrayInt users;
        store->GetObjsUsePt(end->GetID(), users);
        for (size_t i = 0; i < users.GetCount() && !neighbour; ++i)
            if (users[i] != obj->GetID())
                neighbour = store->GetObject(users[i]);
    }
    if (!neighbour || neighbour->NumPoints() <= 0)
        return false;
    CPointF* d = neighbour->Point(0);
    if (d && obj->IsObjectPt(d->GetID()))
        d = neighbour->Point(neighbour->NumPoints() - 1);
    if (!d)
        return false;
    float fx = d->x(), fy = d->y(), t = 0, tx = 0, ty = 0;
    obj->GetNearestPt(fx, fy, t);
    if (!obj->GetTangent(ParamAt(obj, fx, fy, t), tx, ty))
        return false;
    if (!edgeDir)
    {
        tx = -tx;
        ty = -ty;
    }
    dir = CMathOp::PtToLineDirect_New(d->x(), d->y(), fx, fy, fx + tx, fy + ty) < 1 ? FLAGDIR_LEFT : FLAGDIR_RIGHT;
    return true;
}
} // namespace

// ---------------------------------------------------------------- notches

bool CActionList::DoAddNormalFlag(RECORD* record, bool refit)
{
    CMemFile file;
    CGrid posTable, stepTable;
    CDataManage* store = GetDM();
    if (!store || !OpenPayload(record, file) || !posTable.Load(&file) || !stepTable.Load(&file))
        return false;
    std::unique_ptr<CFlag> notch(new CFlag(store));
    if (!LoadWhole(*notch, file))
        return false;
    if (refit)
    {
        RepairTable(posTable);
        RepairTable(stepTable);
        CMemFile out;
        posTable.Save(&out);
        stepTable.Save(&out);
        notch->Save(&out);
        ReplacePayload(record, out);
        return true;
    }
    // A notch stands on its edge: a record whose edge is not in the drawing
    // (only a damaged or foreign file holds one) makes nothing.
    if (!store->GetObject(notch->GetEdge()))
        return false;
    const float pos = notch->GetPos() + TableValue(posTable);
    const float step = notch->GetStep() + TableValue(stepTable);
    if (!std::isfinite(pos) || !std::isfinite(step))
        return false;
    notch->SetGenIndex(m_curIndex);
    notch->SetPos(pos);
    notch->SetStep(step);
    store->GetFlags().AddFlag(notch.release());
    return true;
}

bool CActionList::DoModifyNormalFlag(RECORD* record, bool refit)
{
    CMemFile file;
    int32_t index = -1;
    CGrid posTable, stepTable;
    CDataManage* store = GetDM();
    if (!store || !OpenPayload(record, file) || !file.Read(index) || !posTable.Load(&file) ||
        !stepTable.Load(&file))
        return false;
    CFlag notch(store);
    if (!LoadWhole(notch, file))
        return false;
    if (refit)
    {
        RepairTable(posTable);
        RepairTable(stepTable);
        CMemFile out;
        out.Write(index);
        posTable.Save(&out);
        stepTable.Save(&out);
        notch.Save(&out);
        ReplacePayload(record, out);
        return true;
    }
    CFlagBase* flag = store->GetFlags().GetFlag(index);
    // Only a notch takes a notch's content, and only on an edge of the
    // drawing.
    if (!flag || !flag->IsNormal() || !store->GetObject(notch.GetEdge()))
        return false;
    const float pos = notch.GetPos() + TableValue(posTable);
    const float step = notch.GetStep() + TableValue(stepTable);
    if (!std::isfinite(pos) || !std::isfinite(step))
        return false;
    const int genIndex = flag->GetGenIndex();
    store->GetFlags().ModifyFlag(index, notch);
    CFlag* changed = static_cast<CFlag*>(flag);
    changed->SetPos(pos);
    changed->SetStep(step);
    changed->SetGenIndex(genIndex);
    return true;
}

// ---------------------------------------------------------------- labels and direction marks

bool CActionList::DoAddLabelFlag(RECORD* record)
{
    CMemFile file;
    CDataManage* store = GetDM();
    return store && OpenPayload(record, file) && AddLabelRead(store, file, m_curIndex);
}

bool CActionList::DoModifyLabelFlag(RECORD* record)
{
    CMemFile file;
    int32_t index = -1;
    CDataManage* store = GetDM();
    if (!store || !OpenPayload(record, file) || !file.Read(index))
        return false;
    CLabelFlag label(store);
    if (!LoadWhole(label, file))
        return false;
    CFlagBase* flag = store->GetFlags().GetFlag(index);
    if (!flag || !flag->IsLabel())
        return false;
    const int genIndex = flag->GetGenIndex();
    store->GetFlags().ModifyFlag(index, label);
    flag->SetGenIndex(genIndex);
    return true;
}

bool CActionList::DoAddObjDirFlag(RECORD* record)
{
    CMemFile file;
    CDataManage* store = GetDM();
    if (!store || !OpenPayload(record, file))
        return false;
    std::unique_ptr<CDirFlag> mark(new CDirFlag(store));
    if (!LoadWhole(*mark, file))
        return false;
    // A mark stands where its edge meets its second object: a record that
    // names one not in the drawing (only a damaged or foreign file holds
    // one) makes nothing.
    if (!store->GetObject(mark->GetEdge()) || !store->GetObject(mark->GetSecond()))
        return false;
    mark->SetGenIndex(m_curIndex);
    store->GetFlags().AddFlag(mark.release());
    return true;
}

// ---------------------------------------------------------------- deleting flags

bool CActionList::DoDeleteFlag(RECORD* record)
{
    CMemFile file;
    int32_t index = -1;
    CDataManage* store = GetDM();
    if (!store || !OpenPayload(record, file) || !file.Read(index) || index < 0)
        return false;
    // An index past the flags deletes nothing.
    store->GetFlags().DeleteFlag(store, index);
    return true;
}

bool CActionList::DoDeleteFlags(RECORD* record)
{
    CMemFile file;
    std::vector<int> indexes;
    CDataManage* store = GetDM();
    if (!store || !OpenPayload(record, file) || !ReadIds(file, indexes))
        return false;
    // Every index names a flag as they stood before the step.
    CFlagGroup& flags = store->GetFlags();
    std::vector<CFlagBase*> doomed;
    std::set<CFlagBase*> seen;
    for (int index : indexes)
        if (CFlagBase* flag = flags.GetFlag(index))
            if (seen.insert(flag).second)
                doomed.push_back(flag);
    for (CFlagBase* flag : doomed)
        flags.DeleteFlag(store, flag);
    return true;
}

// ---------------------------------------------------------------- grain

bool CActionList::DoModifyGrain(RECORD* record)
{
    CMemFile file;
    wxString name;
    float x = 0, y = 0, length = 0, angle = 0;
    int32_t object = -1;
    CDataManage* store = GetDM();
    if (!store || !OpenPayload(record, file) || !ReadText(file, name) || !file.Read(x) || !file.Read(y) ||
        !file.Read(length) || !file.Read(angle) || !file.Read(object) || !CMathOp::IsCoordinate(x, y) ||
        !CMathOp::IsCoordinate(length, angle))
        return false;
    CPiece* piece = store->GetPiece(name);
    if (!piece)
        return false;
    piece->SetGrainPos(x, y);
    piece->SetGrainLength(length);
    piece->SetGrainAngle(angle);
    piece->SetGrainParam(object);
    return true;
}

bool CActionList::DoModifyGrain_Align(RECORD* record)
{
    CMemFile file;
    wxString name;
    float x = 0, y = 0, length = 0, angle = 0;
    CDataManage* store = GetDM();
    if (!store || !OpenPayload(record, file) || !ReadText(file, name) || !file.Read(x) || !file.Read(y) ||
        !file.Read(length) || !file.Read(angle) || !CMathOp::IsCoordinate(x, y) || !CMathOp::IsCoordinate(length) ||
        !std::isfinite(angle))
        return false;
    CPiece* piece = store->GetPiece(name);
    if (!piece)
        return false;
    // Whole turns change nothing: the piece keeps the remainder, which is
    // exact, so that any finite angle gives an axis.
    angle = std::fmod(angle, 360.0f);
    piece->SetGrainPos(x, y);
    piece->SetGrainLength(length);
    piece->SetGrainAngle(angle);
    const float a = std::fabs(angle);
    for (float axis : {0.0f, 90.0f, 180.0f, 270.0f})
        if (std::fabs(a - axis) < kTolerance)
            return true;
    piece->AdjustDirect((a >= 0 && a <= 45) || (a >= 135 && a <= 225) || a >= 315);
    return true;
}

// ---------------------------------------------------------------- cutter marks

bool CActionList::DoAddCutFlag(RECORD* record, bool refit)
{
    CMemFile file;
    bool scale = false, single = false;
    wxString text;
    float tail = 0;
    CGrid table;
    int32_t n = 0;
    if (!OpenPayload(record, file) || !file.Read(scale) || !file.Read(single) || !ReadText(file, text))
        return false;
    if (scale ? !file.Read(tail) : !table.Load(&file))
        return false;
    if (!file.Read(n) || n < 0 || int64_t(n) * 5 > Remaining(file))
        return false;
    std::vector<std::pair<int32_t, bool>> edges(static_cast<size_t>(n));
    for (auto& edge : edges)
        if (!file.Read(edge.first) || !file.Read(edge.second))
            return false;
    if (refit)
    {
        if (scale)
            return true;
        RepairTable(table);
        CMemFile out;
        out.Write(scale);
        out.Write(single);
        out.Write(text);
        table.Save(&out);
        out.Write(n);
        for (const auto& edge : edges)
        {
            out.Write(edge.first);
            out.Write(edge.second);
        }
        ReplacePayload(record, out);
        return true;
    }
    CDataManage* store = GetDM();
    const float pos = ExpressionValue(text) + (scale ? 0.0f : TableValue(table));
    if (!store || !std::isfinite(pos) || !std::isfinite(tail))
        return false;
    for (const auto& edge : edges)
        if (!store->GetObject(edge.first))
            return false;
    for (const auto& edge : edges)
    {
        CDataObj* obj = store->GetObject(edge.first);
        std::unique_ptr<CCutFlag> mark(new CCutFlag(store));
        mark->SetEdge(edge.first);
        mark->SetEdgeDir(edge.second ? 1 : 0);
        mark->SetGenIndex(m_curIndex);
        mark->SetSingle(single);
        mark->SetScale(scale);
        mark->SetPos(pos);
        mark->SetTail(scale ? tail : 0.0f);
        CPiece* piece = nullptr;
        FlagDir dir = mark->GetFlagDir();
        if (store->IsPieceObj(edge.first, &piece) && piece)
        {
            if (SideInPiece(piece, obj, edge.second, dir))
                mark->SetFlagDir(dir);
        }
        else if (SideByNeighbour(store, obj, edge.second, dir))
            mark->SetFlagDir(dir);
        store->GetFlags().AddFlag(mark.release());
    }
    return true;
}

bool CActionList::DoModifyCutFlag(RECORD* record, bool refit)
{
    CMemFile file;
    int32_t index = -1;
    bool scale = false, single = false;
    wxString text;
    float tail = 0;
    CGrid table;
    if (!OpenPayload(record, file) || !file.Read(index) || !file.Read(scale) || !file.Read(single) ||
        !ReadText(file, text))
        return false;
    if (scale ? !file.Read(tail) : !table.Load(&file))
        return false;
    if (refit)
    {
        if (scale)
            return true;
        RepairTable(table);
        CMemFile out;
        out.Write(index);
        out.Write(scale);
        out.Write(single);
        out.Write(text);
        table.Save(&out);
        ReplacePayload(record, out);
        return true;
    }
    CDataManage* store = GetDM();
    CFlagBase* flag = store ? store->GetFlags().GetFlag(index) : nullptr;
    if (!flag || !flag->IsCutter())
        return false;
    const float pos = ExpressionValue(text) + (scale ? 0.0f : TableValue(table));
    if (!std::isfinite(pos) || !std::isfinite(tail))
        return false;
    CCutFlag* mark = static_cast<CCutFlag*>(flag);
    mark->SetSingle(single);
    mark->SetScale(scale);
    mark->SetPos(pos);
    mark->SetTail(scale ? tail : 0.0f);
    CDataObj* edge = store->GetObject(mark->GetEdge());
    CPiece* piece = nullptr;
    FlagDir dir = mark->GetFlagDir();
    if (edge && store->IsPieceObj(edge, &piece) && piece && SideInPiece(piece, edge, mark->GetEdgeDir() != 0, dir))
        mark->SetFlagDir(dir);
    return true;
}
