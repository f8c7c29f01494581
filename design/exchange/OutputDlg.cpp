/*
 * Builds and runs the output dialog: two boxes that move sizes and pieces between a left and a
 * right list, an edition choice, fit buttons, output buttons and a device choice, all above a
 * preview canvas. Create fills the right lists from the open garment, so every size and piece
 * starts out chosen, fills the device choice and then calls GenData. Every move between lists and
 * every edition change goes through GenData, which rebuilds m_data from the right lists, lays it
 * out with ArrangePieces and hands it to the preview. Update-UI handlers enable the arrow buttons
 * by list contents, and the output buttons only while both right lists hold entries. The two print
 * buttons write a spool file, hand it to the main window's plot thread and end the modal loop with
 * PRINTED.
 */
#include "design/exchange/OutputDlg.h"

#include <wx/app.h>
#include <wx/busyinfo.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/toplevel.h>

#include "shell/AppDialog.h"
#include "shell/IconResource.h"
#include "design/app/DesignApp.h"
#include "design/app/MainFrame.h"
#include "design/exchange/GridPreviewWnd.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/garment/Column.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/history/ActionList.h"
#include "garvel/marker/PieceData.h"
#include "output/Devices.h"
#include "shell/AskPlotFileName.h"

wxIMPLEMENT_DYNAMIC_CLASS(COutputDlg, wxDialog);

const long COutputDlg::Style =
    wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxRESIZE_BORDER | wxCLIP_CHILDREN;

// The arrow buttons of both boxes share four update handlers, which tell the size box from the
// piece box only by the event id, through ListOf.
wxBEGIN_EVENT_TABLE(COutputDlg, wxDialog)
    EVT_BUTTON(ID_SIZE_ADD_ALL, COutputDlg::OnAddAllSizes)
    EVT_BUTTON(ID_SIZE_ADD_ONE, COutputDlg::OnAddOneSize)
    EVT_BUTTON(ID_SIZE_REMOVE_ONE, COutputDlg::OnRemoveOneSize)
    EVT_BUTTON(ID_SIZE_REMOVE_ALL, COutputDlg::OnRemoveAllSizes)
    EVT_BUTTON(ID_PIECE_ADD_ALL, COutputDlg::OnAddAllPieces)
    EVT_BUTTON(ID_PIECE_ADD_ONE, COutputDlg::OnAddOnePiece)
    EVT_BUTTON(ID_PIECE_REMOVE_ONE, COutputDlg::OnRemoveOnePiece)
    EVT_BUTTON(ID_PIECE_REMOVE_ALL, COutputDlg::OnRemoveAllPieces)
    EVT_UPDATE_UI(ID_SIZE_ADD_ALL, COutputDlg::OnUpdateAddAll)
    EVT_UPDATE_UI(ID_PIECE_ADD_ALL, COutputDlg::OnUpdateAddAll)
    EVT_UPDATE_UI(ID_SIZE_ADD_ONE, COutputDlg::OnUpdateAddOne)
    EVT_UPDATE_UI(ID_PIECE_ADD_ONE, COutputDlg::OnUpdateAddOne)
    EVT_UPDATE_UI(ID_SIZE_REMOVE_ONE, COutputDlg::OnUpdateRemoveOne)
    EVT_UPDATE_UI(ID_PIECE_REMOVE_ONE, COutputDlg::OnUpdateRemoveOne)
    EVT_UPDATE_UI(ID_SIZE_REMOVE_ALL, COutputDlg::OnUpdateRemoveAll)
    EVT_UPDATE_UI(ID_PIECE_REMOVE_ALL, COutputDlg::OnUpdateRemoveAll)
    EVT_RADIOBOX(ID_EDITION, COutputDlg::OnEdition)
    EVT_BUTTON(ID_FIT_WIDTH, COutputDlg::OnFitWidth)
    EVT_BUTTON(ID_FIT_GLOBAL, COutputDlg::OnFitGlobal)
    EVT_BUTTON(wxID_PRINT, COutputDlg::OnOfflinePrint)
    EVT_BUTTON(ID_NET_PRINT, COutputDlg::OnNetPrint)
    EVT_BUTTON(ID_WRITE_FILE, COutputDlg::OnWriteFile)
    EVT_UPDATE_UI(wxID_PRINT, COutputDlg::OnUpdateOutput)
    EVT_UPDATE_UI(ID_NET_PRINT, COutputDlg::OnUpdateOutput)
    EVT_UPDATE_UI(ID_WRITE_FILE, COutputDlg::OnUpdateOutput)
    EVT_BUTTON(wxID_PRINT_SETUP, COutputDlg::OnSetupPlotter)
    EVT_CHOICE(ID_DEVICE, COutputDlg::OnDeviceSelected)
    EVT_BUTTON(wxID_EXIT, COutputDlg::OnQuit)
