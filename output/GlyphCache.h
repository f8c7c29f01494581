#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include <wx/string.h>

#include "output/OutputExport.h"

class CFontFinder;
struct FT_LibraryRec_;
struct FT_FaceRec_;

// The fonts behind text outlines and every glyph outline flattened so far.
// Texts are redrawn on every repaint and turned into outlines by worker
// threads, so faces are opened once, each glyph is flattened once, and one
// lock guards FreeType and the tables.
//
// Glyphs are kept in units of the text height with the baseline at 0, so a
// text of any height reuses them. The text height is the height of a Latin
// capital (the ink top of "H" in the Latin face) and likewise of a Chinese
// character (the ink box of "国" in the Chinese face, whose bottom is moved
// onto the baseline): both kinds then stand on the baseline and are one
// text height tall. Round letters overshoot a little, descenders go below
// the baseline and some ideographs are a few per cent taller than "国".
class OUTPUT_API CGlyphCache
{
public:
    struct Glyph
    {
        // Closed contours, x0, y0, x1, y1, ..., the first point repeated.
        std::vector<std::vector<float>> contours;
        float advance = 0;
        // The left edge of the ink.
        float left = 0;
    };

    struct Placed
    {
        std::shared_ptr<const Glyph> glyph;
        // Where the glyph's origin lies on the baseline.
        float x = 0;
    };

    static CGlyphCache& Get();

    // The glyphs of the text with ink, side by side along the baseline at
    // their advances, so that the ink of the first character starts at 0.
    // Each character comes from the Latin face when it has it, else from
    // the Chinese face, else from whatever face fontconfig offers for it;
    // characters no face has and control characters are left out, spaces
    // only advance. False, with nothing placed, when neither face could be
    // loaded; what was missing is logged the first time it is noticed.
    bool Lay(const wxString& text, std::vector<Placed>& placed);

    // Forgets every face and outline, so the next text starts cold as the
    // first one of the process does. For measuring.
    void Clear();

    // Looks fonts up only in the folder (see CFontFinder::SetFolder); an
    // empty name goes back to the system's fonts. Forgets everything, and
    // a missing font is reported anew. For tests.
    void SetFontFolder(const wxString& folder);

private:
    struct Face
    {
        FT_FaceRec_* face = nullptr;
        // Font units to text heights: (y - bottom) * scale.
        float scale = 1;
        float bottom = 0;
    };

    struct Where
    {
        int face = -1;
        unsigned glyph = 0;
    };

    CGlyphCache();
    ~CGlyphCache();
    CGlyphCache(const CGlyphCache&) = delete;
    CGlyphCache& operator=(const CGlyphCache&) = delete;

    // All below run under the lock.
    void Drop();
    void Load(wxString& problems);
    int Open(const std::string& file, int index, bool ideographic, wxString& problems);
    Where Locate(char32_t ch);
    std::shared_ptr<const Glyph> GlyphOf(char32_t ch);
    std::shared_ptr<const Glyph> Flatten(const Where& where);

    std::mutex m_mutex;
    std::unique_ptr<CFontFinder> m_finder;
    wxString m_folder;
    bool m_loaded = false;
    bool m_reported = false;
    FT_LibraryRec_* m_library = nullptr;
    std::vector<Face> m_faces;
    int m_latin = -1;
    int m_cjk = -1;
    std::string m_latinFamily;
    // Faces found for single characters, by file and index in the file.
    std::map<std::pair<std::string, int>, int> m_fallbacks;
    std::unordered_map<char32_t, Where> m_chars;
    std::unordered_map<uint64_t, std::shared_ptr<const Glyph>> m_glyphs;
};
