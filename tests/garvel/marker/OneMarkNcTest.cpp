// The NC cut files of a marker.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <wx/translation.h>

#include "tests/garvel/marker/PlacedMark.h"
#include "platform/FileSet.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/FileSetRefusals.h"
#include "tests/support/MessageCatalogue.h"
#include "tests/support/PolylineHelpers.h"
#include "tests/support/TempDir.h"

using namespace PolylineHelpers;

namespace {
// The lines of a file without their CR LF; a line that lacks it fails.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    size_t at = 0;
    while (at < text.size())
    {
        const size_t end = text.find("\r\n", at);
        EXPECT_NE(end, std::string::npos) << "line without CR LF: " << text.substr(at);
        if (end == std::string::npos)
            break;
        out.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

// Lines numbered from N0 up by one: the words after the numbers.
std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> out;
    const std::vector<std::string> lines = Lines(text);
    for (size_t n = 0; n < lines.size(); ++n)
    {
        const std::string head = "N" + std::to_string(n) + " ";
        EXPECT_EQ(lines[n].rfind(head, 0), 0u) << lines[n];
        out.push_back(lines[n].substr(head.size()));
    }
    return out;
}

struct Nc : ::testing::Test
{
    PlacedMark m;
    TempDir dir;

    std::vector<std::string> Export(float lift, float knife, int knifeType, const std::string& name = "cut.nc")
    {
        m.mark.GetMarkLength();
        EXPECT_TRUE(m.mark.ExportNC(dir.WxFile(name), lift, knife, knifeType));
        return Words(dir.Read(name));
    }

    // A notch that is drawn, not cut.
    static CPolylineFBase Notch(const Points& points) { return Poly(points); }

    // Points 1 cm apart on the circle of radius 5 about (20, 20), turning
    // counter-clockwise (or clockwise).
    static Points OnCircle(int n, bool ccw)
    {
        const double step = 2 * std::asin(0.1) * (ccw ? 1 : -1);
        Points p;
        for (int i = 0; i < n; ++i)
            p.emplace_back(float(20 + 5 * std::cos(i * step)), float(20 + 5 * std::sin(i * step)));
        return p;
    }
};

std::string Mm(float cm)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", double(cm) * 10);
    return buf;
}
} // namespace

TEST_F(Nc, BlockOfOnePieceForEachKnifeType)
{
    // Placed at its own centre; no seam line, so the frame is cut.
    CPieceData& p = m.Piece("P", 10, 4);
    m.Place(p, 5, 2);
    const std::vector<std::string> zMoves = {
        "M91",
        "G00",
        "M90",
        "G00 X0.000 Y0.000 Z5.500",
        "G01 X0.000 Y0.000 Z0.000",
        "G01 X100.000 Y0.000 Z0.000",
        "G01 X100.000 Y40.000 Z0.000",
        "G01 X0.000 Y40.000 Z0.000",
        "G01 X0.000 Y0.000 Z0.000",
        "G00 Z5.500",
        "G00 X0.000 Y0.000 Z5.500",
    };
    EXPECT_EQ(Export(5.5f, 0, 0), zMoves);
    const std::vector<std::string> noZ = {
        "M91",
        "G00",
        "M92",
        "G00 X0.000 Y0.000",
        "G01 X100.000 Y0.000 Z0.000",
        "G01 X100.000 Y40.000 Z0.000",
        "G01 X0.000 Y40.000 Z0.000",
        "G01 X0.000 Y0.000 Z0.000",
        "G00",
        "G00 X0.000 Y0.000",
    };
    EXPECT_EQ(Export(5.5f, 0, 1), noZ);

    // Under a comma locale the numbers keep their point.
    CommaLocale comma;
    ASSERT_TRUE(comma.Active());
    ASSERT_EQ(wxString::Format("%.1f", 1.5), "1,5");
    EXPECT_EQ(Export(5.5f, 0, 0), zMoves);
}

TEST_F(Nc, RunsOnACircleBecomeArcsAndStraightRunsLines)
{
    CPieceData& p = m.Piece("P", 10, 4);
    p.GetFlag()->Add(Notch(OnCircle(12, true)));
    p.GetFlag()->Add(Notch(OnCircle(12, false)));
    p.GetFlag()->Add(Notch({{1, 1}, {2, 1}, {3, 1}}));
    m.Place(p, 5, 2);
    const std::vector<std::string> w = Export(5, 0, 0);
    ASSERT_GE(w.size(), 9u);
    const Points ccw = OnCircle(12, true), cw = OnCircle(12, false);
    auto xy = [](const std::pair<float, float>& q) { return "X" + Mm(q.first) + " Y" + Mm(q.second); };
    auto ij = [](const std::pair<float, float>& q) { return " I" + Mm(20 - q.first) + " J" + Mm(20 - q.second); };
    EXPECT_EQ(w[1], "G00 " + xy(ccw[0]));
    EXPECT_EQ(w[2], "G03 " + xy(ccw[11]) + ij(ccw[0]));
    EXPECT_EQ(w[3], "G00 " + xy(cw[0]));
    EXPECT_EQ(w[4], "G02 " + xy(cw[11]) + ij(cw[0]));
    EXPECT_EQ(w[5], "G00 X10.000 Y10.000");
    EXPECT_EQ(w[6], "G01 X20.000 Y10.000");
    EXPECT_EQ(w[7], "G01 X30.000 Y10.000");
    EXPECT_EQ(w[8], "G00");
}

