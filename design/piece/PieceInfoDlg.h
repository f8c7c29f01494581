#pragma once

#include <wx/bitmap.h>
#include <wx/dialog.h>

class CPiece;
class wxCheckBox;
class wxComboBox;
class wxListBox;
class wxRadioButton;
class wxSpinCtrl;
class wxTextCtrl;
class wxUpdateUIEvent;

// A piece's name and cutting properties: seam width, cut as drawn and/or
// mirrored, how many, material, grain line and the size and angle of its
// texts. The piece given is edited in place on OK, which also keeps the
// default name and material lists and the [PieceInfo] defaults of new pieces
// up to date. ShowModal gives wxID_OK only when the piece changed.
//
// The get-piece tools open it (id 10174, "Piece information") on a new
// piece, one without a name, which first takes the defaults; the canvas's
// piece properties open it on a copy of an existing piece.
class CPieceInfoDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CPieceInfoDlg);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_PIECEINFODLG = 10174,
        ID_NAME = 10175,
        ID_EDGE_WIDTH = 10176,
        ID_RESET_EDGE = 10177,
        ID_AS_DRAWN = 10178,
        ID_MIRROR = 10179,
        ID_COUNT = 10180,
        ID_MATERIAL = 10181,
        ID_MATERIALS = 10182,
        ID_GRAIN_TYPE1 = 10183,
        ID_GRAIN_TYPE2 = 10184,
        ID_GRAIN_TYPE3 = 10185,
        ID_HORIZONTAL = 10186,
        ID_VERTICAL = 10187,
        ID_SPECIFY_ANGLE = 10188,
        ID_ANGLE = 10189,
        ID_GRAIN_BUTTON1 = 10190,
        ID_GRAIN_BUTTON2 = 10191,
        ID_GRAIN_BUTTON3 = 10192,
        ID_TOTAL = 10193,
        ID_TEXT_HEIGHT = 10380,
        ID_TEXT_ANGLE = 10381
    };

    CPieceInfoDlg();
    CPieceInfoDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxSize(400, 300),
                  long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxWANTS_CHARS);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxWANTS_CHARS);
    void CreateControls();
    static wxBitmap GetBitmapResource(const wxString& name);

    // The piece to edit (not owned), before ShowModal.
    void SetPiece(CPiece* piece);
    void UpdateTotal();

    void OnUpdateEdgeWidth(wxUpdateUIEvent& event);
    void OnPieceKind(wxCommandEvent& event);
    void OnCountText(wxCommandEvent& event);
    void OnMaterialSelected(wxCommandEvent& event);
    void OnGrainType1(wxCommandEvent& event);
    void OnGrainType2(wxCommandEvent& event);
    void OnGrainType3(wxCommandEvent& event);
    void OnUpdateAngle(wxUpdateUIEvent& event);
    void OnUpdateOK(wxUpdateUIEvent& event);
    void OnOK(wxCommandEvent& event);

private:
    wxComboBox* m_name = nullptr;
    wxTextCtrl* m_edgeWidth = nullptr;
    wxCheckBox* m_resetEdge = nullptr;
    wxCheckBox* m_asDrawn = nullptr;
    wxCheckBox* m_mirror = nullptr;
    wxSpinCtrl* m_count = nullptr;
    wxTextCtrl* m_total = nullptr;
    wxTextCtrl* m_material = nullptr;
    wxListBox* m_materials = nullptr;
    wxRadioButton* m_grainType[3] = {nullptr, nullptr, nullptr};
    wxRadioButton* m_horizontal = nullptr;
    wxRadioButton* m_vertical = nullptr;
    wxRadioButton* m_specifyAngle = nullptr;
    wxTextCtrl* m_angle = nullptr;
    wxTextCtrl* m_textHeight = nullptr;
    wxTextCtrl* m_textAngle = nullptr;
    CPiece* m_piece = nullptr;
};
