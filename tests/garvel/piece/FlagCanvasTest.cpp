// Flags drawn into a real OpenGL context: drawing coordinates are model
// coordinates times 10, one unit a pixel from the lower-left corner.
#include <gtest/gtest.h>

#include <algorithm>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/Line.h"
#include "garvel/foundation/Setting.h"
#include "garvel/garment/Column.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/CutFlag.h"
#include "garvel/piece/DirFlag.h"
#include "garvel/piece/Flag.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/LabelFlag.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "platform/ProgramFolder.h"
#include "tests/support/GlTest.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {
// Where something is drawn: the box of the pixels that are not background.
struct PixelBox
{
    int count = 0;
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};
} // namespace

// Sizes S, M (the base, drawn in green) and L; the store of M. Settings
// come from a folder of the test's own.
class FlagCanvasTest : public GlTest
{
protected:
    FlagCanvasTest() : store(&garment)
    {
        CGrid* table = garment.GetSizeGrid();
        for (const char* size : {"S", "M", "L", "..."})
            table->AddColumn(size, 60);
        table->GetColumn("M")->SetColor(0x00FF00);
        table->SetPrimary(false, "M");
        garment.GetActionList()->SetBaseSize("M");
        store.SetSize("M");
    }
    void SetUp() override
    {
        GlTest::SetUp();
        m_previousFolder = CProgramFolder::Get();
        CProgramFolder::SetOverride(wxString::FromUTF8(dir.Path()));
    }
    void TearDown() override
    {
        CProgramFolder::SetOverride(m_previousFolder);
        GlTest::TearDown();
    }

    CPointF* Pt(float x, float y)
    {
        CPointF* p = store.GetPM()->NewPoint();
        p->x(x);
        p->y(y);
        return p;
    }
    CLine* Line(float x1, float y1, float x2, float y2) { return store.AddLine(Pt(x1, y1), Pt(x2, y2)); }

    PixelBox Drawn() const
    {
        PixelBox box;
        const std::vector<unsigned char> rgb = Pixels();
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
            {
                const size_t i = 3 * (size_t(y) * size_t(m_width) + size_t(x));
                if (!rgb[i] && !rgb[i + 1] && !rgb[i + 2])
                    continue;
                ++box.count;
                box.x0 = std::min(box.x0, x);
                box.x1 = std::max(box.x1, x);
                box.y0 = std::min(box.y0, y);
                box.y1 = std::max(box.y1, y);
            }
        return box;
    }

    static float LineWidth()
    {
        GLfloat width = 0;
        glGetFloatv(GL_LINE_WIDTH, &width);
        return width;
    }

    TempDir dir;
    ScopedEnv config{"XDG_CONFIG_HOME", dir.File("config").c_str()};
    CGarment garment;
    CDataManage store;

private:
    wxString m_previousFolder;
};

// ---------------------------------------------------------------- notches

class NotchCanvasTest : public FlagCanvasTest
{
protected:
    // A notch at 8 on the edge (2, 6)-(18, 6): P = (10, 6), pixel (100, 60).
    CFlag* Make(int type, float w, float h)
    {
        if (!edge)
            edge = Line(2, 6, 18, 6);
        CFlag* notch = new CFlag(&store);
        notch->SetEdge(edge->GetID());
        notch->SetType(type);
        notch->SetPos(8);
        notch->SetWidth(w);
        notch->SetHeight(h);
        notch->SetColor(0x0000FF);
        store.GetFlags().AddFlag(notch);
        return notch;
    }

    CLine* edge = nullptr;
};

TEST_F(NotchCanvasTest, EveryCutTypeDrawsAroundItsNotchInItsColour)
{
    for (int type = 1; type <= 19; ++type)
    {
        SCOPED_TRACE(type);
        Clear();
        const bool band = (type >= 8 && type <= 11) || type == 15 || type == 16;
        CFlag* notch = Make(type, band ? 4 : 2, 1);
        notch->Draw(false);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        const PixelBox box = Drawn();
        if (type >= 17)
        {
            EXPECT_EQ(box.count, 0);
            continue;
        }
        ASSERT_GT(box.count, 0);
        for (const Rgb& c : DrawnColours())
            ASSERT_EQ(c, (Rgb{255, 0, 0}));
        // Within the notch's reach: a band runs 4 along the edge from P, the
        // others stand within a width or height of P.
        EXPECT_GE(box.x0, band ? 98 : 88);
        EXPECT_LE(box.x1, band ? 142 : 112);
        EXPECT_GE(box.y0, 48);
        EXPECT_LE(box.y1, 72);
        EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));
        EXPECT_EQ(LineWidth(), 1);
    }
}

