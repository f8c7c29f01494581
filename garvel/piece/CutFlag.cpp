/*
 * Places cutter marks on a piece edge and turns them into geometry for output, hit testing and
 * drawing. Each of these uses the same chain. GetEdgeObj finds the line or spline edge and its
 * length, and CutterStyle converts the shared settings to the document unit. Distances finds where
 * the marks lie, and Marks builds each mark's point, tangent, normal and, when a piece is given,
 * its point moved onto the seam line. Outline builds the tab or V from a mark. Save and Load keep
 * the flag's fields after the base record, and Split puts a copy onto one part of a split edge.
 */
#include "garvel/piece/CutFlag.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/CutterSetting.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Grid.h"
#include "garvel/garment/Row.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointManage.h"
#include "garvel/piece/PolylineF.h"
#include "output/PolylineFArray.h"

namespace {
// The floor for edge lengths, so that s / length in Marks and EdgePoint never divides by zero.
constexpr float MinLength = 0.00001f;
constexpr float QuarterTurn = 1.5707964f;
// Far enough across the edge to reach any seam line.
constexpr float Reach = 10000.0f;
constexpr float ByteToColour = 0.003921569f;

void AddSegment(CPolylineFArray* out, float x1, float y1, float x2, float y2)
{
    CPolylineF line;
    line.AddPoint(x1, y1);
    line.AddPoint(x2, y2);
    out->Add(line);
}

void AddPoints(CPolylineFArray* out, const std::vector<float>& pts)
{
    CPolylineF line;
    for (size_t i = 0; i + 1 < pts.size(); i += 2)
        line.AddPoint(pts[i], pts[i + 1]);
    out->Add(line);
}

// Compares the segment's bounding box with the rectangle using strict inequalities; a diagonal
// segment can match where only its box meets the rectangle.
bool BoxOverlaps(float ax, float ay, float bx, float by, float x1, float y1, float x2, float y2)
{
    return std::max(ax, bx) > std::min(x1, x2) && std::min(ax, bx) < std::max(x1, x2) &&
           std::max(ay, by) > std::min(y1, y2) && std::min(ay, by) < std::max(y1, y2);
}
} // namespace

CCutFlag::CCutFlag(CDataManage* store) : CFlagBase(store)
{
    m_style = FLAG_CUTTER;
    m_selected = false;
}

CCutFlag::CCutFlag(CDataManage* store, Unread) : CFlagBase(store, 0xFFFFFF)
{
    m_style = FLAG_CUTTER;
}

CCutFlag& CCutFlag::operator=(const CCutFlag& other)
{
    if (this == &other)
        return *this;
    CFlagBase::operator=(other);
    m_single = other.m_single;
    m_flagDir = other.m_flagDir;
    m_scale = other.m_scale;
    m_pos = other.m_pos;
    m_tail = other.m_tail;
    return *this;
}

CFlagBase& CCutFlag::operator=(const CFlagBase& other)
{
    if (other.IsCutter())
        *this = static_cast<const CCutFlag&>(other);
    return *this;
}

// Both flags are serialised to memory and compared byte for byte, so equality means every saved
// field matches; two empty records are equal without their data being read.
bool CCutFlag::operator==(const CFlagBase& other) const
{
    CMemFile mine, theirs;
    Save(&mine);
    other.Save(&theirs);
    return mine.GetLength() == theirs.GetLength() &&
           (mine.GetLength() == 0 || std::memcmp(mine.GetData(), theirs.GetData(), size_t(mine.GetLength())) == 0);
}

bool CCutFlag::operator!=(const CFlagBase& other) const
{
    return !(*this == other);
}

CFlagBase* CCutFlag::Clone() const
{
    return new CCutFlag(*this);
}

// ---------------------------------------------------------------- records

bool CCutFlag::Save(CMemFile* file) const
{
    // Nothing of the cutter mark is written when the base record fails; the direction goes out as
    // a 32-bit integer, as Load reads it.
    if (!file || !CFlagBase::Save(file))
        return false;
    file->Write(m_single);
    file->Write(int32_t(m_flagDir));
    file->Write(m_scale);
    file->Write(m_pos);
    file->Write(m_tail);
    file->Write(m_selected);
    return !file->Failed();
}

bool CCutFlag::Load(CMemFile* file)
{
    if (!file)
        return false;
    // Reads the fields in the order Save writes them; the result rests on the position and tail
    // being model geometry.
    CFlagBase::Load(file);
    int32_t dir = 0;
    file->Read(m_single);
    file->Read(dir);
    m_flagDir = FlagDir(dir);
    file->Read(m_scale);
    file->Read(m_pos);
    file->Read(m_tail);
    file->Read(m_selected);
    return CMathOp::IsCoordinate(m_pos, m_tail);
}

