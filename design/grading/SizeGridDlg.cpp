/*
 * Edits a copy of the open garment's size table in a CGridWnd and writes it back only on OK.
 * LoadFromGarment copies the table in, fixes its "..." column, matches the unit choice to it and
 * fills the part and base-size lists from the grid. The grid's notices keep those lists current as
 * rows and columns change. Edits to values mark the grid modified, while unit choices mark only
 * its appearance. ApplyToGarment commits any open cell edit, records part names, copies the table
 * into the garment, regrades when values changed and converts the unit.
 */
#include "design/grading/SizeGridDlg.h"

#include <cstdlib>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

#include "shell/AppDialog.h"
#include "design/app/DBM.h"
#include "design/app/DesignApp.h"
#include "design/grading/GridWnd.h"
#include "garvel/garment/Column.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Row.h"
#include "garvel/history/ActionList.h"
#include "platform/MessageBox.h"
#include "shell/CompleteSaveName.h"
#include "shell/FileDialogFolder.h"
#include "shell/IconResource.h"

namespace {

// The units of the unit choice, entry by entry; the ruler unit has none.
constexpr UNIT Units[] = {UNIT_CM, UNIT_MM, UNIT_INCH8, UNIT_INCH, UNIT_INCH16, UNIT_INCH32, UNIT_INCH64};
// Entry k of the unit radio box stands for Units[k], so the labels built in CreateControls must
// keep this order and count.
constexpr int UnitCount = int(sizeof(Units) / sizeof(Units[0]));

// Linear search for the radio-box entry of a unit; wxNOT_FOUND for a unit outside the list, which
// LoadFromGarment turns into centimetres.
int EntryOfUnit(UNIT unit)
{
    for (int k = 0; k < UnitCount; ++k)
        if (Units[k] == unit)
            return k;
    return wxNOT_FOUND;
}

// Row height given to every part row this dialog adds, whether picked from the list or typed.
constexpr int PartHeight = 20;
constexpr int PlaceholderWidth = 60;

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(CSizeGridDlg, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(CSizeGridDlg, wxDialog)
    EVT_COMBOBOX(ID_PARTS, CSizeGridDlg::OnPartSelected)
    EVT_CHOICE(ID_BASE_SIZE, CSizeGridDlg::OnBaseSizeSelected)
    EVT_TOGGLEBUTTON(ID_DISPLAY, CSizeGridDlg::OnDisplayToggled)
    EVT_BUTTON(ID_AVERAGE_ALL, CSizeGridDlg::OnAverageAll)
    EVT_BUTTON(ID_AVERAGE_ONE, CSizeGridDlg::OnAverageOne)
    EVT_BUTTON(ID_EMPTY, CSizeGridDlg::OnEmpty)
    EVT_RADIOBOX(ID_UNIT, CSizeGridDlg::OnUnitSelected)
    EVT_UPDATE_UI(ID_UNIT, CSizeGridDlg::OnUpdateUnit)
    EVT_BUTTON(ID_IMPORT, CSizeGridDlg::OnImport)
    EVT_BUTTON(ID_EXPORT, CSizeGridDlg::OnExport)
    EVT_BUTTON(wxID_OK, CSizeGridDlg::OnOK)
    EVT_UPDATE_UI(wxID_OK, CSizeGridDlg::OnUpdateOK)
    EVT_BUTTON(wxID_CANCEL, CSizeGridDlg::OnCancel)
    EVT_CHAR_HOOK(CSizeGridDlg::OnCharHook)
wxEND_EVENT_TABLE()
// clang-format on

CSizeGridDlg::CSizeGridDlg() = default;

CSizeGridDlg::CSizeGridDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                           const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool CSizeGridDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                          const wxSize& size, long style)
{
    // Controls are built before the layout pass, and LoadFromGarment runs last because it fills
    // the grid, unit box and both lists.
    if (!CreateAppDialog(*this, parent, id, caption, pos, size, style))
        return false;
    CreateControls();
    FinishDialogLayout(this);
    LoadFromGarment();
    return true;
}

void CSizeGridDlg::CreateControls()
{
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);

