#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include <wx/arrstr.h>
#include <wx/frame.h>

#include "animpane/Animpane.h"
#include "platform/HandOver.h"

class wxBitmapButton;
class wxComboBox;
class wxMenu;
class wxToolBar;

// What the main windows of Vurovi and Zuro do alike: the frame's font and
// place on the display, the tool pictures, the zoom box with its Lock tool
// and its kept zoom, the "Turn" button to the other program and the
// hand-over of documents to it, the start movie, the plot threads with their
// status button, and the rule that the window does not close while an
// offline plot runs. Each program's CMainFrame derives from it and tells it about its
// canvas and its document.
class CShellFrame : public wxFrame
{
    wxDECLARE_ABSTRACT_CLASS(CShellFrame);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_RECENT_FILES = 10132,
        ID_ZOOM_BOX = 10480,
        ID_LOCK_ZOOM = 10481,
        ID_RECENT_FIRST = 30000,
        ID_RECENT_LAST = 30009,
    };

    // The toolkit's default frame style without clip-children.
    static long Style() { return wxDEFAULT_FRAME_STYLE & ~wxCLIP_CHILDREN; }

    // The XPM picture at the path below the program folder; an invalid
    // bitmap when there is none (the miss is recorded, CSupportFiles).
    static wxBitmap GetBitmapResource(const wxString& path);
    // A picture for a menu item: the middle 16 x 16 of a larger one (the
    // tool pictures are 20 x 20 with their drawing inside that square).
    static wxBitmap MenuBitmap(const wxBitmap& bitmap);

    // The number a zoom text starts with ("150%" gives 150); false when it
    // starts with none.
    static bool LeadingNumber(const wxString& text, double& value);

    // Shows the canvas zoom in the zoom box ("%.1f%%").
    void UpdateZoomBox();

    wxToolBar* GetToolBar() const { return m_toolBar; }
    wxComboBox* GetZoomBox() const { return m_zoomBox; }
    CAnimpane& GetMoviePane() { return m_movie; }

    // ---- plot threads (ShellFramePlot.cpp)
    // The spool folder of the plot threads: "PlotFiles" in the user's
    // private folder for work files; both programs play from it.
    static wxString SpoolFolder();
    // Deletes the spool files left in the folder (plot ".cpf" and cut
    // ".ccf" files, "*.c?f"; only "*.cpf" with plotFilesOnly), then the
    // folder when nothing else is left in it. Links are removed, never
    // followed; a folder that is itself a link is left alone.
    static void SweepSpoolFolder(const wxString& folder, bool plotFilesOnly = false);
    // Plays the spool files of the spool folder on this machine's devices
    // in a thread of its own; a running one takes up files added meanwhile.
    // The device command texts are asked of the print server here, on the
    // calling (GUI) thread.
    void StartOfflinePlot();
    // Sends the spool files to the print server's file channel in a thread
    // of its own and deletes them; any number may run at once.
    void StartNetPlot(const wxArrayString& files);
    // The plot status button (10420): asks, then cancels the offline plot.
    void OnCancelPlot(wxCommandEvent& event);
    // Draws the plot status button's face: "Plotting ..." in red on black,
    // with the progress when there is one.
    void OnPaintPlotButton();
    // The progress function of the offline plot; user is the frame.
    static void OnPlotProgress(float fraction, void* user);
    // The face's text for the progress text.
    static wxString PlotButtonLabel(const wxString& progress);
    // The progress text shown now ("37.50%"; empty when none).
    wxString GetPlotProgress() const;
    bool IsOfflinePlotRunning() const { return m_offlinePlot; }
    // Net plot threads still running.
    int CountNetPlots() const;

    // ---- hand-over (ShellFrameHandOver.cpp)
    // The registered window whose title starts with the prefix and contains
    // the text (CHandOver::FindWindowByTitle); empty when none.
    static wxString FindWindowByTitle(const wxString& prefix, const wxString& contains);
    // The address other programs reach this window at.
    wxString GetHandOverAddress() const { return m_handOver.GetAddress(); }
    // The title is also what the other program finds the window by.
    void SetTitle(const wxString& title) override;

