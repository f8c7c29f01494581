// The marker checks: overlapping pieces and pieces over the cloth's edge,
// pieces turned off the 45-degree steps, the estimate of the marker's
// length, and the checks run from the canvas with their highlight.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include "garvel/foundation/MemFile.h"
#include "mark/canvas/AutoVerifyDlg.h"
#include "mark/canvas/PieceOverlapCheckDlg.h"
#include "mark/canvas/PieceRotateCheckDlg.h"
#include "tests/garvel/marker/PlacedMark.h"
#include "tests/mark/canvas/MarkWndFixture.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalDialog.h"

namespace {
using Rows = std::vector<std::vector<std::string>>;

// Copies the first three columns of each row as UTF-8 strings, in list order, so a dialog's list
// can be compared with a plain table; any further columns are left out, and an empty list gives no
// rows.
Rows ListRows(const wxListCtrl* list)
{
    Rows rows;
    for (long r = 0; r < list->GetItemCount(); ++r)
    {
        std::vector<std::string> row;
        for (int c = 0; c < 3; ++c)
            row.push_back(std::string(list->GetItemText(r, c).utf8_str()));
        rows.push_back(row);
    }
    return rows;
}

// Serialises the marker into a memory file and returns its bytes, so a test can compare them
// before and after a check to show the check changed nothing; a failed Save is recorded but the
// test goes on.
std::string Saved(const COneMark& mark)
{
    CMemFile f;
    EXPECT_TRUE(mark.Save(&f));
    return std::string(f.GetData(), size_t(f.GetLength()));
}

// A marker 1 m wide whose squares are placed by their centres.
struct SquareMark : PlacedMark
{
    // Positions and sides below are in cm, so the cloth runs from 0 to 100 across: a 10 cm square
    // centred at y 97 reaches 102, which is 2 cm over the upper edge.
    SquareMark() { mark.SetWidth(1.0f); }

    // Runs the overlap check with no canvas, then requires the marker's bytes to be unchanged and
    // the count box to equal the list's item count before returning the listed rows.
    Rows Overlaps()
    {
        CPieceOverlapCheckDlg dialog(nullptr, CPieceOverlapCheckDlg::ID_DIALOG, wxS("Piece overlap check"),
                                     wxDefaultPosition, wxSize(400, 300), wxDEFAULT_DIALOG_STYLE);
        const std::string before = Saved(mark);
        dialog.CheckOverlaps(nullptr, &mark);
        EXPECT_EQ(Saved(mark), before);
        EXPECT_EQ(dialog.GetCountBox()->GetValue(), wxString::Format(wxS("%d"), dialog.GetList()->GetItemCount()));
        return ListRows(dialog.GetList());
    }
};
} // namespace

