#include "garvel/piece/PolylineF.h"

#include <cmath>
#include <cstdint>

#include "bspline/BSpline.h"
#include "garvel/drawing/Circle.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Line.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/Unit.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/piece/PointF.h"
#include "output/PolylineFArray.h"

namespace {

// Ends are not moved by less than this.
constexpr float MinExtend = 0.00001f;
// How near a shortened end's cut point must lie to the polyline.
constexpr float CutTolerance = 0.001f;
// A circle has at least this many segments, however small, so it still
// looks round when the view is zoomed in; and at most this many, however
// large.
constexpr int MinCircleSegments = 50;
constexpr int MaxCircleSegments = 500;
// More crests than this along one polyline are more than the curve's
// samples can show (CBSpline::GetSplinePts takes at most 500), and the
// curve library's work grows far beyond the crests with their number; the
// polyline is drawn plain.
constexpr double MaxWaves = 500;
constexpr float QuarterTurn = 1.5707964f;

UNIT DocumentUnit(const CDataManage* store)
{
    return store ? store->GetUnit() : UNIT_CM;
}

// Segments of the circle: its sagitta is kept near 1% of the radius, but
// never above 0.1 mm, so that large circles stay smooth on the cutter.
int CircleSegments(float rmm)
{
    if (!(rmm > 0) || !std::isfinite(rmm))
        return MinCircleSegments;
    float tol = rmm * 0.01f;
    if (tol > 0.1f)
        tol = 0.1f;
    const double stepDegrees = std::acos(1.0 - double(tol) / double(rmm)) * CMathOp::DegreesPerRadian;
    const double rounded = std::floor(360.0 / stepDegrees + 0.5);
    if (!(rounded > MinCircleSegments))
        return MinCircleSegments;
    if (rounded > MaxCircleSegments)
        return MaxCircleSegments;
    return int(rounded);
}

} // namespace

bool CPolylineF::Save(CMemFile* file) const
{
    if (!file)
        return false;
    file->Write(GetFlag());
    file->Write(int32_t(GetCount()));
    for (int i = 0; i < GetCount(); ++i)
    {
        float x = 0;
        float y = 0;
        GetPoint(i, x, y);
        file->Write(x);
        file->Write(y);
    }
    return true;
}

namespace {

// The count and the points. A count the remaining data cannot hold is
// damage, not a long polyline: reading it on would only pile up zeros. So is
// a point that is not a model coordinate; the polyline is then left empty.
bool ReadPoints(CMemFile* file, CPolylineFBase& poly)
{
    int32_t n = 0;
    file->Read(n);
    if (n < 0 || int64_t(n) * 8 > int64_t(file->GetLength()) - file->GetPos())
        return false;
    for (int32_t i = 0; i < n; ++i)
    {
        float x = 0;
        float y = 0;
        file->Read(x);
        file->Read(y);
        if (!CMathOp::IsCoordinate(x, y))
        {
            poly.Destroy();
            return false;
        }
        poly.AddPoint(x, y);
    }
    return true;
}

} // namespace

bool CPolylineF::Load(CMemFile* file)
{
    if (!file)
        return false;
    try
    {
        Destroy();
        unsigned char flag = 0;
        file->Read(flag);
        SetFlag(flag);
        return ReadPoints(file, *this);
    }
    catch (...)
    {
        return false;
    }
}

bool CPolylineF::LoadCad1(CMemFile* file)
{
    if (!file)
        return false;
    try
    {
        Destroy();
        int32_t marker = 0;
        if (file->Read(marker))
        {
            if (marker == OlderFlagMarker)
            {
                unsigned char flag = 0;
                file->Read(flag);
                SetFlag(flag);
            }
            else
                file->SeekFromCurrent(-4);
        }
        return ReadPoints(file, *this);
    }
    catch (...)
    {
        return false;
    }
}

bool CPolylineF::SaveArray(CMemFile* file, const CPolylineFArray& polylines)
{
    if (!file)
        return false;
    file->Write(int32_t(polylines.GetCount()));
    CPolylineF record;
    for (unsigned i = 0; i < polylines.GetCount(); ++i)
    {
        record = polylines[i];
        record.Save(file);
    }
    return true;
}

bool CPolylineF::LoadArray(CMemFile* file, CPolylineFArray& polylines)
{
    if (!file)
        return false;
    int32_t n = 0;
    if (!file->Read(n))
        return true;
    // A record is at least its flag byte and its point count.
    if (n < 0 || int64_t(n) * 5 > int64_t(file->GetLength()) - file->GetPos())
        return false;
    CPolylineF record;
    for (int32_t i = 0; i < n; ++i)
    {
        if (!record.Load(file))
            return false;
        polylines.Add(record);
    }
    return true;
}

int CPolylineF::FromVector(CDataManage* store, int id)
{
    CDataObj* obj = store ? store->GetObject(id) : nullptr;
    return obj ? FromVector(obj) : 0;
}

