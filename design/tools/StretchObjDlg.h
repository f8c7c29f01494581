#pragma once

#include <wx/dialog.h>
#include <wx/dynarray.h>

#include "garvel/foundation/MemFile.h"

class CDesignWnd;
class CStepPayload;
class wxStaticText;
class wxTextCtrl;

// Sets the offset by which the stretch tool moves its stretch points, with
// direction buttons that each set one component to the typed length, while
// the canvas shows the stretched objects in yellow.
//
// For the preview the shown size holds only the selected objects while
// the dialog is up: Init keeps the size and the grading rules in a
// snapshot first, and they are put back when the dialog closes, whichever
// way it closes, and at the latest when the dialog object goes.
class CStretchObjDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CStretchObjDlg);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_LENGTH = 10164,
        ID_ZERO = 10165,
        ID_UP = 10166,
        ID_LEFT = 10168,
        ID_RIGHT = 10170,
        ID_DOWN = 10172
    };
    // The colour of the stretched objects (0x00BBGGRR): yellow.
    static constexpr uint32_t PreviewColour = 0x0000FFFF;

    CStretchObjDlg();
    CStretchObjDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxSize(400, 300), long style = wxDEFAULT_DIALOG_STYLE);
    ~CStretchObjDlg() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300), long style = wxDEFAULT_DIALOG_STYLE);
    void CreateControls();

    // The canvas, the object ids and the stretch point ids (none owned);
    // keeps the size and the rules, takes every other object out of the
    // size and shows the preview.
    void Init(CDesignWnd* canvas, wxArrayInt* ids, wxArrayInt* points);
    // The size and the rules as Init found them, once; nothing after that.
    void Restore();

    float GetDX() const { return m_dx; }
    float GetDY() const { return m_dy; }

    void OnUp(wxCommandEvent& event);
    void OnLeft(wxCommandEvent& event);
    void OnZero(wxCommandEvent& event);
    void OnRight(wxCommandEvent& event);
    void OnDown(wxCommandEvent& event);
    void OnClose(wxCommandEvent& event);

    // The stretched objects in the canvas's overlay list; for no offset
    // only the redraw.
    void Preview();

private:
    // The typed length.
    float Length() const;
    // The offset shown, then the preview.
    void Changed();

    wxTextCtrl* m_length = nullptr;
    wxStaticText* m_unit = nullptr;
    wxStaticText* m_offset = nullptr;
    CDesignWnd* m_canvas = nullptr;
    wxArrayInt* m_ids = nullptr;
    wxArrayInt* m_points = nullptr;
    float m_dx = 0;
    float m_dy = 0;
    CMemFile m_snapshot;
};

// The payload of the stretch step (63): the offset, the objects and the
// points that move.
void WriteStretch(CStepPayload& payload, float dx, float dy, const wxArrayInt& ids, const wxArrayInt& points);
