/*
 * Stores, compares, reads, writes, places and draws a text label that either hangs on a named
 * piece or stands free on the drawing. GetAnchor works out the label's place, and every placing
 * method calls it first. The text shapes come from GetStringPolys with the lower-left placement,
 * and the local BoxOf merges them into one box for hit testing, selecting and the selection frame.
 * Loading reads the base record first, then the label fields. In an older record a tagged per-size
 * table may follow and shift the place for the store's current size.
 */
#include "garvel/piece/LabelFlag.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "garvel/drawing/DataManage.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/foundation/Setting.h"
#include "garvel/garment/Grid.h"
#include "garvel/garment/Row.h"
#include "garvel/piece/Piece.h"
#include "output/PolylineFArray.h"
#include "output/StringPolys.h"

namespace {
// Announces the per-size table of an older label record.
constexpr int32_t SizeTableTag = 0x11223344;
constexpr double RadiansPerDegree = 0.017453292519943295;
constexpr float ByteToColour = 0.003921569f;
// The text service's placement: lower left.
constexpr unsigned LowerLeft = 17;

// Angles within a hundred-thousandth of zero count as unturned, so rotation is skipped for them.
bool Turned(float angle)
{
    return std::fabs(angle) >= 0.00001f;
}

// The common box of the outlines; false when there are none.
bool BoxOf(const CPolylineFArray& outlines, float& x0, float& y0, float& x1, float& y1)
{
    // Outlines without a bound box are skipped; the first that has one seeds the box and the rest
    // widen it. With none, the outputs keep whatever the caller set.
    bool any = false;
    for (unsigned i = 0; i < outlines.GetCount(); ++i)
    {
        float a, b, c, d;
        if (!outlines[i].GetBoundBox(a, b, c, d))
            continue;
        if (!any)
        {
            x0 = a;
            y0 = b;
            x1 = c;
            y1 = d;
            any = true;
            continue;
        }
        x0 = std::min(x0, a);
        y0 = std::min(y0, b);
        x1 = std::max(x1, c);
        y1 = std::max(y1, d);
    }
    return any;
}
} // namespace

CLabelFlag::CLabelFlag(CDataManage* store) : CFlagBase(store), m_height(CSetting::GetLabelHeight())
{
    m_style = FLAG_LABEL;
}

// The height starts at 0 and no setting is read, because the record loaded next supplies every
// field.
CLabelFlag::CLabelFlag(CDataManage* store, Unread) : CFlagBase(store, 0xFFFFFF), m_height(0)
{
    m_style = FLAG_LABEL;
}

CLabelFlag& CLabelFlag::operator=(const CLabelFlag& other)
{
    if (this == &other)
        return *this;
    CFlagBase::operator=(other);
    m_pieceName = other.m_pieceName;
    m_x = other.m_x;
    m_y = other.m_y;
    m_height = other.m_height;
    m_angle = other.m_angle;
    m_label = other.m_label;
    return *this;
}

CFlagBase& CLabelFlag::operator=(const CFlagBase& other)
{
    // The static cast is sound only because IsLabel was checked first; any other kind of flag
    // leaves this label as it was.
    if (other.IsLabel())
        *this = static_cast<const CLabelFlag&>(other);
    return *this;
}

bool CLabelFlag::operator==(const CFlagBase& other) const
{
    if (!CFlagBase::operator==(other) || !other.IsLabel())
        return false;
    const CLabelFlag& o = static_cast<const CLabelFlag&>(other);
    return m_pieceName == o.m_pieceName && m_x == o.m_x && m_y == o.m_y && m_height == o.m_height &&
           m_angle == o.m_angle && m_label == o.m_label;
}

bool CLabelFlag::operator!=(const CFlagBase& other) const
{
    return !(*this == other);
}

CFlagBase* CLabelFlag::Clone() const
{
    return new CLabelFlag(*this);
}

// ---------------------------------------------------------------- records

bool CLabelFlag::Save(CMemFile* file) const
{
    // Same order as LoadFields reads: piece name, X, Y, height, angle, text. The result is the
    // stream's failed state after all the writes.
    if (!file || !CFlagBase::Save(file))
        return false;
    file->Write(m_pieceName);
    file->Write(m_x);
    file->Write(m_y);
    file->Write(m_height);
    file->Write(m_angle);
    file->Write(m_label);
    return !file->Failed();
}

bool CLabelFlag::LoadFields(CMemFile* file, bool older)
{
    file->Read(m_pieceName);
    file->Read(m_x);
    file->Read(m_y);
    if (older)
    {
        // The position is kept so that, when what follows is not the table tag, the stream is
        // rewound and those bytes are read as the height.
        const int start = file->GetPos();
        int32_t tag = 0;
        if (file->Read(tag) && tag == SizeTableTag)
        {
            // Per-size additions to the place: row 0 to X, row 1 to Y.
            CGrid table;
            table.Load(file);
            // Each row is read for the store's current size; with a cell of 3 for that size in row
            // 0, a saved X of 10 becomes 13.
            const wxString size = m_store ? m_store->GetSize() : wxString();
            if (const CRow* row = table.GetRow(0))
                m_x += row->GetAsFloat(size);
            if (const CRow* row = table.GetRow(1))
                m_y += row->GetAsFloat(size);
        }
        else
            file->SeekFromBegin(start);
    }
    file->Read(m_height);
    file->Read(m_angle);
    file->Read(m_label);
    // The result rests on the values read: X with Y, then height with angle, must pass the
    // geometry check.
    return CMathOp::IsCoordinate(m_x, m_y) && CMathOp::IsCoordinate(m_height, m_angle);
}

bool CLabelFlag::Load(CMemFile* file)
{
    if (!file || !CFlagBase::Load(file))
        return false;
    return LoadFields(file, false);
}

