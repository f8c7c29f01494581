#pragma once

#include "garvel/marker/ObjectArray.h"
#include "garvel/marker/PieceData.h"

// Marker-side pieces held by copy (the array owns them).
class CPieceDataArray : public CObjectArray<CPieceData>
{
};

// Marker-side pieces that belong to someone else.
class CPieceDataArrayPtr : public CPointerArray<CPieceData>
{
};
