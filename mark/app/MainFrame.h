#pragma once

#include "shell/ShellFrame.h"

class CExcel;
class CMarkPanel;
class CMarkWnd;
class COneMark;
class wxBitmapButton;
class WXDLLIMPEXP_FWD_CORE wxPrintData;

// The one top-level window of Zuro: menus, a tool bar with the zoom box, the
// zoom lock, the "Turn Vurovi" button and the plot-status button, and below
// it the marker side panel while a project is open or the start movie while
// none is. Its commands run the project's life through the application
// object, forward marker work to the canvas and export the current marker;
// it plays or sends the output's spool files (CShellFrame) and takes the
// projects Vurovi hands over.
class CMainFrame : public CShellFrame
{
    wxDECLARE_DYNAMIC_CLASS(CMainFrame);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID = 10000,
        ID_TOOL_BAR = 10052,
        ID_TURN_VUROVI = 10011,
        ID_PLOT_STATUS = 10420,
        ID_MARK_PANEL = 10023,

        ID_NEW = 10002,
        ID_OPEN = 10003,
        ID_SAVE = 10005,
        ID_SAVE_AS = 10014,
        ID_EXPORT_EXCEL = 10510,
        ID_EXPORT_TAC = 10006,
        ID_EXPORT_NC = 10028,
        ID_CLOSE = 10004,
        ID_EXIT = 10008,
        ID_UNDO = 10009,
        ID_REDO = 10010,
        ID_PRINT_MARK = 10007,
        ID_CUT_DRAW_MARK = 10507,
        ID_CUT_MARK = 10467,
        ID_LASER6535 = 10025,
        ID_LASER_CUT_MARK = 10018,
        ID_SETUP_PLOTTER = 10016,
        ID_SETUP_CUT_DRAW = 10506,
        ID_SETUP_CUT = 10468,
        ID_SETUP_LASER6535 = 10027,
        ID_SETUP_AURI_LASER = 10019,
        ID_SETUP_PRINT = 10017,
        ID_BACK_COLOR = 10316,
        ID_AUTO_SAVE = 10478,
        ID_LANGUAGE = 10026,
        ID_ABOUT = 10046,
        ID_ZOOM_TOOL = 10375,
        ID_NC_DIALOG = 10029,
    };

    // For the class registry only: no window.
    CMainFrame();
    // Sweeps the spool folder, builds the window and gives it the
    // display's work area (at least 640 x 480); size is replaced.
    CMainFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxSize(800, 600), long style = Style());
    ~CMainFrame() override;

    // Builds the menus and controls; called once by the constructor.
    void CreateControls();

    // The frame's set-up after the application's project was opened, and
    // before it is emptied.
    void OnMarkLoaded();
    void OnMarkClosed();

    // ---- hand-over with Vurovi (MainFrameHandOver.cpp)
    // Builds the project file at the path from the garment of the same base
    // name (the path with the extension "zid"): one task, paging on with
    // the cutting table's length, a row of 1 set for each size laid with
    // the grain, and a marker for each material as wide as the table with
    // a piece space of 0.5. An open project is closed (saved) first. False,
    // and nothing built, without the garment, when the open project stays
    // open, or when the file cannot be written, or is written but refused
    // when read back: the user is then told which file, which of the two
    // and why, and no file is left at the path.
    bool OpenFromDesign(const wxString& path);
    // The cutting table of a cut machine model text ("160x100"): the width
    // the text starts with and the length after its first "x" or "X" (0
    // without one), in centimetres; each 0 where no number stands.
    static void CutTableSize(const wxString& model, double& width, double& length);
    // Turn Vurovi (10011): hands the garment of the open project's name to
    // a running Vurovi, or starts Vurovi with it ([Execute] Vurovi).
    void OnTurnDesign(wxCommandEvent& event);
    // A project path handed over by Vurovi: opens it (building it from its
    // garment when missing), asking first when another project is open.
    // The open project's own path and an empty one open nothing; a project
    // already open, or one opened, is then offered a refresh
    // (OfferPieceRefresh).
    void OnHandOverPath(const wxString& path);
    // When a task of the project lays the garment of the open project's name
    // and the pieces saved in that garment differ from the project's copy
    // of them, says so and asks whether to refresh: Yes gives every task
    // that lays the garment its new pieces (CMarkPanel::RefreshGarment), No
    // leaves everything as it is. A garment that cannot be read
    // or holds no pieces, or of which the project keeps no copy, asks
    // nothing.
    void OfferPieceRefresh();

    // What the exports propose: the project's path with its last three
    // characters replaced by the extension.
    static wxString ExportName(const wxString& project, const wxString& extension);

    // Writes every marker of every task of the open project with its
    // figures into a new workbook at the path, making each current in the
    // panel on the way as a pick there does. False when no project is open
    // or the file could not be written (a file that was there stays); then
    // the system's reason goes into reason when given. However it ends,
    // with an exception too, the user's pick is current again (CCurrentPick).
    bool ExportExcel(const wxString& path, wxString* reason = nullptr);
    // The same through the workbook given (a test's that fails on the way).
    // One left half written by an exception is discarded, not saved.
    bool ExportExcel(CExcel& excel, const wxString& path, wxString* reason = nullptr);

    // The printer chosen in Print setup (10017), kept in "Print.dat" with
    // the zoom as stored; the user is told when it cannot be kept.
    void KeepPrintSetup(const wxPrintData& data, int zoomMode, float zoomValue, const wxString& zoomRatio);

    wxBitmapButton* GetPlotStatus() const { return m_plotStatus; }
    CMarkPanel* GetMarkPanel() const { return m_markPanel; }
    CMarkWnd* GetMarkWnd() const;

