/*
 * Builds and runs the design page, stacked in three rows. The top row holds options and two
 * value/step input blocks. The middle row holds a vertical tool bar, the drawing canvas and a
 * hideable piece list. The bottom row holds the size controls. Tool commands from buttons,
 * accelerators and the key hook all reach OnToolCommand, which turns a group id into its first
 * tool and hands every other id to the canvas; the canvas also decides which button shows pressed.
 * Each step field fills its own grid (m_grid1 or m_grid2), which tools read through
 * GetInputGrid1/2, while catch-strip queries go to the main frame when one runs.
 */
#include "design/canvas/DesignPanel.h"

#include <wx/accel.h>
#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/image.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "design/app/DesignApp.h"
#include "design/app/MainFrame.h"
#include "design/canvas/AccComboBox.h"
#include "design/canvas/DesignWnd.h"
#include "design/grading/SingleYardGridDlg.h"
#include "design/grading/SizesListPanel.h"
#include "design/piece/PieceListWnd.h"
#include "design/tools/InchInputHook.h"
#include "design/tools/ToolBehaviours.h"
#include "design/tools/ToolZoom.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/foundation/Unit.h"
#include "garvel/garment/Column.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Row.h"
#include "platform/ProfileFile.h"
#include "shell/AppFont.h"

// Registers the class with wxWidgets RTTI, which supports the default constructor followed by a
// separate Create.
wxIMPLEMENT_DYNAMIC_CLASS(CDesignPanel, wxPanel);

