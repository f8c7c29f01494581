// The marker canvas: the edge-line mode, which places, moves and deletes
// the lines across the cloth that mark where lays end.
#include <cmath>

#include <wx/intl.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include "garvel/foundation/NumberText.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/OneMark.h"
#include "mark/canvas/EdgeLineDlg.h"
#include "mark/canvas/MarkWnd.h"

namespace {
// How near (pixels) a line must be to the mouse to be picked or deleted.
constexpr float PickPixels = 12;
// The rubber line's width in pixels.
constexpr float RubberWidth = 3;
} // namespace

// Gives the index of the first line, in stored order, whose distance from model x comes to at most
// PickPixels on screen, or -1 when none is that close. The first line in reach wins, not the
// closest.
int CMarkWnd::NearestEdgeLine(const COneMark& mark, float x) const
{
    for (int i = 0; i < mark.GetEdgeLineCount(); ++i)
        if (ModelToPixels(std::fabs(mark.GetEdgeLine(i) - x)) <= PickPixels)
            return i;
    return -1;
}

// While the mode is busy, the anchors serve as the pick-up record: m_anchorX holds the index the
// line had and m_anchorY its position in thousandths. For example, 123.4567 is stored as 123456
// and put back as 123.456.
void CMarkWnd::CancelEdgeLine()
{
    // A picked-up line goes back where it was, to the thousandth.
    if (m_anchorX >= 0)
        if (COneMark* mark = GetCurMark())
            mark->AddEdgeLine(float(m_anchorY) * 0.001f);
    m_anchorX = NoEdgeLine;
    m_anchorY = NoEdgeLine;
    m_busy = false;
    Render(false);
}

void CMarkWnd::EdgeLineLButtonUp(wxMouseEvent& event)
{
    COneMark* mark = GetCurMark();
    float x = float(event.GetX()), y = float(event.GetY());
    if (!mark || !WindowToModel(x, y))
        return;
    // Clicks count only inside the cloth: right of 0, and between 0 and the width times 100, which
    // is the height the rubber line spans.
    const float width = mark->GetWidth() * 100;
    if (!(x > 0 && y > 0 && y < width))
        return;
    // The first click starts a placement: the mode turns busy, the rubber line shows at once, and
    // a line within reach is lifted off the marker to be placed again.
    if (!m_busy)
    {
        m_busy = true;
        EdgeLineMouseMove(event);
        m_anchorX = NoEdgeLine;
        m_anchorY = NoEdgeLine;
        const int near = NearestEdgeLine(*mark, x);
        if (near >= 0)
        {
            m_anchorX = near;
            m_anchorY = int(double(mark->GetEdgeLine(near)) * 1000);
            mark->DeleteEdgeLine(near);
            Render(false);
        }
        return;
    }
    // The second click asks for the lines, with the left distance filled in from the click's x to
    // two decimal places.
    CEdgeLineDlg dialog(this, CEdgeLineDlg::ID, _("Edge line"), wxDefaultPosition, wxSize(400, 300),
                        wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    dialog.GetLeftDist()->ChangeValue(CNumberText::Fixed(double(x), 2));
    if (dialog.ShowModal() == wxID_OK)
    {
        const int count = dialog.GetLineCount()->GetValue();
        float position = CEdgeLineDlg::ReadNumber(dialog.GetLeftDist()->GetValue());
        const float step = CEdgeLineDlg::ReadNumber(dialog.GetLineDist()->GetValue());
        // Lines go at position, position + step, and so on: a count of 3, a left distance of 100
        // and a step of 50 give lines at 100, 150 and 200.
        for (int k = 0; k < count; ++k)
        {
            mark->AddEdgeLine(position);
            position += step;
        }
        // The new lines take the place of a picked-up one.
        m_anchorX = NoEdgeLine;
    }
    // A cancelled dialog also ends here, and a line that was picked up goes back.
    CancelEdgeLine();
}

void CMarkWnd::EdgeLineMouseMove(wxMouseEvent& event)
{
    COneMark* mark = GetCurMark();
    float x = float(event.GetX()), y = float(event.GetY());
    if (!m_busy || !mark || !WindowToModel(x, y))
        return;
    RenderNoSwap();
    glLineWidth(RubberWidth);
    glColor3f(1, 0, 1);
    glBegin(GL_LINES);
    glVertex2f(x, 0);
    glVertex2f(x, mark->GetWidth() * 100);
    glEnd();
    // The width goes back to 1 so that later drawing is not thickened.
    glLineWidth(1);
    FlushAndSwap();
}

void CMarkWnd::EdgeLineRButtonDown(wxMouseEvent& event)
{
    COneMark* mark = GetCurMark();
    if (!mark)
        return;
    // During a placement a right click cancels it; otherwise the click deletes the line in reach
    // at once, with no dialog.
    if (m_busy)
    {
        CancelEdgeLine();
        return;
    }
    float x = float(event.GetX()), y = float(event.GetY());
    if (!WindowToModel(x, y) || !(x > 0 && y > 0 && y < mark->GetWidth() * 100))
        return;
    const int near = NearestEdgeLine(*mark, x);
    if (near < 0)
        return;
    mark->DeleteEdgeLine(near);
    Render(false);
}

void CMarkWnd::EdgeLineKey(int key, bool pressed)
{
    if (pressed && key == WXK_ESCAPE && m_busy)
        CancelEdgeLine();
}
