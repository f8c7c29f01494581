#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include <wx/string.h>

// The status record of an automatic marking run ("Garment.tmp"), exactly
// 1752 bytes, little-endian. Zuro creates it with every byte 0 but created,
// which it sets to 1; Layrun then keeps the finished flag, the percent, the
// path of its best session so far and the best-session counter up to date
// while it runs. The other bytes are Layrun's own.
struct NESTSTATUS
{
    static constexpr size_t Size = 1752;

    int32_t reserved0 = 0;
    // Non-zero once Layrun has completed its action.
    int32_t finished = 0;
    int32_t reserved8 = 0;
    int8_t percent = 0;
    char reserved13[7] = {};
    // 1 from the start; never read.
    int32_t created = 0;
    char reserved24[512] = {};
    // The full path of the best session so far, NUL-terminated; empty while
    // there is none.
    char bestSession[256] = {};
    // Changes each time Layrun reports a new best session.
    int32_t counter = 0;
    char reserved796[956] = {};

    // The best session's path: the bytes before the first NUL, which the
    // suite's paths carry as UTF-8.
    wxString BestSessionPath() const
    {
        return wxString::FromUTF8(bestSession, strnlen(bestSession, sizeof(bestSession)));
    }
};

static_assert(sizeof(NESTSTATUS) == NESTSTATUS::Size, "the status record is 1752 bytes");
static_assert(offsetof(NESTSTATUS, finished) == 4, "finished flag at 4");
static_assert(offsetof(NESTSTATUS, percent) == 12, "percent at 12");
static_assert(offsetof(NESTSTATUS, created) == 20, "created at 20");
static_assert(offsetof(NESTSTATUS, bestSession) == 536, "best session at 536");
static_assert(offsetof(NESTSTATUS, counter) == 792, "counter at 792");
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the record is read as it lies in memory");
