/*
 * Draws the plotter paper and the plot pieces with OpenGL, and turns mouse input into view changes
 * and piece moves. The view is an orthographic projection sized from the client height and the
 * paper width, with pan and zoom applied on top as the model view. ScreenToModel inverts both, and
 * every mouse handler works in model units through it. Render clears, draws the scene and, while
 * m_banding is set, the rubber band. The press point and the band rectangle are shared by the
 * press, motion and release handlers, and a picked piece's name in m_held makes motion offset
 * every piece of that name.
 */
#include "design/exchange/GridPreviewWnd.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include <wx/dcclient.h>

#include "design/app/DesignApp.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/garment/Grid.h"
#include "garvel/marker/PieceData.h"
#include "garvel/marker/PieceDataManage.h"
#include "output/Devices.h"
#include "output/GlCanvas.h"
#include "shell/AppFont.h"

namespace {
// Room around the paper at zoom 1, in centimetres.
const float Margin = 4;
// The paper is drawn this long whatever the job's length.
const float PaperLength = 5000;
// A press and release closer than this is a click.
const float ClickPixels = 20;
// Units added to the horizontal pan for each wheel event; the pan is applied after the zoom, so
// the scene shifts by the same view distance at any zoom.
const float WheelStep = 10;
} // namespace

wxIMPLEMENT_CLASS(CGridPreviewWnd, wxGLCanvas);

wxBEGIN_EVENT_TABLE(CGridPreviewWnd, wxGLCanvas)
    EVT_SIZE(CGridPreviewWnd::OnSize)
    EVT_PAINT(CGridPreviewWnd::OnPaint)
    EVT_ERASE_BACKGROUND(CGridPreviewWnd::OnEraseBackground)
    EVT_LEFT_DOWN(CGridPreviewWnd::OnLeftDown)
    EVT_LEFT_UP(CGridPreviewWnd::OnLeftUp)
    EVT_MOTION(CGridPreviewWnd::OnMotion)
    EVT_ENTER_WINDOW(CGridPreviewWnd::OnEnterWindow)
    EVT_MOUSEWHEEL(CGridPreviewWnd::OnMouseWheel)
wxEND_EVENT_TABLE()

CGridPreviewWnd::CGridPreviewWnd(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                                 const wxString& name)
    : wxGLCanvas(parent, id, nullptr, pos, size, style, name)
{
    SetFont(CAppFont::Make());
    SetForegroundColour(*wxWHITE);
    SetBackgroundColour(*wxBLACK);
    // Once on screen; otherwise at the first size or paint event.
    if (MakeCurrent())
        SetupProjection();
}

CGridPreviewWnd::~CGridPreviewWnd()
{
    // The context belongs to the window and is made lazily, so it can still be null here.
    delete m_context;
    m_context = nullptr;
}

bool CGridPreviewWnd::MakeCurrent()
{
    // m_context is passed by reference so the helper can fill it; the constructor and the size and
    // paint handlers set up the projection only when it reports success.
    return MakeCanvasCurrent(*this, m_context);
}

float CGridPreviewWnd::PaperWidth()
{
    const PLOTTERCONFIG* config = GetPlotter();
    // Without a plotter the width is 0, and the view then spans only the 2 * Margin = 8 units of
    // margin vertically.
    return config ? 100.0f * config->m_fWidth : 0.0f;
}

void CGridPreviewWnd::SetData(CPieceDataManage* data, bool slot)
{
    m_data = data;
    m_slot = slot;
    // The held name is cleared because motion would otherwise offset any pieces of the new data
    // that share the old name.
    m_held.clear();
    Render();
}

// ---------------------------------------------------------------- view

