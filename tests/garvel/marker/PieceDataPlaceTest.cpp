// Placing transforms of a marker-side piece: turning, mirroring, shrinking,
// moving and the extra clearance on edges.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "garvel/foundation/MemFile.h"
#include "garvel/marker/PieceData.h"
#include "garvel/marker/PieceMarkMethod.h"
#include "tests/garvel/foundation/RecordBytes.h"
#include "tests/support/PolylineHelpers.h"

using namespace PolylineHelpers;

namespace {
// A 10 x 4 rectangle from the origin as four two-point edges drawn
// counter-clockwise (or clockwise), the grain line along x through its
// middle, a notch, the piece-name text and a label.
CPieceData Rectangle(bool clockwise = false, const char* name = "Front")
{
    CPieceData d;
    d.SetName(name);
    Points corners = {{0, 0}, {10, 0}, {10, 4}, {0, 4}};
    if (clockwise)
        corners = {{0, 0}, {0, 4}, {10, 4}, {10, 0}};
    for (size_t k = 0; k < 4; ++k)
        d.GetFrame()->Add(Poly<float>({corners[k], corners[(k + 1) % 4]}));
    *d.GetDir() = Poly<float>({{2, 2}, {8, 2}});
    d.GetFlag()->Add(Poly<float>({{5, 0}, {5, 0.5f}}));
    d.GetCharName()->Add(Poly<float>({{4, 3}, {6, 3}}));
    d.GetCharLabel()->Add(Poly<float>({{1, 1}, {2, 1}}));
    return d;
}

std::string Record(const CPieceData& piece)
{
    CMemFile f;
    EXPECT_TRUE(piece.Save(&f));
    return RecordBytes::Of(f);
}

struct Box
{
    float minX, minY, maxX, maxY;
};
Box BoxOf(const CPieceData& d)
{
    Box b{};
    d.GetBoundBox(b.minX, b.minY, b.maxX, b.maxY);
    return b;
}

void ExpectBox(const CPieceData& d, Box want, float tol, const std::string& what)
{
    const Box b = BoxOf(d);
    EXPECT_NEAR(b.minX, want.minX, tol) << what;
    EXPECT_NEAR(b.minY, want.minY, tol) << what;
    EXPECT_NEAR(b.maxX, want.maxX, tol) << what;
    EXPECT_NEAR(b.maxY, want.maxY, tol) << what;
}

Points Grain(const CPieceData& d)
{
    return PointsOf(*d.GetDir());
}

PIECEMARKMETHOD Method(uint8_t flags, float angle, float x, float y)
{
    PIECEMARKMETHOD m;
    m.flags = flags;
    m.angle = angle;
    m.x = x;
    m.y = y;
    return m;
}
} // namespace

// The transform bits: a turn only with bit 1, after the grain was made
// level; the two mirrors together are a half turn of a level piece; the
// box centre always lands on the method's place.
TEST(PieceDataPlace, DoMethodTurnsOnlyWithItsBit)
{
    const struct
    {
        uint8_t flags;
        float angle;
        Box box;
        Points grain;
    } cases[] = {
        {0, 90, {15, 28, 25, 32}, {{17, 30}, {23, 30}}},
        {1, 90, {18, 25, 22, 35}, {{20, 27}, {20, 33}}},
        {1, -90, {18, 25, 22, 35}, {{20, 33}, {20, 27}}},
        {6, 0, {15, 28, 25, 32}, {{23, 30}, {17, 30}}},
        {2, 0, {15, 28, 25, 32}, {{23, 30}, {17, 30}}},
        {4, 0, {15, 28, 25, 32}, {{17, 30}, {23, 30}}},
    };
    for (const auto& c : cases)
    {
        CPieceData d = Rectangle();
        d.DoMethod(false, Method(c.flags, c.angle, 20, 30));
        const std::string what = "flags " + std::to_string(c.flags) + " angle " + std::to_string(c.angle);
        ExpectBox(d, c.box, 1e-4f, what);
        ExpectPointsNear(Grain(d), c.grain, 1e-4, what.c_str());
    }

    // A piece whose grain runs up is laid level first, then turned.
    CPieceData up = Rectangle();
    *up.GetDir() = Poly<float>({{5, 0}, {5, 4}});
    up.DoMethod(false, Method(0, 0, 0, 0));
    ExpectBox(up, {-2, -5, 2, 5}, 1e-4f, "level");
    ExpectPointsNear(Grain(up), {{-2, 0}, {2, 0}}, 1e-4, "level grain");
    up.DoMethod(false, Method(1, 90, 0, 0));
    ExpectBox(up, {-5, -2, 5, 2}, 1e-4f, "turned after levelling");
}

