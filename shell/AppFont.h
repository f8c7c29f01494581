#pragma once

#include <wx/font.h>

// The font every dialog of the programs sets on itself before it makes its
// controls: 9 points, sans serif, normal, in the face that stands for "宋体"
// here (see CFontTable), so Chinese names show in a real Chinese face.
class CAppFont
{
public:
    static wxFont Make();
};
