// Notches on the canvas: drawing, hit test and rubber-band test.
#include "garvel/piece/Flag.h"

// The canvas side of notches is not built yet: a notch draws nothing and
// is never picked.
void CFlag::Draw(bool)
{
}

bool CFlag::HitTest(float, float, bool)
{
    return false;
}

bool CFlag::Select(float, float, float, float, bool)
{
    return false;
}