namespace {
// True only when a garment is open and its IsUseActList is true. This decides whether the step
// fields and yard buttons start enabled.
bool Parametric()
{
    const CGarment* garment = CDesignApp::GetOpenGarment();
    return garment && garment->IsUseActList();
}

// One entry of the vertical tool bar: the command id, the bitmap's resource path, and label and
// help text. The texts are marked with wxTRANSLATE and translated only when the bar is built.
struct DesignButton
{
    int id;
    const char* bitmap;
    const char* label;
    const char* help;
};

// The bar shows the buttons in this order. Every id here must fall inside one of the
// EVT_MENU_RANGE and EVT_UPDATE_UI_RANGE entries of the event table, or a click reaches no handler
// and the button never shows pressed.
const DesignButton DesignButtons[] = {
    {10054, "XPM/Draw.XPM", wxTRANSLATE("Pen"), wxTRANSLATE("Draw and Modify")},
    {10018, "XPM/Select.xpm", wxTRANSLATE("Select"), wxTRANSLATE("Move/Copy/Mirror/Rotate/Stretch Object")},
    {10156, "XPM/Suture.xpm", wxTRANSLATE("Smooth"), wxTRANSLATE("Suture and Smooth the edges")},
    {10159, "XPM/Piece.xpm", wxTRANSLATE("PieceTool"), wxTRANSLATE("Generate piece and deal with edge")},
    {10345, "XPM/Template.xpm", wxTRANSLATE("Template"), wxTRANSLATE("Template tools group")},
    {10154, "XPM/Dart.xpm", wxTRANSLATE("Dart"), wxTRANSLATE("Dart tools")},
    {10155, "XPM/Expand.xpm", wxTRANSLATE("Expand"), wxTRANSLATE("Expand tools")},
    {10157, "XPM/Flag.xpm", wxTRANSLATE("Label"), wxTRANSLATE("Draw or modify label")},
    {10153, "XPM/Measure.xpm", wxTRANSLATE("Measure"), wxTRANSLATE("Measure the Length/Angle/Perimeter/Area")},
    {10210, "XPM/Tools.xpm", wxTRANSLATE("Other"), wxTRANSLATE("Other tools")},
    {10310, "XPM/Param.xpm", wxTRANSLATE("Param"), wxTRANSLATE("Modify param")},
    {10309, "XPM/Yard.xpm", wxTRANSLATE("Point yard"), wxTRANSLATE("Point yard")},
    {10162, "XPM/Align.xpm", wxTRANSLATE("YardAlign"), wxTRANSLATE("Sizes alignment")},
    {10296, "XPM/Connect.xpm", wxTRANSLATE("Connect"), wxTRANSLATE("Connect")},
};

// Maps a group id (first) to the tool id it starts (second), searched linearly by FirstToolOf. For
// example, 10018 is reissued as 60131, while 10054 has no entry and goes straight to the canvas.
const std::pair<int, int> Groups[] = {
    {10018, 60131}, {10153, 50050}, {10154, 50070}, {10155, 50065}, {10157, 50035}, {10159, 50000},
    {10162, 50060}, {10210, 50026}, {10296, 60121}, {10309, 50080}, {10345, 50015},
};

// A bitmap of exactly that size: the picture scaled when it differs, a
// blank when there is none.
wxBitmap Sized(const wxBitmap& bitmap, int width, int height)
{
    // A missing bitmap becomes a light grey (192,192,192) rectangle, so the bar keeps its layout.
    if (!bitmap.IsOk())
    {
        wxImage blank(width, height);
        blank.SetRGB(wxRect(0, 0, width, height), 192, 192, 192);
        return wxBitmap(blank);
    }
    // When the size already matches, the bitmap itself is returned without a round trip through
    // wxImage.
    if (bitmap.GetWidth() == width && bitmap.GetHeight() == height)
        return bitmap;
    // Scaling ignores the aspect ratio: a 32x24 picture asked for at 16x16 is squashed to 16x16.
    return wxBitmap(bitmap.ConvertToImage().Scale(width, height));
}

// Reads an integer from the [Setting] section of the given profile file. An empty, non-numeric or
// out-of-range value yields def: with the range 1..256, Width=300 gives the default, while
// Width=24 gives 24.
int FaceValue(const wxString& file, const char* key, int def, int low, int high)
{
    const wxString text = CProfileFile::GetSetting(file, wxS("Setting"), wxString::FromAscii(key), wxString());
    long value = 0;
    if (text.empty() || !text.ToLong(&value) || value < low || value > high)
        return def;
    return int(value);
}
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(CDesignPanel, wxPanel)
    EVT_TEXT_ENTER(CDesignPanel::ID_VALUE1, CDesignPanel::OnInputEnter)
    EVT_TEXT_ENTER(CDesignPanel::ID_VALUE2, CDesignPanel::OnInputEnter)
    EVT_TEXT_ENTER(CDesignPanel::ID_STEP1, CDesignPanel::OnInputEnter)
    EVT_TEXT_ENTER(CDesignPanel::ID_STEP2, CDesignPanel::OnInputEnter)
    EVT_TEXT(CDesignPanel::ID_STEP1, CDesignPanel::OnStep1Changed)
    EVT_TEXT(CDesignPanel::ID_STEP2, CDesignPanel::OnStep2Changed)
    EVT_TOOL(CDesignPanel::ID_YARD1, CDesignPanel::OnEditYard1)
    EVT_TOOL(CDesignPanel::ID_YARD2, CDesignPanel::OnEditYard2)
    EVT_RADIOBUTTON(CDesignPanel::ID_ONE_CUT, CDesignPanel::OnOneCut)
    EVT_RADIOBUTTON(CDesignPanel::ID_TWO_CUT, CDesignPanel::OnTwoCut)
    EVT_CHECKBOX(CDesignPanel::ID_SHOW_PANEL, CDesignPanel::OnShowPanel)
    EVT_CHAR_HOOK(CDesignPanel::OnCharHook)
    EVT_MENU_RANGE(10054, 10054, CDesignPanel::OnToolCommand)
    EVT_MENU_RANGE(10018, 10018, CDesignPanel::OnToolCommand)
    EVT_MENU_RANGE(10153, 10157, CDesignPanel::OnToolCommand)
    EVT_MENU_RANGE(10159, 10159, CDesignPanel::OnToolCommand)
    EVT_MENU_RANGE(10162, 10162, CDesignPanel::OnToolCommand)
    EVT_MENU_RANGE(10210, 10210, CDesignPanel::OnToolCommand)
    EVT_MENU_RANGE(10296, 10296, CDesignPanel::OnToolCommand)
    EVT_MENU_RANGE(10309, 10310, CDesignPanel::OnToolCommand)
    EVT_MENU_RANGE(10345, 10345, CDesignPanel::OnToolCommand)
    EVT_MENU_RANGE(50000, 50010, CDesignPanel::OnToolCommand)
    EVT_MENU_RANGE(50015, 50018, CDesignPanel::OnToolCommand)
    EVT_MENU_RANGE(50025, 50028, CDesignPanel::OnToolCommand)
    EVT_MENU_RANGE(50035, 50040, CDesignPanel::OnToolCommand)
    EVT_MENU_RANGE(50050, 50054, CDesignPanel::OnToolCommand)
    EVT_MENU_RANGE(50060, 50062, CDesignPanel::OnToolCommand)
    EVT_MENU_RANGE(50065, 50067, CDesignPanel::OnToolCommand)
    EVT_MENU_RANGE(50070, 50074, CDesignPanel::OnToolCommand)
    EVT_MENU_RANGE(50080, 50081, CDesignPanel::OnToolCommand)
    EVT_MENU_RANGE(50090, 50090, CDesignPanel::OnToolCommand)
    EVT_MENU_RANGE(60120, 60121, CDesignPanel::OnToolCommand)
    EVT_MENU_RANGE(60131, 60135, CDesignPanel::OnToolCommand)
    EVT_UPDATE_UI_RANGE(10054, 10054, CDesignPanel::OnUpdateToolCommand)
    EVT_UPDATE_UI_RANGE(10018, 10018, CDesignPanel::OnUpdateToolCommand)
    EVT_UPDATE_UI_RANGE(10153, 10157, CDesignPanel::OnUpdateToolCommand)
    EVT_UPDATE_UI_RANGE(10159, 10159, CDesignPanel::OnUpdateToolCommand)
    EVT_UPDATE_UI_RANGE(10162, 10162, CDesignPanel::OnUpdateToolCommand)
    EVT_UPDATE_UI_RANGE(10210, 10210, CDesignPanel::OnUpdateToolCommand)
    EVT_UPDATE_UI_RANGE(10296, 10296, CDesignPanel::OnUpdateToolCommand)
    EVT_UPDATE_UI_RANGE(10309, 10310, CDesignPanel::OnUpdateToolCommand)
    EVT_UPDATE_UI_RANGE(10345, 10345, CDesignPanel::OnUpdateToolCommand)
    EVT_UPDATE_UI_RANGE(50000, 50010, CDesignPanel::OnUpdateToolCommand)
    EVT_UPDATE_UI_RANGE(50015, 50018, CDesignPanel::OnUpdateToolCommand)
    EVT_UPDATE_UI_RANGE(50025, 50028, CDesignPanel::OnUpdateToolCommand)
    EVT_UPDATE_UI_RANGE(50035, 50040, CDesignPanel::OnUpdateToolCommand)
    EVT_UPDATE_UI_RANGE(50050, 50054, CDesignPanel::OnUpdateToolCommand)
    EVT_UPDATE_UI_RANGE(50060, 50062, CDesignPanel::OnUpdateToolCommand)
    EVT_UPDATE_UI_RANGE(50065, 50067, CDesignPanel::OnUpdateToolCommand)
    EVT_UPDATE_UI_RANGE(50070, 50074, CDesignPanel::OnUpdateToolCommand)
    EVT_UPDATE_UI_RANGE(50080, 50081, CDesignPanel::OnUpdateToolCommand)
    EVT_UPDATE_UI_RANGE(60120, 60121, CDesignPanel::OnUpdateToolCommand)
    EVT_UPDATE_UI_RANGE(60131, 60135, CDesignPanel::OnUpdateToolCommand)
wxEND_EVENT_TABLE()
// clang-format on

CDesignPanel::CDesignPanel() = default;

// Constructs and creates in one step, for callers that do not use the default constructor followed
// by Create.
CDesignPanel::CDesignPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    Create(parent, id, pos, size, style);
}