protected:
    // The zoom kept by Lock: [zoomSection] zoomKey of "Setting.ini".
    CShellFrame(const wxString& zoomSection, const wxString& zoomKey);
    ~CShellFrame() override;

    // ---- what each program's window tells the base
    // The canvas's zoom; false while there is no canvas.
    virtual bool CanvasZoom(float& zoom) const = 0;
    // Sets the canvas's zoom; shown gets the zoom the box then shows. False
    // while there is no canvas.
    virtual bool ZoomCanvas(float zoom, float& shown) = 0;
    // The canvas takes the keyboard, when it is shown.
    virtual void FocusCanvas() = 0;
    // Saves and closes the open document before the window goes; false
    // when it stays open (its save failed and the user kept it), which
    // keeps the window.
    virtual bool CloseDocument() = 0;

    // Makes the window and gives it the application font; the menus'
    // shortcut keys go to the menus whatever control has the focus
    // (GiveMenuKeysFirst).
    void CreateFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
                     long style);
    // Centres the window, then gives it the work area of its display, at
    // least 640 x 480.
    void FitToDisplay();

    // Appends a menu item, its label and help (UTF-8) translated, or a
    // separator for id 0. The picture at the bitmap path, when there is
    // one, goes on a plain item only (the toolkit shows no other).
    static void AppendMenuItem(wxMenu* menu, int id, const char* label, const char* help, const char* bitmap,
                               wxItemKind kind = wxITEM_NORMAL);

    // An empty picture of the size, for tools whose picture is missing.
    static wxBitmap Blank(int width, int height);
    // The tool picture at the path, or an empty one of the tool size.
    static wxBitmap ToolBitmap(const wxString& path);

    struct Tool
    {
        int id; // 0: a separator
        const char* label;
        const char* bitmap;
        const char* help;
        wxItemKind kind;
    };
    // Adds the tool to the tool bar, its label and help translated.
    void AddTool(const Tool& tool);
    // Adds the zoom box (a drop-down 65 wide, Enter reported, with the
    // extra style) and the Lock tool to the tool bar.
    void AddZoomBox(long style);
    // Adds the button that turns to the other program.
    void AddTurnButton(int id, const wxString& label, const wxString& help);
    // Gives a control on the tool bar an entry in the bar's overflow menu,
    // so that it stays within reach when the bar is too narrow to show it:
    // the entry is offered while the control is shown, enabled while the
    // control is, with the label of the moment, and runs the action once the
    // menu has gone. Tool buttons have theirs from the toolkit.
    void AddOverflowEntry(wxWindow* control, std::function<wxString()> label, std::function<void()> action);
    // The zoom box's overflow entry: asks for the zoom, which then goes to
    // the program as Enter in the box does.
    void AskZoom();

    // Enter in the zoom box, or an entry of its list chosen.
    virtual void OnZoomEnter(wxCommandEvent& event) = 0;
    // The zoom the text starts with, as a percentage, goes to the canvas
    // and is shown in the box; the canvas takes the keyboard. A text that
    // does not give a positive zoom changes nothing.
    void ApplyZoomText(const wxString& text);
    // After a document was opened: the kept zoom is the box's one entry
    // (none when it is empty), and the box shows the canvas zoom.
    void LoadZoomBox();

    // Makes the start movie pane in the parent, playing "XPM/About.swf" of
    // the program folder in a loop.
    void CreateMovie(wxWindow* parent, const wxSize& size);
    // Shows and plays, or hides and stops, the start movie.
    void ShowMovie(bool show);

    wxToolBar* m_toolBar = nullptr;
    wxComboBox* m_zoomBox = nullptr;
    CAnimpane m_movie;
    // Set while an offline plot runs; its cancel flag. Written and read by
    // the GUI and the plot thread.
    std::atomic<bool> m_offlinePlot{false};
    std::atomic<bool> m_cancelOfflinePlot{false};

    // The plot status button (10420), made by the program's window, hidden
    // and disabled while no offline plot runs.
    wxBitmapButton* m_plotStatus = nullptr;
    // Places the plot status button after it was shown or hidden.
    virtual void LayoutPlotStatus() = 0;
    // The plot threads' business with the window: begun once the controls
    // are there, ended before the window goes (the offline plot is
    // stopped, the net plots get a while to finish their files and are
    // joined). Ending twice does nothing.
    void StartPlots();
    void EndPlots();

    // From now on the other program finds the window by its title and hands
    // it paths: the window is raised and the handler runs (on the GUI
    // thread), then the sender is answered.
    void RegisterHandOver(std::function<void(const wxString& path)> handler);
    // Hands the path to the other program: to its window whose title starts
    // with the prefix (preferring one showing the path), or else by
    // starting the program named by the setting (its file name only, in
    // this program's folder) with the path as its only argument. Nothing is
    // started for a setting without a file name.
    static void HandOver(const wxString& program, const wxString& titlePrefix, const wxString& path);

private:
    // Refused while an offline plot runs (vetoed when it can be; the window
    // stays in any case); otherwise the document is closed, the shared
    // command-channel client let go and the window goes.
    void OnClose(wxCloseEvent& event);
    // The zoom box's text becomes its only entry and is kept.
    void OnLockZoom(wxCommandEvent& event);

    wxString m_zoomSection;
    wxString m_zoomKey;

    // What the plot threads share with the window; outlives it.
    struct PlotShare;
    std::shared_ptr<PlotShare> m_plot;
    void OfflinePlotThread();
    static void NetPlotThread(std::shared_ptr<PlotShare> share, wxArrayString files, int run);
    // The offline thread's end, on the GUI thread, with why files did not
    // play (each reason once; none when all played or were cancelled).
    void OfflinePlotEnded(const std::vector<wxString>& failures);
    CHandOver m_handOver;
};
