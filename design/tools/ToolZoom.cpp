/*
 * Implements the zoom tool and the static view functions other code calls. A left drag past 10
 * pixels zooms to the box, a double click fits everything, and a right drag pans. Ctrl with a left
 * drag on a piece previews it moved and records a move-piece step on release. Z and X step the
 * zoom about the window centre; the wheel scales about the pointer. A fit asked of a canvas
 * without a usable size waits in PendingFits and runs after that canvas's first size event that
 * gives one, and destroying the canvas drops the entry.
 */
#include "design/tools/ToolZoom.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include <wx/app.h>
#include <wx/toplevel.h>

#include "design/app/DesignApp.h"
#include "design/app/MainFrame.h"
#include "design/canvas/CatchPoint.h"
#include "design/canvas/DesignWnd.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/foundation/Unit.h"
#include "garvel/garment/Garment.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/Piece.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolZoom, CToolBase);

namespace {
double Distance(int x1, int y1, int x2, int y2)
{
    // Distance in window pixels.
    const double dx = x2 - x1, dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

// The fits asked of canvases that had no size yet, done at their first one.
std::map<CDesignWnd*, std::function<void()>>& PendingFits()
{
    // One fit per canvas: a later request replaces an earlier one.
    static std::map<CDesignWnd*, std::function<void()>> pending;
    return pending;
}

std::set<CDesignWnd*>& WatchedCanvases()
{
    static std::set<CDesignWnd*> watched;
    return watched;
}

bool HasItsSize(CDesignWnd* canvas)
{
    const wxSize client = canvas->GetClientSize();
    // A usable size is more than 1 pixel in both axes, with the window shown on screen.
    return client.x > 1 && client.y > 1 && canvas->IsShownOnScreen();
}
} // namespace

void CToolZoom::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    CToolBase::Setup(id, canvas, optionBar);
    // A piece drag never survives a new set-up.
    m_heldPiece.clear();
    m_holding = false;
    if (!canvas)
        return;
    SetToolCursor(wxS("Select.cur"));
    SetHelpText(wxTRANSLATE("Zoom tool tip"));
}

void CToolZoom::Reset()
{
    CToolBase::Reset();
    m_heldPiece.clear();
    m_holding = false;
}

CPiece* CToolZoom::GetHeldPiece() const
{
    // The piece is looked up again by name each time, so a piece gone since the press gives null.
    if (!m_holding || !m_canvas)
        return nullptr;
    CDataManage* data = m_canvas->GetDM();
    return data ? data->GetPiece(m_heldPiece) : nullptr;
}

bool CToolZoom::ModelAt(int px, int py, float& x, float& y) const
{
    x = float(px);
    y = float(py);
    return m_canvas && m_canvas->ScreenToModel(x, y);
}

void CToolZoom::OnLButtonDown(wxMouseEvent& event)
{
    m_pressX = event.GetX();
    m_pressY = event.GetY();
    m_heldPiece.clear();
    m_holding = false;
    // Only a Ctrl press on a piece starts a piece drag; any press records its pixel for the box
    // and pan thresholds.
    if (!event.ControlDown() || !m_canvas)
        return;
    float x = 0, y = 0;
    CDataManage* data = m_canvas->GetDM();
    if (!data || !ModelAt(m_pressX, m_pressY, x, y))
        return;
    if (CPiece* piece = data->HitPiece(x, y))
    {
        m_heldPiece = piece->GetName();
        m_holding = true;
    }
}

void CToolZoom::OnLButtonUp(wxMouseEvent& event)
{
    if (!m_canvas)
        return;
    CPiece* piece = GetHeldPiece();
    m_heldPiece.clear();
    m_holding = false;
    // With Ctrl still held and the piece still present, the model offset from press to release is
    // recorded as a move-piece step holding name, dx and dy; this handler does not offset the
    // piece itself.
    if (event.ControlDown() && piece)
    {
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (!ModelAt(m_pressX, m_pressY, x1, y1) || !ModelAt(event.GetX(), event.GetY(), x2, y2))
            return;
        const float dx = x2 - x1, dy = y2 - y1;
        // Offsets under 0.00001 in both axes only redraw.
        if (std::fabs(dx) >= 0.00001f || std::fabs(dy) >= 0.00001f)
        {
            CMemFile payload;
            payload.Write(piece->GetName());
            payload.Write(dx);
            payload.Write(dy);
            if (CActionList* history = m_canvas->GetActionList())
                history->AddRecord(MovePieceStep, payload.GetData(), payload.GetLength());
            m_canvas->Render(true);
        }
        else
            m_canvas->Render(false);
        return;
    }
    // Otherwise a release more than 10 pixels from the press zooms to that box, capped at MaxZoom;
    // a shorter one only redraws.
    if (Distance(m_pressX, m_pressY, event.GetX(), event.GetY()) > 10)
    {
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (ModelAt(m_pressX, m_pressY, x1, y1) && ModelAt(event.GetX(), event.GetY(), x2, y2))
            ZoomWindow(x1, y1, x2, y2, true, m_canvas);
        return;
    }
    m_canvas->Render(false);
}

