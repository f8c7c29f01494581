#pragma once

#include <cstdint>

#include <wx/dialog.h>

class CDataManage;
class CPiece;
class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxRadioButton;
class wxTextCtrl;
class wxUpdateUIEvent;

// The properties of a sewing template: its name, the seam or margins
// around the source, the text size and angle, the kind of outline, the
// rounded corners and the fixing slots a template sewing machine needs.
//
// The template generation tool opens it (SetPiece(nullptr)) before it
// records a new template; the canvas's piece properties open it on an
// existing template, where only the name and the texts can change. Both
// read the controls after OK. The settings are read when the dialog is made
// ([ZidParam], lengths in centimetres shown in the garment's unit) and
// written on OK only; OK also makes the name unique among the shown size's
// pieces ("Back" taken gives "Back(2)", then "Back(3)", ...) and adds the
// name typed to the application's template names.
class CTemplateDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CTemplateDlg);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_TEMPLATEDLG = 10359,
        ID_NAME = 10362,
        ID_SEAM = 10363,
        ID_TOP = 10000,
        ID_BOTTOM = 10001,
        ID_LEFT = 10002,
        ID_RIGHT = 10003,
        ID_TEXT_HEIGHT = 10380,
        ID_TEXT_ANGLE = 10381,
        ID_RECTANGLE = 10364,
        ID_CONVEX_HULL = 10376,
        ID_FRAME_LINES = 10377,
        ID_LEFT_TOP = 10383,
        ID_RIGHT_TOP = 10384,
        ID_LEFT_BOTTOM = 10385,
        ID_RIGHT_BOTTOM = 10386,
        ID_RADIUS = 10387,
        ID_FIX_SLOT = 10004,
        ID_SLOT_COUNT = 10005,
        ID_DIST_TO_CENTER = 10006,
        ID_SLOT_TYPE = 10007,
        ID_SLOT_WIDTH = 10008,
        ID_SLOT_DEPTH = 10009
    };

    CTemplateDlg();
    CTemplateDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxSize(400, 300),
                 long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    void CreateControls();

    // The template to edit (not owned), or null for a new one; before
    // ShowModal.
    void SetPiece(CPiece* piece);

    // ---- what the callers set and read
    // The name field; after OK the name to use, unique in the shown size.
    wxString GetTemplateName() const;
    void SetTemplateName(const wxString& name);
    // A text field's value in the garment's unit as typed (0 when it does
    // not evaluate).
    float GetValue(int id) const;
    // Whether the radio button or check box of that id is on.
    bool IsOn(int id) const;
    // 0 "Rectangle", 1 "Convex-hull", 2 "Frame-lines".
    int GetKind() const;
    // "Frame-lines" enabled or not; disabling it while it is on turns
    // "Rectangle" on, so that no frame-line template is asked for without
    // an outline.
    void EnableFrameLines(bool enable);
    // "自动开卡槽" may be used: a new rectangle whose rounded corners are
    // exactly one side's pair.
    bool CanFixSlots() const;
    // The fixing slots are asked for: allowed and checked.
    bool IsFixSlotOn() const;
    int32_t GetSlotCount() const { return m_slotCount; }
    float GetDistToCenter() const { return m_distToCenter; }
    int32_t GetSlotType() const { return m_slotType; }
    float GetSlotWidth() const { return m_slotWidth; }
    float GetSlotDepth() const { return m_slotDepth; }

    // A name as it may be kept: control characters dropped, trailing
    // white space removed.
    static wxString CleanName(const wxString& typed);
    // The name, or the first of "name(2)", "name(3)", ... that no piece of
    // the store holds.
    static wxString UniqueName(const CDataManage* store, const wxString& name);

    void OnSeamText(wxCommandEvent& event);
    void OnUpdateMargin(wxUpdateUIEvent& event);
    void OnUpdateCorner(wxUpdateUIEvent& event);
    void OnFixSlotClicked(wxCommandEvent& event);
    void OnUpdateFixSlot(wxUpdateUIEvent& event);
    void OnSlotCountText(wxCommandEvent& event);
    void OnUpdateSlotField(wxUpdateUIEvent& event);
    void OnDistText(wxCommandEvent& event);
    void OnUpdateDist(wxUpdateUIEvent& event);
    void OnSlotTypeSelected(wxCommandEvent& event);
    void OnWidthText(wxCommandEvent& event);
    void OnDepthText(wxCommandEvent& event);
    void OnUpdateOK(wxUpdateUIEvent& event);
    void OnOK(wxCommandEvent& event);

private:
    void LoadSettings();
    void SaveSettings();
    wxTextCtrl* Field(int id) const;

    CPiece* m_piece = nullptr;
    bool m_confirmed = false;
    wxString m_confirmedName;
    bool m_genFixSlot = false;
    int32_t m_slotCount = 1;
    float m_distToCenter = 3.0f;
    int32_t m_slotType = 0;
    float m_slotWidth = 0.5f;
    float m_slotDepth = 1.0f;

    wxComboBox* m_name = nullptr;
    wxTextCtrl* m_seam = nullptr;
    wxTextCtrl* m_margin[4] = {nullptr, nullptr, nullptr, nullptr}; // top, bottom, left, right
    wxTextCtrl* m_textHeight = nullptr;
    wxTextCtrl* m_textAngle = nullptr;
    wxRadioButton* m_kind[3] = {nullptr, nullptr, nullptr};
    wxCheckBox* m_corner[4] = {nullptr, nullptr, nullptr, nullptr}; // left-top, right-top, left-bottom, right-bottom
    wxTextCtrl* m_radius = nullptr;
    wxCheckBox* m_fixSlot = nullptr;
    wxTextCtrl* m_slotCountField = nullptr;
    wxTextCtrl* m_distField = nullptr;
    wxChoice* m_slotTypeChoice = nullptr;
    wxTextCtrl* m_widthField = nullptr;
    wxTextCtrl* m_depthField = nullptr;
};
