// The plot-file import dialog on the test's display: plot files written by
// the test, the extraction run by the dialog's worker, the preview driven
// with the pointer and the keys through the X server, the options read back
// from "Setting.ini".
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/gauge.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include "design/exchange/HpglExtraction.h"
#include "design/exchange/HpglOptionDlg.h"
#include "garvel/foundation/Setting.h"
#include "garvel/marker/PieceData.h"
#include "garvel/marker/PieceDataManage.h"
#include "output/PolylineFArray.h"
#include "tests/design/app/AppFixture.h"
#include "tests/design/canvas/ScreenPixels.h"
#include "tests/design/exchange/HpglPlots.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/MessageCatalogue.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/WindowEvents.h"

// Last: its macros clash with the names above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

using HpglPlots::Square;
using PolylineHelpers::IntPoints;

namespace {
// The square of a 1000-unit side, drawn as one polyline.
const char* const SquarePlot = "IN;PU0,0;PD1000,0,1000,1000,0,1000,0,0;PU;";

class HpglOptionDlgTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        if (!getenv("DISPLAY"))
            GTEST_SKIP() << "the dialog needs a display";
    }

    void TearDown() override
    {
        m_dlg.reset();
        AppTest::TearDown();
    }

    CHpglOptionDlg* Make()
    {
        m_dlg = std::make_unique<CHpglOptionDlg>(nullptr, CHpglOptionDlg::ID, wxS("Import hpgl file"),
                                                 wxDefaultPosition, wxSize(400, 300));
        return m_dlg.get();
    }

    // The dialog made and shown (not modal), the plot file written and
    // loaded: the extraction is asked for, not yet started.
    CHpglOptionDlg* Load(const std::string& hpgl)
    {
        Make();
        m_dlg->Show();
        Run(2, [this] { return m_dlg->GetPreview()->IsShownOnScreen(); });
        dir.Write("coat.plt", hpgl);
        m_dlg->LoadFile(dir.WxFile("coat.plt"), &m_pieces);
        return m_dlg.get();
    }
    // The same, and the first extraction done.
    CHpglOptionDlg* Open(const std::string& hpgl)
    {
        Load(hpgl);
        Extracted();
        return m_dlg.get();
    }

    // Lets the extraction asked for start and waits for its end.
    void Extracted()
    {
        wxTheApp->ProcessPendingEvents();
        Run(30, [this] { return !m_dlg->IsExtracting(); });
        ASSERT_FALSE(m_dlg->IsExtracting());
        Run(0.1);
    }

    template <typename T> T* Control(int id) { return dynamic_cast<T*>(m_dlg->FindWindow(id)); }

    void Command(wxEventType type, int id)
    {
        wxCommandEvent event(type, id);
        event.SetEventObject(m_dlg->FindWindow(id));
        m_dlg->GetEventHandler()->ProcessEvent(event);
    }
    void Mode(int id) { Command(wxEVT_TOOL, id); }
    // Types the text into the field and presses Enter there.
    void Enter(int id, const wxString& text)
    {
        wxTextCtrl* field = Control<wxTextCtrl>(id);
        ASSERT_NE(field, nullptr);
        field->SetValue(text);
        Command(wxEVT_TEXT_ENTER, id);
    }
    void Check(int id, bool on)
    {
        wxCheckBox* box = Control<wxCheckBox>(id);
        ASSERT_NE(box, nullptr);
        box->SetValue(on);
        wxCommandEvent event(wxEVT_CHECKBOX, id);
        event.SetEventObject(box);
        event.SetInt(on);
        box->GetEventHandler()->ProcessEvent(event);
    }

    // Where a plot point lies on the screen.
    wxPoint Screen(double x, double y) const
    {
        return m_dlg->GetPreview()->ClientToScreen(m_dlg->PlotToDevice(x, y));
    }
    static void Settle() { Run(0.15); }
    void ClickAt(double x, double y, int button = wxMOUSE_BTN_LEFT)
    {
        // A click on the spot of the one before waits out the double-click
        // time, so that two clicks stay two however fast the machine runs.
        const wxPoint spot = Screen(x, y);
        if (spot == m_lastClick && button == m_lastButton)
            Run(0.6);
        wxUIActionSimulator user;
        user.MouseMove(spot);
        Settle();
        user.MouseClick(button);
        Settle();
        m_lastClick = spot;
        m_lastButton = button;
    }
    wxPoint m_lastClick{-1, -1};
    int m_lastButton = 0;
    // A mouse event straight to the preview, as the toolkit hands it on.
    void Mouse(wxEventType type, const wxPoint& pixel, bool left = false, bool right = false)
    {
        SendMouse(m_dlg->GetPreview(), type, pixel.x, pixel.y, left, right);
    }
    void Key(int code)
    {
        wxKeyEvent key(wxEVT_CHAR);
        key.m_keyCode = code;
        key.SetEventObject(m_dlg->GetPreview());
        m_dlg->GetPreview()->GetEventHandler()->ProcessEvent(key);
    }

    std::vector<wxString> Names()
    {
        std::vector<wxString> out;
        for (int i = 0; i < m_pieces.GetDataCount(); ++i)
            out.push_back(m_pieces.GetDataAt(i)->GetName());
        return out;
    }
    int Selected() const
    {
        int n = 0;
        for (const CPolylineI* p : m_dlg->GetSelection())
            n += p != nullptr;
        return n;
    }

    CPieceDataManage m_pieces;
    std::unique_ptr<CHpglOptionDlg> m_dlg;
};

