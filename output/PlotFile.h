#pragma once

#include <cstdint>

#include <wx/string.h>

#include "output/OutputExport.h"

// One entry of a plot list and the 284-byte header of a spool file (little-
// endian, natural alignment): which job, which of its blocks to play
// (counted from 0, both inclusive), and whether to turn it by 90 degrees and
// mirror it vertically. The three values at 272 to 283 are carried for the
// writers, which put their own marks there; the player does not read them.
struct OUTPUT_API PLOTFILE
{
    static constexpr uint32_t TAG = 0x5278AC9B;

    uint32_t m_nTag;            // 0: TAG
    char m_szName[256];         // 4: NUL-terminated (GBK)
    int32_t m_nFirstBlock;      // 260
    int32_t m_nLastBlock;       // 264
    uint8_t m_bRotate90;        // 268
    uint8_t m_bVertMirror;      // 269
    uint8_t m_pad270[2];        // 270
    int32_t m_nValue;           // 272: 1
    float m_fValue;             // 276: 1.0
    int32_t m_nValue2;          // 280: 0

    // The tag, an empty name, blocks -1 and -1, neither turned nor
    // mirrored, 1, 1.0 and 0.
    void Init();

    wxString GetName() const;
    // The name as GBK bytes, cut at a whole character to fit 255 bytes.
    void SetName(const wxString& name);
};

static_assert(sizeof(PLOTFILE) == 284, "PLOTFILE is the 284-byte spool header");
