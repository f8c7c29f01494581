// The main window as the program shows it, under a display of its own:
// its menus and tool bar, what is enabled, the zoom box, the keys it takes
// for itself and its spool folder.
#include "design/app/MainFrame.h"
#include "design/canvas/DesignPanel.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/cshelp.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/textdlg.h>
#include <wx/toolbar.h>

#include "design/app/DBM.h"
#include "design/app/DesignApp.h"
#include "design/canvas/DesignWnd.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/garment/Column.h"
#include "tests/design/app/AppFixture.h"
#include "tests/design/app/GarmentFiles.h"
#include "tests/design/canvas/ScreenPixels.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ToolBarReach.h"

// Last: its macros clash with the names above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {
class MainFrameTest : public AppTest
{
protected:
    CMainFrame* Start()
    {
        // The start movie beside the program, as it is shipped.
        namespace fs = std::filesystem;
        fs::create_directories(dir.File("XPM"));
        fs::copy_file(fs::path(VUROVI_PROGRAM).parent_path() / "XPM/About.gif", dir.File("XPM/About.gif"),
                      fs::copy_options::overwrite_existing);
        MakeApp();
        EXPECT_TRUE(Init());
        CMainFrame* frame = dynamic_cast<CMainFrame*>(m_app->GetTopWindow());
        Run(0.3);
        return frame;
    }

    static void UpdateUI(CMainFrame* frame) { frame->UpdateWindowUI(wxUPDATE_UI_RECURSE); }
};

// Presses and lets go of keys as a keyboard does: through the X server.
class Keyboard
{
public:
    Keyboard() : m_display(XOpenDisplay(nullptr)) {}
    ~Keyboard()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    void Key(KeySym sym, bool down)
    {
        XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, sym), down ? True : False, CurrentTime);
        XFlush(m_display);
    }

    void Press(KeySym sym)
    {
        Key(sym, true);
        Key(sym, false);
    }

private:
    Display* m_display;
};

// Moves and clicks the pointer as a mouse does: through the X server.
class Pointer
{
public:
    Pointer() : m_display(XOpenDisplay(nullptr)) {}
    ~Pointer()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    void Click(const wxPoint& at)
    {
        XTestFakeMotionEvent(m_display, -1, at.x, at.y, CurrentTime);
        XFlush(m_display);
        MainFrameTest::Run(0.1);
        XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
        XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
        XFlush(m_display);
    }

private:
    Display* m_display;
};
} // namespace

