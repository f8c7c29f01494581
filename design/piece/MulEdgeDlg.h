#pragma once

#include <wx/bitmap.h>
#include <wx/dialog.h>

class CDesignWnd;
class CGrid;
class wxCheckBox;
class wxChoice;
class wxStaticText;
class wxTextCtrl;
struct MULEDGE;

// The mul edge of one frame edge: where it starts (from the end the pick
// was nearer), its width, the corner that ends it, its length (absolute in
// the field; a proportion of the edge in the record while Scale Yard is
// set) and, for a length that is not scaled, its per-size offsets: a step
// per size (EdgeYard) or the table edited cell by cell. The dialog edits
// the caller's MULEDGE and table in place.
class CMulEdgeDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CMulEdgeDlg);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_EDGE_WIDTH = 10000,
        ID_YARD_POPUP = 10150,
        ID_START_POS = 10205,
        ID_EDGE_LENGTH = 10206,
        ID_EDGE_YARD = 10207,
        ID_EDIT_YARD = 10208,
        ID_SCALE_YARD = 10209,
        ID_CORNER_TYPE = 10211,
        ID_CORNER_DIST = 10212
    };

    CMulEdgeDlg();
    CMulEdgeDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300), long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300), long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    void CreateControls();

    static wxBitmap GetBitmapResource(const wxString& name);

    // The mul edge and its table to edit (not owned), shown in the fields.
    // A table read back from the mul edge's step is kept as it is and
    // EdgeYard left empty until typed; otherwise the table becomes the
    // ramp of EdgeYard.
    void SetData(CDesignWnd* canvas, MULEDGE* edge, CGrid* grid, bool tableFromStep = false);

    void OnEdgeYardText(wxCommandEvent& event);
    void OnEditYard(wxCommandEvent& event);
    void OnYardUpdateUI(wxUpdateUIEvent& event);
    void OnCornerDistUpdateUI(wxUpdateUIEvent& event);
    void OnCornerType(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

    wxTextCtrl* m_startPos = nullptr;
    wxStaticText* m_startPosUnit = nullptr;
    wxTextCtrl* m_edgeWidth = nullptr;
    wxStaticText* m_edgeWidthUnit = nullptr;
    wxChoice* m_cornerType = nullptr;
    wxTextCtrl* m_cornerDist = nullptr;
    wxStaticText* m_cornerDistUnit = nullptr;
    wxTextCtrl* m_edgeLength = nullptr;
    wxStaticText* m_edgeLengthUnit = nullptr;
    wxTextCtrl* m_edgeYard = nullptr;
    wxStaticText* m_edgeYardUnit = nullptr;
    wxCheckBox* m_scaleYard = nullptr;

    CDesignWnd* m_canvas = nullptr;
    MULEDGE* m_edge = nullptr;
    CGrid* m_grid = nullptr;

private:
    // The current length of the edge in the canvas's size; 0 without one.
    float EdgeLength() const;
};
