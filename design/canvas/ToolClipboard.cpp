/*
 * Copies drawing objects to the clipboard as one binary block in the program's own format, and
 * reads such a block back. WriteBlock first writes a table of points, each with its position and
 * two grade values. It then writes the objects, which name their points by index into that table,
 * or by -1. CheckBlock walks a received block with the bounds-checked Reader and accepts it only
 * if every count, index and coordinate fits and no byte is left over. Put and Take move the block
 * to and from the clipboard under a custom data format.
 */
#include "design/canvas/ToolClipboard.h"

#include <locale.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/log.h>

#include "design/canvas/ClipboardWatch.h"
#include "garvel/drawing/Circle.h"
#include "garvel/drawing/CutSlot.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Line.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/YardManage.h"
#include "garvel/garment/YardMethod.h"
#include "garvel/piece/PointF.h"

namespace ToolClipboard
{
namespace {
// Object type codes as written in the block; CheckBlock refuses any other code.
enum
{
    kLine = 1,
    kSpline = 2,
    kCircle = 3
};

// The fewest bytes of a point record and of an object record (a curve of
// no points).
constexpr size_t kPointBytes = 16;
// As CheckBlock reads them: type, a spline's count and flag, line type, two flags, colour and slot
// flag, then 25 slot bytes (kind, four coordinates, marker and round-ends byte).
constexpr size_t kObjectBytes = 4 + 5 + 4 + 1 + 1 + 4 + 1 + 25;

// Reads the block front to back; every read is checked against the end.
class Reader
{
public:
    Reader(const char* data, size_t size) : m_data(data), m_left(size) {}
    size_t Left() const { return m_left; }

