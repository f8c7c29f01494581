// Point capture: the rules that turn a click into a point method. The
// ordinary catch (a point, a midpoint, a crossing, a ratio on an object, a
// free point), the catch strip's Length and Scale rules, and for the second
// point of a stroke the points built from the first one.
#include "design/canvas/CatchPoint.h"

#include <cmath>
#include <functional>

#include <wx/utils.h>

#include "design/canvas/DesignWnd.h"
#include "design/canvas/PtGenMethodArray.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Line.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/NumberText.h"
#include "garvel/garment/Grid.h"
#include "garvel/piece/PgmAngleLen.h"
#include "garvel/piece/PgmAngleLen2.h"
#include "garvel/piece/PgmApeak.h"
#include "garvel/piece/PgmApeakApeak.h"
#include "garvel/piece/PgmApeakFoot.h"
#include "garvel/piece/PgmCapObjLen.h"
#include "garvel/piece/PgmCapObjLenCross.h"
#include "garvel/piece/PgmCapObjScale.h"
#include "garvel/piece/PgmCapPt.h"
#include "garvel/piece/PgmCross.h"
#include "garvel/piece/PgmDirLen.h"
#include "garvel/piece/PgmDivider.h"
#include "garvel/piece/PgmDividerApeak.h"
#include "garvel/piece/PgmFree.h"
#include "garvel/piece/PgmParallel.h"
#include "garvel/piece/PgmParallelFree.h"
#include "garvel/piece/PgmRotate2.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "garvel/piece/PtGenMethod.h"

namespace {
// Two places closer than this count as one. Catch refuses a click whose caught point lies this
// near the stroke's last point.
constexpr float kSamePoint = 0.00001f;
// Converts the catch strip's angles in degrees to the radians that Rotate, cos and sin take.
constexpr double kRadiansPerDegree = 0.017453292519943295;
// A quarter turn in radians. CatchDividerApeak turns a line's direction by it to get the line's
// normal.
constexpr float kQuarterTurn = 1.5707964f;
// How near C must lie to an object that holds the first point for a
// divider along it, in model units whatever the zoom.
constexpr float kDividerReach = 0.1f;
// A ray long enough to leave the window at any zoom, in pixels.
constexpr float kRayPixels = 10000.0f;

// A model position: the evaluated place of a method, or a foot.
struct Place
{
    float x = 0;
    float y = 0;
};

// Switches the method to T's kind and returns its parameter block cast to T. Anything read from
// the old parameters must be copied before the call, as Catch does.
template <class T> T* Make(CPtGenMethod& method)
{
    return static_cast<T*>(method.SetKind(T::Kind));
}

// A distance as the history stores it: six decimals and a decimal point in
// every locale.
wxString Fixed(double value)
{
    return CNumberText::Fixed(value, 6);
}

// A copy of the option bar's table, or an empty table, so the stored method holds a table of its
// own even without input.
CGrid TableOf(const CGrid* table)
{
    return table ? *table : CGrid();
}

// A negative id, the -1 that callers pass for no object, gives null without asking the store.
CDataObj* ObjectOf(CDataManage* store, int id)
{
    return store && id >= 0 ? store->GetObject(id) : nullptr;
}

// The parameters of a ratio on an object, null for another kind.
const pgmCapObjScale* RatioOf(const CPtGenMethod& method)
{
    return method.GetKind() == pgmCapObjScale::Kind ? static_cast<const pgmCapObjScale*>(method.GetParam()) : nullptr;
}

// True in Scale mode with catch text. A ratio caught then was typed on purpose, so Catch keeps it
// instead of handing it to the second-point rules, and CatchApeakFoot refuses it.
bool ScaleWithText(CDesignWnd* canvas)
{
    return canvas->GetCatchMode() == CCatchPoint::ModeScale && !canvas->GetCatchText().empty();
}

// The angle text of the catch strip, for an angle that is not negative: its
// value e, and the text itself or, for a negative value, its negation.
bool CatchAngle(CDesignWnd* canvas, float& e, wxString& text)
{
    text = canvas->GetCatchText();
    if (canvas->GetCatchMode() != CCatchPoint::ModeAngle || text.empty())
        return false;
    e = canvas->GetDM()->GetPM()->Expression(text, false);
    // Example: a text that evaluates to -30 gives e 30 and the text -(text), which evaluates to 30
    // in the shown size; the rules then try both turns from e.
    if (e < 0)
    {
        e = -e;
        text = wxS("-(") + text + wxS(")");
    }
    return true;
}

// Within d of the whole line through the two points.
bool OnLine(const Place& p, float x1, float y1, float x2, float y2, float d)
{
    return CMathOp::PtOnSegment(p.x, p.y, x1, y1, x2, y2, d, true);
}

bool OnSegment(const Place& p, float x1, float y1, float x2, float y2, float d)
{
    return CMathOp::PtOnSegment(p.x, p.y, x1, y1, x2, y2, d, false);
}

// The foot of p on the line from (x1, y1) along (ux, uy), and its
// parameter there.
Place Foot(const Place& p, float x1, float y1, float ux, float uy, float* t = nullptr)
{
    Place f;
    // A second point one direction vector from (x1, y1) fixes the line. t receives the foot's
    // parameter as PtToLineApeak reports it; callers only compare it with 0 or with another such
    // parameter.
    CMathOp::PtToLineApeak(p.x, p.y, x1, y1, x1 + ux, y1 + uy, f.x, f.y, t);
    return f;
}

float Dist(const Place& a, const Place& b)
{
    return CMathOp::Dist(a.x, a.y, b.x, b.y);
}

// What every second-point rule starts from: the shown size, the pick
// distance, and A and C, the first point and the point caught so far.
struct SecondPoint
{
    // False when out or the store is missing, or when A or C cannot be built; the rule then gives
    // up instead of working from (0, 0).
    bool Take(const CPtGenMethod& prev, const CPtGenMethod& cur, CPtGenMethod* out, CDesignWnd* window,
              CPtGenMethodArray* stroke)
    {
        canvas = window;
        store = canvas ? canvas->GetDM() : nullptr;
        if (!out || !store)
            return false;
        d = CCatchPoint::GetCatchDist(canvas);
        // Null unless C was caught as a ratio on an object, which Length and several rules treat
        // as "up to that object".
        ratio = RatioOf(cur);
        return CCatchPoint::CalcPoint(&prev, &a.x, &a.y, canvas, stroke) &&
               CCatchPoint::CalcPoint(&cur, &c.x, &c.y, canvas, stroke);
    }
    // The length of a rule that ends at C: the typed text; without one the
    // caught ratio's object, to be reached, or else the measured length.
    void Length(const wxString& text, double measured, wxString& lenText, int32_t& targetId) const
    {
        // Example: no text with C caught as a ratio on object 5 leaves lenText empty and targetId
        // 5. No text and no ratio with a measured 12.5 gives "12.500000". A typed text is kept as
        // it is, and targetId is left untouched.
        lenText = text;
        if (!text.empty())
            return;
        if (ratio)
            targetId = ratio->objId;
        else
            lenText = Fixed(measured);
    }

