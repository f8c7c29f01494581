#include "garvel/history/Measurement.h"

#include <algorithm>
#include <cmath>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PolylineF.h"

namespace {
constexpr float kTolerance = 0.00001f;
} // namespace

float CMeasurement::SignedLength(CDataManage* store, const std::vector<int>& entries)
{
    float sum = 0;
    float sign = 1;
    for (int item : entries)
    {
        if (item == AddFollowing)
            sign = 1;
        else if (item == SubtractFollowing)
            sign = -1;
        else if (CDataObj* obj = store ? store->GetObject(item) : nullptr)
            sum += sign * ObjectLength(store, obj);
    }
    return sum;
}

float CMeasurement::ObjectLength(CDataManage* store, CDataObj* obj)
{
    CPiece* piece = nullptr;
    if (!store->IsPieceObj(obj, &piece) || !piece ||
        (std::fabs(piece->GetShrinkX()) < kTolerance && std::fabs(piece->GetShrinkY()) < kTolerance))
        return obj->GetLength();
    CPolylineF path;
    if (path.FromVector(obj) < 2)
        return obj->GetLength();
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    piece->GetBoundBox(x1, y1, x2, y2);
    const float cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    const float angle = -piece->GetGrainAngle() * float(M_PI) / 180.0f;
    for (int i = 0; i < path.GetCount(); ++i)
    {
        float x = 0, y = 0;
        path.GetPoint(i, x, y);
        CMathOp::Rotate(x, y, angle, cx, cy);
        CMathOp::ScaleTrans2(x, y, 1 + piece->GetShrinkX(), 1 + piece->GetShrinkY(), cx, cy);
        path.SetPoint(i, x, y);
    }
    return path.Length();
}

float CMeasurement::AlongObject(CDataObj* obj, float x1, float y1, float x2, float y2)
{
    float t1 = 0, t2 = 0;
    obj->GetNearestPt(x1, y1, t1);
    obj->GetNearestPt(x2, y2, t2);
    return obj->GetLength() * (std::max(t1, t2) - std::min(t1, t2));
}

float CMeasurement::ToObject(CDataObj* obj, float x, float y)
{
    float fx = x, fy = y, t = 0;
    if (!obj->IsSpline() || !obj->FindApeakFoot(x, y, &t, &fx, &fy))
    {
        fx = x;
        fy = y;
        obj->GetNearestPt(fx, fy, t);
    }
    return CMathOp::Dist(x, y, fx, fy);
}
