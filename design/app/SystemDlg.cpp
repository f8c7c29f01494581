/*
 * Implements a tabbed settings dialog covering view flags, the cutter, the language, the autosave
 * timer, the digitizer type and three editable name lists. OnInitDialog copies the current values
 * from the running app, its DBM, CSetting and wxConfig into members, then clears m_modified. Each
 * control handler edits only those members and sets m_modified when a value changes. Check boxes
 * are redrawn from their members by update-UI events. Apply writes every member back only while
 * m_modified is set, then refreshes the main frame, calls StartAutoSave and resets the locale if
 * the language changed. OK and Apply stay disabled until something is modified.
 */
#include "design/app/SystemDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/config.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "design/app/DBM.h"
#include "design/app/DesignApp.h"
#include "design/app/MainFrame.h"
#include "design/canvas/DesignPanel.h"
#include "design/canvas/DesignWnd.h"
#include "design/tools/ColourPicker.h"
#include "design/tools/ColourPickerEvent.h"
#include "design/tools/InchInputHook.h"
#include "design/tools/ToolDialog.h"
#include "garvel/foundation/Setting.h"
#include "garvel/foundation/Unit.h"
#include "platform/LanguageNumber.h"
#include "platform/MessageBox.h"

// Lets the dialog be made by class name, using the default constructor followed by Create. In the
// table below, every check box goes to OnCheck through wxID_ANY, and FlagOf decides which member
// it sets.
wxIMPLEMENT_DYNAMIC_CLASS(CSystemDlg, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(CSystemDlg, wxDialog)
    EVT_INIT_DIALOG(CSystemDlg::OnInitDialog)
    EVT_CHECKBOX(wxID_ANY, CSystemDlg::OnCheck)
    EVT_UPDATE_UI(CSystemDlg::ID_SHOW_LENGTH, CSystemDlg::OnUpdateCheck)
    EVT_UPDATE_UI(CSystemDlg::ID_SHOW_SEW_WIDTH, CSystemDlg::OnUpdateCheck)
    EVT_UPDATE_UI(CSystemDlg::ID_SHOW_INNER, CSystemDlg::OnUpdateCheck)
    EVT_UPDATE_UI(CSystemDlg::ID_SHOW_DESIGN_BAR, CSystemDlg::OnUpdateCheck)
    EVT_UPDATE_UI(CSystemDlg::ID_SINGLE_PROCESS, CSystemDlg::OnUpdateCheck)
    EVT_UPDATE_UI(CSystemDlg::ID_AUTO_NEXT_LINE, CSystemDlg::OnUpdateCheck)
    EVT_UPDATE_UI(CSystemDlg::ID_MIRROR_CORNER, CSystemDlg::OnUpdateCheck)
    EVT_UPDATE_UI(CSystemDlg::ID_FRAME_LINE, CSystemDlg::OnUpdateCheck)
    EVT_UPDATE_UI(CSystemDlg::ID_ACTION_LIST, CSystemDlg::OnUpdateCheck)
    EVT_RADIOBUTTON(CSystemDlg::ID_CUT_LINE, CSystemDlg::OnCutType)
    EVT_RADIOBUTTON(CSystemDlg::ID_CUT_T, CSystemDlg::OnCutType)
    EVT_RADIOBUTTON(CSystemDlg::ID_CUT_U, CSystemDlg::OnCutType)
    EVT_RADIOBUTTON(CSystemDlg::ID_CUT_V, CSystemDlg::OnCutType)
    EVT_RADIOBUTTON(CSystemDlg::ID_ENGLISH, CSystemDlg::OnLanguage)
    EVT_RADIOBUTTON(CSystemDlg::ID_SCHINESE, CSystemDlg::OnLanguage)
    EVT_RADIOBUTTON(CSystemDlg::ID_TCHINESE, CSystemDlg::OnLanguage)
    EVT_RADIOBUTTON(CSystemDlg::ID_JAPANESE, CSystemDlg::OnLanguage)
    EVT_TEXT_ENTER(CSystemDlg::ID_CUT_WIDTH, CSystemDlg::OnCutterEnter)
    EVT_TEXT_ENTER(CSystemDlg::ID_CUT_DEPTH, CSystemDlg::OnCutterEnter)
    EVT_TEXT_ENTER(CSystemDlg::ID_CUT_DIST, CSystemDlg::OnCutterEnter)
    EVT_TEXT(CSystemDlg::ID_AUTOSAVE, CSystemDlg::OnAutoSave)
    EVT_CHOICE(CSystemDlg::ID_DIGIT, CSystemDlg::OnDigit)
    wx__DECLARE_EVT1(wxEVT_COMMAND_COLOUR_CHANGED, CSystemDlg::ID_BACK_COLOR,
                     wxCommandEventHandler(CSystemDlg::OnColour))
    wx__DECLARE_EVT1(wxEVT_COMMAND_COLOUR_CHANGED, CSystemDlg::ID_CUT_COLOR,
                     wxCommandEventHandler(CSystemDlg::OnColour))
    EVT_BUTTON(CSystemDlg::ID_PART_ADD, CSystemDlg::OnAdd)
    EVT_BUTTON(CSystemDlg::ID_NAME_ADD, CSystemDlg::OnAdd)
    EVT_BUTTON(CSystemDlg::ID_MATERIAL_ADD, CSystemDlg::OnAdd)
    EVT_UPDATE_UI(CSystemDlg::ID_PART_ADD, CSystemDlg::OnUpdateAdd)
    EVT_UPDATE_UI(CSystemDlg::ID_NAME_ADD, CSystemDlg::OnUpdateAdd)
    EVT_UPDATE_UI(CSystemDlg::ID_MATERIAL_ADD, CSystemDlg::OnUpdateAdd)
    EVT_BUTTON(CSystemDlg::ID_PART_REMOVE, CSystemDlg::OnRemove)
    EVT_BUTTON(CSystemDlg::ID_NAME_REMOVE, CSystemDlg::OnRemove)
    EVT_BUTTON(CSystemDlg::ID_MATERIAL_REMOVE, CSystemDlg::OnRemove)
    EVT_UPDATE_UI(CSystemDlg::ID_PART_REMOVE, CSystemDlg::OnUpdateRemove)
    EVT_UPDATE_UI(CSystemDlg::ID_NAME_REMOVE, CSystemDlg::OnUpdateRemove)
    EVT_UPDATE_UI(CSystemDlg::ID_MATERIAL_REMOVE, CSystemDlg::OnUpdateRemove)
    EVT_BUTTON(wxID_OK, CSystemDlg::OnOK)
    EVT_BUTTON(wxID_APPLY, CSystemDlg::OnApply)
    EVT_BUTTON(wxID_CANCEL, CSystemDlg::OnCancel)
    EVT_UPDATE_UI(wxID_OK, CSystemDlg::OnUpdateModified)
    EVT_UPDATE_UI(wxID_APPLY, CSystemDlg::OnUpdateModified)
wxEND_EVENT_TABLE()
// clang-format on

namespace {
// Config entry that Apply writes the chosen language number to before flushing.
const wxString LanguageKey = wxS("/Language");
// Position i here matches m_language[i] and the order of the language buttons; SetLanguage and
// OnLanguage both rely on that pairing.
const long Languages[4] = {CLanguageNumber::English, CLanguageNumber::ChineseSimplified,
                           CLanguageNumber::ChineseTraditional, CLanguageNumber::Japanese};

// Compares without case, so "Cotton" and "cotton" count as the same name, both for OnAdd and for
// enabling the Add button.
bool Holds(const wxListBox* list, const wxString& text)
{
    for (unsigned i = 0; i < list->GetCount(); ++i)
        if (list->GetString(i).IsSameAs(text, false))
            return true;
    return false;
}

// Replaces the list's contents with the names, in their given order.
void Fill(wxListBox* list, const wxArrayString& names)
{
    list->Clear();
    if (!names.empty())
        list->Append(names);
}

// The hidden last button of a group of radio buttons: set when a value
// matches none of the shown ones, since the toolkit clears a button only by
// setting another of its group.
wxRadioButton* NoneOf(wxWindow* parent)
{
    wxRadioButton* none = new wxRadioButton(parent, wxID_ANY, wxString());
    none->Hide();
    return none;
}

// Replaces names with the list's entries in display order, which is how edits reach the DBM.
void Take(const wxListBox* list, wxArrayString& names)
{
    names.Clear();
    for (unsigned i = 0; i < list->GetCount(); ++i)
        names.Add(list->GetString(i));
}
} // namespace

// Used for two-step creation: construct first, then call Create.
CSystemDlg::CSystemDlg() = default;

CSystemDlg::CSystemDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                       const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool CSystemDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                        const wxSize& size, long style)
{
    // Builds the window through CreateToolDialog, which is given CreateControls as the step that
    // adds the controls, and returns its result.
    return CreateToolDialog(*this, parent, id, caption, pos, size, style, [this] { CreateControls(); });
}