    CDesignWnd* canvas = nullptr;
    CDataManage* store = nullptr;
    float d = 0;
    Place a, c;
    const pgmCapObjScale* ratio = nullptr;
};

// The ends of a line; false for another object or a line without them.
bool LineEnds(CDataObj* obj, CPointF*& p1, CPointF*& p2)
{
    // The cast to CLine rests on IsLine; a line with a null end counts as no line.
    if (!obj || !obj->IsLine())
        return false;
    p1 = static_cast<CLine*>(obj)->GetPt1();
    p2 = static_cast<CLine*>(obj)->GetPt2();
    return p1 && p2;
}

// The point of a method that the exclusion of an edited object concerns:
// one of its points, or a length or ratio along it.
bool AttachesTo(const CPtGenMethod& method, CDataManage* store, int objectId)
{
    // Crossings, directions and the other kinds never count, so they stay attached even to the
    // edited object.
    switch (method.GetKind())
    {
    case pgmCapPt::Kind:
    {
        // A caught point counts when the edited object holds it among its points.
        const CDataObj* obj = ObjectOf(store, objectId);
        return obj && obj->IsObjectPt(static_cast<const pgmCapPt*>(method.GetParam())->ptId);
    }
    case pgmCapObjLen::Kind:
        return static_cast<const pgmCapObjLen*>(method.GetParam())->objId == objectId;
    case pgmCapObjScale::Kind:
        return static_cast<const pgmCapObjScale*>(method.GetParam())->objId == objectId;
    default:
        return false;
    }
}

void MakeFree(CPtGenMethod& out, float x, float y)
{
    pgmFree* p = Make<pgmFree>(out);
    p->x = x;
    p->y = y;
}

void MakeRatio(CPtGenMethod& out, int objId, float ratio, float addition)
{
    pgmCapObjScale* p = Make<pgmCapObjScale>(out);
    p->objId = objId;
    p->ratio = ratio;
    p->addition = addition;
}

// The catch strip's rules and the ordinary catch, up to but not including
// the free point: true when out holds what was caught, its cursor in
// cursor.
bool CatchCaught(float x, float y, CPtGenMethod* out, CDesignWnd* canvas, const CPtGenMethod* reuse,
                 CPtGenMethodArray* stroke, CPointF* excludedPoint, wxString& cursor)
{
    // Tried in order, and the first that applies wins: the offered method, the catch strip, a
    // point, a midpoint, a crossing, and last the ratio of the click. False only when no object
    // lies within the pick distance.
    CDataManage* store = canvas->GetDM();
    const float d = CCatchPoint::GetCatchDist(canvas);
    // Passed to every hit test, so what can be caught follows the canvas's show-base flag.
    const bool all = canvas->IsShowBase();

    // The point the tool offers again, offset included.
    if (reuse && reuse->GetKind() != 0)
    {
        float rx = 0, ry = 0;
        // The offered method is evaluated against the stroke. It is taken when its place lies
        // within the pick distance, ahead of any point lying there.
        if (CCatchPoint::CalcPoint(reuse, &rx, &ry, canvas, stroke) && CMathOp::Dist(rx, ry, x, y) <= d)
        {
            *out = *reuse;
            cursor = wxS("pencursor_ptoff.cur");
            return true;
        }
    }

    // The catch strip: a length from an end or crossing, or a ratio
    // measured from the nearer end.
    const int mode = canvas->GetCatchMode();
    const wxString catchText = canvas->GetCatchText();
    // In Length mode, when CatchObjLen builds nothing, the click falls through to the ordinary
    // catch; Scale mode takes any object hit.
    if ((mode == CCatchPoint::ModeLength || mode == CCatchPoint::ModeScale) && !catchText.empty())
    {
        if (CDataObj* obj = store->HitTest(all, x, y, d))
        {
            if (mode == CCatchPoint::ModeLength)
            {
                if (CCatchPoint::CatchObjLen(obj, x, y, out, canvas, stroke))
                {
                    cursor = wxS("pencursor_length.cur");
                    return true;
                }
            }
            else
            {
                // Example: text 0.25 and a click at t 0.9 make ratio 0.75, with the addition
                // negated, so the typed ratio counts from the end nearer the click.
                float scale = store->GetPM()->Expression(catchText, false);
                float addition = canvas->GetCatchValue();
                float nx = x, ny = y, t = 0;
                obj->GetNearestPt(nx, ny, t);
                if (t > 0.5f)
                {
                    scale = 1 - scale;
                    addition = -addition;
                }
                MakeRatio(*out, obj->GetID(), scale, addition);
                cursor = wxS("pencursor_scale.cur");
                return true;
            }
        }
    }

    // A point of the size.
    CPointF* pt = excludedPoint ? store->HitPointExclude(all, excludedPoint, x, y, d) : store->HitPoint(all, x, y, d);
    // The dragged point is left out of the hit, so it cannot be caught on itself.
    if (pt)
    {
        Make<pgmCapPt>(*out)->ptId = pt->GetID();
        cursor = wxS("pencursor_pt.cur");
        return true;
    }

    // Only an object remains; with none within the pick distance the caller makes a free point.
    CDataObj* obj = store->HitTest(all, x, y, d);
    if (!obj)
        return false;
    // Its midpoint.
    MakeRatio(*out, obj->GetID(), 0.5f, 0);
    float mx = 0, my = 0;
    // The midpoint is taken only when its evaluated place is itself within the pick distance of
    // the click, not merely the object.
    if (CCatchPoint::CalcPoint(out, &mx, &my, canvas, stroke) && CMathOp::Dist(mx, my, x, y) <= d)
    {
        cursor = wxS("pencursor_center.cur");
        return true;
    }
    // Drops the midpoint so the crossing and the ratio below start from an empty method.
    out->Free();
    // Its crossing with another object under the pointer.
    if (CDataObj* other = store->HitTestExclude(all, obj, x, y, d))
    {
        float cx = 0, cy = 0;
        // The crossing that Cross reports must lie within the pick distance of the click; objects
        // that cross elsewhere fall through to the ratio.
        if (obj->Cross(other, cx, cy, false) > 0 && CMathOp::Dist(cx, cy, x, y) <= d)
        {
            pgmCross* p = Make<pgmCross>(*out);
            p->objId1 = obj->GetID();
            p->objId2 = other->GetID();
            cursor = wxS("pencursor_cross.cur");
            return true;
        }
    }
    // The ratio of the click along it.
    float nx = x, ny = y, t = 0;
    obj->GetNearestPt(nx, ny, t);
    // No cursor is set here, so the tool's own cursor stays. A ratio made here, unless it is
    // exactly 0.5, is what Catch hands to the second-point rules.
    MakeRatio(*out, obj->GetID(), t, 0);
    return true;
}

// The second-point rules in the order they are tried, each with the cursor
// it shows.
bool CatchSecondPoint(const CPtGenMethod& prev, const CPtGenMethod& cur, int referenceObject, const wxString& text,
                      const CGrid* table, CPtGenMethod* out, CDesignWnd* canvas, CPtGenMethodArray* stroke,
                      wxString& cursor)
{
    using C = CCatchPoint;
    // Order decides: the first rule that builds a method wins and names the cursor. Each rule
    // writes out only on success, so when none applies out keeps the method caught. The lambdas
    // hold references to the arguments and live only for this call.
    const struct
    {
        const wchar_t* cursor;
        std::function<bool()> rule;
    } rules[] = {
        {L"pencursor_divider.cur", [&] { return C::CatchDivider(prev, cur, text, table, out, canvas, stroke); }},
        {L"pencursor_apeak.cur", [&] { return C::CatchApeakFoot(prev, cur, text, table, out, canvas, stroke); }},
        {L"pencursor_apeak.cur",
         [&] { return C::CatchApeak(prev, cur, referenceObject, text, table, out, canvas, stroke); }},
        {L"pencursor_apeak.cur", [&] { return C::CatchApeakApeak(prev, cur, referenceObject, out, canvas, stroke); }},
        {L"pencursor_parallel.cur",
         [&] { return C::CatchParallel(prev, cur, referenceObject, text, table, out, canvas, stroke); }},
        {L"pencursor_angle.cur",
         [&] { return C::CatchRotate2(prev, cur, referenceObject, text, table, out, canvas, stroke); }},
        {L"pencursor_divider.cur",
         [&] { return C::CatchDividerApeak(prev, cur, referenceObject, text, table, out, canvas, stroke); }},
        {L"pencursor_horz.cur", [&] { return C::CatchHorz(prev, cur, text, table, out, canvas, stroke); }},
        {L"pencursor_vert.cur", [&] { return C::CatchVert(prev, cur, text, table, out, canvas, stroke); }},
        {L"pencursor_angle.cur",
         [&] { return C::CatchAngleLen2(prev, cur, referenceObject, text, table, out, canvas, stroke); }},
    };
    for (const auto& r : rules)
        if (r.rule())
        {
            // cursor is Catch's cursorName, which is then shown in place of the tool's own cursor.
            cursor = r.cursor;
            return true;
        }
    return false;
}

// The horizontal and vertical rules: C on the line through A along the
// axis, as an angle and length from A.
bool CatchAxis(const CPtGenMethod& prev, const CPtGenMethod& cur, const wxString& text, const CGrid* table,
               CPtGenMethod* out, CDesignWnd* canvas, CPtGenMethodArray* stroke, bool vertical)
{
    SecondPoint s;
    if (!s.Take(prev, cur, out, canvas, stroke))
        return false;
    // A unit step along the axis gives OnLine its second point.
    const float ux = vertical ? 0.0f : 1.0f, uy = vertical ? 1.0f : 0.0f;
    // C must lie within the pick distance of the axis line through A; otherwise a later rule is
    // tried.
    if (!OnLine(s.c, s.a.x, s.a.y, s.a.x + ux, s.a.y + uy, s.d))
        return false;
    if (s.ratio && text.empty())
    {
        // Up to the caught object, which must be met.
        CDataObj* obj = ObjectOf(s.store, s.ratio->objId);
        float cx = 0, cy = 0;
        // The axis line from A must cross the caught object, or the rule does not apply. The
        // length then stays empty, with targetId set by Length.
        if (!obj || obj->Cross(s.a.x, s.a.y, s.a.x + ux, s.a.y + uy, cx, cy, true) <= 0)
            return false;
    }
    pgmAngleLen* p = Make<pgmAngleLen>(*out);
    // Example: C at (0, 5) from A at (0, 0) on the vertical gives 90. On the horizontal, a C with
    // the same x as A gives 180.
    p->angle = vertical ? (s.c.y > s.a.y ? 90.0f : 270.0f) : (s.c.x > s.a.x ? 0.0f : 180.0f);
    // The measured length is the distance along the axis only, not the distance to C.
    s.Length(text, vertical ? std::fabs(s.c.y - s.a.y) : std::fabs(s.c.x - s.a.x), p->lenText, p->targetId);
    p->lenTable = TableOf(table);
    return true;
}
} // namespace

