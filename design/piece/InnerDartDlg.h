#pragma once

#include <vector>

#include <wx/dialog.h>

#include "garvel/garment/Grid.h"
#include "output/PolylineFBase.h"

class CDataManage;
class CDesignWnd;
class wxCommandEvent;
class wxStaticText;
class wxTextCtrl;
class wxUpdateUIEvent;

// A dart built about a centre line: its width where the waist line crosses
// (a base value and one increment per size), its widths at the centre
// line's two ends and whether the down centre line and the waist line are
// kept; the dart's outline is previewed in yellow. The inner dart tool reads
// the values after OK and records the step.
class CInnerDartDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CInnerDartDlg);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_WAIST = 10281,
        ID_STEP = 10282,
        ID_YARD = 10283,
        ID_UP = 10284,
        ID_DOWN = 10285,
        ID_KEEP = 10286,
        ID_YARD_POPUP = 10150
    };

    CInnerDartDlg();
    CInnerDartDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxSize(400, 300), long style = wxDEFAULT_DIALOG_STYLE);
    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300), long style = wxDEFAULT_DIALOG_STYLE);
    void CreateControls();

    // Stores the picks, finds where the waist line's chord crosses the
    // centre line's and draws the preview.
    void SetData(CDesignWnd* canvas, int centreId, int waistId);
    void DrawPreview();

    // The dart's outline in model coordinates for a waist width w about the
    // centre line A0-A1 crossed at (cx, cy), at parameter t along it: a
    // closed loop towards the far end when t is outside (0, 1), otherwise
    // the strips to both ends.
    static std::vector<CPolylineFBase> MakePreview(float a0x, float a0y, float a1x, float a1y, float cx, float cy,
                                                   float t, float w, float up, float down);
    // Whether OK may close the dialog: the dart has some width by the
    // rules for a crossing between the ends or beyond them.
    bool IsValid() const;
    // Whether the lines cross at all (they may be parallel).
    bool HasCrossing() const { return m_crosses; }

    const std::vector<CPolylineFBase>& GetPreview() const { return m_preview; }

    wxTextCtrl* m_waistText = nullptr;
    wxStaticText* m_waistUnit = nullptr;
    wxTextCtrl* m_stepText = nullptr;
    wxTextCtrl* m_upText = nullptr;
    wxStaticText* m_upUnit = nullptr;
    wxTextCtrl* m_downText = nullptr;
    wxStaticText* m_downUnit = nullptr;
    CDesignWnd* m_canvas = nullptr;
    int m_centreId = -1;
    int m_waistId = -1;
    float m_waist = 1.0f;
    CGrid m_grid;
    float m_up = 0;
    float m_down = 0;
    bool m_keep = false;
    float m_t = 0.5f;
    float m_crossX = 0;
    float m_crossY = 0;

private:
    void Init();
    void OnWaist(wxCommandEvent& event);
    void OnStep(wxCommandEvent& event);
    void OnYard(wxCommandEvent& event);
    void OnUp(wxCommandEvent& event);
    void OnDown(wxCommandEvent& event);
    void OnKeep(wxCommandEvent& event);
    void OnUpdateUp(wxUpdateUIEvent& event);
    void OnUpdateKeep(wxUpdateUIEvent& event);
    void OnUpdateOK(wxUpdateUIEvent& event);
    void OnUpdateGrading(wxUpdateUIEvent& event);
    bool Between() const { return m_crosses && m_t > 0 && m_t < 1; }

    bool m_crosses = false;
    std::vector<CPolylineFBase> m_preview;
};
