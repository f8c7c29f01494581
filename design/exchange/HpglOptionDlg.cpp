/*
 * Loads an HPGL plot, lets the user set extraction options, and turns the plot into pieces on a
 * worker thread while the preview shows the result. LoadFile loads and aligns the plot, splits
 * polylines that return to their start, then queues a Leech event that runs StartExtraction.
 * StartExtraction empties the target, redraws the preview and, unless Structure is checked, starts
 * a thread running ExtractPieces. Progress and the finished pieces come back to the GUI thread
 * through CallAfter, and FinishExtraction joins the thread and copies the pieces into the target.
 * StopWorker cancels, joins and drops pending results, and the update handlers disable the options
 * and modes while a run is going.
 */
#include "design/exchange/HpglOptionDlg.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/toplevel.h>

#include "platform/Translated.h"
#include "shell/AppDialog.h"
#include "shell/IconResource.h"
#include "design/exchange/HpglExtraction.h"
#include "garvel/foundation/Setting.h"
#include "garvel/marker/PieceData.h"
#include "garvel/marker/PieceDataManage.h"

wxIMPLEMENT_DYNAMIC_CLASS(CHpglOptionDlg, wxDialog);

wxBEGIN_EVENT_TABLE(CHpglOptionDlg, wxDialog)
    EVT_CLOSE(CHpglOptionDlg::OnClose)
    EVT_TOOL(ID_LEECH, CHpglOptionDlg::OnLeech)
    EVT_TOOL_RANGE(ID_ZOOM, ID_MAKEPIECE, CHpglOptionDlg::OnMode)
    EVT_TEXT_ENTER(ID_DPI, CHpglOptionDlg::OnOptionChanged)
    EVT_TEXT_ENTER(ID_MINCLOSED, CHpglOptionDlg::OnOptionChanged)
    EVT_TEXT_ENTER(ID_MINAREA, CHpglOptionDlg::OnOptionChanged)
    EVT_CHECKBOX(ID_SIZESGRID, CHpglOptionDlg::OnOptionChanged)
    EVT_CHECKBOX(ID_STRUCTURE, CHpglOptionDlg::OnOptionChanged)
    EVT_CHECKBOX(ID_REMOVEBOUNDLE, CHpglOptionDlg::OnOptionChanged)
    EVT_UPDATE_UI(ID_LEECH, CHpglOptionDlg::OnUpdateOption)
    EVT_UPDATE_UI_RANGE(ID_DPI, ID_MINAREA, CHpglOptionDlg::OnUpdateOption)
    EVT_UPDATE_UI(ID_SIZESGRID, CHpglOptionDlg::OnUpdateOption)
    EVT_UPDATE_UI(ID_STRUCTURE, CHpglOptionDlg::OnUpdateOption)
    EVT_UPDATE_UI(ID_REMOVEBOUNDLE, CHpglOptionDlg::OnUpdateOption)
    EVT_UPDATE_UI_RANGE(ID_ZOOM, ID_MAKEPIECE, CHpglOptionDlg::OnUpdateMode)
    EVT_BUTTON(ID_CANCEL, CHpglOptionDlg::OnCancelExtraction)
    EVT_UPDATE_UI(ID_CANCEL, CHpglOptionDlg::OnUpdateCancel)
    EVT_UPDATE_UI(ID_PREVIEW, CHpglOptionDlg::OnUpdatePreview)
wxEND_EVENT_TABLE()

const long CHpglOptionDlg::Style =
    wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxMAXIMIZE_BOX;

namespace {
// Settings section for the six option values that Create reads and WriteOptions writes.
const wxString Section = wxS("HpglOption");
} // namespace

// For two-step creation through the class table; Create must be called before any other method.
CHpglOptionDlg::CHpglOptionDlg() = default;

CHpglOptionDlg::CHpglOptionDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                               const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

CHpglOptionDlg::~CHpglOptionDlg()
{
    // The worker reads m_plot and posts back to this dialog, so it is stopped and joined first; a
    // std::thread still joinable at destruction would call std::terminate.
    StopWorker();
}

