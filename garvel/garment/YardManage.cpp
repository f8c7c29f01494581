#include "garvel/garment/YardManage.h"

#include "garvel/garment/YardMethod.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"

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

CYardMethod* CYardManage::FromIndex(int i) const
{
    return i >= 0 && i < GetCount() ? m_rules[size_t(i)] : nullptr;
}

CYardMethod* CYardManage::GetYard(int key) const
{
    for (CYardMethod* rule : m_rules)
        if (rule->m_key == key && rule->GetMethod() != CYardMethod::AlignMethod)
            return rule;
    return nullptr;
}

CYardMethod* CYardManage::GetYard(const CPointF* pt) const
{
    return pt ? GetYard(pt->GetID()) : nullptr;
}

CYardMethod* CYardManage::NewYard(const CPointF* pt)
{
    if (!pt)
        return nullptr;
    if (CYardMethod* rule = GetYard(pt))
        return rule;
    m_rules.push_back(new CYardMethod(pt->GetID(), 1));
    return m_rules.back();
}

CYardMethod* CYardManage::GenYard(int pointId, int, int)
{
    if (CYardMethod* rule = GetYard(pointId))
        return rule;
    m_rules.push_back(new CYardMethod(pointId, 1));
    return m_rules.back();
}

CYardMethod* CYardManage::ForceGenYard(int pointId)
{
    CYardMethod* rule = GetYard(pointId);
    if (rule && rule->GetMethod() == 1)
        return rule;
    DeleteYard(pointId, false);
    return GenYard(pointId, -1, -1);
}

CYardMethod* CYardManage::CopyYard(int from, int to)
{
    CYardMethod* source = GetYard(from);
    if (!source)
        return nullptr;
    CYardMethod* target = GetYard(to);
    if (!target)
    {
        m_rules.push_back(new CYardMethod(to, 1));
        target = m_rules.back();
    }
    return target->Copy(*source, 1);
}

bool CYardManage::DeleteYard(int key, bool renumber)
{
    bool deleted = false;
    for (size_t i = 0; i < m_rules.size();)
    {
        if (m_rules[i]->m_key == key)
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
            if (rule->m_key < 0 && rule->m_key > key)
                rule->m_key -= 1;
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

void CYardManage::RotatePieceYard(CPiece* piece, float angle)
{
    if (!piece)
        return;
    for (CYardMethod* rule : m_rules)
        if (rule->m_key >= 0 && piece->IsPiecePt(rule->m_key))
            rule->Rotate(angle);
}

void CYardManage::MirrorPieceYard(CPiece* piece, float ux, float uy)
{
    if (!piece)
        return;
    for (CYardMethod* rule : m_rules)
        if (rule->m_key >= 0 && piece->IsPiecePt(rule->m_key))
            rule->Mirror(ux, uy);
}
