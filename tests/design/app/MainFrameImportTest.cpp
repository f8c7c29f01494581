// The main frame's imports as the user gives them, the file dialogs and the
// import dialogs answered on the screen: an older garment file, a plot file
// turned into lines, splines and pieces, and a DXF file; and what a failed
// import leaves behind.
#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include "design/app/DesignApp.h"
#include "design/exchange/HpglOptionDlg.h"
#include "design/exchange/ImportDxfDlg.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/Line.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/Setting.h"
#include "garvel/garment/Column.h"
#include "garvel/marker/PieceDataManage.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointManage.h"
#include "tests/design/app/FrameCommandFixture.h"
#include "tests/design/exchange/DxfFixture.h"
#include "tests/design/exchange/HpglPlots.h"
#include "tests/support/FileDialogListing.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/PolylineHelpers.h"
#include "tests/support/TestData.h"
#include "tests/support/TextWatch.h"

namespace {
const wxString DxfSection = wxS("ImportDXF");

class MainFrameImportTest : public FrameCommandTest
{
protected:
    // The plot dialog closed once its extraction is done.
    static DialogScript::Action ClosePlot()
    {
        return [](wxDialog* d) {
            CHpglOptionDlg* dialog = dynamic_cast<CHpglOptionDlg*>(d);
            ASSERT_NE(dialog, nullptr);
            wxTheApp->ProcessPendingEvents();
            Run(30, [dialog] { return !dialog->IsExtracting(); });
            Run(0.1);
            dialog->Close();
        };
    }
    // The DXF dialog given the two paths and the unit, then OK or Cancel.
    static DialogScript::Action DxfDialog(const wxString& dxf, const wxString& zid, int unit, int button,
                                          int* shownUnit = nullptr)
    {
        return [=](wxDialog* d) {
            CImportDxfDlg* dialog = dynamic_cast<CImportDxfDlg*>(d);
            ASSERT_NE(dialog, nullptr);
            if (shownUnit)
                *shownUnit = dialog->m_unit->GetSelection();
            dialog->m_dxfPath->SetValue(dxf);
            dialog->m_garmentPath->SetValue(zid);
            if (unit >= 0)
                dialog->m_unit->SetSelection(unit);
            Run(0.1);
            PressButton(dialog, button);
        };
    }

    static std::string Square()
    {
        DxfFixture f;
        f.BeginBlock("FRONT");
        f.Polyline("1", {{0, 0, ""}, {10, 0, ""}, {10, 10, ""}, {0, 10, ""}}, true);
        f.EndBlock();
        return f.Dxf();
    }

    // The command with its dialogs answered in turn.
    void Answered(int id, const std::vector<DialogScript::Action>& answers)
    {
        DialogScript script;
        for (const DialogScript::Action& answer : answers)
            script.Then(answer);
        Command(id);
        EXPECT_EQ(script.Left(), 0u);
    }

    CDataManage* Store() { return Garment().GetActionList()->GetDM(); }
    // The names of the size table's columns, the last the placeholder.
    wxString Sizes()
    {
        wxString out;
        CGrid* grid = Garment().GetSizeGrid();
        for (int i = 0; i < grid->GetColumnCount(); ++i)
            out += grid->GetColumn(i)->GetName() + wxS(" ");
        return out;
    }
};
} // namespace

