// Older garment files (".gmt"), flat or compound: whatever the bytes, the
// import and the preview do no harm, and a failed import leaves no
// document.
#include <fstream>
#include <string>

#include "garvel/garment/Garment.h"
#include "garvel/history/ActionList.h"
#include "platform/ProgramFolder.h"
#include "tests/fuzz/FuzzStream.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const wxString path = CProgramFolder::File("fuzz.gmt");
    std::ofstream(std::string(path.utf8_str()), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    CGarment::GetGarmentPrev(path);
    CGarment doc;
    const wxString newPath = CProgramFolder::File("imported.zid");
    if (doc.LoadCad1(path, newPath))
    {
        FUZZ_CHECK(doc.GetFile() == newPath && !doc.IsUseActList() && !doc.IsReadOnly());
        FUZZ_CHECK(doc.GetActionList()->GetCount() == 0);
    }
    else
        FUZZ_CHECK(!doc.IsValid());
    return 0;
}
