// Sewing templates: plates made from drawing objects or a piece as a
// rectangle with margins, a convex hull or the frame lines themselves, with
// a seam offset, fixing slots and rounded corners; and their renaming.
#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include <wx/intl.h>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Line.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/foundation/NumberText.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/ObjChain.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "garvel/piece/PolylineF.h"
#include "garvel/piece/SewEdgeData.h"
#include "output/PolylineFArray.h"

namespace {
// Tolerance: a slot spacing below it counts as none in SlottedSide, and a corner radius whose size
// is below it makes RoundTemplateCorners do nothing.
constexpr float kZero = 0.00001f;
// Directions that turn less than this (degrees) stay in one outline object.
constexpr float kRunAngle = 5;
// A quarter turn in radians; GenTemplate turns each run's segment direction by minus this to get
// the direction its seam offset moves points.
constexpr float kQuarterTurn = 1.5707964f;

// A bare coordinate pair, used for corner lists and runs before any store point exists for them.
struct Pt
{
    float x, y;
};

// Each call takes a fresh point from the store's point manager, so objects built by MakeObject
// share no point with each other or with older objects.
CPointF* NewPointAt(CDataManage* store, float x, float y)
{
    CPointF* pt = store->GetPM()->NewPoint();
    pt->x(x);
    pt->y(y);
    return pt;
}

// A line for two points, else a spline drawn through its points.
CDataObj* MakeObject(CDataManage* store, const std::vector<Pt>& pts)
{
    // Callers pass at least two points: runs in GenTemplate start with a corner and gain one point
    // per step, and SeamLinesToFrame skips shorter seam lines.
    if (pts.size() == 2)
        return store->AddLine(NewPointAt(store, pts[0].x, pts[0].y), NewPointAt(store, pts[1].x, pts[1].y));
    CSpline* spline = store->AddSpline();
    spline->OnlyUsePts(true);
    for (const Pt& p : pts)
        spline->AddPoint(NewPointAt(store, p.x, p.y));
    return spline;
}

bool ReadCoordinate(CMemFile& file, float& v)
{
    // Fails both when the read fails and when the value read is one CMathOp::IsCoordinate rejects,
    // so every caller treats a non-coordinate like a short payload.
    return file.Read(v) && CMathOp::IsCoordinate(v);
}
} // namespace

// Everything a template step reads from its payload.
struct CActionList::TemplateForm
{
    // Set only by DoMakeTemplate3; with it false, GenTemplate offsets every kind by the seam and
    // cuts no slots.
    bool full = false; // step 102: margins, fixing slots, hull seam only
    wxString name;
    // 0 makes a rectangle from the bounding box with margins, 1 a convex hull, 2 a piece whose
    // frame and inner lines are the source objects; GenTemplate refuses any other value.
    int32_t kind = 0;
    // Seam offset; only values above zero move the outline (kinds 0 and 1) or turn seam lines into
    // the frame (kind 2).
    float seam = 0;
    // Left and bottom are taken from the box's smallest x and y, right and top are added to its
    // largest.
    float margin[4] = {0, 0, 0, 0}; // left, top, right, bottom
    bool fixSlots = false;
    int32_t slotCount = 0;
    float spacing = 0;
    int32_t slotShape = 0;
    float slotWidth = 0;
    float slotDepth = 0;
    bool fromPiece = false;
    wxString pieceName;
    // Object ids whose meaning changes inside GenTemplate: on entry a holds the source objects and
    // b, for kind 2 only, the inner ones; once the outline is built, b holds the new outline
    // objects and a the source objects, which become inner lines. Both are cleared once a piece
    // takes them.
    std::vector<int> a, b;
    float textHeight = 0;
    float textAngle = 0;
    bool corners[4] = {false, false, false, false}; // left-top, right-top, left-bottom, right-bottom
    // Radius handed to RoundTemplateCorners, which uses its size only; the sign is dropped there.
    float radius = 0;
};

