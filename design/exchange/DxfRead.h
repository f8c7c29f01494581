#pragma once

#include <climits>

#include "design/exchange/ConvertDXF.h"

// What the files of the DXF converter share when they read: edge points
// compared by place, and the integers of records and texts scanned.
namespace DxfRead
{
inline bool SamePlace(const CConvertDXF::EDGEPOINT& a, const CConvertDXF::EDGEPOINT& b)
{
    return a.x == b.x && a.y == b.y;
}

// A C integer at p (blanks, a sign, digits): p is moved past it. False,
// with p unchanged, when there are no digits.
inline bool ScanInt(const char*& p, int& value)
{
    const char* q = p;
    while (*q == ' ' || *q == '\t' || *q == '\n' || *q == '\r' || *q == '\v' || *q == '\f')
        ++q;
    bool negative = false;
    if (*q == '+' || *q == '-')
        negative = *q++ == '-';
    if (*q < '0' || *q > '9')
        return false;
    long long v = 0;
    for (; *q >= '0' && *q <= '9'; ++q)
        if (v <= INT_MAX)
            v = v * 10 + (*q - '0');
    // Kept within what abs() takes.
    if (v > INT_MAX)
        v = INT_MAX;
    value = int(negative ? -v : v);
    p = q;
    return true;
}

// Up to max integers separated by commas, as sscanf("%d,%d,...") reads
// them; the number read.
inline int ScanInts(const char* p, int* values, int max)
{
    int n = 0;
    while (n < max && ScanInt(p, values[n]))
    {
        ++n;
        if (*p != ',')
            break;
        ++p;
    }
    return n;
}
} // namespace DxfRead