TEST_F(MainFrameTest, WithoutADocumentOnlyNewAndOpenAndTheMovieShow)
{
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTitle(), wxS("Pattara Vurovi System"));
    ASSERT_TRUE(frame->GetMoviePane().IsWindow());
    EXPECT_TRUE(frame->GetMoviePane().GetHwnd()->IsShown());
    EXPECT_TRUE(frame->GetMoviePane().IsPlaying());
    EXPECT_FALSE(frame->GetToolPanel()->IsShown());
    EXPECT_EQ(frame->GetToolPanel()->GetId(), 10050);
    // The movie fills the window below the tool bar.
    const int top = frame->GetToolBar()->GetSize().y + 5;
    const wxSize client = frame->GetClientSize();
    EXPECT_EQ(frame->GetMoviePane().GetHwnd()->GetRect(), wxRect(0, top, client.x, client.y - top));
    EXPECT_EQ(frame->GetMainPanel()->GetId(), 10023);
    EXPECT_GE(frame->GetSize().x, 640);
    EXPECT_GE(frame->GetSize().y, 480);

    // Menus in order: title, then each item's id, label and help (0 for a
    // separator).
    using Item = std::tuple<int, std::string, std::string>;
    const std::vector<std::pair<std::string, std::vector<Item>>> menus{
        {"&File",
         {{10002, "&New\tCtrl+N", "Create new garment"},
          {10003, "&Open\tCtrl+O", "Open exist garment"},
          {0, "", ""},
          {10005, "&Save\tCtrl+S", "Save current garment"},
          {10014, "Save &As", "Save current garment as other"},
          {0, "", ""},
          {10379, "Import &Gmt", "Import VER1 CAD data"},
          {10378, "Import &Plt", "Import Plotter file"},
          {10027, "&Import Dxf", "Import dxf file"},
          {10076, "Export Dxf &1", "Export dxf file"},
          {10343, "Export Dxf &2", "Export dxf file"},
          {0, "", ""},
          {10510, "Export Exce&l", "Export size grid and mark information to excel"},
          {0, "", ""},
          {10004, "&Close", "Close current garment"},
          {0, "", ""},
          {10132, "Recent Files", ""},
          {0, "", ""},
          {10008, "E&xit\tAlt+F4", "Exit the CAD system"}}},
        {"&Edit",
         {{10009, "&Undo\tCtrl+Z", "Undo current action"},
          {10010, "&Redo\tCtrl+Y", "Redo current undo action"},
          {0, "", ""},
          {10078, "&Copy\tCtrl+C", "Copy selected objects to clipboard"},
          {10079, "&Paste\tCtrl+V", "Paste objects from clipboard"}}},
        {"&Tools",
         {{10092, "P&rint pieces", "Print pieces"},
          {0, "", ""},
          {10328, "&Digital", "Read piece from digital"},
          {0, "", ""},
          {10508, "&Special Cut", "Special Cut"},
          {10122, "Line color", "Set line color"},
          {10133, "Line type", ""},
          {10424, "&Label", "Draw label flag"},
          {10057, "&Welt", "Make welt"},
          {10058, "&Join objects", "Move objects with one or two points"}}},
        {"&System",
         {{10115, "System &option", "Config system option"},
          {10346, "&Template", "Config template option"},
          {0, "", ""},
          {10016, "Setup P&lotter", "Setup the plotter configure"}}},
        {"Sec&urity",
         {{10215, "&Encrypt data", "Encrypt current garment"},
          {10297, "&Decrypt data", "Decrypt current garment"},
          {0, "", ""},
          {10300, "&Cancel protect", "Cancel data protected"}}},
        {"&View",
         {{10001, "&Sizegrid", "View/Edit size grid"},
          {0, "", ""},
          {10329, "Edit parts", "Edit default parts"},
          {10330, "Edit piece names", "Edit default piece names"},
          {10331, "Edit material", "Edit default material"},
          {0, "", ""},
          {10332, "DesignBar", "Show design toolbar"}}},
        {"&Help", {{10046, "&About", "About the vestra CAD system"}}},
    };
    auto itemsOf = [](wxMenu* menu) {
        std::vector<Item> items;
        for (wxMenuItem* item : menu->GetMenuItems())
        {
            if (item->IsSeparator())
                items.emplace_back(0, "", "");
            else
                items.emplace_back(item->GetId(), std::string(item->GetItemLabel().utf8_str()),
                                   std::string(item->GetHelp().utf8_str()));
        }
        return items;
    };
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetMenuCount(), menus.size());
    for (size_t i = 0; i < menus.size(); ++i)
    {
        SCOPED_TRACE(menus[i].first);
        EXPECT_EQ(std::string(bar->GetMenuLabel(i).utf8_str()), menus[i].first);
        EXPECT_EQ(itemsOf(bar->GetMenu(i)), menus[i].second);
    }
    const std::vector<Item> lineTypes{{10422, "Solid line", "Set solid line type"},
                                      {10134, "Dash line", "Set dash line type"},
                                      {10123, "Dot-Dash line", "Set dot-dash line type"},
                                      {10126, "Chain line", "Set chain line type"},
                                      {10127, "Wave line", "Set wave line type"},
                                      {10128, "Wall line", "Set wall line type"},
                                      {10129, "Double solid line", "Set double solid line type"},
                                      {10130, "Double dash line", "Set double dash line type"},
                                      {10131, "Solid-Dash line", "Set solid dash line type"}};
    EXPECT_EQ(itemsOf(bar->FindItem(10133)->GetSubMenu()), lineTypes);
    for (int id : {10078, 10508, 10122, 10422, 10131, 10424, 10057, 10058, 10332})
        EXPECT_TRUE(bar->FindItem(id)->IsCheckable()) << id;

    // The tool bar: id, label, help (0 for a separator, -1 label for a
    // control).
    const std::vector<Item> tools{{10002, "New", "Create new garment"},
                                  {10003, "Open", "Open exist garment"},
                                  {10005, "Save", "Save current garment"},
                                  {0, "", ""},
                                  {10009, "Undo", "Undo current action"},
                                  {10010, "Redo", "Redo current undo action"},
                                  {0, "", ""},
                                  {10092, "Print", "Print pieces"},
                                  {0, "", ""},
                                  {10001, "Grid", "View/Edit size grid"},
                                  {0, "", ""},
                                  {10375, "Zoom", "Zoom"},
                                  {10480, "(control)", ""},
                                  {10481, "Lock", "Lock current zoom"},
                                  {10344, "(control)", ""}};
    wxToolBar* toolBar = frame->GetToolBar();
    EXPECT_EQ(toolBar->GetId(), 10052);
    std::vector<Item> seen;
    for (size_t i = 0; i < toolBar->GetToolsCount(); ++i)
    {
        const wxToolBarToolBase* tool = toolBar->GetToolByPos(int(i));
        if (tool->IsSeparator())
            seen.emplace_back(0, "", "");
        else if (tool->IsControl())
            seen.emplace_back(tool->GetId(), "(control)", "");
        else
        {
            EXPECT_EQ(tool->GetShortHelp(), tool->GetLongHelp());
            seen.emplace_back(tool->GetId(), std::string(tool->GetLabel().utf8_str()),
                              std::string(tool->GetShortHelp().utf8_str()));
        }
    }
    EXPECT_EQ(seen, tools);
    EXPECT_EQ(toolBar->FindById(10375)->GetKind(), wxITEM_CHECK);
    wxWindow* turnZuro = toolBar->FindWindow(10344);
    ASSERT_NE(turnZuro, nullptr);
    EXPECT_EQ(turnZuro->GetLabel(), wxS("Turn Zuro"));
    EXPECT_EQ(turnZuro->GetToolTipText(), wxS("Enter Zuro System"));
    EXPECT_EQ(frame->GetZoomBox()->GetToolTipText(),
              wxS("Current view zoom. Press \"Enter\" key to validate zoom value."));
    EXPECT_EQ(frame->GetZoomBox()->GetValue(), wxString());
    EXPECT_EQ(frame->GetZoomBox()->GetCount(), 0u);
    wxWindow* plotStatus = frame->FindWindow(10420);
    ASSERT_NE(plotStatus, nullptr);
    EXPECT_FALSE(plotStatus->IsShown());

    UpdateUI(frame);
    for (int id : {10002, 10003, 10008, 10046, 10115, 10379})
        EXPECT_TRUE(bar->IsEnabled(id)) << id;
    for (int id : {10005, 10014, 10004, 10009, 10010, 10078, 10079, 10092, 10001, 10215, 10297, 10300, 10332, 10422})
        EXPECT_FALSE(bar->IsEnabled(id)) << id;
    EXPECT_TRUE(toolBar->GetToolEnabled(10002));
    EXPECT_TRUE(toolBar->GetToolEnabled(10003));
    EXPECT_FALSE(toolBar->GetToolEnabled(10005));
    EXPECT_FALSE(toolBar->GetToolEnabled(10481));
    EXPECT_FALSE(frame->GetZoomBox()->IsEnabled());
    EXPECT_FALSE(frame->FindWindow(10017)->IsEnabled());
    EXPECT_FALSE(frame->FindWindow(10120)->IsEnabled());
}

