// The main frame's exports of the open garment: AAMA DXF of every size,
// DXF of the base size with its grade rules, and the size table as a
// workbook.
#include "design/app/MainFrame.h"

#include <functional>

#include <wx/filedlg.h>
#include <wx/filename.h>

#include "design/app/DesignApp.h"
#include "design/exchange/ConvertDXF.h"
#include "garvel/garment/Excel.h"
#include "garvel/garment/Garment.h"
#include "platform/MessageBox.h"
#include "platform/Translated.h"
#include "shell/CompleteSaveName.h"
#include "shell/SayExcelNotWritten.h"

namespace {
// The name the user chooses in a save dialog, as chosen; empty when
// cancelled. The dialog asks nothing: the command asks once the name is
// complete.
wxString ChooseExportFile(wxWindow* parent, const wxString& title, const wxString& path, const wxString& wildcard)
{
    const wxFileName file(path);
    wxFileDialog dialog(parent, title, file.GetPath(), file.GetFullName(), wildcard, wxFD_SAVE);
    return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
}

// The file the user chooses to write, with the extension when typed without
// one; empty when cancelled. The files it replaces, with those written
// beside it (alongside), are asked about in one question once the name has
// its extension, not by the dialog.
wxString AskExportFile(wxWindow* parent, const wxString& title, const wxString& path, const wxString& extension,
                       const wxString& wildcard,
                       const std::function<wxArrayString(const wxString&)>& alongside = nullptr)
{
    return CompleteSaveName(ChooseExportFile(parent, title, path, wildcard), extension, parent,
                            ESaveExtension::IfNone, alongside);
}

// The DXF file to write the open garment to (with the rule file beside it
// when rules): empty without one.
wxString AskDxfFile(wxWindow* parent, CGarment* garment, bool rules)
{
    if (!garment)
        return wxString();
    const wxString title = _("Export dxf file"), wildcard = _("DXF file (*.dxf)|*.dxf");
    const wxString proposed = CMainFrame::ExportName(garment->GetFile(), wxS("dxf"));
    if (!rules)
        return AskExportFile(parent, title, proposed, wxS("dxf"), wildcard);
    wxString chosen = ChooseExportFile(parent, title, proposed, wildcard);
    // The rule file takes the drawing's name with the extension "RUL": a
    // drawing named with that extension in any letter case would be its
    // rule file, or stand beside it as one that the import may take for it
    // (it finds rule files whatever their case); it takes "dxf" there.
    if (!chosen.empty() && CConvertDXF::RuleFilePath(chosen).IsSameAs(chosen, false))
    {
        wxFileName drawing(chosen);
        drawing.SetExt(wxS("dxf"));
        chosen = drawing.GetFullPath();
    }
    // The drawing and its rule file are asked about together.
    return CompleteSaveName(chosen, wxS("dxf"), parent, ESaveExtension::IfNone,
                            [](const wxString& drawing) {
                                wxArrayString files;
                                files.Add(CConvertDXF::RuleFilePath(drawing));
                                return files;
                            });
}

// Says that an export failed: whole, the message for an export that left
// every earlier file as it was; partly, for one that did not (it ends with
// the failure's leftovers).
void SayDxfNotWritten(wxWindow* parent, const CConvertDXF::WriteFailure& failure, const wxString& whole,
                      const wxString& partly)
{
    ShowMessageBox(failure.leftovers.empty() ? whole : partly, _("Information"), wxOK | wxICON_ERROR, parent);
}
} // namespace

wxString CMainFrame::ExportName(const wxString& garment, const wxString& extension)
{
    return garment.Left(garment.length() >= 3 ? garment.length() - 3 : 0) + extension;
}

