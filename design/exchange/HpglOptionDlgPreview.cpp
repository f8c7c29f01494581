// The preview of the plot import: drawing, the view, picking and the mouse
// and keys of the three modes.
#include <algorithm>
#include <cmath>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/intl.h>
#include <wx/panel.h>

#include "design/exchange/HpglExtraction.h"
#include "design/exchange/HpglOptionDlg.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/marker/PieceData.h"
#include "garvel/marker/PieceDataManage.h"
#include "output/PlotterConfig.h"
#include "platform/MessageBox.h"
#include "platform/Translated.h"

namespace {
// A release this close to the press point (in x or in y) is a click.
const int ClickSlop = 10;
// A zoom window needs a drag longer than this in x and in y.
const int ZoomSlop = 5;
// Picking reaches this far from a line.
const double PickPixels = 15;
// Each wheel notch adds or subtracts this amount from m_scale, which counts pixels per plot unit.
// The step is a fixed amount, not a factor.
const double WheelStep = 0.001;
// This is the lowest scale allowed. It keeps the divisions by m_scale in DeviceToPlot and
// HitPolyline finite and keeps the view from flipping.
const double SmallestScale = 0.0001;
// A piece takes this colour while the user is asked whether to delete it. On No, the piece gets
// its own colour back.
const uint32_t DeletingColor = 255;

// True when either end of a lies within CMathOp::Tolerance of either end of b. Lines therefore
// join whether they were drawn head to tail or head to head.
bool SameEnd(const CPolylineI& a, const CPolylineI& b)
{
    // Rows 0 and 1 hold a's first and last points; rows 2 and 3 hold b's first and last points.
    int ends[4][2];
    a.GetPoint(0, ends[0][0], ends[0][1]);
    a.GetPoint(a.GetCount() - 1, ends[1][0], ends[1][1]);
    b.GetPoint(0, ends[2][0], ends[2][1]);
    b.GetPoint(b.GetCount() - 1, ends[3][0], ends[3][1]);
    for (int i = 0; i < 2; ++i)
        for (int j = 2; j < 4; ++j)
            if (CMathOp::Dist(float(ends[i][0]), float(ends[i][1]), float(ends[j][0]), float(ends[j][1])) <
                CMathOp::Tolerance)
                return true;
    return false;
}
} // namespace

// ---------------------------------------------------------------- drawing

void CHpglOptionDlg::RenderScene()
{
    // A panel with no area cannot back a bitmap. m_sceneDirty then stays set, so the next paint
    // tries again.
    const wxSize size = m_previewPanel->GetClientSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    // The bitmap is made again only when the panel's size has changed.
    if (!m_scene.IsOk() || m_scene.GetSize() != size)
        m_scene.Create(size, 24);
    wxMemoryDC dc(m_scene);
    dc.SetBackground(wxBrush(m_previewPanel->GetBackgroundColour()));
    dc.Clear();
    // Plot point (0,0) lands on m_origin and y grows upward, which matches PlotToDevice.
    dc.SetDeviceOrigin(m_origin.x, m_origin.y);
    dc.SetAxisOrientation(true, true);
    // The toolkit draws through Cairo, which would scale the pens' widths
    // with a user scale: the lines are scaled here instead, and drawn one
    // pixel wide at a scale of one.
    if (m_target)
    {
        // Pieces are in centimetres (DeletePieceAt converts to them with ToCm), so Dpi()/2.54
        // gives plot units per centimetre and m_scale turns those into pixels. With a Dpi of 1016
        // and a scale of 0.1: 400 × 0.1 = 40 pixels per centimetre.
        const float scale = float(Dpi() / 2.54 * m_scale);
        for (int i = 0; i < m_target->GetDataCount(); ++i)
            m_target->GetDataAt(i)->Draw(&dc, scale);
    }
    // A scaled copy is drawn, so m_plot keeps its plot units for picking and deleting.
    CPolylineIArray shown(m_plot);
    shown.Scale(float(m_scale), float(m_scale));
    dc.SetPen(wxPen(m_previewPanel->GetForegroundColour(), 1));
    shown.Draw(&dc);
    dc.SetAxisOrientation(true, false);
    dc.SetDeviceOrigin(0, 0);
    // The bitmap is released from the memory DC before OnPreviewPaint blits it.
    dc.SelectObject(wxNullBitmap);
    m_sceneDirty = false;
}

