// The marker canvas: construction, the view and the drawing.
#include "mark/canvas/MarkWnd.h"

#include <algorithm>
#include <cmath>

#include <wx/app.h>
#include <wx/dcclient.h>

#include "garvel/marker/CurMarkPiece.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/MarkDataManage.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceData.h"
#include "mark/app/DBM.h"
#include "mark/app/MainFrame.h"
#include "mark/app/MarkApp.h"
#include "mark/app/MarkGrid.h"
#include "mark/app/MarkPanel.h"
#include "output/GlCanvas.h"
#include "output/PolylineFArray.h"
#include "output/PolylineFBase.h"
#include "output/StringPolys.h"

wxIMPLEMENT_CLASS(CMarkWnd, wxGLCanvas);

wxCursor CMarkWnd::s_cursor;
int CMarkWnd::s_spaceMode = 0;

namespace {
// The margin around the cloth at zoom 1, in cm.
constexpr float Margin = 7;
// How far the table reaches beyond the marker's end, in cm.
constexpr float TableBeyond = 5000;

CMarkApp* App()
{
    // A null application, or one that is not a CMarkApp, gives null; every caller tests for that.
    return wxTheApp ? dynamic_cast<CMarkApp*>(wxTheApp) : nullptr;
}

// The background colour of the settings, red in the low byte.
unsigned BackColour()
{
    CMarkApp* app = App();
    // Without an application or settings the background is 0 in every channel.
    return app && app->GetDBM() ? unsigned(app->GetDBM()->BackColor) : 0;
}

void Line(float x1, float y1, float x2, float y2)
{
    glBegin(GL_LINES);
    glVertex2f(x1, y1);
    glVertex2f(x2, y2);
    glEnd();
}
} // namespace

CMarkWnd::CMarkWnd(wxWindow* parent)
    : wxGLCanvas(parent, wxID_ANY, nullptr, wxDefaultPosition, wxDefaultSize,
                 wxCLIP_SIBLINGS | wxBORDER_STATIC | wxCLIP_CHILDREN | wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE,
                 wxS("GLCanvas"))
{
    if (CMarkApp* app = App())
        SetFont(app->GetAppFont());
    // The overlay id is zeroed before ResetView, so ResetView finds nothing to delete and does not
    // need a context.
    m_busy = false;
    m_overlayList = 0;
    EndTool();
    ResetView();
}

CMarkWnd::~CMarkWnd()
{
    // The capture is let go before the window is destroyed.
    if (HasCapture())
        ReleaseMouse();
    if (m_context)
    {
        // Deleting the display list needs the context current, which is done only while on screen;
        // otherwise only the context is deleted.
        if (IsShownOnScreen())
        {
            SetCurrent(*m_context);
            if (m_overlayList && glIsList(m_overlayList))
                glDeleteLists(m_overlayList, 1);
        }
        delete m_context;
        m_context = nullptr;
    }
}

bool CMarkWnd::MakeCurrent()
{
    bool fresh = false;
    if (!MakeCanvasCurrent(*this, m_context, &fresh))
        return false;
    // A context that was just made gets its viewport and projection at once.
    if (fresh)
        SetProjection(nullptr, nullptr);
    return true;
}

// ---------------------------------------------------------------- model

CMarkData* CMarkWnd::GetMarkData() const
{
    CMarkApp* app = App();
    return app ? app->GetMarkDataManage().GetMarkData() : nullptr;
}

COneMark* CMarkWnd::GetCurMark() const
{
    CMarkData* task = GetMarkData();
    return task ? task->GetCurMark() : nullptr;
}

CMarkPanel* CMarkWnd::GetMarkPanel() const
{
    wxWindow* up = GetParent();
    // At most three ancestors are tried: parent, grandparent and great-grandparent.
    for (int level = 1; up && level <= 3; ++level, up = up->GetParent())
        if (CMarkPanel* panel = dynamic_cast<CMarkPanel*>(up))
            return panel;
    return nullptr;
}

float CMarkWnd::GetClothWidth() const
{
    COneMark* mark = GetCurMark();
    // Multiplied by 100 to give cm: a width of 1.6 gives 160.
    return mark ? mark->GetWidth() * 100 : 160;
}

void CMarkWnd::TellZoomBox()
{
    if (CMainFrame* frame = wxTheApp ? dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow()) : nullptr)
        frame->UpdateZoomBox();
}

