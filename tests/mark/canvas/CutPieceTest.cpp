// The split-piece mode and its dialog: the red line snapped to the eight
// directions, the dialog's distances, kinds, width and reset, the picture,
// and splits committed, refused and undone on the canvas.
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include <wx/combobox.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "garvel/foundation/MathOp.h"
#include "garvel/marker/CutInfo.h"
#include "garvel/marker/CutPiece.h"
#include "garvel/marker/PieceMarkInfo.h"
#include "mark/canvas/CutPieceDlg.h"
#include "tests/garvel/marker/MarkPieces.h"
#include "tests/mark/canvas/MarkWndFixture.h"
#include "tests/support/EventLoop.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalDialog.h"

namespace {
using Line = std::array<float, 4>;

wxComboBox* Box(wxWindow* dialog, int id)
{
    return dynamic_cast<wxComboBox*>(dialog->FindWindow(id));
}

// The user's edits: a text typed into a box, a kind chosen.
void Type(wxWindow* dialog, int id, const wxString& text)
{
    if (wxComboBox* box = Box(dialog, id))
        box->SetValue(text);
    else if (wxTextCtrl* t = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id)))
        t->SetValue(text);
    else
        ADD_FAILURE() << "no box " << id;
}

void ChooseKind(wxWindow* dialog, int kind)
{
    wxRadioBox* kinds = dynamic_cast<wxRadioBox*>(dialog->FindWindow(CCutPieceDlg::ID_LINE_KIND));
    ASSERT_NE(kinds, nullptr);
    kinds->SetSelection(kind);
    wxCommandEvent event(wxEVT_RADIOBOX, kinds->GetId());
    event.SetEventObject(kinds);
    event.SetInt(kind);
    kinds->GetEventHandler()->ProcessEvent(event);
}

Line CutLine(const CCutPieceDlg& dialog)
{
    Line l{};
    dialog.GetCutLine(l[0], l[1], l[2], l[3]);
    return l;
}

std::vector<wxString> Distances(wxWindow* dialog)
{
    std::vector<wxString> values;
    for (int id : {CCutPieceDlg::ID_TOP, CCutPieceDlg::ID_BOTTOM, CCutPieceDlg::ID_LEFT, CCutPieceDlg::ID_RIGHT})
        values.push_back(Box(dialog, id)->GetValue());
    return values;
}

// The dialog on a 20 x 10 rectangle from the origin, the red line drawn
// from (2, 4) to (18, 4).
class CutPieceDlgTest : public testing::Test
{
protected:
    CutPieceDlgTest()
    {
        MarkPieces::Rectangle(m_piece, "g.dgn", "M", "Back", 20, 10);
        m_dialog = new CCutPieceDlg(nullptr, CCutPieceDlg::ID, wxS("Cut piece dialog"), wxDefaultPosition,
                                    wxSize(400, 300), wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
        m_dialog->SetCutLine(m_dialog, &m_piece, 2, 4, 18, 4);
    }
    ~CutPieceDlgTest() override { m_dialog->Destroy(); }

    float CentreX() const { return (CutLine(*m_dialog)[0] + CutLine(*m_dialog)[2]) / 2; }
    float CentreY() const { return (CutLine(*m_dialog)[1] + CutLine(*m_dialog)[3]) / 2; }

    CPieceData m_piece;
    CCutPieceDlg* m_dialog;
};
} // namespace

TEST_F(CutPieceDlgTest, SetCutLineFillsTheSizeAndDistancesWithoutMovingTheLine)
{
    EXPECT_EQ(dynamic_cast<wxStaticText*>(m_dialog->FindWindow(CCutPieceDlg::ID_SIZE))->GetLabel(),
              wxS("20.00 x 10.00"));
    // Had filling run the edit handlers, each box would have emptied its
    // opposite.
    EXPECT_EQ(Distances(m_dialog), (std::vector<wxString>{wxS("6.00"), wxS("4.00"), wxS("10.00"), wxS("10.00")}));
    EXPECT_EQ(CutLine(*m_dialog), (Line{2, 4, 18, 4}));
    EXPECT_FLOAT_EQ(m_dialog->GetSewWidth(), 1);
    EXPECT_EQ(m_dialog->GetLineKind(), 0);
}