TEST_F(MainFrameImportTest, APlotBecomesAOneSizeFreeHandGarmentOfLinesASplineAndAPiece)
{
    MessageBoxRecorder boxes(wxYES);
    // A rectangle 4 by 2 inches and a gentle curve of five points inside.
    using HpglPlots::IntPoints;
    const IntPoints rectangle{{0, 0}, {4000, 0}, {4000, 2000}, {0, 2000}, {0, 0}};
    const IntPoints curve{{1000, 1000}, {1500, 1100}, {2000, 1150}, {2500, 1100}, {3000, 1000}};
    dir.Write("coat.plt", HpglPlots::Hpgl({rectangle, curve}));
    Answered(CMainFrame::ID_IMPORT_PLT, {File(dir.WxFile("coat.plt")), File(dir.WxFile("coat.zid")), ClosePlot()});
    ASSERT_TRUE(Garment().IsValid());
    EXPECT_EQ(Garment().GetFile(), dir.WxFile("coat.zid"));
    EXPECT_EQ(Sizes(), wxS("S ... "));
    EXPECT_EQ(Garment().GetSizeGrid()->GetPrimary(false), wxS("S"));
    EXPECT_EQ(Garment().GetSizeGrid()->GetUnit(), UNIT_CM);
    EXPECT_FALSE(Garment().IsUseActList());

    CDataManage* store = Store();
    std::set<CPointF*> lineEnds;
    int lines = 0, splines = 0;
    unsigned long cursor = 0;
    for (CDataObj* obj = store->GetFirstObject(cursor); obj; obj = store->GetNextObject(cursor))
    {
        if (obj->IsLine())
        {
            ++lines;
            lineEnds.insert(static_cast<CLine*>(obj)->GetPt1());
            lineEnds.insert(static_cast<CLine*>(obj)->GetPt2());
        }
        else if (obj->IsSpline())
        {
            ++splines;
            CSpline* spline = static_cast<CSpline*>(obj);
            EXPECT_TRUE(spline->IsOnlyUsePts());
            EXPECT_EQ(spline->GetPointCount(), 5);
        }
    }
    EXPECT_EQ(lines, 4);
    EXPECT_EQ(splines, 1);
    // The four sides share their corners.
    EXPECT_EQ(lineEnds.size(), 4u);
    EXPECT_EQ(store->GetPM()->GetPointCount(), 9);

    CPiece* piece = store->GetPiece(wxString::FromUTF8("裁片-1"));
    ASSERT_NE(piece, nullptr);
    const float width = 4 * 2.54f;
    EXPECT_EQ(piece->GetPieceNum(), 1);
    EXPECT_TRUE(piece->IsMakeOrgPiece());
    EXPECT_FALSE(piece->IsMakeMirrorPiece());
    EXPECT_EQ(piece->GetGrainAngle(), 0);
    float dx = 1, dy = 1;
    piece->GetGrainPos(dx, dy);
    EXPECT_NEAR(dx, -width / 4, 1e-4);
    EXPECT_EQ(dy, 0);
    EXPECT_NEAR(piece->GetGrainLength(), width / 2, 1e-4);
    int frame = 0, inner = 0;
    cursor = 0;
    for (CDataObj* obj = store->GetFirstObject(cursor); obj; obj = store->GetNextObject(cursor))
    {
        frame += piece->IsFrameObj(obj->GetID());
        inner += piece->IsInnerObj(obj->GetID());
    }
    EXPECT_EQ(frame, 4);
    EXPECT_EQ(inner, 1);

    // Saved at once, with its piece for the marker, which shows the name of
    // the document's own file.
    CPieceDataManage saved, made;
    EXPECT_TRUE(CGarment::LoadPieceData(dir.WxFile("coat.zid"), saved));
    ASSERT_EQ(saved.GetDataCount(), 1);
    made.GenMarkData(&Garment(), false);
    ASSERT_EQ(made.GetDataCount(), 1);
    const CPolylineFArray& name = *saved.GetDataAt(0)->GetCharGarment();
    const CPolylineFArray& expected = *made.GetDataAt(0)->GetCharGarment();
    ASSERT_EQ(name.GetCount(), expected.GetCount());
    ASSERT_GT(name.GetCount(), 0u);
    for (unsigned i = 0; i < name.GetCount(); ++i)
        EXPECT_EQ(PolylineHelpers::PointsOf(name[i]), PolylineHelpers::PointsOf(expected[i]));
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_FALSE(std::filesystem::exists(dir.File(".coat.zid.new")));
}

