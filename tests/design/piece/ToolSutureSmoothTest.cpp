// The suture and smooth tool: picking the suture and the smooth edges, the
// checks before the preview, and the preview copies that Esc takes away.
#include "design/piece/ToolSutureSmooth.h"

#include <string>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/MemFile.h"
#include "tests/design/tools/ToolFixture.h"

namespace {
using Steps::Caught;
using Steps::Free;

class ToolSutureSmoothTest : public ToolTest
{
protected:
    // Two shoulder lines (1 and 3), each meeting its neckline (2 and 4) at
    // its start, and a free line (5) apart from them all.
    void OpenShoulders()
    {
        Open({{2, Steps::Line(2, 10, 6, 11)},
              {2, Steps::Line(Caught(1), Free(1, 6))},
              {2, Steps::Line(12, 10, 16, 11)},
              {2, Steps::Line(Caught(4), Free(13, 6))},
              {2, Steps::Line(18, 2, 22, 2)}});
        CDataManage* data = m_canvas->GetDM();
        ASSERT_NE(data, nullptr);
        for (int id = 1; id <= 5; ++id)
            ASSERT_NE(data->GetObject(id), nullptr) << id;
        ASSERT_TRUE(data->GetObject(1)->IsConnect(data->GetObject(2)));
        ASSERT_TRUE(data->GetObject(3)->IsConnect(data->GetObject(4)));
        tool = dynamic_cast<CToolSutureSmooth*>(SelectTool(CToolSutureSmooth::ToolId));
        ASSERT_NE(tool, nullptr);
    }

    // A click on the middle of each line of the scene.
    void Pick(int id)
    {
        static const float mid[6][2] = {{0, 0}, {4, 10.5f}, {1.5f, 8}, {14, 10.5f}, {12.5f, 8}, {20, 2}};
        Click(mid[id][0], mid[id][1]);
    }

    std::string Saved() const
    {
        CMemFile f;
        m_canvas->GetDM()->Save(&f);
        return std::string(f.GetData(), size_t(f.GetLength()));
    }

    CToolSutureSmooth* tool = nullptr;
};
} // namespace

TEST_F(ToolSutureSmoothTest, AnOddNumberOfSutureEdgesDropsEverything)
{
    OpenShoulders();
    Mark();
    Pick(1);
    Pick(3);
    Pick(5);
    EXPECT_EQ(tool->GetSutureList().GetCount(), 3u);
    EXPECT_TRUE(m_canvas->GetDM()->GetObject(5)->IsSelected());
    Click(8, 14, Right);
    EXPECT_EQ(tool->GetState(), CToolSutureSmooth::PickSmooth);
    Pick(2);
    Click(8, 14, Right);
    ASSERT_EQ(messages->Shown().size(), 1u);
    EXPECT_EQ(messages->Shown()[0].text, wxS("You selected suture edges is not collectted!"));
    EXPECT_EQ(messages->Shown()[0].caption, wxS("Information"));
    EXPECT_EQ(tool->GetState(), CToolSutureSmooth::PickSuture);
    EXPECT_EQ(tool->GetSutureList().GetCount(), 0u);
    EXPECT_TRUE(tool->GetSmoothList().empty());
    for (int id = 1; id <= 5; ++id)
        EXPECT_FALSE(m_canvas->GetDM()->GetObject(id)->IsSelected()) << id;
    EXPECT_TRUE(StepsSinceMark().empty());
}

TEST_F(ToolSutureSmoothTest, ASutureEdgeMeetingNoSmoothEdgeIsReported)
{
    OpenShoulders();
    Pick(1);
    Pick(3);
    Click(8, 14, Right);
    Pick(2);
    Click(8, 14, Right);
    ASSERT_EQ(messages->Shown().size(), 1u);
    EXPECT_EQ(messages->Shown()[0].text, wxS("The suture edges is not collectted to smooth edges!"));
    EXPECT_EQ(tool->GetState(), CToolSutureSmooth::PickSuture);
    EXPECT_TRUE(tool->GetPreviewIds().empty());
}

TEST_F(ToolSutureSmoothTest, PickingAgainChangesNothingAndALoneSmoothEdgeIsDroppedSilently)
{
    OpenShoulders();
    const std::string before = Saved();
    Mark();
    Pick(1);
    Pick(1);
    Pick(3);
    EXPECT_EQ(tool->GetSutureList().GetCount(), 2u);
    // The right button with nothing picked does nothing.
    Click(8, 14, Right);
    Click(8, 14, Right);
    EXPECT_EQ(tool->GetState(), CToolSutureSmooth::PickSmooth);
    Pick(2);
    Pick(4);
    Pick(5);
    Pick(4);
    EXPECT_EQ(tool->GetSmoothList().size(), 3u);
    Click(8, 14, Right);
    EXPECT_TRUE(messages->Shown().empty());
    EXPECT_EQ(tool->GetState(), CToolSutureSmooth::EditPreview);
    ASSERT_EQ(tool->GetSmoothList().size(), 2u);
    EXPECT_EQ(tool->GetSmoothList()[0], 2);
    EXPECT_EQ(tool->GetSmoothList()[1], 4);
    EXPECT_FALSE(m_canvas->GetDM()->GetObject(5)->IsSelected());
    EXPECT_EQ(tool->GetPreviewIds().size(), 4u);

    // Esc: the preview gone, the drawing as it was, nothing recorded.
    Key(XK_Escape);
    EXPECT_EQ(tool->GetState(), CToolSutureSmooth::PickSuture);
    EXPECT_TRUE(tool->GetPreviewIds().empty());
    EXPECT_EQ(Saved(), before);
    EXPECT_TRUE(StepsSinceMark().empty());
}
