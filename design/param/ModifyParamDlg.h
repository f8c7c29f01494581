#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <wx/dialog.h>

class CAccComboBox;
class CActionList;
class CDesignWnd;
class CGrid;
class CPtGenMethod;
class CStepFields;
class wxBoxSizer;
class wxFlexGridSizer;
class wxSizer;
class wxStaticText;
class wxTextCtrl;
class wxUpdateUIEvent;
struct RECORD;

// The parameters of one recorded step, edited and replayed: a header with
// the step's number and name, below it the editor of the step's type (one
// row per parameter in a two-column grid), "<< &Previous step" and
// "&Next step >>" to walk the history, "&Apply" (writes the step's payload
// anew and replays at once, staying open), "&OK" (writes it; the opener
// replays) and "&Cancel".
//
// An editor reads the payload (CStepFields), builds its rows and puts the
// value controls on the read-back list in payload order; per-size tables
// are edited on copies the dialog owns, attached to their row's controls
// as client data. Writing back takes the controls from the front of the
// list again, in the same order, and replaces the record's payload. A step
// without an editor, or whose payload does not read whole, shows its header
// only and cannot be applied.
//
// A replay that fails after a change gives the changed step its old
// payload back, so that the history and the shown size agree again.
//
// The openers make it on their stack, call SetStep and ShowModal; after
// wxID_OK they call ReplayChange, then save an undo snapshot and redraw.
class CModifyParamDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CModifyParamDlg);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID = 10311,
        ID_APPLY = 10511,
        ID_PREVIOUS = 10512,
        ID_NEXT = 10513,
        ID_YARD_POPUP = 10150
    };

    CModifyParamDlg();
    CModifyParamDlg(wxWindow* parent, wxWindowID id, const wxString& caption,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                    long style = wxDEFAULT_DIALOG_STYLE);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300), long style = wxDEFAULT_DIALOG_STYLE);
    void CreateControls();

    // Shows step index (0-based) of the history: header, then its editor.
    void SetStep(CActionList* history, int index);
    int GetStep() const { return m_index; }
    // Whether the shown step can be applied.
    bool IsEditable() const { return m_editable; }

    // The history replayed for the shown size after the payload was written
    // (behind the catch-all of the replays); when the replay fails, the
    // changed step gets its old payload back. False when it failed.
    bool ReplayChange();

    // With build, the rows of the current step's editor; without, their
    // values written into the step's payload.
    void BuildEditor(bool build);
    // The parameter grid holds the header only.
    void ClearEditor();
    // The rows of the garment's size table, appended to the box's list.
    void FillPartNames(CAccComboBox* box);

    // The row of one point definition (build), or its values read back into
    // it; true when the row holds something to edit.
    bool BuildPointEditor(CPtGenMethod* method, bool build);

    // The editors, one for each step type that has one.
    void BuildSegmentEditor(RECORD* record, bool build);
    void BuildDrawPointEditor(RECORD* record, bool build);

private:
    typedef void (CModifyParamDlg::*Editor)(RECORD* record, bool build);
    static Editor EditorOf(int type);

    void Init();
    // Frees the table copies and empties the read-back list.
    void LeaveEditor();
    // The canvas among the parent and the parent's parent; null when none.
    CDesignWnd* FindCanvas() const;
    // The payload written anew from the fields; the old one is kept for
    // ReplayChange.
    void WritePayload(RECORD* record, const CStepFields& fields);

    // ---- rows (build) and read-back (write)
    // A grid row: the label, and a text field of the number.
    void NumberRow(const wxString& label, float& value, bool build);
    // Inside a point row: the label and a text field of the number; a
    // disabled one is not read back.
    void PointNumber(wxSizer* row, const wxString& label, float& value, bool build, bool enabled = true);
    // Inside a point row: "Length1" and the numeric parameter.
    void PointLength(wxSizer* row, wxString& text, CGrid& table, bool build);
    // Inside a point row: "Angle1" and an expression box without a table.
    void PointAngleText(wxSizer* row, wxString& text, bool build);
    void AddLabel(wxSizer* row, const wxString& label);
    wxTextCtrl* NewNumberField(float value);
    // An expression box with the part names and the text, no client data.
    CAccComboBox* NewExpressionBox(const wxString& text);
    // A numeric parameter in the row: the expression box, "Yard data", the
    // grading-step field and the table button, all three with a copy of the
    // table; returns the box.
    CAccComboBox* AddNumericParameter(wxSizer* row, const wxString& text, const CGrid& table);
    // The front of the read-back list, taken off it; null when it is empty.
    wxWindow* TakeReadBack();
    bool IsReadBack(int id) const;

    void OnPrevious(wxCommandEvent& event);
    void OnUpdatePrevious(wxUpdateUIEvent& event);
    void OnNext(wxCommandEvent& event);
    void OnUpdateNext(wxUpdateUIEvent& event);
    void OnApply(wxCommandEvent& event);
    void OnUpdateApply(wxUpdateUIEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnTableButton(wxCommandEvent& event);
    void OnGradingStepText(wxCommandEvent& event);

    wxBoxSizer* m_mainSizer = nullptr;
    wxFlexGridSizer* m_grid = nullptr;
    wxStaticText* m_stepNumber = nullptr;
    wxStaticText* m_stepName = nullptr;
    CActionList* m_history = nullptr;
    int m_index = -1;
    bool m_editable = false;
    std::deque<wxWindow*> m_readBack;
    std::vector<std::unique_ptr<CGrid>> m_tables;
    // The payload a write replaced, and its step; -1 when none waits for
    // its replay.
    std::string m_oldPayload;
    int m_changed = -1;
};
