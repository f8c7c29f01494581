/*
 * Reads a marker file into the CMarkerFile fields. A line-by-line state machine follows the BEGIN_
 * and END_ nesting of marker, style, garment, bundle, piece, vertices and instance. It keeps the
 * cloth figures and each piece's number, name, size, rotation unit, vertices and instance numbers,
 * and skips the other known keys. Parse fails at the first problem, naming its line, and checks
 * completeness and ranges at the end. Angles turns a rotation unit into the angles a nest may try,
 * and Piece finds a piece by its number from the file.
 */
#include "layrun/exchange/MarkerFile.h"

#include <climits>
#include <cmath>
#include <set>

#include "layrun/exchange/ExchangeText.h"

namespace {
enum class Block
{
    Top,
    Marker,
    Style,
    StylePiece,
    Garment,
    Bundle,
    Piece,
    Vertices,
    Instance,
    Done
};

// The name after a keyword: the rest of the line, blanks around it dropped.
std::string RestAfter(std::string_view line, std::string_view keyword)
{
    std::string_view t = CExchangeText::Trim(line);
    // The keyword is cut off by its length, not matched again: "PIECE_NAME  Front" gives "Front".
    t.remove_prefix(std::min(t.size(), keyword.size()));
    return std::string(CExchangeText::Trim(t));
}

// The marker name: between the first and the last single quote, else the
// rest of the line.
std::string QuotedName(std::string_view line, std::string_view keyword)
{
    // "BEGIN_MARKER 'Shirt A'" gives Shirt A; with only one quote the rest of the line after the
    // keyword is used.
    const size_t first = line.find('\'');
    const size_t last = line.rfind('\'');
    if (first != std::string_view::npos && last != first)
        return std::string(line.substr(first + 1, last - first - 1));
    return RestAfter(line, keyword);
}
} // namespace

bool CMarkerFile::Load(const std::string& path, std::string& error)
{
    std::string bytes;
    if (!CExchangeText::ReadFile(path, bytes, error))
        return false;
    if (!Parse(bytes, error))
    {
        error = "marker file \"" + path + "\", " + error;
        return false;
    }
    return true;
}

