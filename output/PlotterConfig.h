#pragma once

#include <cstdint>

#include <wx/string.h>

#include "output/OutputExport.h"

// Command languages of plotters and cutters.
enum
{
    PLOT_LANGUAGE_HPGL = 0,
    PLOT_LANGUAGE_DMPL = 1
};

// The configuration of a plotter, cutter or cut-draw machine as a job is
// made for it: 112 bytes, copied whole into spool files behind their
// header, so its layout is fixed (little-endian, natural alignment).
//
// Lengths of the paper are in metres, the resolution in device units per
// inch. The cut pens: a polyline drawn with the draw pen is drawn, one with
// the cut pen is cut; the knife pen (cut pen + 100) marks cut lines that
// are still to be made into dashes. The dash and gap lengths (cm) and the
// cut-draw flag come from a cut-draw machine: a job whose flag is set gets
// its knife lines extended, dashed and ordered after the drawing when it is
// played (see PlotterFileWithConfig).
struct OUTPUT_API PLOTTERCONFIG
{
    int32_t m_nLanguage;        // 0: PLOT_LANGUAGE_HPGL or PLOT_LANGUAGE_DMPL
    char m_szName[28];          // 4: the device's name, NUL-terminated (GBK)
    int32_t m_nReserved;        // 32: 0
    float m_fFactorX;           // 36: calibration along x (1.0: none)
    float m_fFactorY;           // 40: calibration along y
    float m_fWidth;             // 44: paper width, m
    int32_t m_nSpeed;           // 48: the device panel's settings, carried
    int32_t m_nPressure;        // 52:   with the job and passed on to it
    int32_t m_nAcceleration;    // 56:   unchanged; 0 leaves the device's
    int32_t m_nPenDownDelay;    // 60:   own setting
    int32_t m_nPenUpDelay;      // 64
    int32_t m_nResolution;      // 68: device units per inch
    float m_fBlockLength;       // 72: block length, m
    int32_t m_nDrawPen;         // 76
    int32_t m_nCutPen;          // 80
    int32_t m_nKnifePen;        // 84: the cut pen + 100
    float m_fKnifeExtend;       // 88: mm the knife runs past the ends of a cut
    uint8_t m_bCutDraw;         // 92: made for a cut-draw machine
    uint8_t m_pad93[3];         // 93
    float m_fDashLength;        // 96: cm cut of a dashed knife line
    float m_fGapLength;         // 100: cm left standing between two dashes
    int32_t m_nCutSpeed;        // 104: knife speed of a cut-draw machine
    int32_t m_nReserved108;     // 108: 0

    // The defaults: an HPGL plotter of 1016 units per inch, 1.6 m paper in
    // blocks of 2 m, draw pen 1, cut pen 2, no calibration, no name.
    void Init();

    wxString GetName() const;
    // The name as GBK bytes, cut at a whole character to fit.
    void SetName(const wxString& name);

    // The paper width and the block length in device units, each
    // resolution x metres x 39.37008 rounded half away from zero; 0 when
    // the values are not positive or not finite.
    int GetBlockWidth() const;
    int GetBlockLength() const;
};

static_assert(sizeof(PLOTTERCONFIG) == 112, "PLOTTERCONFIG is 112 bytes in spool files");

// The text of a fixed, NUL-terminated byte field, decoded from GBK; bytes
// after the first NUL do not count and a field without one ends at its end.
OUTPUT_API wxString FieldText(const char* field, size_t size);
// Stores the GBK bytes of the text in the field, cut at a whole character so
// that the NUL fits, and clears the rest of the field.
OUTPUT_API void SetFieldText(char* field, size_t size, const wxString& text);
// Rounds half away from zero to an int, clamped to the int range; 0 for NaN.
OUTPUT_API int RoundToInt(double value);