TEST_F(NotchCanvasTest, ASelectedNotchDrawsWiderAndTheWidthGoesBackToOne)
{
    CFlag* notch = Make(4, 4, 3);
    notch->Draw(false);
    const int thin = Drawn().count;

    // Not selected, the caller's width stays as it was.
    Clear();
    glLineWidth(2);
    notch->Draw(false);
    EXPECT_EQ(LineWidth(), 2);
    glLineWidth(1);

    Clear();
    notch->SelectFlag(true);
    notch->Draw(false);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_GE(Drawn().count, 2 * thin);
    EXPECT_EQ(LineWidth(), 1);
}

TEST_F(NotchCanvasTest, RecordedDrawingsReplayAsDrawn)
{
    // The canvases record their drawing into display lists; the band shapes
    // draw curves, which must record too.
    for (int type : {1, 7, 8, 14, 15, 16})
    {
        SCOPED_TRACE(type);
        Clear();
        CFlag* notch = Make(type, 4, 1);
        notch->SetOffset(0.5f);
        notch->Draw(false);
        const std::vector<unsigned char> direct = Pixels();
        Clear();
        const GLuint list = Record([&] { notch->Draw(false); });
        ASSERT_NE(list, 0u);
        Clear();
        glCallList(list);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        EXPECT_TRUE(Pixels() == direct);
    }
}

TEST_F(NotchCanvasTest, TheGroupDrawsOnlyFlagsOnVisibleLinesAndSplines)
{
    CFlag* notch = Make(1, 2, 1);
    CFlag* lost = Make(1, 2, 1);
    lost->SetEdge(999);
    lost->SetPos(2); // would stand at the left
    store.GetFlags().Draw(true, &store, false);
    const PixelBox box = Drawn();
    EXPECT_GE(box.x0, 88);
    ASSERT_GT(box.count, 0);

    Clear();
    store.GetFlags().DeleteFlag(&store, notch);
    store.GetFlags().Draw(true, &store, false);
    EXPECT_EQ(Drawn().count, 0);
}

// ---------------------------------------------------------------- labels

class LabelCanvasTest : public FlagCanvasTest
{
protected:
    // The piece "P" on the square (2, 2)-(18, 10), centre (10, 6); a label
    // 5 left of and 1 below it starts at (5, 5), pixel (50, 50).
    LabelCanvasTest()
    {
        piece = store.AddPiece("P");
        piece->AddObject(CPiece::FRAME, Line(2, 2, 18, 2));
        piece->AddObject(CPiece::FRAME, Line(18, 2, 18, 10));
        piece->AddObject(CPiece::FRAME, Line(18, 10, 2, 10));
        piece->AddObject(CPiece::FRAME, Line(2, 10, 2, 2));
        label = new CLabelFlag(&store);
        label->SetPieceName("P");
        label->SetX(-5);
        label->SetY(-1);
        label->SetHeight(2);
        label->SetLabel("HH");
        label->SetColor(0xFF0000);
        store.GetFlags().AddFlag(label);
    }

    CPiece* piece;
    CLabelFlag* label;
};

TEST_F(LabelCanvasTest, TheTextStandsOnItsAnchorInTheLabelsColour)
{
    label->Draw(false);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const PixelBox box = Drawn();
    ASSERT_GT(box.count, 0);
    for (const Rgb& c : DrawnColours())
        ASSERT_EQ(c, (Rgb{0, 0, 255}));
    EXPECT_NEAR(box.x0, 50, 1);
    EXPECT_NEAR(box.y0, 50, 1);
    EXPECT_NEAR(box.y1, 70, 1);
    EXPECT_GT(box.x1, 60);

    // Turned a quarter, it runs up from the anchor, to its left.
    Clear();
    label->SetAngle(90);
    label->Draw(false);
    const PixelBox turned = Drawn();
    EXPECT_NEAR(turned.x0, 30, 1);
    EXPECT_NEAR(turned.x1, 50, 1);
    EXPECT_NEAR(turned.y0, 50, 1);
    EXPECT_NEAR(turned.y1, box.x1 - box.x0 + 50, 1);
}

TEST_F(LabelCanvasTest, ASelectedLabelIsFramedWithAWideLine)
{
    label->Draw(false);
    const PixelBox plain = Drawn();
    Clear();
    label->SelectFlag(true);
    label->Draw(false);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const PixelBox framed = Drawn();
    EXPECT_GT(framed.count, plain.count);
    // The frame reaches a pixel left of the text and two below it.
    EXPECT_NEAR(framed.x0, 49 - 1, 1);
    EXPECT_NEAR(framed.y0, 48 - 1, 1);
    EXPECT_EQ(LineWidth(), 1);
}

