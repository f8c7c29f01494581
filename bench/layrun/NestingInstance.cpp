/*
 * Reads an instance file whole, parses it with a small recursive-descent JSON reader into a tree
 * of Value nodes, then walks that tree to fill the strip width, the pieces and the published
 * results. The Parser holds a reference to the text and one cursor that every step advances,
 * skipping whitespace before each token. Load stops with a reason at the first missing or
 * malformed required field, while the name, piece ids, angles and published figures fall back to
 * defaults. Best then picks the published result with the highest utilisation.
 */
#include "bench/layrun/NestingInstance.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace {
// Just enough JSON for the benchmark files: objects, arrays, numbers,
// strings without escapes beyond \" and \\, true, false and null.
struct Value
{
    // The kind says which of the other members holds the value; a Bool keeps its truth in number
    // as 1 or 0.
    enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
    double number = 0;
    std::string text;
    std::vector<Value> items;
    std::map<std::string, Value> fields;

    // Returns null when the key is absent, so callers test the pointer, or hand it to Number,
    // which does.
    const Value* Field(const std::string& key) const
    {
        auto it = fields.find(key);
        return it == fields.end() ? nullptr : &it->second;
    }
};

class Parser
{
public:
    // Only a reference is kept, so the text must outlive the parser; Load uses it as a temporary
    // within one expression while its string lives on.
    explicit Parser(const std::string& text) : m_text(text) {}

    // The whole text must be one value followed only by whitespace: "{} x" parses the object but
    // fails at the end check.
    bool Parse(Value& out)
    {
        if (!ParseValue(out, 0))
            return false;
        Skip();
        return m_at == m_text.size();
    }

private:
    void Skip()
    {
        while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_at])))
            ++m_at;
    }
    bool ParseValue(Value& out, int depth)
    {
        // Bounds the recursion: the root is depth 0 and each object or array adds one, so a value
        // inside 65 nested brackets fails instead of deepening the stack.
        if (depth > 64)
            return false;
        Skip();
        if (m_at >= m_text.size())
            return false;
        const char c = m_text[m_at];
        if (c == '{')
        {
            out.kind = Value::Object;
            ++m_at;
            Skip();
            if (m_at < m_text.size() && m_text[m_at] == '}')
                return ++m_at, true;
            for (;;)
            {
                Value key;
                Skip();
                if (!ParseString(key))
                    return false;
                Skip();
                if (m_at >= m_text.size() || m_text[m_at++] != ':')
                    return false;
                // The value is parsed straight into the map entry named by the key.
                if (!ParseValue(out.fields[key.text], depth + 1))
                    return false;
                Skip();
                if (m_at >= m_text.size())
                    return false;
                if (m_text[m_at] == ',')
                {
                    ++m_at;
                    continue;
                }
                // Anything but a comma or a closing brace after a member fails the parse.
                return m_text[m_at++] == '}';
            }
        }
        if (c == '[')
        {
            out.kind = Value::Array;
            ++m_at;
            Skip();
            if (m_at < m_text.size() && m_text[m_at] == ']')
                return ++m_at, true;
            for (;;)
            {
                // The element is appended first so that it is parsed in place.
                out.items.emplace_back();
                if (!ParseValue(out.items.back(), depth + 1))
                    return false;
                Skip();
                if (m_at >= m_text.size())
                    return false;
                if (m_text[m_at] == ',')
                {
                    ++m_at;
                    continue;
                }
                return m_text[m_at++] == ']';
            }
        }
        if (c == '"')
            return ParseString(out);
        // Literals match by prefix, so "nullx" takes null and the leftover x fails later at a
        // separator or at the end check.
        for (const char* word : {"true", "false", "null"})
        {
            if (m_text.compare(m_at, std::string(word).size(), word) == 0)
            {
                m_at += std::string(word).size();
                out.kind = word[0] == 'n' ? Value::Null : Value::Bool;
                out.number = word[0] == 't';
                return true;
            }
        }
        const char* start = m_text.c_str() + m_at;
        char* end = nullptr;
        // strtod reads up to the terminating null of the text; when it consumes nothing, end
        // equals start and the value is rejected.
        out.number = std::strtod(start, &end);
        if (end == start)
            return false;
        out.kind = Value::Number;
        m_at += size_t(end - start);
        return true;
    }
    bool ParseString(Value& out)
    {
        if (m_at >= m_text.size() || m_text[m_at] != '"')
            return false;
        ++m_at;
        out.kind = Value::String;
        while (m_at < m_text.size() && m_text[m_at] != '"')
        {
            if (m_text[m_at] == '\\' && m_at + 1 < m_text.size())
                ++m_at;
            out.text += m_text[m_at++];
        }
        // An unterminated string fails.
        if (m_at >= m_text.size())
            return false;
        ++m_at;
        return true;
    }

    const std::string& m_text;
    size_t m_at = 0;
};

