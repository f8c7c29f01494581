/*
 * Shows the history's recorded steps in a single-selection report list and drives replays from it.
 * FillList stores the canvas and history and fills the rows, each row's item data holding its step
 * index, which the handlers read back through SelectedStep. Right and double clicks go through
 * Click, so they take the same path as the Modify and Run to buttons.
 */
#include "design/param/ActionListDlg.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "design/app/DesignApp.h"
#include "design/canvas/DesignWnd.h"
#include "design/param/ModifyParamDlg.h"
#include "shell/IconResource.h"
#include "garvel/history/ActionList.h"
#include "platform/MessageBox.h"
#include "shell/AppFont.h"

wxIMPLEMENT_DYNAMIC_CLASS(CActionListDlg, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(CActionListDlg, wxDialog)
    EVT_BUTTON(CActionListDlg::ID_SCROLL_TO_CURRENT, CActionListDlg::OnScrollToCurrent)
    EVT_LIST_ITEM_RIGHT_CLICK(CActionListDlg::ID_LIST, CActionListDlg::OnListRightClick)
    EVT_LIST_ITEM_ACTIVATED(CActionListDlg::ID_LIST, CActionListDlg::OnListActivated)
    EVT_BUTTON(CActionListDlg::ID_RUN_TO, CActionListDlg::OnRunTo)
    EVT_UPDATE_UI(CActionListDlg::ID_RUN_TO, CActionListDlg::OnUpdateRunTo)
    EVT_BUTTON(CActionListDlg::ID_MODIFY, CActionListDlg::OnModify)
    EVT_UPDATE_UI(CActionListDlg::ID_MODIFY, CActionListDlg::OnUpdateModify)
    EVT_BUTTON(CActionListDlg::ID_QUIT, CActionListDlg::OnQuit)
wxEND_EVENT_TABLE()
// clang-format on

namespace {
// The mark of the current step's row (the selection stays the user's).
const wxColour kCurrentStepColour(255, 255, 160);
} // namespace

CActionListDlg::CActionListDlg() = default;

CActionListDlg::CActionListDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                               const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool CActionListDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                            const wxSize& size, long style)
{
    // Validation and data transfer then recurse into child windows.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    SetFont(CAppFont::Make());
    if (!wxDialog::Create(parent, id, caption, pos, size, style))
        return false;
    CreateControls();
    FinishDialogLayout(this);
    // Placed at the screen's top-left corner once laid out.
    Move(0, 0);
    // Column 0 holds the row number, column 1 the step's name.
    m_list->InsertColumn(0, _("Index"), wxLIST_FORMAT_LEFT, 60);
    m_list->InsertColumn(1, _("Action name"), wxLIST_FORMAT_LEFT, 180);
    return true;
}