void CToolZoom::OnLButtonDClick(wxMouseEvent&)
{
    if (m_canvas)
        ZoomAll(m_canvas);
}

void CToolZoom::OnRButtonDown(wxMouseEvent& event)
{
    m_pressX = event.GetX();
    m_pressY = event.GetY();
}

void CToolZoom::OnRButtonDClick(wxMouseEvent& event)
{
    CDesignApp* app = CDesignApp::Running();
    float x = 0, y = 0;
    if (!m_canvas || !app || !ModelAt(event.GetX(), event.GetY(), x, y))
        return;
    // perCm is one centimetre in the size grid's unit, and the zoom becomes its reciprocal.
    // Example: if a centimetre is 0.3937 units, the zoom is about 2.54. Non-positive, NaN and
    // infinite values do nothing.
    const float perCm = CUnit::CMTo(1, app->GetGarment().GetSizeGrid()->GetUnit());
    if (!(perCm > 0) || !std::isfinite(perCm))
        return;
    ZoomAbout(m_canvas, x, y, 1 / perCm);
    m_canvas->Render(false);
    UpdateZoomBox(m_canvas);
}

void CToolZoom::OnMouseMove(wxMouseEvent& event)
{
    if (!m_canvas)
        return;
    CDesignApp* app = CDesignApp::Running();
    CPiece* piece = GetHeldPiece();
    if (event.ControlDown() && piece && app)
    {
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (!ModelAt(m_pressX, m_pressY, x1, y1) || !ModelAt(event.GetX(), event.GetY(), x2, y2))
            return;
        // The piece is shown where the drag takes it; the model is put back.
        piece->Offset(x2 - x1, y2 - y1);
        m_canvas->BeginTempDraw();
        piece->Draw(app->ShowInnerLines, app->ShowLength, app->ShowSew, app->ShowSewWidth,
                    static_cast<uint32_t>(app->ZidSlotColor));
        m_canvas->EndTempDraw();
        piece->Offset(x1 - x2, y1 - y2);
        return;
    }
    if (event.RightIsDown() && Distance(m_pressX, m_pressY, event.GetX(), event.GetY()) > 3)
    {
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (!ModelAt(m_pressX, m_pressY, x1, y1) || !ModelAt(event.GetX(), event.GetY(), x2, y2))
            return;
        // A model drag becomes pan through zoom times 10. Example: zoom 2 and 1.5 model units
        // across add 30 to pan x. The press point then follows the pointer, so each move pans only
        // by its own step.
        const float scale = m_canvas->GetZoom() * 10;
        m_canvas->SetPan(m_canvas->GetPanX() + (x2 - x1) * scale, m_canvas->GetPanY() + (y2 - y1) * scale);
        m_canvas->Render(false);
        m_pressX = event.GetX();
        m_pressY = event.GetY();
        return;
    }
    if (event.LeftIsDown())
    {
        // Within 10 pixels the rectangle is wiped by a redraw, the same threshold the release
        // uses.
        if (Distance(m_pressX, m_pressY, event.GetX(), event.GetY()) > 10)
            CCatchPoint::DrawSelectRect(m_pressX, m_pressY, event.GetX(), event.GetY(), m_canvas);
        else
            m_canvas->Render(false);
    }
}

void CToolZoom::OnMouseWheel(wxMouseEvent& event)
{
    if (m_canvas)
        WheelZoom(event, m_canvas);
}

