/*
 * Resets a piece in hand: Empty clears its identity, piece and index, then calls NullMethod.
 */
#include "garvel/marker/CurMarkPiece.h"

void CURMARKPIECE::Empty()
{
    file.clear();
    size.clear();
    name.clear();
    mirrored = false;
    piece = nullptr;
    index = -1;
    NullMethod();
}

void CURMARKPIECE::NullMethod()
{
    method.waiting = false;
    method.flags = 0;
    method.angle = 0;
    method.contourId = 0;
}
