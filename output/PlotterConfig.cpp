/*
 * Provides the byte-field text helpers, the rounding and the unit conversion used by the
 * fixed-layout records, and builds PLOTTERCONFIG's defaults and derived lengths on them.
 */
#include "output/PlotterConfig.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "platform/Gb18030.h"

namespace {
// Multiplies by 39.37008 inches per metre: 1016 units per inch with 1.6 m gives 64000, and with 2
// m gives 80000.
int DeviceUnits(int resolution, float metres)
{
    if (resolution <= 0 || !(metres > 0) || !std::isfinite(metres))
        return 0;
    return RoundToInt(double(float(resolution) * metres * 39.37008f));
}
} // namespace

int RoundToInt(double value)
{
    if (std::isnan(value))
        return 0;
    // Rounds half away from zero: 2.5 gives 3 and -2.5 gives -3.
    const double r = value < 0 ? -std::floor(-value + 0.5) : std::floor(value + 0.5);
    if (r >= double(INT_MAX))
        return INT_MAX;
    if (r <= double(INT_MIN))
        return INT_MIN;
    return int(r);
}

wxString FieldText(const char* field, size_t size)
{
    const void* nul = std::memchr(field, 0, size);
    const size_t n = nul ? size_t(static_cast<const char*>(nul) - field) : size;
    return CGb18030::Decode(field, n);
}

void SetFieldText(char* field, size_t size, const wxString& text)
{
    if (size == 0)
        return;
    // Clearing first leaves a NUL after the copied bytes and zeroes the rest of the field.
    std::memset(field, 0, size);
    std::string bytes;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
    {
        const wxUniChar c = *it;
        if (c == 0)
            break;
        // Encoding one character at a time makes the cut fall between characters: a 28-byte field
        // takes 27 bytes, so a two-byte character that would reach 28 is left out, with everything
        // after it.
        const std::string one = CGb18030::Encode(wxString(c));
        if (bytes.size() + one.size() > size - 1)
            break;
        bytes += one;
    }
    std::memcpy(field, bytes.data(), bytes.size());
}

void PLOTTERCONFIG::Init()
{
    // Zeroes every field and the padding before the defaults are set, so the bytes copied into
    // spool files are fully defined.
    std::memset(this, 0, sizeof *this);
    m_nLanguage = PLOT_LANGUAGE_HPGL;
    m_fFactorX = 1.0f;
    m_fFactorY = 1.0f;
    m_fWidth = 1.6f;
    m_nResolution = 1016;
    m_fBlockLength = 2.0f;
    m_nDrawPen = 1;
    m_nCutPen = 2;
    m_nKnifePen = 102;
}

wxString PLOTTERCONFIG::GetName() const
{
    return FieldText(m_szName, sizeof m_szName);
}

void PLOTTERCONFIG::SetName(const wxString& name)
{
    SetFieldText(m_szName, sizeof m_szName, name);
}

int PLOTTERCONFIG::GetBlockWidth() const
{
    return DeviceUnits(m_nResolution, m_fWidth);
}

int PLOTTERCONFIG::GetBlockLength() const
{
    return DeviceUnits(m_nResolution, m_fBlockLength);
}
