/*
 * Measures between two points, each held as a point-generation method. A press first tries a notch
 * or cut mark under the pointer, which becomes a length along its object with per-size offsets;
 * otherwise the general catch rules decide the point. The first press fills m_first and makes the
 * tool busy. The second fills m_second and opens the two-point dialog only if both points resolve
 * at least SamePointTolerance apart; the tool then resets either way. Mouse moves draw a temporary
 * catch marker and, while busy, a dotted line from the first point to the pointer; DrawOverlay
 * redraws the held markers and the line between them.
 */
#include "design/tools/ToolMeasure2PtDist.h"

#include <GL/gl.h>

#include "design/app/DesignApp.h"
#include "design/canvas/CatchPoint.h"
#include "design/canvas/DesignWnd.h"
#include "design/tools/Measure2PtDistDlg.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/garment/Column.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/FlagBase.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/PgmCapObjLen.h"
#include "garvel/piece/PointF.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolMeasure2PtDist, CToolMeasureBase);

namespace {
const wxString MeasureCursor = wxS("Measure.cur");

// Only normal or cutter flags count, and null is rejected.
bool IsMeasuringMark(const CFlagBase* flag)
{
    return flag && (flag->IsNormal() || flag->IsCutter());
}

// How far along the object the mark stands: its position projected on
// the object, as a share of the object's length times that length.
bool MarkDistance(CFlagBase* flag, CDataObj* object, float& distance)
{
    float x = 0, y = 0, t = 0;
    // A mark that gives no position yields no distance, and the caller treats it as no mark.
    if (!flag || !object || !flag->GetPos(x, y, false))
        return false;
    // For example, t = 0.25 on an object of length 40 gives 10.
    object->GetNearestPt(x, y, t);
    distance = t * object->GetLength();
    return true;
}

// The line between two points measured, dotted, in the colour.
void DrawDottedLine(uint32_t colour, float x1, float y1, float x2, float y2)
{
    // Pushing and popping the line and current-colour state keeps the stipple and colour from
    // reaching later drawing.
    glPushAttrib(GL_LINE_BIT | GL_CURRENT_BIT);
    glEnable(GL_LINE_STIPPLE);
    // With factor 1, the pattern 0xF0F0 draws four pixels on and four off.
    glLineStipple(1, 0xF0F0);
    SetGlColour(colour);
    glBegin(GL_LINES);
    glVertex2f(x1 * 10, y1 * 10);
    glVertex2f(x2 * 10, y2 * 10);
    glEnd();
    glPopAttrib();
}

// Puts back the shown size and the all-sizes setting when it goes.
class ShownSizeKeeper
{
public:
    // Captures the shown size and the all-sizes flag at construction, so history must not be null.
    explicit ShownSizeKeeper(CActionList* history)
        : m_history(history), m_size(history->GetCurSize()), m_all(history->IsShowAllSize())
    {
    }
    ~ShownSizeKeeper()
    {
        m_history->ShowSize(m_size);
        m_history->ShowAllSize(m_all);
    }
    ShownSizeKeeper(const ShownSizeKeeper&) = delete;
    ShownSizeKeeper& operator=(const ShownSizeKeeper&) = delete;

private:
    CActionList* m_history;
    wxString m_size;
    bool m_all;
};
} // namespace

void CToolMeasure2PtDist::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    SetupTool(id, canvas, optionBar, MeasureCursor, wxTRANSLATE("Measure two point distance tool tip"));
}

bool CToolMeasure2PtDist::CatchFlagPoint(float x, float y, CPtGenMethod* out)
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    CActionList* history = m_canvas ? m_canvas->GetActionList() : nullptr;
    CGarment* garment = history ? history->GetGarment() : nullptr;
    if (!data || !garment || !out)
        return false;
    const CDesignApp* app = CDesignApp::Running();
    // ShowSew comes from the running app, and counts as true when no app is running.
    CFlagBase* flag = data->GetFlags().HitTest(m_canvas->IsShowBase(), data, x, y, app ? app->ShowSew : true);
    if (!IsMeasuringMark(flag))
        return false;
    // The mark's index in the shown size is used to find the matching mark in every other size.
    const int index = data->GetFlags().GetFlagIndex(flag);
    CDataObj* object = data->GetObject(flag->GetEdge());
    float length = 0;
    // The object needs a first point, because the method measures from it.
    if (!object || !object->Point(0) || !MarkDistance(flag, object, length))
        return false;
    // out is freed only after every check has passed, so a false return leaves it untouched.
    out->Free();
    const int objectId = object->GetID();

    pgmCapObjLen method;
    method.objId = objectId;
    method.ptId = object->Point(0)->GetID();
    method.toStart = false;
    // For example, a length of 12.5 becomes "12.500000".
    method.lenText = wxString::Format(wxS("%f"), length);
    const CGrid& sizes = *garment->GetSizeGrid();
    MakeSizeGrid(method.lenTable, sizes);
    {
        const ShownSizeKeeper keep(history);
        // The loop visits every column but the last.
        for (int column = 0; column + 1 < sizes.GetColumnCount(); ++column)
        {
            // Each entry starts at 0, so a size that lacks the object or a matching mark keeps 0.
            method.lenTable.SetAsFloat(0, column, 0.0f);
            const wxString size = sizes.GetColumn(column)->GetName();
            // Each size is shown before its data is read; the keeper's destructor puts back the
            // earlier display when the block ends.
            history->ShowSize(size);
            CDataManage* there = history->GetDM(size);
            CFlagBase* mark = there && index < there->GetFlags().GetCount() ? there->GetFlags().GetFlag(index)
                                                                            : nullptr;
            float distance = 0;
            if (IsMeasuringMark(mark) && MarkDistance(mark, there->GetObject(objectId), distance))
                method.lenTable.SetAsFloat(0, column, distance - length);
        }
    }
    *static_cast<pgmCapObjLen*>(out->SetKind(pgmCapObjLen::Kind)) = method;
    return true;
}

