#pragma once

#include <string>
#include <vector>

// One piece record of a session file.
struct SESSIONPIECE
{
    // The instance number after BEGIN_PIECE (-1 when it does not scan).
    long long instance = -1;
    // PIECE_ID: the piece index of the marker file.
    int piece = -1;
    // ANGLE as written: the turn in thousandths of a degree.
    double angle = 0;
    // FLIP_FLAG: non-zero when the piece is mirrored.
    int flip = 0;
    // NLOC: the lower-left corner of the placed piece's box, cm.
    double x = 0;
    double y = 0;
};

// What a session file says of the marker besides its pieces.
struct SESSIONHEADER
{
    std::string markerName;
    std::string markerFile;
    double width = 0;
    double length = 0;
    double efficiency = 0;
    int manualRotation = 0;
    int autoRotation = 0;
    int horzFlip = 0;
    int vertFlip = 0;
};

// Session files: the placed instances of a layout. They are read the way
// the marker program reads them (any line, any case, keys anywhere in a
// line; what does not scan keeps its previous value), so that what this
// program makes of a session is what the marker makes of it.
class CSessionFile
{
public:
    // The pieces of the session's bytes; reading never fails on content.
    static std::vector<SESSIONPIECE> Parse(const std::string& bytes);
    // False when the file cannot be read.
    static bool Load(const std::string& path, std::vector<SESSIONPIECE>& pieces, std::string& error);
    // The text of a session, lines ending in CR LF. The efficiency always
    // stands within the first 512 bytes, where the marker looks for it.
    static std::string Format(const SESSIONHEADER& header, const std::vector<SESSIONPIECE>& pieces);
    // Writes the text beside the path and renames it into place, so that a
    // reader sees the old file or the new one, whole.
    static bool Write(const std::string& path, const std::string& text, std::string& error);
};
