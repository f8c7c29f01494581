#include "garvel/foundation/Unit.h"

#include <cmath>

#include <wx/dcscreen.h>
#include <wx/intl.h>

#include "garvel/foundation/Expression.h"

namespace {
// The single-precision factors that every stored length was converted with;
// computing them (1 / 2.54f and the like) could differ in the last bit.
constexpr float CM_TO_MM = 10.0f;
constexpr float CM_TO_INCH = 0.39370078f;
constexpr float CM_TO_RULER = 0.03f;
constexpr float MM_TO_CM = 0.1f;
constexpr float MM_TO_INCH = 0.03937008f;
constexpr float MM_TO_RULER = 0.003f;
constexpr float INCH_TO_CM = 2.54f;
constexpr float INCH_TO_MM = 25.4f;
constexpr float INCH_TO_RULER = 0.0762f;
constexpr float RULER_TO_CM = 33.333332f;
constexpr float RULER_TO_MM = 333.33334f;
constexpr float RULER_TO_INCH = 13.12336f;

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
    return wxString::FromCDouble(double(value), 3);
}
} // namespace

float CUnit::ToCM(UNIT unit, float value)
{
    switch (KindOf(unit))
    {
    case Kind::MM:
        return value * MM_TO_CM;
    case Kind::Inch:
        return value * INCH_TO_CM;
    case Kind::Ruler:
        return value * RULER_TO_CM;
    default:
        return value;
    }
}

float CUnit::ToMM(UNIT unit, float value)
{
    switch (KindOf(unit))
    {
    case Kind::CM:
        return value * CM_TO_MM;
    case Kind::Inch:
        return value * INCH_TO_MM;
    case Kind::Ruler:
        return value * RULER_TO_MM;
    default:
        return value;
    }
}

float CUnit::ToInch(UNIT unit, float value)
{
    switch (KindOf(unit))
    {
    case Kind::CM:
        return value * CM_TO_INCH;
    case Kind::MM:
        return value * MM_TO_INCH;
    case Kind::Ruler:
        return value * RULER_TO_INCH;
    default:
        return value;
    }
}

float CUnit::ToRuler(UNIT unit, float value)
{
    switch (KindOf(unit))
    {
    case Kind::CM:
        return value * CM_TO_RULER;
    case Kind::MM:
        return value * MM_TO_RULER;
    case Kind::Inch:
        return value * INCH_TO_RULER;
    default:
        return value;
    }
}

float CUnit::CMTo(float cm, UNIT unit)
{
    switch (KindOf(unit))
    {
    case Kind::MM:
        return cm * CM_TO_MM;
    case Kind::Inch:
        return cm * CM_TO_INCH;
    case Kind::Ruler:
        return cm * CM_TO_RULER;
    default:
        return cm;
    }
}

float CUnit::MMTo(float mm, UNIT unit)
{
    switch (KindOf(unit))
    {
    case Kind::CM:
        return mm * MM_TO_CM;
    case Kind::Inch:
        return mm * MM_TO_INCH;
    case Kind::Ruler:
        return mm * MM_TO_RULER;
    default:
        return mm;
    }
}

float CUnit::InchTo(float inch, UNIT unit)
{
    switch (KindOf(unit))
    {
    case Kind::CM:
        return inch * INCH_TO_CM;
    case Kind::MM:
        return inch * INCH_TO_MM;
    case Kind::Ruler:
        return inch * INCH_TO_RULER;
    default:
        return inch;
    }
}

float CUnit::RulerTo(float ruler, UNIT unit)
{
    switch (KindOf(unit))
    {
    case Kind::CM:
        return ruler * RULER_TO_CM;
    case Kind::MM:
        return ruler * RULER_TO_MM;
    case Kind::Inch:
        return ruler * RULER_TO_INCH;
    default:
        return ruler;
    }
}

float CUnit::FromTo(UNIT from, UNIT to, float value)
{
    switch (KindOf(from))
    {
    case Kind::CM:
        return CMTo(value, to);
    case Kind::MM:
        return MMTo(value, to);
    case Kind::Inch:
        return InchTo(value, to);
    case Kind::Ruler:
        return RulerTo(value, to);
    default:
        return value;
    }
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