TEST_F(MainFrameTest, AnOpenDocumentEnablesItsCommandsAndFillsTheCatchGrid)
{
    const wxString path = GarmentFiles::Make(dir, "shirt.zid");
    CMainFrame* frame = Start();
    ASSERT_TRUE(m_app->OpenGarment(path, false));
    Run(0.2);
    EXPECT_EQ(frame->GetTitle(), wxS("Pattara Vurovi System - ") + path);
    EXPECT_TRUE(frame->GetToolPanel()->IsShown());
    EXPECT_FALSE(frame->GetMoviePane().GetHwnd()->IsShown());
    EXPECT_FALSE(frame->GetMoviePane().IsPlaying());

    // One column per size but the placeholder, the base size primary.
    CGrid* catchGrid = frame->GetCatchGrid();
    ASSERT_EQ(catchGrid->GetColumnCount(), 3);
    const char* names[] = {"S", "M", "L"};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(catchGrid->GetColumn(i)->GetName(), names[i]);
        EXPECT_EQ(catchGrid->GetColumn(i)->IsPrimary(), i == 1);
    }
    ASSERT_EQ(catchGrid->GetRowCount(), 1);
    EXPECT_EQ(catchGrid->GetRow(0)->GetName(), wxS("Yard data"));

    UpdateUI(frame);
    wxMenuBar* bar = frame->GetMenuBar();
    for (int id : {10005, 10014, 10004, 10092, 10001, 10078, 10215, 10332, 10422, 10076})
        EXPECT_TRUE(bar->IsEnabled(id)) << id;
    // Nothing to undo yet, no password to take away or give.
    for (int id : {10009, 10010, 10297, 10300})
        EXPECT_FALSE(bar->IsEnabled(id)) << id;
    EXPECT_TRUE(frame->GetZoomBox()->IsEnabled());
    EXPECT_TRUE(frame->FindWindow(10017)->IsEnabled());
    // The canvas zoomed to the data, and the box says so.
    EXPECT_NE(frame->GetCanvasZoom(), 0.28f);
    EXPECT_EQ(frame->GetZoomBox()->GetValue(), wxString::Format(wxS("%.1f%%"), double(frame->GetCanvasZoom()) * 100));

    // A recorded step can be undone.
    GarmentFiles::AddLine(m_app->GetGarment(), 40, 0, 40, 20);
    UpdateUI(frame);
    EXPECT_TRUE(bar->IsEnabled(10009));

    m_app->CloseGarment();
    Run(0.2);
    EXPECT_EQ(frame->GetTitle(), wxS("Pattara Vurovi System"));
    EXPECT_FALSE(frame->GetToolPanel()->IsShown());
    EXPECT_TRUE(frame->GetMoviePane().GetHwnd()->IsShown());
    EXPECT_TRUE(frame->GetMoviePane().IsPlaying());
    EXPECT_EQ(catchGrid->GetColumnCount(), 0);
    UpdateUI(frame);
    EXPECT_FALSE(bar->IsEnabled(10005));
}

