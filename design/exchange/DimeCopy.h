#pragma once

#include <string>

// The copy of a DXF file that the DIME library reads in its place. DIME
// drops the comments (group 999) inside entities, by which pattern files
// mark their vertices, and trusts the file: numbers go into fixed buffers,
// a SPLINE's counts size the arrays its points are written into, a block
// may hold a block. The copy holds what the import reads, in a form DIME
// takes safely:
// - only the BLOCKS and ENTITIES sections, and in them only the entities
//   BLOCK and ENDBLK (in BLOCKS), POLYLINE, VERTEX, SEQEND, LINE, POINT,
//   CIRCLE, ARC, SPLINE, TEXT and MTEXT;
// - group 999 in those entities becomes group CommentGroup, which DIME
//   keeps with them;
// - group codes in decimal, one pair of lines for each group, lines ending
//   in LF;
// - a SPLINE's knot, control point and fit point counts are those it holds,
//   written before them, each fit point with its x, y and z (an 11 starts a
//   point; a missing y or z is 0);
// - a text longer than MaxText bytes is cut there;
// - a POINT, VERTEX, TEXT or MTEXT gets group PlaceGroup, the decimals its
//   x and y (groups 10 and 20) are written with, as "x,y" (1.25 has 2,
//   1.2E+01 has 0, a number with more than MaxDecimals, or none, has
//   MaxDecimals); the
//   file's own groups PlaceGroup there are dropped.
// A binary DXF file has no copy, nor has a file whose lines are not pairs
// of a group code and a value, with a number longer than MaxNumber
// characters, a count beyond what DIME holds, a block inside a block, or
// without the "EOF" that ends it.
// Of the HEADER section, which the copy leaves out, the values of the
// variables that say how the texts are held are given apart.
class CDimeCopy
{
public:
    static constexpr int CommentGroup = 309;
    static constexpr int PlaceGroup = 308;
    static constexpr int MaxDecimals = 9;
    static constexpr size_t MaxText = 4000;
    static constexpr size_t MaxNumber = 200;

    // What the HEADER section declares of the texts, blanks trimmed; empty
    // where it declares nothing.
    struct Header
    {
        // $ACADVER, such as "AC1009".
        std::string version;
        // $DWGCODEPAGE, such as "ANSI_936".
        std::string codePage;
    };

    // False, with copy empty, for a file that has none. The header, when
    // given, gets what the file's HEADER declares.
    static bool Make(const std::string& dxf, std::string& copy, Header* header = nullptr);
};
