#pragma once

#include <wx/glcanvas.h>
#include <wx/string.h>

class CPieceDataManage;

// The preview of the output dialog: the paper of the current plotter and
// the dialog's plot data laid out on it, in centimetres. The paper runs
// along x from 0; its width W (the plotter's paper width) lies along y from
// 0 to W. At zoom 1 and no pan the window shows y from -4 to W + 4, x from
// -4 on.
//
// A click (press and release within 20 pixels) on a piece picks it up with
// all its sizes; it follows the mouse, moving in the plot data itself, until
// the next click puts it down. A longer drag zooms to the dragged rectangle,
// drawn as a dotted band meanwhile. The wheel moves the scene by 10 units.
//
// The GL context is made at the first size or paint event that finds the
// window on screen (GTK gives it no window before); until then drawing and
// the conversions do nothing.
class CGridPreviewWnd : public wxGLCanvas
{
    wxDECLARE_CLASS(CGridPreviewWnd);
    wxDECLARE_EVENT_TABLE();

public:
    CGridPreviewWnd(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = wxCLIP_CHILDREN,
                    const wxString& name = wxS("GLCanvas"));
    ~CGridPreviewWnd() override;

    // The plot data (not owned) and the edition; drops the held piece and
    // renders.
    void SetData(CPieceDataManage* data, bool slot);
    void Render();
    // Viewport and projection for the client size and the paper width; the
    // client size through the pointers that are not null.
    void SetupProjection(int* width = nullptr, int* height = nullptr);
    void ApplyModelView();
    // Window pixels to model units, in place; false without a GL context.
    bool ScreenToModel(float& x, float& y);
    float PixelsToModel(float pixels) const;

    void FitWidth();
    void FitGlobal();
    void ZoomToRect(float x1, float y1, float x2, float y2);
    // Shows the scene with the dotted rectangle over it, drawn in the paint
    // path; the band stays until the button is released or the drag comes
    // back within a click.
    void DrawRubberBand(float x1, float y1, float x2, float y2);

    // The paper width in centimetres of the current plotter.
    static float PaperWidth();
    bool HasContext() const { return m_context != nullptr; }
    float GetPanX() const { return m_panX; }
    float GetPanY() const { return m_panY; }
    float GetZoom() const { return m_zoom; }
    const wxString& GetHeldPiece() const { return m_held; }

private:
    bool MakeCurrent();
    void DrawScene();
    // The rubber band, dotted, in model units.
    void DrawBand() const;
    // Pan and zoom that fit the box into the window, as the fit and the
    // rubber-band zoom ask.
    void FitBox(float minX, float minY, float maxX, float maxY);

    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnEnterWindow(wxMouseEvent& event);
    void OnMouseWheel(wxMouseEvent& event);

    CPieceDataManage* m_data = nullptr;
    bool m_slot = true;
    float m_panX = 0;
    float m_panY = 0;
    float m_zoom = 1;
    wxString m_held;
    float m_pressX = 0;
    float m_pressY = 0;
    // The rubber band while the left button drags beyond a click.
    float m_band[4] = {0, 0, 0, 0};
    bool m_banding = false;
    wxGLContext* m_context = nullptr;
};
