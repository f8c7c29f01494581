#pragma once

#include <string>

#include <fontconfig/fontconfig.h>

// Asks fontconfig for font files: a family that must have a given
// character, or any face that has a character the named ones lack. Not
// thread-safe on its own; the glyph cache calls it under its lock.
class CFontFinder
{
public:
    struct Face
    {
        std::string file;
        int index = 0;
        std::string family;
    };

    CFontFinder() = default;
    ~CFontFinder();
    CFontFinder(const CFontFinder&) = delete;
    CFontFinder& operator=(const CFontFinder&) = delete;

    // Looks only among the fonts of the folder from now on, with none of
    // the system's configuration; an empty folder name goes back to the
    // system's fonts. A folder that does not exist offers no fonts at all,
    // which is how a machine without fonts is tried out.
    void SetFolder(const std::string& folder);

    // The face fontconfig offers for the family (lang narrows its choice,
    // may be empty), provided it has the probe character: a substitute that
    // cannot write what the family was asked for is no use.
    bool FindFamily(const std::string& family, const char* lang, char32_t probe, Face& face);

    // The best face, in fontconfig's order for the family, that has the
    // character.
    bool FindForChar(const std::string& family, char32_t ch, Face& face);

private:
    // Null while the system's configuration is used, which fontconfig
    // calls for with a null configuration.
    FcConfig* m_own = nullptr;
    bool m_folderSet = false;
};