bool CCutFlag::LoadCad1(CMemFile* file)
{
    if (!file)
        return false;
    CFlagBase::LoadCad1(file);
    int32_t dir = 0;
    wxString position;
    file->Read(m_single);
    file->Read(dir);
    m_flagDir = FlagDir(dir);
    file->Read(m_scale);
    file->Read(position);
    // The position is an expression evaluated by the store's point manager; without a store or
    // point manager it becomes 0.
    m_pos = m_store && m_store->GetPM() ? m_store->GetPM()->Expression(position, false) : 0;
    file->Read(m_tail);
    file->Read(m_selected);
    // Per-size additions to a distance: row 0, the column of this size.
    CGrid table;
    // The table is read whether or not it is used, so the stream is left past this record either
    // way.
    table.Load(file);
    // Only an absolute distance gets the size's cell added; with scale the position is a
    // proportion of the edge and stays as read. Without a store the lookup uses an empty size
    // name.
    if (!m_scale)
        if (const CRow* row = table.GetRow(0))
            m_pos += row->GetAsFloat(m_store ? m_store->GetSize() : wxString());
    return CMathOp::IsCoordinate(m_pos, m_tail);
}

void CCutFlag::ChangeUnit(UNIT from, UNIT to)
{
    // With scale the position is a proportion and has no unit, so only the tail converts; without
    // scale Distances ignores the tail, so only the position converts.
    if (m_scale)
        m_tail = CUnit::FromTo(from, to, m_tail);
    else
        m_pos = CUnit::FromTo(from, to, m_pos);
}

// ---------------------------------------------------------------- placing

CCutFlag::Style CCutFlag::CutterStyle() const
{
    // The settings hold centimetres; each size is converted to the document unit, or stays in
    // centimetres without a store.
    const CCutterSetting::Values v = CCutterSetting::Get();
    const UNIT unit = m_store ? m_store->GetUnit() : UNIT_CM;
    return {v.type, v.colour, CUnit::CMTo(v.height, unit), CUnit::CMTo(v.width, unit), CUnit::CMTo(v.dist, unit)};
}

CDataObj* CCutFlag::GetEdgeObj(float& length) const
{
    length = MinLength;
    CDataObj* edge = m_store ? m_store->GetObject(m_edge) : nullptr;
    if (!edge || !(edge->IsLine() || edge->IsSpline()))
        return nullptr;
    length = edge->GetLength();
    if (!(std::fabs(length) >= MinLength)) // NaN too
        length = MinLength;
    return edge;
}

std::vector<float> CCutFlag::Distances(float length) const
{
    return Distances(length, m_single ? 0 : CutterStyle().dist);
}

std::vector<float> CCutFlag::Distances(float length, float dist) const
{
    if (!(std::fabs(length) >= MinLength)) // NaN too
        length = MinLength;
    // A nonzero m_edgeDir measures from the edge's start, and 0 measures from its end, turned here
    // into a distance from the start. Example: length 20, scale on, pos 0.25 and tail 1 give 6
    // from the start, or 20 - 5 - 1 = 14 when measured from the end.
    const bool fromStart = m_edgeDir != 0;
    float s;
    if (fromStart)
        s = m_scale ? length * m_pos + m_tail : m_pos;
    else
        s = m_scale ? length - length * m_pos - m_tail : length - m_pos;
    // A pair's second distance moves on by dist in the measuring direction: with dist 0.5, the
    // example's 6 gives 6.5 and its 14 gives 13.5.
    std::vector<float> out{s};
    // The second mark follows further along the measuring direction.
    if (!m_single)
        out.push_back(fromStart ? s + dist : s - dist);
    return out;
}