TEST_F(Nc, CutLinesAreOffsetByTheKnifeRadius)
{
    // A closed inner cut line goes in by the radius, the outline out.
    m.task.EnableShowInner(true);
    CPieceData& p = m.Piece("P", 10, 4);
    CPolylineFBase inner = Poly({{2, 1}, {4, 1}, {4, 3}, {2, 3}, {2, 1}});
    inner.SetCut(true);
    p.GetInner()->Add(inner);
    m.Place(p, 5, 2);
    const std::vector<std::string> w = Export(5, 2, 1);
    // Boxes of the cut runs, each from its G00 on.
    std::vector<std::vector<float>> boxes;
    bool cutting = false;
    for (const std::string& line : w)
    {
        if (line == "M92")
            cutting = true;
        else if (line == "G00" && cutting)
            break;
        float x = 0, y = 0;
        if (!cutting || std::sscanf(line.c_str() + 4, "X%f Y%f", &x, &y) != 2)
            continue;
        if (line.rfind("G00", 0) == 0)
            boxes.push_back({x, y, x, y});
        std::vector<float>& b = boxes.back();
        b = {std::min(b[0], x), std::min(b[1], y), std::max(b[2], x), std::max(b[3], y)};
    }
    ASSERT_EQ(boxes.size(), 2u);
    const std::vector<std::vector<float>> expected = {{21, 11, 39, 29}, {-1, -1, 101, 41}};
    for (size_t k = 0; k < 2; ++k)
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(boxes[k][i], expected[k][i], 0.002) << k << " " << i;
}

TEST_F(Nc, UnpagedMarkerIsOneFileAndAnEmptyOneWritesNothing)
{
    EXPECT_TRUE(m.mark.ExportNC(dir.WxFile("none.nc"), 5, 0, 0));
    EXPECT_EQ(dir.Read("none.nc"), "");

    CPieceData& p = m.Piece("P", 10, 4);
    m.Place(p, 20, 10);
    m.Place(p, 480, 10);
    const std::vector<std::string> w = Export(5, 0, 0);
    size_t blocks = 0;
    for (const std::string& line : w)
        blocks += line == "M91";
    EXPECT_EQ(blocks, 2u);
    EXPECT_EQ(dir.Read("cut-1.nc"), "");
}

TEST_F(Nc, PagesGoToFilesOfTheirOwn)
{
    m.task.EnableAutoPage(true);
    m.task.SetPageLength(1.0f);
    CPieceData& p = m.Piece("P", 30, 4);
    CPieceData& wide = m.Piece("W", 40, 4);
    m.Place(p, 135, 10); // 120 to 150: page 1
    m.Place(p, 40, 10);  // page 0
    m.Place(wide, 390, 10); // 370 to 410, across a border: page 3, where it starts
    const std::vector<std::string> first = Export(5, 0, 0);
    EXPECT_EQ(first[4], "G01 X250.000 Y80.000 Z0.000");
    const std::vector<std::string> second = Words(dir.Read("cut-1.nc"));
    ASSERT_GE(second.size(), 8u);
    EXPECT_EQ(second[0], "M91");
    EXPECT_EQ(second[3], "G00 X200.000 Y80.000 Z5.000");
    EXPECT_EQ(second[5], "G01 X500.000 Y80.000 Z0.000");
    // A page without pieces before the last still gets its file.
    EXPECT_EQ(Words(dir.Read("cut-2.nc")), (std::vector<std::string>{"G00 X0.000 Y0.000 Z5.000"}));
    const std::vector<std::string> fourth = Words(dir.Read("cut-3.nc"));
    ASSERT_GE(fourth.size(), 5u);
    EXPECT_EQ(fourth[3], "G00 X700.000 Y80.000 Z5.000");
    EXPECT_EQ(fourth[5], "G01 X1100.000 Y80.000 Z0.000");
    EXPECT_EQ(dir.Read("cut-4.nc"), "");

    // Without a file extension the page number ends the name.
    Export(5, 0, 0, "plain");
    EXPECT_NE(dir.Read("plain-3"), "");
}

