#pragma once

#include <wx/string.h>

#include "design/canvas/ToolBase.h"

class CDesignWnd;
class CPiece;

// The zoom tool, and the view functions that the canvas, the main frame and
// other tools call: wheel zoom about the pointer, zoom to all visible data,
// zoom to a window, a given zoom about the data's centre. Each does nothing
// without a GL context.
//
// With the tool: a left drag of more than 10 pixels zooms to the dragged
// rectangle, a double click zooms to all data, a right drag pans, a double
// right click shows the document at real size, 'X' and 'Z' zoom out and in
// by 0.01 about the window's centre, and a Ctrl drag of a piece moves it
// (one step on the release).
class CToolZoom : public CToolBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolZoom);

public:
    static constexpr float MinWheelZoom = 0.005f;
    static constexpr float MaxZoom = 10.0f;
    // The floor of the 'X' key.
    static constexpr float MinKeyZoom = 0.001f;
    static constexpr float KeyStep = 0.01f;
    // The step that moves a piece.
    static constexpr int MovePieceStep = 43;

    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;
    void OnLButtonDown(wxMouseEvent& event) override;
    void OnLButtonUp(wxMouseEvent& event) override;
    void OnLButtonDClick(wxMouseEvent& event) override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void OnRButtonDClick(wxMouseEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void OnMouseWheel(wxMouseEvent& event) override;
    void OnKeyDown(wxKeyEvent& event) override;
    void Reset() override;

    // The piece a Ctrl press took hold of; null when none (or when it is
    // gone from the current size since).
    CPiece* GetHeldPiece() const;

    // 4/3 of the zoom for a turn away from the user, 2/3 otherwise, within
    // 0.005 .. 10; the model point under the pointer stays in place.
    static void WheelZoom(wxMouseEvent& event, CDesignWnd* canvas);
    // Fits the visible data of the current size into the client area.
    static void ZoomAll(CDesignWnd* canvas);
    // Fits the rectangle; with limit a zoom of 10 or more only redraws.
    static void ZoomWindow(float x1, float y1, float x2, float y2, bool limit, CDesignWnd* canvas);
    // The zoom given, the visible data centred; nothing without data.
    static void SetZoom(float zoom, CDesignWnd* canvas);
    // The zoom becomes the given one, the model point (x, y) staying where
    // it is on the window.
    static void ZoomAbout(CDesignWnd* canvas, float x, float y, float zoom);

    // A fit never leaves 0.005 .. 10 (a box of one point, a window smaller
    // than the margin).
    static constexpr float MinFitZoom = 0.005f;

private:
    // The view that fits the box; false when none does.
    static bool Fit(CDesignWnd* canvas, float x1, float y1, float x2, float y2, bool limit);
    static void ClientCentimetres(CDesignWnd* canvas, double& w, double& h);
    static void UpdateZoomBox(CDesignWnd* canvas);
    // A canvas that has not been given its size yet fits once it has.
    static bool WaitForSize(CDesignWnd* canvas);
    bool ModelAt(int px, int py, float& x, float& y) const;

    int m_pressX = 0;
    int m_pressY = 0;
    // The held piece, by name: a step run meanwhile may have replaced it.
    wxString m_heldPiece;
    bool m_holding = false;
};
