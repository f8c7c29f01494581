// The marker canvas: the text-label mode, which writes a free text on a
// placed piece, starting at a first click and running in the direction of
// a second one.
#include <cmath>

#include <wx/intl.h>
#include <wx/textdlg.h>

#include "garvel/foundation/MathOp.h"
#include "garvel/marker/CurMarkPiece.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/OneMark.h"
#include "mark/canvas/MarkWnd.h"
#include "platform/MessageBox.h"

namespace {
// The pending label's first click is kept in the anchor as model units
// times this factor.
constexpr double AnchorFactor = 10000;
// How near (pixels) the mouse must be to a snapping direction.
constexpr float SnapPixels = 12;
// The grey of the direction line.
constexpr float LineGrey = 112.0f / 255;

int ToAnchor(float v)
{
    return int(std::lround(double(v) * AnchorFactor));
}

// The label-mode hit: a placed piece that is not parked.
bool HitPlaced(COneMark& mark, float x, float y, CCurMarkPieces& list)
{
    return mark.HitTest(x, y, list) && list.GetCount() > 0 && !list[0].method.waiting;
}
} // namespace

void CMarkWnd::LabelAnchor(float& x, float& y) const
{
    x = float(m_anchorX * 0.0001);
    y = float(m_anchorY * 0.0001);
}

wxPoint CMarkWnd::LabelAnchorPixel()
{
    float x = 0, y = 0;
    LabelAnchor(x, y);
    ModelToWindow(x, y);
    return wxPoint(int(std::lround(x)), int(std::lround(y)));
}

void CMarkWnd::CancelLabel()
{
    if (!m_busy)
        return;
    if (CMarkData* task = GetMarkData())
        task->NullCurPieces();
    m_busy = false;
    Render(false);
}

void CMarkWnd::TextLabelLButtonDown(wxMouseEvent& event)
{
    CMarkData* task = GetMarkData();
    COneMark* mark = task ? task->GetCurMark() : nullptr;
    if (!mark)
        return;
    CCurMarkPieces list;
    if (!m_busy)
    {
        float x = float(event.GetX()), y = float(event.GetY());
        if (!WindowToModel(x, y) || !HitPlaced(*mark, x, y, list))
            return;
        m_anchorX = ToAnchor(x);
        m_anchorY = ToAnchor(y);
        m_busy = true;
        // The piece is drawn from the hand until the label is set.
        *task->GetCurPieces() = list;
        Render(false);
        return;
    }
    float a = 0, b = 0;
    LabelAnchor(a, b);
    if (HitPlaced(*mark, a, b, list))
    {
        const wxPoint anchor = LabelAnchorPixel();
        const float angle = TrackLabelAngle(anchor.x, anchor.y, event.GetX(), event.GetY());
        // The text dialog takes the mouse.
        if (HasCapture())
            ReleaseMouse();
        const wxString text =
            wxGetTextFromUser(_("Piece label:"), _("Input text"), list[0].method.label, this, -1, -1, true);
        if (!text.empty())
            mark->AddPieceLabel(list, text, angle, a - list[0].method.x, b - list[0].method.y);
    }
    CancelLabel();
}

void CMarkWnd::TextLabelRButtonDown(wxMouseEvent& event)
{
    if (m_busy)
    {
        CancelLabel();
        return;
    }
    COneMark* mark = GetCurMark();
    float x = float(event.GetX()), y = float(event.GetY());
    CCurMarkPieces list;
    if (!mark || !WindowToModel(x, y) || !HitPlaced(*mark, x, y, list) || list[0].method.label.empty())
        return;
    if (ShowMessageBox(_("Be sure to delete piece label ?"), _("Information"), wxYES_NO | wxICON_QUESTION, this) !=
        wxYES)
        return;
    mark->DeletePieceLabel(list);
    Render(false);
}

void CMarkWnd::TextLabelMouseMove(wxMouseEvent& event)
{
    if (!m_busy)
        return;
    const wxPoint anchor = LabelAnchorPixel();
    TrackLabelAngle(anchor.x, anchor.y, event.GetX(), event.GetY());
}

void CMarkWnd::TextLabelKey(int, bool pressed)
{
    if (pressed)
        CancelLabel();
}

float CMarkWnd::TrackLabelAngle(int ax, int ay, int mx, int my)
{
    SetToolCursor(wxS("LabelFlag.cur"));
    if (ax == mx && ay == my)
    {
        Render(false);
        return 0;
    }
    float x1 = float(ax), y1 = float(ay), x2 = float(mx), y2 = float(my);
    WindowToModel(x1, y1);
    WindowToModel(x2, y2);
    const float r = CMathOp::Dist(x1, y1, x2, y2);
    const float tol = PixelsToModel(SnapPixels);
    // Whether the mouse lies near the line through the first click in that
    // direction (degrees).
    const auto near = [&](double degrees) {
        const double t = degrees * M_PI / 180;
        return CMathOp::PtOnSegment(x2, y2, x1, y1, float(x1 + r * std::cos(t)), float(y1 + r * std::sin(t)), tol,
                                    true);
    };
    float angle = 0;
    if (near(0))
    {
        angle = x2 > x1 ? 0 : 180;
        SetToolCursor(wxS("pencursor_horz.cur"));
    }
    else if (near(90))
    {
        angle = y2 > y1 ? 90 : 270;
        SetToolCursor(wxS("pencursor_vert.cur"));
    }
    else if (near(45))
        angle = x2 > x1 && y2 > y1 ? 45 : 225;
    else if (near(135))
        angle = x2 < x1 && y2 > y1 ? 135 : 315;
    else
        angle = CMathOp::Angle(x1, y1, x2, y2, true);
    const double t = double(angle) * M_PI / 180;
    const float ex = float(x1 + r * std::cos(t)), ey = float(y1 + r * std::sin(t));
    RenderNoSwap();
    glColor3f(LineGrey, LineGrey, LineGrey);
    glBegin(GL_POINTS);
    glVertex2f(x1, y1);
    glEnd();
    glBegin(GL_LINES);
    glVertex2f(x1, y1);
    glVertex2f(ex, ey);
    glEnd();
    FlushAndSwap();
    return angle;
}