wxString U8(const char* utf8)
{
    return wxString::FromUTF8(utf8);
}

// Many closed squares in rows: a plot the worker takes a while over.
std::string ManySquares(int count)
{
    std::vector<IntPoints> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back(Square((i % 200) * 1500, (i / 200) * 1500, 1000));
    return HpglPlots::Hpgl(lines);
}

float Length(const CPolylineFBase& p)
{
    float x0, y0, x1, y1;
    p.GetPoint(0, x0, y0);
    p.GetPoint(p.GetCount() - 1, x1, y1);
    return std::hypot(x1 - x0, y1 - y0);
}
} // namespace

TEST_F(HpglOptionDlgTest, ASquareBecomesOnePieceWithTheImportsValues)
{
    Open(SquarePlot);
    ASSERT_EQ(m_pieces.GetDataCount(), 1);
    CPieceData& p = *m_pieces.GetDataAt(0);
    EXPECT_EQ(p.GetName(), U8("裁片-1"));
    EXPECT_EQ(p.GetSize(), wxS("S"));
    EXPECT_EQ(p.GetMaterial(), U8("物料"));
    EXPECT_EQ(p.GetFile(), dir.WxFile("coat.plt"));
    EXPECT_EQ(p.GetColor(), 0xCF8900u);
    EXPECT_EQ(p.GetTotal(), 1);
    EXPECT_EQ(p.GetNum(), 1);
    EXPECT_EQ(p.GetInvNum(), 0);
    EXPECT_FLOAT_EQ(p.GetTextHeight(), 0.7f);
    EXPECT_FLOAT_EQ(p.GetTextAngle(), 0);
    float warp, weft;
    p.GetShrink(warp, weft);
    EXPECT_EQ(warp, 0);
    EXPECT_EQ(weft, 0);

    // Four sides, cut at the square's turns, 2.54 cm each; the sew line
    // is the same list.
    ASSERT_EQ(p.GetFrame()->GetCount(), 4u);
    ASSERT_EQ(p.GetSew()->GetCount(), 4u);
    for (unsigned k = 0; k < 4; ++k)
    {
        EXPECT_NEAR(Length((*p.GetFrame())[k]), 2.54, 1e-5) << k;
        EXPECT_EQ(PolylineHelpers::PointsOf((*p.GetFrame())[k]), PolylineHelpers::PointsOf((*p.GetSew())[k]));
    }
    EXPECT_EQ(p.GetInner()->GetCount(), 0u);

    // The grain line at mid-height from a third to two thirds of the width,
    // and the same line as the one grain mark.
    PolylineHelpers::ExpectPoints(*p.GetDir(), PolylineHelpers::Points{{2.54f / 3, 1.27f}, {2.54f * 2 / 3, 1.27f}});
    ASSERT_EQ(p.GetDirect()->GetCount(), 1u);
    EXPECT_EQ(PolylineHelpers::PointsOf((*p.GetDirect())[0]), PolylineHelpers::PointsOf(*p.GetDir()));
    // The texts: the file's name, the piece name, material and size.
    for (const CPolylineFArray* text : {p.GetCharGarment(), p.GetCharName(), p.GetCharMaterial(), p.GetCharSize()})
        EXPECT_GT(text->GetCount(), 0u);
    EXPECT_EQ(p.GetCharShrink()->GetCount(), 0u);

    // The preview shows the plot fitted, the piece filled in its colour.
    const wxSize client = m_dlg->GetPreview()->GetClientSize();
    const double scale = std::min((client.x - 10) / 1001.0, (client.y - 10) / 1001.0);
    EXPECT_DOUBLE_EQ(m_dlg->GetViewScale(), scale);
    EXPECT_EQ(m_dlg->GetViewOrigin(), wxPoint(int(std::lround((client.x - 10 - 1001 * scale) / 2 + 5)),
                                              int(std::lround(client.y - 6 - (client.y - 10 - 1001 * scale) / 2))));
    const wxPoint middle = Screen(500, 500);
    EXPECT_EQ(ScreenPixels(middle.x, middle.y, 1, 1), (std::vector<std::array<int, 3>>{{0, 137, 207}}));
}

