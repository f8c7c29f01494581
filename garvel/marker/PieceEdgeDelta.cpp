/*
 * Reads and writes one edge-clearance record as file, name, edge and delta in that order; Load
 * fails when a read fails or the delta is not one CMathOp::IsCoordinate accepts.
 */
#include "garvel/marker/PieceEdgeDelta.h"

#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"

bool PIECEEDGEDELTA::Save(CMemFile* f) const
{
    if (!f)
        return false;
    f->Write(file);
    f->Write(name);
    f->Write(edge);
    f->Write(delta);
    return !f->Failed();
}

bool PIECEEDGEDELTA::Load(CMemFile* f)
{
    return f && f->Read(file) && f->Read(name) && f->Read(edge) && f->Read(delta) && CMathOp::IsCoordinate(delta);
}

void PIECEEDGEDELTA::Destroy()
{
    file.clear();
    name.clear();
    edge = -1;
    delta = 0;
}