namespace {
// Source, text height and angle: the part both payload layouts share.
bool ReadSource(CMemFile& file, CActionList::TemplateForm& form, bool (*readIds)(CMemFile&, std::vector<int>&))
{
    // Layout: a flag, then either a piece name or one id list (two for kind 2), then text height
    // and angle; kind must already be read, because it decides whether the second list is there.
    if (!file.Read(form.fromPiece))
        return false;
    if (form.fromPiece)
    {
        if (!file.Read(form.pieceName))
            return false;
    }
    else if (!readIds(file, form.a) || (form.kind == 2 && !readIds(file, form.b)))
        return false;
    return ReadCoordinate(file, form.textHeight) && ReadCoordinate(file, form.textAngle);
}

bool ReadCorners(CMemFile& file, CActionList::TemplateForm& form)
{
    // Four flags in the order of TemplateForm::corners, then the radius, which must pass
    // ReadCoordinate.
    for (bool& c : form.corners)
        if (!file.Read(c))
            return false;
    return ReadCoordinate(file, form.radius);
}

// The fixing slots cut into a side: the side's path with the slots, from
// its start to its end. Fewer than two points when there are none.
CPolylineFBase SlottedSide(CDataManage* store, int sideId, const CActionList::TemplateForm& form)
{
    // Any early return gives this empty polyline, which GenTemplate's check for more than two
    // points turns into leaving the side as it is.
    CPolylineFBase none;
    CDataObj* side = store->GetObject(sideId);
    CPolylineF path;
    float tx = 0, ty = 0;
    // The side needs at least two path points and a start tangent; the direction (-ty, tx), the
    // tangent turned by a quarter, is used for every slot along the side.
    if (!side || path.FromVector(side) < 2 || !side->GetTangent(0, tx, ty))
        return none;
    const float nx = -ty, ny = tx;
    const float w = form.slotWidth, h = form.slotDepth;
    // A spacing below kZero, negative ones included, counts as zero.
    const float d = form.spacing >= kZero ? form.spacing : 0;
    const bool even = form.slotCount % 2 == 0;
    // k slots go on each side of the middle; an odd count adds one at the middle itself.
    int k = form.slotCount / 2;
    CPolylineFBase first, second;
    // The path is split at half its length, and every slot is placed by length out from this
    // middle.
    if (!path.CutByScale(0.5f, first, second))
        return none;
    std::deque<CPolylineFBase> pieces;
    // Without spacing no slot lies beyond the middle.
    if (d == 0)
    {
        if (even)
        {
            first.Connected(second);
            pieces.push_back(first);
        }
        else
        {
            pieces.push_back(first);
            pieces.push_back(second);
        }
        // With zero spacing an even count leaves one piece, so the size check below returns no
        // slots; an odd count leaves two pieces and one slot at the middle.
        k = 0;
    }
    else if (k == 0)
    {
        // A single slot with spacing: the two halves meet at one slot in the middle.
        pieces.push_back(first);
        pieces.push_back(second);
    }
    // Walks back from the middle: each turn cuts the last d of the remaining first half off as a
    // piece of its own, so slot centres sit d apart. It stops early, with fewer slots than asked,
    // once the rest is no longer than w/2 + d.
    for (int turn = 0; turn < k; ++turn)
    {
        const float len = first.Length();
        CPolylineFBase head, rest;
        if (len <= w / 2 + d || !first.CutByLength(len - d, head, rest) || !(head.Length() < len))
        {
            pieces.push_front(first);
            break;
        }
        pieces.push_front(rest);
        if (turn == k - 1)
            pieces.push_front(head);
        else
            first = head;
    }
    // Walks forward from the middle the same way, cutting the first d off the second half each
    // turn. Example: a side 100 long, 3 slots, spacing 10: the halves are 0–50 and 50–100, the
    // first loop gives 0–40 and 40–50, this one 50–60 and 60–100, so slots are centred at 40, 50
    // and 60.
    for (int turn = 0; turn < k; ++turn)
    {
        const float len = second.Length();
        CPolylineFBase head, rest;
        const bool last = len <= w / 2 + d || !second.CutByLength(d, head, rest) || !(rest.Length() < len);
        CPolylineFBase& part = last ? second : head;
        // An even count has no slot at the middle.
        if (turn == 0 && even && !pieces.empty())
            pieces.back().Connected(part);
        else
            pieces.push_back(part);
        if (last)
            break;
        if (turn == k - 1)
            pieces.push_back(rest);
        else
            second = rest;
    }
    // Each joint between consecutive pieces becomes one slot, so a single piece means none.
    if (pieces.size() < 2)
        return none;

    const UNIT unit = store->GetUnit();
    CPolylineFBase r = pieces[0];
    for (size_t i = 1; i < pieces.size(); ++i)
    {
        CPolylineFBase q = pieces[i];
        CPolylineFBase head, rest;
        // Trims w/2 off both sides of the joint so the opening is w wide; a cut that fails leaves
        // that side untrimmed.
        if (r.CutByLength(r.Length() - w / 2, head, rest))
            r = head;
        if (q.CutByLength(w / 2, head, rest))
            q = rest;
        float ax = 0, ay = 0, bx = 0, by = 0;
        r.GetPoint(r.GetCount() - 1, ax, ay);
        q.GetPoint(0, bx, by);
        if (form.slotShape == 0)
        {
            // Square slot: two corners at depth h along the normal; the open ends of r and q make
            // its walls.
            r.AddPoint(ax + h * nx, ay + h * ny);
            r.AddPoint(bx + h * nx, by + h * ny);
        }
        else
        {
            // Round slot: straight walls of length wall, then an arc through the middle point at
            // depth h. Example: w 10 and h 20 give wall 15, so the arc rises 5 over a gap 10 wide,
            // a half circle; when h is not above w the wall is h/2.
            const float wall = h > w ? h - w / 2 : h / 2;
            CPolylineFBase arc;
            CDataObj::ArcPoly(ax + wall * nx, ay + wall * ny, (ax + bx) / 2 + h * nx, (ay + by) / 2 + h * ny,
                              bx + wall * nx, by + wall * ny, arc, unit);
            r.Append(arc);
        }
        // q is appended whole, so the next joint trims its end while it is r.
        r.Append(q);
    }
    return r;
}
} // namespace

