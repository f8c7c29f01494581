// The marker canvas: the split-piece mode, which cuts a placed piece in two
// along a line dragged across it.
#include <cmath>

#include <wx/intl.h>

#include "garvel/foundation/MathOp.h"
#include "garvel/marker/CurMarkPiece.h"
#include "garvel/marker/CutInfo.h"
#include "garvel/marker/CutPiece.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceData.h"
#include "mark/canvas/CutPieceDlg.h"
#include "mark/canvas/MarkWnd.h"
#include "platform/MessageBox.h"

namespace {
// One eighth of a turn, and its inverse, in degrees.
constexpr double StepDegrees = 45;
// Snapping scales the angle by PerStep into eighths of a turn, rounds to the nearest, and
// multiplies back by StepDegrees; Radians then turns those degrees into the radians std::cos and
// std::sin take.
constexpr float PerStep = 0.022222223f;
constexpr double Radians = 0.017453292519943295;
} // namespace

// Turns a drag from window point p to q into a model line that starts at p, keeps the drag's
// length and points along the nearest multiple of 45 degrees. It returns false, after a redraw
// that wipes any line shown, when p and q are the same pixel.
bool CMarkWnd::CalcuCutLine(int px, int py, int qx, int qy, float& x1, float& y1, float& x2, float& y2)
{
    x1 = float(px);
    y1 = float(py);
    float ex = float(qx), ey = float(qy);
    WindowToModel(x1, y1);
    WindowToModel(ex, ey);
    if (px == qx && py == qy)
    {
        Render(false);
        return false;
    }
    const float d = CMathOp::Dist(x1, y1, ex, ey);
    const float a = CMathOp::Angle(x1, y1, ex, ey, true);
    // For example, an angle of 100 gives 100 × PerStep ≈ 2.22, which rounds to 2, so 90 degrees;
    // an angle of 113 gives 2.51, which rounds to 3, so 135 degrees.
    const double t = double(std::lround(a * PerStep)) * StepDegrees * Radians;
    x2 = float(x1 + d * std::cos(t));
    y2 = float(y1 + d * std::sin(t));
    return true;
}

void CMarkWnd::CutPieceMouseMove(wxMouseEvent& event)
{
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!event.LeftIsDown() || !CalcuCutLine(m_anchorX, m_anchorY, event.GetX(), event.GetY(), x1, y1, x2, y2))
        return;
    // The scene is drawn afresh before the red line, so each move replaces the last line instead
    // of leaving a trail.
    RenderNoSwap();
    glColor3f(1, 0, 0);
    glBegin(GL_LINES);
    glVertex2f(x1, y1);
    glVertex2f(x2, y2);
    glEnd();
    FlushAndSwap();
}

void CMarkWnd::CutPieceLButtonUp(wxMouseEvent& event)
{
    CMarkData* task = GetMarkData();
    COneMark* mark = task ? task->GetCurMark() : nullptr;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!mark || !CalcuCutLine(m_anchorX, m_anchorY, event.GetX(), event.GetY(), x1, y1, x2, y2))
        return;
    CURMARKPIECE found;
    // A line that finds no piece to split, or a piece whose data cannot be had, leads only to a
    // redraw.
    CPieceData* piece = mark->FindSplit(x1, y1, x2, y2, found) ? mark->GetPieceData(found, true) : nullptr;
    if (!piece)
    {
        Render(false);
        return;
    }
    CCutPieceDlg dialog(this, CCutPieceDlg::ID, _("Cut piece dialog"), wxDefaultPosition, wxSize(400, 300),
                        wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    dialog.SetCutLine(this, piece, x1, y1, x2, y2);
    if (dialog.ShowModal() == CCutPieceDlg::ID_OK)
    {
        // The dialog may have moved the line, so the piece is tested and cut on the line it
        // returns, not on the one dragged.
        dialog.GetCutLine(x1, y1, x2, y2);
        CCutInfo* cut = piece->CanSplit(x1, y1, x2, y2)
                            ? mark->GetCutPiece().AddCutInfo(mark, found, found.method, x1, y1, x2, y2,
                                                             dialog.GetSewWidth())
                            : nullptr;
        if (!cut)
            ShowMessageBox(_("Can not cut this piece !"), _("Information"), wxOK | wxICON_INFORMATION, this);
        else
        {
            // The halves take the whole piece's place in one undo step.
            CCurMarkPieces list;
            cut->CreateMarkInfo(&list, found.method.waiting);
            mark->AddMarkInfo(list);
            // The same list then carries only the whole piece, which is deleted after the halves
            // are in.
            list.Clear();
            list.Add(found);
            mark->DeleteMarkInfo(list, false);
            task->NullCurPieces();
            RefreshPanel(true, true);
        }
    }
    Render(false);
}

// A right click leaves the mode by sending the hand-mark command to the panel, as a menu choice
// would.
void CMarkWnd::CutPieceRButtonDown(wxMouseEvent&)
{
    SendToPanel(ID_HAND_MARK);
}
