/*
 * Escapes text for desktop entry files: Value keeps a string on its key's line, and ExecArgument
 * quotes one Exec argument, whose result is meant to go through Value as well.
 */
#include "platform/DesktopEntry.h"

std::string CDesktopEntry::Value(const std::string& text, LineBreaks breaks)
{
    std::string value;
    for (const char c : text)
    {
        if (c == '\\')
            value += "\\\\";
        else if (breaks == LineBreaks::Spaces && (c == '\n' || c == '\r'))
            value += ' ';
        else if (breaks == LineBreaks::Escaped && c == '\n')
            value += "\\n";
        else if (breaks == LineBreaks::Escaped && c == '\r')
            value += "\\r";
        else if (breaks == LineBreaks::Escaped && c == '\t')
            value += "\\t";
        else
            value += c;
    }
    return value;
}

std::string CDesktopEntry::ExecArgument(const std::string& argument)
{
    std::string quoted = "\"";
    for (const char c : argument)
    {
        // Each of these four gets a backslash before it and each % a second %, so 50%$ becomes
        // "50%%\$".
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    return quoted + "\"";
}
