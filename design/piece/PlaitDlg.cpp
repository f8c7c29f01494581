/*
 * Sets up the pleats to be cut along selected lines of a piece, and previews the result on the
 * canvas while the values are edited. Each control handler stores its value in a member and calls
 * UpdatePreview. UpdatePreview narrows the garment to the shown size, builds the pleat on a
 * frame-only copy of the piece, draws that copy into the canvas overlay, and lets PreviewGuard put
 * the garment back afterwards. Lengths A and B and the depth each have a per-size grading grid,
 * filled either from a step or from the grid editor, and the shown size's offset is added to the
 * value. SetData must come before any preview is drawn, and OK is enabled only when IsValid holds.
 */
#include "design/piece/PlaitDlg.h"

#include <cmath>
#include <utility>
#include <vector>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "shell/AppDialog.h"
#include "design/app/DesignApp.h"
#include "design/canvas/DesignWnd.h"
#include "design/grading/SingleYardGridDlg.h"
#include "design/param/ProgramBitmap.h"
#include "design/tools/InchInputHook.h"
#include "design/tools/ToolBehaviours.h"
#include "design/tools/ToolDialog.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/SelObjInfoArray.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/foundation/Unit.h"
#include "garvel/garment/Column.h"
#include "garvel/garment/Garment.h"
#include "garvel/piece/Piece.h"