// The worker names the pieces in the user's language, as does the hand
// that makes one; the material is the stored word, shown translated.
TEST_F(HpglOptionDlgTest, PiecesAreNamedInTheUsersLanguage)
{
    ScopedTranslations catalogue(wxS("vestra"), {{"裁片-%d", "Piece-%d"}});
    ASSERT_TRUE(catalogue.Loaded());
    Open(HpglPlots::Hpgl({Square(0, 0, 1000), Square(2000, 0, 1000)}));
    EXPECT_EQ(Names(), (std::vector<wxString>{wxS("Piece-1"), wxS("Piece-2")}));
    EXPECT_EQ(CHpglExtraction::PieceName(3), wxS("Piece-3"));
    ASSERT_EQ(m_pieces.GetDataCount(), 2);
    EXPECT_EQ(m_pieces.GetDataAt(0)->GetMaterial(), U8("物料"));
}

TEST_F(HpglOptionDlgTest, ADpiThatIsNoPositiveIntegerExtractsAs1000)
{
    Open(SquarePlot);
    const struct
    {
        const char* dpi;
        double side;
    } cases[] = {{"0", 2.54}, {"abc", 2.54}, {"-20", 2.54}, {"500", 5.08}, {"1000", 2.54}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.dpi);
        Enter(CHpglOptionDlg::ID_DPI, c.dpi);
        Extracted();
        ASSERT_EQ(m_pieces.GetDataCount(), 1);
        ASSERT_EQ(m_pieces.GetDataAt(0)->GetFrame()->GetCount(), 4u);
        EXPECT_NEAR(Length((*m_pieces.GetDataAt(0)->GetFrame())[0]), c.side, 1e-5);
    }
}

TEST_F(HpglOptionDlgTest, TheDefaultsShowOnAFreshMachineAndEveryCloseKeepsTheOptions)
{
    dir.Write("coat.plt", SquarePlot);
    Make();
    EXPECT_EQ(Control<wxTextCtrl>(CHpglOptionDlg::ID_DPI)->GetValue(), wxS("1000"));
    EXPECT_EQ(Control<wxTextCtrl>(CHpglOptionDlg::ID_MINCLOSED)->GetValue(), wxS("0.07"));
    EXPECT_EQ(Control<wxTextCtrl>(CHpglOptionDlg::ID_MINAREA)->GetValue(), wxS("2.25"));
    for (int id : {CHpglOptionDlg::ID_REMOVEBOUNDLE, CHpglOptionDlg::ID_SIZESGRID, CHpglOptionDlg::ID_STRUCTURE})
        EXPECT_FALSE(Control<wxCheckBox>(id)->GetValue()) << id;
    EXPECT_GE(m_dlg->GetPreview()->GetSize().y, 350);
    EXPECT_EQ(m_dlg->GetMode(), CHpglOptionDlg::ID_ZOOM);

    m_dlg->LoadFile(dir.WxFile("coat.plt"), &m_pieces);
    ModalDialogDriver user([this](wxDialog*) {
        Run(30, [this] { return !m_dlg->IsExtracting() && m_pieces.GetDataCount() > 0; });
        Control<wxTextCtrl>(CHpglOptionDlg::ID_DPI)->SetValue(wxS("abc"));
        Control<wxTextCtrl>(CHpglOptionDlg::ID_MINCLOSED)->SetValue(wxS("0.1"));
        Control<wxTextCtrl>(CHpglOptionDlg::ID_MINAREA)->SetValue(wxS("3,5"));
        Control<wxCheckBox>(CHpglOptionDlg::ID_REMOVEBOUNDLE)->SetValue(true);
        Control<wxCheckBox>(CHpglOptionDlg::ID_SIZESGRID)->SetValue(true);
        m_dlg->Close();
    });
    m_dlg->ShowModal();
    EXPECT_FALSE(m_dlg->IsModal());
    EXPECT_EQ(m_pieces.GetDataCount(), 1);
    const wxString section = wxS("HpglOption");
    EXPECT_EQ(CSetting::GetIniString(section, wxS("DPI"), wxS("")), wxS("abc"));
    EXPECT_EQ(CSetting::GetIniString(section, wxS("MinDist"), wxS("")), wxS("0.1"));
    EXPECT_EQ(CSetting::GetIniString(section, wxS("MinArea"), wxS("")), wxS("3,5"));
    EXPECT_EQ(CSetting::GetIniString(section, wxS("Bound"), wxS("")), wxS("TRUE"));
    EXPECT_EQ(CSetting::GetIniString(section, wxS("AsGrid"), wxS("")), wxS("TRUE"));
    EXPECT_EQ(CSetting::GetIniString(section, wxS("NoPiece"), wxS("")), wxS("FALSE"));

    // The next dialog shows them.
    Make();
    EXPECT_EQ(Control<wxTextCtrl>(CHpglOptionDlg::ID_DPI)->GetValue(), wxS("abc"));
    EXPECT_EQ(Control<wxTextCtrl>(CHpglOptionDlg::ID_MINAREA)->GetValue(), wxS("3,5"));
    EXPECT_TRUE(Control<wxCheckBox>(CHpglOptionDlg::ID_SIZESGRID)->GetValue());
    EXPECT_FALSE(Control<wxCheckBox>(CHpglOptionDlg::ID_STRUCTURE)->GetValue());
}

