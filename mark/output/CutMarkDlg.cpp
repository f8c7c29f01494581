/*
 * Runs the cut output dialog: one grid row per marker of the current task, with its page count,
 * and a preview of the clicked material's lines. The page count comes from the marker's length and
 * a page length taken from the task, the cutting machine's model string or the laser table. Rows
 * live in m_rowMaterials in step with the grid, and all code relies on this column layout: 0 name,
 * 1 tick, 2 total, 3 begin, 4 stop. Cut orders are made once per material in m_cutOrders and
 * handed to the preview by pointer, so edits made there land in the cache. m_kind picks the device
 * and must be set before CreateControls runs.
 */
#include "mark/output/CutMarkDlg.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <wx/busyinfo.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/gauge.h>
#include <wx/grid.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include "garvel/marker/MarkAction.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceData.h"
#include "garvel/piece/Piece.h"
#include "mark/app/MarkApp.h"
#include "mark/output/PlotterView.h"
#include "mark/output/TickEditor.h"
#include "output/Devices.h"
#include "output/PolylineFArray.h"
#include "output/PolylineI.h"
#include "output/PolylineIArray.h"
#include "platform/Translated.h"
#include "shell/AppFont.h"
#include "shell/IconResource.h"

wxIMPLEMENT_DYNAMIC_CLASS(CCutMarkDlg, wxDialog);

wxBEGIN_EVENT_TABLE(CCutMarkDlg, wxDialog)
    EVT_CLOSE(CCutMarkDlg::OnClose)
    EVT_GRID_CELL_LEFT_CLICK(CCutMarkDlg::OnCellLeftClick)
    EVT_GRID_CELL_CHANGED(CCutMarkDlg::OnCellChange)
    EVT_MENU(ID_PATHEDIT, CCutMarkDlg::OnPathEdit)
    EVT_UPDATE_UI(ID_PATHEDIT, CCutMarkDlg::OnPathEditUpdateUI)
    EVT_MENU(ID_ZOOMPAN, CCutMarkDlg::OnZoomPan)
    EVT_UPDATE_UI(ID_ZOOMPAN, CCutMarkDlg::OnZoomPanUpdateUI)
    EVT_MENU(ID_SETORDER, CCutMarkDlg::OnSetOrder)
    EVT_UPDATE_UI(ID_SETORDER, CCutMarkDlg::OnSetOrderUpdateUI)
    EVT_MENU(ID_SWAPORDER, CCutMarkDlg::OnSwapOrder)
    EVT_UPDATE_UI(ID_SWAPORDER, CCutMarkDlg::OnSwapOrderUpdateUI)
    EVT_MENU(ID_SETSTART, CCutMarkDlg::OnSetStart)
    EVT_UPDATE_UI(ID_SETSTART, CCutMarkDlg::OnSetStartUpdateUI)
    EVT_BUTTON(ID_CANCEL, CCutMarkDlg::OnCancel)
    EVT_UPDATE_UI(ID_CANCEL, CCutMarkDlg::OnCancelUpdateUI)
    EVT_BUTTON(ID_OUTPUT, CCutMarkDlg::OnOutput)
    EVT_BUTTON(ID_NETCUT, CCutMarkDlg::OnNetCut)
    EVT_BUTTON(ID_WRITEFILE, CCutMarkDlg::OnWriteFile)
    EVT_BUTTON(ID_SETUP, CCutMarkDlg::OnSetup)
    EVT_CHOICE(ID_STYLE, CCutMarkDlg::OnCutStyleSelected)
    EVT_BUTTON(ID_QUIT, CCutMarkDlg::OnQuit)
wxEND_EVENT_TABLE()

namespace {
// Kind 1 selects the Laser6535 configuration; every other value selects the auri-laser one.
const LASERCONFIG* LaserConfig(int kind)
{
    return kind == 1 ? GetLaser6535Config(false) : GetAuriLaserConfig(false);
}

// The text of the model after its first 'x' or 'X' (empty when none).
wxString AfterX(const wxString& model)
{
    // Scans for the first 'x' or 'X'; for example "160x100" yields "100".
    for (size_t i = 0; i < model.length(); ++i)
        if (model[i] == 'x' || model[i] == 'X')
            return model.Mid(i + 1);
    return wxString();
}
} // namespace

