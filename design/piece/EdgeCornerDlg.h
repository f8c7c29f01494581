#pragma once

#include <wx/bitmap.h>
#include <wx/dialog.h>

class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

// How the seam allowance is shaped at a corner: six corner types, each
// with a picture button and a radio button, and the length the Apeak,
// Solid and Mirror shapes use (SewLength). No radio button is set at
// first. The seam corner tool sets the controls, shows the dialog and
// reads them after OK.
class CEdgeCornerDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CEdgeCornerDlg);
    wxDECLARE_EVENT_TABLE();

public:
    // The corner types as the step and the piece keep them.
    enum
    {
        NoAngle = 1,
        TurnOver = 2,
        Apeak = 3,
        Solid = 4,
        Mirror = 5,
        Extend = 6
    };
    enum
    {
        ID_NOANGLE_PICTURE = 10000,
        ID_NOANGLE = 10001,
        ID_EXTEND = 10004,
        ID_SOLID = 10005,
        ID_MIRROR = 10006,
        ID_APEAK = 10007,
        ID_SEW_LENGTH = 10197,
        ID_APEAK_PICTURE = 10198,
        ID_TURNOVER = 10199,
        ID_TURNOVER_PICTURE = 10200,
        ID_MIRROR_PICTURE = 10201,
        ID_SOLID_PICTURE = 10202,
        ID_EXTEND_PICTURE = 10203
    };

    CEdgeCornerDlg();
    CEdgeCornerDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxSize(400, 300), long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300), long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    void CreateControls();

    // The picture file below the program folder; an empty picture when it
    // cannot be loaded.
    static wxBitmap GetBitmapResource(const wxString& name);

    // The radio button of a type is set (types other than 2-6: NoAngle).
    void SetCornerType(unsigned long type);
    // The type the radio buttons give, in the order TurnOver, Apeak,
    // Solid, Mirror, Extend, the first set one winning; NoAngle when none is.
    unsigned long GetCornerType() const;

    void OnTurnOverPicture(wxCommandEvent& event);
    void OnApeakPicture(wxCommandEvent& event);
    void OnMirrorPicture(wxCommandEvent& event);
    void OnSolidPicture(wxCommandEvent& event);
    void OnExtendPicture(wxCommandEvent& event);
    void OnNoAnglePicture(wxCommandEvent& event);
    void OnSewLengthUpdateUI(wxUpdateUIEvent& event);

    wxRadioButton* m_turnOver = nullptr;
    wxRadioButton* m_apeak = nullptr;
    wxRadioButton* m_mirror = nullptr;
    wxRadioButton* m_solid = nullptr;
    wxRadioButton* m_extend = nullptr;
    wxRadioButton* m_noAngle = nullptr;
    wxTextCtrl* m_sewLength = nullptr;
    wxStaticText* m_unit = nullptr;

private:
    // Checks the radio button; with focusLength SewLength then takes the
    // focus with its whole text selected.
    void Choose(wxRadioButton* button, bool focusLength);

    // Holds the group's set state while none of the six is set.
    wxRadioButton* m_none = nullptr;
};
