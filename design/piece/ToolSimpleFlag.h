#pragma once

#include <string>

#include "design/tools/ToolPressBase.h"
#include "garvel/drawing/SelObjInfoArray.h"

class CCutFlag;
class CDataManage;
class CStepPayload;

// Places cutter marks on lines and curves, and changes one placed. The
// option bar gives the distance from the picked end (Width, graded per
// size) or a share of the length (Scale) with a tail, and one cut or two.
// Clicks and rubber bands pick objects (each at the end the distance runs
// from), or a click picks a cutter mark; the right button records the
// add-marks step for the picked objects, or the modify step for the
// picked mark when it changes.
//
// Made for the command id 50035 ("Cut tool" of the label group).
class CToolSimpleFlag : public CToolPressBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolSimpleFlag);

public:
    static constexpr int ToolId = 50035;
    static constexpr int AddCutFlagStep = 90;
    static constexpr int ModifyCutFlagStep = 91;

    void ShowOptionBar() override;
    void OnLButtonDown(wxMouseEvent& event) override;
    void OnLButtonUp(wxMouseEvent& event) override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void OnKeyDown(wxKeyEvent& event) override;
    void OnUpdateUI(wxUpdateUIEvent& event) override;
    void DrawOverlay() override;
    void Reset() override;
    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;

    // The picked cutter mark (null when none), and the picked objects.
    CCutFlag* GetPickedFlag() const { return m_picked; }
    const CSelObjInfoArray& GetSelection() const { return m_selection; }

private:
    // Focus to the Width input, as the key F5 gives it.
    void SendF5();
    // The picks were made in another size than the one shown now: they
    // are let go of (their marks cleared in their own size) and forgotten.
    void DropPicksOfOtherSize();
    // The option-bar field of that id as a text entry; null when none.
    void SetBarText(int id, const wxString& text);
    // Scale text and tail, or Width text and Width's table.
    void WritePosition(CStepPayload& payload, bool scaled, const wxString& scale, float tail,
                       const wxString& width, const class CGrid& table) const;

    CCutFlag* m_picked = nullptr;
    CSelObjInfoArray m_selection;
    // The size the picks belong to.
    wxString m_size;
    // Width's per-size table as it stood when the mark was picked.
    std::string m_pickedTable;
};
