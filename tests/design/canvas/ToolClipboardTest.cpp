// Copy and paste of drawing objects through the clipboard of a real display,
// read and written from outside with xclip as another program would: the
// block's bytes, the selection rules of the copy tool, the paste step with
// its checks, and undo and redo of a paste.
#include "design/canvas/ToolClipboard.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

#include <gtest/gtest.h>

#include "design/canvas/DesignWnd.h"
#include "design/canvas/ToolCopy.h"
#include "design/canvas/ToolManage.h"
#include "design/canvas/ToolPaste.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/piece/Piece.h"
#include "tests/design/canvas/CanvasFixture.h"
#include "design/tools/ToolZoom.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/MessageBoxRecorder.h"

namespace {
class ToolClipboardTest : public CanvasTest
{
protected:
    // A shell command run while the case's event loop serves the
    // clipboard; its standard output.
    std::string Shell(const std::string& command)
    {
        std::string out;
        bool done = false;
        std::thread worker([&] {
            if (FILE* p = popen(command.c_str(), "r"))
            {
                char buffer[4096];
                size_t n = 0;
                while ((n = fread(buffer, 1, sizeof buffer, p)) > 0)
                    out.append(buffer, n);
                pclose(p);
            }
            done = true;
        });
        Run(10, [&] { return done; });
        worker.join();
        return out;
    }
    // The clipboard's block as another program reads it.
    std::string ClipboardBlock()
    {
        return Shell("xclip -selection clipboard -t Vestra_CAD_Data -o 2>/dev/null");
    }
    // Bytes put on the clipboard by another program, under the target.
    void Offer(const std::string& bytes, const char* target = "Vestra_CAD_Data")
    {
        dir.Write("offer.bin", bytes);
        Shell("xclip -selection clipboard -t " + std::string(target) + " -i '" + dir.File("offer.bin") +
              "' >/dev/null 2>&1");
        Run(0.1);
    }
    static bool HaveXclip() { return system("command -v xclip >/dev/null 2>&1") == 0; }

    void Copy() { m_canvas->GetToolManage()->SetTool(10078, CDesignWnd::ToolClassOf(10078)); }
    void Paste() { m_canvas->GetToolManage()->SetTool(10079, CDesignWnd::ToolClassOf(10079)); }
    CToolCopy* CopyTool() { return dynamic_cast<CToolCopy*>(m_canvas->GetToolManage()->GetTool()); }

    void Click(float x, float y)
    {
        const wxPoint p = At(x, y);
        Mouse(wxEVT_LEFT_DOWN, p.x, p.y, true, false);
        Mouse(wxEVT_LEFT_UP, p.x, p.y, false, false);
    }
    void Box(float x1, float y1, float x2, float y2)
    {
        const wxPoint a = At(x1, y1), b = At(x2, y2);
        Mouse(wxEVT_LEFT_DOWN, a.x, a.y, true, false);
        Mouse(wxEVT_MOTION, b.x, b.y, true, false);
        Mouse(wxEVT_LEFT_UP, b.x, b.y, false, false);
    }
    void RightPress() { Mouse(wxEVT_RIGHT_DOWN, 5, 5, false, true); }

    template <typename T> static T At(const std::string& bytes, size_t offset)
    {
        T v{};
        std::memcpy(&v, bytes.data() + offset, sizeof v);
        return v;
    }
    template <typename T> static void Put(std::string& bytes, size_t offset, T v)
    {
        std::memcpy(&bytes[offset], &v, sizeof v);
    }
    using CanvasTest::At;

    // The block of two lines, (0,0)-(10,0) and (10,0)-(10,5), as the copy
    // tool writes it.
    std::string TwoLines()
    {
        NewGarment({{2, Steps::Line(0, 0, 10, 0)}, {2, Steps::Line(Steps::Caught(2), Steps::Free(10, 5))}});
        CMemFile f;
        wxArrayInt ids;
        ids.Add(1);
        ids.Add(2);
        EXPECT_TRUE(ToolClipboard::WriteBlock(m_canvas->GetDM(), &m_app->GetGarment(), ids, f));
        return std::string(f.GetData(), size_t(f.GetLength()));
    }
};
} // namespace

