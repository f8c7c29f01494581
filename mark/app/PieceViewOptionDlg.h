#pragma once

#include <wx/dialog.h>

class wxUpdateUIEvent;

// How the pieces of a task are shown on the marker canvas: the task's
// twelve view flags, which the panel copies in before and back after OK,
// by index: 0 sew, 1 frame, 2 inner lines, 3 fill, then the grain label's
// texts: 4 garment, 5 material, 6 name, 7 size, 8 grain, 9 shrink, 10 size
// number, 11 set index. Each check box edits its flag; the dialog itself
// keeps only this copy.
class CPieceViewOptionDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CPieceViewOptionDlg);
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int FlagCount = 12;
    enum
    {
        ID = 10388,
    };
    // The check box of each flag, by index.
    static const int CheckBoxIds[FlagCount];

    // For the class registry only: no window.
    CPieceViewOptionDlg();
    CPieceViewOptionDlg(wxWindow* parent, wxWindowID id, const wxString& caption,
                        const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                        long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                long style);
    void CreateControls();

    bool GetFlag(int index) const { return m_flags[index]; }
    void SetFlag(int index, bool on) { m_flags[index] = on; }

private:
    void Init();
    // The index of the flag that the check box edits; -1 for another id.
    static int FlagOf(int id);
    void OnCheck(wxCommandEvent& event);
    void OnUpdateCheck(wxUpdateUIEvent& event);

    bool m_flags[FlagCount];
};
