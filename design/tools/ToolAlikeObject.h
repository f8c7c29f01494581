#pragma once

#include "design/tools/ToolPressBase.h"
#include "garvel/piece/PtGenMethod.h"

// Alike object (command 50025, "Other" group): a copy of a line or spline
// between two new end points. A release (click or rubber band) picks the
// object, the next two releases take its new first and last point through
// the point capture, and step 22 is recorded. The step's flag is Ctrl held
// at the last release, or the new ends being the object's own.
class CToolAlikeObject : public CToolPressBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolAlikeObject);

public:
    static constexpr int ToolId = 50025;
    static constexpr int StepAlike = 22;
    enum
    {
        StagePickObject = 1,
        StageFirstPoint = 2,
        StageSecondPoint = 3
    };

    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;
    void ShowOptionBar() override;
    void OnLButtonDown(wxMouseEvent& event) override;
    void OnLButtonUp(wxMouseEvent& event) override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void OnKeyDown(wxKeyEvent& event) override;
    void OnUpdateUI(wxUpdateUIEvent& event) override;
    void Reset() override;

    int GetStage() const { return m_stage; }
    int GetObject() const { return m_object; }
    const CPtGenMethod& GetFirstPoint() const { return m_first; }

private:
    bool Capture(int px, int py, CPtGenMethod& out);
    void PickObject(const wxMouseEvent& event);
    void Finish(const wxMouseEvent& event);

    int m_stage = StagePickObject;
    int m_object = -1;
    CPtGenMethod m_first;
};
