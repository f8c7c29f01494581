/*
 * Pins the byte layout of the plot-file, plotter and cut-draw records and checks how they are
 * filled, converted and measured. A table checks offsets and sizes, and a fresh plot-file header
 * is read back byte by byte. Other tests cut names to their fields, turn a cut-draw configuration
 * into a plotter configuration, and check block sizes in device units with their rounding and
 * refusal of bad inputs.
 */
#include <climits>
#include <cstddef>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

#include "output/PlotFile.h"
#include "output/PlotterConfig.h"
#include "output/ScrollCutConfig.h"

// The records are byte images in spool files that other machines read:
// their places are pinned here.
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

namespace {
// One checked position: the label printed on failure, the offset the compiler gives, and the
// offset the spool files use.
struct Place
{
    const char* field;
    size_t offset;
    size_t expected;
};
} // namespace

TEST(DeviceRecord, FieldsStandWhereSpoolFilesHaveThem)
{
    // The sizes of PLOTFILE and PLOTTERCONFIG are pinned as well, so a field added at the end also
    // fails. From offset 84 on, the two configuration records place their fields differently, and
    // the conversion test relies on that.
    const Place places[] = {
        {"PLOTFILE tag", offsetof(PLOTFILE, m_nTag), 0},
        {"PLOTFILE name", offsetof(PLOTFILE, m_szName), 4},
        {"PLOTFILE first block", offsetof(PLOTFILE, m_nFirstBlock), 260},
        {"PLOTFILE last block", offsetof(PLOTFILE, m_nLastBlock), 264},
        {"PLOTFILE turn", offsetof(PLOTFILE, m_bRotate90), 268},
        {"PLOTFILE mirror", offsetof(PLOTFILE, m_bVertMirror), 269},
        {"PLOTFILE 272", offsetof(PLOTFILE, m_nValue), 272},
        {"PLOTFILE 276", offsetof(PLOTFILE, m_fValue), 276},
        {"PLOTFILE 280", offsetof(PLOTFILE, m_nValue2), 280},
        {"PLOTFILE size", sizeof(PLOTFILE), 284},
        {"PLOTTERCONFIG name", offsetof(PLOTTERCONFIG, m_szName), 4},
        {"PLOTTERCONFIG width", offsetof(PLOTTERCONFIG, m_fWidth), 44},
        {"PLOTTERCONFIG resolution", offsetof(PLOTTERCONFIG, m_nResolution), 68},
        {"PLOTTERCONFIG block length", offsetof(PLOTTERCONFIG, m_fBlockLength), 72},
        {"PLOTTERCONFIG draw pen", offsetof(PLOTTERCONFIG, m_nDrawPen), 76},
        {"PLOTTERCONFIG cut pen", offsetof(PLOTTERCONFIG, m_nCutPen), 80},
        {"PLOTTERCONFIG knife pen", offsetof(PLOTTERCONFIG, m_nKnifePen), 84},
        {"PLOTTERCONFIG knife extension", offsetof(PLOTTERCONFIG, m_fKnifeExtend), 88},
        {"PLOTTERCONFIG cut-draw", offsetof(PLOTTERCONFIG, m_bCutDraw), 92},
        {"PLOTTERCONFIG dash", offsetof(PLOTTERCONFIG, m_fDashLength), 96},
        {"PLOTTERCONFIG gap", offsetof(PLOTTERCONFIG, m_fGapLength), 100},
        {"PLOTTERCONFIG 104", offsetof(PLOTTERCONFIG, m_nCutSpeed), 104},
        {"PLOTTERCONFIG size", sizeof(PLOTTERCONFIG), 112},
        {"SCROLLCUTCONFIG draw pen", offsetof(SCROLLCUTCONFIG, m_nDrawPen), 76},
        {"SCROLLCUTCONFIG knife pen", offsetof(SCROLLCUTCONFIG, m_nKnifePen), 80},
        {"SCROLLCUTCONFIG seam cut", offsetof(SCROLLCUTCONFIG, m_bCutSew), 84},
        {"SCROLLCUTCONFIG gap", offsetof(SCROLLCUTCONFIG, m_fGapLength), 88},
        {"SCROLLCUTCONFIG knife extension", offsetof(SCROLLCUTCONFIG, m_fKnifeExtend), 92},
        {"SCROLLCUTCONFIG dash", offsetof(SCROLLCUTCONFIG, m_fDashLength), 96},
        {"SCROLLCUTCONFIG cut-draw", offsetof(SCROLLCUTCONFIG, m_bCutDraw), 100},
        {"SCROLLCUTCONFIG 104", offsetof(SCROLLCUTCONFIG, m_nCutSpeed), 104},
    };
    for (const Place& p : places)
        EXPECT_EQ(p.offset, p.expected) << p.field;
}