TEST_F(HpglOptionDlgTest, WhileTheWorkerRunsTheDialogStaysOpenAndOnlyTheViewMayChange)
{
    Open(ManySquares(2000));
    ASSERT_EQ(m_pieces.GetDataCount(), 2000);
    const wxPoint onALine = m_dlg->PlotToDevice(500, 0);
    Mode(CHpglOptionDlg::ID_MAKEPIECE);
    MessageBoxRecorder boxes(wxYES);

    // Nothing below lets the GUI thread take the worker's end: the worker
    // counts as running throughout, however fast it is.
    Enter(CHpglOptionDlg::ID_MINAREA, wxS("2"));
    ASSERT_TRUE(m_dlg->IsExtracting());
    EXPECT_EQ(m_pieces.GetDataCount(), 0);
    m_dlg->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    for (int id : {CHpglOptionDlg::ID_DPI, CHpglOptionDlg::ID_MINCLOSED, CHpglOptionDlg::ID_MINAREA,
                   CHpglOptionDlg::ID_REMOVEBOUNDLE, CHpglOptionDlg::ID_SIZESGRID, CHpglOptionDlg::ID_STRUCTURE})
        EXPECT_FALSE(m_dlg->FindWindow(id)->IsEnabled()) << id;
    wxToolBar* tools = Control<wxToolBar>(CHpglOptionDlg::ID_TOOLBAR);
    for (int id : {CHpglOptionDlg::ID_LEECH, CHpglOptionDlg::ID_ZOOM, CHpglOptionDlg::ID_PEN,
                   CHpglOptionDlg::ID_MAKEPIECE})
        EXPECT_FALSE(tools->GetToolEnabled(id)) << id;
    EXPECT_TRUE(m_dlg->FindWindow(CHpglOptionDlg::ID_CANCEL)->IsEnabled());

    // Picking and the piece commands do nothing.
    Mouse(wxEVT_LEFT_DOWN, onALine, true);
    Mouse(wxEVT_LEFT_UP, onALine);
    EXPECT_TRUE(m_dlg->GetSelection().empty());
    Mouse(wxEVT_RIGHT_DOWN, onALine, false, true);
    Mouse(wxEVT_RIGHT_UP, onALine);
    Mouse(wxEVT_RIGHT_DCLICK, onALine);
    EXPECT_TRUE(boxes.Shown().empty());
    // The view moves.
    const double scale = m_dlg->GetViewScale();
    Mouse(wxEVT_LEFT_DCLICK, onALine);
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.m_wheelRotation = 120;
    wheel.SetEventObject(m_dlg->GetPreview());
    m_dlg->GetPreview()->GetEventHandler()->ProcessEvent(wheel);
    EXPECT_DOUBLE_EQ(m_dlg->GetViewScale(), scale + 0.001);

    // Closing is refused, but the options are kept.
    EXPECT_FALSE(m_dlg->Close());
    EXPECT_TRUE(m_dlg->IsShown());
    EXPECT_EQ(CSetting::GetIniString(wxS("HpglOption"), wxS("MinArea"), wxS("")), wxS("2"));

    Extracted();
    EXPECT_EQ(m_pieces.GetDataCount(), 2000);
    m_dlg->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(tools->GetToolEnabled(CHpglOptionDlg::ID_LEECH));
    EXPECT_TRUE(tools->GetToolState(CHpglOptionDlg::ID_MAKEPIECE));
    EXPECT_FALSE(m_dlg->FindWindow(CHpglOptionDlg::ID_CANCEL)->IsEnabled());
    EXPECT_EQ(Control<wxGauge>(CHpglOptionDlg::ID_GAUGE)->GetValue(), 0);
    EXPECT_TRUE(m_dlg->Close());
    EXPECT_FALSE(m_dlg->IsShown());
}