TEST(PieceDataPlace, MakeHorzLeavesALevelGrainEitherWay)
{
    CPieceData back = Rectangle();
    *back.GetDir() = Poly<float>({{0, 0}, {-5, 0}});
    const std::string before = Record(back);
    back.MakeHorz();
    EXPECT_EQ(Record(back), before);
    EXPECT_FLOAT_EQ(back.GetAngle(), 180);

    CPieceData slanted = Rectangle();
    *slanted.GetDir() = Poly<float>({{0, 0}, {3, 4}});
    slanted.MakeHorz();
    EXPECT_NEAR(slanted.GetAngle(), 0, 1e-3);
}

// Shrink grows the piece by the fractions about its box centre, along the
// axes or along the grain; the halves of a cut piece ("@", "$") are already
// shrunk. Taking it back gives the points again.
TEST(PieceDataPlace, ShrinkAndItsUndo)
{
    const struct
    {
        const char* name;
        bool shrinks;
    } names[] = {{"Front", true}, {"Front@", false}, {"Front$", false}, {"", true}, {"@Front", true}};
    for (const auto& n : names)
    {
        CPieceData d = Rectangle(false, n.name);
        d.SetShrink(0.1f, 0.5f);
        d.DoShrink(true, false);
        ExpectBox(d, n.shrinks ? Box{-0.5f, -1, 10.5f, 5} : Box{0, 0, 10, 4}, 1e-5f, n.name);
    }

    // Along a grain at 90 degrees the warp goes up the piece.
    CPieceData up = Rectangle();
    *up.GetDir() = Poly<float>({{5, 0}, {5, 4}});
    up.SetShrink(0.5f, 0.1f);
    up.DoShrink(false, false);
    ExpectBox(up, {-0.5f, -1, 10.5f, 5}, 1e-4f, "along the grain");

    for (bool along : {true, false})
    {
        CPieceData d = Rectangle();
        *d.GetDir() = Poly<float>({{1, 1}, {7, 3}});
        d.SetShrink(0.03f, -0.02f);
        const CPieceData before = d;
        d.DoShrink(along, false);
        EXPECT_GT(std::fabs(PointsOf(d.GetFrame()->Item(1))[0].first - 10), 0.01f);
        d.DoShrink(along, true);
        for (unsigned i = 0; i < 4; ++i)
            ExpectPointsNear(PointsOf(d.GetFrame()->Item(i)), PointsOf(before.GetFrame()->Item(i)), 1e-5, "edge");
        ExpectPointsNear(PointsOf(d.GetCharLabel()->Item(0)), PointsOf(before.GetCharLabel()->Item(0)), 1e-5,
                         "label");
    }
}

