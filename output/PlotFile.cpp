/*
 * Sets up and names the spool-file header record.
 */
#include "output/PlotFile.h"

#include <cstring>

#include "output/PlotterConfig.h"

void PLOTFILE::Init()
{
    // Zeroes the name and the padding bytes, since the record is written to files whole.
    std::memset(this, 0, sizeof *this);
    m_nTag = TAG;
    m_nFirstBlock = -1;
    m_nLastBlock = -1;
    m_nValue = 1;
    m_fValue = 1.0f;
    m_nValue2 = 0;
}

wxString PLOTFILE::GetName() const
{
    return FieldText(m_szName, sizeof m_szName);
}

void PLOTFILE::SetName(const wxString& name)
{
    SetFieldText(m_szName, sizeof m_szName, name);
}