wxEND_EVENT_TABLE()

COutputDlg::COutputDlg()
{
    // The default constructor leaves creation to a later Create call; Init nulls the control
    // pointers so that IsSlot and the update handlers see null until CreateControls has run.
    Init();
}

COutputDlg::COutputDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                       const wxSize& size, long style)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

COutputDlg::~COutputDlg()
{
    // Frees the plot data that the last GenData built.
    m_data.Destroy();
}

void COutputDlg::Init()
{
    m_sizeLeft = nullptr;
    m_sizeRight = nullptr;
    m_pieceLeft = nullptr;
    m_pieceRight = nullptr;
    m_edition = nullptr;
    m_outputColumn = nullptr;
    m_netPrint = nullptr;
    m_writeFile = nullptr;
    m_setupPlotter = nullptr;
    m_device = nullptr;
    m_preview = nullptr;
}

CGarment* COutputDlg::Garment()
{
    // Null when no garment is open; Create, GenData and MakePlotPolylines all check for that.
    return CDesignApp::GetOpenGarment();
}

bool COutputDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                        const wxSize& size, long style)
{
    // When the base dialog cannot be created, no controls exist and the caller gets false.
    if (!CreateAppDialog(*this, parent, id, caption, pos, size, style, wxS("COutputDlg")))
        return false;
    CreateControls();
    // The program's icon (GARMENTICON) is the main window's.
    if (auto* top = dynamic_cast<wxTopLevelWindow*>(wxTheApp ? wxTheApp->GetTopWindow() : nullptr))
        if (top != this)
            SetIcons(top->GetIcons());
    // Makes the sizer's minimum size the dialog's minimum size before the dialog is centred and
    // maximized.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    FitTitle(this);
    Centre();
    Maximize();

    FillDevices();
    if (CGarment* garment = Garment())
    {
        // With a table of 5 columns, i runs from 0 to 3, so four sizes are listed.
        const CGrid* table = garment->GetSizeGrid();
        // The table's last column is its placeholder, not a size.
        for (int i = 0; i + 1 < table->GetColumnCount(); ++i)
            m_sizeRight->Append(table->GetColumn(i)->GetName());
        wxArrayString pieces;
        // With no drawing data the name array stays empty, the piece list starts empty and the
        // output buttons stay disabled.
        if (const CDataManage* shown = garment->GetActionList()->GetDM())
            shown->GetPiecesName(&pieces);
        m_pieceRight->Append(pieces);
    }
    // Runs also without a garment, which hands the preview empty plot data.
    GenData();
    return true;
}

