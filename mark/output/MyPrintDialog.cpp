// The print dialog with the zoom row.
#include "mark/output/MyPrintDialog.h"

#include <algorithm>
#include <cstdio>
#include <locale>
#include <sstream>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "mark/output/MarkPrinter.h"
#include "platform/MessageBox.h"
#include "shell/AppFont.h"
#include "shell/FileDialogFolder.h"
#include "shell/IconResource.h"

namespace {
// The field read as a number, as far as it is one; 0 when it is none.
double ReadNumber(const wxString& text)
{
    // At most 255 characters are read, as UTF-8. Only a leading number is taken and anything after
    // it is ignored, so "12.5cm" reads as 12.5 and "cm" reads as 0.
    std::istringstream in(std::string(text.Left(255).utf8_str()));
    // The classic locale makes "." the decimal point whatever the user's locale is, so "18.50"
    // reads as 18.5 everywhere.
    in.imbue(std::locale::classic());
    double value = 0;
    if (!(in >> value))
        return 0;
    return value;
}

void Inform(wxWindow* parent, const wxString& text)
{
    ShowMessageBox(text, _("Information"), wxOK | wxICON_INFORMATION, parent);
}
} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(CMyPrintDialog, wxPrintDialogBase);

// clang-format off
wxBEGIN_EVENT_TABLE(CMyPrintDialog, wxPrintDialogBase)
    EVT_CHOICE(ID_ZOOM_MODE, CMyPrintDialog::OnModeChoice)
    EVT_BUTTON(ID_CHOOSE_FILE, CMyPrintDialog::OnChooseFile)
    EVT_BUTTON(wxID_OK, CMyPrintDialog::OnOk)
wxEND_EVENT_TABLE()
// clang-format on

CMyPrintDialog::CMyPrintDialog() = default;

CMyPrintDialog::CMyPrintDialog(wxWindow* parent, const wxPrintData* data, int mode, float value,
                               const wxString& ratio)
{
    if (data)
        m_data.SetPrintData(*data);
    // The dialog data takes its copy count from the print data, so the copies control starts at
    // the count the caller's data holds.
    m_data.SetNoCopies(m_data.GetPrintData().GetNoCopies());
    m_mode = std::clamp(mode, 0, 4);
    m_value = value < 1 ? 18.0f : value;
    m_ratio = ratio.empty() ? wxString(wxS("1:2")) : ratio;

    // Blocking event propagation keeps command events from these controls from travelling on to
    // the parent window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    SetFont(CAppFont::Make());
    // The window is created only after the fields above are set, because CreateControls reads
    // m_mode, m_value, m_ratio and the print data.
    wxPrintDialogBase::Create(parent, wxID_ANY, _("Print"), wxDefaultPosition, wxDefaultSize,
                              wxDEFAULT_DIALOG_STYLE);
    CreateControls();
    SetIcon(GetIconResource(wxS("GARMENTICON")));
    // Size hints come after the controls exist, so the minimum size fits the widest row.
    GetSizer()->SetSizeHints(this);
    FitTitle(this);
    Centre(wxBOTH);
}

CMyPrintDialog::~CMyPrintDialog() = default;

