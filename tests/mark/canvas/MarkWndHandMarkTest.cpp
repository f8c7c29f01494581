// Hand marking and minimum move on the marker canvas, worked with mouse and
// key events handed to the canvas: picking, dropping, parking, the keys of
// the hand, putting down with the overlap depths, and nudging one piece.
#include <cmath>
#include <functional>
#include <iterator>
#include <memory>
#include <utility>

#include <X11/keysym.h>
#include <wx/utils.h>

#include "garvel/marker/Collision.h"
#include "garvel/marker/PieceMarkInfo.h"
#include "mark/app/MarkGrid.h"
#include "tests/mark/output/XInput.h"
#include "tests/mark/canvas/MarkWndFixture.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/WindowEvents.h"

namespace {
class HandMarkTest : public MarkWndTest
{
protected:
    // The shirt of three sets, Front M (12 by 6 cm with its seam) laid with
    // its right edge at 100 cm, and (unless told not) one more parked at
    // 300 cm.
    CMarkWnd* OpenMarked(bool parked = true)
    {
        const wxString shirt = SaveGarment("shirt.zid", {"M"}, {{"Front", Shell}});
        const wxString project = MakeProject("shirt.tmk", [&](CMarkDataManage& p) {
            CMarkData* task = p.GetMarkData();
            Plan(p, task, shirt, {{"M", 3}});
            COneMark* mark = task->GetMark(wxString::FromUTF8(Shell));
            PlaceEndingAt(task, mark, "Front", "M", 100);
            if (!parked)
                return;
            PlaceEndingAt(task, mark, "Front", "M", 300);
            mark->GetMarkInfo(0)->methods[1].waiting = true;
        });
        CMarkWnd* canvas = OpenCanvas(project);
        if (canvas)
        {
            // The history starts here.
            Mark()->SaveUndo();
            EXPECT_EQ(canvas->GetMode(), CMarkWnd::ID_HAND_MARK);
        }
        return canvas;
    }

    CPieceData* Front() { return Mark()->GetPieceInfo(0)->piece; }
    CCurMarkPieces* Hand() { return Task()->GetCurPieces(); }
    const PIECEMARKMETHOD& Placement(size_t i) { return Mark()->GetMarkInfo(0)->methods[i]; }

    // A Front taken from the grid, at (x, y): its marked count raised.
    CURMARKPIECE FromGrid(float x, float y)
    {
        CURMARKPIECE hand;
        static_cast<ONEPIECE&>(hand) = *Mark()->GetPieceInfo(0);
        hand.method.x = x;
        hand.method.y = y;
        Front()->SetMarked(Front()->GetMarked() + 1);
        return hand;
    }

    // The placement i of Front picked up.
    CURMARKPIECE Picked(size_t i)
    {
        CURMARKPIECE hand;
        static_cast<ONEPIECE&>(hand) = *Mark()->GetPieceInfo(0);
        hand.method = Placement(i);
        hand.index = int(i);
        return hand;
    }

    void Take(std::initializer_list<CURMARKPIECE> pieces)
    {
        CCurMarkPieces hand;
        for (const CURMARKPIECE& p : pieces)
            hand.Add(p);
        Task()->SetCurPieces(hand);
    }

    // A click on the left half of the grid's first cell (Front M).
    void GridClick()
    {
        CMarkGrid* grid = m_panel->GetMarkGrid();
        SendMouse(grid, wxEVT_LEFT_DOWN, 85, 70, true, false);
        SendMouse(grid, wxEVT_LEFT_UP, 85, 70, false, false);
    }

    void Click(wxPoint at, bool shift = false)
    {
        ShiftMouse(wxEVT_LEFT_DOWN, at, true, shift);
        ShiftMouse(wxEVT_LEFT_UP, at, false, shift);
    }

    void ShiftMouse(wxEventType type, wxPoint at, bool left, bool shift)
    {
        wxMouseEvent e = MouseEventFor(m_canvas, type, at.x, at.y, left, false);
        e.m_shiftDown = shift;
        m_canvas->GetEventHandler()->ProcessEvent(e);
    }

    // The char event of a key giving the character (the key code as GTK
    // gives it).
    void Char(wxChar c, int code)
    {
        wxKeyEvent key(wxEVT_CHAR);
        key.m_keyCode = code;
        key.m_uniChar = c;
        key.SetEventObject(m_canvas);
        m_canvas->GetEventHandler()->ProcessEvent(key);
    }

    // Whether one Undo brings the marker back to the snapshot.
    bool OneUndoBackTo(const std::string& before)
    {
        m_canvas->Undo();
        return Snapshot() == before;
    }

    // The pointer put over the canvas's pixel.
    void PointerTo(wxPoint at)
    {
        m_canvas->WarpPointer(at.x, at.y);
        Run(0.05);
    }

    // How many white pixels the screen shows in the box of half size r
    // around the pixel.
    int WhiteAround(wxPoint at, int rx, int ry)
    {
        Run(0.1);
        const std::vector<Rgb> shown = Shown();
        int white = 0;
        for (int y = std::max(0, at.y - ry); y <= std::min(m_size.y - 1, at.y + ry); ++y)
            for (int x = std::max(0, at.x - rx); x <= std::min(m_size.x - 1, at.x + rx); ++x)
            {
                const Rgb& c = ShownAt(shown, x, y);
                white += c[0] > 200 && c[1] > 200 && c[2] > 200 ? 1 : 0;
            }
        return white;
    }
};

// The place, turn and flags of a piece in hand, compared as a whole.
struct Lie
{
    float x, y, angle;
    int flags;
    bool operator==(const Lie& o) const
    {
        return std::fabs(x - o.x) < 1e-3f && std::fabs(y - o.y) < 1e-3f && std::fabs(angle - o.angle) < 1e-3f &&
               flags == o.flags;
    }
};

std::ostream& operator<<(std::ostream& os, const Lie& l)
{
    return os << "{" << l.x << ", " << l.y << ", " << l.angle << "°, flags " << l.flags << "}";
}

Lie LieOf(const CURMARKPIECE& p)
{
    return {p.method.x, p.method.y, p.method.angle, p.method.flags};
}
} // namespace