CDesignPanel::~CDesignPanel() = default;

bool CDesignPanel::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    // Pointers are nulled before anything is built, so the null checks throughout the class see
    // nullptr for controls that do not exist yet.
    ZeroMembers();
    if (!wxPanel::Create(parent, id, pos, size, style))
        return false;
    SetFont(CAppFont::Make());
    CreateControls();
    // SetSizeHints makes the panel's minimum size fit the laid-out children.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    // Runs after CreateControls. It also fills m_keys, which OnCharHook matches keys against.
    InstallAccelerators();
    return true;
}

void CDesignPanel::ZeroMembers()
{
    m_optionSizer = nullptr;
    m_optionBar = nullptr;
    m_value1 = nullptr;
    m_step1 = nullptr;
    m_value2 = nullptr;
    m_step2 = nullptr;
    m_showPanel = nullptr;
    m_designSizer = nullptr;
    m_designBar = nullptr;
    m_canvas = nullptr;
    m_pieceArea = nullptr;
    m_materialChoice = nullptr;
    m_pieceList = nullptr;
    m_pagePanel = nullptr;
    m_sizeSizer = nullptr;
    m_sizeStrip = nullptr;
}

// ShowLabel defaults to 1, and text that does not parse also counts as shown; only a parsed 0
// hides the labels. Width and Height keep Face's own defaults unless the file gives a value in
// 1..256.
CDesignPanel::Face CDesignPanel::ReadFace()
{
    const wxString file = wxS("GUIFace.ini");
    Face face;
    const wxString label = CProfileFile::GetSetting(file, wxS("Setting"), wxS("ShowLabel"), wxS("1"));
    long show = 1;
    face.showLabel = !label.ToLong(&show) || show != 0;
    face.width = FaceValue(file, "Width", face.width, 1, 256);
    face.height = FaceValue(file, "Height", face.height, 1, 256);
    return face;
}

wxBitmap CDesignPanel::LoadBitmap(const wxString& relativePath)
{
    return CMainFrame::GetBitmapResource(relativePath);
}

// Walks up from the option bar's parent to the first CDesignPanel, stopping at a top-level window.
// Returns nullptr for a null bar or when no panel is found. This lets code that holds only the
// option bar reach its panel; the canvas is given that bar in CreateControls.
CDesignPanel* CDesignPanel::Of(wxWindow* optionBar)
{
    for (wxWindow* w = optionBar ? optionBar->GetParent() : nullptr; w; w = w->GetParent())
    {
        if (CDesignPanel* panel = dynamic_cast<CDesignPanel*>(w))
            return panel;
        if (w->IsTopLevel())
            break;
    }
    return nullptr;
}

// Returns 0 when groupId is not in Groups. No second value in Groups is 0, so callers can read 0
// as "not a group".
int CDesignPanel::FirstToolOf(int groupId)
{
    for (const auto& group : Groups)
    {
        if (group.first == groupId)
            return group.second;
    }
    return 0;
}

