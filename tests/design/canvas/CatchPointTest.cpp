// Point capture on the canvas: point methods evaluated in the shown size as
// the replay places them, clicks turned into methods by the objects under
// the pointer, the catch strip, the option bar and the stroke, and the
// marks and cursors that show them.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <wx/choice.h>
#include <wx/image.h>
#include <wx/imagbmp.h>
#include <wx/log.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "design/canvas/AccComboBox.h"
#include "design/canvas/CatchPoint.h"
#include "design/canvas/PtGenMethodArray.h"
#include "garvel/drawing/Circle.h"
#include "garvel/piece/PgmAngleLen2.h"
#include "garvel/piece/PgmApeak.h"
#include "garvel/piece/PgmApeakApeak.h"
#include "garvel/piece/PgmApeakFoot.h"
#include "garvel/piece/PgmCapObjLen.h"
#include "garvel/piece/PgmCapObjLenCross.h"
#include "garvel/piece/PgmCapObjScale.h"
#include "garvel/piece/PgmCross.h"
#include "garvel/piece/PgmDirLen.h"
#include "garvel/piece/PgmDividerApeak.h"
#include "garvel/piece/PgmParallel.h"
#include "garvel/piece/PgmParallelFree.h"
#include "garvel/piece/PgmRotate2.h"
#include "tests/design/canvas/PanelFixture.h"
#include "tests/design/canvas/ScreenPixels.h"
#include "tests/support/CommaLocale.h"

// Last: its macros clash with the names above.
#include <X11/keysym.h>

namespace {
template <class T> T* Make(CPtGenMethod& m)
{
    return static_cast<T*>(m.SetKind(T::Kind));
}

template <class T> const T* As(const CPtGenMethod& m)
{
    return m.GetKind() == T::Kind ? static_cast<const T*>(m.GetParam()) : nullptr;
}

// Size M of a garment of S, M (the base) and L holds the line L (0, 0)-(10,
// 0), the line V (7, -2)-(7, 8), the slanted line S (20, -10)-(30, 0), a
// spline, a circle and a line of no length, all away from L and V. The
// panel's canvas shows it at zoom 1; the main frame's catch strip is the
// one Catch reads.
class CatchTest : public PanelTest
{
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        MakePanel();
        Open();
        canvas = panel->GetCanvas();
        store = canvas->GetDM();
        ASSERT_NE(store, nullptr);
        ASSERT_EQ(store->GetSize(), wxS("M"));
        history = canvas->GetActionList();
        l = Line(0, 0, 10, 0);
        v = Line(7, -2, 7, 8);
        s = Line(20, -10, 30, 0);
        CSpline* spline = store->AddSpline();
        for (float x : {20.0f, 25.0f, 30.0f})
            spline->AddPoint(Pt(x, x == 25 ? 23.0f : 20.0f));
        store->AddCircle(Pt(40, 0), 3);
        dot = Line(50, 50, 50, 50);
        canvas->SetZoom(1);
        canvas->SetPan(20, 60);
        canvas->Render(true);
        d = CCatchPoint::GetCatchDist(canvas);
        Strip(CCatchPoint::ModeLength, "");
    }

    CPointF* Pt(float x, float y)
    {
        CPointF* pt = store->GetPM()->NewPoint();
        pt->x(x);
        pt->y(y);
        return pt;
    }
    CLine* Line(float x1, float y1, float x2, float y2) { return store->AddLine(Pt(x1, y1), Pt(x2, y2)); }

    // The catch strip as the user sets it in the main window: the mode, then
    // the text and the step (none in Angle mode).
    void Strip(int mode, const char* text, const char* step = "0")
    {
        wxWindow* frame = m_app->GetTopWindow();
        ASSERT_NE(frame, nullptr);
        wxChoice* choice = wxDynamicCast(frame->FindWindow(10045), wxChoice);
        ASSERT_NE(choice, nullptr);
        wxCommandEvent pick(wxEVT_CHOICE, choice->GetId());
        pick.SetInt(mode);
        pick.SetEventObject(choice);
        choice->GetEventHandler()->ProcessEvent(pick);
        wxDynamicCast(frame->FindWindow(10049), CAccComboBox)->SetValue(wxString::FromUTF8(text));
        if (wxTextCtrl* stepField = wxDynamicCast(frame->FindWindow(10060), wxTextCtrl))
            stepField->SetValue(wxString::FromUTF8(step));
        ASSERT_EQ(canvas->GetCatchMode(), mode);
    }

    // The option bar's first input with that text.
    void Option(const char* text)
    {
        InputBar(1);
        ASSERT_NE(panel->m_value1, nullptr);
        panel->m_value1->SetValue(wxString::FromUTF8(text));
    }

