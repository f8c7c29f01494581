/*
 * Keeps the points of one size in a map from id to point, owning each point and deleting it on
 * erase, destroy or reload. New ids come from GenID, which starts probing at m_freeHint; Erase
 * lowers the hint and Destroy resets it, so no free id lies below the hint. Hit testing and
 * selection gather candidates through VisitNear, using the grid search or every point, then ask
 * the pieces, through PiecesOfPoints or IsPiecePt, whether each candidate is visible. SaveUndo
 * writes a count and the records that LoadBlock reads back, and Expression evaluates text against
 * the garment's size table through ExpProc.
 */
#include "garvel/piece/PointManage.h"

#include <GL/gl.h>

#include <cmath>
#include <unordered_set>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/GeometryStamp.h"
#include "garvel/foundation/Expression.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Column.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/garment/Row.h"
#include "garvel/garment/YardManage.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"

CPointManage::CPointManage(CDataManage* owner) : m_owner(owner)
{
}

CPointManage::~CPointManage()
{
    Destroy();
}

CGarment* CPointManage::GetGarment() const
{
    return m_owner ? m_owner->GetGarment() : nullptr;
}

int CPointManage::GenID() const
{
    // Example: with ids 1, 2 and 3 taken and the hint at 1, the loop stops at 4 and the hint
    // becomes 4; the id is only taken once Create stores it, so two calls in a row return the same
    // id.
    int id = m_freeHint < 1 ? 1 : m_freeHint;
    while (m_points.count(id))
        ++id;
    m_freeHint = id;
    return id;
}

CPointF* CPointManage::Create(int id)
{
    CPointF* pt = new CPointF(this);
    pt->m_id = id;
    // operator[] inserts an empty slot first, so an unknown id needs no separate insert.
    CPointF*& slot = m_points[id];
    if (slot)
        delete slot; // a block that repeats an id keeps the last record
    slot = pt;
    CGeometryStamp::Touch();
    return pt;
}

void CPointManage::Erase(int id)
{
    auto it = m_points.find(id);
    if (it == m_points.end())
        return;
    delete it->second;
    m_points.erase(it);
    CGeometryStamp::Touch();
    // Example: erasing id 2 while the hint is 5 brings the hint down to 2, so GenID hands it out
    // again.
    if (id < m_freeHint)
        m_freeHint = id;
}

static int CurrentStep(const CPointManage* pm)
{
    CGarment* garment = pm->GetGarment();
    CActionList* history = garment ? garment->GetActionList() : nullptr;
    // -1 when the store has no garment or the garment has no action list.
    return history ? history->GetCurIndex() : -1;
}

CPointF* CPointManage::NewPoint()
{
    CPointF* pt = Create(GenID());
    pt->m_genIndex = CurrentStep(this);
    return pt;
}

CPointF* CPointManage::NewPoint(int id)
{
    // An existing point is returned as it is, keeping its generating step.
    if (CPointF* pt = GetPoint(id))
        return pt;
    CPointF* pt = Create(id);
    pt->m_genIndex = CurrentStep(this);
    return pt;
}

bool CPointManage::DeletePoint(int id)
{
    CPointF* pt = GetPoint(id);
    if (!pt)
        return false;
    if (pt->GetRefCount() != 0)
        return true;
    if (m_owner)
    {
        // The grading rule is removed only in the base size, while flags are removed in every
        // size; both happen before Erase, while the point still exists.
        if (m_owner->IsBaseSize())
            if (CYardManage* rules = m_owner->GetYM())
                rules->DeleteYard(pt);
        m_owner->GetFlags().DeletePt(id);
    }
    Erase(id);
    return true;
}

CPointF* CPointManage::GetPoint(int id) const
{
    auto it = m_points.find(id);
    return it == m_points.end() ? nullptr : it->second;
}

CPointF* CPointManage::GetFirstPoint(unsigned long& cursor) const
{
    if (m_points.empty())
    {
        cursor = 0xFFFFFFFFul;
        return nullptr;
    }
    // The cursor is the id itself, so GetNextPoint can find its place with upper_bound.
    cursor = (unsigned long)(unsigned)m_points.begin()->first;
    return m_points.begin()->second;
}

