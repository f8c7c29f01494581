#pragma once

#include <wx/dialog.h>

#include "garvel/foundation/MemFile.h"

class CDesignWnd;
class CLabelFlag;
class wxStaticText;
class wxTextCtrl;
class wxUpdateUIEvent;

namespace Picker
{
class wxColourPicker;
}

// The label of a piece or of the drawing: its text, angle, text height and
// colour. Every change goes into the flag at once and the canvas shows it.
// The flag as it was given (with the height and angle as the fields round
// them) is kept: Cancel puts it back, OK tells through IsModified whether
// the flag now differs from it byte for byte and keeps the height as the
// one new labels take.
//
// The label tools make it with id 10234 on the canvas, call SetLabelFlag
// and show it modally.
class CLabelFlagDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CLabelFlagDlg);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_LABEL = 10235,
        ID_ANGLE = 10240,
        ID_HEIGHT = 10241,
        ID_COLOUR = 10242
    };
    // Typed heights are held to this range.
    static constexpr float MinHeight = 0.1f;
    static constexpr float MaxHeight = 100.0f;

    CLabelFlagDlg();
    CLabelFlagDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxSize(400, 300), long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300), long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    void CreateControls();

    // The flag to edit (not owned; null edits nothing) and the canvas that
    // shows it (may be null). Once, before the dialog is shown.
    void SetLabelFlag(CLabelFlag* flag, CDesignWnd* canvas);
    bool IsModified() const { return m_modified; }

    void OnLabelText(wxCommandEvent& event);
    void OnAngleText(wxCommandEvent& event);
    void OnHeightText(wxCommandEvent& event);
    void OnColourChanged(wxCommandEvent& event);
    void OnUpdateOK(wxUpdateUIEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

private:
    void Rerender();

    wxTextCtrl* m_labelText = nullptr;
    Picker::wxColourPicker* m_colourPicker = nullptr;
    wxTextCtrl* m_angleText = nullptr;
    wxTextCtrl* m_heightText = nullptr;
    wxStaticText* m_unitLabel = nullptr;
    CLabelFlag* m_flag = nullptr;
    CDesignWnd* m_canvas = nullptr;
    bool m_modified = false;
    CMemFile m_snapshot;
};