bool CCatchPoint::Catch(float x, float y, CPtGenMethod* out, CDesignWnd* canvas, const CPtGenMethod* reuse,
                        CPtGenMethodArray* stroke, CPointF* excludedPoint, int excludedObject, int referenceObject,
                        wxString cursorName)
{
    if (!out)
        return false;
    // Emptied first, so every false return leaves out empty.
    out->Free();
    CDataManage* store = canvas ? canvas->GetDM() : nullptr;
    if (!store)
        return false;
    const size_t count = stroke ? stroke->GetCount() : 0;
    Place last;
    // The last point is evaluated once; when it cannot be built, no click counts as a repeat.
    const bool hasLast = count > 0 && CalcPoint(&stroke->Item(count - 1), &last.x, &last.y, canvas, stroke);
    const auto repeats = [&](float px, float py) {
        // Strictly nearer than kSamePoint.
        return hasLast && CMathOp::Dist(last.x, last.y, px, py) < kSamePoint;
    };

    // Alt: a free point whatever lies under the pointer, as it is.
    if (wxGetKeyState(WXK_ALT))
    {
        // Under Alt no rule, exclusion or second-point building runs, and the tool's own cursor is
        // shown.
        MakeFree(*out, x, y);
        SetCanvasCursor(cursorName, canvas);
        // A free point on the last point is refused: out is emptied and false returned.
        if (repeats(x, y))
            out->Free();
        return out->GetKind() != 0;
    }

    // cursorName is replaced by the cursor of the rule that caught. With nothing under the
    // pointer, the click becomes a free point at its own position.
    if (!CatchCaught(x, y, out, canvas, reuse, stroke, excludedPoint, cursorName))
        MakeFree(*out, x, y);

    // The click on the stroke's last point takes nothing.
    Place caught;
    // Compared at the caught place, so a click that snaps onto the stroke's last point is refused
    // even when the pointer lies a little away from it.
    if (CalcPoint(out, &caught.x, &caught.y, canvas, stroke) && repeats(caught.x, caught.y))
    {
        out->Free();
        SetCanvasCursor(cursorName, canvas);
        return false;
    }
    // The object being edited is not attached to itself.
    if (excludedObject >= 0 && excludedPoint && AttachesTo(*out, store, excludedObject))
    {
        // Needs both an edited object and a dragged point. The free point then returns at once,
        // without second-point rules and without setting a cursor.
        MakeFree(*out, x, y);
        return true;
    }
    // Without a stroke the caught method is final.
    if (!stroke)
    {
        SetCanvasCursor(cursorName, canvas);
        return true;
    }

    const wxString text = canvas->GetInputText1();
    // The option bar's input is used only for the second and later points, below.
    const CGrid* table = count > 0 ? canvas->GetInputGrid1() : nullptr;
    if (count == 1)
    {
        // The second point may be built from the first.
        const pgmCapObjScale* ratio = RatioOf(*out);
        // A midpoint, or a ratio typed in Scale mode, counts as a deliberate catch. A ratio from a
        // plain click along an object, like a free point, only marks where the second point goes
        // and is handed to the rules.
        const bool asCaught = ratio && (ratio->ratio == 0.5f || ScaleWithText(canvas));
        const int kind = out->GetKind();
        if (kind == pgmFree::Kind || (ratio && !asCaught))
        {
            // Copies, because the rules write into out, which cur would otherwise alias.
            const CPtGenMethod prev(stroke->Item(0));
            const CPtGenMethod cur(*out);
            // The result is not needed: a rule that applies rewrites out and cursorName, and
            // otherwise the caught method and cursor stay.
            CatchSecondPoint(prev, cur, referenceObject, text, table, out, canvas, stroke, cursorName);
        }
        else if ((kind == pgmCapPt::Kind || kind == pgmCapObjLen::Kind || kind == pgmCross::Kind || asCaught) &&
                 !text.empty())
        {
            // At the option bar's length from the first point towards it.
            CPtGenMethod direction(*out);
            // direction was copied before Make replaced out's kind and parameters. The branch
            // needs option-bar text, so without text a point caught outright stays as caught.
            pgmDirLen* p = Make<pgmDirLen>(*out);
            p->dirPt = direction;
            p->lenText = text;
            p->lenTable = TableOf(table);
        }
    }
    // A free point after the first is an angle and length from the last.
    if (count > 0 && hasLast && out->GetKind() == pgmFree::Kind)
    {
        // Reached by a free point that no second-point rule replaced, at any count above zero. A
        // free point after a last point that could not be built stays free.
        const pgmFree* free = static_cast<const pgmFree*>(out->GetParam());
        // Read before Make overwrites the parameters they live in.
        const float fx = free->x, fy = free->y;
        pgmAngleLen* p = Make<pgmAngleLen>(*out);
        p->angle = CMathOp::Angle(0, 0, fx - last.x, fy - last.y, true);
        // Example: last point (0, 0) and free point (3, 4) with no text give lenText "5.000000"; a
        // typed text takes its place.
        p->lenText = text.empty() ? Fixed(CMathOp::Dist(last.x, last.y, fx, fy)) : text;
        p->lenTable = TableOf(table);
    }
    SetCanvasCursor(cursorName, canvas);
    // True unless out ended empty.
    return out->GetKind() != 0;
}

