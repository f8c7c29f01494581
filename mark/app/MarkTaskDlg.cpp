/*
 * Edits one marking task: the garment files it lays, how many sets of each size it lays in each
 * grain direction, and the per-material markers those sizes feed. SetMarkData fills the three
 * grids from a task, and optionally from a second task whose markers supply the marked counts, use
 * rates and lengths. Every edit acts on the bound task at once. Adding, removing or refreshing
 * garments goes through LoadGarment, which has the project load each garment's pieces and rebuilds
 * the task's tables to the garment's sizes; RefreshSet then rebuilds the markers. Typed set counts
 * are written to the task as a Following and an Against count per size and mark the dialog
 * modified, so OK refreshes once more after storing the name and paging.
 */
#include "mark/app/MarkTaskDlg.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include <wx/busyinfo.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "garvel/foundation/Unit.h"
#include "garvel/garment/Garment.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/MarkDataManage.h"
#include "garvel/marker/MarkTable.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceDataManage.h"
#include "garvel/piece/Piece.h"
#include "mark/app/MarkApp.h"
#include "platform/MessageBox.h"
#include "shell/AppFont.h"
#include "shell/GarmentFileSelector.h"
#include "shell/IconResource.h"

wxIMPLEMENT_DYNAMIC_CLASS(CMarkTaskDlg, wxDialog);

wxBEGIN_EVENT_TABLE(CMarkTaskDlg, wxDialog)
    EVT_BUTTON(CMarkTaskDlg::ID_ADD, CMarkTaskDlg::OnAdd)
    EVT_BUTTON(CMarkTaskDlg::ID_REMOVE, CMarkTaskDlg::OnRemove)
    EVT_UPDATE_UI(CMarkTaskDlg::ID_REMOVE, CMarkTaskDlg::OnUpdateRemove)
    EVT_GRID_LABEL_LEFT_CLICK(CMarkTaskDlg::OnLabelLeftClick)
    EVT_GRID_CELL_CHANGED(CMarkTaskDlg::OnCellChange)
    EVT_GRID_SELECT_CELL(CMarkTaskDlg::OnSelectCell)
    EVT_BUTTON(CMarkTaskDlg::ID_REFRESH_SET, CMarkTaskDlg::OnRefreshSet)
    EVT_BUTTON(CMarkTaskDlg::ID_REFRESH, CMarkTaskDlg::OnRefreshGarments)
    EVT_CHECKBOX(CMarkTaskDlg::ID_DISTRIBUTE, CMarkTaskDlg::OnDistribute)
    EVT_UPDATE_UI(CMarkTaskDlg::ID_DISTRIBUTE, CMarkTaskDlg::OnUpdateDistribute)
    EVT_UPDATE_UI(CMarkTaskDlg::ID_PAGE_PANEL, CMarkTaskDlg::OnUpdatePagePanel)
    EVT_BUTTON(wxID_OK, CMarkTaskDlg::OnOK)
    EVT_UPDATE_UI(wxID_OK, CMarkTaskDlg::OnUpdateOK)
wxEND_EVENT_TABLE()

