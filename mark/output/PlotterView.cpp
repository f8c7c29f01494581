/*
 * Implements the plot preview canvas: SetData copies the device lines and works out the block
 * grid, and every redraw goes through Render, which makes the context current and calls DrawScene.
 * DrawScene compiles either the block view or the path view into one display list, draws the paper
 * and the batched block lines outside it, can keep or put back an image of the scene, and draws
 * the picks on top. m_scale, m_transX and m_transY are shared by the model view and by
 * WindowToModel and ModelToWindow, so the mouse handlers convert positions with the same transform
 * they change. Click, SetStartPoint and the Shift key edit the caller's piece list and the pieces
 * in it, then rebuild.
 */
#include "mark/output/PlotterView.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/utils.h>

#include "garvel/foundation/MathOp.h"
#include "garvel/marker/PieceData.h"
#include "garvel/marker/PieceDataArray.h"
#include "mark/app/MarkApp.h"
#include "mark/output/CutPolylines.h"
#include "output/Devices.h"
#include "output/GlCanvas.h"
#include "output/PolylineFArray.h"
#include "output/StringPolys.h"
#include "platform/Translated.h"
#include "shell/AppDialog.h"

// The toolkit's header includes the library's without the prototypes of
// its later versions; the library exports this one (OpenGL 1.4).
extern "C" GLAPI void APIENTRY glMultiDrawArrays(GLenum mode, const GLint* first, const GLsizei* count,
                                                 GLsizei drawcount);

namespace {
// A press and release closer than this (pixels) is a click, not a drag.
const int ClickSlack = 10;
// A right drag moves the view in steps longer than this (pixels).
const int PanStep = 5;
// Lower bound for the wheel zoom, so repeated zooming out never reaches a zero scale.
const float MinScale = 0.01f;
// The alignment code of the texts: lower left.
const unsigned TextAlign = 17;

// Compares squared distances in long, so no square root is taken; the test is strict, so a 6 by 8
// pixel move (exactly 10) still counts as within 10.
bool FartherThan(int x1, int y1, int x2, int y2, int pixels)
{
    const long dx = x2 - x1, dy = y2 - y1;
    return dx * dx + dy * dy > long(pixels) * pixels;
}

// Model points of the path view are in centimetres; c takes them to device units.
void Vertex(float x, float y, float c)
{
    glVertex2f(x * c, y * c);
}

// Removing and inserting at the same index keeps the list's size and the other pieces' places.
void Replace(CPieceDataArrayPtr& list, size_t index, CPieceData* piece)
{
    list.RemoveAt(index);
    list.Insert(piece, index);
}
} // namespace

wxBEGIN_EVENT_TABLE(CPlotterView, wxGLCanvas)
    EVT_PAINT(CPlotterView::OnPaint)
    EVT_ERASE_BACKGROUND(CPlotterView::OnEraseBackground)
    EVT_SIZE(CPlotterView::OnSize)
    EVT_MOUSEWHEEL(CPlotterView::OnMouseWheel)
    EVT_LEFT_DOWN(CPlotterView::OnLeftDown)
    EVT_LEFT_UP(CPlotterView::OnLeftUp)
    EVT_RIGHT_DOWN(CPlotterView::OnRightDown)
    EVT_MOTION(CPlotterView::OnMotion)
    EVT_LEFT_DCLICK(CPlotterView::OnLeftDClick)
    EVT_RIGHT_DCLICK(CPlotterView::OnRightDClick)
    EVT_ENTER_WINDOW(CPlotterView::OnEnterWindow)
    EVT_KEY_DOWN(CPlotterView::OnKeyDown)
    EVT_MOUSE_CAPTURE_LOST(CPlotterView::OnCaptureLost)
wxEND_EVENT_TABLE()

CPlotterView::CPlotterView(wxWindow* parent)
    : wxGLCanvas(parent, wxID_ANY, nullptr, wxDefaultPosition, wxDefaultSize,
                 wxCLIP_SIBLINGS | wxBORDER_STATIC | wxCLIP_CHILDREN | wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE,
                 wxS("GLCanvas"))
{
    // The application font is used only when the running app is a CMarkApp.
    if (CMarkApp* app = dynamic_cast<CMarkApp*>(wxTheApp))
        SetFont(app->GetAppFont());
    // A copy of the current device settings; SetData replaces it when given a config.
    m_config = *GetPlotter();
    // The context is made once the window is on screen.
    MakeCurrent();
}

