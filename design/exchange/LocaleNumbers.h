#pragma once

#include <clocale>
#include <locale.h>

// The C locale for this thread while the object lives: the C library reads
// and writes numbers by the user's language otherwise, and DXF and rule
// files always carry a decimal point.
class CLocaleNumbers
{
public:
    CLocaleNumbers() : m_c(newlocale(LC_ALL_MASK, "C", locale_t(nullptr)))
    {
        if (m_c)
            m_previous = uselocale(m_c);
    }
    ~CLocaleNumbers()
    {
        if (m_c)
        {
            uselocale(m_previous);
            freelocale(m_c);
        }
    }
    CLocaleNumbers(const CLocaleNumbers&) = delete;
    CLocaleNumbers& operator=(const CLocaleNumbers&) = delete;

private:
    locale_t m_c;
    locale_t m_previous = LC_GLOBAL_LOCALE;
};
