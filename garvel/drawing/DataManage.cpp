// CDataManage: the store of one size itself: its objects, points and
// pieces, their ids and names, and drawing the size.
#include "garvel/drawing/DataManage.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "garvel/drawing/Circle.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/GeometryStamp.h"
#include "garvel/drawing/Line.h"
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

// The point manager and flag group belong to the store; the garment may be null, and every getter
// that goes through it checks.
CDataManage::CDataManage(CGarment* garment)
    : m_garment(garment), m_points(new CPointManage(this)), m_flags(new CFlagGroup)
{
}

CDataManage::~CDataManage()
{
    // Destroy uses m_points, so the manager is deleted only after it.
    Destroy();
    delete m_points;
}

void CDataManage::Destroy()
{
    // Flags go first, then points, so nothing that refers to points outlives them.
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
    // Ids are given out from 1 again.
    m_freeHint = 1;
}

bool CDataManage::IsEmpty() const
{
    return m_objects.empty() && m_points->GetPointCount() == 0 && m_pieces.empty() && m_flags->GetCount() == 0;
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
    // Only the low 24 bits are kept: a column colour of 0x12345678 gives 0x345678.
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
    // False without a garment or action list.
    return history && m_size == history->GetBaseSize();
}

void CDataManage::SetGenIndex(int index)
{
    for (auto& entry : m_objects)
        entry.second->SetGenIndex(index);
    m_points->SetGenIndex(index);
}

// With all, loose objects are visible, and so are piece objects unless they sit in a hidden piece;
// an object marked as a piece object that no piece lists counts as visible. Without all, only
// objects of a visible piece are.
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

// Scans upward from the hint to the first unused id. Example: ids 1, 2, 4 with hint 1 give 3, and
// the hint becomes 3. The id is not taken until it is mapped, so two calls before that return the
// same id.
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
    // A freed id below the hint lowers the hint so it is reused: removing 2 with hint 5 sets the
    // hint to 2.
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
        // The end sentinel; GetNextObject returns null for it.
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

// Both points are set before the id is given, and the line is null when either point is missing.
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

// The spline gets its id without any points.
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

// Flags that refer to the id go first, then the piece lists. The loop removes the object until no
// piece holds it. It stops when a removal fails or after 1000 rounds, so a piece that keeps the
// object cannot loop forever. The object is unmapped before Delete.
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

// Missing ids add nothing; the set drops repeats and returns the point ids in ascending order, and
// the count is returned even when out is null.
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

// Only objects that use both points.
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

// A name already in use returns that piece; nothing new is made.
CPiece* CDataManage::AddPiece(const wxString& name)
{
    if (CPiece* piece = GetPiece(name))
        return piece;
    CPiece* piece = new CPiece(this);
    piece->SetName(name);
    m_pieces[name] = piece;
    return piece;
}

// Only the piece registered under its own name is deleted; a piece of another store, or a name
// held by a different piece, gives false and is left alone.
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
    // Flags are renamed first, then the map is keyed anew, so lookups by the new name find the
    // piece.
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

// A linear search in name order, so an object listed by two pieces answers with the first.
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

// Distinct materials, matched case-sensitively, in the order they first appear in name order; an
// empty material counts as one.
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
    // An empty material matches every piece.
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

// Pieces draw their own objects, so the object pass draws only loose ones; points and flags are
// drawn last, after all objects.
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