CPlotterView::~CPlotterView()
{
    if (HasCapture())
        ReleaseMouse();
    if (m_context)
    {
        // The display list and the image are GL objects and can only be deleted with the context
        // current on a shown window; otherwise only the context itself is deleted.
        if (IsShownOnScreen() && SetCurrent(*m_context))
        {
            DeleteList();
            m_image.Delete();
        }
        delete m_context;
        m_context = nullptr;
    }
    m_blocks.Destroy();
}

bool CPlotterView::MakeCurrent()
{
    // Every drawing path checks this and draws nothing when no context can be made current.
    return MakeCanvasCurrent(*this, m_context);
}

// ---------------------------------------------------------------- data

void CPlotterView::SetData(CPieceDataArrayPtr* pieces, const CPolylineIArray* blocks, wxString name, bool rotate90,
                           bool vertMirror, bool splitLines, const PLOTTERCONFIG* config, bool oneRow)
{
    // Paired with wxEndBusyCursor at the end; an early return between them would leave the busy
    // cursor on.
    wxBeginBusyCursor(wxHOURGLASS_CURSOR);
    if (config)
        m_config = *config;
    m_oneRow = oneRow;
    m_markName = name;
    m_rotate90 = rotate90;
    m_vertMirror = vertMirror;
    m_splitLines = splitLines;
    // Each new marker starts unzoomed with an empty grid, so stale rows and columns never index
    // the new lines.
    m_transX = 0;
    m_transY = 0;
    m_scale = 1;
    m_rows = 0;
    m_columns = 0;
    m_blocks.Destroy();
    m_pieces = pieces;
    if (blocks)
    {
        m_blocks = *blocks;
        // Fills m_rows and m_columns for the device's block size; without lines both stay 0 and
        // the block view draws only the paper.
        m_blocks.CalcuBlocks(m_config.GetBlockWidth(), m_config.GetBlockLength(), &m_rows, &m_columns, nullptr,
                             nullptr);
        // With oneRow the grid keeps its columns but one row, so rows times columns counts the
        // first row's blocks only.
        if (m_oneRow && m_rows > 0)
            m_rows = 1;
        // The list is built before FitAll, which only redraws with Render(false) and so reuses it.
        Render(true);
        FitAll();
    }
    else
        Render(true);
    wxEndBusyCursor();
}

void CPlotterView::SetPathView(bool on)
{
    if (on == m_pathView)
        return;
    m_pathView = on;
    // The edit modes work in the path view only, so a switch either way drops back to zooming.
    m_editMode = EDIT_ZOOM;
    // The display list holds one view at a time, so switching must recompile it.
    Render(true);
    Refresh(false);
}

void CPlotterView::SetEditMode(int mode)
{
    if (mode == m_editMode)
        return;
    m_editMode = mode;
    ClearPicks();
    // Picks are drawn on top of the list, so clearing them needs a redraw but no rebuild.
    Render(false);
}

void CPlotterView::ClearPicks()
{
    m_swap1 = -1;
    m_swap2 = -1;
    m_selected = -1;
}

CPieceData* CPlotterView::PieceAt(int index) const
{
    // Null for no list and for any index out of range, including the -1 of an empty pick.
    if (!m_pieces || index < 0 || size_t(index) >= m_pieces->GetCount())
        return nullptr;
    return (*m_pieces)[size_t(index)];
}

// ---------------------------------------------------------------- view

double CPlotterView::ViewWidth() const
{
    // The width times 100 times the resolution over 2.54; for example 1.6 and 1016 give 160 x 1016
    // x 0.3937, about 64000.
    return double(m_config.m_fWidth) * 100 * m_config.m_nResolution * 0.39370078740157477;
}

float CPlotterView::CmFactor() const
{
    // The resolution over 2.54; a resolution of 1016 gives 400 per centimetre.
    return float(m_config.m_nResolution * 0.39370078);
}

void CPlotterView::SetupProjection()
{
    const wxSize client = GetClientSize();
    // Clamped to 1 so a minimized window never divides by zero below.
    const int w = std::max(client.x, 1), h = std::max(client.y, 1);
    glViewport(0, 0, w, h);
    double width = ViewWidth();
    // A zero, negative or NaN width would give a degenerate projection, so 1 stands in.
    if (!(width > 0) || !std::isfinite(width))
        width = 1;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The window's height always spans ViewWidth; its width spans as much more as the aspect ratio
    // gives.
    glOrtho(0, width * w / h, 0, width, -1, 1);
    glMatrixMode(GL_MODELVIEW);
}

