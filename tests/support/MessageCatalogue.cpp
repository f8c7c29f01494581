/*
 * Builds a gettext catalogue in memory and installs it as the program's translations. MemoryLoader
 * hands those bytes to wx for the domain asked and offers only Chinese Simplified;
 * ScopedTranslations installs a wxTranslations that uses it, and removes it on destruction.
 */
#include "tests/support/MessageCatalogue.h"

#include <cstdint>
#include <utility>
#include <vector>

#include <wx/arrstr.h>
#include <wx/translation.h>

namespace {
class MemoryLoader : public wxTranslationsLoader
{
public:
    explicit MemoryLoader(std::string data) : m_data(std::move(data)) {}
    wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString&) override
    {
        // The buffer does not own the bytes; they stay in m_data while the loader lives.
        return wxMsgCatalog::CreateFromData(wxScopedCharBuffer::CreateNonOwned(m_data.data(), m_data.size()),
                                            domain);
    }
    wxArrayString GetAvailableTranslations(const wxString&) const override
    {
        wxArrayString langs;
        langs.Add("zh_CN");
        return langs;
    }

private:
    std::string m_data;
};
} // namespace

std::string MessageCatalogue(const std::map<std::string, std::string>& translations)
{
    std::map<std::string, std::string> all = translations;
    // The empty original carries the header naming UTF-8; std::map keeps the originals sorted by
    // bytes, as the table needs.
    all[""] = "Content-Type: text/plain; charset=UTF-8\n";
    const uint32_t n = uint32_t(all.size());
    std::string strings;
    std::vector<std::pair<uint32_t, uint32_t>> originals, translated;
    // The header takes 28 bytes and each of the two tables 8 bytes a string, e.g. with n = 3 the
    // tables start at 28 and 52 and the strings at 76.
    const uint32_t stringsAt = 28 + 16 * n;
    for (const auto& entry : all)
    {
        originals.emplace_back(uint32_t(entry.first.size()), stringsAt + uint32_t(strings.size()));
        strings += entry.first + '\0';
    }
    for (const auto& entry : all)
    {
        translated.emplace_back(uint32_t(entry.second.size()), stringsAt + uint32_t(strings.size()));
        strings += entry.second + '\0';
    }
    // Each value is written least significant byte first.
    auto put = [](std::string& out, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out += char((v >> (8 * i)) & 0xFF);
    };
    std::string mo;
    for (uint32_t v : {0x950412deu, 0u, n, 28u, 28u + 8 * n, 0u, stringsAt})
        put(mo, v);
    for (const auto& e : originals)
        put(mo, e.first), put(mo, e.second);
    for (const auto& e : translated)
        put(mo, e.first), put(mo, e.second);
    return mo + strings;
}

ScopedTranslations::ScopedTranslations(const wxString& domain, const std::map<std::string, std::string>& translations)
{
    auto* installed = new wxTranslations;
    installed->SetLoader(new MemoryLoader(MessageCatalogue(translations)));
    installed->SetLanguage("zh_CN");
    wxTranslations::Set(installed);
    m_loaded = installed->AddCatalog(domain);
}

ScopedTranslations::~ScopedTranslations()
{
    wxTranslations::Set(nullptr);
}