TEST_F(HandMarkTest, AGridPieceMovedAndClickedOntoEmptyClothIsPlacedOnceAndSaved)
{
    CMarkWnd* canvas = OpenMarked();
    ASSERT_NE(canvas, nullptr);
    const std::string before = Snapshot();
    CPieceData* front = Front();
    const int marked = front->GetMarked();

    GridClick();
    ASSERT_EQ(Hand()->GetCount(), 1u);
    EXPECT_EQ(front->GetMarked(), marked + 1);
    // The hand follows the mouse, its centre under the pointer.
    const wxPoint to = At(40, 45);
    Mouse(wxEVT_MOTION, to.x, to.y, false, false);
    EXPECT_NEAR(Hand()->Item(0).method.x, 40, canvas->PixelsToModel(1));
    EXPECT_NEAR(Hand()->Item(0).method.y, 45, canvas->PixelsToModel(1));

    Click(to);
    EXPECT_EQ(Hand()->GetCount(), 0u);
    ASSERT_EQ(Mark()->GetMarkInfo(0)->methods.GetCount(), 3u);
    const PIECEMARKMETHOD& dropped = Placement(2);
    EXPECT_GT(dropped.contourId, 0);
    EXPECT_FALSE(dropped.waiting);
    // It settles near where it was let go.
    EXPECT_NEAR(dropped.x, 40, 5);
    EXPECT_NEAR(dropped.y, 45, 5);
    EXPECT_EQ(Mark()->GetMarkPieceCount(), 2);
    EXPECT_EQ(front->GetMarked(), marked + 1);
    EXPECT_EQ(Figures(m_panel)[CMarkPanel::MARKED], "2");
    EXPECT_TRUE(canvas->CanUndo());

    const wxString saved = dir.WxFile("saved.tmk");
    ASSERT_TRUE(Project().Save(saved));
    CMarkDataManage reopened;
    ASSERT_TRUE(reopened.Load(saved));
    COneMark* mark = reopened.GetMarkData()->GetMark(wxString::FromUTF8(Shell));
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->GetMarkPieceCount(), 2);
    ASSERT_EQ(mark->GetMarkInfo(0)->methods.GetCount(), 3u);
    EXPECT_EQ(mark->GetMarkInfo(0)->methods[2].contourId, dropped.contourId);

    EXPECT_TRUE(OneUndoBackTo(before));
}

TEST_F(HandMarkTest, ClicksPickOrRelayAndBandsPickEveryPlacementTheyTouch)
{
    CMarkWnd* canvas = OpenMarked();
    ASSERT_NE(canvas, nullptr);
    CPieceData* front = Front();
    const int marked = front->GetMarked();
    const wxPoint empty = At(40, 45);

    // Three pixels is still a click: on empty cloth it picks nothing.
    ShiftMouse(wxEVT_LEFT_DOWN, empty, true, false);
    Mouse(wxEVT_MOTION, empty.x + 3, empty.y, true, false);
    ShiftMouse(wxEVT_LEFT_UP, empty + wxPoint(3, 0), false, false);
    EXPECT_EQ(Hand()->GetCount(), 0u);

    // With relay on, the same click brings the next piece of the grid's
    // last pick; with it off, nothing.
    GridClick();
    Key(WXK_ESCAPE);
    ASSERT_EQ(Hand()->GetCount(), 0u);
    EXPECT_EQ(front->GetMarked(), marked);
    PanelCommand(m_panel, 10080);
    ASSERT_TRUE(canvas->IsRelay());
    Click(empty);
    ASSERT_EQ(Hand()->GetCount(), 1u);
    EXPECT_EQ(Hand()->Item(0).piece, front);
    EXPECT_EQ(Hand()->Item(0).index, -1);
    EXPECT_EQ(front->GetMarked(), marked + 1);
    Key(WXK_ESCAPE);
    PanelCommand(m_panel, 10080);
    Click(empty);
    EXPECT_EQ(Hand()->GetCount(), 0u);

    // A click on a placement picks it.
    Click(At(94, 4));
    ASSERT_EQ(Hand()->GetCount(), 1u);
    EXPECT_EQ(Hand()->Item(0).index, 0);
    Key(WXK_ESCAPE);
    EXPECT_EQ(front->GetMarked(), marked);

    // A band of four pixels or more picks whatever it touches, the parked
    // piece too, and the pointer goes to their mean centre.
    canvas->SetZoom(0.3f);
    const wxPoint from = At(60, 60), to = At(310, 3);
    ShiftMouse(wxEVT_LEFT_DOWN, from, true, false);
    Mouse(wxEVT_MOTION, to.x, to.y, true, false);
    ShiftMouse(wxEVT_LEFT_UP, to, false, false);
    ASSERT_EQ(Hand()->GetCount(), 2u);
    EXPECT_EQ(Hand()->Item(0).index + Hand()->Item(1).index, 1);
    EXPECT_NE(Hand()->Item(0).method.waiting, Hand()->Item(1).method.waiting);
    const float cx = (Placement(0).x + Placement(1).x) / 2, cy = (Placement(0).y + Placement(1).y) / 2;
    Run(0.1);
    const wxPoint pointer = canvas->ScreenToClient(wxGetMousePosition());
    const wxPoint mean = At(cx, cy);
    EXPECT_LE(std::abs(pointer.x - mean.x), 1);
    EXPECT_LE(std::abs(pointer.y - mean.y), 1);
    Key(WXK_ESCAPE);

    // A band of four pixels over empty cloth picks nothing.
    ShiftMouse(wxEVT_LEFT_DOWN, empty, true, false);
    ShiftMouse(wxEVT_LEFT_UP, empty + wxPoint(4, 0), false, false);
    EXPECT_EQ(Hand()->GetCount(), 0u);
}

