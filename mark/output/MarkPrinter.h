#pragma once

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/string.h>

class wxPrintData;
class wxPrintout;
class wxWindow;

// Prints documents through the toolkit's GTK printing framework, without a
// dialog: on the printer the print data names, or, when the data says print
// to file and names the file, into that PDF. The data's copies are left to
// the printout: GTK is asked for one copy. The printout's page (its page
// size in pixels) is the printable area inside the page setup's margins,
// and the printer context's origin lies at that area's top left corner, in
// either orientation.
//
// A PDF is written under a hidden name beside the file the data names
// (CStagedFile) and takes that name only when it is whole, so that a print
// that fails leaves an earlier file of that name as it was and no part of
// the new one.
class CMarkPrinter
{
public:
    // True when the document was handed over whole (into a file: the file
    // written whole and in its place); otherwise `error`, when given, says
    // why in the user's language (empty when nothing says).
    static bool Print(wxWindow* parent, wxPrintout& printout, const wxPrintData& data, wxString* error = nullptr);
    // Whether the file holds a PDF to its end ("%%EOF"): cairo does not say
    // when the last writes of a PDF fail (a full disk), so a file cut short
    // is found by its end.
    static bool IsWholePdf(const wxString& path);
    // Whether the data sends the documents to a file.
    static bool IsToFile(const wxPrintData& data);
    // GTK's printers: their names, and whether each is the one printing
    // into a file (at most one is), the default printer first.
    static void GetPrinters(wxArrayString& names, wxArrayInt& toFile);

private:
    // Runs one print operation: exporting into the data's file, or
    // printing on its printer.
    static bool Run(wxWindow* parent, wxPrintout& printout, const wxPrintData& data, bool toFile,
                    wxString& error);
};