// The garment shows on the canvas once it is opened, with nothing but the
// window's own paint to draw it: the canvas draws it first while the toolkit
// has not yet given the newly shown canvas its size on the screen, and what
// that drawing left must not stand in for the garment afterwards.
TEST_F(MainFrameTest, AnOpenedGarmentShowsOnTheCanvasWithTheWindowsFirstPaint)
{
    const wxString path = GarmentFiles::Make(dir, "shirt.zid");
    CMainFrame* frame = Start();
    ASSERT_TRUE(m_app->OpenGarment(path, false));
    CDesignWnd* canvas = frame->GetCanvas();
    const unsigned background = unsigned(m_app->GetDBM()->BackColor);
    const int back[3] = {int(background & 0xFF), int((background >> 8) & 0xFF), int((background >> 16) & 0xFF)};
    // Whether the screen shows something else than the background within
    // two pixels of each of three points along the line (0, 0)-(30, 10).
    auto lineShown = [&] {
        for (float along : {0.25f, 0.5f, 0.75f})
        {
            float x = 30 * along, y = 10 * along;
            if (!canvas->ModelToScreen(x, y))
                return false;
            const wxPoint corner = canvas->ClientToScreen(wxPoint(int(std::lround(x)) - 2, int(std::lround(y)) - 2));
            const std::vector<std::array<int, 3>> pixels = ScreenPixels(corner.x, corner.y, 5, 5);
            const bool inked = std::any_of(pixels.begin(), pixels.end(), [&back](const std::array<int, 3>& rgb) {
                return std::abs(rgb[0] - back[0]) + std::abs(rgb[1] - back[1]) + std::abs(rgb[2] - back[2]) > 100;
            });
            if (!inked)
                return false;
        }
        return true;
    };
    // However late the first paint comes on a busy machine.
    Run(5, lineShown);
    EXPECT_TRUE(lineShown());
}

