#pragma once

#include <utility>
#include <vector>

#include <wx/dialog.h>
#include <wx/dynarray.h>

#include "design/piece/SizeSnapshot.h"

class CActionList;
class CDataManage;
class CDesignWnd;
class wxCloseEvent;
class wxCommandEvent;
class wxTextCtrl;
class wxUpdateUIEvent;
struct RECORD;

// The share of a dart to move to another line, shown live: each preview
// cuts the shown size down to the dart's legs, the transfer line and the
// objects that turn, runs the step's own construction command on it, draws
// the result in yellow and puts the size's data and the grading rules back
// from the snapshot SetData took, whatever the command did or threw. OK,
// Cancel, Esc and the close box put them back too, so the tool records the
// step on the whole garment. The translate-dart-and-cut tool reads the
// scale after OK and records the step.
class CTransDartDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CTransDartDlg);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_SCALE = 10288
    };
    // The colour of the preview (0x00BBGGRR).
    static constexpr uint32_t PreviewColour = 0x0000FFFF;

    CTransDartDlg();
    CTransDartDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxSize(400, 300), long style = wxDEFAULT_DIALOG_STYLE);
    ~CTransDartDlg() override;
    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300), long style = wxDEFAULT_DIALOG_STYLE);
    virtual void CreateControls();

    // Takes the snapshot of the shown size's data and the grading rules and
    // draws the first preview. The list of turning objects stays the
    // caller's.
    void SetData(CDesignWnd* canvas, int leg1, int leg2, int transferLine, wxArrayInt* turning);
    void DrawPreview();
    // The size's data and the grading rules read back from the snapshot,
    // which is emptied; nothing without one.
    void RestoreData();
    // Whether OK may close the dialog: a scale above 0 and up to 1 and
    // something to turn.
    bool IsValid() const;

    // The payloads of steps 31 and 32.
    static void WriteTransDart(CMemFile& file, int leg1, int leg2, int transferLine, float scale,
                               const wxArrayInt& turning);
    static void WriteTransDart2(CMemFile& file, int leg1, int leg2, int transferLine, float scale, int centre,
                                const wxArrayInt& set);

    // How many previews were drawn (for the tests and the bench).
    int GetPreviewCount() const { return m_previews; }

    wxTextCtrl* m_scaleText = nullptr;
    CDesignWnd* m_canvas = nullptr;
    int m_leg1 = -1;
    int m_leg2 = -1;
    int m_transferLine = -1;
    wxArrayInt* m_turning = nullptr;
    float m_scale = 1.0f;
    CSizeSnapshot m_snapshot;

protected:
    // The preview's record from the dialog's values, and the construction
    // command it goes to (the tests make it throw).
    virtual int StepType() const;
    virtual void WritePreviewPayload(CMemFile& file) const;
    virtual bool RunCommand(CActionList& history, RECORD* record);
    void OnScaleChanged(wxCommandEvent& event);
    void OnUpdateOK(wxUpdateUIEvent& event);
    void OnCloseButton(wxCommandEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    // The scale row of the layouts.
    void AddScaleRow(wxSizer* top, int id);

private:
    void Init();
    // Deletes from the size every object that is neither a leg, the
    // transfer line nor a turning object.
    void Reduce(CDataManage* store) const;

    int m_previews = 0;
};