TEST_F(CutPieceDlgTest, DistancesMoveTheLineCentreFromTheirSideAndEmptyTheOppositeBox)
{
    Type(m_dialog, CCutPieceDlg::ID_TOP, wxS("1/2"));
    EXPECT_FLOAT_EQ(CentreY(), 5);
    EXPECT_FLOAT_EQ(CentreX(), 10);
    EXPECT_EQ(Box(m_dialog, CCutPieceDlg::ID_BOTTOM)->GetValue(), wxString());
    Type(m_dialog, CCutPieceDlg::ID_LEFT, wxS("3"));
    EXPECT_FLOAT_EQ(CentreX(), 3);
    EXPECT_FLOAT_EQ(CentreY(), 5);
    EXPECT_EQ(Box(m_dialog, CCutPieceDlg::ID_RIGHT)->GetValue(), wxString());
    // Direction and length stay.
    const Line l = CutLine(*m_dialog);
    EXPECT_FLOAT_EQ(l[2] - l[0], 16);
    EXPECT_FLOAT_EQ(l[3] - l[1], 0);
    // A negative distance acts as its size; the fractions count the box.
    Type(m_dialog, CCutPieceDlg::ID_RIGHT, wxS("-3"));
    EXPECT_FLOAT_EQ(CentreX(), 17);
    EXPECT_EQ(Box(m_dialog, CCutPieceDlg::ID_LEFT)->GetValue(), wxString());
    Type(m_dialog, CCutPieceDlg::ID_BOTTOM, wxS("1/4"));
    EXPECT_FLOAT_EQ(CentreY(), 2.5f);
    Type(m_dialog, CCutPieceDlg::ID_LEFT, wxS("1/5"));
    EXPECT_FLOAT_EQ(CentreX(), 4);
    // A choice from the list, as the list tells of it.
    wxComboBox* bottom = Box(m_dialog, CCutPieceDlg::ID_BOTTOM);
    bottom->SetSelection(1);
    wxCommandEvent choice(wxEVT_COMBOBOX, CCutPieceDlg::ID_BOTTOM);
    choice.SetEventObject(bottom);
    choice.SetInt(1);
    choice.SetString(wxS("1/3"));
    bottom->GetEventHandler()->ProcessEvent(choice);
    EXPECT_FLOAT_EQ(CentreY(), 10 * 0.33333334f);
    EXPECT_EQ(Box(m_dialog, CCutPieceDlg::ID_TOP)->GetValue(), wxString());
    // An emptied box puts the centre on its side.
    Type(m_dialog, CCutPieceDlg::ID_TOP, wxString());
    EXPECT_FLOAT_EQ(CentreY(), 10);

    // Reset: the drawn line and its distances, the width and kind kept.
    Type(m_dialog, CCutPieceDlg::ID_SEW_WIDTH, wxS("2.5"));
    ChooseKind(m_dialog, 2);
    PressButton(m_dialog, CCutPieceDlg::ID_RESET);
    EXPECT_EQ(CutLine(*m_dialog), (Line{2, 4, 18, 4}));
    EXPECT_EQ(Distances(m_dialog), (std::vector<wxString>{wxS("6.00"), wxS("4.00"), wxS("10.00"), wxS("10.00")}));
    EXPECT_FLOAT_EQ(m_dialog->GetSewWidth(), 2.5f);
    EXPECT_EQ(m_dialog->GetLineKind(), 2);
}

TEST_F(CutPieceDlgTest, OkMovesTheLineByTheWidthTowardsTheSideOfTheKind)
{
    const struct
    {
        int kind;
        const char* width;
        float y;
    } cases[] = {
        {0, "1.0", 4}, {1, "1.0", 3}, {2, "1.0", 5}, {1, "-2", 4}, {2, "0", 4}, {1, "1/2", 3.5f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.width);
        m_dialog->SetCutLine(m_dialog, &m_piece, 2, 4, 18, 4);
        Type(m_dialog, CCutPieceDlg::ID_SEW_WIDTH, wxString::FromUTF8(c.width));
        EXPECT_GE(m_dialog->GetSewWidth(), 0);
        ChooseKind(m_dialog, c.kind);
        PressButton(m_dialog, CCutPieceDlg::ID_OK);
        const Line l = CutLine(*m_dialog);
        EXPECT_FLOAT_EQ(l[0], 2);
        EXPECT_FLOAT_EQ(l[2], 18);
        EXPECT_NEAR(l[1], c.y, 1e-5);
        EXPECT_NEAR(l[3], c.y, 1e-5);
    }
    // Side A of a vertical line is its left.
    m_dialog->SetCutLine(m_dialog, &m_piece, 10, -1, 10, 11);
    Type(m_dialog, CCutPieceDlg::ID_SEW_WIDTH, wxS("1"));
    ChooseKind(m_dialog, 1);
    PressButton(m_dialog, CCutPieceDlg::ID_OK);
    EXPECT_NEAR(CutLine(*m_dialog)[0], 9, 1e-5);
    EXPECT_NEAR(CutLine(*m_dialog)[2], 9, 1e-5);
}