TEST_F(MainFrameTest, ZoomBoxTakesANumberAndLockKeepsIt)
{
    const wxString path = GarmentFiles::Make(dir, "shirt.zid");
    CMainFrame* frame = Start();
    ASSERT_TRUE(m_app->OpenGarment(path, false));
    Run(0.2);
    wxComboBox* box = frame->GetZoomBox();
    // No kept zoom: the list stays empty.
    EXPECT_EQ(box->GetCount(), 0u);

    struct Case
    {
        const char* typed;
        const char* shown; // after Enter
        float zoom;
    };
    const std::vector<Case> cases{{"50", "50.0%", 0.5f},   {"abc", "abc", 0.5f}, {"150%", "150.0%", 1.5f},
                                  {"0", "0", 1.5f},        {"-20", "-20", 1.5f}, {"80.0%", "80.0%", 0.8f},
                                  {"inf", "inf", 0.8f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        // Enter in the box, as the box reports it.
        box->ChangeValue(c.typed);
        wxCommandEvent enter(wxEVT_TEXT_ENTER, CMainFrame::ID_ZOOM_BOX);
        enter.SetEventObject(box);
        enter.SetString(box->GetValue());
        box->GetEventHandler()->ProcessEvent(enter);
        EXPECT_EQ(std::string(box->GetValue().utf8_str()), c.shown);
        EXPECT_FLOAT_EQ(frame->GetCanvasZoom(), c.zoom);
    }

    // Lock keeps the text as the box's only entry and in the settings.
    box->ChangeValue(wxS("80.0%"));
    box->Append(wxS("other"));
    wxCommandEvent lock(wxEVT_MENU, CMainFrame::ID_LOCK_ZOOM);
    frame->GetEventHandler()->ProcessEvent(lock);
    EXPECT_NE(dir.Read("Setting.ini").find("[Zoom]\nVurovi=80.0%\n"), std::string::npos) << dir.Read("Setting.ini");
    ASSERT_EQ(box->GetCount(), 1u);
    EXPECT_EQ(box->GetString(0), wxS("80.0%"));

    // The next load lists it alone and shows the canvas's own zoom.
    m_app->CloseGarment();
    ASSERT_TRUE(m_app->OpenGarment(path, false));
    ASSERT_EQ(box->GetCount(), 1u);
    EXPECT_EQ(box->GetString(0), wxS("80.0%"));
    EXPECT_EQ(box->GetValue(), wxString::Format(wxS("%.1f%%"), double(frame->GetCanvasZoom()) * 100));
}

TEST_F(MainFrameTest, BothAltKeysCompareEverySizeWithTheBase)
{
    struct Case
    {
        const char* name;
        int dropObjects;   // objects taken from size S
        int addPoints;     // points added to size L
        const char* shown; // empty: nothing
    };
    const std::vector<Case> cases{{"agree", 0, 0, ""},
                                  {"fewer objects", 1, 0, "各码对象数量不一致！"},
                                  {"more points", 0, 1, "各码点数不一致！"},
                                  {"both", 1, 1, "各码对象数量不一致！"}};
    const wxString path = GarmentFiles::Make(dir, "shirt.zid");
    CMainFrame* frame = Start();
    Keyboard keys;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_app->OpenGarment(path, false));
        CActionList* history = m_app->GetGarment().GetActionList();
        for (int i = 0; i < c.dropObjects; ++i)
        {
            unsigned long cursor = 0;
            CDataManage* s = history->GetDM(wxS("S"));
            ASSERT_TRUE(s->DeleteObject(s->GetFirstObject(cursor)->GetID()));
        }
        for (int i = 0; i < c.addPoints; ++i)
            history->GetDM(wxS("L"))->GetPM()->NewPoint();
        frame->GetToolPanel()->SetFocus();
        Run(0.2);

        MessageBoxRecorder boxes;
        keys.Key(XK_Alt_L, true);
        keys.Key(XK_Alt_R, true);
        Run(1, [&] { return !boxes.Shown().empty(); });
        keys.Key(XK_Alt_R, false);
        keys.Key(XK_Alt_L, false);
        Run(0.2);
        if (*c.shown)
        {
            ASSERT_EQ(boxes.Shown().size(), 1u);
            EXPECT_EQ(boxes.Shown()[0].text, U(c.shown));
            EXPECT_EQ(boxes.Shown()[0].caption, wxS("Message"));
        }
        else
            EXPECT_TRUE(boxes.Shown().empty());
        // One Alt alone says nothing.
        boxes.Clear();
        keys.Press(XK_Alt_L);
        keys.Press(XK_a);
        Run(0.3);
        EXPECT_TRUE(boxes.Shown().empty());
        // Nothing of the edits is kept.
        m_app->GetGarment().Destroy();
        frame->OnGarmentClosed();
    }
}