void COutputDlg::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row, 0, wxGROW | wxALL, 5);

    const auto tip = [](wxWindow* w, const wxString& text) {
        w->SetToolTip(text);
        w->SetHelpText(text);
    };
    // A box of two lists with the four arrow buttons between them.
    const auto transfer = [&](const wxString& title, int leftId, int rightId, const int (&buttons)[4],
                              wxListBox*& left, wxListBox*& right) {
        wxStaticBoxSizer* box = new wxStaticBoxSizer(wxHORIZONTAL, this, title);
        row->Add(box, 0, wxGROW | wxALL, 5);
        // Extended selection lets the user pick several entries with Shift or Ctrl; MoveEntries
        // moves them all through GetSelections.
        left = new wxListBox(box->GetStaticBox(), leftId, wxDefaultPosition, wxSize(80, -1), 0, nullptr,
                             wxLB_EXTENDED);
        box->Add(left, 0, wxGROW | wxALL, 5);
        wxBoxSizer* arrows = new wxBoxSizer(wxVERTICAL);
        box->Add(arrows, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        const char* labels[4] = {">>", ">", "<", "<<"};
        const wxString tips[4] = {_("Add all"), _("Add one"), _("Remove one"), _("Remove all")};
        for (int i = 0; i < 4; ++i)
        {
            wxButton* b = new wxButton(box->GetStaticBox(), buttons[i], wxString::FromAscii(labels[i]),
                                       wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
            tip(b, tips[i]);
            arrows->Add(b, 0, wxGROW | wxALL, 2);
        }
        right = new wxListBox(box->GetStaticBox(), rightId, wxDefaultPosition, wxSize(80, -1), 0, nullptr,
                              wxLB_EXTENDED);
        box->Add(right, 0, wxGROW | wxALL, 5);
        // A double click moves the clicked list's selection to the other list; OnListDClick tells
        // the four lists apart by their ids.
        for (wxListBox* list : {left, right})
            list->Bind(wxEVT_LISTBOX_DCLICK, &COutputDlg::OnListDClick, this);
    };
    transfer(_("Size"), ID_SIZE_LEFT, ID_SIZE_RIGHT,
             {ID_SIZE_ADD_ALL, ID_SIZE_ADD_ONE, ID_SIZE_REMOVE_ONE, ID_SIZE_REMOVE_ALL}, m_sizeLeft, m_sizeRight);
    transfer(_("Piece"), ID_PIECE_LEFT, ID_PIECE_RIGHT,
             {ID_PIECE_ADD_ALL, ID_PIECE_ADD_ONE, ID_PIECE_REMOVE_ONE, ID_PIECE_REMOVE_ALL}, m_pieceLeft,
             m_pieceRight);

    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    row->Add(column, 0, wxGROW | wxALL, 5);
    const wxString editions[2] = {_("&Slot"), _("&Cleanlily")};
    // Index 0 must stay "&Slot": IsSlot reads selection 0 as the seam-line edition.
    m_edition = new wxRadioBox(this, ID_EDITION, _("Edition"), wxDefaultPosition, wxDefaultSize, 2, editions, 1,
                               wxRA_SPECIFY_COLS);
    m_edition->SetSelection(0);
    column->Add(m_edition, 0, wxGROW | wxALL, 5);
    column->Add(new wxButton(this, ID_FIT_WIDTH, _("Fit width")), 0, wxGROW | wxALL, 5);
    column->Add(new wxButton(this, ID_FIT_GLOBAL, _("Fit global")), 0, wxGROW | wxALL, 5);

    m_outputColumn = new wxBoxSizer(wxVERTICAL);
    row->Add(m_outputColumn, 0, wxGROW | wxALL, 5);
    m_outputColumn->Add(new wxButton(this, wxID_PRINT, _("&Offline print")), 0, wxGROW | wxALL, 2);
    m_netPrint = new wxButton(this, ID_NET_PRINT, _("&Net print"));
    m_outputColumn->Add(m_netPrint, 0, wxGROW | wxALL, 2);
    m_writeFile = new wxButton(this, ID_WRITE_FILE, _("&Write file"));
    // Makes "&Write file" the button that Enter presses.
    m_writeFile->SetDefault();
    m_outputColumn->Add(m_writeFile, 0, wxGROW | wxALL, 2);
    m_setupPlotter = new wxButton(this, wxID_PRINT_SETUP, _("&Setup plotter"));
    m_outputColumn->Add(m_setupPlotter, 0, wxGROW | wxALL, 2);
    m_device = new wxChoice(this, ID_DEVICE, wxDefaultPosition, wxSize(100, -1));
    m_outputColumn->Add(m_device, 0, wxGROW | wxALL, 2);
    m_outputColumn->AddStretchSpacer();
    m_outputColumn->Add(new wxButton(this, wxID_EXIT, _("&Quit")), 0, wxGROW | wxALL, 2);

    wxStaticBoxSizer* previewBox = new wxStaticBoxSizer(wxVERTICAL, this, _("Print preview"));
    top->Add(previewBox, 1, wxGROW | wxALL, 5);
    // Proportion 1 in the static box lets the preview take all spare height, with 200 pixels as
    // its starting height.
    m_preview = new CGridPreviewWnd(previewBox->GetStaticBox(), ID_PREVIEW, wxDefaultPosition, wxSize(-1, 200),
                                    wxCLIP_CHILDREN, wxS("GLCanvas"));
    m_preview->SetForegroundColour(*wxWHITE);
    m_preview->SetBackgroundColour(*wxBLACK);
    previewBox->Add(m_preview, 1, wxGROW | wxALL, 5);
    m_preview->SetFocus();
}

void COutputDlg::FillDevices()
{
    wxArrayString devices;
    GetAllDevices(devices);
    m_device->Clear();
    m_device->Append(devices);
    // A default device name that is not in the list leaves the choice with no selection.
    m_device->SetStringSelection(GetDefaultDevice());
}

bool COutputDlg::IsSlot() const
{
    // Before CreateControls has made the radio box, the edition counts as "&Slot".
    return !m_edition || m_edition->GetSelection() == 0;
}

wxArrayString COutputDlg::Texts(const wxListBox* list)
{
    // The entries in list order; the order of the right piece list sets the layout order in
    // ArrangePieces.
    return list->GetStrings();
}

// ---------------------------------------------------------------- plot data

void COutputDlg::GenData()
{
    // The busy message stays on screen until busy goes out of scope at the end of GenData.
    wxBusyInfo busy(_("Now is generating grid data ..."), this);
    // Emptied first, so that no pieces from the former lists remain, even when no garment is open.
    m_data.Destroy();
    const bool slot = IsSlot();
    if (CGarment* garment = Garment())
    {
        const CDesignApp* app = CDesignApp::Running();
        // The running app's ShowSew setting is passed on; without an app object true is used.
        m_data.GenData(garment, Texts(m_pieceRight), Texts(m_sizeRight), slot, true, app ? app->ShowSew : true);
    }
    ArrangePieces();
    // The preview is given a pointer to m_data together with the edition, so it draws the data
    // this dialog owns.
    if (m_preview)
        m_preview->SetData(&m_data, slot);
}

void COutputDlg::ArrangePieces()
{
    // x is the left edge where the next piece is placed; the bounding values are kept across
    // pieces on purpose, as the comment below says.
    const wxArrayString pieces = Texts(m_pieceRight), sizes = Texts(m_sizeRight);
    float x = 0, minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const wxString& name : pieces)
    {
        // The box of the piece over every chosen size; a piece missing in
        // all of them keeps the box of the one before. The list names a
        // sewing template by its own name, its plot data by the template
        // form of it.
        bool first = true;
        for (const wxString& size : sizes)
        {
            CPieceData* data = m_data.GetPieceData(name, size);
            if (!data)
                continue;
            // The box is recomputed before it is read, since GenData has just rebuilt the
            // outlines.
            data->UpdateBox();
            float x1, y1, x2, y2;
            data->GetBoundBox2(x1, y1, x2, y2);
            if (first)
            {
                minX = x1, minY = y1, maxX = x2, maxY = y2;
                first = false;
            }
            else
            {
                minX = std::min(minX, x1), minY = std::min(minY, y1);
                maxX = std::max(maxX, x2), maxY = std::max(maxY, y2);
            }
        }
        // Example: a piece spanning x from -3 to 17 and y from -2 to 10, with x at 0, gets dx = 3
        // and dy = 2, so it moves to 0..20 by 0..12; x becomes 21, leaving a gap of 1 before the
        // next piece.
        const float dx = x - minX, dy = -minY;
        x += maxX - minX + 1;
        // Each size of the piece gets the same offset, so the sizes stay stacked on each other as
        // they were generated.
        for (const wxString& size : sizes)
            if (CPieceData* data = m_data.GetPieceData(name, size))
                data->Offset(dx, dy);
    }
}

