/*
 * Converts, writes and reads one seam-allowance section record. Save and LoadFields share one
 * field order, and the corner distance is present only for shapes other than APEAK. Load then
 * reads the step index, while LoadCad1 has none and skips a per-size table instead.
 */
#include "garvel/piece/MulEdge.h"

#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Grid.h"

void MULEDGE::ChangeUnit(UNIT from, UNIT to)
{
    startPos = CUnit::FromTo(from, to, startPos);
    cornerDist = CUnit::FromTo(from, to, cornerDist);
    edgeWidth = CUnit::FromTo(from, to, edgeWidth);
    // A proportional length is a fraction, not a length, so it has no unit to convert.
    if (!scale)
        edgeLength = CUnit::FromTo(from, to, edgeLength);
}

bool MULEDGE::Save(CMemFile* file) const
{
    if (!file)
        return false;
    file->Write(edgeId);
    file->Write(fromStart);
    file->Write(startPos);
    file->Write(cornerType);
    if (cornerType != APEAK)
        file->Write(cornerDist);
    file->Write(edgeWidth);
    file->Write(scale);
    file->Write(edgeLength);
    file->Write(stepIndex);
    return true;
}

bool MULEDGE::LoadFields(CMemFile* file)
{
    // Reset first, so that an APEAK record leaves cornerDist at its default of 0.
    Init();
    bool ok = file->Read(edgeId) && file->Read(fromStart) && file->Read(startPos) && file->Read(cornerType);
    if (ok && cornerType != APEAK)
        ok = file->Read(cornerDist);
    ok = ok && file->Read(edgeWidth) && file->Read(scale) && file->Read(edgeLength);
    return ok && CMathOp::IsCoordinate(startPos) && CMathOp::IsCoordinate(cornerDist) &&
           CMathOp::IsCoordinate(edgeWidth) && CMathOp::IsCoordinate(edgeLength);
}

bool MULEDGE::Load(CMemFile* file)
{
    if (!file || !LoadFields(file))
        return false;
    return file->Read(stepIndex);
}

bool MULEDGE::LoadCad1(CMemFile* file)
{
    if (!file || !LoadFields(file))
        return false;
    stepIndex = -1;
    if (!scale)
    {
        CGrid dropped;
        // Read only to move the stream past the table.
        if (!dropped.Load(file))
            return false;
    }
    return true;
}