TEST_F(HpglOptionDlgTest, CancelStopsTheWorkerAndKeepsWhatItMade)
{
    Load(ManySquares(20000));
    wxTheApp->ProcessPendingEvents();
    ASSERT_TRUE(m_dlg->IsExtracting());
    Command(wxEVT_BUTTON, CHpglOptionDlg::ID_CANCEL);
    Extracted();
    EXPECT_LT(m_pieces.GetDataCount(), 20000);
    EXPECT_EQ(Control<wxGauge>(CHpglOptionDlg::ID_GAUGE)->GetValue(), 0);
    EXPECT_TRUE(m_dlg->Close());
}

TEST_F(HpglOptionDlgTest, ADamagedOrEmptyPlotGivesNoPiece)
{
    const struct
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"no drawing", "IN;SP1;PU100,100;PU;"},
        {"not a plot", std::string("\x00\xff\x13 PK\x03\x04 garbage", 16)},
        {"cut short", "IN;PU0,0;PD1000,0,1000,10"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Open(c.bytes);
        EXPECT_EQ(m_pieces.GetDataCount(), 0);
        EXPECT_TRUE(m_dlg->Close());
    }
    // A file that is not there.
    Make();
    m_dlg->LoadFile(dir.WxFile("missing.plt"), &m_pieces);
    m_dlg->Show();
    Extracted();
    EXPECT_EQ(m_dlg->GetPlot().GetCount(), 0);
    EXPECT_EQ(m_pieces.GetDataCount(), 0);
}

TEST_F(HpglOptionDlgTest, StructureMakesNoPieceAndClosingHandsOverEveryLineAsOneBundle)
{
    CSetting::SetIniBool(wxS("HpglOption"), wxS("NoPiece"), true);
    for (const std::string& plot : {std::string(SquarePlot) + "PU3000,0;PD4000,0;", std::string()})
    {
        SCOPED_TRACE(plot);
        Open(plot);
        ASSERT_TRUE(m_dlg->IsStructure());
        EXPECT_EQ(m_pieces.GetDataCount(), 0);
        EXPECT_TRUE(m_dlg->Close());
        ASSERT_EQ(m_pieces.GetDataCount(), 1);
        const CPieceData& bundle = *m_pieces.GetDataAt(0);
        // The square's four sides and the line.
        EXPECT_EQ(bundle.GetInner()->GetCount(), plot.empty() ? 0u : 5u);
        EXPECT_EQ(bundle.GetFrame()->GetCount(), 0u);
        EXPECT_EQ(bundle.GetSew()->GetCount(), 0u);
        EXPECT_EQ(bundle.GetDir()->GetCount(), 0);
        EXPECT_EQ(bundle.GetName(), wxString());
        EXPECT_EQ(bundle.GetCharName()->GetCount(), 0u);
    }

    // Checking Structure empties the list; unchecking it extracts again.
    CSetting::SetIniBool(wxS("HpglOption"), wxS("NoPiece"), false);
    Open(SquarePlot);
    ASSERT_EQ(m_pieces.GetDataCount(), 1);
    Check(CHpglOptionDlg::ID_STRUCTURE, true);
    EXPECT_EQ(m_pieces.GetDataCount(), 0);
    EXPECT_FALSE(m_dlg->IsExtracting());
    Check(CHpglOptionDlg::ID_STRUCTURE, false);
    Extracted();
    EXPECT_EQ(m_pieces.GetDataCount(), 1);
}

