#pragma once

#include <vector>

#include <wx/accel.h>
#include <wx/arrstr.h>
#include <wx/panel.h>

#include "garvel/garment/Grid.h"

class CAccComboBox;
class CDesignWnd;
class CPieceListWnd;
class CSizesListPanel;
class wxBoxSizer;
class wxCheckBox;
class wxChoice;
class wxTextCtrl;
class wxToolBar;

// The client area of Vurovi's main frame while a garment is edited: the
// option bar row at the top (logo, the option bar in which the current tool
// shows its buttons and value inputs, view switches), the design bar of
// tool groups at the left, the canvas, the piece-list area at the right and
// the size strip at the bottom. It routes tool commands to the canvas and
// keeps the two value inputs of the option bar with their per-size tables.
class CDesignPanel : public wxPanel
{
    wxDECLARE_DYNAMIC_CLASS(CDesignPanel);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_LOGO = 5105,
        ID_OPTION_PANEL = 10274,
        ID_OPTION_BAR = 10051,
        ID_SHOW_BASE = 10161,
        ID_SHOW_SEW = 10083,
        ID_SHOW_PANEL = 10254,
        ID_DESIGN_BAR = 10055,
        ID_PIECE_AREA = 10158,
        ID_MATERIAL = 10253,
        ID_PIECE_LIST = 10337,
        ID_PAGE_PANEL = 10338,
        ID_PAGE_TEXT = 10341,
        ID_PAGE_BACK = 10339,
        ID_PAGE_FORWARD = 10340,
        ID_SIZES_LEFT = 10135,
        ID_SIZES_RIGHT = 10136,
        ID_SHOW_ALL = 10173,
        ID_SIZE_STRIP = 10026,

        ID_LABEL1 = 10142,
        ID_VALUE1 = 10143,
        ID_STEP1 = 10146,
        ID_YARD1 = 10147,
        ID_LABEL2 = 10144,
        ID_VALUE2 = 10145,
        ID_STEP2 = 10148,
        ID_YARD2 = 10149,
        ID_YARD_POPUP = 10150,
        ID_ONE_CUT = 30041,
        ID_TWO_CUT = 30042,

        // the design bar's buttons
        ID_PEN = 10054,
        ID_SELECT_GROUP = 10018,
        ID_SUTURE = 10156,
        ID_PIECE_GROUP = 10159,
        ID_TEMPLATE_GROUP = 10345,
        ID_DART_GROUP = 10154,
        ID_EXPAND_GROUP = 10155,
        ID_LABEL_GROUP = 10157,
        ID_MEASURE_GROUP = 10153,
        ID_OTHER_GROUP = 10210,
        ID_PARAM = 10310,
        ID_YARD_GROUP = 10309,
        ID_ALIGN_GROUP = 10162,
        ID_CONNECT_GROUP = 10296,

        ID_SEW_WIDTH_TEXT = 60111,
        ID_LENGTH_TEXT = 60112,
        ID_ROTATE_DRAWING = 60113,
        ID_INNER_LINES = 60114,
    };

    // The look of the design bar, from [Setting] of "GUIFace.ini" in the
    // program folder.
    struct Face
    {
        bool showLabel = true;
        int width = 50;
        int height = 20;
    };
    // A missing file or key gives the default; so does a width or height
    // outside 1 to 256.
    static Face ReadFace();

    // For the class registry only: no window.
    CDesignPanel();
    CDesignPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    ~CDesignPanel() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    void CreateControls();

    // The XPM picture at the path below the program folder ("XPM/Draw.XPM");
    // an invalid bitmap when there is none.
    static wxBitmap LoadBitmap(const wxString& relativePath);
    // The panel around an option bar, null for a bar outside a panel.
    static CDesignPanel* Of(wxWindow* optionBar);
    // The first tool of a design-bar group, 0 for an id that is no group.
    static int FirstToolOf(int groupId);

    // Group buttons become their group's first tool; every other id goes to
    // the canvas.
    void OnToolCommand(wxCommandEvent& event);
    // Whether the item of a tool command (a design bar button, a menu item,
    // the zoom button) shows checked: exactly while its tool, or a tool of
    // its group, runs.
    void OnUpdateToolCommand(wxUpdateUIEvent& event);

    void OnGarmentLoaded();
    void OnGarmentClosed();
    // The focus to the next option-bar input that exists; false when the
    // bar has none.
    bool FocusNextInput();

    // ---- the option bar's inputs
    // Adds a label, value combo, step field and Yard button (which = 1 or
    // 2) to the option bar.
    void AddInputBlock(int which, const wxString& label);
    // Fills the value combos' lists and the tables' columns from the open
    // garment's size table (nothing without an open garment).
    void SetupInputGrids(bool second);
    // The option bar was emptied: no controls, no table columns.
    void ForgetInputs();

    wxString GetInputText1() const;
    CGrid* GetInputGrid1();
    wxString GetInputText2() const;
    CGrid* GetInputGrid2();
    void ClearInputs();
    bool IsOneCut() const;
    void SetOneCut(bool one);

    // The main frame's catch strip.
    int GetCatchMode() const;
    wxString GetCatchText() const;
    float GetCatchValue() const;
    CGrid* GetCatchGrid();
    void ClearCatchInput();

    wxToolBar* GetOptionBar() const { return m_optionBar; }
    wxToolBar* GetDesignBar() const { return m_designBar; }
    CDesignWnd* GetCanvas() const { return m_canvas; }
    wxPanel* GetPieceArea() const { return m_pieceArea; }
    wxChoice* GetMaterialChoice() const { return m_materialChoice; }
    CPieceListWnd* GetPieceList() const { return m_pieceList; }
    CSizesListPanel* GetSizeStrip() const { return m_sizeStrip; }
    wxCheckBox* GetShowPanelBox() const { return m_showPanel; }

    // The inputs of the shown option bar; null where the bar has none.
    CAccComboBox* m_value1 = nullptr;
    wxTextCtrl* m_step1 = nullptr;
    CAccComboBox* m_value2 = nullptr;
    wxTextCtrl* m_step2 = nullptr;

