#include "garvel/drawing/DataManage.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "garvel/drawing/Circle.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/GeometryStamp.h"
#include "garvel/drawing/Line.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/drawing/SelObjInfoArray.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/drawing/Spline.h"
#include "garvel/garment/Column.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/garment/YardManage.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"

namespace {
// The least bytes an object takes in a block: its type code, the base
// record and the shortest tail (a spline with no points).
constexpr int kMinObjectBytes = 4 + CDataObj::BaseRecordSize + 5;
// The same in the older layout: type code; version, type, id, piece mark
// and step; a spline's point count.
constexpr int kMinOlderObjectBytes = 4 + 17 + 4;

int64_t Remaining(const CMemFile* file)
{
    return int64_t(file->GetLength()) - file->GetPos();
}
} // namespace

CDataManage::CDataManage(CGarment* garment)
    : m_garment(garment), m_points(new CPointManage(this)), m_flags(new CFlagGroup)
{
}

CDataManage::~CDataManage()
{
    Destroy();
    delete m_points;
}

void CDataManage::Destroy()
{
    m_flags->Destroy();
    m_points->Destroy();
    // Objects go without use bookkeeping: their points are gone already.
    for (auto& entry : m_objects)
        delete entry.second;
    m_objects.clear();
    CGeometryStamp::Touch();
    for (auto& entry : m_pieces)
        delete entry.second;
    m_pieces.clear();
    m_freeHint = 1;
}

CYardManage* CDataManage::GetYM() const
{
    CActionList* history = m_garment ? m_garment->GetActionList() : nullptr;
    return history ? history->GetYM() : nullptr;
}

uint32_t CDataManage::GetColor() const
{
    CGrid* table = m_garment ? m_garment->GetSizeGrid() : nullptr;
    CColumn* column = table ? table->GetColumn(m_size) : nullptr;
    return column ? uint32_t(column->GetColor()) & 0xFFFFFF : 0xFFFFFF;
}

UNIT CDataManage::GetUnit() const
{
    CGrid* table = m_garment ? m_garment->GetSizeGrid() : nullptr;
    return table ? table->GetUnit() : UNIT_CM;
}

bool CDataManage::IsBaseSize() const
{
    CActionList* history = m_garment ? m_garment->GetActionList() : nullptr;
    return history && m_size == history->GetBaseSize();
}

void CDataManage::SetGenIndex(int index)
{
    for (auto& entry : m_objects)
        entry.second->SetGenIndex(index);
    m_points->SetGenIndex(index);
}

bool CDataManage::IsObjVisible(bool all, CDataObj* obj) const
{
    if (!obj)
        return false;
    CPiece* piece = nullptr;
    if (all)
    {
        if (!obj->IsPieceObj())
            return true;
        return !IsPieceObj(obj, &piece) || piece->IsVisible();
    }
    return obj->IsPieceObj() && IsPieceObj(obj, &piece) && piece->IsVisible();
}

int CDataManage::GenID() const
{
    int id = m_freeHint < 1 ? 1 : m_freeHint;
    while (m_objects.count(id))
        ++id;
    m_freeHint = id;
    return id;
}

void CDataManage::MapObject(int id, CDataObj* obj)
{
    m_objects[id] = obj;
    CGeometryStamp::Touch();
}

void CDataManage::UnmapObject(int id)
{
    if (m_objects.erase(id) && id < m_freeHint)
        m_freeHint = id;
    CGeometryStamp::Touch();
}

CDataObj* CDataManage::GetObject(int id) const
{
    auto it = m_objects.find(id);
    return it == m_objects.end() ? nullptr : it->second;
}

CDataObj* CDataManage::GetFirstObject(unsigned long& cursor) const
{
    if (m_objects.empty())
    {
        cursor = 0xFFFFFFFFul;
        return nullptr;
    }
    cursor = (unsigned long)(unsigned)m_objects.begin()->first;
    return m_objects.begin()->second;
}

