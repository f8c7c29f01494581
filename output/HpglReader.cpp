/*
 * Parses HPGL bytes in one forward pass, with a cursor m_at that every skip and read moves forward
 * and never back. Run finds two-letter instructions and skips escapes, job-language lines and
 * label-like text. It reads numeric parameters and passes them to Execute, which keeps the pen
 * position, pen up or down, absolute or relative mode, and pen number. Moves with the pen down
 * feed AddPoint, which collects one polyline at a time; EndPolyline hands it to the output array
 * when the pen lifts, the pen changes, a circle starts or the input ends. Passing MaxPoints stops
 * all reading.
 */
#include "output/HpglReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "output/PlotterConfig.h"
#include "output/PolylineIArray.h"

namespace {
// ESC begins printer and device-control sequences; ETX is the default label terminator.
constexpr char Esc = 0x1B;
constexpr char Etx = 0x03;
// Positions stay within what an int can hold, so that a long run of
// relative moves cannot run off to infinity.
constexpr double Limit = 2147483647.0;
// Chords of arcs and circles, in degrees.
constexpr double DefaultChord = 5;
// With chords held to 0.5..180 degrees, a full turn takes at most 720 steps.
constexpr double SmallestChord = 0.5;

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// NaN becomes 0 and every other value is held within ±Limit, so the later rounding to int gets
// values inside int's range.
double Clamp(double v)
{
    if (std::isnan(v))
        return 0;
    return std::max(-Limit, std::min(Limit, v));
}

// A negative chord counts by its size (-10 gives 10); a missing one gives 5.
double ChordOf(const std::vector<double>& p, size_t index)
{
    if (p.size() <= index)
        return DefaultChord;
    const double c = std::fabs(p[index]);
    return std::max(SmallestChord, std::min(180.0, c));
}
} // namespace

bool CHpglReader::Read(const char* data, size_t size, CPolylineIArray& out)
{
    // Null data is accepted only with size 0, which reads nothing and returns false since nothing
    // was drawn.
    if (!data && size > 0)
        return false;
    CHpglReader reader(data, size, out);
    return reader.Run();
}

CHpglReader::CHpglReader(const char* data, size_t size, CPolylineIArray& out)
    : m_data(data), m_size(size), m_out(out)
{
}

bool CHpglReader::Run()
{
    std::vector<double> parameters;
    while (m_at < m_size && !m_tooLarge)
    {
        const char c = m_data[m_at];
        if (c == Esc)
        {
            SkipEscape();
            continue;
        }
        // The line is skipped up to its newline, which the one-byte skip below then drops.
        if (c == '@' && m_size - m_at >= 4 && std::memcmp(m_data + m_at, "@PJL", 4) == 0)
        {
            SkipLine();
            continue;
        }
        // Bytes that do not start two letters, such as separators and stray digits, are dropped
        // one at a time.
        if (!AtLetterPair())
        {
            ++m_at;
            continue;
        }
        const char a = Upper(m_data[m_at]);
        const char b = Upper(m_data[m_at + 1]);
        m_at += 2;
        parameters.clear();
        // Label text may contain letter pairs that would read as instructions, so it is skipped up
        // to the current terminator, or to the end of the input when none follows.
        if ((a == 'L' && b == 'B') || (a == 'B' && b == 'L') || (a == 'W' && b == 'D'))
        {
            SkipPast(m_terminator);
            continue;
        }
        if (a == 'D' && b == 'T')
        {
            // The terminator is the one character after DT; none (DT;)
            // restores the default.
            const char t = m_at < m_size ? m_data[m_at] : ';';
            // "DT;", DT at the end of input, and DT followed by NUL, newline or ESC restore ETX.
            // Otherwise, for example, "DT*" makes '*' the terminator and consumes it.
            if (t == ';' || t == '\0' || t == '\n' || t == Esc)
                m_terminator = Etx;
            else
            {
                m_terminator = t;
                ++m_at;
            }
            ReadParameters(parameters);
            continue;
        }
        if (a == 'P' && b == 'E')
        {
            // Encoded polylines: their data ends at the next ';'.
            SkipPast(';');
            continue;
        }
        if (a == 'S' && b == 'M')
        {
            // Symbol mode takes one character, which may be a letter.
            if (m_at < m_size && m_data[m_at] != ';')
                ++m_at;
            ReadParameters(parameters);
            continue;
        }
        // Every other instruction has its parameters read, so its numbers are never mistaken for
        // instructions; Execute ignores instructions it does not know.
        ReadParameters(parameters);
        Execute(a, b, parameters);
    }
    // A polyline still open at the end of the input is kept.
    EndPolyline();
    return m_drew && !m_tooLarge;
}

