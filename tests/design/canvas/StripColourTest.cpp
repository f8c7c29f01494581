// The garment list with each object's colour given inside its line strips
// (so that a compiled garment replays in few batches) against the colour set
// before each object, on a seeded garment of every kind of object and
// drawing property: the pictures and the colour left current must be the
// same.
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "garvel/drawing/Circle.h"
#include "garvel/drawing/CutSlot.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Spline.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "tests/design/canvas/CanvasFixture.h"

namespace {
// Puts the way of drawing back as it was, whatever the case does.
struct StripColourWayKept
{
    bool was = CDataObj::IsColourInStrips();
    ~StripColourWayKept() { CDataObj::SetColourInStrips(was); }
};

// What one way drew: the image the compile left, the lists replayed, and
// the colour current after each.
struct StripColourPicture
{
    std::vector<CanvasTest::Rgb> compiled;
    std::vector<CanvasTest::Rgb> replayed;
    std::array<float, 4> compiledColour{};
    std::array<float, 4> replayedColour{};
};

// A garment of lines, splines and circles in 0..30 with every line type,
// own colours, cut and slot marks, points too far out to draw, some of them
// in pieces (one piece hidden).
void MakeStripColourGarment(CDataManage& data, std::mt19937& random)
{
    auto uniform = [&random](float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); };
    CPointManage* points = data.GetPM();
    auto point = [&](float x, float y) {
        CPointF* p = points->NewPoint();
        p->x(x);
        p->y(y);
        return p;
    };
    CPiece* shown = data.AddPiece(wxS("shown"));
    CPiece* hidden = data.AddPiece(wxS("hidden"));
    hidden->Show(false);
    for (int i = 0; i < 160; ++i)
    {
        CDataObj* obj = nullptr;
        const int kind = int(random() % 8);
        if (kind == 0)
        {
            // A solid line to a point that does not scale to a finite
            // number draws no strip, only its end points when selected,
            // in its own colour.
            obj = data.AddLine(point(uniform(0, 30), uniform(0, 30)), point(3e38f, uniform(0, 30)));
            ASSERT_NE(obj, nullptr);
            obj->EnableColor(true);
            obj->SetColor(uint32_t(random() & 0xFFFFFF));
            continue;
        }
        if (kind < 4)
            obj = data.AddLine(point(uniform(0, 30), uniform(0, 30)), point(uniform(0, 30), uniform(0, 30)));
        else if (kind < 7)
        {
            CSpline* spline = data.AddSpline();
            const int n = 2 + int(random() % 4);
            for (int k = 0; k < n; ++k)
                spline->AddPoint(point(uniform(0, 30), uniform(0, 30)));
            obj = spline;
        }
        else
            obj = data.AddCircle(point(uniform(3, 27), uniform(3, 27)), uniform(0.2f, 4));
        ASSERT_NE(obj, nullptr);
        obj->SetLineType(int(random() % 10));
        if (random() % 3 == 0)
        {
            obj->EnableColor(true);
            obj->SetColor(uint32_t(random() & 0xFFFFFF));
        }
        obj->EnableCut(random() % 5 == 0);
        if (random() % 5 == 0)
        {
            obj->Slot(true);
            obj->GetSlot()->Init(int(random() % 3), uniform(0.1f, 1), uniform(0.05f, 0.5f), uniform(-0.3f, 0.5f),
                                 uniform(-0.3f, 0.5f), random() % 2 == 0);
        }
        const int owner = int(random() % 6);
        if (owner < 2)
        {
            CPiece* piece = owner == 0 ? shown : hidden;
            (random() % 2 ? piece->GetFrame() : piece->GetInner()).Add(obj->GetID());
            obj->SetPieceObj(true);
        }
    }
}

// Selects about a third of the objects, some of them in the other
// highlight, and lets go of the rest.
void ReselectStripColourGarment(CDataManage& data, std::mt19937& random)
{
    unsigned long cursor = 0;
    for (CDataObj* obj = data.GetFirstObject(cursor); obj; obj = data.GetNextObject(cursor))
        obj->Select(random() % 3 == 0, random() % 4 == 0);
}
} // namespace

TEST_F(CanvasTest, ColourInStripsDrawsEveryPixelAndLeavesTheColourAsTheColourSetBeforeEachObject)
{
    StripColourWayKept kept;
    CGarment& garment = NewGarment({});
    CDataManage* data = garment.GetActionList()->GetDM();
    ASSERT_NE(data, nullptr);
    std::mt19937 random(1214);
    MakeStripColourGarment(*data, random);
    ASSERT_FALSE(HasFatalFailure());
    m_app->GetDBM()->BackColor = 0x00302010;
    m_canvas->SetZoom(0.6f);
    m_canvas->SetPan(-2, -2);

    auto draw = [this](bool inStrips) {
        CDataObj::SetColourInStrips(inStrips);
        StripColourPicture picture;
        // The list compiled and drawn at once, as after a change of the
        // selection, and the image kept of that drawing put back.
        m_canvas->SetKeepImage(true);
        m_canvas->Render(true);
        EXPECT_TRUE(m_canvas->HasKeptImage());
        m_canvas->BeginTempDraw();
        picture.compiled = All(GL_BACK);
        m_canvas->EndTempDraw();
        glGetFloatv(GL_CURRENT_COLOR, picture.compiledColour.data());
        // The same list replayed.
        m_canvas->SetKeepImage(false);
        m_canvas->BeginTempDraw();
        picture.replayed = All(GL_BACK);
        glGetFloatv(GL_CURRENT_COLOR, picture.replayedColour.data());
        m_canvas->EndTempDraw();
        m_canvas->SetKeepImage(true);
        return picture;
    };
    auto differing = [](const std::vector<Rgb>& a, const std::vector<Rgb>& b) {
        size_t n = a.size() == b.size() ? 0 : std::max(a.size(), b.size());
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
            n += a[i] != b[i] ? 1 : 0;
        return n;
    };

    for (int round = 0; round < 4; ++round)
    {
        SCOPED_TRACE(testing::Message() << "selection " << round);
        if (round > 0)
            ReselectStripColourGarment(*data, random);
        const StripColourPicture before = draw(false);
        const StripColourPicture inside = draw(true);

        // The case must show the garment in several colours.
        std::vector<Rgb> colours;
        size_t drawn = 0;
        for (const Rgb& c : before.replayed)
        {
            if (c == Rgb{0x10, 0x20, 0x30})
                continue;
            ++drawn;
            if (colours.size() < 8 && std::find(colours.begin(), colours.end(), c) == colours.end())
                colours.push_back(c);
        }
        EXPECT_GT(drawn, 2000u);
        EXPECT_GE(colours.size(), 4u);

        EXPECT_EQ(differing(before.compiled, inside.compiled), 0u);
        EXPECT_EQ(differing(before.replayed, inside.replayed), 0u);
        EXPECT_EQ(differing(inside.compiled, inside.replayed), 0u);
        EXPECT_EQ(before.compiledColour, inside.compiledColour);
        EXPECT_EQ(before.replayedColour, inside.replayedColour);
    }
}
