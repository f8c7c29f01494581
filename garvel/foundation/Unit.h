#pragma once

#include <cstdint>

#include <wx/string.h>

#include "garvel/GarvelExport.h"

// The unit of every length of a document. The inch codes are one length unit
// and differ only in how GetAsString shows a value. Every other value is an
// unknown unit, in which conversions leave a value as it is.
enum UNIT : int32_t
{
    UNIT_CM = 2,
    UNIT_MM = 3,
    UNIT_INCH8 = 4,  // whole inches and eighths
    UNIT_INCH = 5,   // decimal inches
    UNIT_INCH16 = 6, // whole inches and sixteenths
    UNIT_INCH32 = 7, // whole inches and thirty-seconds
    UNIT_INCH64 = 8, // whole inches and sixty-fourths
    UNIT_RULER = 9   // 33.333332 cm
};

// Converts lengths between the units, names the units and shows and reads
// lengths as the user sees and types them.
class GARVEL_API CUnit
{
public:
    // From the unit of the value.
    static float ToCM(UNIT unit, float value);
    static float ToMM(UNIT unit, float value);
    static float ToInch(UNIT unit, float value);
    static float ToRuler(UNIT unit, float value);
    // Into the wanted unit.
    static float CMTo(float cm, UNIT unit);
    static float MMTo(float mm, UNIT unit);
    static float InchTo(float inch, UNIT unit);
    static float RulerTo(float ruler, UNIT unit);
    static float FromTo(UNIT from, UNIT to, float value);

    // Screen pixels to millimetres, by the screen's pixels per inch.
    static void PixelToMM(float& x, float& y);

    // Translated through the installed catalogue.
    static wxString GetUnitName(UNIT unit);
    // Fractional inch units as 2'1/2, -1'3/4 or 0'; the others with three
    // decimals and a dot, whatever the locale.
    static wxString GetAsString(UNIT unit, float value);
    // What the user typed, read as an expression (sums, products, 3'1/4);
    // 0 when it does not parse or evaluate.
    static float StringToFloat(const wxString& text);

private:
    // Copied with the object and otherwise unused: the conversions are static.
    UNIT m_unit = UNIT_CM;
};
