#pragma once

#include <wx/dialog.h>

class wxSpinCtrl;
class wxTextCtrl;
class wxUpdateUIEvent;

// Where the edge lines of a placement go: the position of the first line
// (Left Dist, cm), how many lines, and the distance from one to the next
// (Line Dist, cm; negative towards the marker's start, unused for one
// line). OK is enabled only for a count above 0, a first position above 0
// and, for more than one line, a distance other than 0.
class CEdgeLineDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CEdgeLineDlg);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID = 10085,
        ID_LEFT_DIST = 10086,
        ID_LINE_DIST = 10087,
        ID_LINE_COUNT = 10088,
        ID_LINE = 10089,
        ID_OK = 5100,
        ID_CANCEL = 5101,
    };

    // For the class registry only: no window.
    CEdgeLineDlg();
    CEdgeLineDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                 long style);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                long style);

    wxTextCtrl* GetLeftDist() const { return m_leftDist; }
    wxTextCtrl* GetLineDist() const { return m_lineDist; }
    wxSpinCtrl* GetLineCount() const { return m_lineCount; }

    // A field's text as a plain decimal number in the C conventions,
    // whatever the locale: its longest leading number, 0 when there is none
    // (no expressions, no units).
    static float ReadNumber(const wxString& text);
    // Whether the three fields as they stand may be confirmed.
    bool IsInputValid() const;

    void OnLineDistUpdateUI(wxUpdateUIEvent& event);
    void OnOkUpdateUI(wxUpdateUIEvent& event);
    void OnOkClick(wxCommandEvent& event);

private:
    void CreateControls();

    wxTextCtrl* m_leftDist = nullptr;
    wxTextCtrl* m_lineDist = nullptr;
    wxSpinCtrl* m_lineCount = nullptr;
};
