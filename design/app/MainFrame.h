#pragma once

#include <memory>

#include <wx/arrstr.h>

#include "garvel/garment/Grid.h"
#include "platform/HandOver.h"
#include "shell/ShellFrame.h"

class CAccComboBox;
class CClipboardWatch;
class CDesignPanel;
class CDesignWnd;
class wxBitmapButton;
class wxBoxSizer;
class wxChoice;
class wxEventFilter;
class wxPanel;
class wxTextCtrl;

// The one top-level window of Vurovi: menus, a tool bar with the zoom box
// inside the main panel, the catch strip, the tool panel with the canvas,
// and the start movie while no garment is open. It decides which commands
// are enabled, turns keys into catch-strip and canvas actions and saves the
// open garment when it closes.
//
// The catch strip (10017) is a bare panel with its id until its own class
// takes its place; so are the handlers of the commands, which are bound as
// they are built.
class CMainFrame : public CShellFrame
{
    wxDECLARE_DYNAMIC_CLASS(CMainFrame);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID = 10000,
        ID_MAIN_PANEL = 10023,
        ID_TOOL_BAR = 10052,
        ID_TURN_ZURO = 10344,
        ID_CATCH_PANEL = 10017,
        ID_CATCH_MODE = 10045,
        ID_CATCH_VALUE = 10049,
        ID_CATCH_STEP = 10060,
        ID_EDIT_CATCH_GRID = 10061,
        ID_GEN_ALL_SIZES = 10120,
        ID_PLOT_STATUS = 10420,
        ID_TOOL_PANEL = 10050,
        // the option bar's two inputs (value box and step field each)
        ID_INPUT1_VALUE = 10143,
        ID_INPUT1_STEP = 10146,
        ID_INPUT2_VALUE = 10145,
        ID_INPUT2_STEP = 10148,