bool CHpglOptionDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                            const wxSize& size, long style)
{
    // On failure no controls are created and the member pointers stay unset.
    if (!CreateAppDialog(*this, parent, id, caption, pos, size, style, wxS("CHpglOptionDlg")))
        return false;
    // Esc belongs to the preview (it clears the selection), not to closing.
    SetEscapeId(wxID_NONE);
    CreateControls();
    // The top window is checked before it is taken for a frame (a cast
    // through the class table would convert it first).
    if (auto* top = dynamic_cast<wxTopLevelWindow*>(wxTheApp ? wxTheApp->GetTopWindow() : nullptr))
        if (top != this)
            SetIcons(top->GetIcons());
    // Keeps the dialog from shrinking below the sizer's minimum, which includes the preview's
    // 350-pixel height.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    FitTitle(this);
    Centre(wxBOTH);

    // The defaults given in CreateControls are replaced by the saved values; the keys differ from
    // the field names: MinClosed is stored as "MinDist", the border option as "Bound" and
    // Structure as "NoPiece".
    m_dpiText->SetValue(CSetting::GetIniString(Section, wxS("DPI"), wxS("1000")));
    m_minClosedText->SetValue(CSetting::GetIniString(Section, wxS("MinDist"), wxS("0.07")));
    m_minAreaText->SetValue(CSetting::GetIniString(Section, wxS("MinArea"), wxS("2.25")));
    m_removeBoundleCheck->SetValue(CSetting::GetIniBool(Section, wxS("Bound"), false));
    m_sizesGridCheck->SetValue(CSetting::GetIniBool(Section, wxS("AsGrid"), false));
    m_structureCheck->SetValue(CSetting::GetIniBool(Section, wxS("NoPiece"), false));
    return true;
}