void CMarkWnd::RefreshPanel(bool figures, bool grid)
{
    CMarkPanel* panel = GetMarkPanel();
    if (panel && figures)
        panel->UpdateMarkInfo();
    if (panel && grid && panel->GetMarkGrid())
        panel->GetMarkGrid()->DrawGrid(nullptr);
}

// ---------------------------------------------------------------- projection

wxSize CMarkWnd::ClientPixels() const
{
    const wxSize client = GetClientSize();
    // Each side is clamped to 1 so that divisions by the client height never divide by zero.
    return wxSize(std::max(client.x, 1), std::max(client.y, 1));
}

float CMarkWnd::Scale(int height) const
{
    // Example: cloth 160 cm and client height 700 px give 700 / 174, about 4.02 px per cm.
    return float(height) / (GetClothWidth() + 2 * Margin);
}

void CMarkWnd::SetProjection(int* w, int* h)
{
    if (!m_context || !MakeCurrent() || !GetMarkData())
        return;
    const wxSize client = ClientPixels();
    const double top = GetClothWidth() + Margin;
    glViewport(0, 0, client.x, client.y);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Vertically the view spans W + 14 from -7, matching Scale. Horizontally the span is scaled by
    // the aspect so that a cm is square. Example: W 160 and a 1000×500 client give y from -7 to
    // 167 and x from -7 to 341.
    glOrtho(-Margin, (top + Margin) * client.x / client.y - Margin, -Margin, top, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (w)
        *w = client.x;
    if (h)
        *h = client.y;
}

void CMarkWnd::SetModelView()
{
    if (!m_context || !MakeCurrent())
        return;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Translate, then scale: a model point p lands at zoom × p + pan, which WindowToModel undoes.
    glTranslatef(m_panX, m_panY, 0);
    glScalef(m_zoom, m_zoom, 1);
}

bool CMarkWnd::WindowToModel(float& x, float& y)
{
    if (!MakeCurrent())
        return false;
    const wxSize client = ClientPixels();
    const double s = Scale(client.y);
    // Window y runs down and model y up, hence client.y - y. Example: height 500, W 160, s ≈
    // 2.874; pixel (0, 500) at zoom 1 without pan gives model (-7, -7), the bottom-left margin
    // corner.
    const double px = x / s - Margin, py = (client.y - y) / s - Margin;
    x = float((px - m_panX) / m_zoom);
    y = float((py - m_panY) / m_zoom);
    return true;
}

bool CMarkWnd::ModelToWindow(float& x, float& y)
{
    if (!MakeCurrent())
        return false;
    const wxSize client = ClientPixels();
    const double s = Scale(client.y);
    // The exact inverse of WindowToModel.
    const double px = (double(m_zoom) * x + m_panX + Margin) * s;
    const double py = (double(m_zoom) * y + m_panY + Margin) * s;
    x = float(px);
    y = float(client.y - py);
    return true;
}

float CMarkWnd::PixelsToModel(float pixels) const
{
    // Needs no context. Example: 100 px, W 160, height 500, zoom 2 give 100 × 174 / 2 / 500 = 17.4
    // cm.
    return pixels * (GetClothWidth() + 2 * Margin) / m_zoom / float(ClientPixels().y);
}

float CMarkWnd::ModelToPixels(float model) const
{
    return model / ((GetClothWidth() + 2 * Margin) / m_zoom) * float(ClientPixels().y);
}

// ---------------------------------------------------------------- view

void CMarkWnd::ResetView()
{
    // When no context can be made current, the id is forgotten without deleting the list.
    if (m_overlayList && MakeCurrent() && glIsList(m_overlayList))
        glDeleteLists(m_overlayList, 1);
    m_overlayList = 0;
    m_zoom = 1;
    m_panX = 0;
    m_panY = 0;
}

void CMarkWnd::SetOverlayList(GLuint list)
{
    // Handing in the list already held does not delete it.
    if (m_overlayList && m_overlayList != list && MakeCurrent() && glIsList(m_overlayList))
        glDeleteLists(m_overlayList, 1);
    m_overlayList = list;
}

void CMarkWnd::CompileOverlay(const std::function<void()>& draw)
{
    if (!MakeCurrent())
        return;
    // The old list is deleted before a new id is asked for. If glGenLists returns 0, no overlay is
    // left.
    SetOverlayList(0);
    const GLuint list = glGenLists(1);
    if (!list)
        return;
    glNewList(list, GL_COMPILE);
    draw();
    glEndList();
    // Assigned directly, because the old list is already gone.
    m_overlayList = list;
}

void CMarkWnd::SetPan(float x, float y)
{
    if (std::isfinite(x) && std::isfinite(y))
    {
        m_panX = x;
        m_panY = y;
    }
}

void CMarkWnd::FocusAndRedraw()
{
    SetFocus();
    if (!MakeCurrent())
        return;
    SetProjection(nullptr, nullptr);
    Render(false);
}

void CMarkWnd::ZoomAbout(float mx, float my, float z)
{
    // Keeping m under its pixel needs zoom × m + pan = z × m + pan', so pan' = pan + (zoom - z) ×
    // m. Example: zoom 1, pan 0, m 100, z 2 give pan -100, and 2 × 100 - 100 = 100.
    m_panX += (m_zoom - z) * mx;
    m_panY += (m_zoom - z) * my;
    m_zoom = z;
}

bool CMarkWnd::TopRight(double& mx, double& my) const
{
    const wxSize client = GetClientSize();
    if (client.x <= 0 || client.y <= 0)
        return false;
    const double s = Scale(client.y);
    // GetClientSize is used rather than ClientPixels, so that a client area of no size is reported
    // as false.
    mx = client.x / s - Margin;
    my = client.y / s - Margin;
    return true;
}

bool CMarkWnd::CentreOn(float z, float cx, float cy)
{
    double mx = 0, my = 0;
    if (!TopRight(mx, my) || !std::isfinite(z) || !(z > 0) || !std::isfinite(cx) || !std::isfinite(cy))
        return false;
    m_zoom = z;
    // Places z × c + pan at (mx / 2, my / 2).
    m_panX = float(mx / 2 - double(z) * cx);
    m_panY = float(my / 2 - double(z) * cy);
    return true;
}

void CMarkWnd::FitWidth()
{
    m_zoom = 1;
    m_panX = 0;
    m_panY = 0;
    Render(false);
    TellZoomBox();
}

bool CMarkWnd::ZoomAboutMiddle(const std::function<float(double, double, double, double)>& zoomFor)
{
    COneMark* mark = GetCurMark();
    double mx = 0, my = 0;
    // A window of no size has nothing to fit into.
    if (mark && !TopRight(mx, my))
        return false;
    m_zoom = 1;
    m_panX = 0;
    m_panY = 0;
    if (mark)
    {
        // Length and height each carry one margin: a 5 m marker and W 160 give 507 and 167.
        const double length = double(mark->GetMarkLength()) * 100 + Margin;
        const double height = GetClothWidth() + Margin;
        CentreOn(zoomFor(mx, my, length, height), float(length / 2), float(height / 2));
    }
    Render(false);
    return mark != nullptr;
}

void CMarkWnd::FitGlobal()
{
    const bool fitted = ZoomAboutMiddle([](double mx, double my, double length, double height) {
        // The smaller ratio makes both length and height fit, with one unit spare. Example: mx
        // 341, my 167, length 507 and height 167 give min(0.671, 0.994) = 0.671.
        return float(std::min((mx - 1) / length, (my - 1) / height));
    });
    if (fitted)
        TellZoomBox();
}

void CMarkWnd::SetZoom(float zoom)
{
    if (!MakeCurrent() || !std::isfinite(zoom) || !(zoom > 0))
        return;
    // Unlike FitGlobal, this does not call TellZoomBox.
    ZoomAboutMiddle([zoom](double, double, double, double) { return zoom; });
}

void CMarkWnd::ZoomToRect(float x1, float y1, float x2, float y2)
{
    if (!MakeCurrent())
        return;
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    const double w = double(x2) - x1, h = double(y2) - y1;
    double mx = 0, my = 0;
    // A point has no size to zoom to; a line zooms by its length alone.
    if ((w < 0.00001 && h < 0.00001) || !TopRight(mx, my))
        return;
    // For a width of nil, HUGE_VAL lets the height's ratio decide, so a vertical line zooms by its
    // height alone.
    double z = w >= 0.00001 ? (mx - 1) / w : HUGE_VAL;
    if (h >= 0.00001)
        z = std::min(z, (my - 1) / h);
    if (!CentreOn(float(z), float((double(x1) + x2) / 2), float((double(y1) + y2) / 2)))
        return;
    Render(false);
    TellZoomBox();
}

void CMarkWnd::ResetZoomAt(int px, int py)
{
    float x = float(px), y = float(py);
    if (!WindowToModel(x, y))
        return;
    ZoomAbout(x, y, 1);
    Render(false);
    TellZoomBox();
}

void CMarkWnd::ScrollToEnd()
{
    COneMark* mark = GetCurMark();
    if (!mark)
        return;
    m_panX = 0;
    m_panY = 0;
    m_zoom = 1;
    // Two thirds of the window width in model units at zoom 1. Example: a 5 m marker and 200
    // visible give pan -300, so the end is drawn 200 cm in.
    const float visible = PixelsToModel(float(GetClientSize().x)) * 0.6666667f;
    const float beyond = mark->GetMarkLength() * 100 - visible;
    // A marker shorter than that is not panned.
    m_panX = beyond > 0 ? -beyond : 0;
    Render(false);
}

// ---------------------------------------------------------------- drawing

void CMarkWnd::SetInverseBackColour() const
{
    const unsigned colour = BackColour();
    // Each channel is inverted: a black background gives white lines.
    glColor3f(1 - float(colour & 0xFF) / 255, 1 - float((colour >> 8) & 0xFF) / 255,
              1 - float((colour >> 16) & 0xFF) / 255);
}

void CMarkWnd::DrawScene()
{
    SetProjection(nullptr, nullptr);
    SetModelView();
    const unsigned colour = BackColour();
    const float red = float(colour & 0xFF) / 255, green = float((colour >> 8) & 0xFF) / 255,
                blue = float((colour >> 16) & 0xFF) / 255;
    glClearColor(red, green, blue, 0);
    // The channels are unpacked as red in the low byte, then green, then blue.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    CMarkData* task = GetMarkData();
    COneMark* mark = task ? task->GetCurMark() : nullptr;
    if (!mark)
        return;
    const float width = GetClothWidth();
    const float length = mark->GetMarkLength2() * 100;
    const float top = mark->GetMarkTop2(), bottom = mark->GetMarkBottom2();
    glColor3f(1 - red, 1 - green, 1 - blue);
    // The table outline runs TableBeyond past the marker's length.
    glBegin(GL_LINE_LOOP);
    glVertex2f(0, 0);
    glVertex2f(0, width);
    glVertex2f(length + TableBeyond, width);
    glVertex2f(length + TableBeyond, 0);
    glEnd();
    // The end line and the top and bottom lines need a length above nil; the top and bottom lines
    // need to lie inside the cloth.
    if (std::fabs(length) >= 0.00001f)
    {
        Line(length, 0, length, width);
        if (top > 0)
            Line(0, top, length, top);
        if (bottom < width)
            Line(0, bottom, length, bottom);
    }
    // A page of no length has no end to mark.
    const double page = double(task->GetPageLength()) * 100;
    if (task->IsAutoPage() && page > 0)
    {
        glColor3f(1, 0, 1);
        glBegin(GL_LINES);
        // Lines are drawn while k × page < length + page, so the last one lies at or past the end.
        // Example: length 450, page 200 give lines at 200, 400 and 600.
        for (double k = 1; k * page < double(length) + page; ++k)
        {
            glVertex2d(k * page, 0);
            glVertex2d(k * page, width);
        }
        glEnd();
    }
    const wxSize client = ClientPixels();
    // The bottom-left pixel (0, height) and the top-right pixel (width, 0) become the model
    // rectangle in sight, which is handed to the marker's Draw.
    float x1 = 0, y1 = float(client.y), x2 = float(client.x), y2 = 0;
    WindowToModel(x1, y1);
    WindowToModel(x2, y2);
    mark->Draw(x1, y1, x2, y2);
}

void CMarkWnd::Render(bool fitWidthAfter)
{
    if (!MakeCurrent() || !GetMarkData())
        return;
    DrawScene();
    DrawCurPieces(false);
    // Render draws the hand pieces before the overlay; RenderNoSwap draws them in the opposite
    // order.
    if (m_overlayList && glIsList(m_overlayList))
        glCallList(m_overlayList);
    FlushAndSwap();
    // FitWidth renders a second time.
    if (fitWidthAfter)
        FitWidth();
}

void CMarkWnd::RenderNoSwap()
{
    if (!MakeCurrent() || !GetMarkData())
        return;
    DrawScene();
    if (m_overlayList && glIsList(m_overlayList))
        glCallList(m_overlayList);
    DrawCurPieces(false);
}

void CMarkWnd::DrawCurPieces(bool standalone)
{
    CMarkData* task = GetMarkData();
    COneMark* mark = task ? task->GetCurMark() : nullptr;
    if (!mark || task->GetCurPieces()->GetCount() == 0 || !MakeCurrent())
        return;
    // Standalone, the scene is drawn again first so that the hand pieces do not pile up over the
    // last frame.
    if (standalone)
        RenderNoSwap();
    CCurMarkPieces* hand = task->GetCurPieces();
    const bool sew = task->IsShowSew();
    for (size_t i = 0; i < hand->GetCount(); ++i)
    {
        const CURMARKPIECE& piece = hand->Item(i);
        if (!piece.piece)
            continue;
        // Built anew every frame, so that a turn or move shows at once.
        CPieceData working;
        working = *piece.piece;
        working.ZoomChar(5);
        working.SetShrink(mark->GetWarpwise(), mark->GetBroadwise());
        working.DoMethod(mark->GetShrinkType(), piece.method);
        working.Draw(sew, !sew, false, true, false, false, false, false, false, true);
    }
    if (standalone)
        FlushAndSwap();
}

void CMarkWnd::FlushAndSwap()
{
    // Flush and swap happen only with a context.
    if (!m_context || !MakeCurrent())
        return;
    glFlush();
    SwapBuffers();
}

void CMarkWnd::DrawRubberBand(int x1, int y1, int x2, int y2)
{
    if (!MakeCurrent())
        return;
    // The scene is drawn again on each call, so the previous rectangle disappears. The corners are
    // then converted to model units because the model view is in force.
    RenderNoSwap();
    float ax = float(x1), ay = float(y1), bx = float(x2), by = float(y2);
    WindowToModel(ax, ay);
    WindowToModel(bx, by);
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 0xFCFC);
    glColor3f(1, 1, 1);
    glBegin(GL_LINE_LOOP);
    glVertex2f(ax, ay);
    glVertex2f(bx, ay);
    glVertex2f(bx, by);
    glVertex2f(ax, by);
    glEnd();
    glDisable(GL_LINE_STIPPLE);
    FlushAndSwap();
}