namespace {
// The picture's pixels off the screen, rows from the top.
std::vector<MarkWndTest::Rgb> Picture(wxWindow* preview)
{
    preview->Refresh();
    preview->Update();
    RunEventLoop(0.2);
    const wxPoint at = preview->GetScreenPosition();
    const wxSize size = preview->GetClientSize();
    return ScreenPixels(at.x, at.y, size.x, size.y);
}

int Count(const std::vector<MarkWndTest::Rgb>& pixels, bool (*test)(const MarkWndTest::Rgb&))
{
    int n = 0;
    for (const MarkWndTest::Rgb& c : pixels)
        n += test(c) ? 1 : 0;
    return n;
}

bool Purple(const MarkWndTest::Rgb& c)
{
    return c[0] > 30 && c[1] < 40 && c[2] > 90 && c[2] > c[0];
}
bool Green(const MarkWndTest::Rgb& c)
{
    return c[1] > 120 && c[0] < 80 && c[2] < 80;
}
bool Red(const MarkWndTest::Rgb& c)
{
    return c[0] > 160 && c[1] < 60 && c[2] < 60;
}
} // namespace

TEST_F(CutPieceDlgTest, PictureShowsTheRedLineTheSidesAndTheCutOnlyForASewEdgeKind)
{
    if (!getenv("DISPLAY"))
        GTEST_SKIP() << "the picture needs a display";
    m_dialog->SetSize(600, 400);
    m_dialog->Show();
    RunEventLoop(0.3);
    wxWindow* preview = m_dialog->GetPreview();
    ASSERT_GT(preview->GetClientSize().y, 50);
    std::vector<MarkWndTest::Rgb> shown = Picture(preview);
    EXPECT_GT(Count(shown, Red), 20);
    EXPECT_GT(Count(shown, Green), 10);
    EXPECT_EQ(Count(shown, Purple), 0);
    ChooseKind(m_dialog, 1);
    shown = Picture(preview);
    EXPECT_GT(Count(shown, Purple), 20);
    Type(m_dialog, CCutPieceDlg::ID_SEW_WIDTH, wxS("0"));
    shown = Picture(preview);
    EXPECT_EQ(Count(shown, Purple), 0);

    // A line wholly beside the piece's box still has its A and B, beside
    // its own middle: the green letters lie near the red line and nowhere
    // else.
    // The line lies in the picture's margin: beside the box when the
    // picture is wider than the box, else above it.
    const wxSize size = preview->GetClientSize();
    const bool beside = size.x * 10 > size.y * 20;
    if (beside)
        m_dialog->SetCutLine(m_dialog, &m_piece, 20.5f, 3, 20.5f, 7);
    else
        m_dialog->SetCutLine(m_dialog, &m_piece, 6, 10.5f, 14, 10.5f);
    shown = Picture(preview);
    // Positions across the line: columns beside the box, rows above it.
    const auto across = [&](int x, int y) { return beside ? x : y; };
    int redFirst = beside ? size.x : size.y, redLast = -1;
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
            if (Red(shown[size_t(y) * size.x + x]))
            {
                redFirst = std::min(redFirst, across(x, y));
                redLast = std::max(redLast, across(x, y));
            }
    ASSERT_GE(redLast, 0);
    int near = 0, far = 0;
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
            if (Green(shown[size_t(y) * size.x + x]))
                ++(across(x, y) > redFirst - 60 && across(x, y) < redLast + 60 ? near : far);
    EXPECT_GT(near, 10);
    EXPECT_EQ(far, 0);
}

// ---------------------------------------------------------------- on the canvas

namespace {
class CutPieceTest : public MarkWndTest
{
protected:
    // The shirt's front in sight, its box and the split mode on.
    CMarkWnd* OpenCutMode()
    {
        CMarkWnd* canvas = OpenCanvas(ShirtProject(100));
        if (!canvas)
            return nullptr;
        CPieceData* front = Mark()->GetPieceData(0, 0, true);
        EXPECT_NE(front, nullptr);
        if (!front)
            return nullptr;
        front->GetBoundBox(m_box[0], m_box[1], m_box[2], m_box[3]);
        CPieceData::GetBoundBox(*front->GetFrame(), m_frame[0], m_frame[1], m_frame[2], m_frame[3]);
        canvas->ZoomToRect(m_box[0] - 8, m_box[1] - 8, m_box[2] + 8, m_box[3] + 8);
        PanelCommand(m_panel, CMarkWnd::ID_CUT_PIECE);
        EXPECT_EQ(canvas->GetMode(), CMarkWnd::ID_CUT_PIECE);
        return canvas;
    }

