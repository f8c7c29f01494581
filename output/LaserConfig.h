#pragma once

#include <cstdint>

#include <wx/string.h>

#include "output/OutputExport.h"

// A named configuration of a laser cutter: the size of its table in
// millimetres and the power and speed of the beam for lines that are cut
// and for lines that are only marked. The Laser6535 and the auri-laser keep
// lists of these, each with a default (see Devices.h).
struct OUTPUT_API LASERCONFIG
{
    char m_szName[32];      // NUL-terminated (GBK)
    float m_fTableWidth;    // mm, across the cloth
    float m_fTableLength;   // mm, along it
    int32_t m_nCutSpeed;    // mm/s
    int32_t m_nCutPower;    // percent
    int32_t m_nMarkSpeed;   // mm/s
    int32_t m_nMarkPower;   // percent

    // A table of the given size; cut at 100 mm/s and 80 %, mark at 300 mm/s
    // and 15 %.
    void Init(float width, float length);

    wxString GetName() const;
    void SetName(const wxString& name);
};

// The steps of a laser link, for the test hooks of the laser classes.
enum LaserStep
{
    LASER_OPEN = 0,
    LASER_DOWNLOAD = 1,
    LASER_RUN = 2
};

// The two machines' records are the same record.
using LASER6535CONFIG = LASERCONFIG;
using AURILASERCONFIG = LASERCONFIG;