TEST_F(ToolClipboardTest, TwoLinesSharingAPointAreCopiedAsTheirBlock)
{
    if (!HaveXclip())
        GTEST_SKIP() << "needs xclip";
    NewGarment({{2, Steps::Line(0, 0, 10, 0)}, {2, Steps::Line(Steps::Caught(2), Steps::Free(10, 5))}});
    CToolZoom::ZoomAll(m_canvas);
    Copy();
    // A right press with nothing selected leaves the clipboard alone.
    Offer("earlier");
    RightPress();
    EXPECT_EQ(ClipboardBlock(), "earlier");

    Click(5, 0);
    Click(10, 2.5f);
    EXPECT_EQ(CopyTool()->GetSelection().size(), 2u);
    EXPECT_TRUE(m_canvas->IsToolBusy());
    RightPress();
    EXPECT_FALSE(m_canvas->IsToolBusy());
    EXPECT_TRUE(CopyTool()->GetSelection().empty());
    EXPECT_FALSE(m_canvas->GetDM()->GetObject(1)->IsSelected());

    const std::string block = ClipboardBlock();
    ASSERT_EQ(block.size(), 152u);
    EXPECT_EQ(At<int32_t>(block, 0), 3);
    std::vector<std::pair<float, float>> points;
    for (int i = 0; i < 3; ++i)
    {
        points.emplace_back(At<float>(block, 4 + 16 * i), At<float>(block, 8 + 16 * i));
        // No size differs: no grading.
        EXPECT_EQ(At<float>(block, 12 + 16 * i), 0.0f);
        EXPECT_EQ(At<float>(block, 16 + 16 * i), 0.0f);
    }
    std::sort(points.begin(), points.end());
    EXPECT_EQ(points, (std::vector<std::pair<float, float>>{{0, 0}, {10, 0}, {10, 5}}));
    EXPECT_EQ(At<int32_t>(block, 52), 2);
    int32_t ends[2][2];
    for (int j = 0; j < 2; ++j)
    {
        const size_t o = 56 + 48 * size_t(j);
        SCOPED_TRACE(j);
        EXPECT_EQ(At<int32_t>(block, o), 1);
        ends[j][0] = At<int32_t>(block, o + 4);
        ends[j][1] = At<int32_t>(block, o + 8);
        // The cut-slot record ends with its marker and the round-ends byte.
        EXPECT_EQ(block.substr(o + 43, 4), std::string("\xA5\x07\xC9\x38", 4));
        EXPECT_EQ(block[o + 47], 0);
    }
    // The shared corner is written once; both lines name it.
    EXPECT_EQ(ends[0][1], ends[1][0]);
    EXPECT_EQ(points[size_t(0)], std::make_pair(0.0f, 0.0f));
    EXPECT_TRUE(ToolClipboard::CheckBlock(block.data(), block.size()));
}

TEST_F(ToolClipboardTest, APieceIsSelectedWholeAndBoxesToggle)
{
    PieceSteps::PieceForm front;
    front.name = wxS("Front");
    front.frame = {1, 2, 3, 4};
    front.keepOld = false;
    NewGarment({{1, Steps::Rect(0, 0, "10", "10")}, {16, PieceSteps::Piece(front)},
                {2, Steps::Line(20, 0, 30, 0)}, {2, Steps::Line(20, 5, 30, 5)}});
    CDataManage* data = m_canvas->GetDM();
    CPiece* piece = data->GetPiece(wxS("Front"));
    ASSERT_NE(piece, nullptr);
    wxArrayInt whole;
    for (int id : piece->GetFrame())
        whole.Add(id);
    ASSERT_EQ(whole.size(), 4u);
    CToolZoom::ZoomAll(m_canvas);
    Copy();

    // One click on the outline: the whole piece; again: none of it.
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ASSERT_TRUE(piece->GetBoundBox(x1, y1, x2, y2));
    Click(x1, (y1 + y2) / 2);
    EXPECT_EQ(CopyTool()->GetSelection(), whole);
    for (int id : whole)
        EXPECT_TRUE(data->GetObject(id)->IsSelected());
    Click(x1, (y1 + y2) / 2);
    EXPECT_TRUE(CopyTool()->GetSelection().empty());
    EXPECT_FALSE(m_canvas->IsToolBusy());

    // One free line first; then a box over both free lines and a corner of
    // the piece: that line goes, the other comes, and the piece whole.
    Click(25, 0);
    ASSERT_EQ(CopyTool()->GetSelection().size(), 1u);
    const int first = CopyTool()->GetSelection()[0];
    Box(x2 - 1, -1, 31, 6);
    const wxArrayInt& now = CopyTool()->GetSelection();
    EXPECT_EQ(now.Index(first), wxNOT_FOUND);
    EXPECT_EQ(now.size(), 5u);
    for (int id : whole)
        EXPECT_NE(now.Index(id), wxNOT_FOUND);

    // Esc lets every object go.
    Key(WXK_ESCAPE);
    EXPECT_TRUE(CopyTool()->GetSelection().empty());
    unsigned long cursor = 0;
    for (CDataObj* obj = data->GetFirstObject(cursor); obj; obj = data->GetNextObject(cursor))
        EXPECT_FALSE(obj->IsSelected());
}

