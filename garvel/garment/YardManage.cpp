#include "garvel/garment/YardManage.h"
#include "garvel/piece/FlagBase.h"
#include "garvel/piece/FlagGroup.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/garment/YardMethod.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"

namespace {
constexpr float kTolerance = 0.00001f;
// The shortest rule record: a target and a method byte of 0.
constexpr int kMinRuleBytes = 5;
} // namespace

CYardManage::~CYardManage()
{
    Destroy();
}

void CYardManage::Destroy()
{
    for (CYardMethod* rule : m_rules)
        delete rule;
    m_rules.clear();
}

int CYardManage::GetIndex(const CYardMethod* rule) const
{
    for (size_t i = 0; i < m_rules.size(); ++i)
        if (m_rules[i] == rule)
            return int(i);
    return -1;
}

CYardMethod* CYardManage::FromIndex(int i) const
{
    return i >= 0 && i < GetCount() ? m_rules[size_t(i)] : nullptr;
}

CActionList* CYardManage::GetHistory() const
{
    return m_garment ? m_garment->GetActionList() : nullptr;
}

CDataManage* CYardManage::GetBaseStore() const
{
    CActionList* history = GetHistory();
    return history ? history->GetDM(history->GetBaseSize()) : nullptr;
}

CYardMethod* CYardManage::GetYard(int key) const
{
    for (CYardMethod* rule : m_rules)
        if (rule->m_target == key && rule->GetMethod() != CYardMethod::ALIGN)
            return rule;
    return nullptr;
}

CYardMethod* CYardManage::GetYard(const CPointF* pt) const
{
    return pt ? GetYard(pt->GetID()) : nullptr;
}

CYardMethod* CYardManage::NewYard(int key)
{
    if (CYardMethod* rule = GetYard(key))
        return rule;
    // A flag is graded only as a notch or a cut flag of the base size.
    if (key < 0)
    {
        CDataManage* base = GetBaseStore();
        const CFlagBase* flag = base ? base->GetFlags().GetFlag(key + CYardMethod::FlagKeyBase) : nullptr;
        if (base && !(flag && (flag->IsNormal() || flag->IsCutter())))
            return nullptr;
    }
    m_rules.push_back(new CYardMethod(this, key));
    return m_rules.back();
}

CYardMethod* CYardManage::NewYard(const CPointF* pt)
{
    return pt ? NewYard(pt->GetID()) : nullptr;
}

CYardMethod* CYardManage::GenYard(int key, int objectA, int objectB)
{
    if (key < 0)
        return NewYard(key);
    CDataManage* base = GetBaseStore();
    const CPointF* p = base ? base->GetPoint(key) : nullptr;
    if (!p)
        return nullptr;
    if (CYardMethod* rule = GetYard(key))
        return rule;
    CYardMethod* rule = new CYardMethod(this, key);
    m_rules.push_back(rule);

    CActionList* history = GetHistory();
    CGrid* sizes = m_garment->GetSizeGrid();
    const wxString baseSize = history->GetBaseSize();
    const int b = sizes->GetColumnIndex(baseSize);
    CGrid& table = rule->m_table;
    const float px = p->x(), py = p->y();
    for (int i = 0; i < table.GetRowCount(); ++i)
    {
        if (i == b)
        {
            table.SetAsFloat(i, 0, 0);
            table.SetAsFloat(i, 1, 0);
            continue;
        }
        CDataManage* store = history->GetDM(table.GetRow(i)->GetName());
        float x = 0, y = 0;
        bool found = false;
        if (store)
        {
            CDataObj* a = store->GetObject(objectA);
            CDataObj* c = store->GetObject(objectB);
            if (a && c && a->Cross(c, x, y, true) > 0)
                found = true;
            else if (const CPointF* q = store->GetPoint(key))
            {
                x = q->x();
                y = q->y();
                found = true;
            }
        }
        if (!found)
        {
            table.CleanData();
            break;
        }
        table.SetAsFloat(i, 0, x - px);
        table.SetAsFloat(i, 1, y - py);
    }

    const int last = table.GetRowCount() - 1;
    for (int i = 0; i < table.GetRowCount() && b >= 0; ++i)
    {
        if (i == b)
            continue;
        const float steps = float(std::abs(i - b));
        float sx = table.GetAsFloat(i, 0) / steps;
        float sy = table.GetAsFloat(i, 1) / steps;
        if (std::fabs(sx) < kTolerance && std::fabs(sy) < kTolerance)
            continue;
        if (i < b && b != last)
        {
            sx = -sx;
            sy = -sy;
        }
        if (std::fabs(sx) >= kTolerance)
            rule->SetX(wxString::Format("%.3f", sx));
        if (std::fabs(sy) >= kTolerance)
            rule->SetY(wxString::Format("%.3f", sy));
        break;
    }
    return rule;
}