CDataObj* CDataManage::GetNextObject(unsigned long& cursor) const
{
    if (cursor == 0xFFFFFFFFul)
        return nullptr;
    // The next id after the cursor's, even when that object is gone.
    auto it = m_objects.upper_bound(int(cursor));
    if (it == m_objects.end())
    {
        cursor = 0xFFFFFFFFul;
        return nullptr;
    }
    cursor = (unsigned long)(unsigned)it->first;
    return it->second;
}

CPointF* CDataManage::GetPoint(int id) const
{
    return m_points->GetPoint(id);
}

bool CDataManage::GetPoint(int id, float& x, float& y) const
{
    const CPointF* pt = m_points->GetPoint(id);
    if (!pt)
        return false;
    x = pt->x();
    y = pt->y();
    return true;
}

CLine* CDataManage::AddLine(CPointF* p1, CPointF* p2)
{
    if (!p1 || !p2)
        return nullptr;
    CLine* line = new CLine(this);
    line->SetPt1(p1);
    line->SetPt2(p2);
    line->SetID(GenID());
    return line;
}

CSpline* CDataManage::AddSpline()
{
    CSpline* spline = new CSpline(this);
    spline->SetID(GenID());
    return spline;
}

CCircle* CDataManage::AddCircle(CPointF* centre, float radius)
{
    if (!centre)
        return nullptr;
    CCircle* circle = new CCircle(this);
    circle->SetID(GenID());
    circle->SetPt(centre);
    circle->SetR(radius);
    return circle;
}

bool CDataManage::DeleteObject(int id)
{
    CDataObj* obj = GetObject(id);
    if (!obj)
        return false;
    m_flags->DeleteVector(this, id);
    if (obj->IsPieceObj())
    {
        CPiece* piece = nullptr;
        // A piece may list the object more than once, in several lists.
        for (int guard = 0; IsPieceObj(obj, &piece) && guard < 1000; ++guard)
            if (!piece->RemoveObject(obj))
                break;
    }
    UnmapObject(id);
    obj->Delete();
    return true;
}

int CDataManage::GetObjsPts(const wxArrayInt& ids, wxArrayInt* out) const
{
    std::set<int> points;
    for (size_t i = 0; i < ids.GetCount(); ++i)
    {
        const CDataObj* obj = GetObject(ids[i]);
        const int n = obj ? obj->NumPoints() : 0;
        for (int k = 0; k < n; ++k)
            if (const CPointF* pt = obj->Point(k))
                points.insert(pt->GetID());
    }
    if (out)
    {
        out->Clear();
        for (int id : points)
            out->Add(id);
    }
    return int(points.size());
}

int CDataManage::GetObjsUsePt(int pt, wxArrayInt& out) const
{
    out.Clear();
    for (const auto& entry : m_objects)
        if (entry.second->IsObjectPt(pt))
            out.Add(entry.first);
    return int(out.GetCount());
}

int CDataManage::GetObjsUsePt(int pt1, int pt2, wxArrayInt& out) const
{
    out.Clear();
    for (const auto& entry : m_objects)
        if (entry.second->IsObjectPt(pt1) && entry.second->IsObjectPt(pt2))
            out.Add(entry.first);
    return int(out.GetCount());
}

CPiece* CDataManage::GetPiece(const wxString& name) const
{
    auto it = m_pieces.find(name);
    return it == m_pieces.end() ? nullptr : it->second;
}

CPiece* CDataManage::AddPiece(const wxString& name)
{
    if (CPiece* piece = GetPiece(name))
        return piece;
    CPiece* piece = new CPiece(this);
    piece->SetName(name);
    m_pieces[name] = piece;
    return piece;
}

bool CDataManage::DeletePiece(CPiece* piece)
{
    if (!piece)
        return false;
    auto it = m_pieces.find(piece->GetName());
    if (it == m_pieces.end() || it->second != piece)
        return false;
    m_flags->DeletePiece(this, piece->GetName());
    m_pieces.erase(it);
    piece->Delete();
    return true;
}