bool CCatchPoint::CatchAtPixel(int px, int py, CPtGenMethod* out, CDesignWnd* canvas, const CPtGenMethod* reuse,
                               CPtGenMethodArray* stroke, CPointF* excludedPoint, int excludedObject,
                               int referenceObject, wxString cursorName)
{
    float x = float(px), y = float(py);
    // Without a canvas the pixel coordinates go on as they are, and Catch then returns false for
    // want of a store.
    if (canvas)
        canvas->ScreenToModel(x, y);
    return Catch(x, y, out, canvas, reuse, stroke, excludedPoint, excludedObject, referenceObject, cursorName);
}

bool CCatchPoint::CatchObjLen(CDataObj* object, float x, float y, CPtGenMethod* out, CDesignWnd* canvas,
                              CPtGenMethodArray* stroke)
{
    CDataManage* store = canvas ? canvas->GetDM() : nullptr;
    // Only lines and splines, since the method measures along the object.
    if (!object || !out || !store || !(object->IsLine() || object->IsSpline()))
        return false;
    const wxString text = canvas->GetCatchText();
    if (text.empty())
        return false;
    // The nearest of the object's ends and its crossings with the others.
    Place best;
    int bestPoint = -1, bestCross = -1;
    float bestDist = 0;
    bool found = false;
    // Keeps the nearest candidate. On a tie the one seen first stays, so the start beats the end,
    // and ends beat crossings.
    const auto consider = [&](float cx, float cy, int pointId, int crossId) {
        const float dist = CMathOp::Dist(cx, cy, x, y);
        if (found && !(dist < bestDist))
            return;
        found = true;
        best = {cx, cy};
        bestDist = dist;
        bestPoint = pointId;
        bestCross = crossId;
    };
    // The object's first and last points; a null one is skipped.
    for (const CPointF* end : {object->Point(0), object->Point(object->NumPoints() - 1)})
        if (end)
            consider(end->x(), end->y(), end->GetID(), -1);
    wxArrayInt crossed;
    // Crossing objects come from the store according to the show-base flag.
    store->GetCrossedObj(canvas->IsShowBase(), object, &crossed);
    for (int id : crossed)
    {
        CPtGenMethod cross;
        pgmCross* c = Make<pgmCross>(cross);
        c->objId1 = object->GetID();
        c->objId2 = id;
        float cx = 0, cy = 0;
        // Each crossing is evaluated as a crossing method, as CalcPoint evaluates any other
        // method.
        if (CalcPoint(&cross, &cx, &cy, canvas, stroke))
            consider(cx, cy, -1, id);
    }
    if (!found)
        return false;
    float tC = 0, tK = 0;
    // Both places are projected onto the object so that their parameters can be compared.
    object->GetNearestPt(best.x, best.y, tC);
    float kx = x, ky = y;
    object->GetNearestPt(kx, ky, tK);
    // Refused when the click projects outside the parameter range 0 to 1, or onto the very
    // parameter of the start.
    if (tK < 0 || tK > 1 || tK == tC)
        return false;
    // Example: a start at t 0.6 and a click at t 0.3 measure towards the object's start.
    const bool toStart = tK < tC;
    // The table comes from the catch strip, not from the option bar.
    const CGrid table = TableOf(canvas->GetCatchGrid());
    // An end is stored by its point id, and a crossing by the other object's id.
    if (bestCross < 0)
    {
        pgmCapObjLen* p = Make<pgmCapObjLen>(*out);
        p->objId = object->GetID();
        p->ptId = bestPoint;
        p->toStart = toStart;
        p->lenText = text;
        p->lenTable = table;
    }
    else
    {
        pgmCapObjLenCross* p = Make<pgmCapObjLenCross>(*out);
        p->objId = object->GetID();
        p->crossObjId = bestCross;
        p->toStart = toStart;
        p->lenText = text;
        p->lenTable = table;
    }
    return true;
}

