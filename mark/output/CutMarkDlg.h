#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/string.h>

#include "garvel/marker/PieceDataArray.h"
#include "output/PlotList.h"
#include "output/PlotterConfig.h"

class CMarkData;
class CPlotterView;
class CSpoolWriter;
class CPolylineFArray;
class CPolylineIArray;
class wxButton;
class wxChoice;
class wxGauge;
class wxGrid;
class wxGridEvent;
class wxPanel;
class wxStaticText;
class wxUpdateUIEvent;

// The cut output dialog: the markers of the current marking task, cut page
// by page on the cutting machine (kind 0) or on one of the two laser
// cutters (kinds 1 and 2).
//
// A material is a marker of the task, found by its cloth name. For each
// material the dialog keeps a cut order: its own copies of the marker's
// placed pieces (COneMark::GetSortMarkPieces), moved to their places, and
// the list of them in the order they are cut. The list is made on first use
// and lives as long as the dialog; the page preview reorders it and moves
// the pieces' start points in place, and every line made afterwards follows
// the edited list, so that what the preview shows is what is cut.
//
// Lines. A piece reaches the cutting machine as its drawn lines (draw pen),
// its notches and inner lines marked to be cut (ordered nearest first) and
// its outline last (cut pen), in device units: v cm becomes v x R x
// 0.39370078 rounded half away from zero, R the machine's resolution (1000
// for the lasers). The machine's configuration (GetCutConfig) says whether
// marked lines are cut apart, whether the outline is the seam line or the
// net outline, and the knife compensation: the outline moved outward and
// closed cuts inward by half the knife's width; open cuts are left where
// they are, with pen 9999.
//
// Outputs (CutMarkDlgOutput.cpp): "&Output" plays page after page on the
// machine of this computer from a worker thread, which hands every step
// that touches a window (status, gauge, layout, prompts) to the GUI thread
// and waits for it; "&Net cut" hands one file a page to the print server;
// "&Write file" writes a plot file a page. While a worker runs the grid,
// "&Output", the set-up and "&Quit" are disabled, the dialog cannot be
// closed and the preview only zooms and pans, so the cut orders it reads
// stay as they were.
class CCutMarkDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CCutMarkDlg);
    wxDECLARE_EVENT_TABLE();

