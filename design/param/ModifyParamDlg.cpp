/*
 * Edits the parameters of one recorded step. SetStep picks the step type's editor through EditorOf
 * and runs it with build true: it adds rows of controls and queues in m_readBack each control
 * whose value is read back. WriteBack runs the same editor with build false, which takes the
 * queued controls in the same order into the step's fields and, through EditFields and
 * WritePayload, replaces the record's payload, keeping the old one. ReplayChange then reruns the
 * history and restores the old payload when the run fails. Per-size tables are edited on copies in
 * m_tables, reached through the controls' client data.
 */
#include "design/param/ModifyParamDlg.h"

#include <algorithm>
#include <cmath>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "shell/AppDialog.h"
#include "shell/AppFont.h"
#include "design/app/DesignApp.h"
#include "design/canvas/AccComboBox.h"
#include "design/canvas/DesignWnd.h"
#include "design/grading/SingleYardGridDlg.h"
#include "design/grading/SingleYardGridWnd.h"
#include "design/grading/YardStep.h"
#include "design/param/ProgramBitmap.h"
#include "design/param/StepFields.h"
#include "shell/IconResource.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/foundation/NumberText.h"
#include "garvel/foundation/Unit.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/garment/Row.h"
#include "garvel/history/ActionList.h"
#include "platform/MessageBox.h"

wxIMPLEMENT_DYNAMIC_CLASS(CModifyParamDlg, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(CModifyParamDlg, wxDialog)
    EVT_BUTTON(CModifyParamDlg::ID_PREVIOUS, CModifyParamDlg::OnPrevious)
    EVT_UPDATE_UI(CModifyParamDlg::ID_PREVIOUS, CModifyParamDlg::OnUpdatePrevious)
    EVT_BUTTON(CModifyParamDlg::ID_NEXT, CModifyParamDlg::OnNext)
    EVT_UPDATE_UI(CModifyParamDlg::ID_NEXT, CModifyParamDlg::OnUpdateNext)
    EVT_BUTTON(CModifyParamDlg::ID_APPLY, CModifyParamDlg::OnApply)
    EVT_UPDATE_UI(CModifyParamDlg::ID_APPLY, CModifyParamDlg::OnUpdateApply)
    EVT_BUTTON(wxID_OK, CModifyParamDlg::OnOK)
    EVT_UPDATE_UI(wxID_OK, CModifyParamDlg::OnUpdateApply)
    EVT_BUTTON(wxID_CANCEL, CModifyParamDlg::OnCancel)
    EVT_BUTTON(wxID_ANY, CModifyParamDlg::OnTableButton)
    EVT_TEXT(wxID_ANY, CModifyParamDlg::OnGradingStepText)
wxEND_EVENT_TABLE()
// clang-format on

namespace {
void SaveOpenGarment()
{
    if (CDesignApp* app = CDesignApp::Running())
        app->SaveGarment(false);
}

wxString TextOf(wxWindow* control)
{
    // Text controls and combo boxes are both text entries; any other control, such as a wxChoice,
    // gives empty text.
    wxTextEntry* entry = dynamic_cast<wxTextEntry*>(control);
    return entry ? entry->GetValue() : wxString();
}
} // namespace

// ---------------------------------------------------------------- the frame

CModifyParamDlg::CModifyParamDlg()
{
    // Init runs before Create so ClearEditor and SetStep see null pointers until the controls
    // exist.
    Init();
}

CModifyParamDlg::CModifyParamDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                 const wxSize& size, long style)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

void CModifyParamDlg::Init()
{
    m_mainSizer = nullptr;
    m_grid = nullptr;
    m_stepNumber = nullptr;
    m_stepName = nullptr;
    m_history = nullptr;
    m_index = -1;
    m_editable = false;
}