TEST_F(MainFrameImportTest, AnEmptyPlotInStructureModeGivesAnEmptyGarmentAndInPieceModeNone)
{
    MessageBoxRecorder boxes(wxYES);
    dir.Write("empty.plt", "");
    for (bool structure : {true, false})
    {
        SCOPED_TRACE(structure);
        CSetting::SetIniBool(wxS("HpglOption"), wxS("NoPiece"), structure);
        dir.Write("empty.zid", "mine");
        Answered(CMainFrame::ID_IMPORT_PLT,
                 {File(dir.WxFile("empty.plt")), File(dir.WxFile("empty.zid")), ClosePlot()});
        if (structure)
        {
            ASSERT_TRUE(Garment().IsValid());
            EXPECT_EQ(Sizes(), wxS("S ... "));
            EXPECT_EQ(Store()->GetObjectCount(), 0);
            EXPECT_TRUE(CGarment::IsValidData(dir.WxFile("empty.zid")));
            Command(CMainFrame::ID_CLOSE);
        }
        else
        {
            // Nothing to import: no document, and the file is left alone.
            EXPECT_FALSE(Garment().IsValid());
            EXPECT_EQ(dir.Read("empty.zid"), "mine");
        }
    }
}

TEST_F(MainFrameImportTest, ADxfImportTakesItsOptionsFromTheSettingsAndWritesThemBack)
{
    MessageBoxRecorder boxes(wxYES);
    dir.Write("front.dxf", Square());
    CSetting::SetIniBool(DxfSection, wxS("Smooth"), true);
    int shown = -1;
    Answered(CMainFrame::ID_IMPORT_DXF,
             {DxfDialog(dir.WxFile("front.dxf"), dir.WxFile("front.zid"), 1, wxID_OK, &shown)});
    EXPECT_EQ(shown, 0);
    ASSERT_TRUE(Garment().IsValid());
    EXPECT_EQ(Garment().GetFile(), dir.WxFile("front.zid"));
    EXPECT_EQ(Garment().GetSizeGrid()->GetUnit(), UNIT_MM);
    EXPECT_TRUE(Garment().IsDxfFile());
    EXPECT_NE(Store()->GetPiece(wxS("FRONT")), nullptr);
    EXPECT_EQ(CSetting::GetIniInt(DxfSection, wxS("Unit"), -1), 1);
    EXPECT_TRUE(CSetting::GetIniBool(DxfSection, wxS("Smooth"), false));
    // Saved at once with its piece data, and in the recent files.
    CPieceDataManage saved;
    EXPECT_TRUE(CGarment::LoadPieceData(dir.WxFile("front.zid"), saved));
    EXPECT_EQ(saved.GetDataCount(), 1);
    wxArrayString recent;
    CSetting::GetRecentFiles(wxS("DesignFiles"), recent);
    ASSERT_FALSE(recent.empty());
    EXPECT_EQ(recent[0], dir.WxFile("front.zid"));

    // The next dialog starts on "&MM"; Cancel changes nothing, and a unit
    // out of range counts as centimetre.
    for (int stored : {1, 7})
    {
        SCOPED_TRACE(stored);
        CSetting::SetIniInt(DxfSection, wxS("Unit"), stored);
        Answered(CMainFrame::ID_IMPORT_DXF, {DxfDialog(wxString(), wxString(), 2, wxID_CANCEL, &shown)});
        EXPECT_EQ(shown, stored == 1 ? 1 : 0);
        EXPECT_EQ(CSetting::GetIniInt(DxfSection, wxS("Unit"), -1), stored == 1 ? 1 : 0);
        EXPECT_TRUE(CSetting::GetIniBool(DxfSection, wxS("Smooth"), false));
        EXPECT_FALSE(CSetting::GetIniBool(DxfSection, wxS("AutoSort"), true));
        EXPECT_FALSE(Garment().IsValid());
    }
}

