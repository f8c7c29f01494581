#include "garvel/garment/YardMethod.h"

#include <cmath>

#include "garvel/foundation/MathOp.h"

void CYardMethod::GetAxes(float& x1, float& y1, float& x2, float& y2) const
{
    x1 = m_ax1;
    y1 = m_ay1;
    x2 = m_ax2;
    y2 = m_ay2;
}

void CYardMethod::SetAxes(float x1, float y1, float x2, float y2)
{
    m_ax1 = x1;
    m_ay1 = y1;
    m_ax2 = x2;
    m_ay2 = y2;
}

CYardMethod* CYardMethod::Copy(const CYardMethod& from, int part)
{
    if (part == 1 && &from != this)
    {
        m_method = from.m_method;
        m_refIds = from.m_refIds;
        m_ax1 = from.m_ax1;
        m_ay1 = from.m_ay1;
        m_ax2 = from.m_ax2;
        m_ay2 = from.m_ay2;
    }
    return this;
}

bool CYardMethod::ReplacePt(int oldId, int newId)
{
    bool changed = false;
    if (m_key == oldId)
    {
        m_key = newId;
        changed = true;
    }
    for (int& id : m_refIds)
        if (id == oldId)
        {
            id = newId;
            changed = true;
        }
    return changed;
}

void CYardMethod::ReplaceEdge(int oldId, int newId)
{
    if (m_method < 2 || m_method > 5)
        return;
    for (int& id : m_refIds)
        if (id == oldId)
            id = newId;
}

void CYardMethod::Rotate(float degrees)
{
    const float a = float(degrees / CMathOp::DegreesPerRadian);
    CMathOp::Rotate(m_ax1, m_ay1, a, 0.0f, 0.0f);
    CMathOp::Rotate(m_ax2, m_ay2, a, 0.0f, 0.0f);
}

void CYardMethod::Mirror(float vx, float vy)
{
    if (vx == 0 && vy == 0)
        return;
    CMathOp::SymmetryPt(m_ax1, m_ay1, 0.0f, 0.0f, vx, vy);
    CMathOp::SymmetryPt(m_ax2, m_ay2, 0.0f, 0.0f, vx, vy);
}