TEST_F(ToolClipboardTest, APastedBlockIsOneStepThatUndoAndRedoTakeAndBring)
{
    if (!HaveXclip())
        GTEST_SKIP() << "needs xclip";
    const std::string block = TwoLines();
    CActionList* history = m_app->GetGarment().GetActionList();
    const int steps = history->GetCount();
    const int objects = m_canvas->GetDM()->GetObjectCount();

    // Text is no block.
    Offer("some text", "UTF8_STRING");
    Paste();
    EXPECT_EQ(history->GetCount(), steps);

    Offer(block);
    {
        std::string seen;
        EXPECT_TRUE(ToolClipboard::Take(seen));
        EXPECT_EQ(seen.size(), block.size());
    }
    m_canvas->SetZoom(0.01f);
    Paste();
    ASSERT_EQ(history->GetCount(), steps + 1);
    const RECORD* r = history->GetRecord(steps);
    EXPECT_EQ(r->type, 81);
    EXPECT_EQ(std::string(r->data, size_t(r->size)), block);
    EXPECT_EQ(m_canvas->GetDM()->GetObjectCount(), objects + 2);
    // The view fits everything, the pasted objects too.
    EXPECT_GT(m_canvas->GetZoom(), 0.01f);

    m_canvas->Undo();
    EXPECT_EQ(m_canvas->GetDM()->GetObjectCount(), objects);
    m_canvas->Redo();
    EXPECT_EQ(m_canvas->GetDM()->GetObjectCount(), objects + 2);
}

TEST_F(ToolClipboardTest, ADamagedBlockIsRefusedBeforeItIsRecorded)
{
    if (!HaveXclip())
        GTEST_SKIP() << "needs xclip";
    const std::string block = TwoLines();
    ASSERT_TRUE(ToolClipboard::CheckBlock(block.data(), block.size()));
    // Cut short anywhere.
    for (size_t n = 0; n < block.size(); ++n)
        EXPECT_FALSE(ToolClipboard::CheckBlock(block.data(), n)) << n;

    struct Change
    {
        const char* what;
        size_t offset;
        int32_t value;
    };
    const int32_t nan = 0x7FC00000;
    const Change changes[] = {
        {"point count", 0, 0x7FFFFFFF},  {"point count", 0, -1},       {"object count", 52, 0x7FFFFFFF},
        {"object count", 52, 3},         {"type 4", 56, 4},            {"type 0", 56, 0},
        {"index N", 60, 3},              {"index -2", 64, -2},         {"x not a number", 4, nan},
        {"grade not a number", 12, nan}, {"slot width", 56 + 27, nan},
    };
    CActionList* history = m_app->GetGarment().GetActionList();
    const int steps = history->GetCount();
    MessageBoxRecorder boxes;
    for (const Change& c : changes)
    {
        SCOPED_TRACE(c.what);
        std::string bad = block;
        Put(bad, c.offset, c.value);
        EXPECT_FALSE(ToolClipboard::CheckBlock(bad.data(), bad.size()));
        Offer(bad);
        Paste();
        EXPECT_EQ(history->GetCount(), steps);
    }
    // Nothing may follow the last object.
    EXPECT_FALSE(ToolClipboard::CheckBlock((block + '\0').data(), block.size() + 1));
    // A point the copy did not find is index -1, which the check lets by.
    std::string lost = block;
    Put(lost, 60, int32_t(-1));
    bool missing = false;
    EXPECT_TRUE(ToolClipboard::CheckBlock(lost.data(), lost.size(), &missing));
    EXPECT_TRUE(missing);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST(ToolClipboardGrade, GradeTextsReadAsTheCLibraryDoesInTheCLocale)
{
    CommaLocale comma;
    struct Case
    {
        const char* text;
        float value;
    };
    for (const Case& c : {Case{"1.5", 1.5f}, Case{"-0.25cm", -0.25f}, Case{"  2", 2}, Case{"abc", 0}, Case{"", 0},
                          Case{"1,5", 1}, Case{"inf", 0}, Case{"1e40", 0}})
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ToolClipboard::GradeValue(wxString::FromUTF8(c.text)), c.value);
    }
}
