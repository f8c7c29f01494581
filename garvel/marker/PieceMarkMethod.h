#pragma once

#include <cstdint>

#include <wx/string.h>

#include "garvel/marker/ObjectArray.h"

// How one instance of a piece lies in a marker: the transform bits
// (TurnFlag, HorzMirrorFlag, VertMirrorFlag), the turn in degrees, and where
// the centre of the instance's box lies, in cm; a parked instance waits
// beyond the marker's end. The label is free text shown on the instance.
struct PIECEMARKMETHOD
{
    static constexpr uint8_t TurnFlag = 1;
    static constexpr uint8_t HorzMirrorFlag = 2;
    static constexpr uint8_t VertMirrorFlag = 4;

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
};

class CPieceMarkMethodArray : public CObjectArray<PIECEMARKMETHOD>
{
};
