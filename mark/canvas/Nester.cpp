// The exchange files with Layrun: the marker, session and work files Zuro
// writes, the status record, and the sessions it reads back.
#include "mark/canvas/Nester.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "garvel/foundation/NumberText.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceData.h"
#include "garvel/marker/PieceMarkInfo.h"
#include "garvel/marker/PieceNum.h"
#include "platform/Gb18030.h"
#include "platform/SafeFile.h"
#include "platform/StagedFile.h"

namespace {
// ---------------------------------------------------------------- writing

// A text file being built: every line ends in CR LF.
struct Text
{
    std::string bytes;

    Text& operator<<(const std::string& line)
    {
        bytes += line;
        bytes += "\r\n";
        return *this;
    }
};

// As "%f" (or "%.2f") writes the number in the C locale, whatever the
// process's locale is.
std::string Fixed(double value, int decimals = 6)
{
    return CNumberText::FixedAscii(value, decimals);
}

// A name in the files: GBK, a line break in it written as a blank so that
// it cannot end its line.
std::string Name(wxString text)
{
    text.Replace(wxS("\r"), wxS(" "));
    text.Replace(wxS("\n"), wxS(" "));
    return CGb18030::Encode(text);
}

// Paths and file names go as the file system takes them.
std::string Path(const wxString& path)
{
    return std::string(path.utf8_str());
}

CNester::WriteCheck& TheWriteCheck()
{
    static CNester::WriteCheck check;
    return check;
}

// Writes the file whole: 0, or the error. A file that failed is deleted, so
// that Layrun never reads a file of an earlier run.
int WriteWhole(const wxString& path, const std::string& bytes)
{
    const std::string file = Path(path);
    int error = CNester::Refusal(path);
    if (!error)
    {
        errno = 0;
        if (CSafeFile::Replace(file, bytes))
            return 0;
        error = errno ? errno : EIO;
    }
    ::unlink(file.c_str());
    return error;
}

// The folder that holds the path (a trailing '/' aside).
wxString Parent(wxString path)
{
    while (path.length() > 1 && path.EndsWith(wxS("/")))
        path.RemoveLast();
    const int slash = path.Find(wxS('/'), true);
    if (slash == wxNOT_FOUND)
        return wxS(".");
    return slash == 0 ? wxString(wxS("/")) : path.Left(size_t(slash));
}

// The folder in which the work folder holding the file was made: the one
// the user can still look at once the run has removed its own.
wxString MadeIn(const wxString& path)
{
    return Parent(Parent(path));
}

void AddFolderSeparator(wxString& folder)
{
    if (!folder.EndsWith(wxS("/")))
        folder += wxS("/");
}

// The four lines of the cloth direction: 0 single, 1 double, 2 mirror.
void Direction(Text& t, int direct, const std::string& lead)
{
    const bool turns = direct == 1 || direct == 2;
    const bool flips = direct == 2;
    t << lead + "MAN_ROTATION_UNIT  " + (turns ? "180" : "0");
    t << lead + "AUTO_ROTATION_UNIT " + (turns ? "180" : "0");
    t << lead + "HORZ_FLIP          " + (flips ? "1" : "0");
    t << lead + "VERT_FLIP          " + (flips ? "1" : "0");
}

int ClampedInt(long long n)
{
    return int(std::clamp<long long>(n, INT_MIN, INT_MAX));
}

// A turn in whole thousandths of a degree, truncated toward zero; held at
// the ends of the int range, and none for a turn that is no number.
int Thousandths(float degrees)
{
    const float v = degrees * 1000;
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0f)
        return INT_MAX;
    if (v <= -2147483648.0f)
        return INT_MIN;
    return int(v);
}

// ANGLE and FLIP_FLAG of a placed instance. A session turns a piece after
// mirroring it across its grain line (vertical mirror); the angle is only
// the instance's when its turn bit is set, as in placing.
void SessionTurn(const PIECEMARKMETHOD& m, int& angle, int& flip)
{
    const bool turned = (m.flags & PIECEMARKMETHOD::TurnFlag) != 0;
    const bool horz = (m.flags & PIECEMARKMETHOD::HorzMirrorFlag) != 0;
    const bool vert = (m.flags & PIECEMARKMETHOD::VertMirrorFlag) != 0;
    const float a = turned ? m.angle : 0;
    flip = horz != vert ? 1 : 0;
    if (horz && vert)
        angle = Thousandths(a + 180);
    else if (horz || vert)
    {
        if (!turned)
        {
            angle = horz ? 180000 : 0;
            return;
        }
        float t = horz ? 180 - a : -a;
        if (t > 0)
            t -= 360;
        angle = Thousandths(t);
    }
    else
        angle = Thousandths(a);
}

