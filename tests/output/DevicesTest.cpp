/*
 * Checks how the device registry is built from Devices.ini. It covers the defaults made on a first
 * start, plotters and their ports read by number and name, and unusable values falling back to
 * defaults. It also checks that the chosen default plotter, laser configuration and digitiser
 * settings survive a reload. Each test writes its settings through the fixture before calling
 * InitDevices, which reads them.
 */
#include <gtest/gtest.h>

#include "output/Devices.h"
#include "platform/ProfileFile.h"
#include "tests/support/TempDir.h"

namespace {
class DevicesTest : public TempFolderTest
{
protected:
    // Each write is asserted, so a failed write stops the test before InitDevices reads an
    // incomplete file.
    void Set(const char* section, const char* key, const wxString& value)
    {
        ASSERT_TRUE(CProfileFile::WriteSetting(wxS("Devices.ini"), wxString::FromAscii(section),
                                               wxString::FromAscii(key), value));
    }
};
} // namespace

TEST_F(DevicesTest, AFirstStartHasADeviceOfEachKind)
{
    // With no settings written, InitDevices makes one plotter named Plotter and one configuration
    // of each other kind, with the values pinned below.
    ASSERT_TRUE(InitDevices());
    wxArrayString names;
    EXPECT_EQ(GetAllDevices(names), 1);
    EXPECT_EQ(names[0], wxS("Plotter"));
    EXPECT_EQ(GetDefaultDevice(), wxS("Plotter"));
    EXPECT_EQ(GetPlotter()->m_nResolution, 1016);
    EXPECT_EQ(GetPlotter()->m_nKnifePen, 102);
    EXPECT_EQ(GetScrollCut()->GetName(), wxS("Cut-Draw"));
    EXPECT_EQ(GetCutConfig()->GetName(), wxS("Cutter"));
    EXPECT_EQ(GetCutConfig()->GetModelString(GetCutConfig()->m_nModel), wxS("160x100"));
    // An out-of-range model number gives the same model string as the default model.
    EXPECT_EQ(GetCutConfig()->GetModelString(99), wxS("160x100"));
    EXPECT_EQ(GetAllLaser6535Configs(names), 1);
    EXPECT_EQ(GetDefaultLaser6535Config(), wxS("Default"));
    EXPECT_FLOAT_EQ(GetLaser6535Config()->m_fTableWidth, 650);
    EXPECT_FLOAT_EQ(GetAuriLaserConfig()->m_fTableLength, 900);
    EXPECT_EQ(GetDigital()->m_nPort, 1);
    DEVICEPORT port;
    ASSERT_TRUE(FindDevicePort(wxS("Cut-Draw"), port));
    EXPECT_EQ(port.GetPort(), wxS("COM1"));
    EXPECT_FALSE(FindDevicePort(wxS("Nothing"), port));
}

