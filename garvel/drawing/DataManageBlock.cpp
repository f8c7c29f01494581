// CDataManage: the per-size block read and written, selections carried
// between stores, and sizes and pieces copied from another store.
#include "garvel/drawing/DataManage.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "garvel/drawing/Circle.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Line.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/drawing/Spline.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"

namespace {
// The least bytes an object takes in a block: its type code, the base
// record and the shortest tail (a spline with no points).
constexpr int kMinObjectBytes = 4 + CDataObj::BaseRecordSize + 5;
// The same in the older layout: type code; version, type, id, piece mark
// and step; a spline's point count.
constexpr int kMinOlderObjectBytes = 4 + 17 + 4;

// Bytes left after the read position, as a signed 64-bit value, so that counts read from a block
// can be checked against it before anything is allocated.
int64_t Remaining(const CMemFile* file)
{
    return int64_t(file->GetLength()) - file->GetPos();
}
} // namespace

// Writes the block in the order LoadBlock reads it after the size: size string, points, object
// count with each object's type code ahead of its record, piece count and pieces, then flags. A
// null file gives false; otherwise the result is the file's own failure state after all the
// writes.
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

// Makes an empty object of the given type code, bound to this store, which the caller owns until
// it is mapped. Any other code gives null, and every loader here treats that as a damaged block.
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
    // The count is only peeked at: the point loader reads it again itself, so the position goes
    // back to it.
    file->SeekFromBegin(countPos);
    const bool pointsOk = older ? m_points->LoadCad1(file) : m_points->LoadUndo(file);
    // A count of zero or less, or one that could not be read, is not compared with the points
    // loaded.
    if (!pointsOk || (hasCount && pointCount > 0 && m_points->GetPointCount() != pointCount))
        return false;
    unsigned long cursor = 0;
    for (CPointF* pt = m_points->GetFirstPoint(cursor); pt; pt = m_points->GetNextPoint(cursor))
        if (pt->GetID() <= 0)
            return false;

    int32_t objectCount = 0;
    if (!file->Read(objectCount))
        return true; // points only: an older writer stopped here
    // An over-large count fails before any object is created: 1000 objects in the older layout
    // need at least 25000 bytes left.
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
        // Rejected here: an unread record, an id of zero or less, an id already in the store, or a
        // record whose own type differs from the code written before it. The object is not mapped
        // yet, so it is deleted here.
        if (!read || id <= 0 || GetObject(id) || obj->GetType() != type)
        {
            delete obj;
            return false;
        }
        MapObject(id, obj);
        // From here a failure leaves the object mapped; Load and LoadCad1 call Destroy on any
        // false result.
        const int n = obj->NumPoints();
        for (int k = 0; k < n; ++k)
            if (!obj->Point(k))
                return false;
    }

    int32_t pieceCount = 0;
    file->Read(pieceCount);
    // Each piece is taken to need at least 10 bytes, which bounds the count the same way.
    if (pieceCount < 0 || int64_t(pieceCount) * 10 > Remaining(file))
        return false;
    for (int32_t i = 0; i < pieceCount; ++i)
    {
        CPiece* piece = new CPiece(this);
        const bool read = older ? piece->LoadCad1(file) : piece->Load(file);
        // Pieces are keyed by name, so a second piece with a name already loaded fails the block.
        if (!read || GetPiece(piece->GetName()))
        {
            delete piece;
            return false;
        }
        m_pieces[piece->GetName()] = piece;
    }
    return older ? m_flags->LoadCad1(this, file) : m_flags->Load(this, file);
}

// Use counts are derived, not taken from the file: each point starts at zero and gains one for
// every reference from every object. An object naming one point twice counts it twice, and points
// that no object uses stay at zero.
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
    // The store is emptied first, so a null file or a failed block leaves it empty rather than
    // half loaded.
    Destroy();
    if (!file)
        return false;
    wxString size;
    // The size string leads the block, ahead of what LoadBlock reads; its read result is not
    // checked.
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
    // The older layout carries no size string, so the caller supplies it; otherwise it works as
    // Load, with the older record readers.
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

// Writes a block for the given objects: the points they use, each as id then record, then each
// object as type code, id and record. LoadObjects checks each record against the id written ahead
// of it. The file is emptied first, so an unknown id leaves it empty and gives false.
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

// Merges a block from SaveObjects into this store. Points are made under their written ids. An
// object whose id is already here is loaded over in place, and any other is created. Use counts
// are rebuilt at the end.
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
        // Each point takes a 4-byte id plus a fixed-size record, so the count is bounded by the
        // bytes left.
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
        // Objects here carry a 4-byte id ahead of the record, hence 4 more than LoadBlock's
        // minimum.
        if (!file->Read(objectCount) || objectCount < 0 ||
            int64_t(objectCount) * (4 + kMinObjectBytes) > Remaining(file))
            return false;
        for (int32_t i = 0; i < objectCount; ++i)
        {
            int32_t type = 0, id = 0;
            file->Read(type);
            file->Read(id);
            // An id already in this store may come only with the same type, since the second pass
            // loads over that object; within the block each id may come once.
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
            // As in LoadBlock, every point an object names must resolve.
            for (int k = 0; k < obj->NumPoints(); ++k)
                if (!obj->Point(k))
                    return false;
        }
    }

    // The same bytes passed every check above, so the second reading leaves its results unchecked.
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
            // An object already owned by a piece here stays marked as one, even when the incoming
            // record says otherwise.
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

// Copies another store's whole content by saving it to a memory file and loading that back,
// keeping this store's own size. Copying from itself is refused, because Destroy would empty the
// source before it is saved.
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
    // Load took the source's size from the block; the old one is put back, even when the load
    // failed and left the store empty.
    m_size = size;
    return ok;
}

// Copies one named piece and its objects from another store. The ids of its frame, hole and inner
// lists go out through SaveObjects, and the piece record is appended after them in the same file.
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
    // LoadObjects reads exactly its counted records, which leaves the position at this piece
    // record for the final Load.
    source->Save(&file);
    if (!LoadObjects(&file))
        return false;
    // Each copied object is marked as a piece object, whatever its record said.
    for (size_t i = 0; i < ids.GetCount(); ++i)
        if (CDataObj* obj = GetObject(ids[i]))
            obj->SetPieceObj(true);
    CPiece* piece = AddPiece(name);
    return piece->Load(&file);
}
