/*
 * Lays out text as flattened glyph outlines from one process-wide cache that a single mutex
 * guards. Lay loads the two named faces on first use. For each character, GlyphOf gets a (face,
 * glyph) pair from Locate, which tries the Latin face, then the Chinese face, then a face the font
 * finder offers for that character. Flatten then turns the outline into contours in text heights.
 * Both tables also remember misses, so each character is located once and each glyph is flattened
 * once until Drop forgets everything. Loading problems are gathered into one string and logged at
 * most once per font setup.
 */
#include "output/GlyphCache.h"

#include <algorithm>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BBOX_H
#include FT_OUTLINE_H

#include <wx/log.h>

#include "output/FontFinder.h"
#include "output/FontTable.h"
#include "output/OutlineFlattener.h"

namespace {
// Chords stray at most this far from the curves, in text heights: at a
// label's usual size it is well under a pixel, at a plotter's it is under a
// tenth of a millimetre on a 2 cm text.
const float kTolerance = 1.0f / 200;

// Outlines are read in raw font units, unhinted and never as embedded bitmaps, so one flattened
// glyph serves every size; each face's scale converts the units.
const FT_Int32 kLoadFlags = FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;

// The character whose ink sets the text height in a Latin face, and the one
// that does so in a Chinese face: a full square ideograph.
const char32_t kCapital = U'H';
const char32_t kIdeograph = U'国';

// Characters skipped outright: C0 and C1 control codes, the byte order mark and surrogate code
// units.
bool IsNothing(char32_t ch)
{
    return ch < 0x20 || (ch >= 0x7F && ch < 0xA0) || ch == 0xFEFF || (ch >= 0xD800 && ch < 0xE000);
}

// The ink box of a character in font units; false when the face lacks it
// or it has no outline.
bool InkOf(FT_Face face, char32_t ch, FT_BBox& box)
{
    const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(ch));
    if (index == 0 || FT_Load_Glyph(face, index, kLoadFlags) != 0)
        return false;
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE || face->glyph->outline.n_points == 0)
        return false;
    // A box with no height counts as no ink, so Open's 1 / (yMax - yMin) never divides by zero.
    return FT_Outline_Get_BBox(&face->glyph->outline, &box) == 0 && box.yMax > box.yMin;
}

uint64_t Key(int face, unsigned glyph)
{
    // Face slot in the high 32 bits, glyph index in the low 32 bits. For example, face 2 with
    // glyph 17 gives 0x0000000200000011, one key per pair.
    return (uint64_t(uint32_t(face)) << 32) | glyph;
}

void AddProblem(wxString& problems, const wxString& problem)
{
    if (!problems.empty())
        problems += "; ";
    problems += problem;
}
} // namespace

CGlyphCache& CGlyphCache::Get()
{
    static CGlyphCache cache;
    return cache;
}

CGlyphCache::CGlyphCache() : m_finder(std::make_unique<CFontFinder>())
{
}

CGlyphCache::~CGlyphCache()
{
    Drop();
}

bool CGlyphCache::Lay(const wxString& text, std::vector<Placed>& placed)
{
    placed.clear();
    wxString report;
    bool ok;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // m_loaded is set even when loading failed, so missing fonts are searched for only once
        // per setup, until Drop.
        if (!m_loaded)
        {
            wxString problems;
            Load(problems);
            m_loaded = true;
            // After Clear reloads, m_reported keeps the same problems from being logged again;
            // only SetFontFolder clears it.
            if (!problems.empty() && !m_reported)
            {
                m_reported = true;
                report = problems;
            }
        }
        // Either named face alone is enough to lay text; characters it lacks may still come from
        // fallback faces.
        ok = m_latin >= 0 || m_cjk >= 0;
        if (ok)
        {
            float pen = 0;
            bool first = true;
            for (const wxUniChar c : text)
            {
                const char32_t ch = char32_t(c.GetValue());
                if (IsNothing(ch))
                    continue;
                std::shared_ptr<const Glyph> glyph = GlyphOf(ch);
                if (!glyph)
                    continue;
                // Only the first glyph found is checked. If it has ink, the pen starts at minus
                // its ink's left edge: a left of 0.05 gives pen -0.05, so the ink begins at 0. If
                // it has no ink, such as a space, first is still cleared and the text keeps its
                // leading advance.
                if (first && !glyph->contours.empty())
                    pen = -glyph->left;
                first = false;
                // Glyphs without contours are not placed but still move the pen.
                if (!glyph->contours.empty())
                    placed.push_back(Placed{glyph, pen});
                pen += glyph->advance;
            }
        }
    }
    // Outside the lock: a log target may well draw a text itself.
    if (!report.empty() && ok)
        wxLogError("Texts are drawn without some characters: %s.", report);
    else if (!report.empty())
        wxLogError("Texts cannot be drawn: %s.", report);
    return ok;
}