// Only the middle row has proportion 1 in the vertical sizer, so it alone grows with the panel's
// height. The option bar is built before the canvas because the canvas receives it at
// construction.
void CDesignPanel::CreateControls()
{
    const Face face = ReadFace();

    wxBoxSizer* mainSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(mainSizer);

    // ---- the option row
    m_optionSizer = new wxBoxSizer(wxHORIZONTAL);
    mainSizer->Add(m_optionSizer, 0, wxEXPAND);
    // The logo is forced to 58x22, whatever size the resource has.
    wxStaticBitmap* logo = new wxStaticBitmap(this, ID_LOGO, Sized(LoadBitmap(wxS("XPM/VestraLogo.XPM")), 58, 22),
                                              wxDefaultPosition, wxSize(58, 22), 0);
    m_optionSizer->Add(logo, 0, wxEXPAND);

    wxPanel* optionPanel =
        new wxPanel(this, ID_OPTION_PANEL, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    wxBoxSizer* optionPanelSizer = new wxBoxSizer(wxHORIZONTAL);
    optionPanel->SetSizer(optionPanelSizer);
    m_optionSizer->Add(optionPanel, 1, wxEXPAND);
    // wxWANTS_CHARS asks the toolkit to pass keys such as Enter and Tab to the bar instead of
    // using them for navigation.
    m_optionBar = new wxToolBar(optionPanel, ID_OPTION_BAR, wxDefaultPosition, wxDefaultSize,
                                wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER | wxNO_BORDER | wxWANTS_CHARS);
    m_optionBar->SetToolBitmapSize(wxSize(16, 16));
    optionPanelSizer->Add(m_optionBar, 1);
    // Both input blocks are added before Realize, which lays out the tools and controls added to
    // the bar.
    AddInputBlock(1, _("Width"));
    AddInputBlock(2, _("Height"));
    m_optionBar->Realize();

    const int boxFlags = wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP | wxBOTTOM;
    wxCheckBox* showBase = new wxCheckBox(this, ID_SHOW_BASE, _("ShowBase"));
    showBase->SetValue(true);
    m_optionSizer->Add(showBase, 0, boxFlags, 5);
    wxCheckBox* showSew = new wxCheckBox(this, ID_SHOW_SEW, _("ShowSew"));
    m_optionSizer->Add(showSew, 0, boxFlags, 5);
    m_showPanel = new wxCheckBox(this, ID_SHOW_PANEL, _("ShowPanel"));
    m_showPanel->SetHelpText(_("Show pieces list panel"));
    m_showPanel->SetToolTip(_("Show pieces list panel"));
    m_optionSizer->Add(m_showPanel, 0, boxFlags, 5);

    // ---- the middle row
    m_designSizer = new wxBoxSizer(wxHORIZONTAL);
    mainSizer->Add(m_designSizer, 1, wxEXPAND);
    // Text appears under the icons only when ShowLabel is on, and the icon size comes from
    // GUIFace.ini, so one file changes the whole bar.
    m_designBar = new wxToolBar(this, ID_DESIGN_BAR, wxDefaultPosition, wxDefaultSize,
                                wxTB_VERTICAL | wxTB_FLAT | wxTB_NODIVIDER | wxNO_BORDER |
                                    (face.showLabel ? wxTB_TEXT : 0));
    m_designBar->SetToolBitmapSize(wxSize(face.width, face.height));
    // One button at most is pressed, the running tool's (OnUpdateToolCommand
    // presses it and lets go of the others). The toolkit's radio buttons
    // would keep one pressed while a tool without a button runs and ignore
    // a click on it, so the buttons are toggles that the rule sets.
    for (const DesignButton& button : DesignButtons)
    {
        // The same translated help text serves as both the tooltip and the long status help.
        const wxString help = wxGetTranslation(wxString::FromAscii(button.help));
        m_designBar->AddTool(button.id, wxGetTranslation(wxString::FromAscii(button.label)),
                             Sized(LoadBitmap(wxString::FromAscii(button.bitmap)), face.width, face.height),
                             wxNullBitmap, wxITEM_CHECK, help, help);
    }
    m_designBar->Realize();
    m_designSizer->Add(m_designBar, 0, wxEXPAND);

    m_canvas = new CDesignWnd(this, m_optionBar);
    m_designSizer->Add(m_canvas, 1, wxEXPAND);

    // Starts hidden at 80 pixels wide. OnShowPanel shows it and lays the panel out again.
    m_pieceArea = new wxPanel(this, ID_PIECE_AREA, wxDefaultPosition, wxSize(80, -1), wxTAB_TRAVERSAL);
    m_pieceArea->Hide();
    m_designSizer->Add(m_pieceArea, 0, wxEXPAND | wxLEFT, 3);
    wxBoxSizer* areaSizer = new wxBoxSizer(wxVERTICAL);
    m_pieceArea->SetSizer(areaSizer);
    m_materialChoice = new wxChoice(m_pieceArea, ID_MATERIAL, wxDefaultPosition, wxSize(60, -1));
    areaSizer->Add(m_materialChoice, 0, wxEXPAND | wxTOP | wxBOTTOM, 5);
    m_pieceList = new CPieceListWnd(m_pieceArea, ID_PIECE_LIST, wxDefaultPosition, wxDefaultSize,
                                    wxSTATIC_BORDER | wxTAB_TRAVERSAL);
    areaSizer->Add(m_pieceList, 1, wxEXPAND | wxALL, 1);
    m_pagePanel = new wxPanel(m_pieceArea, ID_PAGE_PANEL, wxDefaultPosition, wxDefaultSize,
                              wxTAB_TRAVERSAL | wxNO_BORDER);
    areaSizer->Add(m_pagePanel, 0, wxEXPAND);
    wxBoxSizer* pageSizer = new wxBoxSizer(wxVERTICAL);
    m_pagePanel->SetSizer(pageSizer);
    // Starts at 0/0. wxST_NO_AUTORESIZE keeps the label's width fixed when its text changes.
    wxStaticText* pageText = new wxStaticText(m_pagePanel, ID_PAGE_TEXT, wxS("0/0"), wxDefaultPosition,
                                              wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    pageSizer->Add(pageText, 0, wxEXPAND);
    wxBoxSizer* pageButtons = new wxBoxSizer(wxHORIZONTAL);
    pageSizer->Add(pageButtons, 0, wxEXPAND);
    // Back and forward share their row equally, since each is added with proportion 1.
    const std::tuple<int, const char*, const char*> pages[] = {
        {ID_PAGE_BACK, "XPM/back.xpm", wxTRANSLATE("Page back")},
        {ID_PAGE_FORWARD, "XPM/forward.xpm", wxTRANSLATE("Page forward")}};
    for (const auto& page : pages)
    {
        wxBitmapButton* button = new wxBitmapButton(
            m_pagePanel, std::get<0>(page), Sized(LoadBitmap(wxString::FromAscii(std::get<1>(page))), 16, 16));
        const wxString help = wxGetTranslation(wxString::FromAscii(std::get<2>(page)));
        button->SetHelpText(help);
        button->SetToolTip(help);
        pageButtons->Add(button, 1, wxEXPAND);
    }

    // ---- the bottom row
    m_sizeSizer = new wxBoxSizer(wxHORIZONTAL);
    mainSizer->Add(m_sizeSizer, 0, wxEXPAND);
    // The two arrow buttons have an exact 22x20 size and sit to the left of the size strip, which
    // takes the rest of the row.
    m_sizeSizer->Add(new wxButton(this, ID_SIZES_LEFT, wxS("<-"), wxDefaultPosition, wxSize(22, 20), wxBU_EXACTFIT),
                     0, wxALIGN_CENTER_VERTICAL);
    m_sizeSizer->Add(new wxButton(this, ID_SIZES_RIGHT, wxS("->"), wxDefaultPosition, wxSize(22, 20), wxBU_EXACTFIT),
                     0, wxALIGN_CENTER_VERTICAL);
    m_sizeSizer->Add(
        new wxButton(this, ID_SHOW_ALL, _("Show all"), wxDefaultPosition, wxSize(-1, 20), wxBU_EXACTFIT), 0,
        wxALIGN_CENTER_VERTICAL);
    m_sizeStrip = new CSizesListPanel(this, ID_SIZE_STRIP, wxDefaultPosition, wxSize(-1, 20),
                                      wxTAB_TRAVERSAL | wxNO_BORDER);
    m_sizeSizer->Add(m_sizeStrip, 1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 5);

    // The piece list is tied to the canvas only once both exist.
    m_pieceList->SetCanvas(m_canvas);
    BindViewSwitches();
    // The canvas takes every key it is given: the panel's keys are looked
    // for first.
    m_canvas->Bind(wxEVT_KEY_DOWN, &CDesignPanel::OnCharHook, this);
}

// The table is kept in m_keys as well as installed, because the canvas takes every key it is given
// and OnCharHook must match keys itself.
void CDesignPanel::InstallAccelerators()
{
    struct Key
    {
        int flags;
        int code;
        int command;
    };
    std::vector<Key> keys{{wxACCEL_NORMAL, '`', ID_PEN}};
    const int ctrlDigits[10] = {ID_PARAM,        ID_SELECT_GROUP, ID_SUTURE,      ID_PIECE_GROUP,
                                ID_TEMPLATE_GROUP, ID_DART_GROUP, ID_EXPAND_GROUP, ID_LABEL_GROUP,
                                ID_MEASURE_GROUP, ID_OTHER_GROUP};
    // The digit 10 is folded to key 0 by % 10. So Ctrl+1 gives ctrlDigits[1] (ID_SELECT_GROUP) and
    // Ctrl+0 gives ctrlDigits[0] (ID_PARAM). Each digit gets both a main-row entry and a keypad
    // entry.
    for (int digit = 1; digit <= 10; ++digit)
    {
        const int d = digit % 10;
        keys.push_back({wxACCEL_CTRL, '0' + d, ctrlDigits[d]});
        keys.push_back({wxACCEL_CTRL, WXK_NUMPAD0 + d, ctrlDigits[d]});
    }
    const int shiftDigits[3] = {ID_YARD_GROUP, ID_ALIGN_GROUP, ID_CONNECT_GROUP};
    // Shift+1..3 pick shiftDigits[0..2]; for example, Shift+2 gives ID_ALIGN_GROUP, on the main
    // row or the keypad.
    for (int d = 1; d <= 3; ++d)
    {
        keys.push_back({wxACCEL_SHIFT, '0' + d, shiftDigits[d - 1]});
        keys.push_back({wxACCEL_SHIFT, WXK_NUMPAD0 + d, shiftDigits[d - 1]});
    }
    // Ctrl with keypad minus is a second key for ID_ALIGN_GROUP.
    keys.push_back({wxACCEL_CTRL, WXK_NUMPAD_SUBTRACT, ID_ALIGN_GROUP});
    keys.push_back({wxACCEL_CTRL, 'B', ID_SEW_WIDTH_TEXT});
    keys.push_back({wxACCEL_CTRL, 'H', ID_LENGTH_TEXT});
    keys.push_back({wxACCEL_CTRL, 'F', ID_ROTATE_DRAWING});
    keys.push_back({wxACCEL_CTRL, 'I', ID_INNER_LINES});

    std::vector<wxAcceleratorEntry> entries;
    for (const Key& key : keys)
        entries.emplace_back(key.flags, key.code, key.command);
    m_keys = entries;
    SetAcceleratorTable(wxAcceleratorTable(int(entries.size()), entries.data()));
}

void CDesignPanel::OnCharHook(wxKeyEvent& event)
{
    // The canvas takes every key it is given, so the panel's keys are
    // looked for before the key reaches it. The key is matched, not the
    // character: Shift+2 is the key 2 with Shift, whatever it types.
    // A keypad digit is the same key with Num Lock off (or with Shift).
    static const int keypad[10] = {WXK_NUMPAD_INSERT, WXK_NUMPAD_END,   WXK_NUMPAD_DOWN, WXK_NUMPAD_PAGEDOWN,
                                   WXK_NUMPAD_LEFT,   WXK_NUMPAD_BEGIN, WXK_NUMPAD_RIGHT, WXK_NUMPAD_HOME,
                                   WXK_NUMPAD_UP,     WXK_NUMPAD_PAGEUP};
    int code = event.GetKeyCode();
    // Keypad keys reported as navigation codes are turned into WXK_NUMPAD0..9 by their index. For
    // example, WXK_NUMPAD_END becomes WXK_NUMPAD0 + 1, which matches the Ctrl+keypad 1 entry.
    for (int d = 0; d < 10; ++d)
    {
        if (code == keypad[d])
            code = WXK_NUMPAD0 + d;
    }
    // Only Ctrl, Shift and Alt count, and they must match exactly: Ctrl+Shift+1 matches no Ctrl+1
    // entry.
    const int modifiers = event.GetModifiers() & (wxMOD_CONTROL | wxMOD_SHIFT | wxMOD_ALT);
    for (const wxAcceleratorEntry& key : m_keys)
    {
        if (key.GetKeyCode() != code || key.GetFlags() != modifiers)
            continue;
        // The command goes through the panel's own handler and so reaches OnToolCommand through
        // the event table, just as a button click does.
        wxCommandEvent command(wxEVT_MENU, key.GetCommand());
        command.SetEventObject(this);
        GetEventHandler()->ProcessEvent(command);
        // The frame's own key handling (held keys) still sees the key.
        wxWindow* top = wxGetTopLevelParent(this);
        // Forwarded only for the char-hook event, not for the canvas's key-down binding. It is
        // also skipped when the panel is its own top-level window.
        if (event.GetEventType() == wxEVT_CHAR_HOOK && top && top != this)
        {
            wxKeyEvent copy(event);
            top->GetEventHandler()->ProcessEvent(copy);
        }
        // A matched key is not skipped, so it never reaches the canvas.
        return;
    }
    // Unmatched keys go on to the canvas or to default handling.
    event.Skip();
}

void CDesignPanel::FocusCanvas()
{
    if (m_canvas)
        m_canvas->SetFocus();
}

// ---------------------------------------------------------------- tools

void CDesignPanel::OnToolCommand(wxCommandEvent& event)
{
    // A group id reissues a menu event for its first tool. That event comes back into this handler
    // and, since it is not a group, goes on to the canvas; for example, 10153 becomes 50050, which
    // the canvas handles.
    const int first = FirstToolOf(event.GetId());
    if (first)
    {
        wxCommandEvent tool(wxEVT_MENU, first);
        tool.SetEventObject(this);
        GetEventHandler()->ProcessEvent(tool);
        return;
    }
    if (m_canvas)
        m_canvas->OnToolCommand(event);
}

void CDesignPanel::OnUpdateToolCommand(wxUpdateUIEvent& event)
{
    // Not pressed unless the running tool claims the id: a tool without a
    // button (or none at all) leaves every button of the bar up.
    event.Check(false);
    if (m_canvas)
        m_canvas->OnUpdateToolCommand(event);
}

// Resets the page for a newly opened garment. The zoom tool and view are reset before ZoomAll fits
// the drawing. The Param button is enabled only when the garment's IsUseActList is true, and both
// grids take the size grid's unit.
void CDesignPanel::OnGarmentLoaded()
{
    CGarment* garment = CDesignApp::GetOpenGarment();
    m_sizeStrip->Refresh();
    m_materialChoice->Clear();
    m_canvas->SelectZoomTool();
    m_canvas->ResetView();
    CToolZoom::ZoomAll(m_canvas);
    m_designBar->EnableTool(ID_PARAM, garment && garment->IsUseActList());
    if (garment)
    {
        m_grid1.SetUnit(garment->GetSizeGrid()->GetUnit());
        m_grid2.SetUnit(garment->GetSizeGrid()->GetUnit());
    }

    CDataManage* data = m_canvas->GetDM();
    wxArrayString materials;
    if (data)
        data->GetMaterial(&materials);
    FillMaterialChoice(materials);
    m_materialChoice->SetSelection(0);
    m_pieceList->SetMaterial(wxString());

    // The checkbox event is sent through the handler rather than set directly, so OnShowPanel also
    // shows or hides the piece area. The area is shown only when the data manager has at least one
    // piece.
    wxCommandEvent showPanel(wxEVT_CHECKBOX, ID_SHOW_PANEL);
    showPanel.SetInt(data && data->GetPieceCount() > 0 ? 1 : 0);
    showPanel.SetEventObject(m_showPanel);
    GetEventHandler()->ProcessEvent(showPanel);

    // Ends by making the pen tool current through the same command path a click uses.
    wxCommandEvent pen(wxEVT_MENU, ID_PEN);
    pen.SetEventObject(this);
    GetEventHandler()->ProcessEvent(pen);
}

// Unlike loading, this leaves the zoom tool selected, enables no other tool and hides the piece
// area. The grids keep their unit.
void CDesignPanel::OnGarmentClosed()
{
    m_sizeStrip->Reset();
    m_materialChoice->Clear();
    m_canvas->SelectZoomTool();
    m_canvas->ResetView();
    wxCommandEvent showPanel(wxEVT_CHECKBOX, ID_SHOW_PANEL);
    showPanel.SetInt(0);
    showPanel.SetEventObject(m_showPanel);
    GetEventHandler()->ProcessEvent(showPanel);
}

// The checkbox is set from the event, because synthetic events (for example from OnGarmentLoaded)
// do not touch it. When the area is already in the requested state, there is no relayout and focus
// stays where it is.
void CDesignPanel::OnShowPanel(wxCommandEvent& event)
{
    const bool shown = event.IsChecked();
    m_showPanel->SetValue(shown);
    if (m_pieceArea->IsShown() == shown)
        return;
    m_pieceArea->Show(shown);
    Layout();
    FocusCanvas();
}

// Cycles focus through value1, step1, value2, step2, skipping null entries; with no input focused
// (at = -1), it starts at value1. For example, with focus on step2 (3), the first try is (3+1+4)%4
// = 0, which is value1. Returns false only when all four are null.
bool CDesignPanel::FocusNextInput()
{
    wxWindow* const inputs[4] = {m_value1, m_step1, m_value2, m_step2};
    const wxWindow* focus = wxWindow::FindFocus();
    int at = -1;
    for (int i = 0; i < 4; ++i)
    {
        // The entry of a combo box may be a child of its own.
        if (inputs[i] && focus && (focus == inputs[i] || focus->GetParent() == inputs[i]))
            at = i;
    }
    for (int step = 1; step <= 4; ++step)
    {
        const int i = (at + step + 4) % 4;
        if (!inputs[i])
            continue;
        inputs[i]->SetFocus();
        if (wxTextCtrl* text = dynamic_cast<wxTextCtrl*>(inputs[i]))
            text->SelectAll();
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- inputs

void CDesignPanel::AddInputBlock(int which, const wxString& label)
{
    // A which of 1 builds the first block, and any other value builds the second. The controls are
    // children of the option bar and must be added before its Realize.
    const bool first = which == 1;
    const bool parametric = Parametric();
    wxStaticText* text = new wxStaticText(m_optionBar, first ? ID_LABEL1 : ID_LABEL2, label, wxDefaultPosition,
                                          wxDefaultSize, 0);
    m_optionBar->AddControl(text);

    CAccComboBox* value = new CAccComboBox(m_optionBar, first ? ID_VALUE1 : ID_VALUE2, wxString(), wxDefaultPosition,
                                           wxSize(80, -1), 0, nullptr, wxCB_DROPDOWN | wxTE_PROCESS_ENTER);
    (first ? m_value1 : m_value2) = value;
    m_optionBar->AddControl(value);
    InstallInchInputHook(value);

    wxTextCtrl* step = new wxTextCtrl(m_optionBar, first ? ID_STEP1 : ID_STEP2, wxS("0"), wxDefaultPosition,
                                      wxSize(40, -1), wxTE_PROCESS_ENTER);
    (first ? m_step1 : m_step2) = step;
    step->SetHelpText(_("Yard data"));
    step->SetToolTip(_("Yard data"));
    m_optionBar->AddControl(step);
    // The step field and the yard button are enabled once, from the garment open when the block is
    // built.
    step->Enable(parametric);
    InstallInchInputHook(step);

    const int yard = first ? ID_YARD1 : ID_YARD2;
    m_optionBar->AddTool(yard, _("Yard"), Sized(LoadBitmap(wxS("XPM/EditYard.xpm")), 16, 16), wxNullBitmap,
                         wxITEM_NORMAL, _("Edit yard"), _("Edit yard"));
    m_optionBar->EnableTool(yard, parametric);
}

// Does nothing when no garment is open. It appends every size row name to the value combos (to the
// second only when second is true) and builds the matching grid from the garment's size grid.
void CDesignPanel::SetupInputGrids(bool second)
{
    CGarment* garment = CDesignApp::GetOpenGarment();
    if (!garment)
        return;
    const CGrid* sizes = garment->GetSizeGrid();
    for (int i = 0; i < sizes->GetRowCount(); ++i)
    {
        const wxString name = sizes->GetRow(i)->GetName();
        if (m_value1)
            m_value1->Append(name);
        if (second && m_value2)
            m_value2->Append(name);
    }
    MakeSizeGrid(m_grid1, *sizes);
    if (second)
        MakeSizeGrid(m_grid2, *sizes);
}

// Only the pointers are cleared; the controls stay with the option bar. Afterwards the text
// getters return empty strings and the step handlers do nothing, while both grids are freed.
void CDesignPanel::ForgetInputs()
{
    m_value1 = nullptr;
    m_step1 = nullptr;
    m_value2 = nullptr;
    m_step2 = nullptr;
    m_grid1.Free();
    m_grid2.Free();
}

// Parses the step text with CUnit::StringToFloat and passes the value to FillStepRamp for that
// grid. A null step does nothing.
void CDesignPanel::FillFromStep(wxTextCtrl* step, CGrid& grid)
{
    if (step)
        FillStepRamp(grid, CUnit::StringToFloat(step->GetValue()));
}

// Runs on every text change, so the grid follows each keystroke in the step field.
void CDesignPanel::OnStep1Changed(wxCommandEvent&)
{
    FillFromStep(m_step1, m_grid1);
}

void CDesignPanel::OnStep2Changed(wxCommandEvent&)
{
    FillFromStep(m_step2, m_grid2);
}

wxString CDesignPanel::GetInputText1() const
{
    return m_value1 ? m_value1->GetValue() : wxString();
}

wxString CDesignPanel::GetInputText2() const
{
    return m_value2 ? m_value2->GetValue() : wxString();
}

// With empty value text, the grid is cleaned and the step is reset to 0 and applied again before
// returning. Because SetValue raises EVT_TEXT, OnStep1Changed also refills the grid. The returned
// pointer is always &m_grid1.
CGrid* CDesignPanel::GetInputGrid1()
{
    if (GetInputText1().empty())
    {
        m_grid1.CleanData();
        if (m_step1)
        {
            m_step1->SetValue(wxS("0"));
            FillFromStep(m_step1, m_grid1);
        }
    }
    return &m_grid1;
}

// The same as GetInputGrid1, for the second block's value, step and grid.
CGrid* CDesignPanel::GetInputGrid2()
{
    if (GetInputText2().empty())
    {
        m_grid2.CleanData();
        if (m_step2)
        {
            m_step2->SetValue(wxS("0"));
            FillFromStep(m_step2, m_grid2);
        }
    }
    return &m_grid2;
}

// Each SetValue on a step raises EVT_TEXT, which refills its grid through the step handlers. The
// CleanData calls at the end still leave both grids empty.
void CDesignPanel::ClearInputs()
{
    if (m_value1)
        m_value1->SetValue(wxString());
    if (m_step1)
        m_step1->SetValue(wxS("0"));
    if (m_value2)
        m_value2->SetValue(wxString());
    if (m_step2)
        m_step2->SetValue(wxS("0"));
    m_grid1.CleanData();
    m_grid2.CleanData();
}

// The radio button is looked up by id in the option bar. The result is false when the bar or the
// button is absent.
bool CDesignPanel::IsOneCut() const
{
    const wxRadioButton* one = dynamic_cast<wxRadioButton*>(m_optionBar ? m_optionBar->FindWindow(ID_ONE_CUT) : nullptr);
    return one && one->GetValue();
}

// Both buttons are set explicitly, each to the opposite of the other, and a missing one is
// skipped.
void CDesignPanel::SetOneCut(bool oneCut)
{
    if (!m_optionBar)
        return;
    if (wxRadioButton* one = dynamic_cast<wxRadioButton*>(m_optionBar->FindWindow(ID_ONE_CUT)))
        one->SetValue(oneCut);
    if (wxRadioButton* two = dynamic_cast<wxRadioButton*>(m_optionBar->FindWindow(ID_TWO_CUT)))
        two->SetValue(!oneCut);
}

// Clears the other radio button by hand, then gives focus back to the canvas.
void CDesignPanel::OnOneCut(wxCommandEvent&)
{
    if (wxRadioButton* two = dynamic_cast<wxRadioButton*>(m_optionBar->FindWindow(ID_TWO_CUT)))
        two->SetValue(false);
    FocusCanvas();
}

void CDesignPanel::OnTwoCut(wxCommandEvent&)
{
    if (wxRadioButton* one = dynamic_cast<wxRadioButton*>(m_optionBar->FindWindow(ID_ONE_CUT)))
        one->SetValue(false);
    FocusCanvas();
}

void CDesignPanel::EditYard(CGrid& grid)
{
    CSingleYardGridDlg::Edit(this, ID_YARD_POPUP, grid);
}

void CDesignPanel::OnEditYard1(wxCommandEvent&)
{
    EditYard(m_grid1);
}

void CDesignPanel::OnEditYard2(wxCommandEvent&)
{
    EditYard(m_grid2);
}

// Enter in a value or step field reaches the canvas as SendReturn; with no canvas, it is ignored.
void CDesignPanel::OnInputEnter(wxCommandEvent&)
{
    if (!m_canvas)
        return;
    m_canvas->SendReturn();
}

// ---------------------------------------------------------------- catch strip

namespace {
// Returns the running app's top window when it is a CMainFrame, and nullptr when no app runs or
// the top window is of another type.
CMainFrame* Frame()
{
    CDesignApp* app = CDesignApp::Running();
    return app ? dynamic_cast<CMainFrame*>(app->GetTopWindow()) : nullptr;
}
} // namespace

// -1 stands for "no frame".
int CDesignPanel::GetCatchMode() const
{
    CMainFrame* frame = Frame();
    return frame ? frame->GetCatchMode() : -1;
}

wxString CDesignPanel::GetCatchText() const
{
    const CMainFrame* frame = Frame();
    return frame ? frame->GetCatchText() : wxString();
}

// 0.0f is returned when there is no frame.
float CDesignPanel::GetCatchValue() const
{
    const CMainFrame* frame = Frame();
    return frame ? frame->GetCatchValue() : 0.0f;
}

// Without a frame, the member m_noCatchGrid is returned, so callers always get a non-null grid.
CGrid* CDesignPanel::GetCatchGrid()
{
    if (CMainFrame* frame = Frame())
        return frame->GetCatchGrid();
    return &m_noCatchGrid;
}

// With no frame, there is nothing to clear.
void CDesignPanel::ClearCatchInput()
{
    if (CMainFrame* frame = Frame())
        frame->ClearCatchInput();
}