void CMyPrintDialog::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    // Two columns, a label and then its control; only the control column grows when the dialog is
    // widened.
    wxFlexGridSizer* grid = new wxFlexGridSizer(2, 5, 5);
    grid->AddGrowableCol(1);
    top->Add(grid, 1, wxEXPAND | wxALL, 8);

    grid->Add(new wxStaticText(this, wxID_STATIC, _("Printer:")), 0, wxALIGN_CENTER_VERTICAL);
    m_printer = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxSize(240, -1), 0, nullptr, 0,
                             wxDefaultValidator, wxS("printer"));
    grid->Add(m_printer, 1, wxEXPAND);

    grid->Add(new wxStaticText(this, wxID_STATIC, _("File:")), 0, wxALIGN_CENTER_VERTICAL);
    wxBoxSizer* fileRow = new wxBoxSizer(wxHORIZONTAL);
    grid->Add(fileRow, 1, wxEXPAND);
    m_file = new wxTextCtrl(this, ID_FILE, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN,
                            wxDefaultValidator, wxS("file"));
    fileRow->Add(m_file, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_chooseFile = new wxButton(this, ID_CHOOSE_FILE, wxS("..."), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT,
                                wxDefaultValidator, wxS("chooseFile"));
    fileRow->Add(m_chooseFile, 0, wxALIGN_CENTER_VERTICAL);

    grid->Add(new wxStaticText(this, wxID_STATIC, _("Copies:")), 0, wxALIGN_CENTER_VERTICAL);
    m_copies = new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1,
                              9999, std::max(1, int(m_data.GetNoCopies())), wxS("copies"));
    grid->Add(m_copies, 0);

    grid->Add(new wxStaticText(this, wxID_STATIC, _("Zoom&Mode:")), 0, wxALIGN_CENTER_VERTICAL);
    wxBoxSizer* zoom = new wxBoxSizer(wxHORIZONTAL);
    grid->Add(zoom, 1, wxEXPAND);
    // The position of each entry is the mode number 0 to 4, which SetSelection(m_mode) and
    // ShowZoom/ReadZoom rely on; the order must stay as it is.
    const wxString modes[] = {_("FitPaper"), _("FitWidth"), _("FitLength"), _("RealSize"), _("Custom...")};
    m_zoomMode = new wxChoice(this, ID_ZOOM_MODE, wxDefaultPosition, wxDefaultSize, 5, modes, 0, wxDefaultValidator,
                              wxS("zoomMode"));
    m_zoomMode->SetSelection(m_mode);
    zoom->Add(m_zoomMode, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_zoomValue = new wxTextCtrl(this, ID_ZOOM_VALUE, wxEmptyString, wxDefaultPosition, wxSize(70, -1),
                                 wxBORDER_SUNKEN, wxDefaultValidator, wxS("zoomValue"));
    zoom->Add(m_zoomValue, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_zoomUnit = new wxStaticText(this, ID_ZOOM_UNIT, _("CM"), wxDefaultPosition, wxSize(30, -1), 0,
                                  wxS("zoomUnit"));
    zoom->Add(m_zoomUnit, 0, wxALIGN_CENTER_VERTICAL);

    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    // The printer list has wxID_ANY and so no entry in the event table; it is bound here instead.
    m_printer->Bind(wxEVT_CHOICE, &CMyPrintDialog::OnPrinterChoice, this);
    // ShowPrinters must run before ShowFile below, because ToFile reads the selection and the
    // m_toFile flags that it fills.
    ShowPrinters();
    ShowZoom();
    // The file last printed into, else "output.pdf" where PDF files go:
    // shown, so that nothing is written where the user did not see it.
    const wxPrintData& data = m_data.GetPrintData();
    m_file->ChangeValue(data.GetFilename().empty()
                            ? wxFileName(CFileDialogFolder::Get(wxS("pdf")), wxS("output.pdf")).GetFullPath()
                            : data.GetFilename());
    ShowFile();
}

bool CMyPrintDialog::ToFile() const
{
    const int chosen = m_printer->GetSelection();
    // No selection (-1), or an index past the flags, counts as a real printer.
    return chosen >= 0 && size_t(chosen) < m_toFile.size() && m_toFile[size_t(chosen)];
}

void CMyPrintDialog::ShowFile()
{
    m_file->Enable(ToFile());
    m_chooseFile->Enable(ToFile());
}

wxString CMyPrintDialog::ReadFile() const
{
    // Spaces at both ends are dropped, so a field holding only spaces counts as empty.
    const wxString text = m_file->GetValue().Strip(wxString::both);
    if (text.empty())
        return wxString();
    wxFileName file(text);
    // Example: "plan" becomes "<pdf folder>/plan.pdf", while "plan.txt" keeps its own extension.
    if (!file.IsAbsolute())
        file.MakeAbsolute(CFileDialogFolder::Get(wxS("pdf")));
    if (!file.HasExt())
        file.SetExt(wxS("pdf"));
    return file.GetFullPath();
}

void CMyPrintDialog::OnPrinterChoice(wxCommandEvent&)
{
    ShowFile();
}

void CMyPrintDialog::OnChooseFile(wxCommandEvent&)
{
    // The print asks once, as it starts, about every file it would replace
    // (the one chosen, or each marker's beside it), as the name then reads.
    const wxFileName current(ReadFile());
    wxFileDialog dialog(this, _("Print to file"), current.GetPath(), current.GetFullName(),
                        _("PDF file (*.pdf)|*.pdf"), wxFD_SAVE);
    // A cancelled file dialog leaves the field as it was.
    if (dialog.ShowModal() == wxID_OK)
        m_file->ChangeValue(dialog.GetPath());
}

void CMyPrintDialog::ShowPrinters()
{
    // The list is asked from GTK each time. m_printerNames and m_toFile are filled in the same
    // order, so index i names the same printer in both.
    CMarkPrinter::GetPrinters(m_printerNames, m_toFile);
    m_printer->Set(m_printerNames);
    const wxPrintData& data = m_data.GetPrintData();
    // The printer named in the data is looked up by its exact name, with letter case.
    int chosen = m_printer->FindString(data.GetPrinterName(), true);
    // When that name is not found and the data prints to a file, the first printer flagged as
    // printing into a file is chosen instead.
    for (size_t i = 0; chosen < 0 && data.GetPrintMode() == wxPRINT_MODE_FILE && i < m_toFile.size(); ++i)
        if (m_toFile[i])
            chosen = int(i);
    // Otherwise the first entry, which is the default printer, is chosen. With no printers the
    // selection stays -1, and OnOk then leaves the printer and print mode as the data has them.
    if (chosen < 0 && !m_printerNames.empty())
        chosen = 0;
    m_printer->SetSelection(chosen);
}

void CMyPrintDialog::ShowZoom()
{
    const int mode = m_zoomMode->GetSelection();
    m_zoomValue->Enable(mode == 1 || mode == 2 || mode == 4);
    // Modes 1 and 2 show the width or length in cm with two decimals (18 shows as "18.00"), mode 4
    // shows the ratio, and modes 0 and 3 leave the field empty and disabled.
    if (mode == 1 || mode == 2)
        m_zoomValue->ChangeValue(wxString::Format(wxS("%.2f"), m_value));
    else if (mode == 4)
        m_zoomValue->ChangeValue(m_ratio);
    else
        m_zoomValue->ChangeValue(wxString());
    m_zoomUnit->SetLabel(mode == 1 || mode == 2 ? _("CM") : wxString());
}

void CMyPrintDialog::OnModeChoice(wxCommandEvent&)
{
    ShowZoom();
    // Refresh is called because the unit label may have changed its text.
    Refresh();
}

// A value is stored only once it is accepted, so a refused entry keeps the previous m_value or
// m_ratio and the dialog stays open.
bool CMyPrintDialog::ReadZoom()
{
    const int mode = m_zoomMode->GetSelection();
    const wxString text = m_zoomValue->GetValue();
    if (mode == 1 || mode == 2)
    {
        const double value = ReadNumber(text);
        // Written as !(value >= 1) so that a NaN is refused as well as values below 1.
        if (!(value >= 1))
        {
            Inform(this, _("Fitted value is too small !"));
            return false;
        }
        m_value = float(value);
    }
    else if (mode == 4)
    {
        int a = 0, b = 0;
        // Both numbers are needed: "1:2" gives a=1 and b=2, while "3" alone fills only one and is
        // refused.
        if (std::sscanf(text.utf8_str(), "%d:%d", &a, &b) != 2)
        {
            Inform(this, _("The zoom value format is not corrected !"));
            return false;
        }
        if (a <= 0 || b <= 0)
        {
            Inform(this, _("The zoom value in string can not less than 1 !"));
            return false;
        }
        // The ratio is kept as the text that was typed, not as the two parsed numbers.
        m_ratio = text;
    }
    // Modes 0 and 3 take no value; for them only the mode is recorded.
    m_mode = std::clamp(mode, 0, 4);
    return true;
}

void CMyPrintDialog::OnOk(wxCommandEvent&)
{
    // The zoom is checked first, so a refused zoom leaves the print data untouched.
    if (!ReadZoom())
        return;
    wxPrintData& data = m_data.GetPrintData();
    const int chosen = m_printer->GetSelection();
    if (chosen >= 0 && size_t(chosen) < m_printerNames.size())
    {
        data.SetPrinterName(m_printerNames[size_t(chosen)]);
        if (m_toFile[size_t(chosen)])
        {
            // Into the file the dialog shows; without one it stays open.
            const wxString file = ReadFile();
            // An empty file field keeps the dialog open and changes nothing in the data.
            if (file.empty())
            {
                Inform(this, _("Please give the name of the file to print into!"));
                return;
            }
            data.SetPrintMode(wxPRINT_MODE_FILE);
            data.SetFilename(file);
            // The folder is remembered only for a file that is accepted, so the next bare name
            // resolves into it.
            CFileDialogFolder::Remember(wxS("pdf"), file);
        }
        else
            data.SetPrintMode(wxPRINT_MODE_PRINTER);
    }
    // The copy count is written to both the print data and the dialog data, so GetZoom and
    // GetPrintDialogData report the same count.
    const int copies = std::max(1, m_copies->GetValue());
    data.SetNoCopies(copies);
    m_data.SetNoCopies(copies);
    EndModal(wxID_OK);
}

int CMyPrintDialog::ShowModal()
{
    // Any other result, such as closing the window, is reported as wxID_CANCEL.
    return wxPrintDialogBase::ShowModal() == wxID_OK ? wxID_OK : wxID_CANCEL;
}

wxPrintData& CMyPrintDialog::GetZoom(int& mode, float& value, wxString& ratio)
{
    // These are the values last accepted by ReadZoom, or the constructor's values when OK was
    // never accepted.
    mode = m_mode;
    value = m_value;
    ratio = m_ratio;
    return m_data.GetPrintData();
}

wxDC* CMyPrintDialog::GetPrintDC()
{
    return nullptr;
}