// A DXF naming a rule table with no file of that name beside it: the
// import asks for the rule file ("Select rule file") before it shows its
// busy message, which would lie over the chooser. Cancel leaves the sizes
// of the blocks' SIZE texts (none: the base size alone); a rule file
// chosen gives its own.
TEST_F(MainFrameImportTest, TheRuleFileIsAskedForBeforeTheBusyMessageShows)
{
    MessageBoxRecorder boxes(wxYES);
    std::filesystem::create_directories(dir.File("rules"));
    dir.Write("rules/graded.rul", "SIZE LIST: S M L\nSAMPLE SIZE: M\nRULE: DELTA 1\n-1,0 0,0 1,0\nEND\n");
    const struct
    {
        const char* what;
        std::vector<std::string> blockSizes;
        std::string answer;
        wxString sizes;
    } cases[] = {
        {"Cancel, blocks without sizes", {"", ""}, "", wxS("S ... ")},
        {"Cancel, blocks of sizes M and L", {"M", "L"}, "", wxS("M L ... ")},
        {"a rule file chosen", {"", ""}, "rules/graded.rul", wxS("S M L ... ")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        DxfFixture f;
        for (size_t i = 0; i < c.blockSizes.size(); ++i)
        {
            f.BeginBlock("PIECE" + std::to_string(i));
            f.Polyline("1", {{0, 0, ""}, {10, 0, ""}, {10, 10, ""}, {0, 10, ""}}, true);
            if (!c.blockSizes[i].empty())
                f.Text("Size: " + c.blockSizes[i]);
            f.EndBlock();
        }
        f.Entities();
        f.Text("GRADE RULE TABLE: coat");
        dir.Write("coat.dxf", f.Dxf());
        std::filesystem::remove(dir.File("coat.zid"));

        TextWatch busy(wxGetTranslation("Now is generating grid data ..."));
        wxString asked;
        bool busyWhileAsked = true;
        Answered(CMainFrame::ID_IMPORT_DXF,
                 {DxfDialog(dir.WxFile("coat.dxf"), dir.WxFile("coat.zid"), 0, wxID_OK), [&](wxDialog* d) {
                      wxFileDialog* chooser = dynamic_cast<wxFileDialog*>(d);
                      ASSERT_NE(chooser, nullptr);
                      asked = chooser->GetMessage();
                      busyWhileAsked = busy.Seen() || busy.Shown();
                      File(c.answer.empty() ? wxString() : dir.WxFile(c.answer))(d);
                  }});
        EXPECT_EQ(asked, wxGetTranslation("Select rule file"));
        EXPECT_FALSE(busyWhileAsked);
        ASSERT_TRUE(Garment().IsValid());
        EXPECT_EQ(Sizes(), c.sizes);
        EXPECT_EQ(boxes.Texts(), std::vector<wxString>{});
        Command(CMainFrame::ID_CLOSE);
    }
}

// Older garment files and plot files come from other systems in any letter
// case: Import Gmt's and Import Plt's choosers list them all.
TEST_F(MainFrameImportTest, TheSourceChoosersListTheirFilesInAnyLetterCase)
{
    const struct
    {
        int command;
        const char* files;
        const char* listed;
    } cases[] = {
        {CMainFrame::ID_IMPORT_GMT, "A.GMT b.Gmt c.gmt d.zid e.gmt.bak", "A.GMT b.Gmt c.gmt"},
        {CMainFrame::ID_IMPORT_PLT, "A.PLT b.Plo c.PRN d.hpg e.HP2 f.plt g.txt", "A.PLT b.Plo c.PRN d.hpg e.HP2 f.plt"},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.listed);
        const std::string folder = "from" + std::to_string(++n);
        std::filesystem::create_directories(dir.File(folder));
        for (const wxString& name : wxSplit(wxString::FromUTF8(c.files), ' '))
            dir.Write(folder + "/" + name.utf8_string(), "0");
        wxArrayString listed;
        Answered(c.command, {[&](wxDialog* d) {
                     wxFileDialog* chooser = dynamic_cast<wxFileDialog*>(d);
                     ASSERT_NE(chooser, nullptr);
                     chooser->SetDirectory(dir.WxFile(folder));
                     const wxArrayString expected = wxSplit(wxString::FromUTF8(c.listed), ' ');
                     Run(10, [&] { return FileDialogListing(chooser) == expected; });
                     listed = FileDialogListing(chooser);
                     chooser->EndModal(wxID_CANCEL);
                 }});
        EXPECT_EQ(wxJoin(listed, ' ').utf8_string(), c.listed);
        EXPECT_FALSE(Garment().IsValid());
    }
}