void CSystemDlg::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    wxNotebook* book = new wxNotebook(this, ID_NOTEBOOK);
    top->Add(book, 1, wxEXPAND | wxALL, 5);
    const long pageStyle = wxTAB_TRAVERSAL | wxNO_BORDER;

    // ---- View
    wxPanel* view = new wxPanel(book, ID_VIEW_PAGE, wxDefaultPosition, wxDefaultSize, pageStyle);
    wxFlexGridSizer* viewGrid = new wxFlexGridSizer(2, 5, 5);
    view->SetSizer(viewGrid);
    // The labels are marked with wxTRANSLATE for extraction and translated at run time. No
    // pointers to these boxes are kept, because OnUpdateCheck sets their state from the members.
    for (const auto& [id, label] : {std::pair<int, const char*>{ID_SHOW_LENGTH, wxTRANSLATE("Show length (Ctrl+H)")},
                                    {ID_SHOW_SEW_WIDTH, wxTRANSLATE("Show sew width (Ctrl+B)")},
                                    {ID_SHOW_INNER, wxTRANSLATE("Show inner lines (Ctrl+I)")},
                                    {ID_SHOW_DESIGN_BAR, wxTRANSLATE("Show design toolbar")}})
        viewGrid->Add(new wxCheckBox(view, id, wxGetTranslation(label)), 0, wxALL, 5);
    wxBoxSizer* backRow = new wxBoxSizer(wxHORIZONTAL);
    backRow->Add(new wxStaticText(view, wxID_STATIC, _("BackColor")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_backColorPicker = new Picker::wxColourPicker(view, ID_BACK_COLOR);
    backRow->Add(m_backColorPicker, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    viewGrid->Add(backRow, 0, wxALL, 0);
    wxCheckBox* single = new wxCheckBox(view, ID_SINGLE_PROCESS, _("Single process"));
    single->SetHelpText(_("Only open one process"));
    single->SetToolTip(_("Only open one process"));
    viewGrid->Add(single, 0, wxALL, 5);
    viewGrid->Add(new wxCheckBox(view, ID_AUTO_NEXT_LINE, _("Pen auto next line")), 0, wxALL, 5);
    book->AddPage(view, _("View"));

    // ---- System setup
    wxPanel* setup = new wxPanel(book, ID_SETUP_PAGE, wxDefaultPosition, wxDefaultSize, pageStyle);
    wxBoxSizer* setupSizer = new wxBoxSizer(wxVERTICAL);
    setup->SetSizer(setupSizer);
    wxStaticBoxSizer* cutter = new wxStaticBoxSizer(wxVERTICAL, setup, _("Cutter property"));
    setupSizer->Add(cutter, 0, wxEXPAND | wxALL, 5);
    const char* const cutLabels[4] = {wxTRANSLATE("&Line style"), wxTRANSLATE("&T style"), wxTRANSLATE("&U style"),
                                      wxTRANSLATE("&V style")};
    for (int i = 0; i < 4; ++i)
    {
        // The IDs are ID_CUT_LINE + i, so OnCutType recovers the type from the offset, and type i
        // + 1 selects button i. wxRB_GROUP on the first button starts the group.
        m_cutType[i] = new wxRadioButton(cutter->GetStaticBox(), ID_CUT_LINE + i, wxGetTranslation(cutLabels[i]),
                                         wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        cutter->Add(m_cutType[i], 0, wxALL, 3);
    }
    // Created right after the four buttons with the same parent, so the hidden button joins their
    // group and can deselect them.
    m_noCutType = NoneOf(cutter->GetStaticBox());
    wxFlexGridSizer* cutGrid = new wxFlexGridSizer(2, 4, 3, 3);
    cutter->Add(cutGrid, 0, wxALL, 3);
    // Each field validates on Enter through the event table, and on losing focus through
    // OnCutterFocusLost. The values are shown and read in centimetres.
    auto cutField = [&](int id, const wxString& label) {
        cutGrid->Add(new wxStaticText(cutter->GetStaticBox(), wxID_STATIC, label), 0, wxALIGN_CENTER_VERTICAL);
        wxTextCtrl* text = new wxTextCtrl(cutter->GetStaticBox(), id, wxString(), wxDefaultPosition,
                                          wxSize(80, -1), wxTE_PROCESS_ENTER);
        text->SetHelpText(_("Press \"Enter\" key to validate value."));
        text->SetToolTip(_("Press \"Enter\" key to validate value."));
        InstallInchInputHook(text);
        text->Bind(wxEVT_KILL_FOCUS, &CSystemDlg::OnCutterFocusLost, this);
        wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(text, 0, wxALIGN_CENTER_VERTICAL);
        row->Add(new wxStaticText(cutter->GetStaticBox(), wxID_STATIC, _("CM")), 0,
                 wxALIGN_CENTER_VERTICAL | wxLEFT, 3);
        cutGrid->Add(row, 0, wxALIGN_CENTER_VERTICAL);
        return text;
    };
    m_cutWidthText = cutField(ID_CUT_WIDTH, _("Cutter width:"));
    m_cutDepthText = cutField(ID_CUT_DEPTH, _("Cutter depth:"));
    m_cutDistText = cutField(ID_CUT_DIST, _("Cutter  dist:"));
    cutGrid->Add(new wxStaticText(cutter->GetStaticBox(), wxID_STATIC, _("Cutter Color:")), 0,
                 wxALIGN_CENTER_VERTICAL);
    m_cutColorPicker = new Picker::wxColourPicker(cutter->GetStaticBox(), ID_CUT_COLOR);
    cutGrid->Add(m_cutColorPicker, 0, wxALIGN_CENTER_VERTICAL);

    wxStaticBoxSizer* language = new wxStaticBoxSizer(wxHORIZONTAL, setup, _("System language"));
    setupSizer->Add(language, 0, wxEXPAND | wxALL, 5);
    const int languageIds[4] = {ID_ENGLISH, ID_SCHINESE, ID_TCHINESE, ID_JAPANESE};
    const char* const languageLabels[4] = {wxTRANSLATE("English"), wxTRANSLATE("SChinese"), wxTRANSLATE("TChinese"),
                                           wxTRANSLATE("Japanese")};
    for (int i = 0; i < 4; ++i)
    {
        m_language[i] = new wxRadioButton(language->GetStaticBox(), languageIds[i],
                                          wxGetTranslation(languageLabels[i]), wxDefaultPosition, wxDefaultSize,
                                          i == 0 ? wxRB_GROUP : 0);
        language->Add(m_language[i], 0, wxALL, 3);
    }
    m_noLanguage = NoneOf(language->GetStaticBox());

    wxFlexGridSizer* more = new wxFlexGridSizer(2, 3, 3);
    setupSizer->Add(more, 0, wxALL, 5);
    more->Add(new wxStaticText(setup, wxID_STATIC, _("Autosave time (Second)")), 0, wxALIGN_CENTER_VERTICAL);
    // The autosave interval is limited to 30–3600 seconds, starting at 30.
    m_autoSaveSpin = new wxSpinCtrl(setup, ID_AUTOSAVE, wxS("30"), wxDefaultPosition, wxDefaultSize,
                                    wxSP_ARROW_KEYS, 30, 3600, 30);
    more->Add(m_autoSaveSpin, 0, wxALIGN_CENTER_VERTICAL);
    more->Add(new wxStaticText(setup, wxID_STATIC, _("Digit type")), 0, wxALIGN_CENTER_VERTICAL);
    wxArrayString digits;
    digits.Add(_("CD Digit"));
    digits.Add(_("HiPo digit"));
    // Selection 0 stands for stored digit type 1, and selection 1 for type 2; OnInitDialog and
    // OnDigit convert between the two.
    m_digitChoice = new wxChoice(setup, ID_DIGIT, wxDefaultPosition, wxSize(100, -1), digits);
    m_digitChoice->SetSelection(0);
    more->Add(m_digitChoice, 0, wxALIGN_CENTER_VERTICAL);
    setupSizer->Add(new wxCheckBox(setup, ID_MIRROR_CORNER, _("Auto invert corner")), 0, wxALL, 5);
    setupSizer->Add(new wxCheckBox(setup, ID_FRAME_LINE, _("Enable delete piece frame line")), 0, wxALL, 5);
    wxCheckBox* actions = new wxCheckBox(setup, ID_ACTION_LIST, _("Action method"));
    actions->SetHelpText(_("Create file with action list"));
    actions->SetToolTip(_("Create file with action list"));
    setupSizer->Add(actions, 0, wxALL, 5);
    book->AddPage(setup, _("System setup"));

    // ---- the three name lists
    auto listPage = [&](int panelId, int textId, int addId, int removeId, int listId, const wxString& title,
                        ListPage& page) {
        wxPanel* panel = new wxPanel(book, panelId, wxDefaultPosition, wxDefaultSize, pageStyle);
        wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
        panel->SetSizer(sizer);
        wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
        sizer->Add(row, 0, wxEXPAND | wxALL, 5);
        page.text = new wxTextCtrl(panel, textId);
        row->Add(page.text, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
        row->Add(new wxButton(panel, addId, _("Add")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
        row->Add(new wxButton(panel, removeId, _("Remove")), 0, wxALIGN_CENTER_VERTICAL);
        // Extended selection lets several names be selected and removed at once by OnRemove.
        page.list = new wxListBox(panel, listId, wxDefaultPosition, wxSize(-1, 200), 0, nullptr, wxLB_EXTENDED);
        sizer->Add(page.list, 1, wxEXPAND | wxALL, 5);
        book->AddPage(panel, title);
    };
    listPage(ID_PARTS_PAGE, ID_PART_TEXT, ID_PART_ADD, ID_PART_REMOVE, ID_PART_LIST, _("Edit BodyPart"), m_parts);
    listPage(ID_NAMES_PAGE, ID_NAME_TEXT, ID_NAME_ADD, ID_NAME_REMOVE, ID_NAME_LIST, _("Edit PieceName"), m_names);
    listPage(ID_MATERIAL_PAGE, ID_MATERIAL_TEXT, ID_MATERIAL_ADD, ID_MATERIAL_REMOVE, ID_MATERIAL_LIST,
             _("Edit Material"), m_materials);

    // The standard button sizer arranges OK, Cancel and Apply in the platform's usual order.
    wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer;
    buttons->AddButton(new wxButton(this, wxID_OK, _("&OK")));
    buttons->AddButton(new wxButton(this, wxID_CANCEL, _("&Cancel")));
    buttons->AddButton(new wxButton(this, wxID_APPLY, _("&Apply")));
    buttons->Realize();
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
}

// ---------------------------------------------------------------- loading

void CSystemDlg::OnInitDialog(wxInitDialogEvent&)
{
    // Without a running app the view flags keep their member defaults; without a DBM the colour
    // and the lists stay as built.
    CDesignApp* app = CDesignApp::Running();
    if (app)
    {
        m_mirrorCorner = app->MirrorCorner;
        m_frameLine = app->FrameLine;
        m_showLength = app->ShowLength;
        m_showSewWidth = app->ShowSewWidth;
        m_showInnerLines = app->ShowInnerLines;
        m_showDesignToolbar = app->ShowDesignToolbar;
        m_useActionList = app->UseActionList;
        m_singleProcess = app->IsSingleProcess();
        m_autoNextLine = app->AutoNextLine;
    }
    if (CDBM* dbm = app ? app->GetDBM() : nullptr)
    {
        m_backColor = dbm->BackColor;
        // The colour is stored as an int and passed through unsigned long into wxColour's
        // packed-RGB constructor.
        m_backColorPicker->SetColour(wxColour((unsigned long)(m_backColor)));
        Fill(m_parts.list, dbm->BodyParts);
        Fill(m_names.list, dbm->PieceNames);
        Fill(m_materials.list, dbm->MatNames);
    }
    // SetCutType keeps even an out-of-range stored type, so Apply writes it back unchanged unless
    // the user picks another.
    SetCutType(CSetting::GetCutType2());
    m_cutWidth = CSetting::GetCutWidth2();
    m_cutDepth = CSetting::GetCutHeight2();
    m_cutDist = CSetting::GetCutDist2();
    m_cutWidthText->ChangeValue(CUnit::GetAsString(UNIT_CM, m_cutWidth));
    m_cutDepthText->ChangeValue(CUnit::GetAsString(UNIT_CM, m_cutDepth));
    m_cutDistText->ChangeValue(CUnit::GetAsString(UNIT_CM, m_cutDist));
    m_cutColor = int(CSetting::GetCutColor2());
    m_cutColorPicker->SetColour(wxColour((unsigned long)(m_cutColor)));
    SetLanguage(CLanguageNumber::Read(*wxConfigBase::Get()));
    m_autoSaveTimer = CSetting::GetAutoSaveTimer();
    m_autoSaveSpin->SetValue(m_autoSaveTimer);
    // Defaults to 1 when unset. Any value other than 1 or 2 leaves the choice on its first entry
    // while m_digitType keeps the stored value.
    m_digitType = CSetting::GetIniInt(wxS("Digital"), wxS("Type"), 1);
    if (m_digitType == 1 || m_digitType == 2)
        m_digitChoice->SetSelection(m_digitType - 1);
    // Cleared last, so that loading the controls does not itself count as a change.
    m_modified = false;
}

void CSystemDlg::SetCutType(int type)
{
    m_cutType2 = type;
    // Type 1 selects the Line button and 4 selects the V button; any other value selects the
    // hidden button, so no visible button appears chosen.
    if (type >= 1 && type <= 4)
        m_cutType[type - 1]->SetValue(true);
    else
        m_noCutType->SetValue(true);
}

void CSystemDlg::SetLanguage(long language)
{
    m_languageNumber = language;
    // Selects the button whose entry in Languages equals the number; an unknown number selects the
    // hidden button.
    for (int i = 0; i < 4; ++i)
        if (language == Languages[i])
        {
            m_language[i]->SetValue(true);
            return;
        }
    m_noLanguage->SetValue(true);
}

// ---------------------------------------------------------------- changes

bool* CSystemDlg::FlagOf(int id)
{
    // Maps a check box ID to the member it edits; any other ID gives nullptr, so OnCheck and
    // OnUpdateCheck ignore it.
    switch (id)
    {
    case ID_SHOW_LENGTH: return &m_showLength;
    case ID_SHOW_SEW_WIDTH: return &m_showSewWidth;
    case ID_SHOW_INNER: return &m_showInnerLines;
    case ID_SHOW_DESIGN_BAR: return &m_showDesignToolbar;
    case ID_SINGLE_PROCESS: return &m_singleProcess;
    case ID_AUTO_NEXT_LINE: return &m_autoNextLine;
    case ID_MIRROR_CORNER: return &m_mirrorCorner;
    case ID_FRAME_LINE: return &m_frameLine;
    case ID_ACTION_LIST: return &m_useActionList;
    default: return nullptr;
    }
}

void CSystemDlg::OnCheck(wxCommandEvent& event)
{
    if (bool* flag = FlagOf(event.GetId()))
    {
        *flag = event.IsChecked();
        // Any click counts as a change, even if the box ends up in its original state.
        m_modified = true;
    }
}

void CSystemDlg::OnUpdateCheck(wxUpdateUIEvent& event)
{
    // Running on every UI update, this keeps each box showing its member, so the members are the
    // only state.
    if (const bool* flag = FlagOf(event.GetId()))
        event.Check(*flag);
}

void CSystemDlg::OnCutType(wxCommandEvent& event)
{
    // The type is the offset from ID_CUT_LINE plus one: for example, the U button at ID_CUT_LINE +
    // 2 gives type 3.
    SetCutType(event.GetId() - ID_CUT_LINE + 1);
    m_modified = true;
}

void CSystemDlg::OnLanguage(wxCommandEvent& event)
{
    // Finds the clicked button by ID and stores the language number at the same index.
    for (int i = 0; i < 4; ++i)
        if (m_language[i]->GetId() == event.GetId())
            SetLanguage(Languages[i]);
    m_modified = true;
}

void CSystemDlg::ReadCutterField(int id)
{
    // ID_CUT_WIDTH and ID_CUT_DEPTH choose their own field; any other ID falls through to the
    // distance field.
    wxTextCtrl* text = id == ID_CUT_WIDTH ? m_cutWidthText : id == ID_CUT_DEPTH ? m_cutDepthText : m_cutDistText;
    float& value = id == ID_CUT_WIDTH ? m_cutWidth : id == ID_CUT_DEPTH ? m_cutDepth : m_cutDist;
    const float typed = CUnit::StringToFloat(text->GetValue());
    // Only a typed value that differs from the held one marks the dialog modified, so pressing
    // Enter without changes leaves OK disabled.
    if (typed != value)
    {
        value = typed;
        m_modified = true;
    }
}

void CSystemDlg::OnCutterEnter(wxCommandEvent& event)
{
    ReadCutterField(event.GetId());
}

void CSystemDlg::OnCutterFocusLost(wxFocusEvent& event)
{
    // Skip lets the default focus handling continue. All three fields are read, because this
    // handler is bound to each of them and cannot tell which text changed.
    event.Skip();
    for (int id : {ID_CUT_WIDTH, ID_CUT_DEPTH, ID_CUT_DIST})
        ReadCutterField(id);
}

void CSystemDlg::OnAutoSave(wxCommandEvent&)
{
    // Runs on text changes in the spin control, and compares with the held value so that identical
    // text does not count as a change.
    const int seconds = m_autoSaveSpin->GetValue();
    if (seconds != m_autoSaveTimer)
    {
        m_autoSaveTimer = seconds;
        m_modified = true;
    }
}

void CSystemDlg::OnDigit(wxCommandEvent&)
{
    const int selection = m_digitChoice->GetSelection();
    // A selection of -1 (nothing chosen) maps to type 0.
    const int type = selection == 0 ? 1 : selection == 1 ? 2 : 0;
    if (type != m_digitType)
    {
        m_digitType = type;
        m_modified = true;
    }
}

void CSystemDlg::OnColour(wxCommandEvent& event)
{
    // The colour-changed event arrives as a wxCommandEvent; only the picker's own event type
    // carries the colour, so anything else is ignored.
    const Picker::wxColourPickerEvent* picked = dynamic_cast<Picker::wxColourPickerEvent*>(&event);
    if (!picked)
        return;
    // ID_BACK_COLOR edits the background colour; the only other ID routed here is the cutter
    // colour.
    int& value = event.GetId() == ID_BACK_COLOR ? m_backColor : m_cutColor;
    const int colour = int(picked->GetColour().GetRGB());
    if (colour != value)
    {
        value = colour;
        m_modified = true;
    }
}

CSystemDlg::ListPage* CSystemDlg::PageOf(int id)
{
    // Any of a page's four IDs (text, Add, Remove, list) lead to that page, so one handler serves
    // all three lists.
    switch (id)
    {
    case ID_PART_TEXT:
    case ID_PART_ADD:
    case ID_PART_REMOVE:
    case ID_PART_LIST: return &m_parts;
    case ID_NAME_TEXT:
    case ID_NAME_ADD:
    case ID_NAME_REMOVE:
    case ID_NAME_LIST: return &m_names;
    case ID_MATERIAL_TEXT:
    case ID_MATERIAL_ADD:
    case ID_MATERIAL_REMOVE:
    case ID_MATERIAL_LIST: return &m_materials;
    default: return nullptr;
    }
}

void CSystemDlg::OnAdd(wxCommandEvent& event)
{
    ListPage* page = PageOf(event.GetId());
    if (!page)
        return;
    const wxString text = page->text->GetValue();
    if (text.empty())
        return;
    // The settings database keeps each list as names ended by ";".
    if (text.Find(';') != wxNOT_FOUND)
    {
        ShowMessageBox(_("A name may not hold \";\"."), _("Information"), wxOK | wxICON_INFORMATION, this);
        return;
    }
    // A name already present, compared without case, is not added again, but the text box is still
    // cleared below.
    if (!Holds(page->list, text))
    {
        page->list->Append(text);
        m_modified = true;
    }
    page->text->Clear();
}

void CSystemDlg::OnUpdateAdd(wxUpdateUIEvent& event)
{
    const ListPage* page = PageOf(event.GetId());
    // Enabled only for non-empty text that is not already in the list. Text with ";" still enables
    // the button and is rejected by OnAdd.
    event.Enable(page && !page->text->GetValue().empty() && !Holds(page->list, page->text->GetValue()));
}

void CSystemDlg::OnRemove(wxCommandEvent& event)
{
    ListPage* page = PageOf(event.GetId());
    if (!page)
        return;
    wxArrayInt selected;
    // Deletes the first selected entry and asks again, since each Delete shifts later indexes.
    // With 2 and 5 selected, deleting 2 leaves the former 5 at 4, which the next query returns.
    while (page->list->GetSelections(selected) > 0)
    {
        page->list->Delete(unsigned(selected[0]));
        m_modified = true;
    }
}

void CSystemDlg::OnUpdateRemove(wxUpdateUIEvent& event)
{
    const ListPage* page = PageOf(event.GetId());
    wxArrayInt selected;
    event.Enable(page && page->list->GetSelections(selected) > 0);
}

// ---------------------------------------------------------------- apply

void CSystemDlg::Apply()
{
    // Nothing is written unless a handler changed a value, so Apply or OK without edits leaves the
    // settings untouched.
    if (!m_modified)
        return;
    CDesignApp* app = CDesignApp::Running();
    CDBM* dbm = app ? app->GetDBM() : nullptr;
    if (app)
    {
        app->MirrorCorner = m_mirrorCorner;
        app->FrameLine = m_frameLine;
        app->ShowLength = m_showLength;
        app->ShowSewWidth = m_showSewWidth;
        app->ShowInnerLines = m_showInnerLines;
        app->ShowDesignToolbar = m_showDesignToolbar;
        app->UseActionList = m_useActionList;
        app->SetSingleProcess(m_singleProcess);
        app->AutoNextLine = m_autoNextLine;
    }
    if (dbm)
    {
        dbm->BackColor = m_backColor;
        Take(m_parts.list, dbm->BodyParts);
        Take(m_names.list, dbm->PieceNames);
        Take(m_materials.list, dbm->MatNames);
    }
    CSetting::SetCutType2(m_cutType2);
    CSetting::SetCutWidth2(m_cutWidth);
    CSetting::SetCutHeight2(m_cutDepth);
    CSetting::SetCutDist2(m_cutDist);
    CSetting::SetCutColor2((unsigned long)(m_cutColor));
    wxConfigBase* config = wxConfigBase::Get();
    // The stored language is read before the new one is written, so that the locale is reset below
    // only when the number actually changed.
    const long stored = CLanguageNumber::Read(*config);
    config->Write(LanguageKey, m_languageNumber);
    // Flush writes the language to the config store right away instead of when the config object
    // is destroyed.
    config->Flush();
    CSetting::SetIniInt(wxS("AutoSave"), wxS("Timer"), m_autoSaveTimer);
    CSetting::SetIniInt(wxS("Digital"), wxS("Type"), m_digitType);
    // Cleared before the window refresh, so OK and Apply disable again even if the code below
    // returns early.
    m_modified = false;

    // Without a running app the settings are saved, but there is nothing to refresh.
    if (!app)
        return;
    if (CMainFrame* frame = dynamic_cast<CMainFrame*>(app->GetTopWindow()))
    {
        if (CDesignPanel* panel = frame->GetToolPanel())
            panel->ShowDesignBar(m_showDesignToolbar);
        if (CDesignWnd* canvas = frame->GetCanvas())
        {
            // Renders again and repaints so that changed view flags and colours show at once.
            canvas->Render(true);
            canvas->Refresh(true);
        }
    }
    // Called after the new timer has been written with SetIniInt.
    app->StartAutoSave();
    if (stored != m_languageNumber)
        app->SetupLocale();
}

void CSystemDlg::OnOK(wxCommandEvent& event)
{
    Apply();
    // Skip lets wxDialog's default OK handling run after the settings are saved; OnApply does not
    // skip, so the dialog stays open.
    event.Skip();
}

void CSystemDlg::OnApply(wxCommandEvent&)
{
    Apply();
}

void CSystemDlg::OnUpdateModified(wxUpdateUIEvent& event)
{
    event.Enable(m_modified);
}

void CSystemDlg::OnCancel(wxCommandEvent&)
{
    // With unsaved changes, the user must confirm; any answer other than Yes keeps the dialog open
    // and the edits pending.
    if (m_modified && ShowMessageBox(_("The setting is modified! Are you sure to exit this dialog?"),
                                     _("Information"), wxYES_NO | wxICON_INFORMATION, this) != wxYES)
        return;
    EndModal(wxID_CANCEL);
}
