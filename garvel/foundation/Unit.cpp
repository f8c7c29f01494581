#include "garvel/foundation/Unit.h"

#include <cmath>

#include <wx/dcscreen.h>
#include <wx/intl.h>

#include "garvel/foundation/Expression.h"
#include "garvel/foundation/NumberText.h"

namespace {
enum class Kind
{
    Unknown,
    CM,
    MM,
    Inch,
    Ruler
};

Kind KindOf(UNIT unit)
{
    switch (unit)
    {
    case UNIT_CM:
        return Kind::CM;
    case UNIT_MM:
        return Kind::MM;
    case UNIT_INCH8:
    case UNIT_INCH:
    case UNIT_INCH16:
    case UNIT_INCH32:
    case UNIT_INCH64:
        return Kind::Inch;
    case UNIT_RULER:
        return Kind::Ruler;
    }
    return Kind::Unknown;
}

// The single-precision factors that every stored length was converted with,
// from the row's unit to the column's, in the order of Kind (computing them,
// 1 / 2.54f and the like, could differ in the last bit).
constexpr float Factor[5][5] = {
    {1, 1, 1, 1, 1},
    {1, 1, 10.0f, 0.39370078f, 0.03f},
    {1, 0.1f, 1, 0.03937008f, 0.003f},
    {1, 2.54f, 25.4f, 1, 0.0762f},
    {1, 33.333332f, 333.33334f, 13.12336f, 1},
};

// A unit to itself, or to or from the unknown unit, leaves the value alone.
float Convert(Kind from, Kind to, float value)
{
    if (from == to || from == Kind::Unknown || to == Kind::Unknown)
        return value;
    return value * Factor[int(from)][int(to)];
}

// The denominator of the fractional inch units; 0 for the decimal ones.
int FractionOf(UNIT unit)
{
    switch (unit)
    {
    case UNIT_INCH8:
        return 8;
    case UNIT_INCH16:
        return 16;
    case UNIT_INCH32:
        return 32;
    case UNIT_INCH64:
        return 64;
    default:
        return 0;
    }
}

wxString Decimal(float value)
{
    // "%.3f" with a dot even under a locale with a decimal comma.
    return CNumberText::Fixed(double(value), 3);
}
} // namespace

float CUnit::ToCM(UNIT unit, float value)
{
    return Convert(KindOf(unit), Kind::CM, value);
}

float CUnit::ToMM(UNIT unit, float value)
{
    return Convert(KindOf(unit), Kind::MM, value);
}

float CUnit::ToInch(UNIT unit, float value)
{
    return Convert(KindOf(unit), Kind::Inch, value);
}

float CUnit::ToRuler(UNIT unit, float value)
{
    return Convert(KindOf(unit), Kind::Ruler, value);
}

float CUnit::CMTo(float cm, UNIT unit)
{
    return Convert(Kind::CM, KindOf(unit), cm);
}

float CUnit::MMTo(float mm, UNIT unit)
{
    return Convert(Kind::MM, KindOf(unit), mm);
}

float CUnit::InchTo(float inch, UNIT unit)
{
    return Convert(Kind::Inch, KindOf(unit), inch);
}

float CUnit::RulerTo(float ruler, UNIT unit)
{
    return Convert(Kind::Ruler, KindOf(unit), ruler);
}

float CUnit::FromTo(UNIT from, UNIT to, float value)
{
    return Convert(KindOf(from), KindOf(to), value);
}

void CUnit::PixelToMM(float& x, float& y)
{
    const wxSize ppi = wxScreenDC().GetPPI();
    x = float(double(x) / ppi.x * 25.4);
    y = float(double(y) / ppi.y * 25.4);
}

wxString CUnit::GetUnitName(UNIT unit)
{
    switch (KindOf(unit))
    {
    case Kind::CM:
        return _("CM");
    case Kind::MM:
        return _("MM");
    case Kind::Inch:
        return _("INCH");
    case Kind::Ruler:
        return _("RULER");
    default:
        return _("Unknown");
    }
}

wxString CUnit::GetAsString(UNIT unit, float value)
{
    int denominator = FractionOf(unit);
    const float a = std::fabs(value);
    // Whole inches are an int; what does not fit one (or is not a number)
    // can only be shown as a decimal.
    if (denominator == 0 || !(a < 2147483648.0f))
        return Decimal(value);

    int whole = int(a);
    int numerator = int(std::lround(double(a - float(whole)) * denominator));
    while (numerator >= denominator)
    {
        ++whole;
        numerator -= denominator;
    }
    while (numerator % 2 == 0 && denominator % 2 == 0)
    {
        numerator /= 2;
        denominator /= 2;
    }
    if (whole == 0 && numerator == 0)
        return "0'"; // also for a negative value that rounds to nothing

    wxString text;
    if (value < 0)
        text << '-';
    if (whole != 0)
        text << wxString::Format("%d'", whole);
    if (numerator > 0)
        text << wxString::Format("%d/%d", numerator, denominator);
    return text;
}

float CUnit::StringToFloat(const wxString& text)
{
    CExpression expression;
    double value = 0;
    if (!expression.SetExpression(text) || !expression.Value(value))
        return 0;
    return float(value);
}
