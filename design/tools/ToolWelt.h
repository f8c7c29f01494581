#pragma once

#include <wx/dynarray.h>

#include "design/tools/ToolPressBase.h"

class CBSpline;
class CDataObj;

// The welt (command 10057): a parallel of a base object at a distance,
// cut where it meets two boundary objects. Releases (clicks or rubber
// bands) pick the two boundaries, then the base, which moves the focus to
// the distance input; the next release, on the welt's side, records step
// 58 with the typed distance or the release's own distance from the base.
class CToolWelt : public CToolPressBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolWelt);

public:
    static constexpr int ToolId = 10057;
    static constexpr int StepWelt = 58;

    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;
    void ShowOptionBar() override;
    void OnLButtonDown(wxMouseEvent& event) override;
    void OnLButtonUp(wxMouseEvent& event) override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void OnKeyDown(wxKeyEvent& event) override;
    void Reset() override;

    int GetBase() const { return m_base; }
    const wxArrayInt& GetBoundaries() const { return m_boundaries; }

    // The preview with the pointer at the model point (x, y): the parallel
    // of the base between the two boundaries. False when nothing could be
    // drawn.
    bool DrawPreview(float x, float y);

private:
    void Finish(CDataObj* base, float x, float y);
    void SendF5();

    int m_base = -1;
    wxArrayInt m_boundaries;
};

// The nearest point (nx, ny) of a line or spline to (x, y), and the
// object's unit tangent (tx, ty) there; false without a tangent.
bool NearestWithTangent(CDataObj* object, float x, float y, float& nx, float& ny, float& tx, float& ty);
