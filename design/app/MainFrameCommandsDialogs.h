#pragma once

#include <wx/dialog.h>

// Stand-ins for the dialogs that the main frame's commands and the command
// tools open, until the dialogs themselves are in the program: each shows
// its caption, a line saying so, and OK and Cancel, and changes nothing.
class CPlaceholderDlg : public wxDialog
{
public:
    CPlaceholderDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                    const wxSize& size, long style);
};

// The template options.
class CTemplateOptionDlg : public CPlaceholderDlg
{
public:
    CTemplateOptionDlg(wxWindow* parent, wxWindowID id = 10098, const wxString& caption = _("Template option dialog"),
                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                       long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
};

// The plot and cut output of pieces.
class COutputDlg : public CPlaceholderDlg
{
public:
    COutputDlg(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& caption = _("Output"),
               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
               long style = wxDEFAULT_DIALOG_STYLE);
};
