/*
 * Builds and runs the rule dialog: a method choice, two value fields coloured like their mirror
 * and clean buttons, and a two-column grid of per-size offsets. Typing in a field recomputes its
 * grid column at once, evaluating the text in the open garment's point store for each row's size.
 * The buttons and the delete and insert commands go to the host tool when one is set. Choosing a
 * method relabels and hides the value rows from a fixed table. SetYard loads a rule and clears the
 * changed flags, which Do Yard later passes to the host.
 */
#include "design/grading/YardDlg.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/gdicmn.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

#include "shell/AppDialog.h"
#include "design/app/DesignApp.h"
#include "design/canvas/AccComboBox.h"
#include "design/grading/DoubleYardGridWnd.h"
#include "design/grading/YardHost.h"
#include "design/tools/InchInputHook.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Row.h"
#include "garvel/garment/YardMethod.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/PointManage.h"
#include "shell/IconResource.h"

wxIMPLEMENT_DYNAMIC_CLASS(CYardDlg, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(CYardDlg, wxDialog)
    EVT_CLOSE(CYardDlg::OnClose)
    EVT_CHOICE(ID_METHOD, CYardDlg::OnMethodSelected)
    EVT_TEXT(ID_HORZ, CYardDlg::OnHorzTextChanged)
    EVT_COMBOBOX(ID_HORZ, CYardDlg::OnHorzTextChanged)
    EVT_TEXT(ID_VERT, CYardDlg::OnVertTextChanged)
    EVT_COMBOBOX(ID_VERT, CYardDlg::OnVertTextChanged)
    EVT_BUTTON(ID_DO_YARD, CYardDlg::OnDoYard)
    EVT_BUTTON(ID_MIRROR_HORZ, CYardDlg::OnMirrorHorz)
    EVT_BUTTON(ID_MIRROR_VERT, CYardDlg::OnMirrorVert)
    EVT_BUTTON(ID_CLEAN_HORZ, CYardDlg::OnCleanHorz)
    EVT_BUTTON(ID_CLEAN_VERT, CYardDlg::OnCleanVert)
    EVT_BUTTON(ID_DELETE_YARD, CYardDlg::OnDeleteYard)
    EVT_UPDATE_UI(ID_DELETE_YARD, CYardDlg::OnUpdateDeleteYard)
    EVT_TOGGLEBUTTON(ID_INSERT_YARD, CYardDlg::OnInsertYard)
    EVT_UPDATE_UI(ID_INSERT_YARD, CYardDlg::OnUpdateInsertYard)
wxEND_EVENT_TABLE()
// clang-format on

namespace {
// The method list, in method order (method = index + 1).
const char* const MethodNames[] = {
    wxTRANSLATE("Normal"),         wxTRANSLATE("Horz parallel"), wxTRANSLATE("Vert parallel"),
    wxTRANSLATE("Both parallel"),  wxTRANSLATE("Between"),       wxTRANSLATE("Point distance"),
    wxTRANSLATE("Segment length"), wxTRANSLATE("Direct cross"),  wxTRANSLATE("Extend collide")};
// Nine methods, so GetMethod ranges from 1 to 9 while a method is selected.
constexpr int MethodCount = int(sizeof(MethodNames) / sizeof(MethodNames[0]));

// How a method index shows the two value rows: the first row's label (null:
// hidden), the second row's label (null: hidden), and the field that takes
// the focus (0 none, 1 the first, 2 the second with its text selected).
struct MethodRows
{
    const char* horz;
    const char* vert;
    int focus;
};
// Indexed like MethodNames. For example, "Vert parallel" shows only the second row and selects its
// text, and "Both parallel", "Between", "Direct cross" and "Extend collide" hide both fields.
const MethodRows MethodLayout[MethodCount] = {{wxTRANSLATE("Horz direct"), wxTRANSLATE("Vert direct"), 1},
                                              {wxTRANSLATE("Horz direct"), nullptr, 1},
                                              {nullptr, wxTRANSLATE("Vert direct"), 2},
                                              {nullptr, nullptr, 0},
                                              {nullptr, nullptr, 0},
                                              {wxTRANSLATE("Point distance"), nullptr, 1},
                                              {wxTRANSLATE("Segment length"), wxTRANSLATE("Apeak direct"), 1},
                                              {nullptr, nullptr, 0},
                                              {nullptr, nullptr, 0}};

// The point store of the size, null without an open garment or that size.
const CPointManage* PointsOf(const wxString& size)
{
    CGarment* garment = CDesignApp::GetOpenGarment();
    CActionList* history = garment ? garment->GetActionList() : nullptr;
    // GetDM is asked for the named size's store, so each row of the grid is evaluated against its
    // own size's measurements.
    CDataManage* store = history ? history->GetDM(size) : nullptr;
    return store ? store->GetPM() : nullptr;
}

float Evaluate(const wxString& size, const wxString& text, bool step)
{
    const CPointManage* points = PointsOf(size);
    // An expression with no store behind it counts as 0.
    return points ? points->Expression(text, step) : 0.0f;
}

// A zero offset is shown as 0 on both sides of the base, never as -0.
float Signed(float value, float factor)
{
    return value == 0 ? 0.0f : value * factor;
}
} // namespace

CYardDlg::CYardDlg() = default;

CYardDlg::CYardDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                   long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool CYardDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                      long style)
{
    CreateAppDialog(*this, parent, id, caption, pos, size, style);
    CreateControls();
    FinishDialogLayout(this);
    // The bottom left corner of the work area, kept on screen where the
    // work area is lower than the dialog.
    const wxRect area = wxGetClientDisplayRect();
    const int height = GetSize().GetHeight();
    // For example, a work area at y 0 and 1040 high with a 300-pixel dialog gives y 739. A dialog
    // taller than the area sits at the area's top instead.
    Move(area.x, std::max(area.y, area.y + area.height - height - 1));
    // Without an open garment the fields offer no entries and the grid keeps its default unit.
    if (CGarment* garment = CDesignApp::GetOpenGarment())
    {
        const CGrid* sizes = garment->GetSizeGrid();
        m_gridWnd->SetUnit(sizes->GetUnit());
        for (int i = 0; i < sizes->GetRowCount(); ++i)
        {
            // Each size row's name is offered in both fields, so a size's measurement can be
            // picked as a step text.
            m_horzEdit->Append(sizes->GetRow(i)->GetName());
            m_vertEdit->Append(sizes->GetRow(i)->GetName());
        }
    }
    m_gridWnd->Draw(nullptr);
    return true;
}

