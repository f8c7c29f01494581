#pragma once

// What the targets of the per-size store share: the garment the stores
// belong to, a store holding something of every kind, the promise every
// accepted block keeps, and a pass over the geometry so that whatever a
// reader let through meets the curve library.

#include <cmath>
#include <string>
#include <vector>

#include "garvel/drawing/Circle.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Line.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "garvel/piece/PolylineF.h"
#include "output/PolylineFArray.h"
#include "tests/fuzz/FuzzStream.h"

// Sizes S, M (the base) and L; the stores of the targets are of size M.
inline CGarment& FuzzGarment()
{
    static CGarment* garment = [] {
        CGarment* g = new CGarment;
        for (const char* size : {"S", "M", "L"})
            g->GetSizeGrid()->AddColumn(size, 60);
        g->GetSizeGrid()->SetPrimary(false, "M");
        g->GetActionList()->SetBaseSize("M");
        return g;
    }();
    return *garment;
}

inline CPointF* FuzzPoint(CDataManage& store, float x, float y)
{
    CPointF* p = store.GetPM()->NewPoint();
    p->x(x);
    p->y(y);
    return p;
}

// Objects 1 to 5 (lines, a spline, a slotted line, a circle) on shared
// points, a free point and a piece "Front" of the first four.
inline void FuzzPopulate(CDataManage& store)
{
    CPointF* a = FuzzPoint(store, 0, 0);
    CPointF* b = FuzzPoint(store, 10, 0);
    CPointF* c = FuzzPoint(store, 10, 8);
    CPointF* d = FuzzPoint(store, 0, 8);
    store.AddLine(a, b)->SetLineType(2);
    store.AddLine(b, c)->EnableCut(true);
    CSpline* curve = store.AddSpline();
    curve->AddPoint(c);
    curve->AddPoint(FuzzPoint(store, 5, 10));
    curve->AddPoint(d);
    CLine* left = store.AddLine(d, a);
    left->GetSlot()->Init(2, 0.3f, 0.1f, 0.5f, 0.5f, true);
    left->Slot(true);
    store.AddCircle(FuzzPoint(store, 5, 4), 1.5f)->EnableColor(true);
    FuzzPoint(store, 20, 20);
    CPiece* piece = store.AddPiece("Front");
    for (int id = 1; id <= 4; ++id)
        piece->AddObject(CPiece::FRAME, id);
    piece->AddObject(CPiece::INNER, 5);
}

inline std::string FuzzBlockOf(CDataManage& store)
{
    CMemFile f;
    FUZZ_CHECK(store.Save(&f) && !f.Failed());
    return StreamBytes(f);
}

inline bool FuzzIsEmpty(const CDataManage& store)
{
    return store.GetObjectCount() == 0 && store.GetPieceCount() == 0 && store.GetPM()->GetPointCount() == 0;
}

// What a store promises once it took something: every point is model
// geometry, and its block loads again and saves to the same bytes.
inline void FuzzCheckStore(CDataManage& store)
{
    unsigned long cursor = 0;
    for (CPointF* pt = store.GetPM()->GetFirstPoint(cursor); pt; pt = store.GetPM()->GetNextPoint(cursor))
        FUZZ_CHECK(CMathOp::IsCoordinate(pt->x(), pt->y()));
    const std::string once = FuzzBlockOf(store);
    CDataManage again(&FuzzGarment());
    CMemFile f;
    FillStream(f, once);
    FUZZ_CHECK(again.Load(&f));
    FUZZ_CHECK(FuzzBlockOf(again) == once);
}

// Outlines, lengths, paths, waves and crossings of the objects, and the
// contours of the pieces.
inline void FuzzExerciseGeometry(CDataManage& store)
{
    std::vector<CDataObj*> some;
    unsigned long cursor = 0;
    for (CDataObj* obj = store.GetFirstObject(cursor); obj; obj = store.GetNextObject(cursor))
    {
        obj->GenData(true, false);
        float x1, y1, x2, y2;
        obj->GetBoundBox(x1, y1, x2, y2);
        const float length = obj->GetLength();
        CPolylineF path;
        path.FromVector(obj);
        if (std::isfinite(length) && length > 0)
        {
            CPolylineFArray waves;
            path.MakeWaveLine(&waves, length / 4);
        }
        if (some.size() < 6)
            some.push_back(obj);
    }
    for (size_t i = 0; i < some.size(); ++i)
        for (size_t j = i + 1; j < some.size(); ++j)
        {
            float x, y;
            some[i]->Cross(some[j], x, y, true);
        }
    for (const auto& entry : store.GetPieces())
    {
        double* contour = nullptr;
        entry.second->GetContour(true, 1, &contour);
        delete[] contour;
        entry.second->GetArea();
        entry.second->GetPerimeter();
    }
}
