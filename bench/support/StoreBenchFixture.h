#pragma once

#include <vector>

#include "garvel/drawing/Circle.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/Line.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Garment.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PgmFree.h"
#include "garvel/piece/Piece.h"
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

// Records the step of a line (type 2) from (x1, y1) to (x2, y2) between two
// free points; false when the history refuses it.
inline bool AddFreeLine(CActionList* history, float x1, float y1, float x2, float y2)
{
    CMemFile f;
    FreePoint(x1, y1).Save(&f);
    FreePoint(x2, y2).Save(&f);
    return history->AddRecord(2, f.GetData(), int(f.GetLength()));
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

// One size of a garment of 2,000 objects: 40 pieces of 40 outline objects
// (lines and bulging splines round a rectangle, sharing their corner points)
// in a grid of 8 by 5, and 400 free lines, splines and circles over the same
// ground. Sizes grow by 3% each from size 0, as graded sizes do.
inline void FillGarmentSize(CDataManage& store, int sizeIndex)
{
    CPointManage* pm = store.GetPM();
    const float k = 1 + 0.03f * float(sizeIndex);
    auto pt = [pm, k](float x, float y) { return NewPointAt(pm, x * k, y * k); };
    for (int p = 0; p < 40; ++p)
    {
        const float ox = float(p % 8) * 40, oy = float(p / 8) * 50;
        wxString name;
        name.Printf("P%02d", p);
        CPiece* piece = store.AddPiece(name);
        // 40 corners round a 30 by 40 rectangle, ten to a side.
        std::vector<CPointF*> corners;
        for (int i = 0; i < 40; ++i)
        {
            const int side = i / 10, at = i % 10;
            const float t = float(at) / 10;
            const float x = side == 0 ? 30 * t : side == 1 ? 30 : side == 2 ? 30 * (1 - t) : 0;
            const float y = side == 0 ? 0 : side == 1 ? 40 * t : side == 2 ? 40 : 40 * (1 - t);
            corners.push_back(pt(ox + 5 + x, oy + 5 + y));
        }
        for (int i = 0; i < 40; ++i)
        {
            CPointF* a = corners[size_t(i)];
            CPointF* b = corners[size_t((i + 1) % 40)];
            CDataObj* obj = nullptr;
            if (i % 2)
            {
                CSpline* s = store.AddSpline();
                s->AddPoint(a);
                const float mx = (a->x() + b->x()) / 2, my = (a->y() + b->y()) / 2;
                s->AddPoint(pt(mx / k + 0.4f, my / k - 0.4f));
                s->AddPoint(b);
                obj = s;
            }
            else
                obj = store.AddLine(a, b);
            piece->AddObject(CPiece::FRAME, obj);
        }
    }
    for (int i = 0; i < 400; ++i)
    {
        const float x = float((i * 37) % 320) + 0.5f, y = float((i * 53) % 250) + 0.5f;
        if (i % 4 == 0)
            store.AddCircle(pt(x, y), 1.5f * k);
        else if (i % 4 == 1)
        {
            CSpline* s = store.AddSpline();
            s->AddPoint(pt(x, y));
            s->AddPoint(pt(x + 2, y + 3));
            s->AddPoint(pt(x + 5, y + 1));
        }
        else
            store.AddLine(pt(x, y), pt(x + 6, y + 2));
    }
}