// Rule files come from other systems in any letter case, the suite's own
// named "<name>.RUL": the rule file chooser lists them all, and the one
// chosen gives its sizes.
TEST_F(MainFrameImportTest, TheRuleFileChooserListsRuleFilesInAnyLetterCase)
{
    MessageBoxRecorder boxes(wxYES);
    const std::string rules = "SIZE LIST: S M L\nSAMPLE SIZE: M\nRULE: DELTA 1\n-1,0 0,0 1,0\nEND\n";
    std::filesystem::create_directories(dir.File("in"));
    for (const char* name : {"A.RUL", "b.Rul", "c.rul", "d.SIZ", "e.Txt", "f.dxf", "g.rulx"})
        dir.Write(std::string("in/") + name, rules);
    DxfFixture f;
    f.BeginBlock("PIECE");
    f.Polyline("1", {{0, 0, ""}, {10, 0, ""}, {10, 10, ""}, {0, 10, ""}}, true);
    f.EndBlock();
    f.Entities();
    f.Text("GRADE RULE TABLE: coat");
    dir.Write("in/coat.dxf", f.Dxf());

    wxArrayString listed;
    Answered(CMainFrame::ID_IMPORT_DXF,
             {DxfDialog(dir.WxFile("in/coat.dxf"), dir.WxFile("in/coat.zid"), 0, wxID_OK), [&](wxDialog* d) {
                  wxFileDialog* chooser = dynamic_cast<wxFileDialog*>(d);
                  ASSERT_NE(chooser, nullptr);
                  const wxArrayString expected = wxSplit(wxS("A.RUL b.Rul c.rul d.SIZ e.Txt"), ' ');
                  Run(10, [&] { return FileDialogListing(chooser) == expected; });
                  listed = FileDialogListing(chooser);
                  File(dir.WxFile("in/A.RUL"))(d);
              }});
    EXPECT_EQ(wxJoin(listed, ' ').utf8_string(), "A.RUL b.Rul c.rul d.SIZ e.Txt");
    ASSERT_TRUE(Garment().IsValid());
    EXPECT_EQ(Sizes(), wxS("S M L ... "));
    EXPECT_EQ(boxes.Texts(), std::vector<wxString>{});
}

TEST_F(MainFrameImportTest, AFailedImportLeavesNoDocumentAndTheOldFileAsItWas)
{
    MessageBoxRecorder boxes(wxYES);
    dir.Write("damaged.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n");
    dir.Write("old.zid", "the old document");
    Answered(CMainFrame::ID_IMPORT_DXF, {DxfDialog(dir.WxFile("damaged.dxf"), dir.WxFile("old.zid"), 0, wxID_OK)});
    ASSERT_FALSE(boxes.Shown().empty());
    EXPECT_EQ(boxes.Shown().back().text, wxS("Fail to import dxf file !"));
    EXPECT_FALSE(Garment().IsValid());
    EXPECT_EQ(dir.Read("old.zid"), "the old document");

    // An older garment file that cannot be read: its own message, no
    // document, the old file kept and nothing left beside it.
    boxes.Clear();
    dir.Write("bad.gmt", "not a garment");
    Answered(CMainFrame::ID_IMPORT_GMT, {File(dir.WxFile("bad.gmt")), File(dir.WxFile("old.zid"))});
    EXPECT_FALSE(Garment().IsValid());
    EXPECT_EQ(dir.Read("old.zid"), "the old document");
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        files += entry.path().filename().string().find(".new") != std::string::npos;
    EXPECT_EQ(files, 0u);
}