void CGridPreviewWnd::SetupProjection(int* width, int* height)
{
    // Without a context no GL call is made and the pointers are left untouched.
    if (!m_context)
        return;
    if (GetParent() && GetParent()->IsShownOnScreen())
        MakeCurrent();
    const wxSize size = GetClientSize();
    // Clamped to 1 so that a collapsed window neither divides by zero in w / h nor sets an empty
    // viewport.
    const int w = std::max(size.x, 1), h = std::max(size.y, 1);
    glViewport(0, 0, w, h);
    const double top = PaperWidth() + Margin;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The vertical span is fixed at PaperWidth + 2 * Margin and the horizontal one follows the
    // aspect ratio: with a 160 cm paper in an 800 x 400 window, top is 164, so y runs from -4 to
    // 164 and x from -4 to 328.
    glOrtho(-Margin, top * w / h, -Margin, top, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    // The model view is reset here; ApplyModelView puts pan and zoom back for drawing and
    // conversion.
    glLoadIdentity();
    if (width)
        *width = w;
    if (height)
        *height = h;
}

void CGridPreviewWnd::ApplyModelView()
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The translate acts after the scale, so a model point m shows at pan + zoom * m;
    // ScreenToModel undoes exactly this.
    glTranslatef(m_panX, m_panY, 0);
    glScalef(m_zoom, m_zoom, 1);
}

bool CGridPreviewWnd::ScreenToModel(float& x, float& y)
{
    if (!m_context)
        return false;
    int w = 1, h = 1;
    // Reloads the projection the drawing uses and, as a side effect, leaves the GL matrices set to
    // the current pan and zoom.
    SetupProjection(&w, &h);
    ApplyModelView();
    // The projection of SetupProjection and the model view undone.
    const double top = PaperWidth() + Margin;
    const double right = top * w / h;
    const double px = -Margin + (right + Margin) * double(x) / w;
    // Window y grows downward, so h - y flips it: in a 400 pixel high window with top 164, pixel
    // row 0 maps to 164 and row 400 to -4, while x maps to -4 + 332 * x / 800.
    const double py = -Margin + (top + Margin) * double(h - y) / h;
    x = float((px - m_panX) / m_zoom);
    y = float((py - m_panY) / m_zoom);
    return true;
}

float CGridPreviewWnd::PixelsToModel(float pixels) const
{
    const int h = std::max(GetClientSize().y, 1);
    // The vertical span over the height is model units per pixel at zoom 1: a 160 cm paper in 420
    // pixels gives 168 / 420 = 0.4, so the 20-pixel click distance is 8 units, and 4 at zoom 2.
    return (PaperWidth() + 2 * Margin) / m_zoom / float(h) * pixels;
}

void CGridPreviewWnd::FitWidth()
{
    // The zoom-1 view already shows the whole paper width with its margins, so fitting the width
    // is a reset of pan and zoom.
    m_zoom = 1;
    m_panX = 0;
    m_panY = 0;
    Render();
}

void CGridPreviewWnd::FitGlobal()
{
    if (!m_data)
        return;
    // Pan and zoom are reset first because FitBox measures the window corner through
    // ScreenToModel, which applies the current pan and zoom.
    m_panX = 0;
    m_panY = 0;
    m_zoom = 1;
    float minX, minY, maxX, maxY;
    m_data->GetBoundBox2(minX, minY, maxX, maxY);
    // The pieces' box gets Margin added below, to the right and above; its left edge is used as it
    // stands.
    FitBox(minX, minY - Margin, maxX + Margin, maxY + Margin);
}

