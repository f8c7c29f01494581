/*
 * Fills a laser configuration with the default beam settings and maps its fixed-size name field to
 * and from wxString.
 */
#include "output/LaserConfig.h"

#include <cstring>

#include "output/PlotterConfig.h"

void LASERCONFIG::Init(float width, float length)
{
    // Zeroing first also leaves the name empty.
    std::memset(this, 0, sizeof *this);
    m_fTableWidth = width;
    m_fTableLength = length;
    m_nCutSpeed = 100;
    m_nCutPower = 80;
    m_nMarkSpeed = 300;
    m_nMarkPower = 15;
}

wxString LASERCONFIG::GetName() const
{
    return FieldText(m_szName, sizeof m_szName);
}

void LASERCONFIG::SetName(const wxString& name)
{
    SetFieldText(m_szName, sizeof m_szName, name);
}