void CActionListDlg::CreateControls()
{
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);

    sizer->Add(new wxStaticText(this, wxID_STATIC, _("Double clicked: Run to specify step")), 0, wxALL, 5);
    sizer->Add(new wxStaticText(this, wxID_STATIC, _("Right clicked: Modify specify step param")), 0, wxALL, 5);
    sizer->Add(new wxButton(this, ID_SCROLL_TO_CURRENT, _("Scroll to current step")), 0, wxALL, 5);
    m_list = new wxListCtrl(this, ID_LIST, wxDefaultPosition, wxSize(260, 260),
                            wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    sizer->Add(m_list, 1, wxEXPAND | wxALL, 5);
    sizer->Add(new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
               wxEXPAND | wxALL, 5);

    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 5);
    buttons->Add(new wxButton(this, ID_RUN_TO, _("Run to")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->Add(new wxButton(this, ID_MODIFY, _("Modify")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->Add(5, 5, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    wxButton* quit = new wxButton(this, ID_QUIT, _("&Quit"));
    quit->SetDefault();
    buttons->Add(quit, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

int CActionListDlg::FillList(CDesignWnd* canvas, CActionList* history)
{
    m_canvas = canvas;
    m_history = history;
    // Without the list only the pointers are kept and 0 is returned.
    if (!m_list)
        return 0;
    m_list->DeleteAllItems();
    m_marked = -1;
    m_list->InsertItem(0, wxS("0"));
    m_list->SetItem(0, 1, _("Empty canvas"));
    // Item data -1 marks the state before any step.
    m_list->SetItemData(0, -1);
    const int count = history ? history->GetCount() : 0;
    long row = 1;
    for (int i = 0; i < count; ++i)
    {
        // Steps whose parameters can't be modified are left out, but the last step is always
        // listed.
        if (!history->CanModifyParam(i) && i != count - 1)
            continue;
        // The shown number is the row, not the step index, and the current step is starred only
        // when it is listed. Example: 5 steps, only 1 and 3 modifiable, current 3: rows 1, 2, 3
        // hold steps 1, 3, 4 and row 2 shows *2*.
        m_list->InsertItem(row, wxString::Format(i == history->GetCurIndex() ? wxS("*%ld*") : wxS("%ld"), row));
        m_list->SetItem(row, 1, history->GetRecordName(i));
        m_list->SetItemData(row, i);
        ++row;
    }
    // The number of steps in the history, not of rows listed.
    return count;
}

bool CActionListDlg::SelectedStep(long& row, int& step) const
{
    row = m_list ? m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED) : -1;
    if (row < 0)
        return false;
    // GetItemData returns an unsigned value; casting to long first gives back the -1 of row 0.
    step = int(static_cast<long>(m_list->GetItemData(row)));
    return true;
}

void CActionListDlg::Click(int id)
{
    // The synthesized event goes through the dialog's event table to the button's handler whether
    // or not the button is enabled, so OnModify checks the row itself.
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(FindWindow(id));
    GetEventHandler()->ProcessEvent(click);
}

void CActionListDlg::OnScrollToCurrent(wxCommandEvent&)
{
    if (!m_list || !m_history)
        return;
    const int current = m_history->GetCurIndex();
    long found = -1;
    // Item data rises along the rows, so the last row whose step is at or before the current one
    // is kept; row 0 (-1) matches whenever the current index is at least -1.
    for (long row = 0; row < m_list->GetItemCount(); ++row)
        if (static_cast<long>(m_list->GetItemData(row)) <= current)
            found = row;
    if (found < 0)
        return;
    m_list->EnsureVisible(found);
    // The earlier mark goes back to the list's background before the new row is marked.
    if (m_marked >= 0 && m_marked < m_list->GetItemCount())
        m_list->SetItemBackgroundColour(m_marked, m_list->GetBackgroundColour());
    m_list->SetItemBackgroundColour(found, kCurrentStepColour);
    m_marked = found;
}

void CActionListDlg::OnListRightClick(wxListEvent&)
{
    Click(ID_MODIFY);
}

void CActionListDlg::OnListActivated(wxListEvent&)
{
    Click(ID_RUN_TO);
}

void CActionListDlg::OnRunTo(wxCommandEvent&)
{
    long row = -1;
    int step = -1;
    if (!m_history || !SelectedStep(row, step))
        return;
    // The file keeps the state from before the replay.
    if (CDesignApp* app = CDesignApp::Running())
        app->SaveGarment(false);
    try
    {
        // Step -1, from the first row, is passed on as it stands.
        m_history->RunTo(step);
    }
    catch (...)
    {
        ShowMessageBox(_("Run error!\nUnhandled exception caught!"), _("Information"), wxOK | wxICON_ERROR, this);
    }
    // Undo is saved and the canvas redrawn even after a failed replay.
    m_history->SaveUndo();
    if (m_canvas)
        m_canvas->Render(true);
}

void CActionListDlg::OnUpdateRunTo(wxUpdateUIEvent& event)
{
    // Any selected row can be run to, the first row included.
    event.Enable(m_list && m_list->GetSelectedItemCount() > 0);
}

void CActionListDlg::OnModify(wxCommandEvent&)
{
    long row = -1;
    int step = -1;
    // Row 0 has no step parameters to modify.
    if (!m_history || !SelectedStep(row, step) || row < 1)
        return;
    // The garment is saved even when the dialog is then cancelled.
    if (CDesignApp* app = CDesignApp::Running())
        app->SaveGarment(false);
    CModifyParamDlg dialog(this, CModifyParamDlg::ID, _("Step parameters"));
    dialog.SetStep(m_history, step);
    if (dialog.ShowModal() != wxID_OK)
        return;
    // The dialog's OK only writes the new values into the step; the replay runs here, and
    // ReplayChange puts the old values back if it fails.
    dialog.ReplayChange();
    m_history->SaveUndo();
    if (m_canvas)
        m_canvas->Render(true);
}

void CActionListDlg::OnUpdateModify(wxUpdateUIEvent& event)
{
    long row = -1;
    int step = -1;
    event.Enable(SelectedStep(row, step) && row > 0);
}

void CActionListDlg::OnQuit(wxCommandEvent&)
{
    // ShowModal returns wxID_EXIT to its caller.
    EndModal(wxID_EXIT);
}
