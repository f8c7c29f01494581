#pragma once

#include <utility>
#include <vector>

#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/string.h>

#include "output/PlotterConfig.h"

class wxButton;
class wxCheckBox;
class wxChoice;
class wxCommandEvent;
class wxGrid;
class wxGridEvent;
class wxPrintData;
class wxSplitterWindow;
class wxTextCtrl;
class wxUpdateUIEvent;
class COneMark;
class CPlotterView;
class CPolylineIArray;
class wxPlotList;
struct PLOTFILE;

// The plot dialog: the markers of the current marking task sent by blocks to
// the plotter (mode 0) or to the cut-draw machine (mode 1), as spool files
// for the offline or the net plot thread, or as one plot file. One grid row
// per marker chooses whether it is plotted, its range of blocks and whether
// it is turned by 90 degrees or mirrored.
//
// Plot data is in device units: v cm becomes v x R x 0.39370078 rounded half
// away from zero, R the device's resolution; x along the marker, y across.
class CPlotMarkDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CPlotMarkDlg);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_BOUNDBOX = 10413,
        ID_SPLITLINE = 10415,
        ID_MARKINFO = 10414,
        ID_COMMENT = 10012,
        ID_EDIT_COMMENT = 10013,
        ID_FIT_WIDTH = 10429,
        ID_WIDTH = 10430,
        ID_ADJUST_LENGTH = 10431,
        ID_SPECIAL_CUT = 10015,
        ID_DEVICE = 10045,
        ID_SPLITTER = 10382,
        ID_GRID = 10383,
        ID_OFFLINE = 10419,
        ID_WRITE_FILE = 10380,
        ID_NET = 10075,
        ID_A4 = 10084,
        ID_SETUP = 5011,
        ID_QUIT = 5006,
        ID_DIALOG = 10377,
    };
    // The grid's columns.
    enum
    {
        COL_MATERIAL,
        COL_PLOT,
        COL_TOTAL,
        COL_BEGIN,
        COL_STOP,
        COL_ROTATE,
        COL_MIRROR,
        COL_SIZE,
        COL_COUNT
    };

    // No window; mode 0.
    CPlotMarkDlg();
    // mode 0 plot, 1 cut-draw.
    CPlotMarkDlg(int mode, wxWindow* parent, int id = ID_DIALOG, const wxString& caption = _("Print mark"),
                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                 long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX | wxRESIZE_BORDER |
                              wxCLIP_CHILDREN);
    bool Create(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                long style);

    bool GetMode() const { return m_mode; }
    void SetMode(bool cutDraw);
    // The device configuration of the mode: the plotter's, or the cut-draw
    // machine's as a plotter configuration.
    PLOTTERCONFIG GetDeviceConfig() const;
    // Adds or refreshes the marker's row (whole range, not turned, not
    // mirrored); with fromCurrent it is chosen when it is the task's current
    // marker, else as plot says. Nothing for a marker the task has not.
    void SetMaterialRow(const wxString& name, bool fromCurrent, bool plot);
    // The marker of the row, as the task names it (the grid shows its cloth
    // as the user reads it); empty outside the grid.
    wxString GetRowMarker(int row) const;
    // Shows the row's marker in the preview; a row outside the grid empties
    // it.
    void RefreshPreview(int row);

    // ---- plot generation
    // out becomes the marker's plot data (infoOut, when given, takes the
    // information table instead); W and L the block width and length in
    // device units. False when the task has no marker of that name.
    bool BuildPlotData(const wxString& name, bool rotate90, bool vertMirror, CPolylineIArray* out,
                       CPolylineIArray* infoOut, int* blockWidth, int* blockLength, float zoom);
    // The rows of the marker's information table: caption and value.
    std::vector<std::pair<wxString, wxString>> MarkInfoRows(COneMark* marker);
    // Appends the marker's information table with its corner at (x0, y0).
    void BuildMarkInfo(COneMark* marker, int x0, int y0, int resolution, CPolylineIArray* out);
    // Appends a line of 1 cm dashes and 0.5 cm gaps at x from 0 to height.
    void AddSplitLine(CPolylineIArray* out, int x, int height, int resolution);
    // The chosen rows that have blocks, in grid order.
    void BuildPlotList(wxPlotList& list);
    // One spool file per chosen row, into the offline folder ("PlotFiles"
    // of the user's private folder) or, for net, that folder itself; files
    // receives the paths of those written whole.
    void WriteSpoolFiles(bool net, wxArrayString& files);
    // Writes the chosen blocks of the chosen rows to the plot file, one after
    // another along the plot, under a progress dialog. False when it could
    // not be opened or written.
    bool WritePlotFile(const wxString& path);

    wxGrid* GetGrid() const { return m_grid; }
    CPlotterView* GetPreview() const { return m_preview; }
    wxCheckBox* GetBoundBoxCheck() const { return m_boundBox; }
    wxCheckBox* GetSplitLineCheck() const { return m_splitLine; }
    wxCheckBox* GetMarkInfoCheck() const { return m_markInfo; }
    wxCheckBox* GetCommentCheck() const { return m_comment; }
    wxCheckBox* GetFitWidthCheck() const { return m_fitWidth; }
    wxTextCtrl* GetWidthText() const { return m_width; }
    wxCheckBox* GetAdjustLengthCheck() const { return m_adjustLength; }
    wxCheckBox* GetSpecialCutCheck() const { return m_specialCut; }
    wxChoice* GetDeviceChoice() const { return m_device; }

    void OnOfflinePrint(wxCommandEvent& event);
    void OnNetPrint(wxCommandEvent& event);
    void OnWriteFile(wxCommandEvent& event);

    // ---- printing on paper
    // "&A4 print": asks printer, copies and zoom, keeps them in "Print.dat"
    // and prints every chosen row's marker whole, each its own document.
    void OnA4Print(wxCommandEvent& event);
    // Each prints the entry's marker (turned and mirrored as it says) as one
    // document on the data's printer, each page `copies` times in a row;
    // false, printing nothing, when the marker has nothing to print or the
    // size (cm) or ratio is not above 0, and false when the printer failed
    // (into a file: the file could not be written whole; an earlier file of
    // that name is left as it was): then LastPrintFailed is true and
    // LastPrintFailure says why (empty when nothing says).
    bool PrintFitPaper(const wxPrintData& data, PLOTFILE entry, int copies);
    bool PrintFitWidth(const wxPrintData& data, PLOTFILE entry, int copies, float value);
    bool PrintFitLength(const wxPrintData& data, PLOTFILE entry, int copies, float value);
    bool PrintRealSize(const wxPrintData& data, PLOTFILE entry, int copies);
    bool PrintCustom(const wxPrintData& data, PLOTFILE entry, int copies, float ratio);
    bool LastPrintFailed() const { return m_printFailed; }
    const wxString& LastPrintFailure() const { return m_printFailure; }