CYardMethod* CYardManage::GenYard(const CPointF* pt)
{
    return pt ? GenYard(pt->GetID(), -1, -1) : nullptr;
}

CYardMethod* CYardManage::ForceGenYard(int key)
{
    for (size_t i = 0; i < m_rules.size();)
    {
        CYardMethod* rule = m_rules[i];
        if (rule->m_target != key)
        {
            ++i;
            continue;
        }
        if (rule->GetMethod() == CYardMethod::NORMAL)
            return rule;
        delete rule;
        m_rules.erase(m_rules.begin() + long(i));
    }
    return GenYard(key, -1, -1);
}

CYardMethod* CYardManage::ForceGenYard(const CPointF* pt)
{
    return pt ? ForceGenYard(pt->GetID()) : nullptr;
}

CYardMethod* CYardManage::CopyYard(int from, int to)
{
    CYardMethod* source = GetYard(from);
    if (!source)
        return nullptr;
    CYardMethod* target = NewYard(to);
    if (!target)
        return nullptr;
    return &target->Copy(*source, 1);
}

bool CYardManage::DeleteYard(int key, bool renumber)
{
    bool deleted = false;
    for (size_t i = 0; i < m_rules.size();)
    {
        if (m_rules[i]->m_target == key)
        {
            delete m_rules[i];
            m_rules.erase(m_rules.begin() + long(i));
            deleted = true;
        }
        else
            ++i;
    }
    if (renumber && key < 0)
        for (CYardMethod* rule : m_rules)
            if (rule->m_target < 0 && rule->m_target > key)
                rule->ReplacePt(rule->m_target, rule->m_target - 1);

    CDataManage* base = key >= 0 ? GetBaseStore() : nullptr;
    CPointF* pt = base ? base->GetPoint(key) : nullptr;
    if (pt && pt->GetYardType() > 0)
    {
        const int type = pt->GetYardType();
        pt->EnableYard(0);
        if (type == 2)
        {
            // A point put into curves only to carry its rule leaves them. The
            // point itself goes with its last curve: look it up anew.
            wxArrayInt users;
            base->GetObjsUsePt(key, users);
            for (size_t i = 0; i < users.GetCount(); ++i)
            {
                CDataObj* obj = base->GetObject(users[i]);
                CPointF* p = base->GetPoint(key);
                if (!obj || !obj->IsSpline() || !p)
                    continue;
                CSpline* spline = static_cast<CSpline*>(obj);
                const int at = spline->GetPointIndex(p);
                if (at > 0 && at < spline->GetPointCount() - 1)
                    spline->DeletePoint(at);
            }
            deleted = true;
        }
    }
    return deleted;
}

bool CYardManage::DeleteYard(const CPointF* pt)
{
    return pt && DeleteYard(pt->GetID(), false);
}

void CYardManage::ReplacePt(int oldId, int newId)
{
    for (CYardMethod* rule : m_rules)
        rule->ReplacePt(oldId, newId);
}

void CYardManage::ReplaceEdge(int oldId, int newId)
{
    for (CYardMethod* rule : m_rules)
        rule->ReplaceEdge(oldId, newId);
}

bool CYardManage::IsOnPiece(const CYardMethod* rule, const CPiece* piece) const
{
    // Flag targets never lie on a piece while the sizes keep no flags.
    return piece && !rule->IsFlagYard() && piece->IsPiecePt(rule->GetPoint());
}

