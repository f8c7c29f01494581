#pragma once

#include <cstdint>

#include <wx/datetime.h>
#include <wx/string.h>

#include "garvel/GarvelExport.h"

// The type code of a table cell. A column stores one of these codes as its
// data type, so the values are part of the size-table layout.
typedef uint16_t VARTYPE;

enum : VARTYPE
{
    VAR_EMPTY = 0,    // a cell nobody has set
    VAR_INT = 3,      // int32
    VAR_FLOAT = 4,    // float32
    VAR_DOUBLE = 5,   // float64
    VAR_DATE = 7,     // days since 1899-12-30 00:00 UTC, as a double
    VAR_TEXT = 8,     // text
    VAR_MISSING = 10, // the answer of a row or column for a name it lacks
    VAR_BOOL = 11,    // true held as -1, false as 0
    VAR_BYTE = 17     // unsigned 8 bits
};

// One typed cell of a table.
//
// The To... members convert a copy and never change the cell. They answer
// false when the conversion is impossible: a text that is no number, a number
// out of the target's range, and anything from the "missing" value. Numbers
// become text with a point whatever the locale, in the fewest digits that
// read back to the same value, so a float cell survives being saved as text.
// Empty converts to 0, to empty text and to false; bool converts to -1 or 0
// and numbers convert to bool as non-zero; integers are rounded half to even.
class GARVEL_API CVariant
{
public:
    CVariant() = default;

    VARTYPE GetType() const { return m_type; }
    bool IsEmpty() const { return m_type == VAR_EMPTY; }

    void SetEmpty();
    void SetMissing();
    void SetInt(int32_t v);
    void SetFloat(float v);
    void SetDouble(double v);
    // Days since 1899-12-30 (fractions are the time of day).
    void SetDate(double days);
    // An invalid date is kept as a date that converts to no number.
    void SetDate(const wxDateTime& date);
    void SetText(const wxString& v);
    void SetBool(bool v);
    void SetByte(unsigned char v);

    bool ToInt(int32_t& out) const;
    bool ToFloat(float& out) const;
    bool ToDouble(double& out) const;
    bool ToDate(double& days) const;
    // Fails (with the invalid date) as well for days outside the years
    // 100 to 9999.
    bool ToDate(wxDateTime& out) const;
    bool ToText(wxString& out) const;
    bool ToBool(bool& out) const;
    bool ToByte(unsigned char& out) const;

    // The typed getters of the tables: the converted value, or when the
    // conversion fails empty text, 0, true (for bool) or the invalid date.
    wxString GetString() const;
    int GetInt() const;
    float GetFloat() const;
    double GetDouble() const;
    bool GetBool() const;
    unsigned char GetByte() const;
    wxDateTime GetDate() const;

    // What a table answers for a cell outside it, and what a row or column
    // answers for a name it lacks.
    static const CVariant& Zero();
    static const CVariant& Missing();

    // The text of a number as the cells write it; shared with whoever shows
    // cell numbers the same way.
    static wxString FormatFloat(float v);
    static wxString FormatDouble(double v);
    // A decimal number with a point, optionally signed and surrounded by
    // blanks; false for anything else, including infinities and NaN.
    static bool ParseDouble(const wxString& text, double& out);
    static bool ParseFloat(const wxString& text, float& out);

private:
    VARTYPE m_type = VAR_EMPTY;
    union
    {
        int32_t i;
        float f;
        double d; // also the date
        int16_t b;
        unsigned char u;
    } m_value{};
    wxString m_text;
};

// The setters of the rows and columns of a table: the value goes into the
// cell through the setter of its type, and nothing changes when there is no
// cell (one outside the table, or a name the table lacks).
inline void SetCell(CVariant* cell, const CVariant& value)
{
    if (cell)
        *cell = value;
}

template <typename Param, typename Value>
inline void SetCell(CVariant* cell, void (CVariant::*set)(Param), const Value& value)
{
    if (cell)
        (cell->*set)(value);
}