bool CCatchPoint::CatchDivider(const CPtGenMethod& prev, const CPtGenMethod& cur, const wxString& text,
                               const CGrid* table, CPtGenMethod* out, CDesignWnd* canvas, CPtGenMethodArray* stroke)
{
    {
        // Where the perpendicular's foot applies, that wins.
        CPtGenMethod foot;
        // Built into a local method, so out stays untouched either way.
        if (CatchApeakFoot(prev, cur, text, table, &foot, canvas, stroke))
            return false;
    }
    SecondPoint s;
    if (!s.Take(prev, cur, out, canvas, stroke))
        return false;
    // An object that holds both points, near C.
    const bool all = canvas->IsShowBase();
    const auto holdsBoth = [&](CDataObj* obj) {
        return obj && !obj->IsCircle() && obj->PtOnObject(s.a.x, s.a.y) && obj->PtOnObject(s.c.x, s.c.y);
    };
    // Circles are refused. Of the objects near C, only the first hit and one other are tried.
    CDataObj* obj = s.store->HitTest(all, s.c.x, s.c.y, kDividerReach);
    if (obj && !holdsBoth(obj))
    {
        CDataObj* next = s.store->HitTestExclude(all, obj, s.c.x, s.c.y, kDividerReach);
        obj = holdsBoth(next) ? next : nullptr;
    }
    if (!obj)
    {
        // With a typed distance, the object of the caught ratio.
        if (text.empty() || !s.ratio)
            return false;
        const bool scaleText = ScaleWithText(canvas);
        const bool scaleMode = canvas->GetCatchMode() == ModeScale;
        // Refused in Scale mode without catch text, and for a midpoint unless Scale mode has text.
        if (!scaleText && (scaleMode || s.ratio->ratio == 0.5f))
            return false;
        obj = ObjectOf(s.store, s.ratio->objId);
        if (!obj || obj->IsCircle())
            return false;
    }
    float tA = 0, tC = 0;
    obj->GetNearestPt(s.a.x, s.a.y, tA);
    obj->GetNearestPt(s.c.x, s.c.y, tC);
    pgmDivider* p = Make<pgmDivider>(*out);
    p->objId = obj->GetID();
    // Example: A at t 0.7 and C at t 0.2 divide towards the start.
    p->toStart = tC < tA;
    // Without text, the stored distance is the straight distance from A to C.
    p->distText = text.empty() ? Fixed(Dist(s.a, s.c)) : text;
    p->distTable = TableOf(table);
    return true;
}

