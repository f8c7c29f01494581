#pragma once

#include <wx/dynarray.h>
#include <wx/weakref.h>

#include "design/grading/YardDlg.h"
#include "design/grading/YardHost.h"
#include "design/grading/ToolYardBase.h"

class CDataObj;
class CPiece;
class CPtGenMethod;
class CPointF;
class CYardManage;
class CYardMethod;

// The canvas tool with which the points, notches and cut flags of pieces
// are graded: the user selects targets (a click picks a gradable point, a
// box also its notches and cut flags), edits their rules in the grading
// dialog and applies them. Edits go to the tool's own working copies of the
// rules; only "Do Yard" and "Delete yard" change the garment's rules,
// through the history, one undo step each. The base size is shown with
// every size drawn over it. A parametric garment is first converted to a
// free-hand one, with the user's consent.
class CToolPointYard : public CToolYardBase, public CYardHost
{
    wxDECLARE_DYNAMIC_CLASS(CToolPointYard);

public:
    // The states of axis editing; Selecting outside it.
    enum
    {
        Selecting = -1,
        TurnPending = 0,
        DragX = 1,
        DragY = 2,
        EditAxes = 8
    };

    CToolPointYard();
    ~CToolPointYard() override;

    void Begin(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;
    void OnLButtonDown(wxMouseEvent& event) override;
    void OnLButtonUp(wxMouseEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void OnKeyDown(wxKeyEvent& event) override;
    void DrawOverlay() override;
    void Reset() override;
    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;

    // ---- what the grading dialog asks
    void SetMethod(int method) override;
    void MirrorHorz() override;
    void MirrorVert() override;
    void FocusCanvas() override;
    void ApplyYard(bool horzChanged, bool vertChanged, const wxString& x, const wxString& y,
                   const CGrid& table) override;
    void DeleteSelectedYards() override;
    void UpdateDeleteUI(wxUpdateUIEvent& event) override;
    void BeginInsert() override;
    void UpdateInsertUI(wxUpdateUIEvent& event) override;

    const wxArrayInt& GetSelection() const { return m_selection; }
    CYardManage* GetWorkingSet() const { return m_working; }
    CYardDlg* GetDialog() const { return m_dialog; }
    int GetState() const { return m_state; }
    bool IsInserting() const { return m_inserting; }
    int GetDistancePhase() const { return m_distancePhase; }

private:
    // The release of a click or box in the selecting state.
    void SelectAt(const wxMouseEvent& event);
    // The release of a reference pick for the dialog's method: true when
    // something was picked and stored in the selected targets' rules.
    bool PickReference(const wxMouseEvent& event);
    // The first rule of the working set (the Ctrl-clicked target's); null
    // when the set is empty.
    CYardMethod* FirstWorkingRule() const;
    // The mouse position in model coordinates; false off the model.
    bool ModelAt(const wxMouseEvent& event, float& x, float& y) const;
    // The rule whose axes are edited (the first working rule, a point's)
    // and the direction from its point to the mouse, moved onto a helper
    // line nearby; null when there is no such rule.
    CYardMethod* AxisRule(const wxMouseEvent& event, float& angle) const;
    // The axis drag of a mouse move: the axes turned by the angle for one
    // drawing, then put back.
    void PreviewAxes(const wxMouseEvent& event);
    // The gradable point of insert mode at the mouse: the piece line or
    // spline, the caught point method and its place on the object.
    bool CatchInsert(const wxMouseEvent& event, CDataObj*& object, CPtGenMethod& method, float& x, float& y) const;
    void InsertAt(const wxMouseEvent& event);
    // The hover marks of a mouse move with no button held.
    void DrawHover(const wxMouseEvent& event);

    wxArrayInt m_selection;
    CYardManage* m_working = nullptr;
    // A child of the canvas: gone with it when the canvas goes first.
    wxWeakRef<CYardDlg> m_dialog;
    int m_state = Selecting;
    bool m_inserting = false;
    int m_distancePhase = 1;
};