void CToolZoom::OnKeyDown(wxKeyEvent& event)
{
    if (!m_canvas || !m_canvas->HasContext())
        return;
    const int key = event.GetKeyCode();
    float zoom = m_canvas->GetZoom();
    // X steps down and never goes below MinKeyZoom; Z steps up with no clamp in this handler.
    if (key == 'X' || key == 'x')
        zoom = std::max(zoom - KeyStep, MinKeyZoom);
    else if (key == 'Z' || key == 'z')
        zoom += KeyStep;
    else
        return;
    const wxSize client = m_canvas->GetClientSize();
    float x = 0, y = 0;
    // The zoom centres on the model point under the middle of the client area.
    if (!ModelAt(client.x / 2, client.y / 2, x, y))
        return;
    ZoomAbout(m_canvas, x, y, zoom);
    m_canvas->Render(false);
    UpdateZoomBox(m_canvas);
}

// ---------------------------------------------------------------- view functions

void CToolZoom::ZoomAbout(CDesignWnd* canvas, float x, float y, float zoom)
{
    // With screen = pan + zoom·10·model, shifting pan by (old − new)·10·x keeps (x, y) at the same
    // window place. Example: old 1, new 2, x 5 moves pan x by −50. If SetZoom refuses, the pan is
    // untouched.
    const float old = canvas->GetZoom();
    if (!canvas->SetZoom(zoom))
        return;
    canvas->SetPan(canvas->GetPanX() + (old - zoom) * 10 * x, canvas->GetPanY() + (old - zoom) * 10 * y);
}

void CToolZoom::WheelZoom(wxMouseEvent& event, CDesignWnd* canvas)
{
    float x = float(event.GetX()), y = float(event.GetY());
    if (!canvas || !canvas->ScreenToModel(x, y))
        return;
    const float old = canvas->GetZoom();
    // Positive rotation multiplies by 4/3 and any other by 2/3, then the result is clamped to
    // [MinWheelZoom, MaxZoom]. Example: 1.5 becomes 2 going up and 1 going down.
    float zoom = event.GetWheelRotation() > 0 ? old * 4 / 3 : old * 2 / 3;
    zoom = std::min(std::max(zoom, MinWheelZoom), MaxZoom);
    ZoomAbout(canvas, x, y, zoom);
    canvas->Render(false);
    // The tool redraws its marks for the new zoom.
    wxMouseEvent move(wxEVT_MOTION);
    move.SetPosition(event.GetPosition());
    move.SetEventObject(canvas);
    // The synthetic motion is handled at once by the canvas's own handler, so the current tool
    // redraws for the new zoom.
    canvas->GetEventHandler()->ProcessEvent(move);
    UpdateZoomBox(canvas);
}

void CToolZoom::ClientCentimetres(CDesignWnd* canvas, double& w, double& h)
{
    double across = 0, up = 0;
    // Millimetres per pixel times pixels, divided by 10, gives centimetres; an empty client counts
    // as one pixel.
    CDesignWnd::GetMMPerPixel(across, up);
    const wxSize client = canvas->GetClientSize();
    w = std::max(client.x, 1) * across * 0.1;
    h = std::max(client.y, 1) * up * 0.1;
}

bool CToolZoom::Fit(CDesignWnd* canvas, float x1, float y1, float x2, float y2, bool limit)
{
    double w = 0, h = 0;
    ClientCentimetres(canvas, w, h);
    // sx and sy are twice the box centre.
    const double sx = double(x1) + x2, sy = double(y1) + y2;
    if (!std::isfinite(sx) || !std::isfinite(sy))
        return false;
    // A margin of one centimetre of screen in all.
    const double qx = (w - 1) / (double(x2) - x1), qy = (h - 1) / (double(y2) - y1);
    // The smaller quotient fits both axes. Example: a 30 × 20 cm client and a 10 × 4 box give qx
    // 2.9 and qy 4.75, so the zoom is 2.9.
    double zoom = std::min(qx, qy);
    // A box flat in one axis gives an infinite quotient there, which min passes over; when one
    // quotient is NaN the other is used, and when neither helps the zoom is 1.
    if (std::isinf(qx) && std::isinf(qy))
        zoom = 1; // a single point: shown at its real size
    else if (std::isnan(zoom))
        zoom = std::isnan(qx) ? qy : qx;
    if (std::isnan(zoom))
        zoom = 1;
    if (limit)
        zoom = std::min(zoom, double(MaxZoom));
    // A window narrower than the margin gives no sensible quotient.
    zoom = std::min(std::max(zoom, double(MinFitZoom)), double(MaxZoom));
    // With c = sx/2 this is (w/2 − c)·10 + (1 − zoom)·10·c, which puts the box centre at the
    // client's middle under ZoomAbout's pan rule.
    const double panX = (w / 2 - sx / 2) * 10 + (1 - zoom) * 5 * sx;
    const double panY = (h / 2 - sy / 2) * 10 + (1 - zoom) * 5 * sy;
    // A non-finite pan or a refused zoom leaves the view as it was.
    if (!std::isfinite(panX) || !std::isfinite(panY) || !canvas->SetZoom(float(zoom)))
        return false;
    canvas->SetPan(float(panX), float(panY));
    return true;
}

