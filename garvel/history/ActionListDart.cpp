// Darts: a dart cut into an outline edge along a drawn dart line, the hill
// that closes a dart mouth, darts inside a piece, and moving a dart to a
// new place on the outline.
#include <cmath>
#include <set>
#include <vector>

#include <wx/string.h>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Line.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Grid.h"
#include "garvel/garment/Row.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/PgmCapObjLen.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "garvel/piece/PtGenMethod.h"

namespace {
constexpr float kTolerance = 0.00001f;

// A per-size table of a payload: false when damaged or when a value is not
// model geometry.
bool ReadTable(CMemFile& file, CGrid& table)
{
    if (!table.Load(&file))
        return false;
    for (int r = 0; r < table.GetRowCount(); ++r)
        for (int c = 0; c < table.GetColumnCount(); ++c)
            if (!CMathOp::IsCoordinate(table.GetAsFloat(r, c)))
                return false;
    return true;
}

bool IsCurve(const CDataObj* obj)
{
    return obj && (obj->IsLine() || obj->IsSpline());
}

CPointF* First(const CDataObj* obj)
{
    return obj->Point(0);
}

CPointF* Last(const CDataObj* obj)
{
    return obj->Point(obj->NumPoints() - 1);
}

CPointF* NewPt(CDataManage* store, float x, float y)
{
    CPointF* p = store->GetPM()->NewPoint();
    p->x(x);
    p->y(y);
    return p;
}

// A length as the point methods keep it: six decimals after a point,
// whatever the locale, so that a history reads back alike everywhere.
wxString LengthText(float v)
{
    return wxString::FromCDouble(double(v), 6);
}

// The first row of the table with every value halved.
CGrid Halved(const CGrid& table)
{
    CGrid half = table;
    if (CRow* row = half.GetRow(0))
        for (int c = 0; c < half.GetColumnCount(); ++c)
            row->SetAsFloat(c, row->GetAsFloat(c) / 2);
    return half;
}

// A line or spline that runs from `from` to `to`: a line takes the new
// ends, a spline is fitted between them.
void FitEnds(CDataObj* obj, CPointF* from, CPointF* to)
{
    if (obj->IsLine())
    {
        CLine* line = static_cast<CLine*>(obj);
        if (line->GetPt1() != from)
            line->ReplacePt(line->GetPt1()->GetID(), from->GetID());
        if (line->GetPt2() != to)
            line->ReplacePt(line->GetPt2()->GetID(), to->GetID());
    }
    else
        static_cast<CSpline*>(obj)->Morph(from, to, false);
}

// Two objects share an end point that is neither of the two given ones.
bool MeetBeyond(const CDataObj* a, const CDataObj* b, const CPointF* o1, const CPointF* o2)
{
    for (CPointF* p : {First(a), Last(a)})
        if (p != o1 && p != o2 && (p == First(b) || p == Last(b)))
            return true;
    return false;
}

void JoinFrame(CPiece* piece, CDataObj* obj, float start, float end)
{
    if (!piece || !obj)
        return;
    piece->AddObject(CPiece::FRAME, obj);
    piece->SetSewEdge(obj, start, end);
}
} // namespace

// ---------------------------------------------------------------- frame dart

namespace {
// A copy of the dart line D from the apex A to q: a line A-q, or a spline
// of new points copying D's, fitted between the two.
CDataObj* DartLeg(CDataManage* store, CDataObj* d, CPointF* a, CPointF* q)
{
    CDataObj* leg = nullptr;
    if (d->IsLine())
        leg = store->AddLine(a, q);
    else
    {
        CSpline* source = static_cast<CSpline*>(d);
        CSpline* spline = store->AddSpline();
        for (int i = 0; i < source->GetPointCount(); ++i)
            spline->AddPoint(NewPt(store, source->GetPoint(i)->x(), source->GetPoint(i)->y()));
        if (First(d) == a)
            spline->Morph(a, q, false);
        else
            spline->Morph(q, a, false);
        leg = spline;
    }
    leg->SetGenIndex(d->GetGenIndex());
    return leg;
}

// The point of obj at a length from X (kind 3), towards its start or its
// end.
CPtGenMethod AlongFrom(int objId, int fromId, bool toStart, float length, const CGrid& table)
{
    CPtGenMethod method;
    pgmCapObjLen* p = static_cast<pgmCapObjLen*>(method.SetKind(pgmCapObjLen::Kind));
    p->objId = objId;
    p->ptId = fromId;
    p->toStart = toStart;
    p->lenText = LengthText(length);
    p->lenTable = table;
    return method;
}
} // namespace