void CPlotterView::ApplyModelView()
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Translation then scale, so a model point lands at model times m_scale plus m_trans, as
    // ModelToWindow computes it.
    glTranslatef(m_transX, m_transY, 0);
    glScalef(m_scale, m_scale, 1);
}

void CPlotterView::WindowToModel(int x, int y, float& mx, float& my) const
{
    const int h = std::max(GetClientSize().y, 1);
    // View units per pixel; with ViewWidth 64000 and a 500 pixel high window, 128.
    const double unit = ViewWidth() / h;
    mx = float((x * unit - m_transX) / m_scale);
    // Window y grows downward and model y upward, so it is flipped: at scale 1 and no translation,
    // pixel (0, 500) of that window is model (0, 0).
    my = float(((h - y) * unit - m_transY) / m_scale);
}

void CPlotterView::ModelToWindow(float mx, float my, float& x, float& y) const
{
    const int h = std::max(GetClientSize().y, 1);
    const double unit = ViewWidth() / h;
    x = float((double(mx) * m_scale + m_transX) / unit);
    y = float(h - (double(my) * m_scale + m_transY) / unit);
}

void CPlotterView::DeleteList()
{
    // glIsList needs the context current; callers make it so before calling.
    if (m_list && glIsList(m_list))
        glDeleteLists(m_list, 1);
    m_list = 0;
}

void CPlotterView::SetKeepImage(bool keep)
{
    m_keepImage = keep;
    // An image taken under the old setting is never put back.
    m_image.Forget();
}

bool CPlotterView::HasKeptImage()
{
    if (!m_keepImage || !m_list || !MakeCurrent() || !glIsList(m_list))
        return false;
    // Loads the matrices DrawScene would load, so Matches compares against the state of the next
    // redraw.
    SetupProjection();
    ApplyModelView();
    return m_image.Matches(m_pathView);
}

void CPlotterView::DrawScene(bool rebuild)
{
    SetupProjection();
    ApplyModelView();
    // A missing or lost list forces a build even when rebuild is false.
    const bool build = rebuild || !m_list || !glIsList(m_list);
    if (build)
        m_image.Forget();
    else if (m_keepImage && m_image.Matches(m_pathView) && m_image.PutBack())
    {
        // Only the scene is in the image, so the picks are drawn again over it.
        if (m_pathView)
            DrawPicks();
        return;
    }

    if (m_pathView)
        glClearColor(0, 0, 0, 0);
    else
        glClearColor(144 / 255.0f, 144 / 255.0f, 144 / 255.0f, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // The paper, across the window.
    const wxSize client = GetClientSize();
    float left = 0, bottom = 0;
    // The window's lower left corner in model units; across is the window's width in model units,
    // so the paper always fills the window sideways.
    WindowToModel(0, client.y, left, bottom);
    const float across = float(client.x * ViewWidth() / (m_scale * std::max(client.y, 1)));
    if (m_pathView)
        glColor3f(0.02f, 0.02f, 0.02f);
    else
        glColor3f(1, 1, 1);
    glBegin(GL_QUADS);
    glVertex2f(left, 0);
    glVertex2f(left + across, 0);
    glVertex2f(left + across, float(ViewWidth()));
    glVertex2f(left, float(ViewWidth()));
    glEnd();

    if (build)
    {
        DeleteList();
        // The batched vectors are refilled by DrawBlockView while the list compiles, so both stay
        // in step.
        m_lineVertices.clear();
        m_lineFirst.clear();
        m_lineCount.clear();
        // If no list name is given, nothing is compiled and only the paper and the batched lines
        // are drawn.
        m_list = glGenLists(1);
        if (m_list)
        {
            glNewList(m_list, GL_COMPILE);
            if (m_pathView)
                DrawPathView();
            else
                DrawBlockView();
            glEndList();
        }
    }
    if (!m_pathView)
        DrawBlockLines();
    if (m_list)
    {
        glCallList(m_list);
        if (m_keepImage)
            m_image.Keep(m_pathView);
    }
    if (m_pathView)
        DrawPicks();
}

void CPlotterView::Render(bool rebuild)
{
    if (!MakeCurrent())
        return;
    DrawScene(rebuild);
    glFlush();
    SwapBuffers();
}

void CPlotterView::DrawBlockView()
{
    glColor3f(1, 0, 0);
    const int width = m_config.GetBlockWidth();
    const int length = m_config.GetBlockLength();
    const int count = m_rows * m_columns;
    // No grid or a zero block size draws no lines, split lines or page numbers.
    if (count <= 0 || width <= 0 || length <= 0)
        return;
    std::vector<CPolylineIArray> blocks;
    m_blocks.SplitBlocks(length, width, m_rows, m_columns, blocks);
    for (size_t k = 0; k < blocks.size(); ++k)
    {
        const int row = int(k) / m_columns;
        // Rows go end to end: with 3 columns, block length 1000 and width 500, block 4 is in row 1
        // and moves by (3000, -500), so it lies from 4000 along.
        blocks[k].Offset(row * m_columns * length, -row * width);
        if (!m_batched)
        {
            // Unbatched, each polyline is compiled into the display list itself.
            blocks[k].Draw();
            continue;
        }
        for (int i = 0; i < blocks[k].GetCount(); ++i)
        {
            const CPolylineI& line = *blocks[k].GetPolyline(i);
            const int n = line.GetCount();
            if (n == 0)
                continue;
            // The index of the polyline's first vertex, the vector holding two ints per vertex.
            m_lineFirst.push_back(int(m_lineVertices.size() / 2));
            m_lineCount.push_back(n);
            for (int v = 0; v < n; ++v)
            {
                int x = 0, y = 0;
                line.GetPoint(v, x, y);
                m_lineVertices.push_back(x);
                m_lineVertices.push_back(y);
            }
        }
    }

    if (!m_splitLines)
        return;
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 0xFFBB);
    glColor3f(0, 0, 1);
    glBegin(GL_LINES);
    // One dashed line at the far end of each block, the last one included, for k from 1 to count.
    for (int k = 1; k <= count; ++k)
    {
        glVertex2f(float(k) * length, 0);
        glVertex2f(float(k) * length, float(width));
    }
    glEnd();
    glDisable(GL_LINE_STIPPLE);
    for (int k = 0; k < count; ++k)
    {
        CPolylineFArray text;
        // The label's anchor is the block's middle (integer halves of length and width); the shift
        // below centres the text on it sideways.
        GetStringPolys(float(k) * length + float(length / 2), float(width / 2),
                       wxString::Format(_("No. %d page"), k + 1), text, 3500, 0, false, TextAlign);
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        CPieceData::GetBoundBox(text, minX, minY, maxX, maxY);
        ShiftPolylines(text, -(maxX - minX) / 2, 0);
        for (unsigned i = 0; i < text.GetCount(); ++i)
            text[i].Draw(1.0f);
    }
}

