#pragma once

#include <cstdint>

#include "garvel/GarvelExport.h"

// The [Cutter] settings of "Setting.ini", which give every cutter mark of
// every document its shape and size. Marks ask for them on every redraw and
// every output, so the values are kept in memory and read again only when
// the settings file changed: written by this process (CSetting counts its
// writes) or, as its size, time stamps or identity show, by another program
// sharing it, or when the program folder or the user's settings folder
// moved. Safe to call from any thread.
class GARVEL_API CCutterSetting
{
public:
    struct Values
    {
        // Mark shape, 1 to 4; any other value draws the cut line only.
        int type;
        // 0x00BBGGRR.
        uint32_t colour;
        // Across the edge, along it, and between the two marks of a pair;
        // centimetres.
        float height;
        float width;
        float dist;
    };

    static Values Get();
    // How many times the values have been read from the file.
    static unsigned long GetReadCount();
};