TEST(MarkCheckOverlap, ListsOverlapsAndPiecesOverTheClothEdgeOnly)
{
    struct Case
    {
        const char* what;
        // Centres of a 10 x 10 "A" and of "B" (a square of side b).
        float ax, ay, bx, by, b;
        bool waitingB;
        Rows rows;
    };
    // Worked case: A centred at x 20 spans 15 to 25, and B at 29.5 spans 24.5 to 34.5, so 0.5 cm
    // overlaps, shown as "5.00 MM"; at 30 the edges only meet and nothing is listed. At the
    // corner, B at (2, 4) lies 3 cm past the left edge and 1 cm past the lower one, and only the
    // farther 30 MM is reported.
    const Case cases[] = {
        {"overlap by 0.5 cm", 20, 50, 29.5f, 50, 10, false, {{"A", "B", "5.00 MM"}}},
        {"touching", 20, 50, 30, 50, 10, false, {}},
        {"apart", 20, 50, 40, 50, 10, false, {}},
        {"inside", 20, 50, 20, 50, 4, false, {{"A", "B", ""}}},
        // Against the cloth's edge, how far the piece lies beyond it.
        {"1 cm over the lower edge", 20, 50, 40, 4, 10, false, {{"ClothSide", "B", "10.00 MM"}}},
        {"2 cm over the upper edge", 20, 50, 40, 97, 10, false, {{"ClothSide", "B", "20.00 MM"}}},
        {"2 mm over the upper edge", 20, 50, 40, 95.2f, 10, false, {{"ClothSide", "B", "2.00 MM"}}},
        {"3 cm over the left edge", 50, 50, 2, 50, 10, false, {{"ClothSide", "B", "30.00 MM"}}},
        {"over the lower left corner, 3 cm the farther", 50, 50, 2, 4, 10, false, {{"ClothSide", "B", "30.00 MM"}}},
        {"parked beyond the end", 20, 50, 200, 50, 10, true, {}},
    };
    for (const Case& c : cases)
    {
        // Tags every failure in this loop with the case's name.
        SCOPED_TRACE(c.what);
        SquareMark m;
        CPieceData& a = m.Piece("A", 10, 10);
        CPieceData& b = m.Piece("B", c.b, c.b);
        m.Place(a, c.ax, c.ay);
        m.Place(b, c.bx, c.by, c.waitingB);
        Rows rows = m.Overlaps();
        // Asserted rather than expected, so a size mismatch stops the test before the rows are
        // indexed.
        ASSERT_EQ(rows.size(), c.rows.size());
        for (size_t i = 0; i < rows.size(); ++i)
        {
            EXPECT_EQ(rows[i][0], c.rows[i][0]);
            EXPECT_EQ(rows[i][1], c.rows[i][1]);
            // An empty expected depth, as for the piece inside A, checks only that a value in MM
            // is shown.
            if (!c.rows[i][2].empty())
                EXPECT_EQ(rows[i][2], c.rows[i][2]);
            else
                EXPECT_NE(rows[i][2].find(" MM"), std::string::npos) << rows[i][2];
        }
    }
}

TEST(MarkCheckOverlap, KeepsTheDeepestRecordOfEachPair)
{
    CPieceOverlapCheckDlg dialog(nullptr, CPieceOverlapCheckDlg::ID_DIALOG, wxS("Piece overlap check"),
                                 wxDefaultPosition, wxSize(400, 300), wxDEFAULT_DIALOG_STYLE);
    // These pieces are never filled in; only their addresses matter, as pair identity.
    CPieceData a, b;
    auto pair = [](CPieceData* p, CPieceData* q, float depth) {
        OVERLAPPAIR o;
        o.pieceA = p;
        o.pieceB = q;
        o.depth = depth;
        return o;
    };
    // Three records of the same pair with depths 0.3, 0.5 and 0.4 collapse into one that keeps
    // 0.5; a record with a null first piece counts as a different pair and is kept second.
    dialog.AddOverlap(pair(&a, &b, 0.3f));
    dialog.AddOverlap(pair(&a, &b, 0.5f));
    dialog.AddOverlap(pair(&a, &b, 0.4f));
    dialog.AddOverlap(pair(nullptr, &b, 0.2f));
    ASSERT_EQ(dialog.GetOverlaps().size(), 2u);
    EXPECT_FLOAT_EQ(dialog.GetOverlaps()[0].depth, 0.5f);
    EXPECT_EQ(dialog.GetOverlaps()[1].pieceA, nullptr);
}

TEST(MarkCheckRotate, ListsTurnsOffTheFortyFiveDegreeStepsInPlacementOrder)
{
    SquareMark m;
    struct Turn
    {
        const char* name;
        float angle;
        uint8_t flags;
        bool waiting;
    };
    // Only pieces carrying this flag are candidates; "Plain" lacks it and must not be listed.
    const uint8_t turned = PIECEMARKMETHOD::TurnFlag;
    // Angles on a 45-degree step (90, 180, -45, 0), the parked piece and the unflagged piece are
    // all expected to be absent from the list, leaving five rows in placement order.
    const Turn turns[] = {{"T30", 30, turned, false},    {"T10", 10.5f, turned, false}, {"T90", 90, turned, false},
                          {"T44", 44.7f, turned, false}, {"T22", 22.7f, turned, false}, {"T180", 180, turned, false},
                          {"Tm30", -30, turned, false},  {"Tm45", -45, turned, false},  {"T0", 0, turned, false},
                          {"Parked", 30, turned, true},  {"Plain", 30, 0, false}};
    // Pieces are set 10 cm apart so the 5 cm squares never touch, while the parked one goes to x
    // 500, past the marker.
    float x = 10;
    for (const Turn& t : turns)
    {
        CPieceData& p = m.Piece(t.name, 5, 5);
        m.Place(p, t.waiting ? 500 : x, 50, t.waiting, t.flags, t.angle);
        x += 10;
    }
    CPieceRotateCheckDlg dialog(nullptr, CPieceRotateCheckDlg::ID_DIALOG, wxS("Piece rotate check"),
                                wxDefaultPosition, wxSize(400, 300), wxDEFAULT_DIALOG_STYLE);
    const std::string before = Saved(m.mark);
    dialog.CheckRotations(nullptr, &m.mark);
    // The check only reads the marker; the saved bytes must match.
    EXPECT_EQ(Saved(m.mark), before);
    EXPECT_EQ(ListRows(dialog.GetList()), (Rows{{"T30", "M", "15.00"},
                                                {"T10", "M", "10.50"},
                                                {"T44", "M", "0.30"},
                                                {"T22", "M", "22.70"},
                                                {"Tm30", "M", "15.00"}}));
    EXPECT_EQ(dialog.GetCountBox()->GetValue(), wxS("5"));
}