CPointF* CPointManage::GetNextPoint(unsigned long& cursor) const
{
    if (cursor == 0xFFFFFFFFul)
        return nullptr;
    // The next id after the cursor's, even when that point is gone.
    auto it = m_points.upper_bound(int(cursor));
    if (it == m_points.end())
    {
        cursor = 0xFFFFFFFFul;
        return nullptr;
    }
    cursor = (unsigned long)(unsigned)it->first;
    return it->second;
}

bool CPointManage::IsPiecePt(const CPointF* pt, CPiece** piece) const
{
    if (piece)
        *piece = nullptr;
    // A point no object uses belongs to no piece: the common case of the
    // free points drawn on every repaint costs nothing.
    if (!pt || !m_owner || pt->GetRefCount() < 1)
        return false;
    // Pieces are tried in the map's order, and the first one that uses the point is returned.
    for (const auto& entry : m_owner->GetPieces())
        if (entry.second->IsPiecePt(pt))
        {
            if (piece)
                *piece = entry.second;
            return true;
        }
    return false;
}

std::map<int, CPiece*> CPointManage::PiecesOfPoints() const
{
    std::map<int, CPiece*> owners;
    if (!m_owner)
        return owners;
    for (const auto& entry : m_owner->GetPieces())
    {
        wxArrayInt ids;
        entry.second->GetAllPoints(ids);
        for (int id : ids)
            owners.emplace(id, entry.second); // the first piece keeps it
    }
    return owners;
}

std::map<int, CPiece*> CPointManage::PiecesOfPoints(const std::unordered_set<int>& ids) const
{
    std::map<int, CPiece*> owners;
    if (!m_owner || ids.empty())
        return owners;
    for (const auto& entry : m_owner->GetPieces())
    {
        const CPiece* piece = entry.second;
        const CDataManage* store = piece->GetDM();
        if (!store)
            continue;
        // Only the objects of the frame, inner and hole lists are walked, and only points whose
        // ids were asked for are entered.
        for (const wxArrayInt* list : {&piece->GetFrame(), &piece->GetInner(), &piece->GetHole()})
            for (size_t i = 0; i < list->GetCount(); ++i)
            {
                const CDataObj* obj = store->GetObject((*list)[i]);
                const int n = obj ? obj->NumPoints() : 0;
                for (int k = 0; k < n; ++k)
                {
                    const CPointF* pt = obj->Point(k);
                    if (pt && ids.count(pt->GetID()))
                        owners.emplace(pt->GetID(), entry.second); // the first piece keeps it
                }
            }
    }
    return owners;
}

bool CPointManage::IsPtVisible(bool all, const std::map<int, CPiece*>& owners, const CPointF* pt)
{
    // With all, a point outside every piece is visible and a piece point follows its piece;
    // without it, only points of visible pieces count.
    auto it = owners.find(pt->GetID());
    if (all)
        return it == owners.end() || it->second->IsVisible();
    return it != owners.end() && it->second->IsVisible();
}

bool CPointManage::IsPiecePt(int id, CPiece** piece) const
{
    if (piece)
        *piece = nullptr;
    return IsPiecePt(GetPoint(id), piece);
}

bool CPointManage::IsPtVisible(bool all, const CPointF* pt) const
{
    if (!pt)
        return false;
    CPiece* piece = nullptr;
    const bool used = IsPiecePt(pt, &piece);
    // Same rule as the static overload, with the owning piece found by IsPiecePt.
    if (all)
        return !used || piece->IsVisible();
    return used && piece->IsVisible();
}

CPointF* CPointManage::HitTest(bool all, float x, float y, float tol) const
{
    return HitTestExclude(all, nullptr, x, y, tol);
}

