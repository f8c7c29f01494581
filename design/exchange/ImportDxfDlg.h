#pragma once

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/string.h>

class wxCheckBox;
class wxRadioBox;
class wxTextCtrl;

// The options of the DXF import: the DXF file, the path of the new garment,
// the unit the DXF's coordinates are written in and the four drawing
// options of the import. The Import Dxf command loads the [ImportDXF]
// values into the controls before showing it and stores them afterwards;
// the dialog itself reads and writes no settings.
//
// OK is enabled only while both paths hold text. A garment path that names
// an existing file is replaced only once the user said so: in the garment
// file dialog, or on OK.
class CImportDxfDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CImportDxfDlg);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID = 10039,
        ID_DXFPATH = 10040,
        ID_DXFBROWSE = 10041,
        ID_GMTPATH = 10042,
        ID_GMTBROWSE = 10043,
        ID_UNIT = 10047,
        ID_LINE = 10048,
        ID_SMOOTH = 10327,
        ID_AUTOJOIN = 10336,
        ID_AUTODECREASE = 10342,
        ID_AUTOSORT = 10354
    };

    CImportDxfDlg();
    CImportDxfDlg(wxWindow* parent, wxWindowID id = ID, const wxString& caption = wxEmptyString,
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                  long style = wxDEFAULT_DIALOG_STYLE);

    bool Create(wxWindow* parent, wxWindowID id = ID, const wxString& caption = wxEmptyString,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                long style = wxDEFAULT_DIALOG_STYLE);
    void CreateControls();
    // The XPM picture of that name in the program folder.
    static wxBitmap GetBitmapResource(const wxString& name);

    // The controls the command reads and sets.
    wxTextCtrl* m_dxfPath = nullptr;
    wxTextCtrl* m_garmentPath = nullptr;
    // 0 centimetre, 1 millimetre, 2 inch.
    wxRadioBox* m_unit = nullptr;
    wxCheckBox* m_smooth = nullptr;
    wxCheckBox* m_autoJoin = nullptr;
    wxCheckBox* m_autoDecrease = nullptr;
    wxCheckBox* m_autoSort = nullptr;

private:
    void OnBrowseDxf(wxCommandEvent& event);
    void OnBrowseGarment(wxCommandEvent& event);
    void OnUpdateOK(wxUpdateUIEvent& event);
    void OnOK(wxCommandEvent& event);

    // The garment path the garment file dialog confirmed (it asked before
    // choosing an existing file).
    wxString m_confirmedGarment;
};