namespace {
// The grain marks a row's size ends in.
const wxString& Following()
{
    // Grain marks: a size name holding one of these is laid in that direction. ShowGarmentSizes
    // splits the mark off the name, and OnCellChange appends it again when it stores counts.
    static const wxString mark = wxString::FromUTF8("顺");
    return mark;
}

const wxString& Against()
{
    static const wxString mark = wxString::FromUTF8("逆");
    return mark;
}

// A count as the grids hold it: its leading digits (a sign allowed), 0
// without any.
int ParseCount(const wxString& text)
{
    // strtol stops at the first character that is not a digit, so "12 sets" gives 12 and empty
    // text gives 0. The clamp keeps values outside the int range from wrapping where long is wider
    // than int.
    const long value = strtol(text.utf8_str(), nullptr, 10);
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : int(value);
}

wxString Count(int value)
{
    return wxString::Format(wxS("%d"), value);
}

// A grid of text cells without rows, its columns captioned; none of its
// size, its row heights or its cells can be dragged.
wxGrid* MakeGrid(wxWindow* parent, int id, const wxSize& size, std::initializer_list<const char*> columns,
                 int columnWidth, int rowLabelWidth, wxGrid::wxGridSelectionModes selection)
{
    wxGrid* grid = new wxGrid(parent, id, wxDefaultPosition, size, wxSUNKEN_BORDER | wxHSCROLL | wxVSCROLL);
    // Rows are only ever appended later, by SetMarkData, LoadGarment, AddMarkerRow or RowLabelled.
    grid->CreateGrid(0, int(columns.size()), selection);
    int c = 0;
    for (const char* caption : columns)
        grid->SetColLabelValue(c++, wxGetTranslation(caption));
    grid->SetDefaultColSize(columnWidth, true);
    grid->SetDefaultRowSize(20, true);
    grid->SetColLabelSize(25);
    grid->SetRowLabelSize(rowLabelWidth);
    grid->DisableDragGridSize();
    grid->DisableDragRowSize();
    grid->EnableDragCell(false);
    ShowColumnCaptions(grid);
    return grid;
}

void EmptyGrid(wxGrid* grid)
{
    if (grid->GetNumberRows() > 0)
        grid->DeleteRows(0, grid->GetNumberRows());
}

// The row labelled so, appended when there is none.
int RowLabelled(wxGrid* grid, const wxString& label)
{
    // A linear search by label. It lets ShowGarmentSizes gather a size's plain, Following and
    // Against entries into one row: the names M+Following and M+Against both land on the row
    // labelled M.
    for (int r = 0; r < grid->GetNumberRows(); ++r)
    {
        if (grid->GetRowLabelValue(r) == label)
            return r;
    }
    grid->AppendRows(1);
    const int row = grid->GetNumberRows() - 1;
    grid->SetRowLabelValue(row, label);
    return row;
}
} // namespace

CMarkTaskDlg::CMarkTaskDlg()
{
    Init();
}

CMarkTaskDlg::CMarkTaskDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                           const wxSize& size, long style)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

CMarkTaskDlg::~CMarkTaskDlg() = default;

// All pointers start null, so GetTaskName, UpdateMarks and the update handlers, which test them,
// do nothing harmful on a dialog made with the default constructor and never created.
void CMarkTaskDlg::Init()
{
    m_garments = nullptr;
    m_name = nullptr;
    m_sizes = nullptr;
    m_markers = nullptr;
    m_distribute = nullptr;
    m_autoPage = nullptr;
    m_pagePanel = nullptr;
    m_pageLength = nullptr;
    m_task = nullptr;
    m_laid = nullptr;
    m_modified = false;
    m_labelWidth = 0;
    m_markersWidth = 0;
}

bool CMarkTaskDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                          const wxSize& size, long style)
{
    // The font is set before the window is created so the controls CreateControls makes afterwards
    // inherit it.
    SetFont(CAppFont::Make());
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY);
    if (!wxDialog::Create(parent, id, caption, pos, size, style))
        return false;
    CreateControls();
    FinishDialogLayout(this);
    return true;
}

