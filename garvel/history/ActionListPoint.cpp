// Point evaluation: a point method turned into a point of the shown size.
#include <cmath>

#include "garvel/drawing/DataManage.h"
#include "garvel/history/ActionList.h"
#include "garvel/history/PointEvaluator.h"
#include "garvel/piece/PgmCapPt.h"
#include "garvel/piece/PgmParam.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "garvel/piece/PtGenMethod.h"

namespace {
constexpr float kTolerance = 0.00001f;
} // namespace

CPointF* CActionList::NewPoint(CPtGenMethod& method, CPointF* previous)
{
    m_lastPoint = nullptr;
    CDataManage* store = GetDM();
    const pgmParam* param = method.GetParam();
    if (!store || !param)
        return nullptr;
    // Without an offset the step shares the point it caught.
    if (method.GetKind() == pgmCapPt::Kind && std::fabs(param->dx) < kTolerance && std::fabs(param->dy) < kTolerance)
        return m_lastPoint = store->GetPoint(static_cast<const pgmCapPt*>(param)->ptId);
    CPointEvaluator::Place from{0, 0};
    if (previous)
        from = {previous->x(), previous->y()};
    float x = 0, y = 0;
    if (!CPointEvaluator::Evaluate(store, method, previous ? &from : nullptr, x, y))
        return nullptr;
    CPointF* pt = store->GetPM()->NewPoint();
    pt->x(x);
    pt->y(y);
    pt->EnableYard(0);
    return m_lastPoint = pt;
}
