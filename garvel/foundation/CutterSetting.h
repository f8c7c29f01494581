#pragma once

#include <cstdint>

#include "garvel/GarvelExport.h"

// The [Cutter] settings of "Setting.ini", which give every cutter mark of
// every document its shape and size. Marks ask for them on every redraw and
// every output, so the values are kept in memory and read again only when
// the settings file changed: at once when this process wrote it (CSetting
// counts its writes) or the program folder or the user's settings folder
// moved; within a tenth of a second when another program sharing it changed
// it, as its size, time stamps or identity show. Safe to call from any
// thread.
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