TEST_F(LabelCanvasTest, EmptyHiddenAndOrphanedLabelsAreNotDrawn)
{
    label->Draw(false);
    const std::vector<unsigned char> before = Pixels();

    Clear();
    piece->Show(false);
    label->Draw(false);
    store.GetFlags().Draw(true, &store, false);
    EXPECT_EQ(Drawn().count, 0);
    piece->Show(true);

    label->SetLabel("");
    label->Draw(false);
    EXPECT_EQ(Drawn().count, 0);
    label->SetLabel("HH");

    // Freed from its piece, it is drawn where it stood; a label that still
    // names a deleted piece is not drawn at all.
    CLabelFlag* orphan = static_cast<CLabelFlag*>(label->Clone());
    store.GetFlags().AddFlag(orphan);
    orphan->SetPieceName("Gone");
    store.GetFlags().RepealPiece(piece);
    store.DeletePiece("P");
    ASSERT_EQ(store.GetFlags().GetCount(), 2);
    store.GetFlags().Draw(true, &store, false);
    EXPECT_TRUE(Pixels() == before);
}

// ---------------------------------------------------------------- direction marks

TEST_F(FlagCanvasTest, ADirectionMarkIsDrawnInItsSizesColourAgainstItsLine)
{
    // The line (10, 6)-(10, 10) meets the edge at pixel (100, 60); without
    // a seam line the stem points down, 0.3 long, 3 pixels.
    CLine* edge = Line(2, 6, 18, 6);
    CLine* second = Line(10, 6, 10, 10);
    CDirFlag* mark = new CDirFlag(&store);
    mark->SetEdge(edge->GetID());
    mark->SetSecond(second->GetID());
    store.GetFlags().AddFlag(mark);

    for (bool onSeam : {false, true})
    {
        Clear();
        mark->Draw(onSeam);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        const PixelBox box = Drawn();
        ASSERT_GT(box.count, 0);
        for (const Rgb& c : DrawnColours())
            ASSERT_EQ(c, (Rgb{0, 255, 0}));
        EXPECT_GE(box.x0, 98);
        EXPECT_LE(box.x1, 102);
        EXPECT_GE(box.y0, 56);
        EXPECT_LE(box.y1, 60);
    }

    Clear();
    mark->Draw(false);
    const int thin = Drawn().count;
    Clear();
    mark->SelectFlag(true);
    mark->Draw(false);
    EXPECT_GT(Drawn().count, thin);
    EXPECT_EQ(LineWidth(), 1);
}

// ---------------------------------------------------------------- cutter marks

TEST_F(FlagCanvasTest, CutterMarksAreDrawnInTheCuttersColour)
{
    // A mark at 8 on the edge (2, 6)-(18, 6) of a piece: pixel (100, 60); the
    // cut line 0.5 across the edge, the T 0.5 high above it.
    CLine* edge = Line(2, 6, 18, 6);
    store.AddPiece("P")->AddObject(CPiece::FRAME, edge);
    CCutFlag* flag = new CCutFlag(&store);
    flag->SetEdge(edge->GetID());
    flag->SetPos(8);
    flag->SetColor(0x00FF00); // not used
    store.GetFlags().AddFlag(flag);
    CSetting::SetCutColor2(0xFF0000);

    struct Case
    {
        int type;
        int top; // the highest pixel row drawn
    } cases[] = {{1, 65}, {2, 65}, {3, 65}, {4, 65}, {5, 62}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        CSetting::SetCutType2(c.type);
        Clear();
        flag->Draw(false);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        const PixelBox box = Drawn();
        ASSERT_GT(box.count, 0);
        for (const Rgb& colour : DrawnColours())
            ASSERT_EQ(colour, (Rgb{0, 0, 255}));
        EXPECT_GE(box.x0, 96);
        EXPECT_LE(box.x1, 104);
        EXPECT_GE(box.y0, 56);
        EXPECT_NEAR(box.y1, c.top, 1);
    }

    CSetting::SetCutType2(2);
    Clear();
    flag->Draw(false);
    const int thin = Drawn().count;
    Clear();
    flag->SelectFlag(true);
    flag->Draw(false);
    EXPECT_GE(Drawn().count, 2 * thin);
    EXPECT_EQ(LineWidth(), 1);
}
