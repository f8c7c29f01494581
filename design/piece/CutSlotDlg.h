#pragma once

#include <wx/dialog.h>

class CActionList;
class CDesignWnd;
class CMemFile;
class wxArrayInt;
class wxCheckBox;
class wxChoice;
class wxTextCtrl;
struct RECORD;

// How selected lines of a sewing template are cut as slots: the width, the
// slot centred on the line or to its left or right (with its own half
// width), how far it reaches beyond the line's A and B ends, round ends and
// whether a hollow template is generated. Every change is shown at once on
// the canvas: the slot is applied to the objects, they are drawn in the
// slot colour and put back as they were. The dialog records nothing; after
// OK the caller reads the controls and records the step itself. The type,
// half width and width are remembered in [CutSlot] of "Setting.ini".
//
// All lengths are typed in millimetres. The template slot tool makes it
// with id 10353 and the caption "Cut slot dialog" on the canvas, may
// pre-fill the controls, calls SetContext and shows it modally.
class CCutSlotDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CCutSlotDlg);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_WIDTH = 10356,
        ID_SLOT_TYPE = 10357,
        ID_HALF = 10358,
        ID_A_EXTEND = 10360,
        ID_B_EXTEND = 10361,
        ID_ROUND_ENDS = 10000,
        ID_HOLLOW = 10001
    };
    // The step the preview runs.
    static constexpr int SlotStepType = 95;

    CCutSlotDlg();
    CCutSlotDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    void CreateControls();

    // The canvas and the ids of the objects to preview (the caller's, not
    // owned); shows the preview once.
    void SetContext(CDesignWnd* canvas, wxArrayInt* objectIds);

    // The slot applied to the objects, drawn and put back; nothing before
    // SetContext.
    void UpdatePreview();
    // The slot step of the fields as they stand, in the unit of the shown
    // garment's size table.
    void WriteSlotPayload(CMemFile* file) const;

    wxTextCtrl* GetWidthField() const { return m_width; }
    wxChoice* GetSlotTypeChoice() const { return m_slotType; }
    wxTextCtrl* GetHalfField() const { return m_half; }
    wxTextCtrl* GetAExtendField() const { return m_aExtend; }
    wxTextCtrl* GetBExtendField() const { return m_bExtend; }
    wxCheckBox* GetRoundEndsCheck() const { return m_roundEnds; }
    wxCheckBox* GetHollowCheck() const { return m_hollow; }

    void OnFieldChanged(wxCommandEvent& event);
    void OnHollowClicked(wxCommandEvent& event);
    void OnHalfUpdate(wxUpdateUIEvent& event);
    void OnOK(wxCommandEvent& event);

protected:
    // Runs the slot step on the shown size without recording it.
    virtual bool RunSlotStep(CActionList* history, RECORD* record);

private:
    void LoadSettings();

    wxTextCtrl* m_width = nullptr;
    wxChoice* m_slotType = nullptr;
    wxTextCtrl* m_half = nullptr;
    wxTextCtrl* m_aExtend = nullptr;
    wxTextCtrl* m_bExtend = nullptr;
    wxCheckBox* m_roundEnds = nullptr;
    wxCheckBox* m_hollow = nullptr;
    CDesignWnd* m_canvas = nullptr;
    wxArrayInt* m_objects = nullptr;
};
