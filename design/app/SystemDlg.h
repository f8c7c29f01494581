#pragma once

#include <wx/dialog.h>

class wxCheckBox;
class wxChoice;
class wxFocusEvent;
class wxInitDialogEvent;
class wxListBox;
class wxRadioButton;
class wxSpinCtrl;
class wxTextCtrl;
class wxUpdateUIEvent;
namespace Picker
{
class wxColourPicker;
}

// The options of Vurovi on five pages: the view flags and [Global] values
// of the application, the cutter, the language, the auto-save period and
// the digitiser of "Setting.ini", and the name lists and the background of
// the settings database. The controls change private copies only; Apply
// (and OK) writes every copy back at once and each takes effect at once.
// Cancel after a change asks first.
class CSystemDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CSystemDlg);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID = 10063,
        ID_NOTEBOOK = 10064,
        ID_VIEW_PAGE = 10066,
        ID_SHOW_LENGTH = 10080,
        ID_SHOW_SEW_WIDTH = 10084,
        ID_SHOW_INNER = 10090,
        ID_SHOW_DESIGN_BAR = 10091,
        ID_BACK_COLOR = 10111,
        ID_SINGLE_PROCESS = 10316,
        ID_AUTO_NEXT_LINE = 10333,
        ID_SETUP_PAGE = 10075,
        ID_CUT_LINE = 10103,
        ID_CUT_T = 10104,
        ID_CUT_U = 10105,
        ID_CUT_V = 10106,
        ID_CUT_WIDTH = 10107,
        ID_CUT_DEPTH = 10108,
        ID_CUT_DIST = 10109,
        ID_CUT_COLOR = 10110,
        ID_ENGLISH = 10097,
        ID_SCHINESE = 10112,
        ID_TCHINESE = 10113,
        ID_JAPANESE = 10114,
        ID_AUTOSAVE = 10138,
        ID_DIGIT = 10139,
        ID_MIRROR_CORNER = 10140,
        ID_FRAME_LINE = 10141,
        ID_ACTION_LIST = 10125,
        ID_PARTS_PAGE = 10072,
        ID_PART_TEXT = 10099,
        ID_PART_ADD = 10101,
        ID_PART_REMOVE = 10102,
        ID_PART_LIST = 10100,
        ID_NAMES_PAGE = 10073,
        ID_NAME_TEXT = 10000,
        ID_NAME_ADD = 10001,
        ID_NAME_REMOVE = 10002,
        ID_NAME_LIST = 10003,
        ID_MATERIAL_PAGE = 10074,
        ID_MATERIAL_TEXT = 10004,
        ID_MATERIAL_ADD = 10005,
        ID_MATERIAL_REMOVE = 10006,
        ID_MATERIAL_LIST = 10007,
    };

    CSystemDlg();
    CSystemDlg(wxWindow* parent, wxWindowID id = ID, const wxString& caption = _("System option"),
               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
               long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    bool Create(wxWindow* parent, wxWindowID id = ID, const wxString& caption = _("System option"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    void CreateControls();

    // Writes every working value back; nothing happens without a change.
    void Apply();
    bool IsModified() const { return m_modified; }

private:
    // One of the three name-list pages.
    struct ListPage
    {
        wxTextCtrl* text = nullptr;
        wxListBox* list = nullptr;
    };
    ListPage* PageOf(int id);
    bool* FlagOf(int id);
    void SetCutType(int type);
    void SetLanguage(long language);
    // The cutter field's text as a number, kept when it differs.
    void ReadCutterField(int id);

    void OnInitDialog(wxInitDialogEvent& event);
    void OnCheck(wxCommandEvent& event);
    void OnUpdateCheck(wxUpdateUIEvent& event);
    void OnCutType(wxCommandEvent& event);
    void OnLanguage(wxCommandEvent& event);
    void OnCutterEnter(wxCommandEvent& event);
    void OnCutterFocusLost(wxFocusEvent& event);
    void OnAutoSave(wxCommandEvent& event);
    void OnDigit(wxCommandEvent& event);
    void OnColour(wxCommandEvent& event);
    void OnAdd(wxCommandEvent& event);
    void OnUpdateAdd(wxUpdateUIEvent& event);
    void OnRemove(wxCommandEvent& event);
    void OnUpdateRemove(wxUpdateUIEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnApply(wxCommandEvent& event);
    void OnUpdateModified(wxUpdateUIEvent& event);
    void OnCancel(wxCommandEvent& event);

    Picker::wxColourPicker* m_backColorPicker = nullptr;
    // Each group of radio buttons with a hidden one set for a value that
    // none of the four stands for.
    wxRadioButton* m_cutType[4] = {};
    wxRadioButton* m_noCutType = nullptr;
    wxTextCtrl* m_cutWidthText = nullptr;
    wxTextCtrl* m_cutDepthText = nullptr;
    wxTextCtrl* m_cutDistText = nullptr;
    Picker::wxColourPicker* m_cutColorPicker = nullptr;
    wxRadioButton* m_language[4] = {};
    wxRadioButton* m_noLanguage = nullptr;
    wxSpinCtrl* m_autoSaveSpin = nullptr;
    wxChoice* m_digitChoice = nullptr;
    ListPage m_parts;
    ListPage m_names;
    ListPage m_materials;

    bool m_modified = false;
    bool m_showInnerLines = false;
    bool m_showSewWidth = false;
    bool m_showLength = false;
    bool m_showDesignToolbar = false;
    int m_backColor = 0; // 0x00BBGGRR
    int m_autoSaveTimer = 60;
    int m_digitType = 1;
    int m_cutType2 = 2;
    float m_cutWidth = 0.5f;
    float m_cutDepth = 0.5f;
    float m_cutDist = 0.8f;
    int m_cutColor = 0xFFFFFF; // 0x00BBGGRR
    long m_languageNumber = 44;
    bool m_mirrorCorner = false;
    bool m_frameLine = false;
    bool m_useActionList = false;
    bool m_singleProcess = true;
    bool m_autoNextLine = true;
};
