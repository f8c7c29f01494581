#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "garvel/drawing/Circle.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/Line.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/drawing/Spline.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "tests/garvel/foundation/RecordBytes.h"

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

    // A new point of the store s, or of the fixture's store.
    static CPointF* Pt(CDataManage& s, float x, float y)
    {
        CPointF* p = s.GetPM()->NewPoint();
        p->x(x);
        p->y(y);
        return p;
    }
    CPointF* Pt(float x, float y) { return Pt(store, x, y); }

    // A line between two new points of the store s, or of the fixture's store.
    static CLine* Line(CDataManage& s, float x1, float y1, float x2, float y2)
    {
        return s.AddLine(Pt(s, x1, y1), Pt(s, x2, y2));
    }
    CLine* Line(float x1, float y1, float x2, float y2) { return Line(store, x1, y1, x2, y2); }

    CSpline* Spline(std::vector<std::pair<float, float>> pts)
    {
        CSpline* s = store.AddSpline();
        for (auto& p : pts)
            s->AddPoint(Pt(p.first, p.second));
        return s;
    }

    static std::string Bytes(const CMemFile& f) { return RecordBytes::Of(f); }

    std::string SaveBlock(CDataManage& s)
    {
        CMemFile f;
        EXPECT_TRUE(s.Save(&f));
        return Bytes(f);
    }

    CGarment garment;
    CDataManage store;
};