public:
    // The pen of an open cut line under knife compensation.
    static constexpr int OpenCutPen = 9999;

    // Control ids.
    enum
    {
        ID_DIALOG = 10471,
        ID_GRID = 10472,
        ID_PROGRESS = 10473,
        ID_STATUS = 10474,
        ID_GAUGE = 10475,
        ID_CANCEL = 10476,
        ID_LINE = 10477,
        ID_NETCUT = 10478,
        ID_STYLE = 10479,
        ID_WRITEFILE = 10480,
        ID_PATHEDIT = 10481,
        ID_ZOOMPAN = 10482,
        ID_SETORDER = 10483,
        ID_SWAPORDER = 10484,
        ID_SETSTART = 10485,
        ID_TOOLBAR = 10052,
        ID_OUTPUT = 5010,
        ID_SETUP = 5011,
        ID_STYLELABEL = 5105,
        ID_QUIT = 5006
    };

    // No window.
    CCutMarkDlg();
    // The window for the device kind, filled from the current task.
    CCutMarkDlg(wxWindow* parent, int kind);
    // The cut orders go with their pieces; a running output is stopped and
    // waited for.
    ~CCutMarkDlg() override;
    void Init();
    bool Create(wxWindow* parent, int kind);
    void CreateControls();

    // ---- materials and pages
    // Adds the material's row, or refreshes the row of that name: its
    // page count and a page range of all its pages. "Yes/No cut" is the
    // cut argument, or with fromTask whether it is the task's current
    // marker.
    void AddMaterialRow(const wxString& material, bool fromTask, bool cut);
    // The material of the row, as the task names its marker (the grid shows
    // it as the user reads it); empty outside the grid.
    wxString GetRowMaterial(int row) const;
    // The number of pages of the material's marker; 0 without such a
    // marker or with a page length that is not positive.
    int GetPageCount(const wxString& material);
    // The page length (cm) of the device, or of the task when it pages
    // automatically.
    double GetPageLengthCm() const;
    // One record for each row to cut that has pages: its name, the first
    // and the last page counted from 0.
    void BuildPageList(wxPlotList& list);
    // Feeds the preview with the material's lines; an empty name empties it.
    void ShowMaterial(const wxString& material);
    // The plotter configuration of the cutting machine.
    void MakeCutterConfig(PLOTTERCONFIG& out);
    void EnableControls(bool enable);

    // ---- outputs
    static int CutThread(CCutMarkDlg* dlg);
    static int LaserThread(CCutMarkDlg* dlg);
    void NetCut();
    void NetLaserCut();
    // "&Write file" into the name chosen (folder, name and extension of the
    // numbered files): asks before it replaces an earlier set and says what
    // went wrong. True when the new set took its names.
    bool WritePlotFiles(const wxString& chosen);
    // The progress callback of the direct cut: the gauge (when given) at
    // fraction x 100.
    static void CutProgress(float fraction, void* gauge);
    bool IsRunning() const { return m_running; }
    bool IsCancelled() const { return m_cancel; }

    wxGrid* GetGrid() const { return m_grid; }
    CPlotterView* GetPreview() const { return m_preview; }
    wxPanel* GetProgress() const { return m_progress; }
    wxStaticText* GetStatus() const { return m_status; }
    wxGauge* GetGauge() const { return m_gauge; }
    wxChoice* GetStyleChoice() const { return m_styleChoice; }
    wxButton* GetSetupButton() const { return m_setup; }

    // The device: 0 (or below) the cutting machine, 1 the Laser6535, 2 the
    // auri-laser. Fixed for the dialog's life once its window is made.
    int GetKind() const { return m_kind; }
    void SetKind(int kind) { m_kind = kind; }

    // ---- cut orders
    // The material's cut order, made on first use; null when the task has
    // no marker of that name.
    CPieceDataArrayPtr* GetCutOrder(const wxString& material);
    // out becomes a copy of the cut order; its count, 0 when there is no
    // such marker.
    int CopyCutOrder(const wxString& material, CPieceDataArrayPtr& out);
    // The pieces of the cut order that overlap the rectangle grown by 0.1 cm
    // (any two corners), in cut order; their count.
    int GetPiecesInRect(const wxString& material, CPieceDataArrayPtr& out, float x1, float y1, float x2, float y2);

    // ---- lines
    // out becomes the device lines of the pieces that overlap the page
    // rectangle (cm), each whole, in cut order: per piece the drawn lines
    // (joined), the cuts, the outline. False when there is no such marker.
    bool MakePageLines(const wxString& material, CPolylineIArray& out, float x1, float y1, float x2, float y2);
    // The device lines of every piece, the cut lines (with the outlines)
    // apart from the drawn ones, as the preview of the cutting machine
    // shows them. False when there is no such marker.
    bool MakeMaterialLines(const wxString& material, CPolylineIArray& cut, CPolylineIArray& draw);
    // The lines of every piece in centimetres with their cut flags, the
    // outline marked to be cut, as the laser cutters take them: no
    // compensation, no ordering. False when there is no such marker.
    bool MakeMaterialFloatLines(const wxString& material, CPolylineFArray& out);

    // Orders the count lines from first, nearest first: from a start far
    // below and left of the origin, each time the line holding the point of
    // least distance x (x + 0.1) x 0.005 x (y + 0.1) x 0.005 from the last
    // point taken (the first such line on a tie), which becomes the next
    // point. Lines keep their direction.
    static void OrderByNearest(CPolylineFArray& lines, int first, int count);

    // Event handlers.
    void OnCellLeftClick(wxGridEvent& event);
    void OnCellChange(wxGridEvent& event);
    void OnPathEdit(wxCommandEvent& event);
    void OnPathEditUpdateUI(wxUpdateUIEvent& event);
    void OnZoomPan(wxCommandEvent& event);
    void OnZoomPanUpdateUI(wxUpdateUIEvent& event);
    void OnSetOrder(wxCommandEvent& event);
    void OnSetOrderUpdateUI(wxUpdateUIEvent& event);
    void OnSwapOrder(wxCommandEvent& event);
    void OnSwapOrderUpdateUI(wxUpdateUIEvent& event);
    void OnSetStart(wxCommandEvent& event);
    void OnSetStartUpdateUI(wxUpdateUIEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnCancelUpdateUI(wxUpdateUIEvent& event);
    void OnOutput(wxCommandEvent& event);
    void OnNetCut(wxCommandEvent& event);
    void OnWriteFile(wxCommandEvent& event);
    void OnSetup(wxCommandEvent& event);
    void OnCutStyleSelected(wxCommandEvent& event);
    void OnQuit(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

private:
    // What the lines of the device are made with.
    struct LineParams
    {
        int resolution = 0;
        int drawPen = 0;
        int cutPen = 0;
        bool separateCuts = false;
        bool cutSew = false;
        bool compensate = false;
        float compensateWidth = 0;  // mm
    };

    // The copies of one marker's pieces and their cutting order.
    struct CutOrder
    {
        CPieceDataArray pieces;
        CPieceDataArrayPtr order;
    };

    // The current marking task, null without one.
    static CMarkData* Task();
    LineParams GetLineParams() const;

    // The page sizes of the cutting machine in device units and in cm.
    struct PageSizes
    {
        int ld = 0, wd = 0;
        double lc = 0, wc = 0;
    };
    PageSizes CutterPageSizes(const PLOTTERCONFIG& config) const;
    // The configuration of the laser table of the kind: its size, no
    // calibration, 1000 units an inch, no knife extension.
    void LaserTable(PLOTTERCONFIG& config) const;
    // Hands the net job published under the path to the net plot; reports
    // a job that could not be written (an empty path). False then.
    bool SendNetJob(const wxString& path, const CSpoolWriter& job);
    // The laser table's page (cm) of the kind.
    void LaserPage(double& lc, double& wc) const;
    // The material's lines of page i, trimmed to it and moved to its start.
    void CutterPageLines(const wxString& material, int i, const PageSizes& size, const PLOTTERCONFIG& config,
                         CPolylineIArray& page);
    // Runs the step on the GUI thread (at once when called there) and waits
    // for it; nothing when the dialog goes meanwhile.
    void OnGui(const std::function<void()>& step);
    int AskOnGui(const wxString& text, const wxString& caption, long style);
    void StartRun();
    void EndRun();
    void SetStatus(const wxString& text);
    void RefreshRows();
    void FillStyleChoice();
    // A spool job that could not be written: "Open file error!", the file
    // and why.
    void OpenFileError(const wxString& path, const wxString& reason);
    // Asks once whether the earlier plot files (paths) that a Write file
    // finds are to be replaced by the new set; true for Yes.
    bool AskReplaceFiles(const wxArrayString& existing);
    void StartWorker(int (*proc)(CCutMarkDlg*));

    wxGrid* m_grid = nullptr;
    CPlotterView* m_preview = nullptr;
    wxPanel* m_progress = nullptr;
    wxStaticText* m_status = nullptr;
    wxGauge* m_gauge = nullptr;
    wxButton* m_output = nullptr;
    wxButton* m_netCut = nullptr;
    wxButton* m_writeFile = nullptr;
    wxButton* m_setup = nullptr;
    wxStaticText* m_styleLabel = nullptr;
    wxChoice* m_styleChoice = nullptr;
    wxButton* m_quit = nullptr;
    std::atomic<bool> m_cancel{false};
    int m_kind = 0;
    std::map<wxString, std::unique_ptr<CutOrder>> m_cutOrders;
    // The material of each grid row.
    std::vector<wxString> m_rowMaterials;

    wxPlotList m_pages;
    std::thread m_worker;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_closing{false};
    // The last net file number of this dialog, so that one run's names differ.
    int m_lastNetNumber = -1;
};
