#include "design/param/StepFields.h"

#include <algorithm>
#include <cstring>

#include "garvel/foundation/MemFile.h"
#include "garvel/history/ActionList.h"
#include "garvel/history/PayloadRead.h"

namespace {
// The layouts of the step types that have an editor.
struct LAYOUT
{
    int type;
    const char* fields;
};
const LAYOUT kLayouts[] = {
    {1, "msstt"}, // "Draw rectangle": corner; width, height; their tables
    {2, "mm"}, // "Draw segment": the start, the end
    {3, "n(ffm)"}, // "Draw spline": points {x, y, definition}
    {8, "ibs"}, // "Adjust object length": object, at its start, change
    {9, "iim"}, // "Offset point": object, point, new place
    {12, "iif"}, // "Inser a point on spline": object, index, position
    {13, "iiffst"}, // "Adjust spline length ...": object, index, x, y, length
    {15, "im"}, // "Split object by specify point": object, split point
    {17, "bfn(i)"}, // "Set edge slot": corners, width, objects
    {18, "bffn(ib)"}, // "Set edge slot": corners, widths A and B, objects
    {24, "iiisstt"}, // "Double dividers": points, side; radii A, B; tables
    {27, "iftftbbbbbn(i)n(i)"}, // "Average expand": count; A, B; options; runs
    {28, "iifti"}, // "Add frame dart": edge, dart line, width, open method
    {30, "iiftffb"}, // "Add inner dart": objects, waist, up, down, option
    {31, "iiifn(i)"}, // "Translate dart and cut": objects, scale, objects
    {32, "iiifin(i)"}, // "Translate dart": objects, scale, option, objects
    {35, "sffb"}, // "Water shrinkage": piece, warp, broad, all of the material
    {40, "mm"}, // "Draw circle": two points
    {41, "mst"}, // "Draw circle": centre, radius
    {42, "ibstibst"}, // "Draw cirque": per object: id, at its end, radius
    {43, "sff"}, // "Move piece": piece, dx, dy
    {44, "ii"}, // "Reset spline point count": spline, count
    {45, "ist"}, // "Adjust spline length ...": object, length
    {47, "ibst"}, // "Adjust object length": object, at its start, length
    {48, "iisto"}, // "Draw parallel line/spline": object, side, distance, copies
    {57, "in(i)"}, // "Set line type": type, objects
    {58, "iiiist"}, // "Welt": ends, base line, side, width
    {61, "ff"}, // "Draw point": x, y
    {63, "ffn(i)n(i)"}, // "Stretch object": dx, dy, points, objects
    {75, "ftftiftibbbbbsn(ib)"}, // "Gererate plait": A, B, option, depth, count, options, piece, edges
    {76, "in(i)"}, // "Equal divide": parts, objects
    {77, "n(ffm)"}, // "Draw spline", as type 3
    {80, "in(i)"}, // "Set line color": colour, objects
    {90, "bbs?0(f)(t)n(ib)"}, // "Add cut flag": by scale, option, position, scale or table, edges
    {91, "ibbs?0(f)(t)"}, // "Modify cut flag": flag, by scale, option, position, scale or table
};

// The bracket that closes the group opening at p (just past its "("); null
// for a layout without one.
const char* GroupEnd(const char* p)
{
    for (int depth = 1; *p; ++p)
    {
        if (*p == '(')
            ++depth;
        else if (*p == ')' && --depth == 0)
            return p;
    }
    return nullptr;
}

// A choice "?k(then)(else)" with p just past its "?": the two groups'
// closing brackets; false for a layout without them.
bool Branches(const char* p, const char*& thenClose, const char*& elseClose)
{
    if (p[0] < '0' || p[0] > '9' || p[1] != '(')
        return false;
    thenClose = GroupEnd(p + 2);
    if (!thenClose || thenClose[1] != '(')
        return false;
    elseClose = GroupEnd(thenClose + 2);
    return elseClose != nullptr;
}

// The least bytes the fields from begin to end take (an inner group counts
// with its count alone: it may be empty; a choice with its shorter branch;
// a field older records lack with nothing).
int64_t LeastBytes(const char* begin, const char* end)
{
    int64_t least = 0;
    for (const char* p = begin; p < end; ++p)
    {
        if (*p == 'n')
        {
            least += 4;
            const char* close = p[1] == '(' ? GroupEnd(p + 2) : nullptr;
            if (!close)
                return 0;
            p = close;
        }
        else if (*p == '?')
        {
            const char *thenClose = nullptr, *elseClose = nullptr;
            if (!Branches(p + 1, thenClose, elseClose))
                return 0;
            least += std::min(LeastBytes(p + 3, thenClose), LeastBytes(thenClose + 2, elseClose));
            p = elseClose;
        }
        else if (*p != 'o')
            least += *p == 'b' ? 1 : 4;
    }
    return least;
}

// Walks the fields from p to end: each field letter goes to
// visitor.Field(letter); a group follows visitor.Count(first, close) times,
// with first and close the group's letters (a count below 0 stops the
// walk); a choice walks its first group when visitor.Choice(k) gives 1, its
// second when 0 (below 0 stops the walk). False as soon as a step fails.
template <class Visitor> bool WalkLayout(const char* p, const char* end, Visitor& visitor)
{
    while (p < end)
    {
        const char c = *p++;
        if (c == '?')
        {
            const char *thenClose = nullptr, *elseClose = nullptr;
            const int choice = Branches(p, thenClose, elseClose) ? visitor.Choice(p[0] - '0') : -1;
            if (choice < 0)
                return false;
            if (choice ? !WalkLayout(p + 2, thenClose, visitor) : !WalkLayout(thenClose + 2, elseClose, visitor))
                return false;
            p = elseClose + 1;
            continue;
        }
        if (c != 'n')
        {
            if (!visitor.Field(c))
                return false;
            continue;
        }
        const char* close = *p == '(' ? GroupEnd(p + 1) : nullptr;
        const int32_t count = close ? visitor.Count(p + 1, close) : -1;
        if (count < 0)
            return false;
        for (int32_t k = 0; k < count; ++k)
            if (!WalkLayout(p + 1, close, visitor))
                return false;
        p = close + 1;
    }
    return true;
}

// The branch a choice takes: 1 when the payload's kth bool is set, 0 when
// not, -1 when the payload has no such bool (yet).
int ChoiceOf(const std::vector<bool>& bools, int k)
{
    return size_t(k) < bools.size() ? int(bools[size_t(k)]) : -1;
}

// What a table or point definition writes in the current encoding; false
// when it cannot be written.
template <class T> bool Encode(const T& value, std::string& bytes)
{
    CMemFile out;
    if (!value.Save(&out) || out.Failed())
        return false;
    bytes.assign(out.GetData() ? out.GetData() : "", size_t(out.GetLength()));
    return true;
}
} // namespace