void CPlotterView::DrawBlockLines() const
{
    if (m_lineCount.empty())
        return;
    glColor3f(1, 0, 0);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_INT, 0, m_lineVertices.data());
    // Runs of line strips go in one call; a lone point between them is
    // drawn in its place, so that the lines blend in their own order.
    const size_t total = m_lineCount.size();
    size_t run = 0;
    while (run < total)
    {
        // A one-vertex polyline cannot be a line strip, so it is drawn as a point in its place.
        if (m_lineCount[run] == 1)
        {
            glDrawArrays(GL_POINTS, m_lineFirst[run], 1);
            ++run;
            continue;
        }
        size_t end = run;
        // Collects the longest run of polylines with two or more vertices, so each run takes one
        // call.
        while (end < total && m_lineCount[end] > 1)
            ++end;
        glMultiDrawArrays(GL_LINE_STRIP, m_lineFirst.data() + run, m_lineCount.data() + run, GLsizei(end - run));
        run = end;
    }
    glDisableClientState(GL_VERTEX_ARRAY);
}

void CPlotterView::DrawCutPath(CPieceData* piece, float c)
{
    // Both the seam lines and the net outlines are drawn, whichever of them the piece has.
    for (unsigned i = 0; i < piece->GetSew()->GetCount(); ++i)
        (*piece->GetSew())[i].Draw(c);
    for (unsigned i = 0; i < piece->GetFrame()->GetCount(); ++i)
        (*piece->GetFrame())[i].Draw(c);
}

