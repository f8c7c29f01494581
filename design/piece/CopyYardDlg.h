#pragma once

#include <wx/dialog.h>

class wxRadioButton;

// The small modeless panel beside the canvas in which the user chooses how
// the copy-grading tool copies a point's grading rule: unchanged, reversed,
// mirrored left-right or up-down, or one axis only copied or reversed. It
// stores nothing; the tool reads GetCopyMode each time it copies and
// destroys the panel with itself. Its close box does nothing.
//
// The copy-grading tool makes it with id 10011 and the caption
// "CCopyYardDlg" on the canvas and shows it modeless.
class CCopyYardDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CCopyYardDlg);
    wxDECLARE_EVENT_TABLE();

public:
    // The option buttons, in the order of the modes 1 to 8.
    enum
    {
        ID_SAME = 10012,
        ID_REVERSE = 10013,
        ID_LEFT_RIGHT = 10019,
        ID_UP_DOWN = 10020,
        ID_ONLY_X = 10021,
        ID_ONLY_Y = 10022,
        ID_REVERSE_X = 10024,
        ID_REVERSE_Y = 10025
    };
    static constexpr int ModeCount = 8;

    CCopyYardDlg();
    CCopyYardDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxSize(400, 300), long style = wxDEFAULT_DIALOG_STYLE);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300), long style = wxDEFAULT_DIALOG_STYLE);
    void CreateControls();

    // The mode of the first selected button, 1 to 8; 1 when none is.
    int GetCopyMode() const;

    void OnClose(wxCloseEvent& event);

private:
    wxRadioButton* m_buttons[ModeCount] = {};
};