int CPolylineF::FromVector(CDataObj* obj)
{
    Destroy();
    if (!obj)
        return 0;

    if (CLine* line = obj->IsLine() ? dynamic_cast<CLine*>(obj) : nullptr)
    {
        const CPointF* p1 = line->GetPt1();
        const CPointF* p2 = line->GetPt2();
        if (!p1 || !p2)
            return 0;
        AddPoint(p1->x(), p1->y());
        AddPoint(p2->x(), p2->y());
    }
    else if (CSpline* spline = obj->IsSpline() ? dynamic_cast<CSpline*>(obj) : nullptr)
    {
        double* pts = nullptr;
        const int n = spline->GetSplinePts(&pts);
        for (int i = 0; pts && i < n; ++i)
            AddPoint(float(pts[2 * i]), float(pts[2 * i + 1]));
        delete[] pts;
    }
    else if (CCircle* circle = obj->IsCircle() ? dynamic_cast<CCircle*>(obj) : nullptr)
    {
        const CPointF* centre = circle->GetPt();
        if (!centre)
            return 0;
        // A negative radius is stored as drawn; the circle is the same. A
        // radius of 0 (or none at all) leaves the smallest circle's points
        // all on the centre, so callers still get a closed outline there.
        float r = std::fabs(circle->GetR());
        if (!std::isfinite(r))
            r = 0;
        const int count = CircleSegments(CUnit::ToMM(DocumentUnit(obj->GetDM()), r));
        const double cx = centre->x();
        const double cy = centre->y();
        const double step = 2 * M_PI / count;
        for (int i = 0; i < count; ++i)
        {
            const double a = i * step;
            AddPoint(float(cx + r * std::cos(a)), float(cy + r * std::sin(a)));
        }
        float x0 = 0;
        float y0 = 0;
        GetPoint(0, x0, y0);
        AddPoint(x0, y0);
    }
    else
        return 0;

    SetCut(obj->IsCut());
    return GetCount();
}

namespace {

// Unit vector along the end segment, pointing out of the polyline at the
// start or the end. Points that coincide with the end give no direction, so
// the nearest one that does not is taken; false when all coincide.
bool EndDirection(const CPolylineFBase& poly, bool atStart, float& ux, float& uy)
{
    const int n = poly.GetCount();
    const int end = atStart ? 0 : n - 1;
    float ex = 0;
    float ey = 0;
    poly.GetPoint(end, ex, ey);
    for (int step = 1; step < n; ++step)
    {
        float x = 0;
        float y = 0;
        poly.GetPoint(atStart ? step : n - 1 - step, x, y);
        CMathOp::GetVector(x, y, ex, ey, ux, uy);
        if (ux != 0 || uy != 0)
            return true;
    }
    return false;
}

} // namespace

void CPolylineF::Extend(float atStart, float atEnd)
{
    if (GetCount() < 2)
        return;
    float ux = 0;
    float uy = 0;
    if (std::isfinite(atStart) && std::fabs(atStart) >= MinExtend && EndDirection(*this, true, ux, uy))
    {
        float x0 = 0;
        float y0 = 0;
        GetPoint(0, x0, y0);
        const float px = x0 + atStart * ux;
        const float py = y0 + atStart * uy;
        if (atStart > 0)
            InsertPoint(0, px, py);
        else
            After(px, py, CutTolerance);
    }
    if (GetCount() >= 2 && std::isfinite(atEnd) && std::fabs(atEnd) >= MinExtend &&
        EndDirection(*this, false, ux, uy))
    {
        float xn = 0;
        float yn = 0;
        GetPoint(GetCount() - 1, xn, yn);
        const float qx = xn + atEnd * ux;
        const float qy = yn + atEnd * uy;
        if (atEnd > 0)
            AddPoint(qx, qy);
        else
            Before(qx, qy, CutTolerance);
    }
}

void CPolylineF::MakeWaveLine(CPolylineFArray* out, float wave)
{
    if (!out || GetCount() < 2)
        return;
    const float length = Length();
    const float h = wave * 0.5f;
    if (!(h > 0) || !std::isfinite(h) || !std::isfinite(length) || double(length) / h > MaxWaves)
    {
        out->Add(*this);
        return;
    }

    // The wave's crests alternate sides of the chord from the previous
    // crest's foot, starting on the left; a curve through them smooths the
    // zig-zag.
    CBSpline curve;
    float bx = 0;
    float by = 0;
    GetPoint(0, bx, by);
    curve.AddPoint(bx, by);
    float sign = 1;
    if (h < length)
    {
        double s = h;
        while (true)
        {
            float px = 0;
            float py = 0;
            GetPoint(float(s), px, py, false);
            float ux = 0;
            float uy = 0;
            CMathOp::GetVector(bx, by, px, py, ux, uy);
            CMathOp::Rotate(ux, uy, sign * QuarterTurn, 0.0f, 0.0f);
            bx = px;
            by = py;
            sign = -sign;
            curve.AddPoint(px + h * ux, py + h * uy);
            if (s != double(length) && s + h >= double(length))
            {
                float lx = 0;
                float ly = 0;
                GetPoint(GetCount() - 1, lx, ly);
                curve.AddPoint(lx, ly);
                break;
            }
            s += h;
            if (!(s < double(length)))
                break;
        }
    }

    // The smooth line keeps this polyline's marks, as the other line
    // styles do.
    CPolylineFBase result;
    result.SetFlag(GetFlag());
    result.SetOutline(IsOutline());
    if (curve.Generate())
    {
        double* pts = nullptr;
        const int n = curve.GetSplinePts(&pts);
        for (int i = 0; pts && i < n; ++i)
            result.AddPoint(float(pts[2 * i]), float(pts[2 * i + 1]));
        delete[] pts;
    }
    out->Add(result);
}
