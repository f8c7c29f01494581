#pragma once

#include <cstdint>

#include <wx/string.h>

#include "output/OutputExport.h"
#include "output/PlotterConfig.h"

// The configuration of the cut-draw machine, a roll cutter that draws with
// a pen and cuts with a knife. Its first 84 bytes are laid out as in
// PLOTTERCONFIG (the knife pen stands where the plotter's cut pen does);
// ToPlotterConfig makes the plotter configuration a job is written with.
// Knife lengths here are in millimetres.
struct OUTPUT_API SCROLLCUTCONFIG
{
    int32_t m_nLanguage;        // 0
    char m_szName[28];          // 4
    int32_t m_nReserved;        // 32
    float m_fFactorX;           // 36
    float m_fFactorY;           // 40
    float m_fWidth;             // 44: m
    int32_t m_nSpeed;           // 48
    int32_t m_nPressure;        // 52
    int32_t m_nAcceleration;    // 56
    int32_t m_nPenDownDelay;    // 60
    int32_t m_nPenUpDelay;      // 64
    int32_t m_nResolution;      // 68: device units per inch
    float m_fBlockLength;       // 72: m
    int32_t m_nDrawPen;         // 76
    int32_t m_nKnifePen;        // 80
    uint8_t m_bCutSew;          // 84: cut along the seam line and draw the net outline
    uint8_t m_pad85[3];         // 85
    float m_fGapLength;         // 88: mm left standing between two cuts of a dashed knife line
    float m_fKnifeExtend;       // 92: mm the knife runs past the ends of a cut
    float m_fDashLength;        // 96: mm of one cut of a dashed knife line (0: not dashed)
    uint8_t m_bCutDraw;         // 100: 1
    uint8_t m_pad101[3];        // 101
    int32_t m_nCutSpeed;        // 104
    int32_t m_nReserved108;     // 108

    // An HPGL machine of 1016 units per inch, 1.6 m wide in blocks of 2 m,
    // draw pen 1, knife pen 2, knife extension 1 mm, no dashes.
    void Init();

    wxString GetName() const;
    void SetName(const wxString& name);

    // The plotter configuration of a cut-draw job: the first 84 bytes as
    // they stand, knife pen + 100 at 84, the knife extension at 88, the
    // cut-draw flag at 92, dash and gap in centimetres at 96 and 100, the
    // knife speed at 104.
    PLOTTERCONFIG ToPlotterConfig() const;
};

static_assert(sizeof(SCROLLCUTCONFIG) == 112, "SCROLLCUTCONFIG is laid out as PLOTTERCONFIG");
