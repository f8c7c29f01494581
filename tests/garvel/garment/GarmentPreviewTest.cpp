// Preview images: the document's own, and those of files for the file
// dialogs (needs the display, as the pictures are drawn on bitmaps).
#include <wx/filefn.h>

#include "tests/garvel/garment/GarmentFixture.h"

namespace {
using Preview = GarmentFileTest;

// A pixel the red pen drew on (the line may be smoothed: more red than
// green and blue by far).
bool Reddish(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) > 128 && image.GetGreen(x, y) < 128 && image.GetBlue(x, y) < 128;
}

bool Dark(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) < 128 && image.GetGreen(x, y) < 128 && image.GetBlue(x, y) < 128;
}

int Count(const wxImage& image, bool (*is)(const wxImage&, int, int))
{
    int n = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            n += is(image, x, y);
    return n;
}

// The document's preview after a save, its objects the segments given
// (x1, y1, x2, y2 each).
wxImage Saved(CGarment& g, const wxString& path, const std::vector<std::vector<float>>& segments)
{
    EXPECT_TRUE(g.New(path));
    for (const auto& s : segments)
    {
        const std::string line = Steps::Line(s[0], s[1], s[2], s[3]);
        EXPECT_TRUE(g.GetActionList()->AddRecord(2, line.data(), int(line.size())));
    }
    EXPECT_TRUE(g.Save(false, false));
    return g.GetPreview();
}

TEST_F(Preview, TheDocumentsPreviewFollowsTheAspectOfItsObjects)
{
    const struct
    {
        const char* what;
        std::vector<std::vector<float>> segments;
        int width;
    } cases[] = {
        {"200 x 100: w = 204, factor 1.02", {{10, 20, 210, 120}}, 205},
        {"30 x 100: w = 30, factor 1", {{0, 0, 30, 100}}, 31},
        {"a vertical line: w = 102", {{5, 0, 5, 50}}, 103},
        {"a horizontal line: w = 102", {{0, 5, 50, 5}}, 103},
        {"0.5 x 100: w = 0, factor 0 (a dot)", {{0, 0, 0.5f, 100}}, 1},
        {"far wider than high: no wider than a bound", {{0, 0, 100000, 0.01f}}, 4097},
    };
    for (const auto& c : cases)
    {
        CGarment g;
        const wxImage image = Saved(g, Path(), c.segments);
        ASSERT_TRUE(image.IsOk()) << c.what;
        EXPECT_EQ(image.GetWidth(), c.width) << c.what;
        EXPECT_EQ(image.GetHeight(), 103) << c.what;
        EXPECT_GT(Count(image, Reddish), 0) << c.what;

        // The file keeps it: 8 + w x h x 3 bytes, read back alike.
        const std::string file = dir.Read("g.zid");
        EXPECT_EQ(I32(file, 32), 8 + c.width * 103 * 3) << c.what;
        const wxImage stored = CGarment::GetGarmentPrev(Path());
        ASSERT_TRUE(stored.IsOk()) << c.what;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(stored.GetData()), size_t(c.width * 103 * 3)),
                  std::string(reinterpret_cast<const char*>(image.GetData()), size_t(c.width * 103 * 3)))
            << c.what;
    }
}

TEST_F(Preview, TheModelsYAxisPointsUp)
{
    // A segment from the lower left to the upper right of its box: in the
    // picture it runs from the bottom left to the top right.
    CGarment g;
    const wxImage image = Saved(g, Path(), {{0, 0, 100, 100}});
    ASSERT_EQ(image.GetWidth(), 103);
    EXPECT_TRUE(Reddish(image, 1, 101) || Reddish(image, 0, 102) || Reddish(image, 1, 102));
    EXPECT_TRUE(Reddish(image, 101, 1) || Reddish(image, 102, 0) || Reddish(image, 101, 0));
    EXPECT_FALSE(Reddish(image, 0, 0));
    EXPECT_FALSE(Reddish(image, 102, 102));
    EXPECT_EQ(image.GetRed(0, 0), 255) << "white where nothing is drawn";
    EXPECT_EQ(image.GetGreen(0, 0), 255);
}