void CHpglOptionDlg::DrawPreview()
{
    // Calls that come before CreateControls has made the panel do nothing.
    if (!m_previewPanel)
        return;
    // Drawn at the next paint, once for any number of changes before it.
    m_sceneDirty = true;
    m_previewPanel->Refresh(false);
}

void CHpglOptionDlg::OnPreviewPaint(wxPaintEvent&)
{
    wxPaintDC dc(m_previewPanel);
    // The scene is drawn again only when it is marked dirty or the panel's size has changed.
    // Moving the rubber band costs only a blit.
    if (m_sceneDirty || !m_scene.IsOk() || m_scene.GetSize() != m_previewPanel->GetClientSize())
        RenderScene();
    if (m_scene.IsOk())
        dc.DrawBitmap(m_scene, 0, 0);
    if (m_banding)
    {
        dc.SetPen(wxPen(*wxWHITE, 1, wxPENSTYLE_DOT));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        // wxRect orders the two corners itself, so the band can be dragged in any direction.
        dc.DrawRectangle(wxRect(m_press, m_current));
    }
}

void CHpglOptionDlg::OnPreviewSize(wxSizeEvent& event)
{
    // Every resize fits the whole plot again, which drops any zoom or pan.
    FitView();
    event.Skip();
}

// ---------------------------------------------------------------- the view

wxPoint CHpglOptionDlg::DeviceToPlot(const wxPoint& pixel) const
{
    // Subtracting the pixel's y turns the panel's downward y upward. With origin (5,290) and scale
    // 0.5, pixel (105,190) maps to plot point (200,200).
    return wxPoint(RoundToInt((pixel.x - m_origin.x) / m_scale), RoundToInt((m_origin.y - pixel.y) / m_scale));
}

wxPoint CHpglOptionDlg::PlotToDevice(double x, double y) const
{
    return wxPoint(m_origin.x + RoundToInt(x * m_scale), m_origin.y - RoundToInt(y * m_scale));
}

void CHpglOptionDlg::FitView()
{
    int x1, y1, x2, y2;
    const wxSize client = m_previewPanel ? m_previewPanel->GetClientSize() : wxSize();
    // The view changes only when the plot has bounds and the panel has an area; in every case the
    // preview is redrawn.
    if (m_plot.GetCount() > 0 && m_plot.GetBoundRect(x1, y1, x2, y2) && client.x > 0 && client.y > 0)
    {
        // This leaves a five-pixel margin on each side.
        const double W = client.x - 10, H = client.y - 10;
        // The +1 keeps a plot of a single point from having a zero extent.
        const double w = double(x2) - x1 + 1, h = double(y2) - y1 + 1;
        // The smaller ratio fits both directions. A 410×310 client gives 400×300; a plot of
        // 800×400 units then gets scale min(0.5, 0.75) = 0.5, origin.x = 5 and origin.y = 310 − 6
        // − 50 = 254.
        m_scale = std::min(W / w, H / h);
        // This test also catches NaN.
        if (!(m_scale > 0))
            m_scale = SmallestScale;
        m_origin.x = RoundToInt((W - w * m_scale) / 2 + 5);
        m_origin.y = RoundToInt(client.y - 6 - (H - h * m_scale) / 2);
    }
    DrawPreview();
}

void CHpglOptionDlg::ZoomWindow(const wxPoint& a, const wxPoint& b)
{
    const wxPoint p = DeviceToPlot(a), q = DeviceToPlot(b);
    const int x1 = std::min(p.x, q.x), x2 = std::max(p.x, q.x);
    const int y1 = std::min(p.y, q.y), y2 = std::max(p.y, q.y);
    // A window narrower than one plot unit has nothing to show larger.
    if (x2 == x1 || y2 == y1)
        return;
    const wxSize client = m_previewPanel->GetClientSize();
    m_scale = std::min((client.x - 1) / (double(x2) - x1), (client.y - 1) / (double(y2) - y1));
    m_scale = std::max(m_scale, SmallestScale);
    // The sum is taken in long long so that adding two large ints cannot overflow.
    const long long cx = ((long long)x1 + x2) / 2, cy = ((long long)y1 + y2) / 2;
    // The window's centre is moved to the client's centre. In y, origin.y − scale·cy = client.y/2.
    m_origin.x = RoundToInt(client.x / 2.0 - m_scale * double(cx));
    m_origin.y = client.y - RoundToInt(client.y / 2.0 - m_scale * double(cy));
    DrawPreview();
}