namespace {
// The estimate's marker: 1.65 m wide, pieces as targets with their counts.
struct EstimateMark
{
    // Declared before mark so it is built first, because mark's initialiser takes its address.
    CMarkData task;
    COneMark mark{&task};
    // A deque, because adding at the end keeps earlier elements where they are, and the marker
    // holds pointers to them.
    std::deque<CPieceData> pieces;

    // A width of 1.65 is shown in the width field as "165.00".
    EstimateMark() { mark.SetWidth(1.65f); }

    // Adds one rectangle of the given size name, w by h cm, as a target asked for count times.
    void Target(const char* size, float w, float h, int count)
    {
        pieces.emplace_back();
        MarkPieces::Rectangle(pieces.back(), "g.dgn", size, "P", w, h);
        mark.AddTargetPiece(&pieces.back(), false, count);
    }
};

class AutoVerifyTest : public ::testing::Test
{
protected:
    // The dialog's fields after SetMark, with the use rate typed first when
    // given and "&Calculate" clicked then.
    std::vector<std::string> Fields(COneMark* mark, const wxString& rate = wxString(), bool* enabled = nullptr)
    {
        CAutoVerifyDlg dialog(nullptr, CAutoVerifyDlg::ID_DIALOG, wxS("CAutoVerifyDlg"));
        dialog.SetMark(mark);
        if (!rate.empty())
        {
            dialog.GetField(CAutoVerifyDlg::ID_USE_RATE)->SetValue(rate);
            // Runs the update-UI handlers so "&Calculate" is enabled or disabled according to the
            // typed rate before it is read.
            dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
            wxWindow* calculate = dialog.FindWindow(CAutoVerifyDlg::ID_CALCULATE);
            if (enabled)
                *enabled = calculate->IsEnabled();
            // A disabled button is not clicked, so the fields keep what SetMark put in them.
            if (calculate->IsEnabled())
            {
                wxCommandEvent click(wxEVT_BUTTON, CAutoVerifyDlg::ID_CALCULATE);
                click.SetEventObject(calculate);
                calculate->GetEventHandler()->ProcessEvent(click);
            }
        }
        std::vector<std::string> out;
        // Reads the fields in id order, which assumes the ids from ID_WIDTH to ID_PER_SIZE are
        // consecutive; index 6 holds the length and index 7 the length per size.
        for (int id = CAutoVerifyDlg::ID_WIDTH; id <= CAutoVerifyDlg::ID_PER_SIZE; ++id)
            out.push_back(std::string(dialog.GetField(id)->GetValue().utf8_str()));
        return out;
    }
};
} // namespace

