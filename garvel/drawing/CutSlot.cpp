/*
 * Sets up, writes and reads a cut slot's record. Kind 0 always takes half the width as its side
 * distance. The round-ends flag follows an optional-field marker, and Load reads it only when the
 * marker is there.
 */
#include "garvel/drawing/CutSlot.h"

#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"

void CUTSLOT::Init(int k, float w, float side, float start, float end, bool round)
{
    kind = k;
    width = w;
    // Example: Init(0, 4, 9, …) stores sideDist 2 and ignores the 9; Init(1, 4, 9, …) keeps 9.
    sideDist = k == 0 ? w * 0.5f : side;
    startExt = start;
    endExt = end;
    roundEnds = round;
}

bool CUTSLOT::Save(CMemFile* file) const
{
    if (!file)
        return false;
    file->Write(kind);
    file->Write(width);
    file->Write(sideDist);
    file->Write(startExt);
    file->Write(endExt);
    file->Write(OPTIONAL_FIELD_MARKER);
    file->Write(roundEnds);
    return true;
}

bool CUTSLOT::Load(CMemFile* file)
{
    if (!file)
        return false;
    // Zeroed first, so a record without the marker loads with square ends.
    Zero();
    file->Read(kind);
    file->Read(width);
    file->Read(sideDist);
    file->Read(startExt);
    file->Read(endExt);
    if (file->ReadOptionalMarker())
        file->Read(roundEnds);
    return CMathOp::IsCoordinate(width) && CMathOp::IsCoordinate(sideDist) && CMathOp::IsCoordinate(startExt) &&
           CMathOp::IsCoordinate(endExt);
}
