#pragma once

#include <deque>
#include <functional>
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
// only and cannot be applied. A value the step cannot take is refused with
// a message before anything is written, and the dialog stays open on the
// rows as they were typed.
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
    void BuildRectangleEditor(RECORD* record, bool build);
    void BuildSegmentEditor(RECORD* record, bool build);
    void BuildSplineEditor(RECORD* record, bool build);
    void BuildAdjustLengthEditor(RECORD* record, bool build);
    void BuildOffsetPointEditor(RECORD* record, bool build);
    void BuildInsertPointEditor(RECORD* record, bool build);
    void BuildSplineLengthEditor(RECORD* record, bool build);
    void BuildSplitByPointEditor(RECORD* record, bool build);
    void BuildEdgeSlotEditor(RECORD* record, bool build);
    void BuildEdgeSlot2Editor(RECORD* record, bool build);
    void BuildSplineLength2Editor(RECORD* record, bool build);
    void BuildAdjustLength2Editor(RECORD* record, bool build);
    void BuildDrawPointEditor(RECORD* record, bool build);
    void BuildStretchEditor(RECORD* record, bool build);
    // Steps with per-size parameters.
    void BuildDoubleDividersEditor(RECORD* record, bool build);
    void BuildAverageExpandEditor(RECORD* record, bool build);
    void BuildFrameDartEditor(RECORD* record, bool build);
    void BuildInnerDartEditor(RECORD* record, bool build);
    void BuildCircleRadiusEditor(RECORD* record, bool build);
    void BuildCirqueEditor(RECORD* record, bool build);
    void BuildParallelEditor(RECORD* record, bool build);
    void BuildWeltEditor(RECORD* record, bool build);
    void BuildPlaitEditor(RECORD* record, bool build);
    void BuildAddCutFlagEditor(RECORD* record, bool build);
    void BuildModifyCutFlagEditor(RECORD* record, bool build);
    // Scales, shrinkage, offsets, line styles and colours.
    void BuildTransDartEditor(RECORD* record, bool build);
    void BuildTransDart2Editor(RECORD* record, bool build);
    void BuildShrinkEditor(RECORD* record, bool build);
    void BuildCircleTwoPointEditor(RECORD* record, bool build);
    void BuildMovePieceEditor(RECORD* record, bool build);
    void BuildSplinePointCountEditor(RECORD* record, bool build);
    void BuildLineTypeEditor(RECORD* record, bool build);
    void BuildEqualDivideEditor(RECORD* record, bool build);
    void BuildLineColorEditor(RECORD* record, bool build);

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
    // Reads the step's payload and hands its fields to rows, which builds
    // the rows (build) or takes the controls back into the fields (write).
    // Build: the editable flag becomes what rows returns; write: the
    // payload is written anew unless rows returns false (a value refused).
    // Nothing happens when the payload does not read whole.
    void EditFields(RECORD* record, bool build, const std::function<bool(CStepFields&)>& rows);
    // The editor of a step made of point definitions alone.
    void BuildPointsEditor(RECORD* record, bool build);
    // The editor of a step with one per-size parameter after its leading
    // fields.
    void BuildOneLengthEditor(RECORD* record, bool build, const wxString& label);
    // The editor of types 48 and 58: the object (its id the payload's int
    // at objectField), its side (the int after it) and the distance.
    void BuildSideDistanceEditor(RECORD* record, bool build, int objectField);
    // The editor of types 31 and 32.
    void BuildTransScaleEditor(RECORD* record, bool build);
    // The editor of types 90 and 91.
    void BuildCutFlagEditor(RECORD* record, bool build);
    // A value the editor cannot take: said once, and the dialog stays open
    // with the step's payload as it was.
    void RefuseValue();
    // Write-back of the shown step; false when the editor refused a value,
    // the rows then left to be edited again.
    bool WriteBack();

    // ---- rows (build) and read-back (write)
    // A grid row: the label, and a text field of the number.
    void NumberRow(const wxString& label, float& value, bool build);
    // A grid row: the label, and a text field of the number times scale
    // (read back divided by it), then the unit after the field, if any.
    void ScaledNumberRow(const wxString& label, float& value, float scale, const wxString& unit, bool build);
    // A grid row: the label, and a disabled field showing text.
    void ShownRow(const wxString& label, wxWindow* control);
    // A grid row: the label, and a static text.
    void TextRow(const wxString& label, const wxString& text);
    // A grid row: the label, and an expression box without a table.
    void ExpressionRow(const wxString& label, wxString& text, bool build);
    // A grid row: the label, and the numeric parameter of text and table.
    void ParameterRow(const wxString& label, wxString& text, CGrid& table, bool build);
    // A grid row: the label, the value field with the table, "Yard data",
    // the grading-step field and the table button. With keepZero, a value
    // stored as zero is disabled and a zero typed is refused with a message,
    // the value then kept.
    void ValueRow(const wxString& label, float& value, CGrid& table, bool build, bool keepZero = false);
    // A grid row: the label, and a choice of the items with value - first
    // selected; read back as the selection + first.
    void ChoiceRow(const wxString& label, const wxArrayString& items, int32_t& value, int first, int width,
                   bool build);
    // Inside a point row: the label and a text field of the number; a
    // disabled one is not read back.
    void PointNumber(wxSizer* row, const wxString& label, float& value, bool build, bool enabled = true);
    // Inside a point row: "Length1" and the numeric parameter.
    void PointLength(wxSizer* row, wxString& text, CGrid& table, bool build);
    // Inside a point row: "Angle1" and an expression box without a table.
    void PointAngleText(wxSizer* row, wxString& text, bool build);
    void AddLabel(wxSizer* row, const wxString& label);
    // A grid row: the label and the control; or the label and a horizontal
    // sizer for the row's controls, returned.
    void AddRow(const wxString& label, wxWindow* control);
    wxBoxSizer* AddRow(const wxString& label);
    // A text field 40 pixels wide with the number as "%f" (or with that
    // many decimals) writes it, with a decimal point in every locale.
    wxTextCtrl* NewNumberField(float value, int decimals = 6);
    // A text field 40 pixels wide with the text.
    wxTextCtrl* NewTextField(const wxString& text);
    // An expression box with the part names and the text, no client data.
    CAccComboBox* NewExpressionBox(const wxString& text);
    // A numeric parameter in the row: the expression box, "Yard data", the
    // grading-step field and the table button, all three with a copy of the
    // table; returns the box.
    CAccComboBox* AddNumericParameter(wxSizer* row, const wxString& text, const CGrid& table, bool label = true);
    // After first (given its text), the controls of a per-size table in the
    // row: "Yard data" (with label), the grading-step field and the table
    // button, first and the last two with a copy of the table; disabled
    // when not enabled.
    void AddTableControls(wxSizer* row, wxWindow* first, const CGrid& table, bool label, bool enabled = true);
    // The numeric parameter in the row (build), or its text and table read
    // back.
    void NumericParameter(wxSizer* row, wxString& text, CGrid& table, bool build, bool label = true);
    // The front of the read-back list, taken off it; null when it is empty.
    wxWindow* TakeReadBack();
    // The text of the front of the read-back list, or the number it
    // evaluates to, taken off it; false, the value left, when it is empty.
    bool TakeText(wxString& text);
    bool TakeNumber(float& value);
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
    // The last write-back met a value the editor cannot take.
    bool m_refused = false;
    std::deque<wxWindow*> m_readBack;
    std::vector<std::unique_ptr<CGrid>> m_tables;
    // The payload a write replaced, and its step; -1 when none waits for
    // its replay.
    std::string m_oldPayload;
    int m_changed = -1;
};