    CPtGenMethod Catch(float x, float y, CPtGenMethodArray* stroke = nullptr, int reference = -1,
                       CPointF* excludedPoint = nullptr, int excludedObject = -1)
    {
        CPtGenMethod out;
        const bool caught = CCatchPoint::Catch(x, y, &out, canvas, nullptr, stroke, excludedPoint, excludedObject,
                                               reference, wxS("pencursor.cur"));
        EXPECT_EQ(caught, out.GetKind() != 0);
        return out;
    }

    // Where the method lies as the canvas shows it: (NAN, NAN) for none.
    wxRealPoint Where(const CPtGenMethod& m, CPtGenMethodArray* stroke = nullptr)
    {
        float x = 0, y = 0;
        if (!CCatchPoint::CalcPoint(&m, &x, &y, canvas, stroke))
            return {NAN, NAN};
        return {x, y};
    }

    // Where the replay places the method after a point at (ax, ay).
    wxRealPoint Replayed(const CPtGenMethod& m, float ax, float ay)
    {
        CPointF* from = Pt(ax, ay);
        CPtGenMethod copy(m);
        CPointF* made = history->NewPoint(copy, from);
        wxRealPoint at(NAN, NAN);
        if (made)
        {
            at = wxRealPoint(made->x(), made->y());
            store->GetPM()->DeletePoint(made->GetID());
        }
        store->GetPM()->DeletePoint(from->GetID());
        return at;
    }

    // Window pixel (x, y) of the panel's canvas as the screen shows it.
    Rgb OnScreen(int x, int y) const
    {
        const wxPoint origin = canvas->GetScreenPosition();
        const std::vector<Rgb> one = ScreenPixels(origin.x + x, origin.y + y, 1, 1);
        return one.empty() ? Rgb{-1, -1, -1} : one[0];
    }
    wxPoint Pixel(float x, float y)
    {
        EXPECT_TRUE(canvas->ModelToScreen(x, y));
        return wxPoint(int(std::lround(x)), int(std::lround(y)));
    }

    CDesignWnd* canvas = nullptr;
    CDataManage* store = nullptr;
    CActionList* history = nullptr;
    CLine *l = nullptr, *v = nullptr, *s = nullptr, *dot = nullptr;
    float d = 0;
};

#define EXPECT_AT(where, ex, ey)                                                                                      \
    do                                                                                                                 \
    {                                                                                                                  \
        const wxRealPoint at_ = (where);                                                                               \
        EXPECT_NEAR(at_.x, (ex), 1e-3);                                                                                \
        EXPECT_NEAR(at_.y, (ey), 1e-3);                                                                                \
    } while (0)

// ---------------------------------------------------------------- evaluation