void CYardDlg::CreateControls()
{
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);

    wxBoxSizer* methodRow = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(methodRow, 0, wxEXPAND | wxALL, 5);
    methodRow->Add(new wxStaticText(this, wxID_STATIC, _("Yard method")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    wxArrayString methods;
    for (const char* name : MethodNames)
        methods.Add(wxGetTranslation(name));
    m_methodList = new wxChoice(this, ID_METHOD, wxDefaultPosition, wxSize(80, -1), methods);
    // Selection 0 is "Normal", method 1, matching SetYard's empty state.
    m_methodList->SetSelection(0);
    methodRow->Add(m_methodList, 1, wxALIGN_CENTER_VERTICAL, 5);

    // A value row: its coloured label and its field.
    auto valueRow = [this, sizer](int id, const wxString& label, const wxColour& colour, wxStaticText*& labelOut,
                                  CAccComboBox*& fieldOut) {
        wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
        sizer->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
        labelOut = new wxStaticText(this, wxID_STATIC, label);
        labelOut->SetForegroundColour(colour);
        row->Add(labelOut, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
        fieldOut = new CAccComboBox(this, id, wxString(), wxDefaultPosition, wxSize(50, -1), 0, nullptr, wxCB_DROPDOWN);
        row->Add(fieldOut, 1, wxALIGN_CENTER_VERTICAL, 5);
    };
    // Red for horizontal and blue for vertical, the same colours as the matching mirror and clean
    // buttons.
    valueRow(ID_HORZ, _("Horz direct"), wxColour(255, 0, 0), m_horzLabel, m_horzEdit);
    valueRow(ID_VERT, _("Vert direct"), wxColour(0, 0, 255), m_vertLabel, m_vertEdit);

    wxBoxSizer* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(buttonRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
    wxButton* doYard = new wxButton(this, ID_DO_YARD, _("Do Yard"), wxDefaultPosition, wxSize(51, -1));
    // The default button, so Enter in the dialog can trigger Do Yard where the platform does so.
    doYard->SetDefault();
    buttonRow->Add(doYard, 0, wxEXPAND | wxRIGHT, 5);
    // Two by two in the order listed: mirrors in the first row, cleans in the second.
    wxGridSizer* mirrors = new wxGridSizer(2, 2, 0, 0);
    buttonRow->Add(mirrors, 1, wxEXPAND, 5);
    const struct
    {
        int id;
        const char* text;
        wxColour colour;
    } small[] = {{ID_MIRROR_HORZ, wxTRANSLATE("Mirror horz"), wxColour(255, 0, 0)},
                 {ID_MIRROR_VERT, wxTRANSLATE("Mirror vert"), wxColour(0, 0, 255)},
                 {ID_CLEAN_HORZ, wxTRANSLATE("Clean horz"), wxColour(255, 0, 0)},
                 {ID_CLEAN_VERT, wxTRANSLATE("Clean vert"), wxColour(0, 0, 255)}};
    for (const auto& b : small)
    {
        wxButton* button = new wxButton(this, b.id, wxGetTranslation(b.text));
        button->SetForegroundColour(b.colour);
        mirrors->Add(button, 0, wxEXPAND);
    }

    m_gridWnd = new CDoubleYardGridWnd(this, ID_GRID, wxDefaultPosition, wxSize(-1, 150),
                                       wxSIMPLE_BORDER | wxTAB_TRAVERSAL | wxWANTS_CHARS);
    sizer->Add(m_gridWnd, 1, wxEXPAND | wxLEFT | wxRIGHT, 5);

    wxBoxSizer* lastRow = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(lastRow, 0, wxEXPAND | wxALL, 5);
    wxButton* deleteYard = new wxButton(this, ID_DELETE_YARD, _("Delete yard"));
    deleteYard->SetHelpText(_("Delete selected points yard"));
    deleteYard->SetToolTip(_("Delete selected points yard"));
    lastRow->Add(deleteYard, 1, wxEXPAND | wxRIGHT, 5);
    wxToggleButton* insertYard = new wxToggleButton(this, ID_INSERT_YARD, _("Insert yard"));
    insertYard->SetValue(false);
    insertYard->SetHelpText(_("Insert a yarded point with catched position"));
    insertYard->SetToolTip(_("Insert a yarded point with catched position"));
    lastRow->Add(insertYard, 1, wxEXPAND, 5);

    // Installed only after both fields exist.
    InstallInchInputHook(m_horzEdit);
    InstallInchInputHook(m_vertEdit);
}

int CYardDlg::GetMethod() const
{
    // With no selection, GetSelection gives -1, so the method is 0.
    return m_methodList->GetSelection() + 1;
}

bool CYardDlg::IsNumericText(const wxString& text)
{
    return CYardMethod::IsConst(text);
}

void CYardDlg::FillColumn(int column, const wxString& text)
{
    CDoubleYardGridWnd& grid = *m_gridWnd;
    const int rows = grid.GetRowCount();
    const wxString baseName = grid.GetBaseSizeName();
    // Base is -1 when the grid names no base size.
    const int base = baseName.empty() ? -1 : grid.GetRowIndex(baseName);
    // Numeric texts grade linearly: row i gets the size's value times its distance from the base
    // row. For example, with base 2 and a value of 0.5, rows 0, 1, 3 and 4 get -1, -0.5, 0.5 and
    // 1. With no base (-1) every row is filled, row i with i + 1 times the value.
    if (IsNumericText(text))
    {
        for (int i = 0; i < rows; ++i)
            if (i != base)
                grid.SetAsFloat(i, column, Signed(Evaluate(grid.GetRow(i)->GetName(), text, false), float(i - base)));
    }
    else if (base >= 0 && base < rows)
    {
        // Each size's step towards the base, then summed outward from the
        // base row, whose cell stays.
        for (int i = 0; i < rows; ++i)
            if (i != base)
            {
                // Evaluated as a step, then negated on the rows before the base.
                const float step = Evaluate(grid.GetRow(i)->GetName(), text, true);
                grid.SetAsFloat(i, column, Signed(step, i > base ? 1.0f : -1.0f));
            }
        // Each loop runs outward from the base because every row adds its neighbour's finished
        // sum; the base cell's own value is part of the sum. For example, with the base cell 0 and
        // steps of 0.3 for row 1 and 0.4 for row 0, row 1 becomes -0.3 and row 0 becomes -0.7.
        for (int i = base - 1; i >= 0; --i)
            grid.SetAsFloat(i, column, grid.GetAsFloat(i, column) + grid.GetAsFloat(i + 1, column));
        for (int i = base + 1; i < rows; ++i)
            grid.SetAsFloat(i, column, grid.GetAsFloat(i, column) + grid.GetAsFloat(i - 1, column));
    }
    // The column is marked changed even when a measurement text found no base row and nothing was
    // filled.
    if (column == 0)
        grid.SetHorzChanged(true);
    else
        grid.SetVertChanged(true);
    grid.Draw(nullptr);
}

void CYardDlg::ShowMethod(int index)
{
    if (index < 0 || index >= MethodCount)
    {
        // An index outside the table, such as -1 from an empty selection, leaves the rows as they
        // are.
        Layout();
        return;
    }
    const MethodRows& rows = MethodLayout[index];
    // The labels are set even for rows about to be hidden, so a row shown later carries its own or
    // the default label.
    m_horzLabel->SetLabel(wxGetTranslation(rows.horz ? rows.horz : wxTRANSLATE("Horz direct")));
    m_vertLabel->SetLabel(wxGetTranslation(rows.vert ? rows.vert : wxTRANSLATE("Vert direct")));
    m_horzLabel->Show(rows.horz != nullptr);
    m_horzEdit->Show(rows.horz != nullptr);
    m_vertLabel->Show(rows.vert != nullptr);
    m_vertEdit->Show(rows.vert != nullptr);
    // Layout comes before the focus so the newly shown field is placed before it takes the focus.
    Layout();
    if (rows.focus == 1)
        m_horzEdit->SetFocus();
    else if (rows.focus == 2)
    {
        m_vertEdit->SetFocus();
        m_vertEdit->SelectAll();
    }
}

void CYardDlg::OnMethodSelected(wxCommandEvent&)
{
    const int index = m_methodList->GetSelection();
    // The host is told first, as method index + 1, before the rows change.
    if (m_host)
        m_host->SetMethod(index + 1);
    ShowMethod(index);
}

void CYardDlg::SetYard(CYardMethod* rule)
{
    CDoubleYardGridWnd& grid = *m_gridWnd;
    if (rule)
    {
        const int index = int(rule->GetMethod()) - 1;
        // A method outside 1 to 9 leaves the list as it was, but the host is still told that
        // method number.
        if (index >= 0 && index < MethodCount)
            m_methodList->SetSelection(index);
        if (m_host)
            m_host->SetMethod(index + 1);
        ShowMethod(index);
        // SetValue sends a text event, so FillColumn runs for each field and marks its column
        // changed; the rule's own table then overwrites those rows, and both flags are cleared at
        // the end.
        m_horzEdit->SetValue(rule->GetX());
        m_vertEdit->SetValue(rule->GetY());
        // A size added or removed since the grid was made: the grid follows
        // the garment's sizes, and only the rows both tables have are shown.
        CGarment* garment = CDesignApp::GetOpenGarment();
        // The size table has one more column than the grid has rows; a mismatch reloads the grid's
        // sizes before the rule is copied.
        if (garment && grid.GetRowCount() != garment->GetSizeGrid()->GetColumnCount() - 1)
            grid.LoadSizes();
        const CGrid* table = rule->GetGrid();
        // Only the rows both tables have are copied; any other rows keep what FillColumn put
        // there.
        const int rows = std::min(table->GetRowCount(), grid.GetRowCount());
        for (int i = 0; i < rows; ++i)
        {
            grid.SetAsFloat(i, 0, table->GetAsFloat(i, 0));
            grid.SetAsFloat(i, 1, table->GetAsFloat(i, 1));
        }
        // Selects the first visible field so typing replaces the rule's text.
        if (m_horzEdit->IsShown())
            m_horzEdit->SelectAll();
        else if (m_vertEdit->IsShown())
            m_vertEdit->SelectAll();
    }
    else
    {
        m_methodList->SetSelection(0);
        if (m_host)
            m_host->SetMethod(1);
        ShowMethod(0);
        m_horzEdit->SetValue(wxString());
        m_vertEdit->SetValue(wxString());
        // The empty texts have already refilled the columns through the text events; CleanData
        // then empties the grid.
        grid.CleanData();
    }
    grid.SetHorzChanged(false);
    grid.SetVertChanged(false);
    grid.Draw(nullptr);
}

void CYardDlg::OnHorzTextChanged(wxCommandEvent&)
{
    FillColumn(0, m_horzEdit->GetValue());
}

void CYardDlg::OnVertTextChanged(wxCommandEvent&)
{
    FillColumn(1, m_vertEdit->GetValue());
}

void CYardDlg::OnDoYard(wxCommandEvent&)
{
    // An edit still open in the grid belongs to what is applied.
    m_gridWnd->EndEdit();
    // Without a host, nothing is applied, but the changed flags are still cleared.
    if (m_host)
        m_host->ApplyYard(m_gridWnd->IsHorzChanged(), m_gridWnd->IsVertChanged(), m_horzEdit->GetValue(),
                          m_vertEdit->GetValue(), *m_gridWnd);
    m_gridWnd->SetHorzChanged(false);
    m_gridWnd->SetVertChanged(false);
}

void CYardDlg::OnMirrorHorz(wxCommandEvent&)
{
    if (m_host)
        m_host->MirrorHorz();
}

void CYardDlg::OnMirrorVert(wxCommandEvent&)
{
    if (m_host)
        m_host->MirrorVert();
}

void CYardDlg::OnCleanHorz(wxCommandEvent&)
{
    // The grid column is cleared before the field is emptied; emptying the field then refills the
    // column through its text event.
    m_gridWnd->ClearHorz();
    // Emptying the field refills every row but the base row with 0.
    m_horzEdit->SetValue(wxString());
    if (m_host)
        m_host->FocusCanvas();
}

void CYardDlg::OnCleanVert(wxCommandEvent&)
{
    m_gridWnd->ClearVert();
    m_vertEdit->SetValue(wxString());
    if (m_host)
        m_host->FocusCanvas();
}

void CYardDlg::OnDeleteYard(wxCommandEvent&)
{
    if (m_host)
        m_host->DeleteSelectedYards();
}

void CYardDlg::OnUpdateDeleteYard(wxUpdateUIEvent& event)
{
    // Without a host the update event is left as it came.
    if (m_host)
        m_host->UpdateDeleteUI(event);
}

void CYardDlg::OnInsertYard(wxCommandEvent&)
{
    if (m_host)
        m_host->BeginInsert();
}

void CYardDlg::OnUpdateInsertYard(wxUpdateUIEvent& event)
{
    if (m_host)
        m_host->UpdateInsertUI(event);
}

void CYardDlg::OnClose(wxCloseEvent& event)
{
    // An open cell edit is committed first, so the hidden dialog keeps what was typed.
    m_gridWnd->EndEdit();
    // A modeless dialog hides.
    event.Skip();
}