void CMarkTaskDlg::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    wxBoxSizer* upper = new wxBoxSizer(wxHORIZONTAL);
    top->Add(upper, 1, wxEXPAND | wxALL, 5);
    wxBoxSizer* left = new wxBoxSizer(wxVERTICAL);
    upper->Add(left, 0, wxEXPAND | wxRIGHT, 5);

    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    left->Add(buttons, 0, wxEXPAND | wxBOTTOM, 5);
    wxButton* add = new wxButton(this, ID_ADD, _("&Add"));
    add->SetToolTip(_("Import garment"));
    buttons->Add(add, 0, wxALIGN_CENTER_VERTICAL);
    buttons->AddStretchSpacer();
    wxButton* remove = new wxButton(this, ID_REMOVE, _("&Remove"));
    remove->SetHelpText(_("Remove selected garment"));
    remove->SetToolTip(_("Remove selected garment"));
    buttons->Add(remove, 0, wxALIGN_CENTER_VERTICAL);

    // One read-only column of paths, selected by whole rows. Choosing a row shows that garment's
    // sizes in m_sizes.
    m_garments =
        MakeGrid(this, ID_GARMENTS, wxSize(350, 150), {wxTRANSLATE("Garment File")}, 313, 30, wxGrid::wxGridSelectRows);
    m_garments->EnableEditing(false);
    left->Add(m_garments, 1, wxEXPAND | wxBOTTOM, 5);

    wxBoxSizer* nameRow = new wxBoxSizer(wxHORIZONTAL);
    left->Add(nameRow, 0, wxEXPAND);
    nameRow->Add(new wxStaticText(this, wxID_STATIC, _("Task name:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    m_name = new wxTextCtrl(this, ID_TASK_NAME, wxEmptyString);
    nameRow->Add(m_name, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    nameRow->Add(new wxButton(this, ID_REFRESH_SET, _("Refresh &Set")), 0, wxALIGN_CENTER_VERTICAL);

    // One row per size without its grain mark. The Set, Following and Against columns stay
    // editable; OnCellChange keeps Set equal to Following plus Against.
    m_sizes = MakeGrid(this, ID_SIZES, wxSize(200, 150),
                       {wxTRANSLATE("Set"), wxTRANSLATE("Following"), wxTRANSLATE("Against")}, 38, 60,
                       wxGrid::wxGridSelectCells);
    m_sizes->SetCornerLabelValue(_("Size"));
    upper->Add(m_sizes, 1, wxEXPAND);

    m_markers = MakeGrid(this, ID_MARKERS, wxSize(200, 150),
                         {wxTRANSLATE("Table width"), wxTRANSLATE("Direct"), wxTRANSLATE("Piece count"),
                          wxTRANSLATE("Marked count"), wxTRANSLATE("Use rate"), wxTRANSLATE("Use length")},
                         75, 80, wxGrid::wxGridSelectRows);
    m_markers->SetCornerLabelValue(_("Material"));
    m_markers->EnableEditing(false);
    // The widths the marker grid was made with. FitMaterialLabels widens the label column from
    // these and never narrows it below them.
    m_labelWidth = m_markers->GetRowLabelSize();
    m_markersWidth = m_markers->GetMinSize().x;
    top->Add(m_markers, 1, wxEXPAND | wxLEFT | wxRIGHT, 5);

    top->Add(new wxStaticLine(this, wxID_STATIC), 0, wxEXPAND | wxALL, 5);

    wxBoxSizer* bottom = new wxBoxSizer(wxHORIZONTAL);
    top->Add(bottom, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    wxButton* refresh = new wxButton(this, ID_REFRESH, _("Re&fresh"));
    refresh->SetHelpText(_("Refresh garment data"));
    refresh->SetToolTip(_("Refresh garment data"));
    bottom->Add(refresh, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    m_distribute = new wxCheckBox(this, ID_DISTRIBUTE, _("Distribute with material"));
    // This is only the start value: once a task is bound, OnUpdateDistribute makes the box follow
    // the task's grouping.
    m_distribute->SetValue(true);
    bottom->Add(m_distribute, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    m_autoPage = new wxCheckBox(this, ID_AUTO_PAGE, _("Auto split page"));
    m_autoPage->SetValue(false);
    bottom->Add(m_autoPage, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    m_pagePanel = new wxPanel(this, ID_PAGE_PANEL);
    wxBoxSizer* page = new wxBoxSizer(wxHORIZONTAL);
    m_pagePanel->SetSizer(page);
    // The page length is shown in centimetres; the task stores metres, so SetMarkData multiplies
    // by 100 and OnOK by 0.01 (for example, 1.2 m is shown as "120.00").
    m_pageLength = new wxTextCtrl(m_pagePanel, ID_PAGE_LENGTH, _("120.00"), wxDefaultPosition, wxSize(50, 18));
    page->Add(m_pageLength, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 3);
    page->Add(new wxStaticText(m_pagePanel, wxID_STATIC, _("CM")), 0, wxALIGN_CENTER_VERTICAL);
    bottom->Add(m_pagePanel, 0, wxALIGN_CENTER_VERTICAL);
    bottom->AddStretchSpacer();
    bottom->Add(new wxButton(this, wxID_OK, _("&OK")), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
    bottom->Add(new wxButton(this, wxID_CANCEL, _("&Cancel")), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
}

wxIcon CMarkTaskDlg::GetIconResource(const wxString& name)
{
    return ::GetIconResource(name);
}

wxString CMarkTaskDlg::GetTaskName() const
{
    return m_name ? m_name->GetValue() : wxString();
}

// ---------------------------------------------------------------- filling

void CMarkTaskDlg::SetMarkData(CMarkData* task, const CMarkData* laid)
{
    // Both pointers are kept as given and never deleted here. Every handler edits the bound task
    // in place, so a caller that may discard the changes must pass a copy.
    m_task = task;
    m_laid = laid;
    EmptyGrid(m_garments);
    EmptyGrid(m_sizes);
    EmptyGrid(m_markers);
    // Without a task the grids stay empty, and the label column goes back to its made width.
    if (!task)
    {
        FitMaterialLabels();
        return;
    }
    m_name->ChangeValue(task->GetTaskName());
    m_autoPage->SetValue(task->IsAutoPage());
    m_pageLength->ChangeValue(wxString::Format(wxS("%.2f"), task->GetPageLength() * 100));

    wxArrayString garments;
    task->GetGarments(&garments);
    for (const wxString& garment : garments)
    {
        m_garments->AppendRows(1);
        m_garments->SetCellValue(m_garments->GetNumberRows() - 1, 0, garment);
    }

    wxArrayString names;
    // One marker row per name the task reports, in the task's order.
    task->GetMarksName(&names);
    for (const wxString& name : names)
        AddMarkerRow(name);
    FitMaterialLabels();
    // Nothing is selected, so the sizes grid stays empty until the user picks a garment.
    m_garments->ClearSelection();
}

void CMarkTaskDlg::FitMaterialLabels()
{
    // The room the label renderer keeps about the text, as for the
    // captions.
    const int margin = 8;
    wxClientDC dc(m_markers->GetGridRowLabelWindow());
    dc.SetFont(m_markers->GetLabelFont());
    // Suppose the made label width is 80 and the longest label measures 90 px. The width becomes
    // 98, and the grid's minimum width grows by 98 - 80 = 18 px over its made width.
    int width = m_labelWidth;
    for (int r = 0; r < m_markers->GetNumberRows(); ++r)
        width = std::max(width, dc.GetTextExtent(m_markers->GetRowLabelValue(r)).x + margin);
    // When the width is unchanged, the dialog is not relaid out.
    if (width == m_markers->GetRowLabelSize())
        return;
    m_markers->SetRowLabelSize(width);
    m_markers->SetMinSize(wxSize(m_markersWidth + width - m_labelWidth, m_markers->GetMinSize().y));
    // The dialog grows to hold the grid; it never shrinks here.
    const wxSize fit = GetSizer()->ComputeFittingClientSize(this);
    SetMinClientSize(fit);
    const wxSize now = GetClientSize();
    if (now.x < fit.x || now.y < fit.y)
    {
        SetClientSize(wxSize(std::max(now.x, fit.x), std::max(now.y, fit.y)));
        // The dialog is centred only before it is shown, so an open dialog is not moved away from
        // where the user has it.
        if (!IsShown())
            Centre(wxBOTH);
    }
    Layout();
}

COneMark* CMarkTaskDlg::CountsOf(const wxString& name) const
{
    // Marked counts come from the laid task when one was given, else from the edited task. Width,
    // direction and piece count always come from the edited task (see AddMarkerRow).
    const CMarkData* counts = m_laid ? m_laid : m_task;
    return counts ? counts->GetMark(name) : nullptr;
}

void CMarkTaskDlg::AddMarkerRow(const wxString& name)
{
    m_markers->AppendRows(1);
    const int row = m_markers->GetNumberRows() - 1;
    // The label is the shown form of the material name; FitMaterialLabels measures these labels.
    m_markers->SetRowLabelValue(row, CPiece::ShownMaterial(name));
    COneMark* mark = m_task ? m_task->GetMark(name) : nullptr;
    // A name the task has no marker of leaves the row blank apart from its label.
    if (!mark)
        return;
    COneMark* counts = CountsOf(name);
    const wxString cm = _("CM");
    m_markers->SetCellValue(row, 0, wxString::Format(wxS("%.2f%s"), mark->GetWidth() * 100, cm));
    m_markers->SetCellValue(row, 1, mark->GetDirectAsString());
    m_markers->SetCellValue(row, 2, Count(mark->GetDistPieceCount()));
    // A name the project has no marker of has nothing laid: its figures are
    // zero, written in the same form as every other row's.
    m_markers->SetCellValue(row, 3, Count(counts ? counts->GetMarkPieceCount() : 0));
    m_markers->SetCellValue(row, 4, wxString::Format(wxS("%.2f%%"), counts ? counts->GetUseRate() * 100 : 0.0));
    m_markers->SetCellValue(row, 5, wxString::Format(wxS("%.2f%s"), counts ? counts->GetMarkLength() * 100 : 0.0, cm));
}

void CMarkTaskDlg::UpdateMarks()
{
    if (!m_task || !m_markers)
        return;
    EmptyGrid(m_markers);
    wxArrayString materials;
    // With material grouping there is one marker per material of the task. Without it there is a
    // single marker under the translated "All Material" name, and none at all while the task has
    // no tables.
    if (m_task->IsMaterialGroup())
        m_task->GetAllMaterial(materials);
    else if (m_task->GetTableCount() > 0)
        materials.Add(_("All Material"));
    // Markers whose cloth is not among the wanted materials are deleted. The loop runs backward so
    // the indices of markers not yet visited stay valid.
    for (int i = m_task->GetMarkCount() - 1; i >= 0; --i)
    {
        if (materials.Index(m_task->GetMark(i)->GetCloth()) == wxNOT_FOUND)
            m_task->DeleteMark(i);
    }
    for (const wxString& material : materials)
    {
        // Each wanted material's marker is added and distributed, and its row is written, in the
        // order of the materials.
        m_task->DistributeMark(m_task->AddMark(material));
        AddMarkerRow(material);
    }
    FitMaterialLabels();
}

// ---------------------------------------------------------------- garments

void CMarkTaskDlg::LoadGarment(const wxString& garment, bool read)
{
    // The path may be replaced below by a file the user locates.
    wxString path = garment;
    int row = 0;
    // A path already listed reuses its row, so loading the same garment twice adds no row.
    while (row < m_garments->GetNumberRows() && m_garments->GetCellValue(row, 0) != path)
        ++row;
    if (row == m_garments->GetNumberRows())
    {
        m_garments->AppendRows(1);
        m_garments->SetCellValue(row, 0, path);
    }

    if (m_task)
    {
        CMarkDataManage& project = wxGetApp().GetMarkDataManage();
        // Only when a read is asked for and the file is missing may the user locate it. Both the
        // task and the project are renamed from the old path to the new one, so both refer to the
        // same file.
        if (read && !wxFileName::FileExists(path))
        {
            // The busy notice would cover the message box and the file selector. It is hidden
            // while they show and restored to its earlier state afterwards.
            const bool busy = m_busy != nullptr;
            ShowBusy(false);
            if (ShowMessageBox(wxString::Format(_("Not find the file \"%s\"!\nWill you located the file?"), path),
                               _("Information"), wxYES_NO | wxICON_INFORMATION, this) == wxYES)
            {
                const wxString located = GarmentFileSelector(true, _("Select garment file"), wxString(), wxString(),
                                                             wxS("zid"), _("Garment file (*.zid)|*.zid"), this);
                if (!located.empty())
                {
                    m_task->RenameDesignFileName(path, located);
                    project.RenameDesignFileName(path, located);
                    path = located;
                    m_garments->SetCellValue(row, 0, path);
                }
            }
            ShowBusy(busy);
        }

        CPieceDataManage pieces;
        bool renewed = false;
        // The pieces are loaded into a local set only to learn the garment's sizes, and are
        // destroyed right after. renewed reports that the project's shared copy was replaced; each
        // such path is recorded once in m_renewed (matched case-sensitively).
        project.LoadMarkPiece(path, pieces, read, &renewed);
        if (renewed && m_renewed.Index(path, true) == wxNOT_FOUND)
            m_renewed.Add(path);
        wxArrayString sizes;
        pieces.GetSizes(&sizes);
        pieces.Destroy();

        // The garment's tables whose size it no longer has are dropped. The loop runs backward so
        // the indices of the remaining tables stay valid.
        for (int t = m_task->GetTableCount() - 1; t >= 0; --t)
        {
            const MARKTABLE* table = m_task->GetTable(t);
            if (table->file == path && sizes.Index(table->size) == wxNOT_FOUND)
                m_task->DeleteTable(t);
        }
        for (const wxString& size : sizes)
        {
            MARKTABLE table;
            table.file = path;
            table.size = size;
            // Each size keeps the set count the task already had for it; a negative result from
            // GetMarkSet becomes 0.
            table.sets = std::max(m_task->GetMarkSet(path, size), 0);
            m_task->AddTable(table);
        }
    }
    // The rows may have changed, so the selection is cleared and the sizes grid is emptied until a
    // garment is picked again.
    m_garments->ClearSelection();
    EmptyGrid(m_sizes);
}

wxString CMarkTaskDlg::SelectedGarment() const
{
    const wxArrayInt rows = m_garments->GetSelectedRows();
    // Only the first selected row counts. The bound check guards against a selection left over
    // from rows that were deleted.
    if (rows.empty() || rows[0] >= m_garments->GetNumberRows())
        return wxString();
    return m_garments->GetCellValue(rows[0], 0);
}

void CMarkTaskDlg::ShowGarmentSizes(int row)
{
    EmptyGrid(m_sizes);
    if (row < 0 || row >= m_garments->GetNumberRows())
        return;
    m_garments->SelectRow(row);
    const wxString path = m_garments->GetCellValue(row, 0);
    if (!m_task)
        return;
    wxArrayString sizes;
    m_task->GetGarmentSizes(path, &sizes);
    for (const wxString& size : sizes)
    {
        // A name holding no grain mark fills Set and Following with Against 0. Example: entries
        // M+Following 3 and M+Against 2 give row M with Following 3, Against 2 and Set 5 once both
        // are read; an empty cell counts as 0 in between.
        int column = COL_SET;
        wxString base = size;
        if (size.Contains(Following()))
        {
            column = COL_FOLLOWING;
            base = size.Left(size.length() - Following().length());
        }
        else if (size.Contains(Against()))
        {
            column = COL_AGAINST;
            base = size.Left(size.length() - Against().length());
        }
        const int r = RowLabelled(m_sizes, base);
        const wxString sets = Count(m_task->GetMarkSet(path, size));
        m_sizes->SetCellValue(r, column, sets);
        if (column == COL_SET)
        {
            m_sizes->SetCellValue(r, COL_FOLLOWING, sets);
            m_sizes->SetCellValue(r, COL_AGAINST, wxS("0"));
        }
        else
        {
            const int total = ParseCount(m_sizes->GetCellValue(r, COL_FOLLOWING)) +
                              ParseCount(m_sizes->GetCellValue(r, COL_AGAINST));
            m_sizes->SetCellValue(r, COL_SET, Count(total));
        }
    }
}

void CMarkTaskDlg::OnSelectCell(wxGridEvent& event)
{
    // Skip lets the grid move its cursor as usual. Only the garment grid drives the sizes display,
    // and only when it has rows.
    event.Skip();
    if (event.GetEventObject() == m_garments && m_garments->GetNumberRows() > 0)
        ShowGarmentSizes(event.GetRow());
}

// A click on a row label selects that garment the same way a cell click does.
void CMarkTaskDlg::OnLabelLeftClick(wxGridEvent& event)
{
    // A column label or the corner selects nothing.
    if (event.GetRow() < 0)
        return;
    OnSelectCell(event);
}

void CMarkTaskDlg::OnCellChange(wxGridEvent& event)
{
    event.Skip();
    if (event.GetEventObject() != m_sizes)
        return;
    // Counts belong to a garment, so an edit with no garment selected is left in the grid only.
    const wxString path = SelectedGarment();
    if (path.empty())
        return;
    const int row = event.GetRow();
    const wxString base = m_sizes->GetRowLabelValue(row);
    const wxString typed = m_sizes->GetCellValue(row, event.GetCol());
    const int n = ParseCount(typed);
    const int total = ParseCount(m_sizes->GetCellValue(row, COL_SET));
    int following = ParseCount(m_sizes->GetCellValue(row, COL_FOLLOWING));
    int against = ParseCount(m_sizes->GetCellValue(row, COL_AGAINST));

    // No count can be negative, nor one direction hold more than the set.
    const bool refused = n < 0 || (event.GetCol() != COL_SET && n > total);
    if (refused)
    {
        // What the cell held before: the set is the two directions' sum,
        // each direction the set less the other.
        const int previous = event.GetCol() == COL_SET         ? following + against
                             : event.GetCol() == COL_FOLLOWING ? total - against
                                                               : total - following;
        m_sizes->SetCellValue(row, event.GetCol(), Count(previous));
        ShowMessageBox(_("The size set is illegitimate!"), _("Information"), wxOK | wxICON_INFORMATION, this);
        return;
    }
    // Typing a set puts all of it on Following. Typing one direction gives the other what is left
    // of the set: with Set 5, Following 4 makes Against 1.
    switch (event.GetCol())
    {
    case COL_SET:
        m_sizes->SetCellValue(row, COL_FOLLOWING, typed);
        m_sizes->SetCellValue(row, COL_AGAINST, wxS("0"));
        following = n;
        against = 0;
        break;
    case COL_FOLLOWING:
        against = total - n;
        m_sizes->SetCellValue(row, COL_AGAINST, Count(against));
        following = n;
        break;
    case COL_AGAINST:
        following = total - n;
        m_sizes->SetCellValue(row, COL_FOLLOWING, Count(following));
        against = n;
        break;
    default:
        return;
    }
    if (m_task)
    {
        // The task stores two counts per size, under the base name with each grain mark appended;
        // the plain name is not written. m_modified makes OK refresh the markers.
        m_task->SetMarkSet(path, base + Following(), following);
        m_task->SetMarkSet(path, base + Against(), against);
    }
    m_modified = true;
}

// ---------------------------------------------------------------- commands

void CMarkTaskDlg::ShowBusy(bool on)
{
    // At most one notice exists at a time. It is parented to the dialog once the dialog is shown,
    // and to the dialog's parent before that.
    if (!on)
        m_busy.reset();
    else if (!m_busy)
        m_busy.reset(new wxBusyInfo(_("Please wait, loading data..."), IsShown() ? this : GetParent()));
}

void CMarkTaskDlg::RefreshSet()
{
    // The task's piece data is renewed from the project, then the markers are rebuilt. The dialog
    // is no longer modified because the markers now match the counts.
    if (m_task)
        m_task->RefleshPieceData(&wxGetApp().GetMarkDataManage(), false);
    UpdateMarks();
    m_modified = false;
}

void CMarkTaskDlg::OnRefreshSet(wxCommandEvent&)
{
    RefreshSet();
}

void CMarkTaskDlg::OnAdd(wxCommandEvent&)
{
    // The notice would hide the file dialog: it shows once a file is
    // chosen, while the garment loads.
    const wxString path = GarmentFileSelector(true, _("Select garment file"), wxString(), wxString(), wxS("zid"),
                                              _("Garment file (*.zid)|*.zid"), this);
    if (path.empty())
        return;
    // The file's data version is checked before anything is loaded or changed.
    if (!CGarment::IsValidData(path))
    {
        ShowMessageBox(_("The data version is not compatible!"), _("Information"), wxOK | wxICON_INFORMATION,
                       this);
        return;
    }
    // The notice stays up through the load and the refresh.
    ShowBusy(true);
    LoadGarment(path);
    RefreshSet();
    ShowBusy(false);
}

void CMarkTaskDlg::OnRemove(wxCommandEvent&)
{
    const wxArrayInt rows = m_garments->GetSelectedRows();
    if (rows.empty())
        return;
    if (ShowMessageBox(_("Be sure to delete the selected garment ?"), _("Information"), wxYES_NO | wxICON_QUESTION,
                       this) == wxNO)
        return;
    // All tables of each selected garment are removed. SetMarkData then rebuilds the grids from
    // the task, so the removed garments drop out of the list.
    if (m_task)
    {
        for (int row : rows)
            m_task->DeleteTable(m_garments->GetCellValue(row, 0));
    }
    RefreshSet();
    SetMarkData(m_task, m_laid);
}

void CMarkTaskDlg::OnUpdateRemove(wxUpdateUIEvent& event)
{
    event.Enable(m_garments && !m_garments->GetSelectedRows().empty());
}

void CMarkTaskDlg::OnRefreshGarments(wxCommandEvent&)
{
    ShowBusy(true);
    // LoadGarment may change a row's path, never the number of rows
    // before it.
    for (int row = 0; row < m_garments->GetNumberRows(); ++row)
        LoadGarment(m_garments->GetCellValue(row, 0));
    RefreshSet();
    ShowBusy(false);
}

void CMarkTaskDlg::RefreshGarments(const wxArrayString& paths, bool read)
{
    // The bool form reads either every path or none.
    RefreshGarments(paths, read ? paths : wxArrayString());
}

void CMarkTaskDlg::RefreshGarments(const wxArrayString& paths, const wxArrayString& read)
{
    ShowBusy(true);
    // Each path is loaded; it is read only when it is in read (matched case-sensitively).
    for (const wxString& path : paths)
        LoadGarment(path, read.Index(path, true) != wxNOT_FOUND);
    RefreshSet();
    ShowBusy(false);
}

void CMarkTaskDlg::OnDistribute(wxCommandEvent& event)
{
    if (!m_task)
        return;
    // Grouping is stored on the task at once, and the marker rows are rebuilt to match.
    m_task->SetMaterialGroup(event.IsChecked());
    UpdateMarks();
}

void CMarkTaskDlg::OnUpdateDistribute(wxUpdateUIEvent& event)
{
    // Without a task the box keeps whatever state the user gave it.
    if (m_task)
        event.Check(m_task->IsMaterialGroup());
}

void CMarkTaskDlg::OnUpdatePagePanel(wxUpdateUIEvent& event)
{
    event.Enable(m_autoPage && m_autoPage->GetValue());
}

void CMarkTaskDlg::OnOK(wxCommandEvent& event)
{
    if (m_task)
    {
        m_task->SetTaskName(m_name->GetValue());
        m_task->EnableAutoPage(m_autoPage->GetValue());
        // The typed text is taken as centimetres and stored in metres.
        m_task->SetPageLength(CUnit::StringToFloat(m_pageLength->GetValue()) * 0.01f);
    }
    // Only set-count edits leave m_modified set, because garment commands already refresh. Skip
    // then lets the dialog's default OK handling run and close it.
    if (m_modified)
        RefreshSet();
    event.Skip();
}

void CMarkTaskDlg::OnUpdateOK(wxUpdateUIEvent& event)
{
    // A task cannot be confirmed without a name.
    event.Enable(m_name && !m_name->GetValue().empty());
}
