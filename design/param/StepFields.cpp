#include "design/param/StepFields.h"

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
    {2, "mm"}, // "Draw segment": the start, the end
    {61, "ff"}, // "Draw point": x, y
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

// The least bytes the fields from begin to end take (an inner group counts
// with its count alone: it may be empty).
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
        else
            least += *p == 'b' ? 1 : 4;
    }
    return least;
}

// Walks the fields from p to end: each field letter goes to
// visitor.Field(letter); a group follows visitor.Count(first, close) times,
// with first and close the group's letters (a count below 0 stops the
// walk). False as soon as a step fails.
template <class Visitor> bool WalkLayout(const char* p, const char* end, Visitor& visitor)
{
    while (p < end)
    {
        const char c = *p++;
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
        case 'f':
            m_fields.floats.push_back(0);
            return m_file.Read(m_fields.floats.back());
        case 'b':
        {
            bool v = false;
            const bool ok = m_file.Read(v);
            m_fields.bools.push_back(v);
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
            m_fields.tables.emplace_back();
            return m_fields.tables.back().Load(&m_file);
        case 'm':
            m_fields.methods.emplace_back();
            return m_fields.methods.back().Load(&m_file);
        default:
            return false;
        }
    }

private:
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
    texts.clear();
    tables.clear();
    methods.clear();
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

    bool Field(char c)
    {
        switch (c)
        {
        case 'i':
            return Has(m_fields.ints, m_int) && m_out.Write(m_fields.ints[m_int++]);
        case 'f':
            return Has(m_fields.floats, m_float) && m_out.Write(m_fields.floats[m_float++]);
        case 'b':
            return Has(m_fields.bools, m_bool) && m_out.Write(bool(m_fields.bools[m_bool++]));
        case 's':
            return Has(m_fields.texts, m_text) && m_out.Write(m_fields.texts[m_text++]);
        case 't':
            return Has(m_fields.tables, m_table) && m_fields.tables[m_table++].Save(&m_out);
        case 'm':
            return Has(m_fields.methods, m_method) && m_fields.methods[m_method++].Save(&m_out);
        default:
            return false;
        }
    }

private:
    template <class T> static bool Has(const std::vector<T>& list, size_t at) { return at < list.size(); }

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