bool CCatchPoint::CatchApeakFoot(const CPtGenMethod& prev, const CPtGenMethod& cur, const wxString& text,
                                 const CGrid* table, CPtGenMethod* out, CDesignWnd* canvas, CPtGenMethodArray* stroke)
{
    const pgmCapObjScale* ratio = RatioOf(cur);
    // Only a ratio from a plain click along an object: not a midpoint, and not one typed in Scale
    // mode.
    if (!ratio || ratio->ratio == 0.5f || !canvas || ScaleWithText(canvas))
        return false;
    SecondPoint s;
    if (!s.Take(prev, cur, out, canvas, stroke))
        return false;
    CDataObj* obj = ObjectOf(s.store, ratio->objId);
    // A lying on the object itself is refused.
    if (!obj || obj->PtOnObject(s.a.x, s.a.y))
        return false;
    float t = 0, fx = 0, fy = 0;
    // C must lie near the whole line through A and A's foot on the object. The foot itself is not
    // stored, only the object and the length text, which may be empty.
    if (!obj->FindApeakFoot(s.a.x, s.a.y, &t, &fx, &fy) || !OnLine(s.c, s.a.x, s.a.y, fx, fy, s.d))
        return false;
    pgmApeakFoot* p = Make<pgmApeakFoot>(*out);
    p->objId = obj->GetID();
    p->lenText = text;
    p->lenTable = TableOf(table);
    return true;
}

bool CCatchPoint::CatchApeak(const CPtGenMethod& prev, const CPtGenMethod& cur, int referenceObject,
                             const wxString& text, const CGrid* table, CPtGenMethod* out, CDesignWnd* canvas,
                             CPtGenMethodArray* stroke)
{
    SecondPoint s;
    if (!s.Take(prev, cur, out, canvas, stroke))
        return false;
    CDataObj* ref = ObjectOf(s.store, referenceObject);
    if (!ref)
        return false;
    float t = 0, fx = 0, fy = 0;
    // Without a foot, the normal is taken at parameter 0.
    if (!ref->FindApeakFoot(s.a.x, s.a.y, &t, &fx, &fy))
        t = 0;
    float nx = 0, ny = 0;
    // C must lie near the line through A along the reference object's normal at the foot.
    if (!ref->GetNormal(t, nx, ny) || !OnLine(s.c, s.a.x, s.a.y, s.a.x + nx, s.a.y + ny, s.d))
        return false;
    CPointF *p1 = nullptr, *p2 = nullptr;
    // Without text, and with C on the reference line itself, the rule stores the foot on it with
    // no length.
    if (text.empty() && LineEnds(ref, p1, p2) && OnLine(s.c, p1->x(), p1->y(), p2->x(), p2->y(), s.d))
    {
        // On the reference line itself: the foot.
        pgmApeakFoot* p = Make<pgmApeakFoot>(*out);
        p->objId = ref->GetID();
        p->lenTable = TableOf(table);
        return true;
    }
    float along = 0;
    // along is the parameter of C's foot on the normal from A. It is not positive when C lies on
    // the negative side of A along the normal, and that side is stored as reverse.
    Foot(s.c, s.a.x, s.a.y, nx, ny, &along);
    pgmApeak* p = Make<pgmApeak>(*out);
    p->objId = ref->GetID();
    // Without text, the length is the distance from A to C, or the caught object as target.
    s.Length(text, Dist(s.a, s.c), p->lenText, p->targetId);
    p->reverse = along <= 0;
    p->lenTable = TableOf(table);
    return true;
}

bool CCatchPoint::CatchApeakApeak(const CPtGenMethod& prev, const CPtGenMethod& cur, int referenceObject,
                                  CPtGenMethod* out, CDesignWnd* canvas, CPtGenMethodArray* stroke)
{
    // Only without option-bar text, since this method stores no length.
    if (!canvas || !canvas->GetInputText1().empty())
        return false;
    SecondPoint s;
    if (!s.Take(prev, cur, out, canvas, stroke))
        return false;
    CDataObj* ref = ObjectOf(s.store, referenceObject);
    if (!ref || ref->IsCircle())
        return false;
    // The normal at each candidate: a line's two ends, a spline's control
    // points.
    const auto tryAt = [&](const CPointF* at, float knot) {
        float nx = 0, ny = 0;
        if (!at || !ref->GetNormal(knot, nx, ny))
            return false;
        const Place foot = Foot(s.a, at->x(), at->y(), nx, ny);
        if (!OnLine(s.c, at->x(), at->y(), at->x() + nx, at->y() + ny, s.d) ||
            !OnLine(s.c, s.a.x, s.a.y, foot.x, foot.y, s.d))
            return false;
        pgmApeakApeak* p = Make<pgmApeakApeak>(*out);
        p->objId = ref->GetID();
        p->ptId = at->GetID();
        return true;
    };
    CPointF *p1 = nullptr, *p2 = nullptr;
    if (LineEnds(ref, p1, p2))
        return tryAt(p1, 0) || tryAt(p2, 0);
    if (ref->IsSpline())
    {
        CSpline* spline = static_cast<CSpline*>(ref);
        // Each control point is tried in order, with the knot parameter that FindKnot gives for
        // it.
        for (int i = 0; i < spline->GetPointCount(); ++i)
            if (tryAt(spline->GetPoint(i), spline->FindKnot(i)))
                return true;
    }
    return false;
}