void CToolMeasure2PtDist::TakePoint(float x, float y, CPtGenMethod& method)
{
    // If no mark is caught, the plain catch rules are used with no extra constraints.
    if (!CatchFlagPoint(x, y, &method))
        CCatchPoint::Catch(x, y, &method, m_canvas, nullptr, nullptr, nullptr, -1, -1, MeasureCursor);
}

void CToolMeasure2PtDist::OnLButtonDown(wxMouseEvent& event)
{
    float x = float(event.GetX()), y = float(event.GetY());
    if (!m_canvas || !m_canvas->ScreenToModel(x, y))
        return;
    // Kind 0 means an empty method, so this press takes the first point.
    if (m_first.GetKind() == 0)
    {
        TakePoint(x, y, m_first);
        if (m_first.GetKind() == 0)
            return;
        m_busy = true;
        m_canvas->Render(false);
        return;
    }
    TakePoint(x, y, m_second);
    if (m_second.GetKind() == 0)
        return;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Coincident points, or points that do not resolve, open no dialog.
    if (CCatchPoint::CalcPoint(&m_first, &x1, &y1, m_canvas) && CCatchPoint::CalcPoint(&m_second, &x2, &y2, m_canvas) &&
        CMathOp::Dist(x1, y1, x2, y2) >= SamePointTolerance)
        ShowDialog<CMeasure2PtDistDlg>(_("Measure two point distance"), &m_first, &m_second);
    // The tool resets after every second point that is caught, whether or not the dialog opened.
    Reset();
}

void CToolMeasure2PtDist::OnRButtonDown(wxMouseEvent&)
{
    ResetOnRightButton(*this);
}

void CToolMeasure2PtDist::OnMouseMove(wxMouseEvent& event)
{
    float x = float(event.GetX()), y = float(event.GetY());
    if (!m_canvas || !m_canvas->ScreenToModel(x, y))
        return;
    CPtGenMethod pointer;
    TakePoint(x, y, pointer);
    m_canvas->BeginTempDraw();
    if (!m_canvas->HasContext())
        return;
    CCatchPoint::DrawCatchMarker(&pointer, false, m_canvas);
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The dotted line to the pointer is drawn only while a first point is held.
    if (m_busy && CCatchPoint::CalcPoint(&m_first, &x1, &y1, m_canvas) &&
        CCatchPoint::CalcPoint(&pointer, &x2, &y2, m_canvas))
    {
        DrawDottedLine(m_canvas->GetDM()->GetColor(), x1, y1, x2, y2);
    }
    m_canvas->EndTempDraw();
}

void CToolMeasure2PtDist::DrawOverlay()
{
    if (!m_canvas)
        return;
    // Markers are drawn only for points already held.
    for (const CPtGenMethod* point : {&m_first, &m_second})
        if (point->GetKind() != 0)
            CCatchPoint::DrawCatchMarker(point, false, m_canvas);
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!CCatchPoint::CalcPoint(&m_first, &x1, &y1, m_canvas) || !CCatchPoint::CalcPoint(&m_second, &x2, &y2, m_canvas))
        return;
    DrawDottedLine(m_canvas->GetDM()->GetColor(), x1, y1, x2, y2);
}

void CToolMeasure2PtDist::Reset()
{
    CToolMeasureBase::Reset();
    m_first.Free();
    m_second.Free();
    // Clears m_busy here as well as calling the base Reset.
    m_busy = false;
    if (HasLiveCanvas(*this))
        m_canvas->Render(false);
}
