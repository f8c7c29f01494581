#pragma once

#include <wx/dynarray.h>

#include "design/tools/ToolPressBase.h"

// Join objects (command 10058): rubber bands pick and unpick objects, a
// piece's objects coming whole (frame, inner lines, holes); a right click
// goes on to the points. Two points (ended by a right click) or four
// (ended by the fourth) say where the group joins, and step 51 is recorded
// unless the pairs' points are the same.
class CToolCombineObject : public CToolPressBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolCombineObject);

public:
    static constexpr int ToolId = 10058;
    static constexpr int StepJoin = 51;

    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;
    void OnLButtonDown(wxMouseEvent& event) override;
    void OnLButtonUp(wxMouseEvent& event) override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void OnKeyDown(wxKeyEvent& event) override;
    void Reset() override;

    bool IsPointStage() const { return m_pointStage; }
    const wxArrayInt& GetObjects() const { return m_objects; }
    const wxArrayInt& GetPoints() const { return m_points; }

private:
    void PickObjects(const wxMouseEvent& event);
    // The picked objects that belong to pieces make way for their whole
    // pieces, in the order the pieces were first found.
    void TakeWholePieces();
    void PickPoint(const wxMouseEvent& event);
    void Record();

    bool m_pointStage = false;
    wxArrayInt m_objects;
    wxArrayInt m_points;
};