void CPlotterView::DrawPathView()
{
    if (!m_pieces)
        return;
    const float c = CmFactor();
    for (size_t n = 0; n < m_pieces->GetCount(); ++n)
    {
        CPieceData* piece = (*m_pieces)[n];
        float cx = 0, cy = 0;
        piece->GetBaryCenter(cx, cy);
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;

        glColor4f(1, 0, 1, 0.7f);
        DrawCutPath(piece, c);
        // The arrow follows the seam line when there is one, else the net outline; with neither,
        // both points stay 0.
        const CPolylineFArray& path = piece->GetSew()->GetCount() > 0 ? *piece->GetSew() : *piece->GetFrame();
        if (path.GetCount() > 0)
        {
            path[0].GetPoint(0, x0, y0);
            path[0].GetPoint(1, x1, y1);
        }

        glColor4f(0.5f, 0, 0.5f, 0.7f);
        // Only inner lines flagged as cut are drawn, darker than the cut path.
        for (unsigned i = 0; i < piece->GetInner()->GetCount(); ++i)
            if ((*piece->GetInner())[i].IsCut())
                (*piece->GetInner())[i].Draw(c);

        glColor4f(1, 0, 1, 0.7f);
        glBegin(GL_LINES);
        for (unsigned i = 0; i < piece->GetHole()->GetCount(); ++i)
        {
            float hx = 0, hy = 0;
            if (!(*piece->GetHole())[i].GetPoint(0, hx, hy))
                continue;
            // Each hole is a cross 1 cm across at its first point; holes without a point are
            // skipped.
            Vertex(hx - 0.5f, hy, c);
            Vertex(hx + 0.5f, hy, c);
            Vertex(hx, hy - 0.5f, c);
            Vertex(hx, hy + 0.5f, c);
        }
        for (unsigned i = 0; i < piece->GetCutter()->GetCount(); ++i)
        {
            float ax = 0, ay = 0, bx = 0, by = 0;
            const CPolylineFBase& mark = (*piece->GetCutter())[i];
            // A cutter mark is drawn from its first to its second point; one with fewer points is
            // skipped.
            if (!mark.GetPoint(0, ax, ay) || !mark.GetPoint(1, bx, by))
                continue;
            Vertex(ax, ay, c);
            Vertex(bx, by, c);
        }
        glEnd();

        glColor4f(1, 1, 1, 0.7f);
        // The piece's number in the cut order, 3 cm high, 1.5 cm left of and below the centre.
        DrawString((cx - 1.5f) * c, (cy - 1.5f) * c, wxString::Format(wxS("%d"), int(n + 1)), 3 * c, 0, false,
                   TextAlign);

        // The arrow: 2.5 cm along the path from its start, barbs of 1 cm.
        float ux = 0, uy = 0;
        CMathOp::GetVector(x0, y0, x1, y1, ux, uy);
        const float tx = x0 + 2.5f * ux, ty = y0 + 2.5f * uy;
        float b1x = x0 + 1.5f * ux, b1y = y0 + 1.5f * uy;
        float b2x = b1x, b2y = b1y;
        // Each barb's root turns 15 degrees (0.2617994 rad) about the tip, one each way.
        CMathOp::Rotate(b1x, b1y, 0.2617994f, tx, ty);
        CMathOp::Rotate(b2x, b2y, -0.2617994f, tx, ty);
        glColor4f(0, 1, 0, 0.7f);
        glBegin(GL_POINTS);
        Vertex(x0, y0, c);
        glEnd();
        glBegin(GL_LINES);
        Vertex(x0, y0, c);
        Vertex(tx, ty, c);
        Vertex(b1x, b1y, c);
        Vertex(tx, ty, c);
        Vertex(b2x, b2y, c);
        Vertex(tx, ty, c);
        glEnd();
    }
}

void CPlotterView::DrawPicks()
{
    const float c = CmFactor();
    glColor3f(0, 1, 1);
    if (m_editMode == EDIT_SWAP)
    {
        // Cyan over the pieces picked so far; a pick of -1 gives no piece and draws nothing.
        for (int pick : {m_swap1, m_swap2})
            if (CPieceData* piece = PieceAt(pick))
                DrawCutPath(piece, c);
    }
    else if (m_editMode == EDIT_START)
    {
        if (CPieceData* piece = PieceAt(m_selected))
            DrawCutPath(piece, c);
    }
}

void CPlotterView::FitAll()
{
    const int count = m_rows * m_columns;
    if (!MakeCurrent() || m_blocks.IsEmpty() || count <= 0)
        return;
    // The strip's length and width less one unit, each measured from the origin.
    const float total = float(count) * m_config.GetBlockLength() - 1;
    const float width = float(m_config.GetBlockWidth()) - 1;
    const wxSize client = GetClientSize();
    const double unit = ViewWidth() / std::max(client.y, 1);
    const float right = float(client.x * unit), top = float(ViewWidth());
    // The smaller of the two ratios, so both length and width fit.
    const float scale = std::min((right - 1) / total, (top - 1) / width);
    // A strip without length or width has no scale: the view stays.
    if (!(total > 0) || !(width > 0) || !std::isfinite(scale) || !(scale > 0))
        return;
    m_scale = scale;
    // Never positive: a strip shorter than the window starts at its left edge instead of being
    // centred.
    m_transX = std::min(right / 2 - scale * total / 2, 0.0f);
    m_transY = top / 2 - scale * width / 2;
    Render(false);
}