CCutMarkDlg::CCutMarkDlg()
{
    Init();
}

CCutMarkDlg::CCutMarkDlg(wxWindow* parent, int kind)
{
    Init();
    Create(parent, kind);
}

CCutMarkDlg::~CCutMarkDlg()
{
    // A worker waiting for the GUI gives up; one playing stops.
    m_closing = true;
    m_cancel = true;
    // The thread is joined before the cut orders it reads are freed; calling join on a thread that
    // is not joinable would throw.
    if (m_worker.joinable())
        m_worker.join();
    // This frees the piece copies and the order lists whose pointers GetCutOrder handed out.
    m_cutOrders.clear();
}

// Both constructors call this first, so a dialog made with the default constructor and a later
// Create starts from null controls and kind 0.
void CCutMarkDlg::Init()
{
    m_grid = nullptr;
    m_preview = nullptr;
    m_progress = nullptr;
    m_status = nullptr;
    m_gauge = nullptr;
    m_output = nullptr;
    m_netCut = nullptr;
    m_writeFile = nullptr;
    m_setup = nullptr;
    m_styleLabel = nullptr;
    m_styleChoice = nullptr;
    m_quit = nullptr;
    m_cancel = false;
    m_kind = 0;
}

bool CCutMarkDlg::Create(wxWindow* parent, int kind)
{
    SetFont(CAppFont::Make());
    // Command events from the dialog's controls stop at the dialog instead of travelling on to the
    // parent.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    m_kind = kind;
    // Any kind below 1 is the cutting machine; 1 and above get the laser title.
    const wxString title = kind < 1 ? _("Cut mark dialog") : _("Laser cut mark dialog");
    wxDialog::Create(parent, ID_DIALOG, title, wxDefaultPosition, wxSize(400, 300),
                     wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMAXIMIZE_BOX | wxRESIZE_BORDER);
    CreateControls();
    FinishDialogLayout(this);
    Centre(wxBOTH);
    // The layout is fitted first, then the dialog is maximized.
    Maximize(true);

    // The grid gets its columns only after CreateControls has made it. Ticks are stored as "1" and
    // "0", and page numbers in columns 3 and 4 count from 1.
    m_grid->CreateGrid(0, 5);
    m_grid->EnableDragGridSize(false);
    m_grid->EnableDragRowSize(false);
    m_grid->EnableDragCell(false);
    m_grid->SetColLabelValue(0, _("Material"));
    m_grid->SetColLabelValue(1, _("Yes/No cut"));
    m_grid->SetColLabelValue(2, _("Total page"));
    m_grid->SetColLabelValue(3, _("Begin page"));
    m_grid->SetColLabelValue(4, _("Stop page"));
    ShowColumnCaptions(m_grid);
    // Without a task the grid stays empty.
    if (CMarkData* task = Task())
    {
        wxArrayString names;
        task->GetMarksName(&names);
        // With fromTask set, only the task's current marker is ticked.
        for (const wxString& name : names)
            AddMaterialRow(name, true, false);
    }
    return true;
}