bool CDataManage::DeletePiece(const wxString& name)
{
    return DeletePiece(GetPiece(name));
}

bool CDataManage::RenamePiece(const wxString& oldName, const wxString& newName)
{
    CPiece* piece = GetPiece(oldName);
    if (!piece)
        return false;
    if (newName == oldName)
        return true;
    // Two pieces under one name would lose one of them.
    if (GetPiece(newName))
        return false;
    m_flags->RenamePiece(oldName, newName);
    piece->SetName(newName);
    m_pieces.erase(oldName);
    m_pieces[newName] = piece;
    return true;
}

bool CDataManage::IsPieceObj(CDataObj* obj, CPiece** piece) const
{
    if (piece)
        *piece = nullptr;
    if (!obj || !obj->IsPieceObj())
        return false;
    CPiece* found = FindPieceOf(obj);
    if (piece)
        *piece = found;
    return found != nullptr;
}

CPiece* CDataManage::FindPieceOf(const CDataObj* obj) const
{
    for (const auto& entry : m_pieces)
        if (entry.second->IsPieceObj(obj))
            return entry.second;
    return nullptr;
}

bool CDataManage::IsPieceObj(int id, CPiece** piece) const
{
    return IsPieceObj(GetObject(id), piece);
}

int CDataManage::GetPiecesName(wxArrayString* out) const
{
    if (out)
    {
        out->Clear();
        for (const auto& entry : m_pieces)
            out->Add(entry.first);
    }
    return int(m_pieces.size());
}

int CDataManage::GetMaterial(wxArrayString* out) const
{
    wxArrayString materials;
    for (const auto& entry : m_pieces)
    {
        const wxString material = entry.second->GetMaterial();
        if (materials.Index(material, true) == wxNOT_FOUND)
            materials.Add(material);
    }
    if (out)
        *out = materials;
    return int(materials.GetCount());
}

int CDataManage::GetPiecesByMaterial(const wxString& material, wxArrayString* out) const
{
    wxArrayString names;
    for (const auto& entry : m_pieces)
        if (material.empty() || entry.second->GetMaterial() == material)
            names.Add(entry.first);
    names.Sort();
    if (out)
        *out = names;
    return int(names.GetCount());
}

void CDataManage::ChangeUnit(UNIT from, UNIT to)
{
    for (auto& entry : m_objects)
        entry.second->ChangeUnit(from, to);
    m_points->ChangeUnit(from, to);
    m_flags->ChangeUnit(from, to);
    for (auto& entry : m_pieces)
        entry.second->ChangeUnit(from, to);
}

void CDataManage::Draw(bool all, bool withInner, bool lengthLabels, bool withSeam, bool seamWidths, uint32_t colour)
{
    for (auto& entry : m_pieces)
        entry.second->Draw(withInner, lengthLabels, withSeam, seamWidths, colour);
    for (auto& entry : m_objects)
    {
        CDataObj* obj = entry.second;
        if (!obj->IsPieceObj() && IsObjVisible(all, obj))
            obj->Draw(lengthLabels, colour);
    }
    m_points->Draw(all);
    m_flags->Draw(all, this, withSeam);
}

bool CDataManage::Save(CMemFile* file)
{
    if (!file)
        return false;
    file->Write(m_size);
    m_points->SaveUndo(file);
    file->Write(int32_t(m_objects.size()));
    for (auto& entry : m_objects)
    {
        file->Write(int32_t(entry.second->GetType()));
        entry.second->Save(file);
    }
    file->Write(int32_t(m_pieces.size()));
    for (auto& entry : m_pieces)
        entry.second->Save(file);
    m_flags->Save(file);
    return !file->Failed();
}

CDataObj* CDataManage::CreateObject(int type)
{
    switch (type)
    {
    case OBJ_LINE:
        return new CLine(this);
    case OBJ_SPLINE:
        return new CSpline(this);
    case OBJ_CIRCLE:
        return new CCircle(this);
    default:
        return nullptr;
    }
}

