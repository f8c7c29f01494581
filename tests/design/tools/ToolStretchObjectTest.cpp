// The stretch tool: the points a box marks, the stretch dialog's offset
// buttons, and the drawing and grading rules as they were whichever way
// the dialog closes.
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "design/tools/StretchObjDlg.h"
#include "design/tools/ToolStretchObject.h"
#include "garvel/piece/Flag.h"
#include "garvel/piece/FlagGroup.h"
#include "tests/design/canvas/ScreenPixels.h"
#include "tests/design/tools/SelectFixture.h"

namespace {
// Fixture over SelectToolTest whose helpers find point and line ids by model position, read the
// tool's stretch points in order, look for yellow on screen and type into the dialog's length box.
class ToolStretchObjectTest : public SelectToolTest
{
protected:
    // Four lines round (0, 0)-(10, 10) sharing their corners.
    CToolStretchObject* OpenSquare()
    {
        Open({{1, Steps::Rect(0, 0, "10", "10")}});
        // SelectTool hands back a base pointer; the dynamic_cast gives null when the active tool
        // is not the stretch tool, and EXPECT_NE records that as a failure.
        CToolStretchObject* tool = dynamic_cast<CToolStretchObject*>(SelectTool(CToolStretchObject::ToolId));
        EXPECT_NE(tool, nullptr);
        return tool;
    }

    // Gathers every object's id, asks for all of their points and returns the first point within
    // 1e-3 of (x, y), or -1; in the square, PointAt(10, 0) finds the corner shared by the bottom
    // and right lines.
    int PointAt(float x, float y) const
    {
        wxArrayInt all, points;
        unsigned long cursor = 0;
        for (CDataObj* o = Data()->GetFirstObject(cursor); o; o = Data()->GetNextObject(cursor))
            all.Add(o->GetID());
        // Only points used by some object are searched, so a point no line uses is never found.
        Data()->GetObjsPts(all, &points);
        for (int id : points)
        {
            const CPointF* p = Data()->GetPoint(id);
            // The 1e-3 tolerance absorbs float rounding after a stretch, such as 10 + 5 stored as
            // a float.
            if (std::fabs(p->x() - x) < 1e-3f && std::fabs(p->y() - y) < 1e-3f)
                return id;
        }
        return -1;
    }

    // The line whose two ends lie at that x; -1 when none.
    int Upright(float x) const
    {
        unsigned long cursor = 0;
        // Only the first two points of each object are tested, which in the square are the two
        // ends of each line.
        for (CDataObj* o = Data()->GetFirstObject(cursor); o; o = Data()->GetNextObject(cursor))
            if (std::fabs(o->Point(0)->x() - x) < 1e-3f && std::fabs(o->Point(1)->x() - x) < 1e-3f)
                return o->GetID();
        return -1;
    }

    // Keeps the tool's order, so a test can either sort the ids or read them back as points[0] and
    // points[1] in the order a step records them.
    static std::vector<int> StretchIds(const CToolStretchObject* tool)
    {
        std::vector<int> out;
        for (unsigned i = 0; i < tool->GetStretchPoints().GetCount(); ++i)
            out.push_back(tool->GetStretchPoints().Item(i).id);
        return out;
    }

    // A line drawn in yellow shows near the window position: the line may
    // fall between two pixel columns, each of them taking part of it.
    bool ShowsYellowNear(wxPoint p) const
    {
        // Starting 3 pixels up and left makes the 7 by 7 block centred on p.
        const wxPoint corner = m_canvas->ClientToScreen(p - wxPoint(3, 3));
        // Yellow here means red above 0x50, green within 16 of red and blue under 0x20; (0xFF,
        // 0xF0, 0x00) passes, while white fails on blue.
        for (const auto& rgb : ScreenPixels(corner.x, corner.y, 7, 7))
            if (rgb[0] > 0x50 && std::abs(rgb[0] - rgb[1]) < 16 && rgb[2] < 0x20)
                return true;
        return false;
    }

    static void TypeLength(wxDialog* d, const char* text)
    {
        // ASSERT_NE in this void helper leaves only the helper, not the calling test.
        wxTextCtrl* length = dynamic_cast<wxTextCtrl*>(d->FindWindow(CStretchObjDlg::ID_LENGTH));
        ASSERT_NE(length, nullptr);
        length->SetValue(wxString::FromUTF8(text));
    }
};
} // namespace

