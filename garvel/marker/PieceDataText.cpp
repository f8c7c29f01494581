// The text layout of a placed marker-side piece.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "garvel/foundation/MathOp.h"
#include "garvel/marker/PieceData.h"

namespace {
constexpr float Tiny = 0.00001f;

// Angles near zero are skipped, not turned.
void TurnAbout(CPolylineFArray& polylines, float degrees, float x, float y)
{
    if (std::fabs(degrees) >= Tiny)
        CPieceData::Rotate(polylines, degrees, x, y);
}

struct Box
{
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    float Width() const { return maxX - minX; }
    float Height() const { return maxY - minY; }
};

Box BoxOf(const CPolylineFArray& polylines)
{
    Box b;
    CPieceData::GetBoundBox(polylines, b.minX, b.minY, b.maxX, b.maxY);
    return b;
}

// One text being laid out: a copy of its polylines, centred on C and
// turned level.
struct Block
{
    CPolylineFArray lines;
    float w = 0;
    float h = 0;

    // The copy is moved so its box centre lies on C and then turned, so w and h are the level size
    // of the text.
    Block(const CPolylineFArray& text, float turn, float cx, float cy) : lines(text)
    {
        const Box b = BoxOf(lines);
        CPieceData::Offset(lines, cx - (b.minX + b.maxX) / 2, cy - (b.minY + b.maxY) / 2);
        TurnAbout(lines, turn, cx, cy);
        const Box level = BoxOf(lines);
        w = level.Width();
        h = level.Height();
    }
};
} // namespace

// Polylines whose own box cannot be taken are skipped; with none left, all four are 0 instead of
// the FLT_MAX sentinels.
void CPieceData::GetBoundBox(const CPolylineFArray& polylines, float& minX, float& minY, float& maxX, float& maxY)
{
    minX = minY = FLT_MAX;
    maxX = maxY = -FLT_MAX;
    bool any = false;
    for (unsigned i = 0; i < polylines.GetCount(); ++i)
    {
        float a = 0, b = 0, c = 0, d = 0;
        if (!polylines[i].GetBoundBox(a, b, c, d))
            continue;
        minX = std::min(minX, a);
        minY = std::min(minY, b);
        maxX = std::max(maxX, c);
        maxY = std::max(maxY, d);
        any = true;
    }
    if (!any)
        minX = minY = maxX = maxY = 0;
}

void CPieceData::GetBoundBox(const CPolylineFArrayPtr& polylines, float& minX, float& minY, float& maxX,
                             float& maxY)
{
    CPolylineFArray copies;
    for (unsigned i = 0; i < polylines.GetCount(); ++i)
        copies.Add(*polylines[i]);
    GetBoundBox(copies, minX, minY, maxX, maxY);
}

void CPieceData::MoveChar(float dx, float dy)
{
    // Every text moves; the outline and grain stay.
    ForEachText([&](CPolylineFArray& text) { Offset(text, dx, dy); });
}

// Scales every text about the grain's middle; a piece without a grain is left as it is.
void CPieceData::ZoomChar(float f)
{
    float cx = 0, cy = 0;
    if (std::fabs(f - 1) < Tiny || !GrainMiddle(cx, cy))
        return;
    ForEachText([&](CPolylineFArray& text) {
        for (unsigned i = 0; i < text.GetCount(); ++i)
            for (int k = 0; k < text[i].GetCount(); ++k)
            {
                float x = 0, y = 0;
                text[i].GetPoint(k, x, y);
                CMathOp::ScaleTrans(x, y, f, cx, cy);
                text[i].SetPoint(k, x, y);
            }
    });
}

// Shrinks the chosen texts, never enlarges them, so their level width fits the grain's level
// length. For example a grain 20 long and texts 25 wide give ZoomChar(0.8). The five flags are
// matched to the texts in the order ForEachText visits them.
void CPieceData::FitChar(bool garment, bool material, bool name, bool size, bool shrink)
{
    float cx = 0, cy = 0;
    if (!GrainMiddle(cx, cy))
        return;
    const float g = GetAngle();
    CPolylineFArray grain;
    grain.Add(m_dir);
    TurnAbout(grain, -g, cx, cy);
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    grain[0].GetPoint(0, x0, y0);
    grain[0].GetPoint(1, x1, y1);
    const float length = std::fabs(x1 - x0);

    CPolylineFArray chosen;
    const bool wanted[] = {garment, material, name, size, shrink};
    int i = 0;
    ForEachText([&](CPolylineFArray& text) {
        if (wanted[i++])
            for (unsigned k = 0; k < text.GetCount(); ++k)
                chosen.Add(text[k]);
    });
    if (chosen.GetCount() == 0)
        return;
    TurnAbout(chosen, -g, cx, cy);
    const float width = BoxOf(chosen).Width();
    if (std::fabs(width) >= Tiny && length / width < 1)
        ZoomChar(length / width);
}

void CPieceData::AlignString(bool garment, bool material, bool name, bool size, bool shrink)
{
    float cx = 0, cy = 0;
    if (!GrainMiddle(cx, cy))
        return;
    // Turning by this makes the texts level against the grain plus the piece's text angle; place
    // turns them back once they are laid out.
    const float turn = -GetAngle() - m_textAngle;
    const auto place = [&](Block& block, float dx, float dy, CPolylineFArray& text) {
        Offset(block.lines, dx, dy);
        TurnAbout(block.lines, -turn, cx, cy);
        text = block.lines;
    };

    // A row of two texts, or of the one chosen; up is +1 above C, -1 below.
    // Returns the row's height, or -1 when neither text is chosen.
    const auto row = [&](bool leftChosen, CPolylineFArray& left, bool rightChosen, CPolylineFArray& right,
                         float up) -> float {
        if (leftChosen && rightChosen)
        {
            Block l(left, turn, cx, cy), r(right, turn, cx, cy);
            const float h = std::max(l.h, r.h);
            // The texts are set 1 apart around C: widths 4 and 6 give span 5.5, so the left spans
            // -5.5 to -1.5 and the right -0.5 to 5.5.
            const float span = (l.w + r.w + 1) / 2;
            // The row's centre is (h + 1) / 2 off C, leaving a gap of 0.5 from it: h = 2 puts the
            // upper row between 0.5 and 2.5.
            place(l, l.w / 2 - span, up * (h + 1) / 2, left);
            place(r, span - r.w / 2, up * (h + 1) / 2, right);
            return h;
        }
        if (leftChosen || rightChosen)
        {
            CPolylineFArray& text = leftChosen ? left : right;
            Block b(text, turn, cx, cy);
            place(b, 0, up * (b.h + 1) / 2, text);
            return b.h;
        }
        return -1;
    };

    // Garment and size above C, name and material below it.
    row(garment, m_charGarment, size, m_charSize, 1);
    const float lower = row(name, m_charName, material, m_charMaterial, -1);
    // The shrink text sits 0.5 below the lower row, or 0.5 below C when that row is empty.
    const float q = lower < 0 ? 0 : lower + 0.5f;
    if (shrink)
    {
        Block b(m_charShrink, turn, cx, cy);
        place(b, 0, -(b.h + 1) / 2 - q, m_charShrink);
    }
}