TEST_F(HpglOptionDlgTest, MakePieceBuildsPiecesOfLinesThatMeetEndToEnd)
{
    // Four sides that meet, a line inside and one far off. The sides chain
    // into piece 1.
    Open(HpglPlots::Hpgl({
        {{0, 0}, {1000, 0}},
        {{1000, 0}, {1000, 1000}},
        {{1000, 1000}, {0, 1000}},
        {{0, 1000}, {0, 0}},
        {{200, 500}, {800, 500}},
        {{3000, 0}, {3000, 1000}},
    }));
    ASSERT_EQ(Names(), std::vector<wxString>{U8("裁片-1")});
    Mode(CHpglOptionDlg::ID_MAKEPIECE);
    CPolylineIArray& plot = m_dlg->GetPlot();
    MessageBoxRecorder boxes;

    ClickAt(500, 0);
    ASSERT_EQ(Selected(), 1);
    EXPECT_EQ(m_dlg->GetSelection()[0], plot.GetPolyline(0));
    EXPECT_TRUE(plot.GetPolyline(0)->IsSelected());
    // The far line does not meet the bottom.
    ClickAt(3000, 500);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, U8("操作不正确，您选择的线必须与前一条选择的线首尾相连！"));
    EXPECT_EQ(boxes.Shown()[0].caption, U8("提示信息"));
    EXPECT_EQ(Selected(), 1);
    EXPECT_FALSE(plot.GetPolyline(5)->IsSelected());
    // A pick already selected is ignored.
    ClickAt(500, 0);
    EXPECT_EQ(Selected(), 1);
    for (const auto& side : std::vector<std::pair<int, int>>{{1000, 500}, {500, 1000}, {0, 500}})
        ClickAt(side.first, side.second);
    EXPECT_EQ(Selected(), 4);
    // The outline part ends; the inner line follows.
    ClickAt(2000, 500, wxMOUSE_BTN_RIGHT);
    EXPECT_EQ(m_dlg->GetPieceStep(), 1);
    ClickAt(500, 500);
    EXPECT_EQ(Selected(), 5);
    ClickAt(2000, 500, wxMOUSE_BTN_RIGHT);
    EXPECT_TRUE(m_dlg->GetSelection().empty());
    EXPECT_EQ(m_dlg->GetPieceStep(), 0);
    for (int i = 0; i < plot.GetCount(); ++i)
        EXPECT_FALSE(plot.GetPolyline(i)->IsSelected()) << i;
    ASSERT_EQ(Names(), (std::vector<wxString>{U8("裁片-1"), U8("裁片-2")}));
    const CPieceData& made = *m_pieces.GetDataAt(1);
    EXPECT_EQ(made.GetFrame()->GetCount(), 4u);
    EXPECT_EQ(made.GetSew()->GetCount(), 4u);
    EXPECT_EQ(made.GetInner()->GetCount(), 1u);
    EXPECT_EQ(made.GetColor(), 0xCF8900u);
    EXPECT_EQ(made.GetSize(), wxS("S"));
    PolylineHelpers::ExpectPoints(*made.GetDir(), PolylineHelpers::Points{{2.54f / 3, 1.27f}, {2.54f * 2 / 3, 1.27f}});
    EXPECT_TRUE(boxes.Shown().size() == 1u);

    // A right click on a piece with nothing selected offers to delete the
    // first piece there, shown in red meanwhile.
    boxes.Clear();
    boxes.Answer(wxNO);
    ClickAt(100, 900, wxMOUSE_BTN_RIGHT);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, wxS("Be sure to delete this piece ?"));
    EXPECT_EQ(boxes.Shown()[0].caption, wxS("Information"));
    EXPECT_EQ(m_pieces.GetDataCount(), 2);
    EXPECT_EQ(m_pieces.GetDataAt(0)->GetColor(), 0xCF8900u);
    boxes.Answer(wxYES);
    ClickAt(100, 900, wxMOUSE_BTN_RIGHT);
    ASSERT_EQ(Names(), std::vector<wxString>{U8("裁片-2")});

    // The next piece takes the smallest free number.
    for (const auto& side : std::vector<std::pair<int, int>>{{500, 0}, {1000, 500}, {500, 1000}, {0, 500}})
        ClickAt(side.first, side.second);
    // Two right clicks apart, so that they make no double click.
    ClickAt(2000, 500, wxMOUSE_BTN_RIGHT);
    ClickAt(2500, 200, wxMOUSE_BTN_RIGHT);
    ASSERT_EQ(Names(), (std::vector<wxString>{U8("裁片-2"), U8("裁片-1")}));
    EXPECT_EQ(m_pieces.GetDataAt(1)->GetInner()->GetCount(), 0u);

    // A right double click away from the pieces offers to delete them all.
    boxes.Clear();
    boxes.Answer(wxYES);
    wxUIActionSimulator user;
    user.MouseMove(Screen(2000, 500));
    Settle();
    user.MouseDblClick(wxMOUSE_BTN_RIGHT);
    Settle();
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, wxS("Be sure to delete all pieces ?"));
    EXPECT_EQ(m_pieces.GetDataCount(), 0);

    // A new extraction, here by Enter in the MinArea field, brings the
    // extracted pieces back and drops those made by hand.
    for (const auto& side : std::vector<std::pair<int, int>>{{500, 0}, {1000, 500}, {500, 1000}, {0, 500}})
        ClickAt(side.first, side.second);
    // Two right clicks apart, so that they make no double click.
    ClickAt(2000, 500, wxMOUSE_BTN_RIGHT);
    ClickAt(2500, 200, wxMOUSE_BTN_RIGHT);
    ASSERT_EQ(m_pieces.GetDataCount(), 1);
    m_dlg->FindWindow(CHpglOptionDlg::ID_MINAREA)->SetFocus();
    Settle();
    user.Char(WXK_RETURN);
    Settle();
    Extracted();
    ASSERT_EQ(Names(), std::vector<wxString>{U8("裁片-1")});
    EXPECT_EQ(m_pieces.GetDataAt(0)->GetInner()->GetCount(), 1u);
}