CPointF* CPointManage::HitTestExclude(bool all, const CPointF* skip, float x, float y, float tol) const
{
    CPointF* best = nullptr;
    float bestDist = 0;
    // The grid is asked for a square of side 2·|tol| around the place. The box test drops far
    // candidates before the exact distance is taken, and the strict < keeps the first of equal
    // distances. With a negative tol, the box test rejects every point.
    VisitNear(x, y, x, y, std::fabs(tol), [&](CPointF* pt) {
        if (pt == skip || std::fabs(x - pt->x()) > tol || std::fabs(y - pt->y()) > tol)
            return;
        float d = 0;
        if (!pt->HitTest(x, y, tol, &d) || !IsPtVisible(all, pt))
            return;
        if (!best || d < bestDist)
        {
            best = pt;
            bestDist = d;
        }
    });
    return best;
}

int CPointManage::Select(bool all, float x1, float y1, float x2, float y2, wxArrayInt& out) const
{
    out.Clear();
    // Swapping lets callers pass any two opposite corners.
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    // Without the grid, every point is tested, so the owner map is built once for all points.
    if (!m_search.IsUsed())
    {
        const std::map<int, CPiece*> owners = PiecesOfPoints();
        for (const auto& entry : m_points)
        {
            const CPointF* pt = entry.second;
            if (pt->x() >= x1 && pt->x() <= x2 && pt->y() >= y1 && pt->y() <= y2 && IsPtVisible(all, owners, pt))
                out.Add(pt->GetID());
        }
        return int(out.GetCount());
    }
    // The pieces are asked only about the points inside.
    std::vector<const CPointF*> inside;
    std::unordered_set<int> ids;
    // A grow of 0 is enough here, since the rectangle's border is itself the test.
    VisitNear(x1, y1, x2, y2, 0, [&](const CPointF* pt) {
        if (pt->x() >= x1 && pt->x() <= x2 && pt->y() >= y1 && pt->y() <= y2)
        {
            inside.push_back(pt);
            ids.insert(pt->GetID());
        }
    });
    const std::map<int, CPiece*> owners = PiecesOfPoints(ids);
    for (const CPointF* pt : inside)
        if (IsPtVisible(all, owners, pt))
            out.Add(pt->GetID());
    return int(out.GetCount());
}

template <typename Visit>
void CPointManage::VisitNear(float x1, float y1, float x2, float y2, float grow, Visit visit) const
{
    // Each point enters the grid as a box of zero size at its position.
    auto place = [](const CPointF* pt, double& px1, double& py1, double& px2, double& py2) {
        px1 = px2 = pt->x();
        py1 = py2 = pt->y();
        return true;
    };
    m_search.VisitNear(m_points, place, x1, y1, x2, y2, grow, visit);
}

void CPointManage::OffsetWithoutPiece(float dx, float dy)
{
    // Only points that no piece uses are shifted; the owner map is built once for the whole pass.
    const std::map<int, CPiece*> owners = PiecesOfPoints();
    for (auto& entry : m_points)
        if (!owners.count(entry.first))
            entry.second->Offset(dx, dy);
}

void CPointManage::RotateWithoutPiece(const CPointF* centre, float angle)
{
    if (!centre)
        return;
    // The centre may be one of the points: rotate about a copy of it.
    const float cx = centre->x(), cy = centre->y();
    const std::map<int, CPiece*> owners = PiecesOfPoints();
    for (auto& entry : m_points)
        if (entry.second != centre && !owners.count(entry.first))
            entry.second->Rotate(cx, cy, angle);
}

void CPointManage::Draw(bool all) const
{
    CDataObj::SetGLColour(m_owner ? m_owner->GetColor() : 0xFFFFFF);
    glBegin(GL_POINTS);
    for (const auto& entry : m_points)
    {
        const CPointF* pt = entry.second;
        // The use count is tested first, so IsPtVisible runs only for points no object uses.
        if (pt->GetRefCount() < 1 && IsPtVisible(all, pt))
            glVertex2f(10 * pt->x(), 10 * pt->y());
    }
    glEnd();
}

void CPointManage::Destroy()
{
    for (auto& entry : m_points)
        delete entry.second;
    m_points.clear();
    // With the map empty, every id is free again, so probing restarts at 1.
    m_freeHint = 1;
    CGeometryStamp::Touch();
}