TEST_F(HandMarkTest, DropsBeyondTheEndParkAndADropWithoutPlaceKeepsTheHand)
{
    CMarkWnd* canvas = OpenMarked();
    ASSERT_NE(canvas, nullptr);
    canvas->SetZoom(0.5f);
    CPieceData* front = Front();
    const int willMarked = Mark()->GetWillMarked(front);
    const int placed = Mark()->GetMarkPieceCount();

    // The marker ends at 100 cm: a left edge at 114 cm is beyond it by more
    // than 10 cm.
    GridClick();
    const wxPoint far = At(120, 45);
    Mouse(wxEVT_MOTION, far.x, far.y, false, false);
    const float x = Hand()->Item(0).method.x, y = Hand()->Item(0).method.y;
    Click(far);
    EXPECT_EQ(Hand()->GetCount(), 0u);
    ASSERT_EQ(Mark()->GetMarkInfo(0)->methods.GetCount(), 3u);
    EXPECT_TRUE(Placement(2).waiting);
    // Parked where it was let go, without a collision test.
    EXPECT_FLOAT_EQ(Placement(2).x, x);
    EXPECT_FLOAT_EQ(Placement(2).y, y);
    EXPECT_EQ(Mark()->GetWillMarked(front), willMarked + 1);
    EXPECT_EQ(Mark()->GetMarkPieceCount(), placed);

    // On a cloth 3 cm wide a piece 6 cm high finds no place.
    Mark()->SetWidth(0.03f);
    canvas->FitGlobal();
    const std::string before = Snapshot();
    Take({FromGrid(0, 0)});
    const wxPoint narrow = At(40, 1.5f);
    Mouse(wxEVT_MOTION, narrow.x, narrow.y, false, false);
    const Lie held = LieOf(Hand()->Item(0));
    Click(narrow);
    ASSERT_EQ(Hand()->GetCount(), 1u);
    EXPECT_EQ(LieOf(Hand()->Item(0)), held);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(HandMarkTest, TurnKeysFollowTheMarkersDirection)
{
    CMarkWnd* canvas = OpenMarked();
    ASSERT_NE(canvas, nullptr);
    Mark()->SetRotateDelta(5);

    // Double direction: angles add once the turn flag is set.
    Mark()->SetDirect(1);
    Take({FromGrid(40, 45)});
    Key('A');
    EXPECT_EQ(LieOf(Hand()->Item(0)), (Lie{40, 45, -90, 1}));
    Key('a');
    EXPECT_EQ(LieOf(Hand()->Item(0)), (Lie{40, 45, -180, 1}));
    // '+' and '-' by the turn step, from the char event or the keypad; the
    // key-down of '-' alone does nothing (its char event follows).
    Char('+', '=');
    EXPECT_FLOAT_EQ(Hand()->Item(0).method.angle, -185);
    Char('-', '-');
    EXPECT_FLOAT_EQ(Hand()->Item(0).method.angle, -180);
    Key('-');
    EXPECT_FLOAT_EQ(Hand()->Item(0).method.angle, -180);
    Key(WXK_NUMPAD_ADD);
    Char('+', WXK_NUMPAD_ADD);
    EXPECT_FLOAT_EQ(Hand()->Item(0).method.angle, -185);
    Key(WXK_NUMPAD_SUBTRACT);
    EXPECT_FLOAT_EQ(Hand()->Item(0).method.angle, -180);

    // Two pieces turn as a group about their mean centre, each by itself.
    Take({FromGrid(30, 45), FromGrid(50, 45)});
    Key('S');
    EXPECT_EQ(LieOf(Hand()->Item(0)), (Lie{40, 35, 90, 1}));
    EXPECT_EQ(LieOf(Hand()->Item(1)), (Lie{40, 55, 90, 1}));
    for (int key : {'Q', 'W', 'Z', 'X'})
    {
        const float angle = Hand()->Item(0).method.angle;
        Key(key);
        EXPECT_FLOAT_EQ(Hand()->Item(0).method.angle - angle, key == 'Q' ? -45 : key == 'W' ? 45 : key == 'Z' ? -180 : 180)
            << char(key);
    }
    // No mirrors but in the mirror direction.
    const Lie first = LieOf(Hand()->Item(0));
    Key('H');
    Key('v');
    EXPECT_EQ(LieOf(Hand()->Item(0)), first);

    // Single direction: only the fine turn.
    Mark()->SetDirect(0);
    Take({FromGrid(40, 45)});
    for (int key : {'A', 'a', 'S', 's', 'Q', 'q', 'W', 'w', 'Z', 'z', 'X', 'x', 'H', 'V'})
        Key(key);
    EXPECT_EQ(LieOf(Hand()->Item(0)), (Lie{40, 45, 0, 0}));
    Char('-', '-');
    EXPECT_EQ(LieOf(Hand()->Item(0)), (Lie{40, 45, 5, 1}));
    // Keys that are not the mode's change nothing.
    Key('K');
    Key(WXK_F2);
    EXPECT_EQ(LieOf(Hand()->Item(0)), (Lie{40, 45, 5, 1}));
    Key(WXK_ESCAPE);
}

TEST_F(HandMarkTest, MirrorZoomAndResetKeys)
{
    CMarkWnd* canvas = OpenMarked();
    ASSERT_NE(canvas, nullptr);
    Mark()->SetDirect(2);

    // One piece: H and V toggle only its own flags.
    Take({FromGrid(40, 45)});
    Key('H');
    EXPECT_EQ(LieOf(Hand()->Item(0)), (Lie{40, 45, 0, 2}));
    Key('v');
    EXPECT_EQ(LieOf(Hand()->Item(0)), (Lie{40, 45, 0, 6}));
    Key('h');
    EXPECT_EQ(LieOf(Hand()->Item(0)), (Lie{40, 45, 0, 4}));

    // Two: the centres swap across the mean x, the vertical mirror flips,
    // and each turns half round (its angle negated first when turned).
    CURMARKPIECE turned = FromGrid(50, 40);
    turned.method.flags = 1;
    turned.method.angle = 30;
    Take({FromGrid(30, 45), turned});
    Key('H');
    EXPECT_EQ(LieOf(Hand()->Item(0)), (Lie{50, 45, 180, 5}));
    EXPECT_EQ(LieOf(Hand()->Item(1)), (Lie{30, 40, 150, 5}));
    // V across the mean y, the horizontal mirror flag.
    Key('V');
    EXPECT_EQ(LieOf(Hand()->Item(0)), (Lie{50, 40, 0, 7}));
    EXPECT_EQ(LieOf(Hand()->Item(1)), (Lie{30, 45, 30, 7}));
    // A mean on the cloth's edge (y 0) or start (x 0) mirrors all the same.
    Take({FromGrid(30, 5), FromGrid(50, -5)});
    Key('H');
    EXPECT_EQ(LieOf(Hand()->Item(0)), (Lie{50, 5, 180, 5}));
    Take({FromGrid(-10, 40), FromGrid(10, 50)});
    Key('V');
    EXPECT_EQ(LieOf(Hand()->Item(0)), (Lie{-10, 50, 180, 3}));

    // F without an upper bound, D down to 0.01.
    PointerTo(At(60, 50));
    canvas->SetZoom(25);
    Key('F');
    EXPECT_FLOAT_EQ(canvas->GetZoom(), 25.05f);
    canvas->SetZoom(0.07f);
    Key('d');
    EXPECT_NEAR(canvas->GetZoom(), 0.02f, 1e-6f);
    Key('D');
    EXPECT_FLOAT_EQ(canvas->GetZoom(), 0.01f);
    Key('D');
    EXPECT_FLOAT_EQ(canvas->GetZoom(), 0.01f);
    Key('f');
    EXPECT_FLOAT_EQ(canvas->GetZoom(), 0.06f);

    // R: one piece comes to the mouse without turn or mirrors.
    canvas->FitWidth();
    const wxPoint mouse = At(60, 50);
    PointerTo(mouse);
    Take({turned});
    Key('R');
    const float pixel = canvas->PixelsToModel(1);
    EXPECT_NEAR(Hand()->Item(0).method.x, 60, pixel);
    EXPECT_NEAR(Hand()->Item(0).method.y, 50, pixel);
    EXPECT_EQ(Hand()->Item(0).method.flags, 0);
    EXPECT_EQ(Hand()->Item(0).method.angle, 0);
    // The reset piece command reaches it from any mode.
    Hand()->Item(0).method.flags = 3;
    PanelCommand(m_panel, CMarkWnd::ID_MEASURE);
    Take({turned});
    PanelCommand(m_panel, CMarkPanel::ID_RESET_PIECE);
    EXPECT_EQ(Hand()->Item(0).method.flags, 0);
    PanelCommand(m_panel, CMarkWnd::ID_HAND_MARK);
    // With an empty hand nothing changes.
    Task()->NullCurPieces();
    const std::string before = Snapshot();
    Key('R');
    EXPECT_EQ(Hand()->GetCount(), 0u);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(HandMarkTest, EnterPutsDownOverlapsAndShowsTheirDepth)
{
    CMarkWnd* canvas = OpenMarked();
    ASSERT_NE(canvas, nullptr);
    const std::string before = Snapshot();
    // Two Fronts 12 cm long, 10 cm apart: they overlap by 2 cm.
    Take({FromGrid(40, 45), FromGrid(50, 45)});
    Key(WXK_RETURN);
    EXPECT_EQ(Hand()->GetCount(), 0u);
    ASSERT_EQ(Mark()->GetMarkInfo(0)->methods.GetCount(), 4u);
    EXPECT_FLOAT_EQ(Placement(2).x, 40);
    EXPECT_FLOAT_EQ(Placement(3).x, 50);
    EXPECT_GT(Placement(2).contourId, 0);
    EXPECT_GT(Placement(3).contourId, 0);
    EXPECT_EQ(Mark()->GetMarkPieceCount(), 3);
    EXPECT_EQ(Figures(m_panel)[CMarkPanel::MARKED], "3");

    // The depth the marker's engine measures between the two, and where.
    CCollision all = Mark()->GetCollision();
    CContour first, second;
    for (const CContour& c : *all.GetContours())
    {
        if (c.id == Placement(2).contourId)
            first = c;
        if (c.id == Placement(3).contourId)
            second = c;
    }
    CCollision one, other;
    one.EnableFastCollision(false);
    one.EnableCalcuDepth(true);
    one.AddContour(first);
    other.AddContour(second);
    ASSERT_TRUE(one.Collide(other, true));
    ASSERT_EQ(one.GetCollisionInfo()->size(), 1u);
    const CCollidingContours& pair = one.GetCollisionInfo()->front();
    // Side by side on one line, the overlap is as deep as it is wide.
    EXPECT_NEAR(pair.depth, 2, 1e-4);
    const float mx = (pair.depthStart.x + pair.depthEnd.x) / 2, my = (pair.depthStart.y + pair.depthEnd.y) / 2;
    const wxString text = wxString::Format(wxS("%.2f"), double(pair.depth) * 10) + wxGetTranslation("MM");

    // On the screen until the next render: that depth in millimetres, white,
    // 20 pixels high, at the middle of the points it was measured between,
    // exactly as drawn here over the same scene.
    Run(0.1);
    const std::vector<Rgb> shown = Shown();
    canvas->RenderNoSwap();
    glColor3f(1, 1, 1);
    canvas->DrawTextCentred(mx, my, text, canvas->PixelsToModel(20));
    const wxPoint middle = At(mx, my);
    int white = 0, differ = 0, top = m_size.y, bottom = -1;
    for (int y = std::max(0, middle.y - 20); y <= std::min(m_size.y - 1, middle.y + 20); ++y)
        for (int x = std::max(0, middle.x - 100); x <= std::min(m_size.x - 1, middle.x + 100); ++x)
        {
            const Rgb& c = ShownAt(shown, x, y);
            differ += c != Drawn(x, y) ? 1 : 0;
            if (c[0] > 200 && c[1] > 200 && c[2] > 200)
            {
                ++white;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    EXPECT_GT(white, 30);
    EXPECT_EQ(differ, 0);
    EXPECT_LE(bottom - top, 21);
    EXPECT_GE(bottom - top, 10);
    canvas->Render(false);
    EXPECT_LT(WhiteAround(middle, 100, 20), white / 2);
    EXPECT_TRUE(OneUndoBackTo(before));
}

TEST_F(HandMarkTest, DeleteEscapeAndCopyCountWhatTheyTake)
{
    CMarkWnd* canvas = OpenMarked();
    ASSERT_NE(canvas, nullptr);
    CPieceData* front = Front();
    const std::string before = Snapshot();
    const int marked = front->GetMarked(), waiting = front->GetWillMarked();
    ASSERT_EQ(marked, 1);
    ASSERT_EQ(waiting, 1);

    // Escape gives back only the grid piece; the picked one stays placed.
    Take({FromGrid(40, 45), Picked(0)});
    Key(WXK_ESCAPE);
    EXPECT_EQ(Hand()->GetCount(), 0u);
    EXPECT_EQ(front->GetMarked(), marked);
    EXPECT_EQ(Snapshot(), before);
    // The right button is Escape.
    Take({FromGrid(40, 45)});
    Mouse(wxEVT_RIGHT_DOWN, 10, 10, false, true);
    EXPECT_EQ(Hand()->GetCount(), 0u);
    EXPECT_EQ(front->GetMarked(), marked);

    // C: copies of the picked pieces short of their total follow the mouse;
    // the picked ones stay where they are.
    Take({Picked(0)});
    Key('C');
    ASSERT_EQ(Hand()->GetCount(), 1u);
    EXPECT_EQ(Hand()->Item(0).index, -1);
    EXPECT_EQ(Hand()->Item(0).method.contourId, 0);
    EXPECT_EQ(front->GetMarked(), marked + 1);
    const wxPoint to = At(40, 45);
    Mouse(wxEVT_MOTION, to.x, to.y, false, false);
    EXPECT_NEAR(Hand()->Item(0).method.x, 40, canvas->PixelsToModel(1));
    Key(WXK_ESCAPE);
    EXPECT_EQ(front->GetMarked(), marked);
    EXPECT_EQ(Snapshot(), before);
    // Nothing is copied of parked pieces, grid pieces or pieces at their
    // total.
    Take({Picked(1)});
    Key('c');
    EXPECT_EQ(Hand()->Item(0).index, 1);
    front->SetTotal(front->GetMarked());
    Take({Picked(0)});
    Key('C');
    EXPECT_EQ(Hand()->Item(0).index, 0);
    front->SetTotal(3);
    Task()->NullCurPieces();

    // Delete: the parked picked piece lowers the waiting count, the placed
    // one and the grid piece the marked count; one undo step.
    Take({Picked(0), Picked(1), FromGrid(40, 45)});
    ASSERT_EQ(front->GetMarked(), marked + 1);
    Key(WXK_DELETE);
    EXPECT_EQ(Hand()->GetCount(), 0u);
    EXPECT_EQ(front->GetWillMarked(), waiting - 1);
    EXPECT_EQ(front->GetMarked(), marked - 1);
    EXPECT_EQ(Mark()->GetMarkInfoCount(), 0);
    EXPECT_EQ(Figures(m_panel)[CMarkPanel::MARKED], "0");
    EXPECT_TRUE(OneUndoBackTo(before));
}

TEST_F(HandMarkTest, CountsFollowThePiecesBetweenPlacedParkedAndHand)
{
    CMarkWnd* canvas = OpenMarked();
    ASSERT_NE(canvas, nullptr);
    canvas->SetZoom(0.3f);
    CPieceData* front = Front();
    // What the marker and the hand hold: the placed instances and the
    // grid's pieces in hand marked, the parked ones waiting.
    const auto agree = [&](const std::string& done) {
        int fromGrid = 0;
        for (size_t k = 0; k < Hand()->GetCount(); ++k)
            fromGrid += Hand()->Item(k).index < 0 ? 1 : 0;
        EXPECT_EQ(front->GetMarked(), Mark()->GetMarked(front) + fromGrid) << "after " << done;
        EXPECT_EQ(front->GetWillMarked(), Mark()->GetWillMarked(front)) << "after " << done;
    };
    // A click on the first placement parked or not.
    const auto pick = [&](bool parked) {
        const PIECEMARKINFO* info = Mark()->GetMarkInfo(0);
        for (size_t i = 0; info && i < info->methods.GetCount(); ++i)
            if (info->methods[i].waiting == parked)
            {
                Click(At(info->methods[i].x, info->methods[i].y));
                return;
            }
        ADD_FAILURE() << "nothing " << (parked ? "parked" : "placed") << " to pick";
    };
    wxPoint pointer;
    const auto moveTo = [&](float x, float y) {
        pointer = At(x, y);
        Mouse(wxEVT_MOTION, pointer.x, pointer.y, false, false);
    };
    // g: a Front from the grid; P, O: the parked or the placed one picked;
    // n, f: the hand moved over empty cloth or well beyond the end; c: a
    // click there, which drops; e: Enter; C: copy; x: Escape; d: Delete;
    // u, r: undo and redo.
    const auto step = [&](char c) {
        switch (c)
        {
        case 'g':
            GridClick();
            break;
        case 'P':
        case 'O':
            pick(c == 'P');
            break;
        case 'n':
            moveTo(40, 45);
            break;
        case 'f':
            moveTo(200, 45);
            break;
        case 'c':
            Click(pointer);
            break;
        case 'e':
            Key(WXK_RETURN);
            break;
        case 'C':
            Key('C');
            break;
        case 'x':
            Key(WXK_ESCAPE);
            break;
        case 'd':
            Key(WXK_DELETE);
            break;
        case 'u':
            canvas->Undo();
            break;
        case 'r':
            canvas->Redo();
            break;
        default:
            ADD_FAILURE() << "no step " << c;
        }
    };
    const std::string start = Snapshot();
    for (const char* sequence : {"gfc", "Pnc", "Ofc", "Pe", "gfcPe", "gncOfcPnc", "gfcur", "Ofcuurr", "OCfc",
                                 "Pfc", "Pnx", "gfcPd", "gePfcOe", "gfcPnCx"})
    {
        SCOPED_TRACE(sequence);
        std::string done;
        for (const char* c = sequence; *c; ++c)
        {
            step(*c);
            done += *c;
            agree(done);
        }
        // Back to the marker as opened for the next sequence.
        Key(WXK_ESCAPE);
        while (canvas->CanUndo())
            canvas->Undo();
        ASSERT_EQ(Snapshot(), start);
        agree("going back");
    }
}

TEST_F(HandMarkTest, ShiftSlidesFromTheAnchorTowardsTheRelease)
{
    CMarkWnd* canvas = OpenMarked();
    ASSERT_NE(canvas, nullptr);
    // Front in hand at (40, 45): Shift held, pressed there and let go to
    // the left; it slides left until it meets the cloth's start.
    GridClick();
    const wxPoint at = At(40, 45);
    Mouse(wxEVT_MOTION, at.x, at.y, false, false);
    const Lie held = LieOf(Hand()->Item(0));
    ShiftMouse(wxEVT_LEFT_DOWN, at, true, true);
    // The anchor stays where it was with Shift held.
    ShiftMouse(wxEVT_LEFT_DOWN, at + wxPoint(30, 0), true, true);
    EXPECT_EQ(canvas->GetAnchor(), at);
    // The slide line shows once the mouse is 10 pixels away.
    canvas->Render(false);
    Run(0.1);
    const std::vector<Rgb> plain = Shown();
    const wxPoint near = at - wxPoint(9, 0), away = at - wxPoint(120, 0);
    ShiftMouse(wxEVT_MOTION, near, true, true);
    Run(0.1);
    const std::vector<Rgb> shortLine = Shown();
    ShiftMouse(wxEVT_MOTION, away, true, true);
    Run(0.1);
    const std::vector<Rgb> longLine = Shown();
    // In the inverse of the blue background: a dot at the anchor, and the
    // line only once the mouse is 10 pixels away.
    EXPECT_TRUE(IsYellow(ShownAt(shortLine, at.x, at.y)));
    for (int dx = 4; dx <= 8; ++dx)
        EXPECT_EQ(ShownAt(shortLine, at.x - dx, at.y), ShownAt(plain, at.x - dx, at.y)) << dx;
    const wxPoint between = at - wxPoint(80, 0);
    EXPECT_FALSE(IsYellow(ShownAt(plain, between.x, between.y)));
    EXPECT_TRUE(IsYellow(ShownAt(longLine, between.x, between.y)));
    // The hand did not follow.
    EXPECT_EQ(LieOf(Hand()->Item(0)), held);
    ShiftMouse(wxEVT_LEFT_UP, away, false, true);
    ASSERT_EQ(Hand()->GetCount(), 0u);
    // Slid along y = 45 to the start of the cloth.
    EXPECT_LT(Placement(2).x, 10);
    EXPECT_NEAR(Placement(2).y, 45, 0.5);
}

TEST_F(HandMarkTest, PiecesWhoseGarmentWentAwayAreSkipped)
{
    CMarkWnd* canvas = OpenMarked();
    ASSERT_NE(canvas, nullptr);
    Mark()->SetDirect(2);
    CURMARKPIECE gone = FromGrid(60, 45);
    gone.piece = nullptr;
    Take({FromGrid(40, 45), gone});
    Key('A');
    Key('H');
    canvas->Render(false);
    EXPECT_EQ(LieOf(Hand()->Item(1)), (Lie{60, 45, 0, 0}));
    Key(WXK_ESCAPE);
    // Keys with an empty hand touch nothing.
    const std::string before = Snapshot();
    for (int key : {int('A'), int('H'), int('C'), int(WXK_RETURN), int(WXK_DELETE), int('+')})
        Key(key);
    Mouse(wxEVT_MOTION, 50, 50, false, false);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(HandMarkTest, MinimumMoveNudgesOnePieceAndRecordsOnRelease)
{
    CMarkWnd* canvas = OpenMarked();
    ASSERT_NE(canvas, nullptr);
    canvas->SetZoom(0.3f);
    Mark()->SetMoveDelta(0.3f);
    PanelCommand(m_panel, CMarkWnd::ID_MINIM_MOVE);
    ASSERT_EQ(canvas->GetMode(), CMarkWnd::ID_MINIM_MOVE);
    EXPECT_EQ(canvas->GetHelpText(), wxGetTranslation("Minum move tool tip"));

    // A click on the parked piece picks nothing, on the placed one it.
    Click(At(294, 4));
    EXPECT_EQ(Hand()->GetCount(), 0u);
    Key(WXK_RIGHT);
    Key(WXK_RIGHT, false);
    Click(At(94, 4));
    ASSERT_EQ(Hand()->GetCount(), 1u);
    EXPECT_EQ(Hand()->Item(0).index, 0);
    const float x = Placement(0).x, y = Placement(0).y;

    std::string before = Snapshot();
    Key(WXK_RIGHT);
    Key(WXK_RIGHT, false);
    EXPECT_FLOAT_EQ(Placement(0).x, x + 0.3f);
    EXPECT_FLOAT_EQ(Placement(0).y, y);
    ASSERT_EQ(Hand()->GetCount(), 1u);
    const std::string moved = Snapshot();
    EXPECT_TRUE(OneUndoBackTo(before));
    canvas->Redo();
    EXPECT_EQ(Snapshot(), moved);

    // Auto-repeat: three presses, one release, one step.
    Click(At(94, 4));
    before = Snapshot();
    for (int i = 0; i < 3; ++i)
        Key(WXK_DOWN);
    EXPECT_EQ(Snapshot(), before);
    Key(WXK_DOWN, false);
    EXPECT_FLOAT_EQ(Placement(0).y, y - 0.9f);
    EXPECT_TRUE(OneUndoBackTo(before));
    Click(At(94, 4));
    Key(WXK_UP);
    Key(WXK_UP, false);
    EXPECT_FLOAT_EQ(Placement(0).y, y + 0.3f);
    Key(WXK_LEFT);
    Key(WXK_LEFT, false);
    EXPECT_FLOAT_EQ(Placement(0).x, x + 0.3f - 0.3f);

    // Into the parked piece's neighbour: a Front laid 11 cm to the left,
    // then the picked one nudged into it; the overlap is recorded and shown.
    Task()->NullCurPieces();
    PlaceEndingAt(Task(), Mark(), "Front", "M", 89.5f);
    Mark()->UpdateCollision();
    Click(At(94, 4));
    ASSERT_EQ(Hand()->GetCount(), 1u);
    Mark()->SetMoveDelta(1);
    Key(WXK_LEFT);
    Key(WXK_LEFT, false);
    EXPECT_FLOAT_EQ(Placement(0).x, x - 1 + 0.3f - 0.3f);
    EXPECT_GT(WhiteAround(At(88.25f, 4), 60, 10), 30);

    // Escape or the right button: hand marking with an empty hand.
    Key(WXK_ESCAPE);
    EXPECT_EQ(canvas->GetMode(), CMarkWnd::ID_HAND_MARK);
    EXPECT_EQ(Hand()->GetCount(), 0u);
    PanelCommand(m_panel, CMarkWnd::ID_MINIM_MOVE);
    Click(At(94, 4));
    ASSERT_EQ(Hand()->GetCount(), 1u);
    Mouse(wxEVT_RIGHT_DOWN, 10, 10, false, true);
    EXPECT_EQ(canvas->GetMode(), CMarkWnd::ID_HAND_MARK);
    EXPECT_EQ(Hand()->GetCount(), 0u);
    EXPECT_EQ(Mark()->GetMarkPieceCount(), 2);
}

TEST_F(HandMarkTest, RealKeysTurnByTheCharAndTheKeypadAndTheArrowsKeepTheFocus)
{
    CMarkWnd* canvas = OpenMarked();
    ASSERT_NE(canvas, nullptr);
    XInput input;
    ASSERT_TRUE(input.IsOpen());
    Mark()->SetDirect(1);
    Mark()->SetRotateDelta(5);
    Mark()->SetMoveDelta(0.5f);
    const wxPoint over = canvas->ClientToScreen(At(40, 45));
    input.MoveTo(over.x, over.y);
    canvas->SetFocus();
    Run(0.2);
    Take({FromGrid(40, 45)});
    const auto angle = [this] { return Hand()->Item(0).method.angle; };
    const auto press = [&](std::initializer_list<unsigned long> keys, float expected) {
        for (unsigned long k : keys)
            input.Key(k, true);
        for (auto k = std::rbegin(keys); k != std::rend(keys); ++k)
            input.Key(*k, false);
        Run(2, [&] { return std::fabs(angle() - expected) < 1e-3f; });
        Run(0.1);
        EXPECT_FLOAT_EQ(angle(), expected);
    };
    // Shift and '=' give '+'; '-' once, not twice; the keypad's own.
    press({XK_Shift_L, XK_equal}, -5);
    press({XK_minus}, 0);
    press({XK_KP_Add}, -5);
    press({XK_KP_Subtract}, 0);
    press({XK_a}, -90);
    Key(WXK_ESCAPE);

    // An arrow in minimum move moves the piece and leaves the focus here.
    PanelCommand(m_panel, CMarkWnd::ID_MINIM_MOVE);
    Click(At(94, 4));
    ASSERT_EQ(Hand()->GetCount(), 1u);
    const float x = Placement(0).x;
    input.Key(XK_Right, true);
    input.Key(XK_Right, false);
    Run(2, [&] { return Placement(0).x != x; });
    EXPECT_FLOAT_EQ(Placement(0).x, x + 0.5f);
    Run(0.1);
    EXPECT_EQ(wxWindow::FindFocus(), canvas);
}

TEST_F(HandMarkTest, KeysWithControlOrAltGoPastTheCanvasToTheMenus)
{
    CMarkWnd* canvas = OpenMarked();
    ASSERT_NE(canvas, nullptr);
    XInput input;
    ASSERT_TRUE(input.IsOpen());
    MessageBoxRecorder boxes(wxNO);
    // Turns and zooms would show if the letters reached the hand.
    Mark()->SetDirect(1);
    const wxPoint over = canvas->ClientToScreen(At(40, 45));
    input.MoveTo(over.x, over.y);
    canvas->SetFocus();
    Run(0.2);
    // Counted where the frame can still reach it after the test.
    const auto menusOpened = std::make_shared<int>(0);
    m_frame->Bind(wxEVT_MENU_OPEN, [menusOpened](wxMenuEvent& e) {
        ++*menusOpened;
        e.Skip();
    });
    const auto press = [&](std::initializer_list<unsigned long> keys, const std::function<bool()>& done) {
        for (unsigned long k : keys)
            input.Key(k, true);
        for (auto k = std::rbegin(keys); k != std::rend(keys); ++k)
            input.Key(*k, false);
        Run(3, done);
        Run(0.1);
    };

    // A Front put down, held again, and the project saved with Ctrl+S.
    Take({FromGrid(40, 45)});
    Key(WXK_RETURN);
    const std::string placed = Snapshot();
    Click(At(40, 45));
    ASSERT_EQ(Hand()->GetCount(), 1u);
    // The pointer jumped to its centre: only a turn would change it.
    const auto turn = [this] { return std::make_pair(Hand()->Item(0).method.angle, Hand()->Item(0).method.flags); };
    const auto held = turn();
    const float zoom = canvas->GetZoom();
    const auto savedPlacements = [&] {
        CMarkDataManage saved;
        if (!saved.Load(Project().GetFile()))
            return size_t(0);
        COneMark* mark = saved.GetMarkData()->GetMark(wxString::FromUTF8(Shell));
        return mark && mark->GetMarkInfo(0) ? mark->GetMarkInfo(0)->methods.GetCount() : size_t(0);
    };
    ASSERT_EQ(savedPlacements(), 2u);
    press({XK_Control_L, XK_s}, [&] { return savedPlacements() == 3u; });
    EXPECT_EQ(savedPlacements(), 3u);
    ASSERT_EQ(Hand()->GetCount(), 1u);
    EXPECT_EQ(turn(), held);

    // Ctrl+Z undoes the Front put down (and empties the hand), rather than
    // turning it.
    press({XK_Control_L, XK_z}, [&] { return Snapshot() != placed; });
    EXPECT_EQ(Mark()->GetMarkInfo(0)->methods.GetCount(), 2u);
    EXPECT_EQ(Hand()->GetCount(), 0u);

    // Ctrl+N asks whether to close the open project first (No here).
    press({XK_Control_L, XK_n}, [&] { return !boxes.Shown().empty(); });
    EXPECT_EQ(boxes.Texts(),
              std::vector<wxString>{_("Already opened one mark file! Will you close current file and continue?")});
    EXPECT_TRUE(m_app->IsMarkOpen());

    // Alt+F opens the File menu and leaves the zoom alone; Escape closes it.
    press({XK_Alt_L, XK_f}, [&] { return *menusOpened > 0; });
    EXPECT_EQ(*menusOpened, 1);
    EXPECT_FLOAT_EQ(canvas->GetZoom(), zoom);
    input.Key(XK_Escape, true);
    input.Key(XK_Escape, false);
    Run(0.3);
    // Back on the canvas, the plain letters are hand marking's again.
    canvas->SetFocus();
    Run(0.1);
    press({XK_f}, [&] { return canvas->GetZoom() != zoom; });
    EXPECT_FLOAT_EQ(canvas->GetZoom(), zoom + 0.05f);
}

TEST_F(HandMarkTest, CleanDirtyPieceIsOneStepSoThatUndoingALaterLayLeavesTheCleanedPieceInTheList)
{
    CMarkWnd* canvas = OpenMarked(false);
    ASSERT_NE(canvas, nullptr);
    canvas->SetZoom(0.5f);
    XInput input;
    ASSERT_TRUE(input.IsOpen());
    const wxPoint over = canvas->ClientToScreen(At(40, 45));
    input.MoveTo(over.x, over.y);
    canvas->SetFocus();
    Run(0.2);
    const auto press = [&](unsigned long key, const std::function<bool()>& done) {
        input.Key(XK_Control_L, true);
        input.Key(key, true);
        input.Key(key, false);
        input.Key(XK_Control_L, false);
        Run(3, done);
        Run(0.1);
    };
    // A Front from the grid let go at the pointer.
    const auto lay = [&](float x) {
        GridClick();
        ASSERT_EQ(Hand()->GetCount(), 1u);
        const wxPoint to = At(x, 45);
        Mouse(wxEVT_MOTION, to.x, to.y, false, false);
        Click(to);
        ASSERT_EQ(Hand()->GetCount(), 0u);
    };
    // What the user sees: the status line's laid, still to lay and parked
    // figures, and the Front's counts.
    CPieceData* front = Front();
    const auto counts = [&] {
        const std::vector<std::string> f = Figures(m_panel);
        return f[CMarkPanel::MARKED] + " laid, " + f[CMarkPanel::LEAVE] + " to lay, " + f[CMarkPanel::DIRTY] +
               " parked; Front " + std::to_string(front->GetMarked()) + " marked, " +
               std::to_string(front->GetWillMarked()) + " parked";
    };

    // Let go more than 10 cm past the laid Front, which ends at 100 cm.
    lay(120);
    ASSERT_TRUE(Placement(1).waiting);
    const std::string parked = Snapshot();
    const std::string parkedCounts = counts();
    EXPECT_EQ(parkedCounts, "1 laid, 1 to lay, 1 parked; Front 1 marked, 1 parked");

    PanelCommand(m_panel, CMarkPanel::ID_CLEAN_DIRTY);
    const std::string cleaned = Snapshot();
    const std::string cleanedCounts = counts();
    EXPECT_EQ(cleanedCounts, "1 laid, 2 to lay, 0 parked; Front 1 marked, 0 parked");

    lay(40);
    ASSERT_EQ(Mark()->GetMarkPieceCount(), 2);

    // Ctrl+Z takes the lay back: the cleaned Front stays in the list.
    press(XK_z, [&] { return Mark()->GetMarkPieceCount() == 1; });
    EXPECT_EQ(Snapshot(), cleaned);
    EXPECT_EQ(counts(), cleanedCounts);
    // A second one takes the clean back: the Front is parked as it was.
    press(XK_z, [&] { return Snapshot() != cleaned; });
    EXPECT_EQ(Snapshot(), parked);
    EXPECT_EQ(counts(), parkedCounts);

    // Cleaning with nothing parked records nothing: the lay can still be
    // redone, and one Undo goes back past the clean.
    press(XK_y, [&] { return Snapshot() == cleaned; });
    ASSERT_EQ(Snapshot(), cleaned);
    PanelCommand(m_panel, CMarkPanel::ID_CLEAN_DIRTY);
    EXPECT_EQ(Snapshot(), cleaned);
    EXPECT_TRUE(canvas->CanRedo());
    press(XK_z, [&] { return Snapshot() != cleaned; });
    EXPECT_EQ(Snapshot(), parked);
}
