#pragma once

#include <wx/dialog.h>

// How the pieces of a task are shown on the marker canvas: the task's
// twelve view flags, which the panel copies in before and back after OK,
// by index: 0 sew, 1 frame, 2 inner lines, 3 fill, then the grain label's
// texts: 4 garment, 5 material, 6 name, 7 size, 8 grain, 9 shrink, 10 size
// number, 11 set index.
//
// A stand-in that shows only OK and Cancel and keeps the flags it is given;
// the dialog proper replaces this pair of files.
class CPieceViewOptionDlg : public wxDialog
{
public:
    static constexpr int FlagCount = 12;

    CPieceViewOptionDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                        const wxSize& size, long style);

    bool GetFlag(int index) const { return m_flags[index]; }
    void SetFlag(int index, bool on) { m_flags[index] = on; }

private:
    bool m_flags[FlagCount] = {true, true, false, false, false, false, false, false, true, false, false, false};
};
