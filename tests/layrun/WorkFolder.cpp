/*
 * Builds the text of a nesting job for an outside nester and writes it into a folder as four
 * files. MarkerText describes the cloth, gaps and salvages, the turn and flip controls chosen by
 * direction, and each piece with its vertices and numbered instances. SessionText lists placed
 * instances with their angle, flip and location, and WorkText names the two other files and the
 * automatic actions for a mode. Write saves all four, with every text line ending in CR LF through
 * the local Lines collector and Format helper.
 */
#include "tests/layrun/WorkFolder.h"

#include <cstdarg>
#include <cstdio>
#include <fstream>

namespace {
// Formats printf-style into a 2048-byte buffer, so a longer result comes back cut to 2047
// characters; the attribute lets the compiler check the arguments against the format.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...)
{
    char buffer[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    return buffer;
}

// Gathers text line by line and ends each line with CR LF; streaming an empty string adds a blank
// line, and returning itself lets the steps chain.
class Lines
{
public:
    Lines& operator<<(const std::string& line)
    {
        m_text += line + "\r\n";
        return *this;
    }
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};

// Binary mode writes the CR LF endings unchanged, and trunc replaces whatever the file held
// before.
void Save(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}
} // namespace

// Numbers instances across all pieces, so the first instance of a piece follows the counts of
// every piece before it. With counts 3, 2, 4, piece 2 starts at 5 and its instances are 5 to 8; an
// index past the end sums every count.
long long CWorkFolder::InstanceBase(size_t piece) const
{
    long long base = 0;
    for (size_t i = 0; i < piece && i < pieces.size(); ++i)
        base += pieces[i].count;
    return base;
}

std::string CWorkFolder::MarkerText() const
{
    Lines m;
    m << "NESTER-VER-1" << "";
    m << "BEGIN_MARKER '" + cloth + "'" << "";
    m << "  UNITS           CM";
    m << Format("  FABRIC_HEIGHT   %.2f", width);
    m << "  NAP_CONSTRAINT  0";
    m << "  FLIP_CONSTRAINT 0" << "";
    m << Format("  GLOBAL_RIGHT_TILT_LIMIT  %d", 0);
    m << Format("  GLOBAL_LEFT_TILT_LIMIT   %d", 0);
    m << Format("  GLOBAL_GAP               %f", pieceSpace / 2);
    m << Format("  TOP_SALVAGE              %f", clothSpace);
    m << Format("  BOTTOM_SALVAGE           %f", clothSpace);
    m << Format("  LEFT_SALVAGE             %f", clothSpace);
    // Direction 1 allows half turns, direction 2 allows half turns and flips, and any other value
    // writes zero for both.
    const bool turns = direction == 1 || direction == 2;
    const bool flips = direction == 2;
    m << (turns ? "  CNTRL_MAN_ROTATION_UNIT  180" : "  CNTRL_MAN_ROTATION_UNIT  0");
    m << (turns ? "  CNTRL_AUTO_ROTATION_UNIT 180" : "  CNTRL_AUTO_ROTATION_UNIT 0");
    m << (flips ? "  CNTRL_HORZ_FLIP          1" : "  CNTRL_HORZ_FLIP          0");
    m << (flips ? "  CNTRL_VERT_FLIP          1" : "  CNTRL_VERT_FLIP          0") << "";
    m << "  BEGIN_STYLE 1";
    m << "    STYLE_NAME 'TEMPLATE_STYLE'" << "";
    m << "    NUMBER_OF_GARMENTS_IN_STYLE 1";
    m << Format("    NUMBER_OF_PIECES_IN_STYLE   %d", int(pieces.size())) << "";
    // Four style pieces are written whatever the piece count, one for each pairing of nap group
    // and flip group.
    const int groups[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i)
    {
        m << Format("    BEGIN_STYLE_PIECE           %d", i + 1);
        m << Format("      IS_IN_NAP_GROUP           %d", groups[i][0]);
        m << Format("      IS_IN_FLIP_GROUP          %d", groups[i][1]);
        m << "    END_STYLE_PIECE";
    }
    m << "";
    m << "    BEGIN_GARMENT           0" << "      GARMENT_NAME          '1'" << "      NUMBER_OF_REPLICATION 1"
      << "" << "      BEGIN_BUNDLE          1" << "      END_BUNDLE" << "";
    for (size_t i = 0; i < pieces.size(); ++i)
    {
        const PIECE& p = pieces[i];
        m << Format("      BEGIN_PIECE    %d", int(i));
        m << "        STYLE_PIECE_ID 1" << "";
        m << "        BEGIN_VERTICES";
        for (const NESTPOINT& v : p.vertices)
            m << Format("          %f      %f", v.x, v.y);
        m << "        END_VERTICES" << "";
        m << "        MAN_ROTATION_UNIT  -1.000000" << "        AUTO_ROTATION_UNIT -1.000000"
          << "        HORZ_FLIP          -1" << "        VERT_FLIP          -1" << "        FLIP_STATUS        0"
          << "        ANGLE              0" << "";
        m << Format("        PIECE_NAME         %s", p.name.c_str());
        m << Format("        PIECE_SIZE         %s", p.size.c_str());
        m << "        PIECE_NAP_ARROW    0";
        m << "        TWIN_PIECE         -1000000" << "";
        // Later pieces continue the numbering where earlier ones end, so every instance in the
        // marker gets a distinct number.
        const long long base = InstanceBase(i);
        for (int n = 0; n < p.count; ++n)
        {
            m << Format("        BEGIN_PIECE_INSTANCE  %lld", base + n);
            m << "          BUNDLE_ID  1";
            m << "        END_PIECE_INSTANCE";
        }
        m << "      END_PIECE" << "";
    }
    m << "    END_GARMENT";
    m << "  END_STYLE";
    m << "END_MARKER";
    return m.Text();
}

std::string CWorkFolder::SessionText() const
{
    Lines s;
    s << "// NESTING-SESSION-DATA-FILE" << "";
    s << "BEGIN_MARKER";
    s << "  MARKER_NAME      '" + cloth + "'";
    s << "  MARKER_FILE_NAME " + File("Garment.dat");
    s << "  NUM_OF_COPIES    1" << "";
    s << Format("  MARKER_WIDTH      %f", width);
    s << Format("  NWIDTH            %f", width);
    s << Format("  MARKER_LENGTH     %f", 0.0);
    s << Format("  MARKER_EFFICIENCY %f", 0.0);
    s << "  NESTING_METHOD Interactive Nesting";
    const bool turns = direction == 1 || direction == 2;
    const bool flips = direction == 2;
    s << (turns ? "    SESSION_MAN_ROTATION_UNIT  180" : "    SESSION_MAN_ROTATION_UNIT  0");
    s << (turns ? "    SESSION_AUTO_ROTATION_UNIT 180" : "    SESSION_AUTO_ROTATION_UNIT 0");
    s << (flips ? "    SESSION_HORZ_FLIP          1" : "    SESSION_HORZ_FLIP          0");
    s << (flips ? "    SESSION_VERT_FLIP          1" : "    SESSION_VERT_FLIP          0") << "";
    s << "  NAP_CONST               0" << "  FLIP_CONST              0" << "  CNTRL_CHECK_CONSTRAINTS 0" << "";
    for (const SESSIONPIECE& p : session)
    {
        s << Format("  BEGIN_PIECE %lld", p.instance);
        s << Format("    PIECE_ID  %d", p.piece);
        s << "    BUNDLE_ID 1";
        // The angle is cut to a whole number, and the location is written with six decimals.
        s << Format("    ANGLE     %d", int(p.angle));
        s << Format("    FLIP_FLAG %d", p.flip);
        s << Format("    NLOC      (%f,%f)", p.x, p.y);
        s << "  END_PIECE" << "";
    }
    s << "END_MARKER";
    return s.Text();
}

std::string CWorkFolder::WorkText(int mode, const std::string& time) const
{
    // The folder is quoted and given a trailing slash, as written for CHDIR and for both directory
    // entries.
    const std::string folder = "\"" + m_folder + "/\"";
    Lines w;
    w << "NESTING-WORK-FILE" << "";
    w << "    CHDIR " + folder;
    w << "BEGIN_TASK";
    w << "    MARKER_FILE_DIRECTORY " + folder;
    w << "    SESSION_FILE_DIRECTORY " + folder << "";
    w << "    BEGIN_MARKER_FILE" << "        \"Garment.dat\"" << "    END_MARKER_FILE" << "";
    w << "    BEGIN_INITIAL_SESSION_FILE" << "        \"Garment.ses\"" << "    END_INITIAL_SESSION_FILE" << "";
    w << "    BEGIN_AUTOMATIC_ACTIONS";
    // Modes 1 and 3 fix the given nest first. Mode 1 then completes quickly with no time, mode 2
    // only packs for the given time, and any other value completes the nest within the time,
    // saving one result.
    if (mode == 1 || mode == 3)
        w << "        FIX_NEST";
    if (mode == 1)
        w << "        NEST_COMPLETE_QUICK OPTIONALS=0";
    else if (mode == 2)
        w << "        PACK TIME=" + time;
    else
        w << "        NEST_COMPLETE MIN_EFF=1 MAX_EFF=100 TIME=" + time + " NUM_SAVE=1 OPTIONALS=0";
    w << "    END_AUTOMATIC_ACTIONS";
    w << "END_TASK" << "";
    w << "END_WORK_FILE";
    return w.Text();
}

void CWorkFolder::Write(int mode, const std::string& time) const
{
    Save(File("Garment.dat"), MarkerText());
    Save(File("Garment.ses"), SessionText());
    Save(File("Garment.wrk"), WorkText(mode, time));
    // The status file is a fixed number of zero bytes with one byte set to 1, and it is written
    // after the three text files.
    std::string status(1752, '\0');
    status[20] = 1;
    Save(File("Garment.tmp"), status);
}
