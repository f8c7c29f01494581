#pragma once

#include <vector>

#include <wx/dialog.h>

#include "garvel/garment/Grid.h"
#include "output/PolylineFBase.h"

class CDataManage;
class CDesignWnd;
class wxCommandEvent;
class wxRadioBox;
class wxStaticText;
class wxTextCtrl;
class wxUpdateUIEvent;

// The width of a dart put into an outline line (a base value and one
// increment per size) and the way it opens, previewed in yellow while the
// values change. The frame dart tool reads the values after OK and records
// the step.
class CFrameDartDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CFrameDartDlg);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_WIDTH = 10276,
        ID_STEP = 10277,
        ID_YARD = 10278,
        ID_OPEN = 10279,
        ID_YARD_POPUP = 10150
    };
    // How the dart opens about its centre line.
    enum
    {
        OpenBoth = 0,
        OpenLeft = 1,
        OpenRight = 2
    };

    CFrameDartDlg();
    CFrameDartDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxSize(400, 300), long style = wxDEFAULT_DIALOG_STYLE);
    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300), long style = wxDEFAULT_DIALOG_STYLE);
    void CreateControls();

    void SetData(CDesignWnd* canvas, int outlineId, int centreId);
    void DrawPreview();

    // The outline line cut by a dart of width w about the centre line, in
    // model coordinates: the part before the mouth, the part after it and
    // the two legs from the tip. Empty when an object is missing or not a
    // line or spline, when the two do not cross (parallel included), when
    // w is not positive or too wide for the line.
    static std::vector<CPolylineFBase> MakePreview(CDataManage* store, int outlineId, int centreId, float w,
                                                   int openMethod);

    // What the last preview drew.
    const std::vector<CPolylineFBase>& GetPreview() const { return m_preview; }

    wxTextCtrl* m_widthText = nullptr;
    wxStaticText* m_unitLabel = nullptr;
    wxTextCtrl* m_stepText = nullptr;
    wxRadioBox* m_openBox = nullptr;
    CDesignWnd* m_canvas = nullptr;
    int m_outlineId = -1;
    int m_centreId = -1;
    float m_width = 2.5f;
    int m_openMethod = OpenBoth;
    CGrid m_grid;

private:
    void Init();
    void OnWidthChanged(wxCommandEvent& event);
    void OnYardStepChanged(wxCommandEvent& event);
    void OnYardData(wxCommandEvent& event);
    void OnOpenMethod(wxCommandEvent& event);
    void OnUpdateOK(wxUpdateUIEvent& event);
    void OnUpdateGrading(wxUpdateUIEvent& event);

    std::vector<CPolylineFBase> m_preview;
};