TEST_F(CatchTest, EveryKindIsPlacedWhereTheReplayPlacesIt)
{
    // "-3" with 0.5 for M: 3.5 along, -3.5 for the signed kinds.
    const CGrid table = Steps::SizeValues(0, 0.5f, 0);
    struct Case
    {
        const char* name;
        CPtGenMethod method;
        float ax, ay; // the stroke's point before it, for kinds 7 to 18
        float x, y;
    };
    std::vector<Case> cases;
    auto add = [&](const char* name, const CPtGenMethod& m, float ax, float ay, float x, float y) {
        cases.push_back({name, m, ax, ay, x, y});
    };
    {
        CPtGenMethod m = Steps::Free(3, 4);
        m.GetParam()->dx = 1;
        add("free, its offset not added", m, 0, 0, 3, 4);
    }
    add("caught point with offset", Steps::Caught(l->GetPt2()->GetID(), 1, 2), 0, 0, 11, 2);
    {
        CPtGenMethod m;
        pgmCapObjScale* p = Make<pgmCapObjScale>(m);
        p->objId = dot->GetID();
        p->ratio = 0.5f;
        add("ratio on no length", m, 0, 0, 50, 50);
    }
    {
        CPtGenMethod m;
        pgmCross* p = Make<pgmCross>(m);
        p->objId1 = l->GetID();
        p->objId2 = v->GetID();
        add("crossing", m, 0, 0, 7, 0);
    }
    {
        CPtGenMethod m;
        pgmCapObjLen* p = Make<pgmCapObjLen>(m);
        p->objId = l->GetID();
        p->ptId = l->GetPt1()->GetID();
        p->lenText = "-3";
        p->lenTable = table;
        add("length along: the sign does not count", m, 0, 0, 3.5f, 0);
    }
    {
        CPtGenMethod m;
        pgmDirLen* p = Make<pgmDirLen>(m);
        p->dirPt = Steps::Caught(l->GetPt2()->GetID());
        p->lenText = "-3";
        p->lenTable = table;
        add("direction and length", m, 0, 0, -3.5f, 0);
    }
    {
        CPtGenMethod m;
        pgmParallelFree* p = Make<pgmParallelFree>(m);
        p->lineId = l->GetID();
        p->distText = "-3";
        p->distTable = table;
        add("parallel by a distance", m, 0, 2, -3.5f, 2);
    }
    {
        CPtGenMethod m;
        pgmDivider* p = Make<pgmDivider>(m);
        p->objId = l->GetID();
        p->distText = "-3";
        p->distTable = table;
        add("dividers", m, 0, 3, std::sqrt(3.25f), 0);
    }
    {
        CPtGenMethod m;
        pgmApeakFoot* p = Make<pgmApeakFoot>(m);
        p->objId = l->GetID();
        p->lenText = "-3";
        p->lenTable = table;
        add("towards the foot, signed", m, 3, 4, 3, 7.5f);
    }
    for (const char* dist : {"2", "5"})
    {
        CPtGenMethod m;
        pgmDividerApeak* p = Make<pgmDividerApeak>(m);
        p->objId = l->GetID();
        p->ptId = l->GetPt1()->GetID();
        p->distText = dist;
        const bool near = std::string(dist) == "5";
        add(near ? "dividers reaching the normal" : "dividers short of the normal", m, 3, 4, near ? 0 : 1,
            near ? 8 : 4);
    }
    for (const char* dist : {"", "2"})
    {
        // The replay's rule: the distance of a parallel onto an object is
        // kept but not used.
        CPtGenMethod m;
        pgmParallel* p = Make<pgmParallel>(m);
        p->lineId = l->GetID();
        Make<pgmCapObjScale>(p->target)->objId = v->GetID();
        p->distText = dist;
        add("parallel onto an object", m, 2, 3, 7, 3);
    }
    {
        // The replay's rule: the offset counts for the relative kinds too.
        CPtGenMethod m;
        pgmAngleLen* p = Make<pgmAngleLen>(m);
        p->angle = 90;
        p->lenText = "2";
        p->dx = 0.5f;
        add("angle and length with an offset", m, 1, 1, 1.5f, 3);
    }
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CPtGenMethodArray stroke;
        stroke.Add(Steps::Free(c.ax, c.ay));
        EXPECT_AT(Where(c.method, &stroke), c.x, c.y);
        EXPECT_AT(Replayed(c.method, c.ax, c.ay), c.x, c.y);
    }
}

TEST_F(CatchTest, RelativeKindsStartFromTheirPlaceInTheStroke)
{
    // A kind 10 not yet in the stroke starts from its last point; stored
    // between two points, from the one before it.
    CPtGenMethod up;
    pgmAngleLen* p = Make<pgmAngleLen>(up);
    p->angle = 90;
    p->lenText = "5";
    CPtGenMethodArray stroke;
    stroke.Add(Steps::Free(0, 0));
    stroke.Add(Steps::Free(10, 0));
    EXPECT_AT(Where(up, &stroke), 10, 5);
    CPtGenMethodArray stored;
    stored.Add(Steps::Free(0, 0));
    stored.Add(up);
    stored.Add(Steps::Free(10, 0));
    EXPECT_AT(Where(stored.Item(1), &stored), 0, 5);
    // A chain of them, each from the one before.
    stored.RemoveAt(2);
    stored.Add(stored.Item(1));
    EXPECT_AT(Where(stored.Item(2), &stored), 0, 10);
    // Kind 14 starts from the first point wherever it stands.
    CPtGenMethod foot;
    Make<pgmApeakFoot>(foot)->objId = l->GetID();
    stored.Add(Steps::Free(4, 4));
    EXPECT_AT(Where(foot, &stored), 0, 0);
}