bool CActionList::SeamLinesToFrame(CDataManage* store, CPiece* piece)
{
    // A reference into the piece, so the frame ids changed below change the piece itself.
    wxArrayInt& frame = piece->GetFrame();
    for (size_t i = 0; i < frame.GetCount(); ++i)
    {
        CSewEdgeData* seam = piece->GetSewEdge(frame[i]);
        // A seam line of fewer than two points makes no object: the
        // outline object stays in the frame.
        if (!seam || seam->GetCount() < 2)
            continue;
        std::vector<Pt> pts;
        for (int p = 0; p < seam->GetCount(); ++p)
        {
            Pt pt{0, 0};
            // A seam point that is not a coordinate stops the whole step with false; frame entries
            // handled before it have already been swapped.
            if (!seam->GetData(p, pt.x, pt.y) || !CMathOp::IsCoordinate(pt.x, pt.y))
                return false;
            pts.push_back(pt);
        }
        CDataObj* obj = MakeObject(store, pts);
        obj->GenData(false, false);
        obj->SetGenIndex(m_curIndex);
        obj->SetPieceObj(true);
        // The old outline object is kept as an inner line, and its frame slot takes the new seam
        // object.
        piece->GetInner().Add(frame[i]);
        frame[i] = obj->GetID();
    }
    piece->ResetSewEdge(0);
    // Every pair of frame objects, not only neighbours, is offered to ConnectIfNearest, so the
    // joins do not depend on the frame order.
    for (size_t i = 0; i < frame.GetCount(); ++i)
        for (size_t j = i + 1; j < frame.GetCount(); ++j)
        {
            CDataObj* a = store->GetObject(frame[i]);
            CDataObj* b = store->GetObject(frame[j]);
            if (a && b)
                a->ConnectIfNearest(b, true);
        }
    return true;
}

