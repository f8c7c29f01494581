#pragma once

#include <wx/dynarray.h>

#include "design/tools/ToolConnectBase.h"

class CDataObj;

// Mirror connect (command 60121): two lines or splines of one point count,
// A and then B, and two axis points are chosen; dragging a point of B then
// moves A's point at the same index by the offset mirrored across the
// axis's direction (a point both share moves by half of each), live in the
// model. A right press records step 68 (int32 A, B, axis point 1, axis
// point 2; int32 k, k x {int32 point id, float32 dx, float32 dy} of B's
// moved points) after putting A and B back as they were. Esc, a reset or a
// save in between puts them back without recording.
class CToolMirrorConnect : public CToolConnectBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolMirrorConnect);

public:
    static constexpr int ToolId = 60121;
    static constexpr int StepMirrorConnect = 68;

    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;
    void OnLButtonDown(wxMouseEvent& event) override;
    void OnLButtonUp(wxMouseEvent& event) override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void Reset() override;

    int GetFirst() const { return m_first; }
    int GetSecond() const { return m_second; }
    const wxArrayInt& GetAxis() const { return m_axis; }

private:
    wxArrayInt Pair() const;
    void Choose(CDataObj* object);
    void TakeAxisPoint(int px, int py);
    void Drag(const wxMouseEvent& event);
    void DrawHover(const wxMouseEvent& event);

    int m_first = -1;
    int m_second = -1;
    wxArrayInt m_axis;
};
