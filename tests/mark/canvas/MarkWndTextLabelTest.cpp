// The text-label mode: the snapped direction of the second click, labels
// set, edited, cancelled and deleted on a placed piece, and undo.
#include <wx/textdlg.h>

#include "garvel/foundation/MathOp.h"
#include "tests/mark/canvas/MarkWndFixture.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalDialog.h"

namespace {
class MarkWndTextLabelTest : public MarkWndTest
{
protected:
    // The shirt's front (box 88..100 by 1..7 cm, centre (94, 4)) in sight
    // and the label mode on.
    CMarkWnd* OpenLabelMode()
    {
        CMarkWnd* canvas = OpenCanvas(ShirtProject(100));
        if (!canvas)
            return nullptr;
        canvas->ZoomToRect(80, -4, 108, 12);
        PanelCommand(m_panel, CMarkWnd::ID_TEXT_LABEL);
        EXPECT_EQ(canvas->GetMode(), CMarkWnd::ID_TEXT_LABEL);
        return canvas;
    }

    void Click(wxPoint at)
    {
        Mouse(wxEVT_LEFT_DOWN, at.x, at.y, true, false);
        Mouse(wxEVT_LEFT_UP, at.x, at.y, false, false);
    }

    // The front's placement as the marker keeps it.
    PIECEMARKMETHOD Front()
    {
        CCurMarkPieces hit;
        EXPECT_TRUE(Mark()->HitTest(94, 4, hit));
        return hit.GetCount() ? hit[0].method : PIECEMARKMETHOD();
    }

    // A label set by two clicks, the text dialog answered with text (an
    // empty text: Cancel); what the dialog offered.
    wxString SetLabel(wxPoint first, wxPoint second, const wxString& text)
    {
        Click(first);
        EXPECT_TRUE(m_canvas->IsToolBusy());
        wxString offered = wxS("(no dialog)");
        ModalDialogDriver user([&](wxDialog* d) {
            wxTextEntryDialog* entry = dynamic_cast<wxTextEntryDialog*>(d);
            ASSERT_NE(entry, nullptr);
            offered = entry->GetValue();
            entry->SetValue(text);
            PressButton(d, text.empty() ? wxID_CANCEL : wxID_OK);
        });
        Mouse(wxEVT_MOTION, second.x, second.y, false, false);
        Click(second);
        return offered;
    }
};
} // namespace

TEST_F(MarkWndTextLabelTest, TrackLabelAngleSnapsWithinTwelvePixelsAndIsFreeElsewhere)
{
    CMarkWnd* canvas = OpenLabelMode();
    ASSERT_NE(canvas, nullptr);
    const wxPoint a(m_size.x / 2, m_size.y / 2);
    const struct
    {
        int dx, dy;
        float angle;
    } cases[] = {
        {0, 0, 0},       {100, 5, 0},      {-100, 0, 180},    {0, -100, 90},    {0, 100, 270},
        {100, -100, 45}, {-100, 100, 225}, {-100, -100, 135}, {100, 100, 315},  {-100, -8, 180},
        {8, -100, 90},   {100, -88, 45},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        EXPECT_FLOAT_EQ(canvas->TrackLabelAngle(a.x, a.y, a.x + c.dx, a.y + c.dy), c.angle);
    }
    // Near none of the four lines: the free direction in model units.
    float x1 = float(a.x), y1 = float(a.y), x2 = float(a.x + 100), y2 = float(a.y - 40);
    ASSERT_TRUE(canvas->WindowToModel(x1, y1));
    ASSERT_TRUE(canvas->WindowToModel(x2, y2));
    const float free = canvas->TrackLabelAngle(a.x, a.y, a.x + 100, a.y - 40);
    EXPECT_FLOAT_EQ(free, CMathOp::Angle(x1, y1, x2, y2, true));
    EXPECT_NEAR(free, 21.8, 0.1);
}

