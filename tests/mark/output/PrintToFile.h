// Printing a marker into a PDF file as a user does in the print dialog, and
// reading the file back with the poppler tools.
#pragma once

#include <cstdio>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/dialog.h>

#include "mark/output/MarkPrinter.h"
#include "tests/support/ModalDialog.h"

// What the shell command writes on its standard output.
inline std::string CommandOutput(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

inline std::string Quoted(const std::string& path)
{
    return "'" + path + "'";
}

// A field of pdfinfo's report.
inline std::string PdfInfo(const std::string& pdf, const std::string& field)
{
    std::istringstream lines(CommandOutput("pdfinfo " + Quoted(pdf) + " 2>/dev/null"));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(field + ":", 0) == 0)
        {
            const size_t start = line.find_first_not_of(' ', field.size() + 1);
            return start == std::string::npos ? std::string() : line.substr(start);
        }
    return std::string();
}

// The printer that prints into a file.
inline wxString FilePrinter()
{
    wxArrayString names;
    wxArrayInt toFile;
    CMarkPrinter::GetPrinters(names, toFile);
    for (size_t i = 0; i < names.size(); ++i)
        if (toFile[i])
            return names[i];
    return wxString();
}

// Picks the printer into a file in the print dialog, as a click in the list
// does.
inline void ChooseFilePrinter(wxDialog* d)
{
    const wxString printer = FilePrinter();
    ASSERT_FALSE(printer.empty());
    wxChoice* choice = wxDynamicCast(ControlNamed(d, "printer"), wxChoice);
    ASSERT_NE(choice, nullptr);
    ASSERT_TRUE(choice->SetStringSelection(printer));
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetEventObject(choice);
    event.SetInt(choice->GetSelection());
    choice->GetEventHandler()->ProcessEvent(event);
}
