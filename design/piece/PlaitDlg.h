#pragma once

#include <wx/dialog.h>

#include "garvel/garment/Grid.h"

class CDesignWnd;
class CPiece;
class CSelObjInfoArray;
class wxChoice;
class wxCommandEvent;
class wxTextCtrl;
class wxUpdateUIEvent;

// The parameters of one pleat, previewed on the canvas while they change:
// the lengths at the picked end (A) and the other end (B) with their
// per-size offsets, pleat type, count and direction, depth, which side is
// fixed, the fold lines and smoothing. The dialog records nothing; after OK
// the pleat tool reads the values and the grading grids and records the
// step. Every preview leaves the garment as it was.
class CPlaitDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CPlaitDlg);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_LENGTH_A = 10256,
        ID_LENGTH_B = 10257,
        ID_TYPE = 10258,
        ID_COUNT = 10259,
        ID_DIRECTION = 10260,
        ID_SWAP_FIXUP = 10261,
        ID_DEPTH = 10273,
        ID_STEP_A = 10317,
        ID_GRID_A = 10318,
        ID_STEP_B = 10319,
        ID_GRID_B = 10320,
        ID_STEP_DEPTH = 10321,
        ID_GRID_DEPTH = 10322,
        ID_SHOW_INNER = 10000,
        ID_SMOOTH_A = 10355,
        ID_SMOOTH_B = 10461,
        ID_YARD_POPUP = 10150
    };
    // The colour of the preview (0x00BBGGRR).
    static constexpr uint32_t PreviewColour = 0x00FFFF;

    CPlaitDlg();
    CPlaitDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxSize(400, 300), long style = wxDEFAULT_DIALOG_STYLE);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300), long style = wxDEFAULT_DIALOG_STYLE);
    void CreateControls();

    // The work to preview; the first preview is drawn.
    void SetData(CDesignWnd* canvas, CPiece* piece, CSelObjInfoArray* lines);
    // Draws the pleat as the values stand on the canvas's overlay list; the
    // garment is left as it was, also when building the pleat throws.
    void UpdatePreview();
    // Whether OK may close the dialog: a length that is not 0 and a pleat
    // of one fold (more are refused by the step).
    bool IsValid() const;

    CDesignWnd* m_canvas = nullptr;
    CPiece* m_piece = nullptr;
    CSelObjInfoArray* m_lines = nullptr;
    float m_lengthA = 1.0f;
    float m_lengthB = 0.0f;
    int m_type = 0;
    int m_count = 1;
    bool m_swapFixup = true;
    bool m_showInner = true;
    bool m_smoothA = false;
    bool m_smoothB = false;
    bool m_counterClockwise = false;
    float m_depth = 0.0f;
    CGrid m_gradeA;
    CGrid m_gradeB;
    CGrid m_gradeDepth;

    // How many previews were drawn (for the tests and the bench).
    int GetPreviewCount() const { return m_previews; }

protected:
    // The pleat built on the temporary piece; the tests make it throw.
    virtual bool BuildPleat(CPiece* copy, float depth, float lengthA, float lengthB, wxArrayInt* ids,
                            wxArrayInt* fromStart);

private:
    void Init();
    void OnLengthA(wxCommandEvent& event);
    void OnLengthB(wxCommandEvent& event);
    void OnDepth(wxCommandEvent& event);
    void OnType(wxCommandEvent& event);
    void OnCount(wxCommandEvent& event);
    void OnDirection(wxCommandEvent& event);
    void OnSwapFixup(wxCommandEvent& event);
    void OnCheck(wxCommandEvent& event);
    void OnStep(wxCommandEvent& event);
    void OnGridButton(wxCommandEvent& event);
    void OnCheckUpdate(wxUpdateUIEvent& event);
    void OnDirectionUpdate(wxUpdateUIEvent& event);
    void OnGradingUpdate(wxUpdateUIEvent& event);
    void OnOKUpdate(wxUpdateUIEvent& event);

    wxTextCtrl* m_lengthAText = nullptr;
    wxTextCtrl* m_lengthBText = nullptr;
    wxTextCtrl* m_depthText = nullptr;
    wxChoice* m_typeChoice = nullptr;
    wxChoice* m_countChoice = nullptr;
    wxChoice* m_directionChoice = nullptr;
    int m_previews = 0;
};
