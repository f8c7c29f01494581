#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Line.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/garment/YardManage.h"
#include "garvel/garment/YardMethod.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/PgmAngleLen.h"
#include "garvel/piece/PgmCapObjLen.h"
#include "garvel/piece/PgmCapPt.h"
#include "garvel/piece/PgmDivider.h"
#include "garvel/piece/PgmFree.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "garvel/piece/PtGenMethod.h"
#include "tests/garvel/foundation/RecordBytes.h"
#include "tests/support/MessageBoxRecorder.h"

// Point methods and payloads of recorded steps, written the way the tools
// write them.
namespace Steps
{
inline CPtGenMethod Free(float x, float y)
{
    CPtGenMethod m;
    pgmFree* p = static_cast<pgmFree*>(m.SetKind(pgmFree::Kind));
    p->x = x;
    p->y = y;
    return m;
}

inline CPtGenMethod Caught(int pointId, float dx = 0, float dy = 0)
{
    CPtGenMethod m;
    pgmCapPt* p = static_cast<pgmCapPt*>(m.SetKind(pgmCapPt::Kind));
    p->ptId = pointId;
    p->dx = dx;
    p->dy = dy;
    return m;
}

// A per-size table for sizes S, M and L: row 0 holds one value per size.
inline CGrid SizeValues(float s, float m, float l)
{
    CGrid t;
    t.AddColumn("S", 60);
    t.AddColumn("M", 60)->SetAsPrimary(true);
    t.AddColumn("L", 60);
    t.AddRow("0", 20);
    t.SetAsFloat(0, 0, s);
    t.SetAsFloat(0, 1, m);
    t.SetAsFloat(0, 2, l);
    return t;
}

inline std::string Bytes(const CMemFile& f)
{
    return RecordBytes::Of(f);
}

// Type 1: the first corner, width and height expressions, their tables.
inline std::string Rect(const CPtGenMethod& corner, const wxString& width, const wxString& height,
                        const CGrid& widthTable, const CGrid& heightTable)
{
    CMemFile f;
    corner.Save(&f);
    f.Write(width);
    f.Write(height);
    widthTable.Save(&f);
    heightTable.Save(&f);
    return Bytes(f);
}

inline std::string Rect(float x, float y, const wxString& width, const wxString& height)
{
    return Rect(Free(x, y), width, height, SizeValues(0, 0, 0), SizeValues(0, 0, 0));
}

// Type 2: the two end methods.
inline std::string Line(const CPtGenMethod& a, const CPtGenMethod& b)
{
    CMemFile f;
    a.Save(&f);
    b.Save(&f);
    return Bytes(f);
}

inline std::string Line(float x1, float y1, float x2, float y2)
{
    return Line(Free(x1, y1), Free(x2, y2));
}

// Types 3 and 77: a template of stored positions, each with its method
// (kind 0: a plain control point at the stored position).
struct TemplateEntry
{
    float x, y;
    CPtGenMethod method;
};
inline std::string Template(const std::vector<TemplateEntry>& entries)
{
    CMemFile f;
    f.Write(int32_t(entries.size()));
    for (const TemplateEntry& e : entries)
    {
        f.Write(e.x);
        f.Write(e.y);
        e.method.Save(&f);
    }
    return Bytes(f);
}

// Type 9: object (or -1), point, new position.
inline std::string Offset(int objId, int ptId, const CPtGenMethod& to)
{
    CMemFile f;
    f.Write(int32_t(objId));
    f.Write(int32_t(ptId));
    to.Save(&f);
    return Bytes(f);
}

// Type 4: the ids to delete.
inline std::string Delete(std::initializer_list<int> ids)
{
    CMemFile f;
    f.Write(int32_t(ids.size()));
    for (int id : ids)
        f.Write(int32_t(id));
    return Bytes(f);
}

// Type 61.
inline std::string Point(float x, float y)
{
    CMemFile f;
    f.Write(x);
    f.Write(y);
    return Bytes(f);
}

// A table of one size as a record of that version holds it: column "M",
// its primary flag the byte given, and row "0" with the text. Versions
// before CGrid::VersionWithUnit carry no unit; from
// CGrid::VersionWithoutColumnType on, columns carry no data type.
inline std::string StoredTable(int32_t version, unsigned char primary = 1, const std::string& cell = "0.5")
{
    RecordBytes::Record r;
    r.Tag("SizeGridData").I32(version);
    if (version >= CGrid::VersionWithUnit)
        r.I32(UNIT_CM);
    r.I32(1);
    if (version < CGrid::VersionWithoutColumnType)
        r.U16(VAR_TEXT);
    r.Str("M").I32(60).U32(0).U8(primary);
    return r.I32(1).Str("0").I32(20).I32(1).Str(cell).U8(0).U32(0).bytes;
}

// A point at a length along object 5 from point 6 (kind 3) as stored: its
// direction flag the byte given, the length "1.5" and the table's bytes.
inline std::string StoredLength(unsigned char toStart, const std::string& table)
{
    RecordBytes::Record r;
    r.I32(pgmCapObjLen::Kind).F32(0).F32(0).I32(5).I32(6).U8(toStart).Str("1.5");
    return r.Raw(table).bytes;
}

// Puts a record after the last one as a stored history can hold it, without
// executing it (a step that failed when an earlier version recorded it, or
// one of a damaged file, say): the history is saved, the record written
// into its block and the block read back. The current index stays, or with
// current set the record becomes the current one, as in a file whose last
// step it is; the sizes keep what they hold.
inline void StoreRecord(CActionList* history, int type, const std::string& payload, bool current)
{
    CMemFile saved;
    ASSERT_TRUE(history->Save(&saved));
    const std::string block = Bytes(saved);
    const size_t head = 4 + std::string("RecordDataFlag").size() + 4;
    int32_t count = 0;
    std::memcpy(&count, block.data() + head, 4);
    size_t at = head + 4;
    for (int32_t i = 0; i < count; ++i)
    {
        int32_t size = 0;
        std::memcpy(&size, block.data() + at + 4, 4);
        at += 8 + size_t(size > 0 ? size : 0);
    }
    RecordBytes::Record edited;
    edited.Raw(block.substr(0, head)).I32(count + 1).Raw(block.substr(head + 4, at - head - 4));
    edited.I32(type).I32(int32_t(payload.size())).Raw(payload);
    if (current)
        edited.I32(count).Raw(block.substr(at + 4));
    else
        edited.Raw(block.substr(at));
    CMemFile file;
    RecordBytes::Attach(file, edited.bytes);
    ASSERT_TRUE(history->Load(&file));
}
} // namespace Steps