// The piece as the marker file gives it to Layrun: grain line level, the
// marker's shrink applied.
void PlacingShape(COneMark& marker, const CPieceData& piece, CPieceData& shape)
{
    shape.CopyFrame(piece);
    shape.MakeHorz();
    shape.SetShrink(marker.GetWarpwise(), marker.GetBroadwise());
    shape.DoShrink(marker.GetShrinkType(), false);
}

// Every placement's instances, parked ones too, counted into the entry of
// its identity, which is appended when the list has none.
void MergePlacements(COneMark& marker, CPieceNumArray& pieces)
{
    for (int r = 0; r < marker.GetMarkInfoCount(); ++r)
    {
        const PIECEMARKINFO& info = *marker.GetMarkInfo(r);
        const long long k = (long long)info.methods.GetCount();
        size_t e = 0;
        while (e < pieces.GetCount() && static_cast<const ONEPIECE&>(pieces[e]) != info)
            ++e;
        if (e < pieces.GetCount())
        {
            pieces[e].count = ClampedInt(pieces[e].count + k);
            continue;
        }
        PIECENUM entry;
        static_cast<ONEPIECE&>(entry) = info;
        entry.count = ClampedInt(k);
        pieces.Add(entry);
    }
}

std::string MarkerText(CNester& nester, COneMark& marker, const CPieceNumArray& pieces)
{
    Text t;
    t << "NESTER-VER-1" << "";
    t << "BEGIN_MARKER '" + Name(marker.GetCloth()) + "'" << "";
    t << "  UNITS           CM";
    t << "  FABRIC_HEIGHT   " + Fixed(marker.GetWidth() * 100, 2);
    t << "  NAP_CONSTRAINT  0";
    t << "  FLIP_CONSTRAINT 0" << "";
    t << "  GLOBAL_RIGHT_TILT_LIMIT  0";
    t << "  GLOBAL_LEFT_TILT_LIMIT   0";
    t << "  GLOBAL_GAP               " + Fixed(marker.GetPieceSpace() / 2);
    const std::string clothSpace = Fixed(marker.GetClothSpace());
    t << "  TOP_SALVAGE              " + clothSpace;
    t << "  BOTTOM_SALVAGE           " + clothSpace;
    t << "  LEFT_SALVAGE             " + clothSpace;
    Direction(t, marker.GetDirect(), "  CNTRL_");
    t << "";
    t << "  BEGIN_STYLE 1";
    t << "    STYLE_NAME 'TEMPLATE_STYLE'" << "";
    t << "    NUMBER_OF_GARMENTS_IN_STYLE 1";
    t << "    NUMBER_OF_PIECES_IN_STYLE   " + std::to_string(pieces.GetCount()) << "";
    for (int i = 0; i < 4; ++i)
    {
        t << "    BEGIN_STYLE_PIECE           " + std::to_string(i + 1);
        t << std::string("      IS_IN_NAP_GROUP           ") + (i % 2 ? "1" : "0");
        t << std::string("      IS_IN_FLIP_GROUP          ") + (i / 2 ? "1" : "0");
        t << "    END_STYLE_PIECE";
    }
    t << "";
    t << "    BEGIN_GARMENT           0";
    t << "      GARMENT_NAME          '1'";
    t << "      NUMBER_OF_REPLICATION 1" << "";
    t << "      BEGIN_BUNDLE          1";
    t << "      END_BUNDLE" << "";
    for (size_t e = 0; e < pieces.GetCount(); ++e)
    {
        const PIECENUM& entry = pieces[e];
        int index = -1, base = -1;
        if (!nester.FindPieceIndex(&marker, entry, index, base) || !entry.piece)
            continue;
        t << "      BEGIN_PIECE    " + std::to_string(index);
        t << "        STYLE_PIECE_ID 1" << "";
        t << "        BEGIN_VERTICES";
        CPieceData shape;
        PlacingShape(marker, *entry.piece, shape);
        marker.SetPieceEdgeDelta(&shape, false);
        const CPolylineFBase outline = COneMark::GetPiecePoly(&shape, true);
        for (int k = 0; k < outline.GetCount(); ++k)
        {
            float x = 0, y = 0;
            outline.GetPoint(k, x, y);
            t << "          " + Fixed(x) + "      " + Fixed(y);
        }
        t << "        END_VERTICES" << "";
        t << "        MAN_ROTATION_UNIT  -1.000000";
        t << "        AUTO_ROTATION_UNIT -1.000000";
        t << "        HORZ_FLIP          -1";
        t << "        VERT_FLIP          -1";
        t << "        FLIP_STATUS        0";
        t << "        ANGLE              0" << "";
        t << "        PIECE_NAME         " + Name(entry.name);
        t << "        PIECE_SIZE         " + Name(entry.size);
        t << "        PIECE_NAP_ARROW    0";
        t << "        TWIN_PIECE         -1000000" << "";
        for (long long n = 0; n < entry.count; ++n)
        {
            t << "        BEGIN_PIECE_INSTANCE  " + std::to_string(base + n);
            t << "          BUNDLE_ID  1";
            t << "        END_PIECE_INSTANCE";
        }
        t << "      END_PIECE" << "";
    }
    t << "    END_GARMENT";
    t << "  END_STYLE";
    t << "END_MARKER";
    return t.bytes;
}