void CYardManage::RotatePieceYard(CPiece* piece, float degrees)
{
    for (CYardMethod* rule : m_rules)
        if (IsOnPiece(rule, piece))
            rule->Rotate(degrees);
}

void CYardManage::MirrorPieceYard(CPiece* piece, float x, float y)
{
    for (CYardMethod* rule : m_rules)
        if (IsOnPiece(rule, piece))
            rule->Mirror(x, y);
}

void CYardManage::RepairYard(CGrid* sizeTable)
{
    for (CYardMethod* rule : m_rules)
        rule->RepairYard(sizeTable);
}

void CYardManage::ChangeUnit(UNIT from, UNIT to)
{
    for (CYardMethod* rule : m_rules)
        rule->ChangeUnit(from, to);
}

void CYardManage::DoYard()
{
    std::vector<CYardMethod*> rules;
    rules.swap(m_rules);
    for (CYardMethod* rule : rules)
    {
        m_rules.push_back(rule);
        rule->DoYard();
    }

    CActionList* history = GetHistory();
    CGrid* sizes = m_garment ? m_garment->GetSizeGrid() : nullptr;
    if (!history || !sizes)
        return;
    for (int c = 0; c + 1 < sizes->GetColumnCount(); ++c)
    {
        CDataManage* store = history->GetDM(sizes->GetColumn(c)->GetName());
        if (!store)
            continue;
        std::vector<CPiece*> graded;
        for (CYardMethod* rule : m_rules)
        {
            CPiece* piece = nullptr;
            if (rule->IsFlagYard() || !store->GetPM()->IsPiecePt(rule->GetPoint(), &piece) || !piece)
                continue;
            if (piece->IsFramePt(rule->GetPoint()) && std::find(graded.begin(), graded.end(), piece) == graded.end())
                graded.push_back(piece);
        }
        for (CPiece* piece : graded)
            CActionList::UpdateSewEdge(piece);
    }
}

bool CYardManage::Save(CMemFile* file) const
{
    if (!file)
        return false;
    file->Write(int32_t(m_rules.size()));
    for (const CYardMethod* rule : m_rules)
        rule->Save(file);
    return true;
}

void CYardManage::ReadRules(CMemFile* file, bool keep)
{
    int32_t count = 0;
    file->Read(count);
    for (int32_t i = 0; i < count; ++i)
    {
        // A damaged count must not make rules out of nothing for ever.
        if (int64_t(file->GetLength()) - file->GetPos() < kMinRuleBytes)
            break;
        CYardMethod* rule = new CYardMethod(this, -1);
        rule->Load(file);
        if (keep)
            m_rules.push_back(rule);
        else
            delete rule;
    }
}

bool CYardManage::Load(CMemFile* file)
{
    if (!file)
        return false;
    Destroy();
    ReadRules(file, true);
    return true;
}

bool CYardManage::LoadCad1(CMemFile* file)
{
    if (!file)
        return false;
    Destroy();
    ReadRules(file, false);
    CGrid* sizes = m_garment ? m_garment->GetSizeGrid() : nullptr;
    CDataManage* base = GetBaseStore();
    if (!sizes || sizes->GetColumnCount() - 1 < 2 || !base)
        return true;
    wxArrayString pieces;
    base->GetPiecesName(&pieces);
    for (size_t k = 0; k < pieces.GetCount(); ++k)
    {
        const CPiece* piece = base->GetPiece(pieces[k]);
        wxArrayInt objects;
        for (const wxArrayInt* list : {&piece->GetFrame(), &piece->GetHole(), &piece->GetInner()})
            for (size_t i = 0; i < list->GetCount(); ++i)
                objects.Add((*list)[i]);
        wxArrayInt points;
        base->GetObjsPts(objects, &points);
        for (size_t i = 0; i < points.GetCount(); ++i)
            if (!GetYard(points[i]))
                GenYard(base->GetPoint(points[i]));
        // Flags would get their rules here; the sizes keep none yet.
    }
    return true;
}