// A garment file holds values up to 1e6 either side of 0 in its unit, which
// the DXF's coordinates are taken in as they stand. A DXF that would put a
// larger value into the garment, as a vertex, a circle's reach, or a label's
// place from its piece's centre, is refused with the value named, and
// nothing is imported; within the limit, in millimetres too, the garment
// opens again.
TEST_F(MainFrameImportTest, ADxfHoldingMoreThanAGarmentFileHoldsIsRefused)
{
    MessageBoxRecorder boxes(wxYES);
    const auto square = [](double x, double y) {
        DxfFixture f;
        f.BeginBlock("FRONT");
        f.Polyline("1", {{x, y, ""}, {x + 10, y, ""}, {x + 10, y + 10, ""}, {x, y + 10, ""}}, true);
        return f;
    };
    DxfFixture circle = square(0, 0);
    circle.Group(0, "CIRCLE");
    circle.Group(8, "1");
    circle.Number(10, 9e5);
    circle.Number(20, 0);
    circle.Number(40, 2e5);
    DxfFixture label = square(8e5, 0);
    label.Text("Comment: far", -9e5, 0);
    const struct
    {
        const char* what;
        std::string dxf;
        int unit;
        const char* value;
    } cases[] = {
        {"a vertex at 8.9e12", TestData(__FILE__, "far-vertex.dxf"), 0, "8.88889e+12"},
        {"a circle reaching 1.1e6", (circle.EndBlock(), circle.Dxf()), 0, "1.1e+06"},
        {"a label 1.7e6 from its piece", (label.EndBlock(), label.Dxf()), 0, "-1.7e+06"},
        {"a square at 1.5e6 mm", [&] { DxfFixture f = square(1.5e6, 0); f.EndBlock(); return f.Dxf(); }(), 1,
         "1.5e+06"},
        {"a square at 9e5 mm", [&] { DxfFixture f = square(9e5, 0); f.EndBlock(); return f.Dxf(); }(), 1, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.dxf.empty());
        boxes.Clear();
        dir.Write("big.dxf", c.dxf);
        dir.Write("big.zid", "mine");
        Answered(CMainFrame::ID_IMPORT_DXF, {DxfDialog(dir.WxFile("big.dxf"), dir.WxFile("big.zid"), c.unit, wxID_OK)});
        if (c.value)
        {
            const wxString told = wxString::Format(
                wxGetTranslation("The dxf file holds the value %s, beyond what a garment file can hold (%s either "
                                 "side of 0); nothing is imported !"),
                c.value, "1e+06");
            // After the dialog's question about replacing the old file.
            ASSERT_EQ(boxes.Texts().size(), 2u);
            EXPECT_EQ(boxes.Texts()[1], told);
            EXPECT_FALSE(Garment().IsValid());
            EXPECT_EQ(dir.Read("big.zid"), "mine");
            continue;
        }
        ASSERT_TRUE(Garment().IsValid());
        EXPECT_EQ(Garment().GetSizeGrid()->GetUnit(), UNIT_MM);
        CGarment again;
        EXPECT_TRUE(again.Load(dir.WxFile("big.zid")));
        Command(CMainFrame::ID_CLOSE);
    }
    size_t left = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        left += entry.path().filename().string().find(".new") != std::string::npos;
    EXPECT_EQ(left, 0u);
}

TEST_F(MainFrameImportTest, AnOlderGarmentReplacesTheZidOfItsNameAndNoKeepsTheOpenGarment)
{
    const std::string old = TestData(__FILE__, "old.gmt");
    ASSERT_FALSE(old.empty());
    dir.Write("coat.gmt", old);
    dir.Write("coat.zid", "the old document");
    MessageBoxRecorder boxes(wxYES);
    Answered(CMainFrame::ID_IMPORT_GMT, {File(dir.WxFile("coat.gmt")), File(dir.WxFile("coat.zid"))});
    ASSERT_TRUE(Garment().IsValid());
    EXPECT_EQ(Garment().GetFile(), dir.WxFile("coat.zid"));
    EXPECT_TRUE(CGarment::IsValidData(dir.WxFile("coat.zid")));
    EXPECT_NE(m_app->GetAutoSaveTimer(), nullptr);
    // Asked once about the document of that name, after its dialog.
    EXPECT_EQ(boxes.Texts(), std::vector<wxString>{wxS("File \"") + dir.WxFile("coat.zid") +
                                                   wxS("\" is existed ! Will you overwrite it ?")});

    // No to the close question: nothing is asked further, the garment stays.
    boxes.Clear();
    boxes.Answer(wxNO);
    {
        DialogScript script;
        Command(CMainFrame::ID_IMPORT_PLT);
        EXPECT_TRUE(script.titles.empty());
    }
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, wxS("Already opened one garment! Will you close current garment and continue?"));
    EXPECT_TRUE(Garment().IsValid());
    EXPECT_EQ(Garment().GetFile(), dir.WxFile("coat.zid"));
}

