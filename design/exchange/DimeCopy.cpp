/*
 * Builds a reduced ASCII DXF text from a DXF: only the BLOCKS and ENTITIES sections are kept, each
 * with a fixed list of entity types. Make rejects binary files, splits the lines, reads code and
 * value pairs up to 0 EOF, and walks the sections with PutSection. PutSection reads the version
 * and code page of a HEADER section into Header and hands each kept entity to PutEntity through a
 * Writer. The Writer drops too-long numbers by failing and cuts text. SPLINEs are reordered so
 * their counts come before the values they count, and entities with a place get a regenerated
 * PlaceGroup giving the decimals of their x and y. On any damage Make returns false with an empty
 * copy.
 */
#include "design/exchange/DimeCopy.h"

#include <cstring>
#include <string_view>
#include <vector>

namespace {
// Binary DXF files begin with these bytes.
const char BinarySentinel[] = "AutoCAD Binary DXF";
// DIME's counts are 16-bit.
const size_t MaxCount = 32767;
// Group 999 comments are rewritten to CDimeCopy::CommentGroup by Writer::Put.
const int Comment = 999;

// The value is a view into the input text, so pairs live no longer than the string given to Make.
struct Pair
{
    int code;
    std::string_view value;
};

// CR and LF are absent here because SplitLines has already removed them.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

std::string_view TrimLeft(std::string_view s)
{
    size_t i = 0;
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    return s.substr(i);
}

std::string_view Trim(std::string_view s)
{
    s = TrimLeft(s);
    size_t n = s.size();
    while (n > 0 && IsBlank(s[n - 1]))
        --n;
    return s.substr(0, n);
}

// The lines as DIME reads them: a line ends at LF, or at one or more CR
// and an LF after them, if there is one.
std::vector<std::string_view> SplitLines(const std::string& text)
{
    // For example, "a\r\r\nb" gives "a" and "b", "a\n\nb" gives "a", an empty line and "b", and a
    // final LF adds no empty line.
    std::vector<std::string_view> lines;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end)
    {
        const char* start = p;
        while (p < end && *p != '\n' && *p != '\r')
            ++p;
        lines.emplace_back(start, size_t(p - start));
        if (p < end && *p == '\r')
        {
            while (p < end && *p == '\r')
                ++p;
            if (p < end && *p == '\n')
                ++p;
        }
        else if (p < end)
            ++p;
    }
    return lines;
}

