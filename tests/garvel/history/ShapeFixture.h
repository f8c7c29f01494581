/*
 * Builds byte payloads for shape and property steps by writing fields in a fixed order into a
 * CMemFile and turning it into a string with Steps::Bytes; the tests then pass these strings to
 * Add. Per-size value tables default to the empty one from Edits::NoTable. ShapeTest adds readers
 * on top of PieceTest for point positions, measurement rows and the set of point ids, plus a
 * helper that draws a free point through a type 61 step and returns its id.
 */
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "garvel/drawing/CutSlot.h"
#include "garvel/garment/Row.h"
#include "garvel/piece/PgmCapObjScale.h"
#include "tests/garvel/history/PieceFixture.h"

// Payloads of the circle, parallel, paste, linked-move, measurement,
// alignment and property steps, written the way the tools write them.
namespace Shapes
{
using Edits::NoTable;
using Edits::WriteIds;
using Edits::WriteNames;

// The tests join two of these pieces, an object id then a point count, to form a type 44 payload.
inline std::string Int(int32_t v)
{
    CMemFile f;
    f.Write(v);
    return Steps::Bytes(f);
}

// Type 40.
inline std::string Circle1(const CPtGenMethod& centre, const CPtGenMethod& on)
{
    // Reuses the line layout: the centre's point method, then the method of a point on the circle.
    return Steps::Line(centre, on);
}

// Type 41.
inline std::string Circle2(const CPtGenMethod& centre, const wxString& radius, const CGrid& table = NoTable())
{
    // The radius is an expression; the table's value for each size is added to it.
    CMemFile f;
    centre.Save(&f);
    f.Write(radius);
    table.Save(&f);
    return Steps::Bytes(f);
}

// Type 42.
inline std::string Cirque(int id1, bool end1, const wxString& d1, int id2, bool end2, const wxString& d2)
{
    // For each of the two objects: its id, which end, the distance expression and an empty table.
    CMemFile f;
    f.Write(int32_t(id1));
    f.Write(end1);
    f.Write(d1);
    NoTable().Save(&f);
    f.Write(int32_t(id2));
    f.Write(end2);
    f.Write(d2);
    NoTable().Save(&f);
    return Steps::Bytes(f);
}

// Type 48; without a count as older payloads are.
inline std::string Parallel(int id, int side, const wxString& distance, int count, bool withCount = true)
{
    // An older payload ends before the count; the refit test expects refit to append 4 bytes that
    // hold 1.
    CMemFile f;
    f.Write(int32_t(id));
    f.Write(int32_t(side));
    f.Write(distance);
    NoTable().Save(&f);
    if (withCount)
        f.Write(int32_t(count));
    return Steps::Bytes(f);
}

// Type 58.
inline std::string Welt(int a, int b, int base, int side, const wxString& width)
{
    CMemFile f;
    f.Write(int32_t(a));
    f.Write(int32_t(b));
    f.Write(int32_t(base));
    f.Write(int32_t(side));
    f.Write(width);
    NoTable().Save(&f);
    return Steps::Bytes(f);
}

// Type 51.
inline std::string JoinObjs(const std::vector<int>& ids, const std::vector<int>& points)
{
    // Object ids, then point ids; the tests pair them as source and target.
    CMemFile f;
    WriteIds(f, ids);
    WriteIds(f, points);
    return Steps::Bytes(f);
}

// Type 81 (the clipboard data): points with their increments per size,
// then object records.
struct PastePoint
{
    // dx and dy are the per-size increments of the point.
    float x, y, dx, dy;
};
struct PasteObject
{
    PasteObject(int t, std::vector<int> p) : type(t), points(std::move(p)) {}
    int type; // 1 line, 2 spline, 3 circle
    std::vector<int> points;
    float radius = 0;
    bool onlyUsePts = false;
    int lineType = 1;
    bool cut = false;
    bool colour = false;
    uint32_t rgb = 0;
    bool slot = false;
    CUTSLOT slotData;
    // When false, the optional field marker and roundEnds are left out, which writes the shorter
    // layout.
    bool tail = true; // the optional round-ends field
};
inline std::string Paste(const std::vector<PastePoint>& points, const std::vector<PasteObject>& objects)
{
    CMemFile f;
    f.Write(int32_t(points.size()));
    for (const PastePoint& p : points)
    {
        f.Write(p.x);
        f.Write(p.y);
        f.Write(p.dx);
        f.Write(p.dy);
    }
    f.Write(int32_t(objects.size()));
    for (const PasteObject& o : objects)
    {
        f.Write(int32_t(o.type));
        // Only a spline writes its point count. For the other types, points must hold exactly as
        // many ids as that type reads.
        if (o.type == 2)
            f.Write(int32_t(o.points.size()));
        for (int i : o.points)
            f.Write(int32_t(i));
        // The radius is written only for circles, and onlyUsePts only for splines.
        if (o.type == 3)
            f.Write(o.radius);
        if (o.type == 2)
            f.Write(o.onlyUsePts);
        f.Write(int32_t(o.lineType));
        f.Write(o.cut);
        f.Write(o.colour);
        // The colour's bits are stored as an int32.
        f.Write(int32_t(o.rgb));
        f.Write(o.slot);
        // The slot data is written whether or not slot is set.
        f.Write(int32_t(o.slotData.kind));
        f.Write(o.slotData.width);
        f.Write(o.slotData.sideDist);
        f.Write(o.slotData.startExt);
        f.Write(o.slotData.endExt);
        if (o.tail)
        {
            f.Write(OPTIONAL_FIELD_MARKER);
            f.Write(o.slotData.roundEnds);
        }
    }
    return Steps::Bytes(f);
}

// Types 67 and 68: the moves of points.
struct Move
{
    int point;
    float dx, dy;
};
inline void WriteMoves(CMemFile& f, const std::vector<Move>& moves)
{
    // A count, then the point, dx and dy of each move.
    f.Write(int32_t(moves.size()));
    for (const Move& m : moves)
    {
        f.Write(int32_t(m.point));
        f.Write(m.dx);
        f.Write(m.dy);
    }
}
inline std::string CopyConnect(const std::vector<int>& ids, const std::vector<Move>& moves)
{
    CMemFile f;
    WriteIds(f, ids);
    WriteMoves(f, moves);
    return Steps::Bytes(f);
}
inline std::string MirrorConnect(int a, int b, int axis1, int axis2, const std::vector<Move>& moves)
{
    CMemFile f;
    f.Write(int32_t(a));
    f.Write(int32_t(b));
    // The two axis ids follow the two objects being mirrored.
    f.Write(int32_t(axis1));
    f.Write(int32_t(axis2));
    WriteMoves(f, moves);
    return Steps::Bytes(f);
}

// Type 82: object ids, -10 (add what follows) and -20 (subtract it).
inline std::string MeasureLength(const wxString& name, const std::vector<int>& items)
{
    CMemFile f;
    f.Write(name);
    // The -10 and -20 markers are written in among the ids, in order.
    WriteIds(f, items);
    return Steps::Bytes(f);
}

// Type 83.
inline std::string Measure2Pt(const wxString& name, bool straight, const CPtGenMethod& a, const CPtGenMethod& b)
{
    CMemFile f;
    f.Write(name);
    f.Write(straight);
    a.Save(&f);
    b.Save(&f);
    return Steps::Bytes(f);
}

// Type 84.
inline std::string MeasureApeak(const wxString& name, const CPtGenMethod& point, int object)
{
    CMemFile f;
    f.Write(name);
    point.Save(&f);
    f.Write(int32_t(object));
    return Steps::Bytes(f);
}

// Type 72.
inline std::string HorzVert(const std::vector<int>& ids, const std::vector<wxString>& pieces, int ref,
                            bool horizontal)
{
    CMemFile f;
    WriteIds(f, ids);
    WriteNames(f, pieces);
    f.Write(int32_t(ref));
    f.Write(horizontal);
    return Steps::Bytes(f);
}

// Types 80 and 57: a value, then the ids; type 76: the parts first too.
inline std::string ValueIds(int32_t value, const std::vector<int>& ids)
{
    CMemFile f;
    f.Write(value);
    WriteIds(f, ids);
    return Steps::Bytes(f);
}

// Type 78.
inline std::string Ids(const std::vector<int>& ids)
{
    CMemFile f;
    WriteIds(f, ids);
    return Steps::Bytes(f);
}

// Point on a line or spline at a fraction of its length (kind 5).
inline CPtGenMethod OnObject(int id, float ratio)
{
    CPtGenMethod m;
    // SetKind returns the method's data, cast here to the kind-5 type; ratio is the fraction of
    // the object's length.
    pgmCapObjScale* p = static_cast<pgmCapObjScale*>(m.SetKind(pgmCapObjScale::Kind));
    p->objId = id;
    p->ratio = ratio;
    return m;
}
} // namespace Shapes