TEST_F(CatchTest, WhatCannotBePlacedIsFalseAtTheOrigin)
{
    const CPtGenMethod none;
    const CPtGenMethod lost = Steps::Caught(999);
    CPtGenMethod angle;
    Make<pgmAngleLen>(angle)->lenText = "5";
    CPtGenMethod divider;
    Make<pgmDivider>(divider)->objId = l->GetID();
    CPtGenMethod dirLen;
    Make<pgmDirLen>(dirLen)->dirPt = Steps::Caught(l->GetPt2()->GetID());
    CPtGenMethod missing;
    Make<pgmCapObjScale>(missing)->objId = 999;
    CPtGenMethod huge;
    Make<pgmAngleLen>(huge)->lenText = "1000000000000000000000*1000000000000000000000";
    CPtGenMethod apart;
    pgmCross* c = Make<pgmCross>(apart);
    c->objId1 = l->GetID();
    c->objId2 = dot->GetID();

    CPtGenMethodArray empty;
    CPtGenMethodArray one;
    one.Add(Steps::Free(1, 1));
    // A first point that needs one before it, and what follows it.
    CPtGenMethodArray angleFirst;
    angleFirst.Add(angle);
    angleFirst.Add(angle);
    CPtGenMethodArray dividerFirst;
    dividerFirst.Add(divider);
    CPtGenMethodArray dirLenFirst;
    dirLenFirst.Add(dirLen);
    struct Case
    {
        const char* name;
        const CPtGenMethod* method;
        CPtGenMethodArray* stroke;
    } cases[] = {
        {"no method", nullptr, &one},
        {"kind 0", &none, &one},
        {"relative without a stroke", &angle, nullptr},
        {"relative with an empty stroke", &angle, &empty},
        {"kind 10 first in its stroke", &angleFirst.Item(0), &angleFirst},
        {"after a first point that cannot be placed", &angleFirst.Item(1), &angleFirst},
        {"kind 12 first in its stroke", &dividerFirst.Item(0), &dividerFirst},
        {"kind 7 as its own first point", &dirLenFirst.Item(0), &dirLenFirst},
        {"missing caught point", &lost, nullptr},
        {"missing object", &missing, nullptr},
        {"objects that do not cross", &apart, nullptr},
        {"beyond any coordinate", &huge, &one},
    };
    for (const Case& t : cases)
    {
        SCOPED_TRACE(t.name);
        float x = 7, y = 7;
        EXPECT_FALSE(CCatchPoint::CalcPoint(t.method, &x, &y, canvas, t.stroke));
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
    }
    // Without a canvas nothing is placed either.
    float x = 7, y = 7;
    const CPtGenMethod free = Steps::Free(1, 2);
    EXPECT_FALSE(CCatchPoint::CalcPoint(&free, &x, &y, nullptr, nullptr));
    EXPECT_EQ(x, 0);
}

// ---------------------------------------------------------------- catching

TEST_F(CatchTest, AClickTakesThePointMidpointCrossingOrRatioUnderIt)
{
    EXPECT_GT(d, 0.3f);
    EXPECT_LT(d, 0.33f);

    CPtGenMethod mid = Catch(5 + d * 0.9f, 0);
    ASSERT_NE(As<pgmCapObjScale>(mid), nullptr);
    EXPECT_EQ(As<pgmCapObjScale>(mid)->objId, l->GetID());
    EXPECT_EQ(As<pgmCapObjScale>(mid)->ratio, 0.5f);
    EXPECT_EQ(As<pgmCapObjScale>(mid)->addition, 0);

    CPtGenMethod cross = Catch(7 + d * 0.6f, d * 0.6f);
    ASSERT_NE(As<pgmCross>(cross), nullptr);
    EXPECT_EQ(std::set<int>({As<pgmCross>(cross)->objId1, As<pgmCross>(cross)->objId2}),
              std::set<int>({l->GetID(), v->GetID()}));

    CPtGenMethod ratio = Catch(3, 0.1f);
    ASSERT_NE(As<pgmCapObjScale>(ratio), nullptr);
    EXPECT_NEAR(As<pgmCapObjScale>(ratio)->ratio, 0.3, 1e-6);
    EXPECT_AT(Where(ratio), 3, 0);

    CPtGenMethod end = Catch(10 + d * 0.7f, 0);
    ASSERT_NE(As<pgmCapPt>(end), nullptr);
    EXPECT_EQ(As<pgmCapPt>(end)->ptId, l->GetPt2()->GetID());

    CPtGenMethod free = Catch(3, 3);
    ASSERT_NE(As<pgmFree>(free), nullptr);
    EXPECT_EQ(As<pgmFree>(free)->x, 3);
    EXPECT_EQ(As<pgmFree>(free)->y, 3);

    // A point offered again is taken as it is, offset and all.
    const CPtGenMethod offered = Steps::Caught(l->GetPt1()->GetID(), 0.5f, 4);
    CPtGenMethod out;
    EXPECT_TRUE(CCatchPoint::Catch(0.6f, 4, &out, canvas, &offered, nullptr, nullptr, -1, -1, wxString()));
    ASSERT_NE(As<pgmCapPt>(out), nullptr);
    EXPECT_EQ(As<pgmCapPt>(out)->dx, 0.5f);

    // Alt held: a free point even on a point.
    Keyboard keys;
    keys.Key(XK_Alt_L, true);
    Run(1, [] { return wxGetKeyState(WXK_ALT); });
    CPtGenMethod alt = Catch(10, 0);
    CPtGenMethodArray stroke;
    stroke.Add(Steps::Free(10, 0));
    CPtGenMethod again = Catch(10, 0, &stroke);
    keys.Key(XK_Alt_L, false);
    Run(1, [] { return !wxGetKeyState(WXK_ALT); });
    ASSERT_NE(As<pgmFree>(alt), nullptr);
    EXPECT_EQ(As<pgmFree>(alt)->x, 10);
    // ... except on the stroke's last point.
    EXPECT_EQ(again.GetKind(), 0);
    EXPECT_NE(As<pgmCapPt>(Catch(10, 0)), nullptr);
}

