#pragma once

#include <vector>

#include <wx/dialog.h>

class CDataObj;
class CDesignWnd;
class CSelObjInfoArray;
class wxSpinCtrl;

// Asks how many equal parts the selected objects are divided into, while
// the canvas shows the division points as red dots. Selected objects that
// follow one another end to end (sharing an end point) are divided as one
// run; every other object on its own.
//
// The pen tool makes it with id 10499 on its canvas, calls SetTarget with
// its selection, shows it modally and reads the count from the spin control;
// the preview is an overlay list of the canvas, which the tool deletes
// afterwards.
class CEqualDivideDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CEqualDivideDlg);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_DIVIDE_NUM = 10500,
        ID_LINE = 10501
    };
    static constexpr int MinParts = 2;
    static constexpr int MaxParts = 1000;

    CEqualDivideDlg();
    CEqualDivideDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxSize(400, 300), long style = wxDEFAULT_DIALOG_STYLE);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300), long style = wxDEFAULT_DIALOG_STYLE);
    void CreateControls();

    // The canvas and the selection (neither owned), then the preview.
    void SetTarget(CDesignWnd* canvas, CSelObjInfoArray* selection);
    // The division points of the current count, drawn anew into the
    // canvas's overlay list; nothing without a canvas or a selection.
    void RefreshPreview();
    // The point at that distance along the run (objects in walking order,
    // each turned to continue the one before); false for an empty run.
    static bool PointAtDistance(const std::vector<CDataObj*>& run, float distance, float& x, float& y);

    void OnDivideNumChanged(wxCommandEvent& event);

    wxSpinCtrl* GetDivideNumCtrl() const { return m_divideNum; }

private:
    wxSpinCtrl* m_divideNum = nullptr;
    CDesignWnd* m_canvas = nullptr;
    CSelObjInfoArray* m_selection = nullptr;
};