bool CHpglReader::AtLetterPair() const
{
    return m_at + 1 < m_size && IsLetter(m_data[m_at]) && IsLetter(m_data[m_at + 1]);
}

void CHpglReader::SkipEscape()
{
    ++m_at; // ESC
    if (m_at >= m_size)
        return;
    const char c = m_data[m_at++];
    if (c == '.')
    {
        // Device control: a letter, then parameters up to ':'.
        if (m_at < m_size)
            ++m_at;
        size_t i = m_at;
        // Only digits and ";, +-" are scanned. The cursor jumps past them only when a ':' closes
        // them; otherwise it stays after the letter, and the rest is read as ordinary bytes.
        while (i < m_size && (IsDigit(m_data[i]) || std::strchr(";, +-", m_data[i])))
            ++i;
        if (i < m_size && m_data[i] == ':')
            m_at = i + 1;
        return;
    }
    if (c == '%')
    {
        // Language switches such as ESC%-12345X, ESC%1B, ESC%0A.
        if (m_at < m_size && (m_data[m_at] == '-' || m_data[m_at] == '+'))
            ++m_at;
        while (m_at < m_size && IsDigit(m_data[m_at]))
            ++m_at;
        if (m_at < m_size && IsLetter(m_data[m_at]))
            ++m_at;
        return;
    }
    // Example: ESC * b 1024 W consumes '*', then 'b', then the value 1024, then 'W', and then
    // skips 1024 raster bytes, capped at what remains of the input.
    if (c >= 0x21 && c <= 0x2F)
    {
        // A printer command with parameters: a group character, then
        // values each ending in a parameter character; a capital ends the
        // command. Raster data follows a closing W, as many bytes as its
        // value says.
        if (m_at < m_size && m_data[m_at] >= 0x60 && m_data[m_at] <= 0x7E)
            ++m_at;
        while (m_at < m_size)
        {
            if (m_data[m_at] == '+' || m_data[m_at] == '-')
                ++m_at;
            double value = 0;
            bool any = false;
            while (m_at < m_size && IsDigit(m_data[m_at]))
            {
                // Capped at 1e15 so a long run of digits cannot overflow; the skip is limited by
                // the remaining bytes in any case.
                value = std::min(value * 10 + (m_data[m_at] - '0'), 1e15);
                any = true;
                ++m_at;
            }
            if (m_at < m_size && m_data[m_at] == '.')
            {
                ++m_at;
                while (m_at < m_size && IsDigit(m_data[m_at]))
                    ++m_at;
            }
            if (m_at >= m_size)
                return;
            const char p = m_data[m_at];
            if (p >= 0x60 && p <= 0x7E)
            {
                ++m_at;
                continue;
            }
            if (p >= 0x40 && p <= 0x5E)
            {
                ++m_at;
                if (p == 'W' && any)
                    m_at += size_t(std::min(value, double(m_size - m_at)));
            }
            return;
        }
        return;
    }
    // Anything else (ESC E and the like) is two bytes.
}

void CHpglReader::SkipLine()
{
    while (m_at < m_size && m_data[m_at] != '\n')
        ++m_at;
}

