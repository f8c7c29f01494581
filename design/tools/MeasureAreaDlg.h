#pragma once

#include <vector>

#include <wx/dialog.h>

class CDesignWnd;
class CPiece;
class wxListCtrl;
class wxStaticText;
class wxTextCtrl;

// The area and perimeter of the pieces the area tool picked, in every size
// of the open garment: summed over the pieces of the same names in that
// size, each laid with its grain level and its water shrinkage applied, of
// the cutting outline ("Frame Area", "Frame Perimeter") and of the seam
// line ("Sew Area", "Sew Perimeter"); a piece missing in a size counts 0
// there. The shown size's frame area and perimeter stand in the two value
// fields. Lengths in the document's unit, areas in its square. Nothing is
// recorded.
//
// The tool makes the dialog on its stack, calls Measure (or Init, the same)
// with its pieces, picked in the shown size, and shows it modally.
class CMeasureAreaDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CMeasureAreaDlg);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID = 10243,
        ID_AREA = 10245,
        ID_PERIMETER = 10000,
        ID_TABLE = 10244
    };
    static constexpr long Style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX;

    CMeasureAreaDlg();
    CMeasureAreaDlg(wxWindow* parent, wxWindowID id, const wxString& caption,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                    long style = Style);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300), long style = Style);
    void CreateControls();

    // Each size's data is read as it is; nothing without the pieces.
    void Measure(CDesignWnd* canvas, const std::vector<CPiece*>* pieces);
    void Init(CDesignWnd* canvas, const std::vector<CPiece*>* pieces) { Measure(canvas, pieces); }

private:
    wxTextCtrl* m_areaText = nullptr;
    wxStaticText* m_squareLabel = nullptr;
    wxTextCtrl* m_perimeterText = nullptr;
    wxStaticText* m_unitLabel = nullptr;
    wxListCtrl* m_table = nullptr;
};
