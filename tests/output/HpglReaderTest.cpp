// Reading HPGL plot files into integer polylines.
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/wfstream.h>
#include <wx/zstream.h>

#include "output/HpglReader.h"
#include "output/PolylineIArray.h"
#include "tests/support/PolylineHelpers.h"
#include "tests/support/TempDir.h"

namespace {
// Writes the points as x,y pairs joined by spaces, the form the expected strings use.
std::string PointsText(const CPolylineI& p)
{
    std::ostringstream out;
    bool first = true;
    for (const auto& pt : PolylineHelpers::PointsOf(p))
    {
        out << (first ? "" : " ") << pt.first << "," << pt.second;
        first = false;
    }
    return out.str();
}

// Writes each polyline as pen:points, with polylines joined by |, so one string compares the whole
// result. When ok is given, it receives what Read returned.
std::string Read(const std::string& hpgl, bool* ok = nullptr)
{
    CPolylineIArray lines;
    const bool read = CHpglReader::Read(hpgl.data(), hpgl.size(), lines);
    if (ok)
        *ok = read;
    std::string text;
    for (int i = 0; i < lines.GetCount(); ++i)
        text += (i ? "|" : "") + std::to_string(lines.GetPolyline(i)->GetPenNo()) + ":" +
                PointsText(*lines.GetPolyline(i));
    return text;
}

// One parse case: its label for failure messages, the HPGL bytes, and the expected text in Read's
// form.
struct Case
{
    const char* what;
    std::string hpgl;
    const char* drawn;
};

TEST(HpglReader, ReadsWhatTheInstructionsDraw)
{
    const std::string esc = "\x1b";
    // Arcs become chords at the given angle step. AA0,0,90,30 from 10,0 sweeps 90° about the
    // origin in 30° steps: 10·cos 30° ≈ 8.66 rounds to 9, giving 9,5, then 5,9, then 0,10. CI10,90
    // about 110,100 adds its own closed polyline 120,100 → 110,110 → 100,100 → 110,90 → 120,100,
    // and drawing then goes on from 110,100.
    const Case cases[] = {
        {"absolute moves and lines", "IN;SP1;PU0,0;PD100,0,100,100;PU;", "1:0,0 100,0 100,100"},
        {"relative points", "IN;PA10,10;PD;PR5,0,0,5;PU;", "1:10,10 15,10 15,15"},
        {"pen up and down without points, spaces, no semicolons",
         "PUPA-5720 -3850\nPDPA-5720 3850\nPDPA5720 3850\nPU", "1:-5720,-3850 -5720,3850 5720,3850"},
        {"each pen its polylines", "SP2;PD0,10;SP3;PD10,10;PU;SP;PD20,20;", "2:0,0 0,10|3:0,10 10,10|0:10,10 20,20"},
        {"lower case, decimals rounded half away from zero", "in;sp4;pd10.5,-2.5;pu;", "4:0,0 11,-3"},
        {"a pen-up move ends the line", "PD10,0;PU20,0;PD30,0;", "1:0,0 10,0|1:20,0 30,0"},
        {"moves that stay put add nothing", "PD0,0,0,0,5,0,5,0;", "1:0,0 5,0"},
        {"IN starts again at the origin, pen up, absolute", "PR5,5;PD1,1;IN;PD2,0;", "1:5,5 6,6|1:0,0 2,0"},
        {"labels are read past", "PU0,0;LBPD1000,1000\x03PD10,0;", "1:0,0 10,0"},
        {"DT sets the label terminator", "DT#,1;LBIN;PD99,99#PD10,0;DT;LBPD5#\x03PD20,0;", "1:0,0 10,0 20,0"},
        {"quoted strings and comments", "CO\"PD99,99\";BP1,\"PA50\";PD1,1;", "1:0,0 1,1"},
        {"encoded polylines are read past", "PE<=~APD7?;PD10,0;", "1:0,0 10,0"},
        {"symbol mode takes a letter", "SMP;PD1,1;", "1:0,0 1,1"},
        {"unknown instructions with their parameters", "IN;IP0,0,100,100;SC0,10,0,10;LT;VS10;PD5,5;",
         "1:0,0 5,5"},
        {"device control escapes", esc + ".(" + esc + ".I81;;17:" + esc + ".N;19:" + esc + ".@;0:IN;PD10,0;",
         "1:0,0 10,0"},
        {"printer escapes and job language", esc + "%-12345X@PJL ENTER LANGUAGE=HPGL2 PD\n" + esc + "E" + esc +
                                                 "%0BIN;PD0,10;" + esc + "%0A" + esc + "&l1O",
         "1:0,0 0,10"},
        {"raster data after a printer escape", esc + "*b3WPD9IN;PD5,0;", "1:0,0 5,0"},
        {"an arc from the pen about a centre", "PA10,0;PD;AA0,0,90,30;PU;",
         "1:10,0 9,5 5,9 0,10"},
        {"a relative arc, pen up only moves", "PA10,0;AR-10,0,180;PD0,0;", "1:-10,0 0,0"},
        {"a circle is a closed line of its own; the pen stays", "PA100,100;PD110,100;CI10,90;PD120,100;",
         "1:100,100 110,100|1:120,100 110,110 100,100 110,90 120,100|1:110,100 120,100"},
    };
    // A new pen or a pen-up move starts a new polyline from where the pen stands, so the first
    // line of a file begins at the origin, and a bare SP selects pen 0.
    for (const Case& c : cases)
    {
        bool ok = false;
        EXPECT_EQ(Read(c.hpgl, &ok), c.drawn) << c.what;
        EXPECT_TRUE(ok) << c.what;
    }
}

TEST(HpglReader, FilesThatDrawNothingAreNotRead)
{
    // Empty input, moves without a pen-down line, plain text, binary bytes, and a label that
    // swallows everything after it each give no polyline, and Read reports failure.
    for (const std::string& bytes : {std::string(), std::string("IN;PU10,10;SP1;"), std::string("hello\n"),
                                     std::string("\x00\x01\xff\x1b", 4), std::string("LBPD10,10")})
    {
        bool ok = true;
        EXPECT_EQ(Read(bytes, &ok), "");
        EXPECT_FALSE(ok);
    }
}

TEST(HpglReader, HugeNumbersStayWithinTheIntRange)
{
    bool ok = false;
    // The huge absolute pair is clamped to 2147483647 and -2147483647, and the relative move from
    // there adds no point.
    EXPECT_EQ(Read("PD99999999999999999999,-99999999999999999999;PR9e9,1;", &ok),
              "1:0,0 2147483647,-2147483647");
    EXPECT_TRUE(ok);
}

class HpglFile : public ::testing::Test
{
protected:
    TempDir dir;
};

TEST_F(HpglFile, LoadFromHPGLReplacesTheArray)
{
    // The array starts with an old polyline, which shows that loading replaces its contents rather
    // than appending to them.
    dir.Write("a.plt", "IN;SP2;PD0,100,50,100;PU;");
    CPolylineIArray lines;
    CPolylineI old;
    old.AddPoint(1, 1);
    old.AddPoint(2, 2);
    lines.AddPolyline(old);
    ASSERT_TRUE(lines.LoadFromHPGL(dir.WxFile("a.plt")));
    ASSERT_EQ(lines.GetCount(), 1);
    EXPECT_EQ(PointsText(*lines.GetPolyline(0)), "0,0 0,100 50,100");
    EXPECT_EQ(lines.GetPolyline(0)->GetPenNo(), 2);

    // A file that draws nothing, a missing file, a folder and an empty name all fail, and a
    // failure empties the array, including lines added before it.
    dir.Write("empty.plt", "IN;");
    EXPECT_FALSE(lines.LoadFromHPGL(dir.WxFile("empty.plt")));
    EXPECT_EQ(lines.GetCount(), 0);
    lines.AddPolyline(old);
    EXPECT_FALSE(lines.LoadFromHPGL(dir.WxFile("missing.plt")));
    EXPECT_EQ(lines.GetCount(), 0);
    EXPECT_FALSE(lines.LoadFromHPGL(wxString::FromUTF8(dir.Path())));
    EXPECT_FALSE(lines.LoadFromHPGL(wxString()));
}

// The sample plots that come with the hp2xx package: drawings from several
// programs and plotters, and plots of text, fills and wedges, which this
// reader leaves out. Every one is read without harm; the drawings give their
// lines.
TEST_F(HpglFile, ReadsTheSamplePlotsOfHp2xx)
{
    namespace fs = std::filesystem;
    // The sample folder is where the package installs it, and the test is skipped when the folder
    // is not there.
    const fs::path folder = "/usr/share/doc/hp2xx/hp-tests";
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        GTEST_SKIP() << "the hp2xx package is not installed (scripts/deps installs it)";
    const std::set<std::string> drawings = {
        "286x192.5_lh.hpg", "286x192.5_lq.hpg", "286x192.5_qh.hpg", "286x192.5_qh2.hpg", "286x192.5_qq.hpg",
        "acad.hp", "arcs.hp", "at.hpg", "charsize.hp", "ci.hp", "colors.hp", "fill.plt", "inter.hp", "iw.hp",
        "la.hp", "lo.hp", "lt.hp", "miter.hp", "mycolors.hp", "pw.hpg", "spectrum.plt", "symbols.hp",
        "thick.hp", "ul.hp", "win_1.hp"};
    std::set<std::string> drawn;
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder, ec))
    {
        std::string name = entry.path().filename().string();
        std::string path = entry.path().string();
        // Gzipped samples are unpacked into the temporary folder under their name without .gz, so
        // they are checked by the same names as the list.
        if (name.size() > 3 && name.compare(name.size() - 3, 3, ".gz") == 0)
        {
            wxFileInputStream file(path);
            wxZlibInputStream unzip(file, wxZLIB_GZIP);
            std::string bytes;
            char buffer[4096];
            while (unzip.Read(buffer, sizeof buffer).LastRead() > 0)
                bytes.append(buffer, unzip.LastRead());
            name.resize(name.size() - 3);
            dir.Write(name, bytes);
            path = dir.File(name);
        }
        ++files;
        CPolylineIArray lines;
        // A read that succeeds must give lines, and a failed one must leave the array empty.
        if (lines.LoadFromHPGL(wxString::FromUTF8(path)))
        {
            drawn.insert(name);
            EXPECT_GT(lines.GetCount(), 0) << name;
        }
        else
            EXPECT_EQ(lines.GetCount(), 0) << name;
        if (name == "colors.hp")
        {
            // Seven concentric boxes, each with its own pen.
            ASSERT_EQ(lines.GetCount(), 7);
            int x1, y1, x2, y2;
            ASSERT_TRUE(lines.GetBoundRect(x1, y1, x2, y2));
            // The outer box spans -700 to 700. Box k runs corner by corner from (-100(k+1),
            // -100(k+1)) and closes at its start, which makes five points.
            EXPECT_EQ(std::vector<int>({x1, y1, x2, y2}), std::vector<int>({-700, -700, 700, 700}));
            for (int k = 0; k < 7; ++k)
            {
                EXPECT_EQ(lines.GetPolyline(k)->GetPenNo(), k + 1);
                const std::string a = std::to_string(-100 * (k + 1));
                const std::string b = std::to_string(100 * (k + 1));
                EXPECT_EQ(PointsText(*lines.GetPolyline(k)),
                          a + "," + a + " " + b + "," + a + " " + b + "," + b + " " + a + "," + b + " " + a + "," + a);
            }
        }
    }
    EXPECT_GE(files, 40);
    // Every listed drawing must have loaded, while unlisted files such as text, fill and wedge
    // plots may fail.
    for (const std::string& name : drawings)
        EXPECT_TRUE(drawn.count(name)) << name << " draws nothing";
}
} // namespace