TEST_F(CatchTest, TheCatchStripMeasuresRatiosAndLengths)
{
    // A ratio from the nearer end, its tail turned with it.
    Strip(CCatchPoint::ModeScale, "0.25", "1");
    CPtGenMethod far = Catch(8, 0.1f);
    ASSERT_NE(As<pgmCapObjScale>(far), nullptr);
    EXPECT_FLOAT_EQ(As<pgmCapObjScale>(far)->ratio, 0.75f);
    EXPECT_FLOAT_EQ(As<pgmCapObjScale>(far)->addition, -1);
    EXPECT_AT(Where(far), 6.5, 0);
    CPtGenMethod near = Catch(2, 0.1f);
    ASSERT_NE(As<pgmCapObjScale>(near), nullptr);
    EXPECT_FLOAT_EQ(As<pgmCapObjScale>(near)->ratio, 0.25f);
    EXPECT_FLOAT_EQ(As<pgmCapObjScale>(near)->addition, 1);

    // A length from the nearest end or crossing, towards the click.
    Strip(CCatchPoint::ModeLength, "2");
    CPtGenMethod fromCross = Catch(8, 0.05f);
    ASSERT_NE(As<pgmCapObjLenCross>(fromCross), nullptr);
    EXPECT_EQ(As<pgmCapObjLenCross>(fromCross)->objId, l->GetID());
    EXPECT_EQ(As<pgmCapObjLenCross>(fromCross)->crossObjId, v->GetID());
    EXPECT_FALSE(As<pgmCapObjLenCross>(fromCross)->toStart);
    EXPECT_EQ(As<pgmCapObjLenCross>(fromCross)->lenText, wxS("2"));
    EXPECT_AT(Where(fromCross), 9, 0);
    CPtGenMethod fromEnd = Catch(9.5f, 0.05f);
    ASSERT_NE(As<pgmCapObjLen>(fromEnd), nullptr);
    EXPECT_EQ(As<pgmCapObjLen>(fromEnd)->ptId, l->GetPt2()->GetID());
    EXPECT_TRUE(As<pgmCapObjLen>(fromEnd)->toStart);
    EXPECT_AT(Where(fromEnd), 8, 0);
    // Exactly on the crossing no way along is given: the crossing itself.
    EXPECT_NE(As<pgmCross>(Catch(7, 0)), nullptr);
    // Off the line's ends the rule does not hold.
    EXPECT_NE(As<pgmCapPt>(Catch(10.1f, 0)), nullptr);

    // Angle mode leaves the ordinary catch alone.
    Strip(CCatchPoint::ModeAngle, "30");
    EXPECT_NE(As<pgmCapObjScale>(Catch(8, 0.1f)), nullptr);
    EXPECT_NEAR(As<pgmCapObjScale>(Catch(8, 0.1f))->ratio, 0.8, 1e-6);
}

TEST_F(CatchTest, TheDigitisersDistanceHoldsForItsOneCatch)
{
    CPtGenMethod out;
    EXPECT_TRUE(CCatchPoint::CatchWithDist(10, 3, &out, 5, canvas, wxString()));
    ASSERT_NE(As<pgmCapPt>(out), nullptr);
    EXPECT_EQ(As<pgmCapPt>(out)->ptId, l->GetPt2()->GetID());
    EXPECT_EQ(CCatchPoint::GetCatchDist(canvas), d);
    // Where nothing is caught it is also given back.
    EXPECT_TRUE(CCatchPoint::CatchWithDist(-100, 3, &out, 5, canvas, wxString()));
    EXPECT_NE(As<pgmFree>(out), nullptr);
    EXPECT_FALSE(CCatchPoint::CatchWithDist(10, 3, nullptr, 5, canvas, wxString()));
    EXPECT_EQ(CCatchPoint::GetCatchDist(canvas), d);
}