void CGridPreviewWnd::ZoomToRect(float x1, float y1, float x2, float y2)
{
    if (!m_context)
        return;
    // The corners were converted under the current view and keep their model meaning; only
    // FitBox's corner measurement needs pan 0 and zoom 1.
    m_panX = 0;
    m_panY = 0;
    m_zoom = 1;
    // The corners are sorted so that a drag in any direction gives a box with positive extent.
    FitBox(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

void CGridPreviewWnd::FitBox(float minX, float minY, float maxX, float maxY)
{
    // The model point at the top right corner at zoom 1.
    float x = float(GetClientSize().x), y = 0;
    if (ScreenToModel(x, y))
    {
        const float cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
        // With pan 0 and zoom 1, x and y are the view's right and top edges, and the zoom fits the
        // box into that extent less one unit: top = right = 164 and a box 0..100 by 0..50 give
        // min(163 / 100, 163 / 50) = 1.63.
        const float zoom = std::min((x - 1) / (maxX - minX), (y - 1) / (maxY - minY));
        // A box without extent, or a window too small, leaves the view reset.
        if (std::isfinite(zoom) && zoom > 0)
        {
            m_zoom = zoom;
            // Puts the box centre at half of the corner coordinates: for the box above, panX = 82
            // - 1.63 * 50 = 0.5 and panY = 82 - 1.63 * 25 = 41.25.
            m_panX = x / 2 - zoom * cx;
            m_panY = y / 2 - zoom * cy;
        }
    }
    // Renders even when no fit was applied, so the reset view is shown.
    Render();
}

// ---------------------------------------------------------------- drawing

void CGridPreviewWnd::Render()
{
    if (!m_context)
        return;
    if (GetParent() && GetParent()->IsShownOnScreen())
        MakeCurrent();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawScene();
    // The band comes after the scene so it stays on top, and DrawScene leaves the model view set,
    // so the band is drawn in model units.
    if (m_banding)
        DrawBand();
    glFlush();
    SwapBuffers();
}

void CGridPreviewWnd::DrawScene()
{
    // The visible rectangle in model units.
    const wxSize size = GetClientSize();
    // The bottom left (0, height) and top right (width, 0) corners of the window, converted to
    // model units.
    float x1 = 0, y1 = float(size.y), x2 = float(size.x), y2 = 0;
    ScreenToModel(x1, y1);
    ScreenToModel(x2, y2);
    const float minX = std::min(x1, x2), maxX = std::max(x1, x2), minY = std::min(y1, y2), maxY = std::max(y1, y2);
    // Set again so the drawing does not rely on ScreenToModel's side effect on the matrices.
    ApplyModelView();

    const float width = PaperWidth();
    glColor3ub(255, 255, 255);
    // The paper's near end at x = 0 and its two long sides, PaperLength units long; the far end is
    // not drawn.
    glBegin(GL_LINES);
    glVertex2f(0, 0);
    glVertex2f(0, width);
    glVertex2f(0, 0);
    glVertex2f(PaperLength, 0);
    glVertex2f(0, width);
    glVertex2f(PaperLength, width);
    glEnd();

    if (!m_data)
        return;
    CGarment* garment = CDesignApp::GetOpenGarment();
    // Pieces whose size equals the primary size of the open garment's size grid get the six flags
    // set; with no open garment the compared name is empty.
    const wxString base = garment ? garment->GetSizeGrid()->GetPrimary(false) : wxString();
    for (int i = 0; i < m_data->GetDataCount(); ++i)
    {
        const CPieceData* piece = m_data->GetDataAt(i);
        float a, b, c, d;
        piece->GetBoundBox2(a, b, c, d);
        // A piece whose bounding box lies wholly outside the visible rectangle, or only touches
        // its edge, is skipped.
        if (c <= minX || a >= maxX || d <= minY || b >= maxY)
            continue;
        const bool isBase = piece->GetSize() == base;
        piece->Draw(m_slot, !m_slot, true, false, isBase, isBase, isBase, isBase, isBase, isBase);
    }
}

void CGridPreviewWnd::DrawRubberBand(float x1, float y1, float x2, float y2)
{
    if (!m_context)
        return;
    m_band[0] = x1;
    m_band[1] = y1;
    m_band[2] = x2;
    m_band[3] = y2;
    // The band is kept in model units, the same units the release handler zooms to.
    m_banding = true;
    // Drawn by the paint handler's render, at once.
    Refresh(false);
    // Refresh alone only queues the paint; Update runs it now, so the band follows the mouse.
    Update();
}

void CGridPreviewWnd::DrawBand() const
{
    glColor3ub(255, 255, 255);
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 0xFCFC);
    glBegin(GL_LINE_LOOP);
    glVertex2f(m_band[0], m_band[1]);
    glVertex2f(m_band[2], m_band[1]);
    glVertex2f(m_band[2], m_band[3]);
    glVertex2f(m_band[0], m_band[3]);
    glEnd();
    // Stipple is switched off again so that the lines of the next frame are solid.
    glDisable(GL_LINE_STIPPLE);
}

// ---------------------------------------------------------------- events

void CGridPreviewWnd::OnSize(wxSizeEvent& event)
{
    // Skipped so the default size handling still runs; the projection then follows the new client
    // size.
    event.Skip();
    if (MakeCurrent())
        SetupProjection();
}

void CGridPreviewWnd::OnPaint(wxPaintEvent&)
{
    // A paint DC has to exist during a paint event even though the drawing goes through GL.
    wxPaintDC dc(this);
    // Only a missing context is made here; when one exists, Render makes it current itself.
    if (!m_context && MakeCurrent())
        SetupProjection();
    Render();
}

// Left empty so the window is not cleared between paints, which would flicker under the GL
// drawing.
void CGridPreviewWnd::OnEraseBackground(wxEraseEvent&)
{
}

void CGridPreviewWnd::OnLeftDown(wxMouseEvent& event)
{
    float x = float(event.GetX()), y = float(event.GetY());
    // The press point is stored in model units; it starts a band and is the reference for both the
    // click test and a held piece's moves.
    if (ScreenToModel(x, y))
    {
        m_pressX = x;
        m_pressY = y;
    }
    event.Skip();
}

void CGridPreviewWnd::OnMotion(wxMouseEvent& event)
{
    float x = float(event.GetX()), y = float(event.GetY());
    if (!ScreenToModel(x, y))
        return;
    // With the button down the move is a drag: beyond the click distance it shows the band, within
    // it the band is cleared, and a held piece does not move meanwhile.
    if (event.LeftIsDown())
    {
        if (CMathOp::Dist(m_pressX, m_pressY, x, y) > PixelsToModel(ClickPixels))
            DrawRubberBand(m_pressX, m_pressY, x, y);
        else
        {
            m_banding = false;
            Render();
        }
        return;
    }
    // Without a button, a held piece follows the mouse by the change since the last event, and the
    // press point is reused as that last position.
    if (!m_data || m_held.empty())
        return;
    const float dx = x - m_pressX, dy = y - m_pressY;
    m_pressX = x;
    m_pressY = y;
    // Every size of the piece moves with it.
    for (int i = 0; i < m_data->GetDataCount(); ++i)
        if (CPieceData* piece = m_data->GetDataAt(i); piece->GetName() == m_held)
            piece->Offset(dx, dy);
    Render();
}

void CGridPreviewWnd::OnLeftUp(wxMouseEvent& event)
{
    // The band is dropped first so it disappears even when the conversion fails.
    m_banding = false;
    float x = float(event.GetX()), y = float(event.GetY());
    if (!ScreenToModel(x, y))
        return;
    // The same test as in motion: a release farther than ClickPixels from the press zooms instead
    // of clicking.
    if (CMathOp::Dist(m_pressX, m_pressY, x, y) > PixelsToModel(ClickPixels))
    {
        ZoomToRect(m_pressX, m_pressY, x, y);
        return;
    }
    // A click puts down the held piece; otherwise it picks the first piece, in data order, whose
    // box and outline both hold the point, with the cheaper box test first.
    if (!m_held.empty())
        m_held.clear();
    else if (m_data)
        for (int i = 0; i < m_data->GetDataCount(); ++i)
        {
            const CPieceData* piece = m_data->GetDataAt(i);
            float a, b, c, d;
            piece->GetBoundBox2(a, b, c, d);
            if (a <= x && x <= c && b <= y && y <= d && piece->PtInPiece(x, y))
            {
                m_held = piece->GetName();
                break;
            }
        }
    Render();
}

void CGridPreviewWnd::OnEnterWindow(wxMouseEvent& event)
{
    // Takes the focus on entering, so input reaches the preview without a click.
    SetFocus();
    event.Skip();
}

void CGridPreviewWnd::OnMouseWheel(wxMouseEvent& event)
{
    // Positive rotation moves the scene right and negative rotation moves it left; the zoom is
    // unchanged.
    m_panX += event.GetWheelRotation() > 0 ? WheelStep : -WheelStep;
    Render();
}