private:
    void Init();
    void CreateControls();
    void FillDevices();
    // The device's resolution of the mode.
    int GetResolution() const;
    // Whether "Zuro comment" is live and checked.
    bool IsCommentOn() const;
    int FindRow(const wxString& name) const;
    // Refreshes every row (their choice kept) and hands the preview its own
    // data again.
    void RefreshRows();
    void RefreshShown();
    void ResendPreview();
    // A spool job that could not be written: "Open file error!", the file
    // and why.
    void OpenFileError(const wxString& path, const wxString& reason);

    void OnOptionCheck(wxCommandEvent& event);
    void OnSplitLineCheck(wxCommandEvent& event);
    void OnMarkComment(wxCommandEvent& event);
    void OnSpecialCut(wxCommandEvent& event);
    void OnEditComment(wxCommandEvent& event);
    void OnDeviceChoice(wxCommandEvent& event);
    void OnGridCellChange(wxGridEvent& event);
    void OnGridSelectCell(wxGridEvent& event);
    void OnGridCellLeftClick(wxGridEvent& event);
    void OnWidthKillFocus(wxFocusEvent& event);
    void OnSetup(wxCommandEvent& event);
    void OnQuit(wxCommandEvent& event);
    void OnUpdateComment(wxUpdateUIEvent& event);
    void OnUpdateEditComment(wxUpdateUIEvent& event);
    void OnUpdateSpecialCut(wxUpdateUIEvent& event);
    void OnUpdateDevice(wxUpdateUIEvent& event);
    void OnUpdateFitWidth(wxUpdateUIEvent& event);

    bool m_mode = false;
    bool m_printFailed = false;
    wxString m_printFailure;
    wxCheckBox* m_boundBox = nullptr;
    wxCheckBox* m_splitLine = nullptr;
    wxCheckBox* m_markInfo = nullptr;
    wxCheckBox* m_comment = nullptr;
    wxButton* m_editComment = nullptr;
    wxCheckBox* m_fitWidth = nullptr;
    wxTextCtrl* m_width = nullptr;
    wxCheckBox* m_adjustLength = nullptr;
    wxCheckBox* m_specialCut = nullptr;
    wxChoice* m_device = nullptr;
    wxSplitterWindow* m_splitter = nullptr;
    wxGrid* m_grid = nullptr;
    CPlotterView* m_preview = nullptr;
    wxButton* m_setup = nullptr;
    // The marker of each grid row.
    std::vector<wxString> m_rowMarkers;
};