// ---------------------------------------------------------------- lists

void COutputDlg::MoveEntries(wxListBox* from, wxListBox* to, bool all)
{
    if (all)
    {
        // Moving all keeps the source order and empties the source list.
        to->Append(from->GetStrings());
        from->Clear();
    }
    else
    {
        wxArrayInt selected;
        from->GetSelections(selected);
        // Ascending indices make the moved entries keep the order they had in the source list.
        selected.Sort([](int* a, int* b) { return *a - *b; });
        wxArrayString moved;
        for (int index : selected)
            moved.Add(from->GetString(unsigned(index)));
        to->Append(moved);
        for (const wxString& text : moved)
        {
            // Entries are removed by text after the append, not by index, because every Delete
            // shifts the indices after it; with two equal texts each moved text removes the first
            // case-sensitive match.
            const int at = from->FindString(text, true);
            if (at != wxNOT_FOUND)
                from->Delete(unsigned(at));
        }
    }
    // Regenerates after every move, even when nothing was selected.
    GenData();
}

void COutputDlg::OnAddAllSizes(wxCommandEvent&)
{
    MoveEntries(m_sizeLeft, m_sizeRight, true);
}

void COutputDlg::OnAddOneSize(wxCommandEvent&)
{
    MoveEntries(m_sizeLeft, m_sizeRight, false);
}