TEST_F(MainFrameTest, BothCtrlKeysToggleTheIdsOncePerKey)
{
    const wxString path = GarmentFiles::Make(dir, "shirt.zid");
    CMainFrame* frame = Start();
    Keyboard keys;
    // Without a document the keys do nothing.
    keys.Key(XK_Control_L, true);
    keys.Key(XK_Control_R, true);
    keys.Press(XK_b);
    keys.Key(XK_Control_R, false);
    keys.Key(XK_Control_L, false);
    Run(0.3);
    EXPECT_FALSE(m_app->ShowIds);

    ASSERT_TRUE(m_app->OpenGarment(path, false));
    frame->GetToolPanel()->SetFocus();
    Run(0.2);
    keys.Key(XK_Control_L, true);
    Run(0.1);
    EXPECT_FALSE(m_app->ShowIds);
    keys.Key(XK_Control_R, true); // this press itself reaches the hook
    Run(0.3);
    EXPECT_TRUE(m_app->ShowIds);
    keys.Press(XK_b);
    Run(0.3);
    EXPECT_FALSE(m_app->ShowIds);
    keys.Key(XK_Control_R, false);
    Run(0.1);
    keys.Press(XK_b);
    Run(0.3);
    EXPECT_FALSE(m_app->ShowIds);
    keys.Key(XK_Control_L, false);
    Run(0.1);
    EXPECT_FALSE(frame->GetHeldKeys().leftCtrl);
    EXPECT_FALSE(frame->GetHeldKeys().rightCtrl);
}

