// Text written in the tests as UTF-8 literals, as the program holds it.
#pragma once

#include <wx/string.h>

inline wxString U(const char* utf8)
{
    return wxString::FromUTF8(utf8);
}