class ShapeTest : public PieceTest
{
protected:
    CPointF* Pt(int id, const wxString& size = wxString()) const { return Store(size)->GetPoint(id); }

    // The point's position as "x,y".
    std::string At(int id, const wxString& size = wxString()) const { return Xy(Pt(id, size)); }

    // The measurement row's value in a size; NaN without the row.
    float Measured(const wxString& name, const wxString& size = "M")
    {
        CRow* row = garment.GetSizeGrid()->GetRow(name);
        // NaN makes any comparison against a missing row fail instead of reading as 0.
        return row ? row->GetAsFloat(size) : NAN;
    }

    std::set<int> PointIds() const
    {
        std::set<int> out;
        unsigned long cursor = 0;
        CPointManage* points = Store()->GetPM();
        // Walks every point of the default store with the point manager's cursor.
        for (CPointF* pt = points->GetFirstPoint(cursor); pt; pt = points->GetNextPoint(cursor))
            out.insert(pt->GetID());
        return out;
    }

    // A free point drawn by type 61; its id.
    int FreePoint(float x, float y)
    {
        // EXPECT rather than ASSERT, so the test keeps running; without a last point the id is -1.
        EXPECT_TRUE(Add(61, Steps::Point(x, y)));
        CPointF* last = history->GetLastPoint();
        return last ? last->GetID() : -1;
    }
};