TEST_F(CatchTest, LaterPointsAreBuiltFromTheStroke)
{
    CPtGenMethodArray stroke;
    stroke.Add(Steps::Free(0, 5));

    CPtGenMethod slant = Catch(7.5f, 15, &stroke);
    ASSERT_NE(As<pgmAngleLen>(slant), nullptr);
    EXPECT_NEAR(As<pgmAngleLen>(slant)->angle, 53.130102, 1e-4);
    EXPECT_EQ(As<pgmAngleLen>(slant)->lenText, wxS("12.500000"));
    EXPECT_EQ(As<pgmAngleLen>(slant)->targetId, -1);
    EXPECT_AT(Where(slant, &stroke), 7.5, 15);

    CPtGenMethod level = Catch(12.5f, 5 + d / 2, &stroke);
    ASSERT_NE(As<pgmAngleLen>(level), nullptr);
    EXPECT_EQ(As<pgmAngleLen>(level)->angle, 0);
    EXPECT_EQ(As<pgmAngleLen>(level)->lenText, wxS("12.500000"));

    EXPECT_EQ(Catch(0, 5, &stroke).GetKind(), 0);

    // With a length typed, a caught point gives the direction.
    Option("5");
    CPtGenMethod towards = Catch(10, 0, &stroke);
    ASSERT_NE(As<pgmDirLen>(towards), nullptr);
    EXPECT_EQ(As<pgmDirLen>(towards)->lenText, wxS("5"));
    ASSERT_NE(As<pgmCapPt>(As<pgmDirLen>(towards)->dirPt), nullptr);
    EXPECT_AT(Where(towards, &stroke), 5 * 10 / std::sqrt(125.0), 5 - 5 * 5 / std::sqrt(125.0));
    // ... and a free one the length.
    CPtGenMethod typed = Catch(3, 9, &stroke);
    ASSERT_NE(As<pgmAngleLen>(typed), nullptr);
    EXPECT_EQ(As<pgmAngleLen>(typed)->lenText, wxS("5"));

    // From the third point on: angle and length from the point before, or
    // the caught point as it is.
    stroke.Add(level);
    CPtGenMethod third = Catch(12.5f, 9, &stroke);
    ASSERT_NE(As<pgmAngleLen>(third), nullptr);
    EXPECT_EQ(As<pgmAngleLen>(third)->angle, 90);
    EXPECT_AT(Where(third, &stroke), 12.5, 10);
    EXPECT_NE(As<pgmCapPt>(Catch(10, 0, &stroke)), nullptr);

    // Editing L with its first point dragged: L's other end is no catch.
    CPtGenMethod dragged = Catch(10, 0, nullptr, -1, l->GetPt1(), l->GetID());
    ASSERT_NE(As<pgmFree>(dragged), nullptr);
    EXPECT_EQ(As<pgmFree>(dragged)->x, 10);
    // ... nor a ratio along it, but V's end still is.
    EXPECT_NE(As<pgmFree>(Catch(3, 0.1f, nullptr, -1, l->GetPt1(), l->GetID())), nullptr);
    EXPECT_NE(As<pgmCapPt>(Catch(7, 8, nullptr, -1, l->GetPt1(), l->GetID())), nullptr);
}

TEST_F(CatchTest, TheSecondPointRulesPlaceItWhereTheClickWas)
{
    const float c30 = std::cos(0.5235988f), s30 = std::sin(0.5235988f);
    struct Case
    {
        const char* name;
        CPtGenMethod first;
        float x, y; // the click
        int reference;
        const char* angle; // the catch strip in Angle mode, or null
        int kind;
        float px, py; // where the method places the point
    };
    CPtGenMethod onL;
    pgmCapObjScale* r = Make<pgmCapObjScale>(onL);
    r->objId = l->GetID();
    r->ratio = 0.2f;
    const std::vector<Case> cases = {
        {"dividers along the object of both", onL, 6, 0.05f, -1, nullptr, pgmDivider::Kind, 6, 0},
        {"foot of the perpendicular", Steps::Free(3, 5), 3, 0.05f, -1, nullptr, pgmApeakFoot::Kind, 3, 0},
        {"along the normal of the reference", Steps::Free(2, 3), 5, 3, v->GetID(), nullptr, pgmApeak::Kind, 5, 3},
        {"foot on the normal at an end", Steps::Free(3, 4), 0.1f, 4, l->GetID(), nullptr, pgmApeakApeak::Kind, 0,
         4},
        {"parallel by the distance", Steps::Free(2, 3), 5, 3.05f, l->GetID(), nullptr, pgmParallelFree::Kind,
         2 + std::sqrt(9.0025f), 3},
        {"parallel onto an object", Steps::Free(18, -3), 27, -3, l->GetID(), nullptr, pgmParallel::Kind, 27, -3},
        {"turned from the reference", Steps::Free(2, 3), 2 + 4 * c30, 3 + 4 * s30, l->GetID(), "30",
         pgmRotate2::Kind, 2 + 4 * c30, 3 + 4 * s30},
        {"turned back by a negative angle", Steps::Free(2, 3), 2 + 4 * c30, 3 - 4 * s30, l->GetID(), "-30",
         pgmRotate2::Kind, 2 + 4 * c30, 3 - 4 * s30},
        {"dividers beyond the reference's end", Steps::Free(3, 4), 12, 0.05f, l->GetID(), nullptr,
         pgmDivider::Kind, 12, 0},
        {"dividers on the normal at an end", Steps::Free(3, 4), 10.05f, 6, l->GetID(), nullptr,
         pgmDividerApeak::Kind, 10, 6},
        {"vertical", Steps::Free(0, 5), 0.1f, 9, -1, nullptr, pgmAngleLen::Kind, 0, 9},
        {"angle of the catch strip", Steps::Free(2, 3), 2 - 4 * c30, 3 + 4 * s30, -1, "30", pgmAngleLen2::Kind,
         2 - 4 * c30, 3 + 4 * s30},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Strip(c.angle ? CCatchPoint::ModeAngle : CCatchPoint::ModeLength, c.angle ? c.angle : "");
        CPtGenMethodArray stroke;
        stroke.Add(c.first);
        const CPtGenMethod out = Catch(c.x, c.y, &stroke, c.reference);
        EXPECT_EQ(out.GetKind(), c.kind);
        EXPECT_AT(Where(out, &stroke), c.px, c.py);
        // The replay puts it there too.
        const wxRealPoint a = Where(c.first);
        EXPECT_AT(Replayed(out, float(a.x), float(a.y)), c.px, c.py);
    }
}

