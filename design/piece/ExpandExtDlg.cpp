/*
 * Collects expand values for a set of cut lines between side A and side B. It previews the result
 * by running the history command on a reduced copy of the drawing. Each cut line has its own
 * amount and size grid; the Next and Previous arrows move m_current between them, and ShowCurrent
 * refills the fields. SetData takes the snapshot and seeds the values, and UpdatePreview
 * serialises the current values into a record and runs it through DrawCommandPreview. RestoreData,
 * reached from OK, Cancel, closing and the destructor, removes the overlay and puts the snapshot
 * back.
 */
#include "design/piece/ExpandExtDlg.h"

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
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
#include "design/piece/DartPreview.h"
#include "design/tools/InchInputHook.h"
#include "design/tools/ToolBehaviours.h"
#include "design/tools/ToolDialog.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/Unit.h"
#include "garvel/garment/Garment.h"
#include "garvel/history/ActionList.h"

wxIMPLEMENT_DYNAMIC_CLASS(CExpandExtDlg, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(CExpandExtDlg, wxDialog)
    EVT_TEXT(CExpandExtDlg::ID_VALUE, CExpandExtDlg::OnValue)
    EVT_TEXT(CExpandExtDlg::ID_STEP, CExpandExtDlg::OnStep)
    EVT_BUTTON(CExpandExtDlg::ID_GRID, CExpandExtDlg::OnGridButton)
    EVT_BUTTON(CExpandExtDlg::ID_NEXT, CExpandExtDlg::OnNext)
    EVT_BUTTON(CExpandExtDlg::ID_PREVIOUS, CExpandExtDlg::OnPrevious)
    EVT_UPDATE_UI(CExpandExtDlg::ID_NEXT, CExpandExtDlg::OnNextUpdate)
    EVT_UPDATE_UI(CExpandExtDlg::ID_PREVIOUS, CExpandExtDlg::OnPreviousUpdate)
    EVT_CHECKBOX(CExpandExtDlg::ID_DART_HILL, CExpandExtDlg::OnCheck)
    EVT_CHECKBOX(CExpandExtDlg::ID_SMOOTH, CExpandExtDlg::OnCheck)
    EVT_CHECKBOX(CExpandExtDlg::ID_SHOW_INNER, CExpandExtDlg::OnCheck)
    EVT_BUTTON(wxID_OK, CExpandExtDlg::OnCloseButton)
    EVT_BUTTON(wxID_CANCEL, CExpandExtDlg::OnCloseButton)
    EVT_CLOSE(CExpandExtDlg::OnCloseWindow)
wxEND_EVENT_TABLE()
// clang-format on

namespace {
// Record type stamped on the preview record handed to DoExpandExt.
constexpr int ExpandExtStep = 62;

UNIT GarmentUnit()
{
    CDesignApp* app = CDesignApp::Running();
    // Falls back to centimetres when no application is running.
    return app ? app->GetGarment().GetSizeGrid()->GetUnit() : UNIT_CM;
}
} // namespace

CExpandExtDlg::CExpandExtDlg() {}

CExpandExtDlg::CExpandExtDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                             const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

CExpandExtDlg::~CExpandExtDlg()
{
    // A dialog taken down without closing leaves nothing reduced either.
    RestoreData();
}

bool CExpandExtDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                           const wxSize& size, long style)
{
    return CreateToolDialog(*this, parent, id, caption, pos, size, style, [this] { CreateControls(); });
}

