#pragma once

#include <string>

#include "platform/PlatformExport.h"

// The values of a desktop entry (a ".desktop" file: the programs' own
// entries, their autostart entry, the entries of their document types),
// written so that each stays on its key's line and reads back as given.
// Texts are UTF-8 on both sides.
class PLATFORM_API CDesktopEntry
{
public:
    // What becomes of a line break inside a value.
    enum class LineBreaks
    {
        Escaped, // "\n", "\r" and a tab as "\t": the value reads back as it was
        Spaces,  // a line break becomes a space; a tab stays
    };

    // A string value: every backslash doubled, line breaks as asked.
    static std::string Value(const std::string& text, LineBreaks breaks);

    // One argument of the Exec key: quoted, with the characters that are
    // special inside quotes (", `, $ and \) escaped, and "%" doubled (a lone
    // "%" would be a field code). Written as a value, it still goes through
    // Value, which doubles the backslashes once more.
    static std::string ExecArgument(const std::string& argument);
};