void CMarkWnd::DrawTextCentred(float x, float y, const wxString& text, float height)
{
    CPolylineFArray outlines;
    GetStringPolys(x, y, text, outlines, height, 0, false, 17);
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool any = false;
    for (unsigned i = 0; i < outlines.GetCount(); ++i)
    {
        float a, b, c, d;
        if (!outlines.Item(i).GetBoundBox(a, b, c, d))
            continue;
        // The union of every outline's box; outlines without a box are skipped.
        minX = any ? std::min(minX, a) : a;
        minY = any ? std::min(minY, b) : b;
        maxX = any ? std::max(maxX, c) : c;
        maxY = any ? std::max(maxY, d) : d;
        any = true;
    }
    // The middle of the ink comes to the point: the outlines start at the
    // point only roughly (bearings, descenders).
    const float dx = x - (minX + maxX) / 2, dy = y - (minY + maxY) / 2;
    for (unsigned i = 0; i < outlines.GetCount(); ++i)
    {
        outlines.Item(i).Offset(dx, dy);
        outlines.Item(i).Draw(1.0f);
    }
}

// ---------------------------------------------------------------- window events

void CMarkWnd::OnPaint(wxPaintEvent&)
{
    // The paint DC is made, as a paint handler requires, even though GL does the drawing.
    wxPaintDC dc(this);
    Render(false);
}

// Left empty so the window is not cleared before GL draws over it.
void CMarkWnd::OnEraseBackground(wxEraseEvent&)
{
}

void CMarkWnd::OnSize(wxSizeEvent& event)
{
    // Skip lets the base class handle the size. The projection is redone for the new aspect only
    // when a context exists.
    event.Skip();
    if (m_context)
        SetProjection(nullptr, nullptr);
}
