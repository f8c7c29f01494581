#pragma once

#include "garvel/GarvelExport.h"

class CDataManage;
class CPtGenMethod;

// Where a point method puts its point in one size: the one evaluation that
// the history's replay (CActionList::NewPoint) and the canvas's preview of a
// click share, so that a preview shows the point its recorded step makes.
//
// Numbers are the method's expressions evaluated by the size's point store
// plus the size's cell of row 0 of their per-size tables: |e| + t for the
// lengths along an object and the divider distances (kinds 3, 4, 12, 13),
// the sign of e kept for the rest. The offset of the parameters is added for
// every kind but the free point. Kind 8's distance text is kept by the
// method but not used: the point is the crossing.
class GARVEL_API CPointEvaluator
{
public:
    struct Place
    {
        float x;
        float y;
    };

    // The kinds measured from a previous point (7 to 18).
    static bool NeedsPrevious(int kind) { return kind >= 7 && kind <= 18; }

    // The method's point in the store's size. previous is the point kinds 7
    // to 18 start from (null: they fail). False, with (0, 0), for kind 0 or
    // an unknown kind, an id that names nothing, objects that do not cross,
    // a nested direction of a kind other than 2 to 6, and a result that is
    // no model coordinate (not finite, or beyond CMathOp::MaxCoordinate).
    static bool Evaluate(CDataManage* store, const CPtGenMethod& method, const Place* previous, float& x, float& y);
};