TEST_F(MainFrameTest, LeftoverSpoolFilesGoAtStart)
{
    namespace fs = std::filesystem;
    const std::string runtime = dir.File("runtime");
    mkdir(runtime.c_str(), 0700);
    ScopedEnv env("XDG_RUNTIME_DIR", runtime.c_str());
    const std::string spool = runtime + "/garmentcad/PlotFiles";
    fs::create_directories(spool);
    chmod((runtime + "/garmentcad").c_str(), 0700);
    for (const char* name : {"a.cpf", "b.ccf", "c.txt", "D.CPF", "e.cpfx"})
        dir.Write("runtime/garmentcad/PlotFiles/" + std::string(name), "x");
    // A link named like a spool file goes; what it points to stays. So does
    // a folder of such a name.
    dir.Write("elsewhere.cpf", "kept");
    fs::create_symlink(dir.File("elsewhere.cpf"), spool + "/link.cpf");
    fs::create_directory(spool + "/folder.ccf");

    ASSERT_EQ(CMainFrame::SpoolFolder(), wxString::FromUTF8(spool));
    Start();
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(spool))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"c.txt", "e.cpfx", "folder.ccf"}));
    EXPECT_EQ(dir.Read("elsewhere.cpf"), "kept");

    // Nothing else left: the folder goes as well.
    fs::remove(spool + "/c.txt");
    fs::remove(spool + "/e.cpfx");
    fs::remove(spool + "/folder.ccf");
    dir.Write("runtime/garmentcad/PlotFiles/z.ccf", "x");
    CMainFrame::SweepSpoolFolder(CMainFrame::SpoolFolder());
    EXPECT_FALSE(fs::exists(spool));

    // A link in place of the folder is not followed.
    fs::create_directory(dir.File("target"));
    dir.Write("target/t.cpf", "kept");
    fs::create_directory_symlink(dir.File("target"), spool);
    CMainFrame::SweepSpoolFolder(CMainFrame::SpoolFolder());
    EXPECT_EQ(dir.Read("target/t.cpf"), "kept");
}

TEST_F(MainFrameTest, FunctionKeysPickTheCatchMode)
{
    const wxString path = GarmentFiles::Make(dir, "shirt.zid");
    CMainFrame* frame = Start();
    std::vector<int> modes;
    frame->Bind(wxEVT_CHOICE, [&](wxCommandEvent& e) { modes.push_back(e.GetInt()); }, CMainFrame::ID_CATCH_MODE);
    Keyboard keys;
    frame->GetMainPanel()->SetFocus();
    Run(0.2);
    // Without a document the keys pass on untouched.
    keys.Press(XK_F3);
    Run(0.3);
    EXPECT_TRUE(modes.empty());

    // Each load rebuilds the strip in Length mode; then F3 Scale, F4 Angle,
    // F2 Length.
    ASSERT_TRUE(m_app->OpenGarment(path, false));
    frame->GetToolPanel()->SetFocus();
    Run(0.2);
    for (KeySym key : {XK_F3, XK_F4, XK_F2})
    {
        keys.Press(key);
        Run(0.3);
    }
    EXPECT_EQ(modes, (std::vector<int>{0, 1, 2, 0}));
}

TEST_F(MainFrameTest, F1ShowsTheHelpOfTheCanvasWhichIsTheToolsTip)
{
    // Records what it is asked to show, and keeps the texts as the simple
    // provider does.
    class Recorder : public wxSimpleHelpProvider
    {
    public:
        bool ShowHelp(wxWindowBase* window) override
        {
            shown.push_back(GetHelp(window));
            return true;
        }
        std::vector<wxString> shown;
    };
    const wxString path = GarmentFiles::Make(dir, "shirt.zid");
    CMainFrame* frame = Start();
    Recorder* recorder = new Recorder;
    delete wxHelpProvider::Set(recorder);
    ASSERT_TRUE(m_app->OpenGarment(path, false));
    frame->GetCanvas()->SelectZoomTool();
    frame->GetCanvas()->SetFocus();
    Run(0.2);
    Keyboard keys;
    keys.Press(XK_F1);
    Run(0.3);
    EXPECT_EQ(recorder->shown, std::vector<wxString>{wxS("Zoom tool tip")});
}

