#include "tests/support/CommaLocale.h"

#include <stdlib.h>

#include <string>

#include <wx/intl.h>
#include <wx/log.h>

#include "tests/support/TempDir.h"

namespace {
// Compiled once per test program and kept until it exits.
bool EnsureGermanLocale()
{
    static const bool available = [] {
        if (wxLocale::IsAvailable(wxLANGUAGE_GERMAN))
            return true;
        static TempDir folder;
        const std::string command = "localedef -i de_DE -f UTF-8 " + folder.File("de_DE.UTF-8") + " >/dev/null 2>&1";
        if (system(command.c_str()) != 0)
            return false;
        setenv("LOCPATH", folder.Path().c_str(), 1);
        return wxLocale::IsAvailable(wxLANGUAGE_GERMAN);
    }();
    return available;
}
} // namespace

CommaLocale::CommaLocale()
{
    if (!EnsureGermanLocale())
        return;
    wxLogNull quiet;
    auto locale = std::make_unique<wxLocale>();
    if (locale->Init(wxLANGUAGE_GERMAN, wxLOCALE_DONT_LOAD_DEFAULT) &&
        wxLocale::GetInfo(wxLOCALE_DECIMAL_POINT, wxLOCALE_CAT_NUMBER) == ",")
        m_locale = std::move(locale);
}

CommaLocale::~CommaLocale() = default;