        ID_NEW = 10002,
        ID_OPEN = 10003,
        ID_SAVE = 10005,
        ID_SAVE_AS = 10014,
        ID_IMPORT_GMT = 10379,
        ID_IMPORT_PLT = 10378,
        ID_IMPORT_DXF = 10027,
        ID_EXPORT_DXF1 = 10076,
        ID_EXPORT_DXF2 = 10343,
        ID_EXPORT_EXCEL = 10510,
        ID_CLOSE = 10004,
        ID_EXIT = 10008,
        ID_UNDO = 10009,
        ID_REDO = 10010,
        ID_COPY = 10078,
        ID_PASTE = 10079,
        ID_PRINT_PIECES = 10092,
        ID_DIGITAL = 10328,
        ID_SPECIAL_CUT = 10508,
        ID_LINE_COLOR = 10122,
        ID_LINE_TYPE = 10133,
        ID_SOLID_LINE = 10422,
        ID_DASH_LINE = 10134,
        ID_DOT_DASH_LINE = 10123,
        ID_CHAIN_LINE = 10126,
        ID_WAVE_LINE = 10127,
        ID_WALL_LINE = 10128,
        ID_DOUBLE_SOLID_LINE = 10129,
        ID_DOUBLE_DASH_LINE = 10130,
        ID_SOLID_DASH_LINE = 10131,
        ID_LABEL = 10424,
        ID_WELT = 10057,
        ID_JOIN_OBJECTS = 10058,
        ID_SYSTEM_OPTION = 10115,
        ID_TEMPLATE_OPTION = 10346,
        ID_SETUP_PLOTTER = 10016,
        ID_ENCRYPT = 10215,
        ID_DECRYPT = 10297,
        ID_CANCEL_PROTECT = 10300,
        ID_SIZE_GRID = 10001,
        ID_EDIT_PARTS = 10329,
        ID_EDIT_PIECE_NAMES = 10330,
        ID_EDIT_MATERIAL = 10331,
        ID_DESIGN_BAR = 10332,
        ID_ABOUT = 10046,
        ID_ZOOM_TOOL = 10375,
    };

    // For the class registry only: no window.
    CMainFrame();
    // Sweeps the spool folder, builds the window and gives it the
    // display's work area (at least 640 x 480); size is replaced.
    CMainFrame(wxWindow* parent, wxWindowID id, const wxString& title,
               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(800, 600),
               long style = Style());
    ~CMainFrame() override;

    // Builds the menus and controls; called once by the constructor.
    void CreateControls();

    // The frame's set-up after the application's garment became the open
    // document, and before it is emptied.
    void OnGarmentLoaded();
    void OnGarmentClosed();

    // The per-size values of the catch strip: one column per size of the
    // open garment, one row.
    CGrid* GetCatchGrid() { return &m_catchGrid; }

    wxPanel* GetMainPanel() const { return m_mainPanel; }
    CDesignPanel* GetToolPanel() const { return m_toolPanel; }
    CDesignWnd* GetCanvas() const { return m_canvas; }

    // The zoom of the canvas (canvas units per display millimetre).
    float GetCanvasZoom() const;

    // Tracks which of the two Ctrl and the two Alt keys are held: key
    // codes of the left and right keys, seen on their way to any window.
    struct HeldKeys
    {
        bool leftCtrl = false, rightCtrl = false, leftAlt = false, rightAlt = false;
    };
    const HeldKeys& GetHeldKeys() const { return m_held; }

    // ---- the commands of the menus, tool bar and buttons
    // (MainFrameCommands*.cpp), bound by BindCommands.
    void BindCommands();
    // An open garment is closed (saved first) only when the user agrees;
    // false ends the command. True at once without one. False also when
    // its save failed and the user kept it.
    bool AskToCloseGarment();
    void OnNew(wxCommandEvent& event);
    void OnOpen(wxCommandEvent& event);
    void OnRecentFile(wxCommandEvent& event);
    // A garment locked by a password is never written: Save and Save As
    // say so. True when it was said.
    bool SayIfProtected();
    void OnSave(wxCommandEvent& event);
    void OnSaveAs(wxCommandEvent& event);
    // A new garment from an older garment file, a plot file or a DXF file
    // (MainFrameImport.cpp).
    void OnImportGmt(wxCommandEvent& event);
    void OnImportPlt(wxCommandEvent& event);
    void OnImportDxf(wxCommandEvent& event);
    void OnCloseGarment(wxCommandEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnUndo(wxCommandEvent& event);
    void OnRedo(wxCommandEvent& event);
    void OnCanvasTool(wxCommandEvent& event);
    void OnPanelTool(wxCommandEvent& event);
    void OnSetupPlotter(wxCommandEvent& event);
    void OnPrintPieces(wxCommandEvent& event);
    void OnDigital(wxCommandEvent& event);
    void OnSizeGrid(wxCommandEvent& event);
    void OnSystemOption(wxCommandEvent& event);
    void OnTemplateOption(wxCommandEvent& event);
    void OnGenerateAllSizes(wxCommandEvent& event);
    void OnEncrypt(wxCommandEvent& event);
    void OnDecrypt(wxCommandEvent& event);
    void OnCancelProtect(wxCommandEvent& event);
    void OnEditNames(wxCommandEvent& event);
    void OnDesignBar(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);

    // ---- hand-over to Zuro (MainFrameHandOver.cpp)
    // Turn Zuro (10344): saves the garment and hands the marker project of
    // its name to a running Zuro, or starts Zuro with it.
    void OnTurnMark(wxCommandEvent& event);
    // A garment path handed over by Zuro: opens it, asking first when
    // another garment is open.
    void OnHandOverPath(const wxString& path);

    // ---- exports (MainFrameExport.cpp)
    void OnExportDxf1(wxCommandEvent& event);
    void OnExportDxf2(wxCommandEvent& event);
    void OnExportExcel(wxCommandEvent& event);
    // The garment's path with its last three characters replaced by the
    // extension.
    static wxString ExportName(const wxString& garment, const wxString& extension);
    // Writes the size table into a new workbook at the path; false when the
    // workbook could not be written there (a file that was there stays), and
    // then the system's reason goes into reason when given.
    static bool ExportSizeTable(const wxString& path, CGrid& table, wxString* reason = nullptr);

private:
    void OnCharHook(wxKeyEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnActivate(wxActivateEvent& event);
    void OnZoomEnter(wxCommandEvent& event) override;

    void OnUpdateOpen(wxUpdateUIEvent& event);
    // A tool's item: enabled with a garment, checked while its tool runs.
    void OnUpdateTool(wxUpdateUIEvent& event);
    void OnUpdateUndo(wxUpdateUIEvent& event);
    void OnUpdateRedo(wxUpdateUIEvent& event);
    void OnUpdateCopy(wxUpdateUIEvent& event);
    void OnUpdatePaste(wxUpdateUIEvent& event);
    void OnUpdateEncrypt(wxUpdateUIEvent& event);
    void OnUpdateDecrypt(wxUpdateUIEvent& event);
    void OnUpdateCancelProtect(wxUpdateUIEvent& event);
    void OnUpdateDesignBar(wxUpdateUIEvent& event);

    // Both Alt keys: every size must hold as many objects and points as
    // the base size; the first difference is shown.
    void CheckSizesAgree();

    // ---- the canvas
    bool CanvasZoom(float& zoom) const override;
    bool ZoomCanvas(float zoom, float& shown) override;
    void FocusCanvas() override;
    bool CloseDocument() override;
    void RenderCanvas(bool rebuild);
    void SendKeyToCanvas(int keyCode);
    bool IsToolBusy() const;

    friend class CHeldKeysFilter;
    void KeySeen(long rawCode, bool down);

    wxPanel* m_mainPanel = nullptr;
    wxBoxSizer* m_topRow = nullptr;
    wxPanel* m_catchPanel = nullptr;
    wxBoxSizer* m_catchSizer = nullptr;
    wxBitmapButton* m_genAllSizes = nullptr;
    CDesignPanel* m_toolPanel = nullptr;
    CDesignWnd* m_canvas = nullptr;
    // 0 Length, 1 Scale, 2 Angle
    int m_catchMode = 0;
    CGrid m_catchGrid;

    HeldKeys m_held;
    wxEventFilter* m_keyFilter = nullptr;
    // Whether the clipboard holds objects to paste, asked without waiting.
    std::unique_ptr<CClipboardWatch> m_clipboardWatch;

    void LayoutPlotStatus() override;

    // ---- the catch strip (MainFrameCatch.cpp): where the user types the
    // length, ratio or angle at which the next picked point lies on the
    // picked object, with its per-size amounts.
public:
    // 0 Length, 1 Scale, 2 Angle; with nothing chosen the first entry is
    // chosen; -1 without the choice.
    int GetCatchMode();
    wxString GetCatchText() const;
    // The step field's text evaluated; 0 without the field (Angle).
    float GetCatchValue() const;
    // Empties the value text and the table's cells; the step becomes "0".
    void ClearCatchInput();

private:
    // Builds the strip's controls in the catch panel; called once by
    // CreateControls.
    void CreateCatchStrip();
    // The strip after a garment was opened or before it is closed.
    void LoadCatchStrip();
    void CloseCatchStrip();
    // Makes the step field or the edit-yard button when it is missing.
    void AddCatchStep(bool atStart);
    void AddEditCatchGrid(bool atStart);

    void OnCatchModeChanged(wxCommandEvent& event);
    void OnCatchEnter(wxCommandEvent& event);
    void OnCatchStepChanged(wxCommandEvent& event);
    void OnEditCatchGrid(wxCommandEvent& event);

    wxChoice* m_catchModeChoice = nullptr;
    CAccComboBox* m_catchValue = nullptr;
    // null in Angle mode
    wxTextCtrl* m_catchStep = nullptr;
    // null unless in Length mode
    wxBitmapButton* m_editCatchGrid = nullptr;
};