void CExpandExtDlg::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    wxBoxSizer* values = new wxBoxSizer(wxHORIZONTAL);
    top->Add(values, 0, wxEXPAND | wxALL, 5);
    values->Add(new wxStaticText(this, wxID_STATIC, _("ExpandVal")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_valueText = new wxTextCtrl(this, ID_VALUE, wxString(), wxDefaultPosition, wxSize(50, -1));
    values->Add(m_valueText, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_stepText = new wxTextCtrl(this, ID_STEP, wxString(), wxDefaultPosition, wxSize(30, -1));
    values->Add(m_stepText, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    values->Add(new wxBitmapButton(this, ID_GRID, EditYardBitmap()), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxBoxSizer* arrows = new wxBoxSizer(wxHORIZONTAL);
    top->Add(arrows, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    // Next is placed before Previous in the row; the update-UI handlers decide which one is
    // enabled.
    arrows->Add(new wxBitmapButton(this, ID_NEXT, ProgramBitmapOrBlank(wxS("XPM/ArrowRight.xpm"))), 0,
                wxALIGN_CENTER_VERTICAL | wxALL, 5);
    arrows->Add(new wxBitmapButton(this, ID_PREVIOUS, ProgramBitmapOrBlank(wxS("XPM/ArrowLeft.xpm"))), 0,
                wxALIGN_CENTER_VERTICAL | wxALL, 5);

    m_dartHillBox = new wxCheckBox(this, ID_DART_HILL, _("Add dart hill"));
    top->Add(m_dartHillBox, 0, wxALIGN_LEFT | wxALL, 5);
    m_smoothBox = new wxCheckBox(this, ID_SMOOTH, _("Smooth connect"));
    top->Add(m_smoothBox, 0, wxALIGN_LEFT | wxALL, 5);
    m_innerBox = new wxCheckBox(this, ID_SHOW_INNER, _("Show inner line"));
    top->Add(m_innerBox, 0, wxALIGN_LEFT | wxALL, 5);

    top->Add(new wxStaticLine(this, ID_RULE, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
             wxEXPAND | wxALL, 5);
    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxEXPAND | wxALL, 5);
    buttons->AddStretchSpacer();
    AddOkCancelButtons(this, buttons);

    InstallInchInputHook(m_valueText);
    InstallInchInputHook(m_stepText);
}

void CExpandExtDlg::SetData(CDesignWnd* canvas, const wxArrayInt& sideA, int sideB, const wxArrayInt& cutLines)
{
    m_canvas = canvas;
    m_sideA = sideA;
    m_sideB = sideB;
    m_cutLines = cutLines;
    // Amounts and grids are seeded only on the first call, one per cut line at 2 cm in the garment
    // unit; later calls keep what was edited.
    if (m_amounts.IsEmpty())
    {
        CDesignApp* app = CDesignApp::Running();
        const UNIT unit = GarmentUnit();
        for (unsigned i = 0; i < m_cutLines.GetCount(); ++i)
        {
            m_grids.emplace_back();
            if (app)
                MakeSizeGrid(m_grids.back(), *app->GetGarment().GetSizeGrid());
            m_amounts.Add(CUnit::CMTo(2.0f, unit));
        }
        if (!m_amounts.IsEmpty())
        {
            m_current = 0;
            // ChangeValue fills the field without a text event, so OnValue does not fire for the
            // seed.
            if (m_valueText)
                m_valueText->ChangeValue(CUnit::GetAsString(unit, m_amounts[0]));
        }
    }
    // The snapshot is taken again on every call, so it follows the drawing passed in.
    m_snapshot.Take(canvas ? canvas->GetDM() : nullptr);
    UpdatePreview();
}

void CExpandExtDlg::Reduce(CDataManage* store) const
{
    CSizeSnapshot::KeepOnly(store, [this](int id) {
        // An object survives the reduction only if it is side B, one of side A or one of the cut
        // lines.
        return id == m_sideB || m_sideA.Index(id) != wxNOT_FOUND || m_cutLines.Index(id) != wxNOT_FOUND;
    });
}

void CExpandExtDlg::WritePayload(CMemFile& file) const
{
    // The layout is: the side A count and ids, the side B id, the cut count, then each cut's id,
    // amount and grid, then the three option flags.
    file.Write(int32_t(m_sideA.GetCount()));
    for (int id : m_sideA)
        file.Write(int32_t(id));
    file.Write(int32_t(m_sideB));
    file.Write(int32_t(m_cutLines.GetCount()));
    for (unsigned i = 0; i < m_cutLines.GetCount(); ++i)
    {
        file.Write(int32_t(m_cutLines[i]));
        // A cut line without a stored amount or grid still gets 0 and an empty grid, which keeps
        // the per-cut layout intact.
        file.Write(i < m_amounts.GetCount() ? m_amounts[i] : 0.0f);
        if (i < m_grids.size())
            m_grids[i].Save(&file);
        else
            CGrid().Save(&file);
    }
    file.Write(m_addDartHill);
    file.Write(m_smooth);
    file.Write(m_showInner);
}

bool CExpandExtDlg::RunCommand(CActionList& history, RECORD* record)
{
    return history.DoExpandExt(record, false);
}

void CExpandExtDlg::UpdatePreview()
{
    CDataManage* store = m_canvas ? m_canvas->GetDM() : nullptr;
    CGarment* garment = store ? store->GetGarment() : nullptr;
    CActionList* history = garment ? garment->GetActionList() : nullptr;
    // An m_sideB of -1 counts as no side B; if any required part is missing, no preview is drawn.
    if (!store || !history || m_sideA.IsEmpty() || m_cutLines.IsEmpty() || m_sideB == -1 || m_snapshot.IsEmpty())
        return;
    ++m_previews;
    // The lambda reduces the copy it is given, serialises the current values and runs the command
    // on it. record.data points into payload, which lives only until the lambda returns, so the
    // command runs inside it.
    m_snapshot.DrawCommandPreview(m_canvas, PreviewColour, [this, history](CDataManage* size) {
        Reduce(size);
        CMemFile payload;
        WritePayload(payload);
        RECORD record;
        record.type = ExpandExtStep;
        record.size = payload.GetLength();
        record.data = payload.GetData();
        RunCommand(*history, &record);
    });
}

void CExpandExtDlg::RestoreData()
{
    CDataManage* store = m_canvas ? m_canvas->GetDM() : nullptr;
    // RestoreData can run more than once for one dialog: from a button, from the close event and
    // from the destructor.
    if (m_canvas)
        m_canvas->DeleteOverlayList();
    m_snapshot.Put(store);
    m_snapshot.Drop();
}

void CExpandExtDlg::ShowCurrent()
{
    // A negative m_current means no cut lines were seeded.
    if (m_current < 0 || unsigned(m_current) >= m_amounts.GetCount())
        return;
    // SetValue sends a text event, and OnValue finds the parsed value equal to the stored one
    // unless the string rounded it.
    m_valueText->SetValue(CUnit::GetAsString(GarmentUnit(), m_amounts[unsigned(m_current)]));
    m_stepText->SetValue(wxString());
}

void CExpandExtDlg::OnValue(wxCommandEvent& /*event*/)
{
    if (m_current < 0 || unsigned(m_current) >= m_amounts.GetCount())
        return;
    const float value = CUnit::StringToFloat(m_valueText->GetValue());
    // An unchanged value, such as ShowCurrent's echo, draws no new preview.
    if (value == m_amounts[unsigned(m_current)])
        return;
    m_amounts[unsigned(m_current)] = value;
    UpdatePreview();
}

void CExpandExtDlg::OnStep(wxCommandEvent& /*event*/)
{
    if (m_current < 0 || size_t(m_current) >= m_grids.size())
        return;
    FillStepRamp(m_grids[size_t(m_current)], CUnit::StringToFloat(m_stepText->GetValue()));
    UpdatePreview();
}

void CExpandExtDlg::OnGridButton(wxCommandEvent& /*event*/)
{
    if (m_current < 0 || size_t(m_current) >= m_grids.size())
        return;
    if (CSingleYardGridDlg::Edit(this, ID_YARD_POPUP, m_grids[size_t(m_current)]))
        UpdatePreview();
}

void CExpandExtDlg::OnNext(wxCommandEvent& /*event*/)
{
    // Stops at the last cut line; OnNextUpdate also disables the arrow there.
    if (m_current < 0 || m_current + 1 >= int(m_amounts.GetCount()))
        return;
    ++m_current;
    ShowCurrent();
}

void CExpandExtDlg::OnPrevious(wxCommandEvent& /*event*/)
{
    if (m_current <= 0)
        return;
    --m_current;
    ShowCurrent();
}

void CExpandExtDlg::OnNextUpdate(wxUpdateUIEvent& event)
{
    event.Enable(m_current >= 0 && m_current < int(m_amounts.GetCount()) - 1);
}

void CExpandExtDlg::OnPreviousUpdate(wxUpdateUIEvent& event)
{
    event.Enable(m_current > 0);
}

void CExpandExtDlg::OnCheck(wxCommandEvent& event)
{
    const bool on = event.IsChecked();
    switch (event.GetId())
    {
    case ID_DART_HILL:
        m_addDartHill = on;
        break;
    case ID_SMOOTH:
        m_smooth = on;
        break;
    // The default case is ID_SHOW_INNER, the only other id routed here.
    default:
        m_showInner = on;
        break;
    }
    UpdatePreview();
}

void CExpandExtDlg::OnCloseButton(wxCommandEvent& event)
{
    // The button still ends the modal loop with its id.
    event.Skip();
    // RestoreData runs for OK as well as Cancel, taking the preview off the canvas either way.
    RestoreData();
}

void CExpandExtDlg::OnCloseWindow(wxCloseEvent& event)
{
    // Closing from the title bar restores the same way, and Skip lets the default close handling
    // continue.
    RestoreData();
    event.Skip();
}
