/*
 * Reads and writes session files as CR LF text. Parse walks the bytes line by line with one flag
 * that says whether a BEGIN_PIECE block is open. It matches keys as substrings of the upper-cased
 * line and keeps a field's previous value when its word does not scan; the two Leading helpers
 * give that lenient scanning. Format builds the whole text in memory with the printf-style Line
 * helper. Write puts that text on disk through a temporary file that is synced and then renamed
 * over the path.
 */
#include "layrun/exchange/SessionFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "layrun/exchange/ExchangeText.h"

namespace {
// The C scanner's view of a word as an integer or a float: a leading
// number, what follows it ignored; false when none stands there.
bool LeadingInteger(std::string_view word, long long& value)
{
    // from_chars takes no plus sign, so one is dropped first and "+7" scans as 7. A number
    // followed by other text scans too: "12ab" gives 12, since only the start of the match must
    // move.
    if (!word.empty() && word.front() == '+')
        word.remove_prefix(1);
    long long v = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    // Out-of-range words, such as twenty digits, fail here with result_out_of_range and leave
    // value untouched.
    if (ec != std::errc() || end == word.data())
        return false;
    value = v;
    return true;
}

bool LeadingFloat(std::string_view word, double& value)
{
    if (!word.empty() && word.front() == '+')
        word.remove_prefix(1);
    double v = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    // from_chars reads "inf" and "nan" as numbers; isfinite turns them into a failed scan, so the
    // field keeps its previous value.
    if (ec != std::errc() || end == word.data() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

std::string Line(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Line(const char* format, ...)
{
    char buffer[1024];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    // vsnprintf returns the length it would have needed, so a longer line is cut to 1023
    // characters. A negative result yields just the line ending.
    return std::string(buffer, n > 0 ? std::min<size_t>(size_t(n), sizeof(buffer) - 1) : 0) + "\r\n";
}
} // namespace

std::vector<SESSIONPIECE> CSessionFile::Parse(const std::string& bytes)
{
    std::vector<SESSIONPIECE> pieces;
    const char* cursor = bytes.data();
    const char* end = cursor + bytes.size();
    std::string line;
    // While inside is set, piece collects the fields of the open block; outside a block only
    // END_MARKER and BEGIN_PIECE lines matter.
    bool inside = false;
    SESSIONPIECE piece;
    while (CExchangeText::ReadLine(cursor, end, line, 1024))
    {
        const std::string upper = CExchangeText::Upper(line);
        if (!inside)
        {
            // This is checked before BEGIN_PIECE, so a line holding both ends the reading, and
            // nothing after END_MARKER is looked at.
            if (upper.find("END_MARKER") != std::string::npos)
                break;
            if (upper.find("BEGIN_PIECE") != std::string::npos)
            {
                inside = true;
                // Each block starts from the SESSIONPIECE defaults, so a field that never scans
                // reads -1 or 0, not the previous piece's value.
                piece = SESSIONPIECE();
                // The instance comes from the second word, so "BEGIN_PIECE 3" gives 3; when it
                // does not scan it stays -1.
                const auto words = CExchangeText::Words(line);
                if (words.size() >= 2)
                    LeadingInteger(words[1], piece.instance);
            }
            continue;
        }
        const auto words = CExchangeText::Words(line);
        // The keys are tried in this order and the first substring found wins, so a line naming
        // both ANGLE and NLOC is read as ANGLE.
        if (upper.find("PIECE_ID") != std::string::npos)
        {
            long long v;
            // Values outside int range are dropped rather than wrapped, so the piece keeps its
            // earlier PIECE_ID.
            if (words.size() >= 2 && LeadingInteger(words[1], v) && v >= -2147483648LL && v <= 2147483647LL)
                piece.piece = int(v);
        }
        else if (upper.find("ANGLE") != std::string::npos)
        {
            double v;
            if (words.size() >= 2 && LeadingFloat(words[1], v))
                piece.angle = v;
        }
        else if (upper.find("FLIP_FLAG") != std::string::npos)
        {
            long long v;
            if (words.size() >= 2 && LeadingInteger(words[1], v))
                piece.flip = v != 0;
        }
        else if (upper.find("NLOC") != std::string::npos)
        {
            // "NLOC (12.5,3.0)" becomes "NLOC  12.5 3.0 ", whose second and third words are x and
            // y.
            std::string blanked = line;
            for (char& c : blanked)
            {
                if (c == '(' || c == ')' || c == ',')
                    c = ' ';
            }
            const auto parts = CExchangeText::Words(blanked);
            // As the C scanner: x first, and y only when x scanned.
            if (parts.size() >= 2 && LeadingFloat(parts[1], piece.x) && parts.size() >= 3)
                LeadingFloat(parts[2], piece.y);
        }
        else if (upper.find("END_PIECE") != std::string::npos)
        {
            pieces.push_back(piece);
            inside = false;
        }
    }
    // A block cut off by the end of the bytes, with no END_PIECE, is still kept with whatever it
    // gathered.
    if (inside)
        pieces.push_back(piece);
    return pieces;
}

bool CSessionFile::Load(const std::string& path, std::vector<SESSIONPIECE>& pieces, std::string& error)
{
    std::string bytes;
    if (!CExchangeText::ReadFile(path, bytes, error))
        return false;
    // Parse cannot fail, so only a read error makes Load return false.
    pieces = Parse(bytes);
    return true;
}

std::string CSessionFile::Format(const SESSIONHEADER& h, const std::vector<SESSIONPIECE>& pieces)
{
    const std::string efficiency = "  MARKER_EFFICIENCY " + CExchangeText::Fixed(h.efficiency) + "\r\n";
    std::string head = "// NESTING-SESSION-DATA-FILE\r\n\r\nBEGIN_MARKER\r\n";
    std::string names = "  MARKER_NAME      '" + h.markerName + "'\r\n" + "  MARKER_FILE_NAME " + h.markerFile +
                        "\r\n" + "  NUM_OF_COPIES    1\r\n\r\n";
    std::string sizes = "  MARKER_WIDTH      " + CExchangeText::Fixed(h.width) + "\r\n" +
                        "  NWIDTH            " + CExchangeText::Fixed(h.width) + "\r\n" +
                        "  MARKER_LENGTH     " + CExchangeText::Fixed(h.length) + "\r\n";
    std::string text = head;
    // A long marker name or file name moves the efficiency line up to just after the head, which
    // keeps it inside the first 512 bytes; otherwise it follows the sizes.
    if (head.size() + names.size() + sizes.size() + efficiency.size() > 512)
        text += efficiency + names + sizes;
    else
        text += names + sizes + efficiency;
    text += "  NESTING_METHOD Automatic Nesting\r\n";
    text += Line("    SESSION_MAN_ROTATION_UNIT  %d", h.manualRotation);
    text += Line("    SESSION_AUTO_ROTATION_UNIT %d", h.autoRotation);
    text += Line("    SESSION_HORZ_FLIP          %d", h.horzFlip);
    text += Line("    SESSION_VERT_FLIP          %d", h.vertFlip);
    text += "\r\n  NAP_CONST               0\r\n  FLIP_CONST              0\r\n  CNTRL_CHECK_CONSTRAINTS 0\r\n\r\n";
    for (const SESSIONPIECE& p : pieces)
    {
        text += Line("  BEGIN_PIECE %lld", p.instance);
        text += Line("    PIECE_ID  %d", p.piece);
        text += "    BUNDLE_ID 1\r\n";
        // The angle is truncated toward zero, so 1500.9 is written as 1500. Magnitudes from 9e15
        // up, and NaN, are written as 0, so the cast to long long stays in range.
        const double angle = std::trunc(p.angle);
        text += Line("    ANGLE     %lld", std::fabs(angle) < 9e15 ? (long long)angle : 0LL);
        text += Line("    FLIP_FLAG %d", p.flip ? 1 : 0);
        text += "    NLOC      (" + CExchangeText::Fixed(p.x) + "," + CExchangeText::Fixed(p.y) + ")\r\n";
        text += "  END_PIECE\r\n\r\n";
    }
    text += "END_MARKER\r\n";
    return text;
}

bool CSessionFile::Write(const std::string& path, const std::string& text, std::string& error)
{
    // The temporary sits in the same folder as the path, so under POSIX the final rename replaces
    // the file in one step.
    const std::string temporary = path + ".part";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        error = "cannot write \"" + temporary + "\": " + std::strerror(errno);
        return false;
    }
    size_t done = 0;
    while (done < text.size())
    {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // An interrupted write is retried; a zero-byte write counts as a failure, so the loop
        // cannot spin.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            error = "cannot write \"" + temporary + "\": " + std::strerror(errno);
            ::close(fd);
            ::unlink(temporary.c_str());
            return false;
        }
        done += size_t(n);
    }
    // fsync runs before close and both results are checked, so the rename only moves data that
    // reached the disk.
    const bool synced = ::fsync(fd) == 0;
    if (::close(fd) != 0 || !synced)
    {
        error = "cannot write \"" + temporary + "\": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0)
    {
        // On any failure the temporary is removed and the file at path is left as it was.
        error = "cannot replace \"" + path + "\": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}
