// The piece commands of the canvas that the piece list calls: the question,
// the step recorded with its payload, and the current tool let go first.
#include <cstring>

#include <gtest/gtest.h>

#include "design/canvas/DesignWnd.h"
#include "design/canvas/ToolManage.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/piece/Piece.h"
#include "tests/design/canvas/CanvasFixture.h"
#include "tests/design/canvas/RecordingTools.h"
#include "tests/support/MessageBoxRecorder.h"

namespace {
// Fixture with a garment holding a rectangle and one piece, and a recording tool in the middle of
// a stroke, so each command can be checked for whether it releases that tool.
class PieceCommandTest : public CanvasTest
{
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        PieceSteps::PieceForm front;
        front.name = U("前片");
        front.material = U("面布");
        front.frame = {1, 2, 3, 4};
        front.keepOld = false;
        // history is taken only after NewGarment, because it comes from the garment that was just
        // opened.
        NewGarment({{1, Steps::Rect(0, 0, "10", "10")}, {16, PieceSteps::Piece(front)}});
        history = m_app->GetGarment().GetActionList();
        CRecordingTool::log.clear();
        // A tool holding a stroke, which Esc lets go.
        m_canvas->GetToolManage()->SetTool(10054, CLASSINFO(CRecordingTool));
        // A press and release at (10, 10) starts the stroke. The log is cleared afterwards, so
        // cases see only what the piece commands send to the tool.
        Mouse(wxEVT_LEFT_DOWN, 10, 10, true, false);
        Mouse(wxEVT_LEFT_UP, 10, 10, false, false);
        CRecordingTool::log.clear();
    }

    // Looks the piece up by name; this gives null once it has been deleted.
    CPiece* Front() { return m_canvas->GetDM()->GetPiece(U("前片")); }

    // The last record as its type and payload bytes.
    std::pair<int, std::string> Last()
    {
        // Requires at least one record; with none, the index would be -1.
        const RECORD* r = history->GetRecord(history->GetCount() - 1);
        return {r->type, std::string(r->data, size_t(r->size))};
    }

    // An int32 byte count and the GBK bytes.
    static std::string Gbk(const std::string& bytes)
    {
        // The count is copied in host byte order. A 4-byte input gives 8 bytes: the count 4, then
        // the input.
        const int32_t n = int32_t(bytes.size());
        std::string out(4, '\0');
        std::memcpy(&out[0], &n, 4);
        return out + bytes;
    }

    CActionList* history = nullptr;
};
} // namespace

TEST_F(PieceCommandTest, DeletingAPieceAsksThenLetsTheToolGoAndRecordsTheStep)
{
    ASSERT_NE(Front(), nullptr);
    const int before = history->GetCount();
    {
        MessageBoxRecorder boxes(wxNO);
        m_canvas->DeletePiece(Front());
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, wxS("Be sure to delete this piece ?"));
        EXPECT_EQ(boxes.Shown()[0].caption, wxS("Information"));
        // Only the Yes/No and question bits are compared, so any other style bits the box carries
        // do not matter.
        EXPECT_EQ(boxes.Shown()[0].style & (wxYES_NO | wxICON_QUESTION), wxYES_NO | wxICON_QUESTION);
    }
    EXPECT_EQ(history->GetCount(), before);
    // The No answer leaves everything as it was: no record, the tool still holding its stroke, and
    // the piece still present.
    EXPECT_TRUE(m_canvas->IsToolBusy()) << "No keeps everything";
    EXPECT_NE(Front(), nullptr);

    {
        MessageBoxRecorder boxes(wxYES);
        m_canvas->DeletePiece(Front());
    }
    EXPECT_EQ(history->GetCount(), before + 1);
    EXPECT_EQ(Last(), std::make_pair(34, Gbk("\xC7\xB0\xC6\xAC")));
    EXPECT_EQ(Front(), nullptr);
    EXPECT_FALSE(m_canvas->IsToolBusy());
    ASSERT_FALSE(CRecordingTool::log.empty());
    // The first event the tool receives is key code 27 (Escape), sent before the piece is removed.
    EXPECT_EQ(CRecordingTool::log[0], "key 27");

    // Nothing for no piece.
    MessageBoxRecorder boxes(wxYES);
    // A null piece asks no question and records nothing, for deleting and copying alike.
    m_canvas->DeletePiece(nullptr);
    m_canvas->CopyPiece(nullptr);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(history->GetCount(), before + 1);
}

TEST_F(PieceCommandTest, CopyAndDeleteAllRecordTheirSteps)
{
    const int before = history->GetCount();
    // Copying records a type-46 step with the name in the same payload form, and leaves the tool's
    // stroke in place.
    m_canvas->CopyPiece(Front());
    EXPECT_EQ(history->GetCount(), before + 1);
    EXPECT_EQ(Last(), std::make_pair(46, Gbk("\xC7\xB0\xC6\xAC")));
    EXPECT_TRUE(m_canvas->IsToolBusy()) << "copying asks nothing of the tool";

    {
        MessageBoxRecorder boxes(wxNO);
        m_canvas->DeleteAllPieces(U("面布"));
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, wxS("Be sure to delete all this group pieces ?"));
    }
    EXPECT_EQ(history->GetCount(), before + 1);

    MessageBoxRecorder boxes(wxYES);
    // After Yes, one type-65 record carries the material name, the tool is released and no piece
    // remains.
    m_canvas->DeleteAllPieces(U("面布"));
    EXPECT_EQ(history->GetCount(), before + 2);
    EXPECT_EQ(Last(), std::make_pair(65, Gbk("\xC3\xE6\xB2\xBC")));
    EXPECT_FALSE(m_canvas->IsToolBusy());
    EXPECT_EQ(m_canvas->GetDM()->GetPieceCount(), 0);
}

TEST_F(PieceCommandTest, ShowingAPieceZoomsToItWithAMargin)
{
    m_canvas->ShowPiece(Front());
    // The square with 5 units each side fits: 20 units in 95 mm of height.
    float x = 0, y = 0;
    ASSERT_TRUE(m_canvas->ModelToScreen(x, y));
    float x2 = 10, y2 = 10;
    ASSERT_TRUE(m_canvas->ModelToScreen(x2, y2));
    // The piece's centre (5, 5) must land within 2 pixels of the canvas centre on both axes.
    EXPECT_NEAR((x + x2) / 2, m_size.x / 2.0, 2);
    EXPECT_NEAR((y + y2) / 2, m_size.y / 2.0, 2);
    double across = 0, up = 0;
    CDesignWnd::GetMMPerPixel(across, up);
    // Canvas height in cm is pixels × mm per pixel × 0.1. For example, 600 px at 0.25 mm/px is 15
    // cm, so the expected zoom is (15 − 1) / 20 = 0.7.
    const double heightCm = m_size.y * up * 0.1;
    EXPECT_NEAR(m_canvas->GetZoom(), (heightCm - 1) / 20, 0.01);
}
