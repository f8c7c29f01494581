// The commands of the main window: the project's life, the exports, the
// marker output and the set-ups.
#include "mark/app/MainFrame.h"

#include <errno.h>

#include <algorithm>
#include <vector>

#include <wx/colordlg.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/printdlg.h>

#include "garvel/foundation/Setting.h"
#include "garvel/garment/Excel.h"
#include "garvel/marker/MarkDataManage.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/MarkTable.h"
#include "garvel/marker/OneMark.h"
#include "garvel/piece/Piece.h"
#include "mark/app/CurrentPick.h"
#include "mark/app/DBM.h"
#include "mark/app/MarkApp.h"
#include "mark/app/MarkExportSeam.h"
#include "mark/app/MarkPanel.h"
#include "mark/output/NcOutputDlg.h"
#include "mark/canvas/MarkWnd.h"
#include "output/Devices.h"
#include "platform/MessageBox.h"
#include "platform/SettingsNotSaved.h"
#include "platform/StagedFile.h"
#include "shell/AboutDlg.h"
#include "shell/AppDialog.h"
#include "shell/CompleteSaveName.h"
#include "shell/FileDialogFolder.h"
#include "shell/SayExcelNotWritten.h"
#include "platform/Translated.h"

namespace {
CMarkApp& App()
{
    return *static_cast<CMarkApp*>(wxApp::GetInstance());
}

const wxChar MarkFilter[] = wxS("Zuro file (*.tmk)|*.tmk");

// The path chosen in a file dialog; empty when cancelled. Without a path
// to suggest, the dialog starts where the last one for marker files ended.
wxString AskFile(wxWindow* parent, const wxString& title, const wxString& path, const wxString& filter, long style)
{
    wxString folder, name;
    if (!path.empty())
    {
        const wxFileName file(path);
        folder = file.GetPath();
        name = file.GetFullName();
    }
    else
        folder = CFileDialogFolder::Get(wxS("tmk"));
    wxFileDialog dialog(parent, title, folder, name, filter, style);
    if (dialog.ShowModal() != wxID_OK)
        return wxString();
    const wxString chosen = dialog.GetPath();
    if (path.empty())
        CFileDialogFolder::Remember(wxS("tmk"), chosen);
    return chosen;
}

// The file to write, chosen in a save dialog that asks nothing, with the
// extension as `how` says: a file under the name so made is asked about
// once (CompleteSaveName). Empty when cancelled or not to be replaced.
wxString AskSaveFile(wxWindow* parent, const wxString& title, const wxString& path, const wxString& filter,
                     const wxString& extension, ESaveExtension how = ESaveExtension::IfNone)
{
    return CompleteSaveName(AskFile(parent, title, path, filter, wxFD_SAVE), extension, parent, how);
}

// The task's total sets and its size ratio: "size:sets" for every size of
// its rows in first-seen order, the sets of all its rows of that size
// added up, sizes without sets left out.
int TotalSets(CMarkData* task, wxString& ratio)
{
    std::vector<std::pair<wxString, int>> sizes;
    int total = 0;
    for (int i = 0; i < task->GetTableCount(); ++i)
    {
        const MARKTABLE* row = task->GetTable(i);
        total += row->sets;
        auto same = std::find_if(sizes.begin(), sizes.end(), [row](const auto& s) { return s.first == row->size; });
        if (same == sizes.end())
            sizes.emplace_back(row->size, row->sets);
        else
            same->second += row->sets;
    }
    ratio.clear();
    for (const auto& size : sizes)
    {
        if (size.second == 0)
            continue;
        if (!ratio.empty())
            ratio += wxS(' ');
        ratio += wxString::Format(wxS("%s:%d"), CMarkData::ShownSize(size.first), size.second);
    }
    return total;
}

// The sheet of the workbook: a block of rows for every marker of every task
// of the project, each made current on the way as a pick in the panel does,
// so that the figures are the ones the user would see.
void WriteMarkers(CExcel& excel, CMarkDataManage& project, CMarkPanel* panel)
{
    excel.SetAuthor(wxS("Brevanta"));
    excel.LoadSheet(2);
    excel.SetSheetName(Translated("排料信息"));
    // The workbook is only read by people: it is in the user's language.
    static const char* const Headers[] = {wxTRANSLATE("款号"),   wxTRANSLATE("排料方案"), wxTRANSLATE("面料"),
                                          wxTRANSLATE("幅宽"),   wxTRANSLATE("总套数"),   wxTRANSLATE("配比"),
                                          wxTRANSLATE("已排片"), wxTRANSLATE("待排片"),   wxTRANSLATE("缩水"),
                                          wxTRANSLATE("长度"),   wxTRANSLATE("利用率")};
    const wxString style = wxFileName(project.GetFile()).GetName();
    const wxString cm = _("CM");
    wxArrayString names;
    project.GetAllTaskName(names);
    int row = 1;
    for (const wxString& name : names)
    {
        wxCommandEvent pickTask(wxEVT_LISTBOX, CMarkPanel::ID_TASK_LIST);
        pickTask.SetString(name);
        panel->OnTaskSelected(pickTask);
        CMarkData* task = project.GetMarkData();
        if (!task)
            continue;
        wxString ratio;
        const int total = TotalSets(task, ratio);
        for (int m = 0; m < task->GetMarkCount(); ++m)
        {
            COneMark* mark = task->GetMark(m);
            wxCommandEvent pickMark(wxEVT_LISTBOX, CMarkPanel::ID_TABLE_LIST);
            pickMark.SetInt(m);
            pickMark.SetString(mark->GetCloth());
            panel->OnTableSelected(pickMark);
            const wxString values[] = {
                style,
                task->GetTaskName(),
                CPiece::ShownMaterial(mark->GetCloth()),
                wxString::Format(wxS("%.2f%s"), mark->GetWidth() * 100, cm),
                wxString::Format(wxS("%d"), total),
                ratio,
                wxString::Format(wxS("%d"), mark->GetMarkPieceCount()),
                wxString::Format(wxS("%d"), mark->GetLeavePieceCount()),
                wxString::Format(_("W:%.1f%% B:%.1f%%"), mark->GetWarpwise() * 100, mark->GetBroadwise() * 100),
                wxString::Format(wxS("%.2f%s"), mark->GetMarkLength() * 100, cm),
                wxString::Format(wxS("%.2f%%"), mark->GetUseRate() * 100),
            };
            for (int c = 0; c < int(WXSIZEOF(Headers)); ++c)
            {
                excel.SetValue(row, c + 1, wxGetTranslation(wxString::FromUTF8(Headers[c])));
                excel.SetValue(row + 1, c + 1, values[c]);
            }
            row += 4;
        }
    }
    excel.AutoFitColumnWidth();
}
} // namespace

