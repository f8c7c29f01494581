#pragma once

#include <atomic>

#include <wx/frame.h>

#include "animpane/Animpane.h"

class wxComboBox;
class wxMenu;
class wxToolBar;

// What the main windows of Vurovi and Zuro do alike: the frame's font and
// place on the display, the tool pictures, the zoom box with its Lock tool
// and its kept zoom, the "Turn" button to the other program, the start
// movie, and the rule that the window does not close while an offline plot
// runs. Each program's CMainFrame derives from it and tells it about its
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
    // Saves and closes the open document before the window goes.
    virtual void CloseDocument() = 0;

    // Makes the window and gives it the application font.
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

private:
    // Refused while an offline plot runs (vetoed when it can be; the window
    // stays in any case); otherwise the document is closed, the shared
    // command-channel client let go and the window goes.
    void OnClose(wxCloseEvent& event);
    // The zoom box's text becomes its only entry and is kept.
    void OnLockZoom(wxCommandEvent& event);

    wxString m_zoomSection;
    wxString m_zoomKey;
};