private:
    void OnSize(wxSizeEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnCharHook(wxKeyEvent& event);

    // ---- project commands
    void OnNew(wxCommandEvent& event);
    void OnOpen(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnSaveAs(wxCommandEvent& event);
    void OnCloseMark(wxCommandEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnRecentFile(wxCommandEvent& event);
    void OnExportTAC(wxCommandEvent& event);
    void OnExportNC(wxCommandEvent& event);
    // Asks for the workbook's file and writes it (ExportExcel); says so when
    // it could not be written.
    void OnExportExcel(wxCommandEvent& event);
    // The current marker of the current task; null after "No mark data !".
    COneMark* CurrentMarker();
    // Asks Yes or No before the open project goes; true to go on (the
    // project is then closed).
    bool CloseBeforeContinuing(const wxString& question);
    // Why the file at the path could not be written, from the error the
    // write left (an input/output error when it left none).
    static wxString WhyNotWritten(const wxString& path, int error);

    // ---- marker commands
    void OnUndo(wxCommandEvent& event);
    void OnRedo(wxCommandEvent& event);
    void OnMarkOutput(wxCommandEvent& event);
    void OnZoomTool(wxCommandEvent& event);

    // ---- set-up commands
    void OnDeviceSetup(wxCommandEvent& event);
    void OnSetupPrint(wxCommandEvent& event);
    void OnBackColor(wxCommandEvent& event);
    void OnAutoSave(wxCommandEvent& event);
    void OnLanguage(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);

    // ---- zoom box
    void OnZoomEnter(wxCommandEvent& event) override;

    void OnUpdateMarkOpen(wxUpdateUIEvent& event);
    void OnUpdateUndo(wxUpdateUIEvent& event);
    void OnUpdateRedo(wxUpdateUIEvent& event);
    void OnUpdateZoomTool(wxUpdateUIEvent& event);

    void LayoutPlotStatus() override;
    bool CanvasZoom(float& zoom) const override;
    bool ZoomCanvas(float zoom, float& shown) override;
    void FocusCanvas() override;
    bool CloseDocument() override;

    CMarkPanel* m_markPanel = nullptr;
};