void CPlotterView::ZoomToRect(float x1, float y1, float x2, float y2)
{
    // Sorting the corners lets any two opposite corners be given.
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    const wxSize client = GetClientSize();
    const double unit = ViewWidth() / std::max(client.y, 1);
    const float right = float(client.x * unit), top = float(ViewWidth());
    // A zero side gives an infinite ratio; both zero gives NaN, and the check below rejects a
    // non-finite or non-positive scale.
    const float scale = std::min((right - 1) / (x2 - x1), (top - 1) / (y2 - y1));
    // A rectangle without size has no scale: the view stays.
    if (!std::isfinite(scale) || !(scale > 0))
        return;
    m_scale = scale;
    // Same clamp as FitAll: the model origin is never moved right of the window's left edge.
    m_transX = std::min(right / 2 - scale * (x1 + x2) / 2, 0.0f);
    m_transY = top / 2 - scale * (y1 + y2) / 2;
    Render(false);
}

// ---------------------------------------------------------------- path edits

int CPlotterView::PickPiece(int x, int y)
{
    if (!m_pieces)
        return -1;
    float mx = 0, my = 0;
    WindowToModel(x, y, mx, my);
    const float c = CmFactor();
    // Pieces are in centimetres, so the point is taken from device units to them.
    mx /= c;
    my /= c;
    for (size_t i = 0; i < m_pieces->GetCount(); ++i)
    {
        const CPieceData* piece = (*m_pieces)[i];
        float minX, minY, maxX, maxY;
        piece->GetBoundBox2(minX, minY, maxX, maxY);
        // The cheap box test comes first; the first piece in cut order that holds the point wins,
        // even where pieces overlap.
        if (mx >= minX && mx <= maxX && my >= minY && my <= maxY && piece->PtInPiece(mx, my))
            return int(i);
    }
    return -1;
}

bool CPlotterView::SetStartPoint(int index, int x, int y, bool apply)
{
    CPieceData* piece = PieceAt(index);
    if (!piece)
        return false;
    const bool sew = piece->GetSew()->GetCount() > 0;
    const CPolylineF outline = piece->GetPiecePoly(sew);
    if (outline.GetCount() < 2)
        return false;
    const float c = CmFactor();
    float mx = 0, my = 0;
    WindowToModel(x, y, mx, my);
    mx /= c;
    my /= c;
    int nearest = 0;
    float least = 0;
    for (int k = 0; k < outline.GetCount(); ++k)
    {
        float vx = 0, vy = 0;
        outline.GetPoint(k, vx, vy);
        const float d = CMathOp::Dist(mx, my, vx, vy);
        // The first vertex seeds the search; on equal distances the earlier vertex is kept.
        if (k == 0 || d < least)
        {
            nearest = k;
            least = d;
        }
    }

    float vx = 0, vy = 0;
    outline.GetPoint(nearest, vx, vy);
    if (!apply)
    {
        if (MakeCurrent())
        {
            // The preview mark is drawn over a fresh scene and is not kept, so the next redraw
            // removes it.
            DrawScene(false);
            glColor3f(1, 1, 1);
            glBegin(GL_POINTS);
            Vertex(vx, vy, c);
            glEnd();
            glFlush();
            SwapBuffers();
        }
        return true;
    }

    const int last = outline.GetCount() - 1;
    // At the first or last vertex the start stays as it is and true is still returned.
    if (nearest != 0 && nearest != last)
    {
        CPolylineFArray& path = sew ? *piece->GetSew() : *piece->GetFrame();
        CPolylineFBase start;
        start.SetFlag(path[0].GetFlag());
        // Vertex 0 is skipped when wrapping, so the polyline ends at the nearest vertex again:
        // with vertices 0 to 4 and nearest 2, the order is 2, 3, 4, 1, 2.
        for (int k = nearest; k <= last; ++k)
        {
            outline.GetPoint(k, vx, vy);
            start.AddPoint(vx, vy);
        }
        for (int k = 1; k <= nearest; ++k)
        {
            outline.GetPoint(k, vx, vy);
            start.AddPoint(vx, vy);
        }
        // The path becomes this one polyline, which takes the first polyline's flag; the list is
        // rebuilt to show it.
        path.Empty();
        path.Add(start);
        Render(true);
    }
    return true;
}

