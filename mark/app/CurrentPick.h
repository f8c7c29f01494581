#pragma once

#include <wx/string.h>

#include "garvel/marker/OneMark.h"

class CMainFrame;

// What the user has current in the main window's marker panel: the task,
// its marker, and the canvas's zoom, pan and tool. Kept before a command
// that makes other tasks and markers current through the panel on its way
// (Export Excel), and given back when it goes: the task and the marker
// through the panel, as the user's own picks would, then the view and the
// tool, so that the command leaves the window as it found it. The marker's
// undo steps, which a pick of another marker would cost it, are kept aside
// meanwhile and given back with it.
class CCurrentPick
{
public:
    explicit CCurrentPick(CMainFrame* frame);
    ~CCurrentPick();
    CCurrentPick(const CCurrentPick&) = delete;
    CCurrentPick& operator=(const CCurrentPick&) = delete;

private:
    CMainFrame* m_frame;
    // Without a current task nothing is given back.
    bool m_hasTask = false;
    wxString m_task;
    // The current marker's place in its task; -1 for none.
    int m_marker = -1;
    // The marker, and its undo steps kept aside while it is not current.
    COneMark* m_kept = nullptr;
    COneMark::CMarkUndo m_undo;
    float m_zoom = 1, m_panX = 0, m_panY = 0;
    // The canvas's mode command, 0 for none.
    int m_mode = 0;
};
