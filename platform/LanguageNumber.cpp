/*
 * Turns the stored language numbers into wxLanguage values and back through one table, and, when
 * the configuration holds no "/Language", picks a number from the environment's locale variables.
 */
#include "platform/LanguageNumber.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <wx/config.h>
#include <wx/language.h>

namespace {
const struct
{
    long number;
    wxLanguage language;
} Languages[] = {
    {CLanguageNumber::ChineseSimplified, wxLANGUAGE_CHINESE_SIMPLIFIED},
    {CLanguageNumber::ChineseTraditional, wxLANGUAGE_CHINESE_TRADITIONAL},
    {CLanguageNumber::English, wxLANGUAGE_ENGLISH},
    {CLanguageNumber::Japanese, wxLANGUAGE_JAPANESE},
};
} // namespace

int CLanguageNumber::ToLanguage(long number)
{
    for (const auto& entry : Languages)
        if (entry.number == number)
            return entry.language;
    // A number missing from the table falls back to Chinese Simplified.
    return wxLANGUAGE_CHINESE_SIMPLIFIED;
}

long CLanguageNumber::FromLanguage(int language)
{
    for (const auto& entry : Languages)
        if (entry.language == language)
            return entry.number;
    return -1;
}

namespace {
const char* Env(const char* name)
{
    const char* value = std::getenv(name);
    // A variable set to an empty string counts as unset, so "LANG=" lets the search go on.
    return value && *value ? value : nullptr;
}
} // namespace

long CLanguageNumber::FromEnvironment()
{
    const char* locale = Env("LC_ALL");
    if (!locale)
        locale = Env("LC_MESSAGES");
    if (!locale)
        locale = Env("LANG");
    std::string name = locale ? locale : "";
    // "C", "POSIX" and "C.UTF-8" are plain locales, for which LANGUAGE is ignored.
    const bool plain = name.empty() || name == "C" || name == "POSIX" || name.compare(0, 2, "C.") == 0;
    if (const char* preferred = Env("LANGUAGE"))
        if (!plain)
            name.assign(preferred, std::strcspn(preferred, ":"));
    // "zh", "zh_CN" or "zh.UTF-8" pass; "zhx" and "en_US" give English.
    if (name.compare(0, 2, "zh") != 0 || (name.size() > 2 && name[2] != '_' && name[2] != '.' && name[2] != '@'))
        return English;
    for (const char* traditional : {"zh_TW", "zh_HK", "zh_MO"})
        if (name.compare(0, 5, traditional) == 0)
            return ChineseTraditional;
    return ChineseSimplified;
}

long CLanguageNumber::Read(const wxConfigBase& config)
{
    long number = 0;
    // A stored number is returned unchecked; ToLanguage handles unknown ones.
    if (config.Read(wxS("/Language"), &number))
        return number;
    return FromEnvironment();
}
