/*
 * Builds and runs the dialog for the template defaults: a notebook with an options page and a
 * names page, filled from the running application object and written back to it on OK.
 * CreateControls ends by calling Fill, so each control exists before it is read into. Store turns
 * the typed millimetres back into stored centimetres, copies the rest, and redraws the canvas. Add
 * and Remove change only the list box; the application's name list is replaced as a whole on OK.
 * Cancel closes only after the user confirms.
 */
#include "design/template/TemplateOptionDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "design/app/DesignApp.h"
#include "design/app/MainFrame.h"
#include "design/canvas/DesignWnd.h"
#include "design/tools/ColourPicker.h"
#include "design/tools/ColourPickerEvent.h"
#include "design/tools/InchInputHook.h"
#include "design/tools/ToolDialog.h"
#include "garvel/foundation/Setting.h"
#include "garvel/foundation/Unit.h"
#include "platform/MessageBox.h"
#include "platform/SettingsNotSaved.h"

wxIMPLEMENT_DYNAMIC_CLASS(CTemplateOptionDlg, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(CTemplateOptionDlg, wxDialog)
    EVT_BUTTON(CTemplateOptionDlg::ID_ADD, CTemplateOptionDlg::OnAdd)
    EVT_TEXT_ENTER(CTemplateOptionDlg::ID_NAME, CTemplateOptionDlg::OnAdd)
    EVT_UPDATE_UI(CTemplateOptionDlg::ID_ADD, CTemplateOptionDlg::OnUpdateAdd)
    EVT_BUTTON(CTemplateOptionDlg::ID_REMOVE, CTemplateOptionDlg::OnRemove)
    EVT_UPDATE_UI(CTemplateOptionDlg::ID_REMOVE, CTemplateOptionDlg::OnUpdateRemove)
    EVT_BUTTON(wxID_OK, CTemplateOptionDlg::OnOK)
    EVT_BUTTON(wxID_CANCEL, CTemplateOptionDlg::OnCancel)
    wx__DECLARE_EVT1(wxEVT_COMMAND_COLOUR_CHANGED, CTemplateOptionDlg::ID_SLOT_COLOR,
                     wxCommandEventHandler(CTemplateOptionDlg::OnColourChanged))
wxEND_EVENT_TABLE()
// clang-format on

namespace {
// The stored list of names is one text, the names joined with this.
const wxChar NameJoin = wxS('^');

// Two decimals for a length field, e.g. a stored parallel width of 0.4 cm gives TwoDecimals(0.4 *
// 10) = "4.00".
wxString TwoDecimals(float value)
{
    return wxString::Format(wxS("%.2f"), value);
}

// The member from a length text, scaled; an empty text keeps the member.
void StoreLength(const wxTextCtrl* field, float scale, float& member)
{
    const wxString text = field->GetValue();
    if (!text.empty())
        member = CUnit::StringToFloat(text) * scale;
}
} // namespace

CTemplateOptionDlg::CTemplateOptionDlg() = default;

CTemplateOptionDlg::CTemplateOptionDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                       const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool CTemplateOptionDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                const wxSize& size, long style)
{
    // CreateControls is handed to CreateToolDialog as a callback rather than called here.
    return CreateToolDialog(*this, parent, id, caption, pos, size, style, [this] { CreateControls(); });
}