// A group code: an optional minus and one to six decimal digits.
bool ReadCode(std::string_view line, int& code)
{
    // For example, " -12 " reads as -12. "+5", "-" and the seven digits "1234567" are rejected;
    // six digits at most keep the value within int.
    line = Trim(line);
    bool negative = false;
    if (!line.empty() && line[0] == '-')
    {
        negative = true;
        line.remove_prefix(1);
    }
    if (line.empty() || line.size() > 6)
        return false;
    int value = 0;
    for (const char c : line)
    {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    code = negative ? -value : value;
    return true;
}

// The groups whose values DIME reads as numbers.
bool IsNumberGroup(int code)
{
    // Values of these groups are trimmed on both sides and must fit MaxNumber; all others are
    // text.
    return (code >= 10 && code <= 79) || (code >= 90 && code <= 99) || (code >= 140 && code <= 147) ||
           (code >= 170 && code <= 178) || code == 210 || code == 220 || code == 230 ||
           (code >= 270 && code <= 275) || (code >= 280 && code <= 289) || (code >= 1060 && code <= 1071);
}

bool Is(std::string_view value, const char* word)
{
    return value == std::string_view(word);
}

bool IsReadEntity(std::string_view name)
{
    // Only these entity types are copied; any other entity in a kept section is skipped.
    static const char* const names[] = {"POLYLINE", "VERTEX", "SEQEND", "LINE",  "POINT",
                                        "CIRCLE",   "ARC",    "SPLINE", "TEXT", "MTEXT"};
    for (const char* n : names)
        if (Is(name, n))
            return true;
    return false;
}

class Writer
{
public:
    explicit Writer(std::string& out) : m_out(out) {}

    // A number that is too long fails the whole copy, while too-long text is cut to MaxText. Every
    // line ends with LF.
    bool Put(int code, std::string_view value)
    {
        if (code == Comment)
            code = CDimeCopy::CommentGroup;
        if (IsNumberGroup(code))
        {
            value = Trim(value);
            if (value.size() > CDimeCopy::MaxNumber)
                return false;
        }
        else if (value.size() > CDimeCopy::MaxText)
            value = value.substr(0, CDimeCopy::MaxText);
        m_out += std::to_string(code);
        m_out += '\n';
        m_out.append(value.data(), value.size());
        m_out += '\n';
        return true;
    }

    // A count above 32767 fails the copy instead of being written.
    bool PutCount(int code, size_t count) { return count <= MaxCount && Put(code, std::to_string(count)); }

private:
    std::string& m_out;
};

struct Point3
{
    // A point with no 20 or 30 groups is written with "0" for y and z.
    std::string_view x, y = "0", z = "0";
};

// Points given as groups base, base + 10, base + 20: each group base starts
// a point, the others set its y and z.
void CollectPoint(int code, std::string_view value, int base, std::vector<Point3>& points)
{
    // A y or z that comes before any x of its kind is dropped.
    if (code == base)
        points.push_back(Point3{value});
    else if (!points.empty() && code == base + 10)
        points.back().y = value;
    else if (!points.empty() && code == base + 20)
        points.back().z = value;
}

bool PutPoints(Writer& out, const std::vector<Point3>& points, int base)
{
    for (const Point3& p : points)
        if (!out.Put(base, p.x) || !out.Put(base + 10, p.y) || !out.Put(base + 20, p.z))
            return false;
    return true;
}

// A SPLINE (pairs[from] is its "0 SPLINE") with its counts before the
// points they count.
bool PutSpline(Writer& out, const std::vector<Pair>& pairs, size_t from, size_t to)
{
    // Incoming counts 72, 73 and 74 are dropped and rebuilt from what was collected. Other groups
    // are written first in their order, then 72 and the knots, 73 and the control points, the
    // weights without a count, and 74 and the fit points. A spline with 8 knots, 4 control points
    // and no fit points ends with 72 8, eight 40s, 73 4, four point triplets, then 74 0.
    std::vector<std::string_view> knots, weights;
    std::vector<Point3> controls, fits;
    for (size_t i = from; i < to; ++i)
    {
        const Pair& p = pairs[i];
        switch (p.code)
        {
        case 10: case 20: case 30:
            CollectPoint(p.code, p.value, 10, controls);
            break;
        case 11: case 21: case 31:
            CollectPoint(p.code, p.value, 11, fits);
            break;
        case 40:
            knots.push_back(p.value);
            break;
        case 41:
            weights.push_back(p.value);
            break;
        case 72: case 73: case 74:
            break;
        default:
            if (!out.Put(p.code, p.value))
                return false;
        }
    }
    if (!out.PutCount(72, knots.size()))
        return false;
    for (const std::string_view k : knots)
        if (!out.Put(40, k))
            return false;
    if (!out.PutCount(73, controls.size()) || !PutPoints(out, controls, 10))
        return false;
    for (const std::string_view w : weights)
        if (!out.Put(41, w))
            return false;
    return out.PutCount(74, fits.size()) && PutPoints(out, fits, 11);
}

// The decimals a number is written with: the digits after its point less
// its exponent, within 0 and MaxDecimals.
int DecimalsOf(std::string_view number)
{
    // For example, "1.250" gives 3, "1.5e-2" gives 1 + 2 = 3, "12.5E+3" gives 1 - 3, so 0, and an
    // empty value gives MaxDecimals. Exponent digits stop being read once the exponent reaches
    // 1000.
    number = Trim(number);
    if (number.empty())
        return CDimeCopy::MaxDecimals;
    int decimals = 0;
    size_t i = 0;
    while (i < number.size() && number[i] != '.' && number[i] != 'e' && number[i] != 'E')
        ++i;
    if (i < number.size() && number[i] == '.')
        for (++i; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i)
            ++decimals;
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E'))
    {
        int exponent = 0;
        bool negative = false;
        ++i;
        if (i < number.size() && (number[i] == '+' || number[i] == '-'))
            negative = number[i++] == '-';
        for (; i < number.size() && number[i] >= '0' && number[i] <= '9' && exponent < 1000; ++i)
            exponent = exponent * 10 + (number[i] - '0');
        decimals += negative ? exponent : -exponent;
    }
    return decimals < 0 ? 0 : decimals > CDimeCopy::MaxDecimals ? CDimeCopy::MaxDecimals : decimals;
}

// The entities whose place the import compares with that of a rule text.
bool HasPlace(std::string_view name)
{
    return Is(name, "POINT") || Is(name, "VERTEX") || Is(name, "TEXT") || Is(name, "MTEXT");
}

// Any PlaceGroup already present is dropped, and one is appended from the first 10 and 20 values.
// For x = "3.25" and y = "7" it reads "2,0"; a missing x or y gives MaxDecimals.
bool PutEntity(Writer& out, const std::vector<Pair>& pairs, size_t from, size_t to)
{
    if (Is(pairs[from].value, "SPLINE"))
        return PutSpline(out, pairs, from, to);
    const bool place = HasPlace(pairs[from].value);
    std::string_view x, y;
    for (size_t i = from; i < to; ++i)
    {
        const Pair& p = pairs[i];
        if (place && p.code == CDimeCopy::PlaceGroup)
            continue;
        if (p.code == 10 && x.empty())
            x = p.value;
        else if (p.code == 20 && y.empty())
            y = p.value;
        if (!out.Put(p.code, p.value))
            return false;
    }
    return !place ||
           out.Put(CDimeCopy::PlaceGroup, std::to_string(DecimalsOf(x)) + "," + std::to_string(DecimalsOf(y)));
}

// The index of the first group 0 at or after i, or the pair count when there is none.
size_t NextEntity(const std::vector<Pair>& pairs, size_t i)
{
    while (i < pairs.size() && pairs[i].code != 0)
        ++i;
    return i;
}

// The pairs up to the first "0 EOF" (what follows it is not read); false
// for a line that is no group code or a code without its value.
bool ReadPairs(const std::string& dxf, std::vector<Pair>& pairs)
{
    // Lines pair up as code and value; an odd line count fails unless 0 EOF comes first, since
    // reading stops there.
    const std::vector<std::string_view> lines = SplitLines(dxf);
    pairs.reserve(lines.size() / 2);
    for (size_t i = 0; i < lines.size(); i += 2)
    {
        Pair p;
        if (i + 1 >= lines.size() || !ReadCode(lines[i], p.code))
            return false;
        // DIME skips the blanks before a value.
        p.value = TrimLeft(lines[i + 1]);
        pairs.push_back(p);
        if (p.code == 0 && Is(p.value, "EOF"))
            break;
    }
    return true;
}

// The variables of a HEADER section, from pairs[from] up to the next group
// 0: each a group 9 with its name, then its value.
void ReadHeader(const std::vector<Pair>& pairs, size_t from, CDimeCopy::Header& header)
{
    // The last group 9 names the variable for the values after it. Only the group 1 of $ACADVER
    // and the group 3 of $DWGCODEPAGE are kept, and the last of each wins.
    std::string_view variable;
    for (size_t i = from; i < pairs.size() && pairs[i].code != 0; ++i)
    {
        const Pair& p = pairs[i];
        if (p.code == 9)
            variable = Trim(p.value);
        else if (p.code == 1 && Is(variable, "$ACADVER"))
            header.version = std::string(Trim(p.value));
        else if (p.code == 3 && Is(variable, "$DWGCODEPAGE"))
            header.codePage = std::string(Trim(p.value));
    }
}

// The section whose "0 SECTION" is pairs[i], written when kept; i is moved
// past its ENDSEC. False for a damaged section.
bool PutSection(Writer& out, const std::vector<Pair>& pairs, size_t& i, CDimeCopy::Header* header)
{
    // Sections other than BLOCKS and ENTITIES are still walked to find their ENDSEC, but nothing
    // is written. In BLOCKS only entities between BLOCK and ENDBLK are copied. A nested BLOCK, an
    // open block at ENDSEC, an EOF inside the section or a missing ENDSEC all fail.
    if (i + 1 >= pairs.size() || pairs[i + 1].code != 2)
        return false;
    const std::string_view name = pairs[i + 1].value;
    if (header && Is(name, "HEADER"))
        ReadHeader(pairs, i + 2, *header);
    const bool blocks = Is(name, "BLOCKS");
    const bool kept = blocks || Is(name, "ENTITIES");
    if (kept && !(out.Put(0, "SECTION") && out.Put(2, name)))
        return false;
    bool inBlock = false;
    size_t at = NextEntity(pairs, i + 2);
    while (at < pairs.size())
    {
        const std::string_view entity = pairs[at].value;
        const size_t next = NextEntity(pairs, at + 1);
        if (Is(entity, "ENDSEC"))
        {
            i = next;
            // i now points at the group 0 after ENDSEC, where Make goes on.
            return !inBlock && (!kept || out.Put(0, "ENDSEC"));
        }
        if (Is(entity, "EOF"))
            return false;
        bool put = false;
        if (!kept)
            put = false;
        else if (blocks && Is(entity, "BLOCK"))
        {
            if (inBlock)
                return false;
            put = inBlock = true;
        }
        else if (blocks && Is(entity, "ENDBLK"))
        {
            // An ENDBLK with no open BLOCK is skipped rather than written.
            put = inBlock;
            inBlock = false;
        }
        else
            put = (inBlock || !blocks) && IsReadEntity(entity);
        if (put && !PutEntity(out, pairs, at, next))
            return false;
        at = next;
    }
    return false;
}
} // namespace

bool CDimeCopy::Make(const std::string& dxf, std::string& copy, Header* header)
{
    // The copy is empty whenever Make returns false. A header may still keep values read from a
    // section that later failed.
    copy.clear();
    if (header)
        *header = Header();
    std::vector<Pair> pairs;
    // The NUL of the sentinel is left out of the comparison; a shorter input just does not match.
    if (dxf.compare(0, sizeof BinarySentinel - 1, BinarySentinel) == 0 || !ReadPairs(dxf, pairs))
        return false;
    Writer out(copy);
    // Pairs before the first group 0, and top-level groups that are not SECTION, are skipped
    // without being written.
    size_t i = NextEntity(pairs, 0);
    while (i < pairs.size())
    {
        const std::string_view name = pairs[i].value;
        // Every successful copy ends with 0 EOF.
        if (Is(name, "EOF"))
            return out.Put(0, "EOF");
        if (Is(name, "SECTION"))
        {
            if (!PutSection(out, pairs, i, header))
            {
                copy.clear();
                return false;
            }
        }
        else
            i = NextEntity(pairs, i + 1);
    }
    // An input without 0 EOF gives no copy.
    copy.clear();
    return false;
}
