#pragma once

#include <wx/dialog.h>

class wxStaticText;
class wxTextCtrl;

// The seam widths of picked edges: Edge A (the width at the picked end, or
// of whole edges) and Edge B (the width at the other end). Every change of
// Edge A, typed or set, is copied into Edge B, so a different Edge B is
// entered after Edge A. The seam allowance tool fills the fields, shows the
// dialog and reads them after OK.
class CInputEdgeDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CInputEdgeDlg);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_EDGE_A = 10194,
        ID_EDGE_B = 10195
    };

    CInputEdgeDlg();
    CInputEdgeDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxSize(399, 299), long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(399, 299), long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    void CreateControls();

    void OnEdgeAText(wxCommandEvent& event);

    wxTextCtrl* m_edgeA = nullptr;
    wxStaticText* m_unitA = nullptr;
    wxTextCtrl* m_edgeB = nullptr;
    wxStaticText* m_unitB = nullptr;
};