TEST_F(AutoVerifyTest, OpensComputedAndFollowsTheUseRate)
{
    EstimateMark m;
    m.Target("S", 100, 50, 1);
    m.Target("M", 100, 50, 1);
    // Two 100 x 50 targets cover 10000 cm²; 10000 / 0.8 / 165 gives 75.76, matching the shown
    // 80.00, and 75.76 over the 2 sizes gives 37.88 per size.
    EXPECT_EQ(Fields(&m.mark),
              (std::vector<std::string>{"165.00", "0.00", "0.00", "80.00", "2", "2", "75.76", "37.88"}));
    // 100 %: the area over the width alone.
    EXPECT_EQ(Fields(&m.mark, wxS("100"))[6], "60.61");
    // No rate that is not a positive number: "&Calculate" is off and the
    // figures stay.
    for (const wxString rate : {wxS("0"), wxS("-5")})
    {
        bool enabled = true;
        const std::vector<std::string> shown = Fields(&m.mark, rate, &enabled);
        EXPECT_FALSE(enabled) << rate;
        EXPECT_EQ(shown[6], "75.76") << rate;
    }
}

TEST_F(AutoVerifyTest, CountsTargetsByTheirCountAndGrowsByTheShrink)
{
    EstimateMark m;
    m.Target("M", 100, 100, 3);
    const std::vector<std::string> plain = Fields(&m.mark);
    EXPECT_EQ(plain[5], "3");
    // Three 100 x 100 pieces give 30000 cm², and 30000 / 0.8 / 165 = 227.27, so the count
    // multiplies the area.
    EXPECT_EQ(plain[6], "227.27");
    // A warpwise shrink of 0.02 is shown as "2.00" and must make the length grow.
    m.mark.SetWarpwise(0.02f);
    const std::vector<std::string> shrunk = Fields(&m.mark);
    EXPECT_EQ(shrunk[1], "2.00");
    EXPECT_GT(std::stod(shrunk[6]), 227.27);
}

TEST_F(AutoVerifyTest, NoTargetsOrNoWidthShowNoLength)
{
    EstimateMark empty;
    EXPECT_EQ(Fields(&empty.mark),
              (std::vector<std::string>{"165.00", "0.00", "0.00", "80.00", "0", "0", "0.00", "0.00"}));
    EstimateMark narrow;
    narrow.Target("M", 100, 100, 1);
    // A zero width must show a length of 0.00 rather than a result divided by zero.
    narrow.mark.SetWidth(0);
    const std::vector<std::string> shown = Fields(&narrow.mark);
    EXPECT_EQ(shown[6], "0.00");
    EXPECT_EQ(shown[7], "0.00");
    // Without a marker the defaults stay.
    EXPECT_EQ(Fields(nullptr)[6], "0.00");
}

namespace {
class MarkWndCheckTest : public MarkWndTest
{
protected:
    // Sends the selection event straight to the list's handler with the row index set, as a click
    // would, without moving any real focus.
    static void Select(wxListCtrl* list, long row)
    {
        wxListEvent event(wxEVT_LIST_ITEM_SELECTED, list->GetId());
        event.m_itemIndex = row;
        event.SetEventObject(list);
        list->GetEventHandler()->ProcessEvent(event);
    }
};
} // namespace

TEST_F(MarkWndCheckTest, NothingFoundSaysSoWithoutADialog)
{
    CMarkWnd* canvas = OpenCanvas(ShirtProject(100));
    ASSERT_NE(canvas, nullptr);
    MessageBoxRecorder boxes;
    PanelCommand(m_panel, CMarkPanel::ID_CHECK_OVERLAP);
    PanelCommand(m_panel, CMarkPanel::ID_CHECK_ROTATE);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].text, _("No overlapped pieces !"));
    EXPECT_EQ(boxes.Shown()[0].caption, _("Information"));
    EXPECT_EQ(boxes.Shown()[1].text, _("No rotated pieces !"));
    // Without a dialog, no overlay list is built.
    EXPECT_EQ(canvas->GetOverlayList(), 0u);
}

