#pragma once

#include "design/piece/TransDartDlg.h"

class wxChoice;

// The share of a piece's dart to move round the piece to a transfer line,
// the centre of the turn, and the side of the outline that turns ("Swap
// trans dir" turns the other side); shown live as the translate-dart-and-cut
// dialog shows its preview. The translate-dart tool reads the scale and the
// centre after OK and records the step with the set the dialog found last.
class CTransDart2Dlg : public CTransDartDlg
{
    wxDECLARE_DYNAMIC_CLASS(CTransDart2Dlg);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_SCALE2 = 10290,
        ID_CENTRE = 10291,
        ID_SWAP = 10292
    };
    // The centre of the turn.
    enum
    {
        TwoDartCrossPoint = 0,
        BreastPoint = 1
    };

    CTransDart2Dlg();
    CTransDart2Dlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxSize(400, 300), long style = wxDEFAULT_DIALOG_STYLE);
    void CreateControls() override;

    wxChoice* m_centreChoice = nullptr;
    int m_centre = TwoDartCrossPoint;

protected:
    int StepType() const override;
    void WritePreviewPayload(CMemFile& file) const override;
    bool RunCommand(CActionList& history, RECORD* record) override;

private:
    void OnCentre(wxCommandEvent& event);
    void OnSwapDirection(wxCommandEvent& event);
};
