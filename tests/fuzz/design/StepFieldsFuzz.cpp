// The payload walk of the step editors over a recorded step of a document:
// the first byte picks the step type, the rest is its payload. Whatever the
// bytes, the record keeps its own buffer and bytes; a payload that reads
// whole is written back unedited as it was read (an older record with one
// more field, its number of copies, 1) and that reads whole again.
#include <cstdlib>
#include <cstring>

#include "design/param/StepFields.h"
#include "garvel/history/ActionList.h"
#include "tests/fuzz/FuzzStream.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
// A record owning a malloc copy of the bytes, as the history keeps them.
struct OwnedRecord
{
    RECORD record;
    OwnedRecord(int type, const char* bytes, size_t size)
    {
        record.type = type;
        record.size = int32_t(size);
        record.data = size ? static_cast<char*>(std::malloc(size)) : nullptr;
        if (size)
            std::memcpy(record.data, bytes, size);
    }
    ~OwnedRecord() { std::free(record.data); }
};

std::string Written(const CStepFields& fields)
{
    CMemFile out;
    FUZZ_CHECK(fields.Write(out));
    return StreamBytes(out);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1 << 20))
        return 0;
    const int type = CActionList::FirstStep + data[0] % CActionList::LastStep;
    const char* payload = reinterpret_cast<const char*>(data + 1);
    OwnedRecord r(type, payload, size - 1);
    char* const buffer = r.record.data;

    CStepFields fields;
    const bool whole = fields.Read(&r.record);
    FUZZ_CHECK(r.record.data == buffer && r.record.size == int32_t(size - 1));
    FUZZ_CHECK(size == 1 || std::memcmp(r.record.data, payload, size - 1) == 0);
    if (!whole)
        return 0;

    const std::string once = Written(fields);
    const std::string read(payload, size - 1);
    const int32_t one = 1;
    FUZZ_CHECK(once == read || once == read + std::string(reinterpret_cast<const char*>(&one), 4));
    OwnedRecord again(type, once.data(), once.size());
    CStepFields reread;
    FUZZ_CHECK(reread.Read(&again.record));
    FUZZ_CHECK(Written(reread) == once);
    return 0;
}
