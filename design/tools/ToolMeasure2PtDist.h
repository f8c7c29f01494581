#pragma once

#include "design/tools/ToolMeasureBase.h"
#include "garvel/piece/PtGenMethod.h"

// Measure two point distance (command 50051): two points, each a notch or
// cut mark (which then follows the mark in every size) or else any point
// the catch rules give; the second opens the two-point dialog unless both
// coincide. A right press forgets the first point.
class CToolMeasure2PtDist : public CToolMeasureBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolMeasure2PtDist);

public:
    static constexpr int ToolId = 50051;

    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;
    void OnLButtonDown(wxMouseEvent& event) override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void DrawOverlay() override;
    void Reset() override;

    // The notch or cut mark under the model position (x, y) of the shown
    // size as a point at a length along its object from the object's first
    // point (kind 3, "%f" of the length), whose per-size table holds in
    // every size the mark's distance along the same object minus the
    // distance here (0 in a size that lacks the object or a notch or cut
    // mark at the same index). The sizes are shown in turn to find it; the
    // shown size and the all-sizes setting are as before afterwards,
    // whatever happens meanwhile. False, out untouched, when no notch or
    // cut mark lies there.
    bool CatchFlagPoint(float x, float y, CPtGenMethod* out);

    const CPtGenMethod& GetFirst() const { return m_first; }
    const CPtGenMethod& GetSecond() const { return m_second; }

private:
    // The point at the model position: a mark, else the catch rules.
    void TakePoint(float x, float y, CPtGenMethod& method);

    CPtGenMethod m_first;
    CPtGenMethod m_second;
};