TEST(DeviceRecord, NewPlotFileHeaderBytes)
{
    PLOTFILE f;
    f.Init();
    f.SetName(wxS("C:/spool/12.cpf"));
    unsigned char bytes[sizeof f];
    // The record is copied into raw bytes so that the checks read it as a spool file would, not
    // through its field types.
    std::memcpy(bytes, &f, sizeof f);
    EXPECT_EQ(bytes[0], 0x9B);
    EXPECT_EQ(bytes[1], 0xAC);
    EXPECT_EQ(bytes[2], 0x78);
    EXPECT_EQ(bytes[3], 0x52);
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 4), "C:/spool/12.cpf");
    // Multi-byte fields are taken out with memcpy, so no alignment or aliasing rule binds the byte
    // buffer; the values come out in host byte order.
    int32_t first, last, value, value2;
    float fvalue;
    std::memcpy(&first, bytes + 260, 4);
    std::memcpy(&last, bytes + 264, 4);
    std::memcpy(&value, bytes + 272, 4);
    std::memcpy(&fvalue, bytes + 276, 4);
    std::memcpy(&value2, bytes + 280, 4);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(last, -1);
    EXPECT_EQ(bytes[268], 0);
    EXPECT_EQ(bytes[269], 0);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(fvalue, 1.0f);
    EXPECT_EQ(value2, 0);
}

TEST(DeviceRecord, NamesAreCutAtWholeCharactersToFitTheirFields)
{
    PLOTFILE f;
    f.Init();
    // 300 characters go into the name field: 255 are kept, and byte 255 holds the terminating NUL.
    f.SetName(wxString(wxS('a'), 300));
    EXPECT_EQ(f.GetName(), wxString(wxS('a'), 255));
    EXPECT_EQ(f.m_szName[255], 0);

    PLOTTERCONFIG c;
    c.Init();
    // 14 Chinese characters are 28 GBK bytes: 13 fit with the NUL.
    c.SetName(wxString(wxUniChar(0x5207), 14));
    // A character that would only partly fit is dropped whole rather than leaving half a GBK pair.
    EXPECT_EQ(c.GetName(), wxString(wxUniChar(0x5207), 13));
    // A plain ASCII name that fits comes back unchanged, so the cut applies only when the bytes
    // run over.
    c.SetName(wxS("HP 7586B"));
    EXPECT_EQ(c.GetName(), wxS("HP 7586B"));
}

TEST(DeviceRecord, CutDrawConfigurationBecomesThePlotterConfigurationOfItsJobs)
{
    SCROLLCUTCONFIG s;
    s.Init();
    s.SetName(wxS("Roll cutter"));
    s.m_nLanguage = 1;
    s.m_fFactorX = 1.01f;
    s.m_fFactorY = 0.99f;
    s.m_fWidth = 1.8f;
    s.m_nSpeed = 40;
    s.m_nPenUpDelay = 7;
    s.m_nResolution = 400;
    s.m_fBlockLength = 2.5f;
    s.m_nDrawPen = 3;
    s.m_nKnifePen = 5;
    s.m_bCutSew = 1;
    s.m_fGapLength = 4.0f;
    s.m_fKnifeExtend = 1.5f;
    s.m_fDashLength = 30.0f;
    s.m_bCutDraw = 1;
    s.m_nCutSpeed = 12;

    // The cut-draw values are recast for the plotter record: knife pen 5 shows as 105, dash 30 and
    // gap 4 come out as 3 and 0.4, and the cut pen takes the knife pen number 5.
    const PLOTTERCONFIG p = s.ToPlotterConfig();
    // The first 84 bytes carry over, except that offset 84 and on follow
    // their own rule.
    EXPECT_EQ(std::memcmp(&p, &s, 84), 0);
    EXPECT_EQ(p.m_nKnifePen, 105);
    EXPECT_EQ(p.m_fKnifeExtend, 1.5f);
    EXPECT_EQ(p.m_bCutDraw, 1);
    EXPECT_FLOAT_EQ(p.m_fDashLength, 3.0f);
    EXPECT_FLOAT_EQ(p.m_fGapLength, 0.4f);
    EXPECT_EQ(p.m_nCutSpeed, 12);
    EXPECT_EQ(p.m_nCutPen, 5);
    EXPECT_EQ(p.m_nDrawPen, 3);
}

TEST(DeviceRecord, BlocksInDeviceUnitsRoundHalfAwayFromZeroAndRefuseNonsense)
{
    PLOTTERCONFIG c;
    c.Init();
    c.m_nResolution = 1000;
    c.m_fWidth = 0.0254f;
    c.m_fBlockLength = 2.0f;
    // Widths are in metres and the resolution is per inch. 0.0254 m is one inch, so it gives 1000
    // units; the 2.0 m block is 2 / 0.0254 × 1000 ≈ 78740.2, which rounds to 78740.
    EXPECT_EQ(c.GetBlockWidth(), 1000);
    EXPECT_EQ(c.GetBlockLength(), 78740);
    // Zero, negative, NaN and infinite widths, and a zero resolution, each give 0 units.
    for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        c.m_fWidth = bad;
        EXPECT_EQ(c.GetBlockWidth(), 0) << bad;
    }
    c.m_fWidth = 1.0f;
    c.m_nResolution = 0;
    EXPECT_EQ(c.GetBlockWidth(), 0);
    // RoundToInt rounds halves away from zero, and a value beyond the int range comes back as
    // INT_MAX.
    EXPECT_EQ(RoundToInt(2.5), 3);
    EXPECT_EQ(RoundToInt(-2.5), -3);
    EXPECT_EQ(RoundToInt(1e20), INT_MAX);
}