// A history block as older garments stored it: two records (dropped on
// reading), one point whose record keeps a position per size (S 0,5; M, the
// base, 1,5; L 2,5) and no objects, pieces or flags, then a rule block of
// one grading rule of the yards given (dropped too).
inline std::string OlderHistoryBlock(CYardManage* yards)
{
    CGrid positions;
    for (const char* size : {"S", "M", "L"})
        positions.AddColumn(size, 60);
    positions.SetPrimary(false, "M");
    positions.AddRow("x", 20);
    positions.AddRow("y", 20);
    for (int c = 0; c < 3; ++c)
    {
        positions.SetAsFloat(0, c, float(c));
        positions.SetAsFloat(1, c, 5);
    }
    CMemFile table;
    positions.Save(&table);
    CMemFile rule;
    CYardMethod(yards, 1).Save(&rule);
    RecordBytes::Record block;
    block.Str("RecordDataFlag").I32(1).I32(2);
    block.I32(2).I32(0).I32(61).I32(3).Raw("abc").I32(1); // two records, the stored index
    block.I32(1).I32(0).I32(1).I32(-1).Raw(RecordBytes::Of(table)).I32(0).I32(0).I32(0);
    block.I32(1).Raw(RecordBytes::Of(rule));
    return block.bytes;
}

// A parametric garment with sizes S, M (the base) and L, made new; the
// size table has a row "W" of 60, 64 and 68.
class HistoryTest : public ::testing::Test
{
protected:
    HistoryTest()
    {
        CGrid* table = garment.GetSizeGrid();
        for (const char* size : {"S", "M", "L", "..."})
            table->AddColumn(size, 60);
        table->SetPrimary(false, "M");
        table->AddRow("W", 20);
        table->SetAsFloat(0, 0, 60);
        table->SetAsFloat(0, 1, 64);
        table->SetAsFloat(0, 2, 68);
        history->GenNewData();
    }

    bool Add(int type, const std::string& payload)
    {
        return history->AddRecord(type, payload.data(), int(payload.size()));
    }

    // Puts a record after the last one as a stored history can hold it,
    // without executing it. The current index stays.
    void StoreRecord(int type, const std::string& payload) { Steps::StoreRecord(history, type, payload, false); }

    CDataManage* Store(const wxString& size = wxString()) const
    {
        return size.empty() ? history->GetDM() : history->GetDM(size);
    }

    // The objects of a size as "type:x1,y1-x2,y2" (ends of lines and
    // splines), in id order.
    static std::vector<std::string> Shapes(CDataManage* store)
    {
        std::vector<std::string> out;
        unsigned long cursor = 0;
        for (CDataObj* obj = store->GetFirstObject(cursor); obj; obj = store->GetNextObject(cursor))
        {
            const CPointF* a = obj->Point(0);
            const CPointF* b = obj->Point(obj->NumPoints() - 1);
            out.push_back(std::to_string(obj->GetType()) + ":" + Xy(a) + "-" + Xy(b));
        }
        return out;
    }
    static std::string Xy(const CPointF* p)
    {
        if (!p)
            return "?";
        // Angles of 90 degrees leave traces of their cosine.
        auto snap = [](float v) { return std::fabs(v) < 1e-5f ? 0.0 : double(v); };
        char text[64];
        snprintf(text, sizeof text, "%g,%g", snap(p->x()), snap(p->y()));
        return text;
    }

    static std::string SaveBlock(CDataManage* store)
    {
        CMemFile f;
        EXPECT_TRUE(store->Save(&f));
        return Steps::Bytes(f);
    }

    // Every object's line or spline, as a pointer of its kind.
    static CLine* AsLine(CDataObj* obj) { return obj && obj->IsLine() ? static_cast<CLine*>(obj) : nullptr; }

    CGarment garment;
    CActionList* history = garment.GetActionList();
};
