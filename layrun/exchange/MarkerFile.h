#pragma once

#include <string>
#include <vector>

#include "layrun/nest/NestTypes.h"

// One piece block of the marker file.
struct MARKERPIECE
{
    // The piece index that sessions name in PIECE_ID.
    int index = -1;
    std::string name;
    std::string size;
    std::vector<NESTPOINT> vertices;
    // The instance numbers, in order.
    std::vector<long long> instances;
    // The piece's own turn step; negative: the marker's.
    double autoRotation = -1;
};

// The marker file ("NESTER-VER-1"): the cloth, its constraints and the
// pieces to nest with their outlines and instance counts. Lengths are in
// centimetres.
class CMarkerFile
{
public:
    // Reads the file's bytes; false with "line N: what" when they are not a
    // marker file.
    bool Parse(const std::string& bytes, std::string& error);
    bool Load(const std::string& path, std::string& error);

    // The turns the direction rule allows a piece, in degrees from 0.
    std::vector<double> Angles(const MARKERPIECE& piece) const;
    // The piece block of a piece index, or null.
    const MARKERPIECE* Piece(int index) const;

    std::string name;
    double width = 0;
    double gap = 0;
    double topMargin = 0;
    double bottomMargin = 0;
    double leftMargin = 0;
    double manualRotation = 0;
    double autoRotation = 0;
    int horzFlip = 0;
    int vertFlip = 0;
    std::vector<MARKERPIECE> pieces;
};