bool CCatchPoint::CatchParallel(const CPtGenMethod& prev, const CPtGenMethod& cur, int referenceObject,
                                const wxString& text, const CGrid* table, CPtGenMethod* out, CDesignWnd* canvas,
                                CPtGenMethodArray* stroke)
{
    SecondPoint s;
    if (!s.Take(prev, cur, out, canvas, stroke))
        return false;
    CPointF *p1 = nullptr, *p2 = nullptr;
    if (!LineEnds(ObjectOf(s.store, referenceObject), p1, p2))
        return false;
    float ux = 0, uy = 0;
    // GetVector gives the reference line's direction from its first end to its second; ahead lies
    // that way from A, scaled by |AC|.
    CMathOp::GetVector(p1->x(), p1->y(), p2->x(), p2->y(), ux, uy);
    const float dist = Dist(s.a, s.c);
    const Place ahead{s.a.x + dist * ux, s.a.y + dist * uy};
    // C must lie near the line through A parallel to the reference line.
    if (!OnLine(s.c, s.a.x, s.a.y, ahead.x, ahead.y, s.d))
        return false;
    if (s.ratio)
    {
        // Along the parallel up to the caught object.
        CDataObj* obj = ObjectOf(s.store, s.ratio->objId);
        float cx = 0, cy = 0;
        // The parallel through A must cross the caught object. The caught method itself is stored
        // as target, and distText stays as typed, possibly empty.
        if (!obj || obj->Cross(s.a.x, s.a.y, ahead.x, ahead.y, cx, cy, true) <= 0)
            return false;
        pgmParallel* p = Make<pgmParallel>(*out);
        p->lineId = referenceObject;
        p->target = cur;
        p->distText = text;
        p->distTable = TableOf(table);
        return true;
    }
    pgmParallelFree* p = Make<pgmParallelFree>(*out);
    p->lineId = referenceObject;
    // Example, for a unit direction: with |AC| 10 and C behind A, C lies 20 from ahead, which is
    // more than 10, so reverse is set.
    p->reverse = Dist(s.c, ahead) > dist;
    p->distText = text.empty() ? Fixed(dist) : text;
    p->distTable = TableOf(table);
    return true;
}

bool CCatchPoint::CatchRotate2(const CPtGenMethod& prev, const CPtGenMethod& cur, int referenceObject,
                               const wxString& text, const CGrid* table, CPtGenMethod* out, CDesignWnd* canvas,
                               CPtGenMethodArray* stroke)
{
    SecondPoint s;
    float e = 0;
    wxString angle;
    // Applies only in Angle mode with catch text; e is the angle's size and angle its text.
    if (!s.Take(prev, cur, out, canvas, stroke) || !CatchAngle(canvas, e, angle))
        return false;
    CDataObj* ref = ObjectOf(s.store, referenceObject);
    if (!ref)
        return false;
    // The object's direction at A.
    float t = 0;
    // The object's parameter at A: a spline's knot at A, a circle's nearest point, and 0 for
    // anything else.
    if (ref->IsSpline())
        t = static_cast<CSpline*>(ref)->FindKnot(s.a.x, s.a.y);
    else if (ref->IsCircle())
    {
        float nx = s.a.x, ny = s.a.y;
        ref->GetNearestPt(nx, ny, t);
    }
    float w0x = 0, w0y = 0;
    if (!ref->GetTangent(t, w0x, w0y))
        return false;
    // A ray of kRayPixels, in model units, stands for the half line from A.
    const float reach = canvas->PixelsToModel(kRayPixels);
    // Forwards and backwards, each turned both ways.
    for (int i = 0; i < 4; ++i)
    {
        // i 0 and 1 follow the tangent, and 2 and 3 its opposite; even i turn by +e and odd i by
        // -e. Example: e 30 tries +30 and -30 forwards, then the same backwards; the first ray
        // within the pick distance of C wins.
        float wx = i < 2 ? w0x : -w0x, wy = i < 2 ? w0y : -w0y;
        CMathOp::Rotate(wx, wy, float((i % 2 == 0 ? e : -e) * kRadiansPerDegree), 0.0f, 0.0f);
        if (!OnSegment(s.c, s.a.x, s.a.y, s.a.x + reach * wx, s.a.y + reach * wy, s.d))
            continue;
        pgmRotate2* p = Make<pgmRotate2>(*out);
        p->objId = ref->GetID();
        p->reverse = i >= 2;
        // The odd turns store the angle text negated.
        p->angleText = i % 2 == 0 ? angle : wxS("-(") + angle + wxS(")");
        // The length runs from A to C's foot on the chosen ray, not to C.
        s.Length(text, Dist(s.a, Foot(s.c, s.a.x, s.a.y, wx, wy)), p->lenText, p->targetId);
        p->lenTable = TableOf(table);
        return true;
    }
    return false;
}

