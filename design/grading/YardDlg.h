#pragma once

#include <wx/dialog.h>

class CAccComboBox;
class CDoubleYardGridWnd;
class CYardHost;
class CYardMethod;
class wxChoice;
class wxCloseEvent;
class wxStaticText;
class wxUpdateUIEvent;

// The modeless dialog in which one grading rule is set: its method, the
// step texts X ("Horz") and Y ("Vert") and its per-size offsets in the
// two-column grid. It works for a host tool, which fills it with the rule
// of its last selected target and receives every change; without a host it
// only shows a rule. Closing it hides it; its host tool destroys it.
class CYardDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CYardDlg);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_DIALOG = 10367,
        ID_METHOD = 10368,
        ID_HORZ = 10369,
        ID_VERT = 10370,
        ID_GRID = 10371,
        ID_CLEAN_HORZ = 10372,
        ID_CLEAN_VERT = 10373,
        ID_DO_YARD = 10374,
        ID_MIRROR_HORZ = 10000,
        ID_MIRROR_VERT = 10001,
        ID_DELETE_YARD = 10213,
        ID_INSERT_YARD = 10214
    };
    static constexpr long DefaultStyle = wxCAPTION | wxCLOSE_BOX | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxRESIZE_BORDER;

    CYardDlg();
    CYardDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxSize(400, 300), long style = DefaultStyle);

    // Placed at the bottom left of the work area; the grid in step display
    // and the size table's unit, both fields offering its measurements.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300), long style = DefaultStyle);
    void CreateControls();

    void SetTool(CYardHost* host) { m_host = host; }
    CYardHost* GetTool() const { return m_host; }
    // 1-9.
    int GetMethod() const;
    // Shows the rule (null: "Normal", empty fields, a grid of zeros); both
    // changed flags cleared.
    void SetYard(CYardMethod* rule);

    // Whether the text is a plain number expression (linear grading) rather
    // than one naming measurements; an empty text is numeric.
    static bool IsNumericText(const wxString& text);
    // The column (0 "Horz", 1 "Vert") from the step text, every row but the
    // base row; the column is marked changed.
    void FillColumn(int column, const wxString& text);

    wxChoice* m_methodList = nullptr;
    wxStaticText* m_horzLabel = nullptr;
    CAccComboBox* m_horzEdit = nullptr;
    wxStaticText* m_vertLabel = nullptr;
    CAccComboBox* m_vertEdit = nullptr;
    CDoubleYardGridWnd* m_gridWnd = nullptr;

private:
    // Relabels, shows and hides the value rows for the method index.
    void ShowMethod(int index);
    void OnMethodSelected(wxCommandEvent& event);
    void OnHorzTextChanged(wxCommandEvent& event);
    void OnVertTextChanged(wxCommandEvent& event);
    void OnDoYard(wxCommandEvent& event);
    void OnMirrorHorz(wxCommandEvent& event);
    void OnMirrorVert(wxCommandEvent& event);
    void OnCleanHorz(wxCommandEvent& event);
    void OnCleanVert(wxCommandEvent& event);
    void OnDeleteYard(wxCommandEvent& event);
    void OnUpdateDeleteYard(wxUpdateUIEvent& event);
    void OnInsertYard(wxCommandEvent& event);
    void OnUpdateInsertYard(wxUpdateUIEvent& event);
    void OnClose(wxCloseEvent& event);

    CYardHost* m_host = nullptr;
};
