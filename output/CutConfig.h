#pragma once

#include <cstdint>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "output/OutputExport.h"

// The configuration of the cutting machine, a flat-bed cutter that cuts a
// marker page by page. Its table is one of the machine's models, each named
// by its size in centimetres, "<width>x<length>" (the cutting width across
// the cloth, the page length along it). Knife lengths are in millimetres.
struct OUTPUT_API CUTCONFIG
{
    int32_t m_nLanguage;        // PLOT_LANGUAGE_HPGL or PLOT_LANGUAGE_DMPL
    char m_szName[28];          // the device's name, NUL-terminated (GBK)
    float m_fFactorX;           // calibration along x (1.0: none)
    float m_fFactorY;
    int32_t m_nSpeed;           // the device panel's settings, as in PLOTTERCONFIG
    int32_t m_nPressure;
    int32_t m_nAcceleration;
    int32_t m_nPenDownDelay;
    int32_t m_nPenUpDelay;
    int32_t m_nResolution;      // device units per inch
    int32_t m_nDrawTool;        // the pen that draws
    int32_t m_nCutTool;         // the pen that cuts
    float m_fKnifeExtend;       // mm the knife runs past the ends of a cut
    int32_t m_nModel;           // index into the model list
    uint8_t m_bSeparateCut;     // notches and inner lines marked to be cut are cut, after the drawing
    uint8_t m_bCutSew;          // the knife follows the seam line (clear: the net outline)
    uint8_t m_bCompensate;      // cut lines are moved by half the knife's width
    float m_fCompensateWidth;   // mm, the width of the knife's cut

    // An HPGL cutter of 1016 units per inch, the first model, draw tool 1,
    // cut tool 2, knife extension 1 mm; separate cuts along the seam line,
    // no compensation.
    void Init();

    wxString GetName() const;
    void SetName(const wxString& name);

    // The model's size text, such as "160x100"; the list's first model for
    // an index outside it, and "0x0" when there is no model at all.
    wxString GetModelString(int model) const;
    // The models the machine knows (from the device configuration).
    static wxArrayString GetModels();
};