void CHpglReader::SkipPast(char terminator)
{
    const void* at = m_at < m_size ? std::memchr(m_data + m_at, terminator, m_size - m_at) : nullptr;
    // Without a terminator the cursor goes to the end, so an unterminated label takes up the rest
    // of the input.
    m_at = at ? size_t(static_cast<const char*>(at) - m_data) + 1 : m_size;
}

bool CHpglReader::ReadNumber(double& value)
{
    size_t i = m_at;
    bool negative = false;
    if (i < m_size && (m_data[i] == '+' || m_data[i] == '-'))
        negative = m_data[i++] == '-';
    double v = 0;
    bool digits = false;
    while (i < m_size && IsDigit(m_data[i]))
    {
        // Past 1e300, further digits are consumed but no longer grow v, so it never reaches
        // infinity.
        if (v < 1e300)
            v = v * 10 + (m_data[i] - '0');
        digits = true;
        ++i;
    }
    if (i < m_size && m_data[i] == '.')
    {
        ++i;
        double scale = 0.1;
        while (i < m_size && IsDigit(m_data[i]))
        {
            v += (m_data[i] - '0') * scale;
            scale /= 10;
            digits = true;
            ++i;
        }
    }
    // A lone sign or '.' is not a number: the cursor stays before it, ReadParameters stops, and
    // Run later drops the byte.
    if (!digits)
        return false;
    m_at = i;
    value = negative ? -v : v;
    return true;
}

void CHpglReader::ReadParameters(std::vector<double>& values)
{
    while (m_at < m_size)
    {
        const char c = m_data[m_at];
        if (c == ' ' || c == ',' || c == '\t' || c == '\r' || c == '\n')
        {
            ++m_at;
            continue;
        }
        if (c == '"')
        {
            ++m_at;
            SkipPast('"');
            continue;
        }
        double v = 0;
        if (!ReadNumber(v))
            break;
        // A file of nothing but numbers gives no more than it could draw.
        if (values.size() < (size_t(1) << 20))
            values.push_back(v);
    }
    if (m_at < m_size && m_data[m_at] == ';')
        ++m_at;
}

void CHpglReader::Execute(char a, char b, const std::vector<double>& p)
{
    // The two upper-case letters form one 16-bit key; for example, 'P' << 8 | 'D' is 0x5044.
    switch ((a << 8) | b)
    {
    case ('I' << 8) | 'N':
        EndPolyline();
        m_x = m_y = 0;
        m_down = false;
        m_relative = false;
        m_terminator = Etx;
        break;
    case ('D' << 8) | 'F':
        m_relative = false;
        m_terminator = Etx;
        break;
    case ('S' << 8) | 'P':
        // Each polyline carries one pen, so a pen change ends the current one; SP with no
        // parameter selects pen 0.
        EndPolyline();
        m_pen = p.empty() ? 0 : int(Clamp(p[0]));
        break;
    case ('P' << 8) | 'U':
        // The polyline ends before the move, so points drawn after the next PD start a new one.
        EndPolyline();
        m_down = false;
        Points(p);
        break;
    case ('P' << 8) | 'D':
        // Any open polyline stays open; the new points continue it.
        m_down = true;
        Points(p);
        break;
    case ('P' << 8) | 'A':
        m_relative = false;
        Points(p);
        break;
    case ('P' << 8) | 'R':
        m_relative = true;
        Points(p);
        break;
    case ('A' << 8) | 'A':
        // AA needs centre x, centre y and sweep; with fewer parameters nothing is drawn.
        if (p.size() >= 3)
            Arc(Clamp(p[0]), Clamp(p[1]), p[2], ChordOf(p, 3));
        break;
    case ('A' << 8) | 'R':
        // AR's centre is given relative to the current pen position.
        if (p.size() >= 3)
            Arc(Clamp(m_x + p[0]), Clamp(m_y + p[1]), p[2], ChordOf(p, 3));
        break;
    case ('C' << 8) | 'I':
        // Circle adds its points directly, whether the pen is up or down.
        if (!p.empty())
            Circle(p[0], ChordOf(p, 1));
        break;
    default:
        break;
    }
}