bool CDataManage::LoadBlock(CMemFile* file, bool older)
{
    // Points: the count must fit the bytes, ids must be positive and unique.
    const int countPos = file->GetPos();
    int32_t pointCount = 0;
    const bool hasCount = file->Read(pointCount);
    file->SeekFromBegin(countPos);
    const bool pointsOk = older ? m_points->LoadCad1(file) : m_points->LoadUndo(file);
    if (!pointsOk || (hasCount && pointCount > 0 && m_points->GetPointCount() != pointCount))
        return false;
    unsigned long cursor = 0;
    for (CPointF* pt = m_points->GetFirstPoint(cursor); pt; pt = m_points->GetNextPoint(cursor))
        if (pt->GetID() <= 0)
            return false;

    int32_t objectCount = 0;
    if (!file->Read(objectCount))
        return true; // points only: an older writer stopped here
    if (objectCount < 0 || int64_t(objectCount) * (older ? kMinOlderObjectBytes : kMinObjectBytes) > Remaining(file))
        return false;
    for (int32_t i = 0; i < objectCount; ++i)
    {
        int32_t type = 0;
        file->Read(type);
        CDataObj* obj = CreateObject(type);
        if (!obj)
            return false;
        const bool read = older ? obj->LoadCad1(file) : obj->Load(file);
        const int id = obj->GetID();
        if (!read || id <= 0 || GetObject(id) || obj->GetType() != type)
        {
            delete obj;
            return false;
        }
        MapObject(id, obj);
        const int n = obj->NumPoints();
        for (int k = 0; k < n; ++k)
            if (!obj->Point(k))
                return false;
    }

    int32_t pieceCount = 0;
    file->Read(pieceCount);
    if (pieceCount < 0 || int64_t(pieceCount) * 10 > Remaining(file))
        return false;
    for (int32_t i = 0; i < pieceCount; ++i)
    {
        CPiece* piece = new CPiece(this);
        const bool read = older ? piece->LoadCad1(file) : piece->Load(file);
        if (!read || GetPiece(piece->GetName()))
        {
            delete piece;
            return false;
        }
        m_pieces[piece->GetName()] = piece;
    }
    return older ? m_flags->LoadCad1(this, file) : m_flags->Load(this, file);
}

void CDataManage::RecountPointUses()
{
    unsigned long cursor = 0;
    for (CPointF* pt = m_points->GetFirstPoint(cursor); pt; pt = m_points->GetNextPoint(cursor))
        pt->m_refCount = 0;
    for (auto& entry : m_objects)
    {
        const CDataObj* obj = entry.second;
        const int n = obj->NumPoints();
        for (int k = 0; k < n; ++k)
            if (CPointF* pt = obj->Point(k))
                ++pt->m_refCount;
    }
}

bool CDataManage::Load(CMemFile* file)
{
    Destroy();
    if (!file)
        return false;
    wxString size;
    file->Read(size);
    m_size = size;
    if (!LoadBlock(file, false))
    {
        Destroy();
        return false;
    }
    RecountPointUses();
    return true;
}

bool CDataManage::LoadCad1(const wxString& size, CMemFile* file)
{
    Destroy();
    if (!file)
        return false;
    m_size = size;
    if (!LoadBlock(file, true))
    {
        Destroy();
        return false;
    }
    RecountPointUses();
    return true;
}

bool CDataManage::SaveObjects(const wxArrayInt& ids, CMemFile* file)
{
    if (!file)
        return false;
    file->Destroy();
    for (size_t i = 0; i < ids.GetCount(); ++i)
        if (!GetObject(ids[i]))
            return false;
    wxArrayInt points;
    GetObjsPts(ids, &points);
    file->Write(int32_t(points.GetCount()));
    for (size_t i = 0; i < points.GetCount(); ++i)
    {
        file->Write(int32_t(points[i]));
        GetPoint(points[i])->Save(file);
    }
    file->Write(int32_t(ids.GetCount()));
    for (size_t i = 0; i < ids.GetCount(); ++i)
    {
        CDataObj* obj = GetObject(ids[i]);
        file->Write(int32_t(obj->GetType()));
        file->Write(int32_t(obj->GetID()));
        obj->Save(file);
    }
    return !file->Failed();
}

