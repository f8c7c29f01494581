#pragma once

#include <wx/dialog.h>

class CPieceData;
class wxComboBox;
class wxPaintEvent;
class wxRadioBox;
class wxStaticText;
class wxTextCtrl;

// Where a placed piece is split: the red line drawn on the canvas, moved
// by its centre's distances from the sides of the piece's box, and what the
// red line stands for: the cut itself (kind 0) or the frame line of side A
// (kind 1) or side B (kind 2), the cut then lying the sew-edge width beyond
// it on that side. The picture shows the piece, the red line with the sides
// A and B, and the cut (purple) when it differs from the red line. On OK
// the working line holds the line to cut along.
class CCutPieceDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CCutPieceDlg);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID = 10060,
        ID_PREVIEW = 10061,
        ID_NOTE = 10062,
        ID_SEW_WIDTH = 10063,
        ID_TOP = 10064,
        ID_DISTANCES = 10065,
        ID_SIZE = 10066,
        ID_BOTTOM = 10441,
        ID_LEFT = 10442,
        ID_RIGHT = 10443,
        ID_RESET = 10445,
        ID_LINE_KIND = 10446,
        ID_OK = 5100,
        ID_CANCEL = 5101,
    };

    // For the class registry only: no window.
    CCutPieceDlg();
    CCutPieceDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                 long style);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                long style);

    // The canvas, the piece as it lies on the marker (the marker's) and the
    // line drawn (model cm); the distance boxes and the size are filled in.
    void SetCutLine(wxWindow* canvas, CPieceData* piece, float x1, float y1, float x2, float y2);
    void GetCutLine(float& x1, float& y1, float& x2, float& y2) const;
    // Never negative.
    float GetSewWidth() const { return m_width; }
    int GetLineKind() const { return m_kind; }
    wxWindow* GetPreview() const { return m_preview; }

    void OnSewWidthChanged(wxCommandEvent& event);
    void OnResetClick(wxCommandEvent& event);
    void OnDistanceChanged(wxCommandEvent& event);
    void OnLineKindSelected(wxCommandEvent& event);
    void OnOkClick(wxCommandEvent& event);
    void OnPreviewPaint(wxPaintEvent& event);

private:
    void CreateControls();
    // A distance box emptied without counting as an edit.
    void EmptyBox(wxComboBox* box);

    wxWindow* m_preview = nullptr;
    wxTextCtrl* m_widthBox = nullptr;
    wxStaticText* m_size = nullptr;
    wxComboBox* m_top = nullptr;
    wxComboBox* m_bottom = nullptr;
    wxComboBox* m_left = nullptr;
    wxComboBox* m_right = nullptr;
    wxRadioBox* m_kindBox = nullptr;
    wxWindow* m_canvas = nullptr;
    CPieceData* m_piece = nullptr;
    float m_line[4] = {0, 0, 0, 0};
    float m_drawn[4] = {0, 0, 0, 0};
    float m_width = 1.0f;
    int m_kind = 0;
    // Set while the dialog itself writes into the distance boxes.
    bool m_filling = false;
};
