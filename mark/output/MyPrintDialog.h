#pragma once

#include <wx/arrstr.h>
#include <wx/cmndata.h>
#include <wx/dynarray.h>
#include <wx/printdlg.h>

class wxButton;
class wxChoice;
class wxSpinCtrl;
class wxStaticText;
class wxTextCtrl;

// The print dialog of "&A4 print": the printer (GTK's printers), the file
// that the printer into a file writes (field "file", its button "..." asks
// for it in a file dialog), the number of copies and the zoom of the
// printed marker (list 8701, field 8702, unit 8703). Zoom modes: 0 fit the
// paper, 1 fit the width to the value in cm, 2 fit the length to it, 3 real
// size, 4 the ratio a:b of real size.
//
// The printer context of each document is made by the printing framework
// when the document is printed; the dialog itself makes none.
class CMyPrintDialog : public wxPrintDialogBase
{
    wxDECLARE_DYNAMIC_CLASS(CMyPrintDialog);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_ZOOM_MODE = 8701,
        ID_ZOOM_VALUE = 8702,
        ID_ZOOM_UNIT = 8703,
        ID_FILE = 8704,
        ID_CHOOSE_FILE = 8705,
    };

    CMyPrintDialog();
    // The print data is copied when given; a mode outside 0..4 is clamped,
    // a value below 1 becomes 18 and an empty ratio "1:2".
    CMyPrintDialog(wxWindow* parent, const wxPrintData* data, int mode, float value, const wxString& ratio);
    ~CMyPrintDialog() override;

    // wxID_OK when the user confirmed, else wxID_CANCEL.
    int ShowModal() override;
    // The confirmed zoom; returns the print data (printer, copies).
    wxPrintData& GetZoom(int& mode, float& value, wxString& ratio);
    wxPrintDialogData& GetPrintDialogData() override { return m_data; }
    wxPrintData& GetPrintData() override { return m_data.GetPrintData(); }
    // Always null: see above. A context given by the dialog would pass to
    // the caller, who deletes it.
    wxDC* GetPrintDC() override;

private:
    void CreateControls();
    void ShowPrinters();
    // The file row, usable only for the printer into a file.
    void ShowFile();
    // Whether the chosen printer prints into a file.
    bool ToFile() const;
    // The file field as a full path to a PDF file: a bare name lies where
    // PDF files were last put (else the documents folder), ".pdf" is added
    // when it has no extension; empty when the field is.
    wxString ReadFile() const;
    // The field and the unit as the chosen mode has them.
    void ShowZoom();
    // Reads the field for the chosen mode; false, with a message, when it
    // is refused.
    bool ReadZoom();
    void OnModeChoice(wxCommandEvent& event);
    void OnPrinterChoice(wxCommandEvent& event);
    void OnChooseFile(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);

    wxPrintDialogData m_data;
    int m_mode = 0;
    float m_value = 18.0f;
    wxString m_ratio = wxS("1:2");
    wxChoice* m_printer = nullptr;
    wxSpinCtrl* m_copies = nullptr;
    wxChoice* m_zoomMode = nullptr;
    wxTextCtrl* m_zoomValue = nullptr;
    wxStaticText* m_zoomUnit = nullptr;
    wxTextCtrl* m_file = nullptr;
    wxButton* m_chooseFile = nullptr;
    wxArrayString m_printerNames;
    wxArrayInt m_toFile;
};