    // A drag across the front at mid height, the dialog answered by user.
    void DragAcross(const std::function<void(wxDialog*)>& user)
    {
        const float y = (m_box[1] + m_box[3]) / 2;
        ModalDialogDriver driver(user);
        Drag(true, At(m_box[0] - 3, y), At(m_box[2] + 3, y));
    }

    // Placements by piece name with their instances' frame boxes.
    std::map<wxString, std::vector<Line>> Placed()
    {
        std::map<wxString, std::vector<Line>> placed;
        for (int r = 0; r < Mark()->GetMarkInfoCount(); ++r)
        {
            PIECEMARKINFO* info = Mark()->GetMarkInfo(r);
            for (size_t i = 0; i < info->methods.GetCount(); ++i)
            {
                Line box{};
                if (CPieceData* p = Mark()->GetPieceData(r, int(i), true))
                    CPieceData::GetBoundBox(*p->GetFrame(), box[0], box[1], box[2], box[3]);
                placed[info->name].push_back(box);
            }
        }
        return placed;
    }

    float m_box[4] = {0, 0, 0, 0};
    float m_frame[4] = {0, 0, 0, 0};
};
} // namespace

TEST_F(CutPieceTest, CalcuCutLineKeepsTheLengthInTheNearestOfEightDirections)
{
    CMarkWnd* canvas = OpenCutMode();
    ASSERT_NE(canvas, nullptr);
    const wxPoint p(m_size.x / 2, m_size.y / 2);
    const struct
    {
        double drag, line;
    } cases[] = {{30, 45}, {22, 0}, {340, 0}, {23, 45}, {100, 90}, {200, 180}, {250, 270}, {300, 315}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.drag);
        const double t = c.drag * M_PI / 180;
        const wxPoint q = p + wxPoint(int(std::lround(200 * std::cos(t))), -int(std::lround(200 * std::sin(t))));
        float x1, y1, x2, y2, qx = float(q.x), qy = float(q.y), px = float(p.x), py = float(p.y);
        ASSERT_TRUE(canvas->CalcuCutLine(p.x, p.y, q.x, q.y, x1, y1, x2, y2));
        ASSERT_TRUE(canvas->WindowToModel(px, py));
        ASSERT_TRUE(canvas->WindowToModel(qx, qy));
        EXPECT_FLOAT_EQ(x1, px);
        EXPECT_FLOAT_EQ(y1, py);
        EXPECT_NEAR(CMathOp::Dist(x1, y1, x2, y2), CMathOp::Dist(px, py, qx, qy), 1e-3);
        const double angle = std::fmod(double(CMathOp::Angle(x1, y1, x2, y2, true)) + 0.01, 360) - 0.01;
        EXPECT_NEAR(angle, c.line, 0.01);
    }
    float x1, y1, x2, y2;
    EXPECT_FALSE(canvas->CalcuCutLine(p.x, p.y, p.x, p.y, x1, y1, x2, y2));
}

