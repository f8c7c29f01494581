#pragma once

#include <wx/dialog.h>
#include <wx/intl.h>

class wxCheckBox;
class wxChoice;
class wxListBox;
class wxStaticText;
class wxTextCtrl;
namespace Picker
{
class wxColourPicker;
}

// The defaults of the sewing-template features, as the application object
// holds them (CDesignApp's Zid members): the parallel (slot) width, the
// split tool's gap, the hole type and diameter, "Auto close in gap", the
// colour of slot lines and the list of template names. Each opening reads
// the members afresh; OK stores them back and redraws the canvas, so a new
// slot colour shows at once; Cancel asks first and changes nothing. The
// members reach "Setting.ini" when the program ends.
//
// The lengths are kept in centimetres and typed here in millimetres
// (parallel width, hole diameter) or centimetres (space width).
class CTemplateOptionDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CTemplateOptionDlg);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_TEMPLATEOPTIONDLG = 10098,
        ID_NOTEBOOK = 10301,
        ID_OPTIONS_PAGE = 10302,
        ID_NAMES_PAGE = 10303,
        ID_PARALLEL_WIDTH = 10304,
        ID_HOLE_TYPE = 10305,
        ID_SPACE_WIDTH = 10306,
        ID_HOLE_DIAMETER = 10307,
        ID_AUTO_CLOSE = 10347,
        ID_SLOT_COLOR = 10348,
        ID_NAME = 10349,
        ID_ADD = 10350,
        ID_REMOVE = 10351,
        ID_NAMES = 10352
    };

    CTemplateOptionDlg();
    CTemplateOptionDlg(wxWindow* parent, wxWindowID id = ID_TEMPLATEOPTIONDLG,
                       const wxString& caption = _("Template option dialog"), const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxSize(400, 300), long style = wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL);

    bool Create(wxWindow* parent, wxWindowID id = ID_TEMPLATEOPTIONDLG,
                const wxString& caption = _("Template option dialog"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300), long style = wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL);
    void CreateControls();

    void OnAdd(wxCommandEvent& event);
    void OnUpdateAdd(wxUpdateUIEvent& event);
    void OnRemove(wxCommandEvent& event);
    void OnUpdateRemove(wxUpdateUIEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnColourChanged(wxCommandEvent& event);

private:
    // The controls from the application's members.
    void Fill();
    // The members from the controls; the canvas redrawn.
    void Store();

    wxTextCtrl* m_parallelWidth = nullptr;
    wxStaticText* m_parallelUnit = nullptr;
    wxChoice* m_holeType = nullptr;
    wxTextCtrl* m_spaceWidth = nullptr;
    wxStaticText* m_spaceUnit = nullptr;
    wxTextCtrl* m_holeDiameter = nullptr;
    wxStaticText* m_holeUnit = nullptr;
    wxCheckBox* m_autoClose = nullptr;
    Picker::wxColourPicker* m_slotColor = nullptr;
    wxTextCtrl* m_name = nullptr;
    wxListBox* m_names = nullptr;
};