TEST_F(CatchTest, MeasuredLengthsKeepADecimalPointInEveryLocale)
{
    CommaLocale comma;
    ASSERT_TRUE(comma.Active());
    CPtGenMethodArray stroke;
    stroke.Add(Steps::Free(0, 5));
    CPtGenMethod slant = Catch(7.5f, 15, &stroke);
    ASSERT_NE(As<pgmAngleLen>(slant), nullptr);
    EXPECT_EQ(As<pgmAngleLen>(slant)->lenText, wxS("12.500000"));
    EXPECT_AT(Where(slant, &stroke), 7.5, 15);
}

// ---------------------------------------------------------------- marks

TEST_F(CatchTest, TheRubberBandIsAWhiteDottedLoop)
{
    EXPECT_EQ(OnScreen(150, 140), (Rgb{255, 0, 0}));
    CCatchPoint::DrawSelectRect(100, 100, 200, 180, canvas);
    // Along the top edge, each column lit or not (the line may fall
    // between two rows, and smoothing greys it).
    int lit = 0;
    const int from = 104, to = 196;
    for (int x = from; x < to; ++x)
    {
        int best = 0;
        for (int y = 99; y <= 101; ++y)
            best = std::max(best, OnScreen(x, y)[1]);
        lit += best > 60;
    }
    const double share = double(lit) / (to - from);
    EXPECT_GT(share, 0.55);
    EXPECT_LT(share, 0.92);
    // The other edges are drawn too, and the inside is left as it was.
    EXPECT_GT(std::max({OnScreen(100, 140)[1], OnScreen(99, 140)[1], OnScreen(101, 140)[1],
                        OnScreen(100, 141)[1], OnScreen(100, 139)[1]}),
              60);
    EXPECT_EQ(OnScreen(150, 140), (Rgb{255, 0, 0}));
    EXPECT_EQ(OnScreen(150, 120), (Rgb{255, 0, 0}));
    // The next redraw takes it away.
    canvas->Render(false);
    EXPECT_EQ(OnScreen(150, 100)[1], 0);
}

TEST_F(CatchTest, MarkersShowTheCaughtPointAndWhereALengthStarts)
{
    // Two pixels above L: lit only by a marker's dot.
    const wxPoint at3 = Pixel(3, 0);
    const wxPoint above(at3.x, at3.y - 2);
    ASSERT_EQ(OnScreen(above.x, above.y), (Rgb{255, 0, 0}));

    CPtGenMethod ratio;
    pgmCapObjScale* p = Make<pgmCapObjScale>(ratio);
    p->objId = l->GetID();
    p->ratio = 0.3f;
    CCatchPoint::DrawCatchMarker(&ratio, true, canvas);
    EXPECT_EQ(OnScreen(above.x, above.y), (Rgb{255, 0, 0}));
    Strip(CCatchPoint::ModeScale, "0.3");
    CCatchPoint::DrawCatchMarker(&ratio, true, canvas);
    EXPECT_GT(OnScreen(above.x, above.y)[1], 100);

    // A length from L's start: the start in the inverted colour.
    CPtGenMethod length;
    pgmCapObjLen* q = Make<pgmCapObjLen>(length);
    q->objId = l->GetID();
    q->ptId = l->GetPt1()->GetID();
    q->lenText = "3";
    CCatchPoint::DrawCatchMarker(&length, true, canvas);
    const wxPoint start = Pixel(0, 0);
    const Rgb inverted = OnScreen(start.x, start.y - 2);
    EXPECT_GT(inverted[0], 100);
    EXPECT_LT(inverted[1], 60);
    EXPECT_GT(inverted[2], 100);
    EXPECT_GT(OnScreen(above.x, above.y)[1], 100);

    // A free point shows nothing.
    const CPtGenMethod free = Steps::Free(3, 0);
    CCatchPoint::DrawCatchMarker(&free, true, canvas);
    EXPECT_EQ(OnScreen(above.x, above.y), (Rgb{255, 0, 0}));
}

