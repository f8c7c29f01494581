#pragma once

#include <wx/dialog.h>

class wxCheckBox;
class wxTextCtrl;

// How much a piece's material shrinks in water, along the warp and the
// weft, typed in percent (sums such as 1+0.5 are taken) and kept as
// fractions (2 % is 0.02), and whether the values go to every piece of the
// same material. The canvas opens it for one piece with id 10334 and
// records the step after OK. OK stays disabled while a percentage is
// -100 or less or not a finite number: the marker would scale the piece
// by nothing or less.
class CWaterShrinkageDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CWaterShrinkageDlg);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_WATERSHRINKAGEDLG = 10334,
        ID_WARP = 10335,
        ID_WEFT = 10365,
        ID_APPLY_ALL = 10366
    };

    CWaterShrinkageDlg();
    CWaterShrinkageDlg(wxWindow* parent, wxWindowID id, const wxString& caption,
                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                       long style = wxDEFAULT_DIALOG_STYLE);
    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300), long style = wxDEFAULT_DIALOG_STYLE);
    void CreateControls();

    // Both fractions, shown as percentages with two decimals.
    void SetShrinkage(float warp, float weft);

    // The results after OK.
    float GetWarp() const { return m_warp; }
    float GetWeft() const { return m_weft; }
    bool IsApplyToAll() const { return m_applyToAll; }

    wxTextCtrl* GetWarpField() const { return m_warpText; }
    wxTextCtrl* GetWeftField() const { return m_weftText; }
    wxCheckBox* GetApplyToAllBox() const { return m_applyBox; }

    // Whether a typed percentage can be taken: a finite number above -100.
    static bool IsUsablePercent(const wxString& text);

private:
    void Init();
    void OnOK(wxCommandEvent& event);
    void OnUpdateOK(wxUpdateUIEvent& event);

    wxTextCtrl* m_warpText;
    wxTextCtrl* m_weftText;
    wxCheckBox* m_applyBox;
    float m_warp;
    float m_weft;
    bool m_applyToAll;
};