bool CActionList::GenTemplate(TemplateForm& form)
{
    CDataManage* store = GetDM();
    if (!store || form.kind < 0 || form.kind > 2)
        return false;
    std::vector<int>& a = form.a;
    std::vector<int>& b = form.b;

    if (form.fromPiece)
    {
        CPiece* piece = store->GetPiece(form.pieceName);
        // Kind 2 may come from a piece with no objects; the other kinds need frame or inner
        // objects to take points from.
        if (!piece || (form.kind != 2 && piece->GetFrame().IsEmpty() && piece->GetInner().IsEmpty()))
            return false;
        // A copy, so the chain order can be checked against the frame as it was before the order
        // is written back.
        const wxArrayInt frame = piece->GetFrame();
        CObjChain chain(store);
        for (size_t i = 0; i < frame.GetCount(); ++i)
            chain.AddObject(frame[i]);
        // CObjChain puts the frame objects in chain order; if it fails or leaves any object out,
        // the step fails before the piece is changed.
        if (!chain.Sort())
            return false;
        const wxArrayInt order = chain.GetOrder();
        if (order.GetCount() != frame.GetCount())
            return false;
        piece->GetFrame() = order;
        if (!SeamLinesToFrame(store, piece))
            return false;
        const wxArrayInt& newFrame = piece->GetFrame();
        const wxArrayInt& inner = piece->GetInner();
        // For kinds 0 and 1, inner objects join the frame objects as point sources and later
        // become inner lines; for kind 2 they stay apart as the new piece's inner lines.
        a.assign(newFrame.begin(), newFrame.end());
        b.clear();
        if (form.kind == 2)
            b.assign(inner.begin(), inner.end());
        else
            a.insert(a.end(), inner.begin(), inner.end());
        for (int id : a)
            piece->RemoveObject(id);
        for (int id : b)
            piece->RemoveObject(id);
        store->DeletePiece(piece);
        // The objects stay, as free objects for now.
        for (const std::vector<int>* list : {&a, &b})
            for (int id : *list)
                if (CDataObj* obj = store->GetObject(id))
                    obj->SetPieceObj(false);
    }

    if (form.kind == 2)
    {
        // A piece constructed with nullptr and not added to the store, used only to write its
        // settings and object lists as the payload of a make-piece step.
        CPiece description(nullptr);
        description.SetName(form.name);
        description.SetMaterial(CPiece::TemplateMaterial());
        description.ResetEdge(true);
        description.SetEdgeData(form.seam);
        description.MakeOrgPiece(true);
        description.MakeMirrorPiece(false);
        description.SetPieceNum(1);
        description.SaveOldObj(false);
        for (int id : a)
            description.GetFrame().Add(id);
        for (int id : b)
            description.GetInner().Add(id);
        // Saved and replayed as a type 16 record through DoMakePiece, so the piece is made the
        // same way that step makes one.
        CMemFile bytes;
        description.Save(&bytes);
        // Cleared before DoMakePiece; the ids now live in the payload.
        a.clear();
        b.clear();
        RECORD make;
        make.type = 16;
        make.size = bytes.GetLength();
        make.data = bytes.GetData();
        if (!DoMakePiece(&make))
            return false;
        // With a seam, the made piece's seam lines become its frame, and only then are its text
        // height and angle set.
        if (form.seam > 0)
        {
            CPiece* made = store->GetPiece(form.name);
            if (!made || !SeamLinesToFrame(store, made))
                return false;
            made->SetTextHeight(form.textHeight);
            made->SetTextAngle(form.textAngle);
        }
        return true;
    }

    // Rectangle and hull: the points of the source objects.
    if (a.empty())
        return false;
    CPolylineFBase input;
    for (int id : a)
    {
        CDataObj* obj = store->GetObject(id);
        if (!obj)
            return false;
        // GenData refreshes the object's outline polylines before GetData is read; every polyline
        // is appended into one point list.
        obj->GenData(false, false);
        const CPolylineFArray* outlines = obj->GetData();
        for (unsigned i = 0; i < outlines->GetCount(); ++i)
            input.Append((*outlines)[i]);
    }
    if (input.GetCount() == 0)
        return false;
    std::vector<Pt> corners;
    if (form.kind == 1)
    {
        std::vector<float> pts;
        for (int i = 0; i < input.GetCount(); ++i)
        {
            float x = 0, y = 0;
            input.GetPoint(i, x, y);
            pts.push_back(x);
            pts.push_back(y);
        }
        int n = input.GetCount();
        // ConvexHull rewrites the flat x,y array in place and sets n to the hull's point count;
        // fewer than three points make no outline.
        if (!CMathOp::ConvexHull(pts.data(), n) || n < 3)
            return false;
        for (int i = 0; i < n; ++i)
            corners.push_back({pts[size_t(2 * i)], pts[size_t(2 * i + 1)]});
    }
    else
    {
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        input.GetBoundBox(x1, y1, x2, y2);
        const float* m = form.margin;
        // Four corners in the order (x1,y1), (x2,y1), (x2,y2), (x1,y2). Margins 1, 2, 3, 4 (left,
        // top, right, bottom) on a box spanning 0..10 by 0..20 give (-1,-4), (13,-4), (13,22),
        // (-1,22).
        corners = {{x1 - m[0], y1 - m[3]}, {x2 + m[2], y1 - m[3]}, {x2 + m[2], y2 + m[1]}, {x1 - m[0], y2 + m[1]}};
    }

    // Runs: stretches whose direction turns by less than 5 degrees a vertex.
    std::vector<std::vector<Pt>> runs;
    const size_t n = corners.size();
    std::vector<Pt> run{corners[0]};
    // j runs up to n, so the last run ends back on the first corner. The turn at that first corner
    // is never tested, so the first and last runs stay apart. A rectangle gives four two-point
    // runs, hence four lines.
    for (size_t j = 1; j <= n; ++j)
    {
        const Pt q = corners[j % n];
        if (run.size() >= 2)
        {
            const Pt& p0 = run[run.size() - 2];
            const Pt& p1 = run.back();
            // SegSegAngle compares the segment into p1 with the one out of it; a turn of 5 degrees
            // or more ends the run at p1, and p1 also starts the next run.
            const float turn = CMathOp::SegSegAngle(p0.x, p0.y, p1.x, p1.y, p1.x, p1.y, q.x, q.y, true);
            if (std::fabs(turn) >= kRunAngle)
            {
                runs.push_back(run);
                run = {p1};
            }
        }
        run.push_back(q);
    }
    runs.push_back(run);

    // DoMakeTemplate3 offsets only hulls, since its rectangles take margins instead; the older
    // steps offset every kind.
    const bool seamed = form.seam > 0 && (form.full ? form.kind == 1 : true);
    if (seamed)
        for (std::vector<Pt>& r : runs)
        {
            // Normals come from the unmoved copy, so a point already shifted does not bend the
            // next segment's direction.
            const std::vector<Pt> unmoved = r;
            float nx = 0, ny = 0;
            for (size_t i = 0; i < r.size(); ++i)
            {
                // Each point moves along the normal of the segment that starts at it; the run's
                // last point has no such segment and reuses the previous normal.
                if (i + 1 < r.size())
                {
                    float vx = 0, vy = 0;
                    CMathOp::GetVector(unmoved[i].x, unmoved[i].y, unmoved[i + 1].x, unmoved[i + 1].y, vx, vy);
                    // Turns the direction by minus a quarter turn about the origin.
                    CMathOp::Rotate(vx, vy, -kQuarterTurn, 0, 0);
                    nx = vx;
                    ny = vy;
                }
                r[i].x += form.seam * nx;
                r[i].y += form.seam * ny;
            }
        }

    b.clear();
    for (const std::vector<Pt>& r : runs)
    {
        // Each run becomes one object: a line for two points, a spline for more.
        CDataObj* obj = MakeObject(store, r);
        obj->SetGenIndex(m_curIndex);
        b.push_back(obj->GetID());
    }
    // The outline objects meet end to end.
    for (size_t i = 0; b.size() >= 2 && i < b.size(); ++i)
    {
        // The objects form a ring: each one is joined to the next, and the last to the first.
        CDataObj* o1 = store->GetObject(b[i]);
        CDataObj* o2 = store->GetObject(b[(i + 1) % b.size()]);
        if (!o1 || !o2)
            return false;
        // Unseamed runs share their corner coordinates, so ConnectIfNearest can join their ends.
        if (!seamed)
        {
            o1->ConnectIfNearest(o2, true);
            continue;
        }
        // Seamed runs were offset apart, so their ends no longer meet. The last segment of o1 and
        // the first of o2 are crossed as carrying lines, and both objects are joined at the
        // crossing.
        CPointF* e1 = o1->Point(o1->NumPoints() - 1);
        CPointF* e0 = o1->Point(o1->NumPoints() - 2);
        CPointF* s0 = o2->Point(0);
        CPointF* s1 = o2->Point(1);
        if (!e0 || !e1 || !s0 || !s1)
            return false;
        float x = 0, y = 0;
        // Parallel carrying lines meet halfway between the two ends.
        if (!CMathOp::SegSegCross(e0->x(), e0->y(), e1->x(), e1->y(), s0->x(), s0->y(), s1->x(), s1->y(), &x, &y,
                                  true) ||
            !CMathOp::IsCoordinate(x, y))
        {
            x = (e1->x() + s0->x()) / 2;
            y = (e1->y() + s0->y()) / 2;
        }
        CPointF* joint = NewPointAt(store, x, y);
        // A line's end is replaced by the joint; a spline keeps its offset end and gains the joint
        // after it (before it, for o2).
        if (o1->IsLine())
            static_cast<CLine*>(o1)->SetPt2(joint);
        else
            static_cast<CSpline*>(o1)->AddPoint(joint);
        if (o2->IsLine())
            static_cast<CLine*>(o2)->SetPt1(joint);
        else
            static_cast<CSpline*>(o2)->InsertPoint(0, joint);
    }

    // Fixing slots on the side between two rounded corners.
    if (form.full && form.kind == 0 && form.fixSlots && form.slotCount > 0 && form.slotWidth > 0 &&
        form.slotDepth > 0 && b.size() == 4)
    {
        // b follows the corner order: b[0] from (x1,y1) to (x2,y1), b[1] along x2, b[2] back along
        // y2, b[3] along x1. Corner flags 0 and 1 pick b[0], 1 and 3 (without 0) b[3], 2 and 3
        // b[2], 0 and 2 b[1]; the first match wins, and other patterns cut no slot.
        const bool* c = form.corners;
        int side = -1;
        if (c[0] && c[1])
            side = 0;
        else if (!c[0] && c[1] && c[3])
            side = 3;
        else if (c[2] && c[3])
            side = 2;
        else if (c[0] && c[2])
            side = 1;
        if (side >= 0)
        {
            const CPolylineFBase slotted = SlottedSide(store, b[size_t(side)], form);
            CDataObj* obj = store->GetObject(b[size_t(side)]);
            // Only a side that is still a line is slotted; DoMakeTemplate3 never seams kind 0, so
            // its sides are two-point lines here.
            if (slotted.GetCount() > 2 && obj && obj->IsLine())
            {
                CSpline* spline = static_cast<CLine*>(obj)->ConvertToSpline();
                if (!spline)
                    return false;
                spline->OnlyUsePts(true);
                // Slotted points are inserted at index i after the spline's first point, skipping
                // the slotted path's own first and last points, which lie on the side's ends.
                for (int i = 1; i + 1 < slotted.GetCount(); ++i)
                {
                    float x = 0, y = 0;
                    slotted.GetPoint(i, x, y);
                    spline->InsertPoint(i, NewPointAt(store, x, y));
                }
            }
        }
    }

    CPiece* piece = store->AddPiece(form.name);
    if (!piece)
        return false;
    piece->SetMaterial(CPiece::TemplateMaterial());
    piece->MakeOrgPiece(true);
    piece->MakeMirrorPiece(false);
    piece->SetPieceNum(1);
    for (int id : b)
        piece->AddObject(CPiece::FRAME, id);
    for (int id : a)
        piece->AddObject(CPiece::INNER, id);
    a.clear();
    b.clear();
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The grain line spans two thirds of the bounding box, across its height if the grain has an
    // angle and across its width if not, and is centred by an offset of half its length; a box 90
    // wide gives length 60 at (-30, 0).
    if (piece->GetBoundBox(x1, y1, x2, y2))
    {
        if (piece->GetGrainAngle() != 0)
        {
            const float length = (y2 - y1) * 2 / 3;
            piece->SetGrainLength(length);
            piece->SetGrainPos(0, -length / 2);
        }
        else
        {
            const float length = (x2 - x1) * 2 / 3;
            piece->SetGrainLength(length);
            piece->SetGrainPos(-length / 2, 0);
        }
    }
    piece->SetTextHeight(form.textHeight);
    piece->SetTextAngle(form.textAngle);
    return true;
}