void CTemplateOptionDlg::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    wxNotebook* book = new wxNotebook(this, ID_NOTEBOOK);
    top->Add(book, 1, wxEXPAND | wxALL, 5);

    // ---- Default Options
    wxPanel* options = new wxPanel(book, ID_OPTIONS_PAGE, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    // Labels go in column 0 and field rows in column 1; only column 1 grows with the dialog's
    // width.
    wxFlexGridSizer* grid = new wxFlexGridSizer(2, 5, 5);
    grid->AddGrowableCol(1);
    wxBoxSizer* page = new wxBoxSizer(wxVERTICAL);
    page->Add(grid, 1, wxEXPAND | wxALL, 5);
    options->SetSizer(page);
    auto label = [&](const wxString& text) {
        grid->Add(new wxStaticText(options, wxID_STATIC, text), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    };
    // A growing field and, for a length, its fixed unit.
    auto field = [&](wxWindow* control, wxStaticText** unit, const wxString& unitName) {
        wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(control, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        // A null unit pointer means the row gets no unit label, as for the hole-type choice.
        if (unit)
        {
            *unit = new wxStaticText(options, wxID_STATIC, unitName);
            row->Add(*unit, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        }
        grid->Add(row, 1, wxEXPAND);
    };

    label(_("Parallel width"));
    m_parallelWidth = new wxTextCtrl(options, ID_PARALLEL_WIDTH, wxS("4.0"), wxDefaultPosition, wxSize(40, -1));
    field(m_parallelWidth, &m_parallelUnit, _("MM"));

    label(_("Hole type"));
    m_holeType = new wxChoice(options, ID_HOLE_TYPE, wxDefaultPosition, wxSize(40, -1));
    m_holeType->Append(_("Circle hole"));
    m_holeType->Append(_("Rect hole"));
    m_holeType->SetSelection(0);
    field(m_holeType, nullptr, wxString());

    label(_("Space width"));
    m_spaceWidth = new wxTextCtrl(options, ID_SPACE_WIDTH, wxS("1.00"), wxDefaultPosition, wxSize(40, -1));
    field(m_spaceWidth, &m_spaceUnit, _("CM"));

    label(_("Hole diameter"));
    m_holeDiameter = new wxTextCtrl(options, ID_HOLE_DIAMETER, wxS("3.0"), wxDefaultPosition, wxSize(30, -1));
    field(m_holeDiameter, &m_holeUnit, _("MM"));

    // The check box takes the label column, so the zero spacer after it fills the second cell and
    // keeps the next label in column 0.
    m_autoClose = new wxCheckBox(options, ID_AUTO_CLOSE, _("Auto close in gap"));
    m_autoClose->SetValue(true);
    grid->Add(m_autoClose, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->AddSpacer(0);

    label(_("Slotline color"));
    m_slotColor = new Picker::wxColourPicker(options, ID_SLOT_COLOR);
    grid->Add(m_slotColor, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    book->AddPage(options, _("Default Options"));

    // ---- Template Names
    wxPanel* names = new wxPanel(book, ID_NAMES_PAGE, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    names->SetSizer(column);
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    column->Add(row, 0, wxEXPAND | wxALL, 5);
    // Enter in the name adds it: the name takes it itself, as the toolkit
    // does not always pass it on to the default button.
    m_name = new wxTextCtrl(names, ID_NAME, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
    row->Add(m_name, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    wxButton* add = new wxButton(names, ID_ADD, _("Add"));
    add->SetDefault();
    row->Add(add, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->Add(new wxButton(names, ID_REMOVE, _("Remove")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // wxLB_EXTENDED allows several names to be selected at once, which OnRemove and OnUpdateRemove
    // rely on.
    m_names = new wxListBox(names, ID_NAMES, wxDefaultPosition, wxSize(-1, 120), 0, nullptr, wxLB_EXTENDED);
    column->Add(m_names, 1, wxEXPAND | wxALL, 5);
    book->AddPage(names, _("Template Names"));

    top->Add(new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
             wxEXPAND | wxALL, 5);
    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    buttons->Add(new wxButton(this, wxID_OK, _("&OK")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, _("&Cancel")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    InstallInchInputHook(m_parallelWidth);
    InstallInchInputHook(m_spaceWidth);
    InstallInchInputHook(m_holeDiameter);
    // Fill runs last so that every control it writes to already exists.
    Fill();
}

void CTemplateOptionDlg::Fill()
{
    CDesignApp* app = CDesignApp::Running();
    // Without a running application the controls keep their built-in defaults ("4.0", "1.00",
    // "3.0", circle hole, auto close on).
    if (!app)
        return;
    // The member is in centimetres and the field in millimetres, so 0.4 is shown as "4.00".
    m_parallelWidth->ChangeValue(TwoDecimals(app->ZidParallelWidth * 10));
    m_spaceWidth->ChangeValue(TwoDecimals(app->ZidSpaceWidth));
    m_holeDiameter->ChangeValue(TwoDecimals(app->ZidHoleDiameter * 10));
    // A stored type the choice does not offer leaves it without a
    // selection, and OK keeps the stored type.
    m_holeType->SetSelection(app->ZidHoleType >= 0 && app->ZidHoleType < int(m_holeType->GetCount())
                                 ? app->ZidHoleType
                                 : wxNOT_FOUND);
    m_autoClose->SetValue(app->ZidAutoClose);
    // Only the low 24 bits are used, here and in Store, so any high byte of the stored value is
    // dropped.
    m_slotColor->SetColour(wxColour(static_cast<unsigned long>(uint32_t(app->ZidSlotColor) & 0xFFFFFF)));
    for (const wxString& name : app->ZidNames)
        m_names->Append(name);
}

void CTemplateOptionDlg::OnAdd(wxCommandEvent&)
{
    // The name is taken as typed, without trimming, so " Back" and "Back" count as different
    // names.
    const wxString name = m_name->GetValue();
    if (name.empty())
    {
        m_name->SetFocus();
        return;
    }
    // The stored list would split such a name in two at the next start.
    if (name.Find(NameJoin) != wxNOT_FOUND)
    {
        ShowMessageBox(_("A template name may not hold \"^\"."), _("Information"), wxOK | wxICON_INFORMATION, this);
        m_name->SetFocus();
        return;
    }
    // The lookup is case-sensitive: an existing "Back" is not added twice, but "back" would be
    // added. The field is cleared in either case.
    if (m_names->FindString(name, true) == wxNOT_FOUND)
        m_names->Append(name);
    m_name->Clear();
    m_name->SetFocus();
}

void CTemplateOptionDlg::OnUpdateAdd(wxUpdateUIEvent& event)
{
    // m_name is null until CreateControls has run.
    event.Enable(m_name && !m_name->GetValue().empty());
}

void CTemplateOptionDlg::OnRemove(wxCommandEvent&)
{
    // The index advances only when the item stays, because Delete moves the later items down. For
    // example, with [A,B,C,D] and B and C selected: B is deleted at 1, C moves to 1 and is deleted
    // there, then D is kept.
    for (unsigned i = 0; i < m_names->GetCount();)
    {
        if (m_names->IsSelected(int(i)))
            m_names->Delete(i);
        else
            ++i;
    }
}

void CTemplateOptionDlg::OnUpdateRemove(wxUpdateUIEvent& event)
{
    wxArrayInt selected;
    // No selection, or no list box yet, disables Remove.
    event.Enable(m_names && m_names->GetSelections(selected) > 0);
}

void CTemplateOptionDlg::OnOK(wxCommandEvent& event)
{
    // Store runs first so that the saved options include what was just entered.
    Store();
    // Kept at once, not only when the program ends, so that a failure is
    // said while the user is there; the options hold either way.
    if (const CDesignApp* app = CDesignApp::Running())
        if (!app->SaveTemplateOptions())
            ShowSettingsNotSaved(CSetting::GetIniFile(), true, this);
    // The dialog's own OK processing closes it.
    event.Skip();
}

void CTemplateOptionDlg::Store()
{
    CDesignApp* app = CDesignApp::Running();
    if (!app)
        return;
    // A scale of 0.1 turns typed millimetres into stored centimetres (typing "4" stores 0.4). The
    // space width is typed in centimetres and stored unscaled.
    StoreLength(m_parallelWidth, 0.1f, app->ZidParallelWidth);
    StoreLength(m_spaceWidth, 1.0f, app->ZidSpaceWidth);
    StoreLength(m_holeDiameter, 0.1f, app->ZidHoleDiameter);
    if (m_holeType->GetSelection() != wxNOT_FOUND)
        app->ZidHoleType = m_holeType->GetSelection();
    app->ZidAutoClose = m_autoClose->GetValue();
    app->ZidSlotColor = int(m_slotColor->GetColour().GetRGB() & 0xFFFFFF);
    // The stored list is replaced as a whole, in the list box's order, so removed names are gone
    // from it too.
    app->ZidNames.Clear();
    for (unsigned i = 0; i < m_names->GetCount(); ++i)
        app->ZidNames.Add(m_names->GetString(i));

    // The redraw happens only when the top window is the main frame and it has a canvas; otherwise
    // the values are stored without a redraw.
    if (CMainFrame* frame = dynamic_cast<CMainFrame*>(app->GetTopWindow()))
        if (CDesignWnd* canvas = frame->GetCanvas())
        {
            canvas->Render(true);
            canvas->Refresh();
        }
}

void CTemplateOptionDlg::OnCancel(wxCommandEvent& event)
{
    // Only Yes lets the event go on and close the dialog; No leaves it open with its edits intact.
    if (ShowMessageBox(_("Are you sure to cancel this option ?"), _("Information"),
                       wxYES_NO | wxICON_INFORMATION, this) == wxYES)
        event.Skip();
}

void CTemplateOptionDlg::OnColourChanged(wxCommandEvent&)
{
    // Kept by the picker until OK.
}
