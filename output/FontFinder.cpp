/*
 * Finds font files through fontconfig, either in the system configuration (m_own null) or in a
 * private configuration holding one folder's fonts. Query builds the search pattern. FindFamily
 * takes fontconfig's single best match, while FindForChar walks its sorted list. Each one accepts
 * a face only if its charset holds the wanted character, and Describe copies its file, face index
 * and family before the fontconfig pattern is destroyed.
 */
#include "output/FontFinder.h"

namespace {
// False when the pattern carries no charset; the charset belongs to the pattern and is not freed
// here.
bool HasChar(FcPattern* font, char32_t ch)
{
    FcCharSet* charset = nullptr;
    return FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) == FcResultMatch && charset &&
           FcCharSetHasChar(charset, FcChar32(ch));
}

// A face without a file path is refused; a missing index stays 0 and a missing family becomes
// empty. The strings are copied because they live in the pattern, which callers destroy right
// after.
bool Describe(FcPattern* font, CFontFinder::Face& face)
{
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file)
        return false;
    int index = 0;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    FcChar8* family = nullptr;
    FcPatternGetString(font, FC_FAMILY, 0, &family);
    face.file = reinterpret_cast<const char*>(file);
    face.index = index;
    face.family = family ? reinterpret_cast<const char*>(family) : "";
    return true;
}

// The caller owns the returned pattern. The substitutions must run before matching and use the
// same configuration as the match.
FcPattern* Query(FcConfig* config, const std::string& family, const char* lang)
{
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return nullptr;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (lang && *lang)
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
    // Outlines only: a bitmap face has nothing to flatten.
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    return pattern;
}
} // namespace

CFontFinder::~CFontFinder()
{
    if (m_own)
        FcConfigDestroy(m_own);
}

// The previous private configuration is destroyed first, so switching folders or going back to the
// system leaks none.
void CFontFinder::SetFolder(const std::string& folder)
{
    if (m_own)
        FcConfigDestroy(m_own);
    m_own = nullptr;
    m_folderSet = !folder.empty();
    if (!m_folderSet)
        return;
    // A bare configuration: no system folders, no substitution rules.
    m_own = FcConfigCreate();
    // If creation fails, m_folderSet stays true with m_own null, which both Find methods treat as
    // offering no fonts.
    if (m_own)
        FcConfigAppFontAddDir(m_own, reinterpret_cast<const FcChar8*>(folder.c_str()));
}

bool CFontFinder::FindFamily(const std::string& family, const char* lang, char32_t probe, Face& face)
{
    // A folder was asked for but got no configuration: the system's fonts
    // would hide what the caller wants to see.
    if (m_folderSet && !m_own)
        return false;
    FcPattern* pattern = Query(m_own, family, lang);
    if (!pattern)
        return false;
    FcResult result = FcResultNoMatch;
    // The match is a new pattern owned here, destroyed once the face has been described.
    FcPattern* font = FcFontMatch(m_own, pattern, &result);
    FcPatternDestroy(pattern);
    if (!font)
        return false;
    const bool found = HasChar(font, probe) && Describe(font, face);
    FcPatternDestroy(font);
    return found;
}

bool CFontFinder::FindForChar(const std::string& family, char32_t ch, Face& face)
{
    if (m_folderSet && !m_own)
        return false;
    FcPattern* pattern = Query(m_own, family, nullptr);
    if (!pattern)
        return false;
    FcResult result = FcResultNoMatch;
    // Without trimming, the sorted set keeps every candidate font in fontconfig's order. The loop
    // stops at the first one that has the character and describes itself.
    FcFontSet* fonts = FcFontSort(m_own, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);
    if (!fonts)
        return false;
    bool found = false;
    for (int i = 0; i < fonts->nfont && !found; ++i)
        found = HasChar(fonts->fonts[i], ch) && Describe(fonts->fonts[i], face);
    FcFontSetDestroy(fonts);
    return found;
}
