// Documents to GTK's printers, or into a PDF through an exporting print
// operation, through one print operation of our own either way.
#include "mark/output/MarkPrinter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <utility>
#include <vector>

#include <wx/dcprint.h>
#include <wx/gtk/print.h>
#include <wx/intl.h>
#include <wx/print.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <cairo-pdf.h>
#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

#include "platform/StagedFile.h"

namespace {
// One document's run of a print operation.
struct PrintRun
{
    wxPrintout* printout = nullptr;
    wxPrintData data;
    std::unique_ptr<wxPrinterDC> dc;
    int firstPage = 1;
    int lastPage = 0;
    // Into a file: what the PDF's end left, written out at end-print.
    cairo_status_t written = CAIRO_STATUS_SUCCESS;
};

// A length of the print context (GTK's pixels of the surface) in printer
// pixels.
int ToPrinterPixels(double length, double dpi, int resolution)
{
    return dpi > 0 ? int(std::lround(length / dpi * resolution)) : 0;
}

// After the printer context's StartPage: puts the context's origin back
// where GTK put it for the page, at the printable area's top left corner
// (`printable` is the page's matrix before StartPage), keeping StartPage's
// scale. StartPage moves the origin out to the paper's corner by the page
// setup's left and top margins, but on a landscape page GTK had moved in by
// other margins (the sheet's bottom and left ones): the whole page came out
// shifted, on A4 by 22 points to the right.
void KeepPrintableOrigin(cairo_t* cr, const cairo_matrix_t& printable)
{
    cairo_matrix_t inverse;
    cairo_get_matrix(cr, &inverse);
    if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS)
        return;
    double x = printable.x0, y = printable.y0;
    cairo_matrix_transform_point(&inverse, &x, &y);
    cairo_translate(cr, x, y);
}

extern "C" void OnBeginPrint(GtkPrintOperation* operation, GtkPrintContext* context, gpointer user)
{
    PrintRun& run = *static_cast<PrintRun*>(user);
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

    const int resolution = run.dc->GetResolution();
    printout.SetPPIScreen(wxGetDisplayPPI());
    printout.SetPPIPrinter(resolution, resolution);
    printout.SetDC(run.dc.get());
    // The page the printout lays out on is the printable area inside the
    // page setup's margins, as GTK gives it, with the origin at its corner
    // (OnDrawPage); the context's size is the whole paper's.
    const int w =
        ToPrinterPixels(gtk_print_context_get_width(context), gtk_print_context_get_dpi_x(context), resolution);
    const int h =
        ToPrinterPixels(gtk_print_context_get_height(context), gtk_print_context_get_dpi_y(context), resolution);
    printout.SetPageSizePixels(w, h);
    printout.SetPaperRectPixels(wxRect(0, 0, w, h));
    GtkPageSetup* setup = gtk_print_context_get_page_setup(context);
    printout.SetPageSizeMM(int(std::lround(gtk_page_setup_get_page_width(setup, GTK_UNIT_MM))),
                           int(std::lround(gtk_page_setup_get_page_height(setup, GTK_UNIT_MM))));
    printout.OnPreparePrinting();
    int minPage = 0, maxPage = 0, from = 0, to = 0;
    printout.GetPageInfo(&minPage, &maxPage, &from, &to);
    run.firstPage = minPage;
    run.lastPage = maxPage;
    printout.OnBeginPrinting();
    gtk_print_operation_set_n_pages(operation, std::max(1, maxPage - minPage + 1));
}

extern "C" void OnDrawPage(GtkPrintOperation*, GtkPrintContext* context, gint index, gpointer user)
{
    PrintRun& run = *static_cast<PrintRun*>(user);
    if (!run.dc || !run.dc->IsOk())
        return;
    const int page = run.firstPage + index;
    if (page == run.firstPage)
        run.printout->OnBeginDocument(run.firstPage, run.lastPage);
    if (run.printout->HasPage(page))
    {
        cairo_t* cr = gtk_print_context_get_cairo_context(context);
        cairo_matrix_t printable;
        cairo_get_matrix(cr, &printable);
        run.dc->StartPage();
        KeepPrintableOrigin(cr, printable);
        run.printout->OnPrintPage(page);
        run.dc->EndPage();
    }
    if (page == run.lastPage)
        run.printout->OnEndDocument();
}

