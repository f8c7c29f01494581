#include "shell/AnyCaseWildcard.h"

#include <cctype>

#include <wx/arrstr.h>

namespace {
wxString AnyCase(const wxString& pattern)
{
    wxString out;
    bool inClass = false; // within a class of the pattern's own, kept
    for (const wxUniChar c : pattern)
    {
        if (inClass)
            inClass = c != ']';
        else if (c == '[')
            inClass = true;
        else if (c.IsAscii() && std::isalpha(static_cast<unsigned char>(c)))
        {
            const unsigned char letter = static_cast<unsigned char>(c);
            out << '[' << char(std::tolower(letter)) << char(std::toupper(letter)) << ']';
            continue;
        }
        out << c;
    }
    return out;
}
} // namespace

wxString AnyCaseWildcard(const wxString& wildcard)
{
    if (!wildcard.Contains(wxS("|")))
        return AnyCase(wildcard);
    // Description and pattern by turns.
    wxArrayString fields = wxSplit(wildcard, '|', '\0');
    for (size_t i = 1; i < fields.size(); i += 2)
        fields[i] = AnyCase(fields[i]);
    return wxJoin(fields, '|', '\0');
}