bool CDataManage::LoadObjects(CMemFile* file)
{
    if (!file)
        return false;
    file->SeekToBegin();
    // The block may come from the clipboard: read it into a scratch store
    // first, so a damaged one changes nothing here.
    {
        CDataManage scratch(m_garment);
        scratch.m_size = m_size;
        int32_t pointCount = 0;
        if (!file->Read(pointCount) || pointCount < 0 ||
            int64_t(pointCount) * (4 + CPointF::RecordSize) > Remaining(file))
            return false;
        // Every record must be whole and name itself as the type and id
        // written before it: the second pass below loads records over this
        // store's own objects and points, which must not change kind or key.
        for (int32_t i = 0; i < pointCount; ++i)
        {
            int32_t id = 0;
            file->Read(id);
            if (id <= 0 || scratch.GetPoint(id))
                return false;
            CPointF* pt = scratch.m_points->NewPoint(id);
            if (!pt->Load(file) || pt->GetID() != id)
                return false;
        }
        int32_t objectCount = 0;
        if (!file->Read(objectCount) || objectCount < 0 ||
            int64_t(objectCount) * (4 + kMinObjectBytes) > Remaining(file))
            return false;
        for (int32_t i = 0; i < objectCount; ++i)
        {
            int32_t type = 0, id = 0;
            file->Read(type);
            file->Read(id);
            CDataObj* existing = GetObject(id);
            CDataObj* obj = scratch.CreateObject(type);
            if (!obj || id <= 0 || (existing && existing->GetType() != type) || scratch.GetObject(id))
            {
                delete obj;
                return false;
            }
            if (!obj->Load(file) || obj->GetType() != type || obj->GetID() != id)
            {
                delete obj;
                return false;
            }
            scratch.MapObject(id, obj);
            for (int k = 0; k < obj->NumPoints(); ++k)
                if (!obj->Point(k))
                    return false;
        }
    }

    file->SeekToBegin();
    int32_t pointCount = 0;
    file->Read(pointCount);
    for (int32_t i = 0; i < pointCount; ++i)
    {
        int32_t id = 0;
        file->Read(id);
        CPointF* pt = m_points->NewPoint(id);
        // The record carries the other store's use count; the counts are
        // made anew from this store's objects below.
        pt->Load(file);
    }
    int32_t objectCount = 0;
    file->Read(objectCount);
    for (int32_t i = 0; i < objectCount; ++i)
    {
        int32_t type = 0, id = 0;
        file->Read(type);
        file->Read(id);
        if (CDataObj* existing = GetObject(id))
        {
            const bool pieceObj = existing->IsPieceObj();
            existing->Load(file);
            existing->SetPieceObj(existing->IsPieceObj() || pieceObj);
            continue;
        }
        CDataObj* obj = CreateObject(type);
        obj->Load(file);
        obj->SetID(id);
    }
    RecountPointUses();
    return true;
}

bool CDataManage::CopyData(CDataManage* from)
{
    if (!from || from == this)
        return false;
    const wxString size = m_size;
    Destroy();
    CMemFile file;
    from->Save(&file);
    file.SeekToBegin();
    const bool ok = Load(&file);
    m_size = size;
    return ok;
}

bool CDataManage::CopyPieceData(CDataManage* from, const wxString& name)
{
    if (!from)
        return false;
    CPiece* source = from->GetPiece(name);
    if (!source)
        return false;
    wxArrayInt ids;
    for (int id : source->GetFrame())
        ids.Add(id);
    for (int id : source->GetHole())
        ids.Add(id);
    for (int id : source->GetInner())
        ids.Add(id);
    CMemFile file;
    if (!from->SaveObjects(ids, &file))
        return false;
    source->Save(&file);
    if (!LoadObjects(&file))
        return false;
    for (size_t i = 0; i < ids.GetCount(); ++i)
        if (CDataObj* obj = GetObject(ids[i]))
            obj->SetPieceObj(true);
    CPiece* piece = AddPiece(name);
    return piece->Load(&file);
}