private:
    void ZeroMembers();
    void InstallAccelerators();
    // Fills a table from the step field's text.
    void FillFromStep(wxTextCtrl* step, CGrid& grid);
    void EditYard(CGrid& grid);
    void FocusCanvas();

    void OnStep1Changed(wxCommandEvent& event);
    void OnStep2Changed(wxCommandEvent& event);
    void OnEditYard1(wxCommandEvent& event);
    void OnEditYard2(wxCommandEvent& event);
    void OnInputEnter(wxCommandEvent& event);
    void OnOneCut(wxCommandEvent& event);
    void OnTwoCut(wxCommandEvent& event);
    void OnShowPanel(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);

    wxBoxSizer* m_optionSizer = nullptr;
    wxToolBar* m_optionBar = nullptr;
    wxCheckBox* m_showPanel = nullptr;
    wxBoxSizer* m_designSizer = nullptr;
    wxToolBar* m_designBar = nullptr;
    CDesignWnd* m_canvas = nullptr;
    wxPanel* m_pieceArea = nullptr;
    wxChoice* m_materialChoice = nullptr;
    CPieceListWnd* m_pieceList = nullptr;
    wxPanel* m_pagePanel = nullptr;
    wxBoxSizer* m_sizeSizer = nullptr;
    CSizesListPanel* m_sizeStrip = nullptr;
    CGrid m_grid1;
    CGrid m_grid2;
    // stands in for the catch table while there is no main frame
    CGrid m_noCatchGrid;
    std::vector<wxAcceleratorEntry> m_keys;

    // ---- the tools' option bars, the view switches and the piece-list
    // filter (DesignPanelBars*.cpp)
public:
    // Each builds its tool's bar on the emptied, hidden option bar: group
    // buttons, inputs, other controls, the per-size tables (while a garment
    // is open), then shows it.
    void ShowPenBar();
    // true: input 1 " Width " alone; false: an " Adjust " value and the
    // " Width " input.
    void ShowPenAdjustBar(bool single);
    void ShowParallelBar();
    void ShowPieceBar();
    void ShowTemplateBar();
    void ShowTemplateSplitBar();
    void ShowOtherBar();
    void ShowDoubleDivBar();
    void ShowCirqueBar();
    void ShowCircleBar();
    void ShowSimpleFlagBar();
    void ShowLabelBar();
    void ShowMeasureBar();
    void ShowAlignBar();
    void ShowExpandBar();
    void ShowDartBar();
    void ShowParamBar();
    void ShowYardBar();
    void ShowWeltBar();
    void ShowConnectBar();
    void ShowMoveBar();
    void ShowSelectBar();

    // The material choice rebuilt from the current size's pieces, keeping
    // the chosen material while it is still there; the piece list filtered
    // by it. Nothing without an open garment.
    void UpdatePieceList();
    bool IsDesignBarShown() const;
    void ShowDesignBar(bool show);

private:
    // Binds the handlers below; called once by CreateControls.
    void BindViewSwitches();
    void OnShowBase(wxCommandEvent& event);
    void OnUpdateShowBase(wxUpdateUIEvent& event);
    void OnShowSew(wxCommandEvent& event);
    void OnUpdateShowSew(wxUpdateUIEvent& event);
    // The material choice: "All Material", then each material as the user
    // reads it, the material itself kept with its entry.
    void FillMaterialChoice(const wxArrayString& materials);
    // The material of the choice's entry; empty for "All Material" or none.
    wxString ChoiceMaterial(int entry) const;
    void OnMaterialSelected(wxCommandEvent& event);
    void OnUpdatePageText(wxUpdateUIEvent& event);
    void OnPageBack(wxCommandEvent& event);
    void OnUpdatePageBack(wxUpdateUIEvent& event);
    void OnPageForward(wxCommandEvent& event);
    void OnUpdatePageForward(wxUpdateUIEvent& event);
    void OnSizesLeft(wxCommandEvent& event);
    void OnUpdateSizesLeft(wxUpdateUIEvent& event);
    void OnSizesRight(wxCommandEvent& event);
    void OnUpdateSizesRight(wxUpdateUIEvent& event);
    void OnShowAllSizes(wxCommandEvent& event);
    void OnUpdateShowAllSizes(wxUpdateUIEvent& event);
    void OnToggleSewWidthText(wxCommandEvent& event);
    void OnToggleLengthText(wxCommandEvent& event);
    void OnRotateDrawing(wxCommandEvent& event);
    void OnToggleInnerLines(wxCommandEvent& event);
    // After a view switch: the canvas takes the focus and draws anew.
    void Redraw();
};
