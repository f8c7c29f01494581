// "&A4 print" of the plot dialog: the print dialog with its zoom row, the
// settings in "Print.dat", and the markers printed into PDF files that are
// read back with the poppler tools.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "garvel/foundation/Setting.h"
#include "garvel/piece/Piece.h"
#include "mark/output/MarkPrinter.h"
#include "mark/output/MyPrintDialog.h"
#include "output/PlotFile.h"
#include "tests/mark/output/PlotMarkFixture.h"
#include "tests/mark/output/PrintToFile.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/MessageCatalogue.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/OutputFaults.h"
#include "tests/support/UnsavableSettings.h"

namespace {
int PageCount(const std::string& pdf)
{
    const std::string pages = PdfInfo(pdf, "Pages");
    return pages.empty() ? 0 : std::stoi(pages);
}

// Page k (from 1) as a grey picture of 30 (or `dpi`) pixels an inch.
std::string PagePicture(const std::string& pdf, int k, const std::string& folder, int dpi = 30)
{
    const std::string stem = folder + "/page" + std::to_string(k);
    CommandOutput("pdftoppm -gray -r " + std::to_string(dpi) + " -singlefile -f " + std::to_string(k) + " -l " +
                  std::to_string(k) + " " + Quoted(pdf) + " " + Quoted(stem));
    std::ifstream in(stem + ".pgm", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A grey picture read from its bytes ("P5", width, height, 255, pixels).
struct Picture
{
    int width = 0;
    int height = 0;
    std::string pixels;

    explicit Picture(const std::string& pgm)
    {
        std::istringstream in(pgm);
        std::string magic;
        int top = 0;
        in >> magic >> width >> height >> top;
        in.get();
        pixels = pgm.substr(size_t(in.tellg()));
        if (magic != "P5" || pixels.size() < size_t(width) * height)
            width = height = 0;
    }
    bool Dark(int x, int y) const { return static_cast<unsigned char>(pixels[size_t(y) * width + x]) < 128; }
    // Whether any pixel of the rectangle (edges included) is dark.
    bool Ink(int x1, int y1, int x2, int y2) const
    {
        for (int y = std::max(0, y1); y <= std::min(height - 1, y2); ++y)
            for (int x = std::max(0, x1); x <= std::min(width - 1, x2); ++x)
                if (Dark(x, y))
                    return true;
        return false;
    }
    // The box of the dark pixels, edges included (x2 < 0 for none).
    struct Box
    {
        int x1, y1, x2, y2;
    };
    Box InkBox() const
    {
        Box box{width, height, -1, -1};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (Dark(x, y))
                {
                    box.x1 = std::min(box.x1, x);
                    box.x2 = std::max(box.x2, x);
                    box.y1 = std::min(box.y1, y);
                    box.y2 = std::max(box.y2, y);
                }
        return box;
    }
    // The width and height of the dark pixels' box (0 x 0 for none).
    std::pair<int, int> InkSize() const
    {
        const Box box = InkBox();
        return box.x2 < 0 ? std::make_pair(0, 0) : std::make_pair(box.x2 - box.x1 + 1, box.y2 - box.y1 + 1);
    }
    // The lowest row with a dark pixel, -1 for none.
    int LowestInk() const
    {
        for (int y = height - 1; y >= 0; --y)
            if (Ink(0, y, width - 1, y))
                return y;
        return -1;
    }
};

bool HasInk(const std::string& pgm)
{
    const Picture picture(pgm);
    return picture.Ink(0, 0, picture.width - 1, picture.height - 1);
}

void ChooseMode(wxDialog* d, int mode)
{
    wxChoice* choice = wxDynamicCast(d->FindWindow(CMyPrintDialog::ID_ZOOM_MODE), wxChoice);
    ASSERT_NE(choice, nullptr);
    choice->SetSelection(mode);
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetEventObject(choice);
    event.SetInt(mode);
    choice->GetEventHandler()->ProcessEvent(event);
}

wxString ZoomText(wxWindow* d)
{
    return wxDynamicCast(d->FindWindow(CMyPrintDialog::ID_ZOOM_VALUE), wxTextCtrl)->GetValue();
}

// The user's answer to the print dialog: the printer into a file, copies,
// zoom mode and the field's text (none keeps what it shows).
struct Answer
{
    wxString file;
    int copies = 1;
    int mode = 0;
    wxString text;
    bool hasText = false;
};

void Give(wxDialog* d, const Answer& a)
{
    ASSERT_NE(dynamic_cast<CMyPrintDialog*>(d), nullptr);
    ChooseFilePrinter(d);
    EnterText(d, "file", a.file);
    wxDynamicCast(ControlNamed(d, "copies"), wxSpinCtrl)->SetValue(a.copies);
    ChooseMode(d, a.mode);
    if (a.hasText)
        EnterText(d, "zoomValue", a.text);
    PressButton(d, wxID_OK);
}
} // namespace

class MarkPrintTest : public PlotMarkTest
{
protected:
    // The dialog with the marker's outline only: no table box, no
    // information table, no split lines.
    std::unique_ptr<CPlotMarkDlg> OpenBare()
    {
        auto d = Open();
        d->GetBoundBoxCheck()->SetValue(false);
        return d;
    }

    // The print dialog answered, and any question after it with `answer`;
    // what the user is asked and told afterwards is kept in m_told.
    void PrintWith(CPlotMarkDlg& d, const Answer& a, int answer = wxOK)
    {
        ModalDialogDriver user([&](wxDialog* dialog) { Give(dialog, a); });
        MessageBoxRecorder boxes(answer);
        PressButton(&d, CPlotMarkDlg::ID_A4);
        m_told = boxes.Shown();
    }

    std::vector<MessageBoxRecorder::Box> m_told;

    std::string Pdf(const std::string& name) const { return dir.File(name); }
};

// FitWidth, 10 cm across: the 75 cm piece 20 cm wide becomes 37.5 cm long,
// two landscape A4 pages; three copies come out page by page.
TEST_F(MarkPrintTest, FitWidthPrintsEachPageCopiesTimesInARow)
{
    auto d = OpenBare();
    // A range of blocks does not limit what is printed.
    Choose(*d, "Cloth", true, 8, 8);
    Answer a;
    a.file = dir.WxFile("cloth.pdf");
    a.copies = 3;
    a.mode = 1;
    a.text = "10";
    a.hasText = true;
    PrintWith(*d, a);

    const std::string pdf = Pdf("cloth.pdf");
    ASSERT_EQ(PageCount(pdf), 6);
    EXPECT_EQ(PdfInfo(pdf, "Title"), "排料单：Cloth");
    std::vector<std::string> pages;
    for (int k = 1; k <= 6; ++k)
        pages.push_back(PagePicture(pdf, k, dir.Path()));
    EXPECT_TRUE(HasInk(pages[0]));
    EXPECT_TRUE(HasInk(pages[3]));
    EXPECT_EQ(pages[0], pages[1]);
    EXPECT_EQ(pages[0], pages[2]);
    EXPECT_EQ(pages[3], pages[4]);
    EXPECT_EQ(pages[3], pages[5]);
    EXPECT_NE(pages[0], pages[3]);

    // The label stands in the middle of the page just above the marker's
    // lower edge (30 pixels an inch: 0.15 to 0.6 cm up, 2 cm either side):
    // on the second page, not on the first.
    const Picture first(pages[0]), second(pages[3]);
    ASSERT_GT(first.width, 0);
    const int bottom = first.LowestInk();
    ASSERT_GT(bottom, 0);
    EXPECT_EQ(second.LowestInk(), bottom);
    const int middle = first.width / 2;
    EXPECT_FALSE(first.Ink(middle - 24, bottom - 7, middle + 24, bottom - 2));
    EXPECT_TRUE(second.Ink(middle - 24, bottom - 7, middle + 24, bottom - 2));
}

// FitPaper and FitLength put a marker on one page for each copy; every
// ticked marker is a document (here a file) of its own.
TEST_F(MarkPrintTest, FitPaperAndFitLengthPrintOnePagePerCopyAndOneDocumentPerMarker)
{
    AddMarker("Second", 8);
    for (int mode : {0, 2})
    {
        auto d = OpenBare();
        Choose(*d, "Cloth", true);
        Choose(*d, "Second", true);
        const std::string stem = "mode" + std::to_string(mode);
        Answer a;
        a.file = dir.WxFile(stem + ".pdf");
        a.copies = 2;
        a.mode = mode;
        PrintWith(*d, a);
        for (const std::string name : {"Cloth", "Second"})
        {
            const std::string pdf = Pdf(stem + "-" + name + ".pdf");
            EXPECT_EQ(PageCount(pdf), 2) << mode << name;
            EXPECT_EQ(PdfInfo(pdf, "Title"), "排料单：" + name) << mode;
            EXPECT_TRUE(HasInk(PagePicture(pdf, 1, dir.Path()))) << mode << name;
            EXPECT_EQ(PagePicture(pdf, 1, dir.Path()), PagePicture(pdf, 2, dir.Path())) << mode << name;
        }
        EXPECT_FALSE(std::filesystem::exists(Pdf(stem + ".pdf")));
        // One message names both files.
        ASSERT_EQ(m_told.size(), 1u) << mode;
        EXPECT_EQ(m_told[0].text, "The marker was printed into:\n" + dir.WxFile(stem + "-Cloth.pdf") + "\n" +
                                      dir.WxFile(stem + "-Second.pdf"));
    }
}

// The markers' file names hold what a file name can: "T/C" is written as
// "T_C", and as "T_C(2)" beside a marker named "T_C", so that neither
// replaces the other.
TEST_F(MarkPrintTest, EachMarkersFileHasANameOfItsOwnThatAFileNameCanHold)
{
    AddMarker("T/C", 8);
    AddMarker("T_C", 12);
    auto d = OpenBare();
    Choose(*d, "Cloth", false);
    Choose(*d, "T/C", true);
    Choose(*d, "T_C", true);
    Answer a;
    a.file = dir.WxFile("mix.pdf");
    PrintWith(*d, a);
    EXPECT_EQ(PdfInfo(Pdf("mix-T_C(2).pdf"), "Title"), "排料单：T/C");
    EXPECT_EQ(PdfInfo(Pdf("mix-T_C.pdf"), "Title"), "排料单：T_C");
    ASSERT_EQ(m_told.size(), 1u);
    EXPECT_EQ(m_told[0].text, "The marker was printed into:\n" + dir.WxFile("mix-T_C(2).pdf") + "\n" +
                                  dir.WxFile("mix-T_C.pdf"));
}

// A marker keeps its file name whichever markers of the task are ticked,
// and names that differ in letter case only (one name on a memory stick or
// a share) are told apart: "cloth" beside "Cloth" is "cloth(2)", "T/C"
// beside "T_C" is "T_C(2)", though "Cloth" and "T_C" are not printed.
TEST_F(MarkPrintTest, AMarkersFileNameIsDecidedOverTheTaskWithoutRegardToCase)
{
    AddMarker("cloth", 8);
    AddMarker("T/C", 8);
    AddMarker("T_C", 12);
    auto d = OpenBare();
    Choose(*d, "Cloth", false);
    Choose(*d, "T_C", false);
    Choose(*d, "cloth", true);
    Choose(*d, "T/C", true);
    Answer a;
    a.file = dir.WxFile("mix.pdf");
    PrintWith(*d, a);
    EXPECT_EQ(PdfInfo(Pdf("mix-cloth(2).pdf"), "Title"), "排料单：cloth");
    EXPECT_EQ(PdfInfo(Pdf("mix-T_C(2).pdf"), "Title"), "排料单：T/C");
    EXPECT_FALSE(wxFileExists(dir.WxFile("mix-cloth.pdf")));
    EXPECT_FALSE(wxFileExists(dir.WxFile("mix-T_C.pdf")));
}

// Markers shown alike are two markers: the welt's "里料", shown "Lining
// material" in English, beside the user's own "Lining material". The user's
// prints into "<name>-Lining material.pdf", the welt's into "<name>-Lining
// material(2).pdf", whichever of them are ticked, so neither replaces the
// other's file.
TEST_F(MarkPrintTest, MarkersShownAlikeKeepFileNamesOfTheirOwn)
{
    ScopedTranslations english(wxS("vestra"), {{"material\x04里料", "Lining material"}});
    ASSERT_TRUE(english.Loaded());
    const wxString welt = CPiece::WeltMaterial(), own = wxS("Lining material");
    AddMarker(welt, 8);
    AddMarker(own, 12);
    auto d = OpenBare();
    Answer a;
    a.file = dir.WxFile("mix.pdf");
    Choose(*d, "Cloth", true);
    Choose(*d, welt, true);
    Choose(*d, own, false);
    PrintWith(*d, a);
    const std::string weltFile = "mix-Lining material(2).pdf", ownFile = "mix-Lining material.pdf";
    const std::string weltPdf = dir.Read(weltFile);
    EXPECT_EQ(PdfInfo(Pdf(weltFile), "Title"), "排料单：Lining material");
    EXPECT_FALSE(std::filesystem::exists(Pdf(ownFile)));

    // The user's: a file of its own; only the one of "Cloth" is asked about.
    Choose(*d, welt, false);
    Choose(*d, own, true);
    PrintWith(*d, a, wxYES);
    ASSERT_EQ(m_told.size(), 2u);
    EXPECT_EQ(m_told[0].text, "The folder already holds files of these names:\nmix-Cloth.pdf\nReplace them with the "
                              "printed markers?");
    EXPECT_EQ(PageCount(Pdf(ownFile)), 1);
    EXPECT_EQ(dir.Read(weltFile), weltPdf);
}

// A row turned by 90 degrees prints its marker turned: 75 x 20 cm stands
// upright on the page.
TEST_F(MarkPrintTest, ATurnedRowPrintsItsMarkerTurned)
{
    for (bool turned : {false, true})
    {
        auto d = OpenBare();
        Choose(*d, "Cloth", true, 0, 0, turned, turned);
        const std::string name = turned ? "turned.pdf" : "plain.pdf";
        Answer a;
        a.file = dir.WxFile(name);
        PrintWith(*d, a);
        const std::pair<int, int> size = Picture(PagePicture(Pdf(name), 1, dir.Path())).InkSize();
        ASSERT_GT(size.first, 0) << turned;
        EXPECT_EQ(size.second > size.first, turned) << size.first << " x " << size.second;
    }
}

// FitPaper fills the printable part of the page, inside GTK's margins, and
// nothing of it falls off, in either orientation: a long marker (relatively
// wider than the page) with its table below, and a shorter one, a little
// narrower than the page, with its table at the right, the table's last
// column the rightmost ink. Read at 72 pixels an inch, a pixel is a point.
TEST_F(MarkPrintTest, FitPaperFillsThePrintableAreaInBothOrientations)
{
    // GTK's margins of A4: a quarter inch, and 0.56 inch at the foot of the
    // upright sheet, which lies on the left of a landscape page.
    const double narrow = 18, wide = 40.32, shortSide = 595.276, longSide = 841.89;
    struct Case
    {
        const char* name;
        wxPrintOrientation orientation;
        float length; // cm, on a cloth 150 cm wide
        bool tableRight;
    };
    // The printable area is 1.40 times as wide as high on a landscape
    // page, 0.714 times on an upright one.
    const Case cases[] = {
        {"LandLong", wxLANDSCAPE, 450, false},
        {"LandShort", wxLANDSCAPE, 205, true},
        {"UpLong", wxPORTRAIT, 450, false},
        {"UpShort", wxPORTRAIT, 102.5f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AddMarker(c.name, c.length);
        wxPrintData stored;
        stored.SetOrientation(c.orientation);
        stored.SetPaperId(wxPAPER_A4);
        CSetting::SetPrintData(stored, 0, 18, "1:2");
        auto d = Open();
        d->GetMarkInfoCheck()->SetValue(true);
        d->SetMaterialRow(c.name, false, false);
        Choose(*d, c.name, true);
        Answer a;
        a.file = dir.WxFile(std::string(c.name) + ".pdf");
        PrintWith(*d, a);

        const bool landscape = c.orientation == wxLANDSCAPE;
        const std::string pdf = Pdf(std::string(c.name) + ".pdf");
        ASSERT_EQ(PageCount(pdf), 1);
        const Picture page(PagePicture(pdf, 1, dir.Path(), 72));
        ASSERT_EQ(page.width, int(std::ceil(landscape ? longSide : shortSide)));
        ASSERT_EQ(page.height, int(std::ceil(landscape ? shortSide : longSide)));
        const double paperWidth = landscape ? longSide : shortSide, paperHeight = landscape ? shortSide : longSide;
        const double left = landscape ? wide : narrow, top = narrow;
        const double right = paperWidth - narrow, bottom = paperHeight - (landscape ? narrow : wide);
        const Picture::Box ink = page.InkBox();
        ASSERT_GE(ink.x2, 0);
        // Inside, a pixel of line width and rounding allowed.
        EXPECT_GE(ink.x1, left - 1);
        EXPECT_LE(ink.x2, right + 1);
        EXPECT_GE(ink.y1, top - 1);
        EXPECT_LE(ink.y2, bottom + 1);
        // Filling the printable width, centred up and down.
        EXPECT_LE(ink.x1, left + 2);
        EXPECT_GE(ink.x2, right - 2);
        EXPECT_NEAR(ink.y1 - top, bottom - ink.y2, 2);
        // With the table at the right, a gap of 0.5 cm on paper (some
        // 13 points, less the scaling to the page) parts it from the
        // marker within the rightmost 3 cm.
        int gap = 0, longest = 0;
        for (int x = ink.x2 - 85; x <= ink.x2; ++x)
        {
            gap = page.Ink(x, ink.y1, x, ink.y2) ? 0 : gap + 1;
            longest = std::max(longest, gap);
        }
        EXPECT_EQ(longest >= 8, c.tableRight) << longest;
    }
}

// A marker with nothing on it has no extent to scale: it prints nothing,
// the other marker prints.
TEST_F(MarkPrintTest, AnEmptyMarkerPrintsNothingAndTheOthersPrint)
{
    COneMark* keep = mark;
    mark = task->AddMark(wxS("Empty"));
    mark->SetWidth(1.5f);
    mark = keep;
    for (int mode : {0, 1, 2, 3, 4})
    {
        auto d = OpenBare();
        ASSERT_GE(Row(*d, "Empty"), 0);
        // An empty marker has no blocks: the plot list leaves it out anyway,
        // so it is handed to the printers directly too.
        const std::string stem = "empty" + std::to_string(mode);
        wxPrintData data;
        data.SetPrintMode(wxPRINT_MODE_FILE);
        data.SetFilename(dir.WxFile(stem + ".pdf"));
        PLOTFILE entry;
        entry.Init();
        entry.SetName("Empty");
        bool printed = true;
        switch (mode)
        {
        case 0: printed = d->PrintFitPaper(data, entry, 1); break;
        case 1: printed = d->PrintFitWidth(data, entry, 1, 10); break;
        case 2: printed = d->PrintFitLength(data, entry, 1, 10); break;
        case 3: printed = d->PrintRealSize(data, entry, 1); break;
        default: printed = d->PrintCustom(data, entry, 1, 0.5f); break;
        }
        EXPECT_FALSE(printed) << mode;
        EXPECT_FALSE(std::filesystem::exists(Pdf(stem + ".pdf"))) << mode;

        entry.SetName("Cloth");
        EXPECT_FALSE(d->PrintCustom(data, entry, 1, 0.0f)) << "ratio a:0";
        EXPECT_FALSE(d->PrintFitWidth(data, entry, 1, 0.0f)) << "zoom value 0";
        EXPECT_FALSE(std::filesystem::exists(Pdf(stem + ".pdf"))) << mode;
        EXPECT_TRUE(mode == 0 ? d->PrintFitPaper(data, entry, 1) : d->PrintCustom(data, entry, 1, 0.5f));
        EXPECT_EQ(PageCount(Pdf(stem + ".pdf")), mode == 0 ? 1 : 2) << mode;
    }
}

// A stored ratio with a zero below the line prints nothing rather than
// dividing by zero.
TEST_F(MarkPrintTest, AStoredRatioOverZeroPrintsNothing)
{
    wxPrintData data;
    data.SetPrintMode(wxPRINT_MODE_FILE);
    data.SetFilename(dir.WxFile("zero.pdf"));
    CSetting::SetPrintData(data, 4, 18, "3:0");
    auto d = OpenBare();
    Choose(*d, "Cloth", true);
    // The dialog refuses "3:0" itself; a user who leaves the mode at
    // FitPaper and comes back to the stored text is refused too.
    MessageBoxRecorder boxes;
    ModalDialogDriver user([&](wxDialog* dialog) {
        EXPECT_EQ(ZoomText(dialog), "3:0");
        PressButton(dialog, wxID_OK);
        EXPECT_TRUE(dialog->IsModal());
        PressButton(dialog, wxID_CANCEL);
    });
    PressButton(d.get(), CPlotMarkDlg::ID_A4);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "The zoom value in string can not less than 1 !");
    EXPECT_FALSE(std::filesystem::exists(Pdf("zero.pdf")));
}

// The zoom field is read for the mode chosen; what is refused keeps the
// dialog open with a message.
TEST_F(MarkPrintTest, ZoomValuesAreCheckedOnOk)
{
    struct Case
    {
        int mode;
        const char* text;
        const char* message; // null: accepted
    };
    const Case cases[] = {
        {1, "0.99", "Fitted value is too small !"},
        {2, "0", "Fitted value is too small !"},
        {1, "abc", "Fitted value is too small !"},
        {1, "1", nullptr},
        {4, "1:0", "The zoom value in string can not less than 1 !"},
        {4, "0:5", "The zoom value in string can not less than 1 !"},
        {4, "-1:2", "The zoom value in string can not less than 1 !"},
        {4, "1/2", "The zoom value format is not corrected !"},
        {4, "1:2", nullptr},
        {4, "3:2", nullptr},
    };
    for (const Case& c : cases)
    {
        MessageBoxRecorder boxes;
        CMyPrintDialog dialog(nullptr, nullptr, 0, 18, "1:2");
        bool stayed = false;
        ModalDialogDriver user([&](wxDialog* d) {
            ChooseMode(d, c.mode);
            EnterText(d, "zoomValue", c.text);
            PressButton(d, wxID_OK);
            stayed = d->IsModal();
            if (stayed)
                PressButton(d, wxID_CANCEL);
        });
        const int answer = dialog.ShowModal();
        if (c.message)
        {
            EXPECT_TRUE(stayed) << c.text;
            EXPECT_EQ(answer, wxID_CANCEL) << c.text;
            ASSERT_EQ(boxes.Shown().size(), 1u) << c.text;
            EXPECT_EQ(boxes.Shown()[0].text, c.message);
            EXPECT_EQ(boxes.Shown()[0].caption, "Information");
            EXPECT_TRUE(boxes.Shown()[0].style & wxICON_INFORMATION);
        }
        else
        {
            EXPECT_EQ(answer, wxID_OK) << c.text;
            EXPECT_TRUE(boxes.Shown().empty()) << c.text;
            int mode = -1;
            float value = 0;
            wxString ratio;
            dialog.GetZoom(mode, value, ratio);
            EXPECT_EQ(mode, c.mode);
            if (c.mode == 4)
                EXPECT_EQ(ratio, c.text);
            else
                EXPECT_FLOAT_EQ(value, 1.0f);
        }
    }
}

// The printer into a file prints into the file the dialog shows (first
// "output.pdf" in the documents folder, then where the last PDF file
// went); a bare name lies there, a name without extension gets ".pdf", an
// empty one keeps the dialog open. The user is told where the file went.
TEST_F(MarkPrintTest, IntoAFileTheDialogNamesTheFileAndTheUserIsToldWhereItWent)
{
    ::mkdir(dir.File("prints").c_str(), 0700);
    auto d = OpenBare();
    Choose(*d, "Cloth", true);
    struct Case
    {
        const char* what;
        const char* typed; // null: cancelled
        std::string offered;
        std::string written; // empty: nothing
    };
    const Case cases[] = {
        {"cancelled", nullptr, dir.File("output.pdf"), ""},
        {"no name", "", dir.File("output.pdf"), ""},
        {"a path", "prints/cloth.pdf", dir.File("output.pdf"), dir.File("prints/cloth.pdf")},
        {"a bare name without extension", "plain", dir.File("prints/output.pdf"), dir.File("prints/plain.pdf")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        wxString offered;
        bool fileEnabled = false, stayed = false;
        ModalDialogDriver user([&](wxDialog* dialog) {
            ChooseFilePrinter(dialog);
            wxTextCtrl* file = wxDynamicCast(ControlNamed(dialog, "file"), wxTextCtrl);
            offered = file->GetValue();
            fileEnabled = file->IsEnabled() && ControlNamed(dialog, "chooseFile")->IsEnabled();
            if (c.typed)
            {
                // A path typed relative to the test's folder is given whole.
                const std::string typed = c.typed;
                EnterText(dialog, "file", typed.find('/') == std::string::npos ? wxString::FromUTF8(typed)
                                                                              : dir.WxFile(typed));
                PressButton(dialog, wxID_OK);
            }
            stayed = dialog->IsModal();
            if (stayed)
                PressButton(dialog, wxID_CANCEL);
        });
        MessageBoxRecorder boxes;
        PressButton(d.get(), CPlotMarkDlg::ID_A4);
        EXPECT_EQ(offered, wxString::FromUTF8(c.offered));
        EXPECT_TRUE(fileEnabled);
        EXPECT_EQ(stayed, c.written.empty());
        std::vector<wxString> told;
        if (c.typed && !*c.typed)
            told.push_back("Please give the name of the file to print into!");
        if (!c.written.empty())
        {
            told.push_back("The marker was printed into:\n" + wxString::FromUTF8(c.written));
            EXPECT_EQ(PageCount(c.written), 1);
        }
        EXPECT_EQ(boxes.Texts(), told);
        for (const auto& box : boxes.Shown())
            EXPECT_EQ(box.caption, "Information");
        // Nothing written where the user was not told.
        for (const char* unasked : {"output.pdf", "prints/output.pdf", "home/output.pdf", "plain.pdf"})
            EXPECT_FALSE(std::filesystem::exists(dir.File(unasked))) << unasked;
    }
}

// The files that the print would replace, the markers' beside the name
// chosen or the file chosen itself, are asked about once, listing them: No
// prints nothing and leaves them as they were, Yes replaces them. No
// question is asked when none is there.
TEST_F(MarkPrintTest, FilesThatThePrintWouldReplaceAreAskedAboutOnce)
{
    AddMarker("Second", 8);
    AddMarker("Third", 8);
    dir.Write("out-Cloth.pdf", "earlier Cloth");
    dir.Write("out-Third.pdf", "earlier Third");
    auto d = OpenBare();
    Choose(*d, "Cloth", true);
    Choose(*d, "Second", true);
    Choose(*d, "Third", true);
    Answer a;
    a.file = dir.WxFile("out.pdf");
    PrintWith(*d, a, wxNO);
    const wxString question = "The folder already holds files of these names:\nout-Cloth.pdf\nout-Third.pdf\n"
                              "Replace them with the printed markers?";
    ASSERT_EQ(m_told.size(), 1u);
    EXPECT_EQ(m_told[0].text, question);
    EXPECT_EQ(m_told[0].style & (wxYES_NO | wxNO_DEFAULT), wxYES_NO | wxNO_DEFAULT);
    EXPECT_EQ(dir.Read("out-Cloth.pdf"), "earlier Cloth");
    EXPECT_EQ(dir.Read("out-Third.pdf"), "earlier Third");
    EXPECT_FALSE(std::filesystem::exists(Pdf("out-Second.pdf")));
    EXPECT_TRUE(HiddenFiles(dir.Path()).empty());

    PrintWith(*d, a, wxYES);
    ASSERT_EQ(m_told.size(), 2u);
    EXPECT_EQ(m_told[0].text, question);
    EXPECT_EQ(m_told[1].text, "The marker was printed into:\n" + dir.WxFile("out-Cloth.pdf") + "\n" +
                                  dir.WxFile("out-Second.pdf") + "\n" + dir.WxFile("out-Third.pdf"));
    for (const char* name : {"Cloth", "Second", "Third"})
        EXPECT_EQ(PageCount(Pdf(std::string("out-") + name + ".pdf")), 1) << name;

    // One marker, into the file chosen.
    Choose(*d, "Second", false);
    Choose(*d, "Third", false);
    dir.Write("one.pdf", "earlier one");
    a.file = dir.WxFile("one.pdf");
    PrintWith(*d, a, wxNO);
    ASSERT_EQ(m_told.size(), 1u);
    EXPECT_EQ(m_told[0].text, "The folder already holds files of these names:\none.pdf\nReplace them with the "
                              "printed markers?");
    EXPECT_EQ(dir.Read("one.pdf"), "earlier one");
}

// A marker whose file cannot be written (a folder stands under its name) is
// named, with its file and why, and "The marker was printed into:" lists
// only the files this print wrote, not what is found under a chosen name.
// No part of the failed file is left.
TEST_F(MarkPrintTest, AMarkerWhoseFileFailsIsNamedAndOnlyWhatThisPrintWroteIsListed)
{
    AddMarker("Second", 8);
    std::filesystem::create_directory(dir.File("way-Second.pdf"));
    auto d = OpenBare();
    Choose(*d, "Cloth", true);
    Choose(*d, "Second", true);
    Answer a;
    a.file = dir.WxFile("way.pdf");
    PrintWith(*d, a);
    ASSERT_EQ(m_told.size(), 1u);
    EXPECT_EQ(m_told[0].caption, "Information");
    EXPECT_TRUE(m_told[0].style & wxICON_WARNING);
    EXPECT_EQ(m_told[0].text, "The marker was printed into:\n" + dir.WxFile("way-Cloth.pdf") +
                                  "\n\nThe marker Second could not be printed into:\n" + dir.WxFile("way-Second.pdf") +
                                  "\n" + wxSysErrorMsgStr(EISDIR));
    EXPECT_EQ(PageCount(Pdf("way-Cloth.pdf")), 1);
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("way-Second.pdf")));
    EXPECT_TRUE(HiddenFiles(dir.Path()).empty());
}

// A PDF cut short (a full disk: cairo does not say when its last writes
// fail) is not taken for a whole one.
TEST_F(MarkPrintTest, APdfCutShortIsNotWhole)
{
    wxPrintData data;
    data.SetPrintMode(wxPRINT_MODE_FILE);
    data.SetFilename(dir.WxFile("whole.pdf"));
    PLOTFILE entry;
    entry.Init();
    entry.SetName("Cloth");
    ASSERT_TRUE(OpenBare()->PrintFitPaper(data, entry, 1));
    const std::string whole = dir.Read("whole.pdf");
    ASSERT_GT(whole.size(), 300u);
    EXPECT_TRUE(CMarkPrinter::IsWholePdf(dir.WxFile("whole.pdf")));
    struct Case
    {
        const char* what;
        std::string bytes;
        bool isWhole;
    };
    const Case cases[] = {
        {"cut at 300 bytes", whole.substr(0, 300), false},
        {"cut inside its end mark", whole.substr(0, whole.rfind("%%EOF") + 3), false},
        {"empty", "", false},
        {"whole with blanks after its end", whole + "\r\n \n", true},
    };
    for (const Case& c : cases)
    {
        dir.Write("case.pdf", c.bytes);
        EXPECT_EQ(CMarkPrinter::IsWholePdf(dir.WxFile("case.pdf")), c.isWhole) << c.what;
    }
    EXPECT_FALSE(CMarkPrinter::IsWholePdf(dir.WxFile("missing.pdf")));
}

TEST_F(MarkPrintTest, CancelStoresAndPrintsNothing)
{
    auto d = OpenBare();
    Choose(*d, "Cloth", true);
    ModalDialogDriver user([&](wxDialog* dialog) {
        ChooseMode(dialog, 3);
        PressButton(dialog, wxID_CANCEL);
    });
    PressButton(d.get(), CPlotMarkDlg::ID_A4);
    EXPECT_FALSE(wxFileExists(CSetting::GetPrintFile()));
    EXPECT_TRUE(std::filesystem::is_empty(dir.File("home")) || !std::filesystem::exists(dir.File("home/output.pdf")));
}

TEST_F(MarkPrintTest, PrintDatKeepsWhatWasConfirmed)
{
    // Before: FitWidth at 25 cm.
    CSetting::SetPrintData(wxPrintData(), 1, 25, "1:2");
    auto d = OpenBare();
    Answer a;
    a.file = dir.WxFile("unused.pdf");
    a.mode = 4;
    a.text = "3:2";
    a.hasText = true;
    a.copies = 2;
    PrintWith(*d, a);

    wxPrintData data;
    int mode = -1;
    float value = 0;
    wxString ratio;
    CSetting::GetPrintData(data, mode, value, ratio);
    EXPECT_EQ(mode, 4);
    EXPECT_FLOAT_EQ(value, 25);
    EXPECT_EQ(ratio, "3:2");
    EXPECT_EQ(data.GetPrinterName(), FilePrinter());
    EXPECT_EQ(data.GetNoCopies(), 2);
    EXPECT_EQ(data.GetPrintMode(), wxPRINT_MODE_FILE);
    // No row was ticked: nothing printed.
    EXPECT_FALSE(std::filesystem::exists(Pdf("unused.pdf")));
}

// Print settings that cannot be saved (a folder in the place of
// "Print.dat") are said as System > Setup Print says it, and the markers are
// printed as chosen.
TEST_F(MarkPrintTest, PrintSettingsThatCannotBeSavedAreSaid)
{
    const UnsavableSettings unsavable(CSetting::GetPrintFile());
    auto d = OpenBare();
    Choose(*d, "Cloth", true);
    Answer a;
    a.file = dir.WxFile("kept.pdf");
    PrintWith(*d, a);
    ASSERT_EQ(m_told.size(), 2u);
    unsavable.ExpectSaid(m_told[0], false);
    EXPECT_EQ(m_told[1].text, "The marker was printed into:\n" + dir.WxFile("kept.pdf"));
    EXPECT_EQ(PageCount(Pdf("kept.pdf")), 1);
}

TEST_F(MarkPrintTest, StoredZoomOpensWithinItsRange)
{
    struct Case
    {
        int mode;
        float value;
        const char* ratio;
        int shownMode;
        const char* shown;
        const char* unit;
    };
    const Case cases[] = {
        {1, 0.5f, "1:2", 1, "18.00", "CM"},
        {2, 25, "1:2", 2, "25.00", "CM"},
        {4, 25, "", 4, "1:2", ""},
        {7, 25, "3:2", 4, "3:2", ""},
        {-3, 25, "3:2", 0, "", ""},
        {3, 25, "3:2", 3, "", ""},
    };
    for (const Case& c : cases)
    {
        CMyPrintDialog dialog(nullptr, nullptr, c.mode, c.value, c.ratio);
        const wxChoice* choice = wxDynamicCast(dialog.FindWindow(CMyPrintDialog::ID_ZOOM_MODE), wxChoice);
        EXPECT_EQ(choice->GetSelection(), c.shownMode) << c.mode;
        EXPECT_EQ(ZoomText(&dialog), c.shown) << c.mode;
        EXPECT_EQ(wxDynamicCast(dialog.FindWindow(CMyPrintDialog::ID_ZOOM_UNIT), wxStaticText)->GetLabel(), c.unit);
        EXPECT_EQ(dialog.FindWindow(CMyPrintDialog::ID_ZOOM_VALUE)->IsEnabled(),
                  c.shownMode == 1 || c.shownMode == 2 || c.shownMode == 4);
        EXPECT_EQ(choice->GetString(4), "Custom...");
    }
}