void COutputDlg::OnRemoveOneSize(wxCommandEvent&)
{
    MoveEntries(m_sizeRight, m_sizeLeft, false);
}

void COutputDlg::OnRemoveAllSizes(wxCommandEvent&)
{
    MoveEntries(m_sizeRight, m_sizeLeft, true);
}

void COutputDlg::OnAddAllPieces(wxCommandEvent&)
{
    MoveEntries(m_pieceLeft, m_pieceRight, true);
}

void COutputDlg::OnAddOnePiece(wxCommandEvent&)
{
    MoveEntries(m_pieceLeft, m_pieceRight, false);
}

void COutputDlg::OnRemoveOnePiece(wxCommandEvent&)
{
    MoveEntries(m_pieceRight, m_pieceLeft, false);
}

void COutputDlg::OnRemoveAllPieces(wxCommandEvent&)
{
    MoveEntries(m_pieceRight, m_pieceLeft, true);
}

namespace {
// The list an arrow button takes from (left) or gives to.
wxListBox* ListOf(wxWindow* dialog, int id, bool left)
{
    // Size button ids are the contiguous range 10093 to 10096; any other id is taken as a piece
    // button.
    const bool sizes = id >= COutputDlg::ID_SIZE_ADD_ALL && id <= COutputDlg::ID_SIZE_REMOVE_ALL;
    const int listId = sizes ? (left ? COutputDlg::ID_SIZE_LEFT : COutputDlg::ID_SIZE_RIGHT)
                             : (left ? COutputDlg::ID_PIECE_LEFT : COutputDlg::ID_PIECE_RIGHT);
    // Null when no child window has that id or when it is not a list box; the update handlers then
    // disable the button.
    return dynamic_cast<wxListBox*>(dialog->FindWindow(listId));
}

bool HasSelection(const wxListBox* list)
{
    wxArrayInt selected;
    // GetSelections returns the number of selected entries.
    return list && list->GetSelections(selected) > 0;
}
} // namespace

void COutputDlg::OnUpdateAddAll(wxUpdateUIEvent& event)
{
    const wxListBox* list = ListOf(this, event.GetId(), true);
    // "Add all" is enabled while the left list holds any entry.
    event.Enable(list && !list->IsEmpty());
}

void COutputDlg::OnUpdateAddOne(wxUpdateUIEvent& event)
{
    event.Enable(HasSelection(ListOf(this, event.GetId(), true)));
}