// ---------------------------------------------------------------- reading

// A stream over the record's own bytes, handed back to the record when the
// reader goes, whatever happened on the way. Only reads touch the stream,
// and reads never free or move its buffer.
class CStepFields::Reader
{
public:
    Reader(CStepFields& fields, const RECORD* record) : m_fields(fields)
    {
        m_attached = record && record->size >= 0 && (record->data || record->size == 0);
        if (m_attached && record->data)
            m_file.Attach(record->data, record->size);
    }
    ~Reader() { m_file.Detach(); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // The count of a group: taken only when the bytes left can hold that
    // many of it.
    int32_t Count(const char* first, const char* close)
    {
        const int64_t least = LeastBytes(first, close);
        int32_t count = 0;
        if (least <= 0 || !m_file.Read(count) || count < 0 || count * least > Remaining(m_file))
            return -1;
        m_fields.counts.push_back(count);
        return count;
    }

    int Choice(int k) const { return ChoiceOf(m_fields.bools, k); }

    bool Whole(const char* layout)
    {
        return m_attached && WalkLayout(layout, layout + strlen(layout), *this) && m_file.IsEOF();
    }

    bool Field(char c)
    {
        switch (c)
        {
        case 'i':
            m_fields.ints.push_back(0);
            return m_file.Read(m_fields.ints.back());
        case 'o':
            // Older records end before it: one.
            m_fields.ints.push_back(1);
            return Remaining(m_file) == 0 || m_file.Read(m_fields.ints.back());
        case 'f':
            m_fields.floats.push_back(0);
            return m_file.Read(m_fields.floats.back());
        case 'b':
        {
            unsigned char byte = 0;
            const bool ok = m_file.Read(byte);
            m_fields.bools.push_back(byte != 0);
            m_fields.m_boolBytes.push_back(byte);
            return ok;
        }
        case 's':
        {
            // A text's count must fit in what is left: a damaged one would
            // swallow the fields after it.
            int32_t count = 0;
            if (!m_file.Read(count) || count < 0 || count > Remaining(m_file))
                return false;
            m_file.SeekFromCurrent(-4);
            m_fields.texts.emplace_back();
            return m_file.Read(m_fields.texts.back());
        }
        case 't':
            return Nested(m_fields.tables, m_fields.m_tablesRead);
        case 'm':
            return Nested(m_fields.methods, m_fields.m_methodsRead);
        default:
            return false;
        }
    }

private:
    // A table or point definition, with the bytes it was read from and
    // what its value writes now.
    template <class T> bool Nested(std::vector<T>& list, std::vector<READ_AS>& read)
    {
        const int start = m_file.GetPos();
        list.emplace_back();
        read.emplace_back();
        if (!list.back().Load(&m_file))
            return false;
        READ_AS& as = read.back();
        as.bytes.assign(m_file.GetData() + start, size_t(m_file.GetPos() - start));
        as.written = Encode(list.back(), as.current);
        return true;
    }

    CStepFields& m_fields;
    CMemFile m_file;
    bool m_attached = false;
};

const char* CStepFields::LayoutOf(int type)
{
    for (const LAYOUT& layout : kLayouts)
        if (layout.type == type)
            return layout.fields;
    return nullptr;
}

void CStepFields::Clear()
{
    ints.clear();
    floats.clear();
    bools.clear();
    m_boolBytes.clear();
    texts.clear();
    tables.clear();
    methods.clear();
    m_tablesRead.clear();
    m_methodsRead.clear();
    counts.clear();
    m_layout = nullptr;
}

bool CStepFields::Read(const RECORD* record)
{
    return Read(record, record ? LayoutOf(record->type) : nullptr);
}

bool CStepFields::Read(const RECORD* record, const char* layout)
{
    Clear();
    if (!layout)
        return false;
    bool whole = false;
    {
        Reader reader(*this, record);
        whole = reader.Whole(layout);
    }
    if (!whole)
    {
        Clear();
        return false;
    }
    m_layout = layout;
    return true;
}

// ---------------------------------------------------------------- writing

// Takes the fields from the front of each list, in the layout's order.
class CStepFields::Writer
{
public:
    Writer(const CStepFields& fields, CMemFile& out) : m_fields(fields), m_out(out) {}