bool CCatchPoint::CatchDividerApeak(const CPtGenMethod& prev, const CPtGenMethod& cur, int referenceObject,
                                    const wxString& text, const CGrid* table, CPtGenMethod* out, CDesignWnd* canvas,
                                    CPtGenMethodArray* stroke)
{
    SecondPoint s;
    if (!s.Take(prev, cur, out, canvas, stroke))
        return false;
    CDataObj* ref = ObjectOf(s.store, referenceObject);
    // Only lines and splines; anything else falls to the later rules.
    if (!ref || !(ref->IsLine() || ref->IsSpline()))
        return false;
    // On the normal at one of the object's points: at the distance from A.
    const auto tryAt = [&](const CPointF* at, float nx, float ny) {
        // C must lie near the normal through the object's point. The method stores that point's id
        // and a distance along the normal.
        if (!at || !OnLine(s.c, at->x(), at->y(), at->x() + nx, at->y() + ny, s.d))
            return false;
        float tA = 0, tC = 0;
        const Place foot = Foot(s.c, at->x(), at->y(), nx, ny, &tC);
        // Both feet are taken on that normal; C's foot lying before A's sets reverse.
        Foot(s.a, at->x(), at->y(), nx, ny, &tA);
        pgmDividerApeak* p = Make<pgmDividerApeak>(*out);
        p->objId = ref->GetID();
        p->ptId = at->GetID();
        p->reverse = tC < tA;
        // Without text, the distance runs from A to C's foot on the normal.
        p->distText = text.empty() ? Fixed(Dist(s.a, foot)) : text;
        p->distTable = TableOf(table);
        return true;
    };
    CPointF *p1 = nullptr, *p2 = nullptr;
    if (LineEnds(ref, p1, p2))
    {
        // C lies near the whole reference line. Without text, a C within the segment itself is
        // refused and left to the later rules.
        if (OnLine(s.c, p1->x(), p1->y(), p2->x(), p2->y(), s.d))
        {
            // On the line: dividers from A along it, beyond the segment
            // unless a distance is typed.
            if (text.empty() && OnSegment(s.c, p1->x(), p1->y(), p2->x(), p2->y(), s.d))
                return false;
            float ux = 0, uy = 0;
            CMathOp::GetVector(p1->x(), p1->y(), p2->x(), p2->y(), ux, uy);
            // C is projected onto the line first. The stored distance runs from A to that foot,
            // and comparing parameters picks the direction.
            Place foot = Foot(s.c, p1->x(), p1->y(), ux, uy);
            const float dist = Dist(s.a, foot);
            float tA = 0, tC = 0;
            ref->GetNearestPt(s.a.x, s.a.y, tA);
            ref->GetNearestPt(foot.x, foot.y, tC);
            pgmDivider* p = Make<pgmDivider>(*out);
            p->objId = ref->GetID();
            p->toStart = tC < tA;
            p->distText = text.empty() ? Fixed(dist) : text;
            p->distTable = TableOf(table);
            return true;
        }
        float nx = 0, ny = 0;
        // The line's direction turned a quarter turn is its normal, the same at both ends; the
        // first end that fits wins.
        CMathOp::GetVector(p1->x(), p1->y(), p2->x(), p2->y(), nx, ny);
        CMathOp::Rotate(nx, ny, kQuarterTurn, 0.0f, 0.0f);
        return tryAt(p1, nx, ny) || tryAt(p2, nx, ny);
    }
    // Only splines reach here: lines return above, and other kinds were refused.
    CSpline* spline = static_cast<CSpline*>(ref);
    for (int i = 0; i < spline->GetPointCount(); ++i)
    {
        float nx = 0, ny = 0;
        // Each control point is tried with the spline's normal at its knot.
        if (spline->GetNormal(spline->FindKnot(i), nx, ny) && tryAt(spline->GetPoint(i), nx, ny))
            return true;
    }
    return false;
}

bool CCatchPoint::CatchHorz(const CPtGenMethod& prev, const CPtGenMethod& cur, const wxString& text,
                            const CGrid* table, CPtGenMethod* out, CDesignWnd* canvas, CPtGenMethodArray* stroke)
{
    return CatchAxis(prev, cur, text, table, out, canvas, stroke, false);
}

bool CCatchPoint::CatchVert(const CPtGenMethod& prev, const CPtGenMethod& cur, const wxString& text,
                            const CGrid* table, CPtGenMethod* out, CDesignWnd* canvas, CPtGenMethodArray* stroke)
{
    return CatchAxis(prev, cur, text, table, out, canvas, stroke, true);
}

bool CCatchPoint::CatchAngleLen2(const CPtGenMethod& prev, const CPtGenMethod& cur, int referenceObject,
                                 const wxString& text, const CGrid* table, CPtGenMethod* out, CDesignWnd* canvas,
                                 CPtGenMethodArray* stroke)
{
    SecondPoint s;
    float e = 0;
    wxString angle;
    // Only without a reference object, and in Angle mode with text; the angle is measured from the
    // x axis.
    if (referenceObject >= 0 || !s.Take(prev, cur, out, canvas, stroke) || !CatchAngle(canvas, e, angle))
        return false;
    const float reach = canvas->PixelsToModel(kRayPixels);
    // The angle from the x axis, turned the other way, from the negative
    // axis, and beyond it.
    const struct
    {
        float degrees;
        wxString text;
    } directions[] = {
        {e, angle},
        {360 - e, wxS("360-(") + angle + wxS(")")},
        {180 - e, wxS("180-(") + angle + wxS(")")},
        {180 + e, wxS("180+(") + angle + wxS(")")},
    };
    // Example: e 30 gives 30, 330, 150 and 210 degrees, with texts built around the typed
    // expression. A negative candidate, such as 180-e for e above 180, is skipped.
    for (const auto& h : directions)
    {
        if (h.degrees < 0)
            continue;
        // The ray's unit direction; the first ray within the pick distance of C wins.
        const float wx = float(std::cos(h.degrees * kRadiansPerDegree));
        const float wy = float(std::sin(h.degrees * kRadiansPerDegree));
        if (!OnSegment(s.c, s.a.x, s.a.y, s.a.x + reach * wx, s.a.y + reach * wy, s.d))
            continue;
        pgmAngleLen2* p = Make<pgmAngleLen2>(*out);
        p->angleText = h.text;
        // The length runs from A to C's foot on the ray.
        s.Length(text, Dist(s.a, Foot(s.c, s.a.x, s.a.y, wx, wy)), p->lenText, p->targetId);
        p->lenTable = TableOf(table);
        return true;
    }
    return false;
}
