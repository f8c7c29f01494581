#pragma once

#include <map>
#include <string>

#include <wx/string.h>

// A message catalogue holding the translations (UTF-8), in the binary layout
// that msgfmt writes.
std::string MessageCatalogue(const std::map<std::string, std::string>& translations);

// While it lives, the program translates through a catalogue of the domain
// in Chinese Simplified that holds the given translations, read from memory;
// afterwards it translates nothing. Make it only while no translations are
// installed (wxTranslations::Get() is null).
class ScopedTranslations
{
public:
    ScopedTranslations(const wxString& domain, const std::map<std::string, std::string>& translations);
    ~ScopedTranslations();
    ScopedTranslations(const ScopedTranslations&) = delete;
    ScopedTranslations& operator=(const ScopedTranslations&) = delete;

    // Whether the catalogue was taken.
    bool Loaded() const { return m_loaded; }

private:
    bool m_loaded = false;
};
