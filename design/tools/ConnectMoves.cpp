#include "design/tools/ConnectMoves.h"

#include <cmath>

#include "design/canvas/CatchPoint.h"
#include "design/canvas/DesignWnd.h"
#include "design/tools/StepPayload.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/piece/PointF.h"

CDataObj* CConnectMoves::PickObject(CDesignWnd* canvas, int pressX, int pressY, int releaseX, int releaseY)
{
    const int id = ::PickObject(canvas, pressX, pressY, releaseX, releaseY);
    CDataObj* object = id >= 0 ? canvas->GetDM()->GetObject(id) : nullptr;
    return IsLineOrSpline(object) ? object : nullptr;
}

CPointF* CConnectMoves::PointAt(CDesignWnd* canvas, int px, int py, const CPointF* excluded)
{
    CDataManage* data = canvas ? canvas->GetDM() : nullptr;
    float x = float(px), y = float(py);
    if (!data || !canvas->ScreenToModel(x, y))
        return nullptr;
    const float dist = CCatchPoint::GetCatchDist(canvas);
    return excluded ? data->HitPointExclude(canvas->IsShowBase(), excluded, x, y, dist)
                    : data->HitPoint(canvas->IsShowBase(), x, y, dist);
}

std::vector<CConnectMoves::Move> CConnectMoves::Compare(CDataObj* object, CMemFile& snapshot)
{
    std::vector<Move> moves;
    if (!object || !object->GetDM() || snapshot.GetLength() == 0)
        return moves;
    CDataManage scratch(object->GetDM()->GetGarment());
    snapshot.SeekToBegin();
    const bool read = scratch.LoadObjects(&snapshot);
    CDataObj* before = read ? scratch.GetObject(object->GetID()) : nullptr;
    if (!before || before->NumPoints() != object->NumPoints())
        return moves;
    for (int i = 0; i < object->NumPoints(); ++i)
    {
        const CPointF* now = object->Point(i);
        const CPointF* was = before->Point(i);
        if (!now || !was)
            continue;
        const float dx = now->x() - was->x(), dy = now->y() - was->y();
        if (std::fabs(dx) >= SamePointTolerance || std::fabs(dy) >= SamePointTolerance)
            moves.push_back({now->GetID(), dx, dy});
    }
    return moves;
}

void CConnectMoves::PutBack(CDataManage* data, CMemFile& snapshot)
{
    if (snapshot.GetLength() == 0)
        return;
    if (data)
    {
        snapshot.SeekToBegin();
        data->LoadObjects(&snapshot);
    }
    snapshot.Destroy();
}

void CConnectMoves::Write(CStepPayload& payload, const std::vector<Move>& moves)
{
    payload.Int(int32_t(moves.size()));
    for (const Move& move : moves)
        payload.Int(move.pointId).Float(move.dx).Float(move.dy);
}