void CHpglOptionDlg::Wheel(const wxPoint& pixel, int rotation)
{
    const wxPoint at = DeviceToPlot(pixel);
    const double old = m_scale;
    // Each notch changes the scale by a fixed step. For example, 0.05 becomes 0.051 on a forward
    // turn.
    m_scale = std::max(rotation > 0 ? old + WheelStep : old - WheelStep, SmallestScale);
    // The origin moves by (old − new) times the point, so the plot point under the cursor stays
    // under it.
    m_origin.x += RoundToInt((old - m_scale) * at.x);
    m_origin.y -= RoundToInt((old - m_scale) * at.y);
    DrawPreview();
}

// ---------------------------------------------------------------- picking

int CHpglOptionDlg::HitPolyline(const wxPoint& pixel) const
{
    const wxPoint at = DeviceToPlot(pixel);
    const float x = float(at.x), y = float(at.y);
    // Fifteen pixels in plot units: at a scale of 0.5 this is 30 units.
    const float tolerance = float(PickPixels / m_scale);
    int best = -1;
    float bestDistance = 0;
    for (int i = 0; i < m_plot.GetCount(); ++i)
    {
        const CPolylineI& p = *m_plot.GetPolyline(i);
        int x1, y1, x2, y2;
        // A bounding box grown by the tolerance skips polylines that are far away without testing
        // their segments.
        if (!p.GetBoundRect(x1, y1, x2, y2) || x < x1 - tolerance || x > x2 + tolerance || y < y1 - tolerance ||
            y > y2 + tolerance)
            continue;
        const int n = p.GetCount();
        // With std::max, a polyline of one point still gets one pass, as a segment from that point
        // to itself.
        for (int k = 0; k + 1 < std::max(n, 2); ++k)
        {
            int ax, ay, bx, by;
            p.GetPoint(k, ax, ay);
            if (!p.GetPoint(k + 1, bx, by))
                bx = ax, by = ay;
            // PtOnSegment only filters out segments beyond the tolerance; PtToSegment ranks the
            // ones that remain.
            if (!CMathOp::PtOnSegment(x, y, float(ax), float(ay), float(bx), float(by), tolerance, false))
                continue;
            const float d = CMathOp::PtToSegment(x, y, float(ax), float(ay), float(bx), float(by));
            // The strict < keeps the first polyline found when two are at the same distance.
            if (best < 0 || d < bestDistance)
            {
                best = i;
                bestDistance = d;
            }
        }
    }
    return best;
}

void CHpglOptionDlg::SelectInRect(const wxPoint& a, const wxPoint& b, wxArrayInt& indices) const
{
    const wxPoint p = DeviceToPlot(a), q = DeviceToPlot(b);
    m_plot.Select(p.x, p.y, q.x, q.y, indices);
}

void CHpglOptionDlg::Select(CPolylineI* polyline, bool selected)
{
    // The polyline's flag and m_selection are kept in step. The vector keeps the order of picking,
    // which PickForPiece reads through back().
    polyline->Select(selected);
    if (selected)
        m_selection.push_back(polyline);
    else
        m_selection.erase(std::remove(m_selection.begin(), m_selection.end(), polyline), m_selection.end());
}

void CHpglOptionDlg::ClearSelection()
{
    // Null entries are the separators between the outline and the inner lines; they are skipped.
    for (CPolylineI* p : m_selection)
        if (p)
            p->Select(false);
    m_selection.clear();
    // After the step is reset, the next pick starts a new outline.
    m_pieceStep = 0;
    DrawPreview();
}

