#pragma once

#include <string>
#include <string_view>
#include <vector>

// Helpers shared by the readers and writers of the exchange files: 8-bit
// text, lines ending in CR LF (a bare LF is accepted), numbers in the C
// conventions whatever the locale.
class CExchangeText
{
public:
    // The next line from the cursor, without its line end; false at the end
    // of the data. A line longer than maximum is cut there and its rest is
    // the next line; a run of CR and LF after a line is skipped whole, so
    // empty lines are not returned.
    static bool ReadLine(const char*& cursor, const char* end, std::string& line, size_t maximum);
    // Every line, in order, empty ones included, with no length limit.
    static std::vector<std::string> SplitLines(std::string_view text);
    // Whether the key occurs anywhere in the line once it is in upper case.
    static bool LineHasKey(std::string_view line, std::string_view key);
    static std::string Upper(std::string_view text);
    static std::string_view Trim(std::string_view text);
    // The line split at blanks and tabs.
    static std::vector<std::string_view> Words(std::string_view line);
    // A whole word as a finite number, or as an integer.
    static bool ToNumber(std::string_view word, double& value);
    static bool ToInteger(std::string_view word, long long& value);
    // The text between the first and the last double quote of the line;
    // false when it has fewer than two.
    static bool Quoted(std::string_view line, std::string& text);
    // The whole file; false when it cannot be opened or read.
    static bool ReadFile(const std::string& path, std::string& bytes, std::string& error);
    // A number with the given decimals as "%f" writes it, whatever the
    // locale, but without the sign of a negative zero.
    static std::string Fixed(double value, int decimals = 6);
};