TEST_F(Preview, StoredPreviewsAreFoundUnderAnyName)
{
    CGarment g;
    const wxImage image = Saved(g, Path(), {{0, 0, 20, 10}});
    ASSERT_TRUE(image.IsOk());
    ASSERT_TRUE(wxCopyFile(Path(), Path("copy.dat")));
    const wxImage copy = CGarment::GetGarmentPrev(Path("copy.dat"));
    ASSERT_TRUE(copy.IsOk());
    EXPECT_EQ(copy.GetWidth(), image.GetWidth());

    // No objects, no preview: 8 bytes in the file, an empty picture.
    CGarment empty;
    ASSERT_TRUE(empty.New(Path("empty.zid")));
    EXPECT_EQ(I32(dir.Read("empty.zid"), 32), 8);
    EXPECT_FALSE(CGarment::GetGarmentPrev(Path("empty.zid")).IsOk());

    // Files that give none.
    dir.Write("text.zid", "no garment");
    std::string cut = dir.Read("g.zid");
    cut.resize(cut.size() - 10);
    dir.Write("cut.zid", cut);
    std::string huge = dir.Read("g.zid");
    SetI32(huge, size_t(I32(huge, 28)), 1 << 20);
    dir.Write("huge.zid", huge);
    for (const char* name : {"text.zid", "cut.zid", "huge.zid", "missing.zid"})
        EXPECT_FALSE(CGarment::GetGarmentPrev(Path(name)).IsOk()) << name;
    EXPECT_FALSE(CGarment::GetGarmentPrev(wxString()).IsOk());
}

TEST_F(Preview, PlotFilesAreDrawnFromTheirOutlines)
{
    // Outlines spanning dx x dy plotter units, away from the origin.
    auto plot = [](int dx, int dy) {
        const std::string x0 = "5000", y0 = "7000";
        const std::string x1 = std::to_string(5000 + dx), y1 = std::to_string(7000 + dy);
        return "IN;SP3;PU" + x0 + "," + y0 + ";PD" + x1 + "," + y0 + "," + x1 + "," + y1 + "," + x0 + "," + y1 +
               "," + x0 + "," + y0 + ";PU;SP0;";
    };
    const struct
    {
        const char* name;
        int dx, dy;
        int width;
    } cases[] = {
        {"a.plt", 1000, 3000, 35}, // w = 34, factor 0.034
        {"b.plo", 1010, 3000, 35}, // w = 34.34, rounded to 34
        {"c.PRN", 1015, 3000, 36}, // w = 34.51, rounded to 35; the extension in capitals
        {"d.hpg", 3000, 1000, 307},
        {"e.hp2", 0, 500, 103},
    };
    for (const auto& c : cases)
    {
        dir.Write(c.name, plot(c.dx, c.dy));
        const wxImage image = CGarment::GetGarmentPrev(Path(c.name));
        ASSERT_TRUE(image.IsOk()) << c.name;
        EXPECT_EQ(image.GetWidth(), c.width) << c.name;
        EXPECT_EQ(image.GetHeight(), 103) << c.name;
        // Drawn with pen 1, whatever the file's pen was.
        EXPECT_GT(Count(image, Dark), 0) << c.name;
        EXPECT_EQ(Count(image, Reddish), 0) << c.name;
    }

    // The outline of 1000 x 3000 is drawn into the picture's corner: its
    // left edge in the first column.
    const wxImage a = CGarment::GetGarmentPrev(Path("a.plt"));
    EXPECT_TRUE(Dark(a, 0, 50));
    EXPECT_TRUE(Dark(a, 34, 50));

    // A plot that draws nothing, and a plot extension on a garment file.
    dir.Write("none.plt", "IN;PU100,100;");
    EXPECT_FALSE(CGarment::GetGarmentPrev(Path("none.plt")).IsOk());
    // Nor does one wider than the int range: its picture would be squashed.
    dir.Write("wide.plt", "PU-2000000000,0;PD2000000000,0;");
    EXPECT_FALSE(CGarment::GetGarmentPrev(Path("wide.plt")).IsOk());
    CGarment g;
    Saved(g, Path(), {{0, 0, 20, 10}});
    ASSERT_TRUE(wxCopyFile(Path(), Path("garment.plt")));
    EXPECT_FALSE(CGarment::GetGarmentPrev(Path("garment.plt")).IsOk());
}
} // namespace
