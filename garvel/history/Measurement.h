#pragma once

#include <vector>

#include "garvel/GarvelExport.h"

class CDataManage;
class CDataObj;

// The measures of one size's drawing that the measuring dialogs show and
// the measuring steps keep in the size table: the same rules in both, so
// that a row the replay fills reads what the dialog showed.
class GARVEL_API CMeasurement
{
public:
    // Sign markers of a length list: what follows is added or subtracted.
    static constexpr int AddFollowing = -10;
    static constexpr int SubtractFollowing = -20;

    // The signed sum of the lengths of the listed objects, adding until a
    // -20 and subtracting until the next -10; an id the store lacks adds
    // nothing.
    static float SignedLength(CDataManage* store, const std::vector<int>& entries);
    // The object's length; an object of a piece that shrinks is measured as
    // the piece will be cut: turned onto its grain about the middle of the
    // piece's box, then stretched by its shrinkage.
    static float ObjectLength(CDataManage* store, CDataObj* obj);
    // The length along the object between the places nearest to the two
    // points.
    static float AlongObject(CDataObj* obj, float x1, float y1, float x2, float y2);
    // The distance from the point to the foot of its perpendicular on a
    // spline, or else to the object's nearest place.
    static float ToObject(CDataObj* obj, float x, float y);
};