// ---------------------------------------------------------------- hit testing and selection

CDataObj* CDataManage::HitTest(bool all, float x, float y, float tol) const
{
    return HitTestExclude(all, nullptr, x, y, tol);
}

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

CPiece* CDataManage::HitPiece(float x, float y) const
{
    for (const auto& entry : m_pieces)
        if (entry.second->PtInPiece(x, y))
            return entry.second;
    return nullptr;
}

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
        if (!(CMathOp::Dist(cx, cy, (a1 + a2) / 2, (b1 + b2) / 2) < radius + r))
            return;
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

template <typename Visit>
void CDataManage::VisitNear(float x1, float y1, float x2, float y2, float grow, Visit visit) const
{
    m_search.VisitNear(m_objects, ReachOf, x1, y1, x2, y2, grow, visit);
}

// ---------------------------------------------------------------- point moves

void CDataManage::DoYard(int ptId, float x, float y, wxArrayInt* done)
{
    CPointF* pt = GetPoint(ptId);
    if (!pt || !CMathOp::IsCoordinate(x, y))
        return;
    wxArrayInt users;
    GetObjsUsePt(ptId, users);
    std::vector<CSpline*> splines;
    for (size_t i = 0; i < users.GetCount(); ++i)
    {
        CDataObj* obj = GetObject(users[i]);
        if (obj && obj->IsSpline() && (!done || done->Index(users[i]) == wxNOT_FOUND))
            splines.push_back(static_cast<CSpline*>(obj));
    }
    CYardManage* rules = GetYM();
    bool first = true;
    for (CSpline* spline : splines)
    {
        const int n = spline->GetPointCount();
        std::vector<float> savedX(static_cast<size_t>(n)), savedY(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
        {
            savedX[size_t(i)] = spline->GetPoint(i)->x();
            savedY[size_t(i)] = spline->GetPoint(i)->y();
        }
        const int e = spline->GetPointIndex(pt);
        if (e < 0)
            continue;
        auto graded = [&](int i) { return rules && rules->GetYard(spline->GetPoint(i)) != nullptr; };
        int lo = 0, hi = n - 1;
        for (int i = e - 1; i >= 0; --i)
            if (graded(i))
            {
                lo = i;
                break;
            }
        for (int i = e + 1; i < n; ++i)
            if (graded(i))
            {
                hi = i;
                break;
            }
        spline->Morph(e, x, y, lo, hi);
        if (done)
        {
            if (first)
                for (CSpline* s : splines)
                    done->Add(s->GetID());
            for (int j = lo + 1; j < hi; ++j)
            {
                CPointF* p = spline->GetPoint(j);
                if (!p || p == pt || p->GetRefCount() <= 1)
                    continue;
                const float nx = p->x(), ny = p->y();
                p->x(savedX[size_t(j)]);
                p->y(savedY[size_t(j)]);
                DoYard(p->GetID(), nx, ny, done);
            }
        }
        first = false;
        pt->x(savedX[size_t(e)]);
        pt->y(savedY[size_t(e)]);
    }
    pt->x(x);
    pt->y(y);
}

void CDataManage::MovePoint(int ptId, float x, float y, bool follow, wxArrayInt* done)
{
    CPointF* pt = GetPoint(ptId);
    if (!pt)
        return;
    // Following needs a record of the curves already moved.
    wxArrayInt local;
    if (follow && !done)
        done = &local;
    wxArrayInt users;
    GetObjsUsePt(ptId, users);
    std::vector<int> splines;
    for (size_t i = 0; i < users.GetCount(); ++i)
    {
        CDataObj* obj = GetObject(users[i]);
        if (!obj || !obj->IsSpline())
            continue;
        CSpline* s = static_cast<CSpline*>(obj);
        if (s->GetPointCount() > 0 && (s->GetPoint(0) == pt || s->GetPoint(s->GetPointCount() - 1) == pt))
            splines.push_back(users[i]);
    }
    for (int id : splines)
    {
        CSpline* s = static_cast<CSpline*>(GetObject(id));
        if (!s)
            continue;
        if (follow)
        {
            if (done->Index(id) != wxNOT_FOUND)
                continue;
            done->Add(id);
        }
        const int n = s->GetPointCount();
        CPointF* first = s->GetPoint(0);
        CPointF* last = s->GetPoint(n - 1);
        const float sx = first == pt ? x : first->x(), sy = first == pt ? y : first->y();
        const float ex = last == pt ? x : last->x(), ey = last == pt ? y : last->y();
        std::vector<float> savedX(static_cast<size_t>(n)), savedY(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
        {
            savedX[size_t(i)] = s->GetPoint(i)->x();
            savedY[size_t(i)] = s->GetPoint(i)->y();
        }
        s->Morph(sx, sy, ex, ey, pt);
        if (follow)
            for (int i = 1; i < n - 1; ++i)
            {
                CPointF* inner = s->GetPoint(i);
                const float nx = inner->x(), ny = inner->y();
                inner->x(savedX[size_t(i)]);
                inner->y(savedY[size_t(i)]);
                MovePoint(inner->GetID(), nx, ny, follow, done);
            }
    }
    pt->x(x);
    pt->y(y);
}

void CDataManage::MovePoint(int from, int to, bool follow)
{
    CPointF* a = GetPoint(from);
    CPointF* b = GetPoint(to);
    if (from == to || !a || !b)
        return;
    wxArrayInt done;
    MovePoint(from, b->x(), b->y(), follow, &done);
    wxArrayInt users;
    GetObjsUsePt(from, users);
    for (size_t i = 0; i < users.GetCount(); ++i)
        if (CDataObj* obj = GetObject(users[i]))
            obj->ReplacePt(from, to);
}

void CDataManage::MakeSameDirect(wxArrayInt* ids)
{
    MakeSameDirect(ids, nullptr);
}

void CDataManage::MakeSameDirect(wxArrayInt* ids, wxArrayInt* more)
{
    if (!ids)
        return;
    wxArrayInt list = *ids;
    if (more)
        for (size_t i = 0; i < more->GetCount(); ++i)
            list.Add((*more)[i]);
    auto chord = [](CDataObj* obj, float& sx, float& sy, float& ex, float& ey) {
        const CPointF* s = obj->Point(0);
        const CPointF* e = obj->Point(obj->NumPoints() - 1);
        if (!s || !e)
            return false;
        sx = s->x();
        sy = s->y();
        ex = e->x();
        ey = e->y();
        return true;
    };
    for (size_t i = 1; i < list.GetCount(); ++i)
    {
        CDataObj* a = GetObject(list[i - 1]);
        CDataObj* b = GetObject(list[i]);
        if (!a || !b || !(a->IsLine() || a->IsSpline()) || !(b->IsLine() || b->IsSpline()))
            continue;
        float asx, asy, aex, aey, bsx, bsy, bex, bey;
        if (!chord(a, asx, asy, aex, aey) || !chord(b, bsx, bsy, bex, bey))
            continue;
        const float theta = CMathOp::SegSegAngle(asx, asy, aex, aey, bsx, bsy, bex, bey, false, nullptr);
        float rx = aex, ry = aey;
        CMathOp::Rotate(rx, ry, theta / 2, asx, asy);
        auto along = [&](float px, float py) {
            float fx, fy, t = 0;
            CMathOp::PtToLineApeak(px, py, asx, asy, rx, ry, fx, fy, &t);
            return t;
        };
        const float sign = (along(aex, aey) >= along(asx, asy) ? 1.0f : -1.0f) *
                           (along(bex, bey) >= along(bsx, bsy) ? 1.0f : -1.0f);
        if (sign < 0)
            b->Invert();
    }
}
