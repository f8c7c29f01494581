#pragma once

#include <memory>

class wxLocale;

// Switches the process to German, whose decimal separator is a comma, for as
// long as the object lives: text numbers written or read meanwhile must still
// use a point. When the machine has no German locale it is compiled into a
// temporary folder (needs localedef and the locale sources of `locales`).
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
