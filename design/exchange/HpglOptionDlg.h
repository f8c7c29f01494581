#pragma once

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/string.h>

#include "output/PolylineIArray.h"

class wxCheckBox;
class wxGauge;
class wxPanel;
class wxTextCtrl;
class wxToolBar;
class CPieceDataManage;
struct HPGLOPTIONS;

// The import of an HPGL plot file as pieces. The dialog shows the plot,
// finds the closed outlines and the lines inside them in a worker thread
// (CHpglExtraction), turns every outline into a piece of the caller's piece
// list, and lets the user correct the result by hand: delete plot lines,
// delete pieces, make a piece of chosen lines. In Structure mode it makes no
// pieces; closing it then leaves one piece in the list that holds every plot
// line as an inner line, for import as plain lines.
//
// The caller makes the dialog, calls LoadFile with the file and an empty
// piece list of its own, shows it modally (there is no OK: the user closes
// the window), then reads IsStructure and takes the pieces.
//
// The options are kept in [HpglOption] of "Setting.ini": read when the
// dialog is made, written at every close.
//
// The worker reads the options once as it starts, builds its pieces in a
// list of its own and hands them to the caller's list on the GUI thread, as
// it does its progress; while it runs every input that could change what it
// reads is disabled (the options, the mode tools, and the editing on the
// preview: Delete, picking, hand-made pieces and deleting pieces), and the
// dialog cannot be closed. The view (fit, zoom, pan, wheel) stays free.
class CHpglOptionDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CHpglOptionDlg);

public:
    enum
    {
        ID = 10000,
        ID_TOOLBAR = 10001,
        ID_LEECH = 10002,
        ID_ZOOM = 10003,
        ID_PEN = 10004,
        ID_MAKEPIECE = 10005,
        ID_OPTIONS = 10006,
        ID_DPI = 10007,
        ID_MINCLOSED = 10008,
        ID_MINAREA = 10009,
        ID_PREVIEW = 10010,
        ID_GAUGE = 10011,
        ID_CANCEL = 10014,
        ID_SIZESGRID = 20012,
        ID_STRUCTURE = 20013,
        ID_REMOVEBOUNDLE = 20015
    };
    static const long Style;

    CHpglOptionDlg();
    CHpglOptionDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxSize(400, 300), long style = Style);
    ~CHpglOptionDlg() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300), long style = Style);
    void CreateControls();

    // Reads the plot (a file that cannot be read gives an empty plot and no
    // message), splits the polylines that come back to their start, empties
    // the target and asks for the extraction, which starts as soon as the
    // dialog's events run.
    void LoadFile(const wxString& path, CPieceDataManage* target);

    // Whether the Structure check box is checked.
    bool IsStructure() const;
    // Whether a worker runs.
    bool IsExtracting() const { return m_running; }

    // ---- the extraction
    // Starts the worker unless one runs: the selection is cleared, the
    // target emptied and, outside Structure mode, the outlines are sought.
    void StartExtraction();
    // A piece of the selected polylines: those before the separator make
    // the outline, those after it the inner lines. False, and nothing done,
    // with an empty selection or without a target.
    bool MakePieceFromSelection();

    // ---- the preview
    void DrawPreview();
    // The whole plot in the preview.
    void FitView();
    void ClearSelection();
    // Preview pixels to plot units and back (the preview's y grows upward).
    wxPoint DeviceToPlot(const wxPoint& pixel) const;
    wxPoint PlotToDevice(double x, double y) const;
    // The position of the plot polyline within 15 pixels of the pixel,
    // the nearest one; -1 for none.
    int HitPolyline(const wxPoint& pixel) const;
    // The positions of the plot polylines that lie wholly in the rectangle
    // between the two pixels.
    void SelectInRect(const wxPoint& a, const wxPoint& b, wxArrayInt& indices) const;

    CPolylineIArray& GetPlot() { return m_plot; }
    wxWindow* GetPreview() const;
    int GetMode() const { return m_mode; }
    // The selected plot polylines; a null entry separates the outline part
    // of a hand-made piece from its inner lines.
    const std::vector<CPolylineI*>& GetSelection() const { return m_selection; }
    int GetPieceStep() const { return m_pieceStep; }
    wxPoint GetViewOrigin() const { return m_origin; }
    double GetViewScale() const { return m_scale; }

private:
    HPGLOPTIONS ReadOptions() const;
    void WriteOptions() const;
    // The worker's body: the pieces of the plot, for the file of that path,
    // named by the format of their number.
    void ExtractPieces(const HPGLOPTIONS& options, const wxString& path, const wxString& names);
    // On the GUI thread when the worker is done.
    void FinishExtraction(CPieceDataManage& made);
    // Waits for a worker that runs, asking it to stop.
    void StopWorker();
    // Structure mode's one piece, made as the dialog closes.
    void MakeBundle();
    int Dpi() const;

    // Puts the polyline into or out of the selection.
    void Select(CPolylineI* polyline, bool selected);
    void DeleteSelected();
    void DeletePieceAt(const wxPoint& pixel);
    void AskDeleteAllPieces();
    // The MakePiece mode's left button released.
    void PickForPiece(bool click, const wxPoint& release);
    void ZoomWindow(const wxPoint& a, const wxPoint& b);
    void Wheel(const wxPoint& pixel, int rotation);
    void RenderScene();

    // ---- events
    void OnClose(wxCloseEvent& event);
    void OnLeech(wxCommandEvent& event);
    void OnMode(wxCommandEvent& event);
    void OnOptionChanged(wxCommandEvent& event);
    void OnCancelExtraction(wxCommandEvent& event);
    void OnUpdateOption(wxUpdateUIEvent& event);
    void OnUpdateMode(wxUpdateUIEvent& event);
    void OnUpdateCancel(wxUpdateUIEvent& event);
    void OnUpdatePreview(wxUpdateUIEvent& event);
    void OnSkipNone(wxEvent& event);
    void OnPreviewSize(wxSizeEvent& event);
    void OnPreviewPaint(wxPaintEvent& event);
    void OnPreviewMouse(wxMouseEvent& event);
    void OnPreviewChar(wxKeyEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    // the controls
    wxToolBar* m_toolBar = nullptr;
    wxTextCtrl* m_dpiText = nullptr;
    wxCheckBox* m_sizesGridCheck = nullptr;
    wxCheckBox* m_structureCheck = nullptr;
    wxCheckBox* m_removeBoundleCheck = nullptr;
    wxTextCtrl* m_minClosedText = nullptr;
    wxTextCtrl* m_minAreaText = nullptr;
    wxPanel* m_previewPanel = nullptr;
    wxGauge* m_gauge = nullptr;

    wxString m_path;
    CPolylineIArray m_plot;
    CPieceDataManage* m_target = nullptr;
    int m_mode = ID_ZOOM;
    std::thread m_worker;
    // Set on the GUI thread as the worker starts, cleared when its pieces
    // have been handed over.
    bool m_running = false;
    wxPoint m_press;
    wxPoint m_current;
    wxPoint m_origin;
    double m_scale = 1;
    std::vector<CPolylineI*> m_selection;
    int m_pieceStep = 0;
    std::atomic<bool> m_cancel{false};

    // The preview as last drawn, without the rubber band, which the paint
    // handler draws over it while the left button is down.
    wxBitmap m_scene;
    bool m_sceneDirty = true;
    bool m_banding = false;

    wxDECLARE_EVENT_TABLE();
};