TEST_F(DevicesTest, TheFileNamesThePlottersTheDefaultAndTheirPorts)
{
    // Three plotter sections are counted, but the second has an empty name, so only two devices
    // are listed, in section order.
    Set("Plotters", "Count", wxS("3"));
    Set("Plotters", "Default", wxS("Wide"));
    Set("Plotter1", "Name", wxS("Narrow"));
    Set("Plotter1", "Port", wxS("/dev/usb/lp0"));
    Set("Plotter1", "Width", wxS("0.9"));
    Set("Plotter2", "Name", wxS(""));  // no name: left out
    Set("Plotter3", "Name", wxS("Wide"));
    Set("Plotter3", "Port", wxS("COM3"));
    // The width is not a number and the resolution is negative, so both keep their defaults of 1.6
    // and 1016. The baud rate 12345 is refused and the port keeps 9600, while CutPen 7 is taken
    // and shows as knife pen 107.
    Set("Plotter3", "Width", wxS("not a number"));
    Set("Plotter3", "Resolution", wxS("-5"));
    Set("Plotter3", "CutPen", wxS("7"));
    Set("Plotter3", "Baud", wxS("12345"));
    // The list is split on semicolons with spaces trimmed, and the entry that is no size is
    // dropped, so model 1 is 300x200.5.
    Set("Cut", "Models", wxS("120x80; nonsense ;300x200.5"));
    Set("Cut", "Model", wxS("1"));
    ASSERT_TRUE(InitDevices());

    wxArrayString names;
    ASSERT_EQ(GetAllDevices(names), 2);
    EXPECT_EQ(names[0], wxS("Narrow"));
    EXPECT_EQ(names[1], wxS("Wide"));
    EXPECT_EQ(GetDefaultDevice(), wxS("Wide"));
    // Unusable values keep the defaults.
    EXPECT_FLOAT_EQ(GetPlotter()->m_fWidth, 1.6f);
    EXPECT_EQ(GetPlotter()->m_nResolution, 1016);
    EXPECT_EQ(GetPlotter()->m_nKnifePen, 107);
    DEVICEPORT port;
    ASSERT_TRUE(FindDevicePort(wxS("Wide"), port));
    EXPECT_EQ(port.GetPort(), wxS("COM3"));
    EXPECT_EQ(port.m_nBaud, 9600);
    EXPECT_EQ(GetCutConfig()->GetModelString(GetCutConfig()->m_nModel), wxS("300x200.5"));

    // The choice of the default is kept, and only a known name is taken.
    PLOTTERCONFIG* current = GetPlotter();
    EXPECT_TRUE(SetDefaultDevice(wxS("Narrow")));
    EXPECT_EQ(current, GetPlotter());
    EXPECT_FLOAT_EQ(GetPlotter()->m_fWidth, 0.9f);
    EXPECT_FALSE(SetDefaultDevice(wxS("Missing")));
    // Reloading shows that the new default was written back to the file.
    ASSERT_TRUE(InitDevices());
    EXPECT_EQ(GetDefaultDevice(), wxS("Narrow"));
}

TEST_F(DevicesTest, LaserConfigurationsByNameAndTheDigitiserAreKept)
{
    // Without a Default key, the first laser configuration is the default.
    Set("Laser6535", "Count", wxS("2"));
    Set("Laser6535-1", "Name", wxS("Small"));
    Set("Laser6535-1", "TableWidth", wxS("400"));
    Set("Laser6535-2", "Name", wxS("Large"));
    Set("Laser6535-2", "TableLength", wxS("1200"));
    ASSERT_TRUE(InitDevices());
    wxArrayString names;
    ASSERT_EQ(GetAllLaser6535Configs(names), 2);
    EXPECT_EQ(GetDefaultLaser6535Config(), wxS("Small"));
    EXPECT_TRUE(SetDefaultLaser6535Config(wxS("Large")));
    EXPECT_FLOAT_EQ(GetLaser6535Config()->m_fTableLength, 1200);
    EXPECT_TRUE(SetDefaultLaser6535Config(0));
    // Index 2 is past the two configurations, and a name from the 6535 list is unknown to the Auri
    // list. Neither refused call moves the default away from Small.
    EXPECT_FALSE(SetDefaultLaser6535Config(2));
    EXPECT_FALSE(SetDefaultAuriLaserConfig(wxS("Large")));
    EXPECT_EQ(GetDefaultLaser6535Config(), wxS("Small"));
    // Passing true makes the call read the default from the file again, so it picks up the Large
    // just written.
    Set("Laser6535", "Default", wxS("Large"));
    EXPECT_FLOAT_EQ(GetLaser6535Config(true)->m_fTableLength, 1200);

    GetDigital()->m_nPort = 4;
    GetDigital()->m_nBaud = 19200;
    GetDigital()->m_nParity = 9;  // not a parity: stored as the default
    ASSERT_TRUE(SaveDigital());
    // The port is changed in memory after saving, so the values seen after the reload must come
    // from the file.
    GetDigital()->m_nPort = 1;
    ASSERT_TRUE(InitDevices());
    EXPECT_EQ(GetDigital()->m_nPort, 4);
    EXPECT_EQ(GetDigital()->m_nBaud, 19200);
    EXPECT_EQ(GetDigital()->m_nParity, SERIAL_PARITY_NONE);
}