void CActionList::RoundTemplateCorners(const wxString& name, const bool corners[4], float radius)
{
    CDataManage* store = GetDM();
    CPiece* piece = store ? store->GetPiece(name) : nullptr;
    const float r = std::fabs(radius);
    // The step does nothing without the piece, a radius of at least kZero, or at least one chosen
    // corner, and it reports no failure.
    if (!piece || !(r >= kZero) || !(corners[0] || corners[1] || corners[2] || corners[3]))
        return;
    wxArrayInt points;
    // Takes all points of the frame objects and keeps, in that order, only those the piece counts
    // as corners.
    store->GetObjsPts(piece->GetFrame(), &points);
    std::vector<CPointF*> found;
    for (size_t i = 0; i < points.GetCount(); ++i)
        if (piece->IsCornerPt(points[i]))
            if (CPointF* pt = store->GetPoint(points[i]))
                found.push_back(pt);
    // Fewer than four corners give no left and right pairs.
    if (found.size() < 4)
        return;
    // Sorted by x, stably: the two smallest x are the left pair and the next two the right pair,
    // and in each pair the one with the greater y is top. With more than four corners, only the
    // four of least x are used.
    std::stable_sort(found.begin(), found.end(), [](const CPointF* p, const CPointF* q) { return p->x() < q->x(); });
    CPointF* leftTop = found[0];
    CPointF* leftBottom = found[1];
    if (leftBottom->y() > leftTop->y())
        std::swap(leftTop, leftBottom);
    CPointF* rightTop = found[2];
    CPointF* rightBottom = found[3];
    if (rightBottom->y() > rightTop->y())
        std::swap(rightTop, rightBottom);

    // The grading table each arc payload carries: one row and a column per size name, with the
    // primary size taken from the owner's size grid when there is one.
    CGrid table;
    CGrid* sizes = m_owner ? m_owner->GetSizeGrid() : nullptr;
    table.AddRow(_("Yard data"), 20);
    const wxArrayString names = GetSizeNames();
    for (size_t i = 0; i < names.GetCount(); ++i)
        table.AddColumn(names[i], 60);
    if (sizes)
        table.SetPrimary(false, sizes->GetPrimary(false));
    // Written without the user's locale: the step reads a point.
    const wxString text = CNumberText::Fixed(double(r), 6);

    // By id: a corner's arc may take away points of the others.
    const std::pair<bool, int> order[4] = {{corners[0], leftTop->GetID()},
                                           {corners[2], leftBottom->GetID()},
                                           {corners[1], rightTop->GetID()},
                                           {corners[3], rightBottom->GetID()}};
    for (const auto& entry : order)
    {
        CPointF* corner = entry.first ? store->GetPoint(entry.second) : nullptr;
        if (!corner)
            continue;
        // The first two frame objects using the corner are the sides its arc joins; a corner with
        // fewer is skipped.
        wxArrayInt users;
        store->GetObjsUsePt(corner->GetID(), users);
        std::vector<CDataObj*> sides;
        for (size_t i = 0; i < users.GetCount() && sides.size() < 2; ++i)
            if (piece->IsFrameObj(users[i]))
                if (CDataObj* obj = store->GetObject(users[i]))
                    sides.push_back(obj);
        if (sides.size() < 2)
            continue;
        CMemFile bytes;
        for (CDataObj* obj : sides)
        {
            // Per side: its id, whether the corner is not its first point, the radius text and the
            // table; the bytes are sent as a type 42 record to DoDrawCirque.
            bytes.Write(int32_t(obj->GetID()));
            bytes.Write(obj->Point(0) != corner);
            bytes.Write(text);
            table.Save(&bytes);
        }
        RECORD arc;
        arc.type = 42;
        arc.size = bytes.GetLength();
        arc.data = bytes.GetData();
        DoDrawCirque(&arc, false);
        // The arc may have replaced the sides: look the piece up again.
        piece = store->GetPiece(name);
        if (!piece)
            return;
    }
}

