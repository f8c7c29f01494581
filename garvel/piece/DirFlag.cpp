/*
 * Places, draws, picks and stores a direction mark: a T whose stem starts where the edge object
 * meets the second object and runs along the second object. Each geometric query (GetPos, Stem,
 * HitTest, Select, MakePolyline and, through MakePolyline, Draw) goes through Place. Place works
 * the position out again from the store's current objects on every call, so no geometry is kept
 * between calls. The record adds only the from-start switch after the base record. Split keeps
 * both ids on whichever part of a split object still meets the other object at an end.
 */
#include "garvel/piece/DirFlag.h"

#include <GL/gl.h>

#include <algorithm>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PolylineF.h"
#include "output/PolylineFArray.h"

namespace {
constexpr float QuarterTurn = 1.5707964f;
// Far enough along the mark's direction to reach any seam line.
constexpr float Reach = 10000.0f;
constexpr float ByteToColour = 0.003921569f;

// Whether the object holds the first or the last point of the other.
bool HoldsAnEndOf(CDataObj* obj, const CDataObj* other)
{
    // A zero count asks for index -1; only points returned non-null are tested, and a one-point
    // object is tested twice.
    const int n = other->NumPoints();
    for (const CPointF* p : {other->Point(0), other->Point(n - 1)})
        if (p && obj->PtOnObject(p->x(), p->y()))
            return true;
    return false;
}
} // namespace

CDirFlag::CDirFlag(CDataManage* store) : CFlagBase(store, 0xFFFFFF)
{
    m_style = FLAG_OBJDIR;
}

// Same state as the public constructor; the tag lets the friend CFlagGroup build a mark whose
// record is read next.
CDirFlag::CDirFlag(CDataManage* store, Unread) : CFlagBase(store, 0xFFFFFF)
{
    m_style = FLAG_OBJDIR;
}

CDirFlag& CDirFlag::operator=(const CDirFlag& other)
{
    if (this == &other)
        return *this;
    CFlagBase::operator=(other);
    // The base assignment copies the shared fields; only the switch is added here.
    m_fromStart = other.m_fromStart;
    return *this;
}

CFlagBase& CDirFlag::operator=(const CFlagBase& other)
{
    if (other.IsObjDir())
        *this = static_cast<const CDirFlag&>(other);
    return *this;
}

bool CDirFlag::operator==(const CFlagBase& other) const
{
    // Short-circuit order matters: the cast runs only after IsObjDir holds.
    return CFlagBase::operator==(other) && other.IsObjDir() &&
           m_fromStart == static_cast<const CDirFlag&>(other).m_fromStart;
}

bool CDirFlag::operator!=(const CFlagBase& other) const
{
    return !(*this == other);
}

CFlagBase* CDirFlag::Clone() const
{
    return new CDirFlag(*this);
}

bool CDirFlag::Save(CMemFile* file) const
{
    if (!file || !CFlagBase::Save(file))
        return false;
    // Written after the base record, the order Load reads it back in.
    file->Write(m_fromStart);
    return !file->Failed();
}

bool CDirFlag::Load(CMemFile* file)
{
    if (!file || !CFlagBase::Load(file))
        return false;
    file->Read(m_fromStart);
    return true;
}

bool CDirFlag::LoadCad1(CMemFile* file)
{
    // The older layout has the same fields, so it reads like the current one.
    return Load(file);
}

void CDirFlag::ChangeUnit(UNIT, UNIT)
{
}

// ---------------------------------------------------------------- placing

CDataObj* CDirFlag::LineOrSpline(int id) const
{
    // Null without a store, for an unknown id, or for an object that is neither a line nor a
    // spline; Place needs tangents and crossings from both objects.
    CDataObj* obj = m_store ? m_store->GetObject(id) : nullptr;
    return obj && (obj->IsLine() || obj->IsSpline()) ? obj : nullptr;
}

bool CDirFlag::Place(CPiece* piece, bool drawing, bool onSeam, float& x, float& y, float& ux, float& uy,
                     float& length) const
{
    // An edge that is its own second object has no crossing to stand on.
    if (m_edge == m_edgeDir)
        return false;
    CDataObj* edge = LineOrSpline(m_edge);
    CDataObj* second = LineOrSpline(m_edgeDir);
    // A given piece must own the edge, otherwise the mark belongs elsewhere and is left out.
    if (!edge || !second || (piece && !piece->IsPieceObj(edge)))
        return false;
    // Without a piece, the store is asked for the edge's piece, written into piece, so the seam
    // crossing can still be tried.
    if (!piece)
        m_store->IsPieceObj(edge, &piece);

    // Along the second object, away from its chosen end.
    ux = uy = 0;
    // Parameter 0 is the start; at 1 the end's tangent is reversed, so the direction always leads
    // away from the chosen end into the object.
    if (m_fromStart)
        second->GetTangent(0, ux, uy);
    else
    {
        second->GetTangent(1, ux, uy);
        ux = -ux;
        uy = -uy;
    }
    float cx = 0, cy = 0;
    // A positive count means the objects cross, and the mark stands there; otherwise it stands on
    // the chosen end.
    if (edge->Cross(second, cx, cy, true) > 0)
    {
        x = cx;
        y = cy;
    }
    else
    {
        // A null end point leaves the mark at the origin.
        const CPointF* end = second->Point(m_fromStart ? 0 : second->NumPoints() - 1);
        x = end ? end->x() : 0;
        y = end ? end->y() : 0;
    }

    bool onSeamLine = false;
    // Skipped only when drawing on the canvas with the seam option off; output (drawing false)
    // always tries the seam line.
    if (piece && !(drawing && !onSeam))
        onSeamLine = SeamCross(piece, edge, true, x - Reach * ux, y - Reach * uy, x + Reach * ux, y + Reach * uy, x, y);
    // Example: from the start with tangent (1, 0) and no seam crossing, the stem points (-1, 0).
    if (!onSeamLine)
    {
        // On the edge itself the stem points back against the second object.
        ux = -ux;
        uy = -uy;
    }
    // A fixed 0.3 cm converted into the document's unit, which is why ChangeUnit does nothing.
    length = CUnit::CMTo(0.3f, m_store->GetUnit());
    return true;
}

