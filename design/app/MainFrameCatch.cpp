// The catch strip of the main frame: the catch mode (Length, Scale,
// Angle), the value the user types, the step that grades a length over the
// sizes and the per-size table it fills.
#include "design/app/MainFrame.h"

#include <wx/bmpbuttn.h>
#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "design/app/DesignApp.h"
#include "design/canvas/AccComboBox.h"
#include "design/canvas/DesignWnd.h"
#include "design/grading/SingleYardGridDlg.h"
#include "design/param/ProgramBitmap.h"
#include "design/tools/InchInputHook.h"
#include "garvel/foundation/Unit.h"
#include "garvel/garment/Column.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Row.h"

namespace {
// True only while a garment is open and records its action list; with no open garment it is false.
bool Parametric()
{
    const CGarment* garment = CDesignApp::GetOpenGarment();
    return garment && garment->IsUseActList();
}

// The same text serves as context help and as tooltip, so the two can never differ.
void SetHelp(wxWindow* window, const wxString& help)
{
    window->SetHelpText(help);
    window->SetToolTip(help);
}
} // namespace

// The value combo comes before the step field and grid button, so later rebuilds can append those
// two in order. Both Return events go to OnCatchEnter.
void CMainFrame::CreateCatchStrip()
{
    const int centred = wxALIGN_CENTER_VERTICAL;
    m_catchSizer->Add(new wxStaticText(m_catchPanel, wxID_STATIC, _("CatchMode")), 0, centred | wxALL, 5);

    // The blanks line the function keys up in the list.
    const wxString modes[] = {_("Length F2"), _("Scale  F3"), _("Angle  F4")};
    // Three entries, Length at index 0, which is also the mode OnCatchModeChanged and
    // LoadCatchStrip use for index 0.
    m_catchModeChoice = new wxChoice(m_catchPanel, ID_CATCH_MODE, wxDefaultPosition, wxSize(95, -1), 3, modes);
    m_catchModeChoice->SetSelection(0);
    SetHelp(m_catchModeChoice, _("Get point mode"));
    m_catchSizer->Add(m_catchModeChoice, 0, centred | wxRIGHT | wxTOP | wxBOTTOM, 5);

    m_catchValue = new CAccComboBox(m_catchPanel, ID_CATCH_VALUE, wxString(), wxDefaultPosition, wxSize(100, -1), 0,
                                    nullptr, wxCB_DROPDOWN | wxTE_PROCESS_ENTER);
    SetHelp(m_catchValue, _("Point position"));
    m_catchSizer->Add(m_catchValue, 0, centred | wxRIGHT | wxTOP | wxBOTTOM, 5);
    InstallInchInputHook(m_catchValue);

    AddCatchStep(true);
    AddEditCatchGrid(true);
    // Matches the selection made above, so choosing Length again only moves the focus.
    m_catchMode = 0;

    Bind(wxEVT_CHOICE, &CMainFrame::OnCatchModeChanged, this, ID_CATCH_MODE);
    Bind(wxEVT_TEXT_ENTER, &CMainFrame::OnCatchEnter, this, ID_CATCH_VALUE);
    Bind(wxEVT_TEXT_ENTER, &CMainFrame::OnCatchEnter, this, ID_CATCH_STEP);
    // Every keystroke in the step field regrades the table, not only Return.
    Bind(wxEVT_TEXT, &CMainFrame::OnCatchStepChanged, this, ID_CATCH_STEP);
    Bind(wxEVT_BUTTON, &CMainFrame::OnEditCatchGrid, this, ID_EDIT_CATCH_GRID);
}

// Does nothing if the field exists, so repeated switches to Length or Scale never add a second
// one. Add appends, so a field rebuilt after Angle mode lands after the value combo. atStart picks
// which side gets the border.
void CMainFrame::AddCatchStep(bool atStart)
{
    if (m_catchStep)
        return;
    m_catchStep = new wxTextCtrl(m_catchPanel, ID_CATCH_STEP, _("0"), wxDefaultPosition, wxSize(40, -1),
                                 wxTE_PROCESS_ENTER);
    SetHelp(m_catchStep, _("Yard data"));
    m_catchSizer->Add(m_catchStep, 0, wxALIGN_CENTER_VERTICAL | (atStart ? wxRIGHT : wxLEFT) | wxTOP | wxBOTTOM, 5);
    // Lengths in inches are typed here as anywhere else.
    InstallInchInputHook(m_catchStep);
}

// Like AddCatchStep: a second call while the button exists does nothing. Appended after the step
// field, which in Length mode always exists by then.
void CMainFrame::AddEditCatchGrid(bool atStart)
{
    if (m_editCatchGrid)
        return;
    m_editCatchGrid = new wxBitmapButton(m_catchPanel, ID_EDIT_CATCH_GRID, EditYardBitmap(), wxDefaultPosition,
                                         wxDefaultSize, wxBU_AUTODRAW);
    SetHelp(m_editCatchGrid, _("Edit yard"));
    m_catchSizer->Add(m_editCatchGrid, 0, wxALIGN_CENTER_VERTICAL | (atStart ? wxRIGHT : wxLEFT | wxRIGHT), 5);
}

// Gives -1 before the strip is built. An empty selection is reset to Length, so callers otherwise
// get 0 to 2; this is why the method is not const.
int CMainFrame::GetCatchMode()
{
    if (!m_catchModeChoice)
        return -1;
    int mode = m_catchModeChoice->GetSelection();
    if (mode == wxNOT_FOUND)
    {
        m_catchModeChoice->SetSelection(0);
        mode = 0;
    }
    return mode;
}

wxString CMainFrame::GetCatchText() const
{
    return m_catchValue ? m_catchValue->GetValue() : wxString();
}