extern "C" void OnEndPrint(GtkPrintOperation*, GtkPrintContext* context, gpointer user)
{
    PrintRun& run = *static_cast<PrintRun*>(user);
    if (run.dc && run.dc->IsOk())
        run.printout->OnEndPrinting();
    // A PDF is ended here, where a failing write (a full disk) can still be
    // seen: GTK ends it afterwards without looking.
    cairo_surface_t* surface = cairo_get_target(gtk_print_context_get_cairo_context(context));
    if (surface && cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_PDF)
    {
        cairo_surface_finish(surface);
        run.written = cairo_surface_status(surface);
    }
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

bool CMarkPrinter::IsWholePdf(const wxString& path)
{
    std::ifstream in(std::string(path.utf8_str()), std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? std::streamoff(in.tellg()) : 0;
    if (size <= 0)
        return false;
    const std::streamoff tail = std::min<std::streamoff>(size, 32);
    std::string end(size_t(tail), '\0');
    in.seekg(size - tail);
    if (!in.read(&end[0], tail))
        return false;
    const size_t last = end.find_last_not_of(" \t\r\n");
    return last != std::string::npos && last + 1 >= 5 && end.compare(last + 1 - 5, 5, "%%EOF") == 0;
}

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

bool CMarkPrinter::Print(wxWindow* parent, wxPrintout& printout, const wxPrintData& data, wxString* error)
{
    wxPrintData single(data);
    single.SetNoCopies(1);
    single.SetCollate(false);
    wxString why;
    bool done = false;
    if (!IsToFile(single))
        done = Run(parent, printout, single, false, why);
    else
    {
        CStagedFile file(single.GetFilename());
        // The printing system opens the file made by its own name, never by
        // the hidden one, which another user may take meanwhile; so is it
        // read back.
        const wxString writer = file.Create() ? file.GetWriterPath() : wxString();
        if (writer.empty())
            why = file.Error();
        else
        {
            single.SetFilename(writer);
            done = Run(parent, printout, single, true, why);
            why = CStagedFile::NamedForUser(why, writer, file.GetTempPath());
            if (done && !IsWholePdf(writer))
            {
                done = false;
                why = _("The file could not be written to its end.");
            }
            done = done && file.Commit();
            if (!done && why.empty())
                why = file.Error();
        }
    }
    if (error)
        *error = done ? wxString() : why;
    return done;
}

bool CMarkPrinter::Run(wxWindow* parent, wxPrintout& printout, const wxPrintData& data, bool toFile,
                       wxString& error)
{
    PrintRun run;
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
    if (toFile)
        gtk_print_operation_set_export_filename(operation, data.GetFilename().utf8_str());
    g_signal_connect(operation, "begin-print", G_CALLBACK(OnBeginPrint), &run);
    g_signal_connect(operation, "draw-page", G_CALLBACK(OnDrawPage), &run);
    g_signal_connect(operation, "end-print", G_CALLBACK(OnEndPrint), &run);

    // Without a dialog, printing goes to the printer the settings name.
    GtkWindow* owner = nullptr;
    if (wxWindow* top = parent ? wxGetTopLevelParent(parent) : nullptr)
        if (GtkWidget* widget = top->GetHandle())
            owner = GTK_IS_WINDOW(widget) ? GTK_WINDOW(widget) : nullptr;
    GError* failure = nullptr;
    const GtkPrintOperationResult result = gtk_print_operation_run(
        operation, toFile ? GTK_PRINT_OPERATION_ACTION_EXPORT : GTK_PRINT_OPERATION_ACTION_PRINT, owner, &failure);
    if (failure)
    {
        error = wxString::FromUTF8(failure->message);
        g_error_free(failure);
    }
    native->SetPrintJob(nullptr);
    native->SetPrintContext(nullptr);
    printout.SetDC(nullptr);
    if (run.written != CAIRO_STATUS_SUCCESS && error.empty())
        error = wxString::FromUTF8(cairo_status_to_string(run.written));
    const bool done = result == GTK_PRINT_OPERATION_RESULT_APPLY && run.dc && run.dc->IsOk() &&
                      run.written == CAIRO_STATUS_SUCCESS;
    run.dc.reset();
    g_object_unref(operation);
    return done;
}