TEST_F(ToolStretchObjectTest, ABoxOverTheRightHalfStretchesTheRightCorners)
{
    CToolStretchObject* tool = OpenSquare();
    // The box from (6, -2) to (17, 17) holds the two right corners (10, 0) and (10, 10) but
    // neither left corner.
    Drag(6, -2, 17, 17);
    const std::vector<int> ids = Ids(tool->GetSelection());
    // Three lines touch those corners: bottom, right and top; the left line touches neither.
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), Upright(0)), 0);
    const std::vector<int> corners = Sorted({PointAt(10, 0), PointAt(10, 10)});
    EXPECT_EQ(Sorted(StretchIds(tool)), corners);

    struct Case
    {
        std::vector<int> buttons;
        float dx, dy;
    };
    // With length 5, one RIGHT gives dx 5, two UPs give dy 5 rather than 10, and LEFT, DOWN then
    // ZERO end at no offset.
    const Case cases[] = {{{CStretchObjDlg::ID_RIGHT}, 5, 0},
                          {{CStretchObjDlg::ID_UP, CStretchObjDlg::ID_UP}, 0, 5},
                          {{CStretchObjDlg::ID_LEFT, CStretchObjDlg::ID_DOWN, CStretchObjDlg::ID_ZERO}, 0, 0}};
    for (const Case& c : cases)
    {
        // Folds both offsets into one number for the trace, e.g. dx 0, dy 5 gives 50.
        SCOPED_TRACE(c.dx + 10 * c.dy);
        // A finished stretch clears the selection, so every case after the first drags the box
        // again.
        if (tool->GetSelection().IsEmpty())
            Drag(6, -2, 17, 17);
        const std::vector<int> points = StretchIds(tool);
        Mark();
        {
            // The driver answers the modal dialog that the right click below opens; its scope ends
            // before the checks so the dialog is gone by then.
            ModalDialogDriver user([&](wxDialog* d) {
                EXPECT_EQ(d->GetId(), CToolStretchObject::DialogId);
                EXPECT_EQ(d->GetTitle(), wxS("Stretch objects"));
                // Only the selection is left while the dialog is up.
                EXPECT_EQ(Data()->GetObjectCount(), 3);
                TypeLength(d, "5");
                for (int id : c.buttons)
                    PressButton(d, id);
                PressButton(d, wxID_OK);
            });
            // A right click ends the selection and opens the stretch dialog.
            Click(30, 20, Right);
        }
        // No overlay left means the preview was taken down.
        EXPECT_EQ(m_canvas->GetOverlayList(), 0u);
        EXPECT_TRUE(tool->GetSelection().IsEmpty());
        const std::vector<Step> steps = StepsSinceMark();
        // A zero offset leaves the history untouched.
        if (c.dx == 0 && c.dy == 0)
        {
            EXPECT_TRUE(steps.empty());
            continue;
        }
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].type, CToolStretchObject::StepStretch);
        // The step holds dx and dy as floats, then the count and ids of the selected objects in
        // selection order, then the count and ids of the stretch points.
        StepReader r = steps[0].Read();
        EXPECT_FLOAT_EQ(r.Float(), c.dx);
        EXPECT_FLOAT_EQ(r.Float(), c.dy);
        ASSERT_EQ(r.Int(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(r.Int(), ids[size_t(i)]);
        ASSERT_EQ(r.Int(), 2);
        EXPECT_EQ(r.Int(), points[0]);
        EXPECT_EQ(r.Int(), points[1]);
        EXPECT_TRUE(r.AtEnd());
    }
    // Right 5, then up 5.
    EXPECT_NE(PointAt(15, 5), -1);
    // Right 5 moved the corners to (15, 0) and (15, 10); up 5 then took them to (15, 5) and (15,
    // 15).
    EXPECT_NE(PointAt(15, 15), -1);
}