// Whatever the width of the window, every control of the tool bar can be
// reached: on the bar while the window is wide enough for all of them
// (1280 pixels and more), or else in the bar's overflow menu, where the
// zoom box is an entry that asks for the zoom.
TEST_F(MainFrameTest, EveryToolBarControlIsOnTheBarOrInItsOverflowMenu)
{
    const wxString path = GarmentFiles::Make(dir, "shirt.zid");
    CMainFrame* frame = Start();
    ASSERT_TRUE(m_app->OpenGarment(path, false));
    wxToolBar* bar = frame->GetToolBar();
    const std::vector<int> tools{10002, 10003, 10005, 10009, 10010, 10092, 10001, 10375, 10480, 10481, 10344};
    // width, whether every tool is on the bar
    for (auto [width, all] : {std::pair<int, bool>{1920, true}, {1280, true}, {1024, false}, {900, false}, {800, false}, {640, false}})
    {
        SCOPED_TRACE(width);
        frame->SetSize(wxSize(width, 900));
        Run(5, [&] { return frame->GetSize().x == width; });
        Run(0.3);
        // The bar has placed its arrow (a pixel wide while it is being
        // laid out).
        Run(5, [&] { return OverflowArrow(bar).width != 1; });
        UpdateUI(frame);
        const std::vector<ToolPlace> places = ToolPlaces(bar);
        // Whatever the bar cannot show, its arrow is there to open the menu.
        if (std::any_of(places.begin(), places.end(), [](const ToolPlace& p) { return !p.onBar; }))
        {
            EXPECT_GT(OverflowArrow(bar).width, 10);
        }
        std::vector<int> ids;
        for (const ToolPlace& p : places)
        {
            ids.push_back(p.id);
            EXPECT_TRUE(p.onBar || p.inMenu) << p.id;
            EXPECT_TRUE(p.onBar || !all) << p.id;
            // The controls' own entries.
            const wxString entry = p.id == 10480 ? wxS("Set zoom...") : p.id == 10344 ? wxS("Turn Zuro") : wxString();
            if (!p.onBar && !entry.empty())
            {
                EXPECT_EQ(p.menuLabel, entry);
                EXPECT_TRUE(p.menuEnabled) << p.id;
            }
        }
        EXPECT_EQ(ids, tools);
        // What follows the bar in its row stays whole inside the window.
        const wxRect client(wxPoint(0, 0), frame->GetClientSize());
        for (int id : {10017, 10120})
        {
            wxWindow* w = frame->FindWindow(id);
            EXPECT_TRUE(client.Contains(wxRect(frame->ScreenToClient(w->GetScreenPosition()), w->GetSize()))) << id;
        }
    }

    // At the least width the zoom box is only in the menu: chosen there with
    // the pointer, it asks for the zoom, which is taken as Enter in the box.
    std::vector<ToolPlace> places = ToolPlaces(bar);
    auto zoomBox = std::find_if(places.begin(), places.end(), [](const ToolPlace& p) { return p.id == 10480; });
    ASSERT_NE(zoomBox, places.end());
    ASSERT_FALSE(zoomBox->onBar);
    const wxRect arrow = OverflowArrow(bar);
    ASSERT_FALSE(arrow.IsEmpty());
    Pointer pointer;
    pointer.Click(arrow.GetPosition() + wxPoint(arrow.width / 2, arrow.height / 2));
    Run(5, [&] { return !OverflowMenu(bar).empty(); });
    Run(0.3);
    const std::vector<MenuEntry> entries = OverflowMenu(bar);
    auto entry = std::find_if(entries.begin(), entries.end(),
                              [](const MenuEntry& e) { return e.label == wxS("Set zoom..."); });
    ASSERT_NE(entry, entries.end());
    wxString asked;
    bool answered = false;
    ModalDialogDriver user([&](wxDialog* d) {
        wxTextEntryDialog* ask = dynamic_cast<wxTextEntryDialog*>(d);
        ASSERT_NE(ask, nullptr);
        asked = ask->GetTitle();
        ask->SetValue(wxS("50"));
        answered = true;
        PressButton(ask, wxID_OK);
    });
    pointer.Click(entry->screen.GetPosition() + wxPoint(entry->screen.width / 2, entry->screen.height / 2));
    Run(10, [&] { return answered && frame->GetZoomBox()->GetValue() == wxS("50.0%"); });
    EXPECT_EQ(asked, wxS("Set zoom"));
    EXPECT_FLOAT_EQ(frame->GetCanvasZoom(), 0.5f);
    EXPECT_EQ(frame->GetZoomBox()->GetValue(), wxS("50.0%"));
}
