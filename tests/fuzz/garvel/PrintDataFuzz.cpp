// The printer settings file "Print.dat" beside the program. Whatever it
// holds reads as some printer choice and zoom; saving that and reading and
// saving again gives the same file.
#include <cstdint>
#include <string>

#include <wx/cmndata.h>
#include <wx/file.h>

#include "garvel/foundation/Setting.h"
#include "platform/ProgramFolder.h"
#include "tests/fuzz/FuzzStream.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
std::string FileBytes(const wxString& path)
{
    wxFile file(path);
    std::string bytes(size_t(file.IsOpened() ? file.Length() : 0), '\0');
    if (!bytes.empty())
        file.Read(&bytes[0], bytes.size());
    return bytes;
}

std::string ReadAndSave()
{
    wxPrintData data;
    int zoomMode = 0;
    float zoomValue = 0;
    wxString zoomRatio;
    CSetting::GetPrintData(data, zoomMode, zoomValue, zoomRatio);
    CSetting::SetPrintData(data, zoomMode, zoomValue, zoomRatio);
    return FileBytes(CSetting::GetPrintFile());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        wxFile file(CSetting::GetPrintFile(), wxFile::write);
        FUZZ_CHECK(file.IsOpened() && file.Write(data, size) == size);
    }
    const std::string once = ReadAndSave();
    FUZZ_CHECK(!once.empty());
    FUZZ_CHECK(ReadAndSave() == once);
    return 0;
}