std::vector<CCutFlag::Mark> CCutFlag::Marks(CDataObj* edge, float length, float dist, CPiece* seamPiece) const
{
    const bool fromStart = m_edgeDir != 0;
    std::vector<Mark> marks;
    for (float s : Distances(length, dist))
    {
        Mark m{};
        m.s = s;
        const float t = s / length;
        edge->GetPtByPercent(t, m.px, m.py);
        if (edge->IsLine())
            edge->GetTangent(t, m.ux, m.uy);
        else
        {
            // A spline's tangent is taken at the knot that FindKnot finds for the mark's point,
            // not by proportion.
            CSpline* spline = static_cast<CSpline*>(edge);
            spline->GetTangent(spline->FindKnot(m.px, m.py), m.ux, m.uy);
        }
        // Turning the tangent round when measuring from the end makes u point along the measuring
        // direction, so the pair's spacing and the flag's side both follow that direction.
        if (!fromStart)
        {
            m.ux = -m.ux;
            m.uy = -m.uy;
        }
        m.nx = m.ux;
        m.ny = m.uy;
        // The normal is u turned a quarter turn one way for flag direction 0 and the other way
        // otherwise, which selects the flag's side.
        CMathOp::Rotate(m.nx, m.ny, m_flagDir == 0 ? QuarterTurn : -QuarterTurn, 0.0f, 0.0f);
        // Q starts at P and changes only when a seam piece is given; SeamCross gets the line
        // through P along the normal, Reach to each side, and writes into Q.
        m.qx = m.px;
        m.qy = m.py;
        if (seamPiece)
            SeamCross(seamPiece, edge, fromStart, m.px - Reach * m.nx, m.py - Reach * m.ny, m.px + Reach * m.nx,
                      m.py + Reach * m.ny, m.qx, m.qy);
        marks.push_back(m);
    }
    return marks;
}

void CCutFlag::EdgePoint(CDataObj* edge, float length, float s, const Mark& m, CPiece* seamPiece, float& x,
                         float& y) const
{
    edge->GetPtByPercent(s / length, x, y);
    // The corner moves along the mark's own normal, not a normal taken at s, so both corners shift
    // the same way.
    if (seamPiece)
        SeamCross(seamPiece, edge, m_edgeDir != 0, x - Reach * m.nx, y - Reach * m.ny, x + Reach * m.nx,
                  y + Reach * m.ny, x, y);
}

std::vector<float> CCutFlag::Outline(CDataObj* edge, float length, const Mark& m, const Style& style,
                                     CPiece* seamPiece) const
{
    const float h = style.height, w = style.width;
    float ax, ay, bx, by;
    EdgePoint(edge, length, m.s - w / 2, m, seamPiece, ax, ay);
    EdgePoint(edge, length, m.s + w / 2, m, seamPiece, bx, by);
    // A V is A, then an apex h along the normal from the midpoint of A and B, then B.
    if (style.type == 4)
    {
        const float vx = (ax + bx) / 2 + h * m.nx, vy = (ay + by) / 2 + h * m.ny;
        return {ax, ay, vx, vy, bx, by};
    }
    // From A towards B: along the edge's own direction.
    const float ex = m_edgeDir != 0 ? m.ux : -m.ux, ey = m_edgeDir != 0 ? m.uy : -m.uy;
    // A tab rises from A and B to 0.8 h, then slants inwards to full height. Example: h 1, w 2, A
    // (0, 0), B (2, 0), e (1, 0), n (0, 1) give A2 (0, 0.8), C1 (0.4, 1), C2 (1.6, 1), B2 (2,
    // 0.8).
    const float a2x = ax + 0.8f * h * m.nx, a2y = ay + 0.8f * h * m.ny;
    const float b2x = bx + 0.8f * h * m.nx, b2y = by + 0.8f * h * m.ny;
    const float c1x = a2x + 0.2f * (w * ex + h * m.nx), c1y = a2y + 0.2f * (w * ey + h * m.ny);
    const float c2x = b2x + 0.2f * (h * m.nx - w * ex), c2y = b2y + 0.2f * (h * m.ny - w * ey);
    return {ax, ay, a2x, a2y, c1x, c1y, c2x, c2y, b2x, b2y, bx, by};
}

bool CCutFlag::InOutline(CPiece* piece, CDataObj* edge, const Style& style) const
{
    // Only a tab or V joins the outline, and only on an edge that is part of the piece's frame.
    return (style.type == 3 || style.type == 4) && piece->IsFrameObj(edge);
}

bool CCutFlag::GetPos(float& x, float& y, bool adjust)
{
    float length;
    CDataObj* edge = GetEdgeObj(length);
    if (!edge)
        return false;
    // With adjust, the seam piece is the one the store finds holding the edge; without it, Marks
    // leaves Q at P.
    CPiece* piece = nullptr;
    if (adjust)
        m_store->IsPieceObj(edge, &piece);
    const std::vector<Mark> marks = Marks(edge, length, 0, piece);
    x = marks[0].qx;
    y = marks[0].qy;
    return true;
}

// ---------------------------------------------------------------- output