bool CActionList::DoFrameDart(RECORD* record, bool refit)
{
    CMemFile file;
    int32_t edgeId = -1, dartId = -1, mode = 0;
    float width = 0;
    CGrid table;
    if (!OpenPayload(record, file) || !file.Read(edgeId) || !file.Read(dartId) || !file.Read(width) ||
        !CMathOp::IsCoordinate(width) || !ReadTable(file, table) || !file.Read(mode))
        return false;
    if (refit)
    {
        RepairTable(table);
        CMemFile out;
        out.Write(edgeId);
        out.Write(dartId);
        out.Write(width);
        table.Save(&out);
        out.Write(mode);
        ReplacePayload(record, out);
        return true;
    }
    CDataManage* store = GetDM();
    if (!store || mode < 0 || mode > 2)
        return false;
    CDataObj* edge = store->GetObject(edgeId);
    CDataObj* dart = store->GetObject(dartId);
    if (!IsCurve(edge) || !IsCurve(dart) || edge == dart)
        return false;

    // Where the dart line meets the edge: strictly inside it.
    float px = 0, py = 0, t = 0;
    if (edge->Cross(dart, px, py, true) <= 0)
        return false;
    {
        float x = px, y = py;
        edge->GetNearestPt(x, y, t);
    }
    if (!(t > 0 && t < 1))
        return false;
    CPiece* piece = store->FindPieceOf(edge);
    CPointF* ds = First(dart);
    CPointF* de = Last(dart);
    CPointF* apex = CMathOp::Dist(de->x(), de->y(), px, py) > CMathOp::Dist(ds->x(), ds->y(), px, py) ? de : ds;
    CPointF* foot = apex == ds ? de : ds;
    if (CMathOp::PtToLineDirect(First(edge)->x(), First(edge)->y(), apex->x(), apex->y(), px, py, true) > 0)
        edge->Invert();

    CPointF* x = CrossPoint(edgeId, dartId);
    if (!x)
        return false;
    CDataObj* f1 = nullptr;
    CDataObj* f2 = nullptr;
    if (!funSplit(edge, x, &f1, &f2, false) || !f1 || !f2)
    {
        DropMadePoint(x, CPtGenMethod());
        return false;
    }
    const float w = width + TableValue(table);
    const float ax = apex->x(), ay = apex->y();

    if (mode == 0)
    {
        const CGrid half = Halved(table);
        CPtGenMethod m1 = AlongFrom(f1->GetID(), x->GetID(), true, width / 2, half);
        CPointF* e1 = NewPoint(m1, nullptr);
        CDataObj* keep = nullptr;
        CDataObj* gone = nullptr;
        if (!e1 || !funSplit(f1, e1, &keep, &gone, false) || !keep || !gone)
            return false;
        store->DeleteObject(gone->GetID());
        f1 = keep;
        CDataObj* leg1 = DartLeg(store, dart, apex, e1);

        CPtGenMethod m2 = AlongFrom(f2->GetID(), x->GetID(), false, width / 2, half);
        CPointF* e2 = NewPoint(m2, nullptr);
        if (!e2 || !funSplit(f2, e2, &gone, &keep, false) || !keep || !gone)
            return false;
        store->DeleteObject(gone->GetID());
        f2 = keep;

        const float l = leg1->GetLength();
        float rx = e1->x(), ry = e1->y();
        CMathOp::Rotate(rx, ry, -CMathOp::TriangleAngle(l, l, w, false), ax, ay);
        CPointF* turned = NewPt(store, rx, ry);
        CDataObj* leg2 = DartLeg(store, dart, apex, turned);
        FitEnds(f2, turned, Last(f2));
        JoinFrame(piece, leg1, 0, 0);
        JoinFrame(piece, leg2, 0, 0);
        store->DeleteObject(dartId);
    }
    else
    {
        // The drawn dart line becomes the first leg, from X to the apex.
        dart->ReplacePt(foot->GetID(), x->GetID());
        if (piece)
        {
            piece->RemoveObject(dart);
            JoinFrame(piece, dart, 0, 0);
        }
        const bool first = mode == 1;
        CDataObj* part = first ? f1 : f2;
        CPtGenMethod m = AlongFrom(part->GetID(), x->GetID(), first, width, table);
        CPointF* e = NewPoint(m, nullptr);
        CDataObj* a = nullptr;
        CDataObj* b = nullptr;
        if (!e || !funSplit(part, e, &a, &b, false) || !a || !b)
            return false;
        store->DeleteObject(first ? b->GetID() : a->GetID());
        part = first ? a : b;
        const float r = CMathOp::Dist(ax, ay, x->x(), x->y());
        const float angle = CMathOp::TriangleAngle(r, r, w, false);
        float rx = x->x(), ry = x->y();
        CMathOp::Rotate(rx, ry, first ? angle : -angle, ax, ay);
        CPointF* turned = NewPt(store, rx, ry);
        CDataObj* leg2 = DartLeg(store, dart, apex, turned);
        JoinFrame(piece, leg2, 0, 0);
        if (first)
            FitEnds(part, First(part), turned);
        else
            FitEnds(part, turned, Last(part));
    }
    if (piece)
        UpdateSewEdge(piece);
    return true;
}

