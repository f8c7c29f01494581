#include <algorithm>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/string.h>
#include <wx/translation.h>

namespace {
// A text of the list that xgettext made of the code's texts: its context
// (empty for none) and its message id.
struct Message
{
    std::string context;
    std::string id;
};

std::vector<Message> MessageIds(const std::string& path)
{
    std::vector<Message> ids;
    std::ifstream in(path);
    std::string line;
    std::string context;
    std::string* current = nullptr;
    auto unquote = [](const std::string& quoted, std::string& out) {
        for (size_t i = 1; i + 1 < quoted.size(); ++i)
        {
            char c = quoted[i];
            if (c == '\\' && i + 2 < quoted.size())
            {
                c = quoted[++i];
                c = c == 'n' ? '\n' : c == 't' ? '\t' : c;
            }
            out += c;
        }
    };
    while (std::getline(in, line))
    {
        if (line.compare(0, 9, "msgctxt \"") == 0)
        {
            context.clear();
            current = &context;
            unquote(line.substr(8), context);
        }
        else if (line.compare(0, 7, "msgid \"") == 0)
        {
            ids.push_back({context, std::string()});
            context.clear();
            current = &ids.back().id;
            unquote(line.substr(6), *current);
        }
        else if (current && !line.empty() && line[0] == '"')
            unquote(line, *current);
        else
            current = nullptr;
    }
    return ids;
}

bool IsChinese(wxUniChar c)
{
    return (c >= 0x3000 && c <= 0x9FFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

bool HasChinese(const wxString& text)
{
    for (wxUniChar c : text)
        if (IsChinese(c))
            return true;
    return false;
}

bool HasLetter(const wxString& text)
{
    for (wxUniChar c : text)
        if (wxIsalpha(c) || IsChinese(c))
            return true;
    return false;
}

// The catalogue "vestra" of the language as the programs ship it; null
// without one.
std::unique_ptr<wxTranslations> Shipped(const char* language)
{
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(wxS(CATALOGUES_FOLDER));
    std::unique_ptr<wxTranslations> translations(new wxTranslations);
    translations->SetLanguage(wxString::FromUTF8(language));
    if (!translations->AddCatalog(wxS("vestra")) || !translations->IsLoaded(wxS("vestra")))
        return nullptr;
    return translations;
}
} // namespace

// Each shipped language gives every text the code translates: the Chinese
// ones every text, English the texts the code holds in Chinese. What a
// catalogue gives for English holds no Chinese.
TEST(Catalogues, EveryTranslatedTextHasAnEntryInEachShippedCatalogue)
{
    const std::vector<Message> ids = MessageIds(CATALOGUE_TEXTS);
    ASSERT_GT(ids.size(), 500u) << CATALOGUE_TEXTS;
    const struct
    {
        const char* language;
        bool everyText; // false: only those with Chinese in them
    } cases[] = {{"zh_CN", true}, {"zh_TW", true}, {"en", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.language);
        const std::unique_ptr<wxTranslations> catalogue = Shipped(c.language);
        ASSERT_TRUE(catalogue);
        std::string missing, chinese;
        for (const Message& m : ids)
        {
            const wxString id = wxString::FromUTF8(m.id);
            if (!HasLetter(id) || (!c.everyText && !HasChinese(id)))
                continue;
            const wxString* translated =
                catalogue->GetTranslatedString(id, wxS("vestra"), wxString::FromUTF8(m.context));
            const std::string named = m.context.empty() ? m.id : m.id + " (" + m.context + ")";
            if (!translated)
                missing += "\n  " + named;
            else if (!c.everyText && HasChinese(*translated))
                chinese += "\n  " + named;
        }
        EXPECT_EQ(missing, "") << "texts without an entry";
        EXPECT_EQ(chinese, "") << "English entries that are Chinese";
    }
}

// Texts that stand in the code as they were first written, though an
// English speaker would not say so: the English catalogue says them plainly.
TEST(Catalogues, EnglishGivesPlainWordsForTheOddTexts)
{
    const std::unique_ptr<wxTranslations> english = Shipped("en");
    ASSERT_TRUE(english);
    for (const char* odd : {"Open exist garment", "Originally Piece", "Grain away:", "&Cleanlily", "Relay baton",
                            "Minim move", "Aptitude", "FibulaI", "MarkeCount", "You has opened a process !"})
    {
        SCOPED_TRACE(odd);
        const wxString* plain = english->GetTranslatedString(wxString::FromUTF8(odd), wxS("vestra"));
        ASSERT_NE(plain, nullptr);
        EXPECT_NE(*plain, wxString::FromUTF8(odd));
        EXPECT_FALSE(plain->empty());
    }
}

// The first test is only as whole as the list xgettext makes: it finds a
// literal written straight into a translating call or marked with
// wxTRANSLATE() where it stands, never one wrapped in a conversion first. No
// source of the programs hands the catalogue a literal so.
TEST(Catalogues, NoLiteralReachesTheCatalogueUnseenByTheExtraction)
{
    std::ifstream list(CATALOGUE_SOURCES);
    ASSERT_TRUE(list) << CATALOGUE_SOURCES;
    static const std::regex hidden("\\b(wxGetTranslation|_|Translated)\\(\\s*"
                                   "(wxS|wxT|wxString|wxString::From\\w+|wxASCII_STR)\\(\\s*\"");
    std::string path, found;
    size_t files = 0;
    while (std::getline(list, path))
    {
        if (path.empty())
            continue;
        std::ifstream in(path);
        ASSERT_TRUE(in) << path;
        std::ostringstream text;
        text << in.rdbuf();
        const std::string code = text.str();
        for (std::sregex_iterator it(code.begin(), code.end(), hidden), end; it != end; ++it)
        {
            const size_t line = 1 + size_t(std::count(code.begin(), code.begin() + it->position(), '\n'));
            found += "\n  " + path + ":" + std::to_string(line) + ": " + it->str();
        }
        ++files;
    }
    EXPECT_GT(files, 500u);
    EXPECT_EQ(found, "");
}