bool CMarkerFile::Parse(const std::string& bytes, std::string& error)
{
    *this = CMarkerFile();
    const std::vector<std::string> lines = CExchangeText::SplitLines(bytes);
    Block block = Block::Top;
    bool header = false;
    bool haveWidth = false;
    bool vertexBlockDone = false;
    // Points at the name read on the line before (marker name, piece name or size). A line no
    // block knows that comes right after is taken as more of that name.
    std::string* continuation = nullptr;
    std::set<int> indices;
    size_t number = 0;
    // number counts raw lines from 1, empty ones included, so errors name the line as it stands in
    // the file.
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(number) + ": " + what;
        return false;
    };
    for (const std::string& raw : lines)
    {
        ++number;
        const std::string_view line = CExchangeText::Trim(raw);
        if (line.empty())
            continue;
        const std::vector<std::string_view> words = CExchangeText::Words(line);
        // words is never empty here, since a trimmed non-empty line holds a character that is
        // neither blank nor tab.
        const std::string key = CExchangeText::Upper(words[0]);
        auto number1 = [&](double& v) { return words.size() >= 2 && CExchangeText::ToNumber(words[1], v); };
        auto integer1 = [&](long long& v) { return words.size() >= 2 && CExchangeText::ToInteger(words[1], v); };
        bool known = true;
        std::string* nextContinuation = nullptr;

        switch (block)
        {
        case Block::Top:
            if (!header)
            {
                // The first non-empty line must be the header, in any letter case.
                if (CExchangeText::Upper(line) != "NESTER-VER-1")
                    return fail("not a marker file (it does not start with NESTER-VER-1)");
                header = true;
            }
            else if (key == "BEGIN_MARKER")
            {
                name = QuotedName(line, "BEGIN_MARKER");
                nextContinuation = &name;
                block = Block::Marker;
            }
            else
                known = false;
            break;
        case Block::Marker:
            if (key == "UNITS")
            {
                if (words.size() < 2 || CExchangeText::Upper(words[1]) != "CM")
                    return fail("only the unit CM is understood");
            }
            else if (key == "FABRIC_HEIGHT")
            {
                // The width must be above 0; its upper bound is checked once the file is read.
                if (!number1(width) || !(width > 0))
                    return fail("FABRIC_HEIGHT needs a cloth width above 0");
                haveWidth = true;
            }
            else if (key == "GLOBAL_GAP")
            {
                if (!number1(gap))
                    return fail("GLOBAL_GAP needs a number");
            }
            else if (key == "TOP_SALVAGE" || key == "BOTTOM_SALVAGE" || key == "LEFT_SALVAGE")
            {
                double v = 0;
                if (!number1(v))
                    return fail(key + " needs a number");
                (key[0] == 'T' ? topMargin : key[0] == 'B' ? bottomMargin : leftMargin) = v;
            }
            else if (key == "CNTRL_MAN_ROTATION_UNIT" || key == "CNTRL_AUTO_ROTATION_UNIT")
            {
                double v = 0;
                if (!number1(v))
                    return fail(key + " needs a number");
                (key == "CNTRL_AUTO_ROTATION_UNIT" ? autoRotation : manualRotation) = v;
            }
            else if (key == "CNTRL_HORZ_FLIP" || key == "CNTRL_VERT_FLIP")
            {
                long long v = 0;
                if (!integer1(v))
                    return fail(key + " needs a number");
                (key == "CNTRL_HORZ_FLIP" ? horzFlip : vertFlip) = v != 0;
            }
            else if (key == "NAP_CONSTRAINT" || key == "FLIP_CONSTRAINT" || key == "GLOBAL_RIGHT_TILT_LIMIT" ||
                     key == "GLOBAL_LEFT_TILT_LIMIT")
            {
            }
            else if (key == "BEGIN_STYLE")
                block = Block::Style;
            else if (key == "END_MARKER")
                block = Block::Done;
            else
                known = false;
            break;
        case Block::Style:
            // Known keys whose values are not used are accepted and skipped, here and in the
            // blocks below.
            if (key == "STYLE_NAME" || key == "NUMBER_OF_GARMENTS_IN_STYLE" || key == "NUMBER_OF_PIECES_IN_STYLE")
            {
            }
            else if (key == "BEGIN_STYLE_PIECE")
                block = Block::StylePiece;
            else if (key == "BEGIN_GARMENT")
                block = Block::Garment;
            else if (key == "END_STYLE")
                block = Block::Marker;
            else
                known = false;
            break;
        case Block::StylePiece:
            if (key == "IS_IN_NAP_GROUP" || key == "IS_IN_FLIP_GROUP")
            {
            }
            else if (key == "END_STYLE_PIECE")
                block = Block::Style;
            else
                known = false;
            break;
        case Block::Garment:
            if (key == "GARMENT_NAME" || key == "NUMBER_OF_REPLICATION")
            {
            }
            else if (key == "BEGIN_BUNDLE")
                block = Block::Bundle;
            else if (key == "BEGIN_PIECE")
            {
                long long index = -1;
                // Piece numbers must fit an int and be unique; the set indices catches a repeat
                // such as a second BEGIN_PIECE 3.
                if (!integer1(index) || index < 0 || index > INT_MAX)
                    return fail("BEGIN_PIECE needs a piece index from 0");
                if (!indices.insert(int(index)).second)
                    return fail("piece " + std::to_string(index) + " is given twice");
                pieces.emplace_back();
                pieces.back().index = int(index);
                // The flag is reset for each piece, so each piece needs its own single vertex
                // list.
                vertexBlockDone = false;
                block = Block::Piece;
            }
            else if (key == "END_GARMENT")
                block = Block::Style;
            else
                known = false;
            break;
        case Block::Bundle:
            if (key == "END_BUNDLE")
                block = Block::Garment;
            else
                known = false;
            break;
        case Block::Piece:
        {
            // pieces is never empty here, since Block::Piece is entered only after BEGIN_PIECE
            // adds one.
            MARKERPIECE& piece = pieces.back();
            if (key == "BEGIN_VERTICES")
            {
                if (vertexBlockDone)
                    return fail("a piece has one list of vertices");
                block = Block::Vertices;
            }
            else if (key == "AUTO_ROTATION_UNIT")
            {
                // Angles uses this unit in place of the marker's unit when it is 0 or more.
                if (!number1(piece.autoRotation))
                    return fail("AUTO_ROTATION_UNIT needs a number");
            }
            else if (key == "PIECE_NAME")
            {
                piece.name = RestAfter(line, "PIECE_NAME");
                nextContinuation = &piece.name;
            }
            else if (key == "PIECE_SIZE")
            {
                piece.size = RestAfter(line, "PIECE_SIZE");
                nextContinuation = &piece.size;
            }
            else if (key == "STYLE_PIECE_ID" || key == "MAN_ROTATION_UNIT" || key == "HORZ_FLIP" ||
                     key == "VERT_FLIP" || key == "FLIP_STATUS" || key == "ANGLE" || key == "PIECE_NAP_ARROW" ||
                     key == "TWIN_PIECE")
            {
            }
            else if (key == "BEGIN_PIECE_INSTANCE")
            {
                long long n = 0;
                if (!integer1(n))
                    return fail("BEGIN_PIECE_INSTANCE needs an instance number");
                // Instance numbers are kept in file order; a run numbers placed copies from this
                // list.
                piece.instances.push_back(n);
                block = Block::Instance;
            }
            else if (key == "END_PIECE")
            {
                // END_PIECE needs one finished vertex list of at least three points.
                if (!vertexBlockDone)
                    return fail("piece " + std::to_string(piece.index) + " has no vertices");
                if (piece.vertices.size() < 3)
                    return fail("piece " + std::to_string(piece.index) + " has fewer than three vertices");
                block = Block::Garment;
            }
            else
                known = false;
            break;
        }
        case Block::Vertices:
            if (key == "END_VERTICES")
            {
                vertexBlockDone = true;
                block = Block::Piece;
            }
            else
            {
                NESTPOINT p;
                // A vertex line is exactly two numbers, such as "12.5 -3"; each coordinate must
                // stay within 1e9 in size.
                if (words.size() != 2 || !CExchangeText::ToNumber(words[0], p.x) ||
                    !CExchangeText::ToNumber(words[1], p.y))
                    return fail("a vertex must be two numbers");
                if (std::fabs(p.x) > 1e9 || std::fabs(p.y) > 1e9)
                    return fail("a vertex lies too far out");
                pieces.back().vertices.push_back(p);
            }
            break;
        case Block::Instance:
            if (key == "BUNDLE_ID")
            {
            }
            else if (key == "END_PIECE_INSTANCE")
                block = Block::Piece;
            else
                known = false;
            break;
        case Block::Done:
            // Any non-empty line after END_MARKER fails.
            return fail("text after END_MARKER");
        }
        if (!known)
        {
            // Names are written as they are, so one holding a line break
            // goes on over the next lines.
            if (!continuation)
                return fail("unexpected \"" + std::string(line.substr(0, 40)) + "\"");
            *continuation += "\n" + raw;
            nextContinuation = continuation;
        }
        continuation = nextContinuation;
    }
    // A file with no non-empty line never met the header.
    if (!header)
    {
        error = "not a marker file (it is empty)";
        return false;
    }
    if (block != Block::Done)
    {
        error = "the file ends before END_MARKER";
        return false;
    }
    if (!haveWidth)
    {
        error = "no FABRIC_HEIGHT (cloth width)";
        return false;
    }
    // Ranges are checked once the whole file is read: a gap or margin beyond a million in size, or
    // a width above ten million, is refused.
    if (!std::isfinite(gap) || std::fabs(gap) > 1e6 || std::fabs(topMargin) > 1e6 ||
        std::fabs(bottomMargin) > 1e6 || std::fabs(leftMargin) > 1e6 || width > 1e7)
    {
        error = "the cloth's figures are out of range";
        return false;
    }
    return true;
}

std::vector<double> CMarkerFile::Angles(const MARKERPIECE& piece) const
{
    // Example: unit 30 is below 45, so it becomes 30 × ceil(1.5) = 60, giving 0, 60, 120, 180, 240
    // and 300. The 1e-9 keeps an exact divisor such as 15 at 45 rather than 60. A unit of 0, of
    // 360 or more, or one that is not finite leaves only 0.
    double unit = piece.autoRotation >= 0 ? piece.autoRotation : autoRotation;
    std::vector<double> angles{0.0};
    if (unit > 0 && unit < 360 && std::isfinite(unit))
    {
        // At most eight turns: a finer step is taken in multiples of
        // itself of at least 45 degrees.
        if (unit < 45)
            unit *= std::ceil(45 / unit - 1e-9);
        for (int k = 1; k * unit < 360 - 1e-9; ++k)
            angles.push_back(k * unit);
    }
    return angles;
}

const MARKERPIECE* CMarkerFile::Piece(int index) const
{
    // A linear search in file order; nullptr when no piece has that number.
    for (const MARKERPIECE& p : pieces)
    {
        if (p.index == index)
            return &p;
    }
    return nullptr;
}