wxIMPLEMENT_DYNAMIC_CLASS(CPlaitDlg, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(CPlaitDlg, wxDialog)
    EVT_TEXT(CPlaitDlg::ID_LENGTH_A, CPlaitDlg::OnLengthA)
    EVT_TEXT(CPlaitDlg::ID_LENGTH_B, CPlaitDlg::OnLengthB)
    EVT_TEXT(CPlaitDlg::ID_DEPTH, CPlaitDlg::OnDepth)
    EVT_CHOICE(CPlaitDlg::ID_TYPE, CPlaitDlg::OnType)
    EVT_CHOICE(CPlaitDlg::ID_COUNT, CPlaitDlg::OnCount)
    EVT_CHOICE(CPlaitDlg::ID_DIRECTION, CPlaitDlg::OnDirection)
    EVT_BUTTON(CPlaitDlg::ID_SWAP_FIXUP, CPlaitDlg::OnSwapFixup)
    EVT_CHECKBOX(CPlaitDlg::ID_SHOW_INNER, CPlaitDlg::OnCheck)
    EVT_CHECKBOX(CPlaitDlg::ID_SMOOTH_A, CPlaitDlg::OnCheck)
    EVT_CHECKBOX(CPlaitDlg::ID_SMOOTH_B, CPlaitDlg::OnCheck)
    EVT_TEXT(CPlaitDlg::ID_STEP_A, CPlaitDlg::OnStep)
    EVT_TEXT(CPlaitDlg::ID_STEP_B, CPlaitDlg::OnStep)
    EVT_TEXT(CPlaitDlg::ID_STEP_DEPTH, CPlaitDlg::OnStep)
    EVT_BUTTON(CPlaitDlg::ID_GRID_A, CPlaitDlg::OnGridButton)
    EVT_BUTTON(CPlaitDlg::ID_GRID_B, CPlaitDlg::OnGridButton)
    EVT_BUTTON(CPlaitDlg::ID_GRID_DEPTH, CPlaitDlg::OnGridButton)
    EVT_UPDATE_UI(CPlaitDlg::ID_SHOW_INNER, CPlaitDlg::OnCheckUpdate)
    EVT_UPDATE_UI(CPlaitDlg::ID_SMOOTH_A, CPlaitDlg::OnCheckUpdate)
    EVT_UPDATE_UI(CPlaitDlg::ID_SMOOTH_B, CPlaitDlg::OnCheckUpdate)
    EVT_UPDATE_UI(CPlaitDlg::ID_DIRECTION, CPlaitDlg::OnDirectionUpdate)
    EVT_UPDATE_UI_RANGE(CPlaitDlg::ID_STEP_A, CPlaitDlg::ID_GRID_DEPTH, CPlaitDlg::OnGradingUpdate)
    EVT_UPDATE_UI(wxID_OK, CPlaitDlg::OnOKUpdate)
wxEND_EVENT_TABLE()
// clang-format on

namespace {
// Values whose magnitude is below this count as zero.
constexpr float Tiny = 0.00001f;

CGarment* OpenGarment()
{
    CDesignApp* app = CDesignApp::Running();
    return app ? &app->GetGarment() : nullptr;
}

// A value plus its offset in the size's column, when the value is not 0.
float Graded(float value, const CGrid& grading, const wxString& size)
{
    // Zero values and empty grids pass through unchanged. Otherwise row 0 holds the offsets: a
    // value of 2.0 with 0.5 in the size's column gives 2.5, and a size with no column gives 2.0.
    if (std::fabs(value) < Tiny || grading.GetRowCount() < 1)
        return value;
    const int column = grading.GetColumnIndex(size);
    return column < 0 ? value : value + grading.GetAsFloat(0, column);
}

// Puts the garment back however a preview ends: the pleat lines' piece
// flags, the temporary piece with its objects, and the size table.
class PreviewGuard
{
public:
    PreviewGuard(CDataManage* store, CGrid* sizeTable) : m_store(store), m_sizeTable(sizeTable)
    {
        // The table is serialised into memory here so the destructor can reload it exactly as it
        // was, whatever the preview removed.
        m_sizeTable->Save(&m_savedTable);
    }
    ~PreviewGuard()
    {
        // First restores the recorded piece flag on each pleat line that still exists.
        for (const auto& flag : m_flags)
            if (CDataObj* obj = m_store->GetObject(flag.first))
                obj->SetPieceObj(flag.second);
        // Deletes the temporary copy only while the store still maps its name to that same object.
        if (m_copy && m_store->GetPiece(m_copyName) == m_copy)
            m_store->DeletePiece(m_copy);
        // The user's piece gets its name back only after the copy no longer holds it.
        if (!m_hiddenName.empty())
            m_store->RenamePiece(m_asideName, m_hiddenName);
        // Rewinds the saved data before reading it back.
        m_savedTable.SeekToBegin();
        m_sizeTable->Load(&m_savedTable);
    }
    PreviewGuard(const PreviewGuard&) = delete;
    PreviewGuard& operator=(const PreviewGuard&) = delete;

    void KeepFlag(int id, bool used) { m_flags.emplace_back(id, used); }
    void SetCopy(CPiece* copy)
    {
        m_copy = copy;
        m_copyName = copy ? copy->GetName() : wxString();
    }
    // A piece of the user's that bears the temporary piece's name steps
    // aside for the preview.
    void HideClash(const wxString& name, const wxString& aside)
    {
        // If the rename fails, nothing is recorded and the destructor renames nothing.
        if (m_store->RenamePiece(name, aside))
        {
            m_hiddenName = name;
            m_asideName = aside;
        }
    }

private:
    CDataManage* m_store;
    CGrid* m_sizeTable;
    CMemFile m_savedTable;
    std::vector<std::pair<int, bool>> m_flags;
    CPiece* m_copy = nullptr;
    wxString m_copyName;
    wxString m_hiddenName;
    wxString m_asideName;
};
// Closes the overlay list however the drawing into it ends.
class OverlayEnd
{
public:
    explicit OverlayEnd(CDesignWnd* canvas) : m_canvas(canvas) {}
    // Pairs with BeginOverlayList, so the list is closed even if building the pleat returns early.
    ~OverlayEnd() { m_canvas->EndOverlayList(); }
    OverlayEnd(const OverlayEnd&) = delete;
    OverlayEnd& operator=(const OverlayEnd&) = delete;

private:
    CDesignWnd* m_canvas;
};
} // namespace

CPlaitDlg::CPlaitDlg()
{
    Init();
}

CPlaitDlg::CPlaitDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                     const wxSize& size, long style)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

void CPlaitDlg::Init()
{
    if (CGarment* garment = OpenGarment())
    {
        const CGrid& sizes = *garment->GetSizeGrid();
        // The default length A is 1 cm in the size grid's unit, and each grading grid is shaped
        // after the size grid. Without an open garment the member defaults stay.
        m_lengthA = CUnit::CMTo(1.0f, sizes.GetUnit());
        MakeSizeGrid(m_gradeA, sizes);
        MakeSizeGrid(m_gradeB, sizes);
        MakeSizeGrid(m_gradeDepth, sizes);
    }
}