// The clearance of one edge moves it outward, whichever way the outline
// runs; the same amount taken off gives the edge back exactly.
TEST(PieceDataPlace, EdgeClearanceMovesOneEdgeOutward)
{
    for (bool clockwise : {false, true})
    {
        CPieceData d = Rectangle(clockwise);
        const std::string before = Record(d);
        const Points edge1 = PointsOf(d.GetFrame()->Item(1));
        d.AddEdgeDelta(1, 1);
        const Points moved = PointsOf(d.GetFrame()->Item(1));
        ASSERT_EQ(moved.size(), 2u);
        // Clockwise, edge 1 runs from (0, 4) to (10, 4): outward is up.
        const Points want = clockwise ? Points{{0, 5}, {10, 5}} : Points{{11, 0}, {11, 4}};
        EXPECT_EQ(moved, want) << clockwise;
        EXPECT_EQ(PointsOf(d.GetFrame()->Item(0)), PointsOf(Rectangle(clockwise).GetFrame()->Item(0)));
        d.AddEdgeDelta(1, -1);
        EXPECT_EQ(PointsOf(d.GetFrame()->Item(1)), edge1) << clockwise;
        EXPECT_EQ(Record(d), before);

        for (int edge : {4, -1})
        {
            d.AddEdgeDelta(edge, 1);
            EXPECT_EQ(Record(d), before) << edge;
        }
        d.AddEdgeDelta(1, 0.000001f);
        EXPECT_EQ(Record(d), before);
    }

    // All round, with another amount on one edge.
    CPieceData all = Rectangle();
    all.AddEdgeDelta(2, 1, 2);
    ExpectBox(all, {-1, -1, 11, 6}, 0, "all round");

    // A single closed edge keeps its own ends and runs out to the moved
    // line and back.
    CPieceData one;
    one.GetSew()->Add(Poly<float>({{0, 0}, {10, 0}, {10, 4}, {0, 4}, {0, 0}}));
    one.AddEdgeDelta(0, 1);
    const Points got = PointsOf(one.GetSew()->Item(0));
    ASSERT_EQ(got.size(), 7u);
    EXPECT_EQ(got.front(), (std::pair<float, float>(0, 0)));
    EXPECT_EQ(got.back(), (std::pair<float, float>(0, 0)));
    ExpectPointsNear(Points(got.begin() + 1, got.end() - 1), {{0, -1}, {11, 0}, {10, 5}, {-1, 4}, {-1, 0}}, 1e-5,
                     "moved");
}

// Texts are never mirrored: they follow the grain line's middle. Invert
// mirrors across the grain line and keeps it and the texts; Against turns
// the outline by a half turn and keeps the grain's direction and the
// texts' reading direction.
TEST(PieceDataPlace, MirrorsKeepTheTextsReadable)
{
    CPieceData d = Rectangle();
    *d.GetDir() = Poly<float>({{1, 1}, {7, 1}});
    d.HorzMirror();
    ExpectPointsNear(Grain(d), {{9, 1}, {3, 1}}, 1e-5, "grain");
    ExpectPointsNear(PointsOf(d.GetCharName()->Item(0)), {{6, 3}, {8, 3}}, 1e-5, "text moved along");
    ExpectPointsNear(PointsOf(d.GetCharLabel()->Item(0)), {{1, 1}, {2, 1}}, 0, "label");
    d.VertMirror();
    ExpectPointsNear(Grain(d), {{9, 3}, {3, 3}}, 1e-5, "grain");
    ExpectPointsNear(PointsOf(d.GetCharName()->Item(0)), {{6, 5}, {8, 5}}, 1e-5, "text moved up");
    ExpectPointsNear(PointsOf(d.GetFlag()->Item(0)), {{5, 4}, {5, 3.5f}}, 1e-5, "notch");

    CPieceData twin = Rectangle();
    *twin.GetDir() = Poly<float>({{0, 1}, {10, 1}});
    twin.Invert();
    ExpectBox(twin, {0, -2, 10, 2}, 1e-5f, "mirrored across the grain");
    ExpectPointsNear(Grain(twin), {{0, 1}, {10, 1}}, 0, "grain");
    ExpectPointsNear(PointsOf(twin.GetCharName()->Item(0)), {{4, 3}, {6, 3}}, 0, "text");

    CPieceData against = Rectangle();
    against.GetDirect()->Add(Poly<float>({{2, 2}, {8, 2}}));
    *against.GetDir() = Poly<float>({{2, 1}, {8, 1}});
    against.Against();
    ExpectBox(against, {0, 0, 10, 4}, 1e-5f, "half turn about the centre");
    ExpectPointsNear(Grain(against), {{2, 3}, {8, 3}}, 1e-5, "grain keeps its direction");
    ExpectPointsNear(PointsOf(against.GetFlag()->Item(0)), {{5, 4}, {5, 3.5f}}, 1e-5, "notch");
    const Points text = PointsOf(against.GetCharName()->Item(0));
    EXPECT_LT(text[0].first, text[1].first) << "still read left to right";
    ExpectPointsNear(text, {{4, 3}, {6, 3}}, 1e-5, "text about the arrow's middle");

    // The mirrors that nothing uses mirror everything, texts and label too.
    CPieceData all = Rectangle();
    all.HorzMirror2();
    ExpectPointsNear(PointsOf(all.GetCharLabel()->Item(0)), {{9, 1}, {8, 1}}, 1e-5, "label");
    all.VertMirror2();
    ExpectPointsNear(PointsOf(all.GetCharName()->Item(0)), {{6, 1}, {4, 1}}, 1e-5, "text");
}