void CCutMarkDlg::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    wxBoxSizer* inner = new wxBoxSizer(wxVERTICAL);
    top->Add(inner, 1, wxEXPAND | wxALL, 5);

    m_grid = new wxGrid(this, ID_GRID, wxDefaultPosition, wxSize(450, 120), wxHSCROLL | wxVSCROLL | wxSUNKEN_BORDER);
    m_grid->SetDefaultColSize(80);
    m_grid->SetDefaultRowSize(18);
    m_grid->SetColLabelSize(20);
    m_grid->SetRowLabelSize(40);
    inner->Add(m_grid, 0, wxEXPAND | wxALL, 5);

    // The tools have text and no icons. Their check and enable states come only from the UpdateUI
    // handlers below.
    wxToolBar* tools =
        new wxToolBar(this, ID_TOOLBAR, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_FLAT | wxTB_TEXT |
                                                                              wxTB_NOICONS | wxTB_NODIVIDER);
    tools->AddCheckTool(ID_PATHEDIT, Translated("路径编辑"), wxNullBitmap);
    tools->AddCheckTool(ID_ZOOMPAN, Translated("缩放平移"), wxNullBitmap);
    tools->AddCheckTool(ID_SETORDER, Translated("设置顺序"), wxNullBitmap);
    tools->AddCheckTool(ID_SWAPORDER, Translated("交换顺序"), wxNullBitmap);
    tools->AddCheckTool(ID_SETSTART, Translated("设置起点及方向"), wxNullBitmap);
    tools->Realize();
    inner->Add(tools, 0, wxEXPAND | wxALL, 5);

    m_preview = new CPlotterView(this);
    m_preview->SetSize(600, 200);
    m_preview->SetMinSize(wxSize(600, 200));
    // The preview is the only stretching child, so it takes all spare height.
    inner->Add(m_preview, 1, wxEXPAND | wxALL, 5);

    // This strip holds the status text, the gauge and Cancel. It stays hidden until an output
    // shows it.
    m_progress = new wxPanel(this, ID_PROGRESS);
    wxBoxSizer* strip = new wxBoxSizer(wxHORIZONTAL);
    m_progress->SetSizer(strip);
    m_status = new wxStaticText(m_progress, ID_STATUS, wxString());
    strip->Add(m_status, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_gauge = new wxGauge(m_progress, ID_GAUGE, 100, wxDefaultPosition, wxDefaultSize, wxGA_HORIZONTAL | wxGA_SMOOTH);
    strip->Add(m_gauge, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    strip->Add(new wxButton(m_progress, ID_CANCEL, _("&Cancel")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    inner->Add(m_progress, 0, wxEXPAND | wxALL, 5);
    m_progress->Hide();

    top->Add(new wxStaticLine(this, ID_LINE, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
             wxEXPAND | wxALL, 5);

    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row, 0, wxEXPAND | wxALL, 5);
    m_output = new wxButton(this, ID_OUTPUT, _("&Output"));
    m_netCut = new wxButton(this, ID_NETCUT, _("&Net cut"));
    m_writeFile = new wxButton(this, ID_WRITEFILE, _("&Write file"));
    m_setup = new wxButton(this, ID_SETUP, _("CutMachine &setup"));
    m_styleLabel = new wxStaticText(this, ID_STYLELABEL, _("CutStyle"));
    m_styleChoice = new wxChoice(this, ID_STYLE);
    m_quit = new wxButton(this, ID_QUIT, _("&Quit"));
    for (wxWindow* w : {static_cast<wxWindow*>(m_output), static_cast<wxWindow*>(m_netCut),
                        static_cast<wxWindow*>(m_writeFile), static_cast<wxWindow*>(m_setup),
                        static_cast<wxWindow*>(m_styleLabel), static_cast<wxWindow*>(m_styleChoice)})
        row->Add(w, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // A stretching spacer pushes Quit to the right edge.
    row->Add(5, 5, 1, wxALL, 5);
    row->Add(m_quit, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    // The style choice is only shown for the lasers, and FillStyleChoice is only reached from here
    // for them.
    if (m_kind < 1)
    {
        m_styleLabel->Hide();
        m_styleChoice->Hide();
    }
    else
    {
        m_setup->SetLabel(_("LaserMachine &setup"));
        FillStyleChoice();
    }
}

void CCutMarkDlg::FillStyleChoice()
{
    wxArrayString names;
    wxString current;
    // Kind 1 lists the Laser6535 styles; any other kind lists the auri-laser styles.
    if (m_kind == 1)
    {
        GetAllLaser6535Configs(names);
        current = GetDefaultLaser6535Config();
    }
    else
    {
        GetAllAuriLaserConfigs(names);
        current = GetDefaultAuriLaserConfig();
    }
    m_styleChoice->Set(names);
    m_styleChoice->SetStringSelection(current);
}

// The row is matched by the task's material name, so adding a name twice refreshes the first row
// instead of adding another.
void CCutMarkDlg::AddMaterialRow(const wxString& material, bool fromTask, bool cut)
{
    COneMark* mark = nullptr;
    CMarkData* task = nullptr;
    if (fromTask)
    {
        task = Task();
        mark = task ? task->GetMark(material) : nullptr;
    }
    int row = 0;
    while (row < m_grid->GetNumberRows() && GetRowMaterial(row) != material)
        ++row;
    if (row == m_grid->GetNumberRows())
    {
        // m_rowMaterials grows together with the grid, which keeps row index and material in step.
        m_grid->AppendRows(1);
        m_rowMaterials.resize(size_t(row) + 1);
        m_rowMaterials[size_t(row)] = material;
        // The name and the total are read-only. Only the tick and the page range can be edited.
        m_grid->SetReadOnly(row, 0);
        m_grid->SetReadOnly(row, 2);
        m_grid->SetCellRenderer(row, 1, new wxGridCellBoolRenderer);
        m_grid->SetCellEditor(row, 1, NewTickEditor());
        for (int col = 2; col <= 4; ++col)
        {
            m_grid->SetCellRenderer(row, col, new wxGridCellNumberRenderer);
            m_grid->SetCellEditor(row, col, new wxGridCellNumberEditor);
        }
        m_grid->SetCellAlignment(row, 0, wxALIGN_LEFT, wxALIGN_CENTRE);
        for (int col = 1; col <= 4; ++col)
            m_grid->SetCellAlignment(row, col, wxALIGN_CENTRE, wxALIGN_CENTRE);
    }
    // The grid shows the name as CPiece::ShownMaterial renders it, while m_rowMaterials keeps the
    // task's name for lookups.
    m_grid->SetCellValue(row, 0, CPiece::ShownMaterial(material));
    // With fromTask, the cut argument is ignored. The row is ticked only when the task has this
    // marker and it is the current one.
    if (fromTask)
        cut = mark && task->GetCurMark() == mark;
    m_grid->SetCellValue(row, 1, cut ? wxS("1") : wxS("0"));
    // The range is reset to all pages. For example, 3 pages gives total 3, begin 1 and stop 3, and
    // 0 pages gives 0, 0 and 0.
    const int pages = GetPageCount(material);
    m_grid->SetCellValue(row, 2, wxString::Format(wxS("%d"), pages));
    m_grid->SetCellValue(row, 3, wxString::Format(wxS("%d"), pages > 0 ? 1 : 0));
    m_grid->SetCellValue(row, 4, wxString::Format(wxS("%d"), pages));
}

wxString CCutMarkDlg::GetRowMaterial(int row) const
{
    // Out-of-range rows, including -1, give an empty name.
    return row >= 0 && size_t(row) < m_rowMaterials.size() ? m_rowMaterials[size_t(row)] : wxString();
}

double CCutMarkDlg::GetPageLengthCm() const
{
    CMarkData* task = Task();
    // The task's page length is in metres here, scaled by 100 to cm.
    if (task && task->IsAutoPage())
        return double(task->GetPageLength()) * 100;
    if (m_kind < 1)
    {
        const CUTCONFIG* c = GetCutConfig();
        // The cutting machine's page is the number after the 'x' in its model string: "160x100"
        // gives 100 cm. A model with no such number gives 0, which GetPageCount treats as no
        // pages.
        return std::atof(AfterX(c->GetModelString(c->m_nModel)).utf8_str().data());
    }
    // The table length is in mm, since 0.1 turns it into cm; LaserTable uses 0.001 for metres.
    return double(LaserConfig(m_kind)->m_fTableLength) * 0.1;
}

int CCutMarkDlg::GetPageCount(const wxString& material)
{
    CMarkData* task = Task();
    COneMark* mark = task ? task->GetMark(material) : nullptr;
    if (!mark)
        return 0;
    const double page = GetPageLengthCm();
    // No page length gives no pages rather than a division by zero.
    if (!(page > 0) || !std::isfinite(page))
        return 0;
    // The marker length is scaled from metres to cm.
    const double length = double(mark->GetMarkLength()) * 100;
    // This is a ceiling division. A 250 cm marker on 100 cm pages gives whole 2, and 200 < 250
    // adds one for 3 pages; exactly 200 cm gives 2.
    const double whole = std::trunc(length / page);
    // A NaN or huge ratio fails this test and gives 0 instead of overflowing the int conversion.
    if (!(whole < 1e6))
        return 0;
    const int n = int(whole);
    return n * page < length ? n + 1 : n;
}

void CCutMarkDlg::BuildPageList(wxPlotList& list)
{
    wxBusyCursor busy;
    list.Empty();
    for (int row = 0; row < m_grid->GetNumberRows(); ++row)
    {
        // Rows that are unticked or have no pages add no record.
        if (m_grid->GetCellValue(row, 1) != wxS("1") || wxAtoi(m_grid->GetCellValue(row, 2)) <= 0)
            continue;
        PLOTFILE record;
        record.Init();
        record.SetName(GetRowMaterial(row));
        // Page numbers from the grid become 0-based blocks: begin 1 and stop 3 give blocks 0 to 2.
        record.m_nFirstBlock = wxAtoi(m_grid->GetCellValue(row, 3)) - 1;
        record.m_nLastBlock = wxAtoi(m_grid->GetCellValue(row, 4)) - 1;
        record.m_bRotate90 = 0;
        record.m_bVertMirror = 0;
        record.m_nValue = 1;
        record.m_fValue = 0.0f;
        record.m_nValue2 = 0;
        list.Add(record);
    }
}

void CCutMarkDlg::MakeCutterConfig(PLOTTERCONFIG& out)
{
    const CUTCONFIG& c = *GetCutConfig();
    const wxString model = c.GetModelString(c.m_nModel);
    // atoi stops at the 'x', so "160x100" gives width 160 and length 100. Both are scaled by 0.01
    // below, so 160 becomes 1.6.
    const int width = std::atoi(model.utf8_str().data());
    const int length = std::atoi(AfterX(model).utf8_str().data());
    out.Init();
    out.m_nLanguage = c.m_nLanguage;
    // The copy is cut at the destination's size and then forced to end in a terminator, even when
    // the source fills the buffer.
    std::memcpy(out.m_szName, c.m_szName, sizeof out.m_szName);
    out.m_szName[sizeof out.m_szName - 1] = 0;
    out.m_nReserved = 0;
    out.m_fFactorX = c.m_fFactorX;
    out.m_fFactorY = c.m_fFactorY;
    out.m_fWidth = float(width * 0.01);
    out.m_nSpeed = c.m_nSpeed;
    out.m_nPressure = c.m_nPressure;
    out.m_nAcceleration = c.m_nAcceleration;
    out.m_nPenDownDelay = c.m_nPenDownDelay;
    out.m_nPenUpDelay = c.m_nPenUpDelay;
    out.m_nResolution = c.m_nResolution;
    out.m_fBlockLength = float(length * 0.01);
    out.m_nDrawPen = c.m_nDrawTool;
    out.m_nCutPen = c.m_nCutTool;
    out.m_nKnifePen = c.m_nCutTool + 100;
    out.m_fKnifeExtend = c.m_fKnifeExtend;
    out.m_bCutDraw = 0;
}

void CCutMarkDlg::LaserTable(PLOTTERCONFIG& config) const
{
    // The table sizes in mm become the metres of m_fWidth and m_fBlockLength. The resolution of
    // 1000 matches the scale ShowMaterial uses for laser lines.
    const LASERCONFIG* laser = LaserConfig(m_kind);
    config.m_fFactorX = config.m_fFactorY = 1.0f;
    config.m_fWidth = laser->m_fTableWidth * 0.001f;
    config.m_fBlockLength = laser->m_fTableLength * 0.001f;
    config.m_nResolution = 1000;
    config.m_fKnifeExtend = 0;
}

void CCutMarkDlg::ShowMaterial(const wxString& material)
{
    PLOTTERCONFIG config;
    // The order of overrides matters: cutter settings first, then the laser table, then the task's
    // automatic page length, which wins over both.
    MakeCutterConfig(config);
    CMarkData* task = Task();
    if (m_kind >= 1)
        LaserTable(config);
    if (task && task->IsAutoPage())
        config.m_fBlockLength = task->GetPageLength();
    // An empty name clears the preview but still gives it the page configuration.
    if (material.empty())
    {
        m_preview->SetData(nullptr, nullptr, wxString(), false, false, false, &config, true);
        return;
    }
    CPieceDataArrayPtr* order = GetCutOrder(material);
    CPolylineIArray lines;
    if (m_kind < 1)
    {
        CPolylineIArray cut, draw;
        MakeMaterialLines(material, cut, draw);
        // Drawn lines are added before cut lines, so the preview draws them first.
        draw.SetPenNo(config.m_nDrawPen);
        cut.SetPenNo(config.m_nCutPen);
        lines.Append(draw);
        lines.Append(cut);
    }
    else
    {
        CPolylineFArray cm;
        MakeMaterialFloatLines(material, cm);
        // One cm is 0.39370078 inch, at 1000 units per inch: 2.54 cm maps to 1000.
        const double scale = 1000 * 0.39370078;
        for (unsigned i = 0; i < cm.GetCount(); ++i)
        {
            CPolylineI line;
            for (int k = 0; k < cm[i].GetCount(); ++k)
            {
                float x = 0, y = 0;
                cm[i].GetPoint(k, x, y);
                line.AddPoint(RoundToInt(x * scale), RoundToInt(y * scale));
            }
            // Each laser line gets its pen from its own cut flag.
            line.SetPenNo(cm[i].IsCut() ? config.m_nCutPen : config.m_nDrawPen);
            lines.AddPolyline(std::move(line));
        }
    }
    // The order pointer points into m_cutOrders, so reordering in the preview edits the cached
    // order in place. It is null when the task has no such marker.
    m_preview->SetData(order, &lines, material, false, false, true, &config, true);
}

void CCutMarkDlg::EnableControls(bool enable)
{
    // OnClose reads the grid's enabled state to tell whether an output is running. Net cut and
    // Write file are not touched here.
    m_grid->Enable(enable);
    m_output->Enable(enable);
    m_setup->Enable(enable);
    m_quit->Enable(enable);
}

void CCutMarkDlg::RefreshRows()
{
    for (int row = 0; row < m_grid->GetNumberRows(); ++row)
        AddMaterialRow(GetRowMaterial(row), false, m_grid->GetCellValue(row, 1) == wxS("1"));
}

// ---- events

void CCutMarkDlg::OnClose(wxCloseEvent& event)
{
    // Closing is refused while the grid is disabled, that is while an output runs.
    if (m_grid && !m_grid->IsEnabled())
    {
        event.Veto();
        return;
    }
    event.Skip();
}

void CCutMarkDlg::OnCellLeftClick(wxGridEvent& event)
{
    const int row = event.GetRow();
    // A click outside the rows gives an empty name and clears the preview.
    ShowMaterial(GetRowMaterial(row));
    // One click ticks or unticks a row.
    if (!TickOnClick(m_grid, event))
        event.Skip();
}

void CCutMarkDlg::OnCellChange(wxGridEvent& event)
{
    const int row = event.GetRow();
    const int col = event.GetCol();
    // Only the begin and stop columns are clamped. The tick column is left to its editor.
    if (row < 0 || row >= m_grid->GetNumberRows() || (col != 3 && col != 4))
        return;
    const int total = wxAtoi(m_grid->GetCellValue(row, 2));
    const int begin = wxAtoi(m_grid->GetCellValue(row, 3));
    const int stop = wxAtoi(m_grid->GetCellValue(row, 4));
    int value = 0;
    if (col == 3)
        value = total == 0 ? 0 : begin <= 0 ? 1 : begin >= total ? total : begin;
    else
        value = total == 0 ? 0 : stop < begin ? begin : stop >= total ? total : stop;
    m_grid->SetCellValue(row, col, wxString::Format(wxS("%d"), value));
}

// The preview's order editing is off while an output runs: the worker
// reads the cut orders the preview edits.
void CCutMarkDlg::OnPathEdit(wxCommandEvent&)
{
    // Toggles the path view; the three order tools are enabled only in path view.
    m_preview->SetPathView(!m_preview->IsPathView());
}

void CCutMarkDlg::OnPathEditUpdateUI(wxUpdateUIEvent& event)
{
    event.Check(m_preview && m_preview->IsPathView());
}

void CCutMarkDlg::OnZoomPan(wxCommandEvent&)
{
    m_preview->SetEditMode(CPlotterView::EDIT_ZOOM);
}

void CCutMarkDlg::OnZoomPanUpdateUI(wxUpdateUIEvent& event)
{
    // Zoom and pan stay available during a run, since they do not change the cut orders.
    event.Enable(m_preview && m_preview->IsPathView());
    event.Check(m_preview && m_preview->GetEditMode() == CPlotterView::EDIT_ZOOM);
}

void CCutMarkDlg::OnSetOrder(wxCommandEvent&)
{
    // The run is checked here as well as in the UpdateUI handler, so the mode cannot switch while
    // a worker reads the orders.
    if (!m_running)
        m_preview->SetEditMode(CPlotterView::EDIT_ORDER);
}

void CCutMarkDlg::OnSetOrderUpdateUI(wxUpdateUIEvent& event)
{
    event.Enable(m_preview && m_preview->IsPathView() && !m_running);
    event.Check(m_preview && m_preview->GetEditMode() == CPlotterView::EDIT_ORDER);
}

void CCutMarkDlg::OnSwapOrder(wxCommandEvent&)
{
    if (!m_running)
        m_preview->SetEditMode(CPlotterView::EDIT_SWAP);
}

void CCutMarkDlg::OnSwapOrderUpdateUI(wxUpdateUIEvent& event)
{
    event.Enable(m_preview && m_preview->IsPathView() && !m_running);
    event.Check(m_preview && m_preview->GetEditMode() == CPlotterView::EDIT_SWAP);
}

void CCutMarkDlg::OnSetStart(wxCommandEvent&)
{
    if (!m_running)
        m_preview->SetEditMode(CPlotterView::EDIT_START);
}

void CCutMarkDlg::OnSetStartUpdateUI(wxUpdateUIEvent& event)
{
    event.Enable(m_preview && m_preview->IsPathView() && !m_running);
    event.Check(m_preview && m_preview->GetEditMode() == CPlotterView::EDIT_START);
}

void CCutMarkDlg::OnCancel(wxCommandEvent&)
{
    // The running worker reads this flag. It also disables Cancel through OnCancelUpdateUI.
    m_cancel = true;
}

void CCutMarkDlg::OnCancelUpdateUI(wxUpdateUIEvent& event)
{
    event.Enable(!m_cancel);
}

void CCutMarkDlg::OnSetup(wxCommandEvent&)
{
    if (m_kind == 0)
    {
        // A cancelled cutting-machine set-up changes nothing.
        if (!ShowCutSetDlg(this))
            return;
        // The page length may have changed, so the rows and the shown material are rebuilt.
        RefreshRows();
        ShowMaterial(m_preview->GetMarkName());
        return;
    }
    if (m_kind != 1 && m_kind != 2)
        return;
    // The default style's name is noted before the set-up dialog, which may change the list of
    // styles.
    const wxString remembered = m_kind == 1 ? GetDefaultLaser6535Config() : GetDefaultAuriLaserConfig();
    if (m_kind == 1)
        ShowLaser6535Dlg(this);
    else
        ShowAuriLaserDlg(this);
    wxArrayString names;
    if (m_kind == 1)
        GetAllLaser6535Configs(names);
    else
        GetAllAuriLaserConfigs(names);
    m_styleChoice->Set(names);
    wxString name = remembered;
    // If the remembered style is gone, the first remaining one is used. An empty list leaves the
    // name as it was.
    if (names.Index(name) == wxNOT_FOUND && !names.empty())
        name = names[0];
    m_styleChoice->SetStringSelection(name);
    if (m_kind == 1)
        SetDefaultLaser6535Config(name);
    else
        SetDefaultAuriLaserConfig(name);
    // Rows are refreshed because the table length, and with it the page count, may have changed.
    RefreshRows();
    PLOTTERCONFIG config;
    MakeCutterConfig(config);
    const LASERCONFIG* laser = LaserConfig(m_kind);
    config.m_fWidth = laser->m_fTableWidth * 0.001f;
    config.m_fBlockLength = laser->m_fTableLength * 0.001f;
    CMarkData* task = Task();
    if (task && task->IsAutoPage())
        config.m_fBlockLength = task->GetPageLength();
    config.m_nResolution = 1000;
    // This is a local copy, so SetData is not handed lines that belong to the preview it is
    // refilling. The preview keeps its pieces and order, and only its page configuration changes.
    const CPolylineIArray blocks = m_preview->GetBlockLines();
    m_preview->SetData(m_preview->GetPieces(), &blocks, m_preview->GetMarkName(), false, false, true, &config,
                       true);
}

void CCutMarkDlg::OnCutStyleSelected(wxCommandEvent&)
{
    const int selection = m_styleChoice->GetSelection();
    // The style is stored as the default by its index in the choice.
    if (m_kind == 1)
        SetDefaultLaser6535Config(selection);
    else if (m_kind == 2)
        SetDefaultAuriLaserConfig(selection);
}

void CCutMarkDlg::OnQuit(wxCommandEvent&)
{
    // The dialog is run modally and ends with ID_QUIT; Quit is disabled while a run is in
    // progress.
    EndModal(ID_QUIT);
}

CMarkData* CCutMarkDlg::Task()
{
    // There is no task when the running application is not a CMarkApp.
    CMarkApp* app = dynamic_cast<CMarkApp*>(wxTheApp);
    return app ? app->GetMarkDataManage().GetMarkData() : nullptr;
}

CPieceDataArrayPtr* CCutMarkDlg::GetCutOrder(const wxString& material)
{
    // Later calls return the same pointer, so edits made through it persist.
    auto found = m_cutOrders.find(material);
    if (found != m_cutOrders.end())
        return &found->second->order;
    CMarkData* task = Task();
    COneMark* mark = task ? task->GetMark(material) : nullptr;
    // A missing marker caches nothing, so a later call tries again.
    if (!mark)
        return nullptr;
    std::unique_ptr<CutOrder> made(new CutOrder);
    mark->GetSortMarkPieces(made->pieces);
    // The order starts as the marker's sorted pieces and points into the CutOrder's own copies.
    for (size_t i = 0; i < made->pieces.GetCount(); ++i)
        made->order.Add(&made->pieces[i]);
    CPieceDataArrayPtr* order = &made->order;
    // The pointer taken before the move stays valid, because the map holds the CutOrder through a
    // unique_ptr.
    m_cutOrders[material] = std::move(made);
    return order;
}

int CCutMarkDlg::CopyCutOrder(const wxString& material, CPieceDataArrayPtr& out)
{
    out.Empty();
    const CPieceDataArrayPtr* order = GetCutOrder(material);
    if (!order)
        return 0;
    // Only the pointer list is copied. The pointers still refer to the cached pieces.
    out = *order;
    return int(out.GetCount());
}

int CCutMarkDlg::GetPiecesInRect(const wxString& material, CPieceDataArrayPtr& out, float x1, float y1, float x2,
                                 float y2)
{
    out.Empty();
    // The corners are normalized: (5, 2) and (1, 0) become the rectangle (1, 0) to (5, 2).
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    // Growing by 0.1 cm on each side turns (1, 0) to (5, 2) into (0.9, -0.1) to (5.1, 2.1).
    CPieceData page = CMarkAction::RectangleShape(x1 - 0.1f, y1 - 0.1f, x2 + 0.1f, y2 + 0.1f);
    CPieceDataArrayPtr order;
    CopyCutOrder(material, order);
    // Walking the copied order keeps the result in cut order.
    for (size_t i = 0; i < order.GetCount(); ++i)
        if (CMarkAction::IsOverlapped(order[i], &page))
            out.Add(order[i]);
    return int(out.GetCount());
}
