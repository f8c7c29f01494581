/*
 * Text helpers for the exchange files, working on bytes and never on the locale: splitting into
 * lines and words, ASCII upper case, trimming, strict number reading with std::from_chars, reading
 * a whole file, and fixed-point output with std::to_chars. Readers take lines from SplitLines or
 * ReadLine, then use Trim, Words and the number readers on each one.
 */
#include "layrun/exchange/ExchangeText.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

bool CExchangeText::ReadLine(const char*& cursor, const char* end, std::string& line, size_t maximum)
{
    line.clear();
    if (cursor >= end)
        return false;
    // A cut line stops at maximum without taking the rest: "abcdef\r\n" with maximum 4 gives
    // "abcd", then "ef".
    while (cursor < end && *cursor != '\r' && *cursor != '\n' && line.size() < maximum)
        line.push_back(*cursor++);
    while (cursor < end && (*cursor == '\r' || *cursor == '\n'))
        ++cursor;
    return true;
}

std::vector<std::string> CExchangeText::SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size())
    {
        size_t stop = at;
        while (stop < text.size() && text[stop] != '\r' && text[stop] != '\n')
            ++stop;
        lines.emplace_back(text.substr(at, stop - at));
        // A single CR, LF or CR LF ends one line, so "a\r\n\r\nb" gives "a", "", "b". A text
        // ending in a line end gives no empty last line.
        if (stop < text.size() && text[stop] == '\r')
            ++stop;
        if (stop < text.size() && text[stop] == '\n')
            ++stop;
        at = stop;
    }
    return lines;
}

std::string CExchangeText::Upper(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
    {
        // Only ASCII letters change; bytes above 127 stay as they are.
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return out;
}

bool CExchangeText::LineHasKey(std::string_view line, std::string_view key)
{
    // Only the line is put in upper case, so key must already be upper case to match.
    return Upper(line).find(key) != std::string::npos;
}

std::string_view CExchangeText::Trim(std::string_view text)
{
    size_t a = 0;
    size_t b = text.size();
    while (a < b && (text[a] == ' ' || text[a] == '\t'))
        ++a;
    while (b > a && (text[b - 1] == ' ' || text[b - 1] == '\t'))
        --b;
    return text.substr(a, b - a);
}

std::vector<std::string_view> CExchangeText::Words(std::string_view line)
{
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < line.size())
    {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
            ++at;
        const size_t start = at;
        while (at < line.size() && line[at] != ' ' && line[at] != '\t')
            ++at;
        if (at > start)
            words.push_back(line.substr(start, at - start));
    }
    return words;
}

bool CExchangeText::ToNumber(std::string_view word, double& value)
{
    if (!word.empty() && word.front() == '+')
        word.remove_prefix(1);
    double v = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool CExchangeText::ToInteger(std::string_view word, long long& value)
{
    if (!word.empty() && word.front() == '+')
        word.remove_prefix(1);
    long long v = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    // A partial read fails as well: "12.0" is not an integer, and a value beyond long long is
    // refused by from_chars.
    if (ec != std::errc() || end != word.data() + word.size())
        return false;
    value = v;
    return true;
}

bool CExchangeText::Quoted(std::string_view line, std::string& text)
{
    const size_t first = line.find('"');
    const size_t last = line.rfind('"');
    // With a single quote, first equals last and false is returned. With more than two, the inner
    // quotes stay in the text.
    if (first == std::string_view::npos || last == first)
        return false;
    text = std::string(line.substr(first + 1, last - first - 1));
    return true;
}

bool CExchangeText::ReadFile(const std::string& path, std::string& bytes, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = "cannot open \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    std::ostringstream all;
    all << in.rdbuf();
    // An empty file reads as empty bytes; only a failed read of the stream counts as an error.
    if (in.bad())
    {
        error = "cannot read \"" + path + "\"";
        return false;
    }
    bytes = all.str();
    return true;
}

std::string CExchangeText::Fixed(double value, int decimals)
{
    char buffer[512];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, decimals);
    // A to_chars failure, such as too many decimals for the buffer, gives "0".
    if (ec != std::errc())
        return "0";
    std::string out(buffer, end);
    // "%f" never writes a negative zero as "-0.000000" unless the value was
    // negative; keep the sign only where a digit is not zero.
    if (!out.empty() && out[0] == '-' && out.find_first_not_of("-0.") == std::string::npos)
        out.erase(0, 1);
    return out;
}