void CHpglOptionDlg::DeleteSelected()
{
    // The loop runs backward, so a removal does not shift positions not yet visited. Null
    // separators never match.
    for (int i = m_plot.GetCount() - 1; i >= 0; --i)
        if (std::find(m_selection.begin(), m_selection.end(), m_plot.GetPolyline(i)) != m_selection.end())
            m_plot.RemovePolyline(i);
    // The selection's entries named the removed polylines, so it is emptied at once.
    m_selection.clear();
    if (m_mode == ID_MAKEPIECE)
        m_pieceStep = 0;
    DrawPreview();
}

void CHpglOptionDlg::PickForPiece(bool click, const wxPoint& release)
{
    // In step 0, the outline is built one clicked polyline at a time, each joining the last one
    // picked. A miss or an already picked line is ignored without a message.
    if (m_pieceStep == 0)
    {
        const int hit = HitPolyline(release);
        CPolylineI* p = hit < 0 ? nullptr : m_plot.GetPolyline(hit);
        if (!p || p->IsSelected())
            return;
        if (!m_selection.empty() && !SameEnd(*m_selection.back(), *p))
        {
            ShowMessageBox(Translated("操作不正确，您选择的线必须与前一条选择的线首尾相连！"), Translated("提示信息"),
                           wxOK | wxICON_INFORMATION, this);
            return;
        }
        Select(p, true);
    }
    else if (click)
    {
        const int hit = HitPolyline(release);
        if (hit >= 0 && !m_plot.GetPolyline(hit)->IsSelected())
            Select(m_plot.GetPolyline(hit), true);
    }
    else
    {
        wxArrayInt taken;
        SelectInRect(m_press, release, taken);
        for (int i : taken)
            if (!m_plot.GetPolyline(i)->IsSelected())
                Select(m_plot.GetPolyline(i), true);
    }
    DrawPreview();
}

void CHpglOptionDlg::DeletePieceAt(const wxPoint& pixel)
{
    const wxPoint at = DeviceToPlot(pixel);
    const int dpi = Dpi();
    // The pixel goes to plot units and then to centimetres, the unit HitPiece works in.
    CPieceData* piece =
        m_target->HitPiece(CHpglExtraction::ToCm(at.x, dpi), CHpglExtraction::ToCm(at.y, dpi));
    if (!piece)
        return;
    const uint32_t colour = piece->GetColor();
    piece->SetColor(DeletingColor);
    DrawPreview();
    // Update paints now, so the piece shows in DeletingColor while the modal box is open.
    m_previewPanel->Update();
    if (ShowMessageBox(_("Be sure to delete this piece ?"), _("Information"), wxYES_NO | wxICON_QUESTION, this) == wxYES)
        m_target->DeletePiece(piece);
    else
        piece->SetColor(colour);
    DrawPreview();
}