    // Copies raw bytes in host order and advances; when too few bytes are left, nothing is
    // consumed and the answer is false.
    template <typename T> bool Get(T& v)
    {
        if (m_left < sizeof(T))
            return false;
        std::memcpy(&v, m_data, sizeof(T));
        m_data += sizeof(T);
        m_left -= sizeof(T);
        return true;
    }
    bool Coordinate(float& v) { return Get(v) && CMathOp::IsCoordinate(v); }
    // A count of records each at least `bytes` long that the rest can hold.
    bool Count(size_t bytes, int32_t& n) { return Get(n) && n >= 0 && uint64_t(n) * bytes <= m_left; }
    // Valid indices run from -1 to points-1. A -1 is a point absent from the table and sets
    // missing, which then stays true for later reads.
    bool Index(int32_t points, bool& missing)
    {
        int32_t i = 0;
        if (!Get(i) || i < -1 || i >= points)
            return false;
        missing = missing || i == -1;
        return true;
    }

private:
    const char* m_data;
    size_t m_left;
};

// Opens the clipboard unless it is open already: then a copy or a paste
// waits on it further up (the toolkit waits for the clipboard's owner in a
// nested event loop), and a second opening is refused here, before the
// toolkit's assertion.
bool OpenClipboard()
{
    return !wxTheClipboard->IsOpened() && wxTheClipboard->Open();
}

// The point's position in the table that WriteBlock writes; -1 for a null point or for one not in
// the table.
int32_t IndexOf(const wxArrayInt& points, const CPointF* pt)
{
    if (!pt)
        return -1;
    const int i = points.Index(pt->GetID());
    return i == wxNOT_FOUND ? -1 : int32_t(i);
}
} // namespace

wxString FormatName()
{
    return wxS("Vestra_CAD_Data");
}

float GradeValue(const wxString& text)
{
    // The C locale is made once and kept, so '.' is the decimal separator whatever the user's
    // locale; if it cannot be made, every value reads as 0.
    static locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    const wxScopedCharBuffer bytes = text.utf8_str();
    const double v = c ? strtod_l(bytes.data(), nullptr, c) : 0.0;
    // Trailing text is ignored, and text that gives no coordinate yields 0: "1.5cm" gives 1.5,
    // "abc" gives 0.
    return CMathOp::IsCoordinate(v) ? float(v) : 0.0f;
}

bool WriteBlock(CDataManage* store, CGarment* garment, const wxArrayInt& ids, CMemFile& out)
{
    if (!store)
        return false;
    // Only ids that name objects are kept; the rest are skipped without notice.
    wxArrayInt objects;
    for (int id : ids)
        if (store->GetObject(id))
            objects.Add(id);
    wxArrayInt points;
    // The points of the kept objects form the table that the object records index into.
    store->GetObjsPts(objects, &points);

    out.Write(int32_t(points.size()));
    CYardManage rules(garment);
    for (int id : points)
    {
        const CPointF* pt = store->GetPoint(id);
        float gx = 0, gy = 0;
        // A point without a grade rule is written with grade values of 0.
        if (const CYardMethod* rule = pt ? rules.GenYard(pt) : nullptr)
        {
            gx = GradeValue(rule->GetX());
            gy = GradeValue(rule->GetY());
        }
        out.Write(pt ? pt->x() : 0.0f);
        out.Write(pt ? pt->y() : 0.0f);
        out.Write(gx);
        out.Write(gy);
    }
    rules.Destroy();

    out.Write(int32_t(objects.size()));
    for (int id : objects)
    {
        CDataObj* obj = store->GetObject(id);
        out.Write(int32_t(obj->GetType()));
        // The type-specific fields come first; a type outside the three codes writes none.
        switch (obj->GetType())
        {
        case kLine:
        {
            const CLine* line = static_cast<const CLine*>(obj);
            out.Write(IndexOf(points, line->GetPt1()));
            out.Write(IndexOf(points, line->GetPt2()));
            break;
        }
        case kCircle:
        {
            const CCircle* circle = static_cast<const CCircle*>(obj);
            out.Write(IndexOf(points, circle->GetPt()));
            out.Write(circle->GetR());
            break;
        }
        case kSpline:
        {
            const CSpline* spline = static_cast<const CSpline*>(obj);
            out.Write(int32_t(spline->GetPointCount()));
            for (int i = 0; i < spline->GetPointCount(); ++i)
                out.Write(IndexOf(points, spline->GetPoint(i)));
            out.Write(spline->IsOnlyUsePts());
            break;
        }
        default:
            break;
        }
        // The common tail of every record: line type, cut flag, own-colour flag, colour, slot
        // flag, then the slot itself.
        out.Write(int32_t(obj->GetLineType()));
        out.Write(obj->IsCut());
        out.Write(obj->IsColorEnabled());
        out.Write(uint32_t(obj->GetColor()));
        out.Write(obj->IsSlot());
        obj->GetSlot()->Save(&out);
    }
    // Success depends only on the memory file's failure state after all the writes.
    return !out.Failed();
}

bool CheckBlock(const char* data, size_t size, bool* missing)
{
    bool lost = false;
    if (missing)
        *missing = false;
    // A null pointer passes only with size 0, which then fails the first count read.
    if (!data && size)
        return false;
    Reader in(data, size);
    int32_t n = 0;
    // Each point needs 16 bytes, so a count the rest cannot hold fails at once: with 20 bytes left
    // after the count, n = 2 needs 32 and is refused.
    if (!in.Count(kPointBytes, n))
        return false;
    for (int32_t i = 0; i < n; ++i)
    {
        float v = 0;
        for (int k = 0; k < 4; ++k)
            if (!in.Coordinate(v))
                return false;
    }
    int32_t m = 0;
    // The object count is checked against the smallest record, so an oversized count fails before
    // the loop.
    if (!in.Count(kObjectBytes, m))
        return false;
    for (int32_t j = 0; j < m; ++j)
    {
        int32_t type = 0;
        if (!in.Get(type))
            return false;
        switch (type)
        {
        case kLine:
            if (!in.Index(n, lost) || !in.Index(n, lost))
                return false;
            break;
        case kCircle:
        {
            float radius = 0;
            if (!in.Index(n, lost) || !in.Coordinate(radius))
                return false;
            break;
        }
        case kSpline:
        {
            int32_t k = 0;
            bool only = false;
            // Each spline index takes 4 bytes.
            if (!in.Count(4, k))
                return false;
            for (int32_t i = 0; i < k; ++i)
                if (!in.Index(n, lost))
                    return false;
            if (!in.Get(only))
                return false;
            break;
        }
        default:
            return false;
        }
        int32_t lineType = 0, kind = 0;
        bool cut = false, ownColour = false, slot = false;
        uint32_t colour = 0;
        float v = 0;
        // These reads follow WriteBlock's common tail in order, and the slot's kind comes next.
        if (!in.Get(lineType) || !in.Get(cut) || !in.Get(ownColour) || !in.Get(colour) || !in.Get(slot) ||
            !in.Get(kind))
            return false;
        for (int k = 0; k < 4; ++k)
            if (!in.Coordinate(v))
                return false;
        // The copy writes the round-ends byte behind its marker, always.
        uint32_t marker = 0;
        bool round = false;
        if (!in.Get(marker) || marker != uint32_t(OPTIONAL_FIELD_MARKER) || !in.Get(round))
            return false;
    }
    // Any bytes left after the last record make the whole block invalid.
    if (in.Left() != 0)
        return false;
    // missing is reported only on success; a refused block leaves it false.
    if (missing)
        *missing = lost;
    return true;
}

bool Put(const CMemFile& block)
{
    // Toolkit log messages are silenced for the whole copy.
    wxLogNull quiet;
    if (!OpenClipboard())
        return false;
    // The clipboard takes ownership of this data object through SetData.
    wxCustomDataObject* object = new wxCustomDataObject(wxDataFormat(FormatName()));
    object->SetData(size_t(block.GetLength()), block.GetData());
    const bool put = wxTheClipboard->SetData(object);
    // Flush asks the clipboard to keep the data available after the program exits.
    wxTheClipboard->Flush();
    wxTheClipboard->Close();
    // CClipboardWatch::AskAll runs only after a successful put.
    if (put)
        CClipboardWatch::AskAll();
    return put;
}

bool Take(std::string& bytes)
{
    // bytes is cleared first, so every failure returns it empty.
    bytes.clear();
    wxLogNull quiet;
    if (!OpenClipboard())
        return false;
    const wxDataFormat format(FormatName());
    wxCustomDataObject object(format);
    // GetData is tried only when the clipboard offers this format.
    const bool got = wxTheClipboard->IsSupported(object.GetFormat()) && wxTheClipboard->GetData(object);
    wxTheClipboard->Close();
    if (!got)
        return false;
    // The bytes are only copied out here; CheckBlock is where they are validated.
    bytes.assign(static_cast<const char*>(object.GetData()), object.GetSize());
    return true;
}
} // namespace ToolClipboard