// ---------------------------------------------------------------- dart hill

bool CActionList::DoDartHill(RECORD* record)
{
    CMemFile file;
    int32_t id1 = -1, id2 = -1;
    if (!OpenPayload(record, file) || !file.Read(id1) || !file.Read(id2))
        return false;
    CDataManage* store = GetDM();
    CDataObj* leg1 = store ? store->GetObject(id1) : nullptr;
    CDataObj* leg2 = store ? store->GetObject(id2) : nullptr;
    if (!IsCurve(leg1) || !IsCurve(leg2) || leg1 == leg2)
        return false;

    CPointF* o1 = nullptr;
    CPointF* o2 = nullptr;
    CPointF* apex = nullptr;
    CPointF* madeApex = nullptr;
    if (leg1->IsConnect(leg2))
    {
        CPointF* s1 = First(leg1);
        CPointF* e1 = Last(leg1);
        CPointF* s2 = First(leg2);
        CPointF* e2 = Last(leg2);
        apex = (s1 == s2 || s1 == e2) ? s1 : e1;
        o1 = apex == s1 ? e1 : s1;
        o2 = apex == s2 ? e2 : s2;
    }
    else
    {
        CPointF* s1 = First(leg1);
        CPointF* e1 = Last(leg1);
        CPointF* s2 = First(leg2);
        CPointF* e2 = Last(leg2);
        float cx = 0, cy = 0;
        if (CMathOp::SegSegCross(s1->x(), s1->y(), s2->x(), s2->y(), e1->x(), e1->y(), e2->x(), e2->y(), &cx, &cy,
                                 false))
            std::swap(s2, e2);
        const bool ends = CMathOp::Dist(e1->x(), e1->y(), e2->x(), e2->y()) >=
                          CMathOp::Dist(s1->x(), s1->y(), s2->x(), s2->y());
        o1 = ends ? e1 : s1;
        o2 = ends ? e2 : s2;
        // Legs that never meet have no tip to build on.
        madeApex = CrossPoint(id1, id2);
        if (!madeApex)
            return false;
        apex = madeApex;
    }
    auto dropApex = [&] {
        DropMadePoint(madeApex, CPtGenMethod());
        madeApex = nullptr;
    };
    if (o1 == o2 || o1 == apex || o2 == apex)
    {
        dropApex();
        return false;
    }

    // The mouth: the first pair of objects, one at each open end, that
    // meet beyond them, or one object joining both ends. Objects that
    // merely share an open end (the outline running on from it) are no
    // mouth.
    wxArrayInt at1, at2;
    store->GetObjsUsePt(o1->GetID(), at1);
    store->GetObjsUsePt(o2->GetID(), at2);
    CPiece* piece = nullptr;
    bool widths = false;
    float w1 = 0, w2 = 0;
    int mouthA = -1, mouthB = -1;
    for (size_t i = 0; i < at1.GetCount() && mouthA < 0; ++i)
    {
        CDataObj* a = store->GetObject(at1[i]);
        if (!a || a == leg1)
            continue;
        for (size_t j = 0; j < at2.GetCount(); ++j)
        {
            CDataObj* b = store->GetObject(at2[j]);
            if (!b || b == leg2 || !(a == b ? a->IsObjectPt(o2->GetID()) : MeetBeyond(a, b, o1, o2)))
                continue;
            mouthA = a->GetID();
            mouthB = b->GetID();
            break;
        }
    }
    if (mouthA >= 0)
    {
        CDataObj* a = store->GetObject(mouthA);
        if ((piece = store->FindPieceOf(a)) != nullptr)
            widths = piece->GetSewEdge(a, w1, w2);
        store->DeleteObject(mouthA);
        if (mouthB != mouthA)
            store->DeleteObject(mouthB);
    }
    if (!piece)
    {
        CPiece* p1 = store->FindPieceOf(leg1);
        if (p1 && p1 == store->FindPieceOf(leg2))
            piece = p1;
    }

    // The edge beyond the dart.
    CDataObj* beyond = nullptr;
    at2.Clear();
    store->GetObjsUsePt(o2->GetID(), at2);
    for (size_t j = 0; j < at2.GetCount() && !beyond; ++j)
    {
        CDataObj* b = store->GetObject(at2[j]);
        if (IsCurve(b) && b != leg2 && b != leg1 && (!piece || piece->IsFrameObj(b)))
            beyond = b;
    }
    if (!beyond)
    {
        dropApex();
        return false;
    }
    if (!widths && piece)
        piece->GetSewEdge(beyond, w1, w2);

    // The tip: the mouth's midpoint folded onto the edge beyond the dart
    // and back.
    const float hx = apex->x(), hy = apex->y();
    float mx = (o1->x() + o2->x()) / 2, my = (o1->y() + o2->y()) / 2;
    CMathOp::SymmetryPt(mx, my, hx, hy, o2->x(), o2->y());
    float cx = 0, cy = 0;
    if (beyond->Cross(hx, hy, mx, my, cx, cy, true) <= 0)
    {
        dropApex();
        return false;
    }
    CMathOp::SymmetryPt(cx, cy, hx, hy, o2->x(), o2->y());
    dropApex();
    if (!CMathOp::IsCoordinate(cx, cy))
        return false;
    CPointF* tip = NewPt(store, cx, cy);
    CLine* a = store->AddLine(o1, tip);
    CLine* b = store->AddLine(tip, o2);
    a->SetGenIndex(m_curIndex);
    b->SetGenIndex(m_curIndex);
    if (piece)
    {
        for (CDataObj* leg : {leg1, leg2})
        {
            piece->RemoveObject(leg);
            piece->AddObject(CPiece::INNER, leg);
        }
        JoinFrame(piece, a, w1, w2);
        JoinFrame(piece, b, w1, w2);
        UpdateSewEdge(piece);
    }
    return true;
}

