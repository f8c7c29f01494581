// The support files beside the programs: how a name is found, what is
// recorded, the programs' icons, and the pictures and cursors the build
// rendered from their drawings.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/image.h>
#include <wx/imagbmp.h>
#include <wx/imagpng.h>
#include <wx/imagxpm.h>

#include "platform/SupportFiles.h"
#include "tests/support/BuiltPictures.h"
#include "tests/support/TempDir.h"

namespace {
// Registers the XPM, CUR and PNG image handlers that the loads and saves below need, adding each
// only if wxImage does not already have one, so that several tests can call this without
// duplicates.
void AddHandlers()
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_XPM))
        wxImage::AddHandler(new wxXPMHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_CUR))
        wxImage::AddHandler(new wxCURHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
}

// CSupportFiles keeps its record of asked and missing names in static state shared by every test,
// so the fixture clears it on both sides of each test; otherwise names from one test would show up
// in another's expectations.
class SupportFilesTest : public TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        CSupportFiles::Forget();
    }
    void TearDown() override
    {
        CSupportFiles::Forget();
        TempFolderTest::TearDown();
    }
};
} // namespace

TEST_F(SupportFilesTest, ANameIsFoundAsWrittenOrElseRegardlessOfCaseAndEveryMissIsRecorded)
{
    // The test folder stands in as the program folder, so every expected path is built with
    // dir.File.
    std::filesystem::create_directories(dir.File("XPM"));
    std::filesystem::create_directories(dir.File("Cursor"));
    dir.Write("XPM/New.xpm", "x");
    // Two files that differ only in case, so that a name spelled exactly must win over one that
    // only matches when case is ignored.
    dir.Write("XPM/new.xpm", "y");
    dir.Write("Cursor/Pen.cur", "z");

    struct Case
    {
        const char* asked;
        const char* found; // relative to the program folder, "" for none
    };
    // Traced: "cursor/pen.CUR" reaches Cursor/Pen.cur only by ignoring case; "xpm/PEN.cur" misses
    // because Pen.cur lies in Cursor; a backslash is taken as a separator; "..", a bare folder and
    // the empty name all miss, even when ".." would lead to a real file.
    const std::vector<Case> cases{
        {"XPM/New.xpm", "XPM/New.xpm"},
        {"XPM/new.xpm", "XPM/new.xpm"},
        {"xpm/PEN.cur", ""},
        {"cursor/pen.CUR", "Cursor/Pen.cur"},
        {"XPM\\New.xpm", "XPM/New.xpm"},
        {"XPM/none.xpm", ""},
        {"XPM/../XPM/New.xpm", ""},
        {"XPM", ""},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.asked);
        // A miss is expected as an empty wxString.
        const wxString expected = *c.found ? wxString::FromUTF8(dir.File(c.found)) : wxString();
        EXPECT_EQ(CSupportFiles::Find(wxString::FromUTF8(c.asked)), expected);
    }
    // Asked again: each name is listed once, in the order first asked.
    CSupportFiles::Find(wxS("XPM/none.xpm"));
    CSupportFiles::Find(wxS("XPM/New.xpm"));
    // Asked holds all nine names in table order, so repeating "XPM/none.xpm" and "XPM/New.xpm"
    // adds nothing. Missing keeps only the five misses, also in the order first asked, and the
    // empty name among them.
    EXPECT_EQ(Utf8Names(CSupportFiles::Asked()),
              (std::vector<std::string>{"XPM/New.xpm", "XPM/new.xpm", "xpm/PEN.cur", "cursor/pen.CUR",
                                        "XPM\\New.xpm", "XPM/none.xpm", "XPM/../XPM/New.xpm", "XPM", ""}));
    EXPECT_EQ(Utf8Names(CSupportFiles::Missing()),
              (std::vector<std::string>{"xpm/PEN.cur", "XPM/none.xpm", "XPM/../XPM/New.xpm", "XPM", ""}));

    // A file that holds no picture counts as missing too.
    CSupportFiles::RecordUnreadable(wxS("XPM/New.xpm"));
    // RecordUnreadable appends a name that Find had found, so it comes last in Missing.
    EXPECT_EQ(CSupportFiles::Missing().back(), wxS("XPM/New.xpm"));
    CSupportFiles::Forget();
    EXPECT_TRUE(CSupportFiles::Asked().empty());
    EXPECT_TRUE(CSupportFiles::Missing().empty());
}

