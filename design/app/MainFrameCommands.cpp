// The main frame's commands that create, open, save and close garment
// documents, undo and redo, the tools of the menus, the options, the
// regeneration of all sizes, the password commands, the name lists, the
// design bar and the about box.
#include "design/app/MainFrame.h"

#include <memory>

#include <wx/accel.h>
#include <wx/bmpbuttn.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/textdlg.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include "design/app/DBM.h"
#include "design/app/DesignApp.h"
#include "design/app/SystemDlg.h"
#include "design/canvas/DesignPanel.h"
#include "design/canvas/DesignWnd.h"
#include "design/canvas/ToolActionList.h"
#include "design/canvas/ToolCopy.h"
#include "design/canvas/ToolManage.h"
#include "design/canvas/ToolModifyParam.h"
#include "design/canvas/ToolPaste.h"
#include "design/canvas/ToolRedo.h"
#include "design/canvas/ToolUndo.h"
#include "design/grading/SizeGridDlg.h"
#include "design/grading/SizesListPanel.h"
#include "design/piece/EditStringArrayDlg.h"
#include "design/template/TemplateOptionDlg.h"
#include "design/tools/ToolZoom.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/foundation/Setting.h"
#include "garvel/garment/Garment.h"
#include "garvel/history/ActionList.h"
#include "output/Devices.h"
#include "platform/MessageBox.h"
#include "shell/AboutDlg.h"
#include "shell/CompleteSaveName.h"
#include "shell/GarmentFileSelector.h"

namespace {
// Settings key of the recent-file list, shared by opening from the list, Save As and the digitiser
// command.
const wxChar* const RecentKey = wxS("DesignFiles");

// Every file dialog here lists only ".zid" garment files.
wxString GarmentWildcard()
{
    return _("Garment file (*.zid)|*.zid");
}

// The tool classes the canvas makes by name: named here so that the
// program keeps them.
[[gnu::used]] wxClassInfo* const CommandToolClasses[] = {CLASSINFO(CToolUndo),      CLASSINFO(CToolRedo),
                                           CLASSINFO(CToolCopy),      CLASSINFO(CToolPaste),
                                           CLASSINFO(CToolActionList), CLASSINFO(CToolModifyParam)};
} // namespace