void CHpglReader::Points(const std::vector<double>& p)
{
    // Numbers are taken in pairs, and an odd last number is unused. In relative mode each pair
    // adds to the position the previous pair left.
    for (size_t i = 0; i + 1 < p.size() && !m_tooLarge; i += 2)
    {
        if (m_relative)
            MoveTo(Clamp(m_x + p[i]), Clamp(m_y + p[i + 1]));
        else
            MoveTo(Clamp(p[i]), Clamp(p[i + 1]));
    }
}

void CHpglReader::MoveTo(double x, double y)
{
    if (m_down)
    {
        // The first segment drawn also adds its starting point: PU0,0;PD10,0 gives (0,0)-(10,0).
        if (!m_drawing)
            AddPoint(m_x, m_y);
        AddPoint(x, y);
    }
    m_x = x;
    m_y = y;
}

void CHpglReader::Arc(double cx, double cy, double sweep, double chord)
{
    if (std::isnan(sweep))
        return;
    // The radius and start angle come from the pen's offset from the centre. For example, a sweep
    // of 90 with 5-degree chords gives ceil(90 / 5) = 18 moves, ending on the arc.
    sweep = std::max(-360.0, std::min(360.0, sweep));
    const double r = std::hypot(m_x - cx, m_y - cy);
    const double start = std::atan2(m_y - cy, m_x - cx);
    const int steps = std::max(1, int(std::ceil(std::fabs(sweep) / chord)));
    for (int i = 1; i <= steps && !m_tooLarge; ++i)
    {
        const double a = start + sweep * M_PI / 180.0 * i / steps;
        MoveTo(Clamp(cx + r * std::cos(a)), Clamp(cy + r * std::sin(a)));
    }
}

void CHpglReader::Circle(double radius, double chord)
{
    if (std::isnan(radius))
        return;
    radius = Clamp(radius);
    // The circle is a polyline of its own; the pen comes back to the
    // centre, as it was.
    EndPolyline();
    // Chords of 5 degrees give 72 steps. i runs up to steps, and i % steps brings the last point
    // back to angle 0, which closes the circle exactly.
    const int steps = std::max(3, int(std::ceil(360.0 / chord)));
    for (int i = 0; i <= steps && !m_tooLarge; ++i)
    {
        const double a = 2 * M_PI * (i % steps) / steps;
        AddPoint(Clamp(m_x + radius * std::cos(a)), Clamp(m_y + radius * std::sin(a)));
    }
    // m_x and m_y are never changed here, so the pen stays at the centre.
    EndPolyline();
}

void CHpglReader::AddPoint(double x, double y)
{
    const int ix = RoundToInt(x);
    const int iy = RoundToInt(y);
    if (!m_drawing)
    {
        m_line = CPolylineI();
        m_line.SetPenNo(m_pen);
        m_drawing = true;
    }
    // A move that does not leave the point adds nothing.
    int lx = 0, ly = 0;
    // A point that rounds to the same integer point as the last one is not added and does not
    // count toward MaxPoints.
    if (m_line.GetPoint(m_line.GetCount() - 1, lx, ly) && lx == ix && ly == iy)
        return;
    // Passing MaxPoints sets m_tooLarge, which stops the loops in Run, Points, Arc and Circle and
    // makes Read return false.
    if (++m_points > MaxPoints)
    {
        m_tooLarge = true;
        return;
    }
    m_line.AddPoint(ix, iy);
}

void CHpglReader::EndPolyline()
{
    if (!m_drawing)
        return;
    m_drawing = false;
    // A line of one point, such as a PD move that rounds onto its start, gives no polyline and is
    // dropped.
    if (m_line.GetCount() >= 2)
    {
        m_out.AddPolyline(std::move(m_line));
        m_drew = true;
    }
    m_line = CPolylineI();
}
