// Objects pasted from the clipboard, their points following the sizes, and
// the quarter turn of a whole size.
#include <algorithm>
#include <cmath>
#include <vector>

#include "garvel/drawing/Circle.h"
#include "garvel/drawing/CutSlot.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Line.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/foundation/Unit.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/garment/YardManage.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "garvel/history/PayloadRead.h"

namespace {
// This is minus a quarter turn in radians, applied both to every point and to each grain position.
constexpr float kQuarterTurn = -1.5707964f;

// A pasted point's position and its increment per size step.
struct PastedPoint
{
    float x, y, dx, dy;
};

// One decoded object record. Its point indexes are already checked against the point list by
// ReadIndexes.
struct PastedObject
{
    int32_t type = 0;
    std::vector<int32_t> points; // indexes into the point list
    float radius = 0;
    bool onlyUsePts = false;
    int32_t lineType = 0;
    bool cut = false;
    bool colorEnabled = false;
    int32_t colour = 0;
    bool slot = false;
    CUTSLOT slotData;
};

// Object type codes in the payload. Any other code still reads the common fields and is then
// skipped.
enum
{
    kPastedLine = 1,
    kPastedSpline = 2,
    kPastedCircle = 3
};

// A count of entries at least minBytes long each that the rest of the
// stream can hold.
bool ReadCount(CMemFile& file, int64_t minBytes, int32_t& n)
{
    return file.Read(n) && n >= 0 && int64_t(n) * minBytes <= Remaining(file);
}

// Each index must lie in the range from 0 up to pointCount minus 1, so the later lookups in made
// stay in range.
bool ReadIndexes(CMemFile& file, int32_t n, int32_t pointCount, std::vector<int32_t>& out)
{
    out.resize(size_t(n));
    for (int32_t& index : out)
        if (!file.Read(index) || index < 0 || index >= pointCount)
            return false;
    return true;
}

bool ReadObject(CMemFile& file, int32_t pointCount, PastedObject& obj)
{
    if (!file.Read(obj.type))
        return false;
    switch (obj.type)
    {
    case kPastedLine:
        if (!ReadIndexes(file, 2, pointCount, obj.points))
            return false;
        break;
    case kPastedCircle:
        if (!ReadIndexes(file, 1, pointCount, obj.points) || !file.Read(obj.radius) ||
            !CMathOp::IsCoordinate(obj.radius))
            return false;
        break;
    case kPastedSpline:
    {
        int32_t k = 0;
        // Each spline index takes 4 bytes, which bounds the count against what remains.
        if (!ReadCount(file, 4, k) || !ReadIndexes(file, k, pointCount, obj.points) || !file.Read(obj.onlyUsePts))
            return false;
        break;
    }
    default:
        break;
    }
    CUTSLOT& s = obj.slotData;
    if (!file.Read(obj.lineType) || !file.Read(obj.cut) || !file.Read(obj.colorEnabled) || !file.Read(obj.colour) ||
        !file.Read(obj.slot) || !file.Read(s.kind) || !file.Read(s.width) || !file.Read(s.sideDist) ||
        !file.Read(s.startExt) || !file.Read(s.endExt))
        return false;
    if (!CMathOp::IsCoordinate(s.width) || !CMathOp::IsCoordinate(s.sideDist) || !CMathOp::IsCoordinate(s.startExt) ||
        !CMathOp::IsCoordinate(s.endExt))
        return false;
    // Older data ends the record here: straight slot ends.
    s.roundEnds = false;
    // When the next 4 bytes are not the marker, the stream steps back so that those bytes start
    // the next record.
    if (Remaining(file) >= 4)
    {
        int32_t marker = 0;
        if (!file.Read(marker))
            return false;
        if (marker == OPTIONAL_FIELD_MARKER)
        {
            if (!file.Read(s.roundEnds))
                return false;
        }
        else
            file.SeekFromCurrent(-4);
    }
    return true;
}
} // namespace

