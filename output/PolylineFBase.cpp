#include "output/PolylineFBase.h"

#include <algorithm>

#include "output/FloatArray.h"
#include "output/PolylineFArray.h"

void CPolylineFBase::AddPoint(float x, float y)
{
    m_x.push_back(x);
    m_y.push_back(y);
}

void CPolylineFBase::InsertPoint(int i, float x, float y)
{
    if (i < 0)
        i = 0;
    if (i > GetCount())
        i = GetCount();
    m_x.insert(m_x.begin() + i, x);
    m_y.insert(m_y.begin() + i, y);
}

void CPolylineFBase::RemovePoint(int i)
{
    if (i < 0 || i >= GetCount())
        return;
    m_x.erase(m_x.begin() + i);
    m_y.erase(m_y.begin() + i);
}

void CPolylineFBase::SetPoint(int i, float x, float y)
{
    if (i < 0 || i >= GetCount())
        return;
    m_x[size_t(i)] = x;
    m_y[size_t(i)] = y;
}

bool CPolylineFBase::GetPoint(int i, float& x, float& y) const
{
    if (i < 0 || i >= GetCount())
        return false;
    x = m_x[size_t(i)];
    y = m_y[size_t(i)];
    return true;
}

void CPolylineFBase::Destroy()
{
    m_x.clear();
    m_y.clear();
}

void CPolylineFBase::Append(const CPolylineFBase& other)
{
    if (&other == this)
    {
        const CPolylineFBase copy(other);
        Append(copy);
        return;
    }
    m_x.insert(m_x.end(), other.m_x.begin(), other.m_x.end());
    m_y.insert(m_y.end(), other.m_y.begin(), other.m_y.end());
}

void CPolylineFBase::Invert()
{
    std::reverse(m_x.begin(), m_x.end());
    std::reverse(m_y.begin(), m_y.end());
}

// ---- to be written: geometry, crossings, cuts, drawing and line styles

bool CPolylineFBase::GetPoint(float, float&, float&, bool) const { return false; }
float CPolylineFBase::Length() const { return 0; }
void CPolylineFBase::Offset(float, float) {}
void CPolylineFBase::Rotate(float, float, float) {}
bool CPolylineFBase::GetBoundBox(float&, float&, float&, float&) const { return false; }
bool CPolylineFBase::GetBaryCenter(float&, float&) const { return false; }
bool CPolylineFBase::GetCircle(float&, float&, float&) const { return false; }
bool CPolylineFBase::IsClosed() const { return false; }
float CPolylineFBase::Orientation() const { return 0; }
bool CPolylineFBase::PtInPoly(float, float) const { return false; }
bool CPolylineFBase::PolyInPoly(const CPolylineFBase&) const { return false; }
void CPolylineFBase::Morph(float, float, float, float, bool) {}
int CPolylineFBase::Cross(float, float, float, float, CFloatArray*, CFloatArray*) const { return 0; }
int CPolylineFBase::Cross(const CPolylineFBase&, CFloatArray*, CFloatArray*) const { return 0; }
bool CPolylineFBase::Cross(bool, bool, const CPolylineFBase&, float&, float&) const { return false; }
bool CPolylineFBase::Cross(bool, float, float, float, float, float&, float&) const { return false; }
bool CPolylineFBase::Ray(float, float, float, float, float&, float&) const { return false; }
bool CPolylineFBase::CutByScale(float, CPolylineFBase&, CPolylineFBase&) const { return false; }
bool CPolylineFBase::CutByLength(float, CPolylineFBase&, CPolylineFBase&) const { return false; }
bool CPolylineFBase::CutByPoint(float, float, CPolylineFBase&, CPolylineFBase&, float) const { return false; }
bool CPolylineFBase::Before(float, float, float) { return false; }
bool CPolylineFBase::After(float, float, float) { return false; }
void CPolylineFBase::ExtendBegin(float) {}
void CPolylineFBase::ExtendEnd(float) {}
bool CPolylineFBase::Connected(const CPolylineFBase&) { return false; }
void CPolylineFBase::Draw(float) const {}
void CPolylineFBase::Draw(wxDC*, float) const {}
void CPolylineFBase::MakeDashLine(CPolylineFArray*, float, float) {}
void CPolylineFBase::MakeDotDashLine(CPolylineFArray*, float, float) {}
void CPolylineFBase::MakeDotDotDashLine(CPolylineFArray*, float, float) {}
void CPolylineFBase::MakeChainLine(CPolylineFArray*, float) {}
void CPolylineFBase::MakeWaveLine(CPolylineFArray*, float) {}
void CPolylineFBase::MakeWallLine(CPolylineFArray*, float) {}
void CPolylineFBase::MakeDoubleSolidLine(CPolylineFArray*, float) {}
void CPolylineFBase::MakeDoubleDashLine(CPolylineFArray*, float, float, float) {}
void CPolylineFBase::MakeSolidDashLine(CPolylineFArray*, float, float, float) {}