// ---------------------------------------------------------------- cursors

TEST_F(CatchTest, TheTwelveCursorsAreOurOwnAndAMissingOneKeepsTheToolsCursor)
{
    namespace fs = std::filesystem;
    const fs::path shipped = fs::path(VUROVI_PROGRAM).parent_path() / "Cursor";
    const char* names[] = {"ptoff", "length", "scale", "pt", "center", "cross",
                           "divider", "apeak", "parallel", "angle", "horz", "vert"};
    if (!wxImage::FindHandler(wxBITMAP_TYPE_CUR))
        wxImage::AddHandler(new wxCURHandler);
    fs::create_directories(dir.File("Cursor"));
    for (const char* name : names)
    {
        SCOPED_TRACE(name);
        const std::string file = std::string("pencursor_") + name + ".cur";
        wxImage image;
        ASSERT_TRUE(image.LoadFile(wxString((shipped / file).string()), wxBITMAP_TYPE_CUR));
        EXPECT_EQ(image.GetSize(), wxSize(32, 32));
        EXPECT_EQ(image.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_X), 7);
        EXPECT_EQ(image.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_Y), 7);
        fs::copy_file(shipped / file, dir.File("Cursor/" + file));
    }

    InputBar(0);
    CToolBase* tool = canvas->GetToolManage()->GetTool();
    ASSERT_NE(tool, nullptr);
    tool->SetToolCursor(wxS("pencursor.cur"));
    ASSERT_TRUE(tool->GetCursor().IsOk());
    struct CountingLog : wxLog
    {
        void DoLogRecord(wxLogLevel, const wxString&, const wxLogRecordInfo&) override { ++count; }
        int count = 0;
    };
    CountingLog* log = new CountingLog;
    wxLog* old = wxLog::SetActiveTarget(log);

    CCatchPoint::SetCanvasCursor(wxS("pencursor_pt.cur"), canvas);
    EXPECT_TRUE(canvas->GetCursor().IsOk());
    EXPECT_FALSE(canvas->GetCursor().IsSameAs(tool->GetCursor()));
    // Missing, or no cursor: the tool's own.
    CCatchPoint::SetCanvasCursor(wxS("pencursor_gone.cur"), canvas);
    EXPECT_TRUE(canvas->GetCursor().IsSameAs(tool->GetCursor()));
    CCatchPoint::SetCanvasCursor(wxS("pencursor_pt.cur"), canvas);
    dir.Write("Cursor/pencursor_pt.cur", "not a cursor");
    CCatchPoint::SetCanvasCursor(wxS("pencursor_pt.cur"), canvas);
    EXPECT_TRUE(canvas->GetCursor().IsSameAs(tool->GetCursor()));
    // The catch of a crossing shows its cursor.
    Catch(7, 0);
    EXPECT_FALSE(canvas->GetCursor().IsSameAs(tool->GetCursor()));
    EXPECT_EQ(log->count, 0);
    wxLog::SetActiveTarget(old);
    delete log;
}

// ---------------------------------------------------------------- the stroke

TEST(PtGenMethodArray, OwnsCopiesAndRemovesOnlyWhatItHolds)
{
    CPtGenMethodArray stroke;
    CPtGenMethod m = Steps::Free(1, 2);
    stroke.Add(m, 3);
    m.Free();
    ASSERT_EQ(stroke.GetCount(), 3u);
    EXPECT_NE(stroke.Item(0).GetParam(), stroke.Item(1).GetParam());
    EXPECT_EQ(As<pgmFree>(stroke.Item(2))->y, 2);
    stroke.Add(Steps::Free(3, 4));
    stroke.RemoveAt(4);
    stroke.RemoveAt(7, 2);
    EXPECT_EQ(stroke.GetCount(), 4u);
    stroke.RemoveAt(1, 2);
    ASSERT_EQ(stroke.GetCount(), 2u);
    EXPECT_EQ(As<pgmFree>(stroke.Item(1))->x, 3);
    stroke.RemoveAt(1, 10);
    EXPECT_EQ(stroke.GetCount(), 1u);
    stroke.DoEmpty();
    stroke.Clear();
    EXPECT_TRUE(stroke.IsEmpty());
    stroke.Add(Steps::Free(5, 6));
    EXPECT_EQ(As<pgmFree>(stroke.Item(0))->x, 5);
}
} // namespace
