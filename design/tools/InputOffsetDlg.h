#pragma once

#include <wx/dialog.h>

#include "garvel/foundation/MemFile.h"

class CDataObj;
class CDesignWnd;
class CPointF;
class CPtGenMethod;
class pgmParam;
class wxTextCtrl;

// The offset dx, dy of a caught point, typed while the canvas shows the
// result. For a point that exists in the model (a caught point, kind 2) the
// point itself moves on the canvas and is put back whenever the dialog
// closes; after OK the method holds the offsets and the caller records the
// move. For a point being drawn the method follows the fields at once and
// the catch marker shows where it lands.
//
// A method without parameters, and an existing point that the shown size
// does not have, leave the dialog without effect.
//
// The pen tool makes it with id 10124 and the caption "Input offset data",
// calls SetPointMethod and shows it modally.
class CInputOffsetDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CInputOffsetDlg);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_OFFSET_X = 10137,
        ID_OFFSET_Y = 10152
    };

    CInputOffsetDlg();
    CInputOffsetDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxSize(400, 300), long style = wxDEFAULT_DIALOG_STYLE);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300), long style = wxDEFAULT_DIALOG_STYLE);
    void CreateControls();

    // The caller's method (not owned). existingPoint: the method catches a
    // point of the model, which moves live; objectMode: the object holding
    // it is drawn selected over the scene instead of the garment being
    // drawn anew. Before the dialog is shown.
    void SetPointMethod(CDesignWnd* canvas, CPtGenMethod* method, bool existingPoint, bool objectMode,
                        CDataObj* object);

    void OnOffsetXChanged(wxCommandEvent& event);
    void OnOffsetYChanged(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

private:
    // The method's offsets; null while the dialog has nothing to change.
    pgmParam* Param() const;
    // The existing point in the shown size; null for a point being drawn.
    CPointF* ExistingPoint() const;
    // The existing point back where it was; the copy of it dropped.
    void PutBack();
    void ShowMovedPoint();
    // A field changed: the x field, else the y field.
    void OffsetChanged(bool x);

    wxTextCtrl* m_offsetX = nullptr;
    wxTextCtrl* m_offsetY = nullptr;
    CDesignWnd* m_canvas = nullptr;
    CPtGenMethod* m_method = nullptr;
    bool m_existingPoint = false;
    bool m_objectMode = false;
    CDataObj* m_object = nullptr;
    // Set while an existing point is being moved: the method's point, and
    // its record from before the dialog.
    int m_pointId = -1;
    CMemFile m_snapshot;
};
