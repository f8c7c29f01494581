// Text layout of a placed piece: the five texts moved, scaled, fitted to
// the grain line and laid out in rows about its middle.
#include <gtest/gtest.h>

#include <string>

#include "garvel/marker/PieceData.h"
#include "tests/support/PolylineHelpers.h"

using namespace PolylineHelpers;

namespace {
struct Box
{
    float minX, minY, maxX, maxY;
};

Box BoxOf(const CPolylineFArray& text)
{
    Box b{};
    CPieceData::GetBoundBox(text, b.minX, b.minY, b.maxX, b.maxY);
    return b;
}

void ExpectBox(const CPolylineFArray& text, Box want, const std::string& what)
{
    const Box b = BoxOf(text);
    EXPECT_NEAR(b.minX, want.minX, 1e-4) << what;
    EXPECT_NEAR(b.minY, want.minY, 1e-4) << what;
    EXPECT_NEAR(b.maxX, want.maxX, 1e-4) << what;
    EXPECT_NEAR(b.maxY, want.maxY, 1e-4) << what;
}

// A text block w wide and h high, its lower left corner at (x, y).
CPolylineFBase Block(float x, float y, float w, float h)
{
    return Poly<float>({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}});
}

// A piece whose grain line runs from (0, 0) to (10, 0), middle (5, 0), with
// the five texts of the widths given, each centred on x = 5 in a line of
// its own between y = -3 and 3, and a label far off.
CPieceData WithTexts(float garment, float material, float name, float size, float shrink)
{
    CPieceData d;
    *d.GetDir() = Poly<float>({{0, 0}, {10, 0}});
    d.GetCharGarment()->Add(Block(5 - garment / 2, 2, garment, 1));
    d.GetCharMaterial()->Add(Block(5 - material / 2, -3, material, 1));
    d.GetCharName()->Add(Block(5 - name / 2, 0, name, 1));
    d.GetCharSize()->Add(Block(5 - size / 2, -1, size, 0.5f));
    d.GetCharShrink()->Add(Block(5 - shrink / 2, 1, shrink, 1));
    d.GetCharLabel()->Add(Block(50, 50, 2, 1));
    return d;
}
} // namespace

TEST(PieceDataText, MoveAndZoomLeaveTheLabel)
{
    CPieceData d = WithTexts(2, 2, 2, 2, 2);
    d.MoveChar(1, -1);
    ExpectBox(*d.GetCharName(), {5, -1, 7, 0}, "moved");
    ExpectBox(*d.GetCharLabel(), {50, 50, 52, 51}, "label");

    const Box before = BoxOf(*d.GetCharName());
    d.ZoomChar(1);
    d.ZoomChar(1.000001f);
    ExpectBox(*d.GetCharName(), before, "no zoom");
    d.ZoomChar(2);
    ExpectBox(*d.GetCharName(), {5, -2, 9, 0}, "twice as far from (5, 0) and twice as large");
    ExpectBox(*d.GetCharLabel(), {50, 50, 52, 51}, "label");
}

// The chosen texts are measured along the grain line; all five shrink when
// the widest chosen one would run past it.
TEST(PieceDataText, FitCharShrinksToTheGrainLength)
{
    const struct
    {
        const char* what;
        float width;
        float grainAngle;
        float scale;
    } cases[] = {
        {"20 cm texts on a 10 cm grain", 20, 0, 0.5f},
        {"5 cm texts", 5, 0, 1},
        {"10 cm texts", 10, 0, 1},
        {"20 cm texts on a grain at 90 degrees", 20, 90, 1},
    };
    for (const auto& c : cases)
    {
        CPieceData d = WithTexts(c.width, c.width, c.width, c.width, c.width);
        if (c.grainAngle != 0)
        {
            // Up the grain the texts run from y = -3 to 3: shorter than it.
            *d.GetDir() = Poly<float>({{5, -5}, {5, 5}});
        }
        const Box size = BoxOf(*d.GetCharSize());
        d.FitChar(true, true, true, true, true);
        const Box after = BoxOf(*d.GetCharSize());
        EXPECT_NEAR(after.minX - 5, (size.minX - 5) * c.scale, 1e-4) << c.what;
        EXPECT_NEAR(after.maxX - 5, (size.maxX - 5) * c.scale, 1e-4) << c.what;
        EXPECT_NEAR(after.minY, size.minY * c.scale, 1e-4) << c.what;
    }

    // Measured on the chosen ones only, applied to all.
    CPieceData d = WithTexts(40, 2, 2, 2, 2);
    d.FitChar(false, true, true, true, true);
    ExpectBox(*d.GetCharGarment(), {-15, 2, 25, 3}, "too wide but not chosen");
    d.FitChar(true, false, false, false, false);
    ExpectBox(*d.GetCharGarment(), {0, 0.5f, 10, 0.75f}, "a quarter");
    ExpectBox(*d.GetCharName(), {4.75f, 0, 5.25f, 0.25f}, "shrunk along");
    ExpectBox(*d.GetCharLabel(), {50, 50, 52, 51}, "label");
    d.FitChar(false, false, false, false, false);
    ExpectBox(*d.GetCharGarment(), {0, 0.5f, 10, 0.75f}, "nothing chosen");
}

// Rows about the grain middle (5, 0): garment name and size above, piece
// name and material below, then the shrink; 1 cm between the texts of a
// row, 0.5 cm from the middle and between rows. Texts not chosen stay.
TEST(PieceDataText, AlignStringLaysOutRows)
{
    CPieceData d = WithTexts(4, 3, 2, 2, 6);
    d.AlignString(false, false, false, true, false);
    ExpectBox(*d.GetCharSize(), {4, 0.5f, 6, 1}, "the size alone, centred above");
    ExpectBox(*d.GetCharGarment(), {3, 2, 7, 3}, "not chosen");

    d = WithTexts(4, 3, 2, 2, 6);
    d.AlignString(true, true, true, true, true);
    // Above: garment 4 and size 2 with 1 between, 7 wide from 1.5; the row is
    // as high as the higher (1), its centre 1 above the middle.
    ExpectBox(*d.GetCharGarment(), {1.5f, 0.5f, 5.5f, 1.5f}, "garment");
    ExpectBox(*d.GetCharSize(), {6.5f, 0.75f, 8.5f, 1.25f}, "size");
    ExpectBox(*d.GetCharName(), {2, -1.5f, 4, -0.5f}, "name");
    ExpectBox(*d.GetCharMaterial(), {5, -1.5f, 8, -0.5f}, "material");
    ExpectBox(*d.GetCharShrink(), {2, -3, 8, -2}, "shrink below the lower row");
    ExpectBox(*d.GetCharLabel(), {50, 50, 52, 51}, "label");

    d = WithTexts(4, 3, 2, 2, 6);
    d.AlignString(false, false, false, false, true);
    ExpectBox(*d.GetCharShrink(), {2, -1.5f, 8, -0.5f}, "the shrink right below the middle");

    // Along a grain pointing up, with the texts turned a quarter more, the
    // rows are read the texts' own way: "above" lies at smaller x.
    d = WithTexts(4, 3, 2, 2, 6);
    *d.GetDir() = Poly<float>({{5, -5}, {5, 5}});
    d.SetTextAngle(0);
    d.GetCharSize()->DoEmpty();
    d.GetCharSize()->Add(Block(0, 0, 0.5f, 2));
    d.AlignString(false, false, false, true, false);
    ExpectBox(*d.GetCharSize(), {4, -1, 4.5f, 1}, "along the texts' direction");
}