void CPointManage::ChangeUnit(UNIT from, UNIT to)
{
    for (auto& entry : m_points)
        entry.second->ChangeUnit(from, to);
}

void CPointManage::SetGenIndex(int index)
{
    for (auto& entry : m_points)
        entry.second->SetGenIndex(index);
}

bool CPointManage::SaveUndo(CMemFile* file) const
{
    if (!file)
        return false;
    // The count comes first, then each record in id order, CPointF::RecordSize bytes apiece.
    file->Write(int32_t(m_points.size()));
    for (const auto& entry : m_points)
        entry.second->Save(file);
    return true;
}

bool CPointManage::LoadBlock(CMemFile* file, bool older)
{
    // The store is emptied before anything is read, so a failed load leaves only the records read
    // before the failure.
    Destroy();
    if (!file)
        return false;
    int32_t count = 0;
    if (!file->Read(count) || count <= 0)
        return true;
    // A count the remaining bytes cannot hold is damage, not a long block.
    const int minRecord = older ? 12 : CPointF::RecordSize;
    if (int64_t(count) * minRecord > int64_t(file->GetLength() - file->GetPos()))
        return false;
    for (int32_t i = 0; i < count; ++i)
    {
        CPointF* pt = new CPointF(this);
        const bool ok = older ? pt->LoadCad1(file) : pt->Load(file);
        if (!ok)
        {
            delete pt;
            return false;
        }
        // A repeated id replaces the earlier point, which is deleted.
        CPointF*& slot = m_points[pt->m_id];
        delete slot;
        slot = pt;
        CGeometryStamp::Touch();
    }
    return true;
}

bool CPointManage::LoadUndo(CMemFile* file)
{
    return LoadBlock(file, false);
}

bool CPointManage::LoadCad1(CMemFile* file)
{
    return LoadBlock(file, true);
}

namespace {
struct ExpContext
{
    const CPointManage* store;
    wxString size;
    bool step;
};
} // namespace

float CPointManage::Expression(const wxString& text, bool step) const
{
    // The context lives on this stack frame and reaches ExpProc as the void pointer, only for this
    // evaluation.
    ExpContext context{this, m_owner ? m_owner->GetSize() : wxString(), step};
    CExpression expression;
    expression.SetVarFunc(&CPointManage::ExpProc, &context);
    double value = 0;
    if (!expression.SetExpression(text) || !expression.Value(value))
        return 0;
    return float(value);
}

bool CPointManage::ExpProc(const wxString& name, double& value, void* ctx)
{
    // The value is zeroed first, so every false return leaves 0.
    value = 0;
    const ExpContext* context = static_cast<const ExpContext*>(ctx);
    if (!context || !context->store)
        return false;
    CGarment* garment = context->store->GetGarment();
    CGrid* table = garment ? garment->GetSizeGrid() : nullptr;
    if (!table)
        return false;
    CRow* row = table->GetRow(name);
    CColumn* column = table->GetColumn(context->size);
    if (!row || !column)
        return false;
    // Without step, the identifier's value in this size's column is taken directly.
    if (!context->step)
    {
        value = table->GetAsDouble(name, context->size);
        return true;
    }
    // The per-size step: this size against its neighbour towards the base
    // size, always the later column minus the earlier one.
    const wxString primary = table->GetPrimary(false);
    CColumn* base = primary.empty() ? nullptr : table->GetColumn(primary);
    const int b = base ? base->GetIndex() : 0;
    const int e = column->GetIndex();
    // Example: with the base at column 2, column 4 gives row[4] − row[3], column 1 gives row[2] −
    // row[1], and column 2 gives 0. When no base column is found, column 0 serves as the base.
    if (e == b)
        value = 0;
    else if (e < b)
        value = row->GetAsDouble(e + 1) - row->GetAsDouble(e);
    else
        value = row->GetAsDouble(e) - row->GetAsDouble(e - 1);
    return true;
}