void CMainFrame::OnExportDxf1(wxCommandEvent&)
{
    CGarment* garment = CDesignApp::GetOpenGarment();
    const wxString path = AskDxfFile(this, garment, false);
    if (path.empty())
        return;
    CConvertDXF::WriteFailure failure;
    if (CConvertDXF().ExportAllSizes(path, garment, &failure))
        return;
    const wxString file = failure.file.empty() ? path : failure.file;
    SayDxfNotWritten(this, failure,
                     wxString::Format(_("The DXF file \"%s\" could not be written: %s\nAny earlier file of this "
                                        "name is left as it was."),
                                      file, failure.reason),
                     wxString::Format(_("\"%s\" could not be written: %s\nThe earlier files of this name are left "
                                        "as they were, except:\n%s"),
                                      file, failure.reason, failure.leftovers));
}

void CMainFrame::OnExportDxf2(wxCommandEvent&)
{
    CGarment* garment = CDesignApp::GetOpenGarment();
    const wxString path = AskDxfFile(this, garment, true);
    if (path.empty())
        return;
    CConvertDXF::WriteFailure failure;
    if (CConvertDXF().ExportGraded(path, garment, &failure))
        return;
    const wxString file = failure.file.empty() ? path : failure.file;
    const wxString rules = CConvertDXF::RuleFilePath(path);
    // The rule file takes its name first: when the drawing cannot take its
    // name, the rule file is taken back, and where that fails it holds the
    // new rules, which the drawing of that name does not go with.
    if (failure.written.Index(rules) != wxNOT_FOUND)
    {
        ShowMessageBox(wxString::Format(_("The rule file \"%s\" was written, but its DXF file \"%s\" was not: "
                                          "\"%s\" could not be written: %s\nThe rule file holds the new rules "
                                          "without the drawing they belong to. The earlier files of these names "
                                          "are left as they were, except:\n%s"),
                                        rules, path, file, failure.reason, failure.leftovers),
                       _("Information"), wxOK | wxICON_ERROR, this);
        return;
    }
    SayDxfNotWritten(this, failure,
                     wxString::Format(_("Neither the DXF file \"%s\" nor its rule file \"%s\" was written: "
                                        "\"%s\" could not be written: %s\nAny earlier files of these names are "
                                        "left as they were."),
                                      path, rules, file, failure.reason),
                     wxString::Format(_("Neither the DXF file \"%s\" nor its rule file \"%s\" was written: "
                                        "\"%s\" could not be written: %s\nThe earlier files of these names are "
                                        "left as they were, except:\n%s"),
                                      path, rules, file, failure.reason, failure.leftovers));
}

void CMainFrame::OnExportExcel(wxCommandEvent&)
{
    CGarment* garment = CDesignApp::GetOpenGarment();
    if (!garment)
        return;
    const wxString path = AskExportFile(this, _("Export excel file"), ExportName(garment->GetFile(), wxS("xlsx")),
                                        wxS("xlsx"), _("Excel file (*.xlsx)|*.xlsx"));
    if (path.empty())
        return;
    wxString reason;
    try
    {
        if (!ExportSizeTable(path, *garment->GetSizeGrid(), &reason))
            SayExcelNotWritten(path, reason, this);
    }
    catch (...)
    {
        // The workbook stopped half way was dropped: said as not written.
        SayExcelNotWritten(path, std::current_exception(), this);
    }
}

bool CMainFrame::ExportSizeTable(const wxString& path, CGrid& table, wxString* reason)
{
    CExcel excel;
    excel.Create(path);
    excel.SetAuthor(wxS("Brevanta"));
    excel.LoadSheet(1);
    excel.SetSheetName(Translated("规格表"));
    // The last column is the table's placeholder for a new size.
    const int columns = table.GetColumnCount() - 1;
    const int rows = table.GetRowCount();
    for (int c = 0; c < columns; ++c)
        excel.SetValue(1, c + 2, table.GetColumn(c)->GetName());
    for (int r = 0; r < rows; ++r)
        excel.SetValue(r + 2, 1, table.GetRow(r)->GetName());
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r)
            excel.SetValue(r + 2, c + 2, table.GetAsString(r, c));
    excel.AutoFitColumnWidth();
    if (excel.Destroy())
        return true;
    if (reason)
        *reason = excel.GetError();
    return false;
}