// The range binds cover ID_RECENT_FIRST to ID_RECENT_LAST, ID_CHAIN_LINE to ID_SOLID_DASH_LINE and
// ID_EDIT_PARTS to ID_EDIT_MATERIAL. Copy, paste and zoom go to the canvas, and the line and
// marking tools to the tool panel.
void CMainFrame::BindCommands()
{
    Bind(wxEVT_MENU, &CMainFrame::OnNew, this, ID_NEW);
    Bind(wxEVT_MENU, &CMainFrame::OnOpen, this, ID_OPEN);
    Bind(wxEVT_MENU, &CMainFrame::OnRecentFile, this, ID_RECENT_FIRST, ID_RECENT_LAST);
    Bind(wxEVT_MENU, &CMainFrame::OnSave, this, ID_SAVE);
    Bind(wxEVT_MENU, &CMainFrame::OnSaveAs, this, ID_SAVE_AS);
    Bind(wxEVT_MENU, &CMainFrame::OnImportGmt, this, ID_IMPORT_GMT);
    Bind(wxEVT_MENU, &CMainFrame::OnImportPlt, this, ID_IMPORT_PLT);
    Bind(wxEVT_MENU, &CMainFrame::OnImportDxf, this, ID_IMPORT_DXF);
    Bind(wxEVT_MENU, &CMainFrame::OnCloseGarment, this, ID_CLOSE);
    Bind(wxEVT_MENU, &CMainFrame::OnExit, this, ID_EXIT);
    Bind(wxEVT_MENU, &CMainFrame::OnUndo, this, ID_UNDO);
    Bind(wxEVT_MENU, &CMainFrame::OnRedo, this, ID_REDO);
    // The casts give the initialiser list one element type.
    for (int id : {int(ID_COPY), int(ID_PASTE), int(ID_ZOOM_TOOL)})
        Bind(wxEVT_MENU, &CMainFrame::OnCanvasTool, this, id);
    for (int id : {int(ID_SPECIAL_CUT), int(ID_LINE_COLOR), int(ID_SOLID_LINE), int(ID_DASH_LINE),
                   int(ID_DOT_DASH_LINE), int(ID_LABEL), int(ID_WELT), int(ID_JOIN_OBJECTS)})
        Bind(wxEVT_MENU, &CMainFrame::OnPanelTool, this, id);
    Bind(wxEVT_MENU, &CMainFrame::OnPanelTool, this, ID_CHAIN_LINE, ID_SOLID_DASH_LINE);
    Bind(wxEVT_MENU, &CMainFrame::OnSetupPlotter, this, ID_SETUP_PLOTTER);
    Bind(wxEVT_MENU, &CMainFrame::OnPrintPieces, this, ID_PRINT_PIECES);
    Bind(wxEVT_MENU, &CMainFrame::OnDigital, this, ID_DIGITAL);
    Bind(wxEVT_MENU, &CMainFrame::OnSizeGrid, this, ID_SIZE_GRID);
    Bind(wxEVT_MENU, &CMainFrame::OnSystemOption, this, ID_SYSTEM_OPTION);
    Bind(wxEVT_MENU, &CMainFrame::OnTemplateOption, this, ID_TEMPLATE_OPTION);
    Bind(wxEVT_BUTTON, &CMainFrame::OnGenerateAllSizes, this, ID_GEN_ALL_SIZES);
    Bind(wxEVT_MENU, &CMainFrame::OnEncrypt, this, ID_ENCRYPT);
    Bind(wxEVT_MENU, &CMainFrame::OnDecrypt, this, ID_DECRYPT);
    Bind(wxEVT_MENU, &CMainFrame::OnCancelProtect, this, ID_CANCEL_PROTECT);
    Bind(wxEVT_MENU, &CMainFrame::OnEditNames, this, ID_EDIT_PARTS, ID_EDIT_MATERIAL);
    Bind(wxEVT_MENU, &CMainFrame::OnDesignBar, this, ID_DESIGN_BAR);
    Bind(wxEVT_MENU, &CMainFrame::OnAbout, this, ID_ABOUT);
    Bind(wxEVT_MENU, &CMainFrame::OnExportDxf1, this, ID_EXPORT_DXF1);
    Bind(wxEVT_MENU, &CMainFrame::OnExportDxf2, this, ID_EXPORT_DXF2);
    Bind(wxEVT_MENU, &CMainFrame::OnExportExcel, this, ID_EXPORT_EXCEL);
    Bind(wxEVT_BUTTON, &CMainFrame::OnTurnMark, this, ID_TURN_ZURO);
    // Ahead of the frame's table: the check mark follows the bar.
}