void COutputDlg::OnUpdateRemoveOne(wxUpdateUIEvent& event)
{
    event.Enable(HasSelection(ListOf(this, event.GetId(), false)));
}

void COutputDlg::OnUpdateRemoveAll(wxUpdateUIEvent& event)
{
    const wxListBox* list = ListOf(this, event.GetId(), false);
    event.Enable(list && !list->IsEmpty());
}

void COutputDlg::OnListDClick(wxCommandEvent& event)
{
    // The move handlers ignore their event, so an empty one is passed.
    wxCommandEvent none;
    switch (event.GetId())
    {
    case ID_SIZE_LEFT:
        OnAddOneSize(none);
        break;
    case ID_SIZE_RIGHT:
        OnRemoveOneSize(none);
        break;
    case ID_PIECE_LEFT:
        OnAddOnePiece(none);
        break;
    case ID_PIECE_RIGHT:
        OnRemoveOnePiece(none);
        break;
    default:
        break;
    }
}

void COutputDlg::OnEdition(wxCommandEvent&)
{
    // The edition decides which outline GenData builds, so the data is rebuilt.
    GenData();
}

// ---------------------------------------------------------------- view and device

void COutputDlg::OnFitWidth(wxCommandEvent&)
{
    m_preview->FitWidth();
}

void COutputDlg::OnFitGlobal(wxCommandEvent&)
{
    m_preview->FitGlobal();
}

void COutputDlg::OnSetupPlotter(wxCommandEvent&)
{
    // The setup dialog may change the plotters, so the device choice is refilled from the output
    // module.
    ShowPlotSetDlg(this, false);
    FillDevices();
    // The paper width may have changed.
    m_preview->SetupProjection();
    m_preview->Render();
}

void COutputDlg::OnDeviceSelected(wxCommandEvent&)
{
    // Stored as the default device, so a later FillDevices selects it again; the projection
    // follows the new plotter's paper.
    SetDefaultDevice(m_device->GetStringSelection());
    m_preview->SetupProjection();
    m_preview->Render();
}

// ---------------------------------------------------------------- output

void COutputDlg::OnUpdateOutput(wxUpdateUIEvent& event)
{
    // The null checks cover update events that arrive before CreateControls has made the lists.
    event.Enable(m_sizeRight && m_pieceRight && !m_sizeRight->IsEmpty() && !m_pieceRight->IsEmpty());
}

void COutputDlg::StartOfflinePlot()
{
    // Nothing is started when the top window is not the main frame.
    if (CMainFrame* frame = dynamic_cast<CMainFrame*>(wxTheApp ? wxTheApp->GetTopWindow() : nullptr))
        frame->StartOfflinePlot();
}

void COutputDlg::StartNetPlot(const wxArrayString& files)
{
    if (CMainFrame* frame = dynamic_cast<CMainFrame*>(wxTheApp ? wxTheApp->GetTopWindow() : nullptr))
        frame->StartNetPlot(files);
}

void COutputDlg::OnOfflinePrint(wxCommandEvent&)
{
    wxArrayString files;
    // Its result is not checked: on failure files stays empty and the user has already seen the
    // error.
    WriteSpoolFile(false, files);
    // Started also without a new file: the thread finds nothing to do.
    StartOfflinePlot();
    // The dialog ends with PRINTED even when the spool file could not be written.
    EndModal(PRINTED);
}

void COutputDlg::OnNetPrint(wxCommandEvent&)
{
    wxArrayString files;
    WriteSpoolFile(true, files);
    // The net plot thread is given the file list, which is empty after a failed write.
    StartNetPlot(files);
    EndModal(PRINTED);
}

void COutputDlg::OnWriteFile(wxCommandEvent&)
{
    // An empty path writes nothing; after writing, the dialog stays open.
    const wxString path = AskPlotFileName(this);
    if (!path.empty())
        WritePlotFile(path);
}

void COutputDlg::OnQuit(wxCommandEvent&)
{
    // Quitting ends the modal loop with wxID_EXIT, which differs from PRINTED.
    EndModal(wxID_EXIT);
}