bool CModifyParamDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                             const wxSize& size, long style)
{
    SetExtraStyle(GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    SetFont(CAppFont::Make());
    if (!wxDialog::Create(parent, id, caption, pos, size, style))
        return false;
    CreateControls();
    FinishDialogLayout(this);
    return true;
}

void CModifyParamDlg::CreateControls()
{
    m_mainSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(m_mainSizer);

    // Two columns, labels and controls, the control column growing with the dialog.
    m_grid = new wxFlexGridSizer(2, 0, 0);
    m_grid->AddGrowableCol(1);
    m_mainSizer->Add(m_grid, 1, wxEXPAND | wxALL, 5);
    // The header row comes first; SetStep rebuilds the rows for each step.
    ClearEditor();

    m_mainSizer->Add(new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
                     wxEXPAND | wxALL, 5);

    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_mainSizer->Add(buttons, 0, wxEXPAND | wxALL, 5);
    buttons->Add(new wxButton(this, ID_PREVIOUS, _("<< &Previous step")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->Add(new wxButton(this, ID_NEXT, _("&Next step >>")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->Add(5, 5, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->Add(new wxButton(this, ID_APPLY, _("&Apply")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->Add(5, 5, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    AddOkCancelButtons(this, buttons);
}

void CModifyParamDlg::ClearEditor()
{
    if (!m_grid)
        return;
    // Clear(true) also destroys the windows of the previous step's rows, so the header labels are
    // made anew.
    m_grid->Clear(true);
    m_stepNumber = new wxStaticText(this, wxID_STATIC, _("Step No."));
    m_grid->Add(m_stepNumber, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_stepName = new wxStaticText(this, wxID_STATIC, _("Step name"));
    m_grid->Add(m_stepName, 1, wxEXPAND | wxALL, 5);
}

void CModifyParamDlg::SetStep(CActionList* history, int index)
{
    // Nothing of an editor left behind may be read back into another.
    LeaveEditor();
    ClearEditor();
    m_history = history;
    m_index = index;
    // Stays false unless the editor's fields read and its rows report the step as editable.
    m_editable = false;
    // Counted from 1: index 0 shows "No. 1 step".
    m_stepNumber->SetLabel(wxString::Format(_("No. %d step"), index + 1));
    m_stepName->SetLabel(history ? history->GetRecordName(index) : wxString());
    BuildEditor(true);
    m_grid->Layout();
    // The dialog is resized to the new rows.
    m_mainSizer->Fit(this);
}

void CModifyParamDlg::LeaveEditor()
{
    // Drops the table copies and the queue of controls to read back; the controls themselves stay
    // until ClearEditor.
    m_tables.clear();
    m_readBack.clear();
}

CModifyParamDlg::Editor CModifyParamDlg::EditorOf(int type)
{
    // The step types that have an editor; the others show their header only.
    static const struct
    {
        int type;
        Editor editor;
    } editors[] = {
        {1, &CModifyParamDlg::BuildRectangleEditor},
        {2, &CModifyParamDlg::BuildSegmentEditor},
        {3, &CModifyParamDlg::BuildSplineEditor},
        {8, &CModifyParamDlg::BuildAdjustLengthEditor},
        {9, &CModifyParamDlg::BuildOffsetPointEditor},
        {12, &CModifyParamDlg::BuildInsertPointEditor},
        {13, &CModifyParamDlg::BuildSplineLengthEditor},
        {15, &CModifyParamDlg::BuildSplitByPointEditor},
        {17, &CModifyParamDlg::BuildEdgeSlotEditor},
        {18, &CModifyParamDlg::BuildEdgeSlot2Editor},
        {24, &CModifyParamDlg::BuildDoubleDividersEditor},
        {27, &CModifyParamDlg::BuildAverageExpandEditor},
        {28, &CModifyParamDlg::BuildFrameDartEditor},
        {30, &CModifyParamDlg::BuildInnerDartEditor},
        {31, &CModifyParamDlg::BuildTransDartEditor},
        {32, &CModifyParamDlg::BuildTransDart2Editor},
        {35, &CModifyParamDlg::BuildShrinkEditor},
        {40, &CModifyParamDlg::BuildCircleTwoPointEditor},
        {41, &CModifyParamDlg::BuildCircleRadiusEditor},
        {42, &CModifyParamDlg::BuildCirqueEditor},
        {43, &CModifyParamDlg::BuildMovePieceEditor},
        {44, &CModifyParamDlg::BuildSplinePointCountEditor},
        {45, &CModifyParamDlg::BuildSplineLength2Editor},
        {47, &CModifyParamDlg::BuildAdjustLength2Editor},
        {48, &CModifyParamDlg::BuildParallelEditor},
        {57, &CModifyParamDlg::BuildLineTypeEditor},
        {58, &CModifyParamDlg::BuildWeltEditor},
        {61, &CModifyParamDlg::BuildDrawPointEditor},
        {63, &CModifyParamDlg::BuildStretchEditor},
        {75, &CModifyParamDlg::BuildPlaitEditor},
        {76, &CModifyParamDlg::BuildEqualDivideEditor},
        {77, &CModifyParamDlg::BuildSplineEditor},
        {80, &CModifyParamDlg::BuildLineColorEditor},
        {90, &CModifyParamDlg::BuildAddCutFlagEditor},
        {91, &CModifyParamDlg::BuildModifyCutFlagEditor},
    };
    // Linear search; types 3 and 77 share the spline editor, and an unlisted type gives null.
    for (const auto& entry : editors)
        if (entry.type == type)
            return entry.editor;
    return nullptr;
}

void CModifyParamDlg::BuildEditor(bool build)
{
    RECORD* record = m_history ? m_history->GetRecord(m_index) : nullptr;
    const Editor editor = record ? EditorOf(record->type) : nullptr;
    // Called through the member pointer with the same build flag, so one function both builds and
    // reads back.
    if (editor)
        (this->*editor)(record, build);
}

void CModifyParamDlg::FillPartNames(CAccComboBox* box)
{
    CGarment* garment = m_history ? m_history->GetGarment() : nullptr;
    CGrid* table = garment ? garment->GetSizeGrid() : nullptr;
    // A missing garment, size table or box leaves the box without names.
    if (!box || !table)
        return;
    // Each row name of the garment's size table becomes a choice.
    for (int i = 0; i < table->GetRowCount(); ++i)
        box->Append(table->GetRow(i)->GetName());
}

CDesignWnd* CModifyParamDlg::FindCanvas() const
{
    wxWindow* parent = GetParent();
    CDesignWnd* canvas = dynamic_cast<CDesignWnd*>(parent);
    // The canvas is the parent or the parent's parent; null otherwise.
    if (!canvas && parent)
        canvas = dynamic_cast<CDesignWnd*>(parent->GetParent());
    return canvas;
}

// ---------------------------------------------------------------- writing and replaying

void CModifyParamDlg::WritePayload(RECORD* record, const CStepFields& fields)
{
    CMemFile out;
    // A failed write leaves the record and the kept old payload untouched.
    if (!fields.Write(out))
        return;
    // The current bytes and the step's index are kept so ReplayChange can put them back.
    m_oldPayload.assign(record->data ? record->data : "", size_t(record->data ? record->size : 0));
    m_changed = m_index;
    CActionList::ReplacePayload(record, out);
}

void CModifyParamDlg::EditFields(RECORD* record, bool build, const std::function<bool(CStepFields&)>& rows)
{
    CStepFields fields;
    if (!fields.Read(record))
        return;
    // In the build pass the result tells whether the step is editable; in the read-back pass,
    // whether the payload is rewritten.
    const bool result = rows(fields);
    if (build)
        m_editable = result;
    else if (result)
        WritePayload(record, fields);
}

void CModifyParamDlg::RefuseValue()
{
    // Editors call this when a value can't be taken; WriteBack reads the flag.
    m_refused = true;
    ShowMessageBox(_("Can not modify this value!"), _("Information"), wxOK | wxICON_INFORMATION, this);
}

bool CModifyParamDlg::WriteBack()
{
    // The controls stay on the list for another try when a value is refused.
    const std::deque<wxWindow*> rows = m_readBack;
    m_refused = false;
    // BuildEditor(false) pops the queue it reads, so the copy above is what can be restored.
    BuildEditor(false);
    if (!m_refused)
        return true;
    m_readBack = rows;
    return false;
}

bool CModifyParamDlg::ReplayChange()
{
    if (!m_history)
        return false;
    bool ok = false;
    try
    {
        ok = m_history->Run();
    }
    catch (...)
    {
        // After an OK the dialog is no longer shown, so the message goes to the parent.
        ShowMessageBox(_("Run error!\nUnhandled exception caught!"), _("Information"), wxOK | wxICON_ERROR,
                       IsShown() ? this : GetParent());
    }
    // The size is back as it was before the change: so is the step.
    if (!ok)
        if (RECORD* record = m_history->GetRecord(m_changed))
        {
            CMemFile old;
            old.Write(m_oldPayload.data(), int(m_oldPayload.size()));
            CActionList::ReplacePayload(record, old);
        }
    // Cleared either way, so a later replay restores nothing from this change.
    m_oldPayload.clear();
    m_changed = -1;
    return ok;
}

// ---------------------------------------------------------------- buttons

void CModifyParamDlg::OnPrevious(wxCommandEvent&)
{
    // Unapplied edits of the current step are dropped on moving.
    if (!m_history || m_index <= 0)
        return;
    LeaveEditor();
    SetStep(m_history, m_index - 1);
}

void CModifyParamDlg::OnUpdatePrevious(wxUpdateUIEvent& event)
{
    event.Enable(m_history && m_index > 0);
}

void CModifyParamDlg::OnNext(wxCommandEvent&)
{
    if (!m_history || m_index >= m_history->GetCount() - 1)
        return;
    LeaveEditor();
    SetStep(m_history, m_index + 1);
}

void CModifyParamDlg::OnUpdateNext(wxUpdateUIEvent& event)
{
    event.Enable(m_history && m_index < m_history->GetCount() - 1);
}

void CModifyParamDlg::OnApply(wxCommandEvent&)
{
    // Steps without an editable editor can't be applied.
    if (!m_editable || !m_history)
        return;
    // The file keeps the state from before the change.
    SaveOpenGarment();
    // On a refused value nothing is replayed, though the garment is already saved.
    if (!WriteBack())
        return;
    // The editor is left before the replay; the record's new state rebuilds it below.
    LeaveEditor();
    ReplayChange();
    m_history->SaveUndo();
    if (CDesignWnd* canvas = FindCanvas())
    {
        canvas->Render(true);
        canvas->UpdatePieceList();
    }
    // Rebuilt from the replayed record at the same index.
    SetStep(m_history, m_index);
}

void CModifyParamDlg::OnUpdateApply(wxUpdateUIEvent& event)
{
    event.Enable(m_editable);
}

void CModifyParamDlg::OnOK(wxCommandEvent&)
{
    // Only the payload is written here; the caller runs ReplayChange after ShowModal returns
    // wxID_OK.
    if (!m_editable || !WriteBack())
        return;
    LeaveEditor();
    EndModal(wxID_OK);
}

void CModifyParamDlg::OnCancel(wxCommandEvent&)
{
    // Nothing is read back; changes already applied stay.
    LeaveEditor();
    EndModal(wxID_CANCEL);
}

// ---------------------------------------------------------------- the per-size tables

void CModifyParamDlg::OnTableButton(wxCommandEvent& event)
{
    wxWindow* control = FindWindow(event.GetId());
    // Only AddTableControls sets client data in this dialog, and it sets a table copy.
    CGrid* table = control ? static_cast<CGrid*>(control->GetClientData()) : nullptr;
    if (!table)
    {
        // Buttons without a table go on to other handlers.
        event.Skip();
        return;
    }
    // The user edits the copy; it reaches the step only when the row is read back.
    CSingleYardGridDlg::Edit(this, ID_YARD_POPUP, *table);
}

void CModifyParamDlg::OnGradingStepText(wxCommandEvent& event)
{
    // Example: a base size at position 2 and a typed step of 0.5 fill row 0 as -1, -0.5, 0, 0.5.
    wxWindow* control = FindWindow(event.GetId());
    CGrid* table = control ? static_cast<CGrid*>(control->GetClientData()) : nullptr;
    // Only the grading-step fields fill tables.
    if (!table || IsReadBack(event.GetId()))
    {
        event.Skip();
        return;
    }
    // Each size gets the step times its distance from the base; a table
    // without a base size stays as it is.
    CYardStep(*table, true, 0, CYardStep::BaseOf(*table, true), false)
        .FillLinear(CUnit::StringToFloat(event.GetString()));
}

// ---------------------------------------------------------------- rows

void CModifyParamDlg::AddRow(const wxString& label, wxWindow* control)
{
    // One label cell and one control cell of the two-column grid.
    m_grid->Add(new wxStaticText(this, wxID_STATIC, label), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_grid->Add(control, 1, wxEXPAND | wxALL, 5);
}

wxBoxSizer* CModifyParamDlg::AddRow(const wxString& label)
{
    m_grid->Add(new wxStaticText(this, wxID_STATIC, label), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The second cell holds a horizontal sizer for rows with several controls.
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    m_grid->Add(row, 1, wxEXPAND);
    return row;
}

void CModifyParamDlg::AddLabel(wxSizer* row, const wxString& label)
{
    row->Add(new wxStaticText(this, wxID_STATIC, label), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

wxTextCtrl* CModifyParamDlg::NewTextField(const wxString& text)
{
    // Controls get wxID_ANY, so handlers find them by the generated id.
    return new wxTextCtrl(this, wxID_ANY, text, wxDefaultPosition, wxSize(40, -1));
}

wxTextCtrl* CModifyParamDlg::NewNumberField(float value, int decimals)
{
    // As "%f" writes it in the C locale: the toolkit's own C formatting
    // follows the process's numeric locale.
    return NewTextField(CNumberText::Fixed(double(value), decimals));
}

CAccComboBox* CModifyParamDlg::NewExpressionBox(const wxString& text)
{
    CAccComboBox* box =
        new CAccComboBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(80, -1), 0, nullptr, wxCB_DROPDOWN);
    FillPartNames(box);
    // The step's own text is shown; the names are only offered in the list.
    box->SetValue(text);
    return box;
}

void CModifyParamDlg::AddTableControls(wxSizer* row, wxWindow* first, const CGrid& table, bool label, bool enabled)
{
    // The copy lives in m_tables until LeaveEditor; the three controls below share it.
    m_tables.emplace_back(new CGrid(table));
    CGrid* copy = m_tables.back().get();
    // Every control has its text before it gets the table, so that no text
    // set here reaches the grading-step fill.
    row->Add(first, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    if (label)
        AddLabel(row, _("Yard data"));
    wxTextCtrl* step = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(40, -1));
    row->Add(step, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    wxBitmapButton* button = new wxBitmapButton(this, wxID_ANY, EditYardBitmap(), wxDefaultPosition,
                                                wxDefaultSize, wxBU_AUTODRAW);
    row->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // Client data ties each control to the copy: the button edits it, the step field fills it and
    // the read-back takes it.
    for (wxWindow* control : {first, static_cast<wxWindow*>(step), static_cast<wxWindow*>(button)})
    {
        control->SetClientData(copy);
        control->Enable(enabled);
    }
}

CAccComboBox* CModifyParamDlg::AddNumericParameter(wxSizer* row, const wxString& text, const CGrid& table,
                                                   bool label)
{
    CAccComboBox* box = NewExpressionBox(text);
    AddTableControls(row, box, table, label);
    return box;
}

void CModifyParamDlg::NumericParameter(wxSizer* row, wxString& text, CGrid& table, bool build, bool label)
{
    if (build)
    {
        // Only the expression box is queued; the table comes back through its client data.
        m_readBack.push_back(AddNumericParameter(row, text, table, label));
        return;
    }
    // Read back in queue order; an empty queue leaves text and table as they were.
    if (wxWindow* box = TakeReadBack())
    {
        text = TextOf(box);
        // The edited copy replaces the record's table.
        if (const CGrid* copy = static_cast<const CGrid*>(box->GetClientData()))
            table = *copy;
    }
}

wxWindow* CModifyParamDlg::TakeReadBack()
{
    // First in, first out: an editor's read-back pass must take the same rows, in the same order
    // and under the same conditions, as its build pass.
    if (m_readBack.empty())
        return nullptr;
    wxWindow* control = m_readBack.front();
    m_readBack.pop_front();
    return control;
}

bool CModifyParamDlg::TakeText(wxString& text)
{
    wxWindow* control = TakeReadBack();
    if (control)
        text = TextOf(control);
    // False when the queue is empty; the text then stays as it was.
    return control != nullptr;
}

bool CModifyParamDlg::TakeNumber(float& value)
{
    wxString text;
    if (!TakeText(text))
        return false;
    value = CUnit::StringToFloat(text);
    return true;
}

bool CModifyParamDlg::IsReadBack(int id) const
{
    // Matches controls by window id, linear in the queue's length.
    return std::any_of(m_readBack.begin(), m_readBack.end(), [id](wxWindow* w) { return w->GetId() == id; });
}

void CModifyParamDlg::NumberRow(const wxString& label, float& value, bool build)
{
    if (!build)
    {
        TakeNumber(value);
        return;
    }
    wxTextCtrl* field = NewNumberField(value);
    AddRow(label, field);
    m_readBack.push_back(field);
}

void CModifyParamDlg::PointNumber(wxSizer* row, const wxString& label, float& value, bool build, bool enabled)
{
    if (!build)
    {
        // A disabled field was never queued, so the read-back skips it only when given the same
        // enabled flag.
        if (enabled)
            TakeNumber(value);
        return;
    }
    AddLabel(row, label);
    wxTextCtrl* field = NewNumberField(value);
    row->Add(field, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    if (enabled)
        m_readBack.push_back(field);
    else
        field->Disable();
}

void CModifyParamDlg::PointLength(wxSizer* row, wxString& text, CGrid& table, bool build)
{
    // The label is added only while building; reading back needs no row.
    if (build)
        AddLabel(row, _("Length1"));
    NumericParameter(row, text, table, build);
}

void CModifyParamDlg::PointAngleText(wxSizer* row, wxString& text, bool build)
{
    if (!build)
    {
        TakeText(text);
        return;
    }
    AddLabel(row, _("Angle1"));
    CAccComboBox* box = NewExpressionBox(text);
    row->Add(box, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_readBack.push_back(box);
}

// ---------------------------------------------------------------- editor rows

void CModifyParamDlg::ScaledNumberRow(const wxString& label, float& value, float scale, const wxString& unit,
                                      bool build)
{
    if (!build)
    {
        // Shown times scale and read back divided by it. Example: scale 10 and value 2.5 show 25;
        // typing 30 stores 3.
        if (TakeNumber(value))
            value *= 1 / scale;
        return;
    }
    wxBoxSizer* row = AddRow(label);
    wxTextCtrl* field = NewNumberField(value * scale);
    row->Add(field, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    AddLabel(row, unit);
    m_readBack.push_back(field);
}

void CModifyParamDlg::ShownRow(const wxString& label, wxWindow* control)
{
    AddRow(label, control);
    // Disabled and not queued: shown only, never read back.
    control->Disable();
}

void CModifyParamDlg::TextRow(const wxString& label, const wxString& text)
{
    // A static text, never read back.
    AddRow(label, new wxStaticText(this, wxID_STATIC, text));
}

void CModifyParamDlg::ExpressionRow(const wxString& label, wxString& text, bool build)
{
    if (!build)
    {
        TakeText(text);
        return;
    }
    CAccComboBox* box = NewExpressionBox(text);
    AddRow(label, box);
    m_readBack.push_back(box);
}

void CModifyParamDlg::ParameterRow(const wxString& label, wxString& text, CGrid& table, bool build)
{
    // No row sizer while reading back; NumericParameter uses it only when building.
    NumericParameter(build ? AddRow(label) : nullptr, text, table, build);
}

void CModifyParamDlg::ValueRow(const wxString& label, float& value, CGrid& table, bool build, bool keepZero)
{
    // Below this a value counts as zero.
    constexpr float zero = 0.00001f;
    if (!build)
    {
        wxWindow* field = TakeReadBack();
        if (!field)
            return;
        // The table copy comes back even when the value itself is rejected.
        if (const CGrid* copy = static_cast<const CGrid*>(field->GetClientData()))
            table = *copy;
        const float typed = CUnit::StringToFloat(TextOf(field));
        // A disabled field was zero when built; an enabled one typed below the limit, such as
        // 0.000005, keeps the old value, and this does not count as a refusal for WriteBack.
        if (keepZero && field->IsEnabled() && std::fabs(typed) < zero)
            ShowMessageBox(_("Can not modify this value to zero!"), _("Information"), wxOK | wxICON_INFORMATION,
                           this);
        else
            value = typed;
        return;
    }
    wxBoxSizer* row = AddRow(label);
    wxTextCtrl* field = NewNumberField(value);
    // A value already zero when built gets its field, step field and button disabled.
    AddTableControls(row, field, table, true, !(keepZero && std::fabs(value) < zero));
    m_readBack.push_back(field);
}

void CModifyParamDlg::ChoiceRow(const wxString& label, const wxArrayString& items, int32_t& value, int first,
                                int width, bool build)
{
    if (!build)
    {
        // A stored value outside the items stays as it was.
        wxChoice* choice = dynamic_cast<wxChoice*>(TakeReadBack());
        // The selection is offset by first. Example: first 1 and selection 2 store 3.
        if (choice && choice->GetSelection() != wxNOT_FOUND)
            value = choice->GetSelection() + first;
        return;
    }
    wxChoice* choice = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxSize(width, -1), items);
    // Compared in 64 bits so value minus first can't overflow int32.
    if (int64_t(value) - first >= 0 && int64_t(value) - first < int64_t(items.size()))
        choice->SetSelection(int(value - first));
    AddRow(label, choice);
    m_readBack.push_back(choice);
}
