/*
 * Shows twelve check boxes and keeps one flag for each in m_flags. CheckBoxIds maps a flag index
 * to its box's id, and FlagOf maps an id back to its index. A check event writes the box's state
 * into its flag, and an update-UI event sets the box from its flag. Flags set with SetFlag before
 * or after Create therefore appear in the boxes, and GetFlag returns what the user left.
 */
#include "mark/app/PieceViewOptionDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>

#include "shell/AppDialog.h"
#include "shell/IconResource.h"

wxIMPLEMENT_DYNAMIC_CLASS(CPieceViewOptionDlg, wxDialog);

// "Show name" (10394) edits flag 6 and "Show material" (10395) flag 5.
const int CPieceViewOptionDlg::CheckBoxIds[FlagCount] = {10389, 10390, 10391, 10392, 10393, 10395,
                                                         10394, 10396, 10297, 10514, 10020, 10021};

wxBEGIN_EVENT_TABLE(CPieceViewOptionDlg, wxDialog)
    EVT_CHECKBOX(wxID_ANY, CPieceViewOptionDlg::OnCheck)
    EVT_UPDATE_UI(wxID_ANY, CPieceViewOptionDlg::OnUpdateCheck)
wxEND_EVENT_TABLE()

namespace {
// The labels in flag order, looked up by the same index as CheckBoxIds; wxTRANSLATE only marks
// them for extraction, and box() translates them when the boxes are made.
const char* const Labels[CPieceViewOptionDlg::FlagCount] = {
    wxTRANSLATE("Show sew"),    wxTRANSLATE("Show frame"),   wxTRANSLATE("Show inner"),
    wxTRANSLATE("Fill piece"),  wxTRANSLATE("Show garment"), wxTRANSLATE("Show material"),
    wxTRANSLATE("Show name"),   wxTRANSLATE("Show size"),    wxTRANSLATE("Show grain"),
    wxTRANSLATE("Show shrink"), wxTRANSLATE("Show SizeSN"),  wxTRANSLATE("Show SetIndex"),
};
} // namespace

CPieceViewOptionDlg::CPieceViewOptionDlg()
{
    Init();
}

CPieceViewOptionDlg::CPieceViewOptionDlg(wxWindow* parent, wxWindowID id, const wxString& caption,
                                         const wxPoint& pos, const wxSize& size, long style)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

void CPieceViewOptionDlg::Init()
{
    // The defaults before the caller copies in the task's flags: sew, frame and grain on, the rest
    // off.
    const bool initial[FlagCount] = {true, true, false, false, false, false, false, false, true, false, false, false};
    for (int i = 0; i < FlagCount; ++i)
        m_flags[i] = initial[i];
}

bool CPieceViewOptionDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                 const wxSize& size, long style)
{
    // Unlike the other dialogs of the panel, this one keeps the default font.
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY);
    if (!wxDialog::Create(parent, id, caption, pos, size, style))
        return false;
    CreateControls();
    FinishDialogLayout(this);
    return true;
}

void CPieceViewOptionDlg::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row, 1, wxEXPAND | wxALL, 5);

    // Makes the box of flag index with that flag's id and translated label, so its events find the
    // flag through FlagOf.
    auto box = [this](int index) {
        return new wxCheckBox(this, CheckBoxIds[index], wxGetTranslation(Labels[index]));
    };
    wxBoxSizer* lines = new wxBoxSizer(wxVERTICAL);
    row->Add(lines, 0, wxEXPAND);
    // Flags 0 to 3 (sew, frame, inner, fill) stand in one column to the left of the group.
    for (int i = 0; i < 4; ++i)
        lines->Add(box(i), 0, wxALL, 5);

    wxStaticBox* group = new wxStaticBox(this, wxID_ANY, _("Grain label text"));
    wxStaticBoxSizer* label = new wxStaticBoxSizer(group, wxVERTICAL);
    row->Add(label, 1, wxEXPAND | wxLEFT, 5);
    // A 3 by 3 grid for the eight label flags, so the last cell stays empty.
    wxGridSizer* grid = new wxGridSizer(3, 3, 0, 0);
    label->Add(grid, 1, wxEXPAND);
    // Row by row as the label reads: garment, name, material, size, ...
    for (int i : {4, 6, 5, 7, 8, 9, 10, 11})
        grid->Add(box(i), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The boxes are the dialog's own, not the group's: disabling the group
    // greys its title and leaves them enabled.
    group->Enable(false);

    top->Add(new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
             wxEXPAND | wxALL, 5);
    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxEXPAND | wxALL, 5);
    buttons->Add(5, 5, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    AddOkCancelButtons(this, buttons);
}

// Linear search over the twelve ids; an id appearing twice would always give the lower index.
int CPieceViewOptionDlg::FlagOf(int id)
{
    for (int i = 0; i < FlagCount; ++i)
    {
        if (CheckBoxIds[i] == id)
            return i;
    }
    return -1;
}

void CPieceViewOptionDlg::OnCheck(wxCommandEvent& event)
{
    const int flag = FlagOf(event.GetId());
    // The handlers are bound to every id, so events of other controls, such as the OK and Cancel
    // buttons, are passed on untouched.
    if (flag < 0)
    {
        event.Skip();
        return;
    }
    // Only the dialog's copy changes here; the task sees it when the caller reads the flags back.
    m_flags[flag] = event.IsChecked();
}

void CPieceViewOptionDlg::OnUpdateCheck(wxUpdateUIEvent& event)
{
    const int flag = FlagOf(event.GetId());
    if (flag < 0)
    {
        event.Skip();
        return;
    }
    // The box is set from the flag on each update, so a flag changed with SetFlag after the window
    // exists still shows.
    event.Check(m_flags[flag]);
}