void CCutFlag::MakePolyline(CPiece* piece, CPolylineFArray* notches, CPolylineFArray* cutters, CPolylineFArray*,
                            bool, bool onSeam)
{
    float length;
    CDataObj* edge = GetEdgeObj(length);
    if (!edge || !piece || !piece->IsPieceObj(edge))
        return;
    // When cutters is given and a tab or V is in the outline, the flag returns before the notches
    // too, so neither list gets anything from it.
    const Style style = CutterStyle();
    if (cutters && InOutline(piece, edge, style))
        return;
    if (notches)
    {
        const float h = style.height;
        // With onSeam the marks' Q points move onto the piece's seam line; the cut lines still use
        // P, and the stems and shapes use Q.
        for (const Mark& m : Marks(edge, length, style.dist, onSeam ? piece : nullptr))
        {
            // The cut line always crosses the edge itself.
            AddSegment(notches, m.px - h / 2 * m.nx, m.py - h / 2 * m.ny, m.px + h / 2 * m.nx, m.py + h / 2 * m.ny);
            const float tx = m.qx + h * m.nx, ty = m.qy + h * m.ny;
            switch (style.type)
            {
            case 1:
                AddSegment(notches, m.qx, m.qy, tx, ty);
                break;
            // Type 2 adds a crossbar of the full width along the tangent, centred on the stem's
            // top, which makes a T.
            case 2:
                AddSegment(notches, m.qx, m.qy, tx, ty);
                AddSegment(notches, tx - style.width / 2 * m.ux, ty - style.width / 2 * m.uy,
                           tx + style.width / 2 * m.ux, ty + style.width / 2 * m.uy);
                break;
            case 3:
            case 4:
                AddPoints(notches, Outline(edge, length, m, style, onSeam ? piece : nullptr));
                break;
            default:
                break; // the cut line only
            }
        }
    }
    // MakeCutPolyline repeats the edge and outline checks, so it can also be called on its own.
    if (cutters)
        MakeCutPolyline(piece, cutters, onSeam);
}

void CCutFlag::MakeCutPolyline(CPiece* piece, CPolylineFArray* cutters, bool onSeam)
{
    float length;
    CDataObj* edge = GetEdgeObj(length);
    if (!edge || !piece || !cutters || !piece->IsPieceObj(edge))
        return;
    const Style style = CutterStyle();
    if (InOutline(piece, edge, style))
        return;
    for (const Mark& m : Marks(edge, length, style.dist, onSeam ? piece : nullptr))
        AddSegment(cutters, m.qx, m.qy, m.qx + style.height * m.nx, m.qy + style.height * m.ny);
}

// ---------------------------------------------------------------- the canvas

bool CCutFlag::HitTest(float x, float y, bool onSeam)
{
    float length;
    CDataObj* edge = GetEdgeObj(length);
    if (!edge)
        return false;
    CPiece* piece = nullptr;
    // m_store is not null here, because GetEdgeObj returns no edge without it.
    m_store->IsPieceObj(edge, &piece);
    const Style style = CutterStyle();
    const float h = style.height, tol = style.width / 2;
    // Cut lines are always tested at P on the edge, and stems are tested at Q on the seam line
    // when onSeam is set and a piece holds the edge. Both lists come from the same Distances, so
    // index i names the same mark in each.
    const std::vector<Mark> onEdge = Marks(edge, length, style.dist, nullptr);
    const std::vector<Mark> placed = piece && onSeam ? Marks(edge, length, style.dist, piece) : onEdge;
    for (size_t i = 0; i < onEdge.size(); ++i)
    {
        const Mark& m = onEdge[i];
        if (CMathOp::PtOnSegment(x, y, m.px - h / 2 * m.nx, m.py - h / 2 * m.ny, m.px + h / 2 * m.nx,
                                 m.py + h / 2 * m.ny, tol, false))
            return true;
        const Mark& q = placed[i];
        if (piece && CMathOp::PtOnSegment(x, y, q.qx, q.qy, q.qx + h * q.nx, q.qy + h * q.ny, tol, false))
            return true;
    }
    return false;
}

bool CCutFlag::Select(float x1, float y1, float x2, float y2, bool onSeam)
{
    float length;
    CDataObj* edge = GetEdgeObj(length);
    if (!edge)
        return false;
    CPiece* piece = nullptr;
    m_store->IsPieceObj(edge, &piece);
    const Style style = CutterStyle();
    const float h = style.height;
    const std::vector<Mark> onEdge = Marks(edge, length, style.dist, nullptr);
    const std::vector<Mark> placed = piece && onSeam ? Marks(edge, length, style.dist, piece) : onEdge;
    for (size_t i = 0; i < onEdge.size(); ++i)
    {
        const Mark& m = onEdge[i];
        if (BoxOverlaps(m.px - h / 2 * m.nx, m.py - h / 2 * m.ny, m.px + h / 2 * m.nx, m.py + h / 2 * m.ny, x1, y1,
                        x2, y2))
            return true;
        const Mark& q = placed[i];
        if (piece && BoxOverlaps(q.qx, q.qy, q.qx + h * q.nx, q.qy + h * q.ny, x1, y1, x2, y2))
            return true;
    }
    return false;
}

