#pragma once

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/Line.h"
#include "garvel/drawing/Spline.h"
#include "garvel/garment/Garment.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PgmFree.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "garvel/piece/PtGenMethod.h"

// A new point of the store at (x, y).
inline CPointF* NewPointAt(CPointManage* pm, float x, float y)
{
    CPointF* p = pm->NewPoint();
    p->x(x);
    p->y(y);
    return p;
}

// A free point method at (x, y), as steps store their points.
inline CPtGenMethod FreePoint(float x, float y)
{
    CPtGenMethod m;
    pgmFree* p = static_cast<pgmFree*>(m.SetKind(pgmFree::Kind));
    p->x = x;
    p->y = y;
    return m;
}

// A size with n objects on a grid: dashed lines and small splines.
inline void FillStore(CDataManage& store, int n)
{
    CPointManage* pm = store.GetPM();
    auto pt = [pm](float x, float y) { return NewPointAt(pm, x, y); };
    for (int i = 0; i < n; ++i)
    {
        const float x = float(i % 50) * 4, y = float(i / 50) * 4;
        if (i % 2)
        {
            CSpline* s = store.AddSpline();
            s->AddPoint(pt(x, y));
            s->AddPoint(pt(x + 1, y + 1.5f));
            s->AddPoint(pt(x + 3, y));
        }
        else
            store.AddLine(pt(x, y), pt(x + 3, y + 3))->SetLineType(2);
    }
}