TEST_F(HpglOptionDlgTest, PenSelectsByClickAndRectangleAndDeleteRemovesForGood)
{
    Open(HpglPlots::Hpgl({Square(0, 0, 1000), Square(2000, 0, 1000), {{4000, 0}, {4000, 1000}}}));
    ASSERT_EQ(m_pieces.GetDataCount(), 2);
    Mode(CHpglOptionDlg::ID_PEN);
    CPolylineIArray& plot = m_dlg->GetPlot();

    // A click toggles the line under the pointer.
    ClickAt(1000, 500);
    EXPECT_TRUE(plot.GetPolyline(0)->IsSelected());
    ClickAt(1000, 500);
    EXPECT_FALSE(plot.GetPolyline(0)->IsSelected());
    EXPECT_TRUE(m_dlg->GetSelection().empty());

    // A rectangle toggles every line wholly inside it.
    wxUIActionSimulator user;
    ClickAt(4000, 500);
    user.MouseDragDrop(Screen(1500, -100), Screen(4300, 1100));
    Settle();
    EXPECT_FALSE(plot.GetPolyline(0)->IsSelected());
    EXPECT_TRUE(plot.GetPolyline(1)->IsSelected());
    EXPECT_FALSE(plot.GetPolyline(2)->IsSelected());
    ASSERT_EQ(m_dlg->GetSelection(), std::vector<CPolylineI*>{plot.GetPolyline(1)});

    // Esc clears the selection; a right click too. (Keys go where the
    // pointer is.)
    user.MouseMove(Screen(3500, 500));
    Settle();
    m_dlg->GetPreview()->SetFocus();
    user.Char(WXK_ESCAPE);
    Settle();
    EXPECT_TRUE(m_dlg->GetSelection().empty());
    EXPECT_FALSE(plot.GetPolyline(1)->IsSelected());
    EXPECT_TRUE(m_dlg->IsShown());
    ClickAt(2500, 0);
    ClickAt(500, 0);
    EXPECT_EQ(Selected(), 2);
    ClickAt(3500, 500, wxMOUSE_BTN_RIGHT);
    EXPECT_TRUE(m_dlg->GetSelection().empty());

    // Delete takes the selected lines out of the plot; they stay out of
    // the next extraction.
    ClickAt(2500, 0);
    user.Char(WXK_DELETE);
    Settle();
    ASSERT_EQ(plot.GetCount(), 2);
    EXPECT_TRUE(m_dlg->GetSelection().empty());
    Command(wxEVT_TOOL, CHpglOptionDlg::ID_LEECH);
    Extracted();
    EXPECT_EQ(m_pieces.GetDataCount(), 1);
    // A change of mode clears the selection.
    ClickAt(500, 0);
    EXPECT_EQ(Selected(), 1);
    Mode(CHpglOptionDlg::ID_ZOOM);
    EXPECT_TRUE(m_dlg->GetSelection().empty());
    EXPECT_FALSE(plot.GetPolyline(0)->IsSelected());
}