void CHpglOptionDlg::AskDeleteAllPieces()
{
    if (ShowMessageBox(_("Be sure to delete all pieces ?"), _("Information"), wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return;
    // This empties the caller's piece list.
    m_target->Destroy();
    DrawPreview();
}

// ---------------------------------------------------------------- mouse and keys

void CHpglOptionDlg::OnPreviewMouse(wxMouseEvent& event)
{
    const wxPoint at = event.GetPosition();
    const wxEventType type = event.GetEventType();
    // While the worker runs, only the view may change.
    const bool editing = !m_running;

    // The wheel zooms in every mode, even while the worker runs.
    if (type == wxEVT_MOUSEWHEEL)
    {
        Wheel(at, event.GetWheelRotation());
        return;
    }
    if (type == wxEVT_LEFT_DOWN)
    {
        // Only one button acts at a time: a left press while the right button is held is ignored.
        if (event.RightIsDown())
            return;
        m_previewPanel->SetFocus();
        // With the capture, LEFT_UP still arrives when the button is released outside the panel.
        if (!m_previewPanel->HasCapture())
            m_previewPanel->CaptureMouse();
        m_press = m_current = at;
        m_banding = true;
        return;
    }
    if (type == wxEVT_MOTION)
    {
        // A moving band only repaints; the scene is not drawn again.
        if (event.LeftIsDown() && m_banding)
        {
            m_current = at;
            m_previewPanel->Refresh(false);
        }
        else if (event.RightIsDown() && m_mode == ID_ZOOM)
        {
            m_origin += at - m_current;
            m_current = at;
            DrawPreview();
        }
        return;
    }
    if (type == wxEVT_LEFT_UP)
    {
        if (m_previewPanel->HasCapture())
            m_previewPanel->ReleaseMouse();
        const bool banded = m_banding;
        m_banding = false;
        m_previewPanel->Refresh(false);
        // banded is false when the capture was lost during the drag.
        if (event.RightIsDown() || !banded)
            return;
        const int dx = std::abs(at.x - m_press.x), dy = std::abs(at.y - m_press.y);
        // A drag that is short in either direction counts as a click: 200 by 8 pixels is a click
        // in Pen mode. The same drag still zooms in Zoom mode, since both sides exceed ZoomSlop.
        const bool click = dx <= ClickSlop || dy <= ClickSlop;
        if (m_mode == ID_ZOOM)
        {
            if (dx > ZoomSlop && dy > ZoomSlop)
                ZoomWindow(m_press, at);
        }
        else if (m_mode == ID_PEN && editing)
        {
            if (click)
            {
                const int hit = HitPolyline(at);
                if (hit >= 0)
                    Select(m_plot.GetPolyline(hit), !m_plot.GetPolyline(hit)->IsSelected());
            }
            else
            {
                wxArrayInt taken;
                SelectInRect(m_press, at, taken);
                for (int i : taken)
                    Select(m_plot.GetPolyline(i), !m_plot.GetPolyline(i)->IsSelected());
            }
            DrawPreview();
        }
        else if (m_mode == ID_MAKEPIECE && editing && !IsStructure())
            PickForPiece(click, at);
        return;
    }
    if (type == wxEVT_LEFT_DCLICK)
    {
        if (m_mode == ID_ZOOM)
            FitView();
        return;
    }
    if (type == wxEVT_RIGHT_DOWN)
    {
        if (event.LeftIsDown())
            return;
        m_previewPanel->SetFocus();
        m_press = m_current = at;
        if (m_mode == ID_ZOOM)
        {
            if (!m_previewPanel->HasCapture())
                m_previewPanel->CaptureMouse();
        }
        else if (m_mode == ID_PEN && editing)
            ClearSelection();
        else if (m_mode == ID_MAKEPIECE && editing)
        {
            // In MakePiece mode, a right press acts by state. With nothing picked, it deletes the
            // piece under the cursor. After the outline picks, it pushes the separator and moves
            // to inner lines. In step 1, it makes the piece and starts over.
            if (m_selection.empty())
            {
                if (m_target)
                    DeletePieceAt(at);
            }
            else if (m_pieceStep == 0)
            {
                m_selection.push_back(nullptr);
                m_pieceStep = 1;
            }
            else
            {
                MakePieceFromSelection();
                ClearSelection();
            }
        }
        return;
    }
    if (type == wxEVT_RIGHT_UP)
    {
        if (m_previewPanel->HasCapture())
            m_previewPanel->ReleaseMouse();
        return;
    }
    if (type == wxEVT_RIGHT_DCLICK)
    {
        // Deleting every piece is offered only when nothing is picked.
        if (m_mode == ID_MAKEPIECE && editing && m_selection.empty() && m_target)
            AskDeleteAllPieces();
        return;
    }
}

void CHpglOptionDlg::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // Dropping the band makes the next LEFT_UP do nothing.
    m_banding = false;
    m_previewPanel->Refresh(false);
}

void CHpglOptionDlg::OnPreviewChar(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    // Keys other than Escape and Delete, and every key in Zoom mode or with an empty selection, go
    // on to the default handling.
    if (m_mode == ID_ZOOM || m_selection.empty() || (key != WXK_ESCAPE && key != WXK_DELETE))
    {
        event.Skip();
        return;
    }
    if (key == WXK_ESCAPE)
        ClearSelection();
    else if (!m_running)
        DeleteSelected();
}