// Leaves out untouched on failure, so callers can keep a default or ignore the result.
bool Number(const Value* v, double& out)
{
    if (!v || v->kind != Value::Number)
        return false;
    out = v->number;
    return true;
}
} // namespace

bool CNestingInstance::Load(const std::string& path, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = "cannot open " + path;
        return false;
    }
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    Value root;
    if (!Parser(text).Parse(root) || root.kind != Value::Object)
    {
        error = path + " is not a JSON object";
        return false;
    }
    const Value* n = root.Field("name");
    name = n && n->kind == Value::String ? n->text : path;
    // Reset so that a second Load on the same object does not add to the pieces of the first.
    problem = CNestProblem();
    // The width must be a positive number; the negated test also rejects NaN.
    if (!Number(root.Field("strip_width"), problem.width) || !(problem.width > 0))
    {
        error = path + ": no strip_width";
        return false;
    }
    const Value* items = root.Field("items");
    if (!items || items->kind != Value::Array)
    {
        error = path + ": no items";
        return false;
    }
    for (const Value& item : items->items)
    {
        NESTPIECE piece;
        double quantity = 0;
        const Value* polygon = item.Field("polygon");
        const Value* angles = item.Field("angles");
        if (!Number(item.Field("quantity"), quantity) || !polygon || polygon->kind != Value::Array)
        {
            error = path + ": an item lacks quantity or polygon";
            return false;
        }
        // The quantity is truncated toward zero: 2.9 becomes a count of 2.
        piece.count = int(quantity);
        const Value* id = item.Field("id");
        piece.name = id && id->kind == Value::String ? id->text : std::string();
        // Every vertex must be an [x, y] pair of numbers, otherwise the whole load fails; an empty
        // polygon array passes with no vertices.
        for (const Value& p : polygon->items)
        {
            NESTPOINT pt;
            if (p.kind != Value::Array || p.items.size() != 2 || !Number(&p.items[0], pt.x) ||
                !Number(&p.items[1], pt.y))
            {
                error = path + ": a vertex is not a pair of numbers";
                return false;
            }
            piece.outline.push_back(pt);
        }
        // Without an angles array the piece keeps the angles NESTPIECE starts with; entries that
        // are not numbers are skipped.
        if (angles && angles->kind == Value::Array)
        {
            piece.angles.clear();
            for (const Value& a : angles->items)
            {
                double v;
                if (Number(&a, v))
                    piece.angles.push_back(v);
            }
        }
        problem.pieces.push_back(piece);
    }
    published.clear();
    // A missing utilisation or length leaves that figure at 0.
    if (const Value* list = root.Field("published"); list && list->kind == Value::Array)
    {
        for (const Value& r : list->items)
        {
            PUBLISHED p;
            const Value* m = r.Field("method");
            p.method = m && m->kind == Value::String ? m->text : std::string();
            Number(r.Field("utilisation"), p.utilisation);
            Number(r.Field("length"), p.length);
            published.push_back(p);
        }
    }
    return true;
}

CNestingInstance::PUBLISHED CNestingInstance::Best() const
{
    // Starts from a zero result, so only strictly higher utilisations replace it: ties keep the
    // first, and an empty list gives an empty method with zero figures.
    PUBLISHED best;
    for (const PUBLISHED& p : published)
    {
        if (p.utilisation > best.utilisation)
            best = p;
    }
    return best;
}