TEST_F(HpglOptionDlgTest, TheViewZoomsToAWindowPansWheelsAndFits)
{
    Open(HpglPlots::Hpgl({Square(0, 0, 10000), Square(2000, 2000, 1000)}));
    const wxSize client = m_dlg->GetPreview()->GetClientSize();
    const double fitted = m_dlg->GetViewScale();
    const wxPoint fittedOrigin = m_dlg->GetViewOrigin();
    wxUIActionSimulator user;

    // While the left button is down a dotted white band is drawn over the
    // scene, and gone after.
    const wxPoint a = Screen(1800, 3200), b = Screen(3200, 1800);
    user.MouseMove(a);
    Settle();
    user.MouseDown();
    Settle();
    user.MouseMove(b);
    Settle();
    const wxPoint p1 = m_dlg->DeviceToPlot(m_dlg->GetPreview()->ScreenToClient(a));
    const wxPoint p2 = m_dlg->DeviceToPlot(m_dlg->GetPreview()->ScreenToClient(b));
    auto whiteOnTop = [&] {
        int white = 0;
        for (const auto& rgb : ScreenPixels(a.x, a.y, b.x - a.x, 1))
            white += rgb == std::array<int, 3>{255, 255, 255};
        return white;
    };
    EXPECT_GT(whiteOnTop(), 0);
    user.MouseUp();
    Settle();
    EXPECT_EQ(whiteOnTop(), 0);

    // The window fills the preview: its middle is the preview's middle.
    const double scale = std::min((client.x - 1) / double(p2.x - p1.x), (client.y - 1) / double(p1.y - p2.y));
    EXPECT_DOUBLE_EQ(m_dlg->GetViewScale(), scale);
    const wxPoint middle = m_dlg->PlotToDevice((p1.x + p2.x) / 2, (p1.y + p2.y) / 2);
    EXPECT_NEAR(middle.x, client.x / 2.0, 1);
    EXPECT_NEAR(middle.y, client.y / 2.0, 1);

    // The right button drags the view.
    const wxPoint before = m_dlg->GetViewOrigin();
    const wxPoint from = m_dlg->GetPreview()->ClientToScreen(wxPoint(100, 100));
    user.MouseMove(from);
    Settle();
    user.MouseDown(wxMOUSE_BTN_RIGHT);
    Settle();
    user.MouseMove(from + wxPoint(40, -25));
    Settle();
    user.MouseUp(wxMOUSE_BTN_RIGHT);
    Settle();
    EXPECT_EQ(m_dlg->GetViewOrigin(), before + wxPoint(40, -25));

    // The wheel: a thousandth more per notch, the point under the pointer
    // stays.
    const wxPoint under = m_dlg->DeviceToPlot(wxPoint(150, 120));
    const double s = m_dlg->GetViewScale();
    user.MouseMove(m_dlg->GetPreview()->ClientToScreen(wxPoint(150, 120)));
    Settle();
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XTestFakeButtonEvent(display, 4, True, CurrentTime);
    XTestFakeButtonEvent(display, 4, False, CurrentTime);
    XFlush(display);
    Settle();
    EXPECT_DOUBLE_EQ(m_dlg->GetViewScale(), s + 0.001);
    const wxPoint still = m_dlg->PlotToDevice(under.x, under.y);
    EXPECT_NEAR(still.x, 150, 2);
    EXPECT_NEAR(still.y, 120, 2);
    XTestFakeButtonEvent(display, 5, True, CurrentTime);
    XTestFakeButtonEvent(display, 5, False, CurrentTime);
    XFlush(display);
    XCloseDisplay(display);
    Settle();
    EXPECT_NEAR(m_dlg->GetViewScale(), s, 1e-12);

    // A left double click fits the plot again.
    user.MouseDblClick();
    Settle();
    EXPECT_DOUBLE_EQ(m_dlg->GetViewScale(), fitted);
    EXPECT_EQ(m_dlg->GetViewOrigin(), fittedOrigin);
}