bool CActionList::DoMakeTemplate3(RECORD* record)
{
    CMemFile file;
    TemplateForm form;
    form.full = true;
    // Layout: name, kind, then the kind's own fields, then the shared source part and the corners.
    if (!OpenPayload(record, file) || !file.Read(form.name) || !file.Read(form.kind))
        return false;
    // Kind 0 reads margins and slot settings but no seam, so its seam stays 0; kinds 1 and 2 read
    // only the seam.
    if (form.kind == 0)
    {
        for (float& m : form.margin)
            if (!ReadCoordinate(file, m))
                return false;
        if (!file.Read(form.fixSlots) || !file.Read(form.slotCount) || !ReadCoordinate(file, form.spacing) ||
            !file.Read(form.slotShape) || !ReadCoordinate(file, form.slotWidth) ||
            !ReadCoordinate(file, form.slotDepth))
            return false;
    }
    else if (form.kind == 1 || form.kind == 2)
    {
        if (!ReadCoordinate(file, form.seam))
            return false;
    }
    else
        return false;
    if (!ReadSource(file, form, &CActionList::ReadIds) || !ReadCorners(file, form))
        return false;
    // Name, corners and radius are kept in locals; rounding runs only after GenTemplate succeeds,
    // and only for rectangles.
    const bool rounded = form.kind == 0;
    const wxString name = form.name;
    bool corners[4];
    std::copy(form.corners, form.corners + 4, corners);
    const float radius = form.radius;
    if (!GenTemplate(form))
        return false;
    if (rounded)
        RoundTemplateCorners(name, corners, radius);
    return true;
}

