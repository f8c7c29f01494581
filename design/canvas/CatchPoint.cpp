// Point capture: the pick distance, the rule cursors, the evaluation of a
// caught point in the shown size and the marks drawn for it. The rules that
// choose a method for a click are in CatchPointRules.cpp.
#include "design/canvas/CatchPoint.h"

#include <vector>

#include <GL/gl.h>
#include <wx/cursor.h>

#include "design/canvas/DesignWnd.h"
#include "design/canvas/PtGenMethodArray.h"
#include "design/canvas/ToolBase.h"
#include "design/canvas/ToolManage.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/history/PointEvaluator.h"
#include "garvel/piece/PgmCapObjLen.h"
#include "garvel/piece/PgmCapObjLenCross.h"
#include "garvel/piece/PgmCapObjScale.h"
#include "garvel/piece/PgmCross.h"
#include "garvel/piece/PgmDirLen.h"
#include "garvel/piece/PgmFree.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PtGenMethod.h"

namespace {
// The digitiser's pick distance while CatchWithDist runs; below 0 none.
float g_catchDistOverride = -1.0f;

constexpr float kCatchPixels = 12.0f;

// The kinds measured from the stroke element just before their own; the
// other relative kinds start from element 0.
bool FromPreceding(int kind)
{
    return kind == 10 || kind == 12 || kind == 13 || kind == 17;
}

// Where the method stands in the stroke (the element holding its very
// parameters), or the element count when it is not in it.
size_t IndexIn(const CPtGenMethod& method, const CPtGenMethodArray& stroke)
{
    for (size_t i = 0; i < stroke.GetCount(); ++i)
    {
        const CPtGenMethod& item = stroke.Item(i);
        if (item.GetKind() == method.GetKind() && item.GetParam() == method.GetParam())
            return i;
    }
    return stroke.GetCount();
}

void SetColour(uint32_t colour)
{
    glColor3f(float(colour & 0xFF) / 255.0f, float((colour >> 8) & 0xFF) / 255.0f,
              float((colour >> 16) & 0xFF) / 255.0f);
}

void Vertex(float x, float y)
{
    glVertex2f(10 * x, 10 * y);
}
} // namespace

float CCatchPoint::GetCatchDist(CDesignWnd* canvas)
{
    if (g_catchDistOverride >= 0)
        return g_catchDistOverride;
    return canvas ? canvas->PixelsToModel(kCatchPixels) : 0.0f;
}

void CCatchPoint::SetCanvasCursor(const wxString& name, CDesignWnd* canvas)
{
    if (!canvas || name.empty())
        return;
    wxCursor cursor;
    if (CToolBase::LoadCursorFile(name, cursor))
    {
        canvas->SetCursor(cursor);
        return;
    }
    // Without the rule's picture the tool's own cursor stays (the stock
    // one for a tool without a cursor).
    CToolManage* tools = canvas->GetToolManage();
    const CToolBase* tool = tools ? tools->GetTool() : nullptr;
    canvas->SetCursor(tool && tool->GetCursor().IsOk() ? tool->GetCursor() : wxNullCursor);
}

bool CCatchPoint::CalcPoint(const CPtGenMethod* method, float* x, float* y, CDesignWnd* canvas,
                            CPtGenMethodArray* stroke)
{
    if (x)
        *x = 0;
    if (y)
        *y = 0;
    CDataManage* store = canvas ? canvas->GetDM() : nullptr;
    if (!method || !store)
        return false;
    // The method and the stroke elements it is measured from, each one
    // before the last; the walk goes only backwards, so it ends.
    std::vector<const CPtGenMethod*> chain{method};
    size_t index = stroke ? IndexIn(*method, *stroke) : 0;
    while (CPointEvaluator::NeedsPrevious(chain.back()->GetKind()))
    {
        if (!stroke || index == 0)
            return false;
        index = FromPreceding(chain.back()->GetKind()) ? index - 1 : 0;
        chain.push_back(&stroke->Item(index));
    }
    CPointEvaluator::Place place{0, 0};
    const CPointEvaluator::Place* previous = nullptr;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    {
        float px = 0, py = 0;
        if (!CPointEvaluator::Evaluate(store, **it, previous, px, py))
            return false;
        place = {px, py};
        previous = &place;
    }
    if (x)
        *x = place.x;
    if (y)
        *y = place.y;
    return true;
}