TEST_F(CutPieceTest, ConfirmedSplitReplacesThePieceByHalvesThatSewBackAndOneUndoRestoresIt)
{
    CMarkWnd* canvas = OpenCutMode();
    ASSERT_NE(canvas, nullptr);
    MessageBoxRecorder boxes;
    const std::string before = Snapshot();
    // A click without movement opens nothing.
    {
        bool opened = false;
        ModalDialogDriver driver([&](wxDialog* d) {
            opened = true;
            PressButton(d, CCutPieceDlg::ID_CANCEL);
        });
        const wxPoint at = At(94, 4);
        Mouse(wxEVT_LEFT_DOWN, at.x, at.y, true, false);
        Mouse(wxEVT_LEFT_UP, at.x, at.y, false, false);
        Run(0.1);
        EXPECT_FALSE(opened);
    }
    // Cancel leaves the marker.
    DragAcross([](wxDialog* d) { PressButton(d, CCutPieceDlg::ID_CANCEL); });
    EXPECT_EQ(Snapshot(), before);

    wxString caption, size;
    DragAcross([&](wxDialog* d) {
        caption = d->GetTitle();
        EXPECT_EQ(d->GetId(), CCutPieceDlg::ID);
        size = dynamic_cast<wxStaticText*>(d->FindWindow(CCutPieceDlg::ID_SIZE))->GetLabel();
        PressButton(d, CCutPieceDlg::ID_OK);
    });
    EXPECT_EQ(caption, wxGetTranslation("Cut piece dialog"));
    EXPECT_EQ(size, wxString::FromCDouble(m_box[2] - m_box[0], 2) + wxS(" x ") +
                        wxString::FromCDouble(m_box[3] - m_box[1], 2));
    EXPECT_TRUE(boxes.Shown().empty());
    ASSERT_EQ(Mark()->GetCutPiece().GetCutInfoCount(), 1);
    std::map<wxString, std::vector<Line>> placed = Placed();
    EXPECT_EQ(placed.count(wxS("Front")), 0u);
    ASSERT_EQ(placed[wxS("Front@")].size(), 1u);
    ASSERT_EQ(placed[wxS("Front$")].size(), 1u);
    // The halves lie where the front lay and meet along the cut.
    const Line upper = placed[wxS("Front@")][0], lower = placed[wxS("Front$")][0];
    const float cut = (m_box[1] + m_box[3]) / 2;
    for (const Line& half : {upper, lower})
    {
        EXPECT_NEAR(half[0], m_frame[0], 1e-3);
        EXPECT_NEAR(half[2], m_frame[2], 1e-3);
    }
    EXPECT_NEAR(upper[1], cut, 0.05);
    EXPECT_NEAR(upper[3], m_frame[3], 1e-3);
    EXPECT_NEAR(lower[1], m_frame[1], 1e-3);
    EXPECT_NEAR(lower[3], cut, 0.05);
    EXPECT_NEAR(upper[1], lower[3], 1e-4);
    EXPECT_EQ(Task()->GetCurPieces()->GetCount(), 0u);

    // One Undo brings the front back and takes the cut away.
    canvas->Undo();
    EXPECT_EQ(Mark()->GetCutPiece().GetCutInfoCount(), 0);
    placed = Placed();
    EXPECT_EQ(placed[wxS("Front")].size(), 1u);
    EXPECT_EQ(placed.count(wxS("Front@")) + placed.count(wxS("Front$")), 0u);

    // The right button goes back to hand marking.
    Mouse(wxEVT_RIGHT_DOWN, 10, 10, false, true);
    EXPECT_EQ(canvas->GetMode(), CMarkWnd::ID_HAND_MARK);
}

TEST_F(CutPieceTest, SewEdgeKindMovesTheCommittedCutAndALineOffThePieceIsRefused)
{
    CMarkWnd* canvas = OpenCutMode();
    ASSERT_NE(canvas, nullptr);
    MessageBoxRecorder boxes;
    const std::string before = Snapshot();
    // Moved 50 cm below the top of the box: off the piece.
    DragAcross([](wxDialog* d) {
        Type(d, CCutPieceDlg::ID_TOP, wxS("50"));
        PressButton(d, CCutPieceDlg::ID_OK);
    });
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, wxGetTranslation("Can not cut this piece !"));
    EXPECT_EQ(boxes.Shown()[0].caption, wxGetTranslation("Information"));
    EXPECT_EQ(Mark()->GetCutPiece().GetCutInfoCount(), 0);
    EXPECT_EQ(Snapshot(), before);

    // Kind 1 with width 1: the cut lies 1 cm below the red line (side A).
    DragAcross([](wxDialog* d) {
        ChooseKind(d, 1);
        Type(d, CCutPieceDlg::ID_SEW_WIDTH, wxS("1.0"));
        PressButton(d, CCutPieceDlg::ID_OK);
    });
    ASSERT_EQ(Mark()->GetCutPiece().GetCutInfoCount(), 1);
    const CCutInfo* cut = Mark()->GetCutPiece().GetCutInfo(0);
    float x1, y1, x2, y2;
    cut->GetLine(x1, y1, x2, y2);
    float px = 0, py = float(At(0, (m_box[1] + m_box[3]) / 2).y);
    ASSERT_TRUE(canvas->WindowToModel(px, py));
    EXPECT_NEAR(y1, py - 1, 1e-4);
    EXPECT_NEAR(y2, py - 1, 1e-4);
    EXPECT_FLOAT_EQ(cut->GetSeam(), 1);
}
