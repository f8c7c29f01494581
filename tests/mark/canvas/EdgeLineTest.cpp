// The edge-line mode and its dialog: lines placed in series, picked up and
// put back, deleted by the right button, kept out of undo, refused off the
// cloth, and saved with the project; the dialog's validity rules.
#include <vector>

#include <wx/button.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include "garvel/marker/MarkDataManage.h"
#include "mark/canvas/EdgeLineDlg.h"
#include "tests/mark/canvas/MarkWndFixture.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/ModalDialog.h"

namespace {
// The dialog's three inputs, the two distances kept as raw text so the cases can feed malformed
// entries such as "abc" or "7cm" exactly as a user would type them.
struct Fields
{
    const char* left;
    const char* line;
    int count;
};

void Fill(wxWindow* d, const Fields& f)
{
    // ASSERT_NE in a void helper returns only from Fill, so a wrong dialog type is reported but
    // the calling test goes on.
    CEdgeLineDlg* dialog = dynamic_cast<CEdgeLineDlg*>(d);
    ASSERT_NE(dialog, nullptr);
    dialog->GetLeftDist()->SetValue(wxString::FromUTF8(f.left));
    dialog->GetLineDist()->SetValue(wxString::FromUTF8(f.line));
    dialog->GetLineCount()->SetValue(f.count);
}

class EdgeLineDlgTest : public testing::Test
{
protected:
    EdgeLineDlgTest()
    {
        m_dialog = new CEdgeLineDlg(nullptr, CEdgeLineDlg::ID, wxS("CEdgeLineDlg"), wxDefaultPosition,
                                    wxSize(400, 300), wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    }
    ~EdgeLineDlgTest() override { m_dialog->Destroy(); }

    bool Enabled(int id)
    {
        // Sends update-UI events through the whole dialog first, so the enabled state read next
        // reflects the fields just filled rather than an earlier pass.
        m_dialog->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return m_dialog->FindWindow(id)->IsEnabled();
    }

    CEdgeLineDlg* m_dialog;
};
} // namespace

TEST_F(EdgeLineDlgTest, OkNeedsAFirstPositionAboveZeroAndForSeveralLinesADistance)
{
    EXPECT_EQ(m_dialog->GetLeftDist()->GetValue(), wxString());
    EXPECT_EQ(m_dialog->GetLineDist()->GetValue(), wxS("10.00"));
    EXPECT_EQ(m_dialog->GetLineCount()->GetValue(), 1);
    EXPECT_EQ(m_dialog->GetLineCount()->GetMin(), 1);
    EXPECT_EQ(m_dialog->GetLineCount()->GetMax(), 100);
    // Worked rows: {"12.5","0",1} is accepted with Line Dist disabled, since one line needs no
    // spacing; {"12.5","0",2} is refused because several lines need a nonzero spacing;
    // {"-5","10",1} is refused as the first position is not above zero; {"7cm","2.5xyz",2} is
    // accepted because only the leading numbers 7 and 2.5 are read.
    const struct
    {
        Fields f;
        bool ok, lineDist;
    } cases[] = {
        {{"10.00", "10.00", 3}, true, true}, {{"50", "-20", 3}, true, true},  {{"12.5", "0", 1}, true, false},
        {{"12.5", "0", 2}, false, true},     {{"0", "10", 1}, false, false},  {{"", "10", 1}, false, false},
        {{"abc", "10", 3}, false, true},     {{"-5", "10", 1}, false, false}, {{"7cm", "2.5xyz", 2}, true, true},
        {{"  3", "abc", 2}, false, true},    {{"0.001", "1", 1}, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.f.left << " | " << c.f.line << " | " << c.f.count);
        Fill(m_dialog, c.f);
        EXPECT_EQ(Enabled(CEdgeLineDlg::ID_OK), c.ok);
        // Line Dist is enabled exactly in the rows whose count is above 1, whatever the texts
        // hold.
        EXPECT_EQ(Enabled(CEdgeLineDlg::ID_LINE_DIST), c.lineDist);
    }
}

TEST_F(EdgeLineDlgTest, FieldsAreReadAsPlainCNumbersWhateverTheLocale)
{
    // Under a comma-decimal locale "12,5" still reads 12: reading stops at the comma as in the C
    // locale, and likewise at "*" in "3*4" and at the second dot in "1.2.3".
    CommaLocale comma;
    const struct
    {
        const char* text;
        float value;
    } cases[] = {{"12.5", 12.5f}, {"12,5", 12}, {"-20", -20}, {"3*4", 3}, {"abc", 0}, {"", 0}, {".5", 0.5f},
                 {"  7.25cm", 7.25f}, {"+2", 2}, {"1.2.3", 1.2f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_FLOAT_EQ(CEdgeLineDlg::ReadNumber(wxString::FromUTF8(c.text)), c.value);
    }
}

// ---------------------------------------------------------------- on the canvas

namespace {
class EdgeLineTest : public MarkWndTest
{
protected:
    CMarkWnd* OpenEdgeMode()
    {
        CMarkWnd* canvas = OpenCanvas(ShirtProject(100));
        if (!canvas)
            return nullptr;
        // The mode is entered through the panel command, the same path a user's button press
        // takes.
        PanelCommand(m_panel, CMarkWnd::ID_EDGE_LINE);
        EXPECT_EQ(canvas->GetMode(), CMarkWnd::ID_EDGE_LINE);
        return canvas;
    }

    void Release(wxPoint at) { Mouse(wxEVT_LEFT_UP, at.x, at.y, false, false); }
    void RightClick(wxPoint at) { Mouse(wxEVT_RIGHT_DOWN, at.x, at.y, false, true); }

    // Two releases on the cloth, the dialog answered with the fields (null:
    // Cancel); the Left Dist the dialog was opened with.
    wxString Place(wxPoint first, wxPoint second, const Fields* fields)
    {
        // The first release only fixes a position and leaves the tool busy; the second release is
        // the one that opens the dialog.
        Release(first);
        EXPECT_TRUE(m_canvas->IsToolBusy());
        // Stays as the result when the second release opens no dialog, so a missing dialog shows
        // up as a mismatch in the caller.
        wxString offered = wxS("(no dialog)");
        ModalDialogDriver user([&](wxDialog* d) {
            EXPECT_EQ(d->GetId(), CEdgeLineDlg::ID);
            offered = dynamic_cast<CEdgeLineDlg*>(d)->GetLeftDist()->GetValue();
            if (fields)
            {
                Fill(d, *fields);
                // Refreshes the enabled states so OK reflects the filled fields before it is
                // pressed.
                d->UpdateWindowUI(wxUPDATE_UI_RECURSE);
                PressButton(d, CEdgeLineDlg::ID_OK);
            }
            else
                PressButton(d, CEdgeLineDlg::ID_CANCEL);
        });
        Release(second);
        EXPECT_FALSE(m_canvas->IsToolBusy());
        return offered;
    }

    std::vector<float> Lines()
    {
        std::vector<float> lines;
        for (int i = 0; i < Mark()->GetEdgeLineCount(); ++i)
            lines.push_back(Mark()->GetEdgeLine(i));
        return lines;
    }
};
} // namespace

TEST_F(EdgeLineTest, TheDialogPlacesLinesInSeriesFromTheFirstPosition)
{
    CMarkWnd* canvas = OpenEdgeMode();
    ASSERT_NE(canvas, nullptr);
    const Fields tens{"10.00", "10.00", 3};
    const wxPoint second = At(42.5f, 30);
    float x = float(second.x), y = float(second.y);
    ASSERT_TRUE(canvas->WindowToModel(x, y));
    // The dialog offers the second release's model x, at two decimals, as Left Dist; the fields
    // then place 10, then 10 + 10 = 20, then 30.
    EXPECT_EQ(Place(At(40, 30), second, &tens), wxString::FromCDouble(x, 2));
    EXPECT_EQ(Lines(), (std::vector<float>{10, 20, 30}));
    const Fields down{"50", "-20", 3};
    // From 50 with step -20 the series is 50, 30, 10; only 50 is new.
    Place(At(60, 30), At(60, 40), &down);
    // 10 is there already: a single line stays there.
    EXPECT_EQ(Lines(), (std::vector<float>{10, 20, 30, 50}));
    // Cancel adds nothing.
    Place(At(70, 30), At(70, 40), nullptr);
    EXPECT_EQ(Lines(), (std::vector<float>{10, 20, 30, 50}));

    // Saved with the project.
    ASSERT_TRUE(Project().Save());
    // A fresh manager loads the saved file, so the lines checked come from disk rather than from
    // memory.
    CMarkDataManage again;
    ASSERT_TRUE(again.Load(Project().GetFile()));
    COneMark* saved = again.GetMarkData()->GetMark(wxString::FromUTF8(Shell));
    ASSERT_NE(saved, nullptr);
    std::vector<float> kept;
    for (int i = 0; i < saved->GetEdgeLineCount(); ++i)
        kept.push_back(saved->GetEdgeLine(i));
    EXPECT_EQ(kept, (std::vector<float>{10, 20, 30, 50}));
}

TEST_F(EdgeLineTest, APickedUpLineComesBackToTheThousandthOnEscapeRightClickOrEndAndGoesOnOk)
{
    CMarkWnd* canvas = OpenEdgeMode();
    ASSERT_NE(canvas, nullptr);
    Mark()->AddEdgeLine(12.3456f);
    Mark()->AddEdgeLine(40);
    const wxPoint at = At(12.3456f, 30);
    // Expected return positions: 12.3456 is cut to the thousandth, and 12345 * 0.001f gives the
    // same float the code produces; 40 goes through the same rounding as 40000 * 0.001f.
    const float back = float(12345) * 0.001f, forty = float(40000) * 0.001f;

    // A release 3 pixels beside the line picks it up, taking it out of the list while it is
    // pending.
    Release(at + wxPoint(3, 0));
    EXPECT_TRUE(canvas->IsToolBusy());
    EXPECT_EQ(Lines(), (std::vector<float>{40}));
    // Escape with the second argument false leaves the line pending; the plain Escape that follows
    // puts it back.
    Key(WXK_ESCAPE, false);
    EXPECT_TRUE(canvas->IsToolBusy());
    Key(WXK_ESCAPE);
    EXPECT_FALSE(canvas->IsToolBusy());
    EXPECT_EQ(Lines(), (std::vector<float>{back, forty}));

    // Other keys do nothing; the right button cancels too.
    Release(At(40, 30));
    EXPECT_EQ(Lines(), (std::vector<float>{back}));
    Key('A');
    EXPECT_TRUE(canvas->IsToolBusy());
    RightClick(At(80, 30));
    EXPECT_FALSE(canvas->IsToolBusy());
    EXPECT_EQ(Lines(), (std::vector<float>{back, forty}));

    // Ending the mode puts it back as well.
    Release(At(40, 30));
    PanelCommand(m_panel, CMarkWnd::ID_MEASURE);
    EXPECT_FALSE(canvas->IsToolBusy());
    EXPECT_EQ(Lines(), (std::vector<float>{back, forty}));
    PanelCommand(m_panel, CMarkWnd::ID_EDGE_LINE);

    // Confirmed with new values, the picked-up line gives way to them.
    const Fields moved{"45", "10", 2};
    // The picked-up 40 is not restored: the confirmed fields 45 and 10 with two lines give 45 and
    // 55 in its place.
    Place(At(40, 30), At(44, 30), &moved);
    EXPECT_EQ(Lines(), (std::vector<float>{back, 45, 55}));
}

TEST_F(EdgeLineTest, RightClickDeletesTheSmallerLineWithinTwelvePixelsAndClicksOffTheClothAreIgnored)
{
    CMarkWnd* canvas = OpenEdgeMode();
    ASSERT_NE(canvas, nullptr);
    // One pixel in model units, so the offsets below are exact pixel distances at the current
    // zoom: 50 and 50 + 8 px lie 8 pixels apart.
    const float pixel = canvas->PixelsToModel(1);
    Mark()->AddEdgeLine(50);
    Mark()->AddEdgeLine(50 + 8 * pixel);
    Mark()->AddEdgeLine(80);
    const std::vector<float> all = Lines();
    // 20 pixels from every line: nothing.
    RightClick(At(50 + 28 * pixel, 30));
    EXPECT_EQ(Lines(), all);
    // Within 12 pixels of both of the first two: the smaller goes.
    RightClick(At(50 + 4 * pixel, 30));
    EXPECT_EQ(Lines(), (std::vector<float>{50 + 8 * pixel, 80}));

    // Off the cloth (below it, above it, before its start): nothing.
    for (const wxPoint& off : {At(80, -2), At(80, 92), At(-3, 30)})
    {
        RightClick(off);
        Release(off);
        EXPECT_FALSE(canvas->IsToolBusy());
    }
    EXPECT_EQ(Lines(), (std::vector<float>{50 + 8 * pixel, 80}));
}

TEST_F(EdgeLineTest, UndoLeavesEdgeLinesAndWaitsWhileALineIsPending)
{
    CMarkWnd* canvas = OpenEdgeMode();
    ASSERT_NE(canvas, nullptr);
    // Rotating first leaves one undoable step, so Undo later has something of its own to revert.
    Mark()->Rotate180();
    ASSERT_TRUE(canvas->CanUndo());
    const Fields one{"25", "0", 1};
    // Both releases at one point; the single line goes to 25 with no spacing needed.
    Place(At(40, 30), At(40, 30), &one);
    EXPECT_EQ(Lines(), (std::vector<float>{25}));

    // Pending: Undo and Redo are refused.
    const std::string turned = Snapshot();
    Release(At(60, 30));
    ASSERT_TRUE(canvas->IsToolBusy());
    // While a line is pending Undo must change nothing, which the unchanged snapshot shows.
    canvas->Undo();
    EXPECT_EQ(Snapshot(), turned);
    Key(WXK_ESCAPE);

    canvas->Undo();
    // Undo now reverts the rotation, yet the line at 25 stays, so placing it added no undo step.
    EXPECT_NE(Snapshot(), turned);
    EXPECT_EQ(Lines(), (std::vector<float>{25}));
    canvas->Redo();
    EXPECT_EQ(Lines(), (std::vector<float>{25}));
}