void CGlyphCache::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Drop();
}

void CGlyphCache::SetFontFolder(const wxString& folder)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Drop();
    m_folder = folder;
    m_finder->SetFolder(std::string(folder.utf8_str()));
    // Cleared so that fonts missing from the new folder are logged again.
    m_reported = false;
}

void CGlyphCache::Drop()
{
    // The tables go first because their slots index m_faces; faces are closed before the FreeType
    // library they were opened with.
    m_chars.clear();
    m_glyphs.clear();
    m_fallbacks.clear();
    for (Face& f : m_faces)
        FT_Done_Face(f.face);
    m_faces.clear();
    m_latin = m_cjk = -1;
    if (m_library)
        FT_Done_FreeType(m_library);
    m_library = nullptr;
    m_loaded = false;
}

void CGlyphCache::Load(wxString& problems)
{
    const FT_Error error = FT_Init_FreeType(&m_library);
    if (error != 0)
    {
        // Left null so that Drop does not pass the failed library to FT_Done_FreeType.
        m_library = nullptr;
        AddProblem(problems, wxString::Format("FreeType does not start (error %d)", int(error)));
        return;
    }
    // Both families come from the default face's table entry; the Latin family name is kept for
    // Locate's per-character queries.
    const CFontTable::Families families = CFontTable::Resolve(CFontTable::DefaultFace());
    const wxString where = m_folder.empty() ? wxString() : wxString::Format(" in %s", m_folder);
    m_latinFamily = std::string(families.latin.utf8_str());

    CFontFinder::Face found;
    if (m_finder->FindFamily(m_latinFamily, nullptr, kCapital, found))
        m_latin = Open(found.file, found.index, false, problems);
    else
        AddProblem(problems, wxString::Format("no font for Latin text (\"%s\") found%s", families.latin, where));

    // Tried even when the Latin family was not found, so text may be laid with only one face.
    if (m_finder->FindFamily(std::string(families.cjk.utf8_str()), "zh-cn", kIdeograph, found))
        m_cjk = Open(found.file, found.index, true, problems);
    else
        AddProblem(problems, wxString::Format("no font for Chinese text (\"%s\") found%s", families.cjk, where));
}

int CGlyphCache::Open(const std::string& file, int index, bool ideographic, wxString& problems)
{
    FT_Face face = nullptr;
    const FT_Error error = FT_New_Face(m_library, file.c_str(), index, &face);
    if (error != 0)
    {
        AddProblem(problems,
                   wxString::Format("FreeType cannot open the font %s (error %d)", wxString::FromUTF8(file), int(error)));
        return -1;
    }
    if (!FT_IS_SCALABLE(face))
    {
        FT_Done_Face(face);
        AddProblem(problems, wxString::Format("the font %s has no outlines", wxString::FromUTF8(file)));
        return -1;
    }
    Face f;
    f.face = face;
    FT_BBox box;
    // Example: a Chinese face whose "国" ink spans -60..820 gets bottom -60 and scale 1/880, so
    // that ink runs from 0 to 1. A Latin face whose "H" tops out at 1456 gets scale 1/1456. The
    // ascender, then the em size (1000 when unset), apply when neither character has ink.
    if (ideographic && InkOf(face, kIdeograph, box))
    {
        f.bottom = float(box.yMin);
        f.scale = 1.0f / float(box.yMax - box.yMin);
    }
    else if (InkOf(face, kCapital, box) && box.yMax > 0)
        f.scale = 1.0f / float(box.yMax);
    else if (face->ascender > 0)
        f.scale = 1.0f / float(face->ascender);
    else
        f.scale = 1.0f / float(face->units_per_EM > 0 ? face->units_per_EM : 1000);
    m_faces.push_back(f);
    const int slot = int(m_faces.size()) - 1;
    // Registered as a fallback too, so Locate reuses a named face instead of opening its file a
    // second time.
    m_fallbacks.emplace(std::make_pair(file, index), slot);
    return slot;
}