bool CActionList::DoPaste(RECORD* record)
{
    CMemFile file;
    CDataManage* store = GetDM();
    if (!store || !OpenPayload(record, file))
        return false;

    // The whole payload is read and checked before anything is made.
    int32_t n = 0;
    // Each point takes 16 bytes: four floats.
    if (!ReadCount(file, 16, n))
        return false;
    std::vector<PastedPoint> points(static_cast<size_t>(n));
    for (PastedPoint& p : points)
        if (!file.Read(p.x) || !file.Read(p.y) || !file.Read(p.dx) || !file.Read(p.dy) ||
            !CMathOp::IsCoordinate(p.x, p.y) || !CMathOp::IsCoordinate(p.dx, p.dy))
            return false;
    int32_t m = 0;
    // A record holds at least its type code and common fields.
    if (!ReadCount(file, 35, m))
        return false;
    std::vector<PastedObject> objects(static_cast<size_t>(m));
    for (PastedObject& obj : objects)
        if (!ReadObject(file, n, obj))
            return false;
    // Bytes beyond the last record are not data we know.
    if (Remaining(file) != 0)
        return false;

    // Sizes after the base size move the points by their increments, sizes
    // before it against them.
    float k = 0;
    if (CGarment* garment = GetGarment())
    {
        const int current = garment->GetSizeGrid()->GetColumnIndex(m_curSize);
        const int base = garment->GetSizeGrid()->GetColumnIndex(m_baseSize);
        // For example, with the base in column 2 and the current size in column 4, k is 2, so each
        // point moves by twice its increment. Column 0 would give -2. A size not in the table
        // gives k = 0.
        if (current >= 0 && base >= 0)
            k = float(current - base);
    }
    // The group lands 1 cm right of what the size shows, level with its
    // lowest point; with nothing shown it stays where it was copied.
    float offsetX = 0, offsetY = 0;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!points.empty() && store->GetBoundBox(true, x1, y1, x2, y2))
    {
        float minX = points[0].x, minY = points[0].y;
        for (const PastedPoint& p : points)
        {
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
        }
        offsetX = CUnit::CMTo(1, store->GetUnit()) + x2 - minX;
        // For example, with 1 cm equal to 10 units, box right edge 50 and leftmost pasted x 10,
        // offsetX is 50, so the leftmost point lands at 60.
        offsetY = y1 - minY;
    }
    std::vector<CPointF*> made;
    made.reserve(points.size());
    for (const PastedPoint& p : points)
    {
        const float x = p.x + k * p.dx + offsetX;
        const float y = p.y + k * p.dy + offsetY;
        // A point that fails here ends the step, but the points made before it stay.
        if (!CMathOp::IsCoordinate(x, y))
            return false;
        CPointF* pt = store->GetPM()->NewPoint();
        pt->x(x);
        pt->y(y);
        made.push_back(pt);
    }

    for (const PastedObject& obj : objects)
    {
        CDataObj* added = nullptr;
        switch (obj.type)
        {
        case kPastedLine:
            added = store->AddLine(made[size_t(obj.points[0])], made[size_t(obj.points[1])]);
            break;
        case kPastedCircle:
            added = store->AddCircle(made[size_t(obj.points[0])], obj.radius);
            break;
        case kPastedSpline:
        {
            CSpline* spline = store->AddSpline();
            for (int32_t index : obj.points)
                spline->AddPoint(made[size_t(index)]);
            spline->OnlyUsePts(obj.onlyUsePts);
            added = spline;
            break;
        }
        default:
            break;
        }
        // Objects of unknown type make nothing and take no properties.
        if (!added)
            continue;
        added->SetLineType(obj.lineType);
        added->EnableCut(obj.cut);
        added->EnableColor(obj.colorEnabled);
        added->SetColor(uint32_t(obj.colour));
        added->Slot(obj.slot);
        // The slot data is copied only when the slot is enabled.
        if (obj.slot)
            *added->GetSlot() = obj.slotData;
        added->SetGenIndex(m_curIndex);
    }
    return true;
}

// Every point turns a quarter about the centre of all points' bounding box. Each piece's grain and
// sew edge follow, and the yard layout turns only in the base size.
bool CActionList::DoRotate90(RECORD*)
{
    CDataManage* store = GetDM();
    if (!store)
        return true;
    CPointManage* points = store->GetPM();
    unsigned long cursor = 0;
    bool any = false;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    for (CPointF* pt = points->GetFirstPoint(cursor); pt; pt = points->GetNextPoint(cursor))
    {
        if (!any)
        {
            x1 = x2 = pt->x();
            y1 = y2 = pt->y();
            any = true;
        }
        x1 = std::min(x1, pt->x());
        y1 = std::min(y1, pt->y());
        x2 = std::max(x2, pt->x());
        y2 = std::max(y2, pt->y());
    }
    // With no points the centre stays 0,0 and the second loop does nothing.
    const float cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    for (CPointF* pt = points->GetFirstPoint(cursor); pt; pt = points->GetNextPoint(cursor))
        pt->Rotate(cx, cy, kQuarterTurn);

    const bool base = m_curSize == m_baseSize;
    for (const auto& entry : store->GetPieces())
    {
        CPiece* piece = entry.second;
        if (base && GetYM())
            GetYM()->RotatePieceYard(piece, -90);
        float gx = 0, gy = 0;
        piece->GetGrainPos(gx, gy);
        // The grain position turns about the origin, not the drawing's centre, and the grain angle
        // drops by 90 degrees.
        CMathOp::Rotate(gx, gy, kQuarterTurn, 0.0f, 0.0f);
        piece->SetGrainPos(gx, gy);
        piece->SetGrainAngle(piece->GetGrainAngle() - 90);
        UpdateSewEdge(piece);
    }
    return true;
}