    bool Fields(const char* layout) { return WalkLayout(layout, layout + strlen(layout), *this); }

    int32_t Count(const char*, const char*)
    {
        if (m_count >= m_fields.counts.size())
            return -1;
        const int32_t count = m_fields.counts[m_count++];
        return m_out.Write(count) ? count : -1;
    }

    int Choice(int k) const { return ChoiceOf(m_fields.bools, k); }

    bool Field(char c)
    {
        switch (c)
        {
        case 'i':
        case 'o':
            return Has(m_fields.ints, m_int) && m_out.Write(m_fields.ints[m_int++]);
        case 'f':
            return Has(m_fields.floats, m_float) && m_out.Write(m_fields.floats[m_float++]);
        case 'b':
        {
            if (!Has(m_fields.bools, m_bool))
                return false;
            const bool v = m_fields.bools[m_bool];
            // A byte other than 0 and 1 that still means what the field
            // says is written as it was read.
            const unsigned char read = Has(m_fields.m_boolBytes, m_bool) ? m_fields.m_boolBytes[m_bool] : 0;
            ++m_bool;
            return (read != 0) == v ? m_out.Write(read) : m_out.Write(v);
        }
        case 's':
            return Has(m_fields.texts, m_text) && m_out.Write(m_fields.texts[m_text++]);
        case 't':
            return Nested(m_fields.tables, m_fields.m_tablesRead, m_table);
        case 'm':
            return Nested(m_fields.methods, m_fields.m_methodsRead, m_method);
        default:
            return false;
        }
    }

private:
    template <class T> static bool Has(const std::vector<T>& list, size_t at) { return at < list.size(); }

    // A table or point definition whose value still writes what it wrote
    // when read goes back as the bytes it was read from, whatever version
    // or byte values they held; a changed one in the current encoding.
    template <class T> bool Nested(const std::vector<T>& list, const std::vector<READ_AS>& read, size_t& at)
    {
        if (!Has(list, at))
            return false;
        std::string now;
        const bool written = Encode(list[at], now);
        const READ_AS* as = Has(read, at) ? &read[at] : nullptr;
        ++at;
        if (!written)
            return false;
        const std::string& bytes = as && as->written && as->current == now ? as->bytes : now;
        return m_out.Write(bytes.data(), int(bytes.size()));
    }

    const CStepFields& m_fields;
    CMemFile& m_out;
    size_t m_int = 0, m_float = 0, m_bool = 0, m_text = 0, m_table = 0, m_method = 0, m_count = 0;
};

bool CStepFields::Write(CMemFile& out) const
{
    if (!m_layout)
        return false;
    Writer writer(*this, out);
    return writer.Fields(m_layout) && !out.Failed();
}
