/*
 * Converts the UTF-8 literal to wxString, then returns its catalogue translation.
 */
#include "platform/Translated.h"

#include <wx/translation.h>

wxString Translated(const char* utf8)
{
    return wxGetTranslation(wxString::FromUTF8(utf8));
}