wxString CMainFrame::ExportName(const wxString& project, const wxString& extension)
{
    return project.Left(project.length() >= 3 ? project.length() - 3 : 0) + extension;
}

wxString CMainFrame::WhyNotWritten(const wxString& path, int error)
{
    return CStagedFile::WhyNoHidden(path, error ? error : EIO);
}

bool CMainFrame::CloseBeforeContinuing(const wxString& question)
{
    if (!App().IsMarkOpen())
        return true;
    if (ShowMessageBox(question, _("Information"), wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return false;
    return App().CloseMarkFile();
}

// ---------------------------------------------------------------- project

void CMainFrame::OnNew(wxCommandEvent&)
{
    if (!CloseBeforeContinuing(_("Already opened one mark file! Will you close current file and continue?")))
        return;
    // A new project is a ".tmk" file whatever extension was typed; the
    // name so made is asked about when it replaces a file.
    const wxString path = AskSaveFile(this, _("Create new mark file"), wxString(), MarkFilter, wxS("tmk"),
                                      ESaveExtension::InPlaceOfOther);
    if (path.empty())
        return;
    // Whether the new project replaces a file, for the message below.
    const bool existed = wxFileName::Exists(path);
    // The new project is written beside the earlier file and takes its name
    // only when whole, so a failed write leaves the earlier file as it was;
    // once it has the name, the earlier file is gone, also when the new one
    // cannot be read back.
    CMarkDataManage project;
    bool written = false;
    wxString reason;
    // One message says what happened (the read back says nothing itself).
    if (!project.New(path, &written, &reason))
    {
        wxString text;
        if (!written)
            text = wxString::Format(_("The mark file \"%s\" could not be written (%s); an earlier file of that "
                                      "name is left as it was."),
                                    path, reason);
        else if (existed)
            text = wxString::Format(_("The new mark file \"%s\" has replaced the earlier file of that name, but "
                                      "could not be read back (%s)."),
                                    path, reason);
        else
            text = wxString::Format(_("The new mark file \"%s\" was written, but could not be read back (%s)."),
                                    path, reason);
        ShowMessageBox(text, _("Information"), wxOK | wxICON_ERROR, this);
        return;
    }
    project.Destroy();
    App().OpenMarkFile(path);
}

void CMainFrame::OnOpen(wxCommandEvent&)
{
    if (!CloseBeforeContinuing(_("Already opened one mark file! Will you close current file and continue?")))
        return;
    const wxString path =
        AskFile(this, _("Open mark file"), wxString(), MarkFilter, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (!path.empty())
        App().OpenMarkFile(path);
}

void CMainFrame::OnRecentFile(wxCommandEvent& event)
{
    const int index = event.GetId() - ID_RECENT_FIRST;
    wxArrayString files;
    CSetting::GetRecentFiles(wxS("MarkFiles"), files);
    if (index < 0 || index > 9 || index >= int(files.size()))
        return;
    if (!CloseBeforeContinuing(_("Already opened one garment! Will you close current garment and continue?")))
        return;
    App().OpenMarkFile(files[size_t(index)]);
}

void CMainFrame::OnSave(wxCommandEvent&)
{
    App().SaveMarkFile();
}

void CMainFrame::OnSaveAs(wxCommandEvent&)
{
    const wxString path = AskSaveFile(this, _("Create new mark file"), wxString(), MarkFilter, wxS("tmk"));
    if (path.empty())
        return;
    App().SaveMarkFile();
    // A failed save said so; the project stays under its old name.
    if (!App().SaveMarkFileAs(path))
        return;
    SetTitle(_("Pattara Zuro System") + wxS(" - ") + App().GetMarkDataManage().GetFile());
    CSetting::AddRecentFile(wxS("MarkFiles"), path);
    App().UpdateRecentFilesMenu();
}

void CMainFrame::OnCloseMark(wxCommandEvent&)
{
    App().CloseMarkFile();
}

void CMainFrame::OnExit(wxCommandEvent&)
{
    // A project whose save failed, and that the user keeps, keeps the
    // window too.
    Close(false);
}

// ---------------------------------------------------------------- exports

COneMark* CMainFrame::CurrentMarker()
{
    COneMark* marker = App().GetCurrentMark();
    if (!marker)
        ShowMessageBox(_("No mark data !"), _("Information"), wxOK | wxICON_INFORMATION, this);
    return marker;
}

void CMainFrame::OnExportTAC(wxCommandEvent&)
{
    COneMark* marker = CurrentMarker();
    if (!marker)
        return;
    const wxString path =
        AskSaveFile(this, _("Export TAC file"), ExportName(App().GetMarkDataManage().GetFile(), "tac"),
                    _("TAC file (*.tac)|*.tac"), wxS("tac"));
    if (path.empty())
        return;
    ExportMarkerTAC(marker, path, this);
}

void CMainFrame::OnExportNC(wxCommandEvent&)
{
    COneMark* marker = CurrentMarker();
    if (!marker)
        return;
    // The export asks once about every file it replaces or deletes, this
    // one (".nc" added to a name typed without extension) among them, once
    // its settings are chosen.
    const wxString path = SaveNameWithExtension(
        AskFile(this, Translated("请选择待保存的NC文件"), ExportName(App().GetMarkDataManage().GetFile(), "nc"),
                Translated("NC文件 (*.nc)|*.nc"), wxFD_SAVE),
        wxS("nc"));
    if (path.empty())
        return;
    CNcOutputDlg settings(this, CNcOutputDlg::ID, Translated("NC导出设置"), wxDefaultPosition, wxSize(400, 300),
                          wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    if (settings.ShowModal() != wxID_OK)
        return;
    ExportMarkerNC(marker, path, settings.GetLift(), settings.GetDiameter(), settings.GetKnifeType(), this);
}

void CMainFrame::OnExportExcel(wxCommandEvent&)
{
    if (!App().IsMarkOpen() || !m_markPanel)
        return;
    const wxString path =
        AskSaveFile(this, _("Export excel file"), ExportName(App().GetMarkDataManage().GetFile(), "xlsx"),
                    _("Excel file (*.xlsx)|*.xlsx"), wxS("xlsx"));
    if (path.empty())
        return;
    wxString reason;
    try
    {
        if (!ExportExcel(path, &reason))
            SayExcelNotWritten(path, reason, this);
    }
    catch (...)
    {
        // The workbook stopped half way was dropped: said as not written.
        SayExcelNotWritten(path, std::current_exception(), this);
    }
}

bool CMainFrame::ExportExcel(const wxString& path, wxString* reason)
{
    CExcel excel;
    return ExportExcel(excel, path, reason);
}

bool CMainFrame::ExportExcel(CExcel& excel, const wxString& path, wxString* reason)
{
    if (!App().IsMarkOpen() || !m_markPanel)
        return false;
    // The walk below makes every task and marker current: the user's come
    // back, with the view, the tool and the marker's undo steps, however
    // the export ends.
    const CCurrentPick kept(this);
    if (!excel.Create(path))
        return false;
    try
    {
        WriteMarkers(excel, App().GetMarkDataManage(), m_markPanel);
    }
    catch (...)
    {
        // Half a workbook is not written over the earlier file.
        excel.Discard();
        throw;
    }
    // The workbook is written beside the target and takes its name only
    // when whole: a failed write leaves no file, or the old one as it was.
    if (excel.Destroy())
        return true;
    if (reason)
        *reason = excel.GetError();
    return false;
}

// ---------------------------------------------------------------- marker

void CMainFrame::OnUndo(wxCommandEvent&)
{
    if (CMarkWnd* canvas = GetMarkWnd())
        canvas->Undo();
}

void CMainFrame::OnRedo(wxCommandEvent&)
{
    if (CMarkWnd* canvas = GetMarkWnd())
        canvas->Redo();
}

void CMainFrame::OnMarkOutput(wxCommandEvent& event)
{
    CMarkWnd* canvas = GetMarkWnd();
    if (!canvas)
        return;
    switch (event.GetId())
    {
    case ID_PRINT_MARK:
        canvas->PlotMark();
        break;
    case ID_CUT_DRAW_MARK:
        canvas->CutDrawMark();
        break;
    case ID_CUT_MARK:
        canvas->CutMark(0);
        break;
    case ID_LASER6535:
        canvas->CutMark(1);
        break;
    case ID_LASER_CUT_MARK:
        canvas->CutMark(2);
        break;
    default:
        break;
    }
}

void CMainFrame::OnZoomTool(wxCommandEvent& event)
{
    if (CMarkWnd* canvas = GetMarkWnd())
        canvas->OnToolCommand(event);
}

// ---------------------------------------------------------------- set-ups

void CMainFrame::OnDeviceSetup(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case ID_SETUP_PLOTTER:
        ShowPlotSetDlg(this, false);
        break;
    case ID_SETUP_CUT_DRAW:
        ShowScrollCutSetDlg(this);
        break;
    case ID_SETUP_CUT:
        ShowCutSetDlg(this);
        break;
    case ID_SETUP_LASER6535:
        ShowLaser6535Dlg(this);
        break;
    case ID_SETUP_AURI_LASER:
        ShowAuriLaserDlg(this);
        break;
    default:
        break;
    }
}

void CMainFrame::OnSetupPrint(wxCommandEvent&)
{
    wxPrintData data;
    int mode = 0;
    float scale = 0;
    wxString text;
    CSetting::GetPrintData(data, mode, scale, text);
    wxPrintDialogData dialogData(data);
    wxPrintDialog dialog(this, &dialogData);
    if (dialog.ShowModal() != wxID_OK)
        return;
    KeepPrintSetup(dialog.GetPrintDialogData().GetPrintData(), mode, scale, text);
}

void CMainFrame::KeepPrintSetup(const wxPrintData& data, int zoomMode, float zoomValue, const wxString& zoomRatio)
{
    if (!CSetting::SetPrintData(data, zoomMode, zoomValue, zoomRatio))
        ShowSettingsNotSaved(CSetting::GetPrintFile(), false, this);
}

void CMainFrame::OnBackColor(wxCommandEvent&)
{
    CDBM* db = App().GetDBM();
    if (!db)
        return;
    wxColourData data;
    const uint32_t old = db->BackColor;
    data.SetColour(wxColour((unsigned char)(old & 0xFF), (unsigned char)((old >> 8) & 0xFF),
                            (unsigned char)((old >> 16) & 0xFF)));
    wxColourDialog dialog(this, &data);
    dialog.SetTitle(wxString());
    if (dialog.ShowModal() != wxID_OK)
        return;
    const wxColour chosen = dialog.GetColourData().GetColour();
    const uint32_t packed = uint32_t(chosen.Red()) + 256u * chosen.Green() + 65536u * chosen.Blue();
    if (packed == old)
        return;
    db->BackColor = packed;
    if (CMarkWnd* canvas = GetMarkWnd())
        canvas->Render(true);
}

void CMainFrame::OnAutoSave(wxCommandEvent&)
{
    const long seconds = GetNumberFromUser(_("Please input auto save time"), _("Time (Second):"),
                                           _("AutoSave time input dialog"), CSetting::GetAutoSaveTimer(), 30, 3600,
                                           this);
    if (seconds < 30 || seconds > 3600)
        return;
    CSetting::SetIniInt(wxS("AutoSave"), wxS("Timer"), int(seconds));
    App().StartAutoSave();
}

void CMainFrame::OnLanguage(wxCommandEvent&)
{
    App().SetupLocale(false);
}

void CMainFrame::OnAbout(wxCommandEvent&)
{
    CAboutDlg about(this, CAboutDlg::ID, _("About Vestra CAD system"), wxDefaultPosition, wxDefaultSize,
                    wxBORDER_NONE | wxWANTS_CHARS);
    about.ShowModal();
}