void CPlotterView::Reverse(CPieceData* piece)
{
    for (CPolylineFArray* path : {piece->GetSew(), piece->GetFrame()})
    {
        const unsigned n = path->GetCount();
        // Each polyline is inverted and the order of the polylines reversed, so the whole path
        // runs the other way; with an odd count the middle polyline keeps its place.
        for (unsigned i = 0; i < n; ++i)
            (*path)[i].Invert();
        for (unsigned i = 0; i < n / 2; ++i)
            SwapPolylines((*path)[i], (*path)[n - 1 - i]);
    }
}

void CPlotterView::Click(int x, int y)
{
    switch (m_editMode)
    {
    case EDIT_ORDER:
    {
        const int n = PickPiece(x, y);
        if (n < 0)
            return;
        const long count = long(m_pieces->GetCount());
        // Asks for a number from 1 to the piece count, offering the current one.
        const long answer = GetNumberFromUser(Translated("请输入切割顺序"), Translated("序号"),
                                              Translated("调整切割顺序"), n + 1, 1, count, this);
        // Below 1, or the same place, leaves the order alone.
        if (answer < 1 || answer == n + 1)
            return;
        CPieceData* piece = (*m_pieces)[size_t(n)];
        m_pieces->RemoveAt(size_t(n));
        // Removing then inserting moves the piece: from index 0 to answer 3, it goes to index 2
        // and pieces 1 and 2 move up one place.
        m_pieces->Insert(piece, size_t(answer - 1));
        Render(true);
        return;
    }
    case EDIT_SWAP:
    {
        const int n = PickPiece(x, y);
        if (n < 0)
            return;
        // The second pick is set only once a first exists.
        if (m_swap1 < 0)
            m_swap1 = n;
        else
            m_swap2 = n;
        if (m_swap1 >= 0 && m_swap2 >= 0)
        {
            const size_t a = size_t(m_swap1), b = size_t(m_swap2);
            // The picks are cleared before the exchange, so picking one piece twice only clears
            // them.
            m_swap1 = m_swap2 = -1;
            if (a != b)
            {
                CPieceData* first = (*m_pieces)[a];
                Replace(*m_pieces, a, (*m_pieces)[b]);
                Replace(*m_pieces, b, first);
                Render(true);
            }
        }
        return;
    }
    case EDIT_START:
        // A first click selects a piece (or none, on a miss); the next one sets its start, and the
        // selection stays when that fails.
        if (m_selected < 0)
            m_selected = PickPiece(x, y);
        else if (SetStartPoint(m_selected, x, y, true))
            m_selected = -1;
        return;
    default:
        return;
    }
}

// ---------------------------------------------------------------- events

void CPlotterView::OnPaint(wxPaintEvent&)
{
    // The paint DC must exist for the paint event to be validated, though drawing goes through GL.
    wxPaintDC dc(this);
    Render(false);
}

// Doing nothing keeps the window from being cleared before GL draws over it, which would flicker.
void CPlotterView::OnEraseBackground(wxEraseEvent&) {}

void CPlotterView::OnSize(wxSizeEvent& event)
{
    // Skipped so the canvas still handles the resize, then a full repaint is queued.
    event.Skip();
    Refresh(false);
}

void CPlotterView::OnMouseWheel(wxMouseEvent& event)
{
    float mx = 0, my = 0;
    WindowToModel(event.GetX(), event.GetY(), mx, my);
    const float old = m_scale;
    // Each notch scales by 4/3 in or 2/3 out; these are not inverses, so in then out leaves 8/9 of
    // the scale.
    m_scale = std::max(event.GetWheelRotation() > 0 ? old * 1.3333334f : old * 0.6666667f, MinScale);
    // Keeps the model point under the cursor fixed: from scale 1 to 4/3 at model x 3000, transX
    // drops by 1000, unless the clamp at 0 moves it.
    m_transX = std::min(m_transX + (old - m_scale) * mx, 0.0f);
    m_transY += (old - m_scale) * my;
    Render(false);
    // The hover mark follows.
    wxMouseEvent move(event);
    move.SetEventType(wxEVT_MOTION);
    move.m_wheelRotation = 0;
    GetEventHandler()->ProcessEvent(move);
}

