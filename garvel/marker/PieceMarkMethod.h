#pragma once

#include <cstdint>

#include <wx/string.h>

#include "garvel/GarvelExport.h"
#include "garvel/marker/ObjectArray.h"

class CMemFile;

// How one instance of a piece lies in a marker: the transform bits
// (TurnFlag, HorzMirrorFlag, VertMirrorFlag), the turn in degrees, and where
// the centre of the instance's box lies, in cm; a parked instance waits
// beyond the marker's end. The label is free text shown on the instance.
struct GARVEL_API PIECEMARKMETHOD
{
    static constexpr uint8_t TurnFlag = 1;
    static constexpr uint8_t HorzMirrorFlag = 2;
    static constexpr uint8_t VertMirrorFlag = 4;
    // What the record takes at least: an empty label.
    static constexpr int MinRecordSize = 34;

    bool waiting = false;
    int32_t contourId = 0;
    uint8_t flags = 0;
    float angle = 0;
    float x = 0;
    float y = 0;
    wxString label;
    float labelAngle = 0;
    float labelDx = 0;
    float labelDy = 0;

    // Flags, angle, x, y, then waiting and the contour id, then the label
    // with its angle and offsets. False without a stream or when it fails;
    // Load also when a place, turn or label offset is not model geometry
    // (CMathOp::IsCoordinate).
    bool Save(CMemFile* f) const;
    bool Load(CMemFile* f);
};

class CPieceMarkMethodArray : public CObjectArray<PIECEMARKMETHOD>
{
};