bool CActionList::DoMakeTemplate(RECORD* record)
{
    CMemFile file;
    TemplateForm form;
    // The oldest layout: name, seam, kind, source. It has no margins, slots or corners, and since
    // full stays false the seam offsets every kind.
    if (!OpenPayload(record, file) || !file.Read(form.name) || !ReadCoordinate(file, form.seam) ||
        !file.Read(form.kind) || form.kind < 0 || form.kind > 2 || !ReadSource(file, form, &CActionList::ReadIds))
        return false;
    return GenTemplate(form);
}

bool CActionList::DoMakeTemplate2(RECORD* record)
{
    CMemFile file;
    TemplateForm form;
    // The same layout as DoMakeTemplate with corners and radius appended; rectangles are rounded
    // after they are made.
    if (!OpenPayload(record, file) || !file.Read(form.name) || !ReadCoordinate(file, form.seam) ||
        !file.Read(form.kind) || form.kind < 0 || form.kind > 2 || !ReadSource(file, form, &CActionList::ReadIds) ||
        !ReadCorners(file, form))
        return false;
    const int kind = form.kind;
    const wxString name = form.name;
    bool corners[4];
    std::copy(form.corners, form.corners + 4, corners);
    const float radius = form.radius;
    if (!GenTemplate(form))
        return false;
    if (kind == 0)
        RoundTemplateCorners(name, corners, radius);
    return true;
}

bool CActionList::DoModifyTemplateName(RECORD* record)
{
    CMemFile file;
    wxString oldName, newName;
    float height = 0, angle = 0;
    CDataManage* store = GetDM();
    if (!store || !OpenPayload(record, file) || !file.Read(oldName) || !file.Read(newName) ||
        !ReadCoordinate(file, height) || !ReadCoordinate(file, angle))
        return false;
    // A failed rename ends the step before any text setting is changed; the piece is then looked
    // up by its new name.
    if (!store->RenamePiece(oldName, newName))
        return false;
    CPiece* piece = store->GetPiece(newName);
    if (!piece)
        return false;
    piece->SetTextHeight(height);
    piece->SetTextAngle(angle);
    return true;
}
