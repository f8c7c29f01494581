/*
 * Converts between wxString text and GB18030 bytes, turning each byte that does not decode into an
 * escape character so that Decode followed by Encode gives back the same bytes. ASCII and escape
 * characters are handled inline. Two-byte sequences are looked up in tables that are built once
 * from iconv on first need. iconv itself, through a per-thread converter for each direction, is
 * called only for four-byte sequences and for code points the tables lack. A sequence is accepted
 * only when iconv encodes its code point back to the same bytes, so every decoded character
 * re-encodes to its source.
 */
#include "platform/Gb18030.h"

#include <errno.h>
#include <iconv.h>

#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

// Encode maps U+DC80..U+DCFF back to bytes 0x80..0xFF by subtracting 0xDC00. Decode makes these
// only from bytes of 0x80 and above, since lower bytes are ASCII.
constexpr uint32_t kEscapeFirst = 0xDC80; // escapes of bytes 0x80 .. 0xFF
constexpr uint32_t kEscapeLast = 0xDCFF;

// One conversion direction through iconv. iconv handles keep state, so each
// thread gets its own pair.
class Converter
{
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (m_cd != (iconv_t)-1)
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts the whole input or fails; never partial.
    bool Run(const char* in, size_t inSize, char* out, size_t outCapacity, size_t& outSize)
    {
        // A converter whose iconv_open failed fails every call. Decode then escapes every
        // non-ASCII byte, and Encode writes '?' for anything outside ASCII and the escapes.
        if (m_cd == (iconv_t)-1)
            return false;
        // Resets any shift state that an earlier failed call left on this thread's handle, so each
        // Run starts clean.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in);
        size_t srcLeft = inSize;
        char* dst = out;
        size_t dstLeft = outCapacity;
        // Input left over means the output buffer filled or the sequence was incomplete; either
        // way nothing is returned.
        if (iconv(m_cd, &src, &srcLeft, &dst, &dstLeft) == (size_t)-1 || srcLeft != 0)
            return false;
        // Flushes any output that a stateful conversion still holds into the same buffer.
        if (iconv(m_cd, nullptr, nullptr, &dst, &dstLeft) == (size_t)-1)
            return false;
        outSize = outCapacity - dstLeft;
        return true;
    }

private:
    iconv_t m_cd;
};

Converter& Decoder()
{
    thread_local Converter c("UTF-32LE", "GB18030");
    return c;
}

Converter& Encoder()
{
    thread_local Converter c("GB18030", "UTF-32LE");
    return c;
}

// Decodes one complete multi-byte sequence to one code point, but only when
// encoding that code point gives back exactly the same bytes. Sequences that
// would not survive a round trip are treated as undecodable.
bool DecodeOne(const unsigned char* seq, size_t len, uint32_t& cp)
{
    char out[16];
    size_t outSize = 0;
    // Exactly four output bytes means exactly one UTF-32LE code point; input that yields none or
    // two is refused.
    if (!Decoder().Run(reinterpret_cast<const char*>(seq), len, out, sizeof out, outSize) || outSize != 4)
        return false;
    cp = uint32_t((unsigned char)out[0]) | uint32_t((unsigned char)out[1]) << 8 |
         uint32_t((unsigned char)out[2]) << 16 | uint32_t((unsigned char)out[3]) << 24;
    char back[8];
    size_t backSize = 0;
    // Re-encodes and compares byte by byte. A sequence that iconv maps to a code point whose own
    // encoding is other bytes fails here, and the caller escapes it.
    if (!Encoder().Run(out, 4, back, sizeof back, backSize) || backSize != len)
        return false;
    for (size_t i = 0; i < len; ++i)
        if ((unsigned char)back[i] != seq[i])
            return false;
    return true;
}

// The two-byte plane covers nearly all Chinese text; it is decoded once and
// kept, together with its reverse, so ordinary strings never touch iconv.
struct TwoByteTables
{
    // Lead bytes 0x81..0xFE give 126 rows of 256. Slots for trail bytes below 0x40, for 0x7F, and
    // for 0xFF stay 0, so those pairs fall through to escaping.
    std::vector<uint32_t> decode; // index (lead-0x81)*256 + trail; 0 = undecodable
    // Maps a code point to lead << 8 | trail. The round-trip check lets only one sequence yield a
    // given code point.
    std::unordered_map<uint32_t, uint16_t> encode;
};

