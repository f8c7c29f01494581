/*
 * Parses a plotter command stream by matching each command against patterns built from the same
 * PLOTCOMMANDS that CPlotter writes with. PointPattern rebuilds the move and line layouts, and
 * Reader walks the bytes between the begin and end commands, trying one pattern after another at
 * the same place. Parse turns the matches into polylines carrying pen numbers. Any byte that no
 * pattern takes fails the whole parse.
 */
#include "output/PlotStream.h"

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "output/Plotter.h"
#include "output/PolylineIArray.h"

namespace {
// A move or line command as a pattern: literal pieces around the numbers.
struct Pattern
{
    std::vector<std::string> pieces; // pieces.size() - 1 numbers between them
    bool coordinates = true;
};

// Mirrors CPlotter::Point: without "%d" the command is followed by x, a comma, y and the
// terminator, so "PU" with ';' gives the pieces "PU", "," and ";" for "PU100,200;".
Pattern PointPattern(const std::string& command, char terminator)
{
    Pattern p;
    const size_t first = command.find("%d");
    if (first == std::string::npos)
    {
        p.pieces = {command, ",", std::string(1, terminator)};
        return p;
    }
    // As CPlotter fills it: the first two "%d" are x and y.
    size_t from = 0;
    int used = 0;
    // A third "%d" and everything after the second stay literal text in the last piece, the way
    // CPlotter copies them; "PA%d %d;" gives the pieces "PA", " " and ";".
    for (size_t at = first; at != std::string::npos && used < 2; at = command.find("%d", from))
    {
        p.pieces.push_back(command.substr(from, at - from));
        from = at + 2;
        ++used;
    }
    p.pieces.push_back(command.substr(from));
    return p;
}

class Reader
{
public:
    Reader(const char* data, size_t size) : m_p(data), m_end(data + size) {}

    bool AtEnd() const { return m_p >= m_end; }

    void SkipBlanks()
    {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\t' || *m_p == '\r' || *m_p == '\n'))
            ++m_p;
    }

    bool Literal(const char* at, const std::string& text, const char*& next) const
    {
        // An empty text matches anywhere without moving.
        if (size_t(m_end - at) < text.size() || std::memcmp(at, text.data(), text.size()) != 0)
            return false;
        next = at + text.size();
        return true;
    }

    bool Number(const char* at, int& value, const char*& next) const
    {
        const char* p = at;
        bool negative = false;
        // A sign alone, or a plus sign, is not a number.
        if (p < m_end && *p == '-')
        {
            negative = true;
            ++p;
        }
        long long v = 0;
        int digits = 0;
        while (p < m_end && *p >= '0' && *p <= '9')
        {
            v = v * 10 + (*p - '0');
            // More than ten digits cannot fit an int; stopping there also keeps v far from
            // overflowing long long.
            if (++digits > 10)
                return false;
            ++p;
        }
        if (digits == 0)
            return false;
        if (negative)
            v = -v;
        // Ten digits can still exceed the range, as 2147483648 does, while -2147483648 is taken.
        if (v < INT_MIN || v > INT_MAX)
            return false;
        value = int(v);
        next = p;
        return true;
    }

    // The pattern at the current place: its numbers, and on success the
    // place moves past it.
    bool Match(const Pattern& pattern, int* values, int count)
    {
        const char* p = m_p;
        for (size_t i = 0; i < pattern.pieces.size(); ++i)
        {
            if (!Literal(p, pattern.pieces[i], p))
                return false;
            if (i + 1 < pattern.pieces.size())
            {
                int v = 0;
                if (!Number(p, v, p))
                    return false;
                // Numbers past count are read but not stored.
                if (int(i) < count)
                    values[i] = v;
            }
        }
        // A match that consumed nothing would leave Parse looping at the same place.
        if (p == m_p)
            return false;
        // The place moves only on success, so after a failed pattern the next one is tried from
        // the same spot.
        m_p = p;
        return true;
    }

private:
    const char* m_p;
    const char* m_end;
};
} // namespace

bool CPlotStream::Parse(const char* data, size_t size, const PLOTCOMMANDS& commands, CPolylineIArray& out)
{
    out.Destroy();
    // Both commands must be there whole and apart: the size must be at least their sum, the begin
    // must sit at the start and the end at the very end, with nothing after it, not even blanks.
    if (!data || size < commands.begin.size() + commands.end.size() ||
        std::memcmp(data, commands.begin.data(), commands.begin.size()) != 0 ||
        std::memcmp(data + size - commands.end.size(), commands.end.data(), commands.end.size()) != 0)
        return false;

    const Pattern move = PointPattern(commands.moveTo, commands.terminator);
    const Pattern line = PointPattern(commands.lineTo, commands.terminator);
    // The select pattern expects a pen number, then the terminator: "SP3;" in HP-GL, "P3 " in
    // DM/PL.
    const Pattern select{{commands.select, std::string(1, commands.terminator)}, false};
    // The text form of a pen select is always HP-GL style, whatever the set's language.
    const Pattern textSelect{{"SP", ";"}, false};

    // Only the bytes between the two commands are read.
    Reader in(data + commands.begin.size(), size - commands.begin.size() - commands.end.size());
    int pen = 1;
    CPolylineI* current = nullptr;
    for (;;)
    {
        in.SkipBlanks();
        if (in.AtEnd())
            break;
        int v[2] = {0, 0};
        if (in.Match(select, v, 1) || in.Match(textSelect, v, 1))
        {
            pen = v[0];
            // A select ends the current polyline, so a line after it starts a new one with the new
            // pen.
            current = nullptr;
        }
        else if (in.Match(move, v, 2))
        {
            CPolylineI p;
            p.SetPenNo(pen);
            p.AddPoint(v[0], v[1]);
            out.AddPolyline(std::move(p));
            // current is taken again after each AddPolyline, since it is always the last polyline
            // of out.
            current = out.GetPolyline(out.GetCount() - 1);
        }
        else if (in.Match(line, v, 2))
        {
            // A line with no move before it, at the start or right after a select, starts an empty
            // polyline with the pen in hand.
            if (!current)
            {
                CPolylineI p;
                p.SetPenNo(pen);
                out.AddPolyline(std::move(p));
                current = out.GetPolyline(out.GetCount() - 1);
            }
            current->AddPoint(v[0], v[1]);
        }
        else
        {
            // Anything not recognised empties out, so no partial result is left behind.
            out.Destroy();
            return false;
        }
    }
    return true;
}
