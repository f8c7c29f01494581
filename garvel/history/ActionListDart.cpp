// Darts: a dart cut into an outline edge along a drawn dart line, the hill
// that closes a dart mouth, darts inside a piece, and moving a dart to a
// new place on the outline.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

#include <wx/string.h>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Line.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/foundation/NumberText.h"
#include "garvel/garment/Grid.h"
#include "garvel/garment/Row.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/PgmCapObjLen.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "garvel/piece/PtGenMethod.h"
#include "garvel/history/PayloadRead.h"

namespace {
constexpr float kTolerance = 0.00001f;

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
    return CNumberText::Fixed(double(v), 6);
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

namespace {
// Where a dart hill builds, found before anything is changed: the open
// ends O1 and O2, the apex when the legs meet, the mouth, the piece, and
// the edge beyond the dart as it is once the mouth is gone.
struct HillPlan
{
    CPointF* o1 = nullptr;
    CPointF* o2 = nullptr;
    CPointF* apex = nullptr; // null when the legs do not meet
    int mouthA = -1;
    int mouthB = -1;
    CPiece* piece = nullptr;
    bool widths = false;
    float w1 = 0, w2 = 0;
    CDataObj* beyond = nullptr;
};

// The open ends, and the apex of legs that share an end point. Legs that
// do not meet are paired by their nearer ends (the second's ends exchanged
// when they cross over), and the ends lying farther apart are open.
void HillEnds(CDataObj* leg1, CDataObj* leg2, HillPlan& plan)
{
    CPointF* s1 = First(leg1);
    CPointF* e1 = Last(leg1);
    CPointF* s2 = First(leg2);
    CPointF* e2 = Last(leg2);
    if (leg1->IsConnect(leg2))
    {
        plan.apex = (s1 == s2 || s1 == e2) ? s1 : e1;
        plan.o1 = plan.apex == s1 ? e1 : s1;
        plan.o2 = plan.apex == s2 ? e2 : s2;
        return;
    }
    float cx = 0, cy = 0;
    if (CMathOp::SegSegCross(s1->x(), s1->y(), s2->x(), s2->y(), e1->x(), e1->y(), e2->x(), e2->y(), &cx, &cy,
                             false))
        std::swap(s2, e2);
    const bool ends =
        CMathOp::Dist(e1->x(), e1->y(), e2->x(), e2->y()) >= CMathOp::Dist(s1->x(), s1->y(), s2->x(), s2->y());
    plan.o1 = ends ? e1 : s1;
    plan.o2 = ends ? e2 : s2;
}

// The mouth: the first pair of objects, one at each open end, that meet
// beyond them, or one object joining both ends. Objects that merely share
// an open end (the outline running on from it) are no mouth. The piece is
// the mouth's (its seam widths kept), else the one both legs belong to.
// The edge beyond the dart: the first line or spline at O2, other than the
// legs and the mouth, of that piece when there is one.
void HillOutline(CDataManage* store, CDataObj* leg1, CDataObj* leg2, HillPlan& plan)
{
    wxArrayInt at1, at2;
    store->GetObjsUsePt(plan.o1->GetID(), at1);
    store->GetObjsUsePt(plan.o2->GetID(), at2);
    for (size_t i = 0; i < at1.GetCount() && plan.mouthA < 0; ++i)
    {
        CDataObj* a = store->GetObject(at1[i]);
        if (!a || a == leg1)
            continue;
        for (size_t j = 0; j < at2.GetCount(); ++j)
        {
            CDataObj* b = store->GetObject(at2[j]);
            if (!b || b == leg2 ||
                !(a == b ? a->IsObjectPt(plan.o2->GetID()) : MeetBeyond(a, b, plan.o1, plan.o2)))
                continue;
            plan.mouthA = a->GetID();
            plan.mouthB = b->GetID();
            break;
        }
    }
    if (plan.mouthA >= 0)
    {
        CDataObj* a = store->GetObject(plan.mouthA);
        if ((plan.piece = store->FindPieceOf(a)) != nullptr)
            plan.widths = plan.piece->GetSewEdge(a, plan.w1, plan.w2);
    }
    if (!plan.piece)
    {
        CPiece* p1 = store->FindPieceOf(leg1);
        if (p1 && p1 == store->FindPieceOf(leg2))
            plan.piece = p1;
    }
    for (size_t j = 0; j < at2.GetCount() && !plan.beyond; ++j)
    {
        if (at2[j] == plan.mouthA || at2[j] == plan.mouthB)
            continue;
        CDataObj* b = store->GetObject(at2[j]);
        if (IsCurve(b) && b != leg2 && b != leg1 && (!plan.piece || plan.piece->IsFrameObj(b)))
            plan.beyond = b;
    }
}

// The legs of a dart hill: two lines or splines of the store, not one.
bool HillLegs(CDataManage* store, int id1, int id2, CDataObj*& leg1, CDataObj*& leg2)
{
    leg1 = store ? store->GetObject(id1) : nullptr;
    leg2 = store ? store->GetObject(id2) : nullptr;
    return IsCurve(leg1) && IsCurve(leg2) && leg1 != leg2;
}
} // namespace

bool CActionList::DartHillMeetsOutline(CDataManage* store, int id1, int id2)
{
    CDataObj* leg1 = nullptr;
    CDataObj* leg2 = nullptr;
    if (!HillLegs(store, id1, id2, leg1, leg2))
        return false;
    HillPlan plan;
    HillEnds(leg1, leg2, plan);
    HillOutline(store, leg1, leg2, plan);
    return plan.beyond != nullptr;
}

bool CActionList::DoDartHill(RECORD* record)
{
    CMemFile file;
    int32_t id1 = -1, id2 = -1;
    if (!OpenPayload(record, file) || !file.Read(id1) || !file.Read(id2))
        return false;
    CDataManage* store = GetDM();
    CDataObj* leg1 = nullptr;
    CDataObj* leg2 = nullptr;
    if (!HillLegs(store, id1, id2, leg1, leg2))
        return false;

    HillPlan plan;
    HillEnds(leg1, leg2, plan);
    CPointF* madeApex = nullptr;
    if (!plan.apex)
    {
        // Legs that never meet have no tip to build on.
        madeApex = CrossPoint(id1, id2);
        if (!madeApex)
            return false;
        plan.apex = madeApex;
    }
    CPointF* const o1 = plan.o1;
    CPointF* const o2 = plan.o2;
    CPointF* const apex = plan.apex;
    auto dropApex = [&] {
        DropMadePoint(madeApex, CPtGenMethod());
        madeApex = nullptr;
    };
    if (o1 == o2 || o1 == apex || o2 == apex)
    {
        dropApex();
        return false;
    }

    // The mouth goes; the edge beyond it was found before anything changed,
    // as DartHillMeetsOutline finds it.
    HillOutline(store, leg1, leg2, plan);
    if (plan.mouthA >= 0)
    {
        store->DeleteObject(plan.mouthA);
        if (plan.mouthB != plan.mouthA)
            store->DeleteObject(plan.mouthB);
    }
    CPiece* const piece = plan.piece;
    CDataObj* const beyond = plan.beyond;
    float w1 = plan.w1, w2 = plan.w2;
    if (!beyond)
    {
        dropApex();
        return false;
    }
    if (!plan.widths && piece)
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

// The legs of a dart and the region that swings, as both transfers read
// them.
struct DartLegs
{
    CDataObj* fixed = nullptr;
    CDataObj* moving = nullptr;
    CPointF* apex = nullptr;
    CPointF* fe = nullptr;
    CPointF* je = nullptr;
};

namespace {
// The parameter of the point's foot on the object, with the ends caught.
float Snapped(CDataObj* obj, float x, float y)
{
    float g = 0;
    obj->GetNearestPt(x, y, g);
    if (std::fabs(g) < 0.001f || g < 0)
        return 0;
    if (std::fabs(g - 1) < 0.001f || g > 1)
        return 1;
    return g;
}

bool Touches(const CDataObj* a, const CDataObj* b)
{
    return a && b && (First(a) == First(b) || First(a) == Last(b) || Last(a) == First(b) || Last(a) == Last(b));
}

bool Contains(const std::vector<int>& ids, int id)
{
    for (int i : ids)
        if (i == id)
            return true;
    return false;
}

// The apex and far ends of a dart whose moving leg is known
// (TransferMovingLeg); the other leg is the fixed one.
void FindLegs(CDataObj* a, CDataObj* b, CDataObj* moving, DartLegs& out)
{
    out.moving = moving;
    out.fixed = out.moving == a ? b : a;
    CDataObj* f = out.fixed;
    CDataObj* m = out.moving;
    if (First(f) == First(m))
    {
        out.apex = First(f);
        out.fe = Last(f);
        out.je = Last(m);
    }
    else if (First(f) == Last(m))
    {
        out.apex = First(f);
        out.fe = Last(f);
        out.je = First(m);
    }
    else
    {
        out.apex = Last(f);
        out.fe = First(f);
        out.je = First(m) == out.apex ? Last(m) : First(m);
    }
}

// The distinct points of the objects.
std::vector<CPointF*> PointsOf(CDataManage* store, const std::vector<int>& ids)
{
    std::vector<CPointF*> out;
    std::set<CPointF*> seen;
    for (int id : ids)
        if (CDataObj* obj = store->GetObject(id))
            for (int i = 0; i < obj->NumPoints(); ++i)
                if (CPointF* p = obj->Point(i))
                    if (seen.insert(p).second)
                        out.push_back(p);
    return out;
}

// Turns the region's points about (cx, cy) by the angle. A moving leg that
// is a spline, when asked, is fitted instead so that its far end follows
// and its apex end stays.
void TurnRegion(CDataManage* store, const std::vector<int>& region, const DartLegs& legs, float cx, float cy,
                float angle, bool fitMovingSpline)
{
    float jx = legs.je->x(), jy = legs.je->y();
    CMathOp::Rotate(jx, jy, angle, cx, cy);
    for (CPointF* p : PointsOf(store, region))
    {
        if (fitMovingSpline && p == legs.je)
            continue;
        float x = p->x(), y = p->y();
        CMathOp::Rotate(x, y, angle, cx, cy);
        p->x(x);
        p->y(y);
    }
    if (fitMovingSpline)
    {
        CSpline* spline = static_cast<CSpline*>(legs.moving);
        if (First(spline) == legs.je)
            spline->Morph(jx, jy, Last(spline)->x(), Last(spline)->y(), Last(spline));
        else
            spline->Morph(First(spline)->x(), First(spline)->y(), jx, jy, First(spline));
    }
}

// A line from a to b, or, after a spline, a spline with new copies of its
// inner points fitted between a and b.
CDataObj* SideLike(CDataManage* store, CDataObj* like, CPointF* a, CPointF* b, int genIndex)
{
    CDataObj* made = nullptr;
    if (like->IsSpline())
    {
        CSpline* source = static_cast<CSpline*>(like);
        CSpline* spline = store->AddSpline();
        for (int i = 0; i < source->GetPointCount(); ++i)
            spline->AddPoint(NewPt(store, source->GetPoint(i)->x(), source->GetPoint(i)->y()));
        // The copied ends make way for a and b.
        spline->Morph(a, b, false);
        made = spline;
    }
    else
        made = store->AddLine(a, b);
    if (made)
        made->SetGenIndex(genIndex);
    return made;
}
} // namespace

int CActionList::TransferMovingLeg(CDataManage* store, int legA, int legB, const std::vector<int>& turning)
{
    CDataObj* a = store ? store->GetObject(legA) : nullptr;
    CDataObj* b = store ? store->GetObject(legB) : nullptr;
    if (!a || !b)
        return -1;
    for (int id : turning)
    {
        CDataObj* obj = store->GetObject(id);
        if (Touches(obj, a))
            return legA;
        if (Touches(obj, b))
            return legB;
    }
    return -1;
}

// The cut on the outline shared by both transfers: the cut object of the
// region, opened at the new dart line. K0 stays outside, D is the region's
// own copy of it. False when no cut can be made.
bool CActionList::CutForTransfer(CDataObj* line, std::vector<int>& region, const DartLegs& legs, bool byCrossing,
                                 CPointF*& k0, CPointF*& d, bool& aloneInside)
{
    CDataManage* store = GetDM();
    CDataObj* cut = nullptr;
    size_t at = 0;
    float g = 0;
    for (size_t i = 0; i < region.size() && !cut; ++i)
    {
        CDataObj* obj = store->GetObject(region[i]);
        float x = 0, y = 0;
        if (IsCurve(obj) && obj->Cross(line, x, y, false) > 0)
        {
            cut = obj;
            at = i;
            g = Snapped(obj, x, y);
        }
    }
    if (!cut)
        for (size_t i = 0; i < region.size() && !cut; ++i)
        {
            CDataObj* obj = store->GetObject(region[i]);
            float x = 0, y = 0;
            if (IsCurve(obj) && (Touches(obj, legs.moving) || Touches(obj, legs.fixed)) &&
                obj->Cross(line, x, y, true) > 0)
            {
                cut = obj;
                at = i;
                g = Snapped(obj, x, y);
            }
        }
    if (!cut)
        return false;
    CDataObj* inside = cut;
    if (g <= 0 || g >= 1)
        k0 = g <= 0 ? First(cut) : Last(cut);
    else
    {
        CPointF* x = CrossPoint(cut->GetID(), line->GetID());
        CDataObj* p1 = nullptr;
        CDataObj* p2 = nullptr;
        if (!x || !funSplit(cut, x, &p1, &p2, false) || !p1 || !p2)
            return false;
        auto touchesRegion = [&](CDataObj* part) {
            if (Touches(part, legs.moving))
                return true;
            for (size_t i = 0; i < region.size(); ++i)
            {
                CDataObj* obj = i == at ? nullptr : store->GetObject(region[i]);
                float cx = 0, cy = 0;
                if (obj && (Touches(part, obj) || (byCrossing && obj->Cross(part, cx, cy, false) > 0)))
                    return true;
            }
            return false;
        };
        inside = touchesRegion(p1) ? p1 : p2;
        region[at] = inside->GetID();
        k0 = x;
    }
    wxArrayInt users;
    store->GetObjsUsePt(k0->GetID(), users);
    aloneInside = users.GetCount() == 1;
    d = NewPt(store, k0->x(), k0->y());
    HoldPoint(k0);
    inside->ReplacePt(k0->GetID(), d->GetID());
    return true;
}

bool CActionList::DoTransDart(RECORD* record)
{
    CMemFile file;
    int32_t idA = -1, idB = -1, idN = -1;
    float ratio = 0;
    std::vector<int> region;
    if (!OpenPayload(record, file) || !file.Read(idA) || !file.Read(idB) || !file.Read(idN) || !file.Read(ratio) ||
        !ReadIds(file, region))
        return false;
    CDataManage* store = GetDM();
    if (!store || !std::isfinite(ratio) || ratio <= 0 || region.empty())
        return false;
    ratio = std::min(ratio, 1.0f);
    CDataObj* legA = store->GetObject(idA);
    CDataObj* legB = store->GetObject(idB);
    CDataObj* line = store->GetObject(idN);
    if (!IsCurve(legA) || !IsCurve(legB) || !IsCurve(line) || legA == legB || line == legA || line == legB)
        return false;
    for (int id : region)
        if (!IsCurve(store->GetObject(id)) || id == idA || id == idB || id == idN)
            return false;
    const int moving = TransferMovingLeg(store, idA, idB, region);
    if (moving < 0)
        return false;
    DartLegs legs;
    FindLegs(legA, legB, moving == idA ? legA : legB, legs);

    // The region lets go of everything around it but the legs and the new
    // dart line.
    for (CPointF* p : PointsOf(store, region))
    {
        CPointF* copy = NewPt(store, p->x(), p->y());
        wxArrayInt users;
        store->GetObjsUsePt(p->GetID(), users);
        for (int id : users)
            if (!Contains(region, id) && id != idA && id != idB && id != idN)
                if (CDataObj* obj = store->GetObject(id))
                    obj->ReplacePt(p->GetID(), copy->GetID());
        if (copy->GetRefCount() <= 0)
            store->GetPM()->DeletePoint(copy->GetID());
    }

    CPointF* k0 = nullptr;
    CPointF* d = nullptr;
    bool aloneInside = false;
    if (!CutForTransfer(line, region, legs, true, k0, d, aloneInside))
        return false;
    // From here k0 is held until the end.
    bool ok = false;
    do
    {
        if (CMathOp::Dist(Last(line)->x(), Last(line)->y(), d->x(), d->y()) <
            CMathOp::Dist(First(line)->x(), First(line)->y(), d->x(), d->y()))
            line->Invert();
        // H is held while the objects let go of it.
        CPointF* h = First(line);
        const int hId = h->GetID();
        const bool lineEnd = h == k0;
        HoldPoint(h);
        line->ReplacePt(hId, d->GetID());
        if (!lineEnd)
        {
            wxArrayInt users;
            store->GetObjsUsePt(hId, users);
            for (int id : users)
                if (CDataObj* obj = store->GetObject(id))
                    obj->ReplacePt(hId, k0->GetID());
        }
        ReleasePoint(h);

        bool crossInside = false;
        {
            float x = 0, y = 0;
            if (legs.fixed->Cross(line, x, y, false) > 0)
            {
                const float g = Snapped(legs.fixed, x, y);
                crossInside = g > 0 && g < 1;
            }
        }
        CPointF* pivot = CrossPoint(idN, legs.fixed->GetID());
        if (!pivot)
            break;
        HoldPoint(pivot);
        const float gN = Snapped(line, pivot->x(), pivot->y());
        bool failed = false;
        if (gN >= 1)
            region.push_back(line->GetID());
        else if (gN > 0)
        {
            CDataObj* n1 = nullptr;
            CDataObj* n2 = nullptr;
            if (!funSplit(line, pivot, &n1, &n2, false) || !n1 || !n2)
                failed = true;
            else
            {
                line = n1;
                d = pivot;
                if (crossInside)
                    failed = !CloseInside(line, legs, pivot, region, d);
                if (!failed)
                    region.push_back(line->GetID());
            }
        }
        if (!failed)
        {
            wxArrayInt users;
            store->GetObjsUsePt(k0->GetID(), users);
            bool outside = false;
            for (int id : users)
                outside = outside || !Contains(region, id);
            const bool closing = outside && !aloneInside && !lineEnd;
            if (closing && (gN <= 0 || gN >= 1))
                d = Last(line);
            if (CMathOp::Dist(legs.apex->x(), legs.apex->y(), pivot->x(), pivot->y()) < kTolerance &&
                legs.apex != pivot)
            {
                const int apexId = legs.apex->GetID();
                legs.fixed->ReplacePt(apexId, pivot->GetID());
                legs.moving->ReplacePt(apexId, pivot->GetID());
                legs.apex = pivot;
            }
            const float angle =
                ratio * CMathOp::SegSegAngle(pivot->x(), pivot->y(), legs.fe->x(), legs.fe->y(), pivot->x(),
                                             pivot->y(), legs.je->x(), legs.je->y(), false);
            TurnRegion(store, region, legs, pivot->x(), pivot->y(), angle,
                       ratio < 1 && legs.moving->IsSpline() && !crossInside);
            if (closing)
                SideLike(store, line, k0, d, m_curIndex);
            if (ratio >= 1)
            {
                store->MovePoint(legs.je->GetID(), legs.fe->GetID(), true);
                store->DeleteObject(legs.fixed->GetID());
                store->DeleteObject(legs.moving->GetID());
            }
            ok = true;
        }
        ReleasePoint(pivot);
    } while (false);
    ReleasePoint(k0);
    RefreshPiecesOf(store, region);
    return ok;
}

// The new dart line crosses the fixed leg inside it: the line ends at the
// moving leg, both legs are cut off short of the apex, and the region with
// the line is joined onto the pivot. The closing side will end where the
// line crossed the moving leg, on the leg's part at the apex, which stays.
bool CActionList::CloseInside(CDataObj*& line, DartLegs& legs, CPointF* pivot, std::vector<int>& region, CPointF*& d)
{
    CDataManage* store = GetDM();
    CPointF* l = CrossPoint(line->GetID(), legs.moving->GetID());
    if (!l)
        return false;
    CDataObj* a = nullptr;
    CDataObj* b = nullptr;
    if (!funSplit(line, l, &a, &b, false) || !a || !b)
        return false;
    store->DeleteObject(b->GetID());
    line = a;
    if (!funSplit(legs.fixed, pivot, &a, &b, false) || !a || !b)
        return false;
    legs.fixed = First(a) == legs.apex || Last(a) == legs.apex ? b : a;
    if (!funSplit(legs.moving, l, &a, &b, false) || !a || !b)
        return false;
    legs.moving = First(a) == legs.apex || Last(a) == legs.apex ? b : a;
    region.push_back(legs.moving->GetID());
    CPointF* m = NewPt(store, l->x(), l->y());
    const int lId = l->GetID();
    line->ReplacePt(lId, m->GetID());
    legs.moving->ReplacePt(lId, m->GetID());
    CMemFile join;
    join.Write(int32_t(region.size() + 1));
    for (int id : region)
        join.Write(int32_t(id));
    join.Write(int32_t(line->GetID()));
    join.Write(int32_t(2));
    join.Write(int32_t(m->GetID()));
    join.Write(int32_t(pivot->GetID()));
    // A record of the join, run at once and never kept.
    RECORD nested;
    nested.type = 51;
    ReplacePayload(&nested, join);
    const bool joined = DoJoinObjs(&nested);
    free(nested.data);
    // The join lets go of M, which the pivot replaces; L stays with the
    // moving leg's part at the apex and is looked up again after it.
    d = joined ? store->GetPoint(lId) : nullptr;
    return d != nullptr;
}

bool CActionList::DoTransDart2(RECORD* record)
{
    CMemFile file;
    int32_t idA = -1, idB = -1, idN = -1, centre = 0;
    float ratio = 0;
    std::vector<int> region;
    if (!OpenPayload(record, file) || !file.Read(idA) || !file.Read(idB) || !file.Read(idN) || !file.Read(ratio) ||
        !file.Read(centre) || !ReadIds(file, region))
        return false;
    CDataManage* store = GetDM();
    if (!store || !std::isfinite(ratio) || ratio <= 0 || region.empty())
        return false;
    ratio = std::min(ratio, 1.0f);
    CDataObj* legA = store->GetObject(idA);
    CDataObj* legB = store->GetObject(idB);
    CDataObj* line = store->GetObject(idN);
    if (!IsCurve(legA) || !IsCurve(legB) || !IsCurve(line) || legA == legB || line == legA || line == legB)
        return false;
    for (int id : region)
        if (!IsCurve(store->GetObject(id)) || id == idA || id == idB || id == idN)
            return false;
    CPiece* piece = store->FindPieceOf(legA);
    const int moving = TransferMovingLeg(store, idA, idB, region);
    if (moving < 0)
        return false;
    DartLegs legs;
    FindLegs(legA, legB, moving == idA ? legA : legB, legs);

    CPointF* k0 = nullptr;
    CPointF* d = nullptr;
    bool aloneInside = false;
    if (!CutForTransfer(line, region, legs, false, k0, d, aloneInside))
        return false;
    if (CMathOp::Dist(Last(line)->x(), Last(line)->y(), d->x(), d->y()) <
        CMathOp::Dist(First(line)->x(), First(line)->y(), d->x(), d->y()))
        line->Invert();
    const float lengthN = line->GetLength();

    // The old dart's mouth goes; its legs become outline.
    wxArrayInt atF, atJ;
    store->GetObjsUsePt(legs.fe->GetID(), atF);
    store->GetObjsUsePt(legs.je->GetID(), atJ);
    int mouthA = -1, mouthB = -1;
    for (size_t i = 0; i < atF.GetCount() && mouthA < 0; ++i)
    {
        CDataObj* a = store->GetObject(atF[i]);
        if (!a || a == legs.fixed || a == line)
            continue;
        for (size_t j = 0; j < atJ.GetCount(); ++j)
        {
            CDataObj* b = store->GetObject(atJ[j]);
            if (!b || b == legs.moving || b == line ||
                !(a == b ? a->IsObjectPt(legs.je->GetID()) : MeetBeyond(a, b, legs.fe, legs.je)))
                continue;
            mouthA = a->GetID();
            mouthB = b->GetID();
            break;
        }
    }
    if (mouthA >= 0)
    {
        store->DeleteObject(mouthA);
        if (mouthB != mouthA)
            store->DeleteObject(mouthB);
    }
    if (piece)
        for (CDataObj* leg : {legs.fixed, legs.moving})
        {
            piece->RemoveObject(leg);
            JoinFrame(piece, leg, 0, 0);
        }

    float px = 0, py = 0;
    bool ok = true;
    if (centre == 0)
        ok = line->Cross(legs.fixed, px, py, true) > 0;
    else
    {
        const float ax = legs.apex->x(), ay = legs.apex->y();
        const float len = CMathOp::Dist(legs.fe->x(), legs.fe->y(), ax, ay);
        ok = len > kTolerance;
        if (ok)
        {
            px = ax + 3 * (ax - legs.fe->x()) / len;
            py = ay + 3 * (ay - legs.fe->y()) / len;
        }
    }
    ok = ok && CMathOp::IsCoordinate(px, py);
    if (ok)
    {
        const float angle = ratio * CMathOp::SegSegAngle(px, py, legs.fe->x(), legs.fe->y(), px, py, legs.je->x(),
                                                         legs.je->y(), false);
        TurnRegion(store, region, legs, px, py, angle, ratio < 1 && legs.moving->IsSpline());

        // The new dart: symmetric about the mouth's middle, its apex
        // towards the pivot at the new line's length from the mouth's
        // corners, or from the middle when the line is too short for that.
        const float mx = (k0->x() + d->x()) / 2, my = (k0->y() + d->y()) / 2;
        const float toPivot = CMathOp::Dist(mx, my, px, py);
        const float h0 = CMathOp::Dist(mx, my, k0->x(), k0->y());
        const float square = lengthN * lengthN - h0 * h0;
        const float h = square > 0 ? std::sqrt(square) : lengthN;
        ok = toPivot > kTolerance;
        if (ok)
        {
            CPointF* apex = NewPt(store, mx + (px - mx) / toPivot * h, my + (py - my) / toPivot * h);
            CDataObj* side1 = SideLike(store, line, k0, apex, m_curIndex);
            CDataObj* side2 = SideLike(store, line, d, apex, m_curIndex);
            JoinFrame(piece, side1, 0, 0);
            JoinFrame(piece, side2, 0, 0);
            if (ratio >= 1)
            {
                store->MovePoint(legs.je->GetID(), legs.fe->GetID(), true);
                store->DeleteObject(legs.fixed->GetID());
                store->DeleteObject(legs.moving->GetID());
            }
            store->DeleteObject(line->GetID());
        }
    }
    ReleasePoint(k0);
    if (ok && piece)
        UpdateSewEdge(piece);
    return ok;
}
