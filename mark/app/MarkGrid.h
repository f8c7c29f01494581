#pragma once

#include <wx/window.h>

class CMarkData;

// The piece grid of the marker panel: the current task's pieces by size,
// from which the hand-mark tool takes pieces into hand.
//
// A stand-in: it keeps the task it shows and draws nothing; the grid class
// proper replaces this pair of files.
class CMarkGrid : public wxWindow
{
public:
    CMarkGrid(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = 0);

    // Shows the task's pieces (null: none).
    void SetMarkData(CMarkData* task);
    CMarkData* GetMarkData() const { return m_task; }
    // Redraws the whole grid; with a null dc on a device context of its own.
    void DrawGrid(wxDC* dc);
    // Takes the next piece of the last picked cell into hand.
    void RepeatLastPick();

private:
    CMarkData* m_task = nullptr;
};
