#pragma once

#include <memory>

class wxLocale;

// Switches the process to German, whose decimal separator is a comma, for as
// long as the object lives: text numbers written or read meanwhile must still
// use a point. When the machine has no German locale it is compiled (needs
// localedef and the locale sources of `locales`) into a folder under the
// temporary folder that the test programs of the user share, once for all.
class CommaLocale
{
public:
    CommaLocale();
    ~CommaLocale();
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    // False when no German locale could be had; the test should fail then.
    bool Active() const { return m_locale != nullptr; }

private:
    std::unique_ptr<wxLocale> m_locale;
};