bool CLabelFlag::LoadCad1(CMemFile* file)
{
    if (!file || !CFlagBase::LoadCad1(file))
        return false;
    return LoadFields(file, true);
}

void CLabelFlag::ChangeUnit(UNIT from, UNIT to)
{
    m_x = CUnit::FromTo(from, to, m_x);
    m_y = CUnit::FromTo(from, to, m_y);
    m_height = CUnit::FromTo(from, to, m_height);
}

// ---------------------------------------------------------------- placing

CPiece* CLabelFlag::GetPiece() const
{
    return m_pieceName.empty() || !m_store ? nullptr : m_store->GetPiece(m_pieceName);
}

bool CLabelFlag::GetAnchor(float& x, float& y) const
{
    if (m_pieceName.empty())
    {
        x = m_x;
        y = m_y;
        return true;
    }
    const CPiece* piece = GetPiece();
    if (!piece)
        return false;
    // The centre of the piece's box plus the offset; a box of (0,0)-(20,10) and an offset of
    // (2,-1) give the anchor (12,4).
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    piece->GetBoundBox(x0, y0, x1, y1);
    x = (x0 + x1) / 2 + m_x;
    y = (y0 + y1) / 2 + m_y;
    return true;
}

bool CLabelFlag::HitTest(float x, float y, bool)
{
    float ax, ay;
    if (m_label.empty() || !GetAnchor(ax, ay))
        return false;
    CPolylineFArray outlines;
    // The outlines are built unturned (angle 0), so their box gives the text's plain width and
    // height; the turn is applied afterwards to the middle line only.
    GetStringPolys(ax, ay, m_label, outlines, m_height, 0, false, LowerLeft);
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    BoxOf(outlines, x0, y0, x1, y1);
    const float w = x1 - x0;
    float h = y1 - y0;
    // A flat box, or no box at all (zeros stay), falls back to the label height, so even such a
    // text keeps a band that can be hit.
    if (std::fabs(h) < 0.00001f)
        h = m_height;
    // The text's middle line.
    float sx = ax, sy = ay + h / 2, ex = ax + w, ey = ay + h / 2;
    if (Turned(m_angle))
    {
        const float turn = float(m_angle * RadiansPerDegree);
        CMathOp::Rotate(sx, sy, turn, ax, ay);
        CMathOp::Rotate(ex, ey, turn, ax, ay);
    }
    // Anchor (10,5), width 30, height 4: the line runs from (10,7) to (40,7), and any point within
    // 2 of it hits.
    return CMathOp::PtOnSegment(x, y, sx, sy, ex, ey, h / 2, false);
}

bool CLabelFlag::Select(float x1, float y1, float x2, float y2, bool)
{
    float ax, ay;
    if (m_label.empty() || !GetAnchor(ax, ay))
        return false;
    CPolylineFArray outlines;
    GetStringPolys(ax, ay, m_label, outlines, m_height, m_angle, false, LowerLeft);
    float bx0, by0, bx1, by1;
    if (!BoxOf(outlines, bx0, by0, bx1, by1))
        return false;
    // The text box must strictly overlap the drag rectangle, whose corners may come in any order;
    // boxes that only touch at an edge are not selected.
    return bx1 > std::min(x1, x2) && bx0 < std::max(x1, x2) && by1 > std::min(y1, y2) && by0 < std::max(y1, y2);
}

void CLabelFlag::Draw(bool)
{
    float ax, ay;
    if (m_label.empty() || !GetAnchor(ax, ay))
        return;
    if (const CPiece* piece = GetPiece())
        if (!piece->IsVisible())
            return;
    ax *= 10;
    ay *= 10;
    CPolylineFArray outlines;
    GetStringPolys(ax, ay, m_label, outlines, m_height * 10, 0, false, LowerLeft);
    glColor3f(float(m_color & 0xFF) * ByteToColour, float((m_color >> 8) & 0xFF) * ByteToColour,
              float((m_color >> 16) & 0xFF) * ByteToColour);
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The box is taken before the loop turns the outlines, so w and h below are the size of the
    // unturned text, in the scaled space.
    BoxOf(outlines, x0, y0, x1, y1);
    const bool turned = Turned(m_angle);
    for (unsigned i = 0; i < outlines.GetCount(); ++i)
    {
        if (turned)
            outlines[i].Rotate(m_angle, ax, ay);
        outlines[i].Draw(1);
    }
    if (!m_selected)
        return;
    // A frame around the text.
    const float w = x1 - x0, h = y1 - y0;
    // The frame reaches from one unit left of the anchor to one unit past the width, and from two
    // below the anchor up to the text height; each corner is turned about the anchor when the
    // label is turned.
    float corners[4][2] = {{ax - 1, ay - 2}, {ax + w + 1, ay - 2}, {ax + w + 1, ay + h}, {ax - 1, ay + h}};
    glLineWidth(3.0f);
    glBegin(GL_LINE_LOOP);
    for (float* c : corners)
    {
        if (turned)
            CMathOp::Rotate(c[0], c[1], float(m_angle * RadiansPerDegree), ax, ay);
        glVertex2f(c[0], c[1]);
    }
    glEnd();
    glLineWidth(1.0f);
}

void CLabelFlag::MakePolyline(CPiece* piece, CPolylineFArray* notches, CPolylineFArray*, CPolylineFArray*, bool,
                              bool)
{
    // Only a piece label whose own piece is the one being built writes its turned text into the
    // notch outlines; cutters and holes are left alone.
    if (!notches || !piece || m_label.empty() || m_pieceName.empty() || piece != GetPiece())
        return;
    float ax, ay;
    if (!GetAnchor(ax, ay))
        return;
    GetStringPolys(ax, ay, m_label, *notches, m_height, m_angle, false, LowerLeft);
}