TEST_F(ToolStretchObjectTest, CancelAndTheCloseBoxPutBackTheDrawingAndTheRules)
{
    CToolStretchObject* tool = OpenSquare();
    // A notch on the left line, which the dialog takes out of the size,
    // and a grading rule on its point.
    const int left = Upright(0);
    // Upright(0) is the square's left line.
    ASSERT_NE(left, -1);
    CFlag* notch = new CFlag(Data());
    notch->SetEdge(left);
    notch->SetType(1);
    notch->SetPos(3);
    Data()->GetFlags().AddFlag(notch);
    ASSERT_NE(Data()->GetYM()->NewYard(Data()->GetPoint(PointAt(0, 0))), nullptr);
    // Snapshots are taken after the notch and rule exist, so each closing must give them back byte
    // for byte.
    const std::string size = SizeBytes(), rules = RuleBytes();

    for (bool closeBox : {false, true})
    {
        SCOPED_TRACE(closeBox);
        // This smaller box still holds both right corners and selects the same three lines.
        Drag(6, -2, 12, 12);
        ASSERT_EQ(tool->GetSelection().GetCount(), 3u);
        Mark();
        {
            ModalDialogDriver user([&](wxDialog* d) {
                // The notch is gone while the dialog is up and must be back afterwards.
                EXPECT_EQ(Data()->GetFlags().GetCount(), 0);
                TypeLength(d, "5");
                PressButton(d, CStretchObjDlg::ID_RIGHT);
                // Close() sends a close event, which a wxDialog by default treats like Cancel, so
                // both paths must end the same way.
                if (closeBox)
                    d->Close();
                else
                    PressButton(d, wxID_CANCEL);
            });
            Click(30, 20, Right);
        }
        // Neither way of closing records a step.
        EXPECT_TRUE(StepsSinceMark().empty());
        EXPECT_EQ(SizeBytes(), size);
        EXPECT_EQ(RuleBytes(), rules);
        EXPECT_EQ(Data()->GetFlags().GetCount(), 1);
        EXPECT_TRUE(tool->GetSelection().IsEmpty());
        // The stretch points are cleared along with the selection.
        EXPECT_TRUE(tool->GetStretchPoints().GetCount() == 0);
    }
}

// Builds the dialog directly without showing it, so only its destructor can put the drawing back.
TEST_F(ToolStretchObjectTest, TheDialogPutsTheSizeBackWhenItGoesWithoutClosing)
{
    // However the dialog ends (an exception in the caller included), the
    // document never keeps the reduced size.
    CToolStretchObject* tool = OpenSquare();
    Drag(6, -2, 12, 12);
    const std::string size = SizeBytes();
    wxArrayInt ids = tool->GetSelection(), points;
    {
        // The braces end the dialog's life before the final checks.
        CStretchObjDlg dialog(m_canvas, CToolStretchObject::DialogId, wxS("Stretch objects"));
        dialog.Init(m_canvas, &ids, &points);
        // Init alone already cut the drawing down to the three selected lines.
        EXPECT_EQ(Data()->GetObjectCount(), 3);
    }
    EXPECT_EQ(SizeBytes(), size);
    // After destruction all four lines and the original size bytes are back.
    EXPECT_EQ(Data()->GetObjectCount(), 4);
}

TEST_F(ToolStretchObjectTest, ThePreviewShowsTheStretchedObjectsInYellowUntilZero)
{
    CToolStretchObject* tool = OpenSquare();
    Drag(6, -2, 17, 17);
    ASSERT_EQ(tool->GetSelection().GetCount(), 3u);
    // After stretching right by 5, the right line lies at x = 15: middle is a point on it and
    // corner is its top end.
    const wxPoint corner = At(15, 10), middle = At(15, 5);
    {
        ModalDialogDriver user([&](wxDialog* d) {
            // Off the canvas, so the screen shows the drawing.
            d->Move(0, FrameHeight + 20);
            // Lets pending paints happen before any pixel is read.
            Settle();
            TypeLength(d, "5");
            PressButton(d, CStretchObjDlg::ID_RIGHT);
            Settle();
            // The moved right line is drawn in yellow at x = 15.
            EXPECT_TRUE(ShowsYellowNear(middle));
            wxStaticText* offset = nullptr;
            // Looks for the static text whose label starts with "DX".
            for (wxWindow* w : d->GetChildren())
                if (wxStaticText* t = dynamic_cast<wxStaticText*>(w); t && t->GetLabel().StartsWith("DX"))
                    offset = t;
            ASSERT_NE(offset, nullptr);
            EXPECT_EQ(offset->GetLabel(), wxS("DX: 5.00 -- DY: 0.00"));
            PressButton(d, CStretchObjDlg::ID_ZERO);
            Settle();
            // At zero offset the objects are back at x = 10, so nothing yellow shows at x = 15,
            // neither mid-line nor at the corner.
            EXPECT_FALSE(ShowsYellowNear(middle));
            EXPECT_FALSE(ShowsYellowNear(corner));
            EXPECT_EQ(offset->GetLabel(), wxS("DX: 0.00 -- DY: 0.00"));
            PressButton(d, wxID_CANCEL);
        });
        Click(30, 20, Right);
    }
    // Cancel also clears the preview.
    EXPECT_EQ(m_canvas->GetOverlayList(), 0u);
}
