#pragma once

#include <cstdint>

#include <wx/dialog.h>

#include "garvel/garment/Grid.h"

class CDesignWnd;
class CPolylineF;
class wxChoice;
class wxCommandEvent;
class wxSpinCtrl;
class wxSpinEvent;
class wxStaticText;
class wxTextCtrl;
class wxUpdateUIEvent;
struct AvgExpandShape;

// The values of one average expand: the number of cuts, the opening of each
// cut on side A and side B with their per-size increments (or the totals
// over all cuts), the fold direction, which end stays put, whether the
// sides are exchanged, inner lines and smoothing. While they change the
// spread is drawn in yellow on the canvas's overlay list; the garment is
// not touched. The average expand tool reads the values after OK and
// records the step.
class CExpandAvgDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CExpandAvgDlg);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_CUT_COUNT = 10263,
        ID_AMOUNT_A = 10264,
        ID_AMOUNT_B = 10265,
        ID_TOTAL_A = 10266,
        ID_TOTAL_B = 10267,
        ID_DIRECTION = 10268,
        ID_SWAP_SIDES = 10269,
        ID_SHOW_INNER = 10270,
        ID_SMOOTH = 10271,
        ID_SWAP_FIXUP = 10272,
        ID_STEP_A = 10323,
        ID_GRID_A = 10324,
        ID_STEP_B = 10325,
        ID_GRID_B = 10326,
        ID_YARD_POPUP = 10150
    };
    // The colour of the preview (0x00BBGGRR).
    static constexpr uint32_t PreviewColour = 0x0000FFFF;

    CExpandAvgDlg();
    CExpandAvgDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxSize(400, 300), long style = wxDEFAULT_DIALOG_STYLE);
    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300), long style = wxDEFAULT_DIALOG_STYLE);
    void CreateControls();

    // The two sides (the tool's) and which end stays put; the first
    // preview is drawn.
    void SetData(CDesignWnd* canvas, int startFixed, CPolylineF* lineA, CPolylineF* lineB);
    // The spread as the values stand, in the shown size, on the overlay
    // list.
    void UpdatePreview();
    // What the preview draws: the spread of the two sides in the shown size.
    AvgExpandShape PreviewShape() const;

    // The amounts of the shown size: the base amount plus the size's
    // increment, only while the base amount is not 0.
    float SizeAmountA() const;
    float SizeAmountB() const;

    int m_cutCount = 1;
    float m_amountA = 1.0f;
    float m_amountB = 0.0f;
    float m_totalA = 1.0f;
    float m_totalB = 0.0f;
    bool m_showInner = true;
    bool m_smooth = false;
    bool m_counterClockwise = false;
    bool m_swapped = false;
    CGrid m_gridA;
    CGrid m_gridB;
    CDesignWnd* m_canvas = nullptr;
    CPolylineF* m_lineA = nullptr;
    CPolylineF* m_lineB = nullptr;
    int m_startFixed = 1;

    // How many previews were drawn (for the tests and the bench).
    int GetPreviewCount() const { return m_previews; }

private:
    void OnCutCountSpin(wxSpinEvent& event);
    void OnCutCountText(wxCommandEvent& event);
    void OnAmount(wxCommandEvent& event);
    void OnTotal(wxCommandEvent& event);
    void OnStep(wxCommandEvent& event);
    void OnGridButton(wxCommandEvent& event);
    void OnDirection(wxCommandEvent& event);
    void OnSwapFixup(wxCommandEvent& event);
    void OnSwapSides(wxCommandEvent& event);
    void OnCheck(wxCommandEvent& event);
    void OnGradingUpdate(wxUpdateUIEvent& event);
    void OnDirectionUpdate(wxUpdateUIEvent& event);
    void OnCheckUpdate(wxUpdateUIEvent& event);
    void OnOKUpdate(wxUpdateUIEvent& event);

    void SetCutCount(int count);
    // Shows the value "%.2f" in the field; a field that already shows that
    // text is left alone, which ends the echoes between the fields.
    static void ShowValue(wxTextCtrl* field, float value);

    wxSpinCtrl* m_cutCountCtrl = nullptr;
    wxTextCtrl* m_amountAText = nullptr;
    wxTextCtrl* m_stepAText = nullptr;
    wxTextCtrl* m_amountBText = nullptr;
    wxTextCtrl* m_stepBText = nullptr;
    wxTextCtrl* m_totalAText = nullptr;
    wxStaticText* m_unitA = nullptr;
    wxTextCtrl* m_totalBText = nullptr;
    wxStaticText* m_unitB = nullptr;
    wxChoice* m_directionChoice = nullptr;
    int m_previews = 0;
};