void CHpglOptionDlg::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    m_toolBar = new wxToolBar(this, ID_TOOLBAR, wxDefaultPosition, wxDefaultSize,
                              wxTB_FLAT | wxTB_HORIZONTAL | wxTB_TEXT | wxTB_NOICONS, wxS("toolbar"));
    // Leech is a plain tool, and the three radio tools are handled by the event table as the id
    // range ID_ZOOM to ID_MAKEPIECE, so any tool whose id fell inside that range would also reach
    // OnMode.
    m_toolBar->AddTool(ID_LEECH, Translated("Leech"), wxNullBitmap, wxEmptyString, wxITEM_NORMAL);
    m_toolBar->AddRadioTool(ID_ZOOM, Translated("Zoom"), wxNullBitmap);
    m_toolBar->AddRadioTool(ID_PEN, Translated("Pen"), wxNullBitmap);
    m_toolBar->AddRadioTool(ID_MAKEPIECE, Translated("MakePiece"), wxNullBitmap);
    m_toolBar->Realize();
    top->Add(m_toolBar, 0, wxEXPAND);

    wxPanel* options = new wxPanel(this, ID_OPTIONS, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
                                   wxS("options"));
    top->Add(options, 0, wxEXPAND);
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    options->SetSizer(row);
    // The three helpers append to the row in call order, so the order of the calls below is the
    // left-to-right order of the controls; labels come marked with wxTRANSLATE and are translated
    // when created.
    auto check = [&](int id, const char* label, const char* name) {
        wxCheckBox* box = new wxCheckBox(options, id, Translated(label), wxDefaultPosition, wxDefaultSize, 0,
                                         wxDefaultValidator, wxString::FromUTF8(name));
        row->Add(box, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        return box;
    };
    auto label = [&](const char* text) {
        row->Add(new wxStaticText(options, wxID_STATIC, Translated(text)), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    };
    auto field = [&](int id, const char* value, const char* name) {
        // With wxTE_PROCESS_ENTER, Enter sends EVT_TEXT_ENTER, which reruns the extraction through
        // OnOptionChanged; typing alone does not.
        wxTextCtrl* text = new wxTextCtrl(options, id, wxString::FromUTF8(value), wxDefaultPosition,
                                          wxSize(60, -1), wxTE_PROCESS_ENTER, wxDefaultValidator,
                                          wxString::FromUTF8(name));
        row->Add(text, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        return text;
    };
    m_removeBoundleCheck = check(ID_REMOVEBOUNDLE, wxTRANSLATE("RemoveBoundle"), "RemoveBoundle");
    m_sizesGridCheck = check(ID_SIZESGRID, wxTRANSLATE("SizesGrid"), "SizesGrid");
    m_structureCheck = check(ID_STRUCTURE, wxTRANSLATE("Structure"), "Structure");
    label(wxTRANSLATE("Device"));
    m_dpiText = field(ID_DPI, "1000", "DPI");
    label(wxTRANSLATE("DPI"));
    label(wxTRANSLATE("MinClosed"));
    m_minClosedText = field(ID_MINCLOSED, "0.07", "MinClosed");
    label(wxTRANSLATE("CM"));
    label(wxTRANSLATE("MinArea"));
    m_minAreaText = field(ID_MINAREA, "2.25", "MinArea");
    label(wxTRANSLATE("CM^2"));

    m_previewPanel = new wxPanel(this, ID_PREVIEW, wxDefaultPosition, wxSize(-1, 350),
                                 wxBORDER_NONE | wxWANTS_CHARS, wxS("preview"));
    m_previewPanel->SetMinSize(wxSize(-1, 350));
    m_previewPanel->SetBackgroundColour(*wxBLACK);
    m_previewPanel->SetForegroundColour(*wxWHITE);
    // The scene is drawn whole over a kept bitmap.
    m_previewPanel->SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Proportion 1 gives the preview all spare height.
    top->Add(m_previewPanel, 1, wxEXPAND);
    m_previewPanel->Bind(wxEVT_SIZE, &CHpglOptionDlg::OnPreviewSize, this);
    m_previewPanel->Bind(wxEVT_PAINT, &CHpglOptionDlg::OnPreviewPaint, this);
    // OnSkipNone neither draws nor skips, so the default erase never runs under the painted
    // bitmap, and the context menu event goes no further.
    m_previewPanel->Bind(wxEVT_ERASE_BACKGROUND, &CHpglOptionDlg::OnSkipNone, this);
    m_previewPanel->Bind(wxEVT_CONTEXT_MENU, &CHpglOptionDlg::OnSkipNone, this);
    for (const wxEventTypeTag<wxMouseEvent>& type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK,
                                                     wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_RIGHT_DCLICK,
                                                     wxEVT_MOTION, wxEVT_MOUSEWHEEL})
        m_previewPanel->Bind(type, &CHpglOptionDlg::OnPreviewMouse, this);
    m_previewPanel->Bind(wxEVT_CHAR, &CHpglOptionDlg::OnPreviewChar, this);
    m_previewPanel->Bind(wxEVT_MOUSE_CAPTURE_LOST, &CHpglOptionDlg::OnCaptureLost, this);

    wxBoxSizer* bottom = new wxBoxSizer(wxHORIZONTAL);
    top->Add(bottom, 0, wxEXPAND);
    // The range of 100 is only a start; StartExtraction sets it to the polyline count plus one.
    m_gauge = new wxGauge(this, ID_GAUGE, 100, wxDefaultPosition, wxSize(-1, 20), wxGA_HORIZONTAL,
                          wxDefaultValidator, wxS("gauge"));
    bottom->Add(m_gauge, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    bottom->Add(new wxButton(this, ID_CANCEL, Translated("Cancel"), wxDefaultPosition, wxDefaultSize, 0,
                             wxDefaultValidator, wxS("Cancel")),
                0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

// ---------------------------------------------------------------- the plot

void CHpglOptionDlg::LoadFile(const wxString& path, CPieceDataManage* target)
{
    // The extraction holds a reference to m_plot, which must not change while it runs, so the
    // worker is joined before the plot is destroyed or reloaded.
    StopWorker();
    ClearSelection();
    m_path = path;
    m_target = target;
    // The target's old pieces came from the previous file.
    if (m_target)
        m_target->Destroy();
    m_plot.Destroy();
    // A failed load leaves the plot emptied, so SplitReturns and the extraction then work on no
    // polylines.
    if (m_plot.LoadFromHPGL(path))
        m_plot.AlignZero();
    else
        m_plot.Destroy();
    CHpglExtraction::SplitReturns(m_plot);
    // Queued rather than called, so the extraction starts from the event loop as if Leech had been
    // pressed.
    wxQueueEvent(this, new wxCommandEvent(wxEVT_TOOL, ID_LEECH));
}

wxWindow* CHpglOptionDlg::GetPreview() const
{
    return m_previewPanel;
}

bool CHpglOptionDlg::IsStructure() const
{
    // False also while the controls are not yet created.
    return m_structureCheck && m_structureCheck->GetValue();
}

HPGLOPTIONS CHpglOptionDlg::ReadOptions() const
{
    return HPGLOPTIONS::FromTexts(m_dpiText->GetValue(), m_minClosedText->GetValue(), m_minAreaText->GetValue(),
                                  m_removeBoundleCheck->GetValue(), m_sizesGridCheck->GetValue());
}

// The same rule as ReadOptions: a DPI that is not a positive integer counts as 1000.
int CHpglOptionDlg::Dpi() const
{
    return HPGLOPTIONS::ReadDpi(m_dpiText->GetValue());
}

void CHpglOptionDlg::WriteOptions() const
{
    CSetting::SetIniString(Section, wxS("DPI"), m_dpiText->GetValue());
    CSetting::SetIniString(Section, wxS("MinDist"), m_minClosedText->GetValue());
    CSetting::SetIniString(Section, wxS("MinArea"), m_minAreaText->GetValue());
    CSetting::SetIniBool(Section, wxS("Bound"), m_removeBoundleCheck->GetValue());
    CSetting::SetIniBool(Section, wxS("AsGrid"), m_sizesGridCheck->GetValue());
    CSetting::SetIniBool(Section, wxS("NoPiece"), m_structureCheck->GetValue());
}

// ---------------------------------------------------------------- the worker

void CHpglOptionDlg::StartExtraction()
{
    // Only one worker at a time; a request during a run is ignored, not postponed.
    if (m_running)
        return;
    ClearSelection();
    // Reset before the new thread starts; a flag left from a cancelled run would stop it at once.
    m_cancel = false;
    const HPGLOPTIONS options = ReadOptions();
    if (m_target)
        m_target->Destroy();
    // The preview is redrawn with the target already empty, also in Structure mode, where no
    // pieces are made until the dialog closes.
    DrawPreview();
    if (IsStructure())
        return;
    m_running = true;
    // The extraction reports done counts up to GetCount() + 1, so the gauge value is a polyline
    // count, not a percent.
    m_gauge->SetRange(m_plot.GetCount() + 1);
    m_gauge->SetValue(0);
    // The names in the user's language, read here: the catalogue is the
    // GUI thread's.
    m_worker = std::thread(
        [this, options, path = m_path, names = CHpglExtraction::PieceNames()] { ExtractPieces(options, path, names); });
}

void CHpglOptionDlg::ExtractPieces(const HPGLOPTIONS& options, const wxString& path, const wxString& names)
{
    // Pieces are built in a manager of their own, held by shared_ptr so it lives until the
    // GUI-thread call that takes them.
    auto made = std::make_shared<CPieceDataManage>();
    // The plot is read in place, not copied; LoadFile joins the worker before changing it.
    CHpglExtraction extraction(m_plot, options, path, &m_cancel);
    extraction.SetPieceNames(names);
    // The gauge moves on the GUI thread, once a percent.
    const long long range = m_plot.GetCount() + 1;
    // Used only by the progress callback on this thread, so it needs no lock. With 199 polylines
    // the range is 200 and done 3 gives 3 * 100 / 200 = 1 percent; a call is posted only when the
    // percent changes, at most 101 times.
    long long shown = -1;
    extraction.SetProgress([this, range, &shown](int done) {
        const long long percent = done * 100LL / range;
        if (percent == shown)
            return;
        shown = percent;
        // done is posted, not the percent, because the gauge's range is the polyline count plus
        // one.
        CallAfter([this, done] { m_gauge->SetValue(done); });
    });
    extraction.Run(*made);
    // Whatever Run produced is handed over, fewer pieces or none after a cancel; StopWorker
    // deletes this call if it is still pending.
    CallAfter([this, made] { FinishExtraction(*made); });
}

void CHpglOptionDlg::FinishExtraction(CPieceDataManage& made)
{
    // The thread posted this as its last step, so the join is short and frees m_worker for the
    // next run.
    if (m_worker.joinable())
        m_worker.join();
    m_running = false;
    // Pieces are copied one by one; made is freed when the lambda holding it goes.
    if (m_target)
        for (int i = 0; i < made.GetDataCount(); ++i)
            m_target->AddPieceData(*made.GetDataAt(i));
    m_gauge->SetValue(std::min(m_gauge->GetValue() + 1, m_gauge->GetRange()));
    m_gauge->SetValue(0);
    FitView();
}

void CHpglOptionDlg::StopWorker()
{
    // Set before joining so the extraction's loops stop and the join does not wait for a whole
    // run.
    m_cancel = true;
    if (m_worker.joinable())
        m_worker.join();
    // Its pieces, still on their way to the GUI thread, are not wanted.
    DeletePendingEvents();
    // Cleared here because the FinishExtraction call that would clear it has just been deleted.
    m_running = false;
}

void CHpglOptionDlg::MakeBundle()
{
    if (!m_target)
        return;
    // The bundle replaces every piece: the whole plot as the inner lines of one piece.
    m_target->Destroy();
    CPieceData bundle;
    CHpglExtraction::MakeBundle(m_plot, Dpi(), bundle);
    m_target->AddPieceData(bundle);
}

bool CHpglOptionDlg::MakePieceFromSelection()
{
    // False when no piece is made, with no selection or no target.
    if (m_selection.empty() || !m_target)
        return false;
    const int dpi = Dpi();
    CPieceData piece;
    CPolylineFBase line;
    bool inner = false;
    // A null entry marks where inner lines begin: polylines before the first null become the
    // piece's frame and sew lines, those after it inner lines.
    for (CPolylineI* p : m_selection)
    {
        if (!p)
        {
            inner = true;
            continue;
        }
        p->Select(false);
        CHpglExtraction::ToCm(*p, dpi, line);
        if (inner)
            piece.GetInner()->Add(line);
        else
        {
            piece.GetFrame()->Add(line);
            piece.GetSew()->Add(line);
        }
    }
    m_selection.clear();
    // The first number without a piece of that name and PieceSize: with pieces 1 and 2 present n
    // becomes 3; with only piece 2, n stays 1.
    int n = 1;
    while (m_target->GetData(CHpglExtraction::PieceName(n), CHpglExtraction::PieceSize))
        ++n;
    float minX, minY, maxX, maxY;
    // The box is in centimetres, as the lines were converted, so the grain line is too.
    piece.GetBoundBox(minX, minY, maxX, maxY);
    CPolylineFBase grain;
    CHpglExtraction::GrainAcross(minX, minY, maxX, maxY, grain);
    CHpglExtraction::FinishPiece(piece, m_path, CHpglExtraction::PieceName(n), grain);
    m_target->AddPieceData(piece);
    return true;
}

// ---------------------------------------------------------------- events

void CHpglOptionDlg::OnClose(wxCloseEvent& event)
{
    // A close that cannot be vetoed stops the worker so the dialog can go; otherwise the options
    // are saved and the close is vetoed while a run is going.
    if (m_running && !event.CanVeto())
        StopWorker();
    // Structure mode makes its single bundle piece only here, and only when no run is going.
    if (!m_running && IsStructure())
        MakeBundle();
    WriteOptions();
    if (m_running)
    {
        event.Veto();
        return;
    }
    // A modeless dialog is hidden, not destroyed, so it can be shown again for another file.
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        Hide();
}

void CHpglOptionDlg::OnLeech(wxCommandEvent&)
{
    StartExtraction();
}

void CHpglOptionDlg::OnMode(wxCommandEvent& event)
{
    ClearSelection();
    // The mode is the tool's id; OnUpdateMode checks the radio tool whose id matches.
    m_mode = event.GetId();
}

void CHpglOptionDlg::OnOptionChanged(wxCommandEvent& event)
{
    // Checking Structure clears the pieces and shows the plain plot without extracting; unchecking
    // it falls through and reruns the extraction.
    if (event.GetId() == ID_STRUCTURE && m_structureCheck->GetValue())
    {
        if (m_target)
            m_target->Destroy();
        DrawPreview();
        return;
    }
    StartExtraction();
}

void CHpglOptionDlg::OnCancelExtraction(wxCommandEvent&)
{
    // Only sets the flag; the worker stops early and FinishExtraction still runs with the pieces
    // made so far.
    m_cancel = true;
}

void CHpglOptionDlg::OnUpdateOption(wxUpdateUIEvent& event)
{
    // Leech and every option are disabled during a run, so the options cannot change under it.
    event.Enable(!m_running);
}

void CHpglOptionDlg::OnUpdateMode(wxUpdateUIEvent& event)
{
    event.Enable(!m_running);
    event.Check(m_mode == event.GetId());
}

void CHpglOptionDlg::OnUpdateCancel(wxUpdateUIEvent& event)
{
    event.Enable(m_running);
}

void CHpglOptionDlg::OnUpdatePreview(wxUpdateUIEvent&) {}

void CHpglOptionDlg::OnSkipNone(wxEvent&) {}
