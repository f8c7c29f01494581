#pragma once

#include <functional>

#include "tests/design/piece/DartFixture.h"

// The expand tools as the user works them, on the tool tests' garment
// (sizes S, M and L, the base M, in centimetres) whose drawing a case
// records point by point, so that lines share their end points.
class ExpandToolTest : public DartToolTest
{
protected:
    void OpenPlain(const std::function<void(Drawing&)>& draw)
    {
        Open({}, [&](CGarment& g) {
            g.GetActionList()->GenNewData();
            Drawing drawing(g.GetActionList());
            draw(drawing);
        });
    }
};