    wxBoxSizer* top = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(top, 0, wxEXPAND | wxALL, 5);
    top->Add(new wxStaticText(this, wxID_STATIC, _("Parts")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // Editable, so a part name missing from the list can be typed and added with Enter through
    // OnCharHook.
    m_partsList = new wxComboBox(this, ID_PARTS, wxString(), wxDefaultPosition, wxSize(100, -1), wxArrayString(),
                                 wxCB_DROPDOWN | wxTE_PROCESS_ENTER);
    top->Add(m_partsList, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->Add(new wxStaticText(this, wxID_STATIC, _("BaseSize")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_baseSize = new wxChoice(this, ID_BASE_SIZE, wxDefaultPosition, wxSize(80, -1));
    top->Add(m_baseSize, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->Add(5, 5, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_display = new wxToggleButton(this, ID_DISPLAY, _("Abstract"));
    // Pressed means absolute values; OnDisplayToggled keeps the label and the grid's mode in step
    // with this state.
    m_display->SetValue(true);
    top->Add(m_display, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->Add(5, 5, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->Add(new wxButton(this, ID_AVERAGE_ALL, _("Average All")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->Add(new wxButton(this, ID_AVERAGE_ONE, _("Average One")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->Add(5, 5, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->Add(new wxButton(this, ID_EMPTY, _("Empty")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    m_gridSizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(m_gridSizer, 1, wxEXPAND | wxALL, 5);
    // wxWANTS_CHARS lets the grid receive Tab and Enter itself instead of losing them to dialog
    // navigation.
    m_grid = new CGridWnd(this, ID_GRID, wxDefaultPosition, wxSize(-1, 300),
                          wxSTATIC_BORDER | wxTAB_TRAVERSAL | wxWANTS_CHARS);
    m_gridSizer->Add(m_grid, 1, wxEXPAND | wxALL, 5);

    wxBoxSizer* files = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(files, 0, wxEXPAND | wxALL, 5);
    const wxString units[] = {_("&CM"), _("&MM"), _("INCH&8"), _("INCH&10"), _("INCH&16"), _("INCH&32"), _("INCH&64")};
    m_unit = new wxRadioBox(this, ID_UNIT, wxString(), wxDefaultPosition, wxDefaultSize, UnitCount, units, 1,
                            wxRA_SPECIFY_ROWS);
    m_unit->SetSelection(0);
    files->Add(m_unit, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    files->Add(5, 5, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    files->Add(new wxButton(this, ID_IMPORT, _("Import")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    files->Add(new wxButton(this, ID_EXPORT, _("Export")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    sizer->Add(new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
               wxEXPAND | wxALL, 5);

    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 5);
    buttons->Add(5, 5, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->Add(new wxButton(this, wxID_OK, _("&OK")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, _("&Cancel")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    // The grid tells the dialog before it goes on.
    Bind(GRID_ROW_REMOVED, &CSizeGridDlg::OnRowRemoved, this, ID_GRID);
    // Adding, removing, renaming or moving a size each changes column names or their order, so
    // each refills the base-size choice.
    Bind(GRID_SIZE_ADDED, &CSizeGridDlg::OnSizesChanged, this, ID_GRID);
    Bind(GRID_SIZE_REMOVED, &CSizeGridDlg::OnSizesChanged, this, ID_GRID);
    Bind(GRID_SIZE_NAMED, &CSizeGridDlg::OnSizesChanged, this, ID_GRID);
    Bind(GRID_SIZES_MOVED, &CSizeGridDlg::OnSizesChanged, this, ID_GRID);
}

// ---------------------------------------------------------------- filling

void CSizeGridDlg::KeepPlaceholderLast(CGrid& table)
{
    CColumn* placeholder = table.GetColumn(CGridWnd::Placeholder);
    // A missing placeholder is appended; one standing elsewhere is given the column count as its
    // index. The qualified calls use CGrid's own versions, so the same code serves the grid window
    // and a freshly loaded plain table.
    if (!placeholder)
        table.CGrid::AddColumn(CGridWnd::Placeholder, PlaceholderWidth);
    else if (placeholder->GetIndex() != table.CGrid::GetColumnCount() - 1)
        placeholder->SetIndex(table.CGrid::GetColumnCount());
    // Never the base size.
    if (CColumn* last = table.GetColumn(table.CGrid::GetColumnCount() - 1); last && last->IsPrimary())
        last->SetAsPrimary(false);
}

void CSizeGridDlg::LoadFromGarment()
{
    CGarment* garment = CDesignApp::GetOpenGarment();
    // Assignment copies the garment's table into the grid; with no open garment the grid keeps
    // whatever it held.
    if (garment)
        *m_grid = *garment->GetSizeGrid();
    KeepPlaceholderLast(*m_grid);
    m_grid->AdjustScrollbars();
    // For a unit the choice lacks, the grid is switched to centimetres and redrawn, matching the
    // first entry selected below.
    const int entry = EntryOfUnit(m_grid->GetUnit());
    if (entry == wxNOT_FOUND)
    {
        m_grid->SetUnit(UNIT_CM);
        m_grid->Draw(nullptr);
    }
    m_unit->SetSelection(entry == wxNOT_FOUND ? 0 : entry);
    FillPartsList();
    FillBaseSizes();
}

void CSizeGridDlg::FillPartsList()
{
    m_partsList->Clear();
    // Without a running application or its database the list stays empty, so parts can only be
    // typed.
    CDesignApp* app = CDesignApp::Running();
    if (!app || !app->GetDBM())
        return;
    for (const wxString& name : app->GetDBM()->BodyParts)
        if (!m_grid->GetRow(name))
            m_partsList->Append(name);
}

void CSizeGridDlg::FillBaseSizes()
{
    m_baseSize->Clear();
    const wxString base = m_grid->GetPrimary(false);
    // The last column is the placeholder and is left out, so entry c is column c. When no name
    // equals the primary column's, nothing is selected.
    for (int c = 0; c < m_grid->GetColumnCount() - 1; ++c)
    {
        const wxString name = m_grid->GetColumn(c)->GetName();
        m_baseSize->Append(name);
        if (name == base)
            m_baseSize->SetSelection(c);
    }
}

// ---------------------------------------------------------------- parts

void CSizeGridDlg::OnPartSelected(wxCommandEvent& event)
{
    const int entry = event.GetSelection();
    if (entry < 0 || entry >= int(m_partsList->GetCount()))
        return;
    const wxString name = m_partsList->GetString(entry);
    // The picked name leaves the list and the text is cleared, so each part is offered only while
    // it has no row; OnRowRemoved gives it back.
    m_partsList->Delete(entry);
    m_partsList->SetValue(wxString());
    if (!m_grid->GetRow(name))
        m_grid->AddRow(name, PartHeight);
}

void CSizeGridDlg::OnCharHook(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    wxWindow* focus = FindFocus();
    // The edit control inside the combo box may hold the focus instead of the box itself, so its
    // parent is checked too.
    const bool inParts = focus && (focus == m_partsList || focus->GetParent() == m_partsList);
    const wxString text = m_partsList ? m_partsList->GetValue() : wxString();
    // Any other key, focus or an empty text is passed on. The handled Enter is not skipped, so it
    // does not go on to trigger the dialog's default button.
    if ((key != WXK_RETURN && key != WXK_NUMPAD_ENTER) || !inParts || text.empty())
    {
        event.Skip();
        return;
    }
    if (!m_grid->GetRow(text))
        m_grid->AddRow(text, PartHeight);
    m_partsList->SetSelection(wxNOT_FOUND);
    m_partsList->SetValue(wxString());
    // The list entry is removed ignoring case: typing "waist" while the list holds "Waist" adds a
    // row "waist" and drops "Waist" from the list.
    for (unsigned k = 0; k < m_partsList->GetCount(); ++k)
        if (m_partsList->GetString(k).IsSameAs(text, false))
        {
            m_partsList->Delete(k);
            break;
        }
}

void CSizeGridDlg::OnRowRemoved(wxCommandEvent& event)
{
    // The event's string is the removed row's name; it goes back at the end of the list, not in
    // its former place.
    m_partsList->Append(event.GetString());
}

// ---------------------------------------------------------------- sizes

void CSizeGridDlg::OnSizesChanged(wxCommandEvent&)
{
    // Entry i stays column i whatever changed; the base stays selected.
    FillBaseSizes();
}

void CSizeGridDlg::OnBaseSizeSelected(wxCommandEvent& event)
{
    // Only when the grid accepts the new base is it marked modified, which enables OK and makes OK
    // regrade the garment.
    if (m_grid->SetBaseSize(event.GetString()))
        m_grid->SetModified(true);
}

void CSizeGridDlg::OnDisplayToggled(wxCommandEvent&)
{
    const bool absolute = m_display->GetValue();
    m_grid->SetAbsolute(absolute);
    m_grid->Draw(nullptr);
    m_display->SetLabel(absolute ? _("Abstract") : _("Relative"));
}

// ---------------------------------------------------------------- even grading

bool CSizeGridDlg::AverageRow(int row)
{
    const int sizes = m_grid->GetColumnCount() - 1;
    const int c = m_grid->GetCurrentColumn();
    const int b = m_grid->GetColumnIndex(m_grid->GetPrimary(false));
    // The current column and the base column must both be real sizes and direct neighbours, since
    // their difference gives the step.
    if (c < 0 || c >= sizes || b < 0 || b >= sizes || std::abs(b - c) != 1)
        return false;
    if (row < 0 || row >= m_grid->GetRowCount())
        return false;
    // An empty cell holds no value to grade from, so either one being empty leaves the row alone.
    if (m_grid->GetAsString(row, b).empty() || m_grid->GetAsString(row, c).empty())
        return false;
    const float base = m_grid->GetAsFloat(row, b);
    const float selected = m_grid->GetAsFloat(row, c);
    // Example: base in column 2 holding 80, current column 3 holding 84: step = (80 - 84) / (2 -
    // 3) = 4, so column 0 becomes 72, column 1 76 and column 4 88.
    const float step = (base - selected) / float(b - c);
    // Every other size in the row is overwritten, including values already there.
    for (int i = 0; i < sizes; ++i)
        if (i != b && i != c)
            m_grid->SetAsFloat(row, i, base + float(i - b) * step);
    return true;
}

void CSizeGridDlg::OnAverageAll(wxCommandEvent&)
{
    bool changed = false;
    for (int r = 0; r < m_grid->GetRowCount(); ++r)
        changed = AverageRow(r) || changed;
    if (!changed)
        return;
    m_grid->SetModified(true);
    m_grid->Draw(nullptr);
}

void CSizeGridDlg::OnAverageOne(wxCommandEvent&)
{
    if (!AverageRow(m_grid->GetCurrentRow()))
        return;
    m_grid->SetModified(true);
    m_grid->Draw(nullptr);
}

void CSizeGridDlg::OnEmpty(wxCommandEvent&)
{
    if (ShowMessageBox(_("Be sure to clean the grid data ?"), _("Make sure"), wxYES_NO | wxICON_QUESTION, this) !=
        wxYES)
        return;
    m_grid->CleanData();
    m_grid->Draw(nullptr);
    m_grid->SetModified(true);
}

// ---------------------------------------------------------------- unit

void CSizeGridDlg::OnUnitSelected(wxCommandEvent& event)
{
    const int entry = event.GetSelection();
    if (entry < 0 || entry >= UnitCount)
        return;
    m_grid->SetUnit(Units[entry]);
    m_grid->Draw(nullptr);
    // A unit change sets only the appearance flag: OK is enabled, and OK converts the unit without
    // regrading.
    m_grid->SetAppearanceChanged(true);
}

void CSizeGridDlg::OnUpdateUnit(wxUpdateUIEvent& event)
{
    CGarment* garment = CDesignApp::GetOpenGarment();
    // The unit can be changed only while the garment's history holds no actions, or when no
    // garment is open.
    event.Enable(!garment || garment->GetActionList()->GetCount() == 0);
}

// ---------------------------------------------------------------- files

bool CSizeGridDlg::ImportFile(const wxString& path)
{
    // Two columns mean at least one size besides the placeholder, so an empty table is replaced
    // without asking.
    if (m_grid->GetRowCount() > 0 || m_grid->GetColumnCount() >= 2)
    {
        if (ShowMessageBox(_("Are you sure replace current size grid data?"), _("Information"),
                           wxYES_NO | wxICON_QUESTION, this) != wxYES)
            return false;
    }
    // A file that does not read leaves the table as it was.
    CGrid read;
    if (!read.Load(path))
    {
        ShowMessageBox(_("Open size grid file failed!"), _("Information"), wxOK | wxICON_INFORMATION, this);
        return false;
    }
    // The placeholder is fixed on the loaded copy before it replaces the grid.
    KeepPlaceholderLast(read);
    *m_grid = read;
    m_grid->UpdateRowHeaderWidth();
    m_grid->AdjustScrollbars();
    FillPartsList();
    FillBaseSizes();
    // The unit shown in the choice wins over the file's, so the display keeps the unit the user
    // sees.
    const int entry = m_unit->GetSelection();
    if (entry >= 0 && entry < UnitCount)
        m_grid->SetUnit(Units[entry]);
    m_grid->Draw(nullptr);
    // Marked modified so OK writes and regrades even if the imported values equal the old ones.
    m_grid->SetModified(true);
    return true;
}

bool CSizeGridDlg::ExportFile(const wxString& path)
{
    if (m_grid->CGrid::Save(path))
        return true;
    ShowMessageBox(_("Save size grid data failed!"), _("Information"), wxOK | wxICON_WARNING, this);
    return false;
}

void CSizeGridDlg::OnImport(wxCommandEvent&)
{
    wxFileDialog dialog(this, _("Choose size grid file"), CFileDialogFolder::Get(wxS("sgd")), wxString(),
                        _("Size grid file|*.sgd"), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK || dialog.GetPath().empty())
        return;
    CFileDialogFolder::Remember(wxS("sgd"), dialog.GetPath());
    ImportFile(dialog.GetPath());
}

void CSizeGridDlg::OnExport(wxCommandEvent&)
{
    // The name is asked about once it has its extension.
    wxFileDialog dialog(this, _("save size grid file"), CFileDialogFolder::Get(wxS("sgd")), wxString(),
                        _("Size grid file|*.sgd"), wxFD_SAVE);
    if (dialog.ShowModal() != wxID_OK)
        return;
    wxString path = dialog.GetPath();
    if (path.empty())
        return;
    CFileDialogFolder::Remember(wxS("sgd"), path);
    // An empty result from CompleteSaveName means no file is written.
    path = CompleteSaveName(path, wxS("sgd"), this, ESaveExtension::UnlessThere);
    if (!path.empty())
        ExportFile(path);
}

// ---------------------------------------------------------------- OK and Cancel

bool CSizeGridDlg::CanApply() const
{
    // At least one size besides the placeholder, a base size, and either a value change or an
    // appearance change.
    return m_grid->GetColumnCount() >= 2 && !m_grid->GetPrimary(false).empty() &&
           (m_grid->IsModified() || m_grid->IsAppearanceChanged());
}

void CSizeGridDlg::OnUpdateOK(wxUpdateUIEvent& event)
{
    event.Enable(CanApply());
}

bool CSizeGridDlg::ApplyToGarment()
{
    // Commits a cell still being edited first, so its text is counted by CanApply and copied
    // below.
    m_grid->EndEdit();
    CGarment* garment = CDesignApp::GetOpenGarment();
    if (!garment || !CanApply())
        return false;
    if (CDesignApp* app = CDesignApp::Running(); app && app->GetDBM())
    {
        wxArrayString& known = app->GetDBM()->BodyParts;
        for (unsigned k = 0; k < m_partsList->GetCount(); ++k)
            if (known.Index(m_partsList->GetString(k), true) == wxNOT_FOUND)
                known.Add(m_partsList->GetString(k));
        for (int r = 0; r < m_grid->GetRowCount(); ++r)
            if (known.Index(m_grid->GetRow(r)->GetName(), true) == wxNOT_FOUND)
                known.Add(m_grid->GetRow(r)->GetName());
    }
    CGrid* table = garment->GetSizeGrid();
    // The old unit must be read before the copy overwrites the garment's table.
    const UNIT oldUnit = table->GetUnit();
    const UNIT newUnit = m_grid->GetUnit();
    *table = *m_grid;
    // Empty cells are filled from the base and the garment is told of the new table only for value
    // changes, not for an appearance change alone.
    if (m_grid->IsModified())
    {
        table->FillEmptyByBase(false);
        garment->ChangeSizeGrid();
    }
    garment->ChangeUnit(oldUnit, newUnit);
    return true;
}

void CSizeGridDlg::OnOK(wxCommandEvent&)
{
    // The garment's table was written, whatever changed: the caller saves
    // and reopens the document. (A key can reach a disabled button.)
    if (ApplyToGarment())
        EndModal(wxID_OK);
}

void CSizeGridDlg::OnCancel(wxCommandEvent&)
{
    // Only value changes prompt; a pending unit change is dropped without asking.
    if (m_grid->IsModified() && ShowMessageBox(_("Are you sure cancel the operator?"), _("Information"),
                                               wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return;
    EndModal(wxID_CANCEL);
}