TEST_F(MarkWndTextLabelTest, ALabelKeepsTextAngleAndOffsetInOneUndoStepAndIsEditedNextTime)
{
    CMarkWnd* canvas = OpenLabelMode();
    ASSERT_NE(canvas, nullptr);
    const std::string before = Snapshot();
    const wxPoint first = At(91.5f, 3);
    float ax = float(first.x), ay = float(first.y);
    ASSERT_TRUE(canvas->WindowToModel(ax, ay));

    // The first click takes the piece into hand, off the marker's drawing.
    Click(first);
    EXPECT_TRUE(canvas->IsToolBusy());
    ASSERT_EQ(Task()->GetCurPieces()->GetCount(), 1u);
    EXPECT_EQ(Task()->GetCurPieces()->Item(0).name, wxS("Front"));
    // Ending the mode drops the pending label.
    canvas->EndTool();
    EXPECT_FALSE(canvas->IsToolBusy());
    EXPECT_EQ(Task()->GetCurPieces()->GetCount(), 0u);
    PanelCommand(m_panel, CMarkWnd::ID_TEXT_LABEL);

    // 100 pixels up: 90 degrees.
    EXPECT_EQ(SetLabel(first, first + wxPoint(0, -100), wxS("Left sleeve")), wxString());
    EXPECT_FALSE(canvas->IsToolBusy());
    EXPECT_EQ(Task()->GetCurPieces()->GetCount(), 0u);
    PIECEMARKMETHOD front = Front();
    EXPECT_EQ(front.label, wxS("Left sleeve"));
    EXPECT_FLOAT_EQ(front.labelAngle, 90);
    // The first click less the centre, to the anchor's 0.0001 cm.
    EXPECT_NEAR(front.labelDx, ax - front.x, 0.0002);
    EXPECT_NEAR(front.labelDy, ay - front.y, 0.0002);
    EXPECT_EQ(canvas->GetMode(), CMarkWnd::ID_TEXT_LABEL);

    // Undo and Redo wait while a label is pending.
    ASSERT_TRUE(canvas->CanUndo());
    Click(first);
    ASSERT_TRUE(canvas->IsToolBusy());
    canvas->Undo();
    EXPECT_EQ(Front().label, wxS("Left sleeve"));
    EXPECT_TRUE(canvas->IsToolBusy());
    Key('X');
    // One undo step: one Undo brings the marker back as it was.
    ASSERT_TRUE(canvas->CanUndo());
    canvas->Undo();
    EXPECT_EQ(Front().label, wxString());
    EXPECT_EQ(Snapshot(), before);
    canvas->Redo();
    EXPECT_EQ(Front().label, wxS("Left sleeve"));

    // The dialog offers the label to edit; a cancelled dialog changes
    // nothing and ends the pending label all the same.
    EXPECT_EQ(SetLabel(first, first + wxPoint(100, 100), wxString()), wxS("Left sleeve"));
    EXPECT_FALSE(canvas->IsToolBusy());
    EXPECT_EQ(Front().label, wxS("Left sleeve"));
    EXPECT_EQ(SetLabel(first, first + wxPoint(-100, 4), wxS("Right sleeve")), wxS("Left sleeve"));
    front = Front();
    EXPECT_EQ(front.label, wxS("Right sleeve"));
    EXPECT_FLOAT_EQ(front.labelAngle, 180);
}

TEST_F(MarkWndTextLabelTest, KeysRightClicksAndEmptyClothEndOrSkipAPendingLabel)
{
    CMarkWnd* canvas = OpenLabelMode();
    ASSERT_NE(canvas, nullptr);
    MessageBoxRecorder boxes(wxNO);
    const wxPoint on = At(94, 4);
    // Empty cloth and a right click on an unlabelled piece do nothing.
    Click(At(60, 40));
    EXPECT_FALSE(canvas->IsToolBusy());
    Mouse(wxEVT_RIGHT_DOWN, on.x, on.y, false, true);
    EXPECT_TRUE(boxes.Shown().empty());

    // Any key cancels the pending label and keeps the mode.
    for (int key : {int('A'), int(WXK_ESCAPE), int(WXK_RETURN)})
    {
        Click(on);
        ASSERT_TRUE(canvas->IsToolBusy());
        Key(key);
        EXPECT_FALSE(canvas->IsToolBusy());
        EXPECT_EQ(Task()->GetCurPieces()->GetCount(), 0u);
        EXPECT_EQ(canvas->GetMode(), CMarkWnd::ID_TEXT_LABEL);
    }
    // A right click too; Space ends the mode with it.
    Click(on);
    Mouse(wxEVT_RIGHT_DOWN, on.x, on.y, false, true);
    EXPECT_FALSE(canvas->IsToolBusy());
    EXPECT_TRUE(boxes.Shown().empty());
    Click(on);
    Key(WXK_SPACE);
    EXPECT_EQ(canvas->GetMode(), 0);
    EXPECT_FALSE(canvas->IsToolBusy());
    EXPECT_EQ(Task()->GetCurPieces()->GetCount(), 0u);
    Key(WXK_SPACE);
    ASSERT_EQ(canvas->GetMode(), CMarkWnd::ID_TEXT_LABEL);

    // A right click on a labelled piece asks; No keeps the label, Yes
    // empties it.
    SetLabel(on, on + wxPoint(100, 0), wxS("Pocket"));
    ASSERT_EQ(Front().label, wxS("Pocket"));
    Mouse(wxEVT_RIGHT_DOWN, on.x, on.y, false, true);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, wxGetTranslation("Be sure to delete piece label ?"));
    EXPECT_EQ(boxes.Shown()[0].caption, wxGetTranslation("Information"));
    EXPECT_EQ(boxes.Shown()[0].style & (wxYES_NO | wxICON_QUESTION), wxYES_NO | wxICON_QUESTION);
    EXPECT_EQ(Front().label, wxS("Pocket"));
    boxes.Answer(wxYES);
    Mouse(wxEVT_RIGHT_DOWN, on.x, on.y, false, true);
    EXPECT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(Front().label, wxString());
}
