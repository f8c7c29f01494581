// The plot dialog's window: its controls, the marker rows and the options.
#include "shell/AppDialog.h"
#include "mark/output/PlotMarkDlg.h"

#include <cstdlib>
#include <memory>

#include <wx/busyinfo.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include "garvel/foundation/Setting.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/OneMark.h"
#include "garvel/piece/Piece.h"
#include "mark/app/DBM.h"
#include "mark/app/MarkApp.h"
#include "mark/output/PlotterView.h"
#include "mark/output/TickEditor.h"
#include "output/Devices.h"
#include "output/PolylineIArray.h"
#include "output/ScrollCutConfig.h"
#include "shell/IconResource.h"

namespace {
// The application's DBM settings, or null when the running application is not a CMarkApp; every
// caller here falls back to a default value when it gets null.
CDBM* Dbm()
{
    CMarkApp* app = dynamic_cast<CMarkApp*>(wxTheApp);
    return app ? app->GetDBM() : nullptr;
}

// The current marking task, or null outside a CMarkApp; callers that get null build no rows and
// show no marker.
CMarkData* Task()
{
    CMarkApp* app = dynamic_cast<CMarkApp*>(wxTheApp);
    return app ? app->GetMarkDataManage().GetMarkData() : nullptr;
}
} // namespace