std::string SessionText(CNester& nester, COneMark& marker, const wxString& markerFile)
{
    Text t;
    t << "// NESTING-SESSION-DATA-FILE" << "";
    t << "BEGIN_MARKER";
    t << "  MARKER_NAME      '" + Name(marker.GetCloth()) + "'";
    t << "  MARKER_FILE_NAME " + Path(markerFile);
    t << "  NUM_OF_COPIES    1" << "";
    const std::string width = Fixed(marker.GetWidth() * 100);
    t << "  MARKER_WIDTH      " + width;
    t << "  NWIDTH            " + width;
    t << "  MARKER_LENGTH     " + Fixed(marker.GetMarkLength2() * 100);
    t << "  MARKER_EFFICIENCY " + Fixed(marker.GetUseRate());
    t << "  NESTING_METHOD Interactive Nesting";
    Direction(t, marker.GetDirect(), "    SESSION_");
    t << "";
    t << "  NAP_CONST               0";
    t << "  FLIP_CONST              0";
    t << "  CNTRL_CHECK_CONSTRAINTS 0" << "";
    for (int r = 0; r < marker.GetMarkInfoCount(); ++r)
    {
        const PIECEMARKINFO& info = *marker.GetMarkInfo(r);
        int index = -1, base = -1;
        if (!nester.FindPieceIndex(&marker, info, index, base) || !info.piece)
            continue;
        // Parked instances are left out and take no number.
        long long number = base;
        for (size_t i = 0; i < info.methods.GetCount(); ++i)
        {
            const PIECEMARKMETHOD& m = info.methods[i];
            if (m.waiting)
                continue;
            CPieceData shape;
            shape.CopyFrame(*info.piece);
            shape.SetShrink(marker.GetWarpwise(), marker.GetBroadwise());
            shape.DoMethod(marker.GetShrinkType(), m);
            marker.SetPieceEdgeDelta(&shape, false);
            float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            shape.GetBoundBox(x0, y0, x1, y1);
            int angle = 0, flip = 0;
            SessionTurn(m, angle, flip);
            t << "  BEGIN_PIECE " + std::to_string(number++);
            t << "    PIECE_ID  " + std::to_string(index);
            t << "    BUNDLE_ID 1";
            t << "    ANGLE     " + std::to_string(angle);
            t << "    FLIP_FLAG " + std::to_string(flip);
            t << "    NLOC      (" + Fixed(x0) + "," + Fixed(y0) + ")";
            t << "  END_PIECE" << "";
        }
    }
    t << "END_MARKER";
    return t.bytes;
}

// ---------------------------------------------------------------- reading