void CPlotterView::OnLeftDown(wxMouseEvent& event)
{
    SetFocus();
    if (!HasCapture())
        CaptureMouse();
    // With the right button down a right drag pans, so it keeps its start point.
    if (!event.RightIsDown())
    {
        m_lastX = event.GetX();
        m_lastY = event.GetY();
    }
}

void CPlotterView::OnLeftUp(wxMouseEvent& event)
{
    if (HasCapture())
        ReleaseMouse();
    if (event.RightIsDown())
        return;
    const int x = event.GetX(), y = event.GetY();
    // A move past the slack was a rubber band: the rectangle is zoomed to instead of a click.
    if (FartherThan(m_lastX, m_lastY, x, y, ClickSlack))
    {
        float x1, y1, x2, y2;
        WindowToModel(m_lastX, m_lastY, x1, y1);
        WindowToModel(x, y, x2, y2);
        ZoomToRect(x1, y1, x2, y2);
        return;
    }
    Click(x, y);
    // A click can change the picks, so the view is redrawn.
    Render(false);
}

void CPlotterView::OnRightDown(wxMouseEvent& event)
{
    SetFocus();
    // While the left button is down the right button starts nothing.
    if (event.LeftIsDown())
        return;
    m_lastX = event.GetX();
    m_lastY = event.GetY();
    // A right click drops the picks of the swap and start modes.
    if (m_editMode == EDIT_SWAP)
    {
        m_swap1 = m_swap2 = -1;
        Render(false);
    }
    else if (m_editMode == EDIT_START)
    {
        m_selected = -1;
        Render(false);
    }
}

void CPlotterView::OnMotion(wxMouseEvent& event)
{
    const int x = event.GetX(), y = event.GetY();
    if (event.RightIsDown())
    {
        // The pan start moves only when a pan step is taken, so slow drags add up until they pass
        // the step.
        if (!FartherThan(m_lastX, m_lastY, x, y, PanStep))
            return;
        float ox, oy, nx, ny;
        WindowToModel(m_lastX, m_lastY, ox, oy);
        WindowToModel(x, y, nx, ny);
        // The model delta times the scale is the translation delta; x keeps the clamp at 0.
        m_transX = std::min(m_transX + (nx - ox) * m_scale, 0.0f);
        m_transY += (ny - oy) * m_scale;
        Render(false);
        m_lastX = x;
        m_lastY = y;
    }
    else if (event.LeftIsDown())
    {
        if (!FartherThan(m_lastX, m_lastY, x, y, ClickSlack))
        {
            // Within the slack the scene is redrawn, removing any rectangle drawn before.
            Render(false);
            return;
        }
        if (!MakeCurrent())
            return;
        float x1, y1, x2, y2;
        WindowToModel(m_lastX, m_lastY, x1, y1);
        WindowToModel(x, y, x2, y2);
        DrawScene(false);
        if (m_pathView)
            glColor3f(1, 1, 1);
        else
            glColor3f(0, 0, 0);
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(1, 0xFCFC);
        glBegin(GL_LINE_LOOP);
        glVertex2f(x1, y1);
        glVertex2f(x2, y1);
        glVertex2f(x2, y2);
        glVertex2f(x1, y2);
        glEnd();
        glDisable(GL_LINE_STIPPLE);
        glFlush();
        SwapBuffers();
    }
    else if (m_editMode == EDIT_START)
        SetStartPoint(m_selected, x, y, false);
}

void CPlotterView::OnLeftDClick(wxMouseEvent&)
{
    FitAll();
}

void CPlotterView::OnRightDClick(wxMouseEvent&)
{
    m_transX = 0;
    m_transY = 0;
    m_scale = 1;
    Render(false);
}

void CPlotterView::OnEnterWindow(wxMouseEvent&)
{
    SetFocus();
}

void CPlotterView::OnKeyDown(wxKeyEvent& event)
{
    switch (event.GetKeyCode())
    {
    case WXK_ESCAPE:
        // Clears the picks of every mode.
        ClearPicks();
        Render(false);
        break;
    case WXK_SHIFT:
        if (m_editMode == EDIT_START)
            if (CPieceData* piece = PieceAt(m_selected))
            {
                // Reverses the selected piece's path, ends the selection and rebuilds the list to
                // show the new arrow.
                Reverse(piece);
                m_selected = -1;
                Render(true);
            }
        break;
    default:
        // Other keys go on to other handlers.
        event.Skip();
    }
}

// The capture is already gone; handling the event is all that is needed.
void CPlotterView::OnCaptureLost(wxMouseCaptureLostEvent&) {}