CGlyphCache::Where CGlyphCache::Locate(char32_t ch)
{
    Where where;
    // Named faces first, Latin before Chinese; glyph index 0 means the face lacks the character.
    for (const int slot : {m_latin, m_cjk})
    {
        if (slot < 0)
            continue;
        const FT_UInt index = FT_Get_Char_Index(m_faces[size_t(slot)].face, FT_ULong(ch));
        if (index != 0)
            return Where{slot, index};
    }
    CFontFinder::Face found;
    if (!m_finder->FindForChar(m_latinFamily, ch, found))
        return where;
    int slot;
    const auto known = m_fallbacks.find(std::make_pair(found.file, found.index));
    if (known != m_fallbacks.end())
        slot = known->second;
    else
    {
        // A face that will not open is simply not used for the character;
        // the text still has its named faces, so nothing is reported.
        wxString ignored;
        slot = Open(found.file, found.index, true, ignored);
        if (slot < 0)
        {
            // A face that would not open is remembered as -1, so later characters do not try it
            // again.
            m_fallbacks.emplace(std::make_pair(found.file, found.index), -1);
            return where;
        }
    }
    if (slot < 0)
        return where;
    const FT_UInt index = FT_Get_Char_Index(m_faces[size_t(slot)].face, FT_ULong(ch));
    if (index != 0)
        where = Where{slot, index};
    return where;
}

std::shared_ptr<const CGlyphCache::Glyph> CGlyphCache::GlyphOf(char32_t ch)
{
    auto known = m_chars.find(ch);
    if (known == m_chars.end())
        known = m_chars.emplace(ch, Locate(ch)).first;
    const Where where = known->second;
    if (where.face < 0)
        return nullptr;
    // Outlines are keyed by (face, glyph), so characters that map to the same glyph share one
    // outline.
    const uint64_t key = Key(where.face, where.glyph);
    const auto cached = m_glyphs.find(key);
    if (cached != m_glyphs.end())
        return cached->second;
    std::shared_ptr<const Glyph> glyph = Flatten(where);
    m_glyphs.emplace(key, glyph);
    return glyph;
}

std::shared_ptr<const CGlyphCache::Glyph> CGlyphCache::Flatten(const Where& where)
{
    auto glyph = std::make_shared<Glyph>();
    const Face& f = m_faces[size_t(where.face)];
    // A glyph that does not load is kept empty, so it is not tried again on
    // every redraw.
    if (FT_Load_Glyph(f.face, where.glyph, kLoadFlags) != 0)
        return glyph;
    const FT_GlyphSlot slot = f.face->glyph;
    // Set before the format check, so a glyph without an outline still moves the pen.
    glyph->advance = float(slot->metrics.horiAdvance) * f.scale;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
        return glyph;
    COutlineFlattener flattener(f.scale, f.bottom, kTolerance);
    flattener.Flatten(slot->outline, glyph->contours);
    // left is the smallest x over all contour points (the even positions); a glyph with no points
    // keeps 0.
    float left = 0;
    bool any = false;
    for (const std::vector<float>& contour : glyph->contours)
    {
        for (size_t i = 0; i < contour.size(); i += 2)
        {
            left = any ? std::min(left, contour[i]) : contour[i];
            any = true;
        }
    }
    glyph->left = left;
    return glyph;
}
