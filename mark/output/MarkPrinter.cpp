// Documents to GTK's printers, or into a PDF through an exporting print
// operation.
#include "mark/output/MarkPrinter.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include <wx/dcprint.h>
#include <wx/gtk/print.h>
#include <wx/print.h>

#include <cairo-pdf.h>
#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

namespace {
// One document's run of an exporting print operation.
struct ExportRun
{
    wxPrintout* printout = nullptr;
    wxPrintData data;
    std::unique_ptr<wxPrinterDC> dc;
    int firstPage = 1;
    int lastPage = 0;
};

extern "C" void OnBeginPrint(GtkPrintOperation* operation, GtkPrintContext* context, gpointer user)
{
    ExportRun& run = *static_cast<ExportRun*>(user);
    // The printer context is made on the operation's print context, as the
    // toolkit makes it for its own printer.
    auto* native = wxDynamicCast(run.data.GetNativeData(), wxGtkPrintNativeData);
    if (!native)
    {
        gtk_print_operation_cancel(operation);
        return;
    }
    native->SetPrintContext(context);
    run.dc.reset(new wxPrinterDC(run.data));
    wxPrintout& printout = *run.printout;
    if (!run.dc->IsOk())
    {
        gtk_print_operation_cancel(operation);
        return;
    }
    cairo_surface_t* surface = cairo_get_target(gtk_print_context_get_cairo_context(context));
    if (surface && cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_PDF)
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, printout.GetTitle().utf8_str());

    printout.SetPPIScreen(wxGetDisplayPPI());
    printout.SetPPIPrinter(run.dc->GetResolution(), run.dc->GetResolution());
    printout.SetDC(run.dc.get());
    int w = 0, h = 0;
    run.dc->GetSize(&w, &h);
    printout.SetPageSizePixels(w, h);
    printout.SetPaperRectPixels(wxRect(0, 0, w, h));
    int mw = 0, mh = 0;
    run.dc->GetSizeMM(&mw, &mh);
    printout.SetPageSizeMM(mw, mh);
    printout.OnPreparePrinting();
    int minPage = 0, maxPage = 0, from = 0, to = 0;
    printout.GetPageInfo(&minPage, &maxPage, &from, &to);
    run.firstPage = minPage;
    run.lastPage = maxPage;
    printout.OnBeginPrinting();
    gtk_print_operation_set_n_pages(operation, std::max(1, maxPage - minPage + 1));
}

extern "C" void OnDrawPage(GtkPrintOperation*, GtkPrintContext*, gint index, gpointer user)
{
    ExportRun& run = *static_cast<ExportRun*>(user);
    if (!run.dc || !run.dc->IsOk())
        return;
    const int page = run.firstPage + index;
    if (page == run.firstPage)
        run.printout->OnBeginDocument(run.firstPage, run.lastPage);
    if (run.printout->HasPage(page))
    {
        run.dc->StartPage();
        run.printout->OnPrintPage(page);
        run.dc->EndPage();
    }
    if (page == run.lastPage)
        run.printout->OnEndDocument();
}

extern "C" void OnEndPrint(GtkPrintOperation*, GtkPrintContext*, gpointer user)
{
    ExportRun& run = *static_cast<ExportRun*>(user);
    if (run.dc && run.dc->IsOk())
        run.printout->OnEndPrinting();
}

struct PrinterList
{
    std::vector<std::pair<wxString, bool>> printers;
    int defaultPrinter = -1;
};

extern "C" gboolean OnPrinter(GtkPrinter* printer, gpointer user)
{
    PrinterList& list = *static_cast<PrinterList*>(user);
    if (gtk_printer_is_default(printer) && list.defaultPrinter < 0)
        list.defaultPrinter = int(list.printers.size());
    list.printers.emplace_back(wxString::FromUTF8(gtk_printer_get_name(printer)), gtk_printer_is_virtual(printer));
    return FALSE;
}
} // namespace

bool CMarkPrinter::IsToFile(const wxPrintData& data)
{
    return data.GetPrintMode() == wxPRINT_MODE_FILE && !data.GetFilename().empty();
}

void CMarkPrinter::GetPrinters(wxArrayString& names, wxArrayInt& toFile)
{
    names.clear();
    toFile.clear();
    PrinterList list;
    gtk_enumerate_printers(OnPrinter, &list, nullptr, TRUE);
    if (list.defaultPrinter > 0)
        std::rotate(list.printers.begin(), list.printers.begin() + list.defaultPrinter,
                    list.printers.begin() + list.defaultPrinter + 1);
    bool fileSeen = false;
    for (const auto& printer : list.printers)
    {
        names.push_back(printer.first);
        toFile.push_back(printer.second && !fileSeen ? 1 : 0);
        fileSeen = fileSeen || printer.second;
    }
}

bool CMarkPrinter::Print(wxWindow* parent, wxPrintout& printout, const wxPrintData& data)
{
    wxPrintData single(data);
    single.SetNoCopies(1);
    single.SetCollate(false);
    if (IsToFile(single))
        return Export(parent, printout, single);
    // GTK's print without a dialog goes to the named printer.
    wxPrintDialogData dialogData(single);
    wxPrinter printer(&dialogData);
    return printer.Print(parent, &printout, false);
}

bool CMarkPrinter::Export(wxWindow*, wxPrintout& printout, const wxPrintData& data)
{
    ExportRun run;
    run.printout = &printout;
    run.data = data;
    run.data.ConvertToNative();
    // Only the toolkit's GTK printing keeps GTK print settings.
    auto* native = wxDynamicCast(run.data.GetNativeData(), wxGtkPrintNativeData);
    if (!native)
        return false;
    GtkPrintSettings* settings = native->GetPrintConfig();

    GtkPrintOperation* operation = gtk_print_operation_new();
    native->SetPrintJob(operation);
    gtk_print_operation_set_print_settings(operation, settings);
    GtkPageSetup* setup = gtk_page_setup_new();
    gtk_page_setup_set_orientation(setup, gtk_print_settings_get_orientation(settings));
    if (GtkPaperSize* paper = gtk_print_settings_get_paper_size(settings))
    {
        gtk_page_setup_set_paper_size_and_default_margins(setup, paper);
        gtk_paper_size_free(paper);
    }
    gtk_print_operation_set_default_page_setup(operation, setup);
    g_object_unref(setup);
    gtk_print_operation_set_job_name(operation, printout.GetTitle().utf8_str());
    gtk_print_operation_set_export_filename(operation, data.GetFilename().utf8_str());
    g_signal_connect(operation, "begin-print", G_CALLBACK(OnBeginPrint), &run);
    g_signal_connect(operation, "draw-page", G_CALLBACK(OnDrawPage), &run);
    g_signal_connect(operation, "end-print", G_CALLBACK(OnEndPrint), &run);

    GError* error = nullptr;
    const GtkPrintOperationResult result =
        gtk_print_operation_run(operation, GTK_PRINT_OPERATION_ACTION_EXPORT, nullptr, &error);
    if (error)
        g_error_free(error);
    native->SetPrintJob(nullptr);
    native->SetPrintContext(nullptr);
    printout.SetDC(nullptr);
    const bool done = result == GTK_PRINT_OPERATION_RESULT_APPLY && run.dc && run.dc->IsOk();
    run.dc.reset();
    g_object_unref(operation);
    return done;
}
