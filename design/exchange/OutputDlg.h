#pragma once

#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/intl.h>

#include "garvel/marker/PieceDataManage.h"

class wxBoxSizer;
class wxButton;
class wxChoice;
class wxListBox;
class wxRadioBox;
class CGarment;
class CGridPreviewWnd;
class CPolylineIArray;

// The plot and cut output of the open garment's pieces and templates. The
// user moves sizes and pieces between the left lists (not output) and the
// right ones (output), chooses the seam line ("&Slot") or the net outline
// ("&Cleanlily") as the plotted outline, looks at the plot data laid out on
// the paper in the preview, picks the plotter and sends the job out: as a
// spool file for the local plotter ("&Offline print") or for the print
// server ("&Net print"), or as a plot file of the user's ("&Write file").
//
// The dialog owns the plot data: every chosen piece in every chosen size,
// generated anew from the garment at every change of the lists or of the
// edition and laid out along the paper, one piece (all its sizes on top of
// each other) after another. The preview moves pieces in it directly, so
// what the preview shows is what goes out.
//
// Spool files go into the user's private folder (CUserTempFolder): net jobs
// into it, offline jobs into its "PlotFiles", the folder the main window's
// offline plot thread plays. A spool file is named after the millisecond
// tick count and made exclusively, the number going up on a clash, so that
// no job waiting there is ever replaced.
class COutputDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(COutputDlg);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_SIZE_LEFT = 10000,
        ID_SIZE_RIGHT = 10001,
        ID_PIECE_ADD_ALL = 10002,
        ID_PIECE_ADD_ONE = 10003,
        ID_PIECE_REMOVE_ONE = 10004,
        ID_PIECE_REMOVE_ALL = 10005,
        ID_SIZE_ADD_ALL = 10093,
        ID_SIZE_ADD_ONE = 10094,
        ID_SIZE_REMOVE_ONE = 10095,
        ID_SIZE_REMOVE_ALL = 10096,
        ID_PREVIEW = 10116,
        ID_NET_PRINT = 10117,
        ID_FIT_WIDTH = 10118,
        ID_DEVICE = 10119,
        ID_DIALOG = 10293,
        ID_EDITION = 10294,
        ID_FIT_GLOBAL = 10295,
        ID_PIECE_LEFT = 10298,
        ID_PIECE_RIGHT = 10299,
        ID_WRITE_FILE = 10308,
        // What "&Offline print" and "&Net print" end the dialog with.
        PRINTED = 5100
    };
    static const long Style;

    COutputDlg();
    COutputDlg(wxWindow* parent, wxWindowID id = ID_DIALOG, const wxString& caption = _("Print pieces"),
               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300), long style = Style);
    ~COutputDlg() override;

    bool Create(wxWindow* parent, wxWindowID id = ID_DIALOG, const wxString& caption = _("Print pieces"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300), long style = Style);
    void CreateControls();

    // Regenerates the plot data from the output lists and the edition, lays
    // it out and hands it to the preview (which drops a piece it held).
    void GenData();
    // Lays the plot data out along the paper: piece after piece in the
    // order of the piece list, all sizes of a piece on top of each other,
    // each piece standing on y = 0, one centimetre between neighbours.
    void ArrangePieces();

    // Writes one spool file of the plot data, into the user's private
    // folder (netFolder) or its "PlotFiles"; files gets its path, or stays
    // empty when it could not be written (the user was told).
    bool WriteSpoolFile(bool netFolder, wxArrayString& files);
    // The plot data as polylines in plotter units of the current plotter
    // (its resolution), moved so that the smallest coordinates are 0; the
    // paper width and the block length in plotter units.
    void MakePlotPolylines(CPolylineIArray* out, int* width, int* length);
    // Writes the device stream alone, cut into the plotter's blocks laid
    // one after another along the paper. False, after "Open file error!",
    // when the file could not be written whole (nothing is left of it).
    bool WritePlotFile(const wxString& path);

    CPieceDataManage& GetPlotData() { return m_data; }
    CGridPreviewWnd* GetPreview() const { return m_preview; }
    // True while the edition is "&Slot".
    bool IsSlot() const;

protected:
    // The main window's plot threads; the tests watch what they are given.
    virtual void StartOfflinePlot();
    virtual void StartNetPlot(const wxArrayString& files);

private:
    void Init();
    static CGarment* Garment();
    void FillDevices();
    // The selected entries of from, in list order, appended to to and
    // removed from from; everything with all.
    void MoveEntries(wxListBox* from, wxListBox* to, bool all);
    static wxArrayString Texts(const wxListBox* list);
    // The HPGL and DM/PL command sets of the server (asked for here).
    static void CommandSets(wxString& hpgl, wxString& dmpl);
    // A spool job that could not be written: "Open file error!", the file
    // and why.
    void OpenFileError(const wxString& path, const wxString& reason);

    void OnAddAllSizes(wxCommandEvent& event);
    void OnAddOneSize(wxCommandEvent& event);
    void OnRemoveOneSize(wxCommandEvent& event);
    void OnRemoveAllSizes(wxCommandEvent& event);
    void OnAddAllPieces(wxCommandEvent& event);
    void OnAddOnePiece(wxCommandEvent& event);
    void OnRemoveOnePiece(wxCommandEvent& event);
    void OnRemoveAllPieces(wxCommandEvent& event);
    void OnUpdateAddAll(wxUpdateUIEvent& event);
    void OnUpdateAddOne(wxUpdateUIEvent& event);
    void OnUpdateRemoveOne(wxUpdateUIEvent& event);
    void OnUpdateRemoveAll(wxUpdateUIEvent& event);
    void OnListDClick(wxCommandEvent& event);
    void OnEdition(wxCommandEvent& event);
    void OnFitWidth(wxCommandEvent& event);
    void OnFitGlobal(wxCommandEvent& event);
    void OnOfflinePrint(wxCommandEvent& event);
    void OnNetPrint(wxCommandEvent& event);
    void OnWriteFile(wxCommandEvent& event);
    void OnUpdateOutput(wxUpdateUIEvent& event);
    void OnSetupPlotter(wxCommandEvent& event);
    void OnDeviceSelected(wxCommandEvent& event);
    void OnQuit(wxCommandEvent& event);

    wxListBox* m_sizeLeft;
    wxListBox* m_sizeRight;
    wxListBox* m_pieceLeft;
    wxListBox* m_pieceRight;
    wxRadioBox* m_edition;
    wxBoxSizer* m_outputColumn;
    wxButton* m_netPrint;
    wxButton* m_writeFile;
    wxButton* m_setupPlotter;
    wxChoice* m_device;
    CGridPreviewWnd* m_preview;
    CPieceDataManage m_data;
};