bool CToolZoom::WaitForSize(CDesignWnd* canvas)
{
    if (HasItsSize(canvas))
        return false;
    // Handlers are bound only once per canvas; the set remembers which canvases have them.
    if (WatchedCanvases().insert(canvas).second)
    {
        canvas->Bind(wxEVT_SIZE, [canvas](wxSizeEvent& event) {
            event.Skip();
            // Size events with no pending fit just pass on.
            if (PendingFits().count(canvas) == 0)
                return;
            // The toolkit shows the window after it sized it.
            canvas->CallAfter([canvas] {
                auto it = PendingFits().find(canvas);
                if (it == PendingFits().end() || !HasItsSize(canvas))
                    return;
                // The fit is copied and erased before it runs, so a fit that queues itself again
                // keeps its new entry.
                const std::function<void()> fit = it->second;
                PendingFits().erase(it);
                // The projection is set up for the new size before fitting.
                canvas->SetupProjection();
                fit();
            });
        });
        canvas->Bind(wxEVT_DESTROY, [canvas](wxWindowDestroyEvent& event) {
            event.Skip();
            // Only the canvas's own destruction clears its entries.
            if (event.GetEventObject() != canvas)
                return;
            PendingFits().erase(canvas);
            WatchedCanvases().erase(canvas);
        });
    }
    return true;
}

void CToolZoom::ZoomAll(CDesignWnd* canvas)
{
    if (!canvas)
        return;
    if (WaitForSize(canvas))
    {
        // The request waits and is repeated in full once the canvas has a size.
        PendingFits()[canvas] = [canvas] { ZoomAll(canvas); };
        return;
    }
    if (!canvas->HasContext())
        return;
    CDataManage* data = canvas->GetDM();
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Without a data manager or a bounding box nothing changes.
    if (!data || !data->GetBoundBox(canvas->IsShowBase(), x1, y1, x2, y2))
        return;
    Fit(canvas, x1, y1, x2, y2, false);
    canvas->Render(false);
    UpdateZoomBox(canvas);
}

void CToolZoom::ZoomWindow(float x1, float y1, float x2, float y2, bool limit, CDesignWnd* canvas)
{
    if (!canvas)
        return;
    if (WaitForSize(canvas))
    {
        PendingFits()[canvas] = [=] { ZoomWindow(x1, y1, x2, y2, limit, canvas); };
        return;
    }
    if (!canvas->HasContext())
        return;
    // Already at MaxZoom, a capped box zoom only redraws.
    if (limit && canvas->GetZoom() >= MaxZoom)
    {
        canvas->Render(false);
        return;
    }
    // The corners are sorted, so a box dragged in any direction fits the same way.
    Fit(canvas, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), limit);
    canvas->Render(false);
    UpdateZoomBox(canvas);
}

void CToolZoom::SetZoom(float zoom, CDesignWnd* canvas)
{
    if (!canvas || !canvas->HasContext() || !std::isfinite(zoom) || !(zoom > 0))
        return;
    CDataManage* data = canvas->GetDM();
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!data || !data->GetBoundBox(canvas->IsShowBase(), x1, y1, x2, y2))
        return;
    double w = 0, h = 0;
    ClientCentimetres(canvas, w, h);
    const double sx = double(x1) + x2, sy = double(y1) + y2;
    // Keeps the drawing's bounding-box centre at the client centre, as Fit does, but with the
    // given zoom.
    canvas->SetZoom(zoom);
    canvas->SetPan(float((w / 2 - sx / 2) * 10 + 5 * sx * (1 - zoom)),
                   float((h / 2 - sy / 2) * 10 + 5 * sy * (1 - zoom)));
    canvas->Render(false);
}

void CToolZoom::UpdateZoomBox(CDesignWnd* canvas)
{
    // Only a top-level window that is a CMainFrame gets the update; otherwise nothing happens.
    if (CMainFrame* frame = dynamic_cast<CMainFrame*>(wxGetTopLevelParent(canvas)))
        frame->UpdateZoomBox();
}
