#include "garvel/garment/Variant.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <string>

namespace
{
// 1970-01-01 in days since 1899-12-30.
constexpr double UnixEpochDays = 25569.0;
constexpr double MsPerDay = 86400000.0;
// Years 100 and 9999, the range every date of the tables can show.
constexpr double FirstDay = -657434.0;
// Used as an exclusive bound, so ToDate refuses this day itself.
constexpr double LastDay = 2958466.0;

// Writes the fewest digits that read back to v: in plain decimals for the
// magnitudes a table holds, in exponent form beyond them where plain digits
// would run long.
template <typename T> wxString Format(T v)
{
    char buf[64];
    const T magnitude = std::fabs(v);
    // NaN fails every comparison and infinity the upper bound, so both take the general branch.
    // Example: 0.5 is written in plain digits, while 2e15 goes through general.
    const bool plain = magnitude == 0 || (magnitude >= T(1e-5) && magnitude < T(1e15));
    const std::to_chars_result r =
        std::to_chars(buf, buf + sizeof buf, v, plain ? std::chars_format::fixed : std::chars_format::general);
    if (r.ec != std::errc())
        return wxString();
    return wxString::FromAscii(buf, size_t(r.ptr - buf));
}

template <typename T> bool Parse(const wxString& text, T& out)
{
    out = T();
    // Works on the UTF-8 bytes; only spaces and tabs are trimmed, at both ends.
    const wxScopedCharBuffer utf8 = text.utf8_str();
    const char* begin = utf8.data();
    const char* end = begin + utf8.length();
    while (begin < end && (*begin == ' ' || *begin == '\t'))
        ++begin;
    while (end > begin && (end[-1] == ' ' || end[-1] == '\t'))
        --end;
    // from_chars takes a minus but no plus.
    if (begin < end && *begin == '+' && end - begin > 1 && begin[1] != '-')
        ++begin;
    // Example: "+2.5" is read as 2.5, while "+" alone and "+-3" keep the plus and are refused.
    if (begin == end)
        return false;
    T v = T();
    const std::from_chars_result r = std::from_chars(begin, end, v, std::chars_format::general);
    // The trimmed text must be consumed whole and the value finite: "1.5cm" stops early, and
    // "inf", "nan" or an overflowing "1e400" are refused, leaving out at 0.
    if (r.ec != std::errc() || r.ptr != end || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

// Half to even, as the cells have always rounded; false out of range.
bool RoundToRange(double v, double low, double high, double& out)
{
    if (!std::isfinite(v))
        return false;
    // Under the default rounding mode 2.5 becomes 2 and 3.5 becomes 4; 2147483647.6 becomes
    // 2147483648 and is refused for an int.
    const double r = std::nearbyint(v);
    if (r < low || r > high)
        return false;
    out = r;
    return true;
}
} // namespace

void CVariant::SetEmpty()
{
    // Every setter starts here, so neither the old text nor the old number survives a change of
    // type.
    m_type = VAR_EMPTY;
    m_value.d = 0;
    m_text.clear();
}

void CVariant::SetMissing()
{
    SetEmpty();
    m_type = VAR_MISSING;
}

void CVariant::SetInt(int32_t v)
{
    SetEmpty();
    m_type = VAR_INT;
    m_value.i = v;
}

void CVariant::SetFloat(float v)
{
    SetEmpty();
    m_type = VAR_FLOAT;
    m_value.f = v;
}

void CVariant::SetDouble(double v)
{
    SetEmpty();
    m_type = VAR_DOUBLE;
    m_value.d = v;
}

void CVariant::SetDate(double days)
{
    SetEmpty();
    m_type = VAR_DATE;
    m_value.d = days;
}

void CVariant::SetDate(const wxDateTime& date)
{
    if (!date.IsValid())
    {
        // An invalid date is kept as a NaN day count, which ToDate refuses, so it reads back as
        // invalid.
        SetDate(std::nan(""));
        return;
    }
    // Milliseconds since 1970 UTC; the division keeps them to well below a
    // millisecond for every representable day.
    const double ms = double(date.GetValue().GetValue());
    SetDate(UnixEpochDays + ms / MsPerDay);
}

void CVariant::SetText(const wxString& v)
{
    SetEmpty();
    m_type = VAR_TEXT;
    m_text = v;
}

void CVariant::SetBool(bool v)
{
    SetEmpty();
    m_type = VAR_BOOL;
    m_value.b = v ? -1 : 0;
}

void CVariant::SetByte(unsigned char v)
{
    SetEmpty();
    m_type = VAR_BYTE;
    m_value.u = v;
}

bool CVariant::ToDouble(double& out) const
{
    out = 0;
    switch (m_type)
    {
    case VAR_EMPTY:
        return true;
    case VAR_INT:
        out = m_value.i;
        return true;
    case VAR_FLOAT:
        out = m_value.f;
        return true;
    case VAR_DOUBLE:
    case VAR_DATE:
        out = m_value.d;
        return true;
    case VAR_TEXT:
        return ParseDouble(m_text, out);
    case VAR_BOOL:
        out = m_value.b;
        return true;
    case VAR_BYTE:
        out = m_value.u;
        return true;
    default:
        return false;
    }
}

bool CVariant::ToFloat(float& out) const
{
    out = 0;
    switch (m_type)
    {
    case VAR_FLOAT:
        out = m_value.f;
        return true;
    case VAR_TEXT:
        // Read as a float directly: through a double, a few texts would round
        // twice and miss the float they were written from.
        return ParseFloat(m_text, out);
    default:
    {
        double d = 0;
        if (!ToDouble(d))
            return false;
        // A finite double beyond the float range fails instead of becoming infinity; an infinite
        // or NaN double passes through.
        if (std::isfinite(d) && std::fabs(d) > double(FLT_MAX))
            return false;
        out = float(d);
        return true;
    }
    }
}

bool CVariant::ToInt(int32_t& out) const
{
    out = 0;
    double d = 0;
    double r = 0;
    if (!ToDouble(d) || !RoundToRange(d, -2147483648.0, 2147483647.0, r))
        return false;
    out = int32_t(r);
    return true;
}

bool CVariant::ToByte(unsigned char& out) const
{
    out = 0;
    double d = 0;
    double r = 0;
    if (!ToDouble(d) || !RoundToRange(d, 0.0, 255.0, r))
        return false;
    out = static_cast<unsigned char>(r);
    return true;
}

bool CVariant::ToBool(bool& out) const
{
    out = false;
    double d = 0;
    if (!ToDouble(d))
        return false;
    // Any nonzero number is true, NaN included.
    out = d != 0;
    return true;
}

bool CVariant::ToDate(double& days) const
{
    return ToDouble(days);
}

bool CVariant::ToDate(wxDateTime& out) const
{
    out = wxDateTime();
    double days = 0;
    if (!ToDate(days) || !std::isfinite(days) || days < FirstDay || days >= LastDay)
        return false;
    // Example: day 25570.5 gives 1.5 * 86400000 = 129600000 ms, which is 1970-01-02 12:00 UTC.
    const double ms = std::nearbyint((days - UnixEpochDays) * MsPerDay);
    out = wxDateTime(wxLongLong(static_cast<wxLongLong_t>(ms)));
    return true;
}

bool CVariant::ToText(wxString& out) const
{
    out.clear();
    switch (m_type)
    {
    case VAR_EMPTY:
        return true;
    case VAR_INT:
        out = wxString::Format("%d", int(m_value.i));
        return true;
    case VAR_FLOAT:
        out = FormatFloat(m_value.f);
        return true;
    case VAR_DOUBLE:
    case VAR_DATE:
        out = FormatDouble(m_value.d);
        return true;
    case VAR_TEXT:
        out = m_text;
        return true;
    case VAR_BOOL:
        out = m_value.b ? "-1" : "0";
        return true;
    case VAR_BYTE:
        out = wxString::Format("%u", unsigned(m_value.u));
        return true;
    default:
        return false;
    }
}

wxString CVariant::GetString() const
{
    wxString v;
    ToText(v);
    return v;
}

int CVariant::GetInt() const
{
    int32_t v = 0;
    ToInt(v);
    return v;
}

float CVariant::GetFloat() const
{
    float v = 0;
    ToFloat(v);
    return v;
}

double CVariant::GetDouble() const
{
    double v = 0;
    ToDouble(v);
    return v;
}

bool CVariant::GetBool() const
{
    bool v = false;
    // Unlike the other getters, a failed conversion answers true: a missing cell reads as true,
    // while the int32 0 reads as false.
    return ToBool(v) ? v : true;
}

unsigned char CVariant::GetByte() const
{
    unsigned char v = 0;
    ToByte(v);
    return v;
}

wxDateTime CVariant::GetDate() const
{
    wxDateTime v;
    ToDate(v);
    return v;
}

const CVariant& CVariant::Zero()
{
    // Built once on first use and never changed, so a caller may keep the reference.
    static const CVariant zero = [] {
        CVariant v;
        v.SetInt(0);
        return v;
    }();
    return zero;
}

const CVariant& CVariant::Missing()
{
    static const CVariant missing = [] {
        CVariant v;
        v.SetMissing();
        return v;
    }();
    return missing;
}

wxString CVariant::FormatFloat(float v)
{
    return Format(v);
}

wxString CVariant::FormatDouble(double v)
{
    return Format(v);
}

bool CVariant::ParseDouble(const wxString& text, double& out)
{
    return Parse(text, out);
}

bool CVariant::ParseFloat(const wxString& text, float& out)
{
    return Parse(text, out);
}