// Reads the step field, not the value combo, and gives 0 in Angle mode, where that field does not
// exist.
float CMainFrame::GetCatchValue() const
{
    return m_catchStep ? CUnit::StringToFloat(m_catchStep->GetValue()) : 0.0f;
}

// SetValue on the step field sends a text event, so OnCatchStepChanged runs on the old table
// before it is cleaned here.
void CMainFrame::ClearCatchInput()
{
    if (m_catchValue)
        m_catchValue->SetValue(wxString());
    if (m_catchStep)
        m_catchStep->SetValue(wxS("0"));
    m_catchGrid.CleanData();
}

// Picking the mode already shown only refocuses and keeps what was typed. Any other mode clears
// the input first, then rebuilds the fields that mode needs.
void CMainFrame::OnCatchModeChanged(wxCommandEvent& event)
{
    if (!m_catchValue)
        return;
    const int mode = event.GetInt();
    if (mode == m_catchMode)
    {
        m_catchValue->SetFocus();
        return;
    }
    ClearCatchInput();
    m_catchMode = mode;
    // The event may be made in code, as LoadCatchStrip does, so the choice is updated only for an
    // index it holds.
    if (mode >= 0 && mode < int(m_catchModeChoice->GetCount()))
        m_catchModeChoice->SetSelection(mode);
    switch (mode)
    {
    case 0:
    {
        AddCatchStep(false);
        // Scale mode reuses the same field under the help "Tail", so Length must set its own help
        // back.
        SetHelp(m_catchStep, _("Yard data"));
        // The grading of a length is recorded only with the steps.
        const bool parametric = Parametric();
        m_catchStep->Enable(parametric);
        AddEditCatchGrid(false);
        m_editCatchGrid->Enable(parametric);
        break;
    }
    case 1:
        AddCatchStep(false);
        SetHelp(m_catchStep, _("Tail"));
        m_catchStep->Enable();
        if (m_editCatchGrid)
        {
            m_editCatchGrid->Destroy();
            m_editCatchGrid = nullptr;
        }
        break;
    case 2:
        // The focus leaves the fields before they go.
        m_catchValue->SetFocus();
        if (m_catchStep)
        {
            m_catchStep->Destroy();
            m_catchStep = nullptr;
        }
        if (m_editCatchGrid)
        {
            m_editCatchGrid->Destroy();
            m_editCatchGrid = nullptr;
        }
        break;
    default:
        break;
    }
    // Controls were added or destroyed, so the best size is recomputed and both panels are laid
    // out again for the strip's new width.
    m_catchPanel->InvalidateBestSize();
    m_catchPanel->Layout();
    m_mainPanel->Layout();
    m_catchValue->SetFocus();
}

void CMainFrame::OnCatchEnter(wxCommandEvent&)
{
    // The tool takes the typed value as if Return were pressed on the
    // canvas.
    if (!m_canvas)
        return;
    m_canvas->SendReturn();
}

// Needs the one row that LoadCatchStrip adds. Each size column gets its distance from the primary
// size times the step. For example, with 5 columns, the primary at index 2 and a step of 0.5, the
// row becomes -1, -0.5, 0, 0.5, 1.
void CMainFrame::OnCatchStepChanged(wxCommandEvent&)
{
    if (!m_catchStep || !CDesignApp::GetOpenGarment() || m_catchGrid.GetRowCount() < 1)
        return;
    const int base = m_catchGrid.GetColumnIndex(m_catchGrid.GetPrimary(false));
    // Without a primary size there is no base, and the table keeps its values.
    if (base < 0)
        return;
    m_catchGrid.CleanData();
    const float step = CUnit::StringToFloat(m_catchStep->GetValue());
    for (int i = 0; i < m_catchGrid.GetColumnCount(); ++i)
        m_catchGrid.SetAsFloat(0, i, float(i - base) * step + 0.0f); // no -0
}

void CMainFrame::OnEditCatchGrid(wxCommandEvent&)
{
    CSingleYardGridDlg::Edit(this, 10150, m_catchGrid);
}

void CMainFrame::LoadCatchStrip()
{
    CGarment* garment = CDesignApp::GetOpenGarment();
    m_catchPanel->Enable();
    // Rebuilt in Length mode whatever it showed, with the new garment's
    // enabling.
    m_catchMode = 1;
    wxCommandEvent lengthMode(wxEVT_CHOICE, ID_CATCH_MODE);
    lengthMode.SetInt(0);
    lengthMode.SetEventObject(this);
    // Handled at once, so the fields are rebuilt before the table is freed and refilled below.
    GetEventHandler()->ProcessEvent(lengthMode);

    m_catchGrid.Free();
    m_catchValue->Clear();
    if (!garment)
        return;
    const CGrid* sizes = garment->GetSizeGrid();
    m_catchGrid.SetUnit(sizes->GetUnit());
    // The size grid's last column gets no column here; for example, 6 size columns give 5. The
    // primary flag is copied so OnCatchStepChanged can find its base.
    for (int i = 0; i + 1 < sizes->GetColumnCount(); ++i)
    {
        const CColumn* size = sizes->GetColumn(i);
        CColumn* column = m_catchGrid.AddColumn(size->GetName(), 60);
        if (size->IsPrimary())
            column->SetAsPrimary(true);
    }
    // Row 0, the only row, the one the step fills.
    m_catchGrid.AddRow(_("Yard data"), 20);
    // The value combo's drop-down offers the size grid's row names.
    for (int i = 0; i < sizes->GetRowCount(); ++i)
        m_catchValue->Append(sizes->GetRow(i)->GetName());
}

// Frees the table and empties the drop-down but leaves the mode and fields as they are.
void CMainFrame::CloseCatchStrip()
{
    m_catchGrid.Free();
    if (m_catchValue)
        m_catchValue->Clear();
}
