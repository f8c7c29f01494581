#pragma once

#include <wx/dialog.h>
#include <wx/dynarray.h>

#include "garvel/foundation/MemFile.h"

class CDesignWnd;
class CPtGenMethod;
class wxCheckBox;
class wxTextCtrl;

// Asks the angle by which the rotate tool turns its selection about the
// caught centre, and whether the old objects are kept. While the angle is
// typed the canvas shows the selection turned: the points are turned in
// the model for the drawing and read back from a snapshot at once, so the
// model is as it was after every preview.
class CRotateObjDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CRotateObjDlg);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_ANGLE = 10169,
        ID_KEEP = 10171
    };

    CRotateObjDlg();
    CRotateObjDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxSize(400, 300), long style = wxDEFAULT_DIALOG_STYLE);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300), long style = wxDEFAULT_DIALOG_STYLE);
    void CreateControls();

    // The canvas, the selected object ids and the centre (none owned); the
    // points of the objects are kept in the snapshot.
    void Init(CDesignWnd* canvas, wxArrayInt* ids, CPtGenMethod* centre);

    // The typed angle in degrees, negated: the step turns counter-clockwise
    // by it.
    float GetAngle() const { return m_angle; }
    bool IsKeep() const { return m_keep; }

    void OnAngleText(wxCommandEvent& event);
    void OnKeepCheck(wxCommandEvent& event);

private:
    // The selection turned by the current angle, or the centre alone for
    // an angle of zero.
    void Preview();

    wxTextCtrl* m_angleText = nullptr;
    wxCheckBox* m_keepCheck = nullptr;
    float m_angle = 0;
    bool m_keep = false;
    CDesignWnd* m_canvas = nullptr;
    wxArrayInt* m_ids = nullptr;
    CPtGenMethod* m_centre = nullptr;
    wxArrayInt m_points;
    CMemFile m_snapshot;
};
