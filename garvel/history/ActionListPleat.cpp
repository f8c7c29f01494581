// Pleats along lines drawn across a piece.
#include <cmath>

#include "garvel/drawing/DataManage.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Grid.h"
#include "garvel/garment/Row.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/Piece.h"
#include "garvel/history/PayloadRead.h"

namespace {
// Values whose magnitude is below this count as zero: a pleat with both lengths at zero is
// refused, and a zero depth or length never takes its table's offset.
constexpr float kTolerance = 0.00001f;

} // namespace

// With refit set, the payload is parsed, its three tables repaired and the record rewritten
// without touching the drawing. Otherwise the pleat is applied to the named piece and the drawn
// lines are removed.
bool CActionList::DoPlait(RECORD* record, bool refit)
{
    CMemFile file;
    float lengthA = 0, lengthB = 0, depth = 0;
    CGrid tableA, tableB, depthTable;
    int32_t type = 0, folds = 0, n = 0;
    bool swap = false, inner = false, smoothA = false, smoothB = false, counterclockwise = false;
    wxString name;
    // Each line entry is an int32 id followed by a bool. The check counts five bytes per entry, so
    // a count larger than the bytes left is refused before any array grows.
    if (!OpenPayload(record, file) || !file.Read(lengthA) || !tableA.Load(&file) || !file.Read(lengthB) ||
        !tableB.Load(&file) || !file.Read(type) || !file.Read(depth) || !depthTable.Load(&file) ||
        !file.Read(folds) || !file.Read(swap) || !file.Read(inner) || !file.Read(smoothA) || !file.Read(smoothB) ||
        !file.Read(counterclockwise) || !ReadText(file, name) || !file.Read(n) || n < 0 ||
        int64_t(n) * 5 > Remaining(file))
        return false;
    wxArrayInt lines, fromStart;
    for (int32_t i = 0; i < n; ++i)
    {
        int32_t id = -1;
        bool start = false;
        if (!file.Read(id) || !file.Read(start))
            return false;
        lines.Add(id);
        fromStart.Add(start ? 1 : 0);
    }
    if (refit)
    {
        RepairTable(tableA);
        RepairTable(tableB);
        RepairTable(depthTable);
        // Fields are written in exactly the order they are read above, because the same reader
        // parses the rewritten record on the next run.
        CMemFile out;
        out.Write(lengthA);
        tableA.Save(&out);
        out.Write(lengthB);
        tableB.Save(&out);
        out.Write(type);
        out.Write(depth);
        depthTable.Save(&out);
        out.Write(folds);
        out.Write(swap);
        out.Write(inner);
        out.Write(smoothA);
        out.Write(smoothB);
        out.Write(counterclockwise);
        out.Write(name);
        out.Write(n);
        for (size_t i = 0; i < lines.GetCount(); ++i)
        {
            out.Write(int32_t(lines[i]));
            // The direction flag is kept as 1 or 0 in an int array and is written back as a bool,
            // so it keeps the same form as when it was read.
            out.Write(fromStart[i] != 0);
        }
        ReplacePayload(record, out);
        return true;
    }
    CDataManage* store = GetDM();
    CPiece* piece = store ? store->GetPiece(name) : nullptr;
    if (!piece || lines.IsEmpty() || (std::fabs(lengthA) < kTolerance && std::fabs(lengthB) < kTolerance))
        return false;
    // A value of 0 stays 0 in every size.
    for (auto entry : {std::make_pair(&depth, &depthTable), std::make_pair(&lengthA, &tableA),
                       std::make_pair(&lengthB, &tableB)})
        if (std::fabs(*entry.first) >= kTolerance)
            *entry.first += TableValue(*entry.second);
    // Adding a table value can overflow or carry a non-finite entry, and such a value must not
    // reach the piece.
    if (!std::isfinite(depth) || !std::isfinite(lengthA) || !std::isfinite(lengthB))
        return false;
    bool ok = false;
    // A fold count of 1 gives a single pleat and 2 or 3 a double one. Any other count leaves ok
    // false, but the lines below are still deleted.
    if (folds == 1)
        ok = piece->SinglePlait(type, depth, lengthA, lengthB, swap, inner, counterclockwise, smoothA, smoothB, &lines,
                                &fromStart);
    else if (folds == 2 || folds == 3)
        ok = piece->DoublePlait(type, depth, lengthA, lengthB, swap, inner, counterclockwise, smoothA, smoothB,
                                &lines, &fromStart);
    // The drawn lines are deleted whether or not the pleat succeeded.
    for (size_t i = 0; i < lines.GetCount(); ++i)
        store->DeleteObject(lines[i]);
    return ok;
}