TEST_F(SupportFilesTest, AProgramsIconsComeInTheSizesOfTheDesktopFromItsOnePicture)
{
    AddHandlers();
    std::filesystem::create_directories(dir.File("XPM"));
    // One 128 by 128 picture in a single colour is the program's only source for all its icon
    // sizes.
    wxImage picture(128, 128);
    picture.SetRGB(wxRect(0, 0, 128, 128), 40, 90, 70);
    ASSERT_TRUE(picture.SaveFile(dir.WxFile("XPM/Vurovi.png"), wxBITMAP_TYPE_PNG));
    // A file with the right name whose contents are no PNG.
    dir.Write("XPM/Zuro.png", "not a picture");

    const wxIconBundle icons = CSupportFiles::ProgramIcons(wxS("Vurovi"));
    std::vector<int> sizes;
    for (size_t i = 0; i < icons.GetIconCount(); ++i)
    {
        EXPECT_EQ(icons.GetIconByIndex(i).GetWidth(), icons.GetIconByIndex(i).GetHeight());
        sizes.push_back(icons.GetIconByIndex(i).GetWidth());
    }
    // Four square icons in increasing size come from the one picture.
    EXPECT_EQ(sizes, (std::vector<int>{16, 32, 48, 128}));
    EXPECT_EQ(CSupportFiles::ProgramIconFile(wxS("Vurovi")), dir.WxFile("XPM/Vurovi.png"));

    // An unreadable picture and an absent one both give an empty bundle.
    EXPECT_TRUE(CSupportFiles::ProgramIcons(wxS("Zuro")).IsEmpty());
    EXPECT_TRUE(CSupportFiles::ProgramIcons(wxS("Server")).IsEmpty());
    EXPECT_EQ(CSupportFiles::ProgramIconFile(wxS("Server")), wxString());
    // Server is asked for twice but listed once, and Zuro is listed even though its file exists,
    // because it could not be read. Vurovi, which loaded, is absent.
    EXPECT_EQ(Utf8Names(CSupportFiles::Missing()), (std::vector<std::string>{"XPM/Zuro.png", "XPM/Server.png"}));
}

// What the build rendered beside the programs (and the test programs).
TEST(RenderedPicturesTest, TheCursorsKeepTheirHotSpotsWhereTheyAim)
{
    AddHandlers();
    // The cursors are read from the build's output folder, not from the test folder.
    const wxString folder = wxString::FromUTF8(BuiltFolder()) + wxS("/Cursor/");
    struct Case
    {
        std::string file;
        int x, y;
    };
    std::vector<Case> cases{{"Pen.cur", 1, 30}, {"Select.cur", 1, 1}, {"sc_move.cur", 1, 1}, {"Measure.cur", 7, 7},
                            // Drawn under another name (CMakeLists.txt).
                            {"SpecialCut.cur", 7, 7}};
    // Each of the twelve pencursor_ variants aims at 7, 7.
    for (const char* sign : {"angle", "apeak", "center", "cross", "divider", "horz", "length", "parallel", "pt",
                             "ptoff", "scale", "vert"})
        cases.push_back({std::string("pencursor_") + sign + ".cur", 7, 7});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        wxImage image;
        // ASSERT stops the test at the first cursor that cannot be loaded as a CUR file.
        ASSERT_TRUE(image.LoadFile(folder + wxString::FromUTF8(c.file.c_str()), wxBITMAP_TYPE_CUR));
        EXPECT_EQ(image.GetWidth(), 32);
        EXPECT_EQ(image.GetHeight(), 32);
        EXPECT_EQ(image.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_X), c.x);
        EXPECT_EQ(image.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_Y), c.y);
        // The aiming point itself is drawn: the pen's tip, the arrow's
        // point, the cross's centre, in black.
        ASSERT_TRUE(image.HasAlpha());
        // Alpha above 127 makes the hot-spot pixel more opaque than not, and red below 64 serves
        // as the test for black.
        EXPECT_GT(image.GetAlpha(c.x, c.y), 127);
        EXPECT_LT(image.GetRed(c.x, c.y), 64);
    }
}

TEST(RenderedPicturesTest, EveryPictureLoadsAndTheToolPicturesLeaveTheMenusTheirMiddle)
{
    AddHandlers();
    const wxString folder = wxString::FromUTF8(BuiltFolder()) + wxS("/XPM");
    wxDir xpm(folder);
    ASSERT_TRUE(xpm.IsOpened());
    int pictures = 0;
    wxString name;
    // Every file is listed and the XPM ones are picked by a case-insensitive suffix check, so a
    // file ending in ".XPM" counts as well.
    for (bool more = xpm.GetFirst(&name, wxS("*"), wxDIR_FILES); more; more = xpm.GetNext(&name))
    {
        if (!name.Lower().EndsWith(wxS(".xpm")))
            continue;
        SCOPED_TRACE(name.utf8_string());
        ++pictures;
        wxImage image;
        ASSERT_TRUE(image.LoadFile(folder + wxS("/") + name, wxBITMAP_TYPE_XPM));
        // Transparent where the drawing leaves the picture empty.
        EXPECT_TRUE(image.HasMask());
        // Only the 20 by 20 tool pictures are checked for their border.
        if (image.GetWidth() != 20 || image.GetHeight() != 20)
            continue;
        for (int y = 0; y < 20; ++y)
        {
            for (int x = 0; x < 20; ++x)
            {
                // The 16 by 16 middle, from 2 to 17 on both axes, may hold anything. The two-pixel
                // ring around it must be transparent.
                if (x >= 2 && x < 18 && y >= 2 && y < 18)
                    continue;
                EXPECT_TRUE(image.IsTransparent(x, y)) << x << ", " << y;
            }
        }
    }
    // More than 90 pictures must load, so an empty or half-built folder fails instead of passing
    // with nothing checked.
    EXPECT_GT(pictures, 90);
}