void CCutFlag::Draw(bool onSeam)
{
    float length;
    CDataObj* edge = GetEdgeObj(length);
    if (!edge)
        return;
    CPiece* piece = nullptr;
    m_store->IsPieceObj(edge, &piece);
    CPiece* seamPiece = onSeam ? piece : nullptr;
    const Style style = CutterStyle();
    const float h = style.height, w = style.width;
    if (m_selected)
        glLineWidth(3.0f);
    glColor3f(float(style.colour & 0xFF) * ByteToColour, float((style.colour >> 8) & 0xFF) * ByteToColour,
              float((style.colour >> 16) & 0xFF) * ByteToColour);
    const std::vector<Mark> onEdge = Marks(edge, length, style.dist, nullptr);
    const std::vector<Mark> placed = seamPiece ? Marks(edge, length, style.dist, seamPiece) : onEdge;
    for (size_t i = 0; i < onEdge.size(); ++i)
    {
        const Mark& m = onEdge[i];
        const Mark& q = placed[i];
        // Unlike HitTest, Draw draws the stem for types 1 and 2 even when no piece holds the edge;
        // the cut line at P is drawn for every type.
        const float tx = q.qx + h * q.nx, ty = q.qy + h * q.ny;
        glBegin(GL_LINES);
        glVertex2f((m.px - h / 2 * m.nx) * 10, (m.py - h / 2 * m.ny) * 10);
        glVertex2f((m.px + h / 2 * m.nx) * 10, (m.py + h / 2 * m.ny) * 10);
        if (style.type == 1 || style.type == 2)
        {
            glVertex2f(q.qx * 10, q.qy * 10);
            glVertex2f(tx * 10, ty * 10);
        }
        if (style.type == 2)
        {
            glVertex2f((tx - w / 2 * q.ux) * 10, (ty - w / 2 * q.uy) * 10);
            glVertex2f((tx + w / 2 * q.ux) * 10, (ty + w / 2 * q.uy) * 10);
        }
        glEnd();
        if (style.type == 3 || style.type == 4)
        {
            const std::vector<float> pts = Outline(edge, length, q, style, seamPiece);
            glBegin(GL_LINE_STRIP);
            for (size_t k = 0; k + 1 < pts.size(); k += 2)
                glVertex2f(pts[k] * 10, pts[k + 1] * 10);
            glEnd();
        }
    }
    if (m_selected)
        glLineWidth(1.0f);
}

// ---------------------------------------------------------------- split

void CCutFlag::Split(int oldEdge, int first, int second)
{
    if (m_edge != oldEdge || !m_store || !m_store->GetGarment())
        return;
    CDataObj* a = m_store->GetObject(first);
    CDataObj* b = m_store->GetObject(second);
    if (!a || !b)
        return;
    const float firstLength = a->GetLength();
    // The first mark's distance on the joined length, so the copy keeps its place whatever the
    // lengths of the two parts.
    const float s0 = Distances(firstLength + b->GetLength(), 0)[0];

    CCutFlag* copy = static_cast<CCutFlag*>(Clone());
    // The copy holds an absolute distance, since a proportion would be taken of a part's length,
    // not the old edge's.
    copy->m_scale = false;
    float s = s0;
    if (copy->m_edgeDir == 0)
    {
        // From the start from now on, on the same side; a pair keeps its
        // two places, so its first mark is the one nearer the start.
        copy->SetFlagDir(copy->GetFlagDir() != 0 ? FLAGDIR_LEFT : FLAGDIR_RIGHT);
        // Reversing the measuring direction turns u round, which is why the flag direction flips
        // above: the normal then still points to the same side.
        copy->m_edgeDir = 1;
        // Measured from the end, the pair's second mark lies dist nearer the start, so it becomes
        // the first mark. Example: length 16, pos 3 from the end and dist 0.5 give s0 13 and s
        // 12.5.
        if (!m_single)
            s -= CutterStyle().dist;
    }
    // Example: parts of 10 and 6 with s 12.5 put the copy on the second part at 2.5.
    if (s < firstLength)
    {
        copy->m_edge = first;
        copy->SetPos(s);
    }
    else
    {
        copy->m_edge = second;
        copy->SetPos(s - firstLength);
    }
    m_store->GetFlags().AddFlag(copy);
}