// ---------------------------------------------------------------- inner dart

bool CActionList::DoInnerDart(RECORD* record, bool refit)
{
    CMemFile file;
    int32_t centreId = -1, waistId = -1;
    float width = 0, startGap = 0, endGap = 0;
    CGrid table;
    bool keep = false;
    if (!OpenPayload(record, file) || !file.Read(centreId) || !file.Read(waistId) || !file.Read(width) ||
        !ReadTable(file, table) || !file.Read(startGap) || !file.Read(endGap) || !file.Read(keep) ||
        !CMathOp::IsCoordinate(width) || !CMathOp::IsCoordinate(startGap) || !CMathOp::IsCoordinate(endGap))
        return false;
    if (refit)
    {
        RepairTable(table);
        CMemFile out;
        out.Write(centreId);
        out.Write(waistId);
        out.Write(width);
        table.Save(&out);
        out.Write(startGap);
        out.Write(endGap);
        out.Write(keep);
        ReplacePayload(record, out);
        return true;
    }
    CDataManage* store = GetDM();
    CDataObj* centre = store ? store->GetObject(centreId) : nullptr;
    CDataObj* waist = store ? store->GetObject(waistId) : nullptr;
    if (!IsCurve(centre) || !IsCurve(waist) || centre == waist)
        return false;
    CPiece* piece = store->FindPieceOf(centre);
    CPointF* s = First(centre);
    CPointF* e = Last(centre);
    const float sx = s->x(), sy = s->y(), ex = e->x(), ey = e->y();
    const CPointF* w1 = First(waist);
    const CPointF* w2 = Last(waist);
    // An axis of no length has no across, and parallel chords no crossing:
    // both fail before anything is made.
    if (CMathOp::Dist(sx, sy, ex, ey) < kTolerance)
        return false;
    float xx = 0, xy = 0, t = 0, u = 0;
    if (!CMathOp::SegSegCross(sx, sy, ex, ey, w1->x(), w1->y(), w2->x(), w2->y(), &xx, &xy, &t, &u) ||
        !CMathOp::IsCoordinate(xx, xy))
        return false;

    auto across = [&](float px, float py, float h) {
        float ox = px, oy = py;
        CMathOp::CalcuPtWithSegmentApeak(sx, sy, ex, ey, px, py, h, ox, oy);
        return NewPt(store, ox, oy);
    };
    CPointF* c = nullptr;
    CPointF* under = nullptr;
    if (std::fabs(width) < kTolerance)
        c = under = NewPt(store, xx, xy);
    else
    {
        const float w = width + TableValue(table);
        c = across(xx, xy, w / 2);
        under = across(xx, xy, -w / 2);
    }
    std::vector<CLine*> lines;
    auto line = [&](CPointF* a, CPointF* b) { lines.push_back(store->AddLine(a, b)); };
    if (t <= 0 || t >= 1)
    {
        CPointF* tip = t <= 0 ? e : s;
        if (std::fabs(endGap) >= kTolerance)
        {
            CPointF* g1 = across(tip->x(), tip->y(), endGap / 2);
            CPointF* g2 = across(tip->x(), tip->y(), -endGap / 2);
            line(c, g1);
            line(under, g2);
            line(c, under);
            line(g1, g2);
        }
        else
        {
            line(c, tip);
            line(under, tip);
            line(c, under);
        }
    }
    else
    {
        CPointF* p1 = s;
        CPointF* p2 = s;
        CPointF* q1 = e;
        CPointF* q2 = e;
        if (std::fabs(startGap) >= kTolerance)
        {
            p1 = across(sx, sy, startGap / 2);
            p2 = across(sx, sy, -startGap / 2);
        }
        if (std::fabs(endGap) >= kTolerance)
        {
            q1 = across(ex, ey, endGap / 2);
            q2 = across(ex, ey, -endGap / 2);
        }
        line(c, p1);
        line(under, p2);
        line(c, q1);
        line(under, q2);
        if (p1 != p2)
            line(p1, p2);
        if (q1 != q2)
            line(q1, q2);
    }
    for (CLine* l : lines)
    {
        l->SetGenIndex(m_curIndex);
        if (piece)
            piece->AddObject(CPiece::INNER, l);
    }
    if (!keep)
    {
        store->DeleteObject(centreId);
        store->DeleteObject(waistId);
    }
    return true;
}

// ---------------------------------------------------------------- dart transfer

bool CActionList::DoTransDart(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoTransDart2(RECORD* record)
{
    return StepNotBuilt(record);
}
