/*
 * Builds a garment whose size table has the columns S, M, L and "...", with M as primary and base
 * size, and a store bound to it at size M. Helpers create points, lines and splines in that store
 * and capture what it saves as a byte string.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "garvel/foundation/Circle.h"
#include "garvel/foundation/DataManage.h"
#include "garvel/foundation/Line.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/foundation/Spline.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"

// A garment with sizes S, M (the base) and L, and the store of size M.
class StoreTest : public ::testing::Test
{
protected:
    StoreTest() : store(&garment)
    {
        CGrid* table = garment.GetSizeGrid();
        for (const char* size : {"S", "M", "L", "..."})
            table->AddColumn(size, 60);
        table->SetPrimary(false, "M");
        garment.GetActionList()->SetBaseSize("M");
        store.SetSize("M");
    }

    CPointF* Pt(float x, float y)
    {
        CPointF* p = store.GetPM()->NewPoint();
        p->x(x);
        p->y(y);
        return p;
    }

    CLine* Line(float x1, float y1, float x2, float y2) { return store.AddLine(Pt(x1, y1), Pt(x2, y2)); }

    CSpline* Spline(std::vector<std::pair<float, float>> pts)
    {
        CSpline* s = store.AddSpline();
        for (auto& p : pts)
            s->AddPoint(Pt(p.first, p.second));
        return s;
    }

    // Copies exactly GetLength bytes, so embedded zero bytes are kept in the string.
    static std::string Bytes(CMemFile& f) { return std::string(f.GetData(), size_t(f.GetLength())); }

    std::string SaveBlock(CDataManage& s)
    {
        CMemFile f;
        EXPECT_TRUE(s.Save(&f));
        return Bytes(f);
    }

    // Declared before store, so it is constructed first and its address is valid when the
    // constructor hands it to store.
    CGarment garment;
    CDataManage store;
};
