#pragma once

#include <cstdint>
#include <vector>

#include <wx/dialog.h>
#include <wx/dynarray.h>

#include "design/piece/SizeSnapshot.h"
#include "garvel/garment/Grid.h"
#include "output/FloatArray.h"

class CActionList;
class CMemFile;
class CDataManage;
class CDesignWnd;
class wxCheckBox;
class wxCloseEvent;
class wxCommandEvent;
class wxTextCtrl;
class wxUpdateUIEvent;
struct RECORD;

// The amounts of an extend expand, one per cut line with its per-size
// increments, and three options. Every change is previewed by the step's
// own construction command run on the shown size cut down to the picked
// objects; the result is drawn in yellow and the size's data and grading
// rules are read back from the snapshot SetData took, whatever the command
// did or threw, so the document is never left reduced. OK, Cancel, Esc and
// the close box all pass through RestoreData. The extend expand tool reads
// the amounts, grids and options after OK and records the step.
class CExpandExtDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CExpandExtDlg);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_VALUE = 10053,
        ID_STEP = 10056,
        ID_GRID = 10062,
        ID_NEXT = 10065,
        ID_PREVIOUS = 10067,
        ID_DART_HILL = 10068,
        ID_SMOOTH = 10069,
        ID_SHOW_INNER = 10070,
        ID_RULE = 10071,
        ID_YARD_POPUP = 10150
    };
    // The colour of the preview (0x00BBGGRR).
    static constexpr uint32_t PreviewColour = 0x0000FFFF;

    CExpandExtDlg();
    CExpandExtDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxSize(400, 300), long style = wxDEFAULT_DIALOG_STYLE);
    ~CExpandExtDlg() override;
    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300), long style = wxDEFAULT_DIALOG_STYLE);
    void CreateControls();

    // The picks; every cut line starts at 2 cm in the garment's unit with
    // empty increments; the snapshot is taken and the first preview drawn.
    void SetData(CDesignWnd* canvas, const wxArrayInt& sideA, int sideB, const wxArrayInt& cutLines);
    void UpdatePreview();
    // The overlay list deleted and the size's data and grading rules read
    // back from the snapshot, which is emptied; nothing more without one.
    void RestoreData();

    // The payload of step 62 from the picks and the values.
    void WritePayload(CMemFile& file) const;

    // How many previews were drawn (for the tests and the bench).
    int GetPreviewCount() const { return m_previews; }
    int GetCurrent() const { return m_current; }
    const CSizeSnapshot& GetSnapshot() const { return m_snapshot; }
    const CFloatArray& GetAmounts() const { return m_amounts; }
    const std::vector<CGrid>& GetGrids() const { return m_grids; }

    bool m_addDartHill = false;
    bool m_smooth = false;
    bool m_showInner = false;

protected:
    // The preview's command (the tests make it throw).
    virtual bool RunCommand(CActionList& history, RECORD* record);

private:
    void OnValue(wxCommandEvent& event);
    void OnStep(wxCommandEvent& event);
    void OnGridButton(wxCommandEvent& event);
    void OnNext(wxCommandEvent& event);
    void OnPrevious(wxCommandEvent& event);
    void OnNextUpdate(wxUpdateUIEvent& event);
    void OnPreviousUpdate(wxUpdateUIEvent& event);
    void OnCheck(wxCommandEvent& event);
    void OnCloseButton(wxCommandEvent& event);
    void OnCloseWindow(wxCloseEvent& event);

    // The value and step texts show the current line (the step emptied).
    void ShowCurrent();
    // Deletes from the size every object that is no pick; the ids to go
    // are gathered before the first goes.
    void Reduce(CDataManage* store) const;

    wxTextCtrl* m_valueText = nullptr;
    wxTextCtrl* m_stepText = nullptr;
    wxCheckBox* m_dartHillBox = nullptr;
    wxCheckBox* m_smoothBox = nullptr;
    wxCheckBox* m_innerBox = nullptr;
    CDesignWnd* m_canvas = nullptr;
    wxArrayInt m_sideA;
    int m_sideB = -1;
    wxArrayInt m_cutLines;
    int m_current = -1;
    CSizeSnapshot m_snapshot;
    CFloatArray m_amounts;
    // One per cut line, in the amounts' order.
    std::vector<CGrid> m_grids;
    int m_previews = 0;
};