// Registers the class with wx run-time type information, so the default constructor can serve a
// two-step creation.
wxIMPLEMENT_DYNAMIC_CLASS(CPlotMarkDlg, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(CPlotMarkDlg, wxDialog)
    EVT_CHECKBOX(ID_BOUNDBOX, CPlotMarkDlg::OnOptionCheck)
    EVT_CHECKBOX(ID_MARKINFO, CPlotMarkDlg::OnOptionCheck)
    EVT_CHECKBOX(ID_FIT_WIDTH, CPlotMarkDlg::OnOptionCheck)
    EVT_CHECKBOX(ID_ADJUST_LENGTH, CPlotMarkDlg::OnOptionCheck)
    EVT_CHECKBOX(ID_SPLITLINE, CPlotMarkDlg::OnSplitLineCheck)
    EVT_CHECKBOX(ID_COMMENT, CPlotMarkDlg::OnMarkComment)
    EVT_CHECKBOX(ID_SPECIAL_CUT, CPlotMarkDlg::OnSpecialCut)
    EVT_BUTTON(ID_EDIT_COMMENT, CPlotMarkDlg::OnEditComment)
    EVT_CHOICE(ID_DEVICE, CPlotMarkDlg::OnDeviceChoice)
    EVT_GRID_CELL_CHANGED(CPlotMarkDlg::OnGridCellChange)
    EVT_GRID_SELECT_CELL(CPlotMarkDlg::OnGridSelectCell)
    EVT_GRID_CELL_LEFT_CLICK(CPlotMarkDlg::OnGridCellLeftClick)
    EVT_BUTTON(ID_OFFLINE, CPlotMarkDlg::OnOfflinePrint)
    EVT_BUTTON(ID_WRITE_FILE, CPlotMarkDlg::OnWriteFile)
    EVT_BUTTON(ID_NET, CPlotMarkDlg::OnNetPrint)
    EVT_BUTTON(ID_A4, CPlotMarkDlg::OnA4Print)
    EVT_BUTTON(ID_SETUP, CPlotMarkDlg::OnSetup)
    EVT_BUTTON(ID_QUIT, CPlotMarkDlg::OnQuit)
    EVT_UPDATE_UI(ID_COMMENT, CPlotMarkDlg::OnUpdateComment)
    EVT_UPDATE_UI(ID_EDIT_COMMENT, CPlotMarkDlg::OnUpdateEditComment)
    EVT_UPDATE_UI(ID_SPECIAL_CUT, CPlotMarkDlg::OnUpdateSpecialCut)
    EVT_UPDATE_UI(ID_DEVICE, CPlotMarkDlg::OnUpdateDevice)
    EVT_UPDATE_UI(ID_WIDTH, CPlotMarkDlg::OnUpdateFitWidth)
    EVT_UPDATE_UI(ID_ADJUST_LENGTH, CPlotMarkDlg::OnUpdateFitWidth)
wxEND_EVENT_TABLE()
// clang-format on

CPlotMarkDlg::CPlotMarkDlg()
{
    // Leaves the window uncreated: Create must follow before any event arrives, since the handlers
    // use the controls without checking for null.
    Init();
}

CPlotMarkDlg::CPlotMarkDlg(int mode, wxWindow* parent, int id, const wxString& caption, const wxPoint& pos,
                           const wxSize& size, long style)
{
    Init();
    // The mode is set before Create because Create applies it through SetMode, and the first rows
    // are built with that mode's device configuration.
    m_mode = mode != 0;
    Create(parent, id, caption, pos, size, style);
}

void CPlotMarkDlg::Init()
{
    m_mode = false;
    m_boundBox = m_splitLine = m_markInfo = m_comment = m_fitWidth = m_adjustLength = m_specialCut = nullptr;
    m_editComment = m_setup = nullptr;
    m_width = nullptr;
    m_device = nullptr;
    m_splitter = nullptr;
    m_grid = nullptr;
    m_preview = nullptr;
}

bool CPlotMarkDlg::Create(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos,
                          const wxSize& size, long style)
{
    // The busy notice stays up until Create returns; the unique_ptr removes it on every return,
    // the early failure included.
    std::unique_ptr<wxBusyInfo> busy(new wxBusyInfo(_("Please wait, loading data..."), parent));
    // When the base dialog cannot be created, nothing else is built and the caller gets false.
    if (!CreateAppDialog(*this, parent, id, caption, pos, size, style))
        return false;
    CreateControls();
    SetIcon(GetIconResource(wxS("GARMENTICON")));
    // Sizing runs here and again below, once the grid's column captions have set how wide the grid
    // must be.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    FitTitle(this);
    Centre(wxBOTH);

    // SetMode runs after CreateControls so the setup button exists and gets the label for the
    // mode.
    SetMode(m_mode);
    // The options are restored before the first rows are built, since BuildPlotData reads Special
    // Cut, bound box and mark information from these checkboxes. Special Cut comes from the ini
    // key Output/SpecialCut, off by default.
    m_specialCut->SetValue(CSetting::GetIniBool(wxS("Output"), wxS("SpecialCut"), false));
    FillDevices();
    const CDBM* dbm = Dbm();
    // Without a DBM the defaults are: box on, split line off, information on.
    m_boundBox->SetValue(dbm ? dbm->PlotMarkBox : true);
    m_splitLine->SetValue(dbm ? dbm->PlotMarkBlock : false);
    m_markInfo->SetValue(dbm ? dbm->PlotMarkInfo : true);

    // The grid starts with no rows and selects whole rows, not single cells.
    m_grid->CreateGrid(0, COL_COUNT, wxGrid::wxGridSelectRows);
    m_grid->EnableDragGridSize(false);
    m_grid->EnableDragRowSize(false);
    m_grid->EnableDragCell(false);
    m_grid->SetDefaultColSize(80);
    m_grid->SetDefaultRowSize(18);
    m_grid->SetColLabelSize(20);
    m_grid->SetRowLabelSize(40);
    const wxString labels[COL_COUNT] = {_("Material"),    _("Yes/No plot"), _("Total block"), _("Begin block"),
                                        _("Stop block"),  _("Rotate 90"),   _("Vert mirror"), _("W x H (MM)")};
    for (int c = 0; c < COL_COUNT; ++c)
        m_grid->SetColLabelValue(c, labels[c]);
    // The dialog is as wide as the table's captions ask.
    ShowColumnCaptions(m_grid);
    // The splitter is made 4 pixels wider than the grid needs, so the grid's captions fit.
    m_splitter->SetMinSize(wxSize(m_grid->GetMinSize().x + 4, m_splitter->GetMinSize().y));
    GetSizer()->SetSizeHints(this);
    FitTitle(this);
    Centre(wxBOTH);

    // Each marker of the task gets a row, and only the task's current marker is ticked, because
    // fromCurrent is true. A marker that BuildPlotData rejects gets no row.
    if (CMarkData* task = Task())
    {
        wxArrayString names;
        task->GetMarksName(&names);
        for (const wxString& name : names)
            SetMaterialRow(name, true, false);
    }
    return true;
}

// Lays out, from top to bottom: a row of options ending with the device choice, the splitter with
// the grid above the preview, a line, then the buttons with Quit at the far right.
void CPlotMarkDlg::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    wxBoxSizer* options = new wxBoxSizer(wxHORIZONTAL);
    top->Add(options, 0, wxEXPAND | wxALL, 2);
    // Makes one checkbox and adds it to the options row, so the options appear in the order they
    // are created.
    const auto check = [&](int id, const wxString& label) {
        wxCheckBox* box = new wxCheckBox(this, id, label);
        options->Add(box, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
        return box;
    };
    m_boundBox = check(ID_BOUNDBOX, _("Plot mark table boundbox"));
    m_splitLine = check(ID_SPLITLINE, _("Plot block split line"));
    m_markInfo = check(ID_MARKINFO, _("Plot mark information"));
    m_comment = check(ID_COMMENT, _("Zuro comment"));
    m_editComment = new wxButton(this, ID_EDIT_COMMENT, _("Edit comment"));
    options->Add(m_editComment, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    m_fitWidth = check(ID_FIT_WIDTH, _("Fit width"));
    m_fitWidth->SetHelpText(_("Fit to cloth width"));
    m_fitWidth->SetToolTip(_("Fit to cloth width"));
    // The cloth width in meters. BuildPlotData reads it only while Fit width is checked.
    m_width = new wxTextCtrl(this, ID_WIDTH, wxS("1.60"), wxDefaultPosition, wxSize(50, 20));
    options->Add(m_width, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    // The event table has no focus entry, so this handler is bound here; leaving the field
    // rebuilds the marker that the preview shows.
    m_width->Bind(wxEVT_KILL_FOCUS, &CPlotMarkDlg::OnWidthKillFocus, this);
    options->Add(new wxStaticText(this, 5105, _("Meter")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    m_adjustLength = check(ID_ADJUST_LENGTH, _("Adjust length"));
    m_adjustLength->SetHelpText(_("Adjust length with width"));
    m_adjustLength->SetToolTip(_("Adjust length with width"));
    m_specialCut = check(ID_SPECIAL_CUT, _("Special Cut"));
    options->Add(5, 5, 1, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    options->Add(new wxStaticText(this, 5105, _("SetType")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    m_device = new wxChoice(this, ID_DEVICE);
    options->Add(m_device, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);

    m_splitter = new wxSplitterWindow(this, ID_SPLITTER, wxDefaultPosition, wxSize(100, 100),
                                      wxSP_3DBORDER | wxSP_3DSASH | wxNO_BORDER);
    m_splitter->SetMinimumPaneSize(80);
    m_grid = new wxGrid(m_splitter, ID_GRID, wxDefaultPosition, wxSize(200, 150), wxSUNKEN_BORDER | wxHSCROLL |
                                                                                        wxVSCROLL);
    m_preview = new CPlotterView(m_splitter);
    m_splitter->SplitHorizontally(m_grid, m_preview, 200);
    top->Add(m_splitter, 1, wxEXPAND | wxALL, 2);
    top->Add(new wxStaticLine(this, wxID_STATIC), 0, wxEXPAND | wxALL, 2);

    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxEXPAND | wxALL, 2);
    buttons->Add(new wxButton(this, ID_OFFLINE, _("&Offline print")), 0, wxALL, 2);
    buttons->Add(new wxButton(this, ID_WRITE_FILE, _("&Write file")), 0, wxALL, 2);
    buttons->Add(new wxButton(this, ID_NET, _("&Net print")), 0, wxALL, 2);
    buttons->Add(new wxButton(this, ID_A4, _("&A4 print")), 0, wxALL, 2);
    buttons->Add(20, 5, 0, wxALL, 2);
    m_setup = new wxButton(this, ID_SETUP, _("&Setup plotter"));
    buttons->Add(m_setup, 0, wxALL, 2);
    buttons->AddStretchSpacer(1);
    buttons->Add(new wxButton(this, ID_QUIT, _("&Quit")), 0, wxALL, 2);
}

// Only the mode and the setup button's label change. Rows and preview keep the old device's data
// until they are refreshed. A null button before CreateControls is tolerated.
void CPlotMarkDlg::SetMode(bool cutDraw)
{
    m_mode = cutDraw;
    if (m_setup)
        m_setup->SetLabel(cutDraw ? _("&Setup Cut-Draw") : _("&Setup plotter"));
}

// In cut-draw mode the scroll-cut configuration is converted to a plotter configuration; without
// one the plotter's is not tried. When neither configuration exists, an Init'ed default is
// returned.
PLOTTERCONFIG CPlotMarkDlg::GetDeviceConfig() const
{
    if (m_mode)
    {
        const SCROLLCUTCONFIG* cut = GetScrollCut();
        if (cut)
            return cut->ToPlotterConfig();
    }
    else if (const PLOTTERCONFIG* plotter = GetPlotter())
        return *plotter;
    PLOTTERCONFIG none;
    none.Init();
    return none;
}

int CPlotMarkDlg::GetResolution() const
{
    return GetDeviceConfig().m_nResolution;
}

// Used by MarkInfoRows only when there is no comment checkbox. Without a DBM, both information and
// comment count as on.
bool CPlotMarkDlg::IsCommentOn() const
{
    const CDBM* dbm = Dbm();
    const bool info = m_markInfo ? m_markInfo->GetValue() : (dbm ? dbm->PlotMarkInfo : true);
    return info && (dbm ? dbm->PlotMarkComment : true);
}

// The default device is selected only on an exact, case-sensitive match. Otherwise the choice is
// left with nothing selected.
void CPlotMarkDlg::FillDevices()
{
    m_device->Clear();
    wxArrayString names;
    GetAllDevices(names);
    m_device->Append(names);
    const int at = m_device->FindString(GetDefaultDevice(), true);
    if (at != wxNOT_FOUND)
        m_device->SetSelection(at);
}

// A linear search of the markers' names; -1 when no row has that name.
int CPlotMarkDlg::FindRow(const wxString& name) const
{
    for (size_t r = 0; r < m_rowMarkers.size(); ++r)
        if (m_rowMarkers[r] == name)
            return int(r);
    return -1;
}

wxString CPlotMarkDlg::GetRowMarker(int row) const
{
    return row >= 0 && size_t(row) < m_rowMarkers.size() ? m_rowMarkers[size_t(row)] : wxString();
}

// Builds the marker's data unturned, unmirrored and at zoom 1, only to learn the block width and
// length. An unknown marker, or a missing grid, returns without adding a row.
void CPlotMarkDlg::SetMaterialRow(const wxString& name, bool fromCurrent, bool plot)
{
    CPolylineIArray data;
    int width = 0, length = 0;
    if (!m_grid || !BuildPlotData(name, false, false, &data, nullptr, &width, &length, 1.0f))
        return;
    const int resolution = GetResolution();
    int row = FindRow(name);
    // A new row is appended at the end and its marker is stored at the same index, which keeps
    // m_rowMarkers parallel to the grid's rows. Renderers and editors are set only once, when the
    // row is created.
    if (row < 0)
    {
        m_grid->AppendRows(1);
        row = m_grid->GetNumberRows() - 1;
        m_rowMarkers.resize(size_t(row) + 1);
        m_rowMarkers[size_t(row)] = name;
        for (int c = 0; c < COL_COUNT; ++c)
            m_grid->SetCellAlignment(row, c, c == COL_MATERIAL ? wxALIGN_LEFT : wxALIGN_CENTRE, wxALIGN_CENTRE);
        for (int c : {COL_MATERIAL, COL_TOTAL, COL_SIZE})
            m_grid->SetReadOnly(row, c);
        for (int c : {COL_PLOT, COL_ROTATE, COL_MIRROR})
        {
            m_grid->SetCellRenderer(row, c, new wxGridCellBoolRenderer);
            m_grid->SetCellEditor(row, c, NewTickEditor());
        }
        for (int c : {COL_TOTAL, COL_BEGIN, COL_STOP})
        {
            m_grid->SetCellRenderer(row, c, new wxGridCellNumberRenderer);
            m_grid->SetCellEditor(row, c, new wxGridCellNumberEditor);
        }
    }
    int sizeA = 0, sizeB = 0;
    // Gives the number of blocks and the size of one block, A by B in device units.
    const int total = data.CalcuBlocks(width, length, nullptr, nullptr, &sizeA, &sizeB);
    // The grid shows the cloth as the user reads it, while m_rowMarkers keeps the task's name;
    // lookups must therefore go through GetRowMarker and not through this cell.
    m_grid->SetCellValue(row, COL_MATERIAL, CPiece::ShownMaterial(name));
    bool chosen = plot;
    if (fromCurrent)
    {
        CMarkData* task = Task();
        COneMark* mark = task ? task->GetMark(name) : nullptr;
        // Ticked only when the task has the marker and that marker is the current one.
        chosen = mark && task->GetCurMark() == mark;
    }
    m_grid->SetCellValue(row, COL_PLOT, chosen ? wxS("1") : wxS("0"));
    m_grid->SetCellValue(row, COL_TOTAL, wxString::Format(wxS("%d"), total));
    // The range resets to the whole marker: from 1 to total, or from 0 to 0 when there are no
    // blocks.
    m_grid->SetCellValue(row, COL_BEGIN, wxString::Format(wxS("%d"), total != 0 ? 1 : 0));
    m_grid->SetCellValue(row, COL_STOP, wxString::Format(wxS("%d"), total));
    m_grid->SetCellValue(row, COL_ROTATE, wxS("0"));
    m_grid->SetCellValue(row, COL_MIRROR, wxS("0"));
    // No resolution: no figures rather than a division by zero.
    const auto mm = [resolution](int units) { return resolution > 0 ? RoundToInt(double(units) / resolution * 25.4) : 0; };
    m_grid->SetCellValue(row, COL_SIZE, wxString::Format(wxS("%d x %d"), mm(sizeA), mm(sizeB)));
}

void CPlotMarkDlg::RefreshPreview(int row)
{
    // The configuration is read before the checks, because even an emptied preview receives it.
    const PLOTTERCONFIG config = GetDeviceConfig();
    if (!m_preview)
        return;
    if (!m_grid || row < 0 || row >= m_grid->GetNumberRows())
    {
        // A null data pointer with an empty name clears the preview.
        m_preview->SetData(nullptr, nullptr, wxString(), false, false, false, &config, false);
        return;
    }
    const wxString name = GetRowMarker(row);
    // A ticked cell holds "1"; any other text counts as not ticked.
    const bool rotate = m_grid->GetCellValue(row, COL_ROTATE) == wxS("1");
    const bool mirror = m_grid->GetCellValue(row, COL_MIRROR) == wxS("1");
    CPolylineIArray data;
    int width = 0, length = 0;
    // The result is ignored: BuildPlotData empties the array first, so an unknown marker shows
    // nothing.
    BuildPlotData(name, rotate, mirror, &data, nullptr, &width, &length, 1.0f);
    m_preview->SetData(nullptr, &data, name, rotate, mirror, m_splitLine->GetValue(), &config, false);
}

// Rebuilds only the marker the preview shows, and does nothing when the preview is empty or its
// marker no longer has a row.
void CPlotMarkDlg::RefreshShown()
{
    if (!m_preview || m_preview->GetMarkName().empty())
        return;
    const int row = FindRow(m_preview->GetMarkName());
    if (row >= 0)
        RefreshPreview(row);
}

// Keeps the preview's lines, turn and mirror, and updates only its device configuration and the
// split line flag. The marker is not rebuilt from the task.
void CPlotMarkDlg::ResendPreview()
{
    if (!m_preview)
        return;
    const PLOTTERCONFIG config = GetDeviceConfig();
    const CPolylineIArray copy = m_preview->GetBlockLines();
    m_preview->SetData(nullptr, &copy, m_preview->GetMarkName(), m_preview->IsRotate90(), m_preview->IsVertMirror(),
                       m_splitLine->GetValue(), &config, false);
}

// Each row keeps its plot tick because fromCurrent is false, but SetMaterialRow resets its range,
// turn and mirror. The preview's lines are resent as they are, not rebuilt.
void CPlotMarkDlg::RefreshRows()
{
    for (int r = 0; r < m_grid->GetNumberRows(); ++r)
        SetMaterialRow(GetRowMarker(r), false, m_grid->GetCellValue(r, COL_PLOT) == wxS("1"));
    ResendPreview();
}

// Only the bound box and information options are stored in the DBM. Fit width and adjust length
// are read from their checkboxes when the data are built.
void CPlotMarkDlg::OnOptionCheck(wxCommandEvent& event)
{
    if (CDBM* dbm = Dbm())
    {
        if (event.GetId() == ID_BOUNDBOX)
            dbm->PlotMarkBox = m_boundBox->GetValue();
        else if (event.GetId() == ID_MARKINFO)
            dbm->PlotMarkInfo = m_markInfo->GetValue();
    }
    RefreshShown();
}

// The split line changes only how the preview draws the data it already has, so the data are
// resent rather than rebuilt.
void CPlotMarkDlg::OnSplitLineCheck(wxCommandEvent&)
{
    if (CDBM* dbm = Dbm())
        dbm->PlotMarkBlock = m_splitLine->GetValue();
    ResendPreview();
}

void CPlotMarkDlg::OnMarkComment(wxCommandEvent&)
{
    if (CDBM* dbm = Dbm())
        dbm->PlotMarkComment = m_comment->GetValue();
    RefreshShown();
}

// The choice is written to the ini file at once, so the next dialog starts with it.
void CPlotMarkDlg::OnSpecialCut(wxCommandEvent&)
{
    CSetting::SetIniBool(wxS("Output"), wxS("SpecialCut"), m_specialCut->GetValue());
    RefreshShown();
}

// An empty answer, which is also what a cancel gives, keeps the old comment, so the comment cannot
// be cleared here. Without a DBM nothing is stored.
void CPlotMarkDlg::OnEditComment(wxCommandEvent&)
{
    CDBM* dbm = Dbm();
    const wxString text = wxGetTextFromUser(_("Please input the comment text:"), _("Comment"),
                                            dbm ? dbm->MarkComment : wxString(), this);
    if (text.empty() || !dbm)
        return;
    dbm->MarkComment = text;
    RefreshShown();
}

// The choice is stored as the default device, then every row is recomputed so its block count and
// size follow it.
void CPlotMarkDlg::OnDeviceChoice(wxCommandEvent&)
{
    SetDefaultDevice(m_device->GetStringSelection());
    RefreshRows();
}

// Begin and stop are clamped into the row's block range after an edit. Text that is not a number
// reads as 0.
void CPlotMarkDlg::OnGridCellChange(wxGridEvent& event)
{
    const int row = event.GetRow();
    const int total = atoi(m_grid->GetCellValue(row, COL_TOTAL).utf8_str());
    const int begin = atoi(m_grid->GetCellValue(row, COL_BEGIN).utf8_str());
    switch (event.GetCol())
    {
    case COL_BEGIN:
    {
        // For example, with total 5: begin 0 becomes 1, begin 9 becomes 5, and any begin becomes 0
        // when total is 0.
        const int value = total == 0 ? 0 : begin <= 0 ? 1 : begin > total ? total : begin;
        m_grid->SetCellValue(row, COL_BEGIN, wxString::Format(wxS("%d"), value));
        break;
    }
    case COL_STOP:
    {
        const int stop = atoi(m_grid->GetCellValue(row, COL_STOP).utf8_str());
        // Stop is kept between begin and total. For example, with begin 3 and total 5, a stop of 2
        // becomes 3 and a stop of 8 becomes 5.
        const int value = total == 0 ? 0 : stop < begin ? begin : stop > total ? total : stop;
        m_grid->SetCellValue(row, COL_STOP, wxString::Format(wxS("%d"), value));
        break;
    }
    case COL_ROTATE:
    case COL_MIRROR:
        // Only turn and mirror change the picture, so only they rebuild the preview.
        RefreshPreview(row);
        break;
    default:
        break;
    }
    event.Skip();
}

void CPlotMarkDlg::OnGridSelectCell(wxGridEvent& event)
{
    RefreshPreview(event.GetRow());
    event.Skip();
}

// One click ticks or unticks "Yes/No plot", "Rotate 90" and "Vert mirror".
void CPlotMarkDlg::OnGridCellLeftClick(wxGridEvent& event)
{
    // When TickOnClick takes the click, the event is not skipped, so the grid's own click handling
    // does not also run.
    if (!TickOnClick(m_grid, event))
        event.Skip();
}

void CPlotMarkDlg::OnWidthKillFocus(wxFocusEvent& event)
{
    RefreshShown();
    event.Skip();
}

// In plot mode the rows are always refreshed after the setup dialog, and the device list is
// refilled. In cut-draw mode they are refreshed only when the scroll-cut setup returns true.
void CPlotMarkDlg::OnSetup(wxCommandEvent&)
{
    if (!m_mode)
    {
        ShowPlotSetDlg(this, false);
        FillDevices();
    }
    else if (!ShowScrollCutSetDlg(this))
        return;
    RefreshRows();
}

void CPlotMarkDlg::OnQuit(wxCommandEvent&)
{
    EndModal(wxID_EXIT);
}

// The comment checkbox is usable only while mark information is checked; its tick mirrors the DBM
// and is on without one.
void CPlotMarkDlg::OnUpdateComment(wxUpdateUIEvent& event)
{
    const CDBM* dbm = Dbm();
    event.Enable(m_markInfo->GetValue());
    event.Check(dbm ? dbm->PlotMarkComment : true);
}

void CPlotMarkDlg::OnUpdateEditComment(wxUpdateUIEvent& event)
{
    // Depends on the enabled state that the comment checkbox got from its own update handler.
    event.Enable(m_comment->IsEnabled() && m_comment->GetValue());
}

// Special Cut applies only in cut-draw mode, and the device choice only in plot mode.
void CPlotMarkDlg::OnUpdateSpecialCut(wxUpdateUIEvent& event)
{
    event.Enable(m_mode);
}

void CPlotMarkDlg::OnUpdateDevice(wxUpdateUIEvent& event)
{
    event.Enable(!m_mode);
}

// The width field and Adjust length are live only while Fit width is checked.
void CPlotMarkDlg::OnUpdateFitWidth(wxUpdateUIEvent& event)
{
    event.Enable(m_fitWidth->GetValue());
}
