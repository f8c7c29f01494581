#pragma once

#include <functional>

#include <wx/window.h>

class CMarkPanel;
class CPieceNumArray;

// The marker canvas, as far as the main window and the side panel use it:
// its mode, its zoom and the commands they forward to it.
//
// A stand-in: it keeps the mode, the zoom and the horizontal pan and draws
// nothing; the canvas class proper replaces this pair of files.
class CMarkWnd : public wxWindow
{
public:
    explicit CMarkWnd(wxWindow* parent);

    // The command id of the running tool, 0 for none.
    int GetMode() const { return m_mode; }
    // 1 for the initial view.
    float GetZoom() const { return m_zoom; }
    // Sets the zoom factor (positive) and tells the main window's zoom box.
    void SetZoom(float zoom);
    // The horizontal pan offset in model units (cm); the panel's scroll bar
    // sets it.
    float GetPanX() const { return m_panX; }
    void SetPanX(float panX) { m_panX = panX; }
    // A distance in pixels in model units: at zoom 1 the cloth width (1.6 m
    // without a current marker) and 7 cm either side fill the height.
    float PixelsToModel(float pixels) const;

    void OnToolCommand(wxCommandEvent& event);
    void OnToolUpdateUI(wxUpdateUIEvent& event);
    void EndTool() { m_mode = 0; }
    bool IsToolBusy() const { return false; }

    // Redraws; with reset the view goes back to zoom 1.
    void Render(bool reset);
    void ResetView();
    void FocusAndRedraw();

    bool CanUndo() const { return false; }
    bool CanRedo() const { return false; }
    void Undo() {}
    void Redo() {}

    // The marker panel three parents up, or null.
    CMarkPanel* GetMarkPanel() const;
    // Automatic marking of the listed pieces with their counts: mode 1
    // quick, 2 pack, 3 complete for the minutes. Nothing for a null list,
    // an empty one (but in mode 2), or without a current marker. A run
    // then refreshes the panel's figures, recounts the task's pieces from
    // the marker (making it current again), repaints the grid and the
    // canvas. The stand-in places nothing: it tells the watcher what it
    // was handed and refreshes.
    void RunNester(CPieceNumArray* list, int mode, int minutes);
    // Told the list, mode and minutes of every run, before the refresh.
    using NestWatcher = std::function<void(const CPieceNumArray& list, int mode, int minutes)>;
    void SetNestWatcher(NestWatcher watcher) { m_nestWatcher = std::move(watcher); }

    void PlotMark() {}
    void CutDrawMark() {}
    void CutMark(int) {}

private:
    int m_mode = 0;
    float m_zoom = 1;
    float m_panX = 0;
    NestWatcher m_nestWatcher;
};
