// The step-parameter tool and the step list: which step a click finds, the
// editor opened on it, and the replay after OK.
#include <gtest/gtest.h>

#include "design/canvas/DesignWnd.h"
#include "design/canvas/ToolManage.h"
#include "design/canvas/ToolModifyParam.h"
#include "design/param/ModifyParamDlg.h"
#include "design/tools/ToolZoom.h"
#include "garvel/drawing/DataManage.h"
#include "tests/design/canvas/CanvasFixture.h"
#include "tests/support/ModalDialog.h"

namespace {
class ToolStepsTest : public CanvasTest
{
protected:
    void Click(float x, float y)
    {
        const wxPoint p = At(x, y);
        Mouse(wxEVT_LEFT_DOWN, p.x, p.y, true, false);
        Mouse(wxEVT_LEFT_UP, p.x, p.y, false, false);
    }
};
} // namespace

TEST_F(ToolStepsTest, AClickOpensTheEditorOnTheStepThatMadeWhatWasHit)
{
    // Step 0 a line, step 1 a second one from the first one's end.
    NewGarment({{2, Steps::Line(0, 0, 10, 0)}, {2, Steps::Line(Steps::Caught(2), Steps::Free(10, 8))}});
    CToolZoom::ZoomAll(m_canvas);
    m_canvas->GetToolManage()->SetTool(10310, CDesignWnd::ToolClassOf(10310));
    ASSERT_NE(dynamic_cast<CToolModifyParam*>(m_canvas->GetToolManage()->GetTool()), nullptr);
    struct Case
    {
        float x, y;
        int step;
        int answer;
    };
    // The end of the first line is its point; the middle of the second
    // line is that line.
    for (const Case& c : {Case{0, 0, 0, wxID_CANCEL}, Case{10, 4, 1, wxID_OK}})
    {
        SCOPED_TRACE(c.step);
        int seen = -2;
        wxString title;
        {
            ModalDialogDriver user([&](wxDialog* d) {
                if (CModifyParamDlg* editor = dynamic_cast<CModifyParamDlg*>(d))
                    seen = editor->GetStep();
                title = d->GetTitle();
                d->EndModal(c.answer);
            });
            Click(c.x, c.y);
        }
        EXPECT_EQ(seen, c.step);
        EXPECT_EQ(title, wxS("Step parameters"));
    }
    // The replay after OK kept the drawing.
    EXPECT_EQ(m_canvas->GetDM()->GetObjectCount(), 2);
    EXPECT_EQ(m_canvas->GetToolManage()->GetTool()->IsBusy(), false);

    // Nothing there: no editor.
    CToolModifyParam* tool = dynamic_cast<CToolModifyParam*>(m_canvas->GetToolManage()->GetTool());
    const wxPoint empty = At(30, 30);
    EXPECT_EQ(tool->StepAt(empty.x, empty.y), -1);
}

TEST_F(ToolStepsTest, TheStepListOpensModalAndTheToolBeforeItStays)
{
    NewGarment({{2, Steps::Line(0, 0, 10, 0)}});
    m_canvas->SelectZoomTool();
    wxString title;
    {
        ModalDialogDriver user([&](wxDialog* d) {
            title = d->GetTitle();
            d->EndModal(wxID_OK);
        });
        m_canvas->GetToolManage()->SetTool(50090, CDesignWnd::ToolClassOf(50090));
    }
    EXPECT_EQ(title, wxS("Step list"));
    EXPECT_EQ(m_canvas->GetToolManage()->GetTool()->GetToolId(), 10375);
}