// The file's first bytes, at most limit of them: 0, or the error met when
// it cannot be opened or read.
int ReadBytes(const wxString& path, std::string& bytes, size_t limit)
{
    bytes.clear();
    const int fd = ::open(Path(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno ? errno : EIO;
    char buffer[65536];
    int error = 0;
    while (bytes.size() < limit)
    {
        const ssize_t n = ::read(fd, buffer, std::min(sizeof(buffer), limit - bytes.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = errno ? errno : EIO;
        if (n <= 0)
            break;
        bytes.append(buffer, size_t(n));
    }
    ::close(fd);
    return error;
}

// The blanks of the C scanner.
bool IsBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Past the first word of the line, as the C scanner's "%s" takes it; null
// when the line holds none.
const char* AfterWord(const char* p)
{
    while (IsBlank(*p))
        ++p;
    if (!*p)
        return nullptr;
    while (*p && !IsBlank(*p))
        ++p;
    return p;
}

// The number at p after blanks, as the C scanner's "%d" or "%f" reads it in
// the C locale; p then stands after it. A number that is not finite, or
// does not fit, does not scan.
template <typename T> bool ScanNumber(const char*& p, T& value)
{
    while (IsBlank(*p))
        ++p;
    const char* s = p;
    if (*s == '+' && s[1] != '-')
        ++s;
    T v{};
    const auto r = std::from_chars(s, s + std::strlen(s), v);
    if (r.ec != std::errc() || r.ptr == s)
        return false;
    if constexpr (std::is_floating_point_v<T>)
    {
        if (!std::isfinite(v))
            return false;
    }
    value = v;
    p = r.ptr;
    return true;
}

// A word, then a number.
template <typename T> bool ScanKeyNumber(const char* line, T& value)
{
    const char* p = AfterWord(line);
    return p && ScanNumber(p, value);
}

// Whether a session holds such a turn: it writes one as an int of
// thousandths (held at the int's ends), which a float reads within 2^31
// either side of 0. A turn beyond that would be written back as another
// one, and the piece would come back elsewhere: it does not scan.
bool IsSessionTurn(float thousandths)
{
    const float most = 2147483648.0f;
    return thousandths >= -most && thousandths <= most;
}

// One piece of a session.
struct SESSIONRECORD
{
    int piece = -1;
    // Degrees.
    float angle = 0;
    int flip = 0;
    float x = 0;
    float y = 0;
};

// The pieces of a session; whole, when given, tells whether its END_MARKER
// line came before its data ended.
std::vector<SESSIONRECORD> ParseSession(CNester& nester, const char* data, bool* whole = nullptr)
{
    if (whole)
        *whole = false;
    std::vector<SESSIONRECORD> records;
    std::vector<char> buffer(CNester::MaxLine + 1);
    char* line = buffer.data();
    bool inside = false;
    SESSIONRECORD piece;
    while (nester.ReadLine(data, line, CNester::MaxLine))
    {
        if (!inside)
        {
            if (nester.LineHasKey(line, "END_MARKER"))
            {
                if (whole)
                    *whole = true;
                break;
            }
            if (nester.LineHasKey(line, "BEGIN_PIECE"))
            {
                inside = true;
                piece = SESSIONRECORD();
            }
            continue;
        }
        // The first key found decides; a value that does not scan stays.
        if (nester.LineHasKey(line, "PIECE_ID"))
            ScanKeyNumber(line, piece.piece);
        else if (nester.LineHasKey(line, "ANGLE"))
        {
            float thousandths = 0;
            if (ScanKeyNumber(line, thousandths) && IsSessionTurn(thousandths))
                piece.angle = float(thousandths * 0.001);
        }
        else if (nester.LineHasKey(line, "FLIP_FLAG"))
            ScanKeyNumber(line, piece.flip);
        else if (nester.LineHasKey(line, "NLOC"))
        {
            for (char* c = line; *c; ++c)
            {
                if (*c == '(' || *c == ')' || *c == ',')
                    *c = ' ';
            }
            // x first; y only when x scanned.
            const char* p = AfterWord(line);
            if (p && ScanNumber(p, piece.x))
                ScanNumber(p, piece.y);
        }
        else if (nester.LineHasKey(line, "END_PIECE"))
        {
            records.push_back(piece);
            inside = false;
        }
    }
    if (inside)
        records.push_back(piece);
    return records;
}

// A new piece in hand for the target at the index, from a session's turn
// (degrees), flip and corner; false when the target cannot be placed so.
bool SessionHand(COneMark& marker, int pieceIndex, float x, float y, float angle, int flip, CURMARKPIECE& hand)
{
    const PIECENUM* target = marker.GetPieceInfo(pieceIndex);
    if (!target || !target->piece)
        return false;
    // The turn snapped to the nearest 45 degrees (halves away from zero),
    // and the rest beyond that step.
    const float q = angle / 45;
    const float snapped = 45 * std::trunc(q >= 0 ? q + 0.5f : q - 0.5f);
    const float rest = angle - snapped;
    uint8_t flags = 0;
    float turn = 0;
    if (flip)
    {
        if (snapped == 0)
            flags = PIECEMARKMETHOD::VertMirrorFlag;
        else
        {
            flags = PIECEMARKMETHOD::HorzMirrorFlag;
            const float h = 180 - (snapped < 0 ? snapped + 360 : snapped);
            if (h != 0)
            {
                flags |= PIECEMARKMETHOD::TurnFlag;
                turn = h;
            }
        }
    }
    else if (snapped != 0)
    {
        flags = PIECEMARKMETHOD::TurnFlag;
        turn = snapped;
    }
    if (rest != 0)
    {
        flags |= PIECEMARKMETHOD::TurnFlag;
        turn = flip ? turn - rest : turn + rest;
    }

    CPieceData shape;
    PlacingShape(marker, *target->piece, shape);
    if (flags & PIECEMARKMETHOD::HorzMirrorFlag)
        shape.HorzMirror();
    if (flags & PIECEMARKMETHOD::VertMirrorFlag)
        shape.VertMirror();
    if (flags & PIECEMARKMETHOD::TurnFlag)
        shape.Rotate(turn);
    // The session's corner is that of the box with the edge deltas; the
    // placement's centre is that of the box without them.
    CPieceData grown(shape);
    marker.SetPieceEdgeDelta(&grown, false);
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    grown.GetBoundBox(x0, y0, x1, y1);
    shape.Offset(x - x0, y - y0);
    shape.GetBoundBox(x0, y0, x1, y1);
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    // A place beyond the floats' range is damage, not a place.
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(turn))
        return false;

    static_cast<ONEPIECE&>(hand) = *target;
    hand.method.flags = flags;
    hand.method.angle = turn;
    hand.method.x = cx;
    hand.method.y = cy;
    hand.index = -1;
    return true;
}

// ---------------------------------------------------------------- status

// The size bytes at the offset read or written whole by call (pread or
// pwrite).
template <typename Byte, typename Call> bool WholeAt(Call call, int fd, Byte* at, size_t size, off_t offset)
{
    while (size > 0)
    {
        const ssize_t n = call(fd, at, size, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
        size -= size_t(n);
        offset += n;
    }
    return true;
}
} // namespace

// ---------------------------------------------------------------- CNester

bool CNester::WriteMarkerFile(COneMark* marker, CPieceNumArray& pieces, wxString& folder, wxString& base)
{
    if (!marker)
        return false;
    MergePlacements(*marker, pieces);
    AddFolderSeparator(folder);
    const wxString markerFile = folder + base + wxS(".dat");
    if (const int error = WriteWhole(markerFile, MarkerText(*this, *marker, pieces)))
        return Failed(markerFile, error);
    const wxString sessionFile = folder + base + wxS(".ses");
    if (const int error = WriteWhole(sessionFile, SessionText(*this, *marker, markerFile)))
        return Failed(sessionFile, error);
    return true;
}

bool CNester::WriteWorkFile(int mode, const wxString& workFile, wxString& folder, const wxString& base,
                            int minutes)
{
    if (mode < 1 || mode > 3)
        return false;
    AddFolderSeparator(folder);
    const std::string quoted = "\"" + Path(folder) + "\"";
    Text t;
    t << "NESTING-WORK-FILE" << "";
    t << "    CHDIR " + quoted;
    t << "BEGIN_TASK";
    t << "    MARKER_FILE_DIRECTORY " + quoted;
    t << "    SESSION_FILE_DIRECTORY " + quoted << "";
    t << "    BEGIN_MARKER_FILE";
    t << "        \"" + Path(base) + ".dat\"";
    t << "    END_MARKER_FILE" << "";
    t << "    BEGIN_INITIAL_SESSION_FILE";
    t << "        \"" + Path(base) + ".ses\"";
    t << "    END_INITIAL_SESSION_FILE" << "";
    t << "    BEGIN_AUTOMATIC_ACTIONS";
    if (mode != 2)
        t << "        FIX_NEST";
    const std::string time = std::to_string(minutes);
    if (mode == 1)
        t << "        NEST_COMPLETE_QUICK OPTIONALS=0";
    else if (mode == 2)
        t << "        PACK TIME=" + time;
    else
        t << "        NEST_COMPLETE MIN_EFF=1 MAX_EFF=100 TIME=" + time + " NUM_SAVE=1 OPTIONALS=0";
    t << "    END_AUTOMATIC_ACTIONS";
    t << "END_TASK" << "";
    t << "END_WORK_FILE";
    if (const int error = WriteWhole(workFile, t.bytes))
        return Failed(workFile, error);
    return true;
}

wxString CNester::CreateStatusFile(const wxString& path)
{
    const std::string file = Path(path);
    if (const int refused = Refusal(path))
    {
        Failed(path, refused);
        return wxString();
    }
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
    {
        Failed(path, errno);
        return wxString();
    }
    NESTSTATUS record;
    record.created = 1;
    errno = 0;
    bool ok = WholeAt(::pwrite, fd, reinterpret_cast<const char*>(&record), sizeof(record), 0);
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok)
    {
        ok = false;
        error = errno;
    }
    if (ok)
        return path;
    ::unlink(file.c_str());
    Failed(path, error ? error : EIO);
    return wxString();
}

void CNester::SetWriteCheck(WriteCheck check)
{
    TheWriteCheck() = std::move(check);
}

int CNester::Refusal(const wxString& path)
{
    const WriteCheck& check = TheWriteCheck();
    return check ? check(path) : 0;
}

bool CNester::Failed(const wxString& path, int error)
{
    // The files are written whole through a staged file, whose reasons are
    // not all the system's.
    m_failure = wxString::Format(_("Automatic marking did not run: \"%s\" for Layrun could not be written in its "
                                   "work folder in \"%s\" (%s). The marker is as it was."),
                                 wxFileName(path).GetFullName(), MadeIn(path),
                                 CStagedFile::WhyNoHidden(path, error ? error : EIO));
    return false;
}

bool CNester::LayrunFailed(const wxString& folder)
{
    m_failure = wxString::Format(_("Layrun could not write the best layout it found into its work folder in \"%s\" "
                                   "(the folder is full or cannot be written). The marker keeps the last layout "
                                   "that reached it."),
                                 Parent(folder));
    return false;
}

bool CNester::ReadBackFailed(const wxString& path, int error)
{
    wxString reason;
    if (error == SessionCutShort)
        reason = _("it ends before its END_MARKER line");
    else if (error == SessionNothingPlaced)
        reason = _("none of its pieces is one of this marker's");
    else
        reason = wxSysErrorMsgStr(error ? error : EIO);
    m_failure = wxString::Format(_("Layrun's best layout could not be read back: \"%s\" in its work folder in \"%s\" "
                                   "could not be read (%s). The marker keeps the last layout that reached it."),
                                 wxFileName(path).GetFullName(), MadeIn(path), reason);
    return false;
}

bool CNester::StartFailed(const wxString& program, int error)
{
    m_failure = wxString::Format(_("Automatic marking did not run: the copy of \"%s\" in Layrun's work folder in "
                                   "\"%s\" could not be started (%s). The marker is as it was."),
                                 m_source.empty() ? program : m_source, MadeIn(program),
                                 wxSysErrorMsgStr(error ? error : EIO));
    return false;
}

bool CNester::TakeBackFailed(const wxString& sessionFile, int error)
{
    m_failure = wxString::Format(_("Layrun's best layout could not be taken back: \"%s\" could not be written in its "
                                   "work folder in \"%s\" (%s). The marker keeps the last layout it showed."),
                                 wxFileName(sessionFile).GetFullName(), MadeIn(sessionFile), wxSysErrorMsgStr(error));
    return false;
}

bool CNester::ReadStatus(const wxString& path, NESTSTATUS& record)
{
    record = NESTSTATUS();
    const int fd = ::open(Path(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Layrun writes the record under a write lock of the same bytes.
    struct flock lock;
    std::memset(&lock, 0, sizeof(lock));
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = off_t(NESTSTATUS::Size);
    bool ok = ::fcntl(fd, F_SETLK, &lock) == 0;
    if (ok)
    {
        NESTSTATUS read;
        ok = WholeAt(::pread, fd, reinterpret_cast<char*>(&read), sizeof(read), 0);
        lock.l_type = F_UNLCK;
        ::fcntl(fd, F_SETLK, &lock);
        if (ok)
            record = read;
    }
    ::close(fd);
    if (!std::memchr(record.bestSession, 0, sizeof(record.bestSession)))
        std::memset(record.bestSession, 0, sizeof(record.bestSession));
    return ok;
}

int CNester::SessionError(const wxString& path)
{
    std::string bytes;
    if (const int error = ReadBytes(path, bytes, SIZE_MAX))
        return error;
    bool whole = false;
    ParseSession(*this, bytes.c_str(), &whole);
    return whole ? 0 : SessionCutShort;
}

bool CNester::ReadEfficiency(const wxString& path, float& efficiency)
{
    std::string bytes;
    if (ReadBytes(path, bytes, EfficiencyBytes) != 0)
        return false;
    const char* cursor = bytes.c_str();
    char line[MaxLine + 1];
    while (ReadLine(cursor, line, MaxLine))
    {
        if (LineHasKey(line, "MARKER_EFFICIENCY"))
        {
            ScanKeyNumber(line, efficiency);
            break;
        }
    }
    return true;
}

bool CNester::LoadSession(COneMark* marker, const wxString& path)
{
    std::string bytes;
    if (!marker || ReadBytes(path, bytes, SIZE_MAX) != 0 || bytes.empty())
        return false;
    // The whole session first: the marker changes only when something of it
    // can be placed.
    CCurMarkPieces hands;
    for (const SESSIONRECORD& r : ParseSession(*this, bytes.c_str()))
    {
        CURMARKPIECE hand;
        if (SessionHand(*marker, r.piece, r.x, r.y, r.angle, r.flip, hand))
            hands.Add(hand);
    }
    if (hands.IsEmpty())
        return false;
    marker->Clear(false);
    marker->AddMarkInfo(hands);
    return true;
}

bool CNester::PlacePiece(COneMark* marker, int pieceIndex, float x, float y, float angle, int flip)
{
    CURMARKPIECE hand;
    if (!marker || !SessionHand(*marker, pieceIndex, x, y, angle, flip, hand))
        return false;
    CCurMarkPieces list;
    list.Add(hand);
    marker->AddMarkInfo(list);
    return true;
}

bool CNester::FindPieceIndex(COneMark* marker, const ONEPIECE& identity, int& pieceIndex, int& instanceBase)
{
    pieceIndex = -1;
    instanceBase = -1;
    if (!marker)
        return false;
    const CPieceNumArray& targets = marker->GetTargetPieces();
    long long base = 0;
    for (size_t t = 0; t < targets.GetCount(); ++t)
    {
        if (static_cast<const ONEPIECE&>(targets[t]) == identity)
        {
            pieceIndex = int(t);
            instanceBase = ClampedInt(base);
            return true;
        }
        base += targets[t].count;
    }
    return false;
}

bool CNester::ReadLine(const char*& cursor, char* line, int maximum)
{
    if (!cursor || !*cursor || maximum < 1)
    {
        if (line)
            *line = '\0';
        return false;
    }
    int n = 0;
    while (n < maximum && *cursor && *cursor != '\r' && *cursor != '\n')
        line[n++] = *cursor++;
    line[n] = '\0';
    while (*cursor == '\r' || *cursor == '\n')
        ++cursor;
    return true;
}

bool CNester::LineHasKey(const char* line, const char* key)
{
    const size_t n = std::strlen(key);
    for (const char* p = line; *p; ++p)
    {
        size_t k = 0;
        while (k < n && (p[k] >= 'a' && p[k] <= 'z' ? char(p[k] - 'a' + 'A') : p[k]) == key[k])
            ++k;
        if (k == n)
            return true;
    }
    return n == 0;
}
