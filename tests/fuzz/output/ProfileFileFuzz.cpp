// Profile (INI) files, as "Setting.ini" and the other settings files are
// read and written. Writing a key leaves every other key reading as it did,
// the key reads back as written, and writing it again changes no byte.
#include <cstdint>
#include <string>

#include <wx/file.h>
#include <wx/string.h>

#include "platform/ProfileFile.h"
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

struct Key
{
    const char* section;
    const char* key;
};
// Keys the seeds hold, in sections that appear more than once and in
// letter cases of their own; the last is the one written.
const Key kKeys[] = {{"Global", "Unit"}, {"global", "Language"}, {"AutoSave", "Timer"}, {"Recent", "File1"},
                     {"Fuzz", "Other"}, {"Fuzz", "Key"}};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const wxString path = CProgramFolder::File("fuzz.ini");
    {
        wxFile file(path, wxFile::write);
        FUZZ_CHECK(file.IsOpened() && file.Write(data, size) == size);
    }
    const wxString none = "\x01none";
    wxString before[std::size(kKeys)];
    for (size_t i = 0; i < std::size(kKeys); ++i)
        before[i] = CProfileFile::GetString(path, kKeys[i].section, kKeys[i].key, none);

    const wxString value = wxString::FromUTF8("值 = 7;");
    const Key& written = kKeys[std::size(kKeys) - 1];
    FUZZ_CHECK(CProfileFile::WriteString(path, written.section, written.key, value));
    FUZZ_CHECK(CProfileFile::GetString(path, written.section, written.key, none) == value);
    for (size_t i = 0; i + 1 < std::size(kKeys); ++i)
        FUZZ_CHECK(CProfileFile::GetString(path, kKeys[i].section, kKeys[i].key, none) == before[i]);

    const std::string once = FileBytes(path);
    FUZZ_CHECK(CProfileFile::WriteString(path, written.section, written.key, value));
    FUZZ_CHECK(FileBytes(path) == once);
    return 0;
}