void CCatchPoint::DrawCatchMarker(const CPtGenMethod* method, bool immediate, CDesignWnd* canvas,
                                  CPtGenMethodArray* stroke)
{
    CDataManage* store = canvas ? canvas->GetDM() : nullptr;
    if (!method || !store || !canvas->HasContext())
        return;
    bool shown = method->GetKind() != pgmFree::Kind;
    if (method->GetKind() == pgmCapObjScale::Kind)
    {
        // A ratio on an object shows only at the midpoint, or while the
        // catch strip asks for ratios.
        const pgmCapObjScale* p = static_cast<const pgmCapObjScale*>(method->GetParam());
        shown = p->ratio == 0.5f || (canvas->GetCatchMode() == ModeScale && !canvas->GetCatchText().empty());
    }
    if (immediate)
        canvas->BeginTempDraw();
    glBegin(GL_POINTS);
    if (shown)
    {
        const uint32_t colour = store->GetColor();
        SetColour(colour);
        // A direction and length shows where it points.
        const CPtGenMethod* at = method;
        if (method->GetKind() == pgmDirLen::Kind)
            at = &static_cast<const pgmDirLen*>(method->GetParam())->dirPt;
        float x = 0, y = 0;
        if (CalcPoint(at, &x, &y, canvas, stroke))
            Vertex(x, y);
        // Where a length along an object is measured from.
        SetColour(0xFFFFFF - (colour & 0xFFFFFF));
        if (method->GetKind() == pgmCapObjLen::Kind)
        {
            if (store->GetPoint(static_cast<const pgmCapObjLen*>(method->GetParam())->ptId, x, y))
                Vertex(x, y);
        }
        else if (method->GetKind() == pgmCapObjLenCross::Kind)
        {
            const pgmCapObjLenCross* p = static_cast<const pgmCapObjLenCross*>(method->GetParam());
            CPtGenMethod cross;
            pgmCross* c = static_cast<pgmCross*>(cross.SetKind(pgmCross::Kind));
            c->objId1 = p->objId;
            c->objId2 = p->crossObjId;
            if (CalcPoint(&cross, &x, &y, canvas, stroke))
                Vertex(x, y);
        }
        SetColour(colour);
    }
    glEnd();
    if (immediate)
        canvas->EndTempDraw();
}

void CCatchPoint::DrawSelectRect(int x1, int y1, int x2, int y2, CDesignWnd* canvas)
{
    if (!canvas || !canvas->HasContext())
        return;
    float ax = float(x1), ay = float(y1), bx = float(x2), by = float(y2);
    canvas->ScreenToModel(ax, ay);
    canvas->ScreenToModel(bx, by);
    canvas->BeginTempDraw();
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 0xFCFC);
    glColor3f(1, 1, 1);
    glBegin(GL_LINE_LOOP);
    Vertex(ax, ay);
    Vertex(bx, ay);
    Vertex(bx, by);
    Vertex(ax, by);
    glEnd();
    glDisable(GL_LINE_STIPPLE);
    canvas->EndTempDraw();
}

bool CCatchPoint::CatchWithDist(float x, float y, CPtGenMethod* out, float catchDist, CDesignWnd* canvas,
                                wxString cursorName)
{
    // Back to what it was however Catch ends.
    struct Override
    {
        explicit Override(float dist) : saved(g_catchDistOverride) { g_catchDistOverride = dist; }
        ~Override() { g_catchDistOverride = saved; }
        float saved;
    } override(catchDist);
    return Catch(x, y, out, canvas, nullptr, nullptr, nullptr, -1, -1, cursorName);
}
