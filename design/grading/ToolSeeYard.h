#pragma once

#include <type_traits>

#include <wx/weakref.h>

#include "design/grading/ToolYardBase.h"
#include "design/grading/YardDlg.h"

class CYardManage;

// The canvas tool that shows how a picked point really moves from size to
// size: the grading dialog shows, for every size, the point's offset from
// its base-size place as measured in the generated sizes. The rules it
// shows are the tool's own scratch rules; the garment's rules are never
// read or changed, whatever is done in the dialog.
class CToolSeeYard : public CToolYardBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolSeeYard);

public:
    CToolSeeYard();
    ~CToolSeeYard() override;

    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;
    // The sizes-alignment group bar.
    void ShowOptionBar() override;
    void OnLButtonDown(wxMouseEvent& event) override;
    void OnLButtonUp(wxMouseEvent& event) override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void OnKeyDown(wxKeyEvent& event) override;
    // The sizes-alignment group button shows checked and enabled.
    void OnUpdateUI(wxUpdateUIEvent& event) override;
    void DrawOverlay() override;
    void Reset() override;

    int GetShownId() const { return m_shownId; }
    CYardDlg* GetDialog() const { return m_dialog; }
    CYardManage* GetScratch() const { return m_scratch; }

private:
    // The shown point's measured rule in the dialog, the dialog shown.
    void ShowRule();

    // A child of the canvas: gone with it when the canvas goes first.
    wxWeakRef<CYardDlg> m_dialog;
    CYardManage* m_scratch = nullptr;
    int m_shownId = -1;
};
