#pragma once

#include <string>

#include <wx/string.h>

#include "garvel/GarvelExport.h"

// Numbers as text with a decimal point and no grouping whatever the
// process's locale: what the files, the settings and the histories store
// must read back alike under every language, and the fields the user edits
// are read back with a point too.
class GARVEL_API CNumberText
{
public:
    // As "%.*f" writes it in the C locale: every digit before the point,
    // rounded to `decimals` (0 or more) digits after it, "nan" and "inf"
    // for those, with a minus sign where the value has one ("-0.00").
    static wxString Fixed(double value, int decimals);
    // The same characters, for the files written as bytes.
    static std::string FixedAscii(double value, int decimals);
};
