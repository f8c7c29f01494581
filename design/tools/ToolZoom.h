#pragma once

#include "design/canvas/ToolBase.h"

class CDesignWnd;

// The zoom tool, and the view functions that the canvas, the main frame and
// other tools call: wheel zoom about the pointer, zoom to all visible data,
// zoom to a window, a given zoom about the data's centre. Each does nothing
// without a GL context. A left drag of more than 10 pixels zooms to the
// dragged rectangle; a double click zooms to all data.
class CToolZoom : public CToolBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolZoom);

public:
    static constexpr float MinWheelZoom = 0.005f;
    static constexpr float MaxZoom = 10.0f;

    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;
    void OnLButtonDown(wxMouseEvent& event) override;
    void OnLButtonUp(wxMouseEvent& event) override;
    void OnLButtonDClick(wxMouseEvent& event) override;
    void OnMouseWheel(wxMouseEvent& event) override;

    // 4/3 of the zoom for a turn away from the user, 2/3 otherwise, within
    // 0.005 .. 10; the model point under the pointer stays in place.
    static void WheelZoom(wxMouseEvent& event, CDesignWnd* canvas);
    // Fits the visible data of the current size into the client area.
    static void ZoomAll(CDesignWnd* canvas);
    // Fits the rectangle; with limit the zoom stops at 10, and a zoom of 10
    // or more only redraws.
    static void ZoomWindow(float x1, float y1, float x2, float y2, bool limit, CDesignWnd* canvas);
    // The zoom given, the visible data centred; nothing without data.
    static void SetZoom(float zoom, CDesignWnd* canvas);

private:
    // The view that fits the box; false when none does.
    static bool Fit(CDesignWnd* canvas, float x1, float y1, float x2, float y2, bool limit);
    static void ClientCentimetres(CDesignWnd* canvas, double& w, double& h);
    static void UpdateZoomBox(CDesignWnd* canvas);

    int m_pressX = 0;
    int m_pressY = 0;
};
