/*
 * Writes and reads one placement record field by field, and Load reads in exactly the order Save
 * writes. A failed read stops Load at once, before any geometry check.
 */
#include "garvel/marker/PieceMarkMethod.h"

#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"

bool PIECEMARKMETHOD::Save(CMemFile* f) const
{
    if (!f)
        return false;
    f->Write(flags);
    f->Write(angle);
    f->Write(x);
    f->Write(y);
    f->Write(waiting);
    f->Write(contourId);
    f->Write(label);
    f->Write(labelAngle);
    f->Write(labelDx);
    f->Write(labelDy);
    // Write failures show only through Failed afterwards, so every field is attempted first.
    return !f->Failed();
}

bool PIECEMARKMETHOD::Load(CMemFile* f)
{
    if (!f)
        return false;
    if (!(f->Read(flags) && f->Read(angle) && f->Read(x) && f->Read(y) && f->Read(waiting) &&
          f->Read(contourId) && f->Read(label) && f->Read(labelAngle) && f->Read(labelDx) && f->Read(labelDy)))
        return false;
    // A place or turn beyond any model number is damage, not a lay.
    return CMathOp::IsCoordinate(x, y) && CMathOp::IsCoordinate(angle, labelAngle) &&
           CMathOp::IsCoordinate(labelDx, labelDy);
}