const TwoByteTables& Tables()
{
    static TwoByteTables tables;
    static std::once_flag once;
    // call_once builds the tables on the first thread that needs them while any others wait; after
    // that they are only read.
    std::call_once(once, [] {
        tables.decode.assign(126 * 256, 0);
        for (unsigned lead = 0x81; lead <= 0xFE; ++lead)
            for (unsigned trail = 0x40; trail <= 0xFE; ++trail)
            {
                if (trail == 0x7F)
                    continue;
                const unsigned char seq[2] = {(unsigned char)lead, (unsigned char)trail};
                uint32_t cp = 0;
                // A code point of 0 is not stored, because 0 marks an undecodable slot.
                if (DecodeOne(seq, 2, cp) && cp != 0)
                {
                    tables.decode[(lead - 0x81) * 256 + trail] = cp;
                    tables.encode.emplace(cp, uint16_t(lead << 8 | trail));
                }
            }
    });
    return tables;
}

bool IsLead(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
bool IsDigitByte(unsigned char b) { return b >= 0x30 && b <= 0x39; }

} // namespace

std::string CGb18030::Encode(const wxString& text)
{
    std::string out;
    out.reserve(text.length());
    const TwoByteTables* tables = nullptr;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
    {
        const uint32_t cp = (*it).GetValue();
        if (cp < 0x80)
        {
            out.push_back(char(cp));
            continue;
        }
        // Escape characters go straight back to their byte; for example, U+DC9A is written as the
        // byte 0x9A.
        if (cp >= kEscapeFirst && cp <= kEscapeLast)
        {
            out.push_back(char(cp - 0xDC00));
            continue;
        }
        // Tables are fetched only when a character needs them, so ASCII-only text never builds
        // them.
        if (!tables)
            tables = &Tables();
        auto found = tables->encode.find(cp);
        if (found != tables->encode.end())
        {
            out.push_back(char(found->second >> 8));
            out.push_back(char(found->second & 0xFF));
            continue;
        }
        // Packs the code point as UTF-32LE, the order the Encoder reads, for code points the
        // two-byte table lacks, such as those GB18030 writes in four bytes.
        const char in[4] = {char(cp & 0xFF), char(cp >> 8 & 0xFF), char(cp >> 16 & 0xFF), char(cp >> 24)};
        char buf[8];
        size_t size = 0;
        if (Encoder().Run(in, 4, buf, sizeof buf, size))
            out.append(buf, size);
        else
            out.push_back('?'); // a lone surrogate or other non-character
    }
    return out;
}

wxString CGb18030::Decode(const char* data, size_t size)
{
    wxString out;
    if (!data || size == 0)
        return out;
    out.reserve(size);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data);
    const TwoByteTables* tables = nullptr;
    size_t i = 0;
    while (i < size)
    {
        const unsigned char b = p[i];
        if (b < 0x80)
        {
            out.append(wxUniChar(b));
            ++i;
            continue;
        }
        // A lead byte with no byte after it, and the bytes 0x80 and 0xFF, skip this block and are
        // escaped below.
        if (IsLead(b) && i + 1 < size)
        {
            const unsigned char b2 = p[i + 1];
            // A digit as the second byte marks a four-byte sequence (lead, digit, lead, digit);
            // any other second byte is tried as a two-byte pair.
            if (IsDigitByte(b2))
            {
                uint32_t cp = 0;
                // When the four bytes do not decode, only the first byte is escaped. Scanning
                // resumes at the digit, which then decodes as ASCII.
                if (i + 3 < size && IsLead(p[i + 2]) && IsDigitByte(p[i + 3]) && DecodeOne(p + i, 4, cp))
                {
                    out.append(wxUniChar(cp));
                    i += 4;
                    continue;
                }
            }
            else
            {
                if (!tables)
                    tables = &Tables();
                // b is at most 0xFE and b2 at most 0xFF, so the index stays below 126*256. A 0
                // entry means the pair does not decode.
                const uint32_t cp = tables->decode[(b - 0x81) * 256 + b2];
                if (cp)
                {
                    out.append(wxUniChar(cp));
                    i += 2;
                    continue;
                }
            }
        }
        // Each byte that starts no decodable sequence becomes its escape character, which Encode
        // writes back unchanged; for example, a lone 0x81 at the end becomes U+DC81.
        out.append(EscapeOf(b));
        ++i;
    }
    return out;
}