bool CDirFlag::GetPos(float& x, float& y, bool onSeam)
{
    float px, py, ux, uy, c;
    // Placed without a piece and as on the canvas, so the seam line is used only when onSeam asks.
    if (!Place(nullptr, true, onSeam, px, py, ux, uy, c))
        return false;
    x = px;
    y = py;
    return true;
}

void CDirFlag::MakePolyline(CPiece* piece, CPolylineFArray* notches, CPolylineFArray*, CPolylineFArray*,
                            bool drawing, bool onSeam)
{
    float x, y, ux, uy, c;
    if (!notches || !Place(piece, drawing, onSeam, x, y, ux, uy, c))
        return;
    CPolylineF stem;
    stem.AddPoint(x, y);
    stem.AddPoint(x + c * ux, y + c * uy);
    notches->Add(stem);
    // The crossbar at the stem's end.
    const float ex = x + c * ux, ey = y + c * uy;
    float nx = ux, ny = uy;
    // The unit direction turned a quarter turn about the origin gives the crossbar's direction.
    CMathOp::Rotate(nx, ny, QuarterTurn, 0.0f, 0.0f);
    CPolylineF bar;
    // The bar is c long and centred on the stem's tip: with c = 0.3 it reaches 0.15 to either
    // side.
    bar.AddPoint(ex + c / 2 * nx, ey + c / 2 * ny);
    bar.AddPoint(ex - c / 2 * nx, ey - c / 2 * ny);
    notches->Add(bar);
}

bool CDirFlag::Stem(bool onSeam, float& x1, float& y1, float& x2, float& y2) const
{
    float ux, uy, c;
    // Matches the first polyline MakePolyline adds, with the canvas placement.
    if (!Place(nullptr, true, onSeam, x1, y1, ux, uy, c))
        return false;
    x2 = x1 + c * ux;
    y2 = y1 + c * uy;
    return true;
}

bool CDirFlag::HitTest(float x, float y, bool onSeam)
{
    float x1, y1, x2, y2;
    if (!Stem(onSeam, x1, y1, x2, y2))
        return false;
    // The tolerance equals the mark's length.
    return CMathOp::PtOnSegment(x, y, x1, y1, x2, y2, CUnit::CMTo(0.3f, m_store->GetUnit()), false);
}

bool CDirFlag::Select(float x1, float y1, float x2, float y2, bool onSeam)
{
    float sx1, sy1, sx2, sy2;
    if (!Stem(onSeam, sx1, sy1, sx2, sy2))
        return false;
    // Strict overlap of the stem's bounding box with the rectangle, corners in any order; a box
    // that only touches does not select.
    return std::max(sx1, sx2) > std::min(x1, x2) && std::min(sx1, sx2) < std::max(x1, x2) &&
           std::max(sy1, sy2) > std::min(y1, y2) && std::min(sy1, sy2) < std::max(y1, y2);
}

void CDirFlag::Draw(bool onSeam)
{
    CPolylineFArray shape;
    MakePolyline(nullptr, &shape, nullptr, nullptr, true, onSeam);
    if (shape.IsEmpty())
        return;
    if (m_selected)
        glLineWidth(3.0f);
    const uint32_t colour = m_store->GetColor();
    // The low byte gives red, the next green, the third blue.
    glColor3f(float(colour & 0xFF) * ByteToColour, float((colour >> 8) & 0xFF) * ByteToColour,
              float((colour >> 16) & 0xFF) * ByteToColour);
    for (unsigned i = 0; i < shape.GetCount(); ++i)
        shape[i].Draw(10);
    if (m_selected)
        glLineWidth(1.0f);
}

// ---------------------------------------------------------------- split

void CDirFlag::Split(int oldEdge, int first, int second)
{
    if (!m_store)
        return;
    CDataObj* a = m_store->GetObject(first);
    if (oldEdge == m_edge)
    {
        // The edge becomes the part the second object meets at an end.
        CDataObj* other = m_store->GetObject(m_edgeDir);
        if (!other || !a)
            return;
        // The first part wins when it holds an end; if neither part does, the edge id is left as
        // it was.
        if (HoldsAnEndOf(a, other))
            m_edge = first;
        else if (CDataObj* b = m_store->GetObject(second))
        {
            if (HoldsAnEndOf(b, other))
                m_edge = second;
        }
    }
    else if (oldEdge == m_edgeDir)
    {
        // The second object becomes the part with an end on the edge.
        CDataObj* edge = m_store->GetObject(m_edge);
        if (!edge || !a)
            return;
        // Likewise the first part is preferred, and the id stays unchanged when neither part has
        // an end on the edge.
        if (HoldsAnEndOf(edge, a))
            m_edgeDir = first;
        else if (CDataObj* b = m_store->GetObject(second))
        {
            if (HoldsAnEndOf(edge, b))
                m_edgeDir = second;
        }
    }
}