// True with nothing open. False when the user declines, and otherwise whatever CloseGarment
// returns, so a failed close also stops the caller.
bool CMainFrame::AskToCloseGarment()
{
    CDesignApp* app = CDesignApp::Running();
    if (!app || !app->GetGarment().IsValid())
        return true;
    if (ShowMessageBox(_("Already opened one garment! Will you close current garment and continue?"),
                       _("Information"), wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return false;
    return app->CloseGarment();
}

// ---------------------------------------------------------------- File

void CMainFrame::OnNew(wxCommandEvent&)
{
    CDesignApp* app = CDesignApp::Running();
    // Stops here if the user keeps the current garment or it fails to close.
    if (!app || !AskToCloseGarment())
        return;
    // A new garment is a ".zid" file whatever extension was typed; the
    // name so made is asked about when it replaces a file.
    const wxString path = GarmentFileSelector(false, _("Create new garment file"), wxString(), wxString(),
                                              wxS("zid"), GarmentWildcard(), this, ESaveExtension::InPlaceOfOther);
    if (path.empty())
        return;
    CGarment& garment = app->GetGarment();
    // The new garment replaces an existing file only once it is written
    // whole; a file that cannot be written was reported by the save, the
    // existing one left as it was, and nothing opens.
    if (!garment.New(path))
        return;
    // The app's action-list setting decides whether the new garment is parametric.
    garment.UseActList(app->UseActionList);
    {
        // Scoped so the dialog is gone before the document is closed and opened again.
        CSizeGridDlg grid(this, 10028, _("Size grid dialog"));
        grid.ShowModal();
    }
    // The size grid's table is saved with the new document; kept open after
    // a failed save, the document is shown as it is.
    if (!app->CloseGarment())
    {
        OnGarmentLoaded();
        return;
    }
    // Opened from the file just written, the same way Open loads a document.
    app->OpenGarment(path, false);
}

void CMainFrame::OnOpen(wxCommandEvent&)
{
    CDesignApp* app = CDesignApp::Running();
    if (!app || !AskToCloseGarment())
        return;
    const wxString path = GarmentFileSelector(true, _("Select garment file"), wxString(), wxString(), wxS("zid"),
                                              GarmentWildcard(), this);
    if (!path.empty())
        app->OpenGarment(path, false);
}

void CMainFrame::OnRecentFile(wxCommandEvent& event)
{
    CDesignApp* app = CDesignApp::Running();
    // The menu id's offset from ID_RECENT_FIRST picks the entry; only 0 to 9 within the stored
    // list are accepted.
    const int index = event.GetId() - ID_RECENT_FIRST;
    wxArrayString files;
    CSetting::GetRecentFiles(RecentKey, files);
    if (!app || index < 0 || index > 9 || size_t(index) >= files.size())
        return;
    // Copied before the question, since closing the garment comes after reading the list.
    const wxString path = files[size_t(index)];
    if (AskToCloseGarment())
        app->OpenGarment(path, false);
}

// True, after telling the user, only for an open read-only garment. With no garment it is false
// and saving goes on.
bool CMainFrame::SayIfProtected()
{
    CGarment* garment = CDesignApp::GetOpenGarment();
    if (!garment || !garment->IsReadOnly())
        return false;
    ShowMessageBox(wxString::Format(_("The garment \"%s\" is protected by a password and was not saved."),
                                    garment->GetFile()),
                   _("Information"), wxOK | wxICON_INFORMATION, this);
    return true;
}

void CMainFrame::OnSave(wxCommandEvent&)
{
    CDesignApp* app = CDesignApp::Running();
    if (!app || SayIfProtected())
        return;
    app->SaveGarment(false);
}

void CMainFrame::OnSaveAs(wxCommandEvent&)
{
    CDesignApp* app = CDesignApp::Running();
    if (!app || !app->GetGarment().IsValid() || SayIfProtected())
        return;
    const wxString path = GarmentFileSelector(false, _("Create new garment file"), wxString(), wxString(),
                                              wxS("zid"), GarmentWildcard(), this);
    if (path.empty())
        return;
    // One busy cursor covers both saves.
    wxBusyCursor busy;
    // Saved once under the old path before the path changes.
    app->SaveGarment(true);
    CGarment& garment = app->GetGarment();
    const wxString old = garment.GetFile();
    garment.SetFile(path);
    // The piece data is made anew for the new file: what lies at that path
    // belongs to another document. A failed write (reported by the save)
    // leaves the document where it was.
    if (!app->SaveGarment(true))
    {
        // Restoring the path leaves the title and the recent list unchanged after a failed write.
        garment.SetFile(old);
        return;
    }
    // The title, recent list and menu change only once the new file is written.
    SetTitle(_("Pattara Vurovi System") + wxS(" - ") + path);
    CSetting::AddRecentFile(RecentKey, path);
    app->UpdateRecentFilesMenu();
}

void CMainFrame::OnCloseGarment(wxCommandEvent&)
{
    if (CDesignApp* app = CDesignApp::Running())
        app->CloseGarment();
}

void CMainFrame::OnExit(wxCommandEvent&)
{
    // Forced, so the close cannot be vetoed.
    Close(true);
}

// ---------------------------------------------------------------- Edit and tools

void CMainFrame::OnUndo(wxCommandEvent&)
{
    // Undo and redo go to the canvas without the open-garment check that the tool commands make.
    m_canvas->Undo();
}

void CMainFrame::OnRedo(wxCommandEvent&)
{
    m_canvas->Redo();
}

// Canvas tools run only with a valid garment open.
void CMainFrame::OnCanvasTool(wxCommandEvent& event)
{
    CDesignApp* app = CDesignApp::Running();
    if (app && app->GetGarment().IsValid())
        m_canvas->OnToolCommand(event);
}

// Panel tools run only with a valid garment open.
void CMainFrame::OnPanelTool(wxCommandEvent& event)
{
    CDesignApp* app = CDesignApp::Running();
    if (app && app->GetGarment().IsValid())
        m_toolPanel->OnToolCommand(event);
}

void CMainFrame::OnSetupPlotter(wxCommandEvent&)
{
    ShowPlotSetDlg(this, false);
}

void CMainFrame::OnPrintPieces(wxCommandEvent&)
{
    CDesignApp* app = CDesignApp::Running();
    if (!app || !app->GetGarment().IsValid())
        return;
    m_canvas->ShowOutputDlg();
}

// With no garment, a new file is made. With an empty drawing, or when the user answers No, the
// data is appended to the open garment. Yes closes it and makes a new file, unless closing fails.
void CMainFrame::OnDigital(wxCommandEvent&)
{
    CDesignApp* app = CDesignApp::Running();
    if (!app)
        return;
    CGarment& garment = app->GetGarment();
    bool append = false;
    if (garment.IsValid())
    {
        const CDataManage* shown = garment.GetActionList()->GetDM();
        // An empty drawing is appended to without asking.
        if (!shown || shown->GetObjectCount() == 0)
            append = true;
        else if (ShowMessageBox(_("Already opened one garment! Will you close current garment and continue or "
                                  "Append data to this garment ?"),
                                _("Information"), wxYES_NO | wxICON_QUESTION, this) != wxYES)
            append = true;
        else if (!app->CloseGarment())
            return;
    }
    if (!append)
    {
        const wxString path = GarmentFileSelector(false, _("Create new garment file"), wxString(), wxString(),
                                                  wxS("zid"), GarmentWildcard(), this);
        if (path.empty())
            return;
        // An existing file is replaced only by the whole new garment; a file
        // that cannot be written was reported by the save, the existing one
        // left as it was.
        if (!garment.New(path))
            return;
        // Read from a digitiser: free-hand.
        garment.UseActList(false);
        // The new file joins the recent list at once.
        CSetting::AddRecentFile(RecentKey, path);
        app->UpdateRecentFilesMenu();
        {
            CSizeGridDlg grid(this, 10028, _("Size grid dialog"));
            grid.ShowModal();
        }
        // The frame is refreshed for the new document before the digitiser dialog opens.
        OnGarmentLoaded();
    }
    // Reached in both the append and the new-file cases.
    if (garment.IsValid())
        m_canvas->ShowDigitalDlg();
}

void CMainFrame::OnSizeGrid(wxCommandEvent&)
{
    CDesignApp* app = CDesignApp::Running();
    if (!app || !app->GetGarment().IsValid())
        return;
    // Saved before the dialog, so reopening after OK starts from the current work. The tool panel
    // stays disabled while the dialog is up.
    app->SaveGarment(false);
    m_toolPanel->Disable();
    CSizeGridDlg grid(this, 10028, _("Size grid dialog"));
    if (grid.ShowModal() == wxID_OK)
    {
        // The new table is saved and the document opened again. Kept open
        // after a failed save, the document holds the new table unsaved.
        CGarment& garment = app->GetGarment();
        if (!app->OpenGarment(garment.GetFile(), garment.IsUseActList()) && garment.IsValid())
        {
            m_toolPanel->OnGarmentLoaded();
            m_canvas->Render(true);
        }
    }
    else
    {
        // On Cancel the view is zoomed to fit and redrawn, and the size strip repainted.
        CToolZoom::ZoomAll(m_canvas);
        m_canvas->Render(true);
        if (wxWindow* sizes = m_toolPanel->GetSizeStrip())
            sizes->Refresh();
    }
    m_toolPanel->Enable();
    // Whatever the answer, the tool panel is enabled again and the canvas focused.
    FocusCanvas();
}

void CMainFrame::OnSystemOption(wxCommandEvent&)
{
    CSystemDlg dialog(this, CSystemDlg::ID, _("System option"), wxDefaultPosition, wxDefaultSize,
                      wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    dialog.ShowModal();
}

void CMainFrame::OnTemplateOption(wxCommandEvent&)
{
    CTemplateOptionDlg dialog(this, 10098, _("Template option dialog"));
    dialog.ShowModal();
}

void CMainFrame::OnGenerateAllSizes(wxCommandEvent&)
{
    CDesignApp* app = CDesignApp::Running();
    if (!app || !app->GetGarment().IsValid())
        return;
    CGarment& garment = app->GetGarment();
    // An imported DXF asks first, with No as the default. Going on clears the DXF flag, so the
    // question is not asked again.
    if (garment.IsDxfFile())
    {
        if (ShowMessageBox(_("This is imported DXF file !\nIf you continue to do this action, the garment yard "
                             "infomation will lost !\nWill you continue ?"),
                           _("Information"), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this) != wxYES)
            return;
        garment.DxfFile(false);
    }
    wxBusyCursor busy;
    // Any active tool is reset before the action list rebuilds every size.
    if (CToolManage* tools = m_canvas->GetToolManage())
        tools->ResetTool();
    CActionList* history = garment.GetActionList();
    history->RefreshAllData();
    history->ShowAllSize(true);
    m_canvas->Render(true);
    FocusCanvas();
}

// ---------------------------------------------------------------- Security

void CMainFrame::OnEncrypt(wxCommandEvent&)
{
    // An empty first entry cancels; an empty or different second entry gives the mismatch message
    // and sets nothing.
    CDesignApp* app = CDesignApp::Running();
    if (!app || !app->GetGarment().IsValid())
        return;
    // Typed masked, and twice: a mistyped password would lock the document
    // for good.
    const wxString first = wxGetPasswordFromUser(_("Input password from below :"), _("Input Password"), wxString(),
                                                 this, wxDefaultCoord, wxDefaultCoord, true);
    if (first.empty())
        return;
    const wxString again = wxGetPasswordFromUser(_("Input the password again :"), _("Input Password"), wxString(),
                                                 this, wxDefaultCoord, wxDefaultCoord, true);
    if (again != first)
    {
        ShowMessageBox(_("The two passwords are not the same ! No password is set."), _("Information"),
                       wxOK | wxICON_INFORMATION, this);
        return;
    }
    app->GetGarment().Encrypt(first);
}

void CMainFrame::OnDecrypt(wxCommandEvent&)
{
    CDesignApp* app = CDesignApp::Running();
    if (!app || !app->GetGarment().IsValid())
        return;
    // Nothing is tried on an empty entry; a wrong password only shows a message.
    const wxString text = wxGetPasswordFromUser(_("Input password from below :"), _("Input Password"), wxString(),
                                                this, wxDefaultCoord, wxDefaultCoord, true);
    if (text.empty())
        return;
    if (!app->GetGarment().Decrypt(text))
        ShowMessageBox(_("The password is not corrected !"), _("Information"), wxOK | wxICON_INFORMATION, this);
}

void CMainFrame::OnCancelProtect(wxCommandEvent&)
{
    CDesignApp* app = CDesignApp::Running();
    if (!app || !app->GetGarment().IsValid())
        return;
    // No is the default button; Encrypt is called with an empty string only after Yes.
    if (ShowMessageBox(_("Are you sure to cancel protected ?"), _("Information"),
                       wxYES_NO | wxNO_DEFAULT | wxICON_INFORMATION, this) == wxNO)
        return;
    app->GetGarment().Encrypt(wxString());
}

// ---------------------------------------------------------------- View and Help

void CMainFrame::OnEditNames(wxCommandEvent& event)
{
    // The menu id picks which of the DBM's lists the dialog edits in place. Any id other than
    // parts or piece names, ID_EDIT_MATERIAL among them, edits the materials.
    CDesignApp* app = CDesignApp::Running();
    CDBM* dbm = app ? app->GetDBM() : nullptr;
    if (!dbm)
        return;
    CEditStringArrayDlg dialog(this, 10216, _("Edit list"));
    switch (event.GetId())
    {
    case ID_EDIT_PARTS:
        dialog.SetTitle(_("Edit default parts"));
        dialog.SetArray(&dbm->BodyParts);
        break;
    case ID_EDIT_PIECE_NAMES:
        dialog.SetTitle(_("Edit default piece names"));
        dialog.SetArray(&dbm->PieceNames);
        break;
    default:
        dialog.SetTitle(_("Edit default material"));
        dialog.SetArray(&dbm->MatNames);
        break;
    }
    dialog.ShowModal();
}

void CMainFrame::OnDesignBar(wxCommandEvent&)
{
    // Toggles the bar only: the "Show design toolbar" option stays as the
    // options dialog left it.
    if (m_toolPanel)
        m_toolPanel->ShowDesignBar(!m_toolPanel->IsDesignBarShown());
}

void CMainFrame::OnAbout(wxCommandEvent&)
{
    CAboutDlg about(this, CAboutDlg::ID, _("About Vestra CAD system"));
    about.ShowModal();
}
