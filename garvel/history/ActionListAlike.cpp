// An object made alike to another between two new end points, and a point
// found like with a pair of dividers at two distances from two points.
#include <cmath>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Line.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Grid.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "garvel/piece/PtGenMethod.h"

namespace {
// Below this a distance is no distance.
constexpr double kTiny = 1e-9;
} // namespace

// ---------------------------------------------------------------- alike object

bool CActionList::DoAlike(RECORD* record, bool refit)
{
    CMemFile file;
    int32_t id = -1;
    CPtGenMethod start, end;
    bool mirror = false;
    if (!OpenPayload(record, file) || !file.Read(id) || !start.Load(&file) || !end.Load(&file) ||
        !file.Read(mirror))
        return false;
    if (refit)
    {
        RepairMethod(start);
        RepairMethod(end);
        CMemFile out;
        out.Write(id);
        start.Save(&out);
        end.Save(&out);
        out.Write(mirror);
        ReplacePayload(record, out);
        return true;
    }
    CDataManage* store = GetDM();
    CDataObj* model = store ? store->GetObject(id) : nullptr;
    if (!model || !(model->IsLine() || model->IsSpline()))
        return false;
    CPointF* s = NewPoint(start, nullptr);
    CPointF* e = s ? NewPoint(end, nullptr) : nullptr;
    if (!s || !e)
        return false;
    if (model->IsLine())
    {
        CLine* line = store->AddLine(s, e);
        if (!line)
            return false;
        line->SetGenIndex(m_curIndex);
        return true;
    }
    const CSpline* shape = static_cast<const CSpline*>(model);
    CSpline* spline = store->AddSpline();
    spline->CopyProp(model);
    spline->SetGenIndex(m_curIndex);
    for (int i = 0; i < shape->GetPointCount(); ++i)
    {
        CPointF* pt = store->GetPM()->NewPoint();
        pt->CopyData(shape->GetPoint(i));
        spline->AddPoint(pt);
    }
    return spline->Morph(s, e, mirror);
}

// ---------------------------------------------------------------- double dividers

bool CActionList::DoDoubleDiv(RECORD* record, bool refit)
{
    CMemFile file;
    int32_t idA = -1, idB = -1, side = 1;
    wxString textA, textB;
    CGrid tableA, tableB;
    if (!OpenPayload(record, file) || !file.Read(idA) || !file.Read(idB) || !file.Read(side) ||
        !ReadText(file, textA) || !ReadText(file, textB) || !tableA.Load(&file) || !tableB.Load(&file))
        return false;
    if (refit)
    {
        RepairTable(tableA);
        RepairTable(tableB);
        CMemFile out;
        out.Write(idA);
        out.Write(idB);
        out.Write(side);
        out.Write(textA);
        out.Write(textB);
        tableA.Save(&out);
        tableB.Save(&out);
        ReplacePayload(record, out);
        return true;
    }
    CDataManage* store = GetDM();
    CPointF* pa = store ? store->GetPoint(idA) : nullptr;
    CPointF* pb = store ? store->GetPoint(idB) : nullptr;
    // The recorded points must be there; nothing is made without them.
    if (!pa || !pb)
        return false;
    CPointF* n = store->GetPM()->NewPoint();
    CLine* toA = store->AddLine(pa, n);
    CLine* toB = store->AddLine(pb, n);
    if (!toA || !toB)
        return false;
    toA->SetGenIndex(m_curIndex);
    toB->SetGenIndex(m_curIndex);

    const double c = CMathOp::Dist(double(pa->x()), double(pa->y()), double(pb->x()), double(pb->y()));
    // The expression's size counts, the table's addition its sign too.
    const double a = std::fabs(double(ExpressionValue(textA))) + double(TableValue(tableA));
    const double b = std::fabs(double(ExpressionValue(textB))) + double(TableValue(tableB));
    if (!std::isfinite(a) || !std::isfinite(b))
        return false;
    double ux = 0, uy = 0;
    CMathOp::GetVector(double(pa->x()), double(pa->y()), double(pb->x()), double(pb->y()), ux, uy);
    double x = pa->x(), y = pa->y();
    if (a + b < c || a + c < b || b + c < a)
    {
        // No triangle: the point divides A-B in the ratio a : b; with no
        // ratio at all (a + b is 0) it stays on A.
        if (std::fabs(a + b) > kTiny)
        {
            x += ux * (a / (a + b) * c);
            y += uy * (a / (a + b) * c);
        }
    }
    else if (a > kTiny && c > kTiny)
    {
        const double cosine = std::max(-1.0, std::min(1.0, (a * a + c * c - b * b) / (2 * a * c)));
        const double angle = std::acos(cosine) * double(side);
        CMathOp::Rotate(ux, uy, angle, 0.0, 0.0);
        x += ux * a;
        y += uy * a;
    }
    // Otherwise a is 0 (the point is A), or A and B coincide with a equal
    // to b: the direction is unknown, and the point stays on A.
    n->x(float(x));
    n->y(float(y));
    return true;
}
