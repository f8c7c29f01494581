/*
 * Tests the tablet reader: parsing single report lines in the two tablet formats, and reading
 * reports through a pseudo-terminal opened as serial port 1. The serial tests feed bytes in pieces
 * and check the conversion of tablet units to positions. They also check the skipping of bad
 * lines, the holding of half a report, and the timing once the far end has hung up.
 */
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "output/Devices.h"
#include "output/Digital.h"
#include "output/SerialPort.h"
#include "tests/support/PtyTablet.h"

TEST(Digital, ReportsOfBothTabletTypes)
{
    // Type 1 puts the key last and type 2 puts it first. Spaces around numbers are allowed, but a
    // missing or multi-character key, an empty field, junk in a number or a number out of range
    // fails the line.
    const struct
    {
        const char* line;
        int type;
        bool ok;
        long x, y;
        char key;
    } cases[] = {
        {"1000,2000,1", 1, true, 1000, 2000, '1'},
        {" -25, 300 ,A", 1, true, -25, 300, 'A'},
        {"C,10,20", 2, true, 10, 20, 'C'},
        {"10,20,C", 2, false, 0, 0, 0},
        {"10,20", 1, false, 0, 0, 0},
        {"10,20,12", 1, false, 0, 0, 0},
        {"10,,1", 1, false, 0, 0, 0},
        {"1x,20,1", 1, false, 0, 0, 0},
        {"99999999999,1,1", 1, false, 0, 0, 0},
        {"", 1, false, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        long x = 0, y = 0;
        char key = 0;
        EXPECT_EQ(CDigital::ParseReport(c.line, c.type, x, y, key), c.ok) << c.line;
        if (c.ok)
        {
            EXPECT_EQ(x, c.x) << c.line;
            EXPECT_EQ(y, c.y) << c.line;
            EXPECT_EQ(key, c.key) << c.line;
        }
    }
}

TEST(Digital, ReadsTheTabletOnItsSerialPort)
{
    PtyTablet pty;
    ASSERT_TRUE(pty.Ready());

    DIGITCONFIG config;
    config.Init();
    config.m_nPort = 1;
    config.m_nResolution = 1000;
    CDigital tablet;
    // A type of 3 is neither of the two report formats, so Open fails.
    EXPECT_FALSE(tablet.Open(config, 3, true, 0));
    ASSERT_TRUE(tablet.Open(config, 1, true, 64));
    EXPECT_TRUE(tablet.IsOpen());

    float x = 0, y = 0;
    char key = 0;
    EXPECT_FALSE(tablet.GetData(x, y, key));
    const std::string input = "1000,2000,1\r\nnoise\r\n" + std::string(100, '7') + "\r\n-500,0,";
    ASSERT_TRUE(pty.Write(input));
    ASSERT_TRUE(tablet.GetData(x, y, key));
    // Positions come out in centimetres: 1000 units at 1000 per inch is one inch, 2.54, and 2000
    // units gives 5.08.
    EXPECT_FLOAT_EQ(x, 2.54f);
    EXPECT_FLOAT_EQ(y, 5.08f);
    EXPECT_EQ(key, '1');
    // The noise and the over-long line are skipped; half a report waits.
    EXPECT_FALSE(tablet.GetData(x, y, key));
    ASSERT_TRUE(pty.Write("B\n"));
    bool got = false;
    // The rest of the line may arrive a little later, so a few reads are allowed.
    for (int i = 0; i < 5 && !got; ++i)
        got = tablet.GetData(x, y, key);
    ASSERT_TRUE(got);
    // -500 units is half an inch the other way, -1.27.
    EXPECT_FLOAT_EQ(x, -1.27f);
    EXPECT_FLOAT_EQ(y, 0);
    EXPECT_EQ(key, 'B');
    tablet.Close();
    EXPECT_FALSE(tablet.IsOpen());
    EXPECT_FALSE(tablet.GetData(x, y, key));

    // No such port.
    config.m_nPort = 2;
    EXPECT_FALSE(tablet.Open(config, 1, true, 0));
}

TEST(Digital, ATabletThatHungUpStillMakesTheReaderWait)
{
    PtyTablet pty;
    ASSERT_TRUE(pty.Ready());
    DIGITCONFIG config;
    config.Init();
    CDigital tablet;
    ASSERT_TRUE(tablet.Open(config, 1, true, 0));
    pty.HangUp();

    // Every read waits its time out although the line answers at once.
    float x = 0, y = 0;
    char key = 0;
    // Five reads that each wait 20 ms must take at least 100 ms together.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(tablet.GetData(x, y, key, 20));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    tablet.Close();
}