TEST_F(MarkWndCheckTest, ASelectedOverlapIsShownGreyAndZoomedUntilTheDialogCloses)
{
    CMarkWnd* canvas = OpenCanvas(ShirtProject(100));
    ASSERT_NE(canvas, nullptr);
    // Laying a Front of size M ending at 95 is expected to make Front overlap Front, the single
    // row checked below.
    PlaceEndingAt(Task(), Mark(), "Front", "M", 95);
    m_panel->UpdateMarkInfo();
    const std::string before = Snapshot();
    bool shown = false;
    {
        ModalDialogDriver user([&](wxDialog* d) {
            auto* dialog = dynamic_cast<CPieceOverlapCheckDlg*>(d);
            ASSERT_NE(dialog, nullptr);
            shown = true;
            EXPECT_EQ(dialog->GetId(), CPieceOverlapCheckDlg::ID_DIALOG);
            EXPECT_EQ(dialog->GetTitle(), _("Piece overlap check"));
            const Rows rows = ListRows(dialog->GetList());
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_EQ(rows[0][0], "Front");
            EXPECT_EQ(rows[0][1], "Front");
            EXPECT_EQ(dialog->GetCountBox()->GetValue(), wxS("1"));

            const OVERLAPPAIR& pair = dialog->GetOverlaps()[0];
            float a[4], b[4];
            pair.pieceA->GetBoundBox(a[0], a[1], a[2], a[3]);
            pair.pieceB->GetBoundBox(b[0], b[1], b[2], b[3]);
            // A's middle, away from the overlap, as drawn without the highlight.
            const float mx = (a[0] + a[2]) / 2 - (a[2] - a[0]) / 4, my = (a[1] + a[3]) / 2;
            canvas->RenderNoSwap();
            wxPoint middle = At(mx, my);
            const Rgb plain = Drawn(middle.x, middle.y);
            // Selecting the same row twice must still leave a valid GL display list, not a stale
            // or freed one.
            for (int pass = 0; pass < 2; ++pass)
            {
                Select(dialog->GetList(), 0);
                EXPECT_NE(canvas->GetOverlayList(), 0u) << pass;
                EXPECT_TRUE(glIsList(canvas->GetOverlayList())) << pass;
            }
            // The view is that of the pieces' boxes grown by 2 cm.
            const float zoom = canvas->GetZoom(), panX = canvas->GetPanX(), panY = canvas->GetPanY();
            // Zooming to the union of both boxes grown by 2 cm must leave zoom and pan as they
            // are, which shows the selection had already zoomed there.
            canvas->ZoomToRect(std::min(a[0], b[0]) - 2, std::min(a[1], b[1]) - 2, std::max(a[2], b[2]) + 2,
                               std::max(a[3], b[3]) + 2);
            EXPECT_FLOAT_EQ(canvas->GetZoom(), zoom);
            EXPECT_FLOAT_EQ(canvas->GetPanX(), panX);
            EXPECT_FLOAT_EQ(canvas->GetPanY(), panY);
            // The piece is filled grey over its own colours.
            canvas->RenderNoSwap();
            middle = At(mx, my);
            const Rgb grey = Drawn(middle.x, middle.y);
            EXPECT_NE(grey, plain);
            // Grey means the red and green levels stay within 2 of each other, with red at least
            // 0xA0 less 2.
            EXPECT_NEAR(grey[0], grey[1], 2);
            EXPECT_GE(grey[0], 0xA0 - 2);
            PressButton(d, wxID_CLOSE);
        });
        // Opens the modal dialog, which the driver above answers; the block's end closes the
        // driver.
        PanelCommand(m_panel, CMarkPanel::ID_CHECK_OVERLAP);
    }
    EXPECT_TRUE(shown);
    // Closing the dialog must free the overlay list and leave the project as it was.
    EXPECT_EQ(canvas->GetOverlayList(), 0u);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(MarkWndCheckTest, AutoVerifyOpensOnTheCurrentMarker)
{
    CMarkWnd* canvas = OpenCanvas(ShirtProject(100));
    ASSERT_NE(canvas, nullptr);
    bool shown = false;
    {
        ModalDialogDriver user([&](wxDialog* d) {
            auto* dialog = dynamic_cast<CAutoVerifyDlg*>(d);
            ASSERT_NE(dialog, nullptr);
            shown = true;
            EXPECT_EQ(dialog->GetField(CAutoVerifyDlg::ID_WIDTH)->GetValue(), wxS("90.00"));
            EXPECT_NE(dialog->GetField(CAutoVerifyDlg::ID_TOTAL)->GetValue(), wxS("0.00"));
            // Closes the dialog with its exit button so that the modal call returns.
            PressButton(d, wxID_EXIT);
        });
        PanelCommand(m_panel, CMarkPanel::ID_AUTO_VERIFY);
    }
    EXPECT_TRUE(shown);
}