// The pages are written as one set: one that cannot be written whole
// leaves every earlier page as it was and no hidden file; one that can
// replaces the earlier pages of the name, those of an earlier, longer export
// deleted. Numbered pages without the file of the name itself are none of
// an earlier export's and stay.
TEST_F(Nc, PagesAreWrittenAsOneSet)
{
    m.task.EnableAutoPage(true);
    m.task.SetPageLength(1.0f);
    CPieceData& p = m.Piece("P", 30, 4);
    m.Place(p, 40, 10);
    m.Place(p, 135, 10);
    m.Place(p, 240, 10);
    m.mark.GetMarkLength();
    const auto files = [&] {
        std::map<std::string, std::string> found;
        for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
            found[e.path().filename().string()] = dir.Read(e.path().filename().string());
        return found;
    };
    const std::vector<std::string> earlier = {"cut.nc", "cut-1.nc", "cut-2.nc", "cut-3.nc"};
    const auto writeEarlier = [&] {
        for (const auto& f : files())
            std::filesystem::remove(dir.File(f.first));
        for (const std::string& name : earlier)
            dir.Write(name, "earlier " + name);
        dir.Write("cut-01.nc", "user");
        // Past a gap in the numbers: none of an export's pages.
        dir.Write("cut-9.nc", "user");
        return files();
    };

    for (const char* failing : {"cut.nc", "cut-1.nc", "cut-2.nc"})
        for (bool noLinks : {false, true})
        {
            SCOPED_TRACE(std::string(failing) + (noLinks ? " without links" : ""));
            const std::map<std::string, std::string> before = writeEarlier();
            FileSetRefusals refusals;
            refusals.noLinks = noLinks;
            refusals.cannotTakeName = {failing};
            CFileSet set;
            EXPECT_FALSE(m.mark.ExportNC(dir.WxFile("cut.nc"), 5, 0, 0, &set));
            EXPECT_EQ(files(), before);
            EXPECT_EQ(set.GetFailed(), dir.WxFile(failing));
            EXPECT_EQ(set.Leftovers(), wxString());
        }

    writeEarlier();
    CFileSet set;
    EXPECT_TRUE(m.mark.ExportNC(dir.WxFile("cut.nc"), 5, 0, 0, &set));
    EXPECT_EQ(set.GetPublished().size(), 3u);
    std::map<std::string, std::string> after = files();
    EXPECT_EQ(after.count("cut-3.nc"), 0u);
    EXPECT_EQ(after.count("cut-01.nc"), 1u);
    EXPECT_EQ(after["cut-9.nc"], "user");
    EXPECT_EQ(after.size(), 5u);
    for (const char* name : {"cut.nc", "cut-1.nc", "cut-2.nc"})
        EXPECT_NE(after[name].rfind("N0 ", 0), std::string::npos) << name;

    // Without the file of the name, the numbered pages beyond the new set
    // are left.
    std::filesystem::remove(dir.File("cut.nc"));
    dir.Write("cut-3.nc", "user's");
    EXPECT_TRUE(m.mark.ExportNC(dir.WxFile("cut.nc"), 5, 0, 0));
    EXPECT_EQ(dir.Read("cut-3.nc"), "user's");
}

TEST_F(Nc, SeamLineIsCutAndTheFrameDrawnWhenAsked)
{
    CPieceData& p = m.Piece("P", 10, 4);
    p.GetSew()->Add(Poly({{-1, -1}, {11, -1}, {11, 5}}));
    p.GetSew()->Add(Poly({{11, 5}, {-1, 5}, {-1, -1}}));
    m.Place(p, 5, 2);
    const struct
    {
        bool frame;
        std::vector<std::string> head;
    } cases[] = {
        {false, {"M91", "G00", "M92", "G00 X-10.000 Y-10.000", "G01 X110.000 Y-10.000 Z0.000"}},
        {true,
         {"M91", "G00 X0.000 Y0.000", "G01 X100.000 Y0.000", "G01 X100.000 Y40.000", "G01 X0.000 Y40.000",
          "G01 X0.000 Y0.000", "G00", "M92", "G00 X-10.000 Y-10.000"}},
    };
    for (const auto& c : cases)
    {
        m.task.EnableShowFrame(c.frame);
        const std::vector<std::string> w = Export(5, 0, 1);
        ASSERT_GE(w.size(), c.head.size());
        EXPECT_EQ(std::vector<std::string>(w.begin(), w.begin() + long(c.head.size())), c.head) << c.frame;
    }
}

// With the grain mark shown, a piece's size is written as the grids show
// it in the user's language: the file is that of a piece whose size were
// so named.
TEST_F(Nc, AShownGrainMarkIsWrittenAsTheUserReadsIt)
{
    if (wxTranslations::Get())
        GTEST_SKIP() << "a catalogue is installed already";
    const auto written = [this](const char* size, const std::string& name) {
        PlacedMark sized;
        sized.task.EnableShowSize(true);
        sized.task.EnableShowSizeSN(true);
        sized.pieces.emplace_back();
        CPieceData& p = sized.pieces.back();
        MarkPieces::Rectangle(p, "g.dgn", size, "P", 10, 4);
        p.SetTextHeight(1);
        p.CalcuArea();
        sized.mark.AddTargetPiece(&p, false, 1);
        sized.Place(p, 5, 2);
        sized.mark.GetMarkLength();
        EXPECT_TRUE(sized.mark.ExportNC(dir.WxFile(name), 5, 0, 0));
        return dir.Read(name);
    };
    const std::string named = written("M (F)", "named.nc");
    // The size is in the file.
    ASSERT_NE(named, written("M", "plain.nc"));
    ScopedTranslations english(wxS("vestra"), {{"%s顺", "%s (F)"}, {"%s逆", "%s (A)"}});
    ASSERT_TRUE(english.Loaded());
    EXPECT_EQ(written("M顺", "marked.nc"), named);
}
