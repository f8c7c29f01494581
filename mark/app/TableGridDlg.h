#pragma once

#include <wx/bitmap.h>
#include <wx/dialog.h>

class wxCheckBox;
class wxRadioButton;
class wxTextCtrl;
class wxUpdateUIEvent;

// The guide grid that the canvas draws over the cloth table of the current
// marker of the open project's current task: none or one of six kinds,
// each shown by a picture, the two line spacings A and B with the
// distances of the first lines from the cloth's left and bottom edges, the
// mirrored left and right pieces and the acceptable tolerance, all in
// centimetres measured on the cloth. The marker is read when the dialog
// is made and written on OK only; OK stays disabled while a spacing in use
// is not above 0 or a first-line distance in use is negative.
class CTableGridDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CTableGridDlg);
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int KindCount = 6;
    enum
    {
        ID = 10097,
        ID_GRID1 = 10098, // to ID_GRID1 + 5, "Grid-1" to "Grid-6"
        ID_NONE = 10000,
        ID_SPACE_A = 10104,
        ID_FIRST_HORZ = 10105,
        ID_SPACE_B = 10106,
        ID_FIRST_VERT = 10107,
        ID_MIRRORED = 10108,
        ID_TOLERANCE = 10109,
        ID_PICTURE1 = 10110, // to ID_PICTURE1 + 5
    };

    // For the class registry only: no window.
    CTableGridDlg();
    CTableGridDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxSize(400, 300), long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                long style);
    void CreateControls();

    // The XPM picture at the path below the program folder.
    static wxBitmap LoadBitmap(const wxString& relativePath);

    // 0 for "None grid", else the kind selected.
    int GetKind() const;

private:
    void Init();
    void OnUpdateHorzFields(wxUpdateUIEvent& event);
    void OnUpdateVertFields(wxUpdateUIEvent& event);
    void OnUpdateExtraFields(wxUpdateUIEvent& event);
    void OnUpdateOK(wxUpdateUIEvent& event);
    void OnOK(wxCommandEvent& event);
    // A press on the picture of the kind (1 to 6) selects it.
    void OnGridPicture(int kind);

    // Which fields the selected kind uses.
    bool UsesHorz() const;
    bool UsesVert() const;

    wxRadioButton* m_kinds[KindCount];
    wxRadioButton* m_none;
    wxTextCtrl* m_spaceA;
    wxTextCtrl* m_firstHorz;
    wxTextCtrl* m_spaceB;
    wxTextCtrl* m_firstVert;
    wxCheckBox* m_mirrored;
    wxTextCtrl* m_tolerance;
};
