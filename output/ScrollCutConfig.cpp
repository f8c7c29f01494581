/*
 * Sets up the cut-draw configuration and builds the plotter configuration a job is written with,
 * copying the shared block of fields whole and converting the knife fields one by one.
 */
#include "output/ScrollCutConfig.h"

#include <cstring>

void SCROLLCUTCONFIG::Init()
{
    // Zeroing first leaves every field not set below at 0, so a new configuration has an empty
    // name and a dash length of 0, meaning no dashes.
    std::memset(this, 0, sizeof *this);
    m_nLanguage = PLOT_LANGUAGE_HPGL;
    m_fFactorX = 1.0f;
    m_fFactorY = 1.0f;
    m_fWidth = 1.6f;
    m_nResolution = 1016;
    m_fBlockLength = 2.0f;
    m_nDrawPen = 1;
    m_nKnifePen = 2;
    m_fKnifeExtend = 1.0f;
    m_bCutDraw = 1;
}

wxString SCROLLCUTCONFIG::GetName() const
{
    return FieldText(m_szName, sizeof m_szName);
}

void SCROLLCUTCONFIG::SetName(const wxString& name)
{
    SetFieldText(m_szName, sizeof m_szName, name);
}

PLOTTERCONFIG SCROLLCUTCONFIG::ToPlotterConfig() const
{
    PLOTTERCONFIG out;
    out.Init();
    out.m_nLanguage = m_nLanguage;
    std::memcpy(out.m_szName, m_szName, sizeof out.m_szName);
    out.m_szName[sizeof out.m_szName - 1] = 0;
    // The thirteen words from 32 to 80 stand at the same places.
    std::memcpy(reinterpret_cast<char*>(&out) + 32, reinterpret_cast<const char*>(this) + 32, 13 * 4);
    // The +100 marks knife lines still to be dashed, as CPolylineIArray::ExtendKnife and
    // ConvertToDashWithPen take them.
    out.m_nKnifePen = m_nKnifePen + 100;
    out.m_fKnifeExtend = m_fKnifeExtend;
    out.m_bCutDraw = m_bCutDraw;
    // Millimetres here become centimetres there: a 5 mm dash gives 0.5.
    out.m_fDashLength = m_fDashLength * 0.1f;
    out.m_fGapLength = m_fGapLength * 0.1f;
    out.m_nCutSpeed = m_nCutSpeed;
    return out;
}
