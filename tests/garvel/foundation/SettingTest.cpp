/*
 * Tests how CSetting stores the program's settings: typed values in Setting.ini, named settings
 * with their sections, keys and defaults, per-notch-type keys, recent-file lists, and the printer
 * and zoom data in Print.dat. Each test runs in a fixture whose folder is the program folder, with
 * XDG_CONFIG_HOME pointed inside it, and reads or writes both files directly to check the raw text
 * and bytes. Print files are built by hand with Record, in the layout the tests check: an int32
 * block length, the printer block, an int32 zoom mode, a float zoom and a 20-byte ratio field. One
 * test has Python's configparser read the written ini back.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <wx/cmndata.h>
#include <wx/filefn.h>

#include "garvel/foundation/Setting.h"
#include "platform/Gb18030.h"
#include "platform/ProgramFolder.h"
#include "tests/garvel/foundation/RecordBytes.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/RunPython.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {
using RecordBytes::Record;

// Pads the ratio text with zeros to exactly 20 bytes, or cuts it to 20: "1:4" gives 3 characters
// and 17 zeros, and a 20-character text leaves no closing zero.
std::string RatioField(const std::string& text)
{
    std::string field = text;
    field.resize(20, '\0');
    return field;
}

// A "Print.dat" as the programs write it.
std::string PrintFile(const std::string& block, int32_t zoomMode, float zoomValue, const std::string& ratio)
{
    // The file is always 32 bytes longer than the block: 4 for the length, 4 for the mode, 4 for
    // the zoom and 20 for the ratio.
    return Record().I32(int32_t(block.size())).Raw(block).I32(zoomMode).F32(zoomValue).Raw(RatioField(ratio)).bytes;
}

// A stream's default six significant digits print 0.75f as "0.75" and 2.0f as "2", which is why
// the read-back columns of the named-settings table differ from the stored ones such as
// "0.750000".
std::string Show(float value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string Show(int value)
{
    return std::to_string(value);
}

std::string Show(unsigned long value)
{
    return std::to_string(value);
}

// Lowercase, so it never matches the stored TRUE or FALSE by accident.
std::string Show(bool value)
{
    return value ? "true" : "false";
}

std::string Show(const wxString& value)
{
    return std::string(value.utf8_str());
}

// The public using-declaration lets HexDigitsMakeAnInt call HexStringToInt without making it
// public in CSetting.
class SettingProbe : public CSetting
{
public:
    using CSetting::HexStringToInt;
};

// Every test has its own program folder and its own per-user folder.
class SettingTest : public TempFolderTest
{
protected:
    // Raw file contents, so the tests see exactly what CSetting wrote, order and formatting
    // included.
    std::string Ini() const { return dir.Read("Setting.ini"); }
    void SetIni(const std::string& text) const { dir.Write("Setting.ini", text); }
    std::string PrintDat() const { return dir.Read("Print.dat"); }
    void SetPrintDat(const std::string& bytes) const { dir.Write("Print.dat", bytes); }

    // A file that exists, for the recent-file lists.
    wxString Existing(const std::string& name) const
    {
        // The file must exist, as GetRecentFiles drops entries whose file is gone.
        dir.Write(name, "");
        return dir.WxFile(name);
    }

    // Keeps the per-user fallback folder inside the test folder, where
    // UnwritableProgramFolderUsesTheUserFolder expects config/garmentcad.
    ScopedEnv config{"XDG_CONFIG_HOME", dir.File("config").c_str()};
};

TEST_F(SettingTest, FilesLieInTheProgramFolder)
{
    EXPECT_EQ(CSetting::GetIniFile(), dir.WxFile("Setting.ini"));
    EXPECT_EQ(CSetting::GetPrintFile(), dir.WxFile("Print.dat"));
}

TEST_F(SettingTest, ValuesAreWrittenAsTextWhateverTheLocale)
{
    CommaLocale german;
    ASSERT_TRUE(german.Active());

    // Under a comma locale the floats must still be written with a point, and the keys appear in
    // the order they were set.
    CSetting::SetIniInt("T", "Int", -42);
    CSetting::SetIniDword("T", "Color", 0xFFFFFF);
    CSetting::SetIniDword("T", "Big", 4294967295UL);
    CSetting::SetIniFloat("T", "Float", 1.5f);
    CSetting::SetIniFloat("T", "Small", -0.125f);
    CSetting::SetIniBool("T", "Yes", true);
    CSetting::SetIniBool("T", "No", false);
    CSetting::SetIniString("T", "Text", "a b=c");
    // A DWORD is written as unsigned decimal, a float with six decimals, a bool as TRUE or FALSE,
    // and a string as it stands, even with spaces and '='.
    EXPECT_EQ(Ini(), "[T]\n"
                     "Int=-42\n"
                     "Color=16777215\n"
                     "Big=4294967295\n"
                     "Float=1.500000\n"
                     "Small=-0.125000\n"
                     "Yes=TRUE\n"
                     "No=FALSE\n"
                     "Text=a b=c\n");

    EXPECT_EQ(CSetting::GetIniInt("T", "Int", 0), -42);
    EXPECT_EQ(CSetting::GetIniDword("T", "Color", 0), 0xFFFFFFUL);
    EXPECT_EQ(CSetting::GetIniDword("T", "Big", 0), 4294967295UL);
    EXPECT_EQ(CSetting::GetIniFloat("T", "Float", 0), 1.5f);
    EXPECT_EQ(CSetting::GetIniFloat("T", "Small", 0), -0.125f);
    EXPECT_TRUE(CSetting::GetIniBool("T", "Yes", false));
    EXPECT_FALSE(CSetting::GetIniBool("T", "No", true));
    EXPECT_EQ(CSetting::GetIniString("T", "Text", ""), "a b=c");
}

TEST_F(SettingTest, StoredTextIsConvertedAsTheRunTimeWould)
{
    // Each value is stored as hand-written text, so the reads show how leading digits, signs,
    // blanks and stray characters are handled.
    SetIni("[R]\n"
           "I1=12abc\nI2=  7\nI3=abc\nI4=\nI5=-3\nI6=0x10\nI7=+5\n"
           "B1=TRUE\nB2=true\nB3=1\nB4=True\nB5=\n"
           "F1=1+0.5\nF2=abc\nF3=\nF4=3'1/4\nF5=2,5\n"
           "D1=16777215\nD2=-1\nD3=255 blue\n");

    // Leading digits count and the rest is dropped ("12abc" gives 12, "0x10" gives 0 as it stops
    // at x); leading blanks and a plus sign are allowed; an empty value gives 0, and only a
    // missing key gives the default 99.
    const struct
    {
        const char* key;
        int value;
    } ints[] = {{"I1", 12}, {"I2", 7}, {"I3", 0}, {"I4", 0}, {"I5", -3}, {"I6", 0}, {"I7", 5}, {"Missing", 99}};
    for (const auto& c : ints)
        EXPECT_EQ(CSetting::GetIniInt("R", c.key, 99), c.value) << c.key;

    // Only the exact text TRUE is true; the default only when the key is not there.
    const struct
    {
        const char* key;
        bool def;
        bool value;
    } bools[] = {{"B1", false, true}, {"B2", true, false}, {"B3", true, false},      {"B4", true, false},
                 {"B5", true, false}, {"Missing", true, true}, {"Missing", false, false}};
    for (const auto& c : bools)
        EXPECT_EQ(CSetting::GetIniBool("R", c.key, c.def), c.value) << c.key;

    // Text that does not evaluate gives 0, not the default.
    const struct
    {
        // The float text is evaluated: "1+0.5" gives 1.5 and "3'1/4" gives 3.25; a comma decimal
        // such as "2,5" does not evaluate and so gives 0.
        const char* key;
        float value;
    } floats[] = {{"F1", 1.5f}, {"F2", 0.0f}, {"F3", 0.0f}, {"F4", 3.25f}, {"F5", 0.0f}, {"Missing", 9.5f}};
    for (const auto& c : floats)
        EXPECT_EQ(CSetting::GetIniFloat("R", c.key, 9.5f), c.value) << c.key;

    // "-1" wraps to 0xFFFFFFFF, and "255 blue" keeps its leading number.
    const struct
    {
        const char* key;
        unsigned long value;
    } dwords[] = {{"D1", 0xFFFFFF}, {"D2", 0xFFFFFFFF}, {"D3", 255}, {"Missing", 0xABCDEF}};
    for (const auto& c : dwords)
        EXPECT_EQ(CSetting::GetIniDword("R", c.key, 0xABCDEF), c.value) << c.key;

    EXPECT_EQ(CSetting::GetIniString("R", "Missing", "fallback"), "fallback");
    // A key that is present but empty returns the empty text, not the fallback.
    EXPECT_EQ(CSetting::GetIniString("R", "I4", "fallback"), "");
}

TEST_F(SettingTest, StringsReadAtMost1023Characters)
{
    // The whole 2000 characters are written, but reading returns only the first 1023.
    const wxString longText(wxUniChar('x'), 2000);
    CSetting::SetIniString("S", "Long", longText);
    EXPECT_EQ(CSetting::GetIniString("S", "Long", ""), longText.Left(1023));
    EXPECT_EQ(Ini(), "[S]\nLong=" + std::string(2000, 'x') + "\n");
}

TEST_F(SettingTest, HandWrittenFileIsReadTheProfileWay)
{
    // Section and key names match whatever their case, blanks around keys and values are trimmed,
    // comment lines are skipped, and of two keys that match, the first one read (5) wins; "90/2"
    // evaluates to 45, and GrainType, absent, keeps its default 1.
    SetIni("; written by hand\n"
           "[cutflag]\n"
           "  CUTTYPE = 5 \n"
           "cuttype=6\n"
           "[PIECEINFO]\n"
           "MakeMirror = FALSE\n"
           "GrainAngle=90/2\n"
           "[server]\n"
           "address =  192.168.1.20 \n");
    EXPECT_EQ(CSetting::GetCutType(), 5);
    EXPECT_FALSE(CSetting::GetPieceMakeMirror());
    EXPECT_EQ(CSetting::GetPieceGrainAngle(), 45.0f);
    EXPECT_EQ(CSetting::GetServerAddress(), "192.168.1.20");
    EXPECT_EQ(CSetting::GetPieceGrainType(), 1);
}

TEST_F(SettingTest, NamedSettingsHaveTheirKeysAndDefaults)
{
    // Each row names the ini section and key, the getter and setter, the value before any write
    // (the default), the value read after the setter, and the raw text that the setter stores.
    const struct
    {
        const char* section;
        const char* key;
        std::function<std::string()> get;
        std::function<void()> set;
        const char* before;
        const char* after;
        const char* stored;
    } cases[] = {
        {"CutFlag", "CutType", [] { return Show(CSetting::GetCutType()); }, [] { CSetting::SetCutType(4); }, "1",
         "4", "4"},
        {"CutFlag", "CutColor", [] { return Show(CSetting::GetCutColor()); },
         [] { CSetting::SetCutColor(0x123456); }, "16777215", "1193046", "1193046"},
        {"CutFlag", "LabelHeight", [] { return Show(CSetting::GetLabelHeight()); },
         [] { CSetting::SetLabelHeight(0.75f); }, "0.5", "0.75", "0.750000"},
        {"Cutter", "Type", [] { return Show(CSetting::GetCutType2()); }, [] { CSetting::SetCutType2(3); }, "2",
         "3", "3"},
        {"Cutter", "Color", [] { return Show(CSetting::GetCutColor2()); }, [] { CSetting::SetCutColor2(255); },
         "16777215", "255", "255"},
        {"Cutter", "Height", [] { return Show(CSetting::GetCutHeight2()); }, [] { CSetting::SetCutHeight2(1.25f); },
         "0.5", "1.25", "1.250000"},
        {"Cutter", "Width", [] { return Show(CSetting::GetCutWidth2()); }, [] { CSetting::SetCutWidth2(2.0f); },
         "0.5", "2", "2.000000"},
        {"Cutter", "Dist", [] { return Show(CSetting::GetCutDist2()); }, [] { CSetting::SetCutDist2(1.5f); }, "0.8",
         "1.5", "1.500000"},
        {"PieceInfo", "SewEdge", [] { return Show(CSetting::GetPieceSewEdge()); },
         [] { CSetting::SetPieceSewEdge(0.75f); }, "1", "0.75", "0.750000"},
        {"PieceInfo", "MakeMirror", [] { return Show(CSetting::GetPieceMakeMirror()); },
         [] { CSetting::SetPieceMakeMirror(false); }, "true", "false", "FALSE"},
        {"PieceInfo", "GrainType", [] { return Show(CSetting::GetPieceGrainType()); },
         [] { CSetting::SetPieceGrainType(2); }, "1", "2", "2"},
        {"PieceInfo", "GrainAngle", [] { return Show(CSetting::GetPieceGrainAngle()); },
         [] { CSetting::SetPieceGrainAngle(90.0f); }, "0", "90", "90.000000"},
        {"PieceInfo", "TextHeight", [] { return Show(CSetting::GetPieceTextHeight()); },
         [] { CSetting::SetPieceTextHeight(1.5f); }, "0.7", "1.5", "1.500000"},
        {"Server", "Address", [] { return Show(CSetting::GetServerAddress()); },
         [] { CSetting::SetServerAddress("10.0.0.2"); }, "", "10.0.0.2", "10.0.0.2"},
        {"AutoSave", "Timer", [] { return Show(CSetting::GetAutoSaveTimer()); },
         [] { CSetting::SetIniInt("AutoSave", "Timer", 300); }, "60", "300", "300"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        // The file starts empty in each fixture, and the rows use different keys, so every
        // "before" is the built-in default.
        EXPECT_EQ(c.get(), c.before);
        c.set();
        EXPECT_EQ(c.get(), c.after);
        // Checks the raw stored text, so the setter's key and format are tested, not only its
        // round trip.
        EXPECT_EQ(CSetting::GetIniString(c.section, c.key, "<missing>"), c.stored);
    }
}

TEST_F(SettingTest, NotchTypesChooseTheirKeys)
{
    // From the cases shown: types -1, 0 and 17 use the "-1" keys, 1 and 7 use "-2", 8, 9, 11 and
    // 15 use "-3", 12 and 14 use "-4", and 16 uses "-5"; types 3 and 5 default the width to 10 but
    // the height to 1 and 0.5.
    const struct
    {
        int type;
        const char* height;
        float heightDefault;
        const char* width;
        float widthDefault;
    } cases[] = {
        {-1, "CutHeight-1", 0.5f, "CutWidth-1", 0.5f},  {0, "CutHeight-1", 0.5f, "CutWidth-1", 0.5f},
        {1, "CutHeight-2", 1.8f, "CutWidth-2", 1.8f},   {7, "CutHeight-2", 1.8f, "CutWidth-2", 1.8f},
        {8, "CutHeight-3", 1.0f, "CutWidth-3", 10.0f},  {9, "CutHeight-3", 1.0f, "CutWidth-3", 10.0f},
        {11, "CutHeight-3", 1.0f, "CutWidth-3", 10.0f}, {12, "CutHeight-4", 0.3f, "CutWidth-4", 0.3f},
        {14, "CutHeight-4", 0.3f, "CutWidth-4", 0.3f},  {15, "CutHeight-3", 1.0f, "CutWidth-3", 10.0f},
        {16, "CutHeight-5", 0.5f, "CutWidth-5", 10.0f}, {17, "CutHeight-1", 0.5f, "CutWidth-1", 0.5f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        // Deleting the ini before each type makes the getters fall back to their defaults and
        // leaves the file holding only that type's two keys.
        std::remove(dir.File("Setting.ini").c_str());
        EXPECT_EQ(CSetting::GetCutHeight(c.type), c.heightDefault);
        EXPECT_EQ(CSetting::GetCutWidth(c.type), c.widthDefault);
        CSetting::SetCutHeight(c.type, 2.5f);
        CSetting::SetCutWidth(c.type, 3.25f);
        EXPECT_EQ(Ini(), std::string("[CutFlag]\n") + c.height + "=2.500000\n" + c.width + "=3.250000\n");
        EXPECT_EQ(CSetting::GetCutHeight(c.type), 2.5f);
        EXPECT_EQ(CSetting::GetCutWidth(c.type), 3.25f);
    }
}

// Eleven files are added in order f0 to f10, so the list keeps ten, newest first, from f10 down to
// f1, and f0 drops out.
TEST_F(SettingTest, RecentFilesKeepTheTenLatestFirst)
{
    std::vector<wxString> files;
    for (int i = 0; i < 11; ++i)
        files.push_back(Existing("f" + std::to_string(i) + ".zid"));
    for (const wxString& f : files)
        CSetting::AddRecentFile("DesignFiles", f);

    wxArrayString list;
    CSetting::GetRecentFiles("DesignFiles", list);
    ASSERT_EQ(list.size(), 10u);
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(list[i], files[10 - i]);
    wxString joined = files[10];
    for (int i = 9; i >= 1; --i)
        joined += "|" + files[size_t(i)];
    // The stored value is the same list joined with '|', newest first.
    EXPECT_EQ(CSetting::GetIniString("RecentFiles", "DesignFiles", ""), joined);

    // A known file moves to the front; the lists of the programs are apart.
    CSetting::AddRecentFile("DesignFiles", files[5]);
    // Re-adding f5 moves it to the front without a second copy: the list stays at ten, Index finds
    // it only at 0, and f1 is still last.
    CSetting::GetRecentFiles("DesignFiles", list);
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list[0], files[5]);
    EXPECT_EQ(list[1], files[10]);
    EXPECT_EQ(list.Index(files[5]), 0);
    EXPECT_EQ(list[9], files[1]);
    // Each program's list is stored under its own key, so MarkFiles is still empty.
    CSetting::GetRecentFiles("MarkFiles", list);
    EXPECT_TRUE(list.empty());
}

TEST_F(SettingTest, RecentFilesDifferingInCaseAreTwoEntries)
{
    const wxString lower = Existing("coat.zid");
    const wxString upper = Existing("COAT.zid");
    // Paths are compared with case, so COAT.zid does not replace coat.zid but goes in front of it.
    CSetting::AddRecentFile("MarkFiles", lower);
    CSetting::AddRecentFile("MarkFiles", upper);
    wxArrayString list;
    CSetting::GetRecentFiles("MarkFiles", list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], upper);
    EXPECT_EQ(list[1], lower);
}

TEST_F(SettingTest, DeletedRecentFilesDropOut)
{
    const wxString a = Existing("a.zid");
    const wxString b = Existing("b.zid");
    const wxString c = Existing("c.zid");
    for (const wxString& f : {a, b, c})
        CSetting::AddRecentFile("DesignFiles", f);
    // Deleting a file after it was listed removes it from what GetRecentFiles returns.
    std::remove(a.utf8_str());
    std::remove(c.utf8_str());

    wxArrayString list;
    CSetting::GetRecentFiles("DesignFiles", list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], b);

    std::remove(b.utf8_str());
    CSetting::GetRecentFiles("DesignFiles", list);
    EXPECT_TRUE(list.empty());
    const wxString d = Existing("d.zid");
    CSetting::AddRecentFile("DesignFiles", d);
    // After every listed file was deleted, adding d leaves d alone in the stored value; the
    // deleted entries are not written back.
    EXPECT_EQ(CSetting::GetIniString("RecentFiles", "DesignFiles", ""), d);
}

TEST_F(SettingTest, APathHoldingTheSeparatorIsNotListed)
{
    // Such a path would read back as two entries, each naming another file.
    const wxString a = Existing("a.zid");
    const wxString piped = Existing("x|y.zid");
    CSetting::AddRecentFile("DesignFiles", a);
    CSetting::AddRecentFile("DesignFiles", piped);
    // The path with '|' is not added, and the stored value keeps only a.
    EXPECT_EQ(CSetting::GetIniString("RecentFiles", "DesignFiles", ""), a);
}

TEST_F(SettingTest, RecentFileListSkipsEmptyPieces)
{
    const wxString a = Existing("a.zid");
    const wxString b = Existing("b.zid");
    // Leading, doubled and trailing separators must not yield empty entries.
    CSetting::SetIniString("RecentFiles", "DesignFiles", "|" + a + "||" + b + "|");
    wxArrayString list;
    // The stale entry shows that GetRecentFiles clears the list before filling it.
    list.Add("stale");
    CSetting::GetRecentFiles("DesignFiles", list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], a);
    EXPECT_EQ(list[1], b);
}

// The defaults when there is no usable Print.dat: no printer name, landscape A4 of 210 by 297, one
// copy, no private data, zoom mode 0, zoom 18 and ratio "1:2".
void ExpectDefaultPrintData(const wxPrintData& data, int zoomMode, float zoomValue, const wxString& zoomRatio)
{
    EXPECT_EQ(data.GetPrinterName(), "");
    EXPECT_EQ(data.GetOrientation(), wxLANDSCAPE);
    EXPECT_EQ(data.GetPaperId(), wxPAPER_A4);
    EXPECT_EQ(data.GetPaperSize(), wxSize(210, 297));
    EXPECT_EQ(data.GetNoCopies(), 1);
    EXPECT_EQ(data.GetPrivDataLen(), 0);
    EXPECT_EQ(zoomMode, 0);
    EXPECT_EQ(zoomValue, 18.0f);
    EXPECT_EQ(zoomRatio, "1:2");
}

TEST_F(SettingTest, WithoutPrintFileTheDefaultsHold)
{
    // The values set before the call, and the mode, zoom and ratio, are all overwritten with the
    // defaults, not merged with them.
    wxPrintData data;
    data.SetPrinterName("left over");
    data.SetOrientation(wxPORTRAIT);
    int mode = 7;
    float value = 1;
    wxString ratio = "9:9";
    CSetting::GetPrintData(data, mode, value, ratio);
    ExpectDefaultPrintData(data, mode, value, ratio);
}

TEST_F(SettingTest, OwnPrintDataRoundTrips)
{
    wxPrintData data;
    data.SetPrinterName(wxString::FromUTF8("车间 Laser"));
    data.SetOrientation(wxPORTRAIT);
    data.SetOrientationReversed(true);
    data.SetPaperId(wxPAPER_LETTER);
    data.SetPaperSize(wxSize(216, 279));
    data.SetNoCopies(3);
    data.SetCollate(true);
    data.SetColour(false);
    data.SetDuplex(wxDUPLEX_HORIZONTAL);
    data.SetQuality(wxPRINT_QUALITY_LOW);
    data.SetBin(wxPRINTBIN_MANUAL);
    data.SetMedia(5);
    data.SetPrintMode(wxPRINT_MODE_FILE);
    CSetting::SetPrintData(data, 2, 75.5f, "1:4");

    // Length, block beginning with the device name, zoom mode, zoom, ratio.
    const std::string file = PrintDat();
    // More than 32 bytes means there is a block beyond the length prefix and the 28-byte zoom
    // tail.
    ASSERT_GT(file.size(), 32u);
    int32_t length = 0;
    std::memcpy(&length, file.data(), 4);
    EXPECT_EQ(size_t(length), file.size() - 32);
    // The block begins with the printer name in its encoded form followed by its terminating zero.
    EXPECT_EQ(file.substr(4, 11), std::string("\xB3\xB5\xBC\xE4 Laser\0", 11));
    // The last 28 bytes are the zoom mode, the zoom and the 20-byte ratio field.
    EXPECT_EQ(file.substr(file.size() - 28), Record().I32(2).F32(75.5f).Raw(RatioField("1:4")).bytes);

    wxPrintData loaded;
    int mode = 0;
    float value = 0;
    wxString ratio;
    CSetting::GetPrintData(loaded, mode, value, ratio);
    EXPECT_EQ(loaded.GetPrinterName(), data.GetPrinterName());
    EXPECT_EQ(loaded.GetOrientation(), wxPORTRAIT);
    EXPECT_TRUE(loaded.IsOrientationReversed());
    EXPECT_EQ(loaded.GetPaperId(), wxPAPER_LETTER);
    EXPECT_EQ(loaded.GetPaperSize(), wxSize(216, 279));
    EXPECT_EQ(loaded.GetNoCopies(), 3);
    EXPECT_TRUE(loaded.GetCollate());
    EXPECT_FALSE(loaded.GetColour());
    EXPECT_EQ(loaded.GetDuplex(), wxDUPLEX_HORIZONTAL);
    EXPECT_EQ(loaded.GetQuality(), wxPRINT_QUALITY_LOW);
    EXPECT_EQ(loaded.GetBin(), wxPRINTBIN_MANUAL);
    EXPECT_EQ(loaded.GetMedia(), 5);
    EXPECT_EQ(loaded.GetPrintMode(), wxPRINT_MODE_FILE);
    // A block in this system's own layout is read field by field, so no raw copy is kept as
    // private data.
    EXPECT_EQ(loaded.GetPrivDataLen(), 0);
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(value, 75.5f);
    EXPECT_EQ(ratio, "1:4");

    CSetting::SetPrintData(loaded, mode, value, ratio);
    // Saving the loaded data again gives the same bytes, so writing and reading agree on every
    // field.
    EXPECT_EQ(PrintDat(), file);
}

// A printer block as this system writes it, made by hand: a landscape
// sheet of paper 9 (A4 is 3) in colour on the default printer "Ours".
std::string OwnBlock()
{
    // The name and the tag with their zeros take the first 17 bytes, so the first field after them
    // starts at offset 17.
    return Record()
        .Raw(std::string("Ours\0$PRINTDATA@\0", 17))
        .I32(2)
        .U8(0)
        .I32(9)
        .I32(210)
        .I32(297)
        .I32(1)
        .U8(0)
        .U8(1)
        .I32(0)
        .I32(-1)
        .I32(0)
        .I32(0)
        .I32(3)
        .bytes;
}

// What the printer block of another system may hold: anything.
std::vector<std::string> ForeignBlocks()
{
    // A name, zero padding and patterned bytes: a block in no layout this system writes.
    std::string elsewhere = std::string("Office Laser 120", 16) + std::string(16, '\0');
    for (int i = 0; i < 200; ++i)
        elsewhere += char((i * 37 + 11) & 0xFF);
    // A 10000-byte block; a length of 10000 is still read as a length, as the round trip below
    // needs.
    std::string large(10000, '\0');
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = char((i * 131) & 0xFF);
    large[0] = 'P';
    // One of our own blocks, but with bytes after it, or a value no
    // wxWidgets print data can hold.
    const std::string trailing = OwnBlock() + 'x';
    std::string badOrientation = OwnBlock();
    // Byte 17 is the low byte of the first int32 after the tag, the value that makes the block
    // landscape; 7 is not an orientation.
    badOrientation[17] = 7;
    // Cover a name without a zero, a block that is a single zero (an empty name), a large block,
    // trailing bytes and a bad field.
    return {elsewhere, "NoZeroAnywhere", std::string(1, '\0'), large, trailing, badOrientation};
}

TEST_F(SettingTest, BlockInOurLayoutIsReadFieldByField)
{
    SetPrintDat(PrintFile(OwnBlock(), 0, 18.0f, "1:2"));
    wxPrintData data;
    int mode = 0;
    float value = 0;
    wxString ratio;
    CSetting::GetPrintData(data, mode, value, ratio);
    EXPECT_EQ(data.GetPrinterName(), "Ours");
    EXPECT_EQ(data.GetOrientation(), wxLANDSCAPE);
    EXPECT_EQ(data.GetPaperId(), wxPaperSize(9));
    EXPECT_EQ(data.GetPaperSize(), wxSize(210, 297));
    EXPECT_TRUE(data.GetColour());
    EXPECT_EQ(data.GetPrintMode(), wxPRINT_MODE_PRINTER);
    // Colour comes from the block's byte 1 after the copies field, and print mode defaults to the
    // printer.
    EXPECT_EQ(data.GetPrivDataLen(), 0);
}

TEST_F(SettingTest, ForeignPrinterBlockComesBackByteForByte)
{
    for (const std::string& block : ForeignBlocks())
    {
        SCOPED_TRACE(block.substr(0, 16));
        const std::string original = PrintFile(block, 5, 33.5f, "2:3");
        SetPrintDat(original);

        wxPrintData data;
        int mode = 0;
        float value = 0;
        wxString ratio;
        CSetting::GetPrintData(data, mode, value, ratio);
        // The name is the block up to its first zero, or the whole block when it has none.
        EXPECT_EQ(data.GetPrinterName(), CGb18030::Decode(block.substr(0, block.find('\0'))));
        // The foreign block is kept whole as private data so that it can be written back
        // unchanged.
        ASSERT_EQ(size_t(data.GetPrivDataLen()), block.size());
        EXPECT_EQ(std::string(data.GetPrivData(), block.size()), block);
        EXPECT_EQ(mode, 5);
        EXPECT_EQ(value, 33.5f);
        EXPECT_EQ(ratio, "2:3");

        wxPrintData copy = data;
        // Saving the unchanged copy writes the kept block back, giving a byte-identical file, zoom
        // tail included.
        CSetting::SetPrintData(copy, mode, value, ratio);
        EXPECT_EQ(PrintDat(), original);
    }
}

TEST_F(SettingTest, ChangedPrintDataReplacesAForeignBlock)
{
    const std::string block = std::string("Office\0\x01\x02\x03", 10);
    SetPrintDat(PrintFile(block, 0, 18.0f, "1:2"));
    wxPrintData data;
    int mode = 0;
    float value = 0;
    wxString ratio;
    CSetting::GetPrintData(data, mode, value, ratio);
    // Changing a field means the kept block no longer describes the data, so the save writes this
    // system's own layout.
    data.SetOrientation(wxPORTRAIT);
    CSetting::SetPrintData(data, mode, value, ratio);

    CSetting::GetPrintData(data, mode, value, ratio);
    EXPECT_EQ(data.GetPrinterName(), "Office");
    EXPECT_EQ(data.GetOrientation(), wxPORTRAIT);
    // After the reload the name is kept but no private data remains, showing the foreign block was
    // replaced.
    EXPECT_EQ(data.GetPrivDataLen(), 0);
}

TEST_F(SettingTest, ZoomRatioKeepsAtMost19Characters)
{
    // Of a 25-character ratio only 19 characters are written, leaving room for the zero within the
    // 20 bytes.
    CSetting::SetPrintData(wxPrintData(), 1, 20.0f, "1234567890123456789012345");
    const std::string file = PrintDat();
    EXPECT_EQ(file.substr(file.size() - 20), RatioField("1234567890123456789"));
    wxPrintData data;
    int mode = 0;
    float value = 0;
    wxString ratio;
    CSetting::GetPrintData(data, mode, value, ratio);
    EXPECT_EQ(ratio, "1234567890123456789");

    // A field without its closing zero.
    SetPrintDat(PrintFile("P", 1, 20.0f, "ABCDEFGHIJKLMNOPQRST"));
    CSetting::GetPrintData(data, mode, value, ratio);
    EXPECT_EQ(ratio, "ABCDEFGHIJKLMNOPQRS");
}

TEST_F(SettingTest, DamagedPrintFileGivesTheDefaults)
{
    // A well-formed zoom tail, so only the length prefix makes each file damaged.
    const std::string tail = Record().I32(3).F32(50.0f).Raw(RatioField("1:1")).bytes;
    const std::string block = "Printer" + std::string(1, '\0') + "data";
    const struct
    {
        const char* what;
        std::string file;
    } cases[] = {
        {"empty", ""},
        {"shorter than a length", std::string("\x05\0\0", 3)},
        {"negative length", Record().I32(-1).Raw(block + tail).bytes},
        {"most negative length", Record().I32(INT_MIN).Raw(block + tail).bytes},
        {"length past the end", Record().I32(int32_t(block.size() + tail.size() + 1)).Raw(block + tail).bytes},
        {"largest length past the end", Record().I32(10000).Raw(block + tail).bytes},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        SetPrintDat(c.file);
        wxPrintData data;
        int mode = 7;
        float value = 1;
        wxString ratio = "9:9";
        CSetting::GetPrintData(data, mode, value, ratio);
        // Every damaged file gives the full defaults, not the values passed in.
        ExpectDefaultPrintData(data, mode, value, ratio);
    }
}

TEST_F(SettingTest, ShortPrintFileKeepsTheMissingZoomDefaults)
{
    // The ratio field holds only the two bytes "1:", short of its 20, so mode and zoom are read
    // but the ratio keeps its default "1:2".
    SetPrintDat(Record().I32(1).Raw("P").I32(4).F32(9.0f).Raw("1:").bytes);
    wxPrintData data;
    int mode = 0;
    float value = 0;
    wxString ratio;
    CSetting::GetPrintData(data, mode, value, ratio);
    EXPECT_EQ(data.GetPrinterName(), "P");
    EXPECT_EQ(mode, 4);
    EXPECT_EQ(value, 9.0f);
    EXPECT_EQ(ratio, "1:2");
}

// The oldest files hold the printer block alone: its first four bytes, the
// start of the printer's name, make a length above 10000.
TEST_F(SettingTest, FileWithoutLengthIsAllPrinterBlock)
{
    // One file under and one over 10000 bytes; the name's first four bytes give a length above
    // 10000 either way, so the whole file is taken as the block.
    for (const size_t size : {size_t(300), size_t(12000)})
    {
        SCOPED_TRACE(size);
        std::string file = std::string("Legacy Printer", 14) + std::string(18, '\0');
        while (file.size() < size)
            file += char(file.size() * 7);
        SetPrintDat(file);

        wxPrintData data;
        int mode = 7;
        float value = 1;
        wxString ratio;
        CSetting::GetPrintData(data, mode, value, ratio);
        EXPECT_EQ(data.GetPrinterName(), "Legacy Printer");
        ASSERT_EQ(size_t(data.GetPrivDataLen()), size);
        EXPECT_EQ(std::string(data.GetPrivData(), size), file);
        // With no zoom tail read, mode, zoom and ratio fall back to 0, 18 and "1:2".
        EXPECT_EQ(mode, 0);
        EXPECT_EQ(value, 18.0f);
        EXPECT_EQ(ratio, "1:2");

        // Saved again, the block reads back as it was.
        CSetting::SetPrintData(data, mode, value, ratio);
        wxPrintData again;
        CSetting::GetPrintData(again, mode, value, ratio);
        ASSERT_EQ(size_t(again.GetPrivDataLen()), size);
        EXPECT_EQ(std::string(again.GetPrivData(), size), file);
    }
}

TEST_F(SettingTest, HexDigitsMakeAnInt)
{
    // Digits of either case count and other characters are skipped ("G1" gives 1, "1 2" gives
    // 0x102); eight digits fill all 32 bits, so "FFFFFFFF" gives -1 and "80000000" gives INT_MIN.
    const struct
    {
        const char* text;
        int value;
    } cases[] = {
        {"", 0},       {"0", 0},          {"FF", 255},       {"ff", 255},      {"1A2b", 0x1A2B},
        {"G1", 1},     {"1 2", 0x102},    {"7FFFFFFF", INT_MAX}, {"FFFFFFFF", -1}, {"80000000", INT_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SettingProbe::HexStringToInt(c.text), c.value) << c.text;
}

TEST_F(SettingTest, StandardIniReaderReadsWhatIsWritten)
{
    // The check runs the system python3 and fails outright when it is missing.
    ASSERT_TRUE(wxFileExists("/usr/bin/python3")) << "the check needs Debian's python3";
    SetIni("; kept by hand\n"
           "# another comment\n"
           "[Global]\n"
           "Unknown = kept\n");
    const wxString a = Existing("a.zid");
    const wxString b = Existing("b.zid");
    CSetting::AddRecentFile("DesignFiles", a);
    CSetting::AddRecentFile("DesignFiles", b);
    CSetting::SetCutType(3);
    // Notch type 9 stores under CutHeight-3, as NotchTypesChooseTheirKeys shows.
    CSetting::SetCutHeight(9, 1.25f);
    CSetting::SetCutColor(0xFFFFFF);
    CSetting::SetPieceMakeMirror(false);
    CSetting::SetServerAddress("10.0.0.2");
    // The value holds '%', brackets, '=' and ';', which must reach the reader unchanged; the
    // Python script turns interpolation off, so '%' is kept.
    CSetting::SetIniString("Global", "Name", wxString::FromUTF8("模板 50% [A]=B;C"));
    CSetting::SetIniString("Global", "Empty", "");

    // The script reads the ini as GB18030 and prints one section/key=value line for each entry;
    // configparser lowercases the keys, so the expected lines use lowercase keys.
    const PythonResult run = RunPython(dir,
                                       "import configparser, sys\n"
                                       "sys.stdout.reconfigure(encoding='utf-8')\n"
                                       "p = configparser.ConfigParser(interpolation=None)\n"
                                       "with open(sys.argv[1], encoding='gb18030') as f:\n"
                                       "    p.read_file(f)\n"
                                       "for s in p.sections():\n"
                                       "    for k, v in p.items(s):\n"
                                       "        print(s + '/' + k + '=' + v)\n",
                                       dir.File("Setting.ini"));
    const std::string& output = run.output;
    EXPECT_EQ(run.status, 0) << output;

    std::istringstream lines(output);
    std::set<std::string> seen;
    for (std::string line; std::getline(lines, line);)
        seen.insert(line);
    const std::set<std::string> expected = {
        "Global/unknown=kept",
        "Global/name=模板 50% [A]=B;C",
        "Global/empty=",
        "RecentFiles/designfiles=" + Show(b) + "|" + Show(a),
        "CutFlag/cuttype=3",
        "CutFlag/cutheight-3=1.250000",
        "CutFlag/cutcolor=16777215",
        "PieceInfo/makemirror=FALSE",
        "Server/address=10.0.0.2",
    };
    // The hand-written comment lines are not in the output, the unknown key is kept, and every
    // written key reads back with its exact value.
    EXPECT_EQ(seen, expected) << output;
}

TEST_F(SettingTest, UnwritableProgramFolderUsesTheUserFolder)
{
    // A file stands where the program folder would be, which stops root too.
    dir.Write("blocker", "");
    // The program folder would have to lie under a plain file, so it can never be created,
    // whatever the user's rights.
    CProgramFolder::SetOverride(dir.WxFile("blocker/program"));
    // Both files then fall back to the garmentcad folder under XDG_CONFIG_HOME.
    EXPECT_EQ(CSetting::GetIniFile(), dir.WxFile("config/garmentcad/Setting.ini"));
    EXPECT_EQ(CSetting::GetPrintFile(), dir.WxFile("config/garmentcad/Print.dat"));

    CSetting::SetCutType(8);
    EXPECT_EQ(CSetting::GetCutType(), 8);
    EXPECT_EQ(dir.Read("config/garmentcad/Setting.ini"), "[CutFlag]\nCutType=8\n");

    wxPrintData data;
    data.SetPrinterName("Plotter");
    // The print data goes to the same user folder, and GetPrintData reads it back from there.
    CSetting::SetPrintData(data, 1, 25.0f, "1:5");
    int mode = 0;
    float value = 0;
    wxString ratio;
    CSetting::GetPrintData(data, mode, value, ratio);
    EXPECT_EQ(data.GetPrinterName(), "Plotter");
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(ratio, "1:5");
}
} // namespace
