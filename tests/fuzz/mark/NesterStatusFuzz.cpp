// Status records as automatic marking polls them (ReadStatus): whatever the
// bytes, nothing crashes; a record cut short reads as zeros, and the best
// session's path never runs past its field.
#include <cstring>
#include <fstream>

#include "mark/canvas/Nester.h"
#include "platform/ProgramFolder.h"
#include "tests/fuzz/FuzzStream.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const wxString path = CProgramFolder::File(wxS("fuzz.tmp"));
    {
        std::ofstream out(path.utf8_str(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    CNester nester;
    NESTSTATUS record;
    const bool read = nester.ReadStatus(path, record);
    FUZZ_CHECK(read == (size >= NESTSTATUS::Size));
    if (!read)
    {
        const NESTSTATUS zeros;
        FUZZ_CHECK(std::memcmp(&record, &zeros, sizeof(record)) == 0);
    }
    FUZZ_CHECK(strnlen(record.bestSession, sizeof(record.bestSession)) < sizeof(record.bestSession));
    FUZZ_CHECK(record.BestSessionPath().utf8_str().length() < sizeof(record.bestSession));
    return 0;
}