bool CPlaitDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                       const wxSize& size, long style)
{
    // The controls are built through the callback while the dialog is created, and false comes
    // back if creation fails.
    if (!CreateToolDialog(*this, parent, id, caption, pos, size, style, [this] { CreateControls(); }))
        return false;
    // ChangeValue sends no text event, so OnLengthB does not run here.
    m_lengthBText->ChangeValue(wxS("0.00"));
    return true;
}

void CPlaitDlg::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    // Two columns, label and control; only the control column grows with the dialog.
    wxFlexGridSizer* rows = new wxFlexGridSizer(0, 2, 0, 0);
    rows->AddGrowableCol(1);
    top->Add(rows, 0, wxEXPAND | wxALL, 5);

    auto label = [&](const wxString& text) {
        rows->Add(new wxStaticText(this, wxID_STATIC, text), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    };
    auto text = [&](wxSizer* sizer, int id, const wxString& value, int width) {
        wxTextCtrl* field = new wxTextCtrl(this, id, value, wxDefaultPosition, wxSize(width, -1));
        InstallInchInputHook(field);
        sizer->Add(field, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        return field;
    };
    // A value, its step per size and the button of its per-size values.
    auto graded = [&](const wxString& name, int id, const wxString& value, int width, int stepId, int buttonId) {
        label(name);
        wxBoxSizer* line = new wxBoxSizer(wxHORIZONTAL);
        rows->Add(line, 1, wxEXPAND, 0);
        wxTextCtrl* field = text(line, id, value, width);
        // The step field starts empty and feeds OnStep.
        text(line, stepId, wxString(), 30);
        line->Add(new wxBitmapButton(this, buttonId, EditYardBitmap()), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        return field;
    };
    auto choice = [&](const wxString& name, int id, std::initializer_list<const char*> items) {
        label(name);
        wxChoice* box = new wxChoice(this, id);
        for (const char* item : items)
            box->Append(wxGetTranslation(item));
        box->SetSelection(0);
        rows->Add(box, 1, wxEXPAND | wxALL, 5);
        return box;
    };

    // Shows the length A that Init set, to two decimals.
    m_lengthAText = graded(_("Length A"), ID_LENGTH_A, wxString::Format(wxS("%.2f"), m_lengthA), 50, ID_STEP_A,
                           ID_GRID_A);
    m_lengthBText = graded(_("Length B"), ID_LENGTH_B, wxS("0.00"), 50, ID_STEP_B, ID_GRID_B);
    m_typeChoice = choice(_("PlaitType"), ID_TYPE, {wxTRANSLATE("Pour plait"), wxTRANSLATE("Symmetry plait")});
    m_countChoice =
        choice(_("PlaitNum"), ID_COUNT, {wxTRANSLATE("Single"), wxTRANSLATE("Double"), wxTRANSLATE("Three")});
    m_directionChoice =
        choice(_("PlaitDir"), ID_DIRECTION, {wxTRANSLATE("ClockWise"), wxTRANSLATE("CounterClockWise")});
    m_depthText = graded(_("PlaitDepth"), ID_DEPTH, wxS("0"), 60, ID_STEP_DEPTH, ID_GRID_DEPTH);

    top->Add(new wxButton(this, ID_SWAP_FIXUP, _("Swap Fixup")), 0, wxALIGN_LEFT | wxALL, 5);
    wxCheckBox* inner = new wxCheckBox(this, ID_SHOW_INNER, _("Show inner line"));
    inner->SetValue(m_showInner);
    top->Add(inner, 0, wxALIGN_LEFT | wxALL, 5);
    top->Add(new wxCheckBox(this, ID_SMOOTH_A, _("Smooth A")), 0, wxALIGN_LEFT | wxALL, 5);
    top->Add(new wxCheckBox(this, ID_SMOOTH_B, _("Smooth B")), 0, wxALIGN_LEFT | wxALL, 5);
    top->Add(new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
             wxEXPAND | wxALL, 5);
    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    AddOkCancelButtons(this, buttons);
}

void CPlaitDlg::SetData(CDesignWnd* canvas, CPiece* piece, CSelObjInfoArray* lines)
{
    m_canvas = canvas;
    m_piece = piece;
    m_lines = lines;
    // Draws a first preview as soon as the data is in place.
    UpdatePreview();
}

bool CPlaitDlg::BuildPleat(CPiece* copy, float depth, float lengthA, float lengthB, wxArrayInt* ids,
                           wxArrayInt* fromStart)
{
    // A count of 1 or 2 picks the single or double builder; any other count builds three pleats.
    switch (m_count)
    {
    case 1:
        return copy->SinglePlait(m_type, depth, lengthA, lengthB, m_swapFixup, m_showInner, m_counterClockwise,
                                 m_smoothA, m_smoothB, ids, fromStart);
    case 2:
        return copy->DoublePlait(m_type, depth, lengthA, lengthB, m_swapFixup, m_showInner, m_counterClockwise,
                                 m_smoothA, m_smoothB, ids, fromStart);
    default:
        return copy->ThreePlait(m_type, depth, lengthA, lengthB, m_swapFixup, m_showInner, m_counterClockwise,
                                m_smoothA, m_smoothB, ids, fromStart);
    }
}

void CPlaitDlg::UpdatePreview()
{
    CDataManage* store = m_canvas ? m_canvas->GetDM() : nullptr;
    CGarment* garment = store ? store->GetGarment() : nullptr;
    // Does nothing until SetData has given a piece and lines and the canvas has a garment.
    if (!m_piece || !m_lines || !garment)
        return;
    ++m_previews;
    // Removes the previous preview before the new one is drawn.
    m_canvas->DeleteOverlayList();
    CGrid* sizes = garment->GetSizeGrid();
    const wxString size = store->GetSize();
    {
        PreviewGuard guard(store, sizes);
        // The builder works as if the garment had the shown size only.
        for (int c = sizes->GetColumnCount() - 2; c >= 0; --c)
        {
            const wxString name = sizes->GetColumn(c)->GetName();
            if (name != size)
                sizes->RemoveColumn(name);
        }
        sizes->SetPrimary(false, size);

        const wxString copyName = m_piece->GetName() + wxS("-temp_ccopy");
        if (store->GetPiece(copyName))
        {
            wxString aside;
            // Picks the first free name of the form copyName-n, counting n from 1, for the user's
            // piece to step aside to.
            for (int n = 1; aside.empty() || store->GetPiece(aside); ++n)
                aside = wxString::Format(wxS("%s-%d"), copyName, n);
            guard.HideClash(copyName, aside);
        }
        // The copy may be null; the pleat is then skipped, but the guard still restores the rest.
        CPiece* copy = m_piece->CopyOnlyFrame();
        guard.SetCopy(copy);
        wxArrayInt ids, fromStart;
        for (unsigned i = 0; i < m_lines->GetCount(); ++i)
        {
            const stSELOBJINFO& line = m_lines->Item(i);
            ids.Add(line.id);
            fromStart.Add(line.nearStart ? 1 : 0);
            // Records each line's piece flag before the builder can change it.
            if (CDataObj* obj = store->GetObject(line.id))
                guard.KeepFlag(line.id, obj->IsPieceObj());
        }
        m_canvas->BeginOverlayList();
        {
            OverlayEnd end(m_canvas);
            if (copy)
            {
                // Each value gets the shown size's graded offset.
                BuildPleat(copy, Graded(m_depth, m_gradeDepth, size), Graded(m_lengthA, m_gradeA, size),
                           Graded(m_lengthB, m_gradeB, size), &ids, &fromStart);
                CDesignApp* app = CDesignApp::Running();
                // Inner lines follow the application setting, and are shown when no application is
                // running.
                copy->DrawObjs(PreviewColour, app ? app->ShowInnerLines : true,
                               app ? static_cast<uint32_t>(app->ZidSlotColor) : PreviewColour);
            }
        }
        // Renders after the overlay list is closed but before the guard restores the garment.
        m_canvas->Render(false);
    }
}

bool CPlaitDlg::IsValid() const
{
    // Double and triple pleats can be previewed, but OK stays disabled for them.
    return (std::fabs(m_lengthA) >= Tiny || std::fabs(m_lengthB) >= Tiny) && m_count == 1;
}

void CPlaitDlg::OnLengthA(wxCommandEvent& /*event*/)
{
    const float value = CUnit::StringToFloat(m_lengthAText->GetValue());
    // An unchanged value (same text parsed again) does not rebuild the preview.
    if (value == m_lengthA)
        return;
    m_lengthA = value;
    UpdatePreview();
}

void CPlaitDlg::OnLengthB(wxCommandEvent& /*event*/)
{
    const float value = CUnit::StringToFloat(m_lengthBText->GetValue());
    if (value == m_lengthB)
        return;
    m_lengthB = value;
    UpdatePreview();
}

void CPlaitDlg::OnDepth(wxCommandEvent& /*event*/)
{
    float value = CUnit::StringToFloat(m_depthText->GetValue());
    if (value == m_depth)
        return;
    // Written this way to also catch a NaN; negatives and NaN become 0.
    if (!(value >= 0))
    {
        value = 0;
        // ChangeValue keeps this correction from re-entering OnDepth.
        m_depthText->ChangeValue(_("0"));
    }
    m_depth = value;
    UpdatePreview();
}

void CPlaitDlg::OnType(wxCommandEvent& /*event*/)
{
    const int type = m_typeChoice->GetSelection();
    if (type == m_type)
        return;
    m_type = type;
    UpdatePreview();
}

void CPlaitDlg::OnCount(wxCommandEvent& /*event*/)
{
    // Selections 0 to 2 map to counts 1 to 3.
    const int count = m_countChoice->GetSelection() + 1;
    if (count == m_count)
        return;
    m_count = count;
    UpdatePreview();
}

void CPlaitDlg::OnDirection(wxCommandEvent& /*event*/)
{
    // The second entry, selection 1, means counterclockwise.
    const bool counter = m_directionChoice->GetSelection() == 1;
    if (counter == m_counterClockwise)
        return;
    m_counterClockwise = counter;
    UpdatePreview();
}

void CPlaitDlg::OnSwapFixup(wxCommandEvent& /*event*/)
{
    // A toggle kept only in the member; the button shows no state.
    m_swapFixup = !m_swapFixup;
    UpdatePreview();
}

void CPlaitDlg::OnCheck(wxCommandEvent& event)
{
    const bool on = event.IsChecked();
    switch (event.GetId())
    {
    case ID_SHOW_INNER:
        m_showInner = on;
        break;
    case ID_SMOOTH_A:
        m_smoothA = on;
        break;
    // Only the three check box ids are routed here, so the default is Smooth B.
    default:
        m_smoothB = on;
        break;
    }
    UpdatePreview();
}

void CPlaitDlg::OnStep(wxCommandEvent& event)
{
    // The step is read from the field that sent the event; a missing field gives a step of 0.
    wxTextCtrl* field = dynamic_cast<wxTextCtrl*>(FindWindow(event.GetId()));
    const float step = field ? CUnit::StringToFloat(field->GetValue()) : 0.0f;
    // The step fields map to the A, B and depth grids, in that order.
    CGrid& grading = event.GetId() == ID_STEP_A ? m_gradeA : event.GetId() == ID_STEP_B ? m_gradeB : m_gradeDepth;
    // The grid is rebuilt from the step before the preview is redone.
    FillStepRamp(grading, step);
    UpdatePreview();
}

void CPlaitDlg::OnGridButton(wxCommandEvent& event)
{
    CGrid& grading = event.GetId() == ID_GRID_A ? m_gradeA : event.GetId() == ID_GRID_B ? m_gradeB : m_gradeDepth;
    // Previews again only when the editor reports a change.
    if (CSingleYardGridDlg::Edit(this, ID_YARD_POPUP, grading))
        UpdatePreview();
}

void CPlaitDlg::OnCheckUpdate(wxUpdateUIEvent& event)
{
    // Check marks follow the members, so the members stay the single source of each box's state.
    switch (event.GetId())
    {
    case ID_SHOW_INNER:
        event.Check(m_showInner);
        break;
    case ID_SMOOTH_A:
        event.Check(m_smoothA);
        break;
    default:
        event.Check(m_smoothB);
        break;
    }
}

void CPlaitDlg::OnDirectionUpdate(wxUpdateUIEvent& event)
{
    // The direction is enabled only for the first plait type.
    event.Enable(m_type == 0);
}

void CPlaitDlg::OnGradingUpdate(wxUpdateUIEvent& event)
{
    CGarment* garment = OpenGarment();
    // Enables every id from ID_STEP_A to ID_GRID_DEPTH only while the open garment's IsUseActList
    // is true.
    event.Enable(garment && garment->IsUseActList());
}

void CPlaitDlg::OnOKUpdate(wxUpdateUIEvent& event)
{
    event.Enable(IsValid());
}
