#pragma once

// Small plane vectors and the notch type groups, shared by the sources of
// the flags. Internal to the library.
namespace FlagGeometry
{
struct Pt
{
    float x, y;
};

inline Pt operator+(Pt a, Pt b)
{
    return {a.x + b.x, a.y + b.y};
}
inline Pt operator-(Pt a, Pt b)
{
    return {a.x - b.x, a.y - b.y};
}
inline Pt operator-(Pt a)
{
    return {-a.x, -a.y};
}
inline Pt operator*(Pt a, float s)
{
    return {a.x * s, a.y * s};
}
inline Pt Mid(Pt a, Pt b)
{
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

// Notches that follow their edge over a stretch: hatched, dashed and waved
// bands.
inline bool IsBandType(int type)
{
    return (type >= 8 && type <= 11) || type == 15 || type == 16;
}

// Notches whose mark turns by the notch's angle.
inline bool IsTurnedType(int type)
{
    return (type >= 4 && type <= 7) || type == 13;
}
} // namespace FlagGeometry