TEST_F(MainFrameImportTest, NothingElseRunsWhileThePlotIsTurnedIntoTheGarment)
{
    MessageBoxRecorder boxes(wxYES);
    std::vector<HpglPlots::IntPoints> squares;
    for (int i = 0; i < 20; ++i)
        squares.push_back(HpglPlots::Square(i * 1500, 0, 1000));
    dir.Write("many.plt", HpglPlots::Hpgl(squares));
    // Ticks while the document is still being built beside its target: the
    // main window must not take input then (nor may an automatic save run).
    int ticks = 0, enabledTicks = 0;
    wxTimer probe;
    probe.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (Garment().IsValid() && Garment().GetFile().EndsWith(wxS(".new")))
        {
            ++ticks;
            enabledTicks += frame->IsEnabled();
        }
    });
    probe.Start(1);
    Answered(CMainFrame::ID_IMPORT_PLT, {File(dir.WxFile("many.plt")), File(dir.WxFile("many.zid")), ClosePlot()});
    probe.Stop();
    ASSERT_TRUE(Garment().IsValid());
    EXPECT_EQ(Store()->GetPieceCount(), 20);
    EXPECT_GT(ticks, 0);
    EXPECT_EQ(enabledTicks, 0);
    EXPECT_TRUE(frame->IsEnabled());
}

TEST_F(MainFrameImportTest, APlotLargerThanAGarmentHoldsIsRefusedAndOneWithinItOpensAgain)
{
    MessageBoxRecorder boxes(wxYES);
    using HpglPlots::IntPoints;
    // At 1000 units an inch: 3e8 units are about 7.6e5 cm, 5e8 about 1.3e6
    // and 1e9 about 2.5e6; a garment holds coordinates up to 1e6 cm.
    const struct
    {
        const char* what;
        bool structure;
        IntPoints line;
        bool taken;
    } cases[] = {
        {"a line of 1e9 as lines", true, {{0, 0}, {0, 1000000000}}, false},
        {"a square of 5e8 as a piece", false, HpglPlots::Square(0, 0, 500000000), false},
        {"a line of 3e8 as lines", true, {{0, 0}, {0, 300000000}}, true},
        {"a square of 3e8 as a piece", false, HpglPlots::Square(0, 0, 300000000), true},
    };
    // The garment file there is asked about first (Yes).
    const wxString replace = wxS("File \"") + dir.WxFile("big.zid") + wxS("\" is existed ! Will you overwrite it ?");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        boxes.Clear();
        CSetting::SetIniBool(wxS("HpglOption"), wxS("NoPiece"), c.structure);
        dir.Write("big.plt", HpglPlots::Hpgl({c.line}));
        dir.Write("big.zid", "mine");
        Answered(CMainFrame::ID_IMPORT_PLT, {File(dir.WxFile("big.plt")), File(dir.WxFile("big.zid")), ClosePlot()});
        if (!c.taken)
        {
            EXPECT_EQ(boxes.Texts(), (std::vector<wxString>{replace, wxS("The plot is too large to be imported !")}));
            EXPECT_FALSE(Garment().IsValid());
            EXPECT_EQ(dir.Read("big.zid"), "mine");
            continue;
        }
        ASSERT_TRUE(Garment().IsValid());
        EXPECT_EQ(boxes.Texts(), std::vector<wxString>{replace});
        EXPECT_GT(Store()->GetObjectCount(), 0);
        CGarment again;
        EXPECT_TRUE(again.Load(dir.WxFile("big.zid")));
        EXPECT_EQ(boxes.Texts(), std::vector<wxString>{replace});
        Command(CMainFrame::ID_CLOSE);
    }
}