TEST(PieceDataPlace, MovesScalesAndTheCachedBox)
{
    CPieceData d = Rectangle();
    d.UpdateBox();
    const std::string before = Record(d);
    d.Offset(0, 0);
    d.Move(5, 2);
    d.Scale(1.000001f);
    d.Scale(1, 1.000001f);
    d.Rotate(0.000001f);
    EXPECT_EQ(Record(d), before);

    d.Offset(3, -1);
    Box cached{};
    d.GetBoundBox2(cached.minX, cached.minY, cached.maxX, cached.maxY);
    ExpectBox(d, cached, 0, "the box moves along");
    ExpectBox(d, {3, -1, 13, 3}, 0, "offset");
    ExpectPointsNear(PointsOf(d.GetCharLabel()->Item(0)), {{4, 0}, {5, 0}}, 0, "label");

    d.Move(0, 0);
    ExpectBox(d, {-5, -2, 5, 2}, 0, "moved");
    d.Scale(2);
    ExpectBox(d, {-10, -4, 10, 4}, 1e-5f, "scaled");
    d.Scale(0.5f, 1);
    ExpectBox(d, {-5, -4, 5, 4}, 1e-5f, "scaled along x");
    d.Rotate(90, -5, -4);
    ExpectBox(d, {-13, -4, -5, 6}, 1e-4f, "turned about a corner");
}

// Without a grain line of two points a piece is taken to lie along x:
// nothing reads past the grain line, the shrink goes by the axes and the
// texts are not laid out.
TEST(PieceDataPlace, APieceWithoutAGrainLine)
{
    for (const Points& grain : {Points{}, Points{{3, 3}}})
    {
        CPieceData d = Rectangle();
        *d.GetDir() = Poly<float>(grain);
        d.SetShrink(0.1f, 0.5f);
        EXPECT_EQ(d.GetAngle(), 0);
        const std::string before = Record(d);
        d.MakeHorz();
        d.Invert();
        d.ZoomChar(2);
        d.FitChar(true, true, true, true, true);
        d.AlignString(true, true, true, true, true);
        EXPECT_EQ(Record(d), before) << grain.size();
        d.DoShrink(false, false);
        ExpectBox(d, {-0.5f, -1, 10.5f, 5}, 1e-5f, "shrunk along the axes");
        d.HorzMirror();
        d.Against();
        ExpectBox(d, {-0.5f, -1, 10.5f, 5}, 1e-4f, "mirrored and turned in place");
        // Turned, then shrunk once more along the axes.
        d.DoMethod(false, Method(1, 90, 0, 0));
        ExpectBox(d, {-3.3f, -8.25f, 3.3f, 8.25f}, 1e-4f, "placed");
    }
}
