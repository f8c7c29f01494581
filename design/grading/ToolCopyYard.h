#pragma once

#include <wx/dynarray.h>
#include <wx/weakref.h>

#include "design/grading/ToolYardBase.h"
#include "design/piece/CopyYardDlg.h"

// The canvas tool that copies the grading rule of one point to other
// points, notches and cut flags: the first pick (a click on a gradable
// point, or a box) chooses the source, later picks toggle targets, and a
// right click gives every target a copy of the source's rule in the mode of
// the mode panel, regrading the pieces in one undoable step. Picking is done
// in the base size with every size drawn over it.
class CToolCopyYard : public CToolYardBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolCopyYard);

public:
    CToolCopyYard();
    ~CToolCopyYard() override;

    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;
    void OnLButtonDown(wxMouseEvent& event) override;
    void OnLButtonUp(wxMouseEvent& event) override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void OnKeyDown(wxKeyEvent& event) override;
    void DrawOverlay() override;
    void Reset() override;

    // The source (-1 for none), the targets: point ids, or flag keys below 0.
    int GetSource() const { return m_source.IsEmpty() ? -1 : m_source[0]; }
    const wxArrayInt& GetTargets() const { return m_targets; }
    CCopyYardDlg* GetModeDialog() const { return m_modeDialog; }

private:
    // Gives every target a copy of the source's rule in the panel's mode and
    // regrades; nothing without a source rule or targets.
    void CopyToTargets();

    wxArrayInt m_targets;
    // The ids of the first pick; the first one is the source.
    wxArrayInt m_source;
    // A child of the canvas: gone with it when the canvas goes first.
    wxWeakRef<CCopyYardDlg> m_modeDialog;
};
